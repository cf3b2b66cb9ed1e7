// SPDX-License-Identifier: MIT
#include "focus_spoken_first.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QObject>

namespace ui {
namespace {

// The reasons for which a line edit selects all its text as it takes the focus.
bool SelectsOnFocus(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

class SelectAfterFocusTold : public QObject {
public:
    explicit SelectAfterFocusTold(QLineEdit& field) : QObject(&field), field_(field) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &field_ || event->type() != QEvent::FocusIn) {
            return false;
        }
        const auto* focusIn = static_cast<QFocusEvent*>(event);
        if (!SelectsOnFocus(focusIn->reason()) || !field_.inputMask().isEmpty() ||
            field_.hasSelectedText()) {
            return false;
        }
        // Qt tells the focus when the focus-in event has been handled; a queued call runs
        // after that and before the low-priority repaint.
        QMetaObject::invokeMethod(&field_, &QLineEdit::selectAll, Qt::QueuedConnection);
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(&field_, &plain);
        return true;
    }

private:
    QLineEdit& field_;
};

}  // namespace

void TellFocusBeforeSelecting(QLineEdit& field) {
    field.installEventFilter(new SelectAfterFocusTold(field));
}

}  // namespace ui
