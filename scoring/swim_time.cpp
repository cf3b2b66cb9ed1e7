// SPDX-License-Identifier: MIT
#include "swim_time.h"

#include <limits>
#include <string_view>

#include "errors.h"

namespace scoring {
namespace {

constexpr std::uint32_t kLargestPatternBeforeLastHexDigit = 0x0FFFFFFF;
// The magnitude of -2147483648; positive values stop one below it.
constexpr std::uint64_t kLargestDecimalMagnitude = 2147483648u;

bool IsDecimalDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// The value of an ASCII hexadecimal digit, or -1 for anything else.
int HexDigitValue(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    return -1;
}

// Length of the hexadecimal prefix at the start of text: 1 for "$", "x", "X", 2 for "0x",
// "0X", 0 when the number is decimal.
std::size_t HexPrefixLength(std::u16string_view text) {
    if (text.empty()) return 0;
    if (text[0] == u'$' || text[0] == u'x' || text[0] == u'X') return 1;
    if (text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) return 2;
    return 0;
}

// Reads the rest of the text as hexadecimal digits into the 32-bit pattern. False when
// there is no digit, when anything but a digit follows, or when a ninth significant digit
// arrives.
bool ReadHexNumber(std::u16string_view digits, std::uint32_t& pattern) {
    if (digits.empty()) return false;
    pattern = 0;
    for (const char16_t unit : digits) {
        const int digit = HexDigitValue(unit);
        if (digit < 0 || pattern > kLargestPatternBeforeLastHexDigit) return false;
        pattern = pattern * 16u + static_cast<std::uint32_t>(digit);
    }
    return true;
}

// Reads the rest of the text as decimal digits into magnitude. False when there is no
// digit, when anything but a digit follows, or once the magnitude passes that of
// -2147483648 (no later digit could bring it back).
bool ReadDecimalNumber(std::u16string_view digits, std::uint64_t& magnitude) {
    if (digits.empty()) return false;
    magnitude = 0;
    for (const char16_t unit : digits) {
        if (!IsDecimalDigit(unit)) return false;
        magnitude = magnitude * 10u + static_cast<std::uint64_t>(unit - u'0');
        if (magnitude > kLargestDecimalMagnitude) return false;
    }
    return true;
}

// Marks a text that is not an integer: no 32-bit value can be confused with it.
constexpr std::int64_t kNotAnInteger = std::numeric_limits<std::int64_t>::min();

// The value of the whole text, or kNotAnInteger.
std::int64_t ParseInteger(std::u16string_view text) {
    std::size_t start = 0;
    while (start < text.size() && text[start] == u' ') ++start;
    text.remove_prefix(start);
    if (text.empty()) return kNotAnInteger;

    bool negative = false;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        text.remove_prefix(1);
    }

    // The sign is applied to the unsigned 32-bit pattern, where negation wraps without
    // undefined behaviour; the conversion to int32 is then two's complement (C++20).
    std::uint32_t pattern = 0;
    if (const std::size_t prefix = HexPrefixLength(text); prefix > 0) {
        if (!ReadHexNumber(text.substr(prefix), pattern)) return kNotAnInteger;
    } else {
        std::uint64_t magnitude = 0;
        if (!ReadDecimalNumber(text, magnitude)) return kNotAnInteger;
        if (!negative && magnitude == kLargestDecimalMagnitude) return kNotAnInteger;
        pattern = static_cast<std::uint32_t>(magnitude);
    }

    if (negative) pattern = 0u - pattern;
    return static_cast<std::int32_t>(pattern);
}

}  // namespace

std::int32_t StrToInt(const std::u16string& text) {
    const std::int64_t value = ParseInteger(text);
    if (value == kNotAnInteger) throw NotAnIntegerError(text);
    return static_cast<std::int32_t>(value);
}

TSwimTime ReadSwimTime(const std::u16string& hundredths, const std::u16string& seconds,
                       const std::u16string& minutes) {
    // Separate statements: the order of conversion decides which failure is reported.
    TSwimTime time;
    time.hundredths = StrToInt(hundredths);
    time.seconds = StrToInt(seconds);
    time.minutes = StrToInt(minutes);
    return time;
}

}  // namespace scoring
