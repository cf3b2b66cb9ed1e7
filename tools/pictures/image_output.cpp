// SPDX-License-Identifier: MIT
#include "image_output.h"

#include <stdexcept>

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>

namespace pictures {

namespace {

// Encodes images in memory with fixed settings and writes the finished bytes to a file in a
// separate step, so a failed encoding never touches the target. The JPEG writer and decodedJpeg
// share one encoding path, which is why the decoded image shows the artefacts of the written file.
constexpr int kJpegQuality = 92;
constexpr int kDotsPerMeterAt96Dpi = 3780;  // 96 / 0.0254, rounded

// The image is taken by value, so setting the resolution leaves the caller's image as it was.
QImage withFixedResolution(QImage image) {
    image.setDotsPerMeterX(kDotsPerMeterAt96Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt96Dpi);
    return image;
}

QByteArray encoded(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    if (!writer.write(withFixedResolution(image))) {
        throw std::runtime_error("cannot encode " + std::string(format) + ": " +
                                 writer.errorString().toStdString());
    }
    return bytes;
}

QByteArray jpegBytes(const QImage& image) {
    // Opaque RGB: the JPEG has no alpha, and an undefined alpha must not leak into colours.
    return encoded(image.convertToFormat(QImage::Format_RGB32), "jpeg", kJpegQuality);
}

}  // namespace

// QSaveFile writes to a temporary file and replaces the target only on commit. After a failed open
// or a short write, commit is not reached and an existing file at the path stays unchanged.
void writeBytes(const QByteArray& bytes, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error("cannot write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    }
}

void writeJpeg(const QImage& image, const QString& path) { writeBytes(jpegBytes(image), path); }

void writePng(const QImage& image, const QString& path) {
    // -1: the PNG writer's default compression, fixed by the zlib in use.
    writeBytes(encoded(image.convertToFormat(QImage::Format_ARGB32), "png", -1), path);
}

// A failed encoding throws, but bytes that cannot be decoded give a null image.
QImage decodedJpeg(const QImage& image) { return QImage::fromData(jpegBytes(image), "jpeg"); }

}  // namespace pictures
