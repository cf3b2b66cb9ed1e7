// SPDX-License-Identifier: MIT
#include "window_icon.h"

#include <QFile>
#include <QString>

namespace ui {

// Gathers separate PNG resources into one multi-size icon.
QIcon ApplicationIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/icons/swimpoints-%1.png").arg(size);
        // QIcon loads files on demand, so adding a missing path would leave the icon non-null yet
        // undrawable.
        if (QFile::exists(path)) {
            icon.addFile(path, QSize(size, size));
        }
    }
    return icon;
}

}  // namespace ui
