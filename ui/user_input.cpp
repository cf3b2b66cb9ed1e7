// SPDX-License-Identifier: MIT
#include "user_input.h"

#include <QEvent>

namespace ui {

// Classifies an event by its type alone.
bool IsUserInput(const QEvent& event) {
    switch (event.type()) {
        case QEvent::KeyPress:
        // Qt sends ShortcutOverride ahead of KeyPress, and a key taken by a shortcut may never
        // arrive as KeyPress; one keystroke can therefore count twice.
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

}  // namespace ui
