// SPDX-License-Identifier: MIT
// Fuzzes StrToInt and ReadSwimTime with arbitrary UTF-16 texts and checks, for every
// input, the properties the window relies on:
//   - a text gives a value or EConvertError with exactly "'<text>' is not a valid
//     integer value", never anything else;
//   - the value is the one an independent reading of the rule gives, and its decimal
//     text reads back as the same value;
//   - ReadSwimTime converts hundredths, seconds, minutes in that order and reports the
//     first failure;
//   - the seconds of any time are finite and the same on the long double and Boost paths.
//
// Input bytes decode to code units so that ASCII stays dense: a byte below 0x80 is that
// character; 0x80-0xEF takes the next two bytes as one raw code unit (so NULs, surrogates
// and every other code unit appear too); 0xF0-0xFF inserts one of sixteen texts at the
// edges of the rule, which random bytes would rarely spell. "|" splits the texts for
// ReadSwimTime.

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include <boost/multiprecision/cpp_bin_float.hpp>

#include "scoring/errors.h"
#include "scoring/points_rule.h"
#include "scoring/points_rule_steps.h"
#include "scoring/swim_time.h"
#include "str_to_int_reference.h"

namespace {

using scoring::EConvertError;

[[noreturn]] void Fail(const char* what) {
    std::cerr << "property violated: " << what << std::endl;
    std::abort();
}

void Require(bool holds, const char* what) {
    if (!holds) Fail(what);
}

constexpr std::array<std::u16string_view, 16> kEdgeTexts = {
    u"2147483647", u"2147483648", u"214748364",    u"4294967295",  u"FFFFFFF", u"FFFFFFFF",
    u"7FFFFFFF",   u"80000000",   u"10000000",     u"0x",          u"0X",      u"$",
    u"0000000000", u"          ", u"\u06F1\u06F2", u"\u0660\u0669"};

std::u16string Decode(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] < 0x80) {
            text.push_back(static_cast<char16_t>(data[i]));
        } else if (data[i] >= 0xF0) {
            text += kEdgeTexts[data[i] - 0xF0];
        } else if (i + 2 < size) {
            text.push_back(static_cast<char16_t>(data[i + 1] | (data[i + 2] << 8)));
            i += 2;
        }
    }
    return text;
}

std::u16string NotAnIntegerMessage(const std::u16string& text) {
    return u"'" + text + u"' is not a valid integer value";
}

// StrToInt's outcome: the value, or nothing after checking the error it threw.
std::optional<std::int32_t> CheckedStrToInt(const std::u16string& text) {
    try {
        return scoring::StrToInt(text);
    } catch (const EConvertError& error) {
        Require(error.message() == NotAnIntegerMessage(text), "conversion message");
        return std::nullopt;
    } catch (...) {
        Fail("StrToInt threw something other than EConvertError");
    }
}

void CheckStrToInt(const std::u16string& text) {
    const std::optional<std::int32_t> value = CheckedStrToInt(text);
    Require(value == scoring::testing::ReferenceStrToInt(text),
            "agrees with the reference reading");
    if (value) {
        const std::string decimal = std::to_string(*value);
        Require(scoring::StrToInt(std::u16string(decimal.begin(), decimal.end())) == *value,
                "decimal text of the value reads back");
    }
}

void CheckReadSwimTime(const std::u16string& text) {
    const std::size_t first = text.find(u'|');
    const std::size_t second = first == std::u16string::npos ? first : text.find(u'|', first + 1);
    const std::u16string hundredths = text.substr(0, first);
    const std::u16string seconds =
        first == std::u16string::npos ? u"" : text.substr(first + 1, second - first - 1);
    const std::u16string minutes = second == std::u16string::npos ? u"" : text.substr(second + 1);

    std::optional<scoring::TSwimTime> time;
    try {
        time = scoring::ReadSwimTime(hundredths, seconds, minutes);
    } catch (const EConvertError& error) {
        // The first text in order hundredths, seconds, minutes that fails is the one named.
        for (const std::u16string* field : {&hundredths, &seconds, &minutes}) {
            if (!scoring::testing::ReferenceStrToInt(*field)) {
                Require(error.message() == NotAnIntegerMessage(*field), "first failure reported");
                return;
            }
        }
        Fail("ReadSwimTime failed on valid texts");
    } catch (...) {
        Fail("ReadSwimTime threw something other than EConvertError");
    }

    Require(time->hundredths == scoring::testing::ReferenceStrToInt(hundredths), "hundredths");
    Require(time->seconds == scoring::testing::ReferenceStrToInt(seconds), "seconds");
    Require(time->minutes == scoring::testing::ReferenceStrToInt(minutes), "minutes");

    using Portable = boost::multiprecision::cpp_bin_float_double_extended;
    const double native = scoring::extended::TimeToSecondsWith<long double>(*time);
    const double portable = scoring::extended::TimeToSecondsWith<Portable>(*time);
    Require(std::isfinite(native), "seconds are finite");
    Require(std::bit_cast<std::uint64_t>(native) == std::bit_cast<std::uint64_t>(portable),
            "both extended paths give the same seconds");
    Require(scoring::TimeToSeconds(*time) == native, "the core takes the extended path");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = Decode(data, size);
    CheckStrToInt(text);
    CheckReadSwimTime(text);
    return 0;
}
