// SPDX-License-Identifier: MIT
#include "spoken_notice.h"

#include <QAccessibleInterface>
#include <QWidget>
#include <QWindow>

namespace ui {
namespace {

// Presents a notice's text to assistive technology as a notification object that has no widget of
// its own. The notice creates and registers this interface when first asked for it, then keeps
// only its id. Each say() stores the text first and then sends a show event, and the interface
// reads the name back from the notice.
class NoticeAccessible : public QAccessibleInterface {
public:
    explicit NoticeAccessible(const SpokenNotice& notice, QWidget* owner)
        : notice_(notice), owner_(owner) {}

    bool isValid() const override { return !owner_.isNull(); }
    // With no QObject behind it, the interface is reached by its registered id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return owner_ && owner_->window() ? owner_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return owner_ ? QAccessible::queryAccessibleInterface(owner_.data()) : nullptr;
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? notice_.text() : QString();
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        // Shown while it has something to say; never focusable.
        state.invisible = notice_.text().isEmpty() || owner_.isNull() || !owner_->isVisible();
        return state;
    }

private:
    // A reference, not a copy, so the name follows each say(); the notice's destructor deletes
    // this interface before the reference could dangle.
    const SpokenNotice& notice_;
    // Becomes null when the widget is destroyed, after which isValid() is false and there is no
    // parent or window.
    QPointer<QWidget> owner_;
};

}  // namespace

SpokenNotice::SpokenNotice(QWidget* owner) : owner_(owner) {}

SpokenNotice::~SpokenNotice() {
    // Zero means accessible() was never called, so nothing was registered.
    if (id_ != 0) {
        QAccessible::deleteAccessibleInterface(id_);
    }
}

QAccessibleInterface* SpokenNotice::accessible() const {
    if (id_ == 0) {
        id_ = QAccessible::registerAccessibleInterface(new NoticeAccessible(*this, owner_));
    }
    return QAccessible::accessibleInterface(id_);
}

void SpokenNotice::say(const QString& text) {
    text_ = text;
    // The text is already stored, so an interface asked for later still gives it; an empty text
    // clears the name without an event.
    if (!QAccessible::isActive() || text.isEmpty()) {
        return;
    }
    QAccessibleEvent shown(accessible(), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

}  // namespace ui
