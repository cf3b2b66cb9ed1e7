// SPDX-License-Identifier: MIT
#include "repeated_key_batch.h"

#include <QString>

namespace ui {
namespace {

// Only the first character counts. Backspace carries a control character, not a printable one, so
// it is no typing.
bool TypesText(const QKeyEvent& press) {
    const QString text = press.text();
    return !text.isEmpty() && text.at(0).isPrint();
}

}  // namespace

bool RepeatedKeyBatch::Gathers(const QKeyEvent& press) {
    if (press.type() != QEvent::KeyPress || !press.isAutoRepeat()) {
        return false;
    }
    // Shift is not among these, so a held capital letter is still gathered.
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (press.modifiers().testAnyFlags(commands)) {
        return false;
    }
    return TypesText(press) || press.key() == Qt::Key_Backspace || press.key() == Qt::Key_Delete;
}

// An empty batch continues nothing, so a caller about to add must also ask empty().
bool RepeatedKeyBatch::continues(const QKeyEvent& press) const {
    return first_ != nullptr && press.key() == first_->key() &&
           press.modifiers() == first_->modifiers() && press.text() == first_->text();
}

void RepeatedKeyBatch::add(const QKeyEvent& press) {
    if (first_ == nullptr) {
        // A copy, since the event passed in need not outlive the call.
        first_.reset(press.clone());
    }
    ++count_;
}

std::unique_ptr<QKeyEvent> RepeatedKeyBatch::combinedTyping() const {
    if (first_ == nullptr || !TypesText(*first_)) {
        return nullptr;
    }
    // Three presses of "a" become one with text "aaa" and count 3. The count stops at 32767, but
    // the text still holds every press.
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, first_->key(), first_->modifiers(),
                                       first_->text().repeated(count_), true,
                                       static_cast<quint16>(qMin(count_, 0x7FFF)));
}

void RepeatedKeyBatch::clear() {
    first_.reset();
    count_ = 0;
}

}  // namespace ui
