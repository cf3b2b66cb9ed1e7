// SPDX-License-Identifier: MIT
#include "file_replace.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <windows.h>
#include <aclapi.h>

#include "file_errors.h"
#include "save_decision.h"
#include "utf8.h"

// Windows: paths stay UTF-16 from end to end (wchar_t is 16 bits here), so a name in any
// script reaches the system unchanged.
//
// Each save replaces "lines.txt" or rewrites it in place, as save_decision.h says: a
// replace writes a temporary file beside it, flushes it, and gives it the name in one
// step; a rewrite keeps the earlier bytes in memory and puts them back when writing stops
// short. ReplaceFileW carries the earlier file's attributes, access list and streams over
// to the new file, but not what makes it the same file: its other names, the link that
// leads to it, and its owner.

namespace scoring {
namespace {

constexpr int kTemporaryNameAttempts = 100;
constexpr DWORD kLargestWrite = DWORD{1} << 30;
constexpr DWORD kReadBufferSize = DWORD{64} * 1024;

std::wstring Wide(std::u16string_view text) { return {text.begin(), text.end()}; }
std::u16string Utf16(std::wstring_view text) { return {text.begin(), text.end()}; }

// A handle closed when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(Handle&& other) noexcept
        : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle& operator=(Handle&&) = delete;
    ~Handle() {
        if (isOpen()) ::CloseHandle(handle_);
    }

    HANDLE get() const { return handle_; }
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now, reporting the result.
    bool close() {
        const BOOL closed = ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed != FALSE;
    }

private:
    HANDLE handle_;
};

std::u16string SystemDescription(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
            FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    if (length == 0) return Utf16(L"System error " + std::to_wstring(error));
    std::u16string description = Utf16(std::wstring_view(buffer, length));
    ::LocalFree(buffer);
    return description;
}

// The name resolved against the current directory, as the message shows it.
std::wstring FullPathOf(const std::wstring& name) {
    DWORD size = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    while (size != 0) {
        std::wstring path(size, L'\0');
        const DWORD length = ::GetFullPathNameW(name.c_str(), size, path.data(), nullptr);
        if (length < size) {
            path.resize(length);
            return path;
        }
        size = length;  // the current directory changed in between
    }
    return name;
}

// Writes all of `bytes`; false when a write fails or stores nothing.
bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLargestWrite));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// The whole content, from the file pointer on.
bool WriteAll(HANDLE file, const FileContent& content) {
    if (!WriteAll(file, content.head)) return false;
    Utf8Slices slices(content.text, content.separators);
    for (std::string_view slice = slices.next(); !slice.empty(); slice = slices.next()) {
        if (!WriteAll(file, slice)) return false;
    }
    return true;
}

bool ReadAll(HANDLE file, std::string& bytes) {
    std::vector<char> buffer(kReadBufferSize);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file, buffer.data(), kReadBufferSize, &got, nullptr)) return false;
        if (got == 0) return true;
        bytes.append(buffer.data(), got);
    }
}

bool SeekTo(HANDLE file, std::uint64_t offset) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != FALSE;
}

// The earlier bytes, as they were, after a rewrite stopped short. Writing them over the
// same places needs no new room on the disk. Nothing more can be done where this fails.
void PutBack(HANDLE file, std::string_view earlierBytes) {
    if (SeekTo(file, 0) && WriteAll(file, earlierBytes) && ::SetEndOfFile(file)) {
        ::FlushFileBuffers(file);
    }
}

// Whether a file made by this process would have the same owner as `file`: new files get
// the token's default owner (the user, or the Administrators group for an elevated one).
bool OwnerMatchesNewFiles(HANDLE file) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                          nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    const std::unique_ptr<void, decltype(&::LocalFree)> freeDescriptor(descriptor, ::LocalFree);
    if (owner == nullptr) return true;  // a file system without owners (FAT)

    HANDLE tokenHandle = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &tokenHandle)) return false;
    const Handle token(tokenHandle);
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenOwner, nullptr, 0, &size);
    std::vector<std::byte> buffer(size);
    if (size == 0 ||
        !::GetTokenInformation(token.get(), TokenOwner, buffer.data(), size, &size)) {
        return false;
    }
    return ::EqualSid(owner, reinterpret_cast<const TOKEN_OWNER*>(buffer.data())->Owner) != FALSE;
}

