// SPDX-License-Identifier: MIT
#pragma once

// The main window, Form1 of class TForm1.
//
// point.ui holds the look: the 21 controls at fixed places (no layouts, so nothing moves
// when the window is resized and right-to-left reading never mirrors a place), their
// texts, fonts, colours, creation order and tab order. This class adds what the stored
// definition cannot say: pixel font heights, labels that size themselves to their text,
// the event list filled from the core's event table, the prompts of the two lists, names
// for screen readers, and the three handlers.
// The push buttons are auto-default in the stored definition: Return and keypad Enter
// press the one that has the focus, as Space does (outside a dialog Qt presses none).
//
// Each handler runs through ui::Dispatch, so an error it raises reaches the reporter the
// window was given and never unwinds through Qt.

#include <functional>
#include <memory>

#include <QWidget>

#include "ui/handler_dispatch.h"
#include "ui/spoken_notice.h"

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // decimalSeparator gives the separator in force at the moment of each calculation;
    // reportError is handed every error a handler raises, with this window.
    TForm1(std::function<char16_t()> decimalSeparator, ui::ErrorReporter reportError,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // What the window tells a screen reader where it happens (ui/spoken_notice.h): the
    // points after Calculate, the base time an event filled in.
    const ui::SpokenNotice& notice() const { return notice_; }

private:
    void Button1Click();
    void ComboBox1Select();
    void Button2Click();

    void applyDesignedFontHeights();
    void setUpLists();
    void connectHandlers();

    // The controls, under the names the design gives them (form_->Edit1, form_->Button1,
    // ...).
    std::unique_ptr<Ui::TForm1> form_;

    std::function<char16_t()> decimalSeparator_;
    ui::ErrorReporter reportError_;
    ui::SpokenNotice notice_{this};
};
