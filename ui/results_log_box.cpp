// SPDX-License-Identifier: MIT
#include "results_log_box.h"

#include <QChar>
#include <QPlainTextEdit>
#include <QString>
#include <QStringView>
#include <QTextCursor>
#include <QTextDocument>

#include "scoring/log_append_rule.h"
#include "scoring/results_log.h"

namespace ui {
namespace {

const QString kCrLf = QStringView(scoring::kLogLineBreak).toString();

QString WithCrLfBreaks(QString text) {
    text.replace(QChar::ParagraphSeparator, kCrLf);
    text.replace(QChar::LineSeparator, kCrLf);
    return text;
}

// The end of the log in CR LF form, enough for the core to tell whether it ends with a
// break: the last character before the document's closing paragraph mark.
std::u16string LogTail(const QTextDocument& document) {
    const int closingMark = document.characterCount() - 1;
    if (closingMark == 0) {
        return {};
    }
    return WithCrLfBreaks(QString(document.characterAt(closingMark - 1))).toStdU16String();
}

}  // namespace

std::u16string ResultsLogText(const QPlainTextEdit& box) {
    // toPlainText would also turn no-break spaces into plain ones.
    return WithCrLfBreaks(box.document()->toRawText()).toStdU16String();
}

void AppendResultLine(QPlainTextEdit& box, const std::u16string& line) {
    const bool emptyOrEndsWithBreak = scoring::LogIsEmptyOrEndsWithBreak(LogTail(*box.document()));
    QString inserted = QString::fromStdU16String(scoring::LogAppendText(emptyOrEndsWithBreak, line));
    // A CR LF is one break; inserted as it stands, CR and LF would each start a paragraph.
    inserted.replace(kCrLf, QString(QChar::ParagraphSeparator));

    QTextCursor end(box.document());
    end.movePosition(QTextCursor::End);
    end.insertText(inserted);
    box.setTextCursor(end);
}

}  // namespace ui
