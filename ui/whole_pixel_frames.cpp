// SPDX-License-Identifier: MIT
#include "whole_pixel_frames.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTransform>
#include <QWidget>

namespace ui {
namespace {

// Where the rows (or the columns) of an image `drawn` long go in a place `kept` long: in
// order, the middle one twice or left out where the lengths differ by one.
struct Span {
    int from = 0;
    int to = 0;
    int length = 0;
};
using Spans = std::array<Span, 2>;

Spans SpansOf(int drawn, int kept) {
    const int middle = drawn / 2;
    if (kept > drawn) {
        return {Span{0, 0, middle + 1}, Span{middle, middle + 1, drawn - middle}};
    }
    if (kept < drawn) {
        return {Span{0, 0, middle}, Span{middle + 1, middle, drawn - middle - 1}};
    }
    return {Span{0, 0, drawn}, Span{}};
}

// `drawn` laid onto `size`, which is at most a pixel longer or shorter each way.
QImage Fitted(const QImage& drawn, QSize size) {
    if (drawn.size() == size) {
        return drawn;
    }
    QImage fitted(size, drawn.format());
    fitted.fill(Qt::transparent);
    QPainter onFitted(&fitted);
    onFitted.setCompositionMode(QPainter::CompositionMode_Source);
    for (const Span& rows : SpansOf(drawn.height(), size.height())) {
        for (const Span& columns : SpansOf(drawn.width(), size.width())) {
            if (rows.length > 0 && columns.length > 0) {
                onFitted.drawImage(QPoint(columns.to, rows.to), drawn,
                                   QRect(columns.from, rows.from, columns.length, rows.length));
            }
        }
    }
    return fitted;
}

// A copy of `option`, of its own type, at `rect`.
template <typename Option>
Option Placed(const QStyleOption& option, const QRect& rect) {
    Option placed(*qstyleoption_cast<const Option*>(&option));
    placed.rect = rect;
    return placed;
}

class WholePixelFrameStyle : public QProxyStyle {
public:
    WholePixelFrameStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    // A field's panel and frame, drawn in device pixels.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
        if (element != PE_PanelLineEdit || frame == nullptr || frame->lineWidth <= 0 ||
            !drawInDevicePixels(*option, *painter, [&](QPainter& onto, const QRect& rect) {
                const auto placed = Placed<QStyleOptionFrame>(*option, rect);
                QProxyStyle::drawPrimitive(element, &placed, &onto, nullptr);
            })) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
    }

    // The log's frame and a button's face and edges, drawn in device pixels.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        bool drawn = false;
        if (element == CE_ShapedFrame &&
            qstyleoption_cast<const QStyleOptionFrame*>(option) != nullptr) {
            drawn = drawInDevicePixels(*option, *painter, [&](QPainter& onto, const QRect& rect) {
                const auto placed = Placed<QStyleOptionFrame>(*option, rect);
                QProxyStyle::drawControl(element, &placed, &onto, nullptr);
            });
        } else if (element == CE_PushButtonBevel &&
                   qstyleoption_cast<const QStyleOptionButton*>(option) != nullptr) {
            drawn = drawInDevicePixels(*option, *painter, [&](QPainter& onto, const QRect& rect) {
                const auto placed = Placed<QStyleOptionButton>(*option, rect);
                QProxyStyle::drawControl(element, &placed, &onto, nullptr);
            });
        }
        if (!drawn) {
            QProxyStyle::drawControl(element, option, painter, widget);
        }
    }

    // A list's frame and arrow button: its arrow keeps its size in design pixels.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        if (control != CC_ComboBox || !drawScaledAndFitted(*option, *painter, [&](QPainter& onto) {
                QProxyStyle::drawComplexControl(control, option, &onto, widget);
            })) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
        }
    }

