// SPDX-License-Identifier: MIT
#include "report_error.h"

#include <QApplication>
#include <QFileInfo>

#include "app/error_box.h"
#include "scoring/errors.h"

namespace app {
namespace {

// Turns an exception into the text of a modal box: its message is extracted, closed with a period
// where needed, and shown under a title taken from the executable's name.
QString MessageOf(const std::exception& error) {
    if (const auto* scoringError = dynamic_cast<const scoring::Exception*>(&error)) {
        return QString::fromStdU16String(scoringError->message());
    }
    return QString::fromUtf8(error.what());
}

}  // namespace

QString MessageWithFinalPeriod(const QString& message) {
    // Only character codes are compared: "?" (0x3F) lies above "." (0x2E) and gains a period,
    // while ")" (0x29) lies below and does not.
    if (!message.isEmpty() && message.back().unicode() > u'.') {
        return message + u'.';
    }
    return message;
}

QString ApplicationTitle(const QString& executablePath) {
    const QString fileName = QFileInfo(executablePath).fileName();
    QString stem = fileName.left(fileName.indexOf(u'.'));  // indexOf -1 keeps it all
    // A file name that begins with a dot, such as ".points", leaves nothing before it.
    if (stem.isEmpty()) {
        return stem;
    }
    return stem.left(1) + stem.mid(1).toLower();
}

void ReportError(const std::exception& error, QWidget* fallbackOwner) {
    QWidget* owner = QApplication::activeWindow();
    if (owner == nullptr) {
        owner = fallbackOwner;
    }
    ErrorBox box(ApplicationTitle(QCoreApplication::applicationFilePath()),
                 MessageWithFinalPeriod(MessageOf(error)), owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace app
