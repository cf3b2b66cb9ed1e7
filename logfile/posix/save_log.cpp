// SPDX-License-Identifier: MIT
#include "logfile/log_file.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include "logfile/file_errors.h"
#include "logfile/save_decision.h"
#include "scoring/utf8.h"
#include "backup.h"
#include "file_rights.h"
#include "opened_target.h"
#include "paths.h"
#include "save_signals.h"
#include "temporary_file.h"
#include "writing.h"

// How a save goes on Linux. The system's calls are in this folder's other files;
// logfile/save_decision.h says which way, and why.
//
// Every save first opens "lines.txt" as a plain open would and takes a lock on it, so that
// no two saves ever write it at once; a save waits a few seconds for another to finish.
//
// - Replace: the new content goes to a temporary file beside the target, made readable by
//   its owner only and given the target's owner, group, ACL, attributes and mode before
//   any byte goes in; it is flushed to the disk and renamed over the target, and then the
//   folder is flushed so the new name survives a power loss.
// - Rewrite in place: the earlier content is first copied to a backup on a disk
//   (backup.h), flushed; where no place can take one, the save refuses before it
//   writes a byte. Then the new bytes are written over the file from its start, without
//   truncating first so that no block the earlier bytes hold is given up, and only then is
//   the file cut to its new length and flushed, and the backup removed. A write or flush
//   that fails (disk full, quota, size limit, a failing disk) puts the whole earlier file
//   back from the backup, flushed, before the backup goes; where even that fails, the
//   backup stays and the error names it. A save killed in between leaves the backup.
// - Once the new content is in place, a later step that fails (the folder's flush after the
//   rename, the closing after the rewrite) is reported as such: the error says the new file
//   is in place, and a backup stays.
// - Write into: a device or a pipe takes the content as it comes, waiting for room a few
//   seconds at most.

namespace logfile {
namespace {

constexpr mode_t kLikeAnyNewFile = 0666;  // less the umask, or as a folder's default ACL says

std::string SystemDescription(int errorNumber) {
    return std::system_category().message(errorNumber);
}

// How a failure is told, with the path the user knows ("lines.txt" in the working folder).
class SaveErrors {
public:
    explicit SaveErrors(const std::string& name) : name_(name) {}

    scoring::EFCreateError create(int errorNumber) const {
        return FileCreateError(shownPath(), scoring::DecodeUtf8(SystemDescription(errorNumber)));
    }
    scoring::EFCreateError noBackup(int errorNumber) const {
        return NoBackupError(shownPath(), scoring::DecodeUtf8(SystemDescription(errorNumber)));
    }
    scoring::EWriteError unconfirmed(int errorNumber, const std::string& backupPath = {}) const {
        return UnconfirmedSaveError(shownPath(),
                                    scoring::DecodeUtf8(SystemDescription(errorNumber)),
                                    scoring::DecodeUtf8(backupPath));
    }

private:
    std::u16string shownPath() const {
        return scoring::DecodeUtf8(JoinPath(CurrentDirectory(), name_));
    }

