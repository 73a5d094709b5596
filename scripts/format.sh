#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats the project's own C++ files (every .cpp and .h that git tracks) by .clang-format,
# with clang-format 19, the version the rules are written for (scripts/setup.sh format installs it).
#
#     scripts/format.sh           rewrite the files that do not follow the rules
#     scripts/format.sh --check   change nothing; name those files and end with status 1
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
mapfile -t files < <(git ls-files '*.cpp' '*.h')

if [ "$check" -eq 0 ]; then
    clang-format-19 -i "${files[@]}"
    exit 0
fi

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
    echo "format.sh: ${#unformatted[@]} of ${#files[@]} files do not follow .clang-format; scripts/format.sh rewrites them" >&2
    exit 1
fi
echo "format.sh: all ${#files[@]} files follow .clang-format"
