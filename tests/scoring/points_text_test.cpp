// SPDX-License-Identifier: MIT
// PointsText: the general number format with 15 significant digits.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "scoring/errors.h"
#include "scoring/points_text.h"
#include "case_name.h"
#include "rounding_sweeps.h"
#include "text_helpers.h"

namespace scoring {
namespace {

using testing::ForEachExactHalf;
using testing::ForEachRandomMagnitude;
using testing::ReadableCaseName;
using testing::Visible;

struct TextCase {
    double points;
    char16_t separator;
    std::u16string text;
    friend void PrintTo(const TextCase& c, std::ostream* os) {
        std::array<char, 40> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), c.points);
        *os << std::string(buffer.data(), result.ptr) << " -> \"" << Visible(c.text) << '"';
    }
};

class PointsTextWrites : public ::testing::TestWithParam<TextCase> {};

TEST_P(PointsTextWrites, TheText) {
    EXPECT_EQ(Visible(PointsText(GetParam().points, GetParam().separator)),
              Visible(GetParam().text));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Zero, PointsTextWrites, ::testing::Values(
    TextCase{0.0, u'.', u"0"},
    TextCase{-0.0, u'.', u"0"}),
    ReadableCaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fixed, PointsTextWrites, ::testing::Values(
    TextCase{1000.0, u'.', u"1000"},
    TextCase{0.5, u'.', u"0.5"},
    TextCase{568.839650145773, u'.', u"568.839650145773"},
    TextCase{8365427000000.0, u'.', u"8365427000000"},
    TextCase{100.0, u'.', u"100"},
    TextCase{123.456, u'.', u"123.456"},
    TextCase{1.0 / 3.0, u'.', u"0.333333333333333"},
    TextCase{2.0 / 3.0, u'.', u"0.666666666666667"},
    TextCase{0.1 + 0.2, u'.', u"0.3"},
    TextCase{12345678901234.56, u'.', u"12345678901234.6"},
    // Rounding carries into a new digit: the exponent is taken after rounding.
    TextCase{99.99999999999999, u'.', u"100"}),
    ReadableCaseName());
// clang-format on

// Fixed notation reaches down to E = -3 (0.000d) and up to E = 15 (15 integer digits).
// clang-format off
INSTANTIATE_TEST_SUITE_P(Boundaries, PointsTextWrites, ::testing::Values(
    TextCase{0.0005, u'.', u"0.0005"},
    TextCase{0.0001, u'.', u"0.0001"},
    TextCase{0.000123456789012345, u'.', u"0.000123456789012345"},
    TextCase{0.00005, u'.', u"5E-5"},
    TextCase{0.00009, u'.', u"9E-5"},
    TextCase{0.0000999999999999, u'.', u"9.99999999999E-5"},
    // Below 0.0001 but rounds up to it: fixed again.
    TextCase{0.000099999999999999995, u'.', u"0.0001"},
    TextCase{999999999999999.0, u'.', u"999999999999999"},
    TextCase{999999999999999.375, u'.', u"999999999999999"},
    TextCase{123456789012345.6, u'.', u"123456789012346"},
    // Below 10^15 but rounds up to it: scientific.
    TextCase{999999999999999.5, u'.', u"1E15"},
    TextCase{999999999999999.625, u'.', u"1E15"},
    TextCase{1e15, u'.', u"1E15"},
    TextCase{1.5e15, u'.', u"1.5E15"},
    TextCase{1234567890123456.0, u'.', u"1.23456789012346E15"}),
    ReadableCaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scientific, PointsTextWrites, ::testing::Values(
    TextCase{1e36, u'.', u"1E36"},
    TextCase{2.5e-10, u'.', u"2.5E-10"},
    TextCase{std::numeric_limits<double>::max(), u'.', u"1.79769313486232E308"},
    TextCase{std::numeric_limits<double>::denorm_min(), u'.', u"4.94065645841247E-324"},
    TextCase{std::numeric_limits<double>::min(), u'.', u"2.2250738585072E-308"}),
    ReadableCaseName());
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Negative, PointsTextWrites, ::testing::Values(
    TextCase{-568.839650145773, u'.', u"-568.839650145773"},
    TextCase{-0.0005, u'.', u"-0.0005"},
    TextCase{-0.00005, u'.', u"-5E-5"},
    TextCase{-1e36, u'.', u"-1E36"},
    TextCase{-999999999999999.5, u'.', u"-1E15"}),
    ReadableCaseName());
// clang-format on

// The separator is whatever character the caller passes; nothing else changes.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Separators, PointsTextWrites, ::testing::Values(
    TextCase{568.839650145773, u',', u"568,839650145773"},
    TextCase{0.0005, u',', u"0,0005"},
    TextCase{2.5e-10, u',', u"2,5E-10"},
    TextCase{1000.0, u',', u"1000"},
    TextCase{0.5, u'\u066B', u"0\u066B5"},
    TextCase{-1.5e20, u'\u066B', u"-1\u066B5E20"}),
    ReadableCaseName());