    const std::string& name_;
};

SaveFacts FactsOf(const OpenedTarget& target) {
    SaveFacts facts;
    facts.exists = target.exists;
    if (target.exists) {
        facts.isRegularFile = target.isRegularFile();
        facts.linkCount = target.status.st_nlink;
    }
    facts.folderLetsSaverReplace = FolderLetsUserRename(target);
    return facts;
}

// Whether a temporary file that could not be made says the folder takes no new file (a
// rewrite in place may still save), or only that this save could not try (no descriptor
// or memory left, a failing disk): then the save fails, as any save would, and never
// changes its method for that.
bool FolderTakesNoNewFile(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOSPC:
        case EDQUOT:
        case ENAMETOOLONG:
        case EEXIST:
            return true;
        default:
            return false;
    }
}

// Makes the temporary file and gives it all the target has, before any content: what
// could be done goes into the facts.
void PrepareTemporaryFile(TemporaryFile& temporary, const OpenedTarget& target, SaveFacts& facts,
                          const SaveErrors& errors) {
    // Where there is no earlier file there is nothing private to keep: made as the file
    // itself would be.
    facts.temporaryFileMade =
        temporary.create(target.folder, target.name, target.exists ? kOwnerOnly : kLikeAnyNewFile);
    if (!facts.temporaryFileMade && !FolderTakesNoNewFile(errno)) throw errors.create(errno);
    if (facts.temporaryFileMade && target.exists) {
        const RightsGiven given = GiveRightsOf(target.fd.get(), temporary.fd());
        facts.newFileKeepsOwner = given.owner;
        facts.newFileKeepsAttributes = given.attributes;
    }
}

// Makes the content the target's through the temporary file. False where the target
// exists and the disk or the quota filled up or the rename was refused (a file mounted
// over the name): a rewrite in place may still succeed.
bool ReplaceByRename(TemporaryFile& temporary, const OpenedTarget& target,
                     const FileContent& content, const SaveErrors& errors) {
    std::uint64_t written = 0;
    const int writeError = WriteContent(temporary.fd(), content, written);
    int renameError = 0;
    if (writeError == 0) {
        if (temporary.flush() != 0) throw StreamWriteError();
        renameError = temporary.renameOver(target.path);
        if (renameError == 0) {
            // The new content is in place; only its directory entry may not yet be on the disk.
            if (const int error = SyncDirectory(target.folder, temporary.fd()); error != 0) {
                throw errors.unconfirmed(error);
            }
            return true;
        }
    }
    const bool outOfRoom = writeError == ENOSPC || writeError == EDQUOT;
    if (target.exists && (outOfRoom || renameError != 0)) {
        temporary.discard();
        return false;
    }
    if (renameError != 0) throw errors.create(renameError);
    throw StreamWriteError();
}

void RewriteInPlace(OpenedTarget& target, const FileContent& content, const SaveErrors& errors) {
    if (!target.exists) {
        if (const int error = CreateSaveTarget(target); error != 0) throw errors.create(error);
    }
    const int fd = target.fd.get();
    // Never a byte over the earlier file before a whole copy of it is on a disk.
    Backup backup;
    const bool backedUp = !target.createdBySave;
    if (backedUp) {
        const int error = backup.make(fd, static_cast<std::uint64_t>(target.status.st_size),
                                      target.folder, target.name);
        if (error != 0) throw errors.noBackup(error);
    }
    std::uint64_t written = 0;
    if (RewriteFromStart(fd, content, written) == 0) {
        // Written and flushed: the new content is in place, whatever closing reports.
        target.createdBySave = false;
        if (target.fd.close() != 0) {
            const int error = errno;
            backup.keep();
            throw errors.unconfirmed(error, backedUp ? backup.path() : std::string());
        }
        backup.remove();
        return;
    }
    if (backedUp && !backup.restoreInto(fd, written)) {
        throw BackupKeptError(scoring::DecodeUtf8(backup.path()));
    }
    throw StreamWriteError();
}

void WriteInto(OpenedTarget& target, const FileContent& content) {
    std::uint64_t written = 0;
    if (WriteContent(target.fd.get(), content, written) != 0 || target.fd.close() != 0) {
        throw StreamWriteError();
    }
}

void Save(OpenedTarget& target, const FileContent& content, const SaveErrors& errors) {
    SaveFacts facts = FactsOf(target);
    // Whatever way this save goes, what killed saves left beside the file goes first.
    if (!target.exists || target.isRegularFile()) {
        RemoveStaleTemporaryFiles(target.folder, target.name);
    }
    TemporaryFile temporary;
    if (ChooseSaveMethod(facts) == SaveMethod::kReplace) {
        PrepareTemporaryFile(temporary, target, facts, errors);
    }
    if (ChooseSaveMethod(facts) == SaveMethod::kReplace) {
        facts.newFileTookContent = ReplaceByRename(temporary, target, content, errors);
        if (facts.newFileTookContent) return;
    }
    switch (ChooseSaveMethod(facts)) {
        case SaveMethod::kWriteInto:
            WriteInto(target, content);
            return;
        case SaveMethod::kRewriteInPlace:
        case SaveMethod::kReplace:
            RewriteInPlace(target, content, errors);
            return;
    }
}

}  // namespace

void SaveLog(std::u16string_view log) {
    const FileContent content = LogFileContent(log);
    const std::string name = scoring::EncodeUtf8(kLogFileName);
    const SaveErrors errors(name);

    OpenedTarget target;
    if (const int error = OpenSaveTarget(name, target); error != 0) throw errors.create(error);
    const SaveSignalsHeldBack signalsHeldBack;
    try {
        Save(target, content, errors);
    } catch (...) {
        RemoveIfCreated(target);
        throw;
    }
    // Still open only where the new file was renamed over it: the earlier file, which gives
    // up its blocks as it closes, several milliseconds for a long log that the window need
    // not wait for. Its lock is no longer needed: the name leads to the new file now.
    CloseInBackground(std::move(target.fd));
}

}  // namespace logfile
