// SPDX-License-Identifier: MIT
// The rounding of the points text gives the digits printf("%.14e") gives: at the edges of
// the double range, at carries and ties, and on random magnitudes.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "scoring/fifteen_digit_rounding.h"
#include "case_name.h"
#include "rounding_sweeps.h"

namespace scoring {
namespace {

using testing::ForEachExactHalf;
using testing::ForEachRandomMagnitude;
using testing::ReadableCaseName;

// Digits and exponent as text, so that a failure shows them.
std::string Show(const TFifteenDigits& rounded) {
    std::string shown = "0.";
    for (int i = 0; i < rounded.digitCount; ++i) {
        shown.push_back(static_cast<char>(rounded.digits[static_cast<std::size_t>(i)]));
    }
    return shown + " E" + std::to_string(rounded.exponent);
}

// What the C library's printf gives, in the same shape: d.dddddddddddddde±XX is
// 0.dddddddddddddd × 10^(XX+1), trailing zeros dropped.
std::string FromPrintf(double magnitude) {
    std::array<char, 64> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.14e", magnitude);
    const std::string text(buffer.data(), static_cast<std::size_t>(length));
    const std::size_t e = text.find('e');
    std::string digits;
    for (const char c : text.substr(0, e)) {
        if (c != '.') digits.push_back(c);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return "0." + digits + " E" + std::to_string(std::stoi(text.substr(e + 1)) + 1);
}

void ExpectPrintfDigits(double magnitude) {
    SCOPED_TRACE(::testing::Message() << "magnitude " << std::hexfloat << magnitude);
    ASSERT_EQ(Show(RoundToFifteenDigits(magnitude)), FromPrintf(magnitude));
}

struct EdgeCase {
    double magnitude;
    const char* why;
    friend void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.why; }
};

class FifteenDigitEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(FifteenDigitEdges, GiveThePrintfDigits) { ExpectPrintfDigits(GetParam().magnitude); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edges, FifteenDigitEdges, ::testing::Values(
    EdgeCase{std::ldexp(1.0, -14), "two to the power -14"},
    EdgeCase{std::nextafter(std::ldexp(1.0, -14), 0.0), "just below two to the power -14"},
    EdgeCase{std::nextafter(std::ldexp(1.0, 49), 0.0), "just below two to the power 49"},
    EdgeCase{std::ldexp(1.0, 49), "two to the power 49"},
    EdgeCase{1000.0, "equal times"},
    EdgeCase{568.839650145773, "a freestyle swim"},
    EdgeCase{9.999999999999995, "a carry into a new digit"},
    EdgeCase{99999999999999.95, "a carry at fourteen integer digits"},
    EdgeCase{0.1, "a fraction with no exact binary value"},
    EdgeCase{100000000000000.5, "a tie rounded down to even"},
    EdgeCase{100000000000001.5, "a tie rounded up to even"},
    EdgeCase{0.000125, "an exact short fraction"},
    EdgeCase{std::numeric_limits<double>::denorm_min(), "the smallest double"},
    EdgeCase{std::numeric_limits<double>::max(), "the largest double"}),
    ReadableCaseName());
// clang-format on

// Random magnitudes from 2^-20 to 2^60: fractions, points and large numbers alike.
TEST(FifteenDigitRounding, GivesThePrintfDigitsOnRandomMagnitudes) {
    ForEachRandomMagnitude(200000, ExpectPrintfDigits);
}

// Magnitudes exactly halfway between two 15-digit decimals.
TEST(FifteenDigitRounding, RoundsExactHalvesToEven) { ForEachExactHalf(20000, ExpectPrintfDigits); }

}  // namespace
}  // namespace scoring
