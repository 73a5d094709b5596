#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages for what is about to be done, when any of them is missing.
# Uses sudo when not run as root.
#
#   scripts/setup.sh [GROUP...]     default: every group
#
#   build   configure, build, run and package the desktop program and brastel-gen (with
#           libcurl, OpenSSL and qtkeychain for uploads, and libsecret for the keyring)
#   test    build, and what the C++ tests, the package test and the page's tests need
#           (doctest, cpp-httplib, lintian, desktop-file-validate, a font, Chromium, unzip), and
#           the servers the upload tests start: pyftpdlib (FTP, FTPS), OpenSSH's sshd (SFTP),
#           GNOME Keyring on a D-Bus session bus
#   web     build and serve the page: emscripten, Node.js and npm
#   fuzz    build, and clang with libFuzzer and the sanitizers' runtimes
#   bench   build, and Google Benchmark, GNU time, Python and Chromium
#   format  clang-format 19, Node.js and npm (Prettier, ESLint) for scripts/format.sh
set -euo pipefail

# pkg-config: Qt's CMake files look for some of their own dependencies with it.
build=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    qt6-translations-l10n qt6-tools-dev qt6-l10n-tools
    nlohmann-json3-dev zlib1g-dev libzip-dev libmd4c-dev libmd4c-html0-dev
    libcurl4-openssl-dev libssl-dev qtkeychain-qt6-dev libsecret-1-0
    dpkg-dev file
)
test=(doctest-dev libcpp-httplib-dev lintian desktop-file-utils fonts-dejavu-core chromium unzip
    python3 python3-pyftpdlib python3-openssl openssh-server openssh-client passwd
    dbus-daemon gnome-keyring)
web=(cmake ninja-build nlohmann-json3-dev emscripten nodejs)
fuzz=(clang libclang-rt-dev)
bench=(libbenchmark-dev time python3 chromium)
format=(clang-format-19 nodejs)

groups=("$@")
if [ ${#groups[@]} -eq 0 ]; then
    groups=(build test web fuzz bench format)
fi

packages=()
want_npm=0
for group in "${groups[@]}"; do
    case "$group" in
        build) packages+=("${build[@]}") ;;
        test) packages+=("${build[@]}" "${test[@]}") ;;
        fuzz) packages+=("${build[@]}" "${fuzz[@]}") ;;
        bench) packages+=("${build[@]}" "${bench[@]}") ;;
        format)
            packages+=("${format[@]}")
            want_npm=1
            ;;
        web)
            packages+=("${web[@]}")
            want_npm=1
            ;;
        *)
            echo "setup.sh: unknown group \"$group\" (groups: build test web fuzz bench format)" >&2
            exit 2
            ;;
    esac
done

missing=()
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | sort -u)
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

# npm comes with some builds of nodejs and is a package of its own in Debian's.
if [ "$want_npm" -eq 1 ] && ! command -v npm > /dev/null &&
    ! dpkg-query -W -f='${Status}' npm 2>/dev/null | grep -q "install ok installed"; then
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
