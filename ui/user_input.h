// SPDX-License-Identifier: MIT
#pragma once

class QEvent;

namespace ui {

// Whether `event` is input a user gave: a key, a typed character through an input method,
// a press or double click, a wheel turn, a touch, a tablet press or a drop. Releases and
// moves are not: they follow a press, or carry no intent of their own.
bool IsUserInput(const QEvent& event);

}  // namespace ui
