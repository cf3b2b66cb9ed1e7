// SPDX-License-Identifier: MIT
#include "file_rights.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace logfile {
namespace {

constexpr mode_t kPermissionBits = 07777;

// The names of the file's extended attributes; false when they cannot be listed. A file
// system without them has none.
bool AttributeNames(int fd, std::vector<std::string>& names) {
    std::vector<char> list;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) return errno == ENOTSUP;
        list.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE) continue;  // one was added meanwhile
        if (got < 0) return false;
        list.resize(static_cast<std::size_t>(got));
        break;
    }
    for (std::size_t at = 0; at < list.size();) {
        const std::string name(list.data() + at);
        at += name.size() + 1;
        names.push_back(name);
    }
    return true;
}

bool AttributeValue(int fd, const std::string& name, std::string& value) {
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got < 0 && errno == ERANGE) continue;
        if (got < 0) return false;
        value.resize(static_cast<std::size_t>(got));
        return true;
    }
}

bool CopyAttributes(int from, int to) {
    std::vector<std::string> fromNames;
    std::vector<std::string> toNames;
    if (!AttributeNames(from, fromNames) || !AttributeNames(to, toNames)) return false;
    for (const std::string& name : toNames) {
        const bool earlierHasIt =
            std::find(fromNames.begin(), fromNames.end(), name) != fromNames.end();
        if (!earlierHasIt && ::fremovexattr(to, name.c_str()) != 0) return false;
    }
    for (const std::string& name : fromNames) {
        std::string value;
        std::string present;
        if (!AttributeValue(from, name, value)) return false;
        // One that is there already (a security label) is not set again: that may be refused.
        if (AttributeValue(to, name, present) && present == value) continue;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0) return false;
    }
    return true;
}

}  // namespace

RightsGiven GiveRightsOf(int from, int to) {
    RightsGiven given;
    struct stat earlier {};
    struct stat own {};
    if (::fstat(from, &earlier) != 0 || ::fstat(to, &own) != 0) return given;
    given.owner = (own.st_uid == earlier.st_uid && own.st_gid == earlier.st_gid) ||
                  ::fchown(to, earlier.st_uid, earlier.st_gid) == 0;
    given.attributes = CopyAttributes(from, to);
    // Last: a change of owner clears the set-user-ID bits, an ACL sets the group bits.
    if (::fchmod(to, earlier.st_mode & kPermissionBits) != 0) given.attributes = false;
    return given;
}

}  // namespace logfile
