// SPDX-License-Identifier: MIT
#include "writing.h"

#include <algorithm>
#include <vector>

#include "scoring/utf8.h"

namespace logfile {
namespace {

// Moves contents of any length through handles in bounded pieces. Both WriteContent and CopyBytes
// hand their bytes to WriteAll, which repeats until the system has taken them all. Writing starts
// at the file pointer and leaves it after the last byte, so a caller seeks first and can cut the
// file there afterwards. A failure may leave part of the bytes written.
constexpr DWORD kLargestWrite = DWORD{1} << 30;
constexpr DWORD kCopyBufferSize = DWORD{256} * 1024;

}  // namespace

bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // Limited before the cast, since a DWORD would drop the high bits of a larger size: 2.5
        // GiB goes as 1, 1 and 0.5 GiB.
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLargestWrite));
        DWORD written = 0;
        if (::WriteFile(file, bytes.data(), chunk, &written, nullptr) == FALSE) return false;
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);  // a write that stores nothing would never end
            return false;
        }
        // Moves on by what was stored, which may be less than the chunk.
        bytes.remove_prefix(written);
    }
    return true;
}

bool WriteContent(HANDLE file, const FileContent& content) {
    if (!WriteAll(file, content.head)) return false;
    scoring::Utf8Slices slices(content.text, content.separators);
    // An empty slice marks the end of the text.
    for (std::string_view slice = slices.next(); !slice.empty(); slice = slices.next()) {
        if (!WriteAll(file, slice)) return false;
    }
    return true;
}

bool SeekTo(HANDLE file, std::uint64_t offset) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(offset);
    return ::SetFilePointerEx(file, position, nullptr, FILE_BEGIN) != FALSE;
}

bool LengthOf(HANDLE file, std::uint64_t& length) {
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file, &size) == FALSE) return false;
    length = static_cast<std::uint64_t>(size.QuadPart);
    return true;
}

bool CopyBytes(HANDLE from, HANDLE to, std::uint64_t length) {
    if (!SeekTo(from, 0) || !SeekTo(to, 0)) return false;
    // For a length of 0 the buffer is empty and the loop never runs.
    std::vector<char> buffer(
        static_cast<std::size_t>(std::min<std::uint64_t>(length, kCopyBufferSize)));
    while (length > 0) {
        const auto wanted = static_cast<DWORD>(std::min<std::uint64_t>(length, buffer.size()));
        DWORD got = 0;
        if (::ReadFile(from, buffer.data(), wanted, &got, nullptr) == FALSE) return false;
        if (got == 0) {
            ::SetLastError(ERROR_HANDLE_EOF);  // shorter than it was a moment ago
            return false;
        }
        if (!WriteAll(to, std::string_view(buffer.data(), got))) return false;
        length -= got;
    }
    return true;
}

}  // namespace logfile
