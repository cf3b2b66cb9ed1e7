// SPDX-License-Identifier: MIT
#pragma once

// Qt's own texts in the user's language: the context menus of the fields and the log
// (Undo, Cut, Copy, Paste, Select All) and the error box's OK button. The window's own
// texts are Persian by design and the error messages English; neither is translated.

namespace app {

// Loads Qt's translation for the user's locale from Qt's translations folder, when there
// is one, and installs it. Call once the application object exists, before any window.
//
// A right-to-left translation would also turn the application's reading order, and with it
// the error box and the lists' drop-downs; the application keeps reading left to right, and
// the main window right to left, set on the window itself.
void InstallQtTranslations();

}  // namespace app
