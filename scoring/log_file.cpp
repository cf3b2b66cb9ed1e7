// SPDX-License-Identifier: MIT
#include "log_file.h"

#include "file_replace.h"

namespace scoring {
namespace {

// Saves the log through ReplaceFileContents, which writes the mark ahead of the text; whatever
// that call throws passes straight to the caller.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void SaveLog(std::u16string_view log) {
    ReplaceFileContents(kLogFileName, {.head = kUtf8ByteOrderMark,
                                       .text = log,
                                       .separators = SeparatorsAs::kCrLf});
}

}  // namespace scoring
