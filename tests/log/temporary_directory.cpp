// SPDX-License-Identifier: MIT
#include "temporary_directory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace logtest {
namespace {

// Gives a test its own new directory to work in and takes it away afterwards, even if the test
// stripped permissions inside it. SetUp notes the old working directory before moving in; TearDown
// moves back out, restores the owner's access and then deletes the tree. The byte and permission
// helpers need no fixture, and TakeSnapshot uses two of them to turn a tree into comparable text.
std::filesystem::path TemporaryBase() {
    const char* fromEnvironment = std::getenv("TMPDIR");
    return fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : "/tmp";
}

// Tests take permissions away; give them back so that everything can be removed. Never
// throws: a failed test must still clean up.
void MakeRemovable(const std::filesystem::path& root) {
    using std::filesystem::perm_options;
    using std::filesystem::perms;
    std::error_code ignored;
    std::filesystem::permissions(root, perms::owner_all, perm_options::add, ignored);
    std::error_code walking;
    // Stepping on from a directory opens it, so its access must be back before the increment. A
    // directory left at 0000 becomes 0700 here and can then be entered.
    for (auto it = std::filesystem::recursive_directory_iterator(root, walking);
         !walking && it != std::filesystem::recursive_directory_iterator(); it.increment(walking)) {
        // Does not follow links, so a directory that a link points to keeps its permissions.
        const auto status = it->symlink_status(ignored);
        if (std::filesystem::is_directory(status)) {
            std::filesystem::permissions(it->path(), perms::owner_all, perm_options::add, ignored);
        }
    }
}

}  // namespace

void InTemporaryDirectory::SetUp() {
    std::string pattern = (TemporaryBase() / "log_tests.XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp overwrites the X's in place and needs a writable, zero-terminated buffer.
    buffer.push_back('\0');
    // On failure directory_ stays empty, which tells TearDown that there is nothing to remove.
    ASSERT_NE(::mkdtemp(buffer.data()), nullptr) << "mkdtemp: " << std::strerror(errno);
    directory_ = std::filesystem::canonical(buffer.data());
    previousDirectory_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
}

void InTemporaryDirectory::TearDown() {
    std::error_code ignored;
    std::filesystem::current_path(previousDirectory_, ignored);
    if (!directory_.empty()) {
        MakeRemovable(directory_);
        std::error_code error;
        std::filesystem::remove_all(directory_, error);
        EXPECT_FALSE(error) << "cannot remove " << directory_ << ": " << error.message();
    }
}

std::string ReadBytes(const std::filesystem::path& path) {
    // A file that cannot be opened reads as empty, just like one with no bytes.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string LogOf(const std::string& line, int lines) {
    std::string log;
    log.reserve(line.size() * static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i) log += line;
    return log;
}

mode_t PermissionBits(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return static_cast<mode_t>(-1);
    // Drops the file type but keeps the set-id and sticky bits: 0100644 gives 0644, printed in a
    // snapshot as decimal 420.
    return status.st_mode & 07777;
}

Snapshot TakeSnapshot(const std::filesystem::path& root) {
    Snapshot snapshot;
    for (auto it = std::filesystem::recursive_directory_iterator(root);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
        const std::filesystem::path& path = it->path();
        std::string entry = std::to_string(PermissionBits(path)) + " ";
        // Must come before the directory check, which follows links and would take a link to a
        // directory for a directory.
        if (it->is_symlink()) {
            entry += "link " + std::filesystem::read_symlink(path).string();
        } else if (it->is_directory()) {
            entry += "directory";
        } else {
            entry += "file " + ReadBytes(path);
        }
        snapshot[path.lexically_relative(root).string()] = entry;
    }
    return snapshot;
}

}  // namespace logtest
