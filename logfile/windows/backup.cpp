// SPDX-License-Identifier: MIT
#include "backup.h"

#include "paths.h"
#include "writing.h"

namespace logfile {
namespace {

// The program's folder in the user's local application data, made if need be; empty where
// there is none.
std::wstring LocalDataFolder() {
    const std::wstring base = EnvironmentVariable(L"LOCALAPPDATA");
    if (base.empty()) return {};
    std::wstring folder = JoinPath(base, L"swim-points");
    if (::CreateDirectoryW(folder.c_str(), nullptr) == FALSE &&
        ::GetLastError() != ERROR_ALREADY_EXISTS) {
        return {};
    }
    return folder;
}

}  // namespace

bool Backup::make(HANDLE file, const std::wstring& folder, const std::wstring& targetName) {
    if (!LengthOf(file, length_)) return false;
    if (makeIn(file, folder, targetName)) return true;
    DWORD error = ::GetLastError();
    for (const std::wstring& elsewhere : {LocalDataFolder(), TemporaryFolder()}) {
        if (elsewhere.empty()) continue;
        RemoveStaleTemporaryFiles(elsewhere, targetName);
        if (makeIn(file, elsewhere, targetName)) return true;
        error = ::GetLastError();
    }
    ::SetLastError(error);
    return false;
}

bool Backup::makeIn(HANDLE file, const std::wstring& folder, const std::wstring& targetName) {
    if (!onDisk_.create(folder, targetName)) return false;
    // A copy that is not whole never takes the backup name: a killed save leaves a
    // temporary file, which the next save removes.
    if (CopyBytes(file, onDisk_.get(), length_) && onDisk_.flush() && onDisk_.renameToBackup()) {
        made_ = true;
        return true;
    }
    const DWORD error = ::GetLastError();
    onDisk_.discard();
    ::SetLastError(error);
    return false;
}

bool Backup::restoreInto(HANDLE file) {
    // All of it, not only what the rewrite reached: a rewrite may have cut the file.
    const bool back = CopyBytes(onDisk_.get(), file, length_) && ::SetEndOfFile(file) != FALSE &&
                      ::FlushFileBuffers(file) != FALSE;
    if (back) remove();
    return back;
}

void Backup::remove() {
    if (!made_) return;
    made_ = false;
    const std::wstring backup = onDisk_.path();
    onDisk_.discard();  // kept since it has its backup name: deleted by name here
    ::DeleteFileW(backup.c_str());
}

}  // namespace logfile
