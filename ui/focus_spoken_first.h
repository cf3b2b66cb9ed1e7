// SPDX-License-Identifier: MIT
#pragma once

// A field's focus told to screen readers before its text is selected.
//
// On Tab (or Shift+Tab, or a shortcut) into a line edit, Qt 6.4 selects the field's text
// while the field handles its focus-in event, and so tells the bus that the caret moved
// and the selection changed before it tells that the field has the focus. Orca 43 takes
// the caret event of a control other than the one it follows as a move of the focus,
// which it does not speak, and then finds the focus event nothing new: the first Tab into
// a field said nothing. (A second focus event sent earlier does not help: Orca drops an
// event when a newer one of the same kind is waiting.) So the field handles such a
// focus-in as one of no particular reason, and selects its text right after Qt has told
// the focus, before anything is drawn: the same selection, told in the order Orca follows.

class QLineEdit;

namespace ui {

void TellFocusBeforeSelecting(QLineEdit& field);

}  // namespace ui
