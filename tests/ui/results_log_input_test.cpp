// SPDX-License-Identifier: MIT
// The results log under heavy input: a paragraph holding a long run with no place to break
// a line wraps anywhere, every other paragraph draws exactly as Qt's own plain-text layout
// draws it, only the long paragraph holding the caret keeps its layout, and the repeats of
// a held key that arrive together are applied as one edit, in order, before any other input.

#include <memory>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>
#include <QtTest>

#include "tests/support/freestyle_example.h"
#include "tests/support/gui_test.h"
#include "tests/support/window_driver.h"
#include "ui/results_log_layout.h"

namespace {

// Makes one copy more than the whole division gives, then cuts to exactly `length` characters, so
// the last copy may be partial: 257 characters of a ten-character unit come from 26 copies, 260
// characters, cut by three. An empty unit would divide by zero.
QString Repeat(const QString& unit, int length) {
    QString text = unit.repeated(length / static_cast<int>(unit.size()) + 1);
    text.truncate(length);
    return text;
}

// Each line ends in a newline, so text appended to this starts a paragraph of its own, the one
// numbered 12 counting from zero.
const QString kResultLines = (testsupport::freestyle::kLine + u'\n').repeated(12);

// A box with Qt's own plain-text layout, set up as the log is, holding `text`.
std::unique_ptr<QPlainTextEdit> QtsOwnLayoutOf(const QPlainTextEdit& log, const QString& text) {
    auto box = std::make_unique<QPlainTextEdit>();
    box->setFont(log.font());
    box->setPalette(log.palette());
    box->setFrameStyle(log.frameStyle());
    box->setVerticalScrollBarPolicy(log.verticalScrollBarPolicy());
    box->setHorizontalScrollBarPolicy(log.horizontalScrollBarPolicy());
    box->setLayoutDirection(log.layoutDirection());
    box->resize(log.size());
    // The default text option carries the wrap mode, so both boxes begin with the same rule for
    // breaking lines.
    box->document()->setDefaultTextOption(log.document()->defaultTextOption());
    box->setPlainText(text);
    // A hidden widget gets its pending resize only when it is shown, and the viewport's size,
    // compared before any pixels, depends on it.
    box->show();
    return box;
}

// Handles pending events first, so that waiting layout and scrolling are done before the picture
// is taken. Only the viewport is drawn, without the frame and the scroll bars.
QImage ViewOf(QPlainTextEdit& box) {
    QCoreApplication::processEvents();
    return box.viewport()->grab().toImage();
}

// Positions run from 0 to characterCount() - 1, as the count includes the last paragraph's
// separator. Setting the cursor also scrolls it into view, which is how the drawing test reaches
// the end of the text.
void MoveCaretTo(QPlainTextEdit& box, int position) {
    QTextCursor caret(box.document());
    caret.setPosition(position);
    box.setTextCursor(caret);
}

// The wrap mode of each paragraph's layout, the paragraphs laid out first.
QList<int> WrapModes(QPlainTextEdit& log) {
    log.viewport()->repaint();
    QList<int> modes;
    for (QTextBlock block = log.document()->firstBlock(); block.isValid(); block = block.next()) {
        // The rectangle itself is not used. Asking for it has the paragraph laid out even when it
        // lies outside the view, so the wrap mode read next is that of a finished layout.
        log.document()->documentLayout()->blockBoundingRect(block);
        modes.append(block.layout()->textOption().wrapMode());
    }
    return modes;
}

// The paragraphs whose layouts keep their analysis and glyphs, each laid out and drawn.
QList<int> KeptParagraphs(QPlainTextEdit& log) {
    log.viewport()->repaint();
    QList<int> kept;
    for (QTextBlock block = log.document()->firstBlock(); block.isValid(); block = block.next()) {
        if (block.layout()->cacheEnabled()) {
            kept.append(block.blockNumber());
        }
    }
    return kept;
}

// Sends key presses marked as auto-repeat, with no release between them and without returning to
// the event loop, so they arrive together. Whatever the log puts off until later is still waiting
// on return; callers run processEvents() or send other input next.
void SendRepeats(QPlainTextEdit& log, int key, const QString& text, int presses) {
    for (int press = 0; press < presses; ++press) {
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, text, true);
        QApplication::sendEvent(&log, &repeat);
    }
}

}  // namespace

class ResultsLogInputTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, so no text, caret or undo history carries over from
    // one row to the next.
    void init() {
        testsupport::FailOnUnexpectedWarnings();
        window_ = std::make_unique<testsupport::WindowDriver>();
    }

    void cleanup() { window_.reset(); }

    void anOrdinaryLogDrawsAsQtsOwnLayoutDrawsIt_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("result lines") << kResultLines;
        QTest::newRow("a long paragraph of words")
            << Repeat("swim time base record points ", 20'000);
        QTest::newRow("a long paragraph of Persian words") << Repeat(
            "\u0631\u06A9\u0648\u0631\u062F \u0645\u0628\u0646\u0627 "
            "\u0627\u0645\u062A\u06CC\u0627\u0632 ",
            20'000);
        // The longest run here has 250 characters, a length the wrap mode test expects to keep the
        // ordinary mode. The no-break space joins "words" and "and" into one run of nine.
        QTest::newRow("long words, no-break spaces, and a run as long as the bound")
            << kResultLines + Repeat("abcdefghij", 250) + " tail words\u00A0and more " +
                   Repeat("0123456789", 120) + u'\n' + kResultLines;
    }

    void anOrdinaryLogDrawsAsQtsOwnLayoutDrawsIt() {
        QFETCH(QString, text);
        QPlainTextEdit& log = window_->log();
        log.setPlainText(text);
        window_->clickInto("Edit1");  // no caret in the log
        const std::unique_ptr<QPlainTextEdit> qts = QtsOwnLayoutOf(log, text);
        QCOMPARE(qts->viewport()->size(), log.viewport()->size());
        QCOMPARE(ViewOf(log), ViewOf(*qts));

        // The end of the log, scrolled to as a user would, and a letter typed there: a long
        // paragraph holding the caret is drawn from the layout it keeps.
        MoveCaretTo(log, log.document()->characterCount() - 1);
        MoveCaretTo(*qts, qts->document()->characterCount() - 1);
        QTest::keyClick(&log, Qt::Key_X);
        QTest::keyClick(qts.get(), Qt::Key_X);
        window_->clickInto("Edit1");
        QCOMPARE(log.toPlainText(), qts->toPlainText());
        QCOMPARE(log.verticalScrollBar()->value(), qts->verticalScrollBar()->value());
        QCOMPARE(ViewOf(log), ViewOf(*qts));
    }

    void onlyAParagraphWithALongRunWithoutBreaksWrapsAnywhere_data() {
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<bool>("wrapsAnywhere");
        QTest::newRow("a result line") << testsupport::freestyle::kLine << false;
        QTest::newRow("words, 20,000 characters") << Repeat("swim time base ", 20'000) << false;
        QTest::newRow("a run a little shorter than the bound")
            << Repeat("0123456789", 250) << false;
        // With the row before it, this brackets the bound: 250 characters keep the ordinary mode,
        // 257 do not.
        QTest::newRow("a run one longer") << Repeat("0123456789", 257) << true;
        // The mode belongs to the whole paragraph, so the breakable words at its start wrap
        // anywhere too.
        QTest::newRow("words, then a long run")
            << "swim time " + Repeat("0123456789", 5'000) << true;
        QTest::newRow("Persian without a space")
            << Repeat("\u0627\u0645\u062A\u06CC\u0627\u0632", 5'000) << true;
        // QChar::isSpace() is true for a no-break space, yet no line may break there, so looking
        // for spaces alone would miss this run.
        QTest::newRow("no-break spaces only") << Repeat("ab\u00A0", 5'000) << true;
        // Spaces, but Unicode's line breaking forbids a break before an exclamation mark.
        QTest::newRow("spaces before exclamation marks") << Repeat(" !", 5'000) << true;
    }

    void onlyAParagraphWithALongRunWithoutBreaksWrapsAnywhere() {
        QFETCH(QString, paragraph);
        QFETCH(bool, wrapsAnywhere);
        const int ordinary = QTextOption::WrapAtWordBoundaryOrAnywhere;
        const int expected = wrapsAnywhere ? QTextOption::WrapAnywhere : ordinary;
        // The paragraph under test has twelve lines on either side, and the closing newline leaves
        // an empty paragraph at the end, so a mode that spreads to neighbours shows up.
        const QString text = kResultLines + paragraph + u'\n' + kResultLines;
        const int paragraphBlock = 12;
        QPlainTextEdit& log = window_->log();

        // Pasted with the lines around it, typed into, and laid out again at a new width.
        log.setPlainText(QString());
        QApplication::clipboard()->setText(text);
        log.setFocus();
        QTest::keySequence(&log, QKeySequence::Paste);
        // Every paragraph is expected to have the ordinary mode, the empty last one included; only
        // the one under test is then replaced.
        QList<int> expectedModes(log.document()->blockCount(), ordinary);
        expectedModes[paragraphBlock] = expected;
        QCOMPARE(WrapModes(log), expectedModes);

        const QTextBlock block = log.document()->findBlockByNumber(paragraphBlock);
        // A block's length counts its separator, so one less puts the caret after the last
        // character and still inside this paragraph.
        MoveCaretTo(log, block.position() + block.length() - 1);
        QTest::keyClick(&log, Qt::Key_X);
        QCOMPARE(WrapModes(log), expectedModes);

        log.resize(log.width() - 40, log.height());
        QCOMPARE(WrapModes(log), expectedModes);
        // Wrapping anywhere must stay with the single paragraph; a changed document default would
        // reach all the others.
        QCOMPARE(int(log.document()->defaultTextOption().wrapMode()), ordinary);
        // Compared as raw text because toPlainText() turns no-break spaces into ordinary ones. Raw
        // text separates paragraphs with U+2029, hence the replacement, and it would also show any
        // character inserted to make a line break.
        QString typed = kResultLines + paragraph + u'x' + u'\n' + kResultLines;
        typed.replace(u'\n', QChar::ParagraphSeparator);
        QCOMPARE(log.document()->toRawText(), typed);
    }

    void onlyTheCaretsParagraphKeepsItsLayoutAndOnlyWhenLong() {
        const int longest = ui::ResultsLogLayout::kLongestParagraphAnalysedAfresh;
        const QString words = Repeat("swim time base ", longest + 1);
        const QString run = Repeat("0123456789", 3 * longest);
        // Paragraphs 0 to 11 and 13 to 24 are result lines, 12 and 25 long.
        const QString text = kResultLines + words + u'\n' + kResultLines + run + u'\n';
        QPlainTextEdit& log = window_->log();
        log.setPlainText(QString());
        QApplication::clipboard()->setText(text);
        log.setFocus();
        QTest::keySequence(&log, QKeySequence::Paste);
        QCOMPARE(KeptParagraphs(log), QList<int>());  // the caret is after the last break

        const auto caretInto = [&](int paragraph, int offset) {
            MoveCaretTo(log, log.document()->findBlockByNumber(paragraph).position() + offset);
        };
        caretInto(12, 5);
        QCOMPARE(KeptParagraphs(log), QList<int>{12});
        QTest::keyClick(&log, Qt::Key_X);
        QCOMPARE(KeptParagraphs(log), QList<int>{12});
        caretInto(25, static_cast<int>(run.size()));
        QCOMPARE(KeptParagraphs(log), QList<int>{25});
        caretInto(3, 0);
        QCOMPARE(KeptParagraphs(log), QList<int>());

        // A paragraph grown long while it holds the caret keeps its layout from then on; one
        // split off by Enter gives it up as the caret goes with the new paragraph.
        QApplication::clipboard()->setText(Repeat("points ", longest));
        QTest::keySequence(&log, QKeySequence::Paste);
        QCOMPARE(KeptParagraphs(log), QList<int>{3});
        caretInto(12, static_cast<int>(words.size()) + 1);
        QTest::keyClick(&log, Qt::Key_Return);
        QCOMPARE(log.textCursor().blockNumber(), 13);
        QCOMPARE(KeptParagraphs(log), QList<int>());
        // Undone, the break takes the caret back into the long paragraph; redone, out again.
        log.undo();
        QCOMPARE(log.textCursor().blockNumber(), 12);
        QCOMPARE(KeptParagraphs(log), QList<int>{12});
        log.redo();
        QCOMPARE(KeptParagraphs(log), QList<int>());
        // Enter at its start moves the text into a new block, which keeps its layout.
        caretInto(12, 0);
        QTest::keyClick(&log, Qt::Key_Return);
        QCOMPARE(log.textCursor().blockNumber(), 13);
        QVERIFY(KeptParagraphs(log).contains(13));
        log.undo();

        QString linesWithPaste = kResultLines;
        linesWithPaste.insert(3 * (testsupport::freestyle::kLine.size() + 1),
                              Repeat("points ", longest));
        QString wordsTyped = words;
        wordsTyped.insert(5, u'x');
        QString expected = linesWithPaste + wordsTyped + u'\n' + u'\n' + kResultLines + run + u'\n';
        expected.replace(u'\n', QChar::ParagraphSeparator);
        QCOMPARE(log.document()->toRawText(), expected);
    }

    void repeatsOfAHeldKeyArrivingTogetherAreOneEdit_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        // One row a line, as a table: the formatter would break a row between two literals.
        // clang-format off
        QTest::newRow("a letter") << "abc" << 3 << int(Qt::Key_A) << "a" << "abcaaaaa";
        // The key code names no letter, so the character has to come from the event's text.
        QTest::newRow("a Persian letter, mid-line")
            << "ab" << 1 << int(Qt::Key_unknown) << "\u0634" << "a\u0634\u0634\u0634\u0634\u0634b";
        QTest::newRow("a space") << "ab" << 2 << int(Qt::Key_Space) << " " << "ab     ";
        QTest::newRow("Backspace") << "abcdefgh" << 8 << int(Qt::Key_Backspace) << "" << "abc";
        QTest::newRow("Delete") << "abcdefgh" << 0 << int(Qt::Key_Delete) << "" << "fgh";
        // clang-format on
    }

    void repeatsOfAHeldKeyArrivingTogetherAreOneEdit() {
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QPlainTextEdit& log = window_->log();
        log.setPlainText(before);
        MoveCaretTo(log, caret);
        // Set up after the text and the caret are in place, so it counts only the changes the
        // repeats make.
        QSignalSpy changes(log.document(), &QTextDocument::contentsChange);
        SendRepeats(log, key, text, 5);
        QCoreApplication::processEvents();
        QCOMPARE(log.toPlainText(), after);
        // Five presses give one contentsChange, so the text is changed once rather than once for
        // each press.
        QCOMPARE(changes.count(), 1);
        // Undone as one, as Qt undoes typing.
        log.undo();
        QCOMPARE(log.toPlainText(), before);
    }

    void otherInputWaitsForTheRepeatsBeforeIt_data() {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("after");
        // clang-format off
        QTest::newRow("a key pressed once") << "key" << "xaaab";
        QTest::newRow("another key held") << "held key" << "xaaabb";
        QTest::newRow("a click on Calculate")
            << "click" << "xaaa\n" + testsupport::freestyle::kLine;
        // clang-format on
    }

    // No events are processed between the repeats and the next input, so the log cannot rely on
    // the event loop to apply the three letters first. The order in the final text shows whether
    // it did.
    void otherInputWaitsForTheRepeatsBeforeIt() {
        QFETCH(QString, then);
        QFETCH(QString, after);
        window_->fillInFreestyle();
        QPlainTextEdit& log = window_->log();
        log.setPlainText("x");
        MoveCaretTo(log, 1);
        SendRepeats(log, Qt::Key_A, "a", 3);
        if (then == "key") {
            QTest::keyClick(&log, Qt::Key_B);
        } else if (then == "held key") {
            // A different key must not join the waiting group: the three a's go in first, then the
            // two b's as repeats of their own.
            SendRepeats(log, Qt::Key_B, "b", 2);
        } else {
            // The result has to land on a new line after the a's; if they were still waiting, they
            // would end up behind it or be lost.
            window_->clickCalculate();
        }
        QCoreApplication::processEvents();
        QCOMPARE(log.toPlainText(), after);
        QCOMPARE(window_->describedErrors(), QStringList());
    }

private:
    std::unique_ptr<testsupport::WindowDriver> window_;
};

SWIMPOINTS_GUI_TEST_MAIN(ResultsLogInputTest)
#include "results_log_input_test.moc"
