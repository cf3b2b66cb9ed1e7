// SPDX-License-Identifier: MIT
#include "writing.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "descriptor.h"
#include "scoring/utf8.h"

namespace logfile {
namespace {

// A pipe whose reader takes nothing for this long fails the save instead of holding the
// window for good.
constexpr auto kLongestWaitForRoom = std::chrono::seconds(10);
constexpr std::size_t kCopyBufferBytes = std::size_t{1} << 20;
constexpr std::uint64_t kHandToDiskEvery = std::uint64_t{1} << 20;

int WaitForRoom(int fd) {
    pollfd wanted{fd, POLLOUT, 0};
    const auto waitMs = std::chrono::milliseconds(kLongestWaitForRoom).count();
    for (;;) {
        const int ready = ::poll(&wanted, 1, static_cast<int>(waitMs));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return errno;
        return ready == 0 ? ETIMEDOUT : 0;
    }
}

int WriteBytes(int fd, std::string_view bytes, std::uint64_t& written) {
    while (!bytes.empty()) {
        const ssize_t stored = ::write(fd, bytes.data(), bytes.size());
        if (stored < 0 && errno == EINTR) continue;
        if (stored < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (const int error = WaitForRoom(fd); error != 0) return error;
            continue;
        }
        if (stored <= 0) return stored == 0 ? EIO : errno;
        bytes.remove_prefix(static_cast<std::size_t>(stored));
        written += static_cast<std::uint64_t>(stored);
    }
    return 0;
}

// Starts the disk writing [offset, offset + length) without waiting for it, so that the
// disk works while the next bytes are encoded and the closing flush waits only for the
// last of them. Only a hint: a pipe or a device refuses it, and nothing depends on it.
void StartWritingToDisk(int fd, std::uint64_t offset, std::uint64_t length) {
    ::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(length),
                      SYNC_FILE_RANGE_WRITE);
}

int WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t stored = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (stored < 0 && errno == EINTR) continue;
        if (stored <= 0) return stored == 0 ? EIO : errno;
        bytes.remove_prefix(static_cast<std::size_t>(stored));
        offset += stored;
    }
    return 0;
}

// [offset, offset + length) of `from` to the same place in `to`: in the kernel where it can,
// through a buffer where it cannot (other file systems, older kernels).
int CopyRange(int from, int to, off_t offset, std::uint64_t length) {
    off_t in = offset;
    off_t out = offset;
    std::uint64_t left = length;
    while (left > 0) {
        const ssize_t copied = ::copy_file_range(from, &in, to, &out, left, 0);
        if (copied < 0 && errno == EINTR) continue;
        if (copied > 0) {
            left -= static_cast<std::uint64_t>(copied);
            continue;
        }
        if (copied == 0) return EIO;  // the file is shorter than it was
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
            return errno;
        }
        std::vector<char> buffer(std::min<std::uint64_t>(left, kCopyBufferBytes));
        while (left > 0) {
            const ssize_t got =
                ::pread(from, buffer.data(), std::min<std::uint64_t>(left, buffer.size()), in);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return got == 0 ? EIO : errno;
            const std::string_view bytes(buffer.data(), static_cast<std::size_t>(got));
            if (const int error = WriteAllAt(to, bytes, in); error != 0) return error;
            in += got;
            left -= static_cast<std::uint64_t>(got);
        }
    }
    return 0;
}

// Zeros over [offset, offset + length): a hole where the file system can make one.
int WriteZeros(int fd, off_t offset, off_t length) {
    if (::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, offset, length) == 0) return 0;
    const std::vector<char> zeros(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(length), kCopyBufferBytes));
    for (off_t done = 0; done < length;) {
        const auto part = std::min<off_t>(length - done, static_cast<off_t>(zeros.size()));
        const std::string_view bytes(zeros.data(), static_cast<std::size_t>(part));
        if (const int error = WriteAllAt(fd, bytes, offset + done); error != 0) return error;
        done += part;
    }
    return 0;
}

}  // namespace

int WriteContent(int fd, const FileContent& content, std::uint64_t& written) {
    if (const int error = WriteBytes(fd, content.head, written); error != 0) return error;
    scoring::Utf8Slices slices(content.text, content.separators);
    std::uint64_t handedToDisk = 0;
    for (std::string_view slice = slices.next(); !slice.empty(); slice = slices.next()) {
        if (const int error = WriteBytes(fd, slice, written); error != 0) return error;
        if (written - handedToDisk >= kHandToDiskEvery) {
            StartWritingToDisk(fd, handedToDisk, written - handedToDisk);
            handedToDisk = written;
        }
    }
    return 0;
}

int RewriteFromStart(int fd, const FileContent& content, std::uint64_t& written) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
    if (const int error = WriteContent(fd, content, written); error != 0) return error;
    if (::ftruncate(fd, static_cast<off_t>(written)) != 0 || ::fsync(fd) != 0) return errno;
    return 0;
}

int CopySparseFile(int from, int to, std::uint64_t length) {
    const auto end = static_cast<off_t>(length);
    for (off_t at = 0; at < end;) {
        off_t data = ::lseek(from, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO) break;  // only a hole is left
        if (data < 0) data = at;                // no hole finding here: all is data
        off_t hole = ::lseek(from, data, SEEK_HOLE);
        if (hole < 0 || hole > end) hole = end;
        if (data >= end) break;
        const int error = CopyRange(from, to, data, static_cast<std::uint64_t>(hole - data));
        if (error != 0) return error;
        at = hole;
    }
    return ::ftruncate(to, end) == 0 ? 0 : errno;
}

int RestoreSparseFile(int from, int to, std::uint64_t length, std::uint64_t touched) {
    const auto end = static_cast<off_t>(length);
    for (off_t at = 0; at < end;) {
        off_t data = ::lseek(from, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO) data = end;  // only a hole is left
        if (data < 0) data = at;                     // no hole finding here: all is data
        if (data > end) data = end;
        // A hole of the earlier file that the rewrite wrote over reads as zeros again.
        const auto zerosUpTo = std::min(data, static_cast<off_t>(touched));
        if (at < zerosUpTo) {
            if (const int error = WriteZeros(to, at, zerosUpTo - at); error != 0) return error;
        }
        if (data >= end) break;
        off_t hole = ::lseek(from, data, SEEK_HOLE);
        if (hole < 0 || hole > end) hole = end;
        const int error = CopyRange(from, to, data, static_cast<std::uint64_t>(hole - data));
        if (error != 0) return error;
        at = hole;
    }
    return ::ftruncate(to, end) == 0 ? 0 : errno;
}

int SyncDirectory(const std::string& directory, int fileInIt) {
    const Descriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A folder the user may change but not read, or one whose file system cannot flush a
    // folder alone: the whole file system is flushed, its folders' entries with it.
    if (!folder.isOpen() && errno != EACCES) return errno;
    if (folder.isOpen() && ::fsync(folder.get()) == 0) return 0;
    if (folder.isOpen() && errno != EINVAL) return errno;
    return ::syncfs(fileInIt) == 0 ? 0 : errno;
}

}  // namespace logfile
