// SPDX-License-Identifier: MIT
#pragma once

// Auto-repeated presses of a held key, gathered while the window is busy, to be applied as
// one edit.
//
// A held key repeats some 25 times a second. When one press costs the log longer than that
// (a paragraph of a million characters takes a good part of a second to lay out again),
// the presses queue up and the window stays busy long after the key is let go. The presses
// that arrive together are gathered here instead; the log applies them at once, with one
// layout: typed text as one insertion of all their characters, Backspace and Delete in one
// edit. No press is lost, and the characters come in the order they were typed.

#include <memory>

#include <QKeyEvent>

namespace ui {

class RepeatedKeyBatch {
public:
    // Whether `press` is a repeat this batch gathers: an auto-repeated press of a key that
    // types text, or of Backspace or Delete, without Ctrl, Alt or Meta.
    static bool Gathers(const QKeyEvent& press);

    bool empty() const { return first_ == nullptr; }
    // Whether `press` repeats the key of the presses gathered so far.
    bool continues(const QKeyEvent& press) const;
    // Adds `press`, which Gathers, to an empty batch or one it continues.
    void add(const QKeyEvent& press);

    // The gathered presses as one, for a key that types text: its text repeated once per
    // press; null for Backspace and Delete, which take pressCount presses of first().
    std::unique_ptr<QKeyEvent> combinedTyping() const;
    const QKeyEvent& first() const { return *first_; }
    int pressCount() const { return count_; }
    void clear();

private:
    std::unique_ptr<QKeyEvent> first_;
    int count_ = 0;
};

}  // namespace ui
