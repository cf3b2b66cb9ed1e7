// SPDX-License-Identifier: MIT
#include "points_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>

#include "errors.h"
#include "fifteen_digit_rounding.h"

namespace scoring {
namespace {

// Decimal exponents E (value = 0.d1…dn × 10^E) written in fixed notation.
constexpr int kSmallestFixedExponent = -3;
// 999999999999999 has E = 15 and is written out; 1E15 is 0.1 × 10^16, so E = 16 makes it
// scientific.
constexpr int kLargestFixedExponent = 15;

// The longest text: "-0.000" and 15 digits, or "-d.dddddddddddddd" and "E-324".
constexpr std::size_t kLongestText = 24;

void PutDigits(std::u16string& text, const char16_t* digits, int count) {
    text.append(digits, static_cast<std::size_t>(count));
}

void PutZeros(std::u16string& text, int count) {
    text.append(static_cast<std::size_t>(count), u'0');
}

void PutFixed(std::u16string& text, const TFifteenDigits& rounded, char16_t separator) {
    const char16_t* digits = rounded.digits.data();
    const int n = rounded.digitCount;
    const int e = rounded.exponent;
    // No digit stands before the separator, and -e zeros follow it: 0.0005 is digit 5 with E = -3,
    // giving "0." then "000" then "5".
    if (e <= 0) {
        text += u'0';
        text += separator;
        PutZeros(text, -e);
        PutDigits(text, digits, n);
    } else if (n <= e) {
        PutDigits(text, digits, n);
        // Puts back the trailing zeros dropped by the rounding: 1000 is digit 1 with E = 4, so
        // three zeros follow.
        PutZeros(text, e - n);
    } else {
        // Here n > e, so at least one digit follows the separator: digits 125 with E = 2 give
        // "12", the separator, "5".
        PutDigits(text, digits, e);
        text += separator;
        PutDigits(text, digits + e, n - e);
    }
}

void PutScientific(std::u16string& text, const TFifteenDigits& rounded, char16_t separator) {
    const char16_t* digits = rounded.digits.data();
    text += digits[0];
    if (rounded.digitCount > 1) {
        text += separator;
        PutDigits(text, digits + 1, rounded.digitCount - 1);
    }
    text += u'E';
    // One less than E, because the first digit moves in front of the separator: 0.5 × 10^-4
    // becomes 5E-5.
    const int power = rounded.exponent - 1;
    if (power < 0) text += u'-';
    std::array<char, 8> buffer{};  // |power| <= 324
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), power < 0 ? -power : power);
    (void)error;
    // to_chars writes no terminating null, so the loop must stop at end.
    for (const char* digit = buffer.data(); digit != end; ++digit) {
        text += static_cast<char16_t>(*digit);
    }
}

}  // namespace

std::u16string PointsText(double points, char16_t decimalSeparator) {
    if (!std::isfinite(points)) {
        throw InvalidOperationError();
    }
    // Also holds for -0, which therefore gets no sign; the digit rounding below never receives a
    // zero.
    if (points == 0.0) {
        return u"0";
    }

    const TFifteenDigits rounded = RoundToFifteenDigits(std::fabs(points));
    std::u16string text;
    text.reserve(kLongestText);  // one allocation, whatever the notation
    if (std::signbit(points)) text += u'-';
    // Tests the exponent after rounding: 999999999999999.875 rounds up to 1E15 and so leaves fixed
    // notation.
    if (rounded.exponent >= kSmallestFixedExponent && rounded.exponent <= kLargestFixedExponent) {
        PutFixed(text, rounded, decimalSeparator);
    } else {
        PutScientific(text, rounded, decimalSeparator);
    }
    return text;
}

}  // namespace scoring
