// SPDX-License-Identifier: MIT
// The main window on a screen scaled by QT_SCALE_FACTOR (1, 1.25, 1.5, 1.75 and 2, each a
// run of its own): every place, size and font height scales, and every framed control
// shows its frame on all four edges, found edge by edge at its designed place.

#include <cmath>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QtTest>

#include "tests/support/gui_test.h"
#include "tests/support/window_driver.h"
#include "tests/support/window_fonts.h"

namespace {

qreal Factor() { return qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble(); }

// Rows of a label's image that hold ink of its maroon text.
int InkRows(const QImage& ink) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < ink.height(); ++y) {
        for (int x = 0; x < ink.width(); ++x) {
            if (ink.pixelColor(x, y).red() > 60 && ink.pixelColor(x, y).green() < 100) {
                first = first < 0 ? y : first;
                last = y;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

bool IsFrame(const QImage& image, int x, int y) {
    return image.valid(x, y) &&
           qGray(image.pixel(x, y)) < 215;  // frames are grey, insides near white
}

}  // namespace

class WindowScalingTest : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::FailOnUnexpectedWarnings(); }

    void everythingScales() {
        if (const QString missing = testsupport::MissingWindowFonts(); !missing.isEmpty()) {
            QSKIP(qPrintable(missing));
        }
        const qreal factor = Factor();
        const testsupport::WindowDriver driver;
        QWidget* window = &driver.widget();
        QCOMPARE(window->devicePixelRatio(), factor);

        const QPixmap shown = window->grab();
        QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(571, 467));
        QCOMPARE(shown.toImage().size(), (QSizeF(571, 467) * factor).toSize());

        // A control's drawing covers its designed place scaled, in device pixels.
        auto* edit = testsupport::Find<QLineEdit>(*window, "Edit1");
        QCOMPARE(edit->grab().toImage().size(), (QSizeF(121, 23) * factor).toSize());

        // Text is drawn at its scaled pixel height: the ink of the base-record label spans
        // as many more rows as the scale says (a row less for rounding), and at twice the
        // design resolution more rows than the label's font height in design pixels.
        auto* label = testsupport::Find<QLabel>(*window, "Label8");
        QImage atDesign(label->size(), QImage::Format_ARGB32_Premultiplied);
        atDesign.fill(Qt::transparent);
        label->render(&atDesign);
        const int designRows = InkRows(atDesign);
        const int shownRows = InkRows(label->grab().toImage());
        QVERIFY(designRows > 0);
        QVERIFY2(shownRows >= std::floor(designRows * factor) - 1,
                 qPrintable(QString("%1 rows shown, %2 at the design resolution")
                                .arg(shownRows)
                                .arg(designRows)));
        if (factor >= 2) {
            QVERIFY2(shownRows > label->font().pixelSize(), qPrintable(QString::number(shownRows)));
        }
    }

    void framesShowOnEveryEdge_data() {
        QTest::addColumn<QRect>("designedPlace");
        QTest::newRow("Edit1") << QRect(336, 428, 121, 23);
        QTest::newRow("Edit2") << QRect(209, 427, 121, 23);
        QTest::newRow("Button1") << QRect(65, 184, 75, 25);
        QTest::newRow("Edit3") << QRect(82, 428, 121, 23);
        QTest::newRow("Edit4") << QRect(146, 186, 121, 23);
        QTest::newRow("Edit5") << QRect(273, 186, 121, 23);
        QTest::newRow("Edit6") << QRect(400, 186, 121, 23);
        QTest::newRow("ComboBox1") << QRect(371, 143, 192, 23);
        QTest::newRow("ComboBox2") << QRect(192, 143, 145, 23);
        QTest::newRow("Memo1") << QRect(8, 215, 555, 194);
        QTest::newRow("Button2") << QRect(1, 434, 75, 25);
    }

    void framesShowOnEveryEdge() {
        QFETCH(QRect, designedPlace);
        const qreal factor = Factor();
        const testsupport::WindowDriver driver;
        QWidget* window = &driver.widget();
        const QImage shown = window->grab().toImage();

        // The control's own device pixels: from the first whole one inside its scaled
        // place to the last. Each edge is looked for in a band of rows or columns as deep
        // as one design pixel, at a quarter, half and three quarters of its length.
        const int left = static_cast<int>(std::floor(designedPlace.left() * factor));
        const int top = static_cast<int>(std::floor(designedPlace.top() * factor));
        const int right = static_cast<int>(std::ceil((designedPlace.right() + 1) * factor)) - 1;
        const int bottom = static_cast<int>(std::ceil((designedPlace.bottom() + 1) * factor)) - 1;
        const int depth = static_cast<int>(std::ceil(factor));
        QStringList missing;
        for (const int quarter : {1, 2, 3}) {
            const int x = left + (right - left) * quarter / 4;
            const int y = top + (bottom - top) * quarter / 4;
            bool topSeen = false;
            bool bottomSeen = false;
            bool leftSeen = false;
            bool rightSeen = false;
            for (int step = 0; step <= depth; ++step) {
                topSeen = topSeen || IsFrame(shown, x, top + step);
                bottomSeen = bottomSeen || IsFrame(shown, x, bottom - step);
                leftSeen = leftSeen || IsFrame(shown, left + step, y);
                rightSeen = rightSeen || IsFrame(shown, right - step, y);
            }
            const QString where = QString(" at %1/4").arg(quarter);
            if (!topSeen) missing.append("top" + where);
            if (!bottomSeen) missing.append("bottom" + where);
            if (!leftSeen) missing.append("left" + where);
            if (!rightSeen) missing.append("right" + where);
        }
        QVERIFY2(missing.isEmpty(), qPrintable("no frame: " + missing.join(", ")));
    }
};

SWIMPOINTS_GUI_TEST_MAIN(WindowScalingTest)
#include "window_scaling_test.moc"
