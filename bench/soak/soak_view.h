// SPDX-License-Identifier: MIT
#pragma once

// What the soak reads and sets of the main window beyond what the window driver offers:
// the six time fields as one set, put in at once as a paste would, and the results log's
// state, read without copying the log. The window itself is driven by
// testsupport::WindowDriver, which also records the errors it reports.

#include <array>
#include <cstdint>

#include <QString>

#include "scoring/calculation.h"

class QPlainTextEdit;

namespace testsupport {
class WindowDriver;
}

namespace soak {

// The six field texts in the order the calculation converts them: Edit1, Edit2, Edit3
// (base hundredths, seconds, minutes), Edit6, Edit5, Edit4 (swim).
using FieldTextSet = std::array<QString, 6>;
inline constexpr std::array<const char*, 6> kFieldNames = {"Edit1", "Edit2", "Edit3",
                                                           "Edit6", "Edit5", "Edit4"};

void SetFieldTexts(testsupport::WindowDriver& window, const FieldTextSet& texts);
FieldTextSet ShownFieldTexts(const testsupport::WindowDriver& window);
scoring::TTimeTexts CalculationFields(const FieldTextSet& texts);

// The message of the last error the window reported (empty when none), and whether it
// was one of the core's own kinds, not some other exception.
QString LastErrorMessage(const testsupport::WindowDriver& window);
bool LastErrorFromCore(const testsupport::WindowDriver& window);

// Enough of the log to tell whether a press changed it, read without copying the log.
struct LogState {
    int blockCount = 0;
    int characterCount = 0;
    int revision = 0;

    friend bool operator==(const LogState&, const LogState&) = default;
};

LogState LogStateOf(const QPlainTextEdit& log);
// The last line of the log, before the break that ends it.
QString LastLogLine(const QPlainTextEdit& log);
bool LogEndsWithBreak(const QPlainTextEdit& log);
// UTF-16 code units of the log's text, line breaks as CR LF, without copying the log.
std::int64_t LogCodeUnits(const QPlainTextEdit& log);

}  // namespace soak
