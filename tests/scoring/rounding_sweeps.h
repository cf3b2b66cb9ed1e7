// SPDX-License-Identifier: MIT
#pragma once

// The values the rounding tests sweep, for the rounding itself and for the points text.

#include <bit>
#include <cstdint>
#include <random>

namespace scoring::testing {

// Random doubles with binary exponents from -20 to 60: the magnitudes points have and
// beyond, on both sides of the change between fixed and scientific notation.
template <class Check>
void ForEachRandomMagnitude(int count, Check check) {
    constexpr std::uint64_t kSweepStart = 0x0D1617'5C0DE;
    std::mt19937_64 random(kSweepStart);
    std::uniform_int_distribution<std::uint64_t> exponent(1023 - 20, 1023 + 60);
    std::uniform_int_distribution<std::uint64_t> fraction(0, (std::uint64_t{1} << 52) - 1);
    for (int i = 0; i < count; ++i) {
        check(std::bit_cast<double>((exponent(random) << 52) | fraction(random)));
    }
}

// Values exactly halfway between two 15-digit decimals: a 15-digit integer and a half, a
// 14-digit one and a quarter or three quarters, a 13-digit one and an odd eighth.
template <class Check>
void ForEachExactHalf(int count, Check check) {
    constexpr std::uint64_t kSweepStart = 15;
    std::mt19937_64 random(kSweepStart);
    std::uniform_int_distribution<std::uint64_t> fifteenDigits(100000000000000u, 999999999999999u);
    for (int i = 0; i < count; ++i) {
        const std::uint64_t fifteen = fifteenDigits(random);
        const std::uint64_t fourteen = fifteen / 10;
        const std::uint64_t thirteen = fifteen / 100;
        check(static_cast<double>(fifteen) + 0.5);
        check(static_cast<double>(fourteen) + (i % 2 == 1 ? 0.25 : 0.75));
        check(static_cast<double>(thirteen) + 0.125 * (1 + 2 * (i % 4)));
    }
}

}  // namespace scoring::testing
