// SPDX-License-Identifier: MIT
#include "soak_steps.h"

#include <array>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringView>

#include "broken_rules.h"
#include "field_texts.h"
#include "logfile/log_file.h"
#include "scoring/calculation.h"
#include "scoring/errors.h"
#include "scoring/event_table.h"
#include "scoring/results_log.h"
#include "tests/support/window_driver.h"

namespace soak {
namespace {

// Kept as an int because FieldTexts::below takes one. Both counts feed below(count + 1) - 1 when a
// list entry is drawn, so they must match the window's lists: ComboBox1 has one entry per row of
// the event table.
constexpr int kEventEntries = static_cast<int>(scoring::EventTable.size());
constexpr int kPersonEntries = 2;
// A bare name, resolved against the current directory when passed to QFileInfo and differenceFrom.
// The soak run sets that directory to a temporary one before the window exists.
const QString kLogFileName = QStringView(logfile::kLogFileName).toString();

using testsupport::kTimeFields;
using testsupport::Screen;
using testsupport::TimeFieldTexts;

// What no list choice may change, except the base fields an event fills.
void CheckUnchangedBesideFields(SoakRun& run, const Screen& before, int errorsBefore,
                                const QString& where, const QString& action) {
    // The six time fields are left to the caller, since an event choice may alter them. The error
    // count is compared with the caller's earlier figure, not with zero, because errors of the
    // preceding press are still held at this point.
    const Screen after = run.window.look();
    if (after.points != before.points || after.log != before.log ||
        run.window.errorCount() != errorsBefore) {
        run.broken.report(where,
                          action + QStringLiteral(" changed Label1, the log or reported an error"));
    }
}

void ChooseEvent(SoakRun& run, int index, const QString& where) {
    const Screen before = run.window.look();
    const int errorsBefore = run.window.errorCount();
    // Must be read before the keys move the list: only a change of entry fills the base fields.
    const int previous = run.window.chosenEntry(QStringLiteral("ComboBox1"));
    if (!run.window.chooseWithKeys(QStringLiteral("ComboBox1"), index)) {
        run.broken.report(where,
                          QStringLiteral("the event list did not reach entry %1").arg(index));
        // The later checks assume the entry was reached; going on would report the same break
        // several times.
        return;
    }
    CheckUnchangedBesideFields(run, before, errorsBefore, where,
                               QStringLiteral("choosing event %1").arg(index));
    // Starting from the fields as they were makes the comparison below cover all six. A move from
    // entry 0 to entry 1 replaces the first three and leaves the rest; choosing entry 1 again, or
    // -1, must leave every field alone.
    TimeFieldTexts expected = before.fields;
    if (index >= 0 && index != previous) {
        const scoring::TEventEntry& event = scoring::EventTable[static_cast<std::size_t>(index)];
        expected[0] = QString::fromStdU16String(event.hundredthsText);
        expected[1] = QString::fromStdU16String(event.secondsText);
        expected[2] = QString::fromStdU16String(event.minutesText);
    }
    if (const TimeFieldTexts shown = run.window.timeFields(); shown != expected) {
        run.broken.report(where,
                          QStringLiteral("choosing event %1 (from %2) left base fields %3 %4 %5")
                              .arg(index)
                              .arg(previous)
                              .arg(Shown(shown[0]), Shown(shown[1]), Shown(shown[2])));
    }
}

// The same procedure as ChooseEvent with a stricter rule: a person fills nothing, so all six
// fields must come through unchanged even when the entry differs.
void ChoosePerson(SoakRun& run, int index, const QString& where) {
    const Screen before = run.window.look();
    const int errorsBefore = run.window.errorCount();
    if (!run.window.chooseWithKeys(QStringLiteral("ComboBox2"), index)) {
        run.broken.report(where,
                          QStringLiteral("the person list did not reach entry %1").arg(index));
        return;
    }
    CheckUnchangedBesideFields(run, before, errorsBefore, where,
                               QStringLiteral("choosing person %1").arg(index));
    if (run.window.timeFields() != before.fields) {
        run.broken.report(where, QStringLiteral("choosing person %1 changed a field").arg(index));
    }
}

// Each piece starts with a space, so the result can be appended straight to a message ending in a
// semicolon. Shown cuts long texts, which keeps a megabyte field printable.
QString DescribeFields(const TimeFieldTexts& fields) {
    QString description;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        description +=
            QStringLiteral(" %1=%2").arg(QLatin1String(kTimeFields[i]), Shown(fields[i]));
    }
    return description;
}

}  // namespace

