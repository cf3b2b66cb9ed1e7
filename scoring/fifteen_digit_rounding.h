// SPDX-License-Identifier: MIT
#pragma once

// The rounding of the points text: a magnitude to 15 significant decimal digits.
//
// Contract: the digits are exactly those printf("%.14e", magnitude) gives with a correctly
// rounding C library — the double's exact binary value rounded to nearest, ties to even —
// with trailing zeros dropped, and the exponent taken after rounding (9.999999999999995
// gives "1", exponent 2). tests/scoring/fifteen_digit_rounding_test.cpp checks them against
// printf.

#include <array>

namespace scoring {

inline constexpr int kSignificantDigits = 15;

// A finite, non-zero magnitude v = 0.d1…dn × 10^exponent.
struct TFifteenDigits {
    std::array<char16_t, kSignificantDigits> digits;  // d1…dn, d1 != 0, no trailing zeros
    int digitCount;                                   // n, 1..15
    int exponent;

    friend bool operator==(const TFifteenDigits&, const TFifteenDigits&) = default;
};

// The digits of any finite magnitude > 0.
TFifteenDigits RoundToFifteenDigits(double magnitude);

}  // namespace scoring
