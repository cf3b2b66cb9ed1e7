// SPDX-License-Identifier: MIT
// The error box: its text, its title, how it looks and that the program goes on after OK.

#include <chrono>
#include <stdexcept>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QtMath>

#include "app/error_box.h"
#include "app/report_error.h"
#include "scoring/errors.h"
#include "tests/support/error_box_closer.h"

// Checks the message and title helpers against tables of rows, then opens real error boxes.
// ReportError does not return until its box is closed, so a box test first arms an ErrorBoxCloser
// with a function that inspects the box, then calls ReportError, and last lets
// CheckOneErrorBoxInspected confirm that exactly one box was met. The keyboard test works the
// other way round: a queued timer presses the key, and the closer is there only to end a box that
// the key left open.
class ReportErrorTest : public QObject {
    Q_OBJECT

private slots:
    void finalPeriod_data();
    void finalPeriod();
    void title_data();
    void title();
    void boxShowsMessageAsPlainTextAndReturnsAfterOk();
    void boxIsOwnedByTheFallbackWhenNoWindowIsActive();
    void boxIsOwnedByTheActiveWindow();
    void boxReadsLeftToRight_data();
    void boxReadsLeftToRight();
    void boxShowsALongMessageWhole_data();
    void boxShowsALongMessageWhole();
    void boxClosesByKeyboard_data();
    void boxClosesByKeyboard();
};

namespace {

// Whether the one modal box `closer` answered was the error box, active when inspected.
void CheckOneErrorBoxInspected(const testsupport::ErrorBoxCloser& closer) {
    // A failing check returns from this helper alone, not from the test that called it, so callers
    // make it their last statement.
    QCOMPARE(closer.closed(), 1);
    QVERIFY2(closer.lastWasErrorBox(), "ReportError opened no error box");
    QVERIFY(closer.lastWasActive());
    // ReportError has returned by now, so no modal window may be left to block the program.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

}  // namespace

// The rows put the last character on both sides of the period, U+002E. A space, a line feed and
// the hyphen, U+002D, lie below it and get nothing added; the slash, U+002F, digits and letters
// lie above it and get a period. An empty message has no last character and stays empty.
void ReportErrorTest::finalPeriod_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // One row a line, as a table: the formatter would break a row between two literals.
    // clang-format off
    QTest::newRow("conversion of an empty field")
        << "'' is not a valid integer value" << "'' is not a valid integer value.";
    QTest::newRow("empty message stays empty") << "" << "";
    QTest::newRow("already ends in a period") << "Stream write error." << "Stream write error.";
    QTest::newRow("ends in a space") << "odd " << "odd ";
    QTest::newRow("ends in a hyphen, below the period") << "x -" << "x -";
    QTest::newRow("ends in a slash, just above the period") << "path/" << "path/.";
    QTest::newRow("ends in a digit") << "'1 2' is not a valid integer value"
                                     << "'1 2' is not a valid integer value.";
    QTest::newRow("ends in Persian") << QString::fromUtf8("متر") << QString::fromUtf8("متر.");
    QTest::newRow("ends in a line break") << "two\nlines\n" << "two\nlines\n";
    // clang-format on
}

void ReportErrorTest::finalPeriod() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(app::MessageWithFinalPeriod(message), shown);
}

// The expected title is the file name after the last slash, cut at its first dot, with the first
// character kept and the rest in lower case. "/x/McSCORE.bin" gives "McSCORE" and then "Mcscore";
// "/x/.hidden" has nothing before its dot and gives an empty title.
void ReportErrorTest::title_data() {
    QTest::addColumn<QString>("executablePath");
    QTest::addColumn<QString>("title");
    // clang-format off
    QTest::newRow("windows upper case") << "C:/Program Files/POINTS.EXE" << "Points";
    QTest::newRow("linux program") << "/usr/bin/Points" << "Points";
    QTest::newRow("lower case first letter kept") << "/usr/bin/points" << "points";
    QTest::newRow("cut at the first dot") << "/opt/Swim.Points.exe" << "Swim";
    QTest::newRow("dot in a directory name is not a cut") << "/opt/v1.2/TOOL" << "Tool";
    QTest::newRow("mixed case after the first") << "/x/McSCORE.bin" << "Mcscore";
    QTest::newRow("non-ASCII letters lowered too")
        << QString::fromUtf8("/x/ÄÖÜ.exe") << QString::fromUtf8("Äöü");
    QTest::newRow("nothing before the dot") << "/x/.hidden" << "";
    // clang-format on
}

