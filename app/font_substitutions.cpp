// SPDX-License-Identifier: MIT
#include "font_substitutions.h"

#include <array>

#include <QFont>
#include <QString>

#include "ui/once_per_process.h"

namespace app {

namespace {

struct FontSubstitution {
    QString family;
    QStringList standIns;
};

// Noto Sans is close to Segoe UI in width and height, DejaVu Sans to Tahoma. Letters
// missing from the first family come from the next that has them: Persian from Noto
// Sans Arabic UI, whose line height matches Noto Sans (the plain Noto Sans Arabic
// would make every Persian line of the results log taller than a Latin one).
const std::array<FontSubstitution, 2>& Substitutions() {
    static const std::array<FontSubstitution, 2> substitutions{{
        {QStringLiteral("Segoe UI"),
         {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic UI"),
          QStringLiteral("Noto Sans Arabic"), QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("Tahoma"),
         {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans Arabic UI")}},
    }};
    return substitutions;
}

}  // namespace

void InstallFontSubstitutions() {
    ui::OncePerProcess([] {
        for (const FontSubstitution& substitution : Substitutions()) {
            QFont::insertSubstitutions(substitution.family, substitution.standIns);
        }
    });
}

QStringList WindowFontFamilies() {
    QStringList families;
    for (const FontSubstitution& substitution : Substitutions()) {
        families.append(substitution.family);
        families.append(substitution.standIns);
    }
    families.removeDuplicates();
    return families;
}

}  // namespace app
