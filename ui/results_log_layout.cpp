// SPDX-License-Identifier: MIT
#include "results_log_layout.h"

#include <QString>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

namespace ui {

bool HasRunWithoutBreakLongerThan(const QString& text, int longest) {
    if (text.size() <= longest) {
        return false;
    }
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype runStart = 0;
    for (qsizetype next = breaks.toNextBoundary(); next != -1; next = breaks.toNextBoundary()) {
        if (next - runStart > longest) {
            return true;
        }
        runStart = next;
    }
    return text.size() - runStart > longest;
}

ResultsLogLayout::ResultsLogLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

QTextOption::WrapMode ResultsLogLayout::wrapModeFor(const QTextBlock& block) const {
    // A paragraph no longer than the bound cannot hold a longer run: no need to look.
    if (block.isValid() && block.length() > kLongestWrappedRun + 1 &&
        HasRunWithoutBreakLongerThan(block.text(), kLongestWrappedRun)) {
        return QTextOption::WrapAnywhere;
    }
    return usualWhileSwitched_.value_or(document()->defaultTextOption().wrapMode());
}

template <typename LayOut>
void ResultsLogLayout::wrapping(QTextOption::WrapMode mode, LayOut&& layOut) {
    QTextDocument* const doc = document();
    const QTextOption before = doc->defaultTextOption();
    if (before.wrapMode() == mode) {
        layOut();
        return;
    }
    const std::optional<QTextOption::WrapMode> usualBefore = usualWhileSwitched_;
    if (!usualWhileSwitched_) {
        usualWhileSwitched_ = before.wrapMode();
    }
    QTextOption switched = before;
    switched.setWrapMode(mode);
    // Changing the document's option tells this layout that everything changed; nothing
    // did, and the option is back before anything else lays out or draws.
    switchingOption_ = true;
    doc->setDefaultTextOption(switched);
    switchingOption_ = false;
    layOut();
    switchingOption_ = true;
    doc->setDefaultTextOption(before);
    switchingOption_ = false;
    usualWhileSwitched_ = usualBefore;
}

QRectF ResultsLogLayout::blockBoundingRect(const QTextBlock& block) const {
    // Qt lays a paragraph out here when it has no lines, or in documentChanged below.
    if (!block.isValid() || block.layout()->lineCount() != 0) {
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }
    QRectF rect;
    auto* const self = const_cast<ResultsLogLayout*>(this);
    self->wrapping(wrapModeFor(block),
                   [&] { rect = QPlainTextDocumentLayout::blockBoundingRect(block); });
    return rect;
}

void ResultsLogLayout::keepLaidOut(const QTextBlock& caretParagraph) {
    if (!kept_.isNull() && kept_.block() != caretParagraph) {
        // Qt lets go of the analysis at the paragraph's next paint or layout. Making it lay
        // the paragraph out at once would analyse it all again first.
        kept_.block().layout()->setCacheEnabled(false);
        kept_ = QTextCursor();
    }
    if (caretParagraph.isValid() && caretParagraph.length() > kLongestParagraphAnalysedAfresh) {
        // Set at every caret move, not once: Enter at the paragraph's start moves its text
        // into a new block, whose layout starts without it.
        caretParagraph.layout()->setCacheEnabled(true);
        kept_ = QTextCursor(caretParagraph);
    }
}

void ResultsLogLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    if (switchingOption_) {
        return;
    }
    // Qt lays a change within one paragraph out at once; a wider change only drops the
    // paragraphs' lines, and each is laid out when first asked for (blockBoundingRect).
    const QTextDocument* const doc = document();
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(qMax(0, from + charsRemoved + charsAdded - 1));
    const QTextOption::WrapMode mode =
        first == last ? wrapModeFor(first)
                      : usualWhileSwitched_.value_or(doc->defaultTextOption().wrapMode());
    wrapping(mode,
             [&] { QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded); });
}

}  // namespace ui
