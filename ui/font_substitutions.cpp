// SPDX-License-Identifier: MIT
#include "font_substitutions.h"

#include <QFont>
#include <QStringList>

namespace ui {

void InstallFontSubstitutions() {
    static const bool installed = [] {
        // Noto Sans is close to Segoe UI in width and height, DejaVu Sans to Tahoma. Letters
        // missing from the first family come from the next that has them: Persian from Noto
        // Sans Arabic UI, whose line height matches Noto Sans (the plain Noto Sans Arabic
        // would make every Persian line of the results log taller than a Latin one).
        QFont::insertSubstitutions(QStringLiteral("Segoe UI"),
                                   {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic UI"),
                                    QStringLiteral("Noto Sans Arabic"), QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                                   {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans Arabic UI")});
        return true;
    }();
    (void)installed;
}

}  // namespace ui
