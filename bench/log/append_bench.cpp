// Appending result lines one by one the way the window does: told only whether the log
// ends with a line break, never reading the log back. The time per append must not grow
// with the log.

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "scoring/results_log.h"

namespace {

constexpr int kLines = 100'000;
constexpr int kBlock = 1'000;

void BM_Append100000LinesOneByOne(benchmark::State& state) {
    const std::u16string line = u"812.345678901234|50 متر کرال سینه(18 تا 25 سال)|علی";
    double firstBlockSeconds = 0;
    double lastBlockSeconds = 0;
    for (auto _ : state) {
        std::u16string log;
        auto blockStart = std::chrono::steady_clock::now();
        for (int i = 1; i <= kLines; ++i) {
            log += scoring::LogAppendText(scoring::LogIsEmptyOrEndsWithBreak(log), line);
            if (i % kBlock == 0) {
                const auto now = std::chrono::steady_clock::now();
                const double seconds = std::chrono::duration<double>(now - blockStart).count();
                if (i == kBlock) firstBlockSeconds += seconds;
                if (i == kLines) lastBlockSeconds += seconds;
                blockStart = now;
            }
        }
        benchmark::DoNotOptimize(log.data());
        benchmark::ClobberMemory();
    }
    const double iterations = static_cast<double>(state.iterations());
    const double firstNanoseconds = firstBlockSeconds / iterations / kBlock * 1e9;
    const double lastNanoseconds = lastBlockSeconds / iterations / kBlock * 1e9;
    state.counters["ns_per_append_first_1000"] = firstNanoseconds;
    state.counters["ns_per_append_last_1000"] = lastNanoseconds;
    state.counters["last_over_first"] = lastNanoseconds / firstNanoseconds;
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_Append100000LinesOneByOne)->Unit(benchmark::kMillisecond);

}  // namespace
