// SPDX-License-Identifier: MIT
// The main window on a screen scaled by QT_SCALE_FACTOR (1, 1.25, 1.5, 1.75 and 2, each a
// run of its own): every place, size and font height scales, and every framed control
// shows its frame on all four edges, found edge by edge at its designed place, in the
// window as rendered and as the screen shows it.

#include <cmath>
#include <memory>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QtTest>

#include "tests/support/frame_edges.h"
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

    // Each edge of each framed control, in the window as it is rendered (grab) and as the
    // screen shows it (the backing store's pixels, painted on another path).
    void framesShowOnEveryEdge_data() {
        QTest::addColumn<bool>("onScreen");
        QTest::addColumn<QRect>("designedPlace");
        for (const bool onScreen : {false, true}) {
            for (const auto& [name, place] : testsupport::FramedControls()) {
                QTest::addRow("%s %s", onScreen ? "shown" : "rendered", name) << onScreen << place;
            }
        }
    }

    void framesShowOnEveryEdge() {
        QFETCH(bool, onScreen);
        QFETCH(QRect, designedPlace);
        const qreal factor = Factor();
        const QImage& picture = onScreen ? pictures().shown : pictures().rendered;
        const QSize deviceSize = (QSizeF(571, 467) * factor).toSize();
        if (onScreen && picture.size() != deviceSize) {
            // The offscreen platform keeps a scaled window's place in design pixels.
            QSKIP("the platform shows no picture of the screen in device pixels");
        }
        QCOMPARE(picture.size(), deviceSize);
        const QStringList missing = testsupport::MissingFrameEdges(picture, designedPlace, factor);
        QVERIFY2(missing.isEmpty(), qPrintable("no frame: " + missing.join(", ")));
    }

    void cleanupTestCase() { pictures_.reset(); }

private:
    struct Pictures {
        testsupport::WindowDriver driver;
        QImage rendered;
        QImage shown;
    };

    // One window for every control's edges: each window costs seconds under Wine.
    const Pictures& pictures() {
        if (!pictures_) {
            pictures_ = std::make_unique<Pictures>();
            QWidget& window = pictures_->driver.widget();
            pictures_->rendered = window.grab().toImage();
            window.repaint();  // painted and flushed to the screen now
            // Its size given: the offscreen platform takes a missing one as the device size.
            pictures_->shown =
                window.screen()
                    ->grabWindow(window.winId(), 0, 0, window.width(), window.height())
                    .toImage();
        }
        return *pictures_;
    }

    std::unique_ptr<Pictures> pictures_;
};

SWIMPOINTS_GUI_TEST_MAIN(WindowScalingTest)
#include "window_scaling_test.moc"
