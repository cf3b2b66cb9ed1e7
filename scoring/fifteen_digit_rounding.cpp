// SPDX-License-Identifier: MIT
#include "fifteen_digit_rounding.h"

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace scoring {
namespace {

void DropTrailingZeros(TFifteenDigits& rounded) {
    while (rounded.digitCount > 1 && rounded.digits[rounded.digitCount - 1] == u'0') {
        --rounded.digitCount;
    }
}

#if defined(__SIZEOF_INT128__)
__extension__ using UInt128 = unsigned __int128;

// v = m × 2^-s exactly, with m the 53-bit significand and 4 <= s <= 66 in this range;
// choosing k so that v × 10^k has 15 integer digits, the digits are m × 10^k ÷ 2^s
// rounded to an integer, ties to even. m × 10^k < 2^53 × 10^19 < 2^117.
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
#endif

}  // namespace

TFifteenDigits RoundToFifteenDigits(double magnitude) {
    if (const std::optional<TFifteenDigits> quick = RoundToFifteenDigitsInIntegers(magnitude)) {
        return *quick;
    }
    return RoundToFifteenDigitsWithToChars(magnitude);
}

// to_chars rounds the double's exact binary value correctly. Its output is
// "d.dddddddddddddde±XX", whose exponent already reflects a carry into a new digit
// (9.99…95 becomes "1.00000000000000e+01").
TFifteenDigits RoundToFifteenDigitsWithToChars(double magnitude) {
    std::array<char, 32> buffer{};  // a double with 15 digits needs at most 21
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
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

std::optional<TFifteenDigits> RoundToFifteenDigitsInIntegers([[maybe_unused]] double magnitude) {
#if defined(__SIZEOF_INT128__)
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int binaryExponent = static_cast<int>(bits >> 52) - 1023;  // v in [2^e, 2^(e+1))
    if (binaryExponent < kSmallestFastBinaryExponent ||
        binaryExponent > kLargestFastBinaryExponent) {
        return std::nullopt;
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

    // Round to nearest, ties to even, written without branches.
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

    // Digits 8..15 from the low half and 1..7 from the high half, two at a time.
    TFifteenDigits rounded{};
    auto low = static_cast<std::uint32_t>(integer % 100000000u);
    auto high = static_cast<std::uint32_t>(integer / 100000000u);
    for (int i = kSignificantDigits - 2; i >= 7; i -= 2, low /= 100) {
        PutTwoDigits(&rounded.digits[i], low % 100);
    }
    for (int i = 5; i >= 1; i -= 2, high /= 100) PutTwoDigits(&rounded.digits[i], high % 100);
    rounded.digits[0] = static_cast<char16_t>(u'0' + high);
    rounded.digitCount = kSignificantDigits;
    rounded.exponent = exponent;
    DropTrailingZeros(rounded);
    return rounded;
#else
    return std::nullopt;
#endif
}

}  // namespace scoring
