// SPDX-License-Identifier: MIT
// The event table: exact labels and base-time texts, FindEvent and the choice rule.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scoring/event_table.h"
#include "case_name.h"
#include "text_helpers.h"

namespace scoring {
namespace {

using testing::ReadableCaseName;
using testing::Visible;

// One expected row, with the label kept as single code units and the time texts in the order
// hundredths, seconds, minutes.
struct Row {
    std::vector<char16_t> labelCodePoints;
    std::u16string hundredthsText, secondsText, minutesText;
};

// Each label spelled out code point by code point, independently of the table's source:
// "50 " + "متر " (meter) + stroke + "(18 تا 25 سال)" (18 to 25 years).
std::vector<char16_t> Label(std::initializer_list<char16_t> stroke) {
    // Seven units come before the stroke and fourteen after it, so a label is 21 units longer than
    // its stroke.
    std::vector<char16_t> label = {u'5', u'0', u' ', 0x0645, 0x062A, 0x0631, u' '};
    label.insert(label.end(), stroke);
    // The casts give all elements of the braced list the type char16_t; a bare 0x062A would be an
    // int and the list would have no single type. The parenthesis follows the stroke directly,
    // with no space.
    for (const char16_t unit :
         {u'(', u'1', u'8', u' ', char16_t{0x062A}, char16_t{0x0627}, u' ', u'2', u'5', u' ',
          char16_t{0x0633}, char16_t{0x0627}, char16_t{0x0644}, u')'}) {
        label.push_back(unit);
    }
    return label;
}

// The order matters as well as the content, because the test below compares row by row. The first
// row's texts stand for 20.30 seconds.
const std::vector<Row> kExpectedRows = {
    // کرال سینه, freestyle: keheh U+06A9, Farsi yeh U+06CC.
    {Label({0x06A9, 0x0631, 0x0627, 0x0644, u' ', 0x0633, 0x06CC, 0x0646, 0x0647}), u"30", u"20",
     u"00"},
    // کرال پشت, backstroke: peh U+067E.
    {Label({0x06A9, 0x0631, 0x0627, 0x0644, u' ', 0x067E, 0x0634, 0x062A}), u"61", u"22", u"00"},
    // قورباغه, breaststroke.
    {Label({0x0642, 0x0648, 0x0631, 0x0628, 0x0627, 0x063A, 0x0647}), u"25", u"25", u"00"},
    // پروانه, butterfly.
    {Label({0x067E, 0x0631, 0x0648, 0x0627, 0x0646, 0x0647}), u"80", u"21", u"00"},
};

TEST(EventTable, HoldsTheFourRowsInListOrder) {
    // Fatal, because the loop uses one index for both tables and would read past the end of the
    // shorter one.
    ASSERT_EQ(EventTable.size(), kExpectedRows.size());
    for (std::size_t i = 0; i < EventTable.size(); ++i) {
        const TEventEntry& entry = EventTable[i];
        const Row& expected = kExpectedRows[i];
        const std::u16string expectedLabel(expected.labelCodePoints.begin(),
                                           expected.labelCodePoints.end());
        EXPECT_EQ(Visible(entry.label), Visible(expectedLabel)) << "row " << i + 1;
        // The comparison is on texts and not on numbers: "0" in place of "00" would fail.
        EXPECT_EQ(entry.hundredthsText, expected.hundredthsText) << "row " << i + 1;
        EXPECT_EQ(entry.secondsText, expected.secondsText) << "row " << i + 1;
        EXPECT_EQ(entry.minutesText, expected.minutesText) << "row " << i + 1;
    }
}

TEST(EventTable, LabelsHaveTheirLengthsInCodeUnits) {
    // Each length is the stroke plus 21 units: 9 + 21 = 30 for the first row, and 8, 7 and 6 units
    // give 29, 28 and 27. A row added to the table needs its length here, since the loop runs over
    // the table's size.
    constexpr std::array<std::size_t, 4> kLengths = {30, 29, 28, 27};
    for (std::size_t i = 0; i < EventTable.size(); ++i) {
        EXPECT_EQ(EventTable[i].label.size(), kLengths[i]);
    }
}

// Look-alike letters that would make a label unequal to one typed on a Persian keyboard.
TEST(EventTable, LabelsUseNoArabicLookAlikesNorJoinControls) {
    for (const TEventEntry& entry : EventTable) {
        // After the two joiners come the no-break space and the Persian forms of the digits 1, 2,
        // 5 and 8, which the labels must hold as ASCII digits.
        for (const char16_t unit :
             {char16_t{0x0643} /* Arabic kaf */, char16_t{0x064A} /* Arabic yeh */,
              char16_t{0x0649} /* alef maksura */, char16_t{0x200C} /* ZWNJ */, char16_t{0x200D},
              char16_t{0x00A0}, char16_t{0x06F1}, char16_t{0x06F2}, char16_t{0x06F5},
              char16_t{0x06F8}}) {
            EXPECT_EQ(entry.label.find(unit), std::u16string::npos) << Visible(entry.label);
        }
        EXPECT_EQ(entry.label.find(u" ("), std::u16string::npos) << "space before the parenthesis";
    }
}

TEST(FindEvent, FindsEachRowByItsLabel) {
    for (const TEventEntry& entry : EventTable) {
        // The whole entry is compared, not just the label. Two rows with the same label but
        // different base times could not both pass, as one label gives one answer.
        const std::optional<TEventEntry> found = FindEvent(entry.label);
        ASSERT_TRUE(found.has_value()) << Visible(entry.label);
        EXPECT_EQ(*found, entry);
    }
}

// Works on its own copy, so the table's label is not touched. Every occurrence is replaced: in the
// butterfly label u'5' stands twice, in "50" and in "25".
std::u16string Replaced(std::u16string text, char16_t from, char16_t to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// The reason is also the printed form, from which ReadableCaseName builds the test's name, so two
// cases must not share one. "the empty text: no entry chosen" becomes
// the_empty_text_no_entry_chosen.
struct NearMiss {
    std::u16string label;
    const char* why;
    friend void PrintTo(const NearMiss& c, std::ostream* os) { *os << c.why; }
};

// Most cases are made from a real label by one small change, so they follow the table when it
// changes. The prefix is 10 of 28 units, and the non-joiner goes in at position 7, just before the
// stroke.
class FindEventFindsNothingFor : public ::testing::TestWithParam<NearMiss> {};

// The lookup has to be exact: trimming spaces, folding look-alike letters or accepting a prefix
// would make one of these cases find a row.
TEST_P(FindEventFindsNothingFor, ANearMiss) {
    EXPECT_FALSE(FindEvent(GetParam().label).has_value()) << Visible(GetParam().label);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Labels, FindEventFindsNothingFor, ::testing::Values(
    NearMiss{u"", "the empty text: no entry chosen"},
    NearMiss{Replaced(EventTable[0].label, 0x06A9, 0x0643), "Arabic kaf for keheh"},
    NearMiss{Replaced(EventTable[0].label, 0x06CC, 0x064A), "Arabic yeh for Farsi yeh"},
    NearMiss{EventTable[0].label + u" ", "a trailing space"},
    NearMiss{u" " + EventTable[1].label, "a leading space"},
    NearMiss{EventTable[2].label.substr(0, 10), "a prefix"},
    NearMiss{Replaced(EventTable[3].label, u'5', 0x06F5), "Persian digits"},
    NearMiss{std::u16string(EventTable[3].label).insert(7, 1, char16_t{0x200C}),
             "a zero-width non-joiner"},
    NearMiss{std::u16string(u"\u0627\u0646\u062A\u062E\u0627\u0628 \u0631\u0634\u062A\u0647 \u0648 "
                            u"\u0631\u062F\u0647 \u0633\u0646\u06CC"),
             "the list's prompt text"}),
    ReadableCaseName());
// clang-format on

TEST(FindEvent, GivesTheBaseTimeTextsOfTheChosenRow) {
    // Index 2 is breaststroke, the third row in list order. The texts are written out here again,
    // so the test does not just compare the table with itself.
    const std::optional<TEventEntry> breaststroke = FindEvent(EventTable[2].label);
    ASSERT_TRUE(breaststroke.has_value());
    EXPECT_EQ(breaststroke->hundredthsText, u"25");
    EXPECT_EQ(breaststroke->secondsText, u"25");
    EXPECT_EQ(breaststroke->minutesText, u"00");
}

}  // namespace
}  // namespace scoring
