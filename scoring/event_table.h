#pragma once

// The four built-in events and the rule that maps a chosen event to the base-time texts.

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

// The rows in the order of the event list.
extern const std::array<TEventEntry, 4> EventTable;

// The first row whose label equals the text code unit for code unit; no fuzzy matching.
std::optional<TEventEntry> FindEvent(const std::u16string& label);

}  // namespace scoring