// clang-format on

TEST(PointsText, RefusesAnInfinityOrNaN) {
    for (const double value :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        try {
            const std::u16string text = PointsText(value, u'.');
            ADD_FAILURE() << value << " gave " << Visible(text);
        } catch (const EInvalidOp& error) {
            EXPECT_EQ(Visible(error.message()), "Invalid floating point operation") << value;
        }
    }
}

// Every value keeps at most 15 significant digits and reads back within the rounding
// of the 15th digit, across the whole double range.
TEST(PointsText, ReadsBackWithinHalfAUnitOfTheFifteenthDigit) {
    for (int power = -320; power <= 305; power += 7) {
        for (const double mantissa :
             {1.0, 1.2345678901234567, 3.999999999999999, 9.87654321098765}) {
            const double value = mantissa * std::pow(10.0, power);
            const std::u16string text = PointsText(value, u'.');
            std::string narrow(text.begin(), text.end());
            if (const auto e = narrow.find('E'); e != std::string::npos) narrow[e] = 'e';
            const double back = std::strtod(narrow.c_str(), nullptr);
            std::size_t digits = 0;
            bool leading = true;
            for (const char c : narrow.substr(0, narrow.find('e'))) {
                if (c < '0' || c > '9') continue;
                if (c != '0') leading = false;
                if (!leading) ++digits;
            }
            EXPECT_LE(digits, 15u) << narrow;
            EXPECT_LE(std::fabs(back - value), std::fabs(value) * 5e-15) << narrow;
        }
    }
}

// The 15 significant digits (trailing zeros dropped) and the exponent E of a text, so that
// texts in either notation can be compared with another formatter's.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
    friend bool operator==(const DecimalDigits&, const DecimalDigits&) = default;
    friend std::ostream& operator<<(std::ostream& os, const DecimalDigits& d) {
        return os << "0." << d.digits << " E" << d.exponent;
    }
};

void DropTrailingZeros(std::string& digits) {
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

DecimalDigits FromPointsText(const std::u16string& text) {
    std::string narrow;
    for (const char16_t unit : text) narrow.push_back(unit == u'.' ? '.' : static_cast<char>(unit));
    if (!narrow.empty() && narrow[0] == '-') narrow.erase(0, 1);
    DecimalDigits result;
    if (const std::size_t e = narrow.find('E'); e != std::string::npos) {
        for (const char c : narrow.substr(0, e))
            if (c != '.') result.digits.push_back(c);
        result.exponent = std::stoi(narrow.substr(e + 1)) + 1;
    } else {
        const std::size_t point = std::min(narrow.find('.'), narrow.size());
        const std::string integerPart = narrow.substr(0, point);
        const std::string fraction = point < narrow.size() ? narrow.substr(point + 1) : "";
        if (integerPart != "0") {
            result.digits = integerPart + fraction;
            result.exponent = static_cast<int>(integerPart.size());
        } else {
            const std::size_t firstDigit = fraction.find_first_not_of('0');
            result.digits = fraction.substr(firstDigit);
            result.exponent = -static_cast<int>(firstDigit);
        }
    }
    DropTrailingZeros(result.digits);
    return result;
}

// The C library's printf rounds the exact binary value to 15 digits, ties to even.
DecimalDigits FromPrintf(double value) {
    std::array<char, 64> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.14e", std::fabs(value));
    const std::string text(buffer.data(), static_cast<std::size_t>(std::max(length, 0)));
    DecimalDigits result;
    const std::size_t e = text.find('e');
    for (const char c : text.substr(0, e))
        if (c != '.') result.digits.push_back(c);
    result.exponent = std::stoi(text.substr(e + 1)) + 1;
    DropTrailingZeros(result.digits);
    return result;
}

void ExpectSameRoundingAsPrintf(double value) {
    ASSERT_EQ(FromPointsText(PointsText(value, u'.')), FromPrintf(value))
        << "value " << std::hexfloat << value << std::defaultfloat;
}

// Random doubles from 2^-20 to 2^60, on both sides of every change of notation.
TEST(PointsText, RoundsLikePrintfOnRandomValues) {
    ForEachRandomMagnitude(300000, ExpectSameRoundingAsPrintf);
}

// Values exactly halfway between two 15-digit decimals round to the even one.
TEST(PointsText, RoundsExactHalvesToEven) {
    ForEachExactHalf(20000, ExpectSameRoundingAsPrintf);
    EXPECT_EQ(Visible(PointsText(100000000000000.5, u'.')), "100000000000000");
    EXPECT_EQ(Visible(PointsText(100000000000001.5, u'.')), "100000000000002");
    EXPECT_EQ(Visible(PointsText(0.000125, u'.')), "0.000125");
}

}  // namespace
}  // namespace scoring
