// SPDX-License-Identifier: MIT
#pragma once

// A file's bytes read and written whole, for the tests that have no POSIX fixture (Windows).

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace logtest {

inline std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace logtest
