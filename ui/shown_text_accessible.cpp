// SPDX-License-Identifier: MIT
#include "shown_text_accessible.h"

#include <QFontMetrics>
#include <QRect>
#include <QWidget>

namespace ui {

// Answers each query about the one line of text by calling shownText() and drawnIn() afresh,
// keeping no copy between calls, and finds a point's character by trying the rectangles that
// characterRect() measures.
void ShownTextAccessible::selection(int /*selectionIndex*/, int* startOffset,
                                    int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString ShownTextAccessible::text(int startOffset, int endOffset) const {
    // The end is exclusive: 2 to 5 takes the three characters at 2, 3 and 4.
    return shownText().mid(startOffset, endOffset - startOffset);
}

QRect ShownTextAccessible::characterRect(int offset) const {
    const QString text = shownText();
    const QWidget* widget = drawnIn();
    if (widget == nullptr || offset < 0 || offset >= text.size()) {
        return {};
    }
    const QFontMetrics metrics(widget->font());
    const QRect contents = widget->contentsRect();
    // For offset 2 of "abcd", the left edge is the contents' left plus the width of "ab".
    const int left = contents.left() + metrics.horizontalAdvance(text.left(offset));
    const QRect inWidget(left, contents.top(), metrics.horizontalAdvance(text.at(offset)),
                         metrics.height());
    return {widget->mapToGlobal(inWidget.topLeft()), inWidget.size()};
}

int ShownTextAccessible::offsetAtPoint(const QPoint& point) const {
    const QString text = shownText();
    for (int offset = 0; offset < text.size(); ++offset) {
        if (characterRect(offset).contains(point)) {
            return offset;
        }
    }
    // Also the result when there is no widget: every rectangle is then empty and contains no
    // point.
    return -1;
}

QString ShownTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

}  // namespace ui
