// SPDX-License-Identifier: MIT
#include "logfile/log_file.h"

#include <string>

#include <windows.h>

#include "logfile/file_errors.h"
#include "logfile/save_decision.h"
#include "backup.h"
#include "handle.h"
#include "opened_target.h"
#include "paths.h"
#include "temporary_file.h"
#include "writing.h"

// How a save goes on Windows. The system's calls are in this folder's other files;
// logfile/save_decision.h says which way, and why.
//
// Every save first removes what killed saves left beside "lines.txt", then opens it sharing
// nothing, so that no two saves ever write it at once and no reader sees it half-written; a
// save waits a few seconds for a program that holds it.
//
// - Replace: the new content goes to a temporary file beside the target; where that file
//   has the target's owner it takes the target's attributes, is flushed to the disk and
//   replaces the target (ReplaceFileW, which carries the access list and streams over). The
//   earlier file goes to a backup name on the way and is deleted once the new file has the
//   name, so that a replace cut short leaves it whole under one name or the other.
// - Rewrite in place: the earlier content is first copied to a backup (backup.h),
//   flushed; then the new bytes are written over the file from its start, and only then is
//   the file cut to its new length and flushed, and the backup removed. A write that stops
//   short puts the whole earlier content back from the backup. A save killed in between
//   leaves the backup. Where no disk takes a backup, the save writes nothing.
// - Write into: a device takes the content as it comes.

