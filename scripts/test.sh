#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test: the portable core alone (no Qt) with its suites, the
# suite (with the Debian package that scripts/package.sh builds), the page's tests in headless
# Chromium, the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and a short
# run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset portable
cmake --build --preset portable
ctest --preset portable

cmake --preset default
cmake --build --preset default
scripts/package.sh
debs=(dist/brastel_*.deb)
BRASTEL_PACKAGE_DEB="$PWD/${debs[0]}" ctest --preset default

# The page, compared with the brastel-gen just built (web.sh has installed web/'s packages).
scripts/web.sh --build-only
(cd web && BRASTEL_GEN="$PWD/../build/default/brastel-gen" node --test tests/*.test.mjs)

cmake --preset asan
cmake --build --preset asan
ctest --preset asan

scripts/fuzz.sh 30
