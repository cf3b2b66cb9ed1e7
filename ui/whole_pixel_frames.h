// SPDX-License-Identifier: MIT
#pragma once

// The frames of the window's fields, lists, buttons and log on whole device pixels, at
// every scale of the screen (100 % to 200 %, on Windows and on Linux).
//
// At a fractional scale (125 %, 150 %, 175 %) a control's place falls between device
// pixels. Qt paints a control within the device pixels that its scaled corners round to,
// while the Windows style rounds the place and the size of the control's frame on its own
// (its theme parts: the place and the size apart, and a field's border clipped in design
// pixels; its classic panels: qDrawWinShades, in the control's own coordinates). Where the
// roundings differ, the frame's first or last line falls just outside the control and is
// cut off: at 125 % the swim-time fields lost their bottom edge, at 175 % the minutes
// fields their right edge and Save its bottom edge. So the frame is drawn into an image of
// the control's device pixels and laid onto them: a field's, a button's and the log's at
// the device scale (the style draws theme parts and panels at the size it is given when no
// widget gives it its scale); a list's at the screen's scale, as the style would, its arrow
// keeping its size in design pixels, with one middle row or column repeated or left out
// where the style's rounded size differs from the control's by a pixel. At 100 % and
// 200 % every place is whole and the style draws as before; Fusion (Linux) draws its
// frames at their exact places, smoothed, and is left as it is.

class QWidget;

namespace ui {

// For the framed controls that `window` has now.
void DrawFramesOnWholePixels(QWidget& window);

}  // namespace ui
