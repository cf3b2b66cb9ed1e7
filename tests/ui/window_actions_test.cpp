// SPDX-License-Identifier: MIT
// The window's three actions, driven through its keyboard and mouse: Calculate, choosing
// an event, and Save. Errors reach the driver's recording reporter instead of a box.

#include <cfenv>
#include <cstdint>
#include <functional>
#include <typeinfo>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include "scoring/extended_rounding_scope.h"
#include "tests/support/freestyle_example.h"
#include "tests/support/gui_test.h"
#include "tests/support/window_driver.h"
#include "tests/ui/label_checks.h"
#include "ui/point.h"

namespace freestyle = testsupport::freestyle;

// What a library loaded into the process might leave in the floating-point control word.
using ControlWordChange = std::function<void()>;
Q_DECLARE_METATYPE(ControlWordChange)

namespace {

const QString kFreestyle = freestyle::kEvent;
const QString kFirstPerson = freestyle::kPerson;
const QString kSecondPerson = freestyle::kSecondPerson;
const QString kFreestylePoints = freestyle::kPoints;
const QString kFreestyleLine = freestyle::kLine;

void Focus(testsupport::WindowDriver& driver, QWidget* control) {
    driver.clickInto(control->objectName());
    QVERIFY(control->hasFocus());
}

// One notch of the mouse wheel (up or down) with the pointer over the control's centre.
// Qt passes a wheel event on from the widget under the pointer (a list's edit part) to its
// parents only when it comes from the system, so the notch goes to the control itself.
// Whether the wheel gives the focus is also decided only for events from the system: the
// end-to-end run on X covers that part.
void TurnWheel(QWidget* control, const QString& direction) {
    const QPoint centre = control->rect().center();
    QWheelEvent notch(centre, control->mapToGlobal(centre), QPoint(),
                      QPoint(0, direction == "down" ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &notch);
}

// One step of a flow: "<verb> <control> [argument]".
//   type    click into the control, go to the end of its text, type the argument
//   replace click into the control, select all, type the argument
//   key     press the named key in the control (Down, Up, Backspace, Return, ShiftReturn,
//           Enter on the keypad, Tab, Space, CtrlEnd); a button must have the focus already, since
//           a click to give it the focus would press it
//   pick    choose entry number <argument> in the list's drop-down with the mouse
//   click   click the button
//   wheel   turn the mouse wheel one notch up or down over the control
//   focused the control has the keyboard focus
void Perform(testsupport::WindowDriver& driver, const QString& step) {
    const QString verb = step.section(' ', 0, 0);
    QWidget* control = driver.control(step.section(' ', 1, 1));
    const QString argument = step.section(' ', 2);
    if (verb == "type" || verb == "replace") {
        driver.typeInto(control->objectName(), argument, verb == "replace");
        QVERIFY(control->hasFocus());
    } else if (verb == "key") {
        static const QHash<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> keys = {
            {"Down", {Qt::Key_Down, Qt::NoModifier}},
            {"Up", {Qt::Key_Up, Qt::NoModifier}},
            {"Backspace", {Qt::Key_Backspace, Qt::NoModifier}},
            {"Return", {Qt::Key_Return, Qt::NoModifier}},
            {"ShiftReturn", {Qt::Key_Return, Qt::ShiftModifier}},
            {"Enter", {Qt::Key_Enter, Qt::KeypadModifier}},
            {"Tab", {Qt::Key_Tab, Qt::NoModifier}},
            {"Space", {Qt::Key_Space, Qt::NoModifier}},
            {"CtrlEnd", {Qt::Key_End, Qt::ControlModifier}}};
        QVERIFY2(keys.contains(argument), qPrintable(step));
        if (!control->hasFocus()) {
            QVERIFY2(!qobject_cast<QAbstractButton*>(control),
                     qPrintable(step + ": the button has no focus"));
            Focus(driver, control);
        }
        QTest::keyClick(control, keys.value(argument).first, keys.value(argument).second);
    } else if (verb == "pick") {
        driver.pickInDropDown(control->objectName(), argument.toInt());
    } else if (verb == "click") {
        QTest::mouseClick(control, Qt::LeftButton);
    } else if (verb == "wheel") {
        TurnWheel(control, argument);
    } else if (verb == "focused") {
        QWidget* focused = QApplication::focusWidget();
        QCOMPARE(focused ? focused->objectName() : QString("nothing"), control->objectName());
    } else {
        QFAIL(qPrintable("unknown step " + step));
    }
}

void SetX87PrecisionTo53Bits() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    const std::uint16_t word = scoring::ReadX87ControlWord();
    scoring::WriteX87ControlWord(static_cast<std::uint16_t>((word & ~0x0300) | 0x0200));
#endif
}

// The freestyle example (freestyle_example.h) filled in as a user would, then Calculate.
QStringList FreestyleFlow() {
    QStringList steps = {QString("pick ComboBox1 %1").arg(freestyle::kEventEntry)};
    for (const auto& [field, text] : freestyle::kSwimTime) {
        steps.append(QString("type %1 %2").arg(field, text));
    }
    return steps +
           QStringList{QString("pick ComboBox2 %1").arg(freestyle::kPersonEntry), "click Button1"};
}
const QStringList kFreestyleFlow = FreestyleFlow();

// A pasted run without a space or a break in it: `piece` repeated to about `length` units.
QString RunWithoutBreaks(const QString& piece, int length) {
    return piece.repeated(length / static_cast<int>(piece.size()));
}
constexpr int kLongRunLength = 100'000;

}  // namespace

class WindowActionsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        testsupport::FailOnUnexpectedWarnings();
        QVERIFY(workingDirectory_.isValid());
        QVERIFY(QDir::setCurrent(workingDirectory_.path()));
        window_ = std::make_unique<testsupport::WindowDriver>();
    }

    void cleanup() {
        window_.reset();
        QDir(workingDirectory_.path()).removeRecursively();
        QDir().mkpath(workingDirectory_.path());
    }

    void flows_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("baseFields");  // Edit1, Edit2, Edit3 afterwards
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("log");  // as handed to the core, CR LF breaks
        QTest::addColumn<QStringList>("errors");

        const QStringList none;
        const QStringList freestyleBase = {"30", "20", "00"};
        const QString crlf = "\r\n";

        // One row a line, as a table: the formatter would break a row between two literals.
        // clang-format off
        QTest::newRow("every field empty reports Edit1 and changes nothing")
            << QStringList{"click Button1"} << QStringList{"", "", ""} << "" << ""
            << QStringList{"EConvertError: '' is not a valid integer value"};
        QTest::newRow("freestyle, first person")
            << kFreestyleFlow << freestyleBase << kFreestylePoints << kFreestyleLine + crlf << none;
        QTest::newRow("two presses log two identical lines")
            << kFreestyleFlow + QStringList{"click Button1"} << freestyleBase << kFreestylePoints
            << kFreestyleLine + crlf + kFreestyleLine + crlf << none;
        QTest::newRow("a failing calculation keeps the earlier points and log")
            << kFreestyleFlow + QStringList{"type Edit4 x", "click Button1"} << freestyleBase
            << kFreestylePoints << kFreestyleLine + crlf
            << QStringList{"EConvertError: '0x' is not a valid integer value"};
        QTest::newRow("a zero swim time reports division by zero")
            << QStringList{"pick ComboBox1 0", "type Edit6 0", "type Edit5 0", "type Edit4 0",
                           "click Button1"}
            << freestyleBase << ""
            << "" << QStringList{"EZeroDivide: Floating point division by zero"};
        QTest::newRow("another person after a calculation waits for the next one")
            << kFreestyleFlow + QStringList{"pick ComboBox2 1"} << freestyleBase << kFreestylePoints
            << kFreestyleLine + crlf << none;
        QTest::newRow("the next calculation takes the other person")
            << kFreestyleFlow + QStringList{"pick ComboBox2 1", "click Button1"} << freestyleBase
            << kFreestylePoints
            << kFreestyleLine + crlf + kFreestylePoints + "|" + kFreestyle + "|" + kSecondPerson +
                   crlf
            << none;
        QTest::newRow("text typed into the person list never reaches the log")
            << QStringList{"pick ComboBox1 0", "type Edit6 50", "type Edit5 24", "type Edit4 0",
                           "type ComboBox2 xyz", "click Button1"}
            << freestyleBase << kFreestylePoints << kFreestylePoints + "|" + kFreestyle + "|" + crlf
            << none;
        QTest::newRow("no event and no person chosen")
            << QStringList{"type Edit1 30", "type Edit2 20", "type Edit3 0", "type Edit6 50",
                           "type Edit5 24", "type Edit4 0", "click Button1"}
            << QStringList{"30", "20", "0"} << kFreestylePoints << kFreestylePoints + "||" + crlf
            << none;
        QTest::newRow("an emptied event list logs no event and keeps the base time")
            << QStringList{"pick ComboBox1 0", "replace ComboBox1 x", "key ComboBox1 Backspace",
                           "type Edit6 50", "type Edit5 24", "type Edit4 0", "click Button1"}
            << freestyleBase << kFreestylePoints << kFreestylePoints + "||" + crlf << none;
        QTest::newRow("a log without its final break gets the next line on a line of its own")
            << kFreestyleFlow +
                   QStringList{"key Memo1 CtrlEnd", "key Memo1 Backspace", "click Button1"}
            << freestyleBase << kFreestylePoints << kFreestyleLine + crlf + kFreestyleLine << none;
        QTest::newRow("hand-typed lines, a no-break space and Shift+Enter are kept")
            << QStringList{"type Memo1 a\u00A0b", "key Memo1 Return", "type Memo1 note",
                           "key Memo1 ShiftReturn"} + kFreestyleFlow
            << freestyleBase << kFreestylePoints
            << "a\u00A0b" + crlf + "note" + crlf + kFreestyleLine + crlf << none;
        QTest::newRow("arrow keys fill the base fields")
            << QStringList{"key ComboBox1 Down", "key ComboBox1 Down"}
            << QStringList{"61", "22", "00"} << ""
            << "" << none;
        QTest::newRow("type-ahead fills the base fields")
            << QStringList{"type ComboBox1 50 متر ق"} << QStringList{"25", "25", "00"} << "" << ""
            << none;
        QTest::newRow("free text in the event list fills nothing")
            << QStringList{"type ComboBox1 abc", "key ComboBox1 Return"} << QStringList{"", "", ""}
            << "" << "" << none;
        QTest::newRow("picking the chosen event again restores its base time")
            << QStringList{"pick ComboBox1 3", "replace Edit1 99", "pick ComboBox1 3"}
            << QStringList{"80", "21", "00"} << "" << "" << none;
        // Return and keypad Enter press the push button that has the focus, as Space does;
        // in a field they press nothing, and in the log Return starts a new line (above).
        const QStringList toCalculate = {"type Edit2 ", "key Edit2 Tab", "focused Button1"};
        QTest::newRow("Return on the focused Calculate button calculates")
            << kFreestyleFlow.mid(0, 5) + toCalculate + QStringList{"key Button1 Return"}
            << freestyleBase << kFreestylePoints << kFreestyleLine + crlf << none;
        QTest::newRow("keypad Enter on the focused Calculate button calculates")
            << kFreestyleFlow.mid(0, 5) + toCalculate + QStringList{"key Button1 Enter"}
            << freestyleBase << kFreestylePoints << kFreestyleLine + crlf << none;
        QTest::newRow("Space on the focused Calculate button calculates")
            << kFreestyleFlow.mid(0, 5) + toCalculate + QStringList{"key Button1 Space"}
            << freestyleBase << kFreestylePoints << kFreestyleLine + crlf << none;
        QTest::newRow(
            "Return on Calculate with every field empty reports Edit1 and changes nothing")
            << toCalculate + QStringList{"key Button1 Return"} << QStringList{"", "", ""} << ""
            << "" << QStringList{"EConvertError: '' is not a valid integer value"};
        QTest::newRow("Return in a field calculates nothing")
            << kFreestyleFlow.mid(0, 5) + QStringList{"key Edit4 Return", "key Edit4 Enter"}
            << freestyleBase << ""
            << "" << none;
        QTest::newRow("the wheel over a list without the focus changes nothing")
            << QStringList{"pick ComboBox1 0", "replace Edit1 99", "wheel ComboBox1 down",
                           "wheel ComboBox2 down", "focused Edit1"}
            << QStringList{"99", "20", "00"} << ""
            << "" << none;
        QTest::newRow("the wheel over the focused event list moves the choice")
            << QStringList{"pick ComboBox1 0", "replace Edit1 99", "type ComboBox1 ",
                           "wheel ComboBox1 down", "focused ComboBox1"}
            << QStringList{"61", "22", "00"} << ""
            << "" << none;
        QTest::newRow("the wheel over the focused person list chooses the next person")
            << kFreestyleFlow.mid(0, 5) +
                   QStringList{"type ComboBox2 ", "wheel ComboBox2 down", "click Button1"}
            << freestyleBase << kFreestylePoints
            << kFreestylePoints + "|" + kFreestyle + "|" + kSecondPerson + crlf << none;
        QTest::newRow("typed base time overrides the event's until the next choice")
            << QStringList{"pick ComboBox1 3", "replace Edit1 99"} << QStringList{"99", "21", "00"}
            << "" << "" << none;
        // clang-format on
    }

    void flows() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, baseFields);
        QFETCH(QString, points);
        QFETCH(QString, log);
        QFETCH(QStringList, errors);

        testsupport::Screen beforeLastStep;
        QString logBeforeLastStep;
        for (const QString& step : steps) {
            beforeLastStep = window_->look();
            logBeforeLastStep = window_->logText();
            Perform(*window_, step);
            if (QTest::currentTestFailed()) {
                return;
            }
        }

        QCOMPARE(window_->describedErrors(), errors);
        const testsupport::Screen after = window_->look();
        if (!errors.isEmpty()) {
            QCOMPARE(after, beforeLastStep);  // a failed action changes nothing on screen
            QCOMPARE(window_->logText(), logBeforeLastStep);
        }
        QCOMPARE((QStringList{after.fields[0], after.fields[1], after.fields[2]}), baseFields);
        QCOMPARE(after.points, points);
        QCOMPARE(window_->logText(), log);
        if (errors.isEmpty() && steps.last() == "click Button1") {
            // The caret follows the appended line.
            QPlainTextEdit* box = &window_->log();
            QCOMPARE(box->textCursor().position(), box->document()->characterCount() - 1);
        }
    }

    void pointsGrowToTheRightWithoutWrapping() {
        for (const QString& step : kFreestyleFlow) {
            Perform(*window_, step);
        }
        // The designed left edge and top stay; the points show whole, on one line.
        auto* label = window_->control<QLabel>("Label1");
        QCOMPARE(label->text(), kFreestylePoints);
        QCOMPARE(label->x(), 25);
        QCOMPARE(label->y(), 143);
        const QString problem = windowtest::WholeTextOnOneLineProblem(*label);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    void eachCalculationUsesTheSeparatorInForceThen() {
        QChar separator = ',';
        testsupport::WindowDriver window([&separator] { return char16_t(separator.unicode()); });
        for (const QString& step : kFreestyleFlow) {
            Perform(window, step);
        }
        separator = u'\u066B';  // Arabic decimal separator
        Perform(window, "click Button1");
        const QString first = "568,839650145773|" + kFreestyle + "|" + kFirstPerson;
        const QString second = "568\u066B839650145773|" + kFreestyle + "|" + kFirstPerson;
        QCOMPARE(window.logText(), first + "\r\n" + second + "\r\n");
        QCOMPARE(window.points(), QString("568\u066B839650145773"));
    }

    // 30.20 against 20.45: rounding upward, or at 53 bits, the last digit would be a 4.
    void pointsDoNotDependOnTheControlWordTheProcessHas_data() {
        QTest::addColumn<ControlWordChange>("change");
        QTest::newRow("rounding upward") << ControlWordChange([] { std::fesetround(FE_UPWARD); });
        QTest::newRow("53-bit precision") << ControlWordChange(SetX87PrecisionTo53Bits);
    }

    void pointsDoNotDependOnTheControlWordTheProcessHas() {
        QFETCH(ControlWordChange, change);
        for (const QString& step :
             QStringList{"pick ComboBox1 0", "type Edit6 45", "type Edit5 20", "type Edit4 0"}) {
            Perform(*window_, step);
        }
        std::fenv_t processEnvironment{};
        QCOMPARE(std::fegetenv(&processEnvironment), 0);
        change();
        Perform(*window_, "click Button1");
        std::fesetenv(&processEnvironment);
        QCOMPARE(window_->describedErrors(), QStringList());
        QCOMPARE(window_->control<QLabel>("Label1")->text(), QString("978.156120451995"));
    }

    // Save writes the log as it stands, whichever way it is pressed, and changes nothing
    // on screen.
    void saveWritesTheLogAndChangesNothing_data() {
        QTest::addColumn<QStringList>("steps");  // before the save
        QTest::addColumn<QString>("save");
        QTest::addColumn<QByteArray>("file");

        const QByteArray byteOrderMark = "\xEF\xBB\xBF";
        // From the log, Tab goes on to Save.
        const QStringList toSave =
            kFreestyleFlow + QStringList{"type Memo1 ", "key Memo1 Tab", "focused Button2"};
        QTest::newRow("right after start, only the byte order mark")
            << QStringList() << "click Button2" << byteOrderMark;
        QTest::newRow("a line and text typed after its break")
            << kFreestyleFlow + QStringList{"type Memo1 \u00A0end"} << "click Button2"
            << byteOrderMark + (kFreestyleLine + "\r\n\u00A0end").toUtf8();
        QTest::newRow("Return on the focused Save button")
            << toSave << "key Button2 Return" << byteOrderMark + (kFreestyleLine + "\r\n").toUtf8();
        QTest::newRow("keypad Enter on the focused Save button")
            << toSave << "key Button2 Enter" << byteOrderMark + (kFreestyleLine + "\r\n").toUtf8();
    }

    void saveWritesTheLogAndChangesNothing() {
        QFETCH(QStringList, steps);
        QFETCH(QString, save);
        QFETCH(QByteArray, file);
        for (const QString& step : steps) {
            Perform(*window_, step);
        }
        const testsupport::Screen before = window_->look();
        const QString logBefore = window_->logText();
        Perform(*window_, save);
        QCOMPARE(window_->describedErrors(), QStringList());
        QCOMPARE(window_->look(), before);
        QCOMPARE(window_->logText(), logBefore);
        QFile saved("lines.txt");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), file);
    }

    void aLongRunWithoutSpacesPastedIsKeptAndSavedExactly_data() {
        QTest::addColumn<QString>("run");
        QTest::newRow("Latin letters and digits")
            << RunWithoutBreaks("0123456789abcdefghij", kLongRunLength);
        QTest::newRow("Persian letters")
            << RunWithoutBreaks("\u0627\u0645\u062A\u06CC\u0627\u0632", kLongRunLength);
        // Surrogate pairs must stay whole; a no-break space is not a break and stays one.
        QTest::newRow("outside the BMP, and no-break spaces")
            << RunWithoutBreaks("\U0001D11E\u00A0\U0001F3CA|", kLongRunLength);
    }

    void aLongRunWithoutSpacesPastedIsKeptAndSavedExactly() {
        QFETCH(QString, run);
        for (const QString& step : kFreestyleFlow) {
            Perform(*window_, step);
        }
        auto* log = window_->control<QPlainTextEdit>("Memo1");
        const QString logBefore = log->document()->toRawText();
        Focus(*window_, log);
        QTest::keyClick(log, Qt::Key_End, Qt::ControlModifier);
        QApplication::clipboard()->setText(run);
        QTest::keySequence(log, QKeySequence::Paste);
        QCOMPARE(log->document()->toRawText(), logBefore + run);

        Perform(*window_, "click Button2");
        QCOMPARE(window_->describedErrors(), QStringList());
        QCOMPARE(log->document()->toRawText(), logBefore + run);
        QFile file("lines.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), "\xEF\xBB\xBF" + (kFreestyleLine + "\r\n" + run).toUtf8());
    }

    void aFailedSaveReportsAndChangesNothing() {
        // A directory where the file should go: the save fails even for root, whom file
        // permissions would not stop.
        QVERIFY(QDir().mkdir("lines.txt"));
        for (const QString& step : kFreestyleFlow) {
            Perform(*window_, step);
        }
        const testsupport::Screen before = window_->look();
        const QString logBefore = window_->logText();
        Perform(*window_, "click Button2");
        const QStringList reportedErrors = window_->describedErrors();
        QCOMPARE(reportedErrors.size(), 1);
        // The file's name as the system writes it (with backslashes on Windows).
        const QString expectedStart =
            QString("EFCreateError: Cannot create file \"%1\". ")
                .arg(QDir::toNativeSeparators(QDir::current().absoluteFilePath("lines.txt")));
        QVERIFY2(reportedErrors.first().startsWith(expectedStart),
                 qPrintable(reportedErrors.first()));
        QCOMPARE(window_->look(), before);
        QCOMPARE(window_->logText(), logBefore);
        QVERIFY(QFileInfo("lines.txt").isDir());
    }

    void closingAsksNothingAndSavesNothing() {
        for (const QString& step : kFreestyleFlow) {
            Perform(*window_, step);
        }
        QVERIFY(window_->window().close());
        QVERIFY(!window_->window().isVisible());
        QVERIFY(!QFileInfo::exists("lines.txt"));
    }

private:
    QTemporaryDir workingDirectory_;
    std::unique_ptr<testsupport::WindowDriver> window_;
};

SWIMPOINTS_GUI_TEST_MAIN(WindowActionsTest)
#include "window_actions_test.moc"
