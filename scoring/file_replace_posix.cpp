// SPDX-License-Identifier: MIT
#include "file_replace.h"

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include "file_errors.h"
#include "posix_backup.h"
#include "posix_file_rights.h"
#include "posix_paths.h"
#include "posix_save_signals.h"
#include "posix_save_target.h"
#include "posix_temporary_file.h"
#include "posix_writing.h"
#include "save_decision.h"
#include "utf8.h"

// POSIX: how a save goes. The system's calls are in the posix_* files; save_decision.h says
// which way, and why.
//
// Every save first opens "lines.txt" as a plain open would and takes a lock on it, so that
// no two saves ever write it at once; a save waits a few seconds for another to finish.
//
// - Replace: the new content goes to a temporary file beside the target, made readable by
//   its owner only and given the target's owner, group, ACL, attributes and mode before
//   any byte goes in; it is flushed to the disk and renamed over the target, and then the
//   folder is flushed so the new name survives a power loss.
// - Rewrite in place: the earlier content is first copied to a backup (posix_backup.h),
//   flushed; then the new bytes are written over the file from its start, without
//   truncating first so that no block the earlier bytes hold is given up, and only then is
//   the file cut to its new length and flushed, and the backup removed. A write that stops
//   short (disk full, quota, size limit) puts the earlier bytes back from the backup. A save
//   killed in between leaves the backup with the whole earlier content.
// - Write into: a device or a pipe takes the content as it comes, waiting for room a few
//   seconds at most.

namespace scoring {
namespace {

constexpr mode_t kOwnerOnly = 0600;
constexpr mode_t kLikeAnyNewFile = 0666;  // less the umask, or as a folder's default ACL says

std::string SystemDescription(int errorNumber) {
    return std::system_category().message(errorNumber);
}

TSaveTarget FactsOf(const SaveTarget& target) {
    TSaveTarget facts;
    facts.exists = target.exists;
    if (target.exists) {
        facts.isRegularFile = target.isRegularFile();
        facts.linkCount = target.status.st_nlink;
    }
    facts.folderLetsSaverReplace = FolderLetsUserRename(target);
    return facts;
}

// Makes the temporary file and gives it all the target has, before any content: what
// could be done goes into the facts.
void PrepareTemporaryFile(TemporaryFile& temporary, const SaveTarget& target,
                          TSaveTarget& facts) {
    RemoveStaleTemporaryFiles(target.folder, target.name);
    // Where there is no earlier file there is nothing private to keep: made as the file
    // itself would be.
    facts.temporaryFileMade = temporary.create(target.folder, target.name,
                                               target.exists ? kOwnerOnly : kLikeAnyNewFile);
    if (facts.temporaryFileMade && target.exists) {
        const RightsGiven given = GiveRightsOf(target.fd.get(), temporary.fd());
        facts.newFileKeepsOwner = given.owner;
        facts.newFileKeepsAttributes = given.attributes;
    }
}

// Makes the content the target's through the temporary file. False where the target
// exists and the disk or the quota filled up or the rename was refused (a file mounted
// over the name): a rewrite in place may still succeed.
template <class CreateError>
bool ReplaceByRename(TemporaryFile& temporary, const SaveTarget& target,
                     const FileContent& content, const CreateError& createError) {
    std::uint64_t written = 0;
    const int writeError = WriteContent(temporary.fd(), content, written);
    int renameError = 0;
    if (writeError == 0) {
        if (temporary.flush() != 0) throw StreamWriteError();
        renameError = temporary.renameOver(target.path);
        if (renameError == 0) {
            // The new content is in place; only its directory entry may not yet be on the disk.
            if (SyncDirectory(target.folder) != 0) throw StreamWriteError();
            return true;
        }
    }
    const bool outOfRoom = writeError == ENOSPC || writeError == EDQUOT;
    if (target.exists && (outOfRoom || renameError != 0)) {
        temporary.discard();
        return false;
    }
    if (renameError != 0) throw createError(renameError);
    throw StreamWriteError();
}

template <class CreateError>
void RewriteInPlace(SaveTarget& target, const FileContent& content,
                    const CreateError& createError) {
    if (!target.exists) {
        if (const int error = CreateSaveTarget(target); error != 0) throw createError(error);
    }
    const int fd = target.fd.get();
    // Where no copy can be made anywhere, the file is rewritten as a plain save would.
    Backup backup;
    const bool backedUp =
        !target.createdBySave &&
        backup.make(fd, static_cast<std::uint64_t>(target.status.st_size), target.folder,
                    target.name);
    std::uint64_t written = 0;
    if (RewriteFromStart(fd, content, written) == 0 && target.fd.close() == 0) {
        backup.remove();
        return;
    }
    if (backedUp && target.fd.isOpen()) backup.restoreInto(fd, written);
    throw StreamWriteError();
}

void WriteInto(SaveTarget& target, const FileContent& content) {
    std::uint64_t written = 0;
    if (WriteContent(target.fd.get(), content, written) != 0 || target.fd.close() != 0) {
        throw StreamWriteError();
    }
}

template <class CreateError>
void Save(SaveTarget& target, const FileContent& content, const CreateError& createError) {
    TSaveTarget facts = FactsOf(target);
    TemporaryFile temporary;
    if (ChooseSaveMethod(facts).method == SaveMethod::kReplace) {
        PrepareTemporaryFile(temporary, target, facts);
    }
    if (ChooseSaveMethod(facts).method == SaveMethod::kReplace) {
        facts.newFileTookContent = ReplaceByRename(temporary, target, content, createError);
        if (facts.newFileTookContent) return;
    }
    switch (ChooseSaveMethod(facts).method) {
        case SaveMethod::kWriteInto: WriteInto(target, content); return;
        case SaveMethod::kRewriteInPlace:
        case SaveMethod::kReplace: RewriteInPlace(target, content, createError); return;
    }
}

}  // namespace

void ReplaceFileContents(std::u16string_view fileName, const FileContent& content) {
    const std::string name = EncodeUtf8(fileName);
    const auto createError = [&name](int errorNumber) {
        const std::string shownPath = JoinPath(CurrentDirectory(), name);
        return FileCreateError(DecodeUtf8(shownPath),
                               DecodeUtf8(SystemDescription(errorNumber)));
    };

    SaveTarget target;
    if (const int error = OpenSaveTarget(name, target); error != 0) throw createError(error);
    const SaveSignalsHeldBack signalsHeldBack;
    try {
        Save(target, content, createError);
    } catch (...) {
        RemoveIfCreated(target);
        throw;
    }
    // Still open only where the new file was renamed over it: the earlier file, which gives
    // up its blocks as it closes, several milliseconds for a long log that the window need
    // not wait for. Its lock is no longer needed: the name leads to the new file now.
    CloseInBackground(std::move(target.fd));
}

}  // namespace scoring
