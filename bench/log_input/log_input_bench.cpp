// SPDX-License-Identifier: MIT
// Does any input make the window wait? For each log, the program's results log and a bare
// QPlainTextEdit of the same size and font take turns (alternated rounds, each one's order swapped
// every round) at:
//   paste      the whole log pasted into an empty box, to the painted result
//   key        one letter typed at the end of the log, to the painted result
//   calculate  Calculate pressed (the bare box: the same result line appended), painted
//   save       Save pressed; for the bare box, the least any save does: the same bytes
//              (byte-order mark, UTF-8, CR LF) written with plain write calls and flushed;
//              also with the folder flushed, and also written to a new file renamed over
// and, as the floor of a key, Qt's text layout alone (no widget) laying out the paragraph the
// key goes to, with the log's font, width and options, as the log lays it out after a key.
// Figures are medians of processor time (the process's, so a loaded machine's other work
// does not count), with the program's cost per megabyte of log and its ratio to the bare
// box; Save also by the clock, since its flush waits for the disk.
//
//   bench_log_input [--lines 1000,10000,100000] [--chars 1000000] [--rounds 3]
//                   [--long-rounds 1] [--keys 3] [--only NAME]
//
// --lines gives the logs of result lines, --chars the length of the one-paragraph logs
// (with spaces, without, Persian with spaces, Persian without). A bare box takes minutes
// over a million characters without a space; --chars 200000 keeps a run short. --only runs
// the logs whose name holds NAME.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>  // clock_gettime, which the C++ header declares on POSIX systems too
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextOption>

#include "tests/support/freestyle_example.h"
#include "tests/support/gui_test.h"
#include "tests/support/window_driver.h"

namespace {

struct Options {
    std::vector<int> lineCounts{1'000, 10'000, 100'000};
    int chars = 1'000'000;
    int rounds = 3;
    int longRounds = 1;
    int keys = 3;
    QString only;
};

struct LogCase {
    QString name;
    QString text;  // breaks as '\n'
    int rounds;
};

double ProcessMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double CostOf(const std::function<void()>& action) {
    const double start = ProcessMilliseconds();
    action();
    return ProcessMilliseconds() - start;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QString Repeat(const QString& unit, int length) {
    QString text = unit.repeated(length / static_cast<int>(unit.size()) + 1);
    text.truncate(length);
    return text;
}

std::vector<LogCase> Cases(const Options& options) {
    std::vector<LogCase> cases;
    for (const int lines : options.lineCounts) {
        cases.push_back({QString("%1 result lines").arg(lines),
                         (testsupport::freestyle::kLine + u'\n').repeated(lines), options.rounds});
    }
    const int chars = options.chars;
    cases.push_back({QString("%1 chars, spaces").arg(chars),
                     Repeat(QStringLiteral("swim time base record points "), chars),
                     options.longRounds});
    cases.push_back({QString("%1 chars, no space").arg(chars),
                     Repeat(QStringLiteral("0123456789abcdefghij"), chars), options.longRounds});
    cases.push_back({QString("%1 chars, Persian, spaces").arg(chars),
                     Repeat(QStringLiteral("رکورد مبنا امتیاز شنا "), chars), options.longRounds});
    cases.push_back({QString("%1 chars, Persian, no space").arg(chars),
                     Repeat(QStringLiteral("رکوردمبناامتیازشنا"), chars), options.longRounds});
    return cases;
}

std::string FileBytes(const QString& text) {
    QString crlf = text;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    return "\xEF\xBB\xBF" + crlf.toStdString();
}

// Save makes its rename lasting by flushing the folder too: the same flush, for a fair match.
void FlushFolder() {
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::fsync(folder) != 0 || ::close(folder) != 0)
        throw std::runtime_error("folder fsync failed");
}

// The bytes to the file `name`, created or truncated, and flushed.
void WriteAndFlush(const char* name, const std::string& bytes) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw std::runtime_error(std::string("cannot create ") + name);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0) throw std::runtime_error("plain write failed");
        done += static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) throw std::runtime_error("plain fsync failed");
}

void PlainWrite(const std::string& bytes) { WriteAndFlush("plain.txt", bytes); }

// The least a save that never loses the earlier file does: the bytes to a new file, flushed,
// renamed over the earlier one, and the folder flushed, as Save's usual way.
void PlainWriteRenamedOver(const std::string& bytes) {
    WriteAndFlush("plain.new", bytes);
    if (::rename("plain.new", "plain.txt") != 0) throw std::runtime_error("rename failed");
    FlushFolder();
}

