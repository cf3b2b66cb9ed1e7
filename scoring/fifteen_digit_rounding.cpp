// SPDX-License-Identifier: MIT
#include "fifteen_digit_rounding.h"

#include <charconv>

namespace scoring {
namespace {

void DropTrailingZeros(TFifteenDigits& rounded) {
    while (rounded.digitCount > 1 && rounded.digits[rounded.digitCount - 1] == u'0') {
        --rounded.digitCount;
    }
}

}  // namespace

// to_chars rounds the double's exact binary value correctly. Its output is
// "d.dddddddddddddde±XX", whose exponent already reflects a carry into a new digit
// (9.99…95 becomes "1.00000000000000e+01").
TFifteenDigits RoundToFifteenDigits(double magnitude) {
    std::array<char, 32> buffer{};  // a double with 15 digits needs at most 21
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                            std::chars_format::scientific, kSignificantDigits - 1);
    (void)error;

    TFifteenDigits rounded{};
    rounded.digits[0] = static_cast<char16_t>(buffer[0]);
    for (int i = 1; i < kSignificantDigits; ++i) {
        rounded.digits[i] = static_cast<char16_t>(buffer[i + 1]);  // skip the '.'
    }
    rounded.digitCount = kSignificantDigits;
    DropTrailingZeros(rounded);

    // The exponent follows 'e' and its sign; it always fits an int.
    const char* exponentText = buffer.data() + kSignificantDigits + 2;
    const bool negativeExponent = *exponentText == '-';
    int scientificExponent = 0;
    std::from_chars(exponentText + 1, end, scientificExponent);
    if (negativeExponent) scientificExponent = -scientificExponent;

    // d1.d2… × 10^e is 0.d1d2… × 10^(e+1).
    rounded.exponent = scientificExponent + 1;
    return rounded;
}

}  // namespace scoring
