// SPDX-License-Identifier: MIT
#pragma once

// The context menus of the window's fields, lists and log read the way the window reads.
//
// A menu is a window of its own and takes the application's reading order, which stays
// left to right (app/qt_translations.h) while the window reads right to left; and Qt's
// styles align a menu's texts by the painter's reading order, which is always the
// application's. In that mix a menu drew its Persian entries left-aligned in the middle
// and its shortcuts at the left edge, cut off. So each menu that opens from a control of
// the window takes the window's reading order before it is first laid out, and a style
// that paints each entry in the entry's own reading order. A menu that set its own reading
// order keeps it. The lists' drop-downs keep the application's, as their items are drawn
// by the list's own style.

class QWidget;

namespace ui {

// From now until `window` is destroyed.
void KeepPopUpsInDirectionOf(QWidget& window);

}  // namespace ui
