// SPDX-License-Identifier: MIT
#include "reference_table.h"

#include <array>

#include <QLinearGradient>
#include <QPainter>

#include "fonts.h"
#include "text_drawing.h"

namespace pictures {

namespace {

// Paints a fixed-size table picture from constant texts, with each position derived from a few
// grid measures. Row 0 of the grid holds the headings and rows 1 to 4 the strokes; strokeCell and
// ageCell turn row and column into rectangles that fills, lines and texts share.
// drawReferenceTable runs the painting steps over one painter in a fixed order: fills first, then
// lines, then text, so that nothing is covered by a later fill. Each step sets the pen it needs,
// as the painter keeps the last one.
constexpr QSize kTableSize(581, 225);

const QString kTitle = QStringLiteral(
    "جدول زمان‌های مبنای مسابقات قهرمانی مسترز (50 متر)");
const QString kCornerHeading = QStringLiteral("رشته / رده سنی");
const QString kNotGiven = QStringLiteral("—");
const QString kNotGivenNote = QStringLiteral("ثبت نشده");

// Both texts are drawn as they stand; the time is never parsed or calculated with.
struct StrokeRow {
    QString stroke;
    QString baseTime18To25;  // minutes:seconds.hundredths, as in the event table
};

// The rows and times of the program's event table, in its order.
const std::array<StrokeRow, 4> kRows{{
    {QStringLiteral("کرال سینه"), QStringLiteral("00:20.30")},
    {QStringLiteral("کرال پشت"), QStringLiteral("00:22.61")},
    {QStringLiteral("قورباغه"), QStringLiteral("00:25.25")},
    {QStringLiteral("پروانه"), QStringLiteral("00:21.80")},
}};

// The number of groups also appears as the plain 5 in kGridLeft, so a new group needs a change
// there and room in the width.
const std::array<QString, 5> kAgeGroups{
    QStringLiteral("18 تا 25"), QStringLiteral("25 تا 29"), QStringLiteral("30 تا 34"),
    QStringLiteral("35 تا 39"), QStringLiteral("40 تا 44"),
};

// Grid geometry. The table reads right to left: the stroke column is at the right edge
// and the age groups follow leftwards, youngest first.
constexpr int kMargin = 10;
constexpr int kTitleHeight = 40;
// Leaves a gap of 8 pixels between the title band and the grid.
constexpr int kGridTop = kTitleHeight + 8;
constexpr int kRowHeight = 29;
constexpr int kStrokeColumnWidth = 131;
constexpr int kAgeColumnWidth = 86;
constexpr int kGridRight = kTableSize.width() - kMargin;
// 571 - 131 - 5 × 86 = 10, so the columns fill the width exactly and the left margin equals
// kMargin. A change to one column width must be balanced by another to keep that.
constexpr int kGridLeft = kGridRight - kStrokeColumnWidth - 5 * kAgeColumnWidth;
// Five rows are the heading row and the four strokes: 48 + 5 × 29 = 193, which leaves 32 pixels
// below for the note.
constexpr int kGridBottom = kGridTop + 5 * kRowHeight;

constexpr QColor kNavy(16, 58, 110);
constexpr QColor kGridLine(170, 190, 215);
constexpr QColor kHeaderFill(222, 234, 248);
constexpr QColor kGivenColumnFill(236, 246, 255);
constexpr QColor kStripeFill(247, 249, 252);
constexpr QColor kText(25, 35, 50);
constexpr QColor kMuted(120, 130, 145);

QRectF strokeCell(int row) {
    return QRectF(kGridRight - kStrokeColumnWidth, kGridTop + row * kRowHeight, kStrokeColumnWidth,
                  kRowHeight);
}

// Column 0 touches the stroke column and higher columns lie further left: column 0 spans x 354 to
// 440, column 4 spans 10 to 96 and so ends at kGridLeft.
QRectF ageCell(int row, int column) {
    const int right = kGridRight - kStrokeColumnWidth - column * kAgeColumnWidth;
    return QRectF(right - kAgeColumnWidth, kGridTop + row * kRowHeight, kAgeColumnWidth,
                  kRowHeight);
}

// The band runs across the full picture width, while the text keeps kMargin free at both sides.
void paintTitle(QPainter& painter) {
    QLinearGradient band(0, 0, 0, kTitleHeight);
    band.setColorAt(0.0, QColor(22, 78, 145));
    band.setColorAt(1.0, kNavy);
    painter.fillRect(QRectF(0, 0, kTableSize.width(), kTitleHeight), band);

    painter.setPen(Qt::white);
    drawLine(painter, exactFont(kPersianSans, 17, QFont::Bold),
             QRectF(kMargin, 0, kTableSize.width() - 2 * kMargin, kTitleHeight), kTitle,
             Qt::RightToLeft, Qt::AlignRight | Qt::AlignVCenter);
}

// Later fills cover earlier ones: the stripes of rows 2 and 4 run the whole grid width, and the
// first age column is then painted over them in its own colour.
void paintCellFills(QPainter& painter) {
    for (int row = 1; row <= static_cast<int>(kRows.size()); ++row) {
        if (row % 2 == 0) {
            painter.fillRect(
                QRectF(kGridLeft, kGridTop + row * kRowHeight, kGridRight - kGridLeft, kRowHeight),
                kStripeFill);
        }
    }
    // The one age group with times stands out from the ones without.
    painter.fillRect(ageCell(1, 0).united(ageCell(static_cast<int>(kRows.size()), 0)),
                     kGivenColumnFill);
    painter.fillRect(QRectF(kGridLeft, kGridTop, kGridRight - kGridLeft, kRowHeight), kHeaderFill);
}

void paintGridLines(QPainter& painter) {
    painter.setPen(QPen(kGridLine, 1));
    painter.setBrush(Qt::NoBrush);
    // Half-pixel offsets put each one-pixel line on a single pixel row or column.
    for (int row = 1; row <= static_cast<int>(kRows.size()); ++row) {
        const qreal y = kGridTop + row * kRowHeight + 0.5;
        painter.drawLine(QPointF(kGridLeft, y), QPointF(kGridRight, y));
    }
    for (int column = 0; column < static_cast<int>(kAgeGroups.size()); ++column) {
        // Right edges only: column 0 gives the line between strokes and ages at x 440.5, and the
        // left edge of the last column is left to the outer frame.
        const qreal x = ageCell(0, column).right() + 0.5;
        painter.drawLine(QPointF(x, kGridTop), QPointF(x, kGridBottom));
    }
    // The darker lines come last, so they cover the ends of the light ones and the light line
    // already drawn under the headings at y 77.5.
    painter.setPen(QPen(kNavy, 1.5));
    painter.drawRect(QRectF(kGridLeft + 0.5, kGridTop + 0.5, kGridRight - kGridLeft - 1,
                            kGridBottom - kGridTop - 1));
    painter.drawLine(QPointF(kGridLeft, kGridTop + kRowHeight + 0.5),
                     QPointF(kGridRight, kGridTop + kRowHeight + 0.5));
}

// Headings use row 0 of the same cell functions as the data. Laid out right to left, an age range
// has its lower number at the right.
void paintHeadings(QPainter& painter) {
    const QFont heading = exactFont(kPersianSans, 13, QFont::Bold);
    painter.setPen(kNavy);
    drawLine(painter, heading, strokeCell(0), kCornerHeading, Qt::RightToLeft, Qt::AlignCenter);
    for (int column = 0; column < static_cast<int>(kAgeGroups.size()); ++column) {
        drawLine(painter, heading, ageCell(0, column), kAgeGroups[column], Qt::RightToLeft,
                 Qt::AlignCenter);
    }
}

void paintRows(QPainter& painter) {
    const QFont strokeFont = exactFont(kPersianSans, 14, QFont::Bold);
    const QFont cellFont = exactFont(kPersianSans, 14, QFont::Normal);

    for (int index = 0; index < static_cast<int>(kRows.size()); ++index) {
        // Grid row 0 is taken by the headings, so kRows[0] goes to row 1.
        const int row = index + 1;
        painter.setPen(kText);
        drawLine(painter, strokeFont, strokeCell(row), kRows[index].stroke, Qt::RightToLeft,
                 Qt::AlignCenter);
        // Times are laid out left to right, minutes first, although the table itself reads right
        // to left.
        drawLine(painter, cellFont, ageCell(row, 0), kRows[index].baseTime18To25, Qt::LeftToRight,
                 Qt::AlignCenter);

        // The pen turns muted for the dashes of this row and goes back to kText at the start of
        // the next.
        painter.setPen(kMuted);
        for (int column = 1; column < static_cast<int>(kAgeGroups.size()); ++column) {
            drawLine(painter, cellFont, ageCell(row, column), kNotGiven, Qt::LeftToRight,
                     Qt::AlignCenter);
        }
    }
}

void paintNotes(QPainter& painter) {
    const QFont note = exactFont(kPersianSans, 12, QFont::Normal);
    // The box spans y 197 to 221 and so stays clear of the picture's frame, which begins at y 223.
    const QRectF line(kGridLeft, kGridBottom + 4, kGridRight - kGridLeft,
                      kTableSize.height() - kGridBottom - 8);
    painter.setPen(kMuted);
    drawLine(painter, note, line, kNotGiven + QStringLiteral(" : ") + kNotGivenNote,
             Qt::RightToLeft, Qt::AlignRight | Qt::AlignVCenter);
}

}  // namespace

// The order of the calls matters, as each step paints over the ones before. An exception from
// drawLine, thrown when a font lacks a glyph, passes through to the caller and no image is
// returned.
QImage drawReferenceTable() {
    QImage image(kTableSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the steps below leave the margins unpainted.
    image.fill(QColor(255, 255, 255));

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    paintTitle(painter);
    paintCellFills(painter);
    paintGridLines(painter);
    paintHeadings(painter);
    paintRows(painter);
    paintNotes(painter);

    // A frame round the whole picture, so that the thumbnail has an edge on the banner.
    painter.setPen(QPen(kNavy, 2));
    painter.setBrush(Qt::NoBrush);
    // A pen 2 wide centred on coordinate 1 covers 0 to 2, so the frame fills exactly the two
    // outermost pixels on each side.
    painter.drawRect(QRectF(1, 1, kTableSize.width() - 2, kTableSize.height() - 2));
    return image;
}

}  // namespace pictures
