// SPDX-License-Identifier: MIT
#include "results_log_box.h"

#include <cstddef>
#include <string>

#include <QChar>
#include <QPlainTextEdit>
#include <QString>
#include <QStringView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "scoring/log_append_rule.h"
#include "scoring/results_log.h"

namespace ui {
namespace {

// A paragraph mark (Enter) or a line separator (Shift+Enter): a CR LF in the core's text.
bool IsBreak(QChar character) {
    return character == QChar::ParagraphSeparator || character == QChar::LineSeparator;
}

// The end of the log in CR LF form, enough for the core to tell whether it ends with a
// break: the last character before the document's closing paragraph mark.
std::u16string LogTail(const QTextDocument& document) {
    const int closingMark = document.characterCount() - 1;
    if (closingMark == 0) {
        return {};
    }
    const QChar last = document.characterAt(closingMark - 1);
    return IsBreak(last) ? std::u16string(scoring::kLogLineBreak)
                         : std::u16string(1, last.unicode());
}

}  // namespace

void ReadAsResultsLog(QPlainTextEdit& box) {
    QTextOption option = box.document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    box.document()->setDefaultTextOption(option);
}

QString ResultsLogText(const QPlainTextEdit& box) {
    // The raw text, as one contiguous copy: toPlainText would also turn no-break spaces into
    // plain ones, and reading paragraph by paragraph costs several times more per line.
    return box.document()->toRawText();
}

std::u16string_view CoreText(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

void AppendResultLine(QPlainTextEdit& box, const std::u16string& line) {
    const bool emptyOrEndsWithBreak = scoring::LogIsEmptyOrEndsWithBreak(LogTail(*box.document()));
    QString inserted = QString::fromStdU16String(scoring::LogAppendText(emptyOrEndsWithBreak, line));
    // A CR LF is one break; inserted as it stands, CR and LF would each start a paragraph.
    inserted.replace(QStringView(scoring::kLogLineBreak).toString(),
                     QString(QChar::ParagraphSeparator));

    QTextCursor end(box.document());
    end.movePosition(QTextCursor::End);
    end.insertText(inserted);
    box.setTextCursor(end);
}

}  // namespace ui
