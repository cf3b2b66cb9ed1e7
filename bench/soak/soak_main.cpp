// SPDX-License-Identifier: MIT
// The soak benchmark: one process, one real main window on Qt's offscreen platform,
// ten thousand Calculate presses and a hundred Saves of random input, most of it
// malformed. Prints the time taken and the memory before and after, with the growth
// beyond the log's own text; then a few hundred presses with the program's real error
// box, each box answered by a timer.
//
// It measures and does not pass or fail, except where a press breaks a rule of the
// window (see soak_steps.h): that is a bug, printed as BROKEN RULE, and the exit code is 1.
//
// Usage: bench_soak [presses [saves [presses with real boxes]]]   (10000 100 300)

#include <array>
#include <cstdio>
#include <random>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <QPlainTextEdit>
#include <QTextDocument>

#include "app/report_error.h"
#include "broken_rules.h"
#include "expected_log_file.h"
#include "field_texts.h"
#include "process_memory.h"
#include "soak_steps.h"
#include "tests/support/error_box_closer.h"
#include "tests/support/gui_test.h"
#include "tests/support/window_driver.h"

namespace {

// A fixed start for the random input, so that every run presses the same texts.
constexpr std::mt19937::result_type kRunStart = 0x50A4'2024;

constexpr int kDefaultPresses = 10'000;
constexpr int kDefaultSaves = 100;
constexpr int kDefaultRealBoxPresses = 300;
constexpr int kWarmUpPresses = 200;
constexpr int kFailingSaveEvery = 10;       // every tenth Save meets a directory named lines.txt
constexpr int kRealBoxMegabyteEvery = 100;  // real-box presses with a megabyte-long field

struct Counts {
    int presses = kDefaultPresses;
    int saves = kDefaultSaves;
    int realBoxPresses = kDefaultRealBoxPresses;
};

bool ReadCounts(const QStringList& arguments, Counts& counts) {
    const std::array<int*, 3> targets = {&counts.presses, &counts.saves, &counts.realBoxPresses};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        bool valid = false;
        const int value = arguments[i].toInt(&valid);
        if (i > static_cast<qsizetype>(targets.size()) || !valid || value < 0) {
            return false;
        }
        *targets[static_cast<std::size_t>(i - 1)] = value;
    }
    return true;
}

// The offscreen platform and a root session without XDG_RUNTIME_DIR say what they cannot
// do; everything else Qt says is printed and counted.
int qtMessages = 0;
void PrintQtMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.startsWith(QStringLiteral("This plugin does not support ")) ||
        message.startsWith(QStringLiteral("QStandardPaths: "))) {
        return;
    }
    if (++qtMessages <= 10) {
        (void)std::fprintf(stderr, "Qt says: %s\n", qPrintable(message));
    }
}

double Mebibytes(double kibibytes) { return kibibytes / 1024.0; }

void PrintMemory(const char* when, const soak::MemoryFigures& memory) {
    std::printf("  %-38s peak %7.1f MiB, resident %7.1f MiB", when,
                Mebibytes(static_cast<double>(memory.peakResidentKiB)),
                Mebibytes(static_cast<double>(memory.residentKiB)));
    if (memory.heapInUseBytes >= 0) {
        std::printf(", heap in use %7.1f MiB",
                    static_cast<double>(memory.heapInUseBytes) / (1024.0 * 1024.0));
    }
    std::printf("\n");
}

// Growth of a memory figure over the soak, and what of it the log's own text does not explain.
void PrintGrowth(const char* figure, std::int64_t growthBytes, std::int64_t logBytes,
                 int linesAdded) {
    const std::int64_t beyondLog = growthBytes - logBytes;
    std::printf("  %s grew %.2f MiB, beyond the log's text %.2f MiB (%.0f bytes per line added)\n",
                figure, static_cast<double>(growthBytes) / 1048576.0,
                static_cast<double>(beyondLog) / 1048576.0,
                linesAdded > 0 ? static_cast<double>(beyondLog) / linesAdded : 0.0);
}

struct PhaseFigures {
    int presses = 0;
    int megabyteTexts = 0;      // presses with a megabyte-long text put into a field
    qsizetype longestKept = 0;  // the longest text a field kept
    int linesAdded = 0;
    int errorsReported = 0;
    qint64 pressNanoseconds = 0;
    int saves = 0;
    qint64 saveNanoseconds = 0;
};

constexpr qsizetype kMegabyte = qsizetype{1} << 20;

void NotePressTexts(PhaseFigures& figures, qsizetype longestPut,
                    const testsupport::WindowDriver& window) {
    if (longestPut >= kMegabyte) {
        ++figures.megabyteTexts;
    }
    for (const QString& text : window.timeFields()) {
        figures.longestKept = qMax(figures.longestKept, text.size());
    }
}

