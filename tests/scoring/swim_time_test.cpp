// SPDX-License-Identifier: MIT
// ReadSwimTime's order of conversion, and TimeToSeconds.

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "scoring/errors.h"
#include "scoring/swim_time.h"
#include "case_name.h"
#include "text_helpers.h"

namespace scoring {
namespace {

using testing::NotAnIntegerMessage;
using testing::ReadableCaseName;
using testing::Visible;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(ReadSwimTime, ConvertsHundredthsSecondsMinutes) {
    EXPECT_EQ(ReadSwimTime(u"50", u"24", u"00"), (TSwimTime{50, 24, 0}));
    EXPECT_EQ(ReadSwimTime(u"$1E", u" -3", u"0x2"), (TSwimTime{30, -3, 2}));
}

struct FirstFailure {
    std::u16string hundredths, seconds, minutes;
    std::u16string reported;  // the text whose error the call throws
    friend void PrintTo(const FirstFailure& c, std::ostream* os) {
        *os << '"' << Visible(c.hundredths) << "\", \"" << Visible(c.seconds) << "\", \""
            << Visible(c.minutes) << '"';
    }
};

class ReadSwimTimeFails : public ::testing::TestWithParam<FirstFailure> {};

TEST_P(ReadSwimTimeFails, WithTheFirstTextInOrderHundredthsSecondsMinutes) {
    const FirstFailure& c = GetParam();
    try {
        (void)ReadSwimTime(c.hundredths, c.seconds, c.minutes);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_EQ(Visible(error.message()), Visible(NotAnIntegerMessage(c.reported)));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ReadSwimTimeFails, ::testing::Values(
    FirstFailure{u"h?", u"s?", u"m?", u"h?"},
    FirstFailure{u"1", u"s?", u"m?", u"s?"},
    FirstFailure{u"1", u"2", u"m?", u"m?"},
    FirstFailure{u"h?", u"2", u"3", u"h?"},
    FirstFailure{u"1", u"s?", u"3", u"s?"},
    FirstFailure{u"", u"", u"", u""},
    FirstFailure{u"1", u"", u"x", u""}),
    ReadableCaseName());
// clang-format on

struct SecondsCase {
    TSwimTime time;
    double seconds;
    const char* why;
    friend void PrintTo(const SecondsCase& c, std::ostream* os) {
        *os << c.time.hundredths << ", " << c.time.seconds << ", " << c.time.minutes << " ("
            << c.why << ")";
    }
};

class TimeToSecondsGives : public ::testing::TestWithParam<SecondsCase> {};

TEST_P(TimeToSecondsGives, TheSum) {
    EXPECT_EQ(TimeToSeconds(GetParam().time), GetParam().seconds);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TimeToSecondsGives, ::testing::Values(
    SecondsCase{{0, 0, 0}, 0.0, "zero"},
    SecondsCase{{30, 20, 0}, 20.3, "a base time"},
    SecondsCase{{50, 24, 0}, 24.5, "a swim time"},
    SecondsCase{{1, 0, 0}, 0.01, "one hundredth"},
    SecondsCase{{0, 0, 1}, 60.0, "one minute"},
    SecondsCase{{5, 23, 1}, 83.05, "all three fields"},
    SecondsCase{{150, 0, 0}, 1.5, "hundredths above 99 add seconds"},
    SecondsCase{{0, 75, 0}, 75.0, "seconds above 59 are taken as they are"},
    SecondsCase{{-50, -24, 0}, -24.5, "negative fields subtract"},
    SecondsCase{{50, -24, 0}, -23.5, "mixed signs"},
    SecondsCase{{0, 0, -2}, -120.0, "negative minutes"},
    SecondsCase{{-100, 1, 0}, 0.0, "fields that cancel"},
    SecondsCase{{kMax, 0, 0}, 21474836.47, "largest hundredths"},
    SecondsCase{{kMin, 0, 0}, -21474836.48, "smallest hundredths"},
    SecondsCase{{0, kMax, 0}, 2147483647.0, "largest seconds"},
    SecondsCase{{0, 0, 35791394}, 2147483640.0, "the largest minutes whose product fits"},
    // Beyond that the minutes' product wraps around as a signed 32-bit integer.
    SecondsCase{{0, 0, 35791395}, -2147483596.0, "first wrapping minutes"},
    SecondsCase{{0, 0, -35791395}, 2147483596.0, "first wrapping negative minutes"},
    SecondsCase{{0, 0, kMax}, -60.0, "largest minutes wrap to -60"},
    SecondsCase{{0, 0, kMin}, 0.0, "smallest minutes wrap to 0"},
    SecondsCase{{kMax, kMax, kMax}, 2168958423.47, "every field at its largest"},
    SecondsCase{{kMin, kMin, kMin}, -2168958484.48, "every field at its smallest"}),
    ReadableCaseName());
// clang-format on

}  // namespace
}  // namespace scoring
