// SPDX-License-Identifier: MIT
// The real program, pressed to save where the system would send it a signal that ends a
// process: a pipe whose reader leaves (SIGPIPE) and a file-size limit (SIGXFSZ). Each
// time the program must show its error box, go on running, and close with exit code 0.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/freestyle_example.h"
#include "window_controls.h"
#include "xvfb_session.h"

namespace {

// Whether the process has the file open, as /proc lists its descriptors.
bool HasOpen(qint64 processId, const QString& path) {
    const QString file = QFileInfo(path).canonicalFilePath();
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(processId));
    for (const QFileInfo& descriptor :
         descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (descriptor.symLinkTarget() == file) {
            return true;
        }
    }
    return false;
}

}  // namespace

class SaveSignalsOnXTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aPipeWhoseReaderLeavesFailsTheSaveOnly();
    void aFileSizeLimitFailsTheSaveOnly();
    void cleanup();
    void cleanupTestCase();

private:
    // Starts the program in `work_`, through `wrapper` (a command that ends by running
    // the program in its own process) when given.
    bool startProgram(const QStringList& wrapper = {});
    void click(ControlCentre at);
    void typeInto(ControlCentre field, const QString& text);
    // Waits for the error box titled Points, closes it with Return, and checks that the
    // program still runs and then closes normally.
    void expectErrorBoxAndAProgramThatGoesOn();
    void expectStillRunning();

    QTemporaryDir work_;
    XvfbSession x_;
    QProcess program_;
    QString window_;
};

bool SaveSignalsOnXTest::startProgram(const QStringList& wrapper) {
    program_.setProcessEnvironment(x_.environment());
    program_.setWorkingDirectory(work_.path());
    program_.setProcessChannelMode(QProcess::ForwardedChannels);
    if (wrapper.isEmpty()) {
        program_.start(QStringLiteral(PROGRAM), {});
    } else {
        program_.start(wrapper.first(), wrapper.mid(1) + QStringList{QStringLiteral(PROGRAM)});
    }
    if (!program_.waitForStarted(XvfbSession::kTimeoutMs)) return false;
    window_ = x_.waitForWindowOf(program_.processId());
    QThread::msleep(500);  // the first paint
    return !window_.isEmpty();
}

void SaveSignalsOnXTest::click(ControlCentre at) {
    x_.run("xdotool", {"mousemove", "--sync", "--window", window_, QString::number(at.x),
                       QString::number(at.y), "click", "1"});
    QThread::msleep(200);
}

void SaveSignalsOnXTest::typeInto(ControlCentre field, const QString& text) {
    click(field);
    x_.run("xdotool", {"type", "--delay", "50", text});
    QThread::msleep(200);
}

void SaveSignalsOnXTest::expectStillRunning() {
    if (program_.waitForFinished(100)) {
        QFAIL(
            qPrintable(QString("the program ended: %1, exit code %2")
                           .arg(program_.exitStatus() == QProcess::CrashExit ? "killed" : "exited")
                           .arg(program_.exitCode())));
    }
}

void SaveSignalsOnXTest::expectErrorBoxAndAProgramThatGoesOn() {
    const QString box = QString::fromLatin1(x_.run("timeout",
                                                   {"30", "xdotool", "search", "--sync",
                                                    "--onlyvisible", "--name", "^Points$"},
                                                   XvfbSession::Exit::MayFail))
                            .split('\n', Qt::SkipEmptyParts)
                            .value(0);
    expectStillRunning();
    if (QTest::currentTestFailed()) return;
    QVERIFY2(!box.isEmpty(), "no error box titled Points appeared");
    x_.run("xdotool", {"windowfocus", "--sync", box});
    x_.run("xdotool", {"key", "Return"});
    QTRY_VERIFY_WITH_TIMEOUT(x_.run("xdotool", {"search", "--onlyvisible", "--name", "^Points$"},
                                    XvfbSession::Exit::MayFail)
                                 .isEmpty(),
                             XvfbSession::kTimeoutMs);
    expectStillRunning();
    if (QTest::currentTestFailed()) return;

    x_.run(QStringLiteral(CLOSE_WINDOW), {window_});
    QVERIFY(program_.waitForFinished(XvfbSession::kTimeoutMs));
    QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_.exitCode(), 0);
}

void SaveSignalsOnXTest::initTestCase() {
    const QString missing =
        XvfbSession::missingPrograms(XvfbSession::requiredPrograms() + QStringList{"prlimit"});
    if (!missing.isEmpty()) {
        QSKIP(qPrintable("not installed: " + missing));
    }
    QVERIFY(work_.isValid());
    QVERIFY(x_.start());
}

// The test holds the pipe open for reading (and writing, to fill it), so the program finds
// a reader and blocks writing into the full pipe; then the test lets go, and the
// program's write meets a pipe with no reader.
void SaveSignalsOnXTest::aPipeWhoseReaderLeavesFailsTheSaveOnly() {
    const QByteArray pipePath = QFile::encodeName(work_.filePath("lines.txt"));
    QCOMPARE(::mkfifo(pipePath.constData(), 0600), 0);
    const int pipe = ::open(pipePath.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(pipe >= 0);
    const QByteArray filler(4096, 'f');
    while (::write(pipe, filler.constData(), static_cast<size_t>(filler.size())) > 0) {
    }
    QVERIFY(startProgram());

    click(kSave);
    // Let go only once the program has the pipe open: before that its save would fail to
    // open a pipe without a reader, and no write would meet one. On a busy machine the
    // program may take a while to handle the click.
    QTRY_VERIFY_WITH_TIMEOUT(HasOpen(program_.processId(), work_.filePath("lines.txt")),
                             XvfbSession::kTimeoutMs);
    QThread::msleep(200);  // into its write, which the full pipe holds up
    ::close(pipe);

    expectErrorBoxAndAProgramThatGoesOn();
}

// 16 bytes hold the byte-order mark but not a result line.
void SaveSignalsOnXTest::aFileSizeLimitFailsTheSaveOnly() {
    QFile earlier(work_.filePath("lines.txt"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    QVERIFY(startProgram({"prlimit", "--fsize=16", "--"}));

    static_assert(testsupport::freestyle::kEventEntry == 0);  // the first Down chooses it
    click(kEventList);
    x_.run("xdotool", {"key", "--delay", "100", "Down"});
    for (const auto& [field, text] : testsupport::freestyle::kSwimTime) {
        typeInto(SwimFieldCentre(field), QString::fromUtf8(text));
    }
    click(kCalculate);
    click(kSave);

    expectErrorBoxAndAProgramThatGoesOn();
    if (QTest::currentTestFailed()) return;
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier"));
}

void SaveSignalsOnXTest::cleanup() {
    EndProcess(program_);
    QFile::remove(work_.filePath("lines.txt"));
}

void SaveSignalsOnXTest::cleanupTestCase() { x_.stop(); }

QTEST_GUILESS_MAIN(SaveSignalsOnXTest)
#include "save_signals_on_x_test.moc"
