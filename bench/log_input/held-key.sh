#!/bin/bash
# SPDX-License-Identifier: MIT
# Does a held key stop with the key? The program runs on a private Xvfb with one long
# paragraph pasted into the results log; a key is pressed once, then held down for a few
# seconds, so that the X server repeats it (about 25 times a second), while the window may
# take most of a second for each change to so long a paragraph. Printed: how long the window
# stays busy after one press, and after the held key is let go (busy: its processor time
# still growing), and how many letters reached the saved log.
#
# Usage: held-key.sh <build directory> [characters (1000000)] [seconds held (3)]
set -eu
program=$(realpath "$1/app/Points")
characters=${2:-1000000}
held=${3:-3}

work=$(mktemp -d)
xvfb_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"

cd "$work"
QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
program_pid=$!
window=$(xdotool search --sync --pid "$program_pid" | head -1)
xdotool windowfocus --sync "$window"

processor_ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }
# Waits until the program's processor time stands still for half a second; prints the
# seconds from `since` to the last time it grew.
wait_until_idle() {
    local since=$1 last last_change still=0 now
    last=$(processor_ticks)
    last_change=$(date +%s.%N)
    while [ "$still" -lt 5 ]; do
        sleep 0.1
        now=$(processor_ticks)
        if [ "$now" = "$last" ]; then
            still=$((still + 1))
        else
            still=0
            last=$now
            last_change=$(date +%s.%N)
        fi
    done
    awk -v a="$last_change" -v b="$since" 'BEGIN { print a - b }'
}

# One paragraph of words and spaces, pasted at the end of the log (the log's middle).
yes 'abcdefghi ' | tr -d '\n' | head -c "$characters" | xclip -selection clipboard -i
xdotool mousemove --window "$window" 280 300 click 1
xdotool key ctrl+End ctrl+v
wait_until_idle "$(date +%s.%N)" >/dev/null

start=$(date +%s.%N)
xdotool key x
one_press=$(wait_until_idle "$start")

xdotool keydown x
sleep "$held"
xdotool keyup x
released=$(date +%s.%N)
after_release=$(wait_until_idle "$released")

# Save (the button at the window's bottom left) and count the letters that arrived.
xdotool mousemove --window "$window" 30 445 click 1
wait_until_idle "$(date +%s.%N)" >/dev/null
# The paragraph is the file's last line; the letters typed stand at its end.
typed=$(awk '{ last = $0 } END { match(last, /x*$/); print RLENGTH }' lines.txt)

printf 'A paragraph of %s characters with spaces in the results log:\n' "$characters"
printf '  one press, busy for         %6.2f s\n' "$one_press"
printf '  held %s s, busy after release %5.2f s\n' "$held" "$after_release"
printf '  letters in the saved log    %6d (one press and the held key'"'"'s repeats)\n' "$typed"
