#!/bin/sh
# Installs the Debian packages the build, the tests and the program need, where missing.
# As root it uses apt-get, otherwise sudo; where neither can, it prints the line to run.
set -eu

packages="
cmake ninja-build g++ make pkg-config
libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev
fonts-noto-core fonts-noto-ui-core fonts-dejavu-core
desktop-file-utils appstream dpkg-dev binutils-mingw-w64-x86-64
xvfb xauth xdotool x11-utils libx11-dev
hyperfine time
"
# Only `make test` needs these (--for-tests): cross compilers, Wine and qemu-user to build
# and run the core's tests for Windows and for other processors, and GoogleTest's sources
# to build it for each of them.
test_packages="
g++-mingw-w64-x86-64 wine64
g++-aarch64-linux-gnu g++-powerpc64le-linux-gnu g++-s390x-linux-gnu qemu-user
googletest
"
if [ "${1:-}" = --for-tests ]; then
    shift
    packages="$packages $test_packages"
fi
packages="$packages $*"

missing=""
for package in $packages; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

echo "Installing missing packages:$missing"
if [ "$(id -u)" = 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo apt-get update
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
else
    echo "Cannot install packages without root. Please run:" >&2
    echo "  sudo apt-get install -y --no-install-recommends$missing" >&2
    exit 1
fi
