// SPDX-License-Identifier: MIT
#include "temporary_file.h"

#include <chrono>
#include <random>
#include <string_view>
#include <vector>

#include "paths.h"

namespace logfile {
namespace {

constexpr int kNameAttempts = 100;
constexpr std::wstring_view kNameMark = L".swim-points.";
constexpr std::wstring_view kNameCharacters = L"0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kNameRandomLength = 8;
constexpr std::wstring_view kTemporaryEnd = L".tmp";
constexpr std::wstring_view kBackupEnd = L".backup";

std::wstring NameStart(const std::wstring& targetName) {
    return L"." + targetName + std::wstring(kNameMark);
}

// Names need only differ, not be secret (CREATE_NEW refuses any that exists), and this
// source cannot throw where a system one could.
class RandomNames {
public:
    RandomNames()
        : source_(static_cast<std::minstd_rand::result_type>(
              std::chrono::steady_clock::now().time_since_epoch().count() ^
              ::GetCurrentProcessId())) {}

    std::wstring next(const std::wstring& folder, const std::wstring& targetName,
                      std::wstring_view end) {
        std::uniform_int_distribution<std::size_t> pick(0, kNameCharacters.size() - 1);
        std::wstring name = NameStart(targetName);
        for (std::size_t i = 0; i < kNameRandomLength; ++i) {
            name += kNameCharacters[pick(source_)];
        }
        name += end;
        return JoinPath(folder, name);
    }

private:
    std::minstd_rand source_;
};

bool IsRandomPart(std::wstring_view part) {
    return part.size() == kNameRandomLength &&
           part.find_first_not_of(kNameCharacters) == std::wstring_view::npos;
}

// ".<name>.swim-points.<8>.tmp", or, where `withEarlierNames`, ".<name>.<8>.tmp" as
// earlier versions named them.
bool IsTemporaryName(std::wstring_view entry, const std::wstring& targetName,
                     bool withEarlierNames) {
    const std::wstring start = L"." + targetName + L".";
    if (entry.size() <= start.size() + kTemporaryEnd.size()) return false;
    // Windows compares names without case: so does the sweep.
    if (::CompareStringOrdinal(entry.data(), static_cast<int>(start.size()), start.data(),
                               static_cast<int>(start.size()), TRUE) != CSTR_EQUAL ||
        !entry.ends_with(kTemporaryEnd)) {
        return false;
    }
    entry.remove_prefix(start.size());
    entry.remove_suffix(kTemporaryEnd.size());
    const std::wstring_view mark = kNameMark.substr(1);  // "swim-points."
    if (entry.starts_with(mark)) {
        entry.remove_prefix(mark.size());
    } else if (!withEarlierNames) {
        return false;
    }
    return IsRandomPart(entry);
}

// Deletes the file only where this handle is the only one open: opening without sharing
// fails while any other handle, of any process, has it open.
void DeleteIfNoOneHasItOpen(const std::wstring& path) {
    const Handle file(::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file.isOpen()) return;
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(file.get(), &information) == FALSE ||
        (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                                         FILE_ATTRIBUTE_READONLY)) != 0) {
        return;
    }
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition, sizeof disposition);
}

}  // namespace

bool TemporaryFile::create(const std::wstring& folder, const std::wstring& targetName) {
    RandomNames names;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        path_ = names.next(folder, targetName, kTemporaryEnd);
        // Read and write: a backup is read back; READ_CONTROL: its owner is compared.
        file_ = Handle(::CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL,
                                     FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                     nullptr));
        if (file_.isOpen()) {
            created_ = true;
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return false;
}

bool TemporaryFile::renameToBackup() {
    const std::wstring backup =
        path_.substr(0, path_.size() - kTemporaryEnd.size()) + std::wstring(kBackupEnd);
    // It is open and shares deleting: the name can go while the handle stays.
    if (::MoveFileExW(path_.c_str(), backup.c_str(), MOVEFILE_WRITE_THROUGH) == FALSE) return false;
    path_ = backup;
    kept_ = true;
    return true;
}

void TemporaryFile::discard() {
    if (file_.isOpen()) file_.close();
    if (created_ && !kept_) ::DeleteFileW(path_.c_str());
    created_ = false;
}

std::wstring UnusedBackupName(const std::wstring& folder, const std::wstring& targetName) {
    RandomNames names;
    std::wstring name = names.next(folder, targetName, kBackupEnd);
    for (int attempt = 1;
         attempt < kNameAttempts && ::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
         ++attempt) {
        name = names.next(folder, targetName, kBackupEnd);
    }
    return name;
}

void RemoveStaleTemporaryFiles(const std::wstring& folder, const std::wstring& targetName) {
    const std::wstring pattern = JoinPath(folder, L"." + targetName + L".*.tmp");
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    // An earlier version's replace moved the earlier file to such a name on its way: while
    // the target is missing, one may be its only copy.
    const bool withEarlierNames =
        ::GetFileAttributesW(JoinPath(folder, targetName).c_str()) != INVALID_FILE_ATTRIBUTES;
    std::vector<std::wstring> stale;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
            IsTemporaryName(found.cFileName, targetName, withEarlierNames)) {
            stale.push_back(JoinPath(folder, found.cFileName));
        }
    } while (::FindNextFileW(search, &found) != FALSE);
    ::FindClose(search);
    for (const std::wstring& path : stale) DeleteIfNoOneHasItOpen(path);
}

}  // namespace logfile
