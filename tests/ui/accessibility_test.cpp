// SPDX-License-Identifier: MIT
// The main window as a screen reader meets it: every control a user works with has a
// Persian name of its own, the unit labels label their fields, the points label speaks
// its points, and the keyboard reaches the controls in the designed order.
//
// Read through QAccessible, as an assistive technology reads the window. The accessible
// interfaces exist on the offscreen platform without an AT-SPI bus and without
// QAccessible::setActive; what the offscreen platform lacks is a bridge that would make
// QAccessible::isActive() true, so no change events flow and these tests read names,
// states and relations instead of listening for events.

#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QtTest>

#include "tests/support/freestyle_example.h"
#include "tests/support/gui_test.h"
#include "tests/support/window_driver.h"
#include "tests/ui/window_test_support.h"

using testsupport::Find;
using windowtest::kTabOrder;

namespace {

QAccessibleInterface* Accessible(QWidget* control) {
    QAccessibleInterface* accessible =
        control ? QAccessible::queryAccessibleInterface(control) : nullptr;
    if (!accessible) {
        qWarning("no accessible interface for %s",
                 control ? qPrintable(control->objectName()) : "nothing");
    }
    return accessible;
}

QString AccessibleName(QWidget* control) {
    QAccessibleInterface* accessible = Accessible(control);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The controls that stand in the given relation to the control, by object name.
QStringList Related(QWidget* control, QAccessible::Relation relation) {
    QStringList names;
    for (const auto& [other, how] : Accessible(control)->relations(relation)) {
        if (how.testAnyFlags(relation)) {
            names.append(other->object()->objectName());
        }
    }
    return names;
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        testsupport::FailOnUnexpectedWarnings();
        driver_ = std::make_unique<testsupport::WindowDriver>();
        window_ = &driver_->widget();
    }

    void cleanup() { driver_.reset(); }

    void names_data() {
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");

        const QString zwnj(QChar(0x200C));  // joins the parts of a Persian word without a space
        const auto row = [](const char* control, QAccessible::Role role, const QString& name,
                            const QString& description = {}) {
            QTest::newRow(control) << role << name << description;
        };
        // The base-record row is named by its label, the swim-time row by "زمان شنا";
        // each field by its row and the unit label above it.
        row("Edit1", QAccessible::EditableText, "رکورد مبنا، صدم ثانیه");
        row("Edit2", QAccessible::EditableText, "رکورد مبنا، ثانیه");
        row("Edit3", QAccessible::EditableText, "رکورد مبنا، دقیقه");
        row("Edit6", QAccessible::EditableText, "زمان شنا، صدم ثانیه");
        row("Edit5", QAccessible::EditableText, "زمان شنا، ثانیه");
        row("Edit4", QAccessible::EditableText, "زمان شنا، دقیقه");
        row("ComboBox1", QAccessible::ComboBox, "انتخاب رشته و رده سنی",
            "با انتخاب رشته، رکورد مبنا پر می" + zwnj + "شود");
        row("ComboBox2", QAccessible::ComboBox, "انتخاب افراد",
            "نام فرد انتخاب" + zwnj + "شده در سطر نتیجه می" + zwnj + "آید");
        row("Button1", QAccessible::Button, "محاسبه",
            "امتیاز را از رکورد مبنا و زمان شنا حساب می" + zwnj + "کند و یک سطر به نتایج می" +
                zwnj + "افزاید");
        row("Button2", QAccessible::Button, "ذخیره",
            "نتایج را در فایل lines.txt ذخیره می" + zwnj + "کند");
        row("Label1", QAccessible::StaticText, "امتیاز", "امتیاز آخرین محاسبه");
        row("Memo1", QAccessible::EditableText, "نتایج",
            "هر «محاسبه» یک سطر امتیاز|رشته|فرد به آن می" + zwnj + "افزاید؛ متن ویرایش" + zwnj +
                "پذیر است و «ذخیره» آن را در فایل lines.txt می" + zwnj + "نویسد");
        // The unit labels and the row label speak the texts they show.
        row("Label2", QAccessible::StaticText, "صدم ثانیه");
        row("Label3", QAccessible::StaticText, "ثانیه");
        row("Label4", QAccessible::StaticText, "دقیقه");
        row("Label5", QAccessible::StaticText, "صدم ثانیه");
        row("Label6", QAccessible::StaticText, "ثانیه");
        row("Label7", QAccessible::StaticText, "دقیقه");
        row("Label8", QAccessible::StaticText, "رکورد مبنا");
    }

    void names() {
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QAccessibleInterface* accessible = Accessible(Find(*window_, QTest::currentDataTag()));
        QVERIFY(accessible);
        QVERIFY(accessible->isValid());
        QCOMPARE(accessible->role(), role);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(accessible->text(QAccessible::Description), description);
        QVERIFY(!accessible->state().invisible);
    }

    void namesTellControlsApart() {
        // Every control the keyboard reaches, and the points, as the window's accessible
        // children: a control added without a name of its own would show up here.
        QAccessibleInterface* windowInterface = Accessible(window_);
        QVERIFY(windowInterface);
        QHash<QString, QString> controlByName;
        QStringList focusable;
        for (int i = 0; i < windowInterface->childCount(); ++i) {
            QAccessibleInterface* child = windowInterface->child(i);
            QVERIFY(child);
            const QString control = child->object()->objectName();
            if (!child->state().focusable && control != "Label1") {
                continue;
            }
            if (child->state().focusable) {
                focusable.append(control);
            }
            const QString name = child->text(QAccessible::Name);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(control + " has no name"));
            QVERIFY2(!controlByName.contains(name),
                     qPrintable(control + " and " + controlByName.value(name) + " are both \"" +
                                name + "\""));
            controlByName.insert(name, control);
        }
        QCOMPARE(QSet<QString>(focusable.begin(), focusable.end()),
                 QSet<QString>(kTabOrder.begin(), kTabOrder.end()));
    }

