#include "points.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <system_error>

#include "errors.h"
#include "extended.h"
#include "extended_arithmetic.h"

namespace scoring {
namespace {

constexpr int kSignificantDigits = 15;
// Decimal exponents E (value = 0.d1…dn × 10^E) written in fixed notation.
constexpr int kSmallestFixedExponent = -3;
constexpr int kLargestFixedExponent = 15;

// A finite, non-zero magnitude rounded to 15 significant digits.
struct TRoundedDecimal {
    char digits[kSignificantDigits];  // d1…dn, d1 != 0, no trailing zeros
    int digitCount;                   // n, 1..15
    int exponent;                     // E
};

TRoundedDecimal RoundToSignificantDigits(double magnitude) {
    // to_chars rounds the double's exact binary value correctly; its output is
    // "d.dddddddddddddde±XX", whose exponent already reflects a carry into a new digit
    // (9.99…95 becomes "1.00000000000000e+01").
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                            std::chars_format::scientific, kSignificantDigits - 1);
    (void)error;  // 32 characters always suffice for a double with 15 digits

    TRoundedDecimal rounded{};
    rounded.digits[0] = buffer[0];
    for (int i = 1; i < kSignificantDigits; ++i) rounded.digits[i] = buffer[i + 1];  // skip '.'
    rounded.digitCount = kSignificantDigits;
    while (rounded.digitCount > 1 && rounded.digits[rounded.digitCount - 1] == '0') {
        --rounded.digitCount;
    }

    // The exponent follows 'e' and its sign; it always fits an int.
    const char* exponentText = buffer + kSignificantDigits + 2;
    const bool negativeExponent = *exponentText == '-';
    int scientificExponent = 0;
    std::from_chars(exponentText + 1, end, scientificExponent);
    if (negativeExponent) scientificExponent = -scientificExponent;

    // d1.d2… × 10^e is 0.d1d2… × 10^(e+1).
    rounded.exponent = scientificExponent + 1;
    return rounded;
}

void AppendDigits(std::u16string& text, const char* digits, int count) {
    for (int i = 0; i < count; ++i) text.push_back(static_cast<char16_t>(digits[i]));
}

void AppendFixed(std::u16string& text, const TRoundedDecimal& rounded, char16_t separator) {
    const int n = rounded.digitCount;
    const int e = rounded.exponent;
    if (e <= 0) {
        text += u'0';
        text += separator;
        text.append(static_cast<std::size_t>(-e), u'0');
        AppendDigits(text, rounded.digits, n);
        return;
    }
    if (n <= e) {
        AppendDigits(text, rounded.digits, n);
        text.append(static_cast<std::size_t>(e - n), u'0');
        return;
    }
    AppendDigits(text, rounded.digits, e);
    text += separator;
    AppendDigits(text, rounded.digits + e, n - e);
}

void AppendScientific(std::u16string& text, const TRoundedDecimal& rounded, char16_t separator) {
    text += static_cast<char16_t>(rounded.digits[0]);
    if (rounded.digitCount > 1) {
        text += separator;
        AppendDigits(text, rounded.digits + 1, rounded.digitCount - 1);
    }
    text += u'E';
    const int power = rounded.exponent - 1;
    if (power < 0) text += u'-';
    char buffer[8];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, power < 0 ? -power : power);
    (void)error;  // |power| <= 324
    AppendDigits(text, buffer, static_cast<int>(end - buffer));
}

}  // namespace

double ComputePoints(double baseSeconds, double swimSeconds) {
    return extended::ComputePointsWith<Extended>(baseSeconds, swimSeconds);
}

std::u16string PointsText(double points, char16_t decimalSeparator) {
    if (!std::isfinite(points)) {
        throw EInvalidOp(extended::kInvalidOpMessage);
    }
    if (points == 0.0) {
        return u"0";
    }

    const TRoundedDecimal rounded = RoundToSignificantDigits(std::fabs(points));
    std::u16string text;
    text.reserve(24);
    if (std::signbit(points)) text += u'-';
    if (rounded.exponent >= kSmallestFixedExponent && rounded.exponent <= kLargestFixedExponent) {
        AppendFixed(text, rounded, decimalSeparator);
    } else {
        AppendScientific(text, rounded, decimalSeparator);
    }
    return text;
}

}  // namespace scoring
