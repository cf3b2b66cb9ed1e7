// SPDX-License-Identifier: MIT
#pragma once

// Names and descriptions for screen readers. They are composed from the texts the window
// already shows (a field is named after its row and the unit label above it, a list after
// its prompt), so what a screen reader says cannot drift from what the window shows. The
// swim-time row, the points, the results log and the two pictures have no caption on
// screen; they get a short Persian name of their own. The reference table's picture is
// described by the base times of the core's event table, which its first column shows.
// Nothing here changes what the window shows or does.

namespace Ui {
class TForm1;
}

namespace ui {

// Call once the window's controls hold their start texts. The points label names itself
// (ui/points_label.h).
void NameControlsForScreenReaders(const Ui::TForm1& form);

}  // namespace ui
