// SPDX-License-Identifier: MIT
#pragma once

// The interfaces screen readers get for the window's controls where Qt's own fall short:
//   the window (TForm1)       a frame (Qt's own: a filler), named by its caption, with its
//                             spoken notice (ui/spoken_notice.h) as its last child
//   Label1 (PointsLabel)      a label whose text is readable (ui/points_label.h)
//   the lists and their entries, as ui/choice_list_accessible.h describes
// Every other control keeps Qt's own interface.

namespace ui {

// Installs the interfaces with Qt; once per process is enough, more calls do nothing.
void InstallAccessibleInterfaces();

}  // namespace ui