// What a save finds under the name before it writes anything. (A read-only file never
// reaches the decision: opening it for writing fails first, as a rewrite would.)
struct EarlierFile {
    TSaveTarget facts;
    bool isReadOnly = false;
};

EarlierFile Examine(HANDLE file, DWORD attributesOfName) {
    EarlierFile earlier;
    TSaveTarget& facts = earlier.facts;
    facts.exists = true;
    facts.nameIsLink = (attributesOfName & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    facts.isRegularFile = ::GetFileType(file) == FILE_TYPE_DISK;
    if (!facts.isRegularFile) return earlier;
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(file, &information)) {
        facts.linkCount = information.nNumberOfLinks;
        earlier.isReadOnly = (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    } else {
        facts.linkCount = 2;  // unknown: taken as the case that keeps most, a rewrite
    }
    facts.newFileKeepsOwner = OwnerMatchesNewFiles(file);
    return earlier;
}

// Names of the form ".lines.txt.<8 letters or digits>.tmp" beside the target. They need
// only differ, not be secret.
class TemporaryNames {
public:
    explicit TemporaryNames(const std::wstring& targetName)
        : targetName_(targetName),
          randomSource_(static_cast<std::minstd_rand::result_type>(
              std::chrono::steady_clock::now().time_since_epoch().count() ^
              ::GetCurrentProcessId())) {}

    std::wstring next() {
        constexpr std::wstring_view kNameCharacters = L"0123456789abcdefghijklmnopqrstuvwxyz";
        std::uniform_int_distribution<std::size_t> pick(0, kNameCharacters.size() - 1);
        std::wstring name = L"." + targetName_ + L".";
        for (int i = 0; i < 8; ++i) name += kNameCharacters[pick(randomSource_)];
        return name + L".tmp";
    }

private:
    std::wstring targetName_;
    std::minstd_rand randomSource_;
};

// A name no file has yet, for the earlier file during a replace.
std::wstring UnusedTemporaryName(const std::wstring& targetName) {
    TemporaryNames names(targetName);
    std::wstring name = names.next();
    for (int attempt = 1; attempt < kTemporaryNameAttempts &&
                          ::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
         ++attempt) {
        name = names.next();
    }
    return name;
}

// A new, empty file with a name of its own beside the target: CREATE_NEW refuses any
// name that exists.
Handle CreateUniqueFile(const std::wstring& targetName, std::wstring& path) {
    TemporaryNames names(targetName);
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        path = names.next();
        Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.isOpen() || ::GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return Handle(INVALID_HANDLE_VALUE);  // the last error is ERROR_FILE_EXISTS
}

// The new content on its way: deleted again on every path out unless kept.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::wstring& targetName)
        : file_(CreateUniqueFile(targetName, path_)),
          creationError_(file_.isOpen() ? ERROR_SUCCESS : ::GetLastError()) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (file_.isOpen()) file_.close();
        if (creationError_ == ERROR_SUCCESS && !kept_) ::DeleteFileW(path_.c_str());
    }

    bool isCreated() const { return creationError_ == ERROR_SUCCESS; }
    DWORD creationError() const { return creationError_; }
    HANDLE get() const { return file_.get(); }
    bool close() { return file_.close(); }
    const std::wstring& path() const { return path_; }
    void keep() { kept_ = true; }

private:
    std::wstring path_;  // first: the handle's initializer fills it in
    Handle file_;
    DWORD creationError_;
    bool kept_ = false;
};

class Saver {
public:
    Saver(std::u16string_view fileName, const FileContent& content)
        : name_(Wide(fileName)), content_(content) {}

