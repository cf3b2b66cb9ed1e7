// SPDX-License-Identifier: MIT
// The two extended-precision paths — the processor's 80-bit long double and the
// portable Boost type — give the same results bit for bit, and plain double does not.

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <variant>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <gtest/gtest.h>

#include "scoring/calculation.h"
#include "scoring/errors.h"
#include "scoring/points_rule_steps.h"
#include "scoring/points_text.h"
#include "scoring/swim_time.h"
#include "case_name.h"
#include "text_helpers.h"

namespace scoring {
namespace {

using testing::ReadableCaseName;
using testing::Visible;
using Portable = boost::multiprecision::cpp_bin_float_double_extended;

// Counts significand bits: 64 belongs to the x87 format, while a long double that is plain double
// has 53 and IEEE quadruple has 113, so both give false.
constexpr bool kLongDoubleIsExtended = std::numeric_limits<long double>::digits == 64;

// A macro and not a function, because GTEST_SKIP returns from the function it stands in and has to
// leave the test body itself.
#define SKIP_WITHOUT_NATIVE_EXTENDED() \
    if (!kLongDoubleIsExtended) GTEST_SKIP() << "long double is not the 80-bit format here"

// Comparing bits is stricter than comparing doubles: 0.0 and -0.0 count as different, and a NaN
// equals a NaN with the same bits.
std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// Hex digits show a finite double exactly, so equal texts mean equal values, and the sign of a
// zero stays visible. The longest output, a sign with 13 fraction digits and a four-digit
// exponent, fits well within 40 characters.
std::string Hex(double value) {
    std::array<char, 40> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::hex);
    return {buffer.data(), result.ptr};
}

// The Boost type holds any long double exactly; checked here so that the cases below
// really hand both types the same value.
Portable ToPortable(long double value) {
    Portable portable(value);
    // EXPECT and not ASSERT, since a fatal assertion can only stand in a function returning void.
    EXPECT_EQ(static_cast<long double>(portable), value);
    return portable;
}

// Rounding an extended value to double, where the two types could part: ties, carries
// into the exponent, subnormal results and overflow.
struct RoundingCase {
    // In the first row 1 + 2^-53 lies midway between the doubles 1 and 1 + 2^-52, and the even one
    // is 1. Among subnormals the spacing is fixed at 2^-1074, so 0x1.8p-1074 is one and a half
    // units and goes to two, 2^-1073.
    long double extended;
    double expected;
    // Also the source of the test's name: "tie, even below" becomes tie_even_below. GoogleTest
    // needs unique names, so two rows of a suite must not share a text that reduces to the same
    // name.
    const char* why;
    friend void PrintTo(const RoundingCase& c, std::ostream* os) { *os << c.why; }
};

class RoundToDoubleOnBothPaths : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(RoundToDoubleOnBothPaths, RoundsToNearestEven) {
    SKIP_WITHOUT_NATIVE_EXTENDED();
    const RoundingCase& c = GetParam();
    // Ties to even is symmetric, so each row also serves for its negative. Where a positive input
    // rounds to 0.0, the negative one must give -0.0, which Hex tells apart.
    for (const long double sign : {1.0L, -1.0L}) {
        const double expected = static_cast<double>(sign) * c.expected;
        EXPECT_EQ(Hex(extended::RoundToDouble(sign * c.extended)), Hex(expected));
        EXPECT_EQ(Hex(extended::RoundToDouble(ToPortable(sign * c.extended))), Hex(expected));
    }
}

// The cases reach below double's smallest subnormal and above its largest value, where
// IBM's double-double long double (the default on ppc64le) cannot even hold them; the
// test skips there anyway.
#if LDBL_MIN_EXP < DBL_MIN_EXP
// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, RoundToDoubleOnBothPaths, ::testing::Values(
    RoundingCase{1.0L + 0x1p-53L, 1.0, "tie, even below"},
    RoundingCase{1.0L + 0x3p-53L, 1.0 + 0x1p-51, "tie, even above"},
    RoundingCase{1.0L + 0x1p-53L + 0x1p-63L, 1.0 + 0x1p-52, "just above a tie"},
    RoundingCase{1.0L + 0x1p-53L - 0x1p-64L, 1.0, "just below a tie"},
    RoundingCase{2.0L - 0x1p-63L, 2.0, "carry into the exponent"},
    RoundingCase{0x1.8p-1074L, 0x1p-1073, "subnormal tie, even above"},
    RoundingCase{0x1.4p-1073L, 0x1p-1073, "subnormal tie, even below"},
    RoundingCase{0x1.cp-1073L, 0x1p-1072, "subnormal tie rounding to a power of two"},
    RoundingCase{0x1p-1075L, 0.0, "half the smallest subnormal: tie to zero"},
    RoundingCase{0x1p-1075L + 0x1p-1130L, 0x1p-1074, "just above half the smallest subnormal"},
    RoundingCase{0x1p-1076L, 0.0, "a quarter of the smallest subnormal"},
    RoundingCase{0x1.fffffffffffffp-1023L, 0x1p-1022, "subnormal tie carrying into normal"},
    RoundingCase{0x1.fffffffffffff8p1023L, std::numeric_limits<double>::infinity(),
                 "above the largest double: tie rounds up to overflow"},
    RoundingCase{0x1.fffffffffffff8p1023L - 0x1p960L, std::numeric_limits<double>::max(),
                 "just below the overflow tie"}),
    ReadableCaseName());
