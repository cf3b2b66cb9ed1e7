// SPDX-License-Identifier: MIT
#pragma once

// A POSIX file descriptor closed when it goes out of scope.

#include <system_error>
#include <thread>
#include <utility>

#include <unistd.h>

namespace logfile {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Descriptor() { reset(); }

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // Closes now, reporting the result: some file systems report a failed write only here.
    int close() { return ::close(std::exchange(fd_, -1)); }

private:
    void reset() {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

    int fd_ = -1;
};

// Closes on a thread of its own, for a descriptor whose closing may take long and reports
// nothing the caller needs: that of a file whose last name is gone, whose blocks the
// system frees only then. Closed here where no thread can be had.
inline void CloseInBackground(Descriptor fd) {
    if (!fd.isOpen()) return;
    try {
        std::thread([fd = std::move(fd)]() mutable { fd.close(); }).detach();
    } catch (const std::system_error&) {
        // The thread's function, and with it the descriptor, is gone: closed already.
    }
}

}  // namespace logfile
