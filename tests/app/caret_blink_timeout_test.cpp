// SPDX-License-Identifier: MIT
// Carets stop blinking, shown, after a time without input, and blink again at the next
// input; a user's steady caret stays steady. Checked on the caret's pixels as drawn.

#include <memory>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

#include "app/caret_blink_timeout.h"

namespace {

constexpr int kTimeoutMs = 800;
constexpr int kFlashTimeMs = 200;  // the caret is shown and hidden for 100 ms each

// Where the caret is drawn, in the coordinates of what Drawn() grabs.
QRect CaretRect(QWidget* editor) {
    if (auto* log = qobject_cast<QPlainTextEdit*>(editor)) {
        return log->cursorRect();
    }
    // A line edit reports a caret rectangle widened for input methods; the caret is the
    // one column at its cursor position, which in an empty field is its text margin.
    const QRect reported = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int x = reported.center().x();
    return QRect(x - 1, reported.top(), 3, reported.height());
}

QWidget* Drawn(QWidget* editor) {
    auto* log = qobject_cast<QPlainTextEdit*>(editor);
    return log != nullptr ? log->viewport() : editor;
}

bool CaretShown(QWidget* editor) {
    const QImage image = Drawn(editor)->grab().toImage();
    const QRect caret = CaretRect(editor).intersected(image.rect());
    for (int y = caret.top(); y <= caret.bottom(); ++y) {
        for (int x = caret.left(); x <= caret.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 100) {
                return true;
            }
        }
    }
    return false;
}

// Looks at the caret every 20 ms for the given time; how often it was shown and hidden.
struct Sightings {
    int shown = 0;
    int hidden = 0;
};
Sightings Watch(QWidget* editor, int milliseconds) {
    Sightings seen;
    for (int waited = 0; waited < milliseconds; waited += 20) {
        (CaretShown(editor) ? seen.shown : seen.hidden) += 1;
        QTest::qWait(20);
    }
    return seen;
}

}  // namespace

class CaretBlinkTimeoutTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QGuiApplication::styleHints()->setCursorFlashTime(kFlashTimeMs); }

    void stopsShownAfterTheTimeoutAndBlinksAgainOnInput_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("input");
        for (const char* editor : {"log", "field"}) {
            for (const char* input : {"key", "click", "wheel"}) {
                QTest::addRow("%s, %s", editor, input) << QString(editor) << QString(input);
            }
        }
    }

    void stopsShownAfterTheTimeoutAndBlinksAgainOnInput() {
        QFETCH(QString, editor);
        QFETCH(QString, input);
        std::unique_ptr<QWidget> shown;
        if (editor == "log") {
            shown = std::make_unique<QPlainTextEdit>();
        } else {
            shown = std::make_unique<QLineEdit>();
        }
        shown->resize(200, 60);
        shown->show();
        QVERIFY(QTest::qWaitForWindowActive(shown.get()));
        shown->setFocus(Qt::OtherFocusReason);
        app::CaretBlinkTimeout timeout(kTimeoutMs);
        QTest::keyClick(shown.get(), Qt::Key_End);

        // Blinking while the user works.
        const Sightings working = Watch(shown.get(), 400);
        QVERIFY2(working.shown > 0 && working.hidden > 0,
                 qPrintable(QString("%1 shown, %2 hidden").arg(working.shown).arg(working.hidden)));

        // Standing still, shown, once the timeout has passed without input.
        QTest::qWait(kTimeoutMs);
        const Sightings idle = Watch(shown.get(), 400);
        QCOMPARE(idle.hidden, 0);

        // Blinking again after the next input.
        if (input == "key") {
            QTest::keyClick(shown.get(), Qt::Key_Home);
        } else if (input == "click") {
            QTest::mouseClick(Drawn(shown.get()), Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            QWheelEvent notch(QPointF(5, 5), shown->mapToGlobal(QPointF(5, 5)), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(Drawn(shown.get()), &notch);
        }
        const Sightings again = Watch(shown.get(), 400);
        QVERIFY2(again.shown > 0 && again.hidden > 0,
                 qPrintable(QString("%1 shown, %2 hidden").arg(again.shown).arg(again.hidden)));
    }

    void aSteadyCaretStaysSteady() {
        QGuiApplication::styleHints()->setCursorFlashTime(0);  // the user's own choice
        QPlainTextEdit log;
        log.show();
        QVERIFY(QTest::qWaitForWindowActive(&log));
        log.setFocus(Qt::OtherFocusReason);
        {
            app::CaretBlinkTimeout timeout(kTimeoutMs);
            QTest::qWait(kTimeoutMs + 100);
            QTest::keyClick(&log, Qt::Key_A);
            QCOMPARE(Watch(&log, 300).hidden, 0);
            QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);
        }
        QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    }

    void theUsersFlashTimeComesBackWhenTheWatchEnds() {
        QPlainTextEdit log;
        log.show();
        QVERIFY(QTest::qWaitForWindowActive(&log));
        {
            app::CaretBlinkTimeout timeout(kTimeoutMs);
            QTest::qWait(kTimeoutMs + 100);
            QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), 0);
        }
        QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), kFlashTimeMs);
    }
};

QTEST_MAIN(CaretBlinkTimeoutTest)
#include "caret_blink_timeout_test.moc"
