// SPDX-License-Identifier: MIT
// Appending result lines one by one the way the window does: told only whether the log
// ends with a line break, never reading the log back. The time per append must not grow
// with the log.

#include <ctime>
#include <string>

#include <benchmark/benchmark.h>

#include "scoring/log_append_rule.h"

namespace {

constexpr int kLines = 100'000;
constexpr int kBlock = 1'000;

// CPU time of this thread: other processes on a busy machine do not count.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Argument 1: the log's memory is reserved first, so only the append piece is measured;
// argument 0: the string also grows as it goes (a block that holds a doubling costs more).
void BM_Append100000LinesOneByOne(benchmark::State& state) {
    const bool reserved = state.range(0) != 0;
    const std::u16string line = u"812.345678901234|50 متر کرال سینه(18 تا 25 سال)|علی";
    double firstBlockSeconds = 0;
    double lastBlockSeconds = 0;
    for ([[maybe_unused]] auto _ : state) {
        std::u16string log;
        if (reserved) log.reserve(kLines * (line.size() + 2));
        double blockStart = ThreadSeconds();
        for (int i = 1; i <= kLines; ++i) {
            log += scoring::LogAppendText(scoring::LogIsEmptyOrEndsWithBreak(log), line);
            if (i % kBlock == 0) {
                const double now = ThreadSeconds();
                if (i == kBlock) firstBlockSeconds += now - blockStart;
                if (i == kLines) lastBlockSeconds += now - blockStart;
                blockStart = now;
            }
        }
        benchmark::DoNotOptimize(log.data());
        benchmark::ClobberMemory();
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double firstNanoseconds = firstBlockSeconds / iterations / kBlock * 1e9;
    const double lastNanoseconds = lastBlockSeconds / iterations / kBlock * 1e9;
    state.counters["ns_per_append_first_1000"] = firstNanoseconds;
    state.counters["ns_per_append_last_1000"] = lastNanoseconds;
    state.counters["last_over_first"] = lastNanoseconds / firstNanoseconds;
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_Append100000LinesOneByOne)
    ->ArgName("reserved")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
