// SPDX-License-Identifier: MIT
// The main window as a screen reader meets it: every control a user works with has a
// Persian name of its own, distinct from the others and made of what the window shows
// (a field's name holds the texts of the labels that caption it, a list's its prompt, the
// points label's the points), and the keyboard reaches the controls in the designed order.
// The window is a frame named by its caption, the pictures are named, a list's entries are
// chosen through their action, and while a modal box is open no press through these
// interfaces runs anything.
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
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "scoring/event_table.h"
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

// The text a control shows: a label's, a button's caption, a list's prompt.
QString ShownText(QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        return button->text();
    }
    if (const auto* list = qobject_cast<const QComboBox*>(control)) {
        return list->placeholderText();
    }
    return {};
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

    // What each control's name and description must say, by the texts and names of the
    // controls they speak of: a name holds the texts the window shows beside the control
    // (or is the control's own text), a description names the controls it tells about.
    void names_data() {
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<bool>("nameIsShownText");  // a label's text, a button's caption
        QTest::addColumn<QStringList>("nameHoldsTextsOf");
        QTest::addColumn<bool>("described");
        QTest::addColumn<QStringList>("descriptionHoldsNamesOf");  // "=text": that text itself

        const auto row = [](const char* control, QAccessible::Role role, bool nameIsShownText,
                            const QStringList& nameHoldsTextsOf, bool described = false,
                            const QStringList& descriptionHoldsNamesOf = {}) {
            QTest::newRow(control) << role << nameIsShownText << nameHoldsTextsOf << described
                                   << descriptionHoldsNamesOf;
        };
        // A field by its unit label above it and, in the base-record row, the row's label;
        // the swim-time row has no label on screen (its names differ all the same, below).
        row("Edit1", QAccessible::EditableText, false, {"Label8", "Label2"});
        row("Edit2", QAccessible::EditableText, false, {"Label8", "Label3"});
        row("Edit3", QAccessible::EditableText, false, {"Label8", "Label4"});
        row("Edit6", QAccessible::EditableText, false, {"Label5"});
        row("Edit5", QAccessible::EditableText, false, {"Label6"});
        row("Edit4", QAccessible::EditableText, false, {"Label7"});
        // A list by the prompt it shows; the event list fills in the base record.
        row("ComboBox1", QAccessible::ComboBox, false, {"ComboBox1"}, true, {"Label8"});
        row("ComboBox2", QAccessible::ComboBox, false, {"ComboBox2"}, true);
        // Calculate makes the points from the base record and adds to the log; Save
        // writes the log to lines.txt.
        row("Button1", QAccessible::Button, true, {}, true, {"Label1", "Label8", "Memo1"});
        row("Button2", QAccessible::Button, true, {}, true, {"Memo1", "=lines.txt"});
        row("Label1", QAccessible::StaticText, false, {}, true, {"Button1"});
        row("Memo1", QAccessible::EditableText, false, {}, true,
            {"Button1", "Button2", "Label1", "=lines.txt"});
        // The pictures: the banner by what it shows, the reference table also described
        // (referenceTableIsDescribedByItsBaseTimes).
        row("Image1", QAccessible::Graphic, false, {});
        row("Image2", QAccessible::Graphic, false, {}, true);
        // The unit labels and the row label speak the texts they show.
        for (const char* label :
             {"Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8"}) {
            row(label, QAccessible::StaticText, true, {});
        }
    }

    void names() {
        QFETCH(QAccessible::Role, role);
        QFETCH(bool, nameIsShownText);
        QFETCH(QStringList, nameHoldsTextsOf);
        QFETCH(bool, described);
        QFETCH(QStringList, descriptionHoldsNamesOf);
        QWidget* control = Find(*window_, QTest::currentDataTag());
        QAccessibleInterface* accessible = Accessible(control);
        QVERIFY(accessible);
        QVERIFY(accessible->isValid());
        QCOMPARE(accessible->role(), role);
        QVERIFY(!accessible->state().invisible);

        const QString name = accessible->text(QAccessible::Name);
        QVERIFY2(!name.trimmed().isEmpty(), "no name");
        if (nameIsShownText) {
            QCOMPARE(name, ShownText(control));
        }
        for (const QString& other : nameHoldsTextsOf) {
            const QString shown = ShownText(Find(*window_, other));
            QVERIFY2(!shown.isEmpty() && name.contains(shown),
                     qPrintable(QString("\"%1\" lacks %2's \"%3\"").arg(name, other, shown)));
        }

        const QString description = accessible->text(QAccessible::Description);
        QCOMPARE(!description.trimmed().isEmpty(), described);
        QVERIFY2(description != name, "the description only repeats the name");
        for (const QString& other : descriptionHoldsNamesOf) {
            const QString named =
                other.startsWith('=') ? other.mid(1) : AccessibleName(Find(*window_, other));
            QVERIFY2(!named.isEmpty() && description.contains(named),
                     qPrintable(QString("\"%1\" lacks \"%2\"").arg(description, named)));
        }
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
            if (child->object() == nullptr) {
                QCOMPARE(child->role(), QAccessible::Notification);  // the window's notice
                continue;
            }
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

    // A field's name says its row and unit; the unit label is not its label by relation,
    // since a screen reader (Orca) speaks a labelled-by relation in place of the name, and
    // the two rows would sound the same.
    void fieldNamesSayTheirRowAndUnit_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("rowLabel");  // empty for the swim-time row, which has none
        const auto row = [](const char* label, const char* field, const char* rowLabel) {
            QTest::newRow(label) << QString(field) << QString(rowLabel);
        };
        row("Label2", "Edit1", "Label8");
        row("Label3", "Edit2", "Label8");
        row("Label4", "Edit3", "Label8");
        row("Label5", "Edit6", "");
        row("Label6", "Edit5", "");
        row("Label7", "Edit4", "");
    }

    void fieldNamesSayTheirRowAndUnit() {
        QFETCH(QString, field);
        QFETCH(QString, rowLabel);
        auto* label = Find<QLabel>(*window_, QTest::currentDataTag());
        auto* edit = Find<QLineEdit>(*window_, field);
        QVERIFY(label && edit);

        QCOMPARE(Related(edit, QAccessible::Label), QStringList{});
        QCOMPARE(Related(label, QAccessible::Labelled), QStringList{});
        // The name is made of what the window shows: the row's label, then the label above.
        const QString rowText = rowLabel.isEmpty() ? QStringLiteral("زمان شنا")
                                                   : Find<QLabel>(*window_, rowLabel)->text();
        QCOMPARE(AccessibleName(edit), rowText + QStringLiteral("، ") + label->text());
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }

    void clickingLabelsAndPicturesMovesNoFocus() {
        auto* start = Find<QLineEdit>(*window_, "Edit3");
        start->setFocus(Qt::OtherFocusReason);
        QVERIFY(start->hasFocus());
        for (QLabel* label : window_->findChildren<QLabel*>()) {
            QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(1, 1));
            QVERIFY2(start->hasFocus(), qPrintable(label->objectName() + " took the focus"));
            QVERIFY(!Accessible(label)->state().focusable);
        }
    }

    void windowIsAFrameNamedByItsCaption() {
        QAccessibleInterface* frame = Accessible(window_);
        QVERIFY(frame);
        QCOMPARE(frame->role(), QAccessible::Window);
        QCOMPARE(frame->text(QAccessible::Name), window_->windowTitle());
        QVERIFY(!window_->windowTitle().isEmpty());
    }

    void referenceTableIsDescribedByItsBaseTimes() {
        // Every event of the core's table with its base time, as minutes:seconds.hundredths.
        const QString description =
            Accessible(Find(*window_, "Image2"))->text(QAccessible::Description);
        for (const scoring::TEventEntry& event : scoring::EventTable) {
            const auto text = [](const std::u16string& part) {
                return QString::fromStdU16String(part);
            };
            const QString said = text(event.label) + ": " + text(event.minutesText) + ":" +
                                 text(event.secondsText) + "." + text(event.hundredthsText);
            QVERIFY2(description.contains(said), qPrintable(description + " lacks " + said));
        }
    }

    // Each entry of a list, chosen through its action as a screen reader does, is chosen as
    // a click in the drop-down chooses it: an event fills in its base time.
    void entriesAreChosenThroughTheirAction_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("entry");
        for (int entry = 0; entry < static_cast<int>(scoring::EventTable.size()); ++entry) {
            QTest::addRow("event %d", entry) << "ComboBox1" << entry;
        }
        QTest::newRow("person 0") << "ComboBox2" << 0;
        QTest::newRow("person 1") << "ComboBox2" << 1;
    }

    void entriesAreChosenThroughTheirAction() {
        QFETCH(QString, list);
        QFETCH(int, entry);
        auto* box = Find<QComboBox>(*window_, list);
        const QString purpose = AccessibleName(box);
        QAccessibleInterface* listInterface = Accessible(box);
        QCOMPARE(listInterface->childCount(), 2);
        QAccessibleInterface* entries = listInterface->child(0);
        QVERIFY(entries);
        QCOMPARE(entries->role(), QAccessible::List);
        QCOMPARE(entries->childCount(), box->count());
        QAccessibleInterface* item = entries->child(entry);
        QVERIFY(item);
        QCOMPARE(item->role(), QAccessible::ListItem);
        QCOMPARE(item->text(QAccessible::Name), box->itemText(entry));
        QVERIFY(!item->state().selected);
        QAccessibleActionInterface* action = item->actionInterface();
        QVERIFY(action);
        QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

        action->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(driver_->chosenEntry(list), entry);
        QVERIFY(item->state().selected);
        // The list keeps its purpose as its name; its value is the chosen entry.
        QCOMPARE(AccessibleName(box), purpose);
        QCOMPARE(listInterface->text(QAccessible::Value), box->itemText(entry));
        if (list == "ComboBox1") {
            const scoring::TEventEntry& event =
                scoring::EventTable[static_cast<std::size_t>(entry)];
            QCOMPARE(driver_->text("Edit1"), QString::fromStdU16String(event.hundredthsText));
            QCOMPARE(driver_->text("Edit2"), QString::fromStdU16String(event.secondsText));
            QCOMPARE(driver_->text("Edit3"), QString::fromStdU16String(event.minutesText));
        }
    }

    // While a modal box is open over the window, a press that reaches a control through
    // the accessibility interfaces does nothing.
    void nothingRunsWhileABoxIsOpen_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("entry");  // -1: the control's own press
        QTest::newRow("Calculate") << "Button1" << -1;
        QTest::newRow("Save") << "Button2" << -1;
        QTest::newRow("an event") << "ComboBox1" << 2;
    }

    void nothingRunsWhileABoxIsOpen() {
        QFETCH(QString, control);
        QFETCH(int, entry);
        // Calculate and Save would both report an error: letters in the base time, and a
        // lines.txt that is a folder.
        QTemporaryDir work;
        QVERIFY(work.isValid());
        QVERIFY(QDir(work.path()).mkdir("lines.txt"));
        const QString earlier = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
        driver_->setText("Edit1", "abc");
        const QStringList fields{driver_->text("Edit1"), driver_->text("Edit2"),
                                 driver_->text("Edit3")};

        testsupport::ExpectModalBoxes expected;
        QDialog box(window_);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QTRY_COMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(&box));
        QAccessibleInterface* target = Accessible(Find(*window_, control));
        if (entry >= 0) {
            target = target->child(0)->child(entry);
        }
        target->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // A button pressed this way clicks once it has shown itself down.
        auto* button = qobject_cast<QPushButton*>(target->object());
        QTRY_VERIFY(button == nullptr || !button->isDown());
        box.close();
        QVERIFY(QDir::setCurrent(earlier));

        QCOMPARE(driver_->describedErrors(), QStringList());
        QCOMPARE(
            (QStringList{driver_->text("Edit1"), driver_->text("Edit2"), driver_->text("Edit3")}),
            fields);
        QCOMPARE(driver_->chosenEntry("ComboBox1"), -1);
    }

    void pointsLabelSpeaksItsPoints() {
        // A label's accessible name replaces its text for a screen reader: once it shows
        // points, its name says them, after the name it had without them.
        auto* points = Find<QLabel>(*window_, "Label1");
        const QString nameWithoutPoints = AccessibleName(points);
        const auto speaksItsPoints = [&] {
            const QString name = AccessibleName(points);
            return !points->text().isEmpty() && name.startsWith(nameWithoutPoints) &&
                   name.contains(points->text()) && name != points->text();
        };
        for (const auto& fields :
             {testsupport::freestyle::kBaseTime, testsupport::freestyle::kSwimTime}) {
            for (const auto& [field, text] : fields) {
                driver_->typeInto(field, text, true);
            }
        }
        driver_->clickCalculate();
        QCOMPARE(points->text(), testsupport::freestyle::kPoints);
        QVERIFY2(speaksItsPoints(), qPrintable(AccessibleName(points)));
        // Its text is readable as text, too.
        QAccessibleTextInterface* text = Accessible(points)->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), testsupport::freestyle::kPoints);

        driver_->typeInto("Edit5", "30", true);
        driver_->clickCalculate();
        QVERIFY(points->text() != testsupport::freestyle::kPoints);
        QVERIFY2(speaksItsPoints(), qPrintable(AccessibleName(points)));

        // A failed calculation leaves the points, and so the name, as they were.
        const QString before = AccessibleName(points);
        driver_->typeInto("Edit4", "x", true);
        driver_->clickCalculate();
        QCOMPARE(driver_->errors().size(), 1);
        QCOMPARE(AccessibleName(points), before);
    }

    // What the window tells a screen reader where it happens, without moving the focus:
    // its notice (the window's last child, a notification) and Calculate's description.
    void noticeSaysThePointsAndTheBaseTimeFilledIn() {
        QAccessibleInterface* frame = Accessible(window_);
        QVERIFY(frame);
        QAccessibleInterface* notice = frame->child(frame->childCount() - 1);
        QVERIFY(notice);
        QCOMPARE(notice->role(), QAccessible::Notification);
        QCOMPARE(frame->indexOfChild(notice), frame->childCount() - 1);
        QCOMPARE(notice->parent(), frame);
        QVERIFY(notice->rect().isEmpty());   // nothing of it is on screen
        QVERIFY(notice->state().invisible);  // nothing said yet
        QVERIFY(!notice->state().focusable);
        QAccessibleInterface* calculate = Accessible(Find(*window_, "Button1"));
        const QString description = calculate->text(QAccessible::Description);

        QVERIFY(driver_->chooseWithKeys("ComboBox1", testsupport::freestyle::kEventEntry));
        QCOMPARE(notice->text(QAccessible::Name), QStringLiteral("رکورد مبنا: 00:20.30"));
        QVERIFY(!notice->state().invisible);

        for (const auto& [field, text] : testsupport::freestyle::kSwimTime) {
            driver_->typeInto(field, text, true);
        }
        driver_->clickCalculate();
        const QString said = QStringLiteral("امتیاز: ") + testsupport::freestyle::kPoints;
        QCOMPARE(notice->text(QAccessible::Name), said);
        QCOMPARE(calculate->text(QAccessible::Description),
                 said + QStringLiteral("؛ ") + description);

        // A failed calculation says nothing new.
        driver_->typeInto("Edit4", "x", true);
        driver_->clickCalculate();
        QCOMPARE(driver_->errors().size(), 1);
        QCOMPARE(notice->text(QAccessible::Name), said);
    }

    // A time field tells its focus before it selects its text (ui/focus_spoken_first.h);
    // Tab and Shift+Tab into it still select the whole text, and a click does not.
    void tabIntoAFieldSelectsItsText_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("field");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // One row a line, as a table: the formatter would break a row between two literals.
        // clang-format off
        QTest::newRow("Tab") << "Edit1" << "Edit2" << Qt::KeyboardModifiers();
        QTest::newRow("Shift+Tab") << "Edit4" << "Edit3"
                                   << Qt::KeyboardModifiers(Qt::ShiftModifier);
        // clang-format on
    }

    void tabIntoAFieldSelectsItsText() {
        QFETCH(QString, from);
        QFETCH(QString, field);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        auto* edit = Find<QLineEdit>(*window_, field);
        edit->setText("20");
        edit->deselect();
        Find(*window_, from)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(Find(*window_, from), Qt::Key_Tab, modifiers);
        QVERIFY(edit->hasFocus());
        QTRY_COMPARE(edit->selectedText(), QStringLiteral("20"));
        QCOMPARE(edit->cursorPosition(), 2);

        edit->deselect();
        Find(*window_, from)->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(2, edit->height() / 2));
        QVERIFY(edit->hasFocus());
        QCoreApplication::processEvents();
        QVERIFY(!edit->hasSelectedText());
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
