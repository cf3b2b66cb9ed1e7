// SPDX-License-Identifier: MIT
// Where the file system has no locks (flock fails with ENOLCK) a save still saves, the way
// it would with locks, and leaves nothing beside the file; with no lock to tell a dead
// save's temporary file from a live one, it removes none. The child refuses flock by a
// seccomp filter; where one cannot be installed, the tests skip.

#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "child_process.h"
#include "temporary_directory.h"

namespace {

namespace fs = std::filesystem;
using logtest::kByteOrderMark;
using logtest::ReadBytes;
using logtest::WriteBytes;

std::set<std::string> Names() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

struct LocklessCase {
    const char* name;
    bool secondName;  // a hard link: the save rewrites in place
};

void PrintTo(const LocklessCase& c, std::ostream* out) { *out << c.name; }

class WithoutFileLocks : public logtest::InTemporaryDirectory,
                         public ::testing::WithParamInterface<LocklessCase> {};

TEST_P(WithoutFileLocks, SavesAndLeavesNothingBeside) {
    WriteBytes("lines.txt", kByteOrderMark + "850|e|p\r\n");
    if (GetParam().secondName) fs::create_hard_link("lines.txt", "other.txt");
    // Named as a save's temporary file, and unlocked: a dead save's, or a live one's.
    WriteBytes(".lines.txt.swim-points.k3x9q0az.tmp", "half a log");
    const std::set<std::string> before = Names();
    logtest::ChildSettings settings;
    settings.withoutFileLocks = true;

    const logtest::SaveOutcome outcome = logtest::SaveLogInChild(u"1000|e|p\r\n", settings);

    if (outcome.kind.starts_with("cannot install")) GTEST_SKIP() << outcome.kind;
    EXPECT_EQ(outcome.kind, "saved");
    EXPECT_EQ(ReadBytes("lines.txt"), kByteOrderMark + "1000|e|p\r\n");
    EXPECT_EQ(Names(), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, WithoutFileLocks,
                         ::testing::Values(LocklessCase{"Replaced", false},
                                           LocklessCase{"RewrittenInPlace", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
