// SPDX-License-Identifier: MIT
#pragma once

// The one place where an error raised by a window handler stops. Qt calls the handlers
// from its own frames (signal emission inside event delivery), and an exception must
// never unwind through those; every handler therefore runs through Dispatch, which hands
// whatever it throws to the reporter the application installed.

#include <exception>
#include <functional>

namespace ui {

using ErrorReporter = std::function<void(const std::exception& error)>;

// Installed once at start-up by the application (its ReportError).
void SetErrorReporter(ErrorReporter reporter);

// Runs one handler to its end; an error it raises goes to the reporter.
void Dispatch(const std::function<void()>& handler) noexcept;

}  // namespace ui
