// SPDX-License-Identifier: MIT
// The Windows zip's program under Wine, as a user who unpacked it into any folder and
// started Points.exe would use it: on a private X server, driven through XTEST (xdotool),
// in Wine prefixes of the test's own at 96 dots per inch, and at 120 to 192 for the window's
// size and frames.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "tests/support/frame_edges.h"
#include "tests/support/freestyle_example.h"
#include "window_controls.h"
#include "wine_program.h"
#include "xvfb_session.h"

namespace {

// Unpacks the zip once, then starts its program anew for each data row and works it with synthetic
// mouse and keys, checking the window's size and picture, the saved lines.txt and the error box.
// initTestCase has to come first, since it sets program_ and starts x_. Each row makes a
// WineProgram of its own and passes the window id from startProgram to the click and typing
// helpers; the WineProgram's destructor ends the prefix's processes before the next row.
constexpr int kTimeoutMs = 120000;
const QString kCaption = QStringLiteral("شرکت فناوری اطلاعات ساروکین");
const QByteArray kByteOrderMark("\xEF\xBB\xBF");
// The window's client area as designed, at 96 dots per inch.
constexpr int kDesignWidth = 571;
constexpr int kDesignHeight = 467;

QByteArray LineOf(const QString& points) {
    using namespace testsupport::freestyle;
    // One saved record: points, event and person parted by bars and ended by CR LF, in UTF-8. The
    // byte order mark is not part of it.
    return (points + u'|' + kEvent + u'|' + kPerson + QStringLiteral("\r\n")).toUtf8();
}

}  // namespace

class WindowsZipUnderWineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheWindowAtItsDesignSize_data();
    void showsTheWindowAtItsDesignSize();
    void scoresASwimWithAPersonAndSavesIt_data();
    void scoresASwimWithAPersonAndSavesIt();
    void reportsAnErrorInABox_data();
    void reportsAnErrorInABox();
    void cleanupTestCase();

private:
    // Starts the unpacked program in a fresh working folder; returns its window.
    QString startProgram(WineProgram& program, const QString& workingFolder);
    void xdotool(const QStringList& arguments) const { x_.run("xdotool", arguments); }
    void click(const QString& window, ControlCentre at) const;
    void typeInto(const QString& window, ControlCentre field, const QString& text) const;
    // Chooses the first event (which fills its base time) and the first person, and types the
    // example's swim time, all from the keyboard.
    void enterTheExample(const QString& window) const;
    WineSettings settingsAt(int dotsPerInch, const QString& locale = "C.UTF-8") const;
    static QByteArray fileIn(const QString& folder);

    QTemporaryDir work_;
    XvfbSession x_;
    QString program_;
};

void WindowsZipUnderWineTest::initTestCase() {
    const QString missing = XvfbSession::missingPrograms(
        XvfbSession::requiredPrograms() + WineProgram::requiredPrograms() + QStringList{"xclip"});
    // missingPrograms looks on the PATH alone, while wine() also tries a fixed path, so Wine is
    // checked separately and named only when nothing else is missing. Skipping here skips all the
    // tests of the class.
    if (!missing.isEmpty() || WineProgram::wine().isEmpty()) {
        QSKIP(
            qPrintable("not installed: " + (missing.isEmpty() ? QStringLiteral("wine") : missing)));
    }
    QVERIFY(work_.isValid());
    // Any folder: a name with a space and Persian letters.
    const QString unpacked = work_.filePath(QStringLiteral("دریافت شده"));
    QVERIFY(UnpackZip(QStringLiteral(WINDOWS_ZIP), unpacked));
    program_ = unpacked + "/" + QStringLiteral(WINDOWS_PACKAGE) + "/Points.exe";
    QVERIFY2(QFile::exists(program_), qPrintable(program_));
    QVERIFY(x_.start());
}

// The resolution applies only when a prefix is made, so each resolution has a prefix of its own,
// such as zip-96 or zip-144. The locale is given at every start, so the English and German rows
// can share zip-96.
WineSettings WindowsZipUnderWineTest::settingsAt(int dotsPerInch, const QString& locale) const {
    return {QStringLiteral(WINE_PREFIXES) + "/zip-" + QString::number(dotsPerInch), dotsPerInch,
            locale};
}

QString WindowsZipUnderWineTest::startProgram(WineProgram& program, const QString& workingFolder) {
    // WineProgram::start makes the home folder but not this one, and a process cannot start in a
    // folder that does not exist.
    QDir().mkpath(workingFolder);
    if (!program.start(program_, {}, workingFolder, work_.filePath("home"))) {
        return {};
    }
    // The anchors ask for the whole title; the caption has only letters and spaces, so nothing in
    // it needs escaping. The result is empty if the wait runs out, which the caller has to check.
    QString window = program.waitForWindow("^" + kCaption + "$");
    QThread::msleep(1000);  // the first paint
    return window;
}

