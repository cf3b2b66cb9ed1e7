// SPDX-License-Identifier: MIT
// StrToInt: accepted texts, rejected texts with their exact message, and hostile texts.

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "scoring/errors.h"
#include "scoring/swim_time.h"
#include "case_name.h"
#include "str_to_int_reference.h"
#include "text_helpers.h"

namespace scoring {
namespace {

using testing::NotAnIntegerMessage;
using testing::ReadableCaseName;
using testing::ReferenceStrToInt;
using testing::Visible;

// Checks StrToInt in four ways: tables of accepted and rejected texts, very long or unusual texts,
// random texts judged by ReferenceStrToInt, and printed values read back. Each table row becomes a
// test of its own through a parameterized fixture, while the other tests loop over many texts in
// one body. A rejection passes when an EConvertError arrives whose message equals
// NotAnIntegerMessage for the whole input, spaces and control characters included.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct AcceptedText {
    std::u16string text;
    std::int32_t value;
    // GoogleTest finds this by argument-dependent lookup and uses it to describe a failing row;
    // without it the row would appear as a dump of raw bytes.
    friend void PrintTo(const AcceptedText& c, std::ostream* os) {
        *os << '"' << Visible(c.text) << "\" -> " << c.value;
    }
};

class StrToIntAccepts : public ::testing::TestWithParam<AcceptedText> {};

// An exception from StrToInt is not caught here: GoogleTest reports it as the failure of this one
// row, and the other rows still run.
TEST_P(StrToIntAccepts, GivesTheValue) { EXPECT_EQ(StrToInt(GetParam().text), GetParam().value); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Decimal, StrToIntAccepts, ::testing::Values(
    AcceptedText{u"0", 0},
    AcceptedText{u"00", 0},
    AcceptedText{u"05", 5},
    AcceptedText{u"12", 12},
    AcceptedText{u" 12", 12},
    AcceptedText{u"     12", 12},
    AcceptedText{u"+12", 12},
    AcceptedText{u"-12", -12},
    AcceptedText{u"  -12", -12},
    AcceptedText{u"-0", 0},
    AcceptedText{u"+0", 0},
    AcceptedText{u"2147483647", kMax},
    AcceptedText{u"+2147483647", kMax},
    AcceptedText{u"-2147483647", -kMax},
    AcceptedText{u"-2147483648", kMin},
    AcceptedText{u"000000000000000000002147483647", kMax},
    AcceptedText{u"-00000000000000000002147483648", kMin},
    // Nine digits and ten, with and without a leading zero.
    AcceptedText{u"999999999", 999999999},
    AcceptedText{u"1000000000", 1000000000},
    AcceptedText{u"0999999999", 999999999},
    AcceptedText{u"0000000000", 0}),
    ReadableCaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Hexadecimal, StrToIntAccepts, ::testing::Values(
    AcceptedText{u"$1E", 30},
    AcceptedText{u"0x1E", 30},
    AcceptedText{u"0X1e", 30},
    AcceptedText{u"x1E", 30},
    AcceptedText{u"X1e", 30},
    AcceptedText{u"x1", 1},
    AcceptedText{u"$0", 0},
    AcceptedText{u"0x0", 0},
    AcceptedText{u"$abcdef", 0xabcdef},
    AcceptedText{u"  +$10", 16},
    AcceptedText{u" -0x10", -16},
    AcceptedText{u"-$1", -1},
    AcceptedText{u"$10000000", 0x10000000},
    AcceptedText{u"$7FFFFFFF", kMax},
    // The eight digits are a signed 32-bit pattern.
    AcceptedText{u"$80000000", kMin},
    AcceptedText{u"$FFFFFFFF", -1},
    AcceptedText{u"$FFFFFFF0", -16},
    // "-" negates the pattern, wrapping where a 32-bit negation wraps.
    AcceptedText{u"-$FFFFFFFF", 1},
    AcceptedText{u"-$80000000", kMin},
    AcceptedText{u"-0x7FFFFFFF", -kMax},
    // Leading zeros are not significant digits.
    AcceptedText{u"$0FFFFFFFF", -1},
    AcceptedText{u"0x000000000000000000000001", 1}),
    ReadableCaseName());
// clang-format on

struct RejectedText {
    // Owns its text with an explicit length, so a row can hold embedded NULs, as the three-unit
    // text 1, 2, NUL does; a plain pointer would end at the NUL.
    std::u16string text;
    friend void PrintTo(const RejectedText& c, std::ostream* os) {
        *os << '"' << Visible(c.text) << '"';
    }
};

class StrToIntRejects : public ::testing::TestWithParam<RejectedText> {};

// Handles only EConvertError; any other exception leaves the body and GoogleTest fails the row.
TEST_P(StrToIntRejects, WithTheWholeTextInTheMessage) {
    const std::u16string& text = GetParam().text;
    try {
        const std::int32_t value = StrToInt(text);
        // Without this failure, a text that StrToInt wrongly accepts would leave the try block
        // normally and the row would pass.
        ADD_FAILURE() << "accepted as " << value;
    } catch (const EConvertError& error) {
        EXPECT_EQ(Visible(error.message()), Visible(NotAnIntegerMessage(text)));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EmptyOrSpaces, StrToIntRejects, ::testing::Values(
    RejectedText{u""}, RejectedText{u" "}, RejectedText{u"    "}),
    ReadableCaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Signs, StrToIntRejects, ::testing::Values(
    RejectedText{u"+"}, RejectedText{u"-"}, RejectedText{u"- 12"}, RejectedText{u"+ 12"},
    RejectedText{u"++1"}, RejectedText{u"+-1"}, RejectedText{u"--1"}, RejectedText{u"-+1"},
    RejectedText{u"12-"}, RejectedText{u"$-1"}, RejectedText{u"0x+1"}),
    ReadableCaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(OtherSpaces, StrToIntRejects, ::testing::Values(
    RejectedText{u"12 "}, RejectedText{u" 12 "}, RejectedText{u"1 2"}, RejectedText{u"\t12"},
    RejectedText{u"12\t"}, RejectedText{u"\u00A012"}, RejectedText{u"\u200F12"},
    RejectedText{u"\u300012"}, RejectedText{u"\r\n12"}, RejectedText{u"$ 1"},
    RejectedText{u"0x1E "}),
    ReadableCaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(NotIntegers, StrToIntRejects, ::testing::Values(
    RejectedText{u"abc"}, RejectedText{u"12.0"}, RejectedText{u"12,5"}, RejectedText{u"1e3"},
    RejectedText{u"1,000"}, RejectedText{u"12a"}, RejectedText{u"0b101"},
    RejectedText{u"\u066B5"}),
    ReadableCaseName());
// clang-format on

// Persian, Arabic-Indic and full-width digits are not ASCII digits.
// clang-format off
INSTANTIATE_TEST_SUITE_P(OtherScripts, StrToIntRejects, ::testing::Values(
    RejectedText{u"\u06F1\u06F2"}, RejectedText{u"\u0661\u0662"}, RejectedText{u"\u06F0"},
    RejectedText{u"\u0669"}, RejectedText{u"1\u06F2"}, RejectedText{u"\uFF11\uFF12"},
    RejectedText{u"$\u06F1"}),
    ReadableCaseName());
// clang-format on

// A prefix needs a digit after it; "0x" is a prefix, never the number 0 followed by x.
// clang-format off
INSTANTIATE_TEST_SUITE_P(HexPrefixes, StrToIntRejects, ::testing::Values(
    RejectedText{u"$"}, RejectedText{u"x"}, RejectedText{u"X"}, RejectedText{u"0x"},
    RejectedText{u"0X"}, RejectedText{u"-$"}, RejectedText{u"+0x"}, RejectedText{u"$$1"},
    RejectedText{u"0xx1"}, RejectedText{u"00x1"}, RejectedText{u"0 x1"}, RejectedText{u"$G"},
    RejectedText{u"0x1G"}, RejectedText{u"1x1"}, RejectedText{u"$1E "}),
    ReadableCaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(OutOfRange, StrToIntRejects, ::testing::Values(
    RejectedText{u"2147483648"}, RejectedText{u"+2147483648"}, RejectedText{u"-2147483649"},
    RejectedText{u"4294967296"}, RejectedText{u"99999999999"},
    RejectedText{u"00000000000000000000002147483648"},
    RejectedText{u"99999999999999999999999999999999999999999"},
    // A ninth significant hexadecimal digit.
    RejectedText{u"$100000000"}, RejectedText{u"$FFFFFFFFF"}, RejectedText{u"-0x100000000"},
    RejectedText{u"$0123456789"}),
    ReadableCaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(ControlsAndSurrogates, StrToIntRejects, ::testing::Values(
    RejectedText{std::u16string(1, u'\0')}, RejectedText{std::u16string(u"12\0", 3)},
    RejectedText{std::u16string(u"\0" u"12", 3)}, RejectedText{u"1\uFFFF"},
    RejectedText{std::u16string{u'1', static_cast<char16_t>(0xD800)}},
    RejectedText{std::u16string{static_cast<char16_t>(0xDC00), u'1'}},
    RejectedText{u"\U0001D7CF"}),
    ReadableCaseName());  // MATHEMATICAL BOLD DIGIT ONE, a surrogate pair

// Texts far longer than any field, and every code unit there is: a value or the
// conversion error, nothing else.
class StrToIntHostileText : public ::testing::Test {
protected:
    // Does not catch, so a rejected text ends the calling test at once and its later checks do not
    // run.
    static void ExpectValue(const std::u16string& text, std::int32_t expected) {
        EXPECT_EQ(StrToInt(text), expected);
    }
    // Tells three outcomes apart: a returned value, the conversion error, and any other exception.
    // Its failures are non-fatal, so the caller goes on to its next text.
    static void ExpectConversionError(const std::u16string& text) {
        try {
            (void)StrToInt(text);
            ADD_FAILURE() << "accepted a text of " << text.size() << " code units";
        } catch (const EConvertError& error) {
            // Compares with == inside EXPECT_TRUE because EXPECT_EQ would try to print two
            // messages of millions of code units on a mismatch.
            EXPECT_TRUE(error.message() == NotAnIntegerMessage(text));
            // clang-format on
        } catch (...) {
            // An allocation failure or a length error, for example, would end up here.
            ADD_FAILURE() << "threw something other than EConvertError";
        }
    }
    // Counts code units, not bytes: 4 << 20 is 4,194,304 units, about 8 MB of UTF-16.
    static constexpr std::size_t kMegabytes = 4u << 20;
};

TEST_F(StrToIntHostileText, MegabytesOfLeadingZerosStillGiveTheValue) {
    ExpectValue(std::u16string(kMegabytes, u'0') + u"7", 7);
    // The digits 2147483648 fit only with the minus sign, so the range check must take the sign
    // into account even after millions of zeros.
    ExpectValue(u"-" + std::u16string(kMegabytes, u'0') + u"2147483648", kMin);
    ExpectValue(u"$" + std::u16string(kMegabytes, u'0') + u"FFFFFFFF", -1);
}

TEST_F(StrToIntHostileText, MegabytesOfLeadingSpacesStillGiveTheValue) {
    ExpectValue(std::u16string(kMegabytes, u' ') + u"-5", -5);
}

TEST_F(StrToIntHostileText, MegabytesOfDigitsOrGarbageAreRejected) {
    ExpectConversionError(std::u16string(kMegabytes, u'9'));
    // The inserted prefix makes the F's hexadecimal digits, so the text fails for having more than
    // eight significant ones, not for its first letter.
    ExpectConversionError(std::u16string(kMegabytes, u'F').insert(0, u"$"));
    ExpectConversionError(std::u16string(kMegabytes, u' '));
    ExpectConversionError(std::u16string(kMegabytes, u'\0'));
    // Valid up to its last unit: the trailing space alone makes it wrong, so the text has to be
    // read to the end.
    ExpectConversionError(std::u16string(kMegabytes, u'0') + u" ");
}

TEST_F(StrToIntHostileText, EveryCodeUnitInOneText) {
    std::u16string text;
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop.
    for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit)
        text.push_back(static_cast<char16_t>(unit));
    // The text begins with NUL and is invalid from its first unit, yet the message must still
    // carry all 65,536 units.
    ExpectConversionError(text);
}

TEST_F(StrToIntHostileText, EveryCodeUnitAfterADigit) {
    for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const std::u16string text{u'1', static_cast<char16_t>(unit)};
        if (unit >= u'0' && unit <= u'9') {
            // The unit becomes the second digit: '7' makes the text 17, and 10 + 7 is expected.
            ExpectValue(text, 10 + static_cast<std::int32_t>(unit - u'0'));
        } else {
            ExpectConversionError(text);
        }
    }
}

// Random short texts over the characters that matter to the rule, judged by the
// independent reading in str_to_int_reference.h.
TEST(StrToIntAgreesWithTheReference, OnRandomTexts) {
    const std::u16string alphabet = std::u16string(u" +-$xX0019aAfFgG.\t\u00A0\u06F1\u0661") +
                                    std::u16string{u'\0', static_cast<char16_t>(0xD800)};
    // A fixed seed makes a failing text come up again on the next run.
    constexpr std::uint64_t kSweepStart = 20240611;
    std::mt19937_64 random(kSweepStart);
    // Both bounds are included, so empty texts occur, and 14 units leave room for spaces, a sign,
    // a prefix and eight hexadecimal digits.
    std::uniform_int_distribution<std::size_t> length(0, 14);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::size_t accepted = 0;
    for (int i = 0; i < 300000; ++i) {
        std::u16string text(length(random), u' ');
        for (char16_t& unit : text) unit = alphabet[pick(random)];
        // An empty result means StrToInt must throw. For "-$f" the reference negates the pattern
        // 15 to 0xFFFFFFF1, so -15 is expected.
        const std::optional<std::int32_t> expected = ReferenceStrToInt(text);
        try {
            const std::int32_t value = StrToInt(text);
            // Must come before the comparison: on failure it returns from the test, so *expected
            // is never read while empty.
            ASSERT_TRUE(expected.has_value()) << '"' << Visible(text) << "\" accepted as " << value;
            ASSERT_EQ(value, *expected) << '"' << Visible(text) << '"';
            ++accepted;
        } catch (const EConvertError& error) {
            // The message reads *expected only when this assertion fails, which is just when a
            // value is present.
            ASSERT_FALSE(expected.has_value())
                << '"' << Visible(text) << "\" should give " << *expected;
            ASSERT_TRUE(error.message() == NotAnIntegerMessage(text)) << Visible(error.message());
        }
    }
    // The alphabet makes valid texts common enough that both branches are exercised.
    EXPECT_GT(accepted, 1000u);
}

// Every decimal text of a value reads back as that value, at the edges of the range and
// in between.
TEST(StrToIntRoundTrip, DecimalTextsOfValues) {
    constexpr std::uint64_t kSweepStart = 7;
    std::mt19937 random(kSweepStart);
    std::uniform_int_distribution<std::int32_t> any(kMin, kMax);
    for (int i = 0; i < 100000; ++i) {
        // The first two rounds force kMin and kMax, which 100,000 draws from about 4.3 billion
        // values would probably miss.
        const std::int32_t value = i < 2 ? (i == 0 ? kMin : kMax) : any(random);
        const std::string text = std::to_string(value);
        ASSERT_EQ(StrToInt(testing::U16(text)), value) << text;
    }
}

}  // namespace
}  // namespace scoring
