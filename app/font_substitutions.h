// SPDX-License-Identifier: MIT
#pragma once

// The window asks for "Segoe UI" and "Tahoma". Where a system lacks them, Qt would take
// whatever fontconfig offers for an unknown family; these substitutions name fonts with
// Latin and Persian glyphs and similar proportions instead.

#include <QStringList>

namespace app {

// Registers the substitutions once per process; later calls do nothing.
void InstallFontSubstitutions();

// Every family the window can draw with: the two it names and their stand-ins.
QStringList WindowFontFamilies();

}  // namespace app
