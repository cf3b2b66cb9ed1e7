// SPDX-License-Identifier: MIT
// Where Qt does not use fontconfig, its font database already costs little at start-up.

#include "start_up_fonts.h"

namespace app {

void LimitFontsToTheWindowsFamilies() {}

void UseEveryInstalledFont() {}

}  // namespace app