    void unitLabelsLabelTheirFields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("rowName");
        const auto row = [](const char* label, const char* field, const QString& rowName) {
            QTest::newRow(label) << QString(field) << rowName;
        };
        row("Label2", "Edit1", "رکورد مبنا");
        row("Label3", "Edit2", "رکورد مبنا");
        row("Label4", "Edit3", "رکورد مبنا");
        row("Label5", "Edit6", "زمان شنا");
        row("Label6", "Edit5", "زمان شنا");
        row("Label7", "Edit4", "زمان شنا");
    }

    void unitLabelsLabelTheirFields() {
        QFETCH(QString, field);
        QFETCH(QString, rowName);
        auto* label = Find<QLabel>(*window_, QTest::currentDataTag());
        auto* edit = Find<QLineEdit>(*window_, field);
        QVERIFY(label && edit);

        QCOMPARE(label->buddy(), edit);
        QCOMPARE(Related(edit, QAccessible::Label), QStringList{label->objectName()});
        QCOMPARE(Related(label, QAccessible::Labelled), QStringList{field});
        // The name is made of what the window shows: the row's name and the label above.
        QCOMPARE(AccessibleName(edit), rowName + "، " + label->text());
        // The buddy changes nothing on screen: no mnemonic (the text holds no '&'), the
        // same pixels as the label without it.
        QVERIFY(!label->text().contains('&'));
        const QImage withBuddy = label->grab().toImage();
        label->setBuddy(nullptr);
        const QImage withoutBuddy = label->grab().toImage();
        label->setBuddy(edit);
        QCOMPARE(withBuddy, withoutBuddy);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }

    void clickingLabelsAndPicturesMovesNoFocus() {
        auto* start = Find<QLineEdit>(*window_, "Edit3");
        start->setFocus(Qt::OtherFocusReason);
        QVERIFY(start->hasFocus());
        for (QLabel* label : window_->findChildren<QLabel*>()) {
            // A label of a buddy hands focus on only through a mnemonic, never by a click.
            QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(1, 1));
            QVERIFY2(start->hasFocus(), qPrintable(label->objectName() + " took the focus"));
            QVERIFY(!Accessible(label)->state().focusable);
        }
    }

    void pointsLabelSpeaksItsPoints() {
        auto* points = Find<QLabel>(*window_, "Label1");
        for (const auto& fields : {testsupport::freestyle::kBaseTime, testsupport::freestyle::kSwimTime}) {
            for (const auto& [field, text] : fields) {
                driver_->typeInto(field, text, true);
            }
        }
        driver_->clickCalculate();
        QCOMPARE(points->text(), QString("568.839650145773"));
        QCOMPARE(AccessibleName(points), QString("امتیاز: 568.839650145773"));

        driver_->typeInto("Edit5", "30", true);
        driver_->clickCalculate();
        QCOMPARE(AccessibleName(points), "امتیاز: " + points->text());
        QVERIFY(points->text() != "568.839650145773");

        // A failed calculation leaves the points, and so the name, as they were.
        const QString before = AccessibleName(points);
        driver_->typeInto("Edit4", "x", true);
        driver_->clickCalculate();
        QCOMPARE(driver_->errors().size(), 1);
        QCOMPARE(AccessibleName(points), before);
    }

    void keyboardWalksTheControlsInOrder_data() { windowtest::AddTabWalkRows(); }

    void keyboardWalksTheControlsInOrder() {
        // At each step the window tells a screen reader which child has the focus, and that
        // child says it is focused and gives the name listed in names().
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, expectedOrder);
        auto* log = Find<QPlainTextEdit>(*window_, "Memo1");
        QAccessibleInterface* windowInterface = Accessible(window_);
        QVERIFY(windowInterface);
        Find(*window_, "Edit1")->setFocus(Qt::OtherFocusReason);

        QStringList visited;
        QStringList expectedNames;
        QStringList spokenNames;
        for (const QString& expected : expectedOrder) {
            QAccessibleInterface* focused = windowInterface->focusChild();
            QVERIFY(focused);
            QWidget* control = qobject_cast<QWidget*>(focused->object());
            QVERIFY(control);
            // While a list has the focus, its edit part is the focused child.
            if (auto* list = qobject_cast<QComboBox*>(control->parentWidget());
                list && list->lineEdit() == control) {
                control = list;
            }
            QVERIFY2(focused->state().focused, qPrintable(control->objectName()));
            QVERIFY2(!qobject_cast<QLabel*>(control), qPrintable(control->objectName()));
            visited.append(control->objectName());
            spokenNames.append(focused->text(QAccessible::Name));
            expectedNames.append(AccessibleName(Find(*window_, expected)));
            QTest::keyClick(control, Qt::Key_Tab, modifiers);
        }
        QCOMPARE(visited, expectedOrder);
        QCOMPARE(spokenNames, expectedNames);
        // The walk wraps round to where it began, and leaving the log by Tab typed nothing into it.
        QCOMPARE(QApplication::focusWidget(), Find(*window_, "Edit1"));
        QVERIFY(log->document()->isEmpty());
    }

  private:
    std::unique_ptr<testsupport::WindowDriver> driver_;
    QWidget* window_ = nullptr;
};

SWIMPOINTS_GUI_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
