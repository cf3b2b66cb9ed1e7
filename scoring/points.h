#pragma once

#include <string>

namespace scoring {

// points = 1000 * (base / swim)^3. Throws EZeroDivide when the swim time is zero and
// the base time is not, EInvalidOp when both are zero; never returns an infinity or NaN.
double ComputePoints(double baseSeconds, double swimSeconds);

// The general number format with 15 significant digits: fixed notation for decimal
// exponents -3..15, scientific ("5E-5", "1E36") outside them.
std::u16string PointsText(double points, char16_t decimalSeparator);

}  // namespace scoring
