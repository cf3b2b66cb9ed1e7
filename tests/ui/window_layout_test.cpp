// SPDX-License-Identifier: MIT
// The main window as it opens: its controls' kinds, places, texts, fonts, colours,
// reading orders and order, the tab order, the start state, and places that hold when
// the window is resized or maximized.

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include "scoring/event_table.h"
#include "tests/support/gui_test.h"
#include "tests/support/window_design.h"
#include "tests/support/window_driver.h"
#include "tests/support/window_fonts.h"
#include "tests/ui/window_test_support.h"

using testsupport::Find;

namespace {

// Checks a freshly opened main window against its design, reading the live widgets by object name
// and comparing them with fixed values or with the core's own tables. Qt Test calls init and
// cleanup around each test function and each data row, so a test may type, move focus or resize
// without affecting the next one. Functions ending in _data supply the rows that the function of
// the same stem fetches. Layout tests compare geometry, while the background and picture tests
// also grab the window and compare pixels. The list below serves both as the expected stacking
// order and as the set of controls that must stay put on resizing.
const QStringList kCreationOrder = {
    "Image1", "Image2", "Label1", "Label2",    "Label3",    "Label4",  "Label5",
    "Label6", "Label7", "Label8", "Edit1",     "Edit2",     "Button1", "Edit3",
    "Edit4",  "Edit5",  "Edit6",  "ComboBox1", "ComboBox2", "Memo1",   "Button2"};

// These three are expected label text colours; controls() looks for them in the palette's
// WindowText role.
const QColor kMaroon(128, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kNavy(0, 0, 128);

// The text a control shows at start: a list's prompt, a label's caption, an edit's text.
QString ShownText(const QWidget& control) {
    // A list has nothing selected at start, so its current text is empty and the prompt has to be
    // read from its line edit. lineEdit() is null for a list that is not editable, so this branch
    // relies on the editable lists that startState() checks.
    if (const auto* list = qobject_cast<const QComboBox*>(&control)) {
        return list->lineEdit()->placeholderText();
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return label->text();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
        return edit->text();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        return button->text();
    }
    if (const auto* log = qobject_cast<const QPlainTextEdit*>(&control)) {
        return log->toPlainText();
    }
    // A null QString compares equal to an empty one, so an unknown kind of control would match an
    // empty expected text; controls() checks the class before it calls this.
    return {};
}

// The length is passed explicitly, so the conversion does not depend on a terminating zero. The
// cast is needed because size() is unsigned and qsizetype is signed.
QString FromCore(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

class WindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // The warning check comes first so that it is already in place while the driver builds the
    // window.
    void init() {
        testsupport::FailOnUnexpectedWarnings();
        driver_ = std::make_unique<testsupport::WindowDriver>();
        window_ = &driver_->widget();
    }
    // Qt Test runs this after a failed or skipped test too, so the old driver is gone before
    // init() makes another.
    void cleanup() { driver_.reset(); }

    void windowProperties() {
        QCOMPARE(window_->windowTitle(), QString("شرکت فناوری اطلاعات ساروکین"));
        QCOMPARE(window_->size(), QSize(571, 467));
        QCOMPARE(window_->layoutDirection(), Qt::RightToLeft);
        // Set on the window, not the application, so error boxes read left to right.
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
        // family() returns the family that was asked for, not the font found for it, so this holds
        // on a machine without Segoe UI.
        QCOMPARE(window_->font().family(), QString("Segoe UI"));
        QCOMPARE(window_->font().pixelSize(), 12);
        QCOMPARE(window_->font().weight(), QFont::Normal);
        const Qt::WindowFlags flags = window_->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
        // A window of fixed size has equal minimum and maximum sizes, so a difference between them
        // shows that at least one dimension can change.
        QVERIFY(window_->minimumSize() != window_->maximumSize());  // resizable
    }

    void backgroundIsTheLightThreeDColour() {
        // The role says which palette entry is meant to fill the window; the pixel below shows
        // that it really was painted.
        QCOMPARE(window_->backgroundRole(), QPalette::Light);
        // An empty spot between two swim-time labels.
        const QImage image = window_->grab().toImage();
        // pixelColor counts device pixels while the layout counts design pixels, so this spot is
        // right for a device pixel ratio of 1.
        QCOMPARE(image.pixelColor(350, 175), window_->palette().color(QPalette::Light));
    }

    void controls_data() {
        // The column order must match the order in which the row helper streams its values, and
        // the names and types must match the QFETCH lines in controls().
        QTest::addColumn<QString>("className");
        QTest::addColumn<QRect>("designedPlace");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("colour");  // invalid: the system window-text colour
        QTest::addColumn<Qt::LayoutDirection>("direction");

        const auto rtl = Qt::RightToLeft;
        const auto ltr = Qt::LeftToRight;
        // A default-constructed QColor is invalid. It marks rows whose colour is looked up when
        // the test runs, so the table holds no fixed system colour.
        const QColor system;
        // Each control's designed place is the design's (window_design.h).
        auto row = [](const char* name, const char* className, const char* text, const char* family,
                      int pixels, bool bold, QColor colour, Qt::LayoutDirection direction) {
            const testsupport::design::Place place = testsupport::design::PlaceOf(name);
            // The row's tag is the control's object name, and controls() uses it to find the
            // widget, so a tag cannot be changed into a free description.
            QTest::newRow(name) << QString(className)
                                << QRect(place.x, place.y, place.width, place.height)
                                << QString(text) << QString(family) << pixels << bold << colour
                                << direction;
        };
        row("Image1", "QLabel", "", "Segoe UI", 12, false, system, rtl);
        row("Image2", "QLabel", "", "Segoe UI", 12, false, system, rtl);
        row("Label1", "QLabel", "", "Segoe UI", 24, true, kMaroon, ltr);
        row("Label2", "QLabel", "صدم ثانیه", "Tahoma", 12, true, kBlue, rtl);
        row("Label3", "QLabel", "ثانیه", "Tahoma", 12, true, kNavy, rtl);
        row("Label4", "QLabel", "دقیقه", "Segoe UI", 12, false, system, rtl);
        row("Label5", "QLabel", "صدم ثانیه", "Tahoma", 12, true, kBlue, rtl);
        row("Label6", "QLabel", "ثانیه", "Tahoma", 12, true, kNavy, rtl);
        row("Label7", "QLabel", "دقیقه", "Segoe UI", 12, false, system, rtl);
        row("Label8", "QLabel", "رکورد مبنا", "Segoe UI", 13, true, kMaroon, ltr);
        row("Edit1", "QLineEdit", "", "Segoe UI", 12, false, system, rtl);
        row("Edit2", "QLineEdit", "", "Segoe UI", 12, false, system, rtl);
        row("Button1", "QPushButton", "محاسبه", "Segoe UI", 12, false, system, rtl);
        row("Edit3", "QLineEdit", "", "Segoe UI", 12, false, system, rtl);
        row("Edit4", "QLineEdit", "", "Segoe UI", 12, false, system, rtl);
        row("Edit5", "QLineEdit", "", "Segoe UI", 12, false, system, rtl);
        row("Edit6", "QLineEdit", "", "Segoe UI", 12, false, system, rtl);
        row("ComboBox1", "QComboBox", "انتخاب رشته و رده سنی", "Segoe UI", 12, false, system, rtl);
        row("ComboBox2", "QComboBox", "انتخاب افراد", "Segoe UI", 12, false, system, rtl);
        row("Memo1", "QPlainTextEdit", "", "Segoe UI", 12, false, system, rtl);
        row("Button2", "QPushButton", "ذخیره", "Segoe UI", 12, false, system, rtl);
    }

    void controls() {
        QFETCH(QString, className);
        QFETCH(QRect, designedPlace);
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(QColor, colour);
        QFETCH(Qt::LayoutDirection, direction);

        const QString name = QTest::currentDataTag();
        QWidget* control = Find(*window_, name);
        QVERIFY(control);
        // inherits() also accepts subclasses, so a control may be a class derived from the one
        // named in the row. On failure the message gives the actual class.
        QVERIFY2(control->inherits(qPrintable(className)), control->metaObject()->className());
        // Being a direct child of the window makes x(), y() and geometry() below window
        // coordinates, comparable with the design without conversion.
        QCOMPARE(control->parentWidget(), window_);
        QVERIFY(control->isVisible());
        QCOMPARE(ShownText(*control), text);
        QCOMPARE(control->font().family(), family);
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(control->font().weight(), bold ? QFont::Bold : QFont::Normal);
        QCOMPARE(control->layoutDirection(), direction);
        const QColor expectedColour =
            colour.isValid() ? colour : QApplication::palette().color(QPalette::WindowText);
        // Both colour groups are checked so that the text colour does not change when the window
        // gains or loses activation.
        QCOMPARE(control->palette().color(QPalette::Active, QPalette::WindowText), expectedColour);
        QCOMPARE(control->palette().color(QPalette::Inactive, QPalette::WindowText),
                 expectedColour);

        const auto* label = qobject_cast<const QLabel*>(control);
        // The two pictures are QLabels as well, but they keep their designed box, so they are left
        // to the other branch.
        if (label != nullptr && !name.startsWith("Image")) {
            // Sized to its text on one line; the edge on the reading side stays in place.
            const QFontMetrics metrics(control->font());
            // An empty label, such as Label1 at start, is expected to be as wide as one space, not
            // zero.
            const QSize textSize(metrics.horizontalAdvance(text.isEmpty() ? QString(" ") : text),
                                 metrics.height());
            QCOMPARE(control->size(), textSize);
            QCOMPARE(control->y(), designedPlace.y());
            if (direction == Qt::RightToLeft) {
                // The right edge is computed as x plus width because QRect::right() is one less.
                // For example, a designed box at x 300 of width 80 ends at 380; if the text is 50
                // wide, the label must sit at x 330, since 330 + 50 = 380.
                QCOMPARE(control->x() + control->width(),
                         designedPlace.x() + designedPlace.width());
            } else {
                QCOMPARE(control->x(), designedPlace.x());
            }
            QVERIFY(!label->wordWrap());
            QVERIFY(!label->autoFillBackground());
        } else {
            QCOMPARE(control->geometry(), designedPlace);
            // Places count from the left edge even though the window reads right to left.
            QCOMPARE(control->mapTo(window_, QPoint(0, 0)), designedPlace.topLeft());
        }
        if (label) {
            QCOMPARE(control->focusPolicy(), Qt::NoFocus);  // pictures and labels take no focus
        }
    }

    void persianTextHasGlyphsWhereSegoeUiAndTahomaAreMissing() {
        if (const QString missing = testsupport::MissingWindowFonts(); !missing.isEmpty()) {
            QSKIP(qPrintable(missing));
        }
        // Every shown text is laid out with real glyphs, none of them the empty box that
        // stands for a letter no font in the chain has.
        QList<QPair<QString, QFont>> texts;
        // findChildren searches the whole widget tree. A label with no text yields no glyph runs,
        // so it adds nothing to the check.
        for (QLabel* label : window_->findChildren<QLabel*>()) {
            texts.append({label->text(), label->font()});
        }
        for (QComboBox* list : window_->findChildren<QComboBox*>()) {
            texts.append({list->lineEdit()->placeholderText(), list->font()});
            for (int i = 0; i < list->count(); ++i) {
                texts.append({list->itemText(i), list->font()});
            }
        }
        for (QPushButton* button : window_->findChildren<QPushButton*>()) {
            texts.append({button->text(), button->font()});
        }
        for (const auto& [text, font] : texts) {
            // Glyph runs exist only once the text has been laid out, and a line must be created
            // between beginLayout and endLayout for that.
            QTextLayout layout(text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun& run : layout.glyphRuns()) {
                for (const quint32 glyph : run.glyphIndexes()) {
                    // Glyph index 0 is a font's missing-glyph slot. Text that falls back to
                    // another font comes out in runs of their own, so the message names the font
                    // that lacked the letter.
                    QVERIFY2(glyph != 0, qPrintable(text + " in " + run.rawFont().familyName()));
                }
            }
        }
    }

    void creationOrderIsPaintingOrder() {
        QStringList named;
        // Qt keeps children in the order they were added and paints later siblings over earlier
        // ones, so this one list shows both orders. Other children are filtered out; a missing,
        // repeated or swapped control makes the lists differ.
        for (QObject* child : window_->children()) {
            if (kCreationOrder.contains(child->objectName())) {
                named.append(child->objectName());
            }
        }
        QCOMPARE(named, kCreationOrder);
    }

    void tabOrder_data() { windowtest::AddTabWalkRows(); }

    void tabOrder() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, expectedOrder);
        Find(*window_, "Edit1")->setFocus(Qt::OtherFocusReason);
        QStringList visited;
        // One step more than there are stops, to show that the walk wraps round. With three stops
        // A, B, C it records A, B, C, A, which is why the first name is appended to the expected
        // order below.
        for (int step = 0; step <= expectedOrder.size(); ++step) {
            // The focus is read before the key is sent, so the starting control is recorded as the
            // first stop. Each key goes to whichever control holds the focus at that moment.
            QWidget* focused = QApplication::focusWidget();
            QVERIFY(focused);
            visited.append(focused->objectName());
            QTest::keyClick(focused, Qt::Key_Tab, modifiers);
        }
        QCOMPARE(visited, expectedOrder + QStringList{expectedOrder.first()});
    }

