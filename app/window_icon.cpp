// SPDX-License-Identifier: MIT
#include "window_icon.h"

#include <QFile>
#include <QString>

#include "resources/icon_sizes.h"

namespace app {

// Gathers the PNG of each listed size into one icon.
QIcon ApplicationIcon() {
    QIcon icon;
    for (const int size : resources::kIconSizes) {
        const QString path = QStringLiteral(":/icons/swimpoints-%1.png").arg(size);
        // Without this check a missing file would still make the icon non-null.
        if (QFile::exists(path)) {
            icon.addFile(path, QSize(size, size));
        }
    }
    return icon;
}

}  // namespace app
