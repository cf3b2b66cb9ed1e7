// SPDX-License-Identifier: MIT
#include "pop_up_direction.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace ui {
namespace {

// The application's style, drawing with the painter in the reading order of what it draws.
// Qt's styles lay a menu entry out in the entry's reading order but align its texts by the
// painter's, and a painter takes the application's; where the two differ, the texts land
// on the wrong side and the shortcuts are cut off.
class ReadingOrderStyle : public QProxyStyle {
public:
    ReadingOrderStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const PainterDirection inReadingOrder(*painter, option->direction);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const PainterDirection inReadingOrder(*painter, option->direction);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    // A painter's reading order for one drawing; the earlier one is given back after it.
    class PainterDirection {
    public:
        PainterDirection(QPainter& painter, Qt::LayoutDirection direction)
            : painter_(painter), before_(painter.layoutDirection()) {
            painter.setLayoutDirection(direction);
        }
        ~PainterDirection() { painter_.setLayoutDirection(before_); }
        PainterDirection(const PainterDirection&) = delete;
        PainterDirection& operator=(const PainterDirection&) = delete;

    private:
        QPainter& painter_;
        const Qt::LayoutDirection before_;
    };
};

// Watches every widget's polish, which comes before its first layout and show.
class PopUpDirection : public QObject {
public:
    explicit PopUpDirection(QWidget& window) : QObject(&window), window_(&window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PopUpDirection() override { delete style_; }
    PopUpDirection(const PopUpDirection&) = delete;
    PopUpDirection& operator=(const PopUpDirection&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Polish) {
            if (auto* menu = qobject_cast<QMenu*>(watched)) {
                follow(*menu);
            }
        }
        return false;
    }

private:
    void follow(QMenu& menu) {
        const QWidget* opener = menu.parentWidget();
        if (!menu.isWindow() || opener == nullptr || opener->window() != window_ ||
            menu.testAttribute(Qt::WA_SetLayoutDirection)) {
            return;  // not the window's, or a menu that chose its own reading order
        }
        menu.setLayoutDirection(window_->layoutDirection());
        if (style_ == nullptr) {
            style_ = new ReadingOrderStyle;
        }
        menu.setStyle(style_);
    }

    QPointer<QWidget> window_;
    QStyle* style_ = nullptr;  // outlives the menus, which are the window's controls' children
};

}  // namespace

void KeepPopUpsInDirectionOf(QWidget& window) { new PopUpDirection(window); }

}  // namespace ui
