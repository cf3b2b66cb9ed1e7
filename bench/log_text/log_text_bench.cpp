// SPDX-License-Identifier: MIT
// Does turning the results log into the file's bytes grow linearly with the log? Save pays
// this on every press besides the writing itself: the window's text copied out of the
// document, then encoded a slice at a time with each break as CR LF.
//
// For each size (100k, 200k, 400k and 800k result lines, or the sizes given as arguments)
// the log is filled once and converted several times; the fastest run is printed, with its
// cost per line, so that a cost growing faster than the log shows as a rising last column.
// Under valgrind --tool=callgrind, give one size and compare instruction counts instead.

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QStringView>
#include <QString>

#include "scoring/utf8.h"
#include "tests/support/freestyle_example.h"
#include "tests/support/gui_test.h"
#include "ui/results_log_edit.h"

namespace {

constexpr int kRunsPerSize = 5;

qint64 FastestConversion(const ui::ResultsLogEdit& log, std::size_t& byteCount) {
    qint64 fastest = std::numeric_limits<qint64>::max();
    for (int run = 0; run < kRunsPerSize; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QString text = log.logText();
        scoring::Utf8Slices slices(
            {QStringView(text).utf16(), static_cast<std::size_t>(text.size())},
            scoring::SeparatorsAs::kCrLf);
        std::size_t bytes = 0;
        for (std::string_view slice = slices.next(); !slice.empty(); slice = slices.next()) {
            bytes += slice.size();
        }
        fastest = std::min(fastest, timer.nsecsElapsed());
        byteCount = bytes;
    }
    return fastest;
}

void MeasureAndPrint(int lines) {
    ui::ResultsLogEdit log;
    log.setPlainText((testsupport::freestyle::kLine + u'\n').repeated(lines));
    std::size_t byteCount = 0;
    const qint64 nanoseconds = FastestConversion(log, byteCount);
    std::printf("%8d lines (%9zu bytes): %9.2f ms  %7.1f ns per line\n", lines, byteCount,
                static_cast<double>(nanoseconds) / 1e6, static_cast<double>(nanoseconds) / lines);
}

}  // namespace

int main(int argc, char* argv[]) {
    testsupport::UseOffscreenPlatformUnlessSet();
    QApplication application(argc, argv);
    std::vector<int> sizes{100'000, 200'000, 400'000, 800'000};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i) {
            sizes.push_back(QString(argv[i]).toInt());
        }
    }
    std::printf("The results log to the file's bytes, fastest of %d runs per size:\n",
                kRunsPerSize);
    for (const int lines : sizes) {
        MeasureAndPrint(lines);
    }
    return 0;
}
