// SPDX-License-Identifier: MIT
#pragma once

// The main window, Form1 of class TForm1.
//
// point.ui holds the look: the 21 controls at fixed places (no layouts, so nothing moves
// when the window is resized and right-to-left reading never mirrors a place), their
// texts, fonts, colours, creation order and tab order. This class adds what the stored
// definition cannot say: pixel font heights, labels that size themselves to their text,
// the event list filled from the core's event table, the prompts of the two lists, the
// reading order of the results log, names for screen readers, and the three handlers.
// The push buttons are auto-default in the stored definition: Return and keypad Enter
// press the one that has the focus, as Space does (outside a dialog Qt presses none).
//
// Each handler runs through ui::Dispatch, so an error it raises reaches the reporter the
// application installed and never unwinds through Qt.

#include <functional>

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class TypeAheadComboBox;
}

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // decimalSeparator gives the separator in force at the moment of each calculation.
    explicit TForm1(std::function<char16_t()> decimalSeparator, QWidget* parent = nullptr);

private:
    void Button1Click();
    void ComboBox1Select();
    void Button2Click();

    void applyDesignedFontHeights();
    void setUpResultsLog();
    void setUpLists();
    void connectHandlers();

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    ui::TypeAheadComboBox* ComboBox1 = nullptr;
    ui::TypeAheadComboBox* ComboBox2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QPushButton* Button2 = nullptr;

    std::function<char16_t()> decimalSeparator_;
};
