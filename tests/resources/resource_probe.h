// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Reads a picture the way the window does, through Qt's resource system, but keeps what the
// reader found out on the way. It lives in a static library of its own because the window
// is one (`point`): the resources must reach the executable through such a library without
// anyone calling Q_INIT_RESOURCE.
struct ProbedImage {
    bool exists = false;
    QByteArray format;  // decided from the bytes, not from the file name
    QSize announcedSize;
    QImage image;
    QString error;
};

ProbedImage probeImage(const QString& resourcePath);
