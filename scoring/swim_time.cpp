#include "swim_time.h"

#include <optional>
#include <string_view>
#include <utility>

#include "errors.h"
#include "extended.h"
#include "extended_arithmetic.h"

namespace scoring {
namespace {

constexpr std::uint32_t kLargestPatternBeforeLastHexDigit = 0x0FFFFFFF;
// The magnitude of -2147483648; positive values stop one below it.
constexpr std::uint64_t kLargestDecimalMagnitude = 2147483648u;

[[noreturn]] void ThrowNotAnInteger(const std::u16string& text) {
    constexpr std::u16string_view kTail = u"' is not a valid integer value";
    std::u16string message;
    message.reserve(text.size() + kTail.size() + 1);
    message += u'\'';
    message += text;
    message += kTail;
    throw EConvertError(std::move(message));
}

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

// Reads hexadecimal digits from the start of digits into the 32-bit pattern; returns how
// many it read, or nothing when a ninth significant digit arrives.
std::optional<std::size_t> ReadHexDigits(std::u16string_view digits, std::uint32_t& pattern) {
    pattern = 0;
    std::size_t read = 0;
    for (; read < digits.size(); ++read) {
        const int digit = HexDigitValue(digits[read]);
        if (digit < 0) break;
        if (pattern > kLargestPatternBeforeLastHexDigit) return std::nullopt;
        pattern = pattern * 16u + static_cast<std::uint32_t>(digit);
    }
    return read;
}

// Reads decimal digits from the start of digits; returns how many it read, or nothing
// once the magnitude passes that of -2147483648 (no later digit can bring it back).
std::optional<std::size_t> ReadDecimalDigits(std::u16string_view digits,
                                             std::uint64_t& magnitude) {
    magnitude = 0;
    std::size_t read = 0;
    for (; read < digits.size() && IsDecimalDigit(digits[read]); ++read) {
        magnitude = magnitude * 10u + static_cast<std::uint64_t>(digits[read] - u'0');
        if (magnitude > kLargestDecimalMagnitude) return std::nullopt;
    }
    return read;
}

std::optional<std::int32_t> ParseInteger(std::u16string_view text) {
    const std::size_t firstNonSpace = text.find_first_not_of(u' ');
    if (firstNonSpace == std::u16string_view::npos) return std::nullopt;
    text.remove_prefix(firstNonSpace);

    bool negative = false;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        text.remove_prefix(1);
    }

    // The sign is applied to the unsigned 32-bit pattern, where negation wraps without
    // undefined behaviour; the conversion to int32 is then two's complement (C++20).
    std::uint32_t pattern = 0;
    std::optional<std::size_t> digitCount;
    if (const std::size_t prefix = HexPrefixLength(text); prefix > 0) {
        text.remove_prefix(prefix);
        digitCount = ReadHexDigits(text, pattern);
    } else {
        std::uint64_t magnitude = 0;
        digitCount = ReadDecimalDigits(text, magnitude);
        if (digitCount && !negative && magnitude == kLargestDecimalMagnitude) return std::nullopt;
        pattern = static_cast<std::uint32_t>(magnitude);
    }
    if (!digitCount || *digitCount == 0 || *digitCount != text.size()) return std::nullopt;

    if (negative) pattern = 0u - pattern;
    return static_cast<std::int32_t>(pattern);
}

}  // namespace

std::int32_t StrToInt(const std::u16string& text) {
    if (const std::optional<std::int32_t> value = ParseInteger(text)) return *value;
    ThrowNotAnInteger(text);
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

double TimeToSeconds(const TSwimTime& time) {
    return extended::TimeToSecondsWith<Extended>(time);
}

}  // namespace scoring
