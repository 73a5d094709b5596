#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the page (the WebAssembly module of the portable core and the page's files) into
# build/web/site/ and serves it on http://127.0.0.1:8080/. The folder is all a static host needs.
#
#     scripts/web.sh               build and serve (Ctrl+C stops)
#     scripts/web.sh --build-only  build only
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh web

# esbuild joins the page's modules (web/bundle.mjs); the browser tests need no browser download.
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund

# The preset "web" (CMakePresets.json): Debian's emscripten toolchain, the site in build/web/site.
cmake --workflow --preset web

if [ "${1:-}" = "--build-only" ]; then
    exit 0
fi
exec node web/serve.mjs build/web/site 8080
