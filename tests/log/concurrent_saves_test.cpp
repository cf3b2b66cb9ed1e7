// SPDX-License-Identifier: MIT
// Saves of one "lines.txt" never write at the same time: a second save waits for the
// first (the last one wins, whole), and gives up with the system's reason where the file
// stays locked for more than a few seconds. Both ways a save goes are tried: a plain file
// is replaced, one with a second name is rewritten in place.

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_process.h"
#include "temporary_directory.h"

namespace {

namespace fs = std::filesystem;
using logtest::ReadBytes;
using logtest::WriteBytes;
using logtest::kByteOrderMark;
using logtest::LogOf;
using Clock = std::chrono::steady_clock;

// A mixed file shows within the first rounds where saves are not kept apart; the bound keeps
// the emulated builds' runs short.
constexpr auto kRoundsLastAtMost = std::chrono::seconds(6);
constexpr int kMostRounds = 60;

std::u16string AsText(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

// Another instance that locks "lines.txt" as a save does and holds it for `time`; returns
// once the lock is held.
pid_t HoldLockOfLinesTxt(std::chrono::milliseconds time) {
    std::array<int, 2> ready{};
    if (::pipe(ready.data()) != 0) return -1;
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = ::open("lines.txt", O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        if (::write(ready[1], "l", 1) != 1) ::_exit(1);
        std::this_thread::sleep_for(time);
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool locked = holder > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    return locked ? holder : -1;
}

struct WayCase {
    const char* name;
    bool secondName;  // a hard link: the save rewrites in place
};

void PrintTo(const WayCase& c, std::ostream* out) { *out << c.name; }

class OneSaveAtATime : public logtest::InTemporaryDirectory,
                       public ::testing::WithParamInterface<WayCase> {
protected:
    void SetUp() override {
        InTemporaryDirectory::SetUp();
        WriteBytes("lines.txt", earlier_);
        if (GetParam().secondName) fs::create_hard_link("lines.txt", "other.txt");
    }

    const std::string earlier_ = kByteOrderMark + LogOf("850|earlier|p\r\n", 1000);
};

TEST_P(OneSaveAtATime, TwoInstancesSavingAtOnceLeaveOneWholeLog) {
    const std::string first = LogOf("1000|first instance|a\r\n", 400'000);
    const std::string second = LogOf("900|second|b\r\n", 300'000);
    const std::u16string firstText = AsText(first);
    const std::u16string secondText = AsText(second);
    const auto start = Clock::now();
    for (int round = 0; round < kMostRounds && Clock::now() - start < kRoundsLastAtMost; ++round) {
        const logtest::RunningSave a = logtest::StartSaveInChild(firstText, {});
        const logtest::RunningSave b = logtest::StartSaveInChild(secondText, {});
        EXPECT_EQ(logtest::WaitForSave(a).kind, "saved");
        EXPECT_EQ(logtest::WaitForSave(b).kind, "saved");

        const std::string saved = ReadBytes("lines.txt");
        const bool whole = saved == kByteOrderMark + first || saved == kByteOrderMark + second;
        ASSERT_TRUE(whole) << "round " << round << ": a file of " << saved.size()
                           << " bytes that is neither save's log";
        if (GetParam().secondName) {
            ASSERT_EQ(ReadBytes("other.txt"), saved);
        }
    }
}

TEST_P(OneSaveAtATime, SaveWaitsWhileAnotherHoldsTheFile) {
    const pid_t holder = HoldLockOfLinesTxt(std::chrono::milliseconds(1500));
    ASSERT_GT(holder, 0);

    const logtest::RunningSave save = logtest::StartSaveInChild(u"1|e|p\r\n", {});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const std::string whileHeld = ReadBytes("lines.txt");
    const logtest::SaveOutcome outcome = logtest::WaitForSave(save);
    ::waitpid(holder, nullptr, 0);

    EXPECT_EQ(whileHeld, earlier_) << "the save wrote while another held the file";
    EXPECT_EQ(outcome.kind, "saved");
    EXPECT_EQ(ReadBytes("lines.txt"), kByteOrderMark + "1|e|p\r\n");
}

TEST_P(OneSaveAtATime, SaveGivesUpWhenTheFileStaysLocked) {
    const pid_t holder = HoldLockOfLinesTxt(std::chrono::seconds(20));
    ASSERT_GT(holder, 0);
    const logtest::Snapshot before = logtest::TakeSnapshot(directory());

    const logtest::SaveOutcome outcome = logtest::SaveLogInChild(u"1|e|p\r\n", {});
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);

    EXPECT_EQ(outcome.kind, "EFCreateError");
    EXPECT_EQ(outcome.message, u"Cannot create file \"" + (directory() / "lines.txt").u16string() +
                                   u"\". Resource temporarily unavailable");
    EXPECT_EQ(logtest::TakeSnapshot(directory()), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, OneSaveAtATime,
                         ::testing::Values(WayCase{"Replaced", false},
                                           WayCase{"RewrittenInPlace", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
