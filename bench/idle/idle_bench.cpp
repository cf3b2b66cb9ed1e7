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

#include <time.h>

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/caret_blink_timeout.h"
#include "ui/point.h"

namespace {

constexpr int kIdleMilliseconds = 3000;

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::unique_ptr<TForm1> FreestyleWindow() {
    auto window = std::make_unique<TForm1>([] { return u'.'; }, [](const std::exception& error, QWidget&) {
        static_cast<void>(std::fprintf(stderr, "error: %s\n", error.what()));
    });
    window->findChild<QComboBox*>("ComboBox1")->setCurrentIndex(0);
    window->findChild<QLineEdit*>("Edit1")->setText("30");
    window->findChild<QLineEdit*>("Edit2")->setText("20");
    window->findChild<QLineEdit*>("Edit3")->setText("00");
    window->findChild<QLineEdit*>("Edit6")->setText("50");
    window->findChild<QLineEdit*>("Edit5")->setText("24");
    window->findChild<QLineEdit*>("Edit4")->setText("0");
    window->show();
    return window;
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
    const auto window = FreestyleWindow();
    if (!QTest::qWaitForWindowActive(window.get())) {
        static_cast<void>(std::fputs("the window did not become active\n", stderr));
    }
    auto* log = window->findChild<QPlainTextEdit*>("Memo1");
    log->setFocus(Qt::OtherFocusReason);
    double pasteMs = 0;
    if (pastedCharacters > 0) {
        const QString line = QString::fromUtf8("568.839650145773|50 متر کرال سینه(18 تا 25 سال)|کاوش ترنجی ");
        QGuiApplication::clipboard()->setText(line.repeated(pastedCharacters / line.size() + 1).left(pastedCharacters));
        pasteMs = Milliseconds([log] { log->paste(); });
    }
    QTest::qWait(500);  // settle: the paste's repaints and layout are done

    QTest::keyClick(log, Qt::Key_End, Qt::ControlModifier);  // input: the caret blinks again
    const double blinking = IdleShare();
    QTest::qWait(app::CaretBlinkTimeout::kDefaultTimeoutMilliseconds - kIdleMilliseconds + 500);
    const double still = IdleShare();

    const double typeMs = Milliseconds([log] { QTest::keyClick(log, Qt::Key_8); });
    auto* calculate = window->findChild<QPushButton*>("Button1");
    const double calculateMs = Milliseconds([calculate] { calculate->click(); });

    static_cast<void>(std::printf("%-22s idle: %5.1f%% of a core while the caret blinks, %4.1f%% once it stands "
                                  "still; paste %8.1f ms, one key %7.1f ms, Calculate %7.1f ms\n",
                                  name, 100.0 * blinking, 100.0 * still, pasteMs, typeMs, calculateMs));
    static_cast<void>(std::fflush(stdout));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const app::CaretBlinkTimeout caretBlinkTimeout;

    Measure("empty log", 0);
    Measure("1 M characters, 1 line", 1'000'000);
    Measure("9 M characters, 1 line", 9'000'000);
    return 0;
}
