#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the programs in the tree that run.sh and the tests use (preset "default",
# build/default: optimised, with debug information, which the package leaves out) and writes
# the Debian package into dist/, e.g. dist/brastel_1.0_amd64.deb. Its dependencies are worked
# out by dpkg-shlibdeps from the libraries the programs link. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build
cmake --preset default >/dev/null
cmake --build --preset default --target brastel brastel-gen
rm -rf build/default/packages
cpack --preset default

mkdir -p dist
rm -f dist/brastel_*.deb
cp build/default/packages/brastel_*.deb dist/
ls dist/brastel_*.deb
