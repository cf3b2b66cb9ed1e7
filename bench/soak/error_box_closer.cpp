// SPDX-License-Identifier: MIT
#include "error_box_closer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

namespace soak {

ErrorBoxCloser::ErrorBoxCloser() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { closeOpenBox(); });
}

void ErrorBoxCloser::closeOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    ++closed_;
    lastTitle_ = box->windowTitle();
    lastText_ = box->text();
    lastIcon_ = box->icon();
    lastWasApplicationModal_ = box->windowModality() == Qt::ApplicationModal;
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        QTest::mouseClick(ok, Qt::LeftButton);
    } else {
        box->reject();  // the run then reports the missing button through a wrong count
        --closed_;
    }
}

}  // namespace soak
