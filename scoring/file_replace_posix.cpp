// SPDX-License-Identifier: MIT
#include "file_replace.h"

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_errors.h"
#include "utf8.h"

// POSIX: the new content goes to a temporary file beside the target, is flushed to the
// disk, and is renamed over the target, which the system does atomically; then the
// directory is flushed so the new name survives a power loss.
//
// This also stands in for the "no sharing" open mode that Windows has and POSIX lacks:
// no other process ever sees a half-written file, only the earlier one or the new one.

namespace scoring {
namespace {

constexpr int kMaxSymbolicLinkHops = 40;  // the kernel's own limit before ELOOP
constexpr int kTemporaryNameAttempts = 100;
constexpr mode_t kPermissionBits = 07777;

// A file descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // Closes now, reporting the result: some file systems report a failed write only here.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::string SystemDescription(int errorNumber) {
    return std::system_category().message(errorNumber);
}

std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + '/' + name;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows `path` through symbolic links to the file that is to be replaced (which may not
// exist yet). Returns 0, or the error number that stopped it.
int FollowSymbolicLinks(std::string path, std::string& target) {
    for (int hop = 0; hop <= kMaxSymbolicLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno != ENOENT) return errno;
            target = path;
            return 0;
        }
        if (!S_ISLNK(status.st_mode)) {
            target = path;
            return 0;
        }
        std::vector<char> buffer(static_cast<std::size_t>(status.st_size) + 1);
        ssize_t length = 0;
        while ((length = ::readlink(path.c_str(), buffer.data(), buffer.size())) >= 0 &&
               static_cast<std::size_t>(length) == buffer.size()) {
            buffer.resize(buffer.size() * 2);  // the link changed since lstat
        }
        if (length < 0) return errno;
        const std::string link(buffer.data(), static_cast<std::size_t>(length));
        path = link.starts_with('/') ? link : JoinPath(DirectoryOf(path), link);
    }
    return ELOOP;
}

// Writes all of `bytes`, retrying short writes; false when a write stores nothing.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool WriteAll(int fd, const ContentSource& nextPiece) {
    for (std::string_view piece = nextPiece(); !piece.empty(); piece = nextPiece()) {
        if (!WriteAll(fd, piece)) return false;
    }
    return true;
}

// Creates a new, empty file with a name of its own in `directory`, with mode 0666 so that
// the umask applies as to any other new file. Returns the descriptor, or -1 with errno set.
int CreateUniqueFile(const std::string& directory, const std::string& targetName,
                     std::string& path) {
    constexpr std::string_view kNameCharacters = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Names need only differ, not be secret (O_EXCL refuses any that exists), and this
    // source cannot throw where a system one could.
    std::minstd_rand randomSource(static_cast<std::minstd_rand::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid()));
    std::uniform_int_distribution<std::size_t> pick(0, kNameCharacters.size() - 1);
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        std::string name = "." + targetName + ".";
        for (int i = 0; i < 8; ++i) name += kNameCharacters[pick(randomSource)];
        name += ".tmp";
        path = JoinPath(directory, name);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;  // errno is EEXIST
}

// The new content on its way: removed again on every path out unless kept.
class TemporaryFile {
public:
    TemporaryFile(const std::string& directory, const std::string& targetName)
        : fd_(CreateUniqueFile(directory, targetName, path_)),
          created_(fd_.isOpen()),
          creationError_(errno) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_.isOpen()) fd_.close();
        if (created_ && !kept_) ::unlink(path_.c_str());
    }

    bool isCreated() const { return created_; }
    int creationError() const { return creationError_; }
    int fd() const { return fd_.get(); }
    int close() { return fd_.close(); }
    const std::string& path() const { return path_; }
    void keep() { kept_ = true; }

private:
    std::string path_;  // first: the descriptor's initializer fills it in
    Descriptor fd_;
    bool created_;
    int creationError_;
    bool kept_ = false;
};

// Flushes a directory's entries to the disk. File systems that cannot do that for a
// directory (EINVAL), or a directory the user may change but not read, are let be: the
// replace itself is still atomic.
bool SyncDirectory(const std::string& directory) {
    Descriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen()) return true;
    return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

}  // namespace

void ReplaceFileContents(std::u16string_view fileName, const ContentSource& nextPiece) {
    const std::string name = EncodeUtf8(fileName);
    const std::string shownPath = JoinPath(CurrentDirectory(), name);
    const auto createError = [&shownPath](int errorNumber) {
        return FileCreateError(DecodeUtf8(shownPath), DecodeUtf8(SystemDescription(errorNumber)));
    };

    std::string target;
    if (const int error = FollowSymbolicLinks(name, target); error != 0) throw createError(error);

    struct stat earlier {};
    const bool exists = ::stat(target.c_str(), &earlier) == 0;
    if (!exists && errno != ENOENT) throw createError(errno);

    if (exists && !S_ISREG(earlier.st_mode)) {
        // A device or a pipe has no earlier content to keep, and must never be replaced
        // by a regular file: write into it. (A directory fails to open for writing.)
        Descriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        if (!fd.isOpen()) throw createError(errno);
        if (!WriteAll(fd.get(), nextPiece) || fd.close() != 0) throw StreamWriteError();
        return;
    }
    if (exists) {
        // Renaming needs no permission on the file itself; opening it proves the user
        // may write it, so that a read-only "lines.txt" stays read-only.
        Descriptor probe(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
        if (!probe.isOpen()) throw createError(errno);
    }

    const std::string directory = DirectoryOf(target);
    TemporaryFile temporary(directory, BaseNameOf(target));
    if (!temporary.isCreated()) throw createError(temporary.creationError());
    if (exists && ::fchmod(temporary.fd(), earlier.st_mode & kPermissionBits) != 0) {
        throw createError(errno);
    }

    if (!WriteAll(temporary.fd(), nextPiece) || ::fsync(temporary.fd()) != 0 ||
        temporary.close() != 0) {
        throw StreamWriteError();
    }
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) throw createError(errno);
    temporary.keep();

    // The new content is in place; only its directory entry may not yet be on the disk.
    if (!SyncDirectory(directory)) throw StreamWriteError();
}

}  // namespace scoring
