// SPDX-License-Identifier: MIT
#include "ico_writer.h"

#include <cstdint>
#include <stdexcept>

#include <QBuffer>
#include <QImageWriter>

namespace pictures {

namespace {

// Packs square images into one icon file held in memory. Each image is first encoded on its own,
// as a bitmap up to 128 pixels wide and as PNG above that; only then is the directory written,
// because it needs each entry's byte size and offset. The encoded entries follow in the same order
// as their directory records, which is what keeps those offsets true.
constexpr int kDirectoryHeaderBytes = 6;
constexpr int kDirectoryEntryBytes = 16;
constexpr int kBitmapInfoHeaderBytes = 40;
constexpr int kLargestBitmapSize = 128;

// ICO and BMP fields are little-endian whatever the machine.
void put16(QByteArray& out, std::uint16_t value) {
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(value >> 8));
}

void put32(QByteArray& out, std::uint32_t value) {
    // The low half goes first, so 0x00000028 is written as 28 00 00 00.
    put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

QByteArray pngEntry(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        throw std::runtime_error("cannot encode icon PNG: " + writer.errorString().toStdString());
    }
    return bytes;
}

// BITMAPINFOHEADER, then the colour rows bottom-up as BGRA with straight alpha, then the
// one-bit AND mask (set where fully transparent), each mask row padded to 32 bits. The
// header's height counts both halves.
QByteArray bitmapEntry(const QImage& image) {
    const int width = image.width();
    const int height = image.height();
    // Rounds the row up to whole 32-bit words, in bytes: a width of 16 gives 4, a width of 48
    // gives 8.
    const int maskStride = ((width + 31) / 32) * 4;

    QByteArray out;
    put32(out, kBitmapInfoHeaderBytes);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(2 * height));
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, 0);   // BI_RGB
    // Colour bytes plus mask bytes: for 16 × 16 that is 1024 + 64 = 1088.
    put32(out, static_cast<std::uint32_t>(width * height * 4 + maskStride * height));
    put32(out, 0);  // horizontal resolution, unused
    put32(out, 0);  // vertical resolution, unused
    put32(out, 0);  // palette colours
    put32(out, 0);  // important colours

    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            out.append(static_cast<char>(qBlue(pixel)));
            out.append(static_cast<char>(qGreen(pixel)));
            out.append(static_cast<char>(qRed(pixel)));
            out.append(static_cast<char>(qAlpha(pixel)));
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < width; ++x) {
            if (qAlpha(image.pixel(x, y)) == 0) {
                // The leftmost pixel takes the highest bit: x = 10 sets 0x20 in byte 1.
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.append(row);
    }
    return out;
}

}  // namespace

QByteArray icoFile(const std::vector<QImage>& images) {
    std::vector<QByteArray> entries;
    for (const QImage& source : images) {
        // A null image has width 0 and is rejected here too. The upper limit also keeps the
        // one-byte size fields below sufficient.
        if (source.width() != source.height() || source.width() < 1 || source.width() > 256) {
            throw std::runtime_error("icon images must be square, 1 to 256 pixels");
        }
        // Both encoders get the same unpremultiplied format, whatever the caller drew in.
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        entries.push_back(image.width() > kLargestBitmapSize ? pngEntry(image)
                                                             : bitmapEntry(image));
    }

    QByteArray out;
    put16(out, 0);  // reserved
    put16(out, 1);  // type: icon
    put16(out, static_cast<std::uint16_t>(images.size()));

    // Offsets count from the start of the file, so the first entry begins right after the
    // directory: with two images, at 6 + 2 × 16 = 38.
    std::uint32_t offset =
        kDirectoryHeaderBytes + kDirectoryEntryBytes * static_cast<std::uint32_t>(images.size());
    for (std::size_t index = 0; index < images.size(); ++index) {
        const int size = images[index].width();
        out.append(static_cast<char>(size == 256 ? 0 : size));  // 0 stands for 256
        out.append(static_cast<char>(size == 256 ? 0 : size));
        out.append('\0');  // palette colours
        out.append('\0');  // reserved
        put16(out, 1);     // planes
        put16(out, 32);    // bits per pixel
        put32(out, static_cast<std::uint32_t>(entries[index].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(entries[index].size());
    }
    for (const QByteArray& entry : entries) {
        out.append(entry);
    }
    return out;
}

}  // namespace pictures
