// SPDX-License-Identifier: MIT
// Does a Calculate press cost the same with 100,000 lines (or as many as the argument says) in the results log as with
// none? And how long does Save of such a log take?
//
// Two windows, one with an empty log and one with 100,000 result lines, take turns in
// rounds of presses, so that drift of the machine affects both alike. Each press is a
// click on Calculate followed by the repaint it causes.

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/font_substitutions.h"
#include "ui/point.h"

namespace {

constexpr int kDefaultLoggedLines = 100'000;
constexpr int kRounds = 10;
constexpr int kPressesPerRound = 100;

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
    window->findChild<QComboBox*>("ComboBox2")->setCurrentIndex(0);
    window->show();
    return window;
}

void FillLog(TForm1& window, int lines) {
    const QString line = QString::fromUtf8("568.839650145773|50 متر کرال سینه(18 تا 25 سال)|کاوش ترنجی\n");
    window.findChild<QPlainTextEdit*>("Memo1")->setPlainText(line.repeated(lines));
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

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    app::InstallFontSubstitutions();  // the window's fonts, as the program has them
    // An optional argument sets the length of the long log, to see how the cost grows.
    const int loggedLines = argc > 1 ? QString(argv[1]).toInt() : kDefaultLoggedLines;

    const auto emptyLog = FreestyleWindow();
    const auto longLog = FreestyleWindow();
    FillLog(*longLog, loggedLines);
    QCoreApplication::processEvents();
    auto* emptyCalculate = emptyLog->findChild<QPushButton*>("Button1");
    auto* longCalculate = longLog->findChild<QPushButton*>("Button1");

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
    std::printf("Calculate, empty log to start:        %8.1f us per press (%d presses)\n", emptyMicroseconds,
                presses);
    std::printf("Calculate, %d lines logged:       %8.1f us per press (%d presses)\n", loggedLines,
                longMicroseconds, presses);
    std::printf("ratio long / empty:                    %8.2f\n", longMicroseconds / emptyMicroseconds);

    QTemporaryDir directory;
    QDir::setCurrent(directory.path());
    auto* save = longLog->findChild<QPushButton*>("Button2");
    QElapsedTimer timer;
    timer.start();
    save->click();
    const qint64 saveNanoseconds = timer.nsecsElapsed();
    const int lines = longLog->findChild<QPlainTextEdit*>("Memo1")->document()->blockCount() - 1;
    std::printf("Save, %d lines (%lld bytes):   %8.1f ms\n", lines,
                static_cast<long long>(QFileInfo("lines.txt").size()),
                static_cast<double>(saveNanoseconds) / 1e6);
    return 0;
}
