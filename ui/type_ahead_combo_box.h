// SPDX-License-Identifier: MIT
#pragma once

// An editable drop-down list whose typing chooses entries.
//
// Typing text with which an entry begins (compared without regard to case) chooses the
// first such entry at once, shows its text and selects the completed tail, so the next
// typed character replaces the tail. Text with which no entry begins changes no choice.
// Deleting never chooses: Backspace over a completed tail leaves the entry chosen, and
// only emptying the edit part clears the choice. Return never adds the typed text.
//
// The mouse wheel moves the choice only while the list has the focus; over a list without
// it, the wheel changes nothing and takes no focus.
//
// entryChosen reports every choice of an entry: picked in the drop-down (also the one
// already chosen), moved to with the arrow keys or the mouse wheel, or chosen by typing.

#include <QComboBox>

class QKeyEvent;
class QWheelEvent;

namespace ui {

class TypeAheadComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TypeAheadComboBox(QWidget* parent = nullptr);

    // No entry chosen, an empty edit part, and the list's placeholderText as the prompt.
    void showPrompt();

    // Chooses entry `index` as a click on it in the drop-down does: the drop-down closes,
    // the entry shows, and activated and entryChosen report it.
    void choose(int index);

signals:
    void entryChosen(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void onTextEdited(const QString& text);

    // Set while a key that removes text is being handled, so that its edit completes nothing.
    bool deletingKeyPressed_ = false;
};

}  // namespace ui
