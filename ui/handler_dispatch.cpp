// SPDX-License-Identifier: MIT
#include "handler_dispatch.h"

#include <cstdio>

namespace ui {

void Dispatch(const std::function<void()>& handler, const ErrorReporter& report,
              QWidget& window) noexcept {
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
