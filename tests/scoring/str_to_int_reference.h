// SPDX-License-Identifier: MIT
#pragma once

// A second, independent reading of the integer rule, for differential tests and the
// fuzzer: it splits the text into spaces, sign, prefix and digits first, then judges the
// digits by their count (at most eight significant hexadecimal digits, at most ten
// decimal ones and the range check), where StrToInt reads digit by digit.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scoring::testing {

inline std::optional<std::int32_t> ReferenceStrToInt(std::u16string_view wide) {
    // Only ASCII can be a valid integer text; narrowing the rest would hide mistakes.
    std::string text;
    for (const char16_t unit : wide) {
        if (unit == 0 || unit > 0x7F) return std::nullopt;
        text.push_back(static_cast<char>(unit));
    }
    std::string_view rest = text;
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));

    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }

    int base = 10;
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16, rest.remove_prefix(2);
    } else if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        base = 16, rest.remove_prefix(1);
    }

    const std::string_view allowed = base == 16 ? "0123456789ABCDEFabcdef" : "0123456789";
    if (rest.empty() || rest.find_first_not_of(allowed) != std::string_view::npos)
        return std::nullopt;

    rest.remove_prefix(std::min(rest.find_first_not_of('0'), rest.size() - 1));
    if (rest.size() > (base == 16 ? 8u : 10u)) return std::nullopt;

    std::uint64_t magnitude = 0;
    std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, base);
    if (base == 16) {
        const auto pattern = static_cast<std::uint32_t>(magnitude);
        return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
    }
    const std::int64_t value =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace scoring::testing