void ReportErrorTest::title() {
    QFETCH(QString, executablePath);
    QFETCH(QString, title);
    QCOMPARE(app::ApplicationTitle(executablePath), title);
}

void ReportErrorTest::boxShowsMessageAsPlainTextAndReturnsAfterOk() {
    // A field text is part of the message: markup in it must be shown, not rendered.
    const scoring::EConvertError error(u"'<b>x</b>' is not a valid integer value");
    testsupport::ErrorBoxCloser closer([](app::ErrorBox& box) {
        // The box takes its title from the running executable, here the test itself, so the
        // expected value is computed and not written out.
        QCOMPARE(box.windowTitle(), app::ApplicationTitle(QApplication::applicationFilePath()));
        QCOMPARE(box.text(), QString("'<b>x</b>' is not a valid integer value."));
        const auto* view = box.findChild<QTextEdit*>("ErrorText");
        QVERIFY(view != nullptr);
        QCOMPARE(view->toPlainText(), box.text());  // shown as it stands, markup and all
        QVERIFY(view->isReadOnly());
        // The stop icon, drawn as the style draws it.
        const auto* icon = box.findChild<QLabel*>("ErrorIcon");
        QVERIFY(icon != nullptr);
        const int iconSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        // Asked for with the box's own style, icon size and pixel ratio, because the two images
        // are compared pixel by pixel.
        const QImage stop = box.style()
                                ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box)
                                .pixmap(QSize(iconSize, iconSize), box.devicePixelRatio())
                                .toImage();
        QVERIFY(!stop.isNull());
        QCOMPARE(icon->pixmap().toImage(), stop);
        // One button, OK, which has the focus.
        const auto* buttons = box.findChild<QDialogButtonBox*>();
        QVERIFY(buttons != nullptr);
        QCOMPARE(buttons->standardButtons(),
                 QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok));
        // Counts push buttons in the whole box, which also finds one placed outside the button
        // box, where standardButtons() would not report it.
        QCOMPARE(box.findChildren<QPushButton*>().size(), 1);
        QVERIFY(box.okButton()->hasFocus());
        QCOMPARE(box.layoutDirection(), Qt::LeftToRight);
        QVERIFY(box.isModal());
    });
    closer.arm();
    app::ReportError(error);
    CheckOneErrorBoxInspected(closer);
}

void ReportErrorTest::boxIsOwnedByTheFallbackWhenNoWindowIsActive() {
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    // The fallback is used only when no window is active. This window is never shown, so it cannot
    // become the active one itself.
    QVERIFY(QApplication::activeWindow() == nullptr);
    testsupport::ErrorBoxCloser closer([&](app::ErrorBox& box) {
        QCOMPARE(box.parentWidget(), &window);
        // Owned by a right-to-left window, the box still reads left to right.
        QCOMPARE(box.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(box.text(), QString("Stream write error."));
    });
    closer.arm();
    app::ReportError(std::runtime_error("Stream write error"), &window);
    CheckOneErrorBoxInspected(closer);
}

void ReportErrorTest::boxIsOwnedByTheActiveWindow() {
    QWidget active;
    QWidget fallback;
    active.show();
    QApplication::setActiveWindow(&active);
    QVERIFY(QTest::qWaitForWindowActive(&active));
    testsupport::ErrorBoxCloser closer(
        [&](app::ErrorBox& box) { QCOMPARE(box.parentWidget(), &active); });
    closer.arm();
    app::ReportError(scoring::EZeroDivide(u"Floating point division by zero"), &fallback);
    CheckOneErrorBoxInspected(closer);
}

void ReportErrorTest::boxReadsLeftToRight_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("firstCharacterAtTheLeft");  // false: it starts a right-to-left run
    QTest::newRow("Persian field text first")
        << QString::fromUtf8("'ابج' is not a valid integer value") << true;
    QTest::newRow("Latin field text") << "'abc' is not a valid integer value" << true;
    // The paragraph still runs left to right, so the added period stands to the right of the
    // Persian text. Within that text the first letter is at the right end, away from x = 0, which
    // is why the left-edge check is skipped for this row.
    QTest::newRow("nothing but Persian") << QString::fromUtf8("ابج دهو") << false;
    QTest::newRow("a Persian folder in a path")
        << QString::fromUtf8("Cannot create file \"/home/کاوش/lines.txt\". Permission denied")
        << true;
}

