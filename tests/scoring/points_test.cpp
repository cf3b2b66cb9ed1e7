// SPDX-License-Identifier: MIT
// ComputePoints: the values of the rule and its faults.

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "scoring/errors.h"
#include "scoring/points.h"
#include "case_name.h"
#include "text_helpers.h"

namespace scoring {
namespace {

using testing::ReadableCaseName;
using testing::Visible;

// Tests ComputePoints on ordinary, signed, zero and extreme times, then on inputs that must make
// it throw. Each failing row carries its two times, the expected message and a predicate that
// recognises the expected exception class, and a single parameterized test runs them. Scores are
// compared exactly, without a tolerance.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ComputePoints, EqualTimesScoreExactly1000) {
    // Times as far apart as 1e-300 and 1e300 must still give a ratio of exactly 1, which rules out
    // cubing each time separately in double: one cube would underflow to 0, the other overflow.
    for (const double seconds :
         {20.3, 24.5, 0.01, 60.0, 83.05, 2168958423.47, -24.5, 1e-300, 1e300}) {
        EXPECT_EQ(ComputePoints(seconds, seconds), 1000.0) << seconds;
    }
}

TEST(ComputePoints, HalfTheTimeScoresEightTimesAsMuch) {
    EXPECT_EQ(ComputePoints(20.0, 10.0), 8000.0);
    // Twice the base time halves the ratio, and 0.5 cubed is 0.125, hence 125 points.
    EXPECT_EQ(ComputePoints(10.0, 20.0), 125.0);
}

TEST(ComputePoints, ANegativeSwimTimeGivesNegativePoints) {
    EXPECT_EQ(ComputePoints(20.0, -10.0), -8000.0);
    EXPECT_EQ(ComputePoints(-20.0, 10.0), -8000.0);
    // Both signs cancel in the ratio, so the score is the same as for 20.0 and 10.0.
    EXPECT_EQ(ComputePoints(-20.0, -10.0), 8000.0);
}

TEST(ComputePoints, AZeroBaseTimeGivesZero) {
    EXPECT_EQ(ComputePoints(0.0, 24.5), 0.0);
    EXPECT_EQ(ComputePoints(0.0, -24.5), 0.0);
    // A base of minus zero counts as zero too; the comparison accepts a zero of either sign as the
    // result.
    EXPECT_EQ(ComputePoints(-0.0, 24.5), 0.0);
}

// Points below the double range round to zero instead of failing, as underflow does.
TEST(ComputePoints, PointsBelowTheDoubleRangeBecomeZero) {
    EXPECT_EQ(ComputePoints(1e-300, 1e300), 0.0);
    // Even the smallest positive base is not zero, yet divided by 1e300 it falls below the double
    // range and gives 0.
    EXPECT_EQ(ComputePoints(std::numeric_limits<double>::denorm_min(), 1e300), 0.0);
}

struct Fault {
    double base;
    double swim;
    std::u16string message;
    // Which kind the call must throw.
    std::function<bool(const Exception&)> isExpectedKind;
    const char* why;
    friend void PrintTo(const Fault& c, std::ostream* os) { *os << c.why; }
};

// Makes a predicate for a row's isExpectedKind. The cast goes through a pointer, so a mismatch
// gives null instead of throwing std::bad_cast. A class derived from Kind is accepted as well.
template <class Kind>
bool IsKind(const Exception& error) {
    return dynamic_cast<const Kind*>(&error) != nullptr;
}

class ComputePointsFails : public ::testing::TestWithParam<Fault> {};

TEST_P(ComputePointsFails, WithTheKindAndMessage) {
    const Fault& c = GetParam();
    try {
        const double points = ComputePoints(c.base, c.swim);
        // Reached only if the call returned, so a missing exception fails the test and shows the
        // score it gave.
        ADD_FAILURE() << "gave " << points;
    } catch (const Exception& error) {
        // The reference is to a polymorphic base, so typeid names the class actually thrown. The
        // spelling of that name depends on the compiler, which is why it appears only in the
        // failure text.
        EXPECT_TRUE(c.isExpectedKind(error)) << typeid(error).name();
        EXPECT_EQ(Visible(error.message()), Visible(c.message));
    }
}

// Expected only when the base is nonzero; with both times zero the row expects the invalid
// operation instead.
const std::u16string kDivisionByZero = u"Floating point division by zero";
const std::u16string kInvalidOperation = u"Invalid floating point operation";
const std::u16string kOverflow = u"Floating point overflow";

// clang-format off
INSTANTIATE_TEST_SUITE_P(ZeroSwimTime, ComputePointsFails, ::testing::Values(
    Fault{20.3, 0.0, kDivisionByZero, IsKind<EZeroDivide>, "zero swim, base not zero"},
    Fault{20.3, -0.0, kDivisionByZero, IsKind<EZeroDivide>, "minus zero counts as zero"},
    Fault{-20.3, 0.0, kDivisionByZero, IsKind<EZeroDivide>, "negative base"},
    Fault{std::numeric_limits<double>::denorm_min(), 0.0, kDivisionByZero, IsKind<EZeroDivide>,
          "the smallest base"},
    Fault{0.0, 0.0, kInvalidOperation, IsKind<EInvalidOp>, "both zero"},
    Fault{-0.0, 0.0, kInvalidOperation, IsKind<EInvalidOp>, "minus zero base"},
    Fault{0.0, -0.0, kInvalidOperation, IsKind<EInvalidOp>, "minus zero swim"},
    Fault{-0.0, -0.0, kInvalidOperation, IsKind<EInvalidOp>, "both minus zero"}),
    ReadableCaseName());
// clang-format on

// Out of reach from field values; a direct call still never gets an infinity or NaN back.
// clang-format off
INSTANTIATE_TEST_SUITE_P(OutsideTheFieldRange, ComputePointsFails, ::testing::Values(
    Fault{1e300, 1e-300, kOverflow, IsKind<EOverflow>, "points beyond the double range"},
    Fault{-1e300, 1e-300, kOverflow, IsKind<EOverflow>, "negative points beyond the range"},
    Fault{kInfinity, 20.0, kInvalidOperation, IsKind<EInvalidOp>, "infinite base"},
    Fault{20.0, -kInfinity, kInvalidOperation, IsKind<EInvalidOp>, "infinite swim"},
    Fault{kNaN, 20.0, kInvalidOperation, IsKind<EInvalidOp>, "NaN base"},
    Fault{20.0, kNaN, kInvalidOperation, IsKind<EInvalidOp>, "NaN swim"},
    Fault{kNaN, 0.0, kInvalidOperation, IsKind<EInvalidOp>, "NaN base, zero swim"}),
    ReadableCaseName());
// clang-format on

}  // namespace
}  // namespace scoring
