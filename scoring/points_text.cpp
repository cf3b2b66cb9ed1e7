// SPDX-License-Identifier: MIT
#include "points.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "errors.h"
#include "fifteen_digit_rounding.h"
#include "points_rule.h"

namespace scoring {
namespace {

// Decimal exponents E (value = 0.d1…dn × 10^E) written in fixed notation.
constexpr int kSmallestFixedExponent = -3;
constexpr int kLargestFixedExponent = 15;

// The longest text: "-0.000" and 15 digits, or "-d.dddddddddddddd" and "E-324".
constexpr std::size_t kLongestText = 24;

// Writes the text into a fixed buffer first, so that the string is allocated once.
class TextBuffer {
public:
    void Put(char16_t unit) { units_[length_++] = unit; }
    void PutDigits(const char16_t* digits, int count) {
        std::copy_n(digits, count, units_.data() + length_);
        length_ += static_cast<std::size_t>(count);
    }
    void PutZeros(int count) {
        for (int i = 0; i < count; ++i) Put(u'0');
    }
    std::u16string Text() const { return {units_.data(), length_}; }

private:
    std::array<char16_t, kLongestText> units_;
    std::size_t length_ = 0;
};

void PutFixed(TextBuffer& text, const TFifteenDigits& rounded, char16_t separator) {
    const char16_t* digits = rounded.digits.data();
    const int n = rounded.digitCount;
    const int e = rounded.exponent;
    if (e <= 0) {
        text.Put(u'0');
        text.Put(separator);
        text.PutZeros(-e);
        text.PutDigits(digits, n);
    } else if (n <= e) {
        text.PutDigits(digits, n);
        text.PutZeros(e - n);
    } else {
        text.PutDigits(digits, e);
        text.Put(separator);
        text.PutDigits(digits + e, n - e);
    }
}

void PutScientific(TextBuffer& text, const TFifteenDigits& rounded, char16_t separator) {
    const char16_t* digits = rounded.digits.data();
    text.Put(digits[0]);
    if (rounded.digitCount > 1) {
        text.Put(separator);
        text.PutDigits(digits + 1, rounded.digitCount - 1);
    }
    text.Put(u'E');
    const int power = rounded.exponent - 1;
    if (power < 0) text.Put(u'-');
    std::array<char, 8> buffer{};  // |power| <= 324
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), power < 0 ? -power : power);
    (void)error;
    for (const char* digit = buffer.data(); digit != end; ++digit) {
        text.Put(static_cast<char16_t>(*digit));
    }
}

}  // namespace

std::u16string PointsText(double points, char16_t decimalSeparator) {
    if (!std::isfinite(points)) {
        throw EInvalidOp(std::u16string(extended::kInvalidOpMessage));
    }
    if (points == 0.0) {
        return u"0";
    }

    const TFifteenDigits rounded = RoundToFifteenDigits(std::fabs(points));
    TextBuffer text;
    if (std::signbit(points)) text.Put(u'-');
    if (rounded.exponent >= kSmallestFixedExponent && rounded.exponent <= kLargestFixedExponent) {
        PutFixed(text, rounded, decimalSeparator);
    } else {
        PutScientific(text, rounded, decimalSeparator);
    }
    return text.Text();
}

}  // namespace scoring