void WindowsZipUnderWineTest::click(const QString& window, ControlCentre at) const {
    // The position counts from the window's corner and is not scaled; the tests that click all run
    // at 96 dpi. With --sync the button is pressed only once the pointer has arrived.
    xdotool({"mousemove", "--sync", "--window", window, QString::number(at.x),
             QString::number(at.y), "click", "1"});
    QThread::msleep(300);
}

void WindowsZipUnderWineTest::typeInto(const QString& window, ControlCentre field,
                                       const QString& text) const {
    click(window, field);
    // Deleting the old content first lets a field be typed into again. An empty text stops here
    // and leaves the field blank, as the empty-field row needs.
    xdotool({"key", "--delay", "50", "ctrl+a", "BackSpace"});
    if (!text.isEmpty()) {
        xdotool({"type", "--delay", "80", text});
    }
    QThread::msleep(300);
}

void WindowsZipUnderWineTest::enterTheExample(const QString& window) const {
    using namespace testsupport::freestyle;
    // A single Down is sent to each list and is meant to land on entry 0. If the example moved to
    // another entry, the build would stop here until the key presses below were changed too.
    static_assert(kEventEntry == 0 && kPersonEntry == 0);
    click(window, kEventList);
    xdotool({"key", "--delay", "150", "Down"});
    for (const auto& [field, text] : kSwimTime) {
        typeInto(window, SwimFieldCentre(field), QString::fromUtf8(text));
    }
    click(window, kPersonList);
    xdotool({"key", "--delay", "150", "Down"});
}

QByteArray WindowsZipUnderWineTest::fileIn(const QString& folder) {
    QFile file(folder + "/lines.txt");
    // The placeholder keeps a file not yet written apart from an empty one. It never equals the
    // expected text, so the polling caller goes on waiting.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no lines.txt>");
}

void WindowsZipUnderWineTest::showsTheWindowAtItsDesignSize_data() {
    QTest::addColumn<int>("dotsPerInch");
    QTest::newRow("96 dpi") << 96;
    QTest::newRow("120 dpi (125 %)") << 120;
    QTest::newRow("144 dpi (150 %)") << 144;
    QTest::newRow("168 dpi (175 %)") << 168;
    // The largest window, 1142 by 934, still fits the 1280 by 1024 screen that XvfbSession starts.
    QTest::newRow("192 dpi: everything doubles") << 192;
}

void WindowsZipUnderWineTest::showsTheWindowAtItsDesignSize() {
    QFETCH(int, dotsPerInch);
    const qreal factor = dotsPerInch / 96.0;
    WineProgram program(x_, settingsAt(dotsPerInch));
    const QString window =
        startProgram(program, work_.filePath("size-" + QString::number(dotsPerInch)));
    QVERIFY2(!window.isEmpty(), "the window did not appear");

    const QString geometry =
        QString::fromLatin1(x_.run("xdotool", {"getwindowgeometry", "--shell", window}));
    // qRound takes these halves up: at 144 dpi the factor is 1.5, so 571 by 467 gives 856.5 by
    // 700.5 and the window must be 857 by 701. The line break ends the number, so WIDTH=857 does
    // not match WIDTH=8570.
    QVERIFY2(geometry.contains("WIDTH=" + QString::number(qRound(kDesignWidth * factor)) + "\n"),
             qPrintable(geometry));
    QVERIFY2(geometry.contains("HEIGHT=" + QString::number(qRound(kDesignHeight * factor)) + "\n"),
             qPrintable(geometry));
    QCOMPARE(QString::fromUtf8(x_.run("xdotool", {"getwindowname", window})).trimmed(), kCaption);

    // A picture of the window (for docs/windows.md, beside the test's other output), in which
    // every field, list, button and the log show their frame's four edges whole.
    const QString picture =
        QDir::current().filePath("windows-window-" + QString::number(dotsPerInch) + "dpi.png");
    x_.run(QStringLiteral(SCREENSHOT), {picture, window});
    const QImage shown(picture);
    // A picture that could not be read loads as a null image of size 0 by 0, so the test ends here
    // before its pixels are examined.
    QCOMPARE(shown.size(), QSize(qRound(kDesignWidth * factor), qRound(kDesignHeight * factor)));
    // Gathered over all the controls before failing, so that one run names every control with a
    // missing edge.
    QStringList missing;
    for (const auto& [name, place] : testsupport::FramedControls()) {
        const QStringList edges = testsupport::MissingFrameEdges(shown, place, factor);
        if (!edges.isEmpty()) {
            missing.append(QString::fromLatin1(name) + ": " + edges.join(", "));
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable("no frame: " + missing.join("; ")));
}

void WindowsZipUnderWineTest::scoresASwimWithAPersonAndSavesIt_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("points");
    const QString points = testsupport::freestyle::kPoints;
    QTest::newRow("English") << "C.UTF-8" << points;
    QTest::newRow("German: a decimal comma") << "de_DE.UTF-8" << QString(points).replace('.', ',');
}

