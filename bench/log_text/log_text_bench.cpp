// SPDX-License-Identifier: MIT
// Does turning the results log into the core's CR LF text grow linearly with the log?
// Save pays this on every press before a byte is written.
//
// For each size (100k, 200k, 400k and 800k result lines, or the sizes given as arguments)
// the log is filled once and converted several times; the fastest run is printed, with its
// cost per line, so that a cost growing faster than the log shows as a rising last column.
// Under valgrind --tool=callgrind, give one size and compare instruction counts instead.

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QString>

#include "tests/support/freestyle_example.h"
#include "ui/results_log_box.h"

namespace {

constexpr int kRunsPerSize = 5;

qint64 FastestConversion(const QPlainTextEdit& log, std::size_t& convertedLength) {
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int run = 0; run < kRunsPerSize; ++run) {
        QElapsedTimer timer;
        timer.start();
        const std::u16string text = ui::ResultsLogText(log);
        fastest = std::min(fastest, timer.nsecsElapsed());
        convertedLength = text.size();
    }
    return fastest;
}

void MeasureAndPrint(int lines) {
    QPlainTextEdit log;
    log.setPlainText((testsupport::freestyle::kLine + u'\n').repeated(lines));
    std::size_t convertedLength = 0;
    const qint64 nanoseconds = FastestConversion(log, convertedLength);
    std::printf("%8d lines (%9zu UTF-16 units): %9.2f ms  %7.1f ns per line\n", lines,
                convertedLength, static_cast<double>(nanoseconds) / 1e6,
                static_cast<double>(nanoseconds) / lines);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    std::vector<int> sizes{100'000, 200'000, 400'000, 800'000};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i) {
            sizes.push_back(QString(argv[i]).toInt());
        }
    }
    std::printf("ui::ResultsLogText, fastest of %d runs per size:\n", kRunsPerSize);
    for (const int lines : sizes) {
        MeasureAndPrint(lines);
    }
    return 0;
}
