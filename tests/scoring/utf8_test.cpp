// SPDX-License-Identifier: MIT
// UTF-16 to UTF-8 for the file and the messages, and back for texts from the system.

#include "scoring/utf8.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

// Drives EncodeUtf8, Utf8Slices and DecodeUtf8 with tables of exact texts and bytes. Each row of
// the main encoding table runs twice, once through the whole-text call and once through slices
// joined again, so both paths must give the same bytes. Long generated texts then force several
// slices, and a last loop takes each code point outside the surrogate range to UTF-8 and back.
struct EncodeCase {
    // Becomes part of the test's name through the lambda at the end of each table, so it must be
    // unique there and hold only letters, digits and underscores.
    const char* name;
    std::u16string text;
    std::string bytes;
    friend void PrintTo(const EncodeCase& c, std::ostream* os) { *os << c.name; }
};

class EncodeUtf8Test : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeUtf8Test, WritesTheExpectedBytes) {
    EXPECT_EQ(scoring::EncodeUtf8(GetParam().text), GetParam().bytes);
}

// The slices of a text, joined.
std::string JoinedSlices(std::u16string_view text, std::size_t& sliceCount) {
    std::string joined;
    scoring::Utf8Slices slices(text);
    sliceCount = 0;
    // An empty slice marks the end, so an empty text leaves the count at 0. Each view is copied
    // into joined before next() runs again, so no slice has to outlive that call.
    for (std::string_view slice = slices.next(); !slice.empty(); slice = slices.next()) {
        joined += slice;
        ++sliceCount;
    }
    return joined;
}

TEST_P(EncodeUtf8Test, SlicesJoinToTheSameBytes) {
    std::size_t sliceCount = 0;
    EXPECT_EQ(JoinedSlices(GetParam().text, sliceCount), GetParam().bytes);
}

// A long text in slices: a pair comes out whole wherever a slice would end, an unpaired
// half as U+FFFD. Periods of two and three units put a pair at every phase.
TEST(Utf8Slices, LongTextsJoinToTheWholeTextEncodedAtOnce) {
    // The third period starts with a lone high half, so its three units become 3 + 1 + 1 = 5
    // bytes. The last is a single unit of two bytes, with no surrogates.
    for (const std::u16string& period :
         {std::u16string(u"\U0001F3CAa"), std::u16string(u"\U0001F3CA"),
          std::u16string(1, char16_t(0xD83C)) + u"bc", std::u16string(u"\u0645")}) {
        std::u16string text;
        for (int i = 0; i < 100'000; ++i) text += period;
        std::size_t sliceCount = 0;
        EXPECT_EQ(JoinedSlices(text, sliceCount), scoring::EncodeUtf8(text));
        // If next() returned the whole text at once, the comparison above would still pass without
        // testing a slice boundary.
        EXPECT_GT(sliceCount, 1u) << "a long text comes in more than one slice";
    }
}

// Separators written as CR LF (the default keeps them: the "Separators" row of the table
// below): every separator and nothing else changes, in a short text and in slices through a
// long one.
class SeparatorsAsCrLfTest : public testing::TestWithParam<EncodeCase> {};

TEST_P(SeparatorsAsCrLfTest, EncodesEachSeparatorAsCrLf) {
    EXPECT_EQ(scoring::EncodeUtf8(GetParam().text, scoring::SeparatorsAs::kCrLf), GetParam().bytes);
}

// One case a line, as a table: the formatter would pack the cases into the call.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, SeparatorsAsCrLfTest,
    testing::Values(
        EncodeCase{"Paragraphs", u"1000|e|p\u2029900|e|p", "1000|e|p\r\n900|e|p"},
        EncodeCase{"LineSeparator", u"a\u2028b", "a\r\nb"},
        EncodeCase{"OnlySeparators", u"\u2029\u2028", "\r\n\r\n"},
        EncodeCase{"NeighboursUntouched", u"\u2027\u2029\u202A\r\n",
                      "\xE2\x80\xA7\r\n\xE2\x80\xAA\r\n"},
        EncodeCase{"AfterAnUnpairedHalf", u"\xD83C\u2029", "\xEF\xBF\xBD\r\n"}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return info.param.name; });
