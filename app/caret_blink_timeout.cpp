// SPDX-License-Identifier: MIT
#include "caret_blink_timeout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

#include "ui/user_input.h"

namespace app {

CaretBlinkTimeout::CaretBlinkTimeout(int timeoutMilliseconds, QObject* parent) : QObject(parent) {
    idle_.setSingleShot(true);
    idle_.setInterval(timeoutMilliseconds);
    connect(&idle_, &QTimer::timeout, this, &CaretBlinkTimeout::stopBlinking);
    QCoreApplication::instance()->installEventFilter(this);
    idle_.start();
}

CaretBlinkTimeout::~CaretBlinkTimeout() {
    QCoreApplication::instance()->removeEventFilter(this);
    blinkAgain();
}

bool CaretBlinkTimeout::eventFilter(QObject* watched, QEvent* event) {
    if (ui::IsUserInput(*event)) {
        // Before the input reaches its widget, so that a caret it moves or a field it
        // focuses blinks at once.
        blinkAgain();
        idle_.start();
    }
    return QObject::eventFilter(watched, event);
}

void CaretBlinkTimeout::stopBlinking() {
    QStyleHints* hints = QGuiApplication::styleHints();
    if (stopped_ || hints->cursorFlashTime() == 0) {
        return;  // already standing still, by us or by the user's own setting
    }
    flashTime_ = hints->cursorFlashTime();
    stopped_ = true;
    hints->setCursorFlashTime(0);  // text controls stop their blink timers, caret shown
}

void CaretBlinkTimeout::blinkAgain() {
    if (!stopped_) {
        return;
    }
    stopped_ = false;
    QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
}

}  // namespace app
