// SPDX-License-Identifier: MIT
#pragma once

// A read-only text interface over the one line of text a control shows, for controls
// whose own interface has none (a label, a list's closed box). Screen readers read it as
// the text on screen: Orca's flat review reads a control by its text where it has one, and
// by its name otherwise.

#include <QAccessible>
#include <QString>

class QWidget;

namespace ui {

class ShownTextAccessible : public QAccessibleTextInterface {
public:
    // The text shown now, and the widget it is drawn in (for the characters' places).
    virtual QString shownText() const = 0;
    virtual QWidget* drawnIn() const = 0;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return static_cast<int>(shownText().size()); }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
};

}  // namespace ui