void ReportErrorTest::boxReadsLeftToRight() {
    QFETCH(QString, message);
    QFETCH(bool, firstCharacterAtTheLeft);
    // Owned by a window that reads right to left, as the program's own does.
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    testsupport::ErrorBoxCloser closer([&](app::ErrorBox& box) {
        const QString shown = box.text();
        QCOMPARE(shown, app::MessageWithFinalPeriod(message));
        const auto* view = box.findChild<QTextEdit*>("ErrorText");
        QVERIFY(view != nullptr);
        QCOMPARE(view->toPlainText(), shown);  // no direction marks added to what is copied
        QTextLayout* layout = view->document()->firstBlock().layout();
        QCOMPARE(layout->lineCount(), 1);
        const QTextLine line = layout->lineAt(0);
        // The text starts at the left edge and ends, with its period, at the right end of
        // the line: the quoted field text or first word is at the left.
        QCOMPARE(line.x(), 0.0);
        if (firstCharacterAtTheLeft) {
            QVERIFY2(line.cursorToX(0) < 1, qPrintable(QString::number(line.cursorToX(0))));
        }
        // The start of the last character plus its width must reach the end of the line, within
        // one pixel. Were the paragraph laid out right to left, the period would stand at the left
        // and the sum would be little more than its own width. The text must not be empty here,
        // since back() needs a character.
        const qreal lastCharacterStart = line.cursorToX(static_cast<int>(shown.size()) - 1);
        const qreal lastCharacterWidth =
            QFontMetricsF(view->font()).horizontalAdvance(shown.back());
        QVERIFY2(qAbs(lastCharacterStart + lastCharacterWidth - line.naturalTextWidth()) < 1,
                 qPrintable(QString("the last character starts at %1, the line is %2 wide")
                                .arg(lastCharacterStart)
                                .arg(line.naturalTextWidth())));
    });
    closer.arm();
    app::ReportError(scoring::EConvertError(message.toStdU16String()), &window);
    CheckOneErrorBoxInspected(closer);
}

void ReportErrorTest::boxShowsALongMessageWhole_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("breaksAtSpaces");
    // Digits offer no place to break, so the line has to be broken inside the number.
    QTest::newRow("a 400-digit field")
        << "'" + QString(400, u'7') + "' is not a valid integer value" << false;
    QTest::newRow("a long path without spaces")
        << "Cannot create file \"/" + QString("folder/").repeated(60) +
               "lines.txt\". No such file or directory"
        << false;
    // 300 times five characters and "end" make 1503, and the added period 1504. Every break in
    // this text can fall at a space, so the test demands that it does.
    QTest::newRow("many short words") << QString("word ").repeated(300) + "end" << true;
    // A field holds at most 32767 characters: far taller than the screen, so it scrolls.
    QTest::newRow("a whole field of digits")
        << "'" + QString(32767, u'7') + "' is not a valid integer value" << false;
}

