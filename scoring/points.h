// SPDX-License-Identifier: MIT
#pragma once

// The points of a swim against a base time, and their text.

#include <string>

namespace scoring {

// points = 1000 × (base ÷ swim)³: the quotient and each product in extended precision,
// the result rounded once to double (extended_arithmetic.h names every step).
// Throws EZeroDivide "Floating point division by zero" when the swim time is zero (either
// sign) and the base time is not; EInvalidOp "Invalid floating point operation" when both
// are zero, or when a time is an infinity or NaN; EOverflow "Floating point overflow" when
// the points exceed the double range (impossible for times read from fields). Never
// returns an infinity or NaN.
double ComputePoints(double baseSeconds, double swimSeconds);

// The general number format with 15 significant digits. |points| is rounded correctly to
// 15 significant digits and trailing zeros are dropped, giving 0.d1…dn × 10^E (E taken
// after rounding). Fixed notation for -3 <= E <= 15 ("0.0005", "1000",
// "8365427000000"), scientific outside it ("5E-5", "1E36", "1.5E15"); "-" for negative
// values, "0" for either zero, no thousands separators. decimalSeparator is the one
// character of the user's number format: the core never asks the operating system.
// Throws EInvalidOp for an infinity or NaN, which ComputePoints never returns.
std::u16string PointsText(double points, char16_t decimalSeparator);

}  // namespace scoring
