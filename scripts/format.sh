#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats the project's own code: every .cpp and .h that git tracks by .clang-format with
# clang-format 19, the version the rules are written for, and the page's JavaScript (with its
# build steps, tests and benchmark) by Prettier (.prettierrc.json), which ESLint then lints
# (eslint.config.js). Prettier and ESLint are pinned in package-lock.json.
#
#     scripts/format.sh           rewrite the files that do not follow the rules
#     scripts/format.sh --check   change nothing; name those files and the linter's findings,
#                                 and end with status 1
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
    "") ;;
    --check) check=1 ;;
    *)
        echo "usage: scripts/format.sh [--check]" >&2
        exit 2
        ;;
esac

scripts/setup.sh format
# The npm packages, unless those of package-lock.json are installed already.
if ! cmp -s package-lock.json node_modules/.package-lock.json 2>/dev/null &&
    ! npm ls --depth=0 > /dev/null 2>&1; then
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
fi

mapfile -t files < <(git ls-files '*.cpp' '*.h')
mapfile -t scripts < <(git ls-files '*.js' '*.mjs')

if [ "$check" -eq 0 ]; then
    clang-format-19 -i "${files[@]}"
    npx --no-install prettier --log-level warn --write "${scripts[@]}"
    npx --no-install eslint "${scripts[@]}"
    exit 0
fi

status=0
formatted=$(mktemp)
trap 'rm -f "$formatted"' EXIT
unformatted=()
for file in "${files[@]}"; do
    clang-format-19 "$file" > "$formatted"
    if ! cmp -s "$formatted" "$file"; then
        unformatted+=("$file")
    fi
done
if [ ${#unformatted[@]} -gt 0 ]; then
    printf '%s\n' "${unformatted[@]}"
    echo "format.sh: ${#unformatted[@]} of ${#files[@]} C++ files do not follow .clang-format; scripts/format.sh rewrites them" >&2
    status=1
else
    echo "format.sh: all ${#files[@]} C++ files follow .clang-format"
fi
if ! npx --no-install prettier --log-level warn --check "${scripts[@]}"; then
    echo "format.sh: the JavaScript files above do not follow .prettierrc.json; scripts/format.sh rewrites them" >&2
    status=1
else
    echo "format.sh: all ${#scripts[@]} JavaScript files follow .prettierrc.json"
fi
if ! npx --no-install eslint "${scripts[@]}"; then
    echo "format.sh: ESLint has findings in the JavaScript (eslint.config.js)" >&2
    status=1
fi
exit "$status"
