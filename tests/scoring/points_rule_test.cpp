// SPDX-License-Identifier: MIT
// The points rule: a time in seconds, the points and their faults.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "scoring/errors.h"
#include "scoring/points_rule.h"
#include "case_name.h"
#include "tests/support/error_kind.h"
#include "text_helpers.h"

namespace scoring {
namespace {

using testsupport::ErrorKind;
using testing::ReadableCaseName;
using testing::Visible;

// Tests the two steps from time fields to a score: TimeToSeconds turns hundredths, seconds and
// minutes into one double, and ComputePoints turns a base time and a swim time into points. Tables
// drive the conversion and the failures, while plain tests cover the ordinary values. Doubles are
// compared exactly, so a result that is off in its last bit fails.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct SecondsCase {
    // Rows list the smallest unit first: {5, 23, 1} is 5 hundredths, 23 seconds and 1 minute, so
    // 0.05 + 23 + 60 = 83.05.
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
    // Only the minutes' product wraps, not the sum. With each field at its largest, the minutes
    // give -60 and the result is 21474836.47 + 2147483647 - 60 = 2168958423.47, which is more than
    // a signed 32-bit integer holds.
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

TEST(ComputePoints, EqualTimesScoreExactly1000) {
    // The last two values require the ratio to be taken before any power: cubed on their own as
    // doubles, 1e-300 would become 0 and 1e300 infinity, and the quotient would be NaN instead of
    // 1.
    for (const double seconds :
         {20.3, 24.5, 0.01, 60.0, 83.05, 2168958423.47, -24.5, 1e-300, 1e300}) {
        EXPECT_EQ(ComputePoints(seconds, seconds), 1000.0) << seconds;
    }
}

TEST(ComputePoints, HalfTheTimeScoresEightTimesAsMuch) {
    // The values follow 1000 times the cube of base over swim: 20 / 10 = 2 gives 8 * 1000, and 10
    // / 20 = 0.5 gives 0.125 * 1000.
    EXPECT_EQ(ComputePoints(20.0, 10.0), 8000.0);
    EXPECT_EQ(ComputePoints(10.0, 20.0), 125.0);
}

TEST(ComputePoints, ANegativeSwimTimeGivesNegativePoints) {
    // An odd power keeps the sign of the ratio, so one negative time gives a negative score and
    // two cancel out.
    EXPECT_EQ(ComputePoints(20.0, -10.0), -8000.0);
    EXPECT_EQ(ComputePoints(-20.0, 10.0), -8000.0);
    EXPECT_EQ(ComputePoints(-20.0, -10.0), 8000.0);
}

TEST(ComputePoints, AZeroBaseTimeGivesZero) {
    // EXPECT_EQ uses ==, under which 0.0 and -0.0 are equal, so these checks leave the sign of the
    // zero open.
    EXPECT_EQ(ComputePoints(0.0, 24.5), 0.0);
    EXPECT_EQ(ComputePoints(0.0, -24.5), 0.0);
    EXPECT_EQ(ComputePoints(-0.0, 24.5), 0.0);
}

// Points below the double range round to zero instead of failing, as underflow does.
TEST(ComputePoints, PointsBelowTheDoubleRangeBecomeZero) {
    // The ratio alone would be 1e-600, far below the smallest double of about 4.9e-324, so it is
    // zero before any power is taken.
    EXPECT_EQ(ComputePoints(1e-300, 1e300), 0.0);
    EXPECT_EQ(ComputePoints(std::numeric_limits<double>::denorm_min(), 1e300), 0.0);
}

struct Fault {
    double base;
    double swim;
    std::u16string message;
    // Compared with the name that ErrorKind returns for the caught error, so it has to be spelled
    // exactly as that helper spells it.
    std::string kind;
    const char* why;
    friend void PrintTo(const Fault& c, std::ostream* os) { *os << c.why; }
};

class ComputePointsFails : public ::testing::TestWithParam<Fault> {};

TEST_P(ComputePointsFails, WithTheKindAndMessage) {
    const Fault& c = GetParam();
    // Catching by reference to the base keeps the thrown object's own type, which the kind check
    // depends on. An exception of an unrelated type passes this handler and gtest reports it as a
    // failure.
    try {
        const double points = ComputePoints(c.base, c.swim);
        ADD_FAILURE() << "gave " << points;
    } catch (const Exception& error) {
        EXPECT_EQ(ErrorKind(error), c.kind);
        EXPECT_EQ(Visible(error.message()), Visible(c.message));
    }
}

// The inputs decide the fault. A finite nonzero base over zero is a division by zero, while zero
// over zero is an invalid operation.
const std::u16string kDivisionByZero = u"Floating point division by zero";
// Also expected for an infinite or NaN input, and this takes precedence over the zero swim time: a
// NaN base with a swim of 0.0 must give this message, not the division by zero.
const std::u16string kInvalidOperation = u"Invalid floating point operation";
// Reserved for finite inputs whose score is too large, such as 1e300 over 1e-300 with a ratio of
// 1e600.
const std::u16string kOverflow = u"Floating point overflow";

// clang-format off
INSTANTIATE_TEST_SUITE_P(ZeroSwimTime, ComputePointsFails, ::testing::Values(
    Fault{20.3, 0.0, kDivisionByZero, "EZeroDivide", "zero swim, base not zero"},
    Fault{20.3, -0.0, kDivisionByZero, "EZeroDivide", "minus zero counts as zero"},
    Fault{-20.3, 0.0, kDivisionByZero, "EZeroDivide", "negative base"},
    Fault{std::numeric_limits<double>::denorm_min(), 0.0, kDivisionByZero, "EZeroDivide",
          "the smallest base"},
    Fault{0.0, 0.0, kInvalidOperation, "EInvalidOp", "both zero"},
    Fault{-0.0, 0.0, kInvalidOperation, "EInvalidOp", "minus zero base"},
    Fault{0.0, -0.0, kInvalidOperation, "EInvalidOp", "minus zero swim"},
    Fault{-0.0, -0.0, kInvalidOperation, "EInvalidOp", "both minus zero"}),
    ReadableCaseName());
// clang-format on

// Out of reach from field values; a direct call still never gets an infinity or NaN back.
// clang-format off
INSTANTIATE_TEST_SUITE_P(OutsideTheFieldRange, ComputePointsFails, ::testing::Values(
    Fault{1e300, 1e-300, kOverflow, "EOverflow", "points beyond the double range"},
    Fault{-1e300, 1e-300, kOverflow, "EOverflow", "negative points beyond the range"},
    Fault{kInfinity, 20.0, kInvalidOperation, "EInvalidOp", "infinite base"},
    Fault{20.0, -kInfinity, kInvalidOperation, "EInvalidOp", "infinite swim"},
    Fault{kNaN, 20.0, kInvalidOperation, "EInvalidOp", "NaN base"},
    Fault{20.0, kNaN, kInvalidOperation, "EInvalidOp", "NaN swim"},
    Fault{kNaN, 0.0, kInvalidOperation, "EInvalidOp", "NaN base, zero swim"}),
    ReadableCaseName());
// clang-format on

}  // namespace
}  // namespace scoring
