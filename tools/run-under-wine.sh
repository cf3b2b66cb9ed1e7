#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine, the way CTest runs the Windows build's tests:
#   tools/run-under-wine.sh [OPTION...] PREFIX PROGRAM [ARGUMENT...]
# PREFIX is a Wine prefix of the build tree's own, made on first use; in it the fonts the
# Windows style asks for (Segoe UI, Tahoma) stand for fonts the machine has.
#   --dlls DIR:DIR    folders searched for the DLLs the program loads (the runtime, Qt)
#   --display         the program gets a private X server (Xvfb) of its own, which ends
#                     with it; without it there is no display, as for the console tests
#   --this-display    the program shows its windows on the caller's DISPLAY
#   --dpi N           a new prefix gets N dots per inch (96 when not given)
#   --windows-version NAME
#                     a new prefix is that Windows (win10, win7...: Wine's names), in
#                     place of Wine's own choice
#   --locale NAME     the Windows locale, as a Unix locale name (Wine's own data: the
#                     machine need not have it); C.UTF-8, that is English, when not given
#   --windows-env NAME=VALUE
#                     a variable of the program's Windows environment, set for this run
#                     in the prefix's registry: Wine passes no QT_ variable on from Linux
#   --qt-test-log     the program is a Qt Test: its report, which Qt writes nowhere a
#                     Linux caller sees, goes to a file and is printed after the run
#   --wine-debug CHANNELS
#                     Wine's messages of these channels (WINEDEBUG) on standard error
# Wine accepts a prefix only from the user who owns it, root included, so the build tree's
# owner runs the tests. Wine's own messages are off but for --wine-debug's.
set -eu

dll_path=""
display=none
dpi=96
windows_version=""
wine_debug=-all
locale=C.UTF-8
windows_env=""
qt_test_log=false
while [ $# -gt 0 ]; do
    case $1 in
        --dlls) dll_path=$2; shift 2 ;;
        --display) display=private; shift ;;
        --this-display) display=caller; shift ;;
        --dpi) dpi=$2; shift 2 ;;
        --windows-version) windows_version=$2; shift 2 ;;
        --wine-debug) wine_debug=$2; shift 2 ;;
        --locale) locale=$2; shift 2 ;;
        --windows-env) windows_env="$windows_env $2"; shift 2 ;;
        --qt-test-log) qt_test_log=true; shift ;;
        *) break ;;
    esac
done
prefix=$1
shift

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No Mono or Gecko: Wine would offer to download them in a dialog box.
export WINEDLLOVERRIDES="mscoree,mshtml="
[ "$display" = caller ] || unset DISPLAY
unset WAYLAND_DISPLAY
# Wine turns Windows file names into Unix ones in the locale's character set: in the POSIX
# locale (a login with no LANG) a Persian folder name cannot be made at all. A UTF-8
# locale always; Wine takes the language and country from the name.
export LC_ALL="$locale"
# Any other locale is compiled from the C library's sources (the locales package) into a
# folder beside the prefix: Wine takes the character set from the C library, which knows
# only the locales a machine has built.
if [ "$locale" != C.UTF-8 ]; then
    export LOCPATH="$prefix.locales"
    if [ ! -d "$LOCPATH/$locale" ]; then
        mkdir -p "$LOCPATH"
        localedef -i "${locale%%.*}" -f UTF-8 "$LOCPATH/$locale" 2>/dev/null ||
            [ -d "$LOCPATH/$locale" ] ||
            { echo "Cannot make the locale $locale: is the locales package installed?" >&2; exit 1; }
    fi
fi
# Windows looks for a program's DLLs on PATH; Wine adds WINEPATH to it, in Windows names
# (Wine shows this machine's / as Z:).
windows_path=""
old_ifs=$IFS
IFS=:
for folder in $dll_path; do
    windows_path="$windows_path;Z:$(echo "$folder" | tr / '\\')"
done
IFS=$old_ifs
export WINEPATH="${windows_path#;}"

wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
here=$(cd "$(dirname "$0")" && pwd)

# Two tests may start at once: the first makes the prefix, the other waits for it. Its
# messages go to PREFIX.log.
ready="$prefix/.prefix-made"
make_prefix() {
    # The processes that make it run on no display (or another): they end with it, so that
    # the program's own start brings up the prefix's desktop on its display.
    "$wine" wineboot --init &&
        "$wine" regedit /S "Z:$(echo "$here/wine-fonts.reg" | tr / '\\')" &&
        "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f &&
        { [ -z "$windows_version" ] ||
            "$wine" reg add 'HKCU\Software\Wine' /v Version /d "$windows_version" /f; } &&
        "$wineserver" -w
}
if [ ! -f "$ready" ]; then
    mkdir -p "$(dirname "$prefix")"
    exec 9>"$prefix.lock"
    flock 9
    if [ ! -f "$ready" ]; then
        # Wine's first start in a new prefix now and then fails on a busy machine: once
        # more from nothing before giving up. The lock stays with this script alone.
        if ! make_prefix >"$prefix.log" 2>&1 9>&-; then
            "$wineserver" -k 2>/dev/null 9>&- || true
            rm -rf "$prefix"
            echo "--- once more, in a new prefix" >>"$prefix.log"
            make_prefix >>"$prefix.log" 2>&1 9>&- || {
                echo "Cannot make the Wine prefix $prefix ($prefix.log):" >&2
                cat "$prefix.log" >&2
                exit 1
            }
        fi
        touch "$ready"
    fi
    exec 9>&-
fi

export WINEDEBUG="$wine_debug"
# The plain case, as for the core's console tests: Wine in the place of this script.
if [ "$display" != private ] && [ -z "$windows_env" ] && ! $qt_test_log; then
    exec "$wine" "$@"
fi

work=$(mktemp -d)
xvfb_pid=""
finish() {
    for variable in $windows_env; do
        "$wine" reg delete 'HKCU\Environment' /v "${variable%%=*}" /f >/dev/null 2>&1 || true
    done
    if [ "$display" = private ]; then
        # Wine's server outlives the program by a few seconds and keeps the display's
        # windows: it ends with this run, so that the next run starts on its own display.
        "$wineserver" -k 2>/dev/null || true
    fi
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 129' HUP INT TERM

if [ "$display" = private ]; then
    # A private X server; the display number is the one Xvfb finds free and reports.
    mkfifo "$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    read -r number <"$work/display" || { cat "$work/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$number"
fi
# After the display is there: the first Wine process starts the prefix's desktop on it.
for variable in $windows_env; do
    "$wine" reg add 'HKCU\Environment' /v "${variable%%=*}" /d "${variable#*=}" /f >/dev/null 2>&1
done
status=0
if $qt_test_log; then
    program=$1
    shift
    "$wine" "$program" "$@" -o "$work/report.txt,txt" || status=$?
    cat "$work/report.txt" 2>/dev/null || echo "$program wrote no report" >&2
else
    "$wine" "$@" || status=$?
fi
exit $status
