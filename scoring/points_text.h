// SPDX-License-Identifier: MIT
#pragma once

// The points text: how points are written.

#include <string>

namespace scoring {

// The general number format with 15 significant digits. |points| is rounded to 15
// significant digits (fifteen_digit_rounding.h) and trailing zeros are dropped, giving
// 0.d1…dn × 10^E (E taken after rounding). Fixed notation for -3 <= E <= 15 ("0.0005",
// "1000", "8365427000000"), scientific outside it ("5E-5", "1E36", "1.5E15"); "-" for negative
// values, "0" for either zero, no thousands separators. decimalSeparator is the one
// character of the user's number format: the core never asks the operating system.
// Throws EInvalidOp for an infinity or NaN, which the points rule never gives.
std::u16string PointsText(double points, char16_t decimalSeparator);

}  // namespace scoring
