// SPDX-License-Identifier: MIT
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "scoring/log_append_rule.h"
#include "scoring/results_log.h"

namespace {

using scoring::LogAppendText;
using scoring::LogIsEmptyOrEndsWithBreak;
using scoring::ResultLine;

// One row of the table. The name also becomes part of the test's name, so it has to be unique and
// made of letters and digits.
struct ResultLineCase {
    const char* name;
    std::u16string points;
    std::u16string event;
    std::u16string person;
    std::u16string expected;
};

// GoogleTest finds this overload by the argument's type and prints the row's name in a failure,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const ResultLineCase& c, std::ostream* out) { *out << c.name; }

class ResultLineTest : public ::testing::TestWithParam<ResultLineCase> {};

TEST_P(ResultLineTest, JoinsTheThreeTextsByBarsAndNothingElse) {
    const ResultLineCase& c = GetParam();
    EXPECT_EQ(ResultLine(c.points, c.event, c.person), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ResultLines, ResultLineTest,
    ::testing::Values(
        ResultLineCase{"PersianEventAndPerson", u"1000", u"50 متر کرال سینه(18 تا 25 سال)", u"علی",
                       u"1000|50 متر کرال سینه(18 تا 25 سال)|علی"},
        ResultLineCase{"NoEventNoPerson", u"512.5", u"", u"", u"512.5||"},
        ResultLineCase{"BarsInsideLabelsUnchanged", u"1", u"a|b", u"|c|", u"1|a|b||c|"},
        ResultLineCase{"SpacesKeptNoneAdded", u" 7 ", u" e ", u" p ", u" 7 | e | p "},
        ResultLineCase{"ScientificPoints", u"1E36", u"e", u"p", u"1E36|e|p"}),
    [](const auto& info) { return std::string(info.param.name); });

// The log before the append, the line without a break of its own, and the whole log expected
// afterwards.
struct AppendCase {
    const char* name;
    std::u16string log;
    std::u16string line;
    std::u16string expected;
};

void PrintTo(const AppendCase& c, std::ostream* out) { *out << c.name; }

// The log with one line appended by the rule, the whole log read.
std::u16string Appended(const std::u16string& log, const std::u16string& line) {
    // The rule learns about the log only through the bool and returns just the text to add, so the
    // old log is put in front here.
    return log + LogAppendText(LogIsEmptyOrEndsWithBreak(log), line);
}

class AppendRuleTest : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendRuleTest, AppendsByTheLineBreakRule) {
    const AppendCase& c = GetParam();
    EXPECT_EQ(Appended(c.log, c.line), c.expected);
}

// The window appends without reading its log back: told only about the log's last two
// characters, the rule gives the same.
TEST_P(AppendRuleTest, AppendTextAgreesWhenToldOnlyTheTail) {
    const AppendCase& c = GetParam();
    // For the nine characters of "900|e|p\r\n" the tail starts at 7 and is the break itself. The
    // min covers logs shorter than two characters: without it the unsigned subtraction would wrap
    // and substr would throw.
    const std::u16string_view tail =
        std::u16string_view(c.log).substr(c.log.size() - std::min<std::size_t>(2, c.log.size()));
    EXPECT_EQ(c.log + LogAppendText(LogIsEmptyOrEndsWithBreak(tail), c.line), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Appends, AppendRuleTest,
    ::testing::Values(
        AppendCase{"EmptyLog", u"", u"1000|e|p", u"1000|e|p\r\n"},
        AppendCase{"EndsWithCrLf", u"900|e|p\r\n", u"1000|e|p", u"900|e|p\r\n1000|e|p\r\n"},
        AppendCase{"EndsWithoutBreakAfterHandEdit", u"900|e|p", u"1000|e|p",
                   u"900|e|p\r\n1000|e|p"},
        AppendCase{"SecondIdenticalLine", u"1000|e|p\r\n", u"1000|e|p",
                   u"1000|e|p\r\n1000|e|p\r\n"},
        AppendCase{"OnlyABreak", u"\r\n", u"1|e|p", u"\r\n1|e|p\r\n"},
        AppendCase{"HandTypedPersianWithoutBreak", u"یادداشت", u"1||", u"یادداشت\r\n1||"},
        // An editor holds a typed line break as a paragraph mark (Enter) or a line separator
        // (Shift+Enter), which the log's file writes as CR LF: a break like CR LF.
        AppendCase{"EndsWithParagraphMark", u"900|e|p\u2029", u"1000|e|p",
                   u"900|e|p\u20291000|e|p\r\n"},
        AppendCase{"EndsWithLineSeparator", u"note\u2028", u"1||", u"note\u20281||\r\n"},
        AppendCase{"OnlyAParagraphMark", u"\u2029", u"1||", u"\u20291||\r\n"},
        AppendCase{"CrLfThenParagraphMark", u"a\r\n\u2029", u"1||", u"a\r\n\u20291||\r\n"},
        AppendCase{"TextAfterAParagraphMark", u"a\u2029b", u"1||", u"a\u2029b\r\n1||"},
        // Their neighbours in Unicode are no breaks.
        AppendCase{"EndsWithTheCharacterBeforeTheSeparators", u"a\u2027", u"1||",
                   u"a\u2027\r\n1||"},
        AppendCase{"EndsWithTheCharacterAfterTheSeparators", u"a\u202A", u"1||", u"a\u202A\r\n1||"},
        // A lone LF or CR is not a line break of the log: it stays, and a CR LF follows.
        AppendCase{"EndsWithLoneLf", u"a\n", u"1||", u"a\n\r\n1||"},
        AppendCase{"EndsWithLoneCr", u"a\r", u"1||", u"a\r\r\n1||"},
        AppendCase{"EndsWithLfCr", u"a\n\r", u"1||", u"a\n\r\r\n1||"}),
    [](const auto& info) { return std::string(info.param.name); });

// The second append works on the result of the first, whose closing CR LF makes it take the same
// branch as the empty log did.
TEST(AppendRule, TwoCalculationsOnAnEmptyLogGiveTwoLinesEachClosed) {
    EXPECT_EQ(Appended(Appended(u"", u"1000|e|p"), u"1000|e|p"), u"1000|e|p\r\n1000|e|p\r\n");
}

}  // namespace
