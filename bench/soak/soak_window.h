// SPDX-License-Identifier: MIT
#pragma once

// The real main window TForm1, shown, driven only through its controls as a user would:
// texts put into the fields, list entries chosen with the arrow keys (and the choice
// taken back by emptying the list's edit part), Calculate and Save clicked with the mouse.
// It also reads back what a user would see: the fields, Label1, the chosen entries, the log.

#include <array>
#include <memory>
#include <string>

#include <QString>

#include "scoring/calculation.h"
#include "ui/handler_dispatch.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TForm1;

namespace ui {
class TypeAheadComboBox;
}

namespace soak {

// The six field texts in the order the calculation converts them: Edit1, Edit2, Edit3
// (base hundredths, seconds, minutes), Edit6, Edit5, Edit4 (swim).
using FieldTextSet = std::array<QString, 6>;

// Enough of the log to tell whether a press changed it, read without copying the log.
struct LogState {
    int blockCount = 0;
    int characterCount = 0;
    int revision = 0;

    friend bool operator==(const LogState&, const LogState&) = default;
};

class SoakWindow {
  public:
    explicit SoakWindow(ui::ErrorReporter reportError);
    ~SoakWindow();
    SoakWindow(const SoakWindow&) = delete;
    SoakWindow& operator=(const SoakWindow&) = delete;

    TForm1& form() { return *form_; }

    // Moves the list's choice to `index` with Up and Down; -1 selects the edit part and
    // empties it with Backspace. Returns whether the list ended on `index`.
    bool chooseEvent(int index);
    bool choosePerson(int index);
    int eventIndex() const;
    int personIndex() const;

    void setFieldTexts(const FieldTextSet& texts);
    FieldTextSet fieldTexts() const;
    scoring::TCalculationFields calculationFields() const;

    void clickCalculate();
    void clickSave();

    QString pointsText() const;   // Label1
    QString chosenEvent() const;  // the chosen entry's text, empty when none
    QString chosenPerson() const;

    LogState logState() const;
    // The last line of the log, before the break that ends it.
    QString lastLogLine() const;
    bool logEndsWithBreak() const;
    std::u16string logText() const;
    // UTF-16 code units of the log's text, line breaks as CR LF, without copying the log.
    std::int64_t logCodeUnits() const;
    void clearLog();
    // Drops the log's undo and redo history, as a new document would have none.
    void forgetLogUndoHistory();

  private:
    static bool choose(ui::TypeAheadComboBox& list, int index);

    std::unique_ptr<TForm1> form_;
    std::array<QLineEdit*, 6> fields_{};
    QLabel* label1_ = nullptr;
    ui::TypeAheadComboBox* events_ = nullptr;
    ui::TypeAheadComboBox* persons_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    QPushButton* calculate_ = nullptr;
    QPushButton* save_ = nullptr;
};

}  // namespace soak
