// SPDX-License-Identifier: MIT
// The context menus of the window's fields, lists and log read right to left, as the window
// does, while the application keeps reading left to right: each entry's text stands at the
// right, its shortcut at the left, and nothing is cut off. Each menu is drawn pixel for
// pixel as Qt draws the same menu in an application that reads right to left throughout.
//
// Qt's own texts are its untranslated English ones here; where they stand depends only on
// the reading order, not on the language.

#include <algorithm>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>

#include "tests/support/gui_test.h"
#include "tests/support/window_driver.h"

namespace {

// Where a right click on the control lands: a field, a list's edit part, the log's viewport.
QWidget* ClickTarget(QWidget* control) {
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        return list->lineEdit();
    }
    if (auto* log = qobject_cast<QPlainTextEdit*>(control)) {
        return log->viewport();
    }
    return control;
}

// Opens the control's context menu, with no entry under the pointer highlighted.
QMenu* OpenContextMenu(QWidget* control) {
    QWidget* target = ClickTarget(control);
    const QPoint at = target->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &click);
    QMenu* menu = nullptr;
    const bool opened = QTest::qWaitFor(
        [&] {
            menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu != nullptr && menu->isVisible();
        },
        10000);
    if (!opened) {
        return nullptr;
    }
    menu->setActiveAction(nullptr);
    return menu;
}

bool Close(QMenu* menu) {
    menu->close();
    return QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 10000);
}

// The columns of `area` in which some pixels, but not all (a frame's line), differ from the
// area's most common colour.
QList<int> InkColumns(const QImage& image, const QRect& area) {
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    QList<int> columns;
    for (int x = area.left(); x <= area.right(); ++x) {
        int differing = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            differing += image.pixel(x, y) != background ? 1 : 0;
        }
        if (differing > 0 && differing < area.height()) {
            columns.append(x);
        }
    }
    return columns;
}

}  // namespace

class ContextMenuDirectionTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        testsupport::FailOnUnexpectedWarnings();
        driver_ = std::make_unique<testsupport::WindowDriver>();
    }

    void cleanup() {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        driver_.reset();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void menus_data() {
        QTest::addColumn<QString>("text");  // what the control holds, so more entries apply
        for (const char* field : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"}) {
            QTest::newRow(field) << "1234";
        }
        QTest::newRow("ComboBox1") << "";
        QTest::newRow("ComboBox2") << "";
        QTest::newRow("Memo1") << "568.839650145773|50|x";
    }

    void menus() {
        QFETCH(QString, text);
        const QString control = QString::fromLatin1(QTest::currentDataTag());
        if (control == "Memo1") {
            driver_->log().setPlainText(text);
        } else if (!text.isEmpty()) {
            driver_->setText(control, text);
        }
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QMenu* menu = OpenContextMenu(driver_->control(control));
        QVERIFY(menu);
        QCOMPARE(menu->layoutDirection(), Qt::RightToLeft);
        const QImage shown = menu->grab().toImage();

        int withShortcut = 0;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->text().contains(u'\t')) {
                continue;
            }
            ++withShortcut;
            // The entry inside the menu's frame lines, which may cross its first and last rows
            // and columns.
            QVERIFY(menu->rect().contains(menu->actionGeometry(action)));
            const QRect entry = menu->actionGeometry(action).adjusted(0, 2, 0, -2) &
                                menu->rect().adjusted(2, 2, -2, -2);
            const QList<int> ink = InkColumns(shown, entry);
            QVERIFY2(!ink.isEmpty(), qPrintable(action->text()));
            // Nothing touches the entry's edges, so nothing is cut off. (cppcheck's Qt
            // configuration reads QVERIFY2 as an expression, not as the return it is.)
            // cppcheck-suppress containerOutOfBounds
            QVERIFY2(ink.first() > entry.left() + 1 && ink.last() < entry.right() - 1,
                     qPrintable(QStringLiteral("%1: ink from %2 to %3 in %4 to %5")
                                    .arg(action->text())
                                    .arg(ink.first())
                                    .arg(ink.last())
                                    .arg(entry.left())
                                    .arg(entry.right())));
            // The text in the right third, the shortcut in the left third, a gap between.
            const int third = entry.width() / 3;
            QVERIFY2(ink.last() > entry.right() - third,
                     qPrintable(action->text() + ": no text at the right"));
            QVERIFY2(ink.first() < entry.left() + third,
                     qPrintable(action->text() + ": no shortcut at the left"));
            int widestGap = 0;
            for (qsizetype i = 1; i < ink.size(); ++i) {
                widestGap = std::max(widestGap, ink[i] - ink[i - 1]);
            }
            QVERIFY2(widestGap > 8,
                     qPrintable(action->text() + ": text and shortcut run together"));
        }
        QVERIFY(withShortcut > 0);
        const QSize size = menu->size();
        QVERIFY(Close(menu));

        // The same menu where the whole application reads right to left.
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        QMenu* reference = OpenContextMenu(driver_->control(control));
        QVERIFY(reference);
        QCOMPARE(reference->size(), size);
        QVERIFY(reference->grab().toImage() == shown);
        QVERIFY(Close(reference));
    }

private:
    std::unique_ptr<testsupport::WindowDriver> driver_;
};

SWIMPOINTS_GUI_TEST_MAIN(ContextMenuDirectionTest)
#include "context_menu_direction_test.moc"
