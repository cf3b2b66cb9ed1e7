// SPDX-License-Identifier: MIT
#include "event_table.h"

#include <algorithm>

namespace scoring {

// The labels are spelled in escapes so that no editor or normalisation can swap a letter
// for a look-alike: U+06A9 keheh, U+06CC Farsi yeh and U+067E peh are the ones meant.
//   "50 متر کرال سینه(18 تا 25 سال)"  freestyle
//   "50 متر کرال پشت(18 تا 25 سال)"  backstroke
//   "50 متر قورباغه(18 تا 25 سال)"  breaststroke
//   "50 متر پروانه(18 تا 25 سال)"  butterfly
const std::array<TEventEntry, 4> EventTable = {{
    {u"50 \u0645\u062A\u0631 \u06A9\u0631\u0627\u0644 \u0633\u06CC\u0646\u0647"
     u"(18 \u062A\u0627 25 \u0633\u0627\u0644)",
     u"30", u"20", u"00"},
    {u"50 \u0645\u062A\u0631 \u06A9\u0631\u0627\u0644 \u067E\u0634\u062A"
     u"(18 \u062A\u0627 25 \u0633\u0627\u0644)",
     u"61", u"22", u"00"},
    {u"50 \u0645\u062A\u0631 \u0642\u0648\u0631\u0628\u0627\u063A\u0647"
     u"(18 \u062A\u0627 25 \u0633\u0627\u0644)",
     u"25", u"25", u"00"},
    {u"50 \u0645\u062A\u0631 \u067E\u0631\u0648\u0627\u0646\u0647"
     u"(18 \u062A\u0627 25 \u0633\u0627\u0644)",
     u"80", u"21", u"00"},
}};

std::optional<TEventEntry> FindEvent(const std::u16string& label) {
    const auto row =
        std::find_if(EventTable.begin(), EventTable.end(),
                     [&label](const TEventEntry& entry) { return entry.label == label; });
    if (row == EventTable.end()) return std::nullopt;
    return *row;
}

}  // namespace scoring
