#!/bin/sh
# SPDX-License-Identifier: MIT
# Start-up to first paint on a private Xvfb: the program against a ladder of plain windows
# of its size. Every round starts each window once, in turn, under first_paint_probe; the
# first two rounds warm the caches and are dropped; the medians of the others are printed
# with their ratios to the bare widget. With --instructions, each window also runs once
# under callgrind up to its first paint (deterministic, so telling on a busy machine).
# Usage: run-startup-bench.sh <build directory> [--instructions] [rounds] [settle ms]
set -eu
build=$(cd "$1" && pwd)
shift
instructions=no
if [ "${1:-}" = "--instructions" ]; then
    instructions=yes
    shift
fi
rounds=${1:-22}
settle_ms=${2:-1000}

dir=$build/bench/startup
probe=$dir/first_paint_probe
[ -x "$probe" ] || { echo "no $probe: X11 with DAMAGE (libxdamage-dev) was missing at configure time" >&2; exit 1; }
# name, then program: the last rung is the program itself.
rungs="bare:$dir/startup_bare
latin_label:$dir/startup_latin_label
persian_label:$dir/startup_persian_label
form_without_pictures:$dir/startup_form_without_pictures
program_every_font:$dir/startup_program_every_font
program_short_font_list:$dir/startup_program
program:$build/app/Points"

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"
unset WAYLAND_DISPLAY
mkdir -m 700 "$XDG_RUNTIME_DIR"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
round=1
while [ "$round" -le "$rounds" ]; do
    echo "$rungs" | while IFS=: read -r name program; do
        line=$(cd "$work" && "$probe" "$settle_ms" "$program") || { echo "$name failed" >&2; exit 1; }
        echo "$round $name $line" >>"$work/runs"
    done
    round=$((round + 1))
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# Columns of a run: round name mapped_ms M painted_ms P peak_at_paint_kib A peak_kib B
median() {  # <rung> <column>
    awk -v rung="$1" -v column="$2" '$1 > 2 && $2 == rung { print $column }' "$work/runs" | sort -n |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
bare_ms=$(median bare 6)
bare_paint_kib=$(median bare 8)
bare_kib=$(median bare 10)
echo
echo "Start-up to first paint, medians of $((rounds - 2)) alternated rounds (two warm-up rounds dropped); peak memory after ${settle_ms} ms:"
printf "%-24s %10s %7s %16s %7s %12s %7s\n" window "paint ms" ratio "peak@paint KiB" ratio "peak KiB" ratio
echo "$rungs" | while IFS=: read -r name _; do
    ms=$(median "$name" 6)
    paint_kib=$(median "$name" 8)
    kib=$(median "$name" 10)
    awk -v n="$name" -v ms="$ms" -v b="$bare_ms" -v pk="$paint_kib" -v bpk="$bare_paint_kib" -v k="$kib" -v bk="$bare_kib" \
        'BEGIN { printf "%-24s %10.1f %7.2f %16d %7.2f %12d %7.2f\n", n, ms, ms / b, pk, pk / bpk, k, k / bk }'
done

[ "$instructions" = yes ] || exit 0
command -v valgrind >/dev/null || { echo "no valgrind: instruction counts left out" >&2; exit 0; }
echo
echo "Instructions to first paint (callgrind):"
for name in bare latin_label persian_label form_without_pictures program_every_font program; do
    (cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$name.%p" \
        "$dir/startup_$name" --quit-after-first-paint >/dev/null 2>&1)
    # A forked helper may leave a second file; the program's own is the largest.
    total=$(for file in "$work"/callgrind."$name".*; do sed -n 's/^summary: //p' "$file"; done | sort -n | tail -1)
    echo "$name $total"
done | awk 'NR == 1 { bare = $2 } { printf "%-24s %8.1f M %7.2f\n", $1, $2 / 1e6, $2 / bare }'
