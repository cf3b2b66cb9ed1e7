// SPDX-License-Identifier: MIT
// Does an idle window cost the processor anything, whatever the results log holds? And do
// typing and Calculate stay quick with a long line in the log?
//
// For each log (empty, and a pasted line of 1 MB and of 9 MB: result lines joined by
// spaces, without a line break), the
// window sits with the focus and the caret in the log while the event loop runs for a few
// seconds; the figure is the processor time the process took in that span, as a share of
// one core. Then one key is typed into the log and Calculate is pressed, each with the
// repaint it causes, and their times are printed.

#include <cstdio>
#include <ctime>  // clock_gettime, which the C++ header declares on POSIX systems too

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/caret_blink_timeout.h"
#include "tests/support/freestyle_example.h"
#include "tests/support/gui_test.h"
#include "tests/support/window_driver.h"

namespace {

constexpr int kIdleMilliseconds = 3000;

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The processor time the process takes while its event loop runs for kIdleMilliseconds,
// as a share of the time that passed.
double IdleShare() {
    const double cpuBefore = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(kIdleMilliseconds);
    return (ProcessCpuSeconds() - cpuBefore) / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
}

// Milliseconds from the call to the moment the event loop has nothing left to do for it.
template <typename Action>
double Milliseconds(Action action) {
    QElapsedTimer timer;
    timer.start();
    action();
    QCoreApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void Measure(const char* name, int pastedCharacters) {
    testsupport::WindowDriver window;
    window.fillInFreestyle();
    QPlainTextEdit* log = &window.log();
    log->setFocus(Qt::OtherFocusReason);
    double pasteMs = 0;
    if (pastedCharacters > 0) {
        const QString line = testsupport::freestyle::kLine + u' ';
        QGuiApplication::clipboard()->setText(
            line.repeated(pastedCharacters / line.size() + 1).left(pastedCharacters));
        pasteMs = Milliseconds([log] { log->paste(); });
    }
    QTest::qWait(500);  // settle: the paste's repaints and layout are done

    QTest::keyClick(log, Qt::Key_End, Qt::ControlModifier);  // input: the caret blinks again
    const double blinking = IdleShare();
    QTest::qWait(app::CaretBlinkTimeout::kDefaultTimeoutMilliseconds - kIdleMilliseconds + 500);
    const double still = IdleShare();

    const double typeMs = Milliseconds([log] { QTest::keyClick(log, Qt::Key_8); });
    auto* calculate = window.control<QPushButton>("Button1");
    const double calculateMs = Milliseconds([calculate] { calculate->click(); });

    static_cast<void>(
        std::printf("%-22s idle: %5.1f%% of a core while the caret blinks, %4.1f%% once it stands "
                    "still; paste %8.1f ms, one key %7.1f ms, Calculate %7.1f ms\n",
                    name, 100.0 * blinking, 100.0 * still, pasteMs, typeMs, calculateMs));
    static_cast<void>(std::fflush(stdout));
    for (const testsupport::ReportedError& error : window.errors()) {
        static_cast<void>(std::fprintf(stderr, "error: %s\n", qPrintable(error.described())));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    testsupport::UseOffscreenPlatformUnlessSet();
    QApplication application(argc, argv);
    const app::CaretBlinkTimeout caretBlinkTimeout;

    try {
        Measure("empty log", 0);
        Measure("1 M characters, 1 line", 1'000'000);
        Measure("9 M characters, 1 line", 9'000'000);
    } catch (const std::exception& error) {  // the window could not be driven
        static_cast<void>(std::fprintf(stderr, "bench_idle: %s\n", error.what()));
        return 1;
    }
    return 0;
}
