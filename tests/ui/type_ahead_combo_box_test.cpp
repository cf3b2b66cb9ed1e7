// SPDX-License-Identifier: MIT
// The lists' typing: a typed beginning of an entry chooses it at once and completes it,
// other text chooses nothing, deleting never chooses, and every choice is reported.

#include <QAbstractItemView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "tests/support/gui_test.h"
#include "ui/type_ahead_combo_box.h"

namespace {

// Drives a combo box with simulated keys and clicks and checks what it holds, shows and reports.
// Each test starts from a fresh box made in init(), fills it, calls showPrompt() and, where input
// follows, shows it and waits for its window to become active. A signal spy attached just before
// the input records the entryChosen reports, which Reported() turns into plain indexes. The typing
// cases are table rows whose steps Perform() plays in order; the drop-down test clicks in the
// popup's view instead.
const QStringList kEvents = {"50 متر کرال سینه(18 تا 25 سال)", "50 متر کرال پشت(18 تا 25 سال)",
                             "50 متر قورباغه(18 تا 25 سال)", "50 متر پروانه(18 تا 25 سال)"};
// The two entries begin with different letters, so a single typed letter settles which one is
// chosen.
const QStringList kPersons = {"کاوش ترنجی", "نسترن آبگون"};

// Steps are typed text, or a key in angle brackets.
void Perform(QWidget* list, const QStringList& steps) {
    // One key a line, as a table.
    // clang-format off
    static const QHash<QString, Qt::Key> keys = {{"<Backspace>", Qt::Key_Backspace},
                                                 {"<Delete>", Qt::Key_Delete},
                                                 {"<Down>", Qt::Key_Down},
                                                 {"<Up>", Qt::Key_Up},
                                                 {"<Home>", Qt::Key_Home},
                                                 {"<Return>", Qt::Key_Return}};
    // clang-format on
    for (const QString& step : steps) {
        // A bracketed name that is neither in the table nor <SelectAll> falls through to the last
        // branch and is typed as literal text, so a new key needs an entry here first.
        if (keys.contains(step)) {
            QTest::keyClick(list, keys.value(step));
        } else if (step == "<SelectAll>") {
            QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        } else {
            testsupport::TypeText(list, step);
        }
    }
}

// Takes the first argument of each recorded emission as the entry's index, in order of emission,
// so repeats and intermediate choices stay visible to the comparison.
QList<int> Reported(const QSignalSpy& spy) {
    QList<int> indexes;
    for (const QList<QVariant>& arguments : spy) {
        indexes.append(arguments.at(0).toInt());
    }
    return indexes;
}

}  // namespace

class TypeAheadComboBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every data row as well as every plain test, so no choice or text
    // carries over from one row to the next.
    void init() {
        testsupport::FailOnUnexpectedWarnings();
        list_ = std::make_unique<ui::TypeAheadComboBox>();
        list_->setLayoutDirection(Qt::RightToLeft);
        list_->setPlaceholderText("prompt");
        list_->resize(200, 23);
    }
    void cleanup() { list_.reset(); }

    void startsWithPromptAndNoChoice() {
        list_->addItems(kPersons);
        list_->showPrompt();
        QCOMPARE(list_->currentIndex(), -1);
        QVERIFY(list_->lineEdit()->text().isEmpty());
        QCOMPARE(list_->lineEdit()->placeholderText(), QString("prompt"));
        QCOMPARE(list_->maxVisibleItems(), 8);
        QCOMPARE(list_->insertPolicy(), QComboBox::NoInsert);
        // An editable QComboBox comes with a completer of its own; its absence means the
        // completion tested below is the box's own work.
        QVERIFY(!list_->completer());
    }

    // In a row, chosenBefore and chosen are indexes with -1 for no entry, selectedTail is the part
    // of shownText left selected, and reported lists each index signalled during the steps.
    void typing_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("chosenBefore");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<QString>("selectedTail");
        QTest::addColumn<QList<int>>("reported");

        const QString& freestyle = kEvents[0];
        const QString& backstroke = kEvents[1];
        // One row a line, as a table: the formatter would break a row between two literals.
        // clang-format off
        QTest::newRow("Persian beginning chooses the first entry with it")
            << kEvents << -1 << QStringList{"50 متر کرال"} << 0 << freestyle
            << freestyle.mid(11) << QList<int>{0};
        // The first character, "5", already chooses entry 0, and the letters after it keep that
        // choice without a new report. The 13th character fits entry 1 alone, hence the reports 0,
        // 1 and a tail starting at 13.
        QTest::newRow("a further Persian letter moves to the next matching entry")
            << kEvents << -1 << QStringList{"50 متر کرال پ"} << 1 << backstroke
            << backstroke.mid(13) << QList<int>{0, 1};
        QTest::newRow("one Persian letter chooses a person")
            << kPersons << -1 << QStringList{"ن"} << 1 << kPersons[1] << kPersons[1].mid(1)
            << QList<int>{1};
        // "B" first matches "beta" at 1, then "BR" matches "Bravo" at 2. The shown text takes the
        // entry's own capitals.
        QTest::newRow("case is ignored")
            << QStringList{"Alpha", "beta", "Bravo"} << -1 << QStringList{"BR"} << 2 << "Bravo"
            << "avo" << QList<int>{1, 2};
        QTest::newRow("typing on through a completion")
            << QStringList{"Alpha", "Alphabet"} << -1 << QStringList{"Alphab"} << 1 << "Alphabet"
            << "et" << QList<int>{0, 1};
        QTest::newRow("text no entry begins with chooses nothing")
            << kPersons << -1 << QStringList{"xyz"} << -1 << "xyz" << "" << QList<int>{};
        QTest::newRow("text no entry begins with keeps the earlier choice")
            << kPersons << 0 << QStringList{"<SelectAll>", "xyz"} << 0 << "xyz" << ""
            << QList<int>{};
        QTest::newRow("Backspace removes the completed tail and keeps the choice")
            << kPersons << -1 << QStringList{"ک", "<Backspace>"} << 0 << "ک" << ""
            << QList<int>{0};
        // Typing "Abd" in full leaves no tail, so Backspace removes the "d". "Ab" also begins
        // "Abc" at 0, yet the choice stays at 1.
        QTest::newRow("Backspace never falls back to a shorter match")
            << QStringList{"Abc", "Abd"} << -1 << QStringList{"Abd", "<Backspace>"} << 1 << "Ab"
            << "" << QList<int>{0, 1};
        // Deleting the "A" of "Abd" leaves "bd", which is exactly entry 0, and still entry 1
        // remains chosen.
        QTest::newRow("Delete never chooses either")
            << QStringList{"bd", "Abd"} << 1 << QStringList{"<Home>", "<Delete>"} << 1 << "bd"
            << "" << QList<int>{};
        // The first Backspace removes the selected tail and the second the typed letter; only then
        // does the choice fall to -1.
        QTest::newRow("emptying the text clears the choice without reporting it")
            << kPersons << -1 << QStringList{"ن", "<Backspace>", "<Backspace>"} << -1 << ""
            << "" << QList<int>{1};
        QTest::newRow("arrow keys choose and report")
            << kPersons << -1 << QStringList{"<Down>", "<Down>", "<Up>"} << 0 << kPersons[0]
            << "" << QList<int>{0, 1, 0};
        QTest::newRow("Return never adds typed text")
            << kPersons << -1 << QStringList{"xyz", "<Return>"} << -1 << "xyz" << ""
            << QList<int>{};
        // clang-format on
    }

    void typing() {
        QFETCH(QStringList, entries);
        QFETCH(int, chosenBefore);
        QFETCH(QStringList, steps);
        QFETCH(int, chosen);
        QFETCH(QString, shownText);
        QFETCH(QString, selectedTail);
        QFETCH(QList<int>, reported);

        list_->addItems(entries);
        list_->showPrompt();
        // Set before the spy exists, so the preset choice is not counted among the reports.
        list_->setCurrentIndex(chosenBefore);
        list_->show();
        QVERIFY(QTest::qWaitForWindowActive(list_.get()));
        QSignalSpy spy(list_.get(), &ui::TypeAheadComboBox::entryChosen);

        Perform(list_.get(), steps);

        QCOMPARE(list_->currentIndex(), chosen);
        QCOMPARE(list_->lineEdit()->text(), shownText);
        QCOMPARE(list_->lineEdit()->selectedText(), selectedTail);
        // Without a selection selectionStart() is -1, so rows with an empty tail skip this. For
        // "Bravo" with "avo" selected it is 5 - 3 = 2.
        if (!selectedTail.isEmpty()) {
            // The tail is selected, so the next typed letter replaces it.
            QCOMPARE(list_->lineEdit()->selectionStart(), shownText.size() - selectedTail.size());
        }
        QCOMPARE(Reported(spy), reported);
        // Catches typed text being inserted as a new entry, which QComboBox can do on Return.
        QCOMPARE(list_->count(), entries.size());
    }

    void pickingInTheDropDownReportsEvenTheChosenEntry() {
        list_->addItems(kEvents);
        list_->showPrompt();
        list_->show();
        QVERIFY(QTest::qWaitForWindowActive(list_.get()));
        QSignalSpy spy(list_.get(), &ui::TypeAheadComboBox::entryChosen);

        // The second 2 picks the entry that is already current, which changes no index but must
        // still be reported.
        for (const int entry : {2, 2, 0}) {
            list_->showPopup();
            QAbstractItemView* view = list_->view();
            QTRY_VERIFY(view->isVisible());
            // The rectangle is in viewport coordinates, so the click goes to the viewport, and it
            // is asked for once the popup is visible.
            const QRect entryPlace = view->visualRect(view->model()->index(entry, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entryPlace.center());
            QTRY_VERIFY(!view->isVisible());
            QCOMPARE(list_->currentIndex(), entry);
            QCOMPARE(list_->lineEdit()->text(), kEvents[entry]);
        }
        // The extra parentheses keep the preprocessor from splitting the braced list at its
        // commas.
        QCOMPARE(Reported(spy), (QList<int>{2, 2, 0}));
    }

private:
    std::unique_ptr<ui::TypeAheadComboBox> list_;
};

SWIMPOINTS_GUI_TEST_MAIN(TypeAheadComboBoxTest)
#include "type_ahead_combo_box_test.moc"