    void save() {
        const DWORD attributes = ::GetFileAttributesW(name_.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_NOT_FOUND) throw createError(error);
            replaceOrCreate();
            return;
        }
        // No sharing: while the save looks and writes, no other process may open the file,
        // and one that has it open makes the save fail, as the earlier file is in use.
        Handle file(::CreateFileW(name_.c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL, 0,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.isOpen()) throw createError(::GetLastError());
        // A link that led nowhere has just created its file: there is nothing to keep.
        const bool created = ::GetLastError() != ERROR_ALREADY_EXISTS;

        const EarlierFile earlier = Examine(file.get(), attributes);
        // Windows refuses to open a read-only file for writing; Wine run by root opens it,
        // so the attribute is checked here as well.
        if (earlier.isReadOnly) throw createError(ERROR_ACCESS_DENIED);
        switch (ChooseSaveMethod(earlier.facts).method) {
            case SaveMethod::kWriteInto:
                writeInto(file);
                return;
            case SaveMethod::kRewriteInPlace:
                rewriteInPlace(file, created);
                return;
            case SaveMethod::kReplace:
                replace(file);
                return;
        }
    }

private:
    EFCreateError createError(DWORD error) const {
        return FileCreateError(Utf16(FullPathOf(name_)), SystemDescription(error));
    }

    void writeInto(Handle& file) {
        if (!WriteAll(file.get(), content_) || !file.close()) throw StreamWriteError();
    }

    // Writes over the earlier bytes from the start and cuts the file to the new length
    // only when all of it is in, so that putting the earlier bytes back always fits.
    void rewriteInPlace(Handle& file, bool created) {
        std::string earlierBytes;
        if (!created && !ReadAll(file.get(), earlierBytes)) throw createError(::GetLastError());
        const bool written = SeekTo(file.get(), 0) && WriteAll(file.get(), content_) &&
                             ::SetEndOfFile(file.get()) &&
                             ::FlushFileBuffers(file.get());
        if (written && file.close()) return;
        if (file.isOpen()) PutBack(file.get(), earlierBytes);
        throw StreamWriteError();
    }

    void replace(Handle& earlierFile) {
        TemporaryFile temporary(name_);
        if (!temporary.isCreated()) {
            // No room for a second file beside it (a folder the user may not create in, a
            // full disk): the file the user may write is rewritten instead.
            rewriteInPlace(earlierFile, false);
            return;
        }
        earlierFile.close();  // opened without sharing: the replace needs it closed
        writeTemporary(temporary);
        // The earlier file goes to a backup name first, so that a replace that stops half
        // way can be undone; once the new file has the name, the backup is deleted.
        const std::wstring backup = UnusedTemporaryName(name_);
        if (::ReplaceFileW(name_.c_str(), temporary.path().c_str(), backup.c_str(), 0, nullptr,
                           nullptr)) {
            temporary.keep();
            ::DeleteFileW(backup.c_str());
            return;
        }
        const DWORD error = ::GetLastError();
        if (::GetFileAttributesW(name_.c_str()) == INVALID_FILE_ATTRIBUTES) {
            // The earlier file has the backup name already: give it its name back.
            ::MoveFileExW(backup.c_str(), name_.c_str(), MOVEFILE_WRITE_THROUGH);
        }
        throw createError(error);
    }

    void replaceOrCreate() {
        TemporaryFile temporary(name_);
        if (!temporary.isCreated()) {
            // The temporary file could not be made where "lines.txt" itself may be: make
            // it directly, and take it away again if writing stops short.
            Handle file(::CreateFileW(name_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file.isOpen()) throw createError(::GetLastError());
            try {
                rewriteInPlace(file, true);
            } catch (const EWriteError&) {
                ::DeleteFileW(name_.c_str());
                throw;
            }
            return;
        }
        writeTemporary(temporary);
        if (!::MoveFileExW(temporary.path().c_str(), name_.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            throw createError(::GetLastError());
        }
        temporary.keep();
    }

    void writeTemporary(TemporaryFile& temporary) {
        if (!WriteAll(temporary.get(), content_) ||
            !::FlushFileBuffers(temporary.get()) || !temporary.close()) {
            throw StreamWriteError();
        }
    }

    std::wstring name_;
    const FileContent& content_;
};

}  // namespace

void ReplaceFileContents(std::u16string_view fileName, const FileContent& content) {
    Saver(fileName, content).save();
}

}  // namespace scoring
