// SPDX-License-Identifier: MIT
#include "after_first_paint.h"

#include <utility>

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include "app/start_up_fonts.h"
#include "app/window_icon.h"

namespace app {

namespace {

class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::function<void()> work)
        : QObject(&window), work_(std::move(work)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The window's paint event comes before its controls' and before the flush to
            // the screen; a zero timer runs once all of that is done.
            QTimer::singleShot(0, this, [this] {
                work_();
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> work_;
};

}  // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> work) {
    new FirstPaintWatch(window, std::move(work));  // owned by the window
}

void FinishStartUpAfterFirstPaint(QWidget& window) {
    AfterFirstPaint(window, [&window] {
        UseEveryInstalledFont();
        window.setWindowIcon(ApplicationIcon());
    });
}

}  // namespace app
