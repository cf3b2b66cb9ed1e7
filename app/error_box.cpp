// SPDX-License-Identifier: MIT
#include "error_box.h"

#include <algorithm>
#include <utility>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextOption>
#include <QtMath>

#include "ui/once_per_process.h"

namespace app {
namespace {

// The width of the widest line of the text when nothing is wrapped.
qreal NaturalWidth(const QString& text, const QFont& font) {
    QTextOption unwrapped;
    unwrapped.setWrapMode(QTextOption::NoWrap);
    qreal widest = 0;
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(unwrapped);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        widest = std::max(widest, line.naturalTextWidth());
    }
    return widest;
}

// The row that holds OK hands its focus on to OK (its focus proxy), and so Qt's interface
// says it is focused whenever OK is; a screen reader would meet two focused objects.
class ButtonRowInterface : public QAccessibleWidget {
public:
    explicit ButtonRowInterface(QWidget* row) : QAccessibleWidget(row, QAccessible::Pane) {}

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focused = false;
        return state;
    }
};

// For screen readers the box is an alert (Qt's own: a dialog) named by its title, as a
// screen reader's title command reads it, and described by its message, which it speaks
// as the alert's text; with one focused object in it, OK.
QAccessibleInterface* AlertInterface(const QString& /*className*/, QObject* object) {
    if (auto* box = qobject_cast<ErrorBox*>(object)) {
        return new QAccessibleWidget(box, QAccessible::AlertMessage);
    }
    if (auto* row = qobject_cast<QDialogButtonBox*>(object);
        row != nullptr && qobject_cast<ErrorBox*>(row->parentWidget()) != nullptr) {
        return new ButtonRowInterface(row);
    }
    return nullptr;
}

void InstallAlertInterface() {
    ui::OncePerProcess([] { QAccessible::installFactory(AlertInterface); });
}

}  // namespace

ErrorBox::ErrorBox(const QString& title, QString message, QWidget* owner)
    : QDialog(owner), message_(std::move(message)) {
    InstallAlertInterface();
    setWindowTitle(title);
    setAccessibleName(title);
    setAccessibleDescription(message_);
    // The owner may read right to left; the box reads left to right, as its English
    // messages do, whatever the quoted field text holds.
    setLayoutDirection(Qt::LeftToRight);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ErrorIcon"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                        .pixmap(QSize(iconSize, iconSize), devicePixelRatio()));

    view_ = new QTextEdit(this);
    view_->setObjectName(QStringLiteral("ErrorText"));
    view_->setReadOnly(true);
    view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view_->setFocusPolicy(Qt::ClickFocus);  // Tab and the first focus go to OK
    view_->setFrameShape(QFrame::NoFrame);
    view_->viewport()->setAutoFillBackground(false);  // drawn on the box's own background
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setAcceptRichText(false);
    QTextDocument* document = view_->document();
    document->setDocumentMargin(0);
    QTextOption option = document->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    view_->setPlainText(message_);
    view_->setAccessibleName(message_);  // as a message box's label is named by its text

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    grid->addWidget(view_, 0, 1);
    grid->addWidget(buttons, 1, 0, 1, 2);
    sizeMessageView();
    ok_->setFocus(Qt::OtherFocusReason);
}

void ErrorBox::sizeMessageView() {
    const QScreen* screen =
        parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QSize available =
        screen != nullptr ? screen->availableGeometry().size() : QSize(800, 600);
    // The width at which Qt's own message boxes start to wrap.
    const int widest = std::min(available.width() / 2, 500);
    const int tallest = available.height() / 2;

    const int textWidth =
        std::min(qCeil(NaturalWidth(message_, view_->document()->defaultFont())), widest);
    view_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    view_->setLineWrapColumnOrWidth(textWidth);
    QTextDocument* document = view_->document();
    document->setTextWidth(textWidth);
    const int textHeight = qCeil(document->size().height());
    if (textHeight <= tallest) {
        view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view_->setFixedSize(textWidth, textHeight);
    } else {
        view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        const int scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
        view_->setFixedSize(textWidth + scrollBarWidth, tallest);
    }
}

void ErrorBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Screen readers announce an alert, as they do for Qt's own message boxes.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

}  // namespace app
