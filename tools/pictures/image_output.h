// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>

namespace pictures {

// Both writers fix every setting that reaches the file (resolution, quality, no text
// chunks), so the same drawing always gives the same bytes.
// They throw std::runtime_error when the file cannot be written.
void writeJpeg(const QImage& image, const QString& path);
void writePng(const QImage& image, const QString& path);
void writeBytes(const QByteArray& bytes, const QString& path);

// The image as every reader of the written JPEG file will see it, artefacts included.
QImage decodedJpeg(const QImage& image);

}  // namespace pictures
