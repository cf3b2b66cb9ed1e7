#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the Debian packages the project needs, where missing.
# Usage: install-packages.sh [--program] [more packages...]
#   --program   only what building and running the program needs (`make run`);
#               without it, also what the tests, benchmarks and packaging need (`make test`).
# As root it uses apt-get; otherwise sudo, which asks for a password when a terminal is there
# to type it; where neither can, it prints the line to run.
set -eu

# Build the program, draw its texts, and show it on a virtual display where there is no other.
program_packages="
cmake ninja-build g++ make pkg-config
qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev qt6-translations-l10n
fonts-noto-core fonts-noto-ui-core fonts-dejavu-core
xvfb xauth xdotool x11-utils libfontconfig-dev
"
# Where long double is not the x87 extended format, the core carries its extended steps in
# Boost.Multiprecision (header-only).
case "$(dpkg --print-architecture)" in
    amd64 | i386) ;;
    *) program_packages="$program_packages libboost-dev" ;;
esac
# The tests (strace for the save killed and failed at each system call), the benchmarks and
# the Debian package with its checks; the accessibility bus, its client library and a
# private D-Bus session for the screen-reader tests; Orca itself, the speech it sends to (its
# dummy module speaks nothing) and a window manager for the focus.
test_packages="
libgtest-dev libbenchmark-dev libboost-dev libx11-dev libxdamage-dev
desktop-file-utils appstream dpkg-dev lintian mandoc binutils-mingw-w64-x86-64
g++-mingw-w64-x86-64 wine64 nsis xz-utils zip xclip locales
g++-aarch64-linux-gnu g++-powerpc64le-linux-gnu g++-s390x-linux-gnu qemu-user
googletest strace
at-spi2-core libatspi2.0-dev dbus-daemon orca speech-dispatcher openbox
"

packages="$program_packages"
if [ "${1:-}" = "--program" ]; then
    shift
else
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
    sudo=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    sudo="sudo -n"
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
    echo "sudo may ask for your password to install them."
    sudo="sudo"
else
    echo "Cannot install packages without root. Please run:" >&2
    echo "  sudo apt-get install -y --no-install-recommends$missing" >&2
    exit 1
fi
$sudo apt-get update
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
