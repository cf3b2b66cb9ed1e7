// SPDX-License-Identifier: MIT
#include "soak_view.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include "tests/support/window_driver.h"

namespace soak {

// Moves the six field texts in and out of the driven window and reads the log's state from its
// text document. Sets of texts follow the order of kFieldNames, and CalculationFields relies on
// that order when it assigns each position to a named member. The log functions use counts and the
// last blocks, so none of them builds the log's whole text.
void SetFieldTexts(testsupport::WindowDriver& window, const FieldTextSet& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        window.setText(QString::fromLatin1(kFieldNames[i]), texts[i]);
    }
}

FieldTextSet ShownFieldTexts(const testsupport::WindowDriver& window) {
    FieldTextSet texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = window.text(QString::fromLatin1(kFieldNames[i]));
    }
    return texts;
}

scoring::TTimeTexts CalculationFields(const FieldTextSet& texts) {
    return {
        .baseHundredths = texts[0].toStdU16String(),
        .baseSeconds = texts[1].toStdU16String(),
        .baseMinutes = texts[2].toStdU16String(),
        .swimHundredths = texts[3].toStdU16String(),
        .swimSeconds = texts[4].toStdU16String(),
        .swimMinutes = texts[5].toStdU16String(),
    };
}

QString LastErrorMessage(const testsupport::WindowDriver& window) {
    // The list is tested first because last() must not be called on an empty list.
    return window.errors().isEmpty() ? QString() : window.errors().last().message;
}

bool LastErrorFromCore(const testsupport::WindowDriver& window) {
    return !window.errors().isEmpty() && window.errors().last().fromCore;
}

LogState LogStateOf(const QPlainTextEdit& log) {
    const QTextDocument& document = *log.document();
    return {document.blockCount(), document.characterCount(), document.revision()};
}

QString LastLogLine(const QPlainTextEdit& log) {
    const QTextBlock last = log.document()->lastBlock();
    return last.text().isEmpty() ? last.previous().text() : last.text();
}

bool LogEndsWithBreak(const QPlainTextEdit& log) {
    return log.document()->blockCount() > 1 && log.document()->lastBlock().text().isEmpty();
}

std::int64_t LogCodeUnits(const QPlainTextEdit& log) {
    // Each break between blocks is one mark in the document and two code units, CR LF.
    const QTextDocument& document = *log.document();
    // The document counts one closing mark beyond the text, hence the first - 1. For "ab" and a
    // break it counts 4 characters and 2 blocks, giving 3 + 1 = 4 units: a, b, CR, LF.
    return (document.characterCount() - 1) + (document.blockCount() - 1);
}

}  // namespace soak
