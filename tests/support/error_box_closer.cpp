// SPDX-License-Identifier: MIT
#include "error_box_closer.h"

#include <utility>

#include <QApplication>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTest>

#include "app/error_box.h"

namespace testsupport {

ErrorBoxCloser::ErrorBoxCloser(std::function<void(app::ErrorBox&)> inspect)
    : inspect_(std::move(inspect)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { closeOpenBox(); });
}

void ErrorBoxCloser::closeOpenBox() {
    QWidget* modal = QApplication::activeModalWidget();
    // Waiting for the box to become active runs the event loop, where the timer fires again.
    if (closing_ || modal == nullptr || !modal->isVisible()) {
        return;
    }
    const QScopedValueRollback<bool> closing(closing_, true);
    ++closed_;
    auto* box = qobject_cast<app::ErrorBox*>(modal);
    lastWasErrorBox_ = box != nullptr;
    lastTitle_ = modal->windowTitle();
    lastText_ = modal->property("text").toString();
    lastWasApplicationModal_ = modal->windowModality() == Qt::ApplicationModal;
    lastWasActive_ = false;
    if (box != nullptr && inspect_) {
        lastWasActive_ = QTest::qWaitForWindowActive(box);
        inspect_(*box);
    }
    if (box != nullptr && box->okButton() != nullptr) {
        QTest::mouseClick(box->okButton(), Qt::LeftButton);
    } else {
        modal->close();  // the caller then reports the box that is not the error box
    }
}

}  // namespace testsupport
