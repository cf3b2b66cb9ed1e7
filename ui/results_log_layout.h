// SPDX-License-Identifier: MIT
#pragma once

// The results log's document layout: Qt's plain-text layout, word wrap at spaces as the
// log's text option says, except for a paragraph that holds a run longer than
// kLongestWrappedRun characters with no place to break a line. Such a paragraph wraps
// anywhere.
//
// Why: wrapping at word boundaries, Qt looks for the end of the current run for every line
// it makes, so a run with no break in it costs the square of its length to lay out (a
// million characters pasted without a space took half a minute, and every key in that
// paragraph as long again). Wrapping anywhere costs the run's length, and draws such a run
// exactly as before, since it already broke mid-run at each line's end; only the ordinary
// words of that same paragraph may now be split at a line's end too. Every other paragraph
// lays out and draws exactly as with Qt's own layout.
//
// The paragraph holding the caret, when long, keeps its layout's analysis and glyphs
// (keepLaidOut). Qt's text layout otherwise throws them away once the lines are made, and
// analyses the whole paragraph afresh for each paint and caret move that touches it: in a
// paragraph of a million characters, that doubled the cost of a key and made every blink of
// the caret cost tens of milliseconds. Only the caret's paragraph is kept (about 35 bytes a
// character, as much as one edit of it needs anyway); a paragraph the caret has left gives
// its layout up at its next paint or layout.

#include <optional>

#include <QPlainTextDocumentLayout>
#include <QTextCursor>
#include <QTextOption>

class QTextBlock;
class QTextDocument;

namespace ui {

class ResultsLogLayout : public QPlainTextDocumentLayout {
    Q_OBJECT

public:
    // Longer runs than this, in UTF-16 units, without a line break opportunity make their
    // paragraph wrap anywhere: far longer than any word, and than a line of the log.
    static constexpr int kLongestWrappedRun = 256;

    // Longer paragraphs than this, in UTF-16 units, keep their layout while they hold the
    // caret: analysing one afresh at each paint costs some tenths of a millisecond, keeping
    // its layout some 140 KB.
    static constexpr int kLongestParagraphAnalysedAfresh = 4096;

    explicit ResultsLogLayout(QTextDocument* document);

    QRectF blockBoundingRect(const QTextBlock& block) const override;

    // Keeps the layout of `caretParagraph` if it is long, from its next layout or paint on;
    // the paragraph kept before, if another, gives its layout up at its next one.
    void keepLaidOut(const QTextBlock& caretParagraph);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // The wrap mode `block` is laid out with: anywhere, or the log's own.
    QTextOption::WrapMode wrapModeFor(const QTextBlock& block) const;
    // Runs `layOut` with the document's wrap mode set to `mode`: Qt's plain-text layout
    // takes the options of each paragraph it lays out from the document.
    template <typename LayOut>
    void wrapping(QTextOption::WrapMode mode, LayOut&& layOut);

    // The log's own wrap mode while the document's is switched, for the paragraphs that
    // Qt lays out meanwhile (on a signal of the switched one's layout).
    std::optional<QTextOption::WrapMode> usualWhileSwitched_;
    bool switchingOption_ = false;

    // Where the paragraph whose layout is kept starts, if any: a cursor follows it through
    // edits, where a block handle would outlive its block.
    QTextCursor kept_;
};

// Whether `text` holds a run longer than `longest` UTF-16 units with no line break
// opportunity in it (by the Unicode line breaking rules, as Qt's text layout applies them).
bool HasRunWithoutBreakLongerThan(const QString& text, int longest);

}  // namespace ui