// clang-format on
#else
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RoundToDoubleOnBothPaths);
#endif

// Products whose exact value lies halfway between two 64-bit values.
struct ProductCase {
    // In the first row (1 + 2^-32)^2 is 1 + 2^-31 + 2^-64. The last place of a 64-bit significand
    // is 2^-63 here, so the remainder is exactly half of it and the product falls to the even
    // neighbour, 1 + 2^-31.
    long double a;
    long double b;
    long double expected;
    const char* why;
    friend void PrintTo(const ProductCase& c, std::ostream* os) { *os << c.why; }
};

class ExtendedProductOnBothPaths : public ::testing::TestWithParam<ProductCase> {};

TEST_P(ExtendedProductOnBothPaths, RoundsTiesToEven) {
    SKIP_WITHOUT_NATIVE_EXTENDED();
    const ProductCase& c = GetParam();
    const long double native = c.a * c.b;
    EXPECT_EQ(native, c.expected);
    // The Boost type has already rounded the product to 64 bits, so the conversion back to long
    // double is exact and adds no second rounding.
    EXPECT_EQ(static_cast<long double>(ToPortable(c.a) * ToPortable(c.b)), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ExtendedProductOnBothPaths, ::testing::Values(
    ProductCase{1.0L + 0x1p-32L, 1.0L + 0x1p-32L, 1.0L + 0x1p-31L, "square, tie, even below"},
    ProductCase{1.0L + 0x1p-63L, 1.5L, 1.5L + 0x1p-62L, "tie, even above"},
    ProductCase{1.0L + 0x1p-32L, 1.0L + 0x1p-32L + 0x1p-63L, 1.0L + 0x1p-31L + 0x1p-62L,
                "just above a tie"},
    ProductCase{0x1.ffffffffp0L, 0x1.000000008p0L, 2.0L, "carry into the exponent"}),
    ReadableCaseName());
// clang-format on

// One outcome of a step: the bits of a double, or the kind of error thrown.
using Outcome = std::variant<std::uint64_t, std::string>;

// Turns a thrown error into a value, so that two paths failing in the same way compare as equal.
// An exception of another kind is not caught and fails the test.
template <class Step>
Outcome OutcomeOf(Step step) {
    try {
        return Bits(step());
    } catch (const EZeroDivide&) {
        return std::string("EZeroDivide");
    } catch (const EInvalidOp&) {
        return std::string("EInvalidOp");
    } catch (const EOverflow&) {
        return std::string("EOverflow");
    }
}

std::string Describe(const Outcome& outcome) {
    // The bits are turned back into a double first, so that a message shows a number and not an
    // integer pattern.
    if (const auto* bits = std::get_if<std::uint64_t>(&outcome))
        return Hex(std::bit_cast<double>(*bits));
    return std::get<std::string>(outcome);
}

struct PathResults {
    Outcome baseSeconds, swimSeconds, points;
};

// X is the type the steps calculate in. The seconds leave the first step as double, so once both
// paths agree on them, the points step starts from identical input. Only that step runs inside
// OutcomeOf; an error from the seconds would end the test.
template <class X>
PathResults RunPath(const TSwimTime& base, const TSwimTime& swim) {
    const double baseSeconds = extended::TimeToSecondsWith<X>(base);
    const double swimSeconds = extended::TimeToSecondsWith<X>(swim);
    return {Bits(baseSeconds), Bits(swimSeconds),
            OutcomeOf([&] { return extended::ComputePointsWith<X>(baseSeconds, swimSeconds); })};
}

::testing::AssertionResult PathsAgree(const TSwimTime& base, const TSwimTime& swim) {
    const PathResults native = RunPath<long double>(base, swim);
    const PathResults portable = RunPath<Portable>(base, swim);
    // Variants are equal only if they hold the same alternative with the same value, so a number
    // never matches an error, nor one kind of error another.
    if (native.baseSeconds == portable.baseSeconds && native.swimSeconds == portable.swimSeconds &&
        native.points == portable.points) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "base " << base.hundredths << ", " << base.seconds << ", " << base.minutes
           << "; swim " << swim.hundredths << ", " << swim.seconds << ", " << swim.minutes
           << ": native " << Describe(native.baseSeconds) << ", " << Describe(native.swimSeconds)
           << ", " << Describe(native.points) << "; portable " << Describe(portable.baseSeconds)
           << ", " << Describe(portable.swimSeconds) << ", " << Describe(portable.points);
}

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Every pair of times built from the edge values of a field.
TEST(ExtendedPaths, AgreeOnEdgeFieldValues) {
    SKIP_WITHOUT_NATIVE_EXTENDED();
    // The values sit around the turns of a field, 59/60 and 99/100, and the limits of 32 bits.
    // 35791394 × 60 = 2147483640 still fits in a signed 32-bit integer, while 35791395 × 60 =
    // 2147483700 does not. kMin has no positive counterpart, but kMin + 1 has.
    constexpr std::array<std::int32_t, 13> kEdges = {
        0, 1, -1, 99, 100, 101, 59, 60, 35791394, 35791395, kMax, kMin, kMin + 1};
    std::vector<TSwimTime> times;
    for (const std::int32_t h : kEdges) {
        for (const std::int32_t s : kEdges) {
            for (const std::int32_t m : {0, 1, -1, 35791395, kMax, kMin})
                times.push_back({h, s, m});
        }
    }
    for (const TSwimTime& base : times) {
        // There are 13 × 13 × 6 = 1014 times, and each base meets every seventh of them, about
        // 147000 pairs. Seven shares no factor with 6 or 13, so the stride still reaches every
        // value of each field.
        for (std::size_t i = 0; i < times.size(); i += 7) EXPECT_TRUE(PathsAgree(base, times[i]));
    }
}

// A million random pairs of times from a fixed start, over realistic fields and over the
// whole 32-bit range.
TEST(ExtendedPaths, AgreeOnAMillionRandomTimes) {
    SKIP_WITHOUT_NATIVE_EXTENDED();
    // A fixed start repeats the same sweep on every run. The engine's sequence is set by the
    // standard but the distributions' is not, so another standard library may draw other times.
    constexpr std::uint64_t kSweepStart = 0x5157'1A2B'3C4D'5E6Fu;
    std::mt19937_64 random(kSweepStart);
    std::uniform_int_distribution<std::int32_t> anyValue(kMin, kMax);
    std::uniform_int_distribution<std::int32_t> hundredths(0, 99), seconds(0, 59), minutes(0, 9);
    std::uniform_int_distribution<std::int32_t> moderate(-100000, 100000);
    std::uniform_int_distribution<int> kind(0, 3);
    // The draws stand in braces, which C++ evaluates from left to right; in parentheses their
    // order would be unspecified and the sweep could vary between compilers.
    const auto randomTime = [&] {
        switch (kind(random)) {
            case 0:
                return TSwimTime{hundredths(random), seconds(random), minutes(random)};
            case 1:
                return TSwimTime{hundredths(random), seconds(random), 0};
            case 2:
                // Reaches negative fields and fields far past 59 or 99, at sizes the last kind
                // rarely draws.
                return TSwimTime{moderate(random), moderate(random), moderate(random)};
            default:
                return TSwimTime{anyValue(random), anyValue(random), anyValue(random)};
        }
    };
    int disagreements = 0;
    // Stops after ten disagreements, so that a broken path does not flood the output with up to a
    // million messages.
    for (int i = 0; i < 1'000'000 && disagreements < 10; ++i) {
        // Two statements fix the order of the draws, which two arguments of one call would not.
        const TSwimTime base = randomTime();
        const TSwimTime swim = randomTime();
        const ::testing::AssertionResult agree = PathsAgree(base, swim);
        if (!agree) {
            ++disagreements;
            ADD_FAILURE() << agree.message();
        }
    }
}

// Plain double arithmetic changes the last digit of a few percent of the results; these
// are some of them, with event base times and ordinary swims.
struct DoubleDiffersCase {
    // The two texts of a row must differ. For a base of 20.30 and a swim of 20.45 seconds they end
    // in 995 and 994.
    TTimeTexts fields;
    std::u16string extendedText;
    std::u16string plainDoubleText;
    friend void PrintTo(const DoubleDiffersCase& c, std::ostream* os) {
        *os << "base " << Visible(c.fields.baseHundredths) << ", " << Visible(c.fields.baseSeconds)
            << "; swim " << Visible(c.fields.swimHundredths) << ", "
            << Visible(c.fields.swimSeconds);
    }
};

class PlainDoubleArithmetic : public ::testing::TestWithParam<DoubleDiffersCase> {};
using Differs = DoubleDiffersCase;

// Needs no native 80-bit type, as it names only the core's own calculation and plain double, so it
// is not skipped where the other tests are.
TEST_P(PlainDoubleArithmetic, WouldChangeTheText) {
    const DoubleDiffersCase& c = GetParam();
    EXPECT_EQ(Visible(CalculatePointsText(c.fields, u'.')), Visible(c.extendedText));

    const TSwimTime base =
        ReadSwimTime(c.fields.baseHundredths, c.fields.baseSeconds, c.fields.baseMinutes);
    const TSwimTime swim =
        ReadSwimTime(c.fields.swimHundredths, c.fields.swimSeconds, c.fields.swimMinutes);
    // Both steps run in double, the seconds as well as the points, so rounding differences from
    // either can reach the text.
    const double plainPoints = extended::ComputePointsWith<double>(
        extended::TimeToSecondsWith<double>(base), extended::TimeToSecondsWith<double>(swim));
    // Pins the exact text that double gives, which shows that the row still tells the two
    // precisions apart.
    EXPECT_EQ(Visible(PointsText(plainPoints, u'.')), Visible(c.plainDoubleText));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, PlainDoubleArithmetic, ::testing::Values(
    Differs{{u"30", u"20", u"00", u"45", u"20", u"0"}, u"978.156120451995", u"978.156120451994"},
    Differs{{u"30", u"20", u"00", u"49", u"20", u"0"}, u"972.438710002552", u"972.438710002551"},
    Differs{{u"61", u"22", u"00", u"43", u"20", u"0"}, u"1355.4908401373", u"1355.49084013731"},
    Differs{{u"25", u"25", u"00", u"16", u"20", u"0"}, u"1964.77382625602", u"1964.77382625601"},
    Differs{{u"80", u"21", u"00", u"62", u"20", u"0"}, u"1181.68983028139", u"1181.6898302814"}),
    ReadableCaseName());
// clang-format on

}  // namespace
}  // namespace scoring
