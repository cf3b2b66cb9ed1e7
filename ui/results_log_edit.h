// SPDX-License-Identifier: MIT
#pragma once

// The results log's edit box: a QPlainTextEdit whose frame shows on every edge at any
// scaling.
//
// At a fractional scale (1.25, 1.5, 1.75) the window puts the log between device pixels,
// and the style draws its one-pixel frame lines on the device pixel row or column just
// before the log's own pixels, where they are clipped away: at 1.5 the top edge vanished,
// at 1.25 the top and right ones. Between device pixels the frame is therefore filled
// instead, as one-pixel bands in the style's own frame colour, which always cover a row
// and a column of the log's own pixels. On whole device pixels the style draws it as usual.

#include <QPlainTextEdit>

class QEvent;

namespace ui {

class ResultsLogEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ResultsLogEdit(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    bool liesBetweenDevicePixels() const;
    void fillFrame();
};

}  // namespace ui
