#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine, the way CTest runs the Windows build's tests:
#   tools/run-under-wine.sh PREFIX PROGRAM [ARGUMENT...]
# PREFIX is a Wine prefix of the build tree's own, made on first use. The tests are
# console programs: no display is needed or used, and Wine's own messages are off. Wine
# accepts a prefix only from the user who owns it, root included, so the build tree's
# owner runs the tests.
set -eu

prefix=$1
shift

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No Mono or Gecko: Wine would offer to download them in a dialog box.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Wine turns Windows file names into Unix ones in the locale's character set: in the POSIX
# locale (a login with no LANG) a Persian folder name cannot be made at all. One UTF-8
# locale, built into the C library, whatever the machine's.
export LC_ALL=C.UTF-8

wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)

# Two tests may start at once: the first makes the prefix, the other waits for it. Its
# messages go to PREFIX.log.
ready="$prefix/.prefix-made"
if [ ! -f "$ready" ]; then
    mkdir -p "$(dirname "$prefix")"
    flock "$prefix.lock" sh -c '[ -f "$2" ] || { "$1" wineboot --init && touch "$2"; }' \
        make-prefix "$wine" "$ready" >"$prefix.log" 2>&1 ||
        { echo "Cannot make the Wine prefix $prefix: see $prefix.log" >&2; exit 1; }
fi
exec "$wine" "$@"
