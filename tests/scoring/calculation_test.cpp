// SPDX-License-Identifier: MIT
// The whole calculation: six field texts to the points text, in the window's order.

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "scoring/calculation.h"
#include "scoring/errors.h"
#include "case_name.h"
#include "text_helpers.h"

namespace scoring {
namespace {

using testing::NotAnIntegerMessage;
using testing::ReadableCaseName;
using testing::Visible;

// Fields in the order the window converts them: base hundredths, seconds, minutes
// (Edit1-Edit3), then swim hundredths, seconds, minutes (Edit6, Edit5, Edit4).
TCalculationFields Fields(std::u16string baseHundredths, std::u16string baseSeconds,
                          std::u16string baseMinutes, std::u16string swimHundredths,
                          std::u16string swimSeconds, std::u16string swimMinutes) {
    return {std::move(baseHundredths), std::move(baseSeconds), std::move(baseMinutes),
            std::move(swimHundredths), std::move(swimSeconds), std::move(swimMinutes)};
}

void PrintFields(const TCalculationFields& f, std::ostream* os) {
    *os << "base \"" << Visible(f.baseHundredths) << "\" \"" << Visible(f.baseSeconds) << "\" \""
        << Visible(f.baseMinutes) << "\", swim \"" << Visible(f.swimHundredths) << "\" \""
        << Visible(f.swimSeconds) << "\" \"" << Visible(f.swimMinutes) << '"';
}

struct PointsCase {
    TCalculationFields fields;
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

// The first text that fails is reported, in the order Edit1, Edit2, Edit3, Edit6, Edit5,
// Edit4; the texts after it are not looked at.
struct FailureCase {
    TCalculationFields fields;
    std::u16string reported;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { PrintFields(c.fields, os); }
};

class CalculatePointsTextFails : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CalculatePointsTextFails, WithTheFirstFailingText) {
    try {
        const std::u16string text = CalculatePointsText(GetParam().fields, u'.');
        ADD_FAILURE() << "gave " << Visible(text);
    } catch (const EConvertError& error) {
        EXPECT_EQ(Visible(error.message()), Visible(NotAnIntegerMessage(GetParam().reported)));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Order, CalculatePointsTextFails, ::testing::Values(
    FailureCase{Fields(u"e1", u"e2", u"e3", u"e6", u"e5", u"e4"), u"e1"},
    FailureCase{Fields(u"1", u"e2", u"e3", u"e6", u"e5", u"e4"), u"e2"},
    FailureCase{Fields(u"1", u"2", u"e3", u"e6", u"e5", u"e4"), u"e3"},
    FailureCase{Fields(u"1", u"2", u"3", u"e6", u"e5", u"e4"), u"e6"},
    FailureCase{Fields(u"1", u"2", u"3", u"6", u"e5", u"e4"), u"e5"},
    FailureCase{Fields(u"1", u"2", u"3", u"6", u"5", u"e4"), u"e4"}),
    ReadableCaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Examples, CalculatePointsTextFails, ::testing::Values(
    // Every field empty: the error for Edit1, with nothing between the quotes.
    FailureCase{Fields(u"", u"", u"", u"", u"", u""), u""},
    // Edit2 empty and Edit6 invalid: Edit2 is converted first.
    FailureCase{Fields(u"30", u"", u"00", u"abc", u"24", u"0"), u""},
    FailureCase{Fields(u"abc", u"20", u"00", u"50", u"24", u"0"), u"abc"},
    // A conversion error comes before any division by zero.
    FailureCase{Fields(u"30", u"20", u"00", u"0", u"0", u"0 "), u"0 "}),
    ReadableCaseName());
// clang-format on

TEST(CalculatePointsText, AZeroSwimTimeIsADivisionByZero) {
    try {
        (void)CalculatePointsText(Fields(u"30", u"20", u"00", u"0", u"0", u"0"), u'.');
        ADD_FAILURE() << "no error";
    } catch (const EZeroDivide& error) {
        EXPECT_EQ(Visible(error.message()), "Floating point division by zero");
    }
}

TEST(CalculatePointsText, ZeroBaseAndSwimTimesAreAnInvalidOperation) {
    try {
        (void)CalculatePointsText(Fields(u"0", u"0", u"0", u"-0", u"00", u"$0"), u'.');
        ADD_FAILURE() << "no error";
    } catch (const EInvalidOp& error) {
        EXPECT_EQ(Visible(error.message()), "Invalid floating point operation");
    }
}

// Minutes that cancel the seconds make a zero swim time too.
TEST(CalculatePointsText, ASwimTimeThatSumsToZeroIsADivisionByZero) {
    EXPECT_THROW((void)CalculatePointsText(Fields(u"30", u"20", u"00", u"0", u"-60", u"1"), u'.'),
                 EZeroDivide);
    EXPECT_THROW(
        (void)CalculatePointsText(Fields(u"30", u"20", u"00", u"0", u"0", u"-2147483648"), u'.'),
        EZeroDivide);
}

}  // namespace
}  // namespace scoring
