#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the programs in Release (preset "release", build/release) and writes the Debian
# package into dist/, e.g. dist/brastel_1.0_amd64.deb. Its dependencies are worked out by
# dpkg-shlibdeps from the libraries the programs link. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build
cmake --preset release >/dev/null
cmake --build --preset release
rm -rf build/release/packages
cpack --preset release

mkdir -p dist
rm -f dist/brastel_*.deb
cp build/release/packages/brastel_*.deb dist/
ls dist/brastel_*.deb
