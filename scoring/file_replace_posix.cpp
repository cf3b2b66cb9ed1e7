// SPDX-License-Identifier: MIT
#include "file_replace.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_errors.h"
#include "save_decision.h"
#include "utf8.h"

// POSIX. The two ways a save puts the new content in place (save_decision.h says which,
// and why):
//
// - Replace: the new content goes to a temporary file beside the target, is flushed to the
//   disk and renamed over the target; then the folder is flushed so the new name survives
//   a power loss. This also stands in for the "no sharing" open mode that Windows has and
//   POSIX lacks.
// - Rewrite in place: the earlier content is read, the new bytes are written over it from
//   the start without truncating first, so that no block the earlier bytes hold is given
//   up, and only then is the file cut to its new length and flushed. A write that stops
//   short (disk full, quota, size limit) puts the earlier bytes back where they were,
//   where they always fit. What remains possible is a power cut or a crash of the machine
//   in the middle of the rewrite: the file may then hold part new and part earlier bytes.
//   That is the least bad choice where it is used: the other ways out would refuse a save
//   that a plain rewrite makes (no room for a second file, a folder the user may not
//   write) or change what the file is (its owner and group, its other names).
//
// A device or a pipe is written into, by the rewrite's code: it has no earlier content.

namespace scoring {
namespace {

constexpr int kMaxSymbolicLinkHops = 40;  // the kernel's own limit before ELOOP
constexpr int kTemporaryNameAttempts = 100;
constexpr mode_t kPermissionBits = 07777;
constexpr std::string_view kTemporaryNameCharacters = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kTemporaryNameRandomLength = 8;
constexpr std::string_view kTemporaryNameEnd = ".tmp";
constexpr std::string_view kDeletedFolderMark = " (deleted)";

// A file descriptor closed when it goes out of scope.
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

std::string SystemDescription(int errorNumber) {
    return std::system_category().message(errorNumber);
}

// The working folder as a full path. When it has been removed, getcwd fails, but the
// kernel still knows the name it had: the link /proc/self/cwd reads "<path> (deleted)".
std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) break;
        buffer.resize(buffer.size() * 2);
    }
    if (buffer[0] == '/') return buffer.data();

    for (buffer.resize(4096);; buffer.resize(buffer.size() * 2)) {
        const ssize_t length = ::readlink("/proc/self/cwd", buffer.data(), buffer.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) == buffer.size()) continue;  // perhaps cut short
        std::string path(buffer.data(), static_cast<std::size_t>(length));
        if (path.ends_with(kDeletedFolderMark)) {
            path.resize(path.size() - kDeletedFolderMark.size());
        }
        return path.starts_with('/') ? path : std::string();
    }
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

// SIGPIPE (the reader of a pipe left) and SIGXFSZ (the file-size limit was reached) end a
// process by default. Held back in this thread while a save writes, the write fails with
// EPIPE or EFBIG instead and the save reports a write error; a signal the save raised is
// taken off before the caller's mask comes back. This keeps the core safe for any caller,
// whatever it has done with these signals.
class SaveSignalsHeldBack {
public:
    SaveSignalsHeldBack() {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGPIPE);
        sigaddset(&signals_, SIGXFSZ);
        sigemptyset(&pendingBefore_);
        sigpending(&pendingBefore_);
        pthread_sigmask(SIG_BLOCK, &signals_, &callerMask_);
    }
    SaveSignalsHeldBack(const SaveSignalsHeldBack&) = delete;
    SaveSignalsHeldBack& operator=(const SaveSignalsHeldBack&) = delete;
    ~SaveSignalsHeldBack() {
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        for (const int signal : {SIGPIPE, SIGXFSZ}) {
            if (sigismember(&pending, signal) == 1 && sigismember(&pendingBefore_, signal) == 0) {
                sigset_t one;
                sigemptyset(&one);
                sigaddset(&one, signal);
                const timespec noWait{};
                sigtimedwait(&one, nullptr, &noWait);
            }
        }
        pthread_sigmask(SIG_SETMASK, &callerMask_, nullptr);
    }

private:
    sigset_t signals_{};
    sigset_t pendingBefore_{};
    sigset_t callerMask_{};
};

// Writes the bytes to `fd` at its offset, retrying short writes, and counts the bytes
// stored in `written`. Returns 0, or the error number of the write that stored nothing
// (ENOSPC, EDQUOT, EFBIG, EPIPE, EIO).
int WriteBytes(int fd, std::string_view bytes, std::uint64_t& written) {
    while (!bytes.empty()) {
        const ssize_t stored = ::write(fd, bytes.data(), bytes.size());
        if (stored < 0 && errno == EINTR) continue;
        if (stored <= 0) return stored == 0 ? EIO : errno;
        bytes.remove_prefix(static_cast<std::size_t>(stored));
        written += static_cast<std::uint64_t>(stored);
    }
    return 0;
}

