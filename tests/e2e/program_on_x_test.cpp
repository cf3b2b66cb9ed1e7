// SPDX-License-Identifier: MIT
// The real program on a real X server: a private Xvfb, the mouse and keyboard driven
// through XTEST (xdotool), controls clicked where the window is designed to have them.

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "tests/support/freestyle_example.h"
#include "window_controls.h"
#include "xvfb_session.h"

namespace {

constexpr int kTimeoutMs = XvfbSession::kTimeoutMs;

QByteArray FreestyleLine() { return (testsupport::freestyle::kLine + "\r\n").toUtf8(); }

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

}  // namespace

class ProgramOnXTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void scoresASwimAndSavesIt();
    void reportsAnErrorAndGoesOn();
    void wheelLeavesAnUnfocusedListAndReturnPressesCalculate();
    void closesWithExitCodeZero();
    void cleanupTestCase();

private:
    void xdotool(const QStringList& arguments) { x_.run("xdotool", arguments); }
    void click(ControlCentre at);
    void typeInto(ControlCentre field, const QString& text);
    QByteArray savedFile() const;

    QTemporaryDir work_;
    XvfbSession x_;
    QProcess program_;
    QString window_;
};

void ProgramOnXTest::click(ControlCentre at) {
    xdotool({"mousemove", "--sync", "--window", window_, QString::number(at.x),
             QString::number(at.y), "click", "1"});
    QThread::msleep(200);  // let the program handle the press
}

void ProgramOnXTest::typeInto(ControlCentre field, const QString& text) {
    click(field);
    // Persian text goes through remapped keycodes; shorter delays drop characters.
    xdotool({"type", "--delay", "50", text});
    QThread::msleep(200);
}

// The program saves once it has handled the clicks before, which on a busy machine may be
// well after they were sent: what the file must hold is waited for.
QByteArray ProgramOnXTest::savedFile() const {
    QFile file(work_.filePath("lines.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        return "<no lines.txt>";
    }
    return file.readAll();
}

void ProgramOnXTest::initTestCase() {
    const QString missing = XvfbSession::missingPrograms(XvfbSession::requiredPrograms());
    if (!missing.isEmpty()) {
        QSKIP(qPrintable("not installed: " + missing));
    }
    QVERIFY(work_.isValid());
    QVERIFY(x_.start());
    program_.setProcessEnvironment(x_.environment());
    program_.setWorkingDirectory(work_.path());
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    program_.start(QStringLiteral(PROGRAM), {});
    QVERIFY(program_.waitForStarted(kTimeoutMs));
    window_ = x_.waitForWindowOf(program_.processId());
    QVERIFY2(!window_.isEmpty(), "the program's window did not appear");
    QThread::msleep(500);  // the first paint
}

void ProgramOnXTest::scoresASwimAndSavesIt() {
    // The event list: the first Down arrow chooses the first event, which fills the base time.
    static_assert(testsupport::freestyle::kEventEntry == 0);
    click(kEventList);
    xdotool({"key", "--delay", "100", "Down"});
    for (const auto& [field, text] : testsupport::freestyle::kSwimTime) {
        typeInto(SwimFieldCentre(field), QString::fromUtf8(text));
    }
    // The person list: typing the start of a name chooses it.
    typeInto(kPersonList, testsupport::freestyle::kPerson.left(3));
    click(kCalculate);
    click(kSave);
    QTRY_COMPARE_WITH_TIMEOUT(savedFile(), kByteOrderMark + FreestyleLine(), kTimeoutMs);
}

void ProgramOnXTest::reportsAnErrorAndGoesOn() {
    // Empty the swim minutes: the next Calculate fails on that field.
    click(kSwimMinutes);
    xdotool({"key", "--delay", "100", "ctrl+a", "BackSpace"});
    click(kCalculate);
    const QString box =
        QString::fromLatin1(x_.run("timeout", {"30", "xdotool", "search", "--sync", "--onlyvisible",
                                               "--name", "^Points$"}))
            .split('\n', Qt::SkipEmptyParts)
            .value(0);
    QVERIFY2(!box.isEmpty(), "no error box titled Points appeared");
    xdotool({"windowfocus", "--sync", box});
    xdotool({"key", "Return"});
    QTRY_VERIFY_WITH_TIMEOUT(x_.run("xdotool", {"search", "--onlyvisible", "--name", "^Points$"},
                                    XvfbSession::Exit::MayFail)
                                 .isEmpty(),
                             kTimeoutMs);

    // Still answering: the same swim again adds a second line, Save writes both.
    typeInto(kSwimMinutes, QString::fromUtf8(testsupport::freestyle::kSwimTime[2].text));
    click(kCalculate);
    click(kSave);
    QTRY_COMPARE_WITH_TIMEOUT(savedFile(), kByteOrderMark + FreestyleLine() + FreestyleLine(),
                              kTimeoutMs);
}

void ProgramOnXTest::wheelLeavesAnUnfocusedListAndReturnPressesCalculate() {
    // The focus in the base seconds; a wheel notch over the event list must neither choose
    // the next event (which would fill in its base time) nor take the focus.
    click(kBaseSeconds);
    xdotool({"mousemove", "--sync", "--window", window_, QString::number(kEventList.x),
             QString::number(kEventList.y), "click", "5"});
    QThread::msleep(200);
    // Tab from the base seconds goes to Calculate; Return presses it.
    xdotool({"key", "--delay", "100", "Tab", "Return"});
    QThread::msleep(200);
    click(kSave);
    QTRY_COMPARE_WITH_TIMEOUT(savedFile(),
                              kByteOrderMark + FreestyleLine() + FreestyleLine() + FreestyleLine(),
                              kTimeoutMs);
}

void ProgramOnXTest::closesWithExitCodeZero() {
    x_.run(QStringLiteral(CLOSE_WINDOW), {window_});
    QVERIFY(program_.waitForFinished(kTimeoutMs));
    QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_.exitCode(), 0);
}

void ProgramOnXTest::cleanupTestCase() {
    EndProcess(program_);
    x_.stop();
}

QTEST_GUILESS_MAIN(ProgramOnXTest)
#include "program_on_x_test.moc"
