// SPDX-License-Identifier: MIT
// The file errors' messages: the system's description as the error box expects it on
// every system, whatever each system puts at its end.

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "logfile/file_errors.h"
#include "text_helpers.h"

namespace logfile {
namespace {

using scoring::EFCreateError;
using scoring::testing::Visible;

// One row of the trimming table: the description as a system might give it, and the text that must
// be left once its end is trimmed.
struct TrimCase {
    // Becomes the last part of the test's name, so GoogleTest needs it unique in the table and
    // made of letters and digits, without spaces.
    const char* name;
    std::u16string description;
    std::u16string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TrimCase. Without it a failure would show the row as raw bytes.
void PrintTo(const TrimCase& c, std::ostream* out) { *out << c.name; }

class TrimSystemDescriptionTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimSystemDescriptionTest, RemovesTrailingBlanksBreaksAndPeriodsOnly) {
    const TrimCase& c = GetParam();
    EXPECT_EQ(Visible(TrimSystemDescription(c.description)), Visible(c.expected));
}

// Trimming works back from the end and stops at the first character that is neither a period nor
// at or below U+0020. "Disk full. .\t\r\n. " thus loses its last eight characters, while U+007F
// and U+00A0 lie above the limit and stay. In "File v1.2 is in use. Try again." only the final
// period goes, because the "n" before it ends the trimming.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, TrimSystemDescriptionTest,
    ::testing::Values(TrimCase{"PosixTextUnchanged", u"Permission denied", u"Permission denied"},
                      TrimCase{"WindowsPeriodAndCrLf", u"Access is denied.\r\n",
                               u"Access is denied"},
                      TrimCase{"PeriodsAndBlanksMixed", u"Disk full. .\t\r\n. ", u"Disk full"},
                      TrimCase{"ControlCharactersBelowSpaceGo", u"Gone\x01\x1F ", u"Gone"},
                      TrimCase{"DeleteCharacterStays", u"Gone\x7F", u"Gone\x7F"},
                      TrimCase{"NoBreakSpaceStays", u"Gone\u00A0", u"Gone\u00A0"},
                      TrimCase{"InnerPeriodsAndBlanksStay", u"File v1.2 is in use. Try again.",
                               u"File v1.2 is in use. Try again"},
                      TrimCase{"EllipsisGoesWhole", u"Wait...", u"Wait"},
                      TrimCase{"PersianTextStays", u"دسترسی ممکن نیست.\r\n", u"دسترسی ممکن نیست"},
                      TrimCase{"NothingButPeriodsAndBlanks", u". \r\n.", u""},
                      TrimCase{"Empty", u"", u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileCreateError, QuotesTheFullPathAndAddsTheTrimmedDescription) {
    // The description arrives with its period and line break, and the message must end without
    // either. The period after the quoted path belongs to the message itself.
    const EFCreateError error =
        FileCreateError(u"C:\\نتایج\\lines.txt", u"The process cannot access the file.\r\n");
    EXPECT_EQ(Visible(error.message()), Visible(u"Cannot create file \"C:\\نتایج\\lines.txt\". "
                                                u"The process cannot access the file"));
}

TEST(NoBackupError, SaysTheEarlierFileWasLeftAndWhy) {
    const EFCreateError error = NoBackupError(u"/home/علی/lines.txt", u"No space left on device\n");
    EXPECT_EQ(Visible(error.message()),
              Visible(u"Cannot create file \"/home/علی/lines.txt\". No backup of the earlier file "
                      u"could be made, so it was left as it was: No space left on device"));
}

TEST(BackupKeptError, NamesTheBackup) {
    EXPECT_EQ(
        Visible(BackupKeptError(u"C:\\نتایج\\.lines.txt.swim-points.0a1b2c3d.backup").message()),
        Visible(u"Stream write error. The earlier file is kept in "
                u"\"C:\\نتایج\\.lines.txt.swim-points.0a1b2c3d.backup\""));
}

// An empty third argument means that no backup is kept, so the message ends with the reason.
TEST(UnconfirmedSaveError, SaysTheNewFileIsInPlaceAndWhy) {
    EXPECT_EQ(
        Visible(
            UnconfirmedSaveError(u"/home/علی/lines.txt", u"Input/output error\n", u"").message()),
        Visible(u"Stream write error. The new file is in place in \"/home/علی/lines.txt\", "
                u"but the system did not confirm that it is on the disk: "
                u"Input/output error"));
}

// The description's own period is trimmed before the backup sentence is joined on with ". ", so
// exactly one period stands between them. Untrimmed, the text would read "error.. The earlier
// file".
TEST(UnconfirmedSaveError, NamesTheBackupWhereOneIsKept) {
    EXPECT_EQ(Visible(UnconfirmedSaveError(u"/home/علی/lines.txt", u"Input/output error.",
                                           u"/home/علی/.lines.txt.swim-points.0a1b2c3d.backup")
                          .message()),
              Visible(u"Stream write error. The new file is in place in \"/home/علی/lines.txt\", "
                      u"but the system did not confirm that it is on the disk: "
                      u"Input/output error. The earlier file is kept in "
                      u"\"/home/علی/.lines.txt.swim-points.0a1b2c3d.backup\""));
}

TEST(StreamWriteError, HasTheFixedMessage) {
    EXPECT_EQ(Visible(StreamWriteError().message()), "Stream write error");
}

}  // namespace
}  // namespace logfile