namespace logfile {
namespace {

constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::u16string SystemDescription(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    if (length == 0) return Utf16(L"System error " + std::to_wstring(error));
    std::u16string description = Utf16(std::wstring_view(buffer, length));
    ::LocalFree(buffer);
    return description;
}

bool IsOutOfRoom(DWORD error) {
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

class Saver {
public:
    Saver(std::u16string_view fileName, const FileContent& content)
        : name_(Wide(fileName)), content_(content) {}

    void save() {
        RemoveStaleTemporaryFiles(L"", name_);
        OpenedTarget target;
        if (const DWORD error = OpenSaveTarget(name_, target); error != ERROR_SUCCESS) {
            throw createError(error);
        }
        // Windows refuses to open a read-only file for writing; Wine run by root opens it,
        // so the attribute is checked here as well.
        if (target.isReadOnly) throw createError(ERROR_ACCESS_DENIED);
        SaveFacts& facts = target.facts;
        TemporaryFile temporary;
        if (ChooseSaveMethod(facts) == SaveMethod::kReplace) {
            prepareTemporaryFile(temporary, target);
        }
        if (ChooseSaveMethod(facts) == SaveMethod::kReplace) {
            facts.newFileTookContent = replaceByRename(temporary, target);
            if (facts.newFileTookContent) return;
        }
        switch (ChooseSaveMethod(facts)) {
            case SaveMethod::kWriteInto:
                writeInto(target);
                return;
            case SaveMethod::kRewriteInPlace:
            case SaveMethod::kReplace:
                rewriteInPlace(target);
                return;
        }
    }

private:
    scoring::EFCreateError createError(DWORD error) const {
        return FileCreateError(Utf16(FullPathOf(name_)), SystemDescription(error));
    }

    // Makes the temporary file and finds out by trying whether it keeps all a rewrite
    // keeps: the facts say what could be done.
    static void prepareTemporaryFile(TemporaryFile& temporary, OpenedTarget& target) {
        SaveFacts& facts = target.facts;
        facts.temporaryFileMade = temporary.create(L"", target.name);
        if (!facts.temporaryFileMade || !facts.exists) return;
        // New files get the token's default owner (the user, or the Administrators group
        // for an elevated one), or what the folder gives them: only the file knows.
        facts.newFileKeepsOwner = SameOwner(target.file.get(), temporary.get());
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = target.attributes & kKeptAttributes;  // 0 would change nothing
        facts.newFileKeepsAttributes = (target.attributes & kKeptAttributes) == 0 ||
                                       ::SetFileInformationByHandle(temporary.get(), FileBasicInfo,
                                                                    &basic, sizeof basic) != FALSE;
    }

    // Makes the content the target's through the temporary file. False where the target
    // exists and the disk filled up: a rewrite in place may still succeed.
    bool replaceByRename(TemporaryFile& temporary, OpenedTarget& target) {
        if (!WriteContent(temporary.get(), content_)) {
            const DWORD error = ::GetLastError();
            if (target.facts.exists && IsOutOfRoom(error)) {
                temporary.discard();
                return false;
            }
            throw StreamWriteError();
        }
        if (!temporary.flush()) throw StreamWriteError();
        if (!target.facts.exists) {
            moveIntoPlace(temporary);
            return true;
        }
        // ReplaceFileW opens both by name, and may share them with no one.
        temporary.close();
        target.file.close();
        replace(temporary);
        return true;
    }

    // Open as it is, so that no other save takes it for a killed one's: it shares deleting.
    void moveIntoPlace(TemporaryFile& temporary) {
        const DWORD error = WhileHeldElsewhere([&]() -> DWORD {
            return ::MoveFileExW(temporary.path().c_str(), name_.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE
                       ? ERROR_SUCCESS
                       : ::GetLastError();
        });
        if (error != ERROR_SUCCESS) throw createError(error);
        temporary.keep();
    }

    void replace(TemporaryFile& temporary) {
        const std::wstring backup = UnusedBackupName(L"", name_);
        const DWORD error = WhileHeldElsewhere([&]() -> DWORD {
            return ::ReplaceFileW(name_.c_str(), temporary.path().c_str(), backup.c_str(), 0,
                                  nullptr, nullptr) != FALSE
                       ? ERROR_SUCCESS
                       : ::GetLastError();
        });
        if (error == ERROR_SUCCESS) {
            temporary.keep();
            ::DeleteFileW(backup.c_str());
            return;
        }
        if (::GetFileAttributesW(name_.c_str()) == INVALID_FILE_ATTRIBUTES &&
            ::GetFileAttributesW(backup.c_str()) != INVALID_FILE_ATTRIBUTES &&
            ::MoveFileExW(backup.c_str(), name_.c_str(), MOVEFILE_WRITE_THROUGH) == FALSE) {
            // The earlier file has the backup name and cannot have its own back.
            throw BackupKeptError(Utf16(FullPathOf(backup)));
        }
        throw createError(error);
    }

    void writeInto(OpenedTarget& target) {
        if (!WriteContent(target.file.get(), content_) || !target.file.close()) {
            throw StreamWriteError();
        }
    }

    // Writes over the earlier bytes from the start and cuts the file to the new length
    // only when all of it is in.
    void rewriteInPlace(OpenedTarget& target) {
        if (!target.file.isOpen()) createDirectly(target);
        HANDLE file = target.file.get();
        Backup backup;
        std::uint64_t length = 0;
        const bool hasEarlierBytes = !target.createdBySave && LengthOf(file, length) && length > 0;
        if (hasEarlierBytes && !backup.make(file, L"", name_)) {
            throw NoBackupError(Utf16(FullPathOf(name_)), SystemDescription(::GetLastError()));
        }
        if (SeekTo(file, 0) && WriteContent(file, content_) && ::SetEndOfFile(file) != FALSE &&
            ::FlushFileBuffers(file) != FALSE) {
            backup.remove();
            target.file.close();  // reports nothing on a flushed file
            return;
        }
        if (!hasEarlierBytes) {
            // It was empty, or new: it is again.
            if (target.createdBySave && !target.facts.exists) {
                target.file.close();
                ::DeleteFileW(name_.c_str());
            } else if (SeekTo(file, 0)) {
                ::SetEndOfFile(file);
            }
            throw StreamWriteError();
        }
        if (!backup.restoreInto(file)) throw BackupKeptError(Utf16(FullPathOf(backup.path())));
        throw StreamWriteError();
    }

    // No temporary file could be made where "lines.txt" itself may be: it is made
    // directly, and taken away again if writing stops short.
    void createDirectly(OpenedTarget& target) {
        target.file = Handle(::CreateFileW(name_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!target.file.isOpen()) throw createError(::GetLastError());
        target.createdBySave = true;
    }

    std::wstring name_;
    const FileContent& content_;
};

}  // namespace

void SaveLog(std::u16string_view log) {
    const FileContent content = LogFileContent(log);
    Saver(kLogFileName, content).save();
}

}  // namespace logfile
