// SPDX-License-Identifier: MIT
// A save keeps who may read and write "lines.txt": its access ACL and its extended
// attributes stay, and a folder's default ACL never widens who may read a file that had
// none. ACLs are written as the system stores them (the attribute system.posix_acl_*), so
// no ACL tool is needed; a file system without them skips, saying so.

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <sys/xattr.h>

#include "logfile/log_file.h"
#include "temporary_directory.h"

namespace {

namespace fs = std::filesystem;
using logtest::kByteOrderMark;
using logtest::PermissionBits;
using logtest::ReadBytes;
using logtest::WriteBytes;

constexpr std::uint32_t kOtherUser = 65534;
constexpr std::uint32_t kNoId = 0xFFFFFFFF;
constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr const char* kDefaultAcl = "system.posix_acl_default";
constexpr const char* kComment = "user.comment";

// The kernel's ACL attribute: a version, then (tag, permissions, id) entries in tag order,
// all little-endian.
enum AclTag : std::uint16_t {
    kOwner = 0x01,
    kUser = 0x02,
    kOwningGroup = 0x04,
    kMask = 0x10,
    kOthers = 0x20
};
struct AclEntry {
    AclTag tag;
    std::uint16_t permissions;
    std::uint32_t id = kNoId;
};

void AppendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Acl(std::initializer_list<AclEntry> entries) {
    std::string bytes;
    AppendLittleEndian(bytes, 2, 4);
    for (const AclEntry& entry : entries) {
        AppendLittleEndian(bytes, entry.tag, 2);
        AppendLittleEndian(bytes, entry.permissions, 2);
        AppendLittleEndian(bytes, entry.id, 4);
    }
    return bytes;
}

// An attribute's value, or "absent".
std::string Attribute(const fs::path& path, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0) return errno == ENODATA ? "absent" : std::string("error ") + std::strerror(errno);
    value.resize(static_cast<std::size_t>(size));
    return value;
}

// Empty, or why the attribute cannot be set here.
std::string SetAttribute(const fs::path& path, const char* name, const std::string& value) {
    if (::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0) return {};
    return std::string("cannot set ") + name + " on this file system: " + std::strerror(errno);
}

struct RightsCase {
    const char* name;
    // Gives "lines.txt" (or its folder) what is to be kept; empty, or why it cannot.
    std::function<std::string()> arrange;
    mode_t mode;            // of "lines.txt", before and after
    const char* attribute;  // compared before and after the save
};

void PrintTo(const RightsCase& c, std::ostream* out) { *out << c.name; }

class KeptRights : public logtest::InTemporaryDirectory,
                   public ::testing::WithParamInterface<RightsCase> {};

TEST_P(KeptRights, SaveKeepsThemAndWritesTheLog) {
    const RightsCase& c = GetParam();
    WriteBytes("lines.txt", kByteOrderMark + "850|e|p\r\n");
    fs::permissions("lines.txt", fs::perms(0640));
    if (const std::string why = c.arrange(); !why.empty()) GTEST_SKIP() << why;
    const std::string attributeBefore = Attribute("lines.txt", c.attribute);
    ASSERT_EQ(PermissionBits("lines.txt"), c.mode);

    logfile::SaveLog(u"1000|e|p\r\n");

    EXPECT_EQ(ReadBytes("lines.txt"), kByteOrderMark + "1000|e|p\r\n");
    EXPECT_EQ(Attribute("lines.txt", c.attribute), attributeBefore) << c.attribute;
    EXPECT_EQ(PermissionBits("lines.txt"), c.mode) << std::oct << PermissionBits("lines.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Rights, KeptRights,
    ::testing::Values(
        // setfacl -m u:65534:rw lines.txt: the mask, rw, shows in the group bits.
        RightsCase{"AccessAcl",
                   [] {
                       return SetAttribute("lines.txt", kAccessAcl,
                                           Acl({{kOwner, 6},
                                                {kUser, 6, kOtherUser},
                                                {kOwningGroup, 4},
                                                {kMask, 6},
                                                {kOthers, 0}}));
                   },
                   0660, kAccessAcl},
        // setfacl -d -m u:65534:r . after lines.txt was made: the file has no ACL, and a new
        // file in the folder would let that user read it.
        RightsCase{"DefaultAclOfTheFolder",
                   [] {
                       return SetAttribute(".", kDefaultAcl,
                                           Acl({{kOwner, 6},
                                                {kUser, 4, kOtherUser},
                                                {kOwningGroup, 0},
                                                {kMask, 4},
                                                {kOthers, 0}}));
                   },
                   0640, kAccessAcl},
        RightsCase{"ExtendedAttribute",
                   [] { return SetAttribute("lines.txt", kComment, "results of the club meet"); },
                   0640, kComment}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
