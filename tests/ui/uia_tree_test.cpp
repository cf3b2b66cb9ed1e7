// SPDX-License-Identifier: MIT
// The main window as a Windows screen reader meets it through UI Automation: every control
// a user works with is an element of the right control type with its Persian name, and
// after Calculate the points are in the tree without the focus moving.
//
// Read through uiautomationcore.dll in the window's own process (Wine 8's cannot walk
// another process's Qt tree: see uia_tree.h).

#include <algorithm>
#include <memory>

#include <objbase.h>

#include <QApplication>
#include <QPushButton>
#include <QtTest>

#include "tests/e2e/spoken_names.h"
#include "tests/support/freestyle_example.h"
#include "tests/support/gui_test.h"
#include "tests/support/window_design.h"
#include "tests/support/window_driver.h"
#include "tests/ui/uia_tree.h"

using uiatest::Element;
using uiatest::Tree;

namespace {

// The elements of the tree with this name.
QList<Element> Named(const Tree& tree, const QString& name) {
    QList<Element> found;
    for (const Element& element : tree.elements) {
        if (element.name == name) {
            found.append(element);
        }
    }
    return found;
}

bool NamesHold(const Tree& tree, const QString& text) {
    return std::any_of(tree.elements.begin(), tree.elements.end(),
                       [&text](const Element& element) { return element.name.contains(text); });
}

}  // namespace

class UiaTreeTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        testsupport::FailOnUnexpectedWarnings();
        driver_ = std::make_unique<testsupport::WindowDriver>();
    }

    void cleanup() { driver_.reset(); }

    void theWindowIsNamedByItsCaption() {
        const Tree tree = read();
        QVERIFY2(tree.error.isEmpty(), qPrintable(tree.error));
        QVERIFY(!tree.elements.isEmpty());
        QCOMPARE(tree.elements.first().controlType, uiatest::kWindow);
        QCOMPARE(tree.elements.first().name, driver_->widget().windowTitle());
    }

    // Each control once, by the name a user hears and the control type UIA gives it; an
    // empty name stands for the control's own accessible name, or a button's caption (their
    // composition is accessibility_test's), which the tree must carry as it is.
    void eachControlByNameAndType_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("controlType");
        const auto row = [](const char* control, const QString& name, int controlType) {
            QTest::newRow(control) << name << controlType;
        };
        for (const testsupport::design::TimeField& field : testsupport::design::kTimeFields) {
            row(field.name, spoken::FieldName(field.name), uiatest::kEdit);
        }
        row("Button1", spoken::kCalculate, uiatest::kButton);
        row("Button2", {}, uiatest::kButton);
        row("ComboBox1", {}, uiatest::kComboBox);
        row("ComboBox2", {}, uiatest::kComboBox);
        row("Memo1", {}, uiatest::kEdit);
    }

    void eachControlByNameAndType() {
        QFETCH(QString, name);
        QFETCH(int, controlType);
        if (name.isEmpty()) {
            QWidget* control = testsupport::Find(driver_->widget(), QTest::currentDataTag());
            const auto* button = qobject_cast<const QPushButton*>(control);
            name = control->accessibleName().isEmpty() && button ? button->text()
                                                                 : control->accessibleName();
            QVERIFY(!name.isEmpty());
        }
        const Tree tree = read();
        QList<Element> found = Named(tree, name);
        // A list's edit part carries the list's name: the list is the one nearer the window.
        std::sort(found.begin(), found.end(),
                  [](const Element& a, const Element& b) { return a.depth < b.depth; });
        QVERIFY2(!found.isEmpty(), qPrintable(name + " in:" + uiatest::Described(tree)));
        QCOMPARE(found.first().controlType, controlType);
        QVERIFY2(found.size() == 1 || found.at(1).depth > found.first().depth,
                 qPrintable(name + " twice in:" + uiatest::Described(tree)));
    }

    // After Calculate, with the focus still on the button, the points are in the tree: the
    // points label's name and the spoken notice's (a custom control, Qt 6.4 having no
    // notification type). Wine 8 tells the window that no client listens, so Qt raises no
    // UIA event for them there; a client reads the names.
    void thePointsAfterCalculate() {
        driver_->fillInFreestyle();
        const Tree before = read();
        QVERIFY2(!NamesHold(before, testsupport::freestyle::kPoints),
                 qPrintable(uiatest::Described(before)));
        driver_->clickCalculate();
        QCOMPARE(QApplication::focusWidget(), driver_->control(QStringLiteral("Button1")));
        const Tree after = read();
        QStringList holders;
        for (const Element& element : after.elements) {
            if (element.name.contains(testsupport::freestyle::kPoints)) {
                holders.append(QString::number(element.controlType));
            }
        }
        QCOMPARE(holders,
                 QStringList({QString::number(uiatest::kText), QString::number(uiatest::kCustom)}));
    }

private:
    Tree read() const {
        driver_->widget().activateWindow();
        // A window's id is its handle's value, which UI Automation takes as a pointer.
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        return uiatest::ReadTree(reinterpret_cast<void*>(driver_->widget().winId()));
    }

    std::unique_ptr<testsupport::WindowDriver> driver_;
};

int main(int argc, char** argv) {
    // The window's thread in COM's multithreaded apartment, before Qt makes it a single-
    // threaded one: see uia_tree.h for why Wine 8 needs it.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    QApplication application(argc, argv);
    UiaTreeTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "uia_tree_test.moc"
