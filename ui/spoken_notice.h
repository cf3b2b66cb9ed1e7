// SPDX-License-Identifier: MIT
#pragma once

// A notice that a screen reader speaks where it happens, without the focus moving: a
// notification on the accessibility bus, a child of its owner's interface, shown anew at
// each say(), also with the same text as before.
//
// Qt 6.4's bridge to AT-SPI has no announcement event, and Orca 43 speaks no name or text
// change of a label that has no focus; what it does speak from such an object is a
// notification being shown (the least it speaks of anything: "notification" and the text).
// The notice takes no room on screen: it has no place, so a flat review passes it by.

#include <QAccessible>
#include <QPointer>
#include <QString>

class QWidget;

namespace ui {

class SpokenNotice {
public:
    explicit SpokenNotice(QWidget* owner);
    ~SpokenNotice();
    SpokenNotice(const SpokenNotice&) = delete;
    SpokenNotice& operator=(const SpokenNotice&) = delete;

    // Says `text` to a screen reader that listens; it stays the notice's name until the next.
    void say(const QString& text);

    QString text() const { return text_; }
    // The notice's interface, for its owner's interface to give as a child.
    QAccessibleInterface* accessible() const;

private:
    QPointer<QWidget> owner_;
    QString text_;
    mutable QAccessible::Id id_ = 0;  // registered at the first asking
};

}  // namespace ui
