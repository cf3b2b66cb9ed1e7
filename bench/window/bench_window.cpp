// SPDX-License-Identifier: MIT
// Does a Calculate press cost the same with 100,000 lines (or as many as the argument says) in the
// results log as with none? And how long does Save of such a log take?
//
// Two windows, one with an empty log and one with 100,000 result lines, take turns in
// rounds of presses, so that drift of the machine affects both alike. Each press is a
// click on Calculate followed by the repaint it causes.

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "tests/support/freestyle_example.h"
#include "tests/support/gui_test.h"
#include "tests/support/window_driver.h"

namespace {

constexpr int kDefaultLoggedLines = 100'000;
constexpr int kRounds = 10;
constexpr int kPressesPerRound = 100;

std::unique_ptr<testsupport::WindowDriver> FreestyleWindow() {
    auto window = std::make_unique<testsupport::WindowDriver>();
    window->fillInFreestyle();
    return window;
}

void FillLog(testsupport::WindowDriver& window, int lines) {
    window.log().setPlainText((testsupport::freestyle::kLine + u'\n').repeated(lines));
}

void PrintErrors(const testsupport::WindowDriver& window) {
    for (const testsupport::ReportedError& error : window.errors()) {
        static_cast<void>(std::fprintf(stderr, "error: %s\n", qPrintable(error.described())));
    }
}

qint64 Press(QPushButton& button, int times) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < times; ++i) {
        button.click();
        QCoreApplication::processEvents();
    }
    return timer.nsecsElapsed();
}

void MeasureAndPrint(int loggedLines) {
    const auto emptyLog = FreestyleWindow();
    const auto longLog = FreestyleWindow();
    FillLog(*longLog, loggedLines);
    QCoreApplication::processEvents();
    auto* emptyCalculate = emptyLog->control<QPushButton>("Button1");
    auto* longCalculate = longLog->control<QPushButton>("Button1");

    // The first press after filling moves the caret to the end; not part of the figure.
    Press(*emptyCalculate, 10);
    Press(*longCalculate, 10);

    qint64 emptyNanoseconds = 0;
    qint64 longNanoseconds = 0;
    for (int round = 0; round < kRounds; ++round) {
        emptyNanoseconds += Press(*emptyCalculate, kPressesPerRound);
        longNanoseconds += Press(*longCalculate, kPressesPerRound);
    }
    const int presses = kRounds * kPressesPerRound;
    const double emptyMicroseconds = static_cast<double>(emptyNanoseconds) / 1000.0 / presses;
    const double longMicroseconds = static_cast<double>(longNanoseconds) / 1000.0 / presses;
    std::printf("Calculate, empty log to start:        %8.1f us per press (%d presses)\n",
                emptyMicroseconds, presses);
    std::printf("Calculate, %d lines logged:       %8.1f us per press (%d presses)\n", loggedLines,
                longMicroseconds, presses);
    std::printf("ratio long / empty:                    %8.2f\n",
                longMicroseconds / emptyMicroseconds);

    QTemporaryDir directory;
    QDir::setCurrent(directory.path());
    auto* save = longLog->control<QPushButton>("Button2");
    QElapsedTimer timer;
    timer.start();
    save->click();
    const qint64 saveNanoseconds = timer.nsecsElapsed();
    const int lines = longLog->log().document()->blockCount() - 1;
    std::printf("Save, %d lines (%lld bytes):   %8.1f ms\n", lines,
                static_cast<long long>(QFileInfo("lines.txt").size()),
                static_cast<double>(saveNanoseconds) / 1e6);
    PrintErrors(*emptyLog);
    PrintErrors(*longLog);
}

}  // namespace

int main(int argc, char* argv[]) {
    testsupport::UseOffscreenPlatformUnlessSet();
    QApplication application(argc, argv);
    // An optional argument sets the length of the long log, to see how the cost grows.
    const int loggedLines = argc > 1 ? QString(argv[1]).toInt() : kDefaultLoggedLines;

    try {
        MeasureAndPrint(loggedLines);
    } catch (const std::exception& error) {  // the window could not be driven
        static_cast<void>(std::fprintf(stderr, "bench_window: %s\n", error.what()));
        return 1;
    }
    return 0;
}
