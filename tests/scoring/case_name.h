// SPDX-License-Identifier: MIT
#pragma once

// Names for the cases of a parameterised test, read from the case as its PrintTo shows it,
// so that a name says what the case is and stays the same from build to build (the index
// GoogleTest uses by default moves whenever a row is added above).

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace scoring::testing {

// Letters and digits are kept; the characters that tell two cases apart ("-12" from "12",
// "1.5" from "15", " 12" from "12") are spelled out inside a quoted text and before a digit;
// every other run becomes one underscore, the only other character a test name may hold.
inline std::string ReadableName(std::string_view printed) {
    std::string name;
    const auto separate = [&name] {
        if (!name.empty() && name.back() != '_') name.push_back('_');
    };
    const auto word = [&](std::string_view text) {
        separate();
        name += text;
        name.push_back('_');
    };
    const auto nextIsDigit = [printed](std::size_t i) {
        return i + 1 < printed.size() && printed[i + 1] >= '0' && printed[i + 1] <= '9';
    };
    bool quoted = false;
    for (std::size_t i = 0; i < printed.size(); ++i) {
        const char c = printed[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            name.push_back(c);
        } else if (c == '"') {
            quoted = !quoted;
            separate();
        } else if (printed.substr(i, 2) == "->") {
            word("is");
            ++i;
        } else if (c == '-' && (quoted || nextIsDigit(i))) {
            word("minus");
        } else if (c == '+' && (quoted || nextIsDigit(i))) {
            word("plus");
        } else if (c == '.' && (quoted || nextIsDigit(i))) {
            word("point");
        } else if (c == '$') {
            word("dollar");
        } else if (c == ' ' && quoted) {
            word("space");
        } else {
            separate();
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    while (!name.empty() && name.front() == '_') name.erase(0, 1);
    return name.empty() ? std::string("empty") : name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P.
struct ReadableCaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return ReadableName(::testing::PrintToString(info.param));
    }
};

}  // namespace scoring::testing
