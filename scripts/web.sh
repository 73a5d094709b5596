#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the page (the WebAssembly module of the portable core and the page's files) into
# build/web/ and serves it on http://127.0.0.1:8080/. The folder is all a static host needs.
#
#     scripts/web.sh               build and serve (Ctrl+C stops)
#     scripts/web.sh --build-only  build only
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh web

# esbuild joins the page's modules (web/bundle.mjs); the browser tests need no browser download.
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund

# Debian's emscripten runs its tools under the system Node and finds its modules here.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/wasm -G Ninja -DBRASTEL_WITH_QT=OFF -DBRASTEL_TESTS=OFF -DBRASTEL_WEB=ON -DCMAKE_BUILD_TYPE=MinSizeRel
cmake --build build/wasm

if [ "${1:-}" = "--build-only" ]; then
    exit 0
fi
exec node web/serve.mjs build/web 8080
