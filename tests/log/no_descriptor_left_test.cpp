// SPDX-License-Identifier: MIT
// A save that finds no descriptor left for a temporary file or a backup fails before it
// touches "lines.txt", and never turns to a rewrite in place for that: an ordinary file
// would otherwise be rewritten with no copy anywhere. A file that must be rewritten in
// place (a second name) is refused, with the reason, since no backup can be written.

#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "child_process.h"
#include "sanitized_build.h"
#include "temporary_directory.h"

namespace {

namespace fs = std::filesystem;

using logtest::kSanitized;

const std::string kEarlier = logtest::kByteOrderMark + logtest::LogOf("850|e|p\r\n", 200);

struct DescriptorCase {
    const char* name;
    bool secondName;
    const char16_t* reason;  // after "Cannot create file "<path>". "
};

void PrintTo(const DescriptorCase& c, std::ostream* out) { *out << c.name; }

class NoDescriptorLeft : public logtest::InTemporaryDirectory,
                         public ::testing::WithParamInterface<DescriptorCase> {};

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST_P(NoDescriptorLeft, FailsBeforeTouchingTheFile) {
    if (kSanitized) {
        GTEST_SKIP() << "the sanitizers' own checks need descriptors of their own (a pipe to "
                        "test memory with), which this test takes away";
    }
    const DescriptorCase& c = GetParam();
    logtest::WriteBytes("lines.txt", kEarlier);
    if (c.secondName) fs::create_hard_link("lines.txt", "other.txt");
    struct stat before {};
    ASSERT_EQ(::stat("lines.txt", &before), 0);
    const std::set<std::string> names = Names(directory());
    logtest::ChildSettings settings;
    settings.oneDescriptorLeft = true;

    const logtest::SaveOutcome outcome = logtest::SaveLogInChild(u"1000|new|p\r\n", settings);

    EXPECT_EQ(outcome.kind, "EFCreateError");
    EXPECT_EQ(outcome.message, u"Cannot create file \"" + (directory() / "lines.txt").u16string() +
                                   u"\". " + c.reason);
    EXPECT_TRUE(logtest::ReadBytes("lines.txt") == kEarlier) << "lines.txt was changed";
    struct stat after {};
    ASSERT_EQ(::stat("lines.txt", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << "the file was written";
    EXPECT_EQ(Names(directory()), names) << "something was left beside the file";

    // With descriptors to spare again, the next save saves.
    EXPECT_EQ(logtest::SaveLogInChild(u"1000|new|p\r\n", {}).kind, "saved");
    EXPECT_EQ(logtest::ReadBytes("lines.txt"), logtest::kByteOrderMark + "1000|new|p\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Files, NoDescriptorLeft,
    ::testing::Values(DescriptorCase{"OrdinaryFile", false, u"Too many open files"},
                      DescriptorCase{
                          "HardLinkedFile", true,
                          u"No backup of the earlier file could be made, so it was left as it was: "
                          u"Too many open files"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
