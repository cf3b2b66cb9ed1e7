// SPDX-License-Identifier: MIT
#pragma once

// UTF-16 <-> UTF-8 for the core's texts. Encoding never fails: an unpaired surrogate
// (which a user can paste into the results log) is written as U+FFFD.

#include <string>
#include <string_view>

namespace scoring {

std::string EncodeUtf8(std::u16string_view text);

// For texts the core itself receives in UTF-8 (operating-system messages, paths).
// Malformed bytes decode as U+FFFD.
std::u16string DecodeUtf8(std::string_view bytes);

}  // namespace scoring