// The list choices come first because an event overwrites the base fields. The random draws depend
// on their order: with the generator's fixed start, adding, removing or moving one changes the
// input of every later press. The return value is the longest text put in, which may exceed what a
// field keeps.
qsizetype PrepareRandomPress(SoakRun& run, FieldTexts& texts, const InputMix& mix,
                             const QString& where) {
    bool baseFilledByEvent = false;
    if (texts.chance(mix.newEventChoice)) {
        const int previous = run.window.chosenEntry(QStringLiteral("ComboBox1"));
        const int index = texts.below(kEventEntries + 1) - 1;  // -1: the choice taken back
        ChooseEvent(run, index, where);
        // The same condition under which ChooseEvent expects the base fields to be filled.
        baseFilledByEvent = index >= 0 && index != previous;
    }
    if (texts.chance(mix.newPersonChoice)) {
        // With two persons, below(3) - 1 gives -1, 0 or 1, where -1 leaves no person chosen.
        ChoosePerson(run, texts.below(kPersonEntries + 1) - 1, where);
    }

    // Read after the choices, so that when the loop starts at 3 the event's base time is written
    // back as it stands.
    TimeFieldTexts next = run.window.timeFields();
    const bool allValid = texts.chance(mix.allFieldsValid);
    // A base time just filled in by an event is often what the user calculates with.
    const std::size_t first = baseFilledByEvent && texts.chance(0.5) ? 3 : 0;
    for (std::size_t i = first; i < next.size(); ++i) {
        next[i] =
            allValid || !texts.chance(mix.fieldMalformed) ? texts.validNumber() : texts.malformed();
    }
    if (texts.chance(mix.megabyteField)) {
        // Replaces one of the six at random, even in a press drawn as all valid or in a base field
        // the event filled.
        next[static_cast<std::size_t>(texts.below(6))] = texts.megabyteLong();
    }
    run.window.setTimeFields(next);
    qsizetype longest = 0;
    for (const QString& text : next) {
        longest = qMax(longest, text.size());
    }
    return longest;
}

// Asks the core directly what the press should give, clicks, then sorts the result into three
// cases: one line added without an error, one error with the log untouched, or anything else,
// which is a broken rule. The texts must already be in the fields.
PressOutcome PressCalculateAndCheck(SoakRun& run, const QString& where) {
    testsupport::WindowDriver& window = run.window;
    window.forgetErrors();  // a long run keeps no more than the errors of one press
    // The core's verdict on the texts the fields hold, which may be shorter than the texts
    // put into them: a line edit keeps at most its maximum length.
    std::optional<QString> expectedPoints;
    PressOutcome outcome;
    try {
        // A throw leaves expectedPoints empty, so exactly one of the points and the error message
        // is set afterwards. Exceptions of other kinds are not caught here.
        expectedPoints = QString::fromStdU16String(
            scoring::CalculatePointsText(testsupport::CalculationTexts(window.timeFields()), u'.'));
    } catch (const scoring::Exception& error) {
        outcome.expectedMessage = QString::fromStdU16String(error.message());
    }
    const Screen before = window.look();
    const int errorsBefore = window.errorCount();
    const QString event = window.chosenText(QStringLiteral("ComboBox1"));
    const QString person = window.chosenText(QStringLiteral("ComboBox2"));

    QElapsedTimer timer;
    timer.start();
    window.clickCalculate();
    QCoreApplication::processEvents();  // the repaint the press causes
    // Stopped before the window is read again, so the checks do not count towards the press.
    outcome.nanoseconds = timer.nsecsElapsed();

    const Screen after = window.look();
    const int errors = window.errorCount() - errorsBefore;
    outcome.reportedError = errors > 0;
    const QString fields = DescribeFields(before.fields);
    if (after.fields != before.fields) {
        run.broken.report(where, QStringLiteral("Calculate changed a field;") + fields);
    }

    // An empty text document already has one block, and a line with its break adds one: three
    // lines make four blocks.
    if (errors == 0 && after.log.blockCount == before.log.blockCount + 1) {
        if (!expectedPoints) {
            run.broken.report(where, QStringLiteral("a line was added where the core reports %1;")
                                             .arg(Shown(outcome.expectedMessage)) +
                                         fields);
            return outcome;
        }
        const QString expectedLine = QString::fromStdU16String(scoring::ResultLine(
            expectedPoints->toStdU16String(), event.toStdU16String(), person.toStdU16String()));
        if (after.points != *expectedPoints) {
            run.broken.report(where, QStringLiteral("Label1 shows %1, the core gives %2;")
                                             .arg(Shown(after.points), Shown(*expectedPoints)) +
                                         fields);
        }
        if (window.lastLogLine() != expectedLine || !window.logEndsWithBreak()) {
            run.broken.report(where, QStringLiteral("the line added is %1, expected %2 and a break")
                                         .arg(Shown(window.lastLogLine()), Shown(expectedLine)));
        }
        // The core's line is recorded, not the window's, so the next Save is checked against what
        // the log should hold.
        run.expectedFile.addLine(expectedLine);
    } else if (errors == 1 && after.log == before.log) {
        if (expectedPoints) {
            run.broken.report(
                where, QStringLiteral("an error %1 where the core gives %2;")
                               .arg(Shown(window.lastError().message), Shown(*expectedPoints)) +
                           fields);
        } else if (window.lastError().message != outcome.expectedMessage ||
                   !window.lastError().fromCore) {
            run.broken.report(
                where, QStringLiteral("the error reported is %1, the core's is %2")
                           .arg(Shown(window.lastError().message), Shown(outcome.expectedMessage)));
        }
        if (after.points != before.points) {
            run.broken.report(where,
                              QStringLiteral("a failed Calculate changed Label1 from %1 to %2")
                                  .arg(Shown(before.points), Shown(after.points)));
        }
    } else {
        // Reached, for example, when a press does nothing at all, adds two lines, or both adds a
        // line and reports an error.
        run.broken.report(
            where, QStringLiteral("Calculate reported %1 errors and took the log from %2 to %3 "
                                  "blocks (revision %4 to %5);")
                           .arg(errors)
                           .arg(before.log.blockCount)
                           .arg(after.log.blockCount)
                           .arg(before.log.revision)
                           .arg(after.log.revision) +
                       fields);
    }
    return outcome;
}

