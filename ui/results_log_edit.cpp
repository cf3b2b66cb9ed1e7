// SPDX-License-Identifier: MIT
#include "results_log_edit.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QApplication>
#include <QChar>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <QString>
#include <QStringView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "scoring/log_append_rule.h"
#include "scoring/results_log.h"
#include "ui/results_log_layout.h"
#include "ui/user_input.h"

namespace ui {
namespace {

bool IsWhole(qreal devicePixels) {
    return std::abs(devicePixels - std::round(devicePixels)) < 0.01;
}

}  // namespace

ResultsLogEdit::ResultsLogEdit(QWidget* parent) : QPlainTextEdit(parent) {
    auto* document = new QTextDocument(this);
    auto* layout = new ResultsLogLayout(document);
    document->setDocumentLayout(layout);
    // Right to left and right-aligned as a whole: a plain text edit would lay out each
    // paragraph by its first strong letter and align it left.
    QTextOption option = document->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    setDocument(document);
    connect(this, &QPlainTextEdit::cursorPositionChanged, layout,
            [this, layout] { layout->keepLaidOut(textCursor().block()); });
}

QString ResultsLogEdit::logText() const {
    // The raw text, as one contiguous copy: toPlainText would also turn no-break spaces into
    // plain ones, and reading paragraph by paragraph costs several times more per line.
    return document()->toRawText();
}

// The document's closing paragraph mark is not the log's: the tail is the (up to) two
// characters before it, a break between paragraphs read as the paragraph mark it is held as.
std::u16string ResultsLogEdit::tail() const {
    const int closingMark = document()->characterCount() - 1;
    std::u16string tail;
    for (int at = std::max(0, closingMark - 2); at < closingMark; ++at) {
        tail += document()->characterAt(at).unicode();
    }
    return tail;
}

void ResultsLogEdit::appendResultLine(const std::u16string& line) {
    const bool endsWithBreak = scoring::LogIsEmptyOrEndsWithBreak(tail());
    QString inserted = QString::fromStdU16String(scoring::LogAppendText(endsWithBreak, line));
    // A CR LF is one break: a paragraph mark, as Enter makes.
    inserted.replace(QStringView(scoring::kLogLineBreak).toString(),
                     QString(QChar::ParagraphSeparator));

    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(inserted);
    setTextCursor(end);
}

void ResultsLogEdit::keyPressEvent(QKeyEvent* event) {
    if (RepeatedKeyBatch::Gathers(*event)) {
        if (!repeats_.empty() && !repeats_.continues(*event)) {
            applyRepeats();
        }
        if (repeats_.empty()) {
            // The presses already queued are delivered before this call runs; any other
            // input applies the batch first (eventFilter), so nothing overtakes a press.
            QMetaObject::invokeMethod(this, &ResultsLogEdit::applyRepeats, Qt::QueuedConnection);
            qApp->installEventFilter(this);
        }
        repeats_.add(*event);
        event->accept();
        return;
    }
    applyRepeats();
    QPlainTextEdit::keyPressEvent(event);
}

bool ResultsLogEdit::eventFilter(QObject* watched, QEvent* event) {
    if (!repeats_.empty() && IsUserInput(*event)) {
        // A repeat of the same key, or the shortcut check that Qt sends to the focus
        // before each press, belongs to the batch.
        const bool moreOfTheSame =
            (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
            repeats_.continues(static_cast<const QKeyEvent&>(*event)) &&
            static_cast<const QKeyEvent*>(event)->isAutoRepeat();
        if (!moreOfTheSame) {
            applyRepeats();
        }
    }
    return QPlainTextEdit::eventFilter(watched, event);
}

void ResultsLogEdit::applyRepeats() {
    if (repeats_.empty()) {
        return;
    }
    qApp->removeEventFilter(this);
    if (const std::unique_ptr<QKeyEvent> typing = repeats_.combinedTyping()) {
        QPlainTextEdit::keyPressEvent(typing.get());
    } else {
        // One edit block: the document tells its layout of the change once, at its end.
        QTextCursor edit(document());
        edit.beginEditBlock();
        for (int press = 0; press < repeats_.pressCount(); ++press) {
            std::unique_ptr<QKeyEvent> again(repeats_.first().clone());
            QPlainTextEdit::keyPressEvent(again.get());
        }
        edit.endEditBlock();
    }
    repeats_.clear();
}

bool ResultsLogEdit::event(QEvent* event) {
    if (event->type() == QEvent::Paint && frameWidth() > 0 && liesBetweenDevicePixels()) {
        fillFrame();
        return true;
    }
    return QPlainTextEdit::event(event);
}

bool ResultsLogEdit::liesBetweenDevicePixels() const {
    const qreal scale = devicePixelRatio();
    const QPoint start = mapTo(window(), QPoint(0, 0));
    for (const int logical : {start.x(), start.y(), start.x() + width(), start.y() + height()}) {
        if (!IsWhole(logical * scale)) {
            return true;
        }
    }
    return false;
}

void ResultsLogEdit::fillFrame() {
    // The style's frame colour: the middle of its top edge, drawn on whole pixels.
    QImage sample(size(), QImage::Format_ARGB32_Premultiplied);
    sample.fill(Qt::transparent);
    {
        QPainter onSample(&sample);
        drawFrame(&onSample);
    }
    const QColor edge = sample.pixelColor(width() / 2, 0);

    QPainter painter(this);
    const QRect frame = frameRect();
    const int line = frameWidth();
    painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), line), edge);
    painter.fillRect(QRect(frame.left(), frame.bottom() - line + 1, frame.width(), line), edge);
    painter.fillRect(QRect(frame.left(), frame.top(), line, frame.height()), edge);
    painter.fillRect(QRect(frame.right() - line + 1, frame.top(), line, frame.height()), edge);
}

}  // namespace ui
