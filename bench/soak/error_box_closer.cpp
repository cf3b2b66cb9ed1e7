// SPDX-License-Identifier: MIT
#include "error_box_closer.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "app/error_box.h"

namespace soak {

// Dismisses whichever visible modal window is active and keeps what it showed. The zero-interval
// timer fires in any running event loop, including the nested one of a modal box, so it works
// while the caller is still blocked in its press.
ErrorBoxCloser::ErrorBoxCloser() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { closeOpenBox(); });
}

void ErrorBoxCloser::closeOpenBox() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) {
        return;
    }
    ++closed_;
    auto* box = qobject_cast<app::ErrorBox*>(modal);
    lastWasErrorBox_ = box != nullptr;
    // Title, text and modality are read before the window is dismissed, as it may not outlive
    // that.
    lastTitle_ = modal->windowTitle();
    lastText_ = modal->property("text").toString();
    lastWasApplicationModal_ = modal->windowModality() == Qt::ApplicationModal;
    if (box != nullptr && box->okButton() != nullptr) {
        QTest::mouseClick(box->okButton(), Qt::LeftButton);
    } else {
        modal->close();  // the run then reports the box that is not the error box
    }
}

}  // namespace soak
