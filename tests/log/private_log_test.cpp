// SPDX-License-Identifier: MIT
// A private (0600) "lines.txt" stays private while it is saved: another local user who
// watches the folder and opens every file made in it reads nothing of the log. Needs root,
// to run the saver and the watcher as two users.

#include <array>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_process.h"
#include "temporary_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kWatchingUser = 65533;  // any user but the saver
constexpr int kSaves = 60;

struct Watched {
    int opened = 0;
    long long bytesRead = 0;
};

// The watcher, as another user: opens each file created or moved into `folder` at once and
// keeps it open; when `stop` closes, reads all it opened and reports what it got.
[[noreturn]] void Watch(const fs::path& folder, int ready, int stop, int report) {
    if (::setgid(kWatchingUser) != 0 || ::setuid(kWatchingUser) != 0) ::_exit(1);
    const int events = ::inotify_init1(IN_CLOEXEC);
    if (events < 0 || ::inotify_add_watch(events, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
        ::_exit(2);
    }
    if (::write(ready, "r", 1) != 1) ::_exit(3);
    std::vector<int> opened;
    std::array<char, sizeof(inotify_event) + NAME_MAX + 1> buffer{};
    for (;;) {
        std::array<pollfd, 2> wanted{{{events, POLLIN, 0}, {stop, POLLIN, 0}}};
        if (::poll(wanted.data(), wanted.size(), -1) < 0) continue;
        if (wanted[1].revents != 0) break;
        const ssize_t got = ::read(events, buffer.data(), buffer.size());
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            if (event->len > 0) {
                const int fd = ::open((folder / event->name).c_str(), O_RDONLY | O_NONBLOCK);
                if (fd >= 0) opened.push_back(fd);
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    Watched watched;
    watched.opened = static_cast<int>(opened.size());
    std::array<char, 65536> bytes{};
    for (const int fd : opened) {
        for (ssize_t got = 0; (got = ::read(fd, bytes.data(), bytes.size())) > 0;) {
            watched.bytesRead += got;
        }
    }
    const bool reported =
        ::write(report, &watched, sizeof watched) == static_cast<ssize_t>(sizeof watched);
    ::_exit(reported ? 0 : 4);
}

class PrivateLog : public logtest::InTemporaryDirectory {};

TEST_F(PrivateLog, AnotherUserWatchingTheFolderReadsNothing) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to save and to watch as two other users";
    if (!logtest::UnprivilegedChildCanReach(directory())) {
        GTEST_SKIP() << "the unprivileged users cannot reach " << directory()
                     << ": set TMPDIR to a directory others may search";
    }
    ::chmod(directory().c_str(), 0755);
    logtest::GiveToUnprivilegedUser(directory());
    logtest::WriteBytes("lines.txt", logtest::kByteOrderMark + "secret|e|p\r\n");
    logtest::GiveToUnprivilegedUser("lines.txt");
    fs::permissions("lines.txt", fs::perms(0600));

    std::array<int, 2> ready{};
    std::array<int, 2> stop{};
    std::array<int, 2> report{};
    ASSERT_EQ(::pipe(ready.data()), 0);
    ASSERT_EQ(::pipe(stop.data()), 0);
    ASSERT_EQ(::pipe(report.data()), 0);
    const pid_t watcher = ::fork();
    ASSERT_GE(watcher, 0);
    if (watcher == 0) {
        // Only the test may hold the end whose closing stops the watcher.
        ::close(ready[0]);
        ::close(stop[1]);
        ::close(report[0]);
        Watch(directory(), ready[1], stop[0], report[1]);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    ::close(report[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the watcher could not watch the folder";

    const mode_t previousMask = ::umask(022);
    logtest::ChildSettings saver;
    saver.unprivileged = true;
    for (int i = 0; i < kSaves; ++i) {
        EXPECT_EQ(logtest::SaveLogInChild(u"secret " + std::u16string(2000, u'x'), saver).kind,
                  "saved");
    }
    // A save rewriting in place makes its backup beside the file: as private as the file.
    fs::create_hard_link("lines.txt", "other.txt");
    for (int i = 0; i < kSaves; ++i) {
        EXPECT_EQ(logtest::SaveLogInChild(u"secret " + std::u16string(2000, u'y'), saver).kind,
                  "saved");
    }
    ::umask(previousMask);

    ::close(stop[1]);
    Watched watched;
    const ssize_t got = ::read(report[0], &watched, sizeof watched);
    ::waitpid(watcher, nullptr, 0);
    ::close(ready[0]);
    ::close(report[0]);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof watched));
    EXPECT_EQ(watched.bytesRead, 0) << "from " << watched.opened << " files opened";
    EXPECT_EQ(logtest::PermissionBits("lines.txt"), 0600u);
}

}  // namespace