// The whole content, from its start, as WriteBytes does.
int WriteContent(int fd, const FileContent& content, std::uint64_t& written) {
    if (const int error = WriteBytes(fd, content.head, written); error != 0) return error;
    Utf8Slices slices(content.text);
    for (std::string_view slice = slices.next(); !slice.empty(); slice = slices.next()) {
        if (const int error = WriteBytes(fd, slice, written); error != 0) return error;
    }
    return 0;
}

bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t stored = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (stored < 0 && errno == EINTR) continue;
        if (stored <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(stored));
        offset += stored;
    }
    return true;
}

// Bytes read from the start of a file, into memory of their own. Fresh memory costs a
// page fault per page when first touched, which for a 50 MB log in 4 KB pages costs more
// than reading it: the block is mapped whole and asked for huge pages where the system
// has them.
class FileStart {
public:
    FileStart() = default;
    FileStart(const FileStart&) = delete;
    FileStart& operator=(const FileStart&) = delete;
    ~FileStart() {
        if (data_ != nullptr) ::munmap(data_, capacity_);
    }

    // Reads the first `length` bytes, or as many as the file has; false when reading fails.
    bool read(int fd, std::uint64_t length) {
        if (length == 0) return true;
        capacity_ = static_cast<std::size_t>(length);
        void* mapped = ::mmap(nullptr, capacity_, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) return false;
        data_ = static_cast<char*>(mapped);
#if defined(MADV_HUGEPAGE)
        ::madvise(data_, capacity_, MADV_HUGEPAGE);
#endif
        while (size_ < capacity_) {
            const ssize_t got =
                ::pread(fd, data_ + size_, capacity_ - size_, static_cast<off_t>(size_));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return false;
            if (got == 0) break;
            size_ += static_cast<std::size_t>(got);
        }
        return true;
    }

    std::string_view bytes() const { return {data_, size_}; }

private:
    char* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

// What the save found where the name leads: the file itself, links followed.
struct SaveTarget {
    std::string path;
    std::string folder;
    std::string name;
    bool exists = false;
    struct stat status {};  // when it exists
    Descriptor fd;          // when it exists: read and write for a file, write for the rest

