// SPDX-License-Identifier: MIT
#pragma once

// Labels size themselves to their text, on one line. A label that reads right to left
// keeps its right edge, one that reads left to right its left edge; an empty label is
// measured as one space, so it keeps a height and a small width.

class QLabel;

namespace ui {

// Call once the label has its place, font and direction, and again after each setText.
void FitLabelToText(QLabel& label);

}  // namespace ui
