// SPDX-License-Identifier: MIT
// Labels size themselves to their text: they show it whole, on one line, and keep the
// edge on their reading side.

#include <QLabel>
#include <QtTest>

#include "tests/support/gui_test.h"
#include "tests/ui/label_checks.h"
#include "ui/label_sizing.h"

class LabelSizingTest : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::FailOnUnexpectedWarnings(); }

    void fitsTextKeepingTheReadingSideEdge_data() {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");

        QTest::newRow("left to right, empty") << Qt::LeftToRight << "" << 24;
        QTest::newRow("left to right, long points") << Qt::LeftToRight << "-8365427000000.12" << 24;
        QTest::newRow("right to left, Persian") << Qt::RightToLeft << "صدم ثانیه" << 12;
        QTest::newRow("right to left, empty") << Qt::RightToLeft << "" << 12;
        QTest::newRow("right to left, long")
            << Qt::RightToLeft << QString("ثانیه ").repeated(30) << 12;
    }

    void fitsTextKeepingTheReadingSideEdge() {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QString, text);
        QFETCH(int, pixelSize);

        QWidget window;
        window.setLayoutDirection(Qt::RightToLeft);
        window.resize(300, 100);
        QLabel label(&window);
        QFont font("Segoe UI");
        font.setPixelSize(pixelSize);
        label.setFont(font);
        label.setLayoutDirection(direction);
        const QRect designed(120, 40, 50, 20);
        label.setGeometry(designed);
        label.setText(text);

        ui::FitLabelToText(label);

        // The whole text on one line; an empty label keeps a place a user can see is there.
        const QString problem = windowtest::WholeTextOnOneLineProblem(label);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(label.width() > 0);
        // It keeps its top and the edge it reads from: the right one reading right to left.
        QCOMPARE(label.y(), designed.y());
        if (direction == Qt::LeftToRight) {
            QCOMPARE(label.geometry().left(), designed.left());
        } else {
            QCOMPARE(label.geometry().right(), designed.right());
        }

        // Fitting again, as after every change of text, moves nothing.
        const QRect fitted = label.geometry();
        ui::FitLabelToText(label);
        QCOMPARE(label.geometry(), fitted);
    }
};

SWIMPOINTS_GUI_TEST_MAIN(LabelSizingTest)
#include "label_sizing_test.moc"