    bool isRegularFile() const { return S_ISREG(status.st_mode); }
};

// Opens what the name leads to. A device or pipe is opened without waiting (a pipe with no
// reader fails at once with ENXIO instead of blocking for good) and is then written to
// as usual. Returns 0, or the error number that stopped it.
int OpenSaveTarget(const std::string& name, SaveTarget& target) {
    if (const int error = FollowSymbolicLinks(name, target.path); error != 0) return error;
    target.folder = DirectoryOf(target.path);
    target.name = BaseNameOf(target.path);
    struct stat found {};
    if (::stat(target.path.c_str(), &found) != 0) return errno == ENOENT ? 0 : errno;

    const int access = S_ISREG(found.st_mode) ? O_RDWR : O_WRONLY | O_NONBLOCK;
    target.fd = Descriptor(::open(target.path.c_str(), access | O_CLOEXEC | O_NOCTTY));
    if (!target.fd.isOpen() || ::fstat(target.fd.get(), &target.status) != 0) return errno;
    target.exists = true;
    const int flags = ::fcntl(target.fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(target.fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
    return 0;
}

// Whether the saver may add a file to the target's folder and rename it over the target.
// In a sticky folder (mode 1777, like /tmp) only the owner of the file or of the folder,
// or a privileged user, may rename over another user's file.
bool FolderLetsUserRename(const SaveTarget& target) {
    if (::faccessat(AT_FDCWD, target.folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return false;
    struct stat folder {};
    if (::stat(target.folder.c_str(), &folder) != 0) return false;
    const uid_t user = ::geteuid();
    return (folder.st_mode & S_ISVTX) == 0 || !target.exists || user == 0 ||
           target.status.st_uid == user || folder.st_uid == user;
}

// ".<name>.<eight of 0-9, a-z>.tmp": the names of the save's temporary files.
bool IsTemporaryName(std::string_view entry, const std::string& targetName) {
    const std::string start = "." + targetName + ".";
    if (!entry.starts_with(start) || !entry.ends_with(kTemporaryNameEnd)) return false;
    entry.remove_prefix(start.size());
    entry.remove_suffix(kTemporaryNameEnd.size());
    return entry.size() == kTemporaryNameRandomLength &&
           entry.find_first_not_of(kTemporaryNameCharacters) == std::string_view::npos;
}

// A save that was killed leaves its temporary file behind. Every save removes such files
// of its own folder, but only those that are surely ours and dead: a regular file with a
// temporary file's name, owned by the saver, whose lock (held by every save while it
// writes) can be taken at once. Anything else is let be; nothing here fails a save.
void RemoveStaleTemporaryFiles(const std::string& folder, const std::string& targetName) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) return;
    const int folderFd = ::dirfd(listing);
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryName(entry->d_name, targetName)) continue;
        const Descriptor file(::openat(folderFd, entry->d_name,
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat opened {};
        if (!file.isOpen() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            opened.st_uid != user || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        // Only if the name still names the file whose lock is held.
        struct stat named {};
        if (::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            ::unlinkat(folderFd, entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

// The new content on its way: locked while it lives, removed again on every path out
// unless kept.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() { discard(); }

    // Creates a new, empty, locked file with a name of its own in `folder`, with mode 0666
    // so that the umask applies as to any other new file. False (errno set) when none can
    // be made: no inode left, a name too long, a folder not writable.
    bool create(const std::string& folder, const std::string& targetName) {
        // Names need only differ, not be secret (O_EXCL refuses any that exists), and this
        // source cannot throw where a system one could.
        std::minstd_rand randomSource(static_cast<std::minstd_rand::result_type>(
            std::chrono::steady_clock::now().time_since_epoch().count() ^ ::getpid()));
        std::uniform_int_distribution<std::size_t> pick(0, kTemporaryNameCharacters.size() - 1);
        for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
            std::string name = "." + targetName + ".";
            for (std::size_t i = 0; i < kTemporaryNameRandomLength; ++i) {
                name += kTemporaryNameCharacters[pick(randomSource)];
            }
            name += kTemporaryNameEnd;
            path_ = JoinPath(folder, name);
            // Read and write: a save that cannot finish here takes its bytes back out.
            fd_ = Descriptor(::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (!fd_.isOpen()) {
                if (errno == EEXIST) continue;
                return false;
            }
            // Another save may have taken it for stale in the moment before the lock.
            if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0 && nameStillNamesFile()) return true;
            fd_.close();
        }
        errno = EEXIST;
        return false;
    }

    // Gives the file the owner and group of `earlier`; false where the saver may not.
    bool takeOwnerAndGroupOf(const struct stat& earlier) {
        struct stat own {};
        if (::fstat(fd_.get(), &own) != 0) return false;
        if (own.st_uid == earlier.st_uid && own.st_gid == earlier.st_gid) return true;
        return ::fchown(fd_.get(), earlier.st_uid, earlier.st_gid) == 0;
    }

    int fd() const { return fd_.get(); }

    // Flushes it and renames it over `target`. Returns 0 or the error number, and whether
    // it came from the rename itself.
    std::pair<int, bool> renameOver(const std::string& target) {
        // Closing a duplicate reports what closing the file would (some file systems report
        // a failed write only then), while the file stays open and locked until the rename
        // is done, so that no other save takes it for stale meanwhile.
        Descriptor duplicate(::dup(fd_.get()));
        if (!duplicate.isOpen() || ::fsync(fd_.get()) != 0 || duplicate.close() != 0) {
            return {errno, false};
        }
        if (::rename(path_.c_str(), target.c_str()) != 0) return {errno, true};
        kept_ = true;
        return {0, false};
    }

    void discard() {
        if (fd_.isOpen() && !kept_) ::unlink(path_.c_str());
        fd_ = Descriptor();
    }

private:
    bool nameStillNamesFile() const {
        struct stat named {};
        struct stat opened {};
        return ::lstat(path_.c_str(), &named) == 0 && ::fstat(fd_.get(), &opened) == 0 &&
               named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    }

    std::string path_;
    Descriptor fd_;
    bool kept_ = false;
};

// Flushes a directory's entries to the disk. File systems that cannot do that for a
// directory (EINVAL), or a directory the user may change but not read, are let be: the
// replace itself is still atomic.
bool SyncDirectory(const std::string& directory) {
    const Descriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen()) return true;
    return ::fsync(fd.get()) == 0 || errno == EINVAL;
}

// The facts the save decision needs. Links have been followed, so the name is never one.
// Whether a new file keeps the owner and group is found out only by giving them to the
// temporary file (ReplaceFileContents).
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

// Makes the content the target's through the temporary file. Where the target exists and
// the disk or the quota filled up, or the rename was refused (a file mounted over the
// name), a rewrite in place may still succeed: then the temporary file is removed and the
// result is false.
template <class CreateError>
bool ReplaceByRename(TemporaryFile& temporary, const SaveTarget& target, const FileContent& content,
                     const CreateError& createError) {
    if (target.exists && ::fchmod(temporary.fd(), target.status.st_mode & kPermissionBits) != 0) {
        throw createError(errno);
    }
    std::uint64_t written = 0;
    const int writeError = WriteContent(temporary.fd(), content, written);
    int renameError = 0;
    if (writeError == 0) {
        const auto [error, inRename] = temporary.renameOver(target.path);
        if (error == 0) {
            // The new content is in place; only its directory entry may not yet be on the disk.
            if (!SyncDirectory(target.folder)) throw StreamWriteError();
            return true;
        }
        if (!inRename) throw StreamWriteError();
        renameError = error;
    }
    const bool outOfRoom = writeError == ENOSPC || writeError == EDQUOT;
    if (target.exists && (outOfRoom || renameError != 0)) {
        temporary.discard();
        return false;
    }
    if (renameError != 0) throw createError(renameError);
    throw StreamWriteError();
}

// Writes the content over the target from its start, keeping the earlier bytes until the
// new ones are wholly written; creates the target when there was none.
// Puts back what a failed rewrite in place overwrote, and the earlier length. Only the
// overwritten part comes back: bytes beyond it were never touched. Each step is tried even
// when one before it failed; the save has failed and says so whatever this returns.
bool RestoreEarlierBytes(int fd, std::string_view earlier, std::uint64_t written) {
    const std::size_t overwritten =
        static_cast<std::size_t>(std::min<std::uint64_t>(written, earlier.size()));
    const bool bytesBack = WriteAllAt(fd, earlier.substr(0, overwritten), 0);
    const bool lengthBack = ::ftruncate(fd, static_cast<off_t>(earlier.size())) == 0;
    return bytesBack && lengthBack && ::fsync(fd) == 0;
}

template <class CreateError>
void RewriteInPlace(SaveTarget& target, const FileContent& content, const CreateError& createError) {
    const bool created = !target.exists;
    if (created) {
        target.fd = Descriptor(::open(target.path.c_str(),
                                      O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        if (!target.fd.isOpen()) throw createError(errno);
    }
    const int fd = target.fd.get();
    std::uint64_t written = 0;
    if (!target.isRegularFile() && !created) {
        if (WriteContent(fd, content, written) != 0 || target.fd.close() != 0) {
            throw StreamWriteError();
        }
        return;
    }

    FileStart earlierFile;
    if (!created && !earlierFile.read(fd, static_cast<std::uint64_t>(target.status.st_size))) {
        throw createError(errno);
    }
    const std::string_view earlier = earlierFile.bytes();
    const bool wholeWritten =
        ::lseek(fd, 0, SEEK_SET) == 0 && WriteContent(fd, content, written) == 0;
    if (wholeWritten && ::ftruncate(fd, static_cast<off_t>(written)) == 0 && ::fsync(fd) == 0 &&
        target.fd.close() == 0) {
        return;
    }
    if (created) {
        ::unlink(target.path.c_str());
    } else if (target.fd.isOpen()) {
        RestoreEarlierBytes(fd, earlier, written);
    }
    throw StreamWriteError();
}

}  // namespace

void ReplaceFileContents(std::u16string_view fileName, const FileContent& content) {
    const std::string name = EncodeUtf8(fileName);
    const auto createError = [&name](int errorNumber) {
        const std::string shownPath = JoinPath(CurrentDirectory(), name);
        return FileCreateError(DecodeUtf8(shownPath), DecodeUtf8(SystemDescription(errorNumber)));
    };

    SaveTarget target;
    if (const int error = OpenSaveTarget(name, target); error != 0) throw createError(error);
    const SaveSignalsHeldBack signalsHeldBack;

    if (!target.exists || target.isRegularFile()) {
        RemoveStaleTemporaryFiles(target.folder, target.name);
    }
    if (ChooseSaveMethod(FactsOf(target)).method == SaveMethod::kReplace) {
        // A replace falls back to a rewrite in place where no temporary file can be made
        // (no inode left, a name too long) or it may not be given the target's owner and
        // group, and where ReplaceByRename says so.
        TemporaryFile temporary;
        if (temporary.create(target.folder, target.name) &&
            (!target.exists || temporary.takeOwnerAndGroupOf(target.status)) &&
            ReplaceByRename(temporary, target, content, createError)) {
            return;
        }
    }
    RewriteInPlace(target, content, createError);
}

}  // namespace scoring
