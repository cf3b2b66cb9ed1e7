// SPDX-License-Identifier: MIT
// Saves that succeed: the file byte for byte, and what becomes of an earlier file.

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "logfile/log_file.h"
#include "temporary_directory.h"

namespace {

namespace fs = std::filesystem;
using logtest::kByteOrderMark;
using logtest::PermissionBits;
using logtest::ReadBytes;
using logtest::TakeSnapshot;
using logtest::WriteBytes;
using logfile::SaveLog;

template <typename Text>
Text Repeat(const Text& piece, int times) {
    Text text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

struct FileBytesCase {
    const char* name;
    std::u16string log;
    std::string expectedAfterByteOrderMark;
};

void PrintTo(const FileBytesCase& c, std::ostream* out) { *out << c.name; }

class SaveLogBytes : public logtest::InTemporaryDirectory,
                     public ::testing::WithParamInterface<FileBytesCase> {};

TEST_P(SaveLogBytes, WritesTheByteOrderMarkAndTheLogAsHeld) {
    const FileBytesCase& c = GetParam();
    SaveLog(c.log);
    EXPECT_EQ(ReadBytes("lines.txt"), kByteOrderMark + c.expectedAfterByteOrderMark);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveLogBytes,
    ::testing::Values(
        FileBytesCase{"EmptyLog", u"", ""},
        FileBytesCase{"PersianWord", u"متر", "\xD9\x85\xD8\xAA\xD8\xB1"},
        FileBytesCase{"CrLfKeptAndNothingAdded", u"1000|e|p\r\n900|e|p", "1000|e|p\r\n900|e|p"},
        FileBytesCase{"HandTypedTextBetweenResultLines",
                      u"مسابقه\r\n1000|e|p\r\nnote: αβγ\r\n\r\n900||\r\n",
                      "\xD9\x85\xD8\xB3\xD8\xA7\xD8\xA8\xD9\x82\xD9\x87\r\n1000|e|p\r\n"
                      "note: \xCE\xB1\xCE\xB2\xCE\xB3\r\n\r\n900||\r\n"},
        FileBytesCase{"LoneLineFeedsKept", u"a\nb\rc", "a\nb\rc"},
        // The window's editor holds Enter as a paragraph separator, Shift+Enter as a line
        // separator: each is one line break in the file.
        FileBytesCase{"ParagraphSeparatorsAsCrLf", u"1000|e|p\u2029900|e|p\u2029",
                      "1000|e|p\r\n900|e|p\r\n"},
        FileBytesCase{"LineSeparatorAsCrLf", u"a\u2028b", "a\r\nb"},
        FileBytesCase{"SeparatorsBesideCrLf", u"\u2029\r\n\u2028\u2029", "\r\n\r\n\r\n\r\n"},
        FileBytesCase{"SeparatorsThroughALongLog", Repeat<std::u16string>(u"\u0645\u2029", 100'000),
                      Repeat<std::string>("\xD9\x85\r\n", 100'000)},
        FileBytesCase{"UnpairedHighSurrogate", std::u16string(u"a") + char16_t(0xD83C) + u"b",
                      "a\xEF\xBF\xBD"
                      "b"},
        FileBytesCase{"UnpairedLowSurrogateAtEnd", std::u16string(u"a") + char16_t(0xDFCA),
                      "a\xEF\xBF\xBD"},
        FileBytesCase{"SurrogatePair", u"\U0001F3CA", "\xF0\x9F\x8F\x8A"},
        FileBytesCase{"NulInsideTheLog", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        // Long logs are written in slices: a pair must come out whole wherever it falls,
        // and an unpaired half as U+FFFD. A period of three units puts one at every phase.
        FileBytesCase{"SurrogatePairsThroughALongLog",
                      Repeat<std::u16string>(u"\U0001F3CAa", 100'000),
                      Repeat<std::string>("\xF0\x9F\x8F\x8A"
                                          "a",
                                          100'000)},
        FileBytesCase{"UnpairedSurrogatesThroughALongLog",
                      Repeat(std::u16string(1, char16_t(0xD83C)) + u"bc", 100'000),
                      Repeat<std::string>("\xEF\xBF\xBD"
                                          "bc",
                                          100'000)}),
    [](const auto& info) { return std::string(info.param.name); });

class SaveLogFile : public logtest::InTemporaryDirectory {};

TEST_F(SaveLogFile, SavingTwiceReplacesAndNeverAppends) {
    SaveLog(u"1000|first|p\r\n1000|first|p\r\n");
    SaveLog(u"9|s|p\r\n");
    EXPECT_EQ(ReadBytes("lines.txt"), kByteOrderMark + "9|s|p\r\n");
}

TEST_F(SaveLogFile, LeavesNothingButTheFile) {
    WriteBytes("lines.txt", "earlier");
    SaveLog(u"x");
    const logtest::Snapshot snapshot = TakeSnapshot(directory());
    ASSERT_EQ(snapshot.size(), 1u);
    EXPECT_EQ(snapshot.begin()->first, "lines.txt");
}

// Descriptors this process holds on a file named "lines.txt" that no longer has a name.
int DescriptorsOfReplacedLogs() {
    int count = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code unreadable;  // the iterator's own descriptor, closed by now
        const std::string target = fs::read_symlink(entry.path(), unreadable).string();
        if (target.ends_with("/lines.txt (deleted)")) ++count;
    }
    return count;
}

// The earlier file gives up its blocks as it closes, which a save does on a thread of its
// own: it must still be closed, soon after the save.
TEST_F(SaveLogFile, ReplacedFileIsClosedSoonAfter) {
    WriteBytes("lines.txt", std::string(1 << 20, 'e'));
    SaveLog(u"x");
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (DescriptorsOfReplacedLogs() > 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(DescriptorsOfReplacedLogs(), 0);
    EXPECT_EQ(ReadBytes("lines.txt"), kByteOrderMark + "x");
}

TEST_F(SaveLogFile, ReplacedFileKeepsItsPermissionBits) {
    WriteBytes("lines.txt", "earlier");
    fs::permissions("lines.txt", fs::perms(0640));
    SaveLog(u"x");
    EXPECT_EQ(PermissionBits("lines.txt"), 0640u);
    EXPECT_EQ(ReadBytes("lines.txt"), kByteOrderMark + "x");
}

TEST_F(SaveLogFile, NewFileGetsTheUmaskAppliedToReadWriteForAll) {
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
        fs::remove("lines.txt");
        const mode_t previous = ::umask(mask);
        SaveLog(u"x");
        ::umask(previous);
        EXPECT_EQ(PermissionBits("lines.txt"), 0666u & ~mask) << "umask " << std::oct << mask;
    }
}

TEST_F(SaveLogFile, SymbolicLinkIsFollowedAndKept) {
    fs::create_directory("kept");
    WriteBytes("kept/results.txt", "earlier");
    fs::permissions("kept/results.txt", fs::perms(0604));
    fs::create_symlink("kept/results.txt", "lines.txt");

    SaveLog(u"x");

    ASSERT_TRUE(fs::is_symlink(fs::symlink_status("lines.txt")));
    EXPECT_EQ(fs::read_symlink("lines.txt"), "kept/results.txt");
    EXPECT_EQ(ReadBytes("kept/results.txt"), kByteOrderMark + "x");
    EXPECT_EQ(PermissionBits("kept/results.txt"), 0604u);
    EXPECT_EQ(TakeSnapshot(directory()).size(), 3u) << "a temporary file was left behind";
}

TEST_F(SaveLogFile, ChainOfLinksEndingNowhereCreatesTheFinalFile) {
    fs::create_directory("kept");
    fs::create_symlink("second", "lines.txt");
    fs::create_symlink(directory() / "kept/results.txt", "second");

    SaveLog(u"x");

    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("lines.txt")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("second")));
    EXPECT_EQ(ReadBytes("kept/results.txt"), kByteOrderMark + "x");
}

// No reader ever sees a half-written file: one that has the earlier file open keeps
// reading all of it, and the next one to open the name reads all of the new one.
TEST_F(SaveLogFile, ReaderOfTheEarlierFileSeesItWhole) {
    const std::string earlier = kByteOrderMark + std::string(100'000, 'e');
    WriteBytes("lines.txt", earlier);
    const int reader = ::open("lines.txt", O_RDONLY);
    ASSERT_GE(reader, 0);

    SaveLog(u"new");

    std::string seen(earlier.size() + 1, '\0');
    const ssize_t got = ::pread(reader, seen.data(), seen.size(), 0);
    ::close(reader);
    ASSERT_GE(got, 0);
    seen.resize(static_cast<std::size_t>(got));
    EXPECT_EQ(seen, earlier);
    EXPECT_EQ(ReadBytes("lines.txt"), kByteOrderMark + "new");
}

// A pipe (or a device) has no earlier content to keep and must stay what it is: the log
// is written into it.
TEST_F(SaveLogFile, PipeBehindTheNameIsWrittenIntoNotReplaced) {
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    fs::create_symlink("pipe", "lines.txt");
    const int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    SaveLog(u"1|e|p\r\n");

    std::string received(64, '\0');
    const ssize_t got = ::read(reader, received.data(), received.size());
    ::close(reader);
    ASSERT_GE(got, 0);
    received.resize(static_cast<std::size_t>(got));
    EXPECT_EQ(received, kByteOrderMark + "1|e|p\r\n");
    EXPECT_TRUE(fs::is_fifo(fs::status("pipe")));
}

}  // namespace
