// SPDX-License-Identifier: MIT
// The whole calculation: six texts of a base and a swim time to the points text.

#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "scoring/calculation.h"
#include "scoring/errors.h"
#include "case_name.h"
#include "tests/support/error_kind.h"
#include "text_helpers.h"

namespace scoring {
namespace {

using testsupport::ErrorKind;
using testing::NotAnIntegerMessage;
using testing::ReadableCaseName;
using testing::Visible;

// The texts in the order they are converted: base hundredths, seconds, minutes, then swim
// hundredths, seconds, minutes.
TTimeTexts Fields(std::u16string baseHundredths, std::u16string baseSeconds,
                  std::u16string baseMinutes, std::u16string swimHundredths,
                  std::u16string swimSeconds, std::u16string swimMinutes) {
    return {std::move(baseHundredths), std::move(baseSeconds), std::move(baseMinutes),
            std::move(swimHundredths), std::move(swimSeconds), std::move(swimMinutes)};
}

void PrintFields(const TTimeTexts& f, std::ostream* os) {
    *os << "base \"" << Visible(f.baseHundredths) << "\" \"" << Visible(f.baseSeconds) << "\" \""
        << Visible(f.baseMinutes) << "\", swim \"" << Visible(f.swimHundredths) << "\" \""
        << Visible(f.swimSeconds) << "\" \"" << Visible(f.swimMinutes) << '"';
}

struct PointsCase {
    TTimeTexts fields;
    std::u16string text;
    friend void PrintTo(const PointsCase& c, std::ostream* os) { PrintFields(c.fields, os); }
};

class CalculatePointsTextGives : public ::testing::TestWithParam<PointsCase> {};

TEST_P(CalculatePointsTextGives, ThePointsText) {
    EXPECT_EQ(Visible(CalculatePointsText(GetParam().fields, u'.')), Visible(GetParam().text));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EventBaseTimes, CalculatePointsTextGives, ::testing::Values(
    PointsCase{Fields(u"30", u"20", u"00", u"50", u"24", u"0"), u"568.839650145773"},
    PointsCase{Fields(u"30", u"20", u"00", u"0", u"0", u"1"), u"38.7288287037037"},
    PointsCase{Fields(u"61", u"22", u"00", u"0", u"25", u"0"), u"739.744357184"},
    PointsCase{Fields(u"25", u"25", u"00", u"0", u"30", u"0"), u"596.23900462963"},
    PointsCase{Fields(u"80", u"21", u"00", u"5", u"23", u"0"), u"845.973368705551"},
    // One hundredth of a second: still fixed notation.
    PointsCase{Fields(u"30", u"20", u"00", u"1", u"0", u"0"), u"8365427000000"}),
    ReadableCaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(EqualTimes, CalculatePointsTextGives, ::testing::Values(
    PointsCase{Fields(u"30", u"20", u"00", u"30", u"20", u"00"), u"1000"},
    PointsCase{Fields(u"30", u"20", u"0", u"$1E", u"0x14", u"0"), u"1000"},
    // 150 hundredths are 1.5 seconds.
    PointsCase{Fields(u"50", u"1", u"0", u"150", u"0", u"0"), u"1000"},
    PointsCase{Fields(u"0", u"0", u"-1", u"0", u"-60", u"0"), u"1000"}),
    ReadableCaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(SignsAndZero, CalculatePointsTextGives, ::testing::Values(
    PointsCase{Fields(u"30", u"20", u"00", u"-50", u"-24", u"0"), u"-568.839650145773"},
    PointsCase{Fields(u"0", u"0", u"0", u"50", u"24", u"0"), u"0"},
    PointsCase{Fields(u"0", u"0", u"0", u"-50", u"-24", u"0"), u"0"},
    PointsCase{Fields(u"-0", u"+0", u"00", u"1", u"0", u"0"), u"0"}),
    ReadableCaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Extremes, CalculatePointsTextGives, ::testing::Values(
    // Slowest against fastest: far into scientific notation, still finite.
    PointsCase{Fields(u"2147483647", u"2147483647", u"35791394", u"1", u"0", u"0"),
               u"8.04225364640731E37"},
    PointsCase{Fields(u"1", u"0", u"0", u"2147483647", u"2147483647", u"35791394"),
               u"1.24343255506089E-32"}),
    ReadableCaseName());
// clang-format on

TEST(CalculatePointsText, UsesTheGivenSeparator) {
    EXPECT_EQ(Visible(CalculatePointsText(Fields(u"30", u"20", u"00", u"50", u"24", u"0"), u',')),
              "568,839650145773");
}

// The first failure is reported, with its kind and message: a text that is not an
// integer, in the order base hundredths, seconds, minutes, swim hundredths, seconds,
// minutes (the texts after it are not looked at), and only then a zero swim time.
struct FailureCase {
    TTimeTexts fields;
    std::string kind;
    std::u16string message;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { PrintFields(c.fields, os); }
};

FailureCase NotAnInteger(TTimeTexts fields, std::u16string_view reported) {
    return {std::move(fields), "EConvertError", NotAnIntegerMessage(reported)};
}

const std::u16string kDivisionByZero = u"Floating point division by zero";
const std::u16string kInvalidOperation = u"Invalid floating point operation";

class CalculatePointsTextFails : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CalculatePointsTextFails, WithTheKindAndMessage) {
    const FailureCase& c = GetParam();
    try {
        const std::u16string text = CalculatePointsText(c.fields, u'.');
        ADD_FAILURE() << "gave " << Visible(text);
    } catch (const Exception& error) {
        EXPECT_EQ(ErrorKind(error), c.kind);
        EXPECT_EQ(Visible(error.message()), Visible(c.message));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Order, CalculatePointsTextFails, ::testing::Values(
    NotAnInteger(Fields(u"e1", u"e2", u"e3", u"e6", u"e5", u"e4"), u"e1"),
    NotAnInteger(Fields(u"1", u"e2", u"e3", u"e6", u"e5", u"e4"), u"e2"),
    NotAnInteger(Fields(u"1", u"2", u"e3", u"e6", u"e5", u"e4"), u"e3"),
    NotAnInteger(Fields(u"1", u"2", u"3", u"e6", u"e5", u"e4"), u"e6"),
    NotAnInteger(Fields(u"1", u"2", u"3", u"6", u"e5", u"e4"), u"e5"),
    NotAnInteger(Fields(u"1", u"2", u"3", u"6", u"5", u"e4"), u"e4")),
    ReadableCaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Examples, CalculatePointsTextFails, ::testing::Values(
    // Every text empty: the error for the base hundredths, with nothing between the quotes.
    NotAnInteger(Fields(u"", u"", u"", u"", u"", u""), u""),
    // Base seconds empty and swim hundredths invalid: the base seconds come first.
    NotAnInteger(Fields(u"30", u"", u"00", u"abc", u"24", u"0"), u""),
    NotAnInteger(Fields(u"abc", u"20", u"00", u"50", u"24", u"0"), u"abc"),
    // A conversion error comes before any division by zero.
    NotAnInteger(Fields(u"30", u"20", u"00", u"0", u"0", u"0 "), u"0 ")),
    ReadableCaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(ZeroTimes, CalculatePointsTextFails, ::testing::Values(
    FailureCase{Fields(u"30", u"20", u"00", u"0", u"0", u"0"), "EZeroDivide", kDivisionByZero},
    FailureCase{Fields(u"0", u"0", u"0", u"-0", u"00", u"$0"), "EInvalidOp", kInvalidOperation},
    // Minutes that cancel the seconds make a zero swim time too.
    FailureCase{Fields(u"30", u"20", u"00", u"0", u"-60", u"1"), "EZeroDivide", kDivisionByZero},
    FailureCase{Fields(u"30", u"20", u"00", u"0", u"0", u"-2147483648"), "EZeroDivide",
                kDivisionByZero}),
    ReadableCaseName());
// clang-format on

}  // namespace
}  // namespace scoring