// clang-format on

TEST(Utf8Slices, SeparatorsAsCrLfThroughALongText) {
    std::u16string text;
    std::string bytes;
    for (int i = 0; i < 100'000; ++i) {
        // Each round adds two units and four bytes, so the whole text is 200,000 units and must
        // give 400,000 bytes.
        text += u"\u0645\u2029";
        bytes += "\xD9\x85\r\n";
    }
    scoring::Utf8Slices slices(text, scoring::SeparatorsAs::kCrLf);
    std::string joined;
    for (std::string_view slice = slices.next(); !slice.empty(); slice = slices.next()) {
        joined += slice;
    }
    EXPECT_EQ(joined, bytes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, EncodeUtf8Test,
    testing::Values(
        EncodeCase{"Empty", u"", ""},
        EncodeCase{"Ascii", u"568.8|x\r\n", "568.8|x\r\n"},
        EncodeCase{"NulKept", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        EncodeCase{"TwoByteEdges", u"\u0080\u07FF", "\xC2\x80\xDF\xBF"},
        EncodeCase{"PersianWord", u"\u0645\u062A\u0631", "\xD9\x85\xD8\xAA\xD8\xB1"},
        EncodeCase{"Separators", u"a\u2028b\u2029", "a\xE2\x80\xA8" "b\xE2\x80\xA9"},
        EncodeCase{"ThreeByteEdges", u"\u0800\uFFFF", "\xE0\xA0\x80\xEF\xBF\xBF"},
        EncodeCase{"SurrogatePair", u"\U0001F3CA", "\xF0\x9F\x8F\x8A"},
        EncodeCase{"HighestCodePoint", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        EncodeCase{"UnpairedHighAtEnd", u"a\xD83C", "a\xEF\xBF\xBD"},
        EncodeCase{"UnpairedLow", u"\xDFCA" u"b", "\xEF\xBF\xBD" "b"},
        EncodeCase{"HighBeforeNonSurrogate", u"\xD83Cx", "\xEF\xBF\xBDx"},
        EncodeCase{"PairInReverseOrder", u"\xDFCA\xD83C", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        EncodeCase{"TwoHighsThenLow", u"\xD83C\xD83C\xDFCA", "\xEF\xBF\xBD\xF0\x9F\x8F\x8A"}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return info.param.name; });
// clang-format on

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u16string text;
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }
};

class DecodeUtf8Test : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8Test, ReadsTheExpectedText) {
    EXPECT_EQ(scoring::DecodeUtf8(GetParam().bytes), GetParam().text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Bytes, DecodeUtf8Test,
    testing::Values(
        DecodeCase{"PersianDirectory", "/tmp/\xD8\xB4\xD9\x86\xD8\xA7", u"/tmp/\u0634\u0646\u0627"},
        DecodeCase{"FourByteToPair", "\xF0\x9F\x8F\x8A", u"\U0001F3CA"},
        DecodeCase{"OverlongSlash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        DecodeCase{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"AboveUnicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        DecodeCase{"TruncatedAtEnd", "ab\xE2\x82", u"ab\uFFFD\uFFFD"},
        DecodeCase{"LoneContinuation", "\x80z", u"\uFFFDz"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });
// clang-format on

TEST(Utf8RoundTrip, EveryCodePointSurvives) {
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // A lone surrogate encodes as U+FFFD, so it could not come back unchanged.
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            continue;
        }
        std::u16string text;
        if (cp < 0x10000) {
            text.push_back(static_cast<char16_t>(cp));
        } else {
            // For U+1F3CA the offset is 0xF3CA: its upper bits, 0x3C, give D83C and its low ten,
            // 0x3CA, give DFCA.
            text.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
        // ASSERT ends the test at the first mismatch, so a broken range doesn't report thousands
        // of failures.
        ASSERT_EQ(scoring::DecodeUtf8(scoring::EncodeUtf8(text)), text)
            << "code point " << static_cast<std::uint32_t>(cp);
    }
}

}  // namespace
