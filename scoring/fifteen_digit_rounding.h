// SPDX-License-Identifier: MIT
#pragma once

// The rounding of the points text: a magnitude to 15 significant decimal digits.
//
// Contract: the digits are exactly those printf("%.14e", magnitude) gives with a correctly
// rounding C library — the double's exact binary value rounded to nearest, ties to even —
// with trailing zeros dropped, and the exponent taken after rounding (9.999999999999995
// gives "1", exponent 2). Two ways give them; tests/scoring/fifteen_digit_rounding_test.cpp
// checks that both give printf's digits and each other's.

#include <array>
#include <optional>

namespace scoring {

inline constexpr int kSignificantDigits = 15;

// A finite, non-zero magnitude v = 0.d1…dn × 10^exponent.
struct TFifteenDigits {
    std::array<char16_t, kSignificantDigits> digits;  // d1…dn, d1 != 0, no trailing zeros
    int digitCount;                                   // n, 1..15
    int exponent;

    friend bool operator==(const TFifteenDigits&, const TFifteenDigits&) = default;
};

// The digits of any finite magnitude > 0, the quicker way where it applies.
TFifteenDigits RoundToFifteenDigits(double magnitude);

// The general way, through std::to_chars.
TFifteenDigits RoundToFifteenDigitsWithToChars(double magnitude);

// The quicker way, in exact 128-bit integer arithmetic, for the magnitudes points usually
// have: 2^-14 <= v < 2^49. Nothing outside that range, or where the compiler has no
// 128-bit integers.
std::optional<TFifteenDigits> RoundToFifteenDigitsInIntegers(double magnitude);

}  // namespace scoring
