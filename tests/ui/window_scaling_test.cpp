// SPDX-License-Identifier: MIT
// The main window on a screen of twice the design resolution (run with QT_SCALE_FACTOR=2):
// every place, size and font height doubles on the screen.

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QtTest>

#include "tests/support/gui_test.h"
#include "tests/ui/window_test_support.h"

class WindowScalingTest : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::FailOnUnexpectedWarnings(); }

    void everythingDoubles() {
        const auto window = windowtest::ShowWindow();
        QCOMPARE(window->devicePixelRatio(), 2.0);

        const QPixmap shown = window->grab();
        QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(571, 467));
        QCOMPARE(shown.toImage().size(), QSize(1142, 934));

        // A control's drawing covers twice its designed place in device pixels.
        auto* edit = windowtest::Find<QLineEdit>(*window, "Edit1");
        QCOMPARE(edit->grab().toImage().size(), QSize(242, 46));

        // Text is drawn at twice its pixel height: the ink of the base-record label spans
        // more rows than the label's font height in design pixels.
        auto* label = windowtest::Find<QLabel>(*window, "Label8");
        const QImage ink = label->grab().toImage();
        int firstInkRow = -1;
        int lastInkRow = -1;
        for (int y = 0; y < ink.height(); ++y) {
            for (int x = 0; x < ink.width(); ++x) {
                if (ink.pixelColor(x, y).red() > 60 && ink.pixelColor(x, y).green() < 100) {
                    firstInkRow = firstInkRow < 0 ? y : firstInkRow;
                    lastInkRow = y;
                    break;
                }
            }
        }
        QVERIFY(firstInkRow >= 0);
        QVERIFY2(lastInkRow - firstInkRow + 1 > label->font().pixelSize(),
                 qPrintable(QString::number(lastInkRow - firstInkRow + 1)));
    }
};

SWIMPOINTS_GUI_TEST_MAIN(WindowScalingTest)
#include "window_scaling_test.moc"
