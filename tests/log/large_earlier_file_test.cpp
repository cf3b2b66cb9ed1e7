// SPDX-License-Identifier: MIT
// Rewriting in place never holds the earlier file in memory: a 2 GB (sparse) "lines.txt"
// with a second name is saved by a process that may map only 1 GB, as "ulimit -v 1000000"
// allows.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "child_process.h"
#include "sanitized_build.h"
#include "temporary_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr off_t kEarlierSize = off_t{2} * 1024 * 1024 * 1024;
constexpr rlim_t kAddressSpace = rlim_t{1'000'000} * 1024;

using logtest::kByteOrderMark;
using logtest::kSanitized;

class LargeEarlierFile : public logtest::InTemporaryDirectory {};

TEST_F(LargeEarlierFile, RewrittenInPlaceWithinALimitedAddressSpace) {
    if (kSanitized) GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
    {
        const int fd = ::open("lines.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const std::string start = kByteOrderMark + "850|e|p\r\n";
        ASSERT_EQ(::write(fd, start.data(), start.size()), static_cast<ssize_t>(start.size()));
        ASSERT_EQ(::ftruncate(fd, kEarlierSize), 0) << std::strerror(errno);
        ::close(fd);
    }
    struct stat earlier {};
    ASSERT_EQ(::stat("lines.txt", &earlier), 0);
    if (earlier.st_blocks * 512 > kEarlierSize / 2) {
        GTEST_SKIP() << "this file system does not keep files sparse";
    }
    fs::create_hard_link("lines.txt", "other.txt");
    logtest::ChildSettings limited;
    limited.addressSpaceLimit = kAddressSpace;

    const logtest::SaveOutcome outcome = logtest::SaveLogInChild(u"1000|e|p\r\n", limited);

    EXPECT_EQ(outcome.kind, "saved") << std::string(outcome.message.begin(), outcome.message.end());
    const std::string saved = kByteOrderMark + "1000|e|p\r\n";
    ASSERT_EQ(fs::file_size("other.txt"), saved.size());  // never read 2 GB back
    EXPECT_EQ(logtest::ReadBytes("other.txt"), saved);
    EXPECT_EQ(fs::hard_link_count("lines.txt"), 2u);
}

}  // namespace
