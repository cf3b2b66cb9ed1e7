// SPDX-License-Identifier: MIT
#include "posix_file_lock.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <sys/file.h>

namespace scoring {
namespace {

// Long enough for another save of a large log to finish, short enough that a window whose
// save waits for a file someone keeps locked answers again soon.
constexpr auto kLongestWait = std::chrono::seconds(5);
constexpr auto kPause = std::chrono::milliseconds(10);

}  // namespace

LockOutcome LockForSave(int fd) {
    const auto giveUp = std::chrono::steady_clock::now() + kLongestWait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockOutcome::kLocked;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return LockOutcome::kNoLocksHere;  // ENOLCK, EINVAL, ENOSYS
        if (std::chrono::steady_clock::now() >= giveUp) return LockOutcome::kTimedOut;
        std::this_thread::sleep_for(kPause);
    }
}

}  // namespace scoring
