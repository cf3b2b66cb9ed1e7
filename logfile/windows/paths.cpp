// SPDX-License-Identifier: MIT
#include "paths.h"

#include <array>

#include <windows.h>

namespace logfile {

// Joins and looks up paths. Texts of unknown length take two calls, one for the size and one to
// fill a buffer, repeated if the text has grown. The temporary folder has a known limit and takes
// one.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty()) return name;
    if (folder.back() == L'\\' || folder.back() == L'/') return folder + name;
    return folder + L'\\' + name;
}

std::wstring FullPathOf(const std::wstring& name) {
    DWORD size = ::GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    while (size != 0) {
        std::wstring path(size, L'\0');
        const DWORD length = ::GetFullPathNameW(name.c_str(), size, path.data(), nullptr);
        // The terminating null is counted only when the buffer is too small: "C:\a" first asks for
        // 5, then returns 4, so a smaller number means it fitted.
        if (length < size) {
            path.resize(length);
            return path;
        }
        size = length;  // the current directory changed in between
    }
    return name;
}

std::wstring EnvironmentVariable(const wchar_t* name) {
    DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
    while (size != 0) {
        std::wstring value(size, L'\0');
        const DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
        if (length < size) {
            value.resize(length);
            return value;
        }
        size = length;  // changed in between
    }
    return {};
}

std::wstring TemporaryFolder() {
    std::array<wchar_t, MAX_PATH + 2> path{};
    const DWORD length = ::GetTempPathW(static_cast<DWORD>(path.size()), path.data());
    // Above the limit, the number is a size needed, not a length written.
    if (length == 0 || length > MAX_PATH + 1) return {};
    return {path.data(), length};
}

}  // namespace logfile