void Painted(QPlainTextEdit& box) {
    QCoreApplication::processEvents();
    box.viewport()->repaint();
}

// One of the two boxes being measured, with what it does for each step.
class Subject {
public:
    virtual ~Subject() = default;
    virtual QPlainTextEdit& box() = 0;
    virtual void calculate() = 0;
    virtual void save(const std::string& bytes) = 0;
};

class ProgramLog : public Subject {
public:
    ProgramLog() { window_.fillInFreestyle(); }
    QPlainTextEdit& box() override { return window_.log(); }
    void calculate() override { window_.control<QPushButton>("Button1")->click(); }
    void save(const std::string&) override { window_.control<QPushButton>("Button2")->click(); }
    QStringList errors() const { return window_.describedErrors(); }

private:
    testsupport::WindowDriver window_;
};

class BareBox : public Subject {
public:
    // The log's size and font: the fonts' shaping costs differ, the box's would not.
    explicit BareBox(const QPlainTextEdit& log) {
        box_.setFont(log.font());
        box_.resize(log.size());
        box_.show();
    }
    QPlainTextEdit& box() override { return box_; }
    void calculate() override {
        QTextCursor end(box_.document());
        end.movePosition(QTextCursor::End);
        end.insertText(u'\n' + testsupport::freestyle::kLine);
        box_.setTextCursor(end);
    }
    void save(const std::string& bytes) override { PlainWrite(bytes); }

private:
    QPlainTextEdit box_;
};

// The paragraph a key at the end of the log goes to, as the log lays it out.
struct KeyParagraph {
    QString text;
    QFont font;
    QTextOption option;
    qreal width = 0;
};

KeyParagraph KeyParagraphOf(QPlainTextEdit& log, const QString& text) {
    log.setPlainText(text);
    Painted(log);
    const QTextBlock last = log.document()->lastBlock();
    log.document()->documentLayout()->blockBoundingRect(last);
    KeyParagraph paragraph{last.text() + u'x', log.font(), last.layout()->textOption(), 0};
    paragraph.width = last.layout()->lineAt(0).width();
    log.setPlainText(QString());
    Painted(log);
    return paragraph;
}

// Qt's text layout alone: the paragraph analysed, shaped and broken into lines afresh.
void LayOutAlone(const KeyParagraph& paragraph) {
    QTextLayout layout(paragraph.text, paragraph.font);
    layout.setTextOption(paragraph.option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(paragraph.width);
    }
    layout.endLayout();
}

struct Costs {
    std::vector<double> paste, key, calculate, save, saveWall, saveWallFolder, saveWallRenamed;
    std::vector<double> layoutAlone;
};

void RunSteps(Subject& subject, const LogCase& log, const std::string& bytes, int keys,
              Costs& costs) {
    QPlainTextEdit& box = subject.box();
    box.setPlainText(QString());
    box.setFocus();
    Painted(box);
    QApplication::clipboard()->setText(log.text);
    costs.paste.push_back(CostOf([&] {
        QTest::keySequence(&box, QKeySequence::Paste);
        Painted(box);
    }));
    for (int key = 0; key < keys; ++key) {
        costs.key.push_back(CostOf([&] {
            QTest::keyClick(&box, Qt::Key_X);
            Painted(box);
        }));
    }
    costs.calculate.push_back(CostOf([&] {
        subject.calculate();
        Painted(box);
    }));
    // The flush waits for the disk: Save is also timed by the clock.
    QElapsedTimer clock;
    clock.start();
    costs.save.push_back(CostOf([&] { subject.save(bytes); }));
    costs.saveWall.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    // The bare box's save again, flushing the folder as well: Save's own flushes.
    clock.restart();
    subject.save(bytes);
    if (dynamic_cast<BareBox*>(&subject) != nullptr) {
        FlushFolder();
    }
    costs.saveWallFolder.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    // And as a save that keeps the earlier file until the new one is whole.
    clock.restart();
    if (dynamic_cast<BareBox*>(&subject) != nullptr) {
        PlainWriteRenamedOver(bytes);
    } else {
        subject.save(bytes);
    }
    costs.saveWallRenamed.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    box.setPlainText(QString());
    Painted(box);
}

