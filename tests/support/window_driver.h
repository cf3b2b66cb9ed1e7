// SPDX-License-Identifier: MIT
#pragma once

// Drives the real main window as a user would, for the window's tests and the benchmarks
// that run it: finds its controls by the names the design gives them (Edit1, ComboBox1,
// Button1, Label1, Memo1, ...), types into a field or puts a text into it as a paste
// would, chooses list entries with the keyboard or in the drop-down, presses Calculate and
// Save, reads the points and the log, and records every error the window reports.
//
// The window is built with the program's fonts and shown; errors go to the driver's own
// reporter, so no box opens unless one is asked for with alsoReport.

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "scoring/calculation.h"
#include "tests/support/window_design.h"
#include "ui/handler_dispatch.h"

class QPlainTextEdit;
class TForm1;

namespace testsupport {

// An error the window handed to its reporter.
struct ReportedError {
    QString kind;     // the core's class (EConvertError, EZeroDivide, ...), or "other"
    QString message;  // the core's message, or what() of another exception
    bool fromCore = false;

    QString described() const { return kind + QStringLiteral(": ") + message; }
};

// The six time fields' names in the order the calculation converts them: the base time's
// hundredths, seconds and minutes, then the swim's (window_design.h says which field is
// which).
inline constexpr std::array<const char*, 6> kTimeFields = [] {
    std::array<const char*, 6> names{};
    // "!=", not "<": cppcheck 2.10 takes a "<" here for a template's bracket, and stops.
    for (std::size_t i = 0; i != names.size(); ++i) {
        names[i] = design::kTimeFields[i].name;
    }
    return names;
}();
using TimeFieldTexts = std::array<QString, 6>;

// The texts as the core takes them for a calculation.
scoring::TTimeTexts CalculationTexts(const TimeFieldTexts& texts);

// Enough of the log to tell whether an action changed it, read without copying the log:
// any edit of its document moves the revision on.
struct LogState {
    int blockCount = 0;
    int characterCount = 0;
    int revision = 0;

    friend bool operator==(const LogState&, const LogState&) = default;
};

// What a user sees of the window: the time fields, both lists, the points and where they
// stand, and the log's state. Read without copying the log, so that a long run can look
// at every step.
struct Screen {
    TimeFieldTexts fields;  // in kTimeFields' order
    int chosenEvent = -1;
    QString eventText;
    int chosenPerson = -1;
    QString personText;
    QString points;
    QRect pointsPlace;
    LogState log;

    friend bool operator==(const Screen&, const Screen&) = default;
};

// How QCOMPARE prints a Screen: Qt Test finds this overload by argument-dependent lookup.
char* toString(const Screen& screen);

// The control of `window` that the design names `name`, of the kind asked for; throws
// std::logic_error when there is none.
template <typename Control = QWidget>
Control* Find(const QWidget& window, const QString& name) {
    auto* control = window.findChild<Control*>(name);
    if (control == nullptr) {
        throw std::logic_error("the main window has no control " + name.toStdString() +
                               " of the expected kind");
    }
    return control;
}

class WindowDriver {
public:
    // Driving the window changes the window, not the driver: what drives it is const.

    // A shown main window; each calculation takes the separator `decimalSeparator` gives.
    explicit WindowDriver(std::function<char16_t()> decimalSeparator = [] { return u'.'; });
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    TForm1& window() const { return *window_; }
    // The window as a widget, for what needs no more than that.
    QWidget& widget() const;

    template <typename Control = QWidget>
    Control* control(const QString& name) const {
        return Find<Control>(widget(), name);
    }

    // Clicks into the field (or a list's edit part, or the log) and types `text` key by
    // key at the end of what it holds; with `replacing`, over all of it.
    void typeInto(const QString& name, const QString& text, bool replacing = false) const;
    // Gives the control the keyboard focus with a click, as a user would.
    void clickInto(const QString& name) const;
    // Puts `text` into the field at once, as a paste would, without key presses.
    void setText(const QString& name, const QString& text) const;
    QString text(const QString& name) const;

    // Moves the list's choice to `entry` with Up and Down; -1 selects the edit part and
    // empties it with Backspace. Returns whether the list ended on `entry`.
    bool chooseWithKeys(const QString& list, int entry) const;
    // Opens the list's drop-down and clicks `entry` in it.
    void pickInDropDown(const QString& list, int entry) const;
    int chosenEntry(const QString& list) const;
    // The chosen entry's text, empty when none is chosen.
    QString chosenText(const QString& list) const;

    // The freestyle example (freestyle_example.h): its event and person chosen with the
    // arrow keys, its swim time put in at once as a paste would. Calculate is not pressed.
    // (Tests of typing itself type the example's texts with typeInto.)
    void fillInFreestyle() const;

    // The six time fields at once, in kTimeFields' order, as a paste would put them in.
    void setTimeFields(const TimeFieldTexts& texts) const;
    TimeFieldTexts timeFields() const;

    Screen look() const;

    void clickCalculate() const;
    void clickSave() const;

    QString points() const;  // Label1's text
    QPlainTextEdit& log() const;
    // The log as the core sees it, with CR LF breaks.
    QString logText() const;
    // Read from the log's document, without copying the log:
    LogState logState() const;
    // The last line of the log, before the break that ends it.
    QString lastLogLine() const;
    bool logEndsWithBreak() const;
    // UTF-16 code units of the log's text, line breaks as CR LF.
    std::int64_t logCodeUnits() const;

    // The errors reported since the window was built or forgetErrors was last called.
    const QList<ReportedError>& errors() const { return errors_; }
    // Each of them as "kind: message".
    QStringList describedErrors() const;
    // The last of them; an empty one (no message, not from the core) when there is none.
    ReportedError lastError() const;
    // Drops the errors kept so far, so that a long run keeps none it has looked at.
    void forgetErrors() { errors_.clear(); }
    // Every error reported since the window was built, forgotten or not.
    int errorCount() const { return errorCount_; }
    // After it is recorded, each error goes on to `next` as well (an empty one: to none).
    void alsoReport(ui::ErrorReporter next) { next_ = std::move(next); }

private:
    void record(const std::exception& error, QWidget& window);

    QList<ReportedError> errors_;
    int errorCount_ = 0;
    ui::ErrorReporter next_;
    std::unique_ptr<TForm1> window_;
};

}  // namespace testsupport
