// SPDX-License-Identifier: MIT
// The points texts do not depend on the floating-point control word the caller happens to
// have: after fesetround or with the x87 precision cut to 53 bits, every calculation gives
// the text it gives in the default environment, and the caller gets its own control word
// back, also when the calculation fails.

#include <array>
#include <cfenv>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scoring/calculation.h"
#include "scoring/errors.h"
#include "scoring/extended_rounding_scope.h"
#include "scoring/points_rule_steps.h"
#include "scoring/points_text.h"
#include "scoring/swim_time.h"

namespace {

using scoring::TTimeTexts;

// Works for 0 to 99 only: 7 gives "07" and 39 gives "39", while 100 would push the first character
// past '9'.
std::u16string TwoDigits(int value) {
    return {static_cast<char16_t>(u'0' + value / 10), static_cast<char16_t>(u'0' + value % 10)};
}

// The four events' base times against every swim from 20.00 to 39.99 seconds.
std::vector<TTimeTexts> RealisticCalculations() {
    // Each pair holds hundredths, then seconds, so {30, 20} is a base time of 20.30 seconds.
    constexpr std::array<std::array<const char16_t*, 2>, 4> kBaseTimes = {
        {{u"30", u"20"}, {u"61", u"22"}, {u"25", u"25"}, {u"80", u"21"}}};
    std::vector<TTimeTexts> calculations;
    for (const auto& base : kBaseTimes) {
        for (int seconds = 20; seconds < 40; ++seconds) {
            for (int hundredths = 0; hundredths < 100; ++hundredths) {
                // The base comes first, and each time runs hundredths, seconds, minutes. Four
                // events with 20 × 100 swims make 8000 calculations.
                calculations.push_back(TTimeTexts{base[0], base[1], u"00", TwoDigits(hundredths),
                                                  TwoDigits(seconds), u"0"});
            }
        }
    }
    return calculations;
}

// The same steps on long double with no care for the control word: what the texts would
// be without the core's own setting.
std::u16string TextWithTheCallersControlWord(const TTimeTexts& f) {
    using scoring::extended::ComputePointsWith;
    using scoring::extended::TimeToSecondsWith;
    // Both times are held as double between the two steps. Nothing in this function sets the
    // control word, so the caller's rounding and precision act on the long double arithmetic.
    const double base = TimeToSecondsWith<long double>(
        scoring::ReadSwimTime(f.baseHundredths, f.baseSeconds, f.baseMinutes));
    const double swim = TimeToSecondsWith<long double>(
        scoring::ReadSwimTime(f.swimHundredths, f.swimSeconds, f.swimMinutes));
    return scoring::PointsText(ComputePointsWith<long double>(base, swim), u'.');
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
std::uint16_t X87ControlWord() { return scoring::ReadX87ControlWord(); }

// Precision control is bits 8 and 9 of the word: 0 means 24 bits, 2 means 53 and 3 means 64. The
// other bits, rounding mode and exception masks among them, are kept: 0x037F with argument 2
// becomes 0x007F | 0x0200 = 0x027F. An argument above 3 would spill into the rounding bits.
void SetX87Precision(std::uint16_t precisionControl) {
    const std::uint16_t word = scoring::ReadX87ControlWord();
    scoring::WriteX87ControlWord(
        static_cast<std::uint16_t>((word & ~0x0300) | (precisionControl << 8)));
}
#else
// No x87 unit: the test below skips before it reads a control word.
std::uint16_t X87ControlWord() { return 0; }
void SetX87Precision(std::uint16_t /*precisionControl*/) {}
#endif

struct ControlWordChange {
    const char* name;
    std::function<void()> apply;
};

// Without this GoogleTest would show the parameter as raw bytes, since the struct has no output
// operator.
void PrintTo(const ControlWordChange& c, std::ostream* out) { *out << c.name; }

// SetUp saves the environment before the body changes it, and TearDown puts it back even when a
// failed ASSERT leaves the body early, so no change reaches the next test.
class CalculationUnderAnotherControlWord : public ::testing::TestWithParam<ControlWordChange> {
protected:
    void SetUp() override { ASSERT_EQ(std::fegetenv(&defaultEnvironment_), 0); }
    void TearDown() override { std::fesetenv(&defaultEnvironment_); }

    std::fenv_t defaultEnvironment_{};
};

TEST_P(CalculationUnderAnotherControlWord, GivesTheTextsOfTheDefaultEnvironment) {
    if (!scoring::kExtendedFollowsX87ControlWord) {
        GTEST_SKIP() << "the extended steps do not run on the x87 unit in this build";
    }
    const std::vector<TTimeTexts> calculations = RealisticCalculations();
    std::vector<std::u16string> expected;
    expected.reserve(calculations.size());
    // The expected texts have to be computed before the change is applied, or both sides of the
    // comparison would come from the same altered environment.
    for (const TTimeTexts& f : calculations) {
        expected.push_back(scoring::CalculatePointsText(f, u'.'));
    }

    GetParam().apply();
    // Read after the change, because this is the word the core must give back, not the default
    // one.
    const std::uint16_t callersWord = X87ControlWord();
    const int callersRounding = std::fegetround();
    int changedWithoutTheCore = 0;
    std::vector<std::string> differing;
    for (std::size_t i = 0; i < calculations.size(); ++i) {
        // Counts the texts that change when nothing guards the arithmetic. If there were none, the
        // comparison with the core's texts would prove nothing.
        if (TextWithTheCallersControlWord(calculations[i]) != expected[i]) ++changedWithoutTheCore;
        if (scoring::CalculatePointsText(calculations[i], u'.') != expected[i]) {
            differing.push_back("calculation " + std::to_string(i));
        }
    }
    // Taken before the failing calculation, so that a word lost on normal return is told apart
    // from one lost through an exception.
    const std::uint16_t wordAfterCalculations = X87ControlWord();
    const int roundingAfterCalculations = std::fegetround();
    bool zeroDivideThrown = false;
    try {
        // A base of 30 seconds against a swim of zero makes the core throw, so the word has to be
        // restored while the exception unwinds.
        scoring::CalculatePointsText(TTimeTexts{u"0", u"30", u"0", u"0", u"0", u"0"}, u'.');
    } catch (const scoring::EZeroDivide&) {
        zeroDivideThrown = true;
    }
    const std::uint16_t wordAfterFailure = X87ControlWord();
    // All readings are stored by now. The default environment comes back before the assertions, so
    // that GoogleTest does not work under altered rounding or precision.
    std::fesetenv(&defaultEnvironment_);

    ASSERT_GT(changedWithoutTheCore, 0) << "these inputs do not show the control word's effect";
    // Comparing with an empty list, instead of checking a flag, makes a failure print which
    // calculations differ.
    EXPECT_EQ(differing, std::vector<std::string>{});
    EXPECT_EQ(wordAfterCalculations, callersWord) << "the caller's control word was not given back";
    EXPECT_EQ(roundingAfterCalculations, callersRounding);
    EXPECT_TRUE(zeroDivideThrown);
    EXPECT_EQ(wordAfterFailure, callersWord) << "a failed calculation kept the core's control word";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CalculationUnderAnotherControlWord,
    ::testing::Values(ControlWordChange{"RoundingUpward", [] { std::fesetround(FE_UPWARD); }},
                      ControlWordChange{"RoundingDownward", [] { std::fesetround(FE_DOWNWARD); }},
                      ControlWordChange{"RoundingTowardZero",
                                        [] { std::fesetround(FE_TOWARDZERO); }},
                      ControlWordChange{"Precision53Bits", [] { SetX87Precision(2); }},
                      ControlWordChange{"Precision24Bits", [] { SetX87Precision(0); }},
                      ControlWordChange{"Precision53BitsRoundingUpward",
                                        [] {
                                            // SetX87Precision leaves the rounding bits alone and
                                            // fesetround sets only the direction, so the two
                                            // changes add up.
                                            SetX87Precision(2);
                                            std::fesetround(FE_UPWARD);
                                        }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
