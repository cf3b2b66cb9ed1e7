// SPDX-License-Identifier: MIT
// How long one calculation takes, as the core's share of one Calculate press: the press
// costs about 800 µs (bench_window), the core about 0.15 µs of it, so the core's speed is
// nothing a user can feel and it keeps one plain path per rule. Also the calculation against
// the cost it cannot avoid, writing one double with 15 significant digits (std::to_chars),
// and the price of the portable extended-precision path (Boost) against the processor's
// long double.
//
// At the end it prints, from the fastest of five runs of each:
//   the core's share of one Calculate press      (aim: at most 0.1 %)
//   whole calculation / to_chars
//   portable arithmetic / native arithmetic

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/multiprecision/cpp_bin_float.hpp>

#include "scoring/calculation.h"
#include "scoring/extended.h"
#include "scoring/points_rule.h"
#include "scoring/points_rule_steps.h"
#include "scoring/points_text.h"
#include "scoring/swim_time.h"

namespace {

using Portable = boost::multiprecision::cpp_bin_float_double_extended;

constexpr int kRepetitions = 5;

// One Calculate press on an empty log, everything included: bench_window's figure (810 µs,
// one run on the project's idle 2-core machine; docs/benchmarks.md), not measured here.
constexpr double kCalculatePressSeconds = 810e-6;

// Realistic inputs: the four event base times against swims from 20 to 40 seconds.
constexpr std::size_t kInputCount = 256;  // a power of two: the loops pick inputs by masking

struct Inputs {
    std::vector<scoring::TTimeTexts> fields;
    std::vector<scoring::TSwimTime> baseTimes, swimTimes;
    std::vector<double> points;
};

std::u16string TwoDigits(int value) {
    return {static_cast<char16_t>(u'0' + value / 10), static_cast<char16_t>(u'0' + value % 10)};
}

const Inputs& TheInputs() {
    static const Inputs inputs = [] {
        constexpr std::array<std::array<const char16_t*, 2>, 4> kBaseTimes = {
            {{u"30", u"20"}, {u"61", u"22"}, {u"25", u"25"}, {u"80", u"21"}}};
        Inputs made;
        for (std::size_t i = 0; i < kInputCount; ++i) {
            const auto& base = kBaseTimes[i % kBaseTimes.size()];
            const int swimHundredths = static_cast<int>(i * 37 % 100);
            const int swimSeconds = 20 + static_cast<int>(i * 7 % 20);
            scoring::TTimeTexts f{
                base[0], base[1], u"00", TwoDigits(swimHundredths), TwoDigits(swimSeconds), u"0"};
            const scoring::TSwimTime baseTime =
                scoring::ReadSwimTime(f.baseHundredths, f.baseSeconds, f.baseMinutes);
            const scoring::TSwimTime swimTime =
                scoring::ReadSwimTime(f.swimHundredths, f.swimSeconds, f.swimMinutes);
            made.baseTimes.push_back(baseTime);
            made.swimTimes.push_back(swimTime);
            made.points.push_back(scoring::ComputePoints(scoring::TimeToSeconds(baseTime),
                                                         scoring::TimeToSeconds(swimTime)));
            made.fields.push_back(std::move(f));
        }
        return made;
    }();
    return inputs;
}

void WholeCalculation(benchmark::State& state) {
    const Inputs& inputs = TheInputs();
    std::size_t i = 0;
    for ([[maybe_unused]] auto _ : state) {
        std::u16string text =
            scoring::CalculatePointsText(inputs.fields[i++ & (kInputCount - 1)], u'.');
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(WholeCalculation)->Repetitions(kRepetitions);

void ToCharsFifteenDigits(benchmark::State& state) {
    const Inputs& inputs = TheInputs();
    std::size_t i = 0;
    std::array<char, 32> buffer{};
    for ([[maybe_unused]] auto _ : state) {
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                          inputs.points[i++ & (kInputCount - 1)],
                                          std::chars_format::scientific, 14);
        benchmark::DoNotOptimize(result.ptr);
        benchmark::DoNotOptimize(buffer);
    }
}
BENCHMARK(ToCharsFifteenDigits)->Repetitions(kRepetitions);

// The arithmetic of one calculation — two times to seconds and the points — on one path.
template <class X>
void Arithmetic(benchmark::State& state) {
    const Inputs& inputs = TheInputs();
    std::size_t i = 0;
    for ([[maybe_unused]] auto _ : state) {
        const std::size_t k = i++ & (kInputCount - 1);
        const double base = scoring::extended::TimeToSecondsWith<X>(inputs.baseTimes[k]);
        const double swim = scoring::extended::TimeToSecondsWith<X>(inputs.swimTimes[k]);
        double points = scoring::extended::ComputePointsWith<X>(base, swim);
        benchmark::DoNotOptimize(points);
    }
}
BENCHMARK(Arithmetic<long double>)->Name("ArithmeticNative")->Repetitions(kRepetitions);
BENCHMARK(Arithmetic<Portable>)->Name("ArithmeticPortable")->Repetitions(kRepetitions);

void PointsTextOnly(benchmark::State& state) {
    const Inputs& inputs = TheInputs();
    std::size_t i = 0;
    for ([[maybe_unused]] auto _ : state) {
        std::u16string text = scoring::PointsText(inputs.points[i++ & (kInputCount - 1)], u'.');
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(PointsTextOnly)->Repetitions(kRepetitions);

void ReadSixFields(benchmark::State& state) {
    const Inputs& inputs = TheInputs();
    std::size_t i = 0;
    for ([[maybe_unused]] auto _ : state) {
        const scoring::TTimeTexts& f = inputs.fields[i++ & (kInputCount - 1)];
        scoring::TSwimTime base =
            scoring::ReadSwimTime(f.baseHundredths, f.baseSeconds, f.baseMinutes);
        scoring::TSwimTime swim =
            scoring::ReadSwimTime(f.swimHundredths, f.swimSeconds, f.swimMinutes);
        benchmark::DoNotOptimize(base);
        benchmark::DoNotOptimize(swim);
    }
}
BENCHMARK(ReadSixFields)->Repetitions(kRepetitions);

// Every benchmark runs five times. The console shows the mean, median and spread of the
// five; the ratios use the fastest of each, in processor time, which is the figure least
// disturbed by other work on the machine.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) shown.push_back(run);
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                const double seconds =
                    run.cpu_accumulated_time / static_cast<double>(run.iterations);
                const auto [entry, inserted] =
                    fastestSeconds_.try_emplace(run.run_name.function_name, seconds);
                if (!inserted && seconds < entry->second) entry->second = seconds;
            }
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }

    // The benchmark's fastest time as a share of one Calculate press.
    void PrintShareOfAPress(const char* label, const std::string& name) const {
        const auto found = fastestSeconds_.find(name);
        if (found == fastestSeconds_.end()) return;
        std::printf("%-56s %6.3f %% (%.1f ns of bench_window's %.0f us)\n", label,
                    100.0 * found->second / kCalculatePressSeconds, found->second * 1e9,
                    kCalculatePressSeconds * 1e6);
    }

    void PrintRatio(const char* label, const std::string& numerator,
                    const std::string& denominator) const {
        const auto top = fastestSeconds_.find(numerator);
        const auto bottom = fastestSeconds_.find(denominator);
        if (top == fastestSeconds_.end() || bottom == fastestSeconds_.end()) return;
        std::printf("%-56s %6.2f  (%.1f ns / %.1f ns)\n", label, top->second / bottom->second,
                    top->second * 1e9, bottom->second * 1e9);
    }

private:
    std::map<std::string, double> fastestSeconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nCore on the %s extended path.\n",
                scoring::kExtendedIsPortable ? "portable" : "native");
    reporter.PrintShareOfAPress("the core's share of one Calculate press (aim <= 0.1 %):",
                                "WholeCalculation");
    reporter.PrintRatio("whole calculation / to_chars:", "WholeCalculation",
                        "ToCharsFifteenDigits");
    reporter.PrintRatio("portable arithmetic / native arithmetic:", "ArithmeticPortable",
                        "ArithmeticNative");
    benchmark::Shutdown();
    return 0;
}
