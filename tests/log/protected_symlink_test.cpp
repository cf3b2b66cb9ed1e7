// SPDX-License-Identifier: MIT
// A save follows links only as an open of "lines.txt" would. In a sticky, world-writable
// folder with fs.protected_symlinks=1 (Debian's default) the kernel refuses to follow
// another user's link: a link planted there must not lead a save to overwrite the
// victim's file. Needs root (three users) and the setting on.

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "child_process.h"
#include "temporary_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kPlantingUser = 65533;

bool ProtectedSymlinksOn() {
    std::ifstream setting("/proc/sys/fs/protected_symlinks");
    int value = 0;
    return (setting >> value) && value == 1;
}

class ProtectedSymlink : public logtest::InTemporaryDirectory {};

TEST_F(ProtectedSymlink, PlantedLinkInAStickyFolderIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to make files of three users";
    if (!ProtectedSymlinksOn()) GTEST_SKIP() << "fs.protected_symlinks is not 1 here";
    if (!logtest::UnprivilegedChildCanReach(directory())) {
        GTEST_SKIP() << "the unprivileged user cannot reach " << directory()
                     << ": set TMPDIR to a directory others may search";
    }
    ::chmod(directory().c_str(), 0755);
    fs::create_directory("victim");
    logtest::GiveToUnprivilegedUser("victim");
    const std::string victimBytes = "the victim's own file";
    logtest::WriteBytes("victim/results.txt", victimBytes);
    logtest::GiveToUnprivilegedUser("victim/results.txt");
    fs::create_directory("shared");
    ::chmod("shared", 01777);
    fs::create_symlink(directory() / "victim/results.txt", "shared/lines.txt");
    ASSERT_EQ(::lchown("shared/lines.txt", kPlantingUser, kPlantingUser), 0);
    fs::current_path("shared");

    logtest::ChildSettings saver;
    saver.unprivileged = true;
    const logtest::SaveOutcome outcome = logtest::SaveLogInChild(u"1000|e|p\r\n", saver);

    EXPECT_EQ(outcome.kind, "EFCreateError");
    EXPECT_EQ(outcome.message, u"Cannot create file \"" +
                                   (directory() / "shared/lines.txt").u16string() +
                                   u"\". Permission denied");
    EXPECT_EQ(logtest::ReadBytes(directory() / "victim/results.txt"), victimBytes);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(directory() / "shared/lines.txt")));
}

}  // namespace
