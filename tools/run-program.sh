#!/bin/sh
# SPDX-License-Identifier: MIT
# Starts the program on this machine's display. Without a display (or with --screenshot)
# it shows the window on a private virtual display (Xvfb), saves a picture of it and ends;
# --in-use first scores a swim through the window's controls, so that the picture shows
# the points and their line in the results log.
# Usage: run-program.sh <program> <screenshot tool> [--screenshot <file.png> [--in-use]]
#
# Nothing here depends on the caller's locale: the window is found by its process, and a
# shell with no locale at all (as after `su -`, in ssh or cron) gets C.UTF-8.
set -eu
if [ -z "${LC_ALL:-}${LC_CTYPE:-}${LANG:-}" ]; then
    export LC_ALL=C.UTF-8
fi

program=$(realpath "$1")
screenshot_tool=$(realpath "$2")
picture=""
in_use=""
if [ "${3:-}" = "--screenshot" ]; then
    picture=$(realpath -m "$4")
    [ "${5:-}" = "--in-use" ] && in_use=yes
elif [ -n "${WAYLAND_DISPLAY:-}" ] || { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }; then
    exec "$program"
else
    picture=$(pwd)/build/points-window.png
    echo "No display here: showing the window on a virtual display (Xvfb) and saving a screenshot to $picture"
fi

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Xvfb picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
# The same picture on every machine, whatever the caller's locale.
export LC_ALL=C.UTF-8
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The program runs in a scratch directory, so a Save there leaves nothing behind.
(cd "$work" && exec "$program") &
program_pid=$!
# The window is the program's visible one, found by its process id (_NET_WM_PID).
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$program_pid" | head -1) || true
if [ -z "$window" ]; then
    if ! kill -0 "$program_pid" 2>/dev/null; then
        echo "The program ended before showing its window." >&2
    else
        echo "The program's window did not appear within 30 s." >&2
    fi
    exit 1
fi
sleep 1  # let the first paint finish
if [ -n "$in_use" ]; then
    # The example the tests score (tests/support/freestyle_example.h): the first event, which
    # fills in its base time, and a swim of 24.50 s, typed where the controls are in the
    # window (their centres as tests/e2e/window_controls.h gives them); then Calculate.
    click() {
        xdotool mousemove --sync --window "$window" "$1" "$2" click 1
        sleep 0.2  # let the program handle the press
    }
    type_into() {
        click "$1" "$2"
        xdotool type --delay 50 "$3"
    }
    click 467 154 && xdotool key --delay 100 Down
    type_into 460 197 50
    type_into 333 197 24
    type_into 206 197 0
    click 102 196
    xdotool mousemove --window "$window" 0 0
    sleep 1  # let the points and the log's new line be drawn
fi
mkdir -p "$(dirname "$picture")"
"$screenshot_tool" "$picture" "$window"
echo "Saved $picture"
