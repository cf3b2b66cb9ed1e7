// SPDX-License-Identifier: MIT
// Saves a picture of one X window (or the whole screen) of the display in $DISPLAY.
// Usage: screenshot <file.png> [window id]

#include <cstdio>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc < 2) {
        static_cast<void>(std::fputs("usage: screenshot <file.png> [window id]\n", stderr));
        return 2;
    }
    const WId window = argc > 2 ? QByteArray(argv[2]).toULongLong(nullptr, 0) : 0;
    const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(window);
    if (picture.isNull() || !picture.save(QString::fromLocal8Bit(argv[1]))) {
        static_cast<void>(std::fprintf(stderr, "screenshot: could not save %s\n", argv[1]));
        return 1;
    }
    return 0;
}
