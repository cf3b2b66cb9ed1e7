// SPDX-License-Identifier: MIT
// ReadSwimTime's order of conversion.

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

// Checks how ReadSwimTime turns three texts into a TSwimTime and which text it blames when some of
// them are bad. The plain test covers good texts, and the table gives mixes of good and bad ones,
// each with the text whose error must come out.
TEST(ReadSwimTime, ConvertsHundredthsSecondsMinutes) {
    EXPECT_EQ(ReadSwimTime(u"50", u"24", u"00"), (TSwimTime{50, 24, 0}));
    // Both $ and 0x mark hexadecimal, so $1E gives 30. A leading space and a negative value are
    // accepted too.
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
        // Without this line a call that throws nothing would pass, since the comparison sits in
        // the handler.
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& error) {
        // The message quotes its text, which shows the conversion that threw: 1, s?, m? must name
        // s?.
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

}  // namespace
}  // namespace scoring
