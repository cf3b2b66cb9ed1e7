// SPDX-License-Identifier: MIT
// make_pictures: draws the banner, the reference table and the application icon and writes
// them into the resources folder given as the only argument:
//   pictures/banner.jpg, pictures/reference-table.jpg,
//   icons/swimpoints-<size>.png, icons/swimpoints.svg, icons/swimpoints.ico
// With --preview DIR it also writes, as PNG for a quick look, each JPEG as it decodes and the
// top of the window as it shows the two: the banner cut to the client width of 571, the
// table stretched to 178 × 105 over it at (8, 8).
// The output depends only on this code, Qt's encoders and the Noto fonts, never on the
// screen, the time or the local font settings: running it twice gives the same bytes.

#include <cstdio>
#include <exception>
#include <vector>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>

#include "banner.h"
#include "ico_writer.h"
#include "icon_design.h"
#include "icon_svg.h"
#include "image_output.h"
#include "reference_table.h"
#include "resources/icon_sizes.h"

namespace {

int usage() {
    static_cast<void>(
        std::fputs("usage: make_pictures <resources dir> [--preview <dir>]\n", stderr));
    return 2;
}

void makeDirectory(const QString& path) {
    if (!QDir().mkpath(path)) {
        throw std::runtime_error("cannot create directory " + path.toStdString());
    }
}

QImage windowTop(const QImage& banner, const QImage& table) {
    QImage top(571, 137, QImage::Format_RGB32);
    top.fill(Qt::white);
    QPainter painter(&top);
    painter.drawImage(QPoint(0, 0), banner);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(8, 8, 178, 105), table);
    return top;
}

void writePictures(const QString& resources, const QString& preview) {
    makeDirectory(resources + QStringLiteral("/pictures"));
    makeDirectory(resources + QStringLiteral("/icons"));

    const QImage banner = pictures::drawBanner();
    const QImage table = pictures::drawReferenceTable();
    pictures::writeJpeg(banner, resources + QStringLiteral("/pictures/banner.jpg"));
    pictures::writeJpeg(table, resources + QStringLiteral("/pictures/reference-table.jpg"));

    std::vector<QImage> icons;
    for (const int size : resources::kIconSizes) {
        icons.push_back(pictures::renderIcon(size));
        pictures::writePng(icons.back(),
                           resources + QStringLiteral("/icons/swimpoints-%1.png").arg(size));
    }
    pictures::writeBytes(pictures::icoFile(icons),
                         resources + QStringLiteral("/icons/swimpoints.ico"));
    pictures::writeBytes(pictures::iconSvg(), resources + QStringLiteral("/icons/swimpoints.svg"));

    if (!preview.isEmpty()) {
        makeDirectory(preview);
        const QImage decodedBanner = pictures::decodedJpeg(banner);
        const QImage decodedTable = pictures::decodedJpeg(table);
        pictures::writePng(decodedBanner, preview + QStringLiteral("/banner.png"));
        pictures::writePng(decodedTable, preview + QStringLiteral("/reference-table.png"));
        pictures::writePng(windowTop(decodedBanner, decodedTable),
                           preview + QStringLiteral("/window-top.png"));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // Fonts need a GUI application, but nothing is ever shown: never touch a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);

    QStringList arguments = QGuiApplication::arguments();
    arguments.removeFirst();
    QString preview;
    if (const auto option = arguments.indexOf(QStringLiteral("--preview")); option >= 0) {
        if (option + 1 >= arguments.size()) {
            return usage();
        }
        preview = arguments.takeAt(option + 1);
        arguments.removeAt(option);
    }
    if (arguments.size() != 1) {
        return usage();
    }

    try {
        writePictures(arguments.front(), preview);
    } catch (const std::exception& error) {
        static_cast<void>(std::fprintf(stderr, "make_pictures: %s\n", error.what()));
        return 1;
    }
    return 0;
}
