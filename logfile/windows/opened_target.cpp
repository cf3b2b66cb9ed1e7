// SPDX-License-Identifier: MIT
#include "opened_target.h"

#include <algorithm>
#include <memory>

#include <aclapi.h>

namespace logfile {
namespace {

// As long as the POSIX save waits for another save's lock.
constexpr ULONGLONG kHolderWaitMilliseconds = 5000;
constexpr DWORD kLongestPause = 100;

// The owner's security identifier in `descriptor`, freed with it.
struct Owner {
    PSID sid = nullptr;
    std::unique_ptr<void, decltype(&::LocalFree)> descriptor{nullptr, ::LocalFree};
};

bool OwnerOf(HANDLE file, Owner& owner) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner.sid, nullptr,
                          nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    owner.descriptor.reset(descriptor);
    return true;
}

void Examine(OpenedTarget& target) {
    SaveFacts& facts = target.facts;
    facts.exists = true;
    facts.nameIsLink = (target.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    facts.isRegularFile = ::GetFileType(target.file.get()) == FILE_TYPE_DISK;
    if (!facts.isRegularFile) return;
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(target.file.get(), &information) != FALSE) {
        facts.linkCount = information.nNumberOfLinks;
        target.isReadOnly = (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    } else {
        facts.linkCount = 2;  // unknown: taken as the case that keeps most, a rewrite
    }
}

}  // namespace

bool IsHeldElsewhere(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

void WaitForHolder(int attempt) {
    // Short at first, for a program that closes it at once; never long, for one that
    // closes it soon.
    ::Sleep(std::min<DWORD>(kLongestPause, DWORD{10} << std::min(attempt, 4)));
}

bool HolderWaitIsOver(ULONGLONG start) {
    return ::GetTickCount64() - start >= kHolderWaitMilliseconds;
}

DWORD OpenSaveTarget(const std::wstring& name, OpenedTarget& target) {
    target.name = name;
    const DWORD error = WhileHeldElsewhere([&target]() -> DWORD {
        target.attributes = ::GetFileAttributesW(target.name.c_str());
        if (target.attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD lookError = ::GetLastError();
            return lookError == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : lookError;
        }
        // No sharing: while the save looks and writes, no other process may open the file,
        // not even to read a half-written log; one that has it open is waited for.
        target.file =
            Handle(::CreateFileW(target.name.c_str(), GENERIC_READ | GENERIC_WRITE | READ_CONTROL,
                                 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!target.file.isOpen()) return ::GetLastError();
        // A link that led nowhere has just created its file: there is nothing to keep.
        target.createdBySave = ::GetLastError() != ERROR_ALREADY_EXISTS;
        return ERROR_SUCCESS;
    });
    if (error != ERROR_SUCCESS) return error;
    if (target.file.isOpen()) Examine(target);
    return ERROR_SUCCESS;
}

bool SameOwner(HANDLE file, HANDLE other) {
    Owner owner;
    Owner otherOwner;
    if (!OwnerOf(file, owner) || !OwnerOf(other, otherOwner)) return false;
    if (owner.sid == nullptr) return true;
    return otherOwner.sid != nullptr && ::EqualSid(owner.sid, otherOwner.sid) != FALSE;
}

}  // namespace logfile