// Expects the current directory to hold nothing besides lines.txt, as the listing at the end is
// compared exactly.
qint64 SaveAndCheck(SoakRun& run, bool intoDirectory, const QString& where) {
    QDir directory = QDir::current();
    if (intoDirectory) {
        // A directory cannot be made while a file has its name. Before the first Save there is no
        // file, and the failed removal does not matter.
        directory.remove(kLogFileName);
        directory.mkdir(kLogFileName);
    }
    run.window.forgetErrors();
    const Screen before = run.window.look();
    const int errorsBefore = run.window.errorCount();

    QElapsedTimer timer;
    timer.start();
    run.window.clickSave();
    QCoreApplication::processEvents();
    const qint64 nanoseconds = timer.nsecsElapsed();

    const Screen after = run.window.look();
    if (after.fields != before.fields || after.points != before.points || after.log != before.log) {
        run.broken.report(where, QStringLiteral("Save changed a field, Label1 or the log"));
    }
    const int errors = run.window.errorCount() - errorsBefore;
    if (intoDirectory) {
        if (errors != 1 ||
            !run.window.lastError().message.startsWith(QStringLiteral("Cannot create file"))) {
            run.broken.report(
                where, QStringLiteral("Save onto a directory reported %1 errors, the last %2")
                           .arg(errors)
                           .arg(Shown(run.window.lastError().message)));
        }
        // rmdir removes only an empty directory, so it both shows that nothing was written inside
        // and frees the name for the next Save.
        if (!QFileInfo(kLogFileName).isDir() || !directory.rmdir(kLogFileName)) {
            run.broken.report(
                where, QStringLiteral("a failed Save changed the directory named lines.txt"));
        }
    } else {
        if (errors != 0) {
            run.broken.report(
                where,
                QStringLiteral("Save reported %1").arg(Shown(run.window.lastError().message)));
        }
        // Compares the whole file with every line since the log was last cleared, so a Save
        // following a failed one must write the full log again.
        if (const QString difference = run.expectedFile.differenceFrom(kLogFileName);
            !difference.isEmpty()) {
            run.broken.report(where, QStringLiteral("lines.txt is not the log: ") + difference);
        }
    }
    // The new content goes through a temporary file beside lines.txt; none may stay behind.
    const QStringList left =
        directory.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // After the directory case nothing remains: the old file was removed before the press and the
    // directory just above.
    const QStringList expected = intoDirectory ? QStringList() : QStringList{kLogFileName};
    if (left != expected) {
        run.broken.report(where,
                          QStringLiteral("after Save the directory holds: ") + left.join(u' '));
    }
    return nanoseconds;
}

}  // namespace soak
