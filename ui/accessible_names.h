// SPDX-License-Identifier: MIT
#pragma once

// Names and descriptions for screen readers. They are composed from the texts the window
// already shows (a field is named after its row and the unit label above it, a list after
// its prompt), so what a screen reader says cannot drift from what the window shows. The
// swim-time row, the points and the results log have no caption on screen; they get a
// short Persian name of their own.
// Nothing here changes what the window shows or does.

class QLabel;

namespace Ui {
class TForm1;
}

namespace ui {

// Call once the window's controls hold their start texts.
void NameControlsForScreenReaders(const Ui::TForm1& form);

// The points label is named "امتیاز" and, once it shows points, carries them in its name:
// a label's accessible name replaces its text for a screen reader. Call after each change
// of its text.
void NamePointsLabel(QLabel& pointsLabel);

}  // namespace ui