// Presses and Saves with the counting reporter; Saves spread evenly among the presses.
PhaseFigures RunPresses(soak::SoakRun& run, soak::FieldTexts& texts, int presses, int saves,
                        const char* phase) {
    const soak::InputMix mix;
    PhaseFigures figures;
    const int pressesPerSave = saves > 0 ? qMax(1, presses / saves) : 0;
    for (int press = 0; press < presses; ++press) {
        const QString where =
            QStringLiteral("%1 press %2").arg(QLatin1String(phase)).arg(press + 1);
        NotePressTexts(figures, soak::PrepareRandomPress(run, texts, mix, where), run.window);
        const soak::PressOutcome outcome = soak::PressCalculateAndCheck(run, where);
        ++figures.presses;
        (outcome.reportedError ? figures.errorsReported : figures.linesAdded) += 1;
        figures.pressNanoseconds += outcome.nanoseconds;
        if (pressesPerSave > 0 && (press + 1) % pressesPerSave == 0 && figures.saves < saves) {
            ++figures.saves;
            const bool intoDirectory = figures.saves % kFailingSaveEvery == 0;
            figures.saveNanoseconds += soak::SaveAndCheck(
                run, intoDirectory,
                QStringLiteral("%1 save %2").arg(QLatin1String(phase)).arg(figures.saves));
        }
    }
    while (figures.saves < saves) {  // more saves asked for than presses
        ++figures.saves;
        figures.saveNanoseconds += soak::SaveAndCheck(
            run, figures.saves % kFailingSaveEvery == 0,
            QStringLiteral("%1 save %2").arg(QLatin1String(phase)).arg(figures.saves));
    }
    return figures;
}

// Presses with the program's own error box: each box must show the core's message with
// its final period under the application title, with the stop icon, and close on OK.
PhaseFigures RunRealBoxPresses(soak::SoakRun& run, soak::FieldTexts& texts, int presses) {
    soak::InputMix mix;
    mix.allFieldsValid = 0.2;  // mostly boxes
    testsupport::ErrorBoxCloser closer;
    // After the driver records it, each error goes to the program's own box.
    run.window.alsoReport(
        [](const std::exception& error, QWidget& window) { app::ReportError(error, &window); });
    const QString title = app::ApplicationTitle(QCoreApplication::applicationFilePath());
    PhaseFigures figures;
    for (int press = 0; press < presses; ++press) {
        const QString where = QStringLiteral("real-box press %1").arg(press + 1);
        mix.megabyteField = press % kRealBoxMegabyteEvery == kRealBoxMegabyteEvery / 2 ? 1.0 : 0.0;
        NotePressTexts(figures, soak::PrepareRandomPress(run, texts, mix, where), run.window);
        const int closedBefore = closer.closed();
        closer.arm();
        const soak::PressOutcome outcome = soak::PressCalculateAndCheck(run, where);
        closer.disarm();
        ++figures.presses;
        (outcome.reportedError ? figures.errorsReported : figures.linesAdded) += 1;
        figures.pressNanoseconds += outcome.nanoseconds;

        const int boxes = closer.closed() - closedBefore;
        if (boxes != (outcome.reportedError ? 1 : 0) ||
            QApplication::activeModalWidget() != nullptr) {
            run.broken.report(
                where,
                QStringLiteral("%1 error boxes were answered for %2 errors; a modal box %3 open")
                    .arg(boxes)
                    .arg(outcome.reportedError ? 1 : 0)
                    .arg(QApplication::activeModalWidget() != nullptr ? "is still" : "is not"));
        } else if (boxes == 1 &&
                   (closer.lastText() != app::MessageWithFinalPeriod(outcome.expectedMessage) ||
                    closer.lastTitle() != title || !closer.lastWasErrorBox() ||
                    !closer.lastWasApplicationModal())) {
            run.broken.report(
                where, QStringLiteral("the box titled %1 shows %2 (%3), expected %4")
                           .arg(soak::Shown(closer.lastTitle()), soak::Shown(closer.lastText()))
                           .arg(closer.lastWasErrorBox() ? "the error box" : "another box")
                           .arg(soak::Shown(app::MessageWithFinalPeriod(outcome.expectedMessage))));
        }
    }
    run.window.alsoReport({});
    return figures;
}

