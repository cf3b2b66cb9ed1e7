// SPDX-License-Identifier: MIT
#pragma once

// The results log (Memo1): a QPlainTextEdit that reads right to left, right-aligned as a
// whole, with words wrapped at spaces; lays out its text with ResultsLogLayout
// (results_log_layout.h); takes one more result line by the core's append rule; applies the
// auto-repeated presses of a held key that arrive together as one edit
// (repeated_key_batch.h); and whose frame shows on every edge at any scaling.
//
// Its text keeps paragraphs (U+2029 between blocks; Enter) and line separators (U+2028;
// Shift+Enter) instead of CR and LF; the core's log file writes each as CR LF.
//
// At a fractional scale (1.25, 1.5, 1.75) the window puts the log between device pixels,
// and the style draws its one-pixel frame lines on the device pixel row or column just
// before the log's own pixels, where they are clipped away: at 1.5 the top edge vanished,
// at 1.25 the top and right ones. Between device pixels the frame is therefore filled
// instead, as one-pixel bands in the style's own frame colour, which always cover a row
// and a column of the log's own pixels. On whole device pixels the style draws it as usual.

#include <string>

#include <QPlainTextEdit>
#include <QString>

#include "ui/repeated_key_batch.h"

class QEvent;
class QKeyEvent;

namespace ui {

class ResultsLogEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ResultsLogEdit(QWidget* parent = nullptr);

    // The whole log as held, every character (a no-break space too) as it stands.
    QString logText() const;

    // Adds one result line at the end by the core's append rule, the caret after it. Reads
    // only the last two characters of the log, so it costs the same however long the log is.
    void appendResultLine(const std::u16string& line);

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The log's last two characters (fewer in a shorter log), as the append rule reads them.
    std::u16string tail() const;
    bool liesBetweenDevicePixels() const;
    void fillFrame();

    // Applies the gathered repeats, if any, as one edit. Runs once the presses that
    // arrived together have all been gathered, and before any other input.
    void applyRepeats();

    RepeatedKeyBatch repeats_;
};

}  // namespace ui
