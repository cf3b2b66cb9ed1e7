#include "font_substitutions.h"

#include <QFont>
#include <QStringList>

namespace ui {

void InstallFontSubstitutions() {
    static const bool installed = [] {
        // Noto Sans is close to Segoe UI in width and height; DejaVu Sans to Tahoma. Persian
        // letters missing from the first family come from the Arabic-script families.
        QFont::insertSubstitutions(QStringLiteral("Segoe UI"),
                                   {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic"),
                                    QStringLiteral("DejaVu Sans")});
        QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                                   {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans Arabic")});
        return true;
    }();
    (void)installed;
}

}  // namespace ui
