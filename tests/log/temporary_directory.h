// SPDX-License-Identifier: MIT
#pragma once

// A fixture that runs each test in a fresh temporary working directory, and helpers that
// look at files byte for byte.

#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <sys/types.h>

namespace logtest {

class InTemporaryDirectory : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& directory() const { return directory_; }

private:
    std::filesystem::path directory_;
    std::filesystem::path previousDirectory_;
};

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// What every saved file starts with.
inline const std::string kByteOrderMark = "\xEF\xBB\xBF";
// A log of `lines` lines that all read `line`.
std::string LogOf(const std::string& line, int lines);
mode_t PermissionBits(const std::filesystem::path& path);

// Every entry below `root` (not following links): its kind, permission bits and content
// (a link's target, a file's bytes). Equal snapshots mean nothing was added, removed or
// changed.
using Snapshot = std::map<std::string, std::string>;
Snapshot TakeSnapshot(const std::filesystem::path& root);

}  // namespace logtest
