// SPDX-License-Identifier: MIT
#pragma once

// While a modal box (the error box) is open over the window, the window takes no input:
// Qt keeps the mouse and keyboard from it, but a screen reader's requests on the
// accessibility bus (press a button, choose a list entry) reach its controls directly.
// Whatever acts on such a request asks here first.

class QWidget;

namespace ui {

// True while a modal window other than the control's own window is open.
bool ModalBoxOpenOver(const QWidget& control);

}  // namespace ui
