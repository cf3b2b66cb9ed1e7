// SPDX-License-Identifier: MIT
#pragma once

// The steps of a soak run, each checked against the rules of the window:
//
// - A Calculate press either adds exactly one line to the log (Label1 showing the points
//   the core gives for the fields' texts, the line made of those points, the chosen event
//   and the chosen person) or reports exactly one error, the core's own for those texts,
//   and changes nothing on screen. It never changes a field.
// - Choosing an entry of the event list fills the base-time fields from the event table;
//   taking the choice back, or choosing a person, changes nothing else.
// - A Save writes exactly the log's lines to "lines.txt", or, where "lines.txt" is a
//   directory, reports exactly one error; either way it leaves the log as it was and no
//   other file behind.

#include <QString>
#include <QtGlobal>

#include "expected_log_file.h"

namespace testsupport {
class WindowDriver;
}

namespace soak {

class BrokenRules;
class FieldTexts;

// The window, driven through its controls, records every error it reports.
struct SoakRun {
    testsupport::WindowDriver& window;
    ExpectedLogFile& expectedFile;
    BrokenRules& broken;
};

// How the texts of a press are drawn.
struct InputMix {
    double allFieldsValid = 0.5;   // all six fields plain numbers
    double fieldMalformed = 0.5;   // otherwise, each field malformed with this chance
    double megabyteField = 0.002;  // one field a megabyte long
    double newEventChoice = 0.3;   // the event list moved (or its choice taken back)
    double newPersonChoice = 0.2;
};

// Chooses list entries and fills the fields for the next press. Returns the length of the
// longest text put into a field (a field may keep less of it).
qsizetype PrepareRandomPress(SoakRun& run, FieldTexts& texts, const InputMix& mix,
                             const QString& where);

struct PressOutcome {
    bool reportedError = false;
    QString expectedMessage;  // the core's message when the press must fail
    qint64 nanoseconds = 0;   // the click and the repaint it causes
};

PressOutcome PressCalculateAndCheck(SoakRun& run, const QString& where);

// With `intoDirectory`, "lines.txt" is made a directory first, so the save must fail.
qint64 SaveAndCheck(SoakRun& run, bool intoDirectory, const QString& where);

}  // namespace soak
