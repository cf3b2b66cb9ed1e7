// SPDX-License-Identifier: MIT
#pragma once

// The frames of the window's fields, lists, buttons and log on whole device pixels, at
// every scale of the screen (100 % to 200 %, on Windows and on Linux).
//
// At a fractional scale (125 %, 150 %, 175 %) a control's place falls between device
// pixels. Qt paints a control within the device pixels that its rounded corners span,
// while a style rounds the place and the size of the control's frame on its own (the
// Windows style's theme parts: the place and the size apart; its classic panels:
// qDrawWinShades, in the control's own coordinates). Where the two roundings differ, the
// frame's first or last line falls just outside the control and is cut off: at 125 % the
// time fields lost their top or bottom edge, at 175 % the minutes fields their right edge.
// So each control's frame is drawn by the style into an image of the size the style
// rounds to, and that image is laid onto the control's own device pixels, one middle row
// or column repeated or left out where the two sizes differ by a pixel. Where the frame
// already falls on whole device pixels of the size the style rounds to (always at 100 %
// and 200 %), the style draws it as before.

class QWidget;

namespace ui {

// For the framed controls that `window` has now.
void DrawFramesOnWholePixels(QWidget& window);

}  // namespace ui
