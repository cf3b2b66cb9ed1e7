// SPDX-License-Identifier: MIT
#pragma once

// Whether this machine has the fonts the window draws with: the stand-ins for the families
// it names (app/font_substitutions.h), which the program's package recommends. A test of
// how the window's text draws skips, saying why, where they are not installed.

#include <QFontDatabase>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include "app/font_substitutions.h"

namespace testsupport {

// Qt lists a family that several foundries provide once for each, as "Family [Foundry]",
// and never under the family's name alone; this is the name without the foundry.
inline QString FamilyWithoutFoundry(const QString& listed) {
    static const QRegularExpression foundry(QStringLiteral(" \\[[^\\[\\]]*\\]$"));
    return QString(listed).remove(foundry);
}

// Empty where some installed family of the window's has Latin letters and some has Persian
// ones; otherwise what is missing.
inline QString MissingWindowFonts() {
    const QStringList window = app::WindowFontFamilies();
    bool latin = false;
    bool persian = false;
    for (const QString& installed : QFontDatabase::families()) {
        if (!window.contains(FamilyWithoutFoundry(installed), Qt::CaseInsensitive)) {
            continue;
        }
        const QList<QFontDatabase::WritingSystem> systems =
            QFontDatabase::writingSystems(installed);
        latin = latin || systems.contains(QFontDatabase::Latin);
        persian = persian || systems.contains(QFontDatabase::Arabic);
    }
    QStringList lacking;
    if (!latin) lacking << QStringLiteral("Latin");
    if (!persian) lacking << QStringLiteral("Persian");
    if (lacking.isEmpty()) {
        return {};
    }
    return QStringLiteral("no installed font of the window's families (%1) has %2 letters")
        .arg(window.join(QStringLiteral(", ")), lacking.join(QStringLiteral(" or ")));
}

}  // namespace testsupport
