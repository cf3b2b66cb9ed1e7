// SPDX-License-Identifier: MIT
#pragma once

// The two file errors of the core and their messages, shared by every platform's file code.

#include <string>
#include <string_view>

#include "errors.h"

namespace scoring {

// An operating system's description of a failure, without the trailing blanks, line
// breaks and periods it usually ends with (the error box adds its own period).
std::u16string TrimSystemDescription(std::u16string_view description);

// "Cannot create file "<fullPath>". <description, trimmed>".
EFCreateError FileCreateError(std::u16string_view fullPath, std::u16string_view systemDescription);

// "Stream write error".
EWriteError StreamWriteError();

}  // namespace scoring
