// SPDX-License-Identifier: MIT
// The save decision: a new file replaces "lines.txt" only where it keeps all that a
// rewrite in place keeps.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "scoring/save_decision.h"

namespace {

using scoring::ChooseSaveMethod;
using scoring::SaveMethod;
using scoring::TSaveTarget;

// Runs a table of described targets through ChooseSaveMethod and compares the method it picks,
// with the targets built in memory rather than made on disk. A row starts from a default
// TSaveTarget or from File() and changes at most two facts through With, so a failing row points
// at what decided. The rows that change two facts settle which of them wins.
struct DecisionCase {
    const char* name;
    TSaveTarget target;
    SaveMethod method;
};

// GoogleTest finds this overload by argument type and prints the row's name in place of the
// struct's raw bytes.
void PrintTo(const DecisionCase& c, std::ostream* out) { *out << c.name; }

// Turns the method into words, so that a mismatch reads as "replace" against "rewrite in place"
// and not as two numbers.
std::string MethodName(SaveMethod method) {
    switch (method) {
        case SaveMethod::kReplace: return "replace";
        case SaveMethod::kRewriteInPlace: return "rewrite in place";
        case SaveMethod::kWriteInto: return "write into";
    }
    // Reached only by a value outside the three enumerators; it matches no expected name, so the
    // comparison fails.
    return "?";
}

// The fields not named here keep the defaults of TSaveTarget, and the PlainFile row expects those
// to lead to a replace.
TSaveTarget File() { return {.exists = true}; }

// Works on its own copy and returns it, so rows share no state. The plain function pointer accepts
// only lambdas without captures.
TSaveTarget With(TSaveTarget target, void (*change)(TSaveTarget&)) {
    change(target);
    return target;
}

class SaveDecision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(SaveDecision, ChoosesTheMethodThatKeepsTheFile) {
    const DecisionCase& c = GetParam();
    const scoring::TSaveChoice choice = ChooseSaveMethod(c.target);
    EXPECT_EQ(MethodName(choice.method), MethodName(c.method));
    // Must stop the test on null, because the next line builds a std::string from the pointer,
    // which is undefined for null.
    ASSERT_NE(choice.reason, nullptr);
    EXPECT_FALSE(std::string(choice.reason).empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Targets, SaveDecision, ::testing::Values(
    DecisionCase{"NoFileYet", TSaveTarget{}, SaveMethod::kReplace},
    DecisionCase{"NoFileInAFolderThatForbidsNewFiles",
                 With(TSaveTarget{}, [](TSaveTarget& t) { t.folderLetsSaverReplace = false; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"PlainFile", File(), SaveMethod::kReplace},
    DecisionCase{"DeviceOrPipe", With(File(), [](TSaveTarget& t) { t.isRegularFile = false; }),
                 SaveMethod::kWriteInto},
    DecisionCase{"PipeInAFolderThatForbidsNewFiles",
                 With(File(), [](TSaveTarget& t) {
                     // Either fact alone has its own row: not being a regular file gives "write
                     // into", a closed folder gives "rewrite in place". Together, the first must
                     // win.
                     t.isRegularFile = false;
                     t.folderLetsSaverReplace = false;
                 }),
                 SaveMethod::kWriteInto},
    DecisionCase{"NameIsALink", With(File(), [](TSaveTarget& t) { t.nameIsLink = true; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"SecondName", With(File(), [](TSaveTarget& t) { t.linkCount = 2; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"LinkCountUnknownOrZero", With(File(), [](TSaveTarget& t) { t.linkCount = 0; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"FolderForbidsNewFiles",
                 With(File(), [](TSaveTarget& t) { t.folderLetsSaverReplace = false; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"AnotherOwner", With(File(), [](TSaveTarget& t) { t.newFileKeepsOwner = false; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"AttributesANewFileCannotTake",
                 With(File(), [](TSaveTarget& t) { t.newFileKeepsAttributes = false; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"NoTemporaryFilePossible",
                 With(File(), [](TSaveTarget& t) { t.temporaryFileMade = false; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"NoFileYetAndNoTemporaryFilePossible",
                 With(TSaveTarget{}, [](TSaveTarget& t) { t.temporaryFileMade = false; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"TemporaryFileRanOutOfRoom",
                 With(File(), [](TSaveTarget& t) { t.newFileTookContent = false; }),
                 SaveMethod::kRewriteInPlace},
    DecisionCase{"PipeWhereNoTemporaryFileCanBeMade",
                 With(File(), [](TSaveTarget& t) {
                     // The same precedence against a missing temporary file, which alone would
                     // give "rewrite in place".
                     t.isRegularFile = false;
                     t.temporaryFileMade = false;
                 }),
                 SaveMethod::kWriteInto}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