private:
    // Where the style's own drawing would do: false, and nothing is drawn.
    // Else the device pixels that `option`'s place spans, rounded by the corners as Qt
    // rounds the place it paints a control in, and the painter's transform to them.
    bool devicePlace(const QStyleOption& option, const QPainter& painter, QRect& place,
                     QTransform& toDevice) const {
        toDevice = painter.deviceTransform();
        const qreal scale = painter.device()->devicePixelRatio();
        if (drawingImage_ || option.rect.isEmpty() || toDevice.type() > QTransform::TxScale ||
            !qFuzzyCompare(toDevice.m11(), scale) || !qFuzzyCompare(toDevice.m22(), scale) ||
            std::abs(scale - std::round(scale)) < 1e-6) {
            return false;  // at a whole scale every place is whole
        }
        const QRectF exact(toDevice.map(QPointF(option.rect.topLeft())),
                           QSizeF(option.rect.size()) * scale);
        place = QRect::span(exact.topLeft().toPoint(), exact.bottomRight().toPoint())
                    .adjusted(0, 0, -1, -1);
        return !place.isEmpty();
    }

    // Draws `image` onto `place` (device pixels) through `painter`.
    static void Lay(QPainter& painter, const QTransform& toDevice, const QImage& image,
                    const QRect& place) {
        painter.save();
        // The world transform that undoes the window's offset and the scale.
        painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
        painter.drawImage(place.topLeft(), Fitted(image, place.size()));
        painter.restore();
    }

    // Draws through `draw` at the device scale, in a place of the control's own device
    // size: the theme parts and panels are drawn at the size they are given when no widget
    // gives them its scale. False where the style's own drawing would do.
    bool drawInDevicePixels(const QStyleOption& option, QPainter& painter,
                            const std::function<void(QPainter&, const QRect&)>& draw) const {
        QRect place;
        QTransform toDevice;
        if (!devicePlace(option, painter, place, toDevice)) {
            return false;
        }
        QImage image(place.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter onImage(&image);
            const Drawing drawing(*this, onImage, painter);
            draw(onImage, QRect(QPoint(0, 0), place.size()));
        }
        Lay(painter, toDevice, image, place);
        return true;
    }

    // Draws through `draw` as it is, at the scale, into an image of the size the style
    // rounds the control's place to, then lays that onto the control's device pixels.
    bool drawScaledAndFitted(const QStyleOption& option, QPainter& painter,
                             const std::function<void(QPainter&)>& draw) const {
        QRect place;
        QTransform toDevice;
        if (!devicePlace(option, painter, place, toDevice)) {
            return false;
        }
        const qreal scale = painter.device()->devicePixelRatio();
        const QSize drawn = (QSizeF(option.rect.size()) * scale).toSize();
        if (std::abs(drawn.width() - place.width()) > 1 ||
            std::abs(drawn.height() - place.height()) > 1) {
            return false;
        }
        QImage image(drawn, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        {
            QPainter onImage(&image);
            const Drawing drawing(*this, onImage, painter);
            onImage.translate(-QPointF(option.rect.topLeft()));
            draw(onImage);
        }
        image.setDevicePixelRatio(1);
        Lay(painter, toDevice, image, place);
        return true;
    }

    // While a frame is drawn into an image: the painter set as the control's, and what the
    // style draws within it drawn as the style draws it.
    class Drawing {
    public:
        Drawing(const WholePixelFrameStyle& style, QPainter& onImage, const QPainter& painter)
            : style_(style) {
            onImage.setRenderHints(painter.renderHints());
            onImage.setLayoutDirection(painter.layoutDirection());
            onImage.setFont(painter.font());
            style_.drawingImage_ = true;
        }
        ~Drawing() { style_.drawingImage_ = false; }
        Drawing(const Drawing&) = delete;
        Drawing& operator=(const Drawing&) = delete;

    private:
        const WholePixelFrameStyle& style_;
    };

    mutable bool drawingImage_ = false;
};

// The Windows styles round a frame's place and size to device pixels of their own; Fusion
// draws its frames at their exact places, smoothed, and they fill the control's pixels.
bool RoundsFrames(const QStyle& style) {
    return style.name().compare(u"windows", Qt::CaseInsensitive) == 0 ||
           style.name().compare(u"windowsvista", Qt::CaseInsensitive) == 0;
}

}  // namespace

void DrawFramesOnWholePixels(QWidget& window) {
    if (!RoundsFrames(*QApplication::style())) {
        return;
    }
    // A child of the window made after its controls, so it is destroyed after them.
    auto* style = new WholePixelFrameStyle;
    style->setParent(&window);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isWindow() && (qobject_cast<QLineEdit*>(control) != nullptr ||
                                     qobject_cast<QComboBox*>(control) != nullptr ||
                                     qobject_cast<QAbstractButton*>(control) != nullptr ||
                                     qobject_cast<QAbstractScrollArea*>(control) != nullptr)) {
            control->setStyle(style);
        }
    }
}

}  // namespace ui
