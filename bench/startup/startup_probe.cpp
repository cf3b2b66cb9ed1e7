// SPDX-License-Identifier: MIT
// Starts as the program does, shows one window and quits once it has been painted.
// Built twice: with the main window (SHOW_MAIN_WINDOW) and with a bare widget of the
// same client size, so the difference is what the window itself costs.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "app/decimal_separator.h"
#include "app/report_error.h"
#include "ui/handler_dispatch.h"
#ifdef SHOW_MAIN_WINDOW
#include "ui/point.h"
#endif

namespace {

// Quits the event loop after the window's first paint has been handled.
class QuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(app::ApplicationTitle(QApplication::applicationFilePath()));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    app::DecimalSeparatorTracker decimalSeparator;

#ifdef SHOW_MAIN_WINDOW
    TForm1 window([&decimalSeparator] { return decimalSeparator.current(); });
#else
    QWidget window;
    window.resize(571, 467);
#endif
    ui::SetErrorReporter([&window](const std::exception& error) { app::ReportError(error, &window); });

    QuitAfterFirstPaint quitter;
    window.installEventFilter(&quitter);
    window.show();
    QApplication::exec();
    return 0;
}
