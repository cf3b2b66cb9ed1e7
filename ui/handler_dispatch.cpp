// SPDX-License-Identifier: MIT
#include "handler_dispatch.h"

#include <cstdio>

#include "ui/modal_box.h"

namespace ui {

void Dispatch(const std::function<void()>& handler, const ErrorReporter& report,
              QWidget& window) noexcept {
    // A press that reached a control past a modal box (through the accessibility bus) does
    // nothing, as a click on the window does while the box is open.
    if (ModalBoxOpenOver(window)) {
        return;
    }
    try {
        handler();
    } catch (const std::exception& error) {
        if (report) {
            report(error, window);
        } else {
            // Only reachable for a window built without a reporter.
            // Nothing is left to tell if even this fails.
            static_cast<void>(std::fprintf(stderr, "unreported error: %s\n", error.what()));
        }
    }
}

}  // namespace ui
