// SPDX-License-Identifier: MIT
#include "soak_window.h"

#include <stdexcept>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "ui/point.h"
#include "ui/results_log_box.h"
#include "ui/type_ahead_combo_box.h"

namespace soak {
namespace {

// Owns a real main window and works it through its own widgets, looked up once by object name
// during construction. The constructor shows the form and waits until it is exposed, so later keys
// and clicks go to a window on screen. After that the choose methods and setFieldTexts set the
// input, the click methods press the buttons, and the reading methods take results straight from
// the widgets. A missing control stops construction with an exception, so the stored pointers are
// not checked again.
template <typename Control>
Control* Find(const QWidget& window, const char* name) {
    auto* control = window.findChild<Control*>(QString::fromLatin1(name));
    if (control == nullptr) {
        throw std::runtime_error(std::string("the main window has no control ") + name);
    }
    return control;
}

// An editable list can show text that belongs to no entry; with no current index the result is
// empty instead of that text.
QString ChosenText(const QComboBox& list) {
    return list.currentIndex() < 0 ? QString() : list.itemText(list.currentIndex());
}

}  // namespace

// form_ is declared first in the class and so is built before the lookups that search it. The
// other pointers are controls inside the form, which owns them, and they must not be used after it
// is gone.
SoakWindow::SoakWindow(ui::ErrorReporter reportError)
    : form_(std::make_unique<TForm1>([] { return u'.'; }, std::move(reportError))),
      fields_{Find<QLineEdit>(*form_, "Edit1"), Find<QLineEdit>(*form_, "Edit2"),
              Find<QLineEdit>(*form_, "Edit3"), Find<QLineEdit>(*form_, "Edit6"),
              Find<QLineEdit>(*form_, "Edit5"), Find<QLineEdit>(*form_, "Edit4")},
      label1_(Find<QLabel>(*form_, "Label1")),
      events_(Find<ui::TypeAheadComboBox>(*form_, "ComboBox1")),
      persons_(Find<ui::TypeAheadComboBox>(*form_, "ComboBox2")),
      log_(Find<QPlainTextEdit>(*form_, "Memo1")),
      calculate_(Find<QPushButton>(*form_, "Button1")),
      save_(Find<QPushButton>(*form_, "Button2")) {
    form_->show();
    if (!QTest::qWaitForWindowExposed(form_.get())) {
        throw std::runtime_error("the main window was never shown");
    }
}

// Defined here, where TForm1 is complete: the header only forward-declares it, and unique_ptr
// needs the full type to delete it.
SoakWindow::~SoakWindow() = default;

bool SoakWindow::choose(ui::TypeAheadComboBox& list, int index) {
    if (index < 0) {
        // Text can stand in the edit part with no entry chosen, so both are tested. With
        // everything selected, one Backspace empties it.
        if (list.currentIndex() >= 0 || !list.currentText().isEmpty()) {
            list.lineEdit()->selectAll();
            QTest::keyClick(&list, Qt::Key_Backspace);
        }
        return list.currentIndex() == -1;
    }
    // Each step is one key, as far as the list is long; a list that stops moving has failed.
    for (int step = 0; step <= list.count() && list.currentIndex() != index; ++step) {
        QTest::keyClick(&list, list.currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
    return list.currentIndex() == index;
}

bool SoakWindow::chooseEvent(int index) { return choose(*events_, index); }
bool SoakWindow::choosePerson(int index) { return choose(*persons_, index); }
int SoakWindow::eventIndex() const { return events_->currentIndex(); }
int SoakWindow::personIndex() const { return persons_->currentIndex(); }

void SoakWindow::setFieldTexts(const FieldTextSet& texts) {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // A line edit cuts the text to its maximum length, so fieldTexts may give back less than
        // was put in.
        fields_[i]->setText(texts[i]);
    }
}

FieldTextSet SoakWindow::fieldTexts() const {
    FieldTextSet texts;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        texts[i] = fields_[i]->text();
    }
    return texts;
}

scoring::TCalculationFields SoakWindow::calculationFields() const {
    const FieldTextSet texts = fieldTexts();
    return {
        .baseHundredths = texts[0].toStdU16String(),
        .baseSeconds = texts[1].toStdU16String(),
        .baseMinutes = texts[2].toStdU16String(),
        .swimHundredths = texts[3].toStdU16String(),
        .swimSeconds = texts[4].toStdU16String(),
        .swimMinutes = texts[5].toStdU16String(),
    };
}

void SoakWindow::clickCalculate() { QTest::mouseClick(calculate_, Qt::LeftButton); }
void SoakWindow::clickSave() { QTest::mouseClick(save_, Qt::LeftButton); }

QString SoakWindow::pointsText() const { return label1_->text(); }
QString SoakWindow::chosenEvent() const { return ChosenText(*events_); }
QString SoakWindow::chosenPerson() const { return ChosenText(*persons_); }

LogState SoakWindow::logState() const {
    const QTextDocument& document = *log_->document();
    return {document.blockCount(), document.characterCount(), document.revision()};
}

QString SoakWindow::lastLogLine() const {
    const QTextBlock last = log_->document()->lastBlock();
    // After a closing break the last block is empty and the line wanted is the one before it. In
    // an empty log there is no earlier block and the result is empty.
    return last.text().isEmpty() ? last.previous().text() : last.text();
}

bool SoakWindow::logEndsWithBreak() const {
    // An empty document still has one empty block, so an empty last block means a break only when
    // there is more than one.
    return log_->document()->blockCount() > 1 && log_->document()->lastBlock().text().isEmpty();
}

std::u16string SoakWindow::logText() const { return ui::ResultsLogText(*log_); }

std::int64_t SoakWindow::logCodeUnits() const {
    // Each break between blocks is one mark in the document and two code units, CR LF.
    const QTextDocument& document = *log_->document();
    return (document.characterCount() - 1) + (document.blockCount() - 1);
}

void SoakWindow::clearLog() { log_->clear(); }

void SoakWindow::forgetLogUndoHistory() { log_->document()->clearUndoRedoStacks(); }

}  // namespace soak
