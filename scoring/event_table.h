// SPDX-License-Identifier: MIT
#pragma once

// The four built-in events and their base times. The base times are kept as texts, not as
// numbers: choosing an event gives texts, which a calculation converts like any typed
// text.

#include <array>
#include <optional>
#include <string>

namespace scoring {

struct TEventEntry {
    std::u16string label;           // the event's name, as listed and as written into result lines
    std::u16string hundredthsText;  // the base time's hundredths
    std::u16string secondsText;     // its seconds
    std::u16string minutesText;     // its minutes

    friend bool operator==(const TEventEntry&, const TEventEntry&) = default;
};

// The rows in the order they are offered: 50 m freestyle, backstroke, breaststroke and
// butterfly, ages 18 to 25. Labels are Persian in fixed code points (keheh U+06A9, Farsi
// yeh U+06CC, peh U+067E, no zero-width non-joiner).
extern const std::array<TEventEntry, 4> EventTable;

// The choice rule: the first row whose label equals the text code unit for code unit
// (case, normalisation and surrounding spaces all count; no partial or fuzzy matching), or
// nothing, for the empty text among others.
std::optional<TEventEntry> FindEvent(const std::u16string& label);

}  // namespace scoring
