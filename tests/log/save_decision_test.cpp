// SPDX-License-Identifier: MIT
// The save decision: a new file replaces "lines.txt" only where it keeps all that a
// rewrite in place keeps.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "logfile/save_decision.h"

namespace {

using logfile::ChooseSaveMethod;
using logfile::SaveFacts;
using logfile::SaveMethod;

// Runs a table of file situations through ChooseSaveMethod and checks which of the three ways of
// saving it picks. Each row starts from the default facts or from File(), and With() changes the
// one or two facts that the row is about. The rows then reach the single parameterized test, which
// compares the names of the expected and chosen methods. A row that changes one fact shows that
// this fact alone decides the outcome; a row that changes two shows which of them wins.
struct DecisionCase {
    const char* name;
    SaveFacts facts;
    SaveMethod method;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// DecisionCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DecisionCase& c, std::ostream* out) { *out << c.name; }

// Turns the method into words so that a failed comparison reads "replace" against "write into"
// instead of two numbers.
std::string MethodName(SaveMethod method) {
    switch (method) {
        case SaveMethod::kReplace:
            return "replace";
        case SaveMethod::kRewriteInPlace:
            return "rewrite in place";
        case SaveMethod::kWriteInto:
            return "write into";
    }
    // Reached only by a value that is none of the enumerators handled above.
    return "?";
}

// Sets only `exists`; the other facts keep the defaults of SaveFacts, with which the PlainFile row
// expects a replace.
SaveFacts File() { return {.exists = true}; }

// Changes its own copy of the facts, so rows cannot affect one another. `change` is a plain
// function pointer: a lambda passed here must capture nothing.
SaveFacts With(SaveFacts facts, void (*change)(SaveFacts&)) {
    change(facts);
    return facts;
}

class SaveDecision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(SaveDecision, ChoosesTheMethodThatKeepsTheFile) {
    const DecisionCase& c = GetParam();
    EXPECT_EQ(MethodName(ChooseSaveMethod(c.facts)), MethodName(c.method));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Targets, SaveDecision, ::testing::Values(
    DecisionCase{"NoFileYet", SaveFacts{}, SaveMethod::kReplace},
    DecisionCase{"NoFileInAFolderThatForbidsNewFiles",
                 With(SaveFacts{}, [](SaveFacts& t) { t.folderLetsSaverReplace = false; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"PlainFile", File(), SaveMethod::kReplace},
    DecisionCase{"DeviceOrPipe", With(File(), [](SaveFacts& t) { t.isRegularFile = false; }),
                 SaveMethod::kWriteInto},
    DecisionCase{"PipeInAFolderThatForbidsNewFiles",
                 With(File(), [](SaveFacts& t) {
                     // Either fact alone leads to a different method: the folder to a rewrite in
                     // place, the pipe to a write into it. Together, the pipe must win.
                     t.isRegularFile = false;
                     t.folderLetsSaverReplace = false;
                 }),
                 SaveMethod::kWriteInto},
    DecisionCase{"NameIsALink", With(File(), [](SaveFacts& t) { t.nameIsLink = true; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"SecondName", With(File(), [](SaveFacts& t) { t.linkCount = 2; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"LinkCountUnknownOrZero", With(File(), [](SaveFacts& t) { t.linkCount = 0; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"FolderForbidsNewFiles",
                 With(File(), [](SaveFacts& t) { t.folderLetsSaverReplace = false; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"AnotherOwner", With(File(), [](SaveFacts& t) { t.newFileKeepsOwner = false; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"AttributesANewFileCannotTake",
                 With(File(), [](SaveFacts& t) { t.newFileKeepsAttributes = false; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"NoTemporaryFilePossible",
                 With(File(), [](SaveFacts& t) { t.temporaryFileMade = false; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"NoFileYetAndNoTemporaryFilePossible",
                 With(SaveFacts{}, [](SaveFacts& t) { t.temporaryFileMade = false; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"TemporaryFileRanOutOfRoom",
                 With(File(), [](SaveFacts& t) { t.newFileTookContent = false; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"PipeWhereNoTemporaryFileCanBeMade",
                 With(File(), [](SaveFacts& t) {
                     // The same precedence against a missing temporary file, which for a regular
                     // file means a rewrite in place.
                     t.isRegularFile = false;
                     t.temporaryFileMade = false;
                 }),
                 SaveMethod::kWriteInto}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
