#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages that the build, the program and the tests need,
# when any of them is missing. Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    dpkg-dev file desktop-file-utils
    qt6-base-dev qt6-base-dev-tools libgl-dev
    qt6-translations-l10n qt6-tools-dev qt6-l10n-tools
    libcpp-httplib-dev nlohmann-json3-dev lintian
    doctest-dev
    fonts-dejavu-core
    clang libclang-rt-dev libbenchmark-dev time
    emscripten nodejs chromium
)
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

# npm comes with some builds of nodejs and is a package of its own in Debian's.
if ! command -v npm > /dev/null && ! dpkg-query -W -f='${Status}' npm 2>/dev/null | grep -q "install ok installed"; then
    missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