void ReportErrorTest::boxShowsALongMessageWhole() {
    QFETCH(QString, message);
    QFETCH(bool, breaksAtSpaces);
    testsupport::ErrorBoxCloser closer([&](app::ErrorBox& box) {
        const QString shown = box.text();
        QCOMPARE(shown, app::MessageWithFinalPeriod(message));
        const QRect screen = box.screen()->availableGeometry();
        QVERIFY2(box.width() <= screen.width() && box.height() <= screen.height(),
                 qPrintable(QString("%1 x %2").arg(box.width()).arg(box.height())));

        const auto* view = box.findChild<QTextEdit*>("ErrorText");
        QVERIFY(view != nullptr);
        QCOMPARE(view->toPlainText(), shown);  // nothing inserted to break the lines
        // The first block is the whole text only because no row contains a line break; a message
        // with one would have further blocks that this loop does not visit.
        QTextLayout* layout = view->document()->firstBlock().layout();
        QVERIFY(layout->lineCount() > 1);
        // Every character is on a line, and every line fits the width of the view.
        int laidOut = 0;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            laidOut += line.textLength();
            // Widths are fractional while the viewport is whole pixels, hence the half pixel of
            // tolerance.
            QVERIFY2(line.naturalTextWidth() <= view->viewport()->width() + 0.5,
                     qPrintable(QString("line %1 is %2 wide in a view of %3")
                                    .arg(i)
                                    .arg(line.naturalTextWidth())
                                    .arg(view->viewport()->width())));
            // The last line is exempt because it ends in the period, not in a space.
            if (breaksAtSpaces && i + 1 < layout->lineCount()) {
                QCOMPARE(shown.at(line.textStart() + line.textLength() - 1), u' ');
            }
        }
        // The line lengths must add up to the whole message. For the 400-digit field that is 1
        // quote, 400 digits, 30 characters of wording and the period, 432 in all.
        QCOMPARE(laidOut, shown.size());
        // Nothing is cut off at the bottom: the text fits, or the view scrolls to its end.
        const int textHeight = qCeil(view->document()->size().height());
        // The part of the text below the view, which is also how far the view must scroll: a text
        // 900 pixels high in a view of 600 needs a scroll bar maximum of 300. Zero or less means
        // that everything fits and no scroll bar is needed.
        const int hidden = textHeight - view->viewport()->height();
        if (hidden > 0) {
            QVERIFY(view->verticalScrollBar()->isVisible());
            QCOMPARE(view->verticalScrollBar()->maximum(), hidden);
        }
    });
    closer.arm();
    app::ReportError(scoring::EConvertError(message.toStdU16String()));
    CheckOneErrorBoxInspected(closer);
}

void ReportErrorTest::boxClosesByKeyboard_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
    // Carries the keypad modifier, as a real press of that key does.
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Escape") << Qt::Key_Escape << Qt::KeyboardModifiers();
    QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers();
}

void ReportErrorTest::boxClosesByKeyboard() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    bool pressed = false;
    // Queued before ReportError is called, because that call blocks; the timer then fires inside
    // the box's own event loop. A check that fails in here ends only this function and leaves
    // `pressed` false.
    QTimer::singleShot(0, this, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box != nullptr);
        QVERIFY(QTest::qWaitForWindowActive(box));
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr);
        // Sent to the widget that has the focus, where a user's key press would arrive; Space, for
        // one, works by pressing the focused button.
        QTest::keyClick(focused, key, modifiers);
        pressed = true;
    });
    // A box left open would keep ReportError from returning; close it after a while so
    // that the test fails instead of hanging.
    testsupport::ErrorBoxCloser safety;
    safety.arm(std::chrono::seconds(2));
    app::ReportError(std::runtime_error("Stream write error"));
    QVERIFY(pressed);
    // Zero means that the key closed the box. Had the key done nothing, the closer would have
    // ended it after two seconds and counted one.
    QCOMPARE(safety.closed(), 0);
}

QTEST_MAIN(ReportErrorTest)
#include "report_error_test.moc"
