// SPDX-License-Identifier: MIT
#include "type_ahead_combo_box.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QWheelEvent>

namespace ui {
namespace {

bool RemovesText(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete) {
        return true;
    }
    for (const auto removal :
         {QKeySequence::Cut, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
          QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine}) {
        if (event.matches(removal)) {
            return true;
        }
    }
    return false;
}

}  // namespace

TypeAheadComboBox::TypeAheadComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Qt's own completer only completes the text and chooses nothing until Return.
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    // A list's default, WheelFocus, lets a wheel turned over it take the focus and move the
    // choice, which fills in fields the user may have typed.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QComboBox::activated, this, &TypeAheadComboBox::entryChosen);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TypeAheadComboBox::onTextEdited);
}

void TypeAheadComboBox::showPrompt() {
    setCurrentIndex(-1);
    lineEdit()->clear();
    lineEdit()->setPlaceholderText(placeholderText());
}

void TypeAheadComboBox::choose(int index) {
    if (index < 0 || index >= count()) {
        return;
    }
    hidePopup();
    setCurrentIndex(index);
    emit activated(index);
    emit textActivated(itemText(index));
}

void TypeAheadComboBox::keyPressEvent(QKeyEvent* event) {
    deletingKeyPressed_ = RemovesText(*event);
    QComboBox::keyPressEvent(event);
    deletingKeyPressed_ = false;
}

void TypeAheadComboBox::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        event->ignore();  // passed on to the window, which has no use for it
        return;
    }
    QComboBox::wheelEvent(event);
}

void TypeAheadComboBox::onTextEdited(const QString& text) {
    if (text.isEmpty()) {
        // An emptied edit part means the user took the choice back.
        setCurrentIndex(-1);
        return;
    }
    if (deletingKeyPressed_) {
        return;
    }
    const int match = findText(text, Qt::MatchStartsWith);  // without regard to case
    if (match < 0) {
        return;
    }
    const bool choiceChanged = match != currentIndex();
    setCurrentIndex(match);
    const QString entry = itemText(match);
    lineEdit()->setText(entry);
    // Entries are a line each, far below int's range.
    const auto typedLength = static_cast<int>(text.size());
    lineEdit()->setSelection(typedLength, static_cast<int>(entry.size()) - typedLength);
    if (choiceChanged) {
        emit entryChosen(match);
    }
}

}  // namespace ui
