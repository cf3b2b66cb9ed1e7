// SPDX-License-Identifier: MIT
#include "resource_probe.h"

#include <QFile>
#include <QImageReader>

// Checks that a picture exists, then asks the reader for its format and announced size before
// decoding, so a missing, mislabelled or undecodable file can be told apart.
ProbedImage probeImage(const QString& resourcePath) {
    ProbedImage probed;
    probed.exists = QFile::exists(resourcePath);
    if (!probed.exists) {
        return probed;
    }
    QImageReader reader(resourcePath);
    reader.setDecideFormatFromContent(true);
    probed.format = reader.format();
    probed.announcedSize = reader.size();
    probed.image = reader.read();
    if (probed.image.isNull()) {
        probed.error = reader.errorString();
    }
    return probed;
}
