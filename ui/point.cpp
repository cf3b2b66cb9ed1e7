// SPDX-License-Identifier: MIT
#include "point.h"

#include <optional>
#include <string>
#include <utility>

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QTextDocument>
#include <QTextOption>

#include "scoring/calculation.h"
#include "scoring/event_table.h"
#include "scoring/log_file.h"
#include "scoring/results_log.h"
#include "ui/accessible_names.h"
#include "ui/handler_dispatch.h"
#include "ui/label_sizing.h"
#include "ui/results_log_box.h"
#include "ui/type_ahead_combo_box.h"
#include "ui_point.h"

namespace {

void SetFontPixelSize(QWidget& widget, int pixels) {
    QFont font = widget.font();
    font.setPixelSize(pixels);
    widget.setFont(font);
}

// The text of the chosen entry, never the free text typed into the list's edit part.
std::u16string ChosenEntryText(const QComboBox& list) {
    return list.currentIndex() < 0 ? std::u16string() : list.itemText(list.currentIndex()).toStdU16String();
}

}  // namespace

TForm1::TForm1(std::function<char16_t()> decimalSeparator, QWidget* parent)
    : QWidget(parent), decimalSeparator_(std::move(decimalSeparator)) {
    Ui::TForm1 form;
    form.setupUi(this);
    Image1 = form.Image1;
    Image2 = form.Image2;
    Edit1 = form.Edit1;
    Edit2 = form.Edit2;
    Button1 = form.Button1;
    Edit3 = form.Edit3;
    Edit4 = form.Edit4;
    Edit5 = form.Edit5;
    Edit6 = form.Edit6;
    Label1 = form.Label1;
    Label2 = form.Label2;
    Label3 = form.Label3;
    Label4 = form.Label4;
    ComboBox1 = form.ComboBox1;
    ComboBox2 = form.ComboBox2;
    Memo1 = form.Memo1;
    Label5 = form.Label5;
    Label6 = form.Label6;
    Label7 = form.Label7;
    Label8 = form.Label8;
    Button2 = form.Button2;

    // The system colour of a button's light 3-D edge; the controls keep their own colours.
    setBackgroundRole(QPalette::Light);

    applyDesignedFontHeights();
    for (QLabel* label : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8}) {
        ui::FitLabelToText(*label);
    }
    setUpResultsLog();
    setUpLists();
    ui::NameControlsForScreenReaders(form);
    connectHandlers();
}

// The stored definition can only hold whole point sizes; the designed heights are pixels.
void TForm1::applyDesignedFontHeights() {
    SetFontPixelSize(*this, 12);  // inherited by every control without a height of its own
    SetFontPixelSize(*Label1, 24);
    SetFontPixelSize(*Label8, 13);
}

void TForm1::setUpResultsLog() {
    // A plain text edit lays out each paragraph by its first strong letter and aligns it
    // left; the log reads right to left and right-aligned as a whole instead.
    QTextOption option = Memo1->document()->defaultTextOption();
    option.setTextDirection(Qt::RightToLeft);
    option.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->document()->setDefaultTextOption(option);
}

void TForm1::setUpLists() {
    // The event list offers exactly the labels the choice rule looks up.
    for (const scoring::TEventEntry& event : scoring::EventTable) {
        ComboBox1->addItem(QString::fromStdU16String(event.label));
    }
    for (ui::TypeAheadComboBox* list : {ComboBox1, ComboBox2}) {
        list->lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        list->showPrompt();
    }
}

void TForm1::connectHandlers() {
    connect(Button1, &QPushButton::clicked, this, [this] { ui::Dispatch([this] { Button1Click(); }); });
    connect(ComboBox1, &ui::TypeAheadComboBox::entryChosen, this,
            [this] { ui::Dispatch([this] { ComboBox1Select(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { ui::Dispatch([this] { Button2Click(); }); });
}

// Calculate. A failed calculation throws before anything on screen has changed.
void TForm1::Button1Click() {
    const scoring::TCalculationFields fields{
        .baseHundredths = Edit1->text().toStdU16String(),
        .baseSeconds = Edit2->text().toStdU16String(),
        .baseMinutes = Edit3->text().toStdU16String(),
        .swimHundredths = Edit6->text().toStdU16String(),
        .swimSeconds = Edit5->text().toStdU16String(),
        .swimMinutes = Edit4->text().toStdU16String(),
    };
    const std::u16string points = scoring::CalculatePointsText(fields, decimalSeparator_());

    Label1->setText(QString::fromStdU16String(points));
    ui::FitLabelToText(*Label1);
    ui::NamePointsLabel(*Label1);
    const std::u16string line = scoring::ResultLine(Label1->text().toStdU16String(),
                                                    ChosenEntryText(*ComboBox1),
                                                    ChosenEntryText(*ComboBox2));
    ui::AppendResultLine(*Memo1, line);
}

// An entry of the event list was chosen: its base time goes into the base-time fields.
void TForm1::ComboBox1Select() {
    const std::optional<scoring::TEventEntry> event =
        scoring::FindEvent(ChosenEntryText(*ComboBox1));
    if (!event) {
        return;
    }
    Edit1->setText(QString::fromStdU16String(event->hundredthsText));
    Edit2->setText(QString::fromStdU16String(event->secondsText));
    Edit3->setText(QString::fromStdU16String(event->minutesText));
}

// Save. The log and every control stay as they are, whether the file is written or not.
void TForm1::Button2Click() { scoring::SaveLog(ui::ResultsLogText(*Memo1)); }
