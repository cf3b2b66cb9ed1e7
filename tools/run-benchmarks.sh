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

# Start-up: the program against a ladder of plain windows, on a private virtual display.
[ -x "$build/bench/startup/first_paint_probe" ] || exit 0
echo "== start-up to first paint under Xvfb"
bench/startup/run-startup-bench.sh "$build"
