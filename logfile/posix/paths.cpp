// SPDX-License-Identifier: MIT
#include "paths.h"

#include <cerrno>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace logfile {
namespace {

constexpr int kMaxSymbolicLinkHops = 40;  // the kernel's own limit before ELOOP
constexpr std::string_view kDeletedFolderMark = " (deleted)";

}  // namespace

// When the working folder has been removed, getcwd fails, but the kernel still knows the
// name it had: the link /proc/self/cwd reads "<path> (deleted)".
std::string CurrentDirectory() {
    std::vector<char> buffer(4096);
    // ERANGE means the path did not fit, so the buffer doubles, 4096 to 8192 and so on; any other
    // error goes on to the /proc link.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) break;
        buffer.resize(buffer.size() * 2);
    }
    if (buffer[0] == '/') return buffer.data();

    for (buffer.resize(4096);; buffer.resize(buffer.size() * 2)) {
        const ssize_t length = ::readlink("/proc/self/cwd", buffer.data(), buffer.size());
        if (length < 0) return {};
        // readlink cuts silently and adds no null, so a full buffer may hold only part of the
        // path: 4096 bytes in 4096 are read again with 8192.
        if (static_cast<std::size_t>(length) == buffer.size()) continue;  // perhaps cut short
        std::string path(buffer.data(), static_cast<std::size_t>(length));
        if (path.ends_with(kDeletedFolderMark)) {
            path.resize(path.size() - kDeletedFolderMark.size());
        }
        return path.starts_with('/') ? path : std::string();
    }
}

std::string JoinPath(const std::string& directory, const std::string& name) {
    // An unknown working folder comes as an empty string and leaves the bare name, not "/name" in
    // the root.
    if (directory.empty()) return name;
    if (directory.back() == '/') return directory + name;
    return directory + '/' + name;
}

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // A bare "lines.txt" gives ".", which can be opened and flushed like any folder.
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// `target` is set only when 0 is returned.
int FollowSymbolicLinks(std::string path, std::string& target) {
    // Up to 40 links are followed; the 41st pass is there to find the file behind the last one.
    for (int hop = 0; hop <= kMaxSymbolicLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            // A missing name is a success: the save makes its file there.
            if (errno != ENOENT) return errno;
            target = path;
            return 0;
        }
        if (!S_ISLNK(status.st_mode)) {
            target = path;
            return 0;
        }
        // The spare byte lets a complete read end short of the buffer's size.
        std::vector<char> buffer(static_cast<std::size_t>(status.st_size) + 1);
        ssize_t length = 0;
        while ((length = ::readlink(path.c_str(), buffer.data(), buffer.size())) >= 0 &&
               static_cast<std::size_t>(length) == buffer.size()) {
            buffer.resize(buffer.size() * 2);  // the link changed since lstat
        }
        if (length < 0) return errno;
        const std::string link(buffer.data(), static_cast<std::size_t>(length));
        // A relative link counts from its own folder: "a/x" leading to "../y" becomes "a/../y".
        path = link.starts_with('/') ? link : JoinPath(DirectoryOf(path), link);
    }
    return ELOOP;
}

}  // namespace logfile
