// SPDX-License-Identifier: MIT
#pragma once

// The four built-in events and the rule that maps a chosen event to the base-time texts.
// The base times are kept as the texts the fields receive, not as numbers: choosing an
// event writes texts, and a calculation converts them like any typed text.

#include <array>
#include <optional>
#include <string>

namespace scoring {

struct TEventEntry {
    std::u16string label;           // shown in the event list, written into result lines
    std::u16string hundredthsText;  // put into Edit1
    std::u16string secondsText;     // put into Edit2
    std::u16string minutesText;     // put into Edit3

    friend bool operator==(const TEventEntry&, const TEventEntry&) = default;
};

// The rows in the order of the event list: 50 m freestyle, backstroke, breaststroke and
// butterfly, ages 18 to 25. Labels are Persian in fixed code points (keheh U+06A9, Farsi
// yeh U+06CC, peh U+067E, no zero-width non-joiner).
extern const std::array<TEventEntry, 4> EventTable;

// The first row whose label equals the text code unit for code unit: case,
// normalisation and surrounding spaces all count. No partial or fuzzy matching.
std::optional<TEventEntry> FindEvent(const std::u16string& label);

// The choice rule of the event list, for the window to call each time the list reports a
// newly chosen entry. chosenEntryText is the text of the chosen list entry — never the
// free text typed into the list's edit part — or the empty text when no entry is chosen.
// Returns the row whose base-time texts the window then writes into Edit1, Edit2 and
// Edit3, in that order, replacing what they held; returns nothing when no row matches, and
// the window then changes nothing.
std::optional<TEventEntry> EventForChosenEntry(const std::u16string& chosenEntryText);

}  // namespace scoring
