// SPDX-License-Identifier: MIT
#include "handler_dispatch.h"

#include <cstdio>
#include <utility>

namespace ui {
namespace {

ErrorReporter& InstalledReporter() {
    static ErrorReporter reporter;
    return reporter;
}

}  // namespace

void SetErrorReporter(ErrorReporter reporter) { InstalledReporter() = std::move(reporter); }

void Dispatch(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        if (const ErrorReporter& report = InstalledReporter()) {
            report(error);
        } else {
            // Only reachable in a program that forgot to install its reporter.
            // Nothing is left to tell if even this fails.
            static_cast<void>(std::fprintf(stderr, "unreported error: %s\n", error.what()));
        }
    }
}

}  // namespace ui
