// SPDX-License-Identifier: MIT
#pragma once

// Work that the first sight of the window does not need waits until it has been painted.

#include <functional>

class QWidget;

namespace app {

// Runs `work` once, in the event loop's next turn after `window` has first been painted
// (the picture is then on its way to the screen).
void AfterFirstPaint(QWidget& window, std::function<void()> work);

// The program's start-up work that waits for the first paint: the full font list (see
// start_up_fonts.h), then the window icon, whose six sizes cost as much to decode as the
// two pictures and which no window system needs to show the window's contents.
void FinishStartUpAfterFirstPaint(QWidget& window);

}  // namespace app
