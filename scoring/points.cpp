// SPDX-License-Identifier: MIT
#include "points.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "errors.h"
#include "extended.h"
#include "extended_arithmetic.h"
#include "extended_rounding_scope.h"

namespace scoring {
namespace {

constexpr int kSignificantDigits = 15;
// Decimal exponents E (value = 0.d1…dn × 10^E) written in fixed notation.
constexpr int kSmallestFixedExponent = -3;
constexpr int kLargestFixedExponent = 15;

// A finite, non-zero magnitude rounded to 15 significant digits.
struct TRoundedDecimal {
    std::array<char16_t, kSignificantDigits> digits;  // d1…dn, d1 != 0, no trailing zeros
    int digitCount;                                   // n, 1..15
    int exponent;                                     // E
};

void DropTrailingZeros(TRoundedDecimal& rounded) {
    while (rounded.digitCount > 1 && rounded.digits[rounded.digitCount - 1] == u'0') {
        --rounded.digitCount;
    }
}

// The general way, for any finite non-zero magnitude: to_chars rounds the double's exact
// binary value correctly. Its output is "d.dddddddddddddde±XX", whose exponent already
// reflects a carry into a new digit (9.99…95 becomes "1.00000000000000e+01").
TRoundedDecimal RoundWithToChars(double magnitude) {
    std::array<char, 32> buffer{};  // a double with 15 digits needs at most 21
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                      std::chars_format::scientific, kSignificantDigits - 1);
    (void)error;

    TRoundedDecimal rounded{};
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

#if defined(__SIZEOF_INT128__)
__extension__ using UInt128 = unsigned __int128;

// A quicker way for the magnitudes points usually have, 2^-14 <= v < 2^49, in exact
// integer arithmetic. v = m × 2^-s exactly, with m the 53-bit significand and
// 4 <= s <= 66; choosing k so that v × 10^k has 15 integer digits, the digits are
// m × 10^k ÷ 2^s rounded to an integer, ties to even. m × 10^k < 2^53 × 10^19 < 2^117.
constexpr int kSmallestFastBinaryExponent = -14;
constexpr int kLargestFastBinaryExponent = 48;

constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();
constexpr std::uint64_t kSmallestFifteenDigits = kPowersOfTen[14];
constexpr std::uint64_t kSmallestSixteenDigits = kPowersOfTen[15];

constexpr std::u16string_view kTwoDigits =
    u"00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    u"40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    u"8081828384858687888990919293949596979899";

void PutTwoDigits(char16_t* at, std::uint32_t twoDigits) {
    const std::size_t index = std::size_t{2} * twoDigits;
    at[0] = kTwoDigits[index];
    at[1] = kTwoDigits[index + 1];
}

// False outside the range above, where RoundWithToChars does the work.
bool RoundInIntegers(double magnitude, TRoundedDecimal& rounded) {
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int binaryExponent = static_cast<int>(bits >> 52) - 1023;  // v in [2^e, 2^(e+1))
    if (binaryExponent < kSmallestFastBinaryExponent ||
        binaryExponent > kLargestFastBinaryExponent) {
        return false;
    }
    constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
    const std::uint64_t significand = (bits & (kHiddenBit - 1)) | kHiddenBit;
    const int shift = 52 - binaryExponent;

    // floor(log10 v) is floor(e × log10 2) or one more; (e × 78913) >> 18 is the former
    // for every e in range. Start from it and step k down once if that gives 16 digits.
    const int decimalExponentGuess = (binaryExponent * 78913) >> 18;
    int k = 14 - decimalExponentGuess;
    UInt128 scaled = UInt128{significand} * kPowersOfTen[k];
    if ((scaled >> shift) >= kSmallestSixteenDigits) {
        --k;
        scaled = UInt128{significand} * kPowersOfTen[k];
    }

    // Round to nearest, ties to even, without branches: which way a value rounds is a
    // coin toss that a branch predictor would lose half the time.
    auto integer = static_cast<std::uint64_t>(scaled >> shift);
    const UInt128 remainder = scaled & ((UInt128{1} << shift) - 1);
    const UInt128 half = UInt128{1} << (shift - 1);
    const auto above = static_cast<std::uint64_t>(remainder > half);
    const auto tie = static_cast<std::uint64_t>(remainder == half);
    integer += above | (tie & integer & 1);

    // v = integer × 10^-k, and integer has 15 digits unless rounding carried into a 16th.
    int exponent = kSignificantDigits - k;
    if (integer == kSmallestSixteenDigits) {
        integer = kSmallestFifteenDigits;
        ++exponent;
    }

    // Two 32-bit halves written two digits at a time: the two short chains of divisions
    // by 100 run side by side, where fifteen divisions by 10 would run one after another.
    auto low = static_cast<std::uint32_t>(integer % 100000000u);   // digits 8..15
    auto high = static_cast<std::uint32_t>(integer / 100000000u);  // digits 1..7
    for (int i = kSignificantDigits - 2; i >= 7; i -= 2, low /= 100) {
        PutTwoDigits(&rounded.digits[i], low % 100);
    }
    for (int i = 5; i >= 1; i -= 2, high /= 100) PutTwoDigits(&rounded.digits[i], high % 100);
    rounded.digits[0] = static_cast<char16_t>(u'0' + high);
    rounded.digitCount = kSignificantDigits;
    rounded.exponent = exponent;
    DropTrailingZeros(rounded);
    return true;
}
#endif

TRoundedDecimal RoundToSignificantDigits(double magnitude) {
#if defined(__SIZEOF_INT128__)
    TRoundedDecimal rounded{};
    if (RoundInIntegers(magnitude, rounded)) return rounded;
#endif
    return RoundWithToChars(magnitude);
}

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

void PutFixed(TextBuffer& text, const TRoundedDecimal& rounded, char16_t separator) {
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

void PutScientific(TextBuffer& text, const TRoundedDecimal& rounded, char16_t separator) {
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

double ComputePoints(double baseSeconds, double swimSeconds) {
    [[maybe_unused]] const ExtendedRoundingScope rounding;
    ExtendedRoundingScope::Pin(baseSeconds);
    ExtendedRoundingScope::Pin(swimSeconds);
    double points = extended::ComputePointsWith<Extended>(baseSeconds, swimSeconds);
    ExtendedRoundingScope::Pin(points);
    return points;
}

std::u16string PointsText(double points, char16_t decimalSeparator) {
    if (!std::isfinite(points)) {
        throw EInvalidOp(std::u16string(extended::kInvalidOpMessage));
    }
    if (points == 0.0) {
        return u"0";
    }

    const TRoundedDecimal rounded = RoundToSignificantDigits(std::fabs(points));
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
