// SPDX-License-Identifier: MIT
#include "icon_svg.h"

#include <QPainterPath>
#include <QString>

#include "icon_design.h"

namespace pictures {

namespace {

// Three decimals are far below a pixel at any useful size, and fixed so the file is stable.
QString number(qreal value) {
    // The fixed format always has a point, which stops the loop from eating the zeros of a whole
    // number: 100.000 becomes "100." and then 100.
    QString text = QString::number(value, 'f', 3);
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    // A tiny negative value such as -0.0004 is rounded to -0.000 and arrives here as -0.
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString point(qreal x, qreal y) { return number(x) + u' ' + number(y); }

// Writes the path's elements as absolute SVG commands in their stored order. Fills need no Z
// command, as SVG closes each subpath when filling it.
QString pathData(const QPainterPath& path) {
    QStringList commands;
    for (int index = 0; index < path.elementCount(); ++index) {
        const QPainterPath::Element element = path.elementAt(index);
        switch (element.type) {
            case QPainterPath::MoveToElement:
                commands << u'M' + point(element.x, element.y);
                break;
            case QPainterPath::LineToElement:
                commands << u'L' + point(element.x, element.y);
                break;
            case QPainterPath::CurveToElement: {
                // A cubic is stored as its first control point followed by two data elements.
                const QPainterPath::Element second = path.elementAt(index + 1);
                const QPainterPath::Element end = path.elementAt(index + 2);
                commands << u'C' + point(element.x, element.y) + u' ' + point(second.x, second.y) +
                                u' ' + point(end.x, end.y);
                // Together with the loop's own step this moves on by three elements, past the two
                // data elements just read.
                index += 2;
                break;
            }
            case QPainterPath::CurveToDataElement:
                break;
        }
    }
    return commands.join(u' ');
}

// HexRgb leaves out the alpha, so a colour comes out opaque: QColor(22, 58, 104) gives #163a68.
QString colour(const QColor& value) { return value.name(QColor::HexRgb); }

QString shapeElement(const IconShape& shape) {
    QString element = QStringLiteral("  <path d=\"") + pathData(shape.path) + u'"';
    if (shape.fill.isValid()) {
        element += QStringLiteral(" fill=\"") + colour(shape.fill) + u'"';
        // SVG fills by the nonzero rule unless told otherwise, while a QPainterPath starts out
        // with odd-even.
        if (shape.path.fillRule() == Qt::OddEvenFill) {
            element += QStringLiteral(" fill-rule=\"evenodd\"");
        }
    } else {
        // Without this, SVG would fill the shape in black.
        element += QStringLiteral(" fill=\"none\"");
    }
    if (shape.stroke.isValid()) {
        // SVG's defaults are butt caps and miter joins; the round ones match the pen of
        // renderIcon.
        element += QStringLiteral(" stroke=\"") + colour(shape.stroke) +
                   QStringLiteral("\" stroke-width=\"") + number(shape.strokeWidth) +
                   QStringLiteral("\" stroke-linecap=\"round\" stroke-linejoin=\"round\"");
    }
    return element + QStringLiteral("/>\n");
}

}  // namespace

// Shapes are written in list order because SVG paints later elements over earlier ones.
// smallestSize is not consulted, and the one arg call replaces all four %1 marks.
QByteArray iconSvg() {
    QString document = QStringLiteral(
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                           "viewBox=\"0 0 %1 %1\">\n"
                           "  <title>Swim Points</title>\n")
                           .arg(kIconCanvas);
    for (const IconShape& shape : iconShapes()) {
        document += shapeElement(shape);
    }
    document += QStringLiteral("</svg>\n");
    return document.toUtf8();
}

}  // namespace pictures
