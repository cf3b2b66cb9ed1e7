// SPDX-License-Identifier: MIT
#pragma once

// Fonts at start-up. fontconfig's full configuration lists every installed font, often
// hundreds, and Qt sorts all of them for each family, style and script the window draws
// with, though the window only ever draws with its own few families. So until the first
// paint fontconfig is handed the system's own rules with only the window's families in
// its font list; right after the first paint the system's full configuration replaces
// it and Qt reads its font list again, so text typed or pasted later draws with every
// installed font, exactly as when the full list is there from the start.

namespace app {

// Call before the application object exists. Keeps the full configuration where the
// window's families do not cover both Latin and Persian text (the first paint would
// otherwise lack letters the full list has) and where fontconfig is not used.
void LimitFontsToTheWindowsFamilies();

// Call once the window has been painted. Puts the system's full font configuration in
// force and makes Qt forget the short list; does nothing after the first call or when the
// list was never limited.
void UseEveryInstalledFont();

}  // namespace app
