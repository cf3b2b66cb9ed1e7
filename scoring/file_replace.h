// SPDX-License-Identifier: MIT
#pragma once

// Replacing a whole file in the current directory. The one place with operating-system
// calls in the core: a port to another system writes its own file_replace_<system>.cpp.

#include <string_view>

#include "utf8.h"

namespace scoring {

// A file's bytes: `head` as it is, then `text` in UTF-8 (utf8.h), encoded while it is
// written, its Unicode separators as `separators` says.
struct FileContent {
    std::string_view head;
    std::u16string_view text;
    SeparatorsAs separators = SeparatorsAs::kThemselves;
};

// Makes `content` the whole content of the file `fileName`, resolved against the current
// working directory. Either the new content is wholly in place, or an earlier file is
// left byte for byte as it was and nothing else is left behind. Where the name is a symbolic link,
// the file it points to is replaced and the link stays; a replaced file keeps its permission bits.
// Throws EFCreateError (message with the current directory joined with `fileName` and the
// system's description) when the file cannot be created or replaced, EWriteError when
// writing stops short.
void ReplaceFileContents(std::u16string_view fileName, const FileContent& content);

}  // namespace scoring
