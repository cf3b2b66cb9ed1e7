// SPDX-License-Identifier: MIT
#include "modal_box.h"

#include <QApplication>
#include <QWidget>

namespace ui {

bool ModalBoxOpenOver(const QWidget& control) {
    const QWidget* modal = QApplication::activeModalWidget();
    // A modal window's own controls stay usable, since their window is the modal one.
    return modal != nullptr && modal != control.window();
}

}  // namespace ui
