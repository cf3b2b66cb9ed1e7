// SPDX-License-Identifier: MIT
// One rung of the start-up ladder: a window of the main window's size that shows a little
// more on each rung, started the plain Qt way, to set the program's start-up against.
// Built once per rung, the rung chosen at compile time:
//   RUNG_BARE                  an empty 571 x 467 widget
//   RUNG_LATIN_LABEL           the same with one label in Latin letters
//   RUNG_PERSIAN_LABEL         the same with one Persian label in the program's font
//   RUNG_FORM_WITHOUT_PICTURES the window's stored definition without its two pictures
//   RUNG_PROGRAM               the program's own start-up (the same steps as app/main.cpp)
//   RUNG_PROGRAM_EVERY_FONT    the same without the short font list until the first paint
//                              (app/start_up_fonts.h): fontconfig lists every installed font
// It stays open until it is ended, so that the first-paint probe can watch it; with the
// argument --quit-after-first-paint it ends right after its first paint (for callgrind).

#include <cstdlib>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "app/after_first_paint.h"
#include "app/decimal_separator.h"
#include "app/font_substitutions.h"
#include "app/report_error.h"
#include "app/start_up_fonts.h"
#ifdef RUNG_FORM_WITHOUT_PICTURES
#include "ui_form_without_pictures.h"
#endif
#ifdef RUNG_PROGRAM
#include "ui/point.h"
#endif

namespace {

std::unique_ptr<QWidget> RungWindow() {
#if defined(RUNG_PROGRAM)
    app::InstallFontSubstitutions();
    static app::DecimalSeparatorTracker decimalSeparator;
    auto window = std::make_unique<TForm1>(
        [] { return decimalSeparator.current(); },
        [](const std::exception& error, QWidget& owner) { app::ReportError(error, &owner); });
    app::FinishStartUpAfterFirstPaint(*window);
    return window;
#elif defined(RUNG_FORM_WITHOUT_PICTURES)
    auto window = std::make_unique<QWidget>();
    Ui::TForm1 form;
    form.setupUi(window.get());
    return window;
#else
    auto window = std::make_unique<QWidget>();
    window->resize(571, 467);
#if defined(RUNG_LATIN_LABEL)
    auto* label = new QLabel(QStringLiteral("Swim points"), window.get());
    label->move(20, 20);
#elif defined(RUNG_PERSIAN_LABEL)
    app::InstallFontSubstitutions();
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(12);
    window->setFont(font);
    window->setLayoutDirection(Qt::RightToLeft);
    auto* label = new QLabel(QStringLiteral("شرکت فناوری اطلاعات ساروکین"), window.get());
    label->move(20, 20);
#endif
    return window;
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
#if defined(RUNG_PROGRAM) && !defined(RUNG_PROGRAM_EVERY_FONT)
    app::LimitFontsToTheWindowsFamilies();
#endif
    QApplication application(argc, argv);
    const std::unique_ptr<QWidget> window = RungWindow();
    if (argc > 1 && std::strcmp(argv[1], "--quit-after-first-paint") == 0) {
        // Registered last, so it runs before the program's own after-first-paint work; and
        // ends at once, as tearing down Qt's font database would load fontconfig where no
        // text was drawn.
        app::AfterFirstPaint(*window, [] { std::_Exit(0); });
    }
    window->show();
    return QApplication::exec();
}
