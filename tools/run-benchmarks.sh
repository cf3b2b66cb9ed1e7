#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs every benchmark of a build and prints its figures. Figures never fail; a broken
# rule found on the way (the soak benchmark checks every press) stops the run.
# Usage: run-benchmarks.sh <build directory>
set -eu
build=$1

for benchmark in bench/core/bench_core bench/log/bench_log bench/window/bench_window bench/idle/bench_idle bench/soak/bench_soak; do
    if [ -x "$build/$benchmark" ]; then
        echo "== $benchmark"
        "$build/$benchmark"
        echo
    fi
done

# Start-up: the program's window against a bare widget of the same size, on a private
# virtual display, time by hyperfine and peak memory by /usr/bin/time.
[ -x "$build/bench/startup/startup_form" ] || exit 0
echo "== start-up to first paint under Xvfb"
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT INT TERM
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb

form=$build/bench/startup/startup_form
bare=$build/bench/startup/startup_bare
hyperfine --style basic --warmup 5 --runs 40 --export-csv "$work/times.csv" "$bare" "$form"

peak_kib() {  # the median peak resident size of nine runs
    for _ in 1 2 3 4 5 6 7 8 9; do /usr/bin/time -f %M "$1" 2>&1 >/dev/null | tail -1; done |
        sort -n | sed -n 5p
}
bare_kib=$(peak_kib "$bare")
form_kib=$(peak_kib "$form")

# hyperfine's CSV: command,mean,stddev,median,... in seconds; the bare widget comes first.
awk -F, -v bare_kib="$bare_kib" -v form_kib="$form_kib" 'NR == 2 { bare = $4 } NR == 3 { form = $4 }
    END {
        printf "start-up time (median): bare widget %.1f ms, main window %.1f ms, ratio %.2f\n",
               bare * 1000, form * 1000, form / bare
        printf "peak memory (median of 9): bare widget %d KiB, main window %d KiB, ratio %.2f\n",
               bare_kib, form_kib, form_kib / bare_kib
    }' "$work/times.csv"
