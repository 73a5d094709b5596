#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the desktop program and the headless generator, then starts the desktop program.
# Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build
cmake --preset default >/dev/null
cmake --build --preset default --target brastel brastel-gen

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: no display (DISPLAY and WAYLAND_DISPLAY are unset), so the desktop program cannot start; use the headless generator build/default/brastel-gen instead (see README)." >&2
    exit 1
fi
exec build/default/brastel "$@"