void PrintPhase(const char* name, const PhaseFigures& figures, qint64 wallNanoseconds) {
    std::printf("%s: %d presses (%d lines added, %d errors), %d saves, %.1f s in all\n", name,
                figures.presses, figures.linesAdded, figures.errorsReported, figures.saves,
                static_cast<double>(wallNanoseconds) / 1e9);
    std::printf(
        "  megabyte-long texts put into a field: %d; the longest text a field kept: %lld code "
        "units\n",
        figures.megabyteTexts, static_cast<long long>(figures.longestKept));
    if (figures.presses > 0) {
        std::printf("  Calculate, click to repaint:           %8.1f us per press\n",
                    static_cast<double>(figures.pressNanoseconds) / 1e3 / figures.presses);
    }
    if (figures.saves > 0) {
        std::printf("  Save, click to repaint:                %8.2f ms per save\n",
                    static_cast<double>(figures.saveNanoseconds) / 1e6 / figures.saves);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    testsupport::UseOffscreenPlatformUnlessSet();
    qInstallMessageHandler(PrintQtMessage);
    QApplication application(argc, argv);
    Counts counts;
    if (!ReadCounts(QCoreApplication::arguments(), counts)) {
        (void)std::fprintf(stderr,
                           "usage: bench_soak [presses [saves [presses with real boxes]]]\n");
        return 2;
    }

    QTemporaryDir workingDirectory;
    if (!workingDirectory.isValid() || !QDir::setCurrent(workingDirectory.path())) {
        (void)std::fprintf(stderr, "cannot make a temporary working directory\n");
        return 2;
    }

    testsupport::WindowDriver window;  // with the program's fonts; no box opens for an error
    soak::ExpectedLogFile expectedFile;
    soak::BrokenRules broken;
    soak::SoakRun run{window, expectedFile, broken};
    std::mt19937 random(kRunStart);
    soak::FieldTexts texts(random);

    // Fonts, glyph caches and the file path are set up once, on the first presses; the
    // figures start after them, with an empty log.
    RunPresses(run, texts, kWarmUpPresses, 2, "warm-up");
    window.log().clear();
    expectedFile.clear();
    QCoreApplication::processEvents();
    const soak::MemoryFigures before = soak::ReadMemoryFigures();

    QElapsedTimer wall;
    wall.start();
    const PhaseFigures soaked = RunPresses(run, texts, counts.presses, counts.saves, "soak");
    const qint64 soakNanoseconds = wall.nsecsElapsed();
    const soak::MemoryFigures after = soak::ReadMemoryFigures();

    PrintPhase("Soak", soaked, soakNanoseconds);
    const std::int64_t logBytes = window.logCodeUnits() * 2;
    std::printf("  results log: %d lines, %lld bytes of UTF-16 text (lines.txt %lld bytes)\n",
                soaked.linesAdded, static_cast<long long>(logBytes),
                static_cast<long long>(expectedFile.size()));
    std::printf(
        soak::kMemoryFiguresMeaningful
            ? "Memory\n"
            : "Memory (under AddressSanitizer: its shadow and quarantine, not the program)\n");
    PrintMemory("before (after warm-up, empty log):", before);
    PrintMemory("after:", after);
    PrintGrowth("resident", (after.residentKiB - before.residentKiB) * 1024, logBytes,
                soaked.linesAdded);
    if (before.heapInUseBytes >= 0) {
        PrintGrowth("heap in use", after.heapInUseBytes - before.heapInUseBytes, logBytes,
                    soaked.linesAdded);
    }
    soak::ReturnFreedHeapToSystem();
    PrintMemory("after, freed heap returned:", soak::ReadMemoryFigures());

    wall.restart();
    const PhaseFigures realBoxes = RunRealBoxPresses(run, texts, counts.realBoxPresses);
    PrintPhase("Real error boxes", realBoxes, wall.nsecsElapsed());
    PrintMemory("after the real boxes:", soak::ReadMemoryFigures());

    // Where the growth sits: the log's undo history, then the log itself. What stays after
    // both are gone, against the start, is what the presses left behind elsewhere. Measured
    // so far, that is Qt's font fallback: each new mix of scripts shown in a line edit adds
    // fontconfig match patterns to Qt's caches (a bare QLineEdit given the same texts grows
    // alike); they are freed at exit, and the sanitizer build finds no leak.
    window.log().document()->clearUndoRedoStacks();
    QCoreApplication::processEvents();
    PrintMemory("log's undo history dropped:", soak::ReadMemoryFigures());
    window.log().clear();
    QCoreApplication::processEvents();
    soak::ReturnFreedHeapToSystem();
    const soak::MemoryFigures emptied = soak::ReadMemoryFigures();
    PrintMemory("log emptied, freed heap returned:", emptied);
    std::printf("  left behind against the start: resident %+.2f MiB",
                Mebibytes(static_cast<double>(emptied.residentKiB - before.residentKiB)));
    if (before.heapInUseBytes >= 0) {
        std::printf(
            ", heap in use %+.2f MiB",
            static_cast<double>(emptied.heapInUseBytes - before.heapInUseBytes) / 1048576.0);
    }
    std::printf("\n");

    if (qtMessages > 0) {
        std::printf("Qt printed %d other messages (the first ten on stderr)\n", qtMessages);
    }
    if (broken.count() > 0) {
        std::printf("BROKEN RULES: %d (see stderr); this is a bug, not a figure\n", broken.count());
        return 1;
    }
    std::printf(
        "Every press added exactly one line or reported exactly one error; nothing broke.\n");
    return 0;
}
