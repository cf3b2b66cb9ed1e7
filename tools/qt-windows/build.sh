#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds Qt for Windows x64 from Debian's own source package of Qt, the version the host's
# qt6-base-dev has, once per machine, and prints the folder it is installed in:
#   tools/qt-windows/build.sh
# The build is kept in a cache outside the source tree (SWIMPOINTS_CACHE, by default
# ~/.cache/swim-points), one folder per Qt version and set of options (options.cmake,
# toolchain.cmake), and reused whenever it is there; remove the folder to build it again.
# Debian's host Qt gives the build its tools (moc, uic, rcc). The source is fetched through
# a sources list of the script's own, so the machine's apt configuration is left as it is.
# Messages go to stderr; the build's own output to a log beside the cache.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
key=$(cat "$here/options.cmake" "$here/toolchain.cmake" | sha256sum | cut -c1-12)
cache=${SWIMPOINTS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/swim-points}
qt=qt-$(echo "$version" | tr '+~:' '---')-windows-x64
prefix=$cache/$qt-$key
log=$prefix.log
# The build folder is named by Qt's version alone: a build stopped part way, or one with
# other options, goes on from what is compiled (ninja compiles again only what changed).
work=$cache/$qt.work

# Debian's source package of the host's Qt, unpacked into $work/qtbase: deb-src entries for
# every registry and suite the machine installs packages from, in apt folders of our own.
fetch_source() {
    rm -rf "$work"
    mkdir -p "$work/apt/lists/partial" "$work/apt/sources" "$work/apt/cache/archives/partial"
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list"
    done >"$work/apt/sources/machine.list"
    for sources in /etc/apt/sources.list.d/*.sources; do
        [ -f "$sources" ] && sed 's/^Types:.*/Types: deb-src/' "$sources" && echo
    done >"$work/apt/sources/machine.sources"
    apt_options="-o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts=$work/apt/sources
        -o Dir::State::Lists=$work/apt/lists -o Dir::Cache=$work/apt/cache
        -o Dir::State::status=/var/lib/dpkg/status -o Debug::NoLocking=1
        -o APT::Sandbox::User=$(id -un)"
    # shellcheck disable=SC2086
    apt-get $apt_options update &&
        (cd "$work" && apt-get $apt_options source --download-only "qt6-base=$version") &&
        (cd "$work" && dpkg-source --no-check -x qt6-base_*.dsc qtbase)
}

mkdir -p "$cache"
# Two builds at once (two `make` runs): the second waits for the first and reuses its Qt.
exec 9>"$cache/$qt.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

rm -rf "$prefix"
echo "Building Qt $version for Windows once for this machine (about 22 minutes on two cores)" >&2
echo "  into $prefix; its output goes to $log" >&2
if [ -d "$work/qtbase" ]; then
    echo "  going on with the build in $work" >&2
    rm -f "$work/build/CMakeCache.txt"  # the options are read again
    : >"$log"
else
    fetch_source >"$log" 2>&1 || { echo "Cannot fetch Qt's source: see $log" >&2; exit 1; }
fi

host_cmake=$(dirname "$(dirname "$(dpkg -L qt6-base-dev | grep -m1 '/cmake/Qt6/Qt6Config.cmake$')")")
{
    cmake -S "$work/qtbase" -B "$work/build" -G Ninja \
        -C "$here/options.cmake" \
        -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" &&
        cmake --build "$work/build" -j "$jobs" &&
        cmake --install "$work/build"
} >>"$log" 2>&1 || { echo "Building Qt for Windows failed: see $log" >&2; exit 1; }

# Qt's licences and where its exact source comes from, shipped with the program: Debian's
# source description (with the checksums of its archives), its copyright file, Qt's
# licence texts and the options above.
mkdir -p "$prefix/licenses"
cp "$work"/qtbase/LICENSES/* "$prefix/licenses/"
cp "$work"/qtbase/debian/copyright "$prefix/licenses/debian-copyright"
cp "$work"/qt6-base_*.dsc "$prefix/licenses/"
cp "$here/options.cmake" "$prefix/licenses/qt-build-options.cmake"
echo "$version" >"$prefix/debian-source-version"
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
