#!/usr/bin/env bash
# Builds the desktop program and starts it. Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset), so the desktop program cannot start; use the headless generator brastel-gen instead (see README)." >&2
    exit 1
fi

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target brastel
exec build/default/brastel "$@"
