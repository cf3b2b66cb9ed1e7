// SPDX-License-Identifier: MIT
#pragma once

// Windows paths, UTF-16 from end to end (wchar_t is 16 bits here), so that a name in any
// script reaches the system unchanged.

#include <string>
#include <string_view>

namespace logfile {

inline std::wstring Wide(std::u16string_view text) { return {text.begin(), text.end()}; }
inline std::u16string Utf16(std::wstring_view text) { return {text.begin(), text.end()}; }

// `name` inside `folder`; `name` alone where the folder is empty (the current one).
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);

// The name resolved against the current directory, as a message shows it.
std::wstring FullPathOf(const std::wstring& name);

// A variable of the environment; empty where it is not set.
std::wstring EnvironmentVariable(const wchar_t* name);

// The folder for temporary files (%TMP%, %TEMP%, the profile's); empty where there is none.
std::wstring TemporaryFolder();

}  // namespace logfile
