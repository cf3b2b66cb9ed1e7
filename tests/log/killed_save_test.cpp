// SPDX-License-Identifier: MIT
// A save killed at any moment (SIGKILL, or SIGTERM as at logout) leaves "lines.txt" whole,
// earlier or new, or else a backup beside it that holds the whole earlier log. Each case
// times one save, then kills saves at random moments within that time, round after round.

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>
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

// Most kills that land mid-save are seen within a few rounds; the bound keeps the emulated
// builds' runs short.
constexpr auto kRoundsLastAtMost = std::chrono::seconds(8);
constexpr int kMostRounds = 80;

struct KillCase {
    const char* name;
    bool secondName;  // a hard link: the save rewrites in place
    int signal;
};

void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

class KilledSave : public logtest::InTemporaryDirectory,
                   public ::testing::WithParamInterface<KillCase> {
protected:
    // Everything in the folder but the log's own names, removed; returns whether one of
    // them held exactly `earlier`.
    bool ClearAsideLookingFor(const std::string& earlier) {
        bool found = false;
        for (const auto& entry : fs::directory_iterator(directory())) {
            const std::string name = entry.path().filename().string();
            if (name == "lines.txt" || name == "other.txt") continue;
            if (entry.is_regular_file() && ReadBytes(entry.path()) == earlier) found = true;
            fs::remove(entry.path());
        }
        return found;
    }
};

TEST_P(KilledSave, LeavesAWholeLogOrABackupOfTheEarlierOne) {
    const KillCase& c = GetParam();
    // The new log is shorter: a rewrite cut short shows as new bytes, then earlier ones.
    const std::string earlier = kByteOrderMark + LogOf("850|earlier swim|p\r\n", 400'000);
    const std::string newLog = LogOf("1000|new|p\r\n", 500'000);
    const std::u16string newText(newLog.begin(), newLog.end());
    WriteBytes("lines.txt", earlier);
    if (c.secondName) fs::create_hard_link("lines.txt", "other.txt");

    const auto timed = Clock::now();
    ASSERT_EQ(logtest::SaveLogInChild(newText, {}).kind, "saved");
    const auto saveTakes =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - timed);

    std::minstd_rand random(20240917);
    std::uniform_int_distribution<std::int64_t> moment(0, saveTakes.count());
    int killedBeforeTheEnd = 0;
    const auto start = Clock::now();
    for (int round = 0; round < kMostRounds && Clock::now() - start < kRoundsLastAtMost; ++round) {
        WriteBytes("lines.txt", earlier);
        const logtest::RunningSave save = logtest::StartSaveInChild(newText, {});
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(save.child, c.signal);
        const logtest::SaveOutcome outcome = logtest::WaitForSave(save);
        if (outcome.kind != "saved") ++killedBeforeTheEnd;

        const std::string left = ReadBytes("lines.txt");
        const bool backupHoldsEarlier = ClearAsideLookingFor(earlier);
        const bool whole = left == earlier || left == kByteOrderMark + newLog;
        ASSERT_TRUE(whole || backupHoldsEarlier)
            << "round " << round << " (" << outcome.kind << "): lines.txt of " << left.size()
            << " bytes is neither log whole, and no backup holds the earlier one";
        if (c.secondName) {
            ASSERT_EQ(ReadBytes("other.txt"), left);
        }
    }
    std::cout << killedBeforeTheEnd << " saves killed before they ended\n";
    EXPECT_GT(killedBeforeTheEnd, 0) << "every kill came after its save ended: nothing was tried";
}

INSTANTIATE_TEST_SUITE_P(Kills, KilledSave,
                         ::testing::Values(KillCase{"ReplaceBySigkill", false, SIGKILL},
                                           KillCase{"ReplaceBySigterm", false, SIGTERM},
                                           KillCase{"RewriteInPlaceBySigkill", true, SIGKILL},
                                           KillCase{"RewriteInPlaceBySigterm", true, SIGTERM}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