void PrintRow(const char* step, const std::vector<double>& program, const std::vector<double>& bare,
              double megabytes) {
    const double p = Median(program);
    const double b = Median(bare);
    std::printf("  %-10s %10.1f ms %10.1f ms %8.2fx %10.1f ms/MB\n", step, p, b,
                b > 0 ? p / b : 0.0, p / megabytes);
}

void Measure(const LogCase& log, const Options& options) {
    ProgramLog program;
    BareBox bare(program.box());
    const std::string bytes = FileBytes(log.text);
    const double megabytes = static_cast<double>(bytes.size()) / 1e6;
    const KeyParagraph keyParagraph = KeyParagraphOf(program.box(), log.text);
    Costs programCosts;
    Costs bareCosts;
    for (int round = 0; round < log.rounds; ++round) {
        if (round % 2 == 0) {
            RunSteps(program, log, bytes, options.keys, programCosts);
            RunSteps(bare, log, bytes, options.keys, bareCosts);
        } else {
            RunSteps(bare, log, bytes, options.keys, bareCosts);
            RunSteps(program, log, bytes, options.keys, programCosts);
        }
        programCosts.layoutAlone.push_back(CostOf([&] { LayOutAlone(keyParagraph); }));
    }
    std::printf("%s (%.2f MB saved), medians of %d rounds:\n", qPrintable(log.name), megabytes,
                log.rounds);
    std::printf("  %-10s %13s %13s %9s %13s\n", "", "results log", "bare box", "ratio",
                "log per MB");
    PrintRow("paste", programCosts.paste, bareCosts.paste, megabytes);
    PrintRow("key", programCosts.key, bareCosts.key, megabytes);
    std::printf("  %-10s %10.1f ms   (Qt's text layout alone of the key's paragraph)\n", "layout",
                Median(programCosts.layoutAlone));
    PrintRow("calculate", programCosts.calculate, bareCosts.calculate, megabytes);
    PrintRow("save", programCosts.save, bareCosts.save, megabytes);
    PrintRow("save,clock", programCosts.saveWall, bareCosts.saveWall, megabytes);
    std::printf(
        "  (save,clock+folder: the bare box's write flushes its folder too, as Save does)\n");
    PrintRow("+folder", programCosts.saveWallFolder, bareCosts.saveWallFolder, megabytes);
    std::printf(
        "  (+rename: the bare box's bytes go to a new file, flushed, renamed over the earlier\n"
        "   one and the folder flushed: the least a save that keeps the earlier file does)\n");
    PrintRow("+rename", programCosts.saveWallRenamed, bareCosts.saveWallRenamed, megabytes);
    for (const QString& error : program.errors()) {
        static_cast<void>(std::fprintf(stderr, "error: %s\n", qPrintable(error)));
    }
    static_cast<void>(std::fflush(stdout));
}

std::vector<int> IntList(const QString& text) {
    std::vector<int> values;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        values.push_back(part.toInt());
    }
    return values;
}

Options ParseOptions(const QStringList& arguments) {
    Options options;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        const QString& name = arguments[i];
        const QString& value = arguments[i + 1];
        if (name == u"--lines") {
            options.lineCounts = IntList(value);
        } else if (name == u"--chars") {
            options.chars = value.toInt();
        } else if (name == u"--rounds") {
            options.rounds = std::max(1, value.toInt());
        } else if (name == u"--long-rounds") {
            options.longRounds = std::max(1, value.toInt());
        } else if (name == u"--keys") {
            options.keys = std::max(1, value.toInt());
        } else if (name == u"--only") {
            options.only = value;
        } else {
            throw std::invalid_argument("unknown option " + name.toStdString());
        }
    }
    return options;
}

}  // namespace

int main(int argc, char* argv[]) {
    testsupport::UseOffscreenPlatformUnlessSet();
    QApplication application(argc, argv);
    try {
        const Options options = ParseOptions(QCoreApplication::arguments());
        QTemporaryDir directory;
        QDir::setCurrent(directory.path());
        for (const LogCase& log : Cases(options)) {
            if (options.only.isEmpty() || log.name.contains(options.only)) {
                Measure(log, options);
            }
        }
    } catch (const std::exception& error) {
        static_cast<void>(std::fprintf(stderr, "bench_log_input: %s\n", error.what()));
        return 1;
    }
    return 0;
}