void WindowsZipUnderWineTest::scoresASwimWithAPersonAndSavesIt() {
    QFETCH(QString, locale);
    QFETCH(QString, points);
    WineProgram program(x_, settingsAt(96, locale));
    const QString folder = work_.filePath("score-" + locale);
    const QString window = startProgram(program, folder);
    QVERIFY2(!window.isEmpty(), "the window did not appear");

    enterTheExample(window);
    click(window, kCalculate);
    click(window, kSave);
    // The whole file is compared, so a second line or a missing byte order mark fails too. Polling
    // covers the time between the click on save and the finished file.
    QTRY_COMPARE_WITH_TIMEOUT(fileIn(folder), kByteOrderMark + LineOf(points), kTimeoutMs);
}

void WindowsZipUnderWineTest::reportsAnErrorInABox_data() {
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("hundredths");
    QTest::addColumn<QString>("message");
    QTest::newRow("an empty field") << ""
                                    << "24"
                                    << "50"
                                    << "'' is not a valid integer value.";
    QTest::newRow("a zero swim time") << "0"
                                      << "0"
                                      << "0"
                                      << "Floating point division by zero.";
}

void WindowsZipUnderWineTest::reportsAnErrorInABox() {
    QFETCH(QString, minutes);
    QFETCH(QString, seconds);
    QFETCH(QString, hundredths);
    QFETCH(QString, message);
    WineProgram program(x_, settingsAt(96));
    const QString window =
        startProgram(program, work_.filePath("error-" + QString(QTest::currentDataTag())));
    QVERIFY2(!window.isEmpty(), "the window did not appear");

    // Gives a complete entry first, so that the three fields overwritten next are what causes the
    // error.
    enterTheExample(window);
    typeInto(window, kSwimMinutes, minutes);
    typeInto(window, kSwimSeconds, seconds);
    typeInto(window, kSwimHundredths, hundredths);
    click(window, kCalculate);
    const QString box = program.waitForWindow("^Points$");
    QVERIFY2(!box.isEmpty(), "no box titled Points appeared");

    // The message, as the box shows it: clicked into (the message sits in the box's upper
    // part, the button in its lower), selected and copied.
    const QString geometry =
        QString::fromLatin1(x_.run("xdotool", {"getwindowgeometry", "--shell", box}));
    const auto value = [&geometry](const QString& name) {
        // The output has a line for each value, so the anchors need the multiline option to match
        // at each line's ends. A name that is not found gives 0.
        const QRegularExpressionMatch match =
            QRegularExpression("^" + name + "=(\\d+)$", QRegularExpression::MultilineOption)
                .match(geometry);
        return match.captured(1).toInt();
    };
    xdotool({"mousemove", "--sync", "--window", box, QString::number(value("WIDTH") / 2),
             QString::number(value("HEIGHT") / 4), "click", "1"});
    QThread::msleep(300);
    xdotool({"key", "--delay", "150", "ctrl+a", "ctrl+c"});
    QString copied;
    // Each try reads the clipboard again. xclip exits with an error while nothing has been copied,
    // which is expected here and gives no warning.
    QTRY_COMPARE_WITH_TIMEOUT(
        (copied = QString::fromUtf8(
             x_.run("xclip", {"-o", "-selection", "clipboard"}, XvfbSession::Exit::MayFail))),
        message, 30000);
    // Tab moves from the message to the button and Return presses it. The box must then be gone,
    // which xdotool's search shows by printing nothing.
    xdotool({"key", "--delay", "150", "Tab", "Return"});
    QTRY_VERIFY_WITH_TIMEOUT(x_.run("xdotool", {"search", "--onlyvisible", "--name", "^Points$"},
                                    XvfbSession::Exit::MayFail)
                                 .isEmpty(),
                             30000);
}

void WindowsZipUnderWineTest::cleanupTestCase() { x_.stop(); }

QTEST_GUILESS_MAIN(WindowsZipUnderWineTest)
#include "windows_zip_under_wine_test.moc"