    void startState() {
        for (const char* edit : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"}) {
            auto* field = Find<QLineEdit>(*window_, edit);
            QVERIFY(field);
            QVERIFY(field->text().isEmpty());
            QVERIFY(!field->isReadOnly());
            // Without AlignAbsolute, Qt mirrors AlignRight in a right-to-left control and the text
            // would sit at the left.
            QCOMPARE(field->alignment(), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        }
        QVERIFY(Find<QLabel>(*window_, "Label1")->text().isEmpty());
        QVERIFY(Find<QPlainTextEdit>(*window_, "Memo1")->document()->isEmpty());
        for (const char* name : {"ComboBox1", "ComboBox2"}) {
            auto* list = Find<QComboBox>(*window_, name);
            QVERIFY(list);
            // Index -1 means that no entry is chosen, which together with the empty text lets the
            // prompt show.
            QCOMPARE(list->currentIndex(), -1);
            QVERIFY(list->currentText().isEmpty());
            QVERIFY(list->isEditable());
            QCOMPARE(list->maxVisibleItems(), 8);
            // With NoInsert, pressing Enter on typed text does not add it to the list as a new
            // entry.
            QCOMPARE(list->insertPolicy(), QComboBox::NoInsert);
            // The mask drops the vertical flags but keeps AlignAbsolute, which belongs to the
            // horizontal ones.
            QCOMPARE(list->lineEdit()->alignment() & Qt::AlignHorizontal_Mask,
                     Qt::AlignRight | Qt::AlignAbsolute);
        }
    }

    void listEntries() {
        QStringList events;
        for (const scoring::TEventEntry& event : scoring::EventTable) {
            events.append(FromCore(event.label));
        }
        // The fixed count keeps the comparison below from passing on two empty lists; adding an
        // event to the table means changing this number.
        QCOMPARE(events.size(), 4);
        QStringList shown;
        auto* eventList = Find<QComboBox>(*window_, "ComboBox1");
        for (int i = 0; i < eventList->count(); ++i) {
            shown.append(eventList->itemText(i));
        }
        QCOMPARE(shown, events);
        auto* personList = Find<QComboBox>(*window_, "ComboBox2");
        QCOMPARE(personList->count(), 2);
        QCOMPARE(personList->itemText(0), QString("کاوش ترنجی"));
        QCOMPARE(personList->itemText(1), QString("نسترن آبگون"));
    }

    void resultsLogBehaviour() {
        auto* log = Find<QPlainTextEdit>(*window_, "Memo1");
        QVERIFY(!log->isReadOnly());
        // Tab has to leave the box rather than insert a tab character, or the tab walk would stop
        // here.
        QVERIFY(log->tabChangesFocus());
        QCOMPARE(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(log->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        const QTextOption option = log->document()->defaultTextOption();
        QCOMPARE(option.textDirection(), Qt::RightToLeft);
        QCOMPARE(option.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight | Qt::AlignAbsolute);

        // Enter starts a new line; a line wider than the box wraps instead of scrolling.
        log->setFocus(Qt::OtherFocusReason);
        testsupport::TypeText(log, u"abc");
        QTest::keyClick(log, Qt::Key_Return);
        testsupport::TypeText(log, QString("word ").repeated(40));
        // A block is a paragraph, so only Enter adds one. The 200 characters typed on the second
        // line wrap inside a single block, and that shows up as a line count above 1 in its
        // layout.
        QCOMPARE(log->document()->blockCount(), 2);
        QCOMPARE(log->document()->firstBlock().text(), QString("abc"));
        QVERIFY(log->document()->lastBlock().layout()->lineCount() > 1);
    }

    void resizingAndMaximizingMoveNothing_data() {
        QTest::addColumn<bool>("maximize");
        QTest::addColumn<QSize>("size");
        QTest::newRow("larger") << false << QSize(900, 700);
        QTest::newRow("smaller") << false << QSize(300, 200);
        // The size is unused when maximizing, so it is left invalid.
        QTest::newRow("maximized") << true << QSize();
    }

    void resizingAndMaximizingMoveNothing() {
        QFETCH(bool, maximize);
        QFETCH(QSize, size);
        QHash<QString, QRect> before;
        for (const QString& name : kCreationOrder) {
            // Places are recorded from the live window, not the design, because labels are sized
            // to their text.
            before.insert(name, Find(*window_, name)->geometry());
        }
        if (maximize) {
            window_->showMaximized();
            QTRY_VERIFY(window_->isMaximized());
            // The maximized state can be reported before the new size arrives, so the width is
            // waited for separately. 571 is the width at opening.
            QTRY_VERIFY(window_->width() > 571);
        } else {
            window_->resize(size);
            QTRY_COMPARE(window_->size(), size);
        }
        for (const QString& name : kCreationOrder) {
            QCOMPARE(Find(*window_, name)->geometry(), before.value(name));
        }
        // The extra area shows the background.
        if (window_->width() > 600 && window_->height() > 500) {
            const QImage image = window_->grab().toImage();
            QCOMPARE(image.pixelColor(window_->width() - 5, window_->height() - 5),
                     window_->palette().color(QPalette::Light));
        }
    }

    void pictures() {
        auto* banner = Find<QLabel>(*window_, "Image1");
        auto* table = Find<QLabel>(*window_, "Image2");
        QCOMPARE(banner->alignment(), Qt::AlignLeft | Qt::AlignTop | Qt::AlignAbsolute);
        QVERIFY(!banner->hasScaledContents());
        QVERIFY(table->hasScaledContents());
        const QImage bannerPicture(":/pictures/banner.jpg");
        const QImage tablePicture(":/pictures/reference-table.jpg");
        // The banner is one column wider than the 571-pixel window, so column 570 is the last that
        // can be seen and 133 is its bottom row.
        QCOMPARE(bannerPicture.size(), QSize(572, 134));
        QCOMPARE(tablePicture.size(), QSize(581, 225));
        QCOMPARE(banner->pixmap().size(), bannerPicture.size());
        QCOMPARE(table->pixmap().size(), tablePicture.size());

        // The banner is drawn at its own size from the top-left corner, the reference table
        // over it, stretched to its box; the client width cuts the banner's last column.
        const QImage shown = window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage bannerPixels = bannerPicture.convertToFormat(QImage::Format_RGB32);
        // The spots lie outside the table's box, which covers columns 8 to 185 and rows 8 to 112,
        // so they show the banner itself.
        for (const QPoint& spot :
             {QPoint(200, 0), QPoint(570, 133), QPoint(400, 60), QPoint(0, 120)}) {
            QCOMPARE(shown.pixelColor(spot), bannerPixels.pixelColor(spot));
        }
        // Row 134 is the first below the banner's rows 0 to 133, so the background must begin
        // here.
        QCOMPARE(shown.pixelColor(300, 134), window_->palette().color(QPalette::Light));
        QCOMPARE(table->grab().size(), QSize(178, 105));
        // The aspect ratio is not kept: 581 to 178 shrinks the width about 3.3 times, 225 to 105
        // the height about 2.1 times. The images are compared pixel for pixel, so the scaling mode
        // must match the one the label uses.
        const QImage stretched =
            tablePicture.scaled(178, 105, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.copy(8, 8, 178, 105), stretched);
    }

private:
    // Holds the driver for the length of one test; window_ is a plain pointer obtained from it and
    // must not be used after cleanup() resets the driver.
    std::unique_ptr<testsupport::WindowDriver> driver_;
    QWidget* window_ = nullptr;
};

// The Q_OBJECT class is defined in a .cpp, so its moc output has to be included after the class;
// without it the meta-object code would be missing at link time.
SWIMPOINTS_GUI_TEST_MAIN(WindowLayoutTest)
#include "window_layout_test.moc"
