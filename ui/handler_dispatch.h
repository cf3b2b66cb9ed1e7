// SPDX-License-Identifier: MIT
#pragma once

// The one place where an error raised by a window handler stops. Qt calls the handlers
// from its own frames (signal emission inside event delivery), and an exception must
// never unwind through those; every handler therefore runs through Dispatch, which hands
// whatever it throws to the reporter the window was given.

#include <exception>
#include <functional>

class QWidget;

namespace ui {

// Shows or records an error a handler of `window` raised; the application's shows it in a
// box over the window.
using ErrorReporter = std::function<void(const std::exception& error, QWidget& window)>;

// Runs one handler of `window` to its end; an error it raises goes to `report`.
void Dispatch(const std::function<void()>& handler, const ErrorReporter& report,
              QWidget& window) noexcept;

}  // namespace ui
