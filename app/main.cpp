// SPDX-License-Identifier: MIT
// The program: the application object, the main window Form1, the event loop.
//
// A Calculate press travels: event loop -> TForm1::Button1Click (through ui::Dispatch)
// -> scoring core -> back into Label1 and the results log; any error it raises stops in
// ui::Dispatch and is shown by app::ReportError, after which the loop goes on.

#include <QApplication>

#include "app/after_first_paint.h"
#include "app/caret_blink_timeout.h"
#include "app/decimal_separator.h"
#include "app/font_substitutions.h"
#include "app/process_settings.h"
#include "app/qt_translations.h"
#include "app/report_error.h"
#include "app/start_up_fonts.h"
#include "ui/point.h"

int main(int argc, char* argv[]) {
    app::ApplyProcessSettings();
    app::LimitFontsToTheWindowsFamilies();
    QApplication application(argc, argv);
    app::InstallQtTranslations();
    const app::CaretBlinkTimeout caretBlinkTimeout;
    QApplication::setApplicationName(app::ApplicationTitle(QApplication::applicationFilePath()));
    QApplication::setApplicationVersion(QStringLiteral(SWIMPOINTS_VERSION));  // project(VERSION)
    // Lets Linux desktops match the window to its installed entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.swimpoints.SwimPoints"));

    app::InstallFontSubstitutions();
    app::DecimalSeparatorTracker decimalSeparator;
    TForm1 Form1(
        [&decimalSeparator] { return decimalSeparator.current(); },
        [](const std::exception& error, QWidget& window) { app::ReportError(error, &window); });

    app::FinishStartUpAfterFirstPaint(Form1);
    Form1.show();
    QApplication::exec();
    return 0;
}
