// SPDX-License-Identifier: MIT
#pragma once

// UTF-16 <-> UTF-8 for the core's texts. Encoding never fails: an unpaired surrogate
// (which a user can paste into the results log) is written as U+FFFD.

#include <string>
#include <string_view>

namespace scoring {

// How a text's Unicode separators, U+2028 LINE SEPARATOR and U+2029 PARAGRAPH SEPARATOR,
// are written: as themselves, or as the CR LF that ends a line in a text file. An editor
// holds a typed line break as one of them.
enum class SeparatorsAs { kThemselves, kCrLf };

constexpr bool IsUnicodeSeparator(char16_t unit) { return unit == u'\u2028' || unit == u'\u2029'; }

std::string EncodeUtf8(std::u16string_view text,
                       SeparatorsAs separators = SeparatorsAs::kThemselves);

// A long text encoded a slice at a time into one buffer used again and again, so that it
// is never copied whole: fresh memory for a 50 MB copy costs more than writing the file.
// A slice never ends between the two halves of a surrogate pair, so the slices' bytes are
// exactly those of the whole text encoded at once.
class Utf8Slices {
public:
    explicit Utf8Slices(std::u16string_view text,
                        SeparatorsAs separators = SeparatorsAs::kThemselves)
        : rest_(text), separators_(separators) {}

    // The next slice's bytes; empty once the text is used up. Valid until the next call.
    std::string_view next();

private:
    std::u16string_view rest_;
    SeparatorsAs separators_;
    std::string bytes_;
};

// For texts the core itself receives in UTF-8 (operating-system messages, paths).
// Malformed bytes decode as U+FFFD.
std::u16string DecodeUtf8(std::string_view bytes);

}  // namespace scoring
