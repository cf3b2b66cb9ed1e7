// SPDX-License-Identifier: MIT
// Starts as the program does, in this process's locale, and prints as UTF-8 what the user
// sees of Qt's own texts and of the reading order, one item a line:
//   application: the application's reading order
//   window: a digest of the main window's pixels as it opens
//   field menu: the entries of a field's context menu
//   log menu: the entries of the results log's context menu
//   box button: the error box's button
//   box: the error box's reading order, whether its text ends at the right, and the text
// The translation test runs it under several locales.

#include <cstdio>

#include <QApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "app/error_box.h"
#include "app/font_substitutions.h"
#include "app/qt_translations.h"
#include "app/report_error.h"
#include "scoring/errors.h"
#include "tests/support/error_box_closer.h"
#include "ui/point.h"

namespace {

QString Direction(Qt::LayoutDirection direction) {
    return direction == Qt::RightToLeft ? QStringLiteral("right to left")
                                        : QStringLiteral("left to right");
}

QString MenuEntries(QMenu* menu) {
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            entries.append(action->text());
        }
    }
    delete menu;
    return entries.join(QStringLiteral(" / "));
}

// Whether the one line of the box's text ends, with its last character, at the right end.
bool EndsAtTheRight(const app::ErrorBox& box) {
    const auto* view = box.findChild<QTextEdit*>(QStringLiteral("ErrorText"));
    if (view == nullptr) {
        return false;
    }
    const QString text = box.text();
    const QTextLine line = view->document()->firstBlock().layout()->lineAt(0);
    const qreal lastStart = line.cursorToX(static_cast<int>(text.size()) - 1);
    return lastStart > line.naturalTextWidth() / 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    app::InstallQtTranslations();
    app::InstallFontSubstitutions();  // as the program does: the window draws in its own fonts
    TForm1 window([] { return u'.'; }, ui::ErrorReporter());
    window.show();
    QCoreApplication::processEvents();

    QStringList shown;
    shown.append(QStringLiteral("application: ") + Direction(QGuiApplication::layoutDirection()));
    const QImage pixels = window.grab().toImage();
    shown.append(QStringLiteral("window: ") +
                 QString::fromLatin1(QCryptographicHash::hash(
                                         QByteArrayView(pixels.constBits(), pixels.sizeInBytes()),
                                         QCryptographicHash::Sha256)
                                         .toHex()));
    shown.append(
        QStringLiteral("field menu: ") +
        MenuEntries(
            window.findChild<QLineEdit*>(QStringLiteral("Edit1"))->createStandardContextMenu()));
    shown.append(QStringLiteral("log menu: ") +
                 MenuEntries(window.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))
                                 ->createStandardContextMenu()));

    testsupport::ErrorBoxCloser closer([&shown](app::ErrorBox& box) {
        shown.append(QStringLiteral("box button: ") + box.okButton()->text());
        shown.append(QStringLiteral("box: ") + Direction(box.layoutDirection()) +
                     (EndsAtTheRight(box) ? QStringLiteral(", ends at the right: ")
                                          : QStringLiteral(", ends at the left: ")) +
                     box.text());
    });
    closer.arm();
    app::ReportError(scoring::EConvertError(u"'\u0627\u0628\u062C' is not a valid integer value"),
                     &window);
    closer.disarm();
    if (!closer.lastWasErrorBox()) {
        shown.append(QStringLiteral("box: none"));
    }

    // The test reads what is printed here: output that failed must not exit as success.
    const QByteArray output = (shown.join(u'\n') + u'\n').toUtf8();
    if (std::fputs(output.constData(), stdout) == EOF || std::fflush(stdout) == EOF) {
        return 1;
    }
    return 0;
}
