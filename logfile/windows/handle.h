// SPDX-License-Identifier: MIT
#pragma once

// A Windows handle closed when it goes out of scope.

#include <utility>

#include <windows.h>

namespace logfile {

// Owns one handle at a time: a move hands it over and leaves INVALID_HANDLE_VALUE behind, so that
// the source's destructor closes nothing.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& other) noexcept {
        // Without this check a self-move would close the very handle it has to keep.
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    ~Handle() { reset(); }

    HANDLE get() const { return handle_; }
    // Both values mean no handle: CreateFileW reports failure as INVALID_HANDLE_VALUE, while calls
    // such as CreateEventW return null.
    bool isOpen() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    // Closes now, reporting the result.
    bool close() { return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != FALSE; }

private:
    void reset() {
        if (isOpen()) ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
    }

    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace logfile
