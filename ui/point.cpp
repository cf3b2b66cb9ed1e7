// SPDX-License-Identifier: MIT
#include "point.h"

#include <optional>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringView>

#include "logfile/log_file.h"
#include "scoring/calculation.h"
#include "scoring/event_table.h"
#include "scoring/results_log.h"
#include "ui/accessible_interfaces.h"
#include "ui/accessible_names.h"
#include "ui/handler_dispatch.h"
#include "ui/label_sizing.h"
#include "ui/points_label.h"
#include "ui/pop_up_direction.h"
#include "ui/results_log_edit.h"
#include "ui/time_fields.h"
#include "ui/type_ahead_combo_box.h"
#include "ui/whole_pixel_frames.h"
#include "ui_point.h"

namespace {

void SetFontPixelSize(QWidget& widget, int pixels) {
    QFont font = widget.font();
    font.setPixelSize(pixels);
    widget.setFont(font);
}

// The text of the chosen entry, never the free text typed into the list's edit part.
std::u16string ChosenEntryText(const QComboBox& list) {
    return list.currentIndex() < 0 ? std::u16string()
                                   : list.itemText(list.currentIndex()).toStdU16String();
}

// `text` as the core reads it, without a copy of what may be a long log.
std::u16string_view CoreText(const QString& text) {
    return {QStringView(text).utf16(), static_cast<std::size_t>(text.size())};
}

}  // namespace

TForm1::TForm1(std::function<char16_t()> decimalSeparator, ui::ErrorReporter reportError,
               QWidget* parent)
    : QWidget(parent),
      form_(std::make_unique<Ui::TForm1>()),
      decimalSeparator_(std::move(decimalSeparator)),
      reportError_(std::move(reportError)) {
    // Before any control exists, so that screen readers meet each with its own interface.
    ui::InstallAccessibleInterfaces();
    form_->setupUi(this);

    // The system colour of a button's light 3-D edge; the controls keep their own colours.
    setBackgroundRole(QPalette::Light);

    applyDesignedFontHeights();
    for (QLabel* label :
         {static_cast<QLabel*>(form_->Label1), form_->Label2, form_->Label3, form_->Label4,
          form_->Label5, form_->Label6, form_->Label7, form_->Label8}) {
        ui::FitLabelToText(*label);
    }
    setUpLists();
    ui::NameControlsForScreenReaders(*form_);
    connectHandlers();
    ui::KeepPopUpsInDirectionOf(*this);
    ui::DrawFramesOnWholePixels(*this);
}

TForm1::~TForm1() = default;

// The stored definition can only hold whole point sizes; the designed heights are pixels.
void TForm1::applyDesignedFontHeights() {
    SetFontPixelSize(*this, 12);  // inherited by every control without a height of its own
    SetFontPixelSize(*form_->Label1, 24);
    SetFontPixelSize(*form_->Label8, 13);
}

void TForm1::setUpLists() {
    // The event list offers exactly the labels the choice rule looks up.
    for (const scoring::TEventEntry& event : scoring::EventTable) {
        form_->ComboBox1->addItem(QString::fromStdU16String(event.label));
    }
    for (ui::TypeAheadComboBox* list : {form_->ComboBox1, form_->ComboBox2}) {
        list->lineEdit()->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        list->showPrompt();
    }
}

void TForm1::connectHandlers() {
    connect(form_->Button1, &QPushButton::clicked, this,
            [this] { ui::Dispatch([this] { Button1Click(); }, reportError_, *this); });
    connect(form_->ComboBox1, &ui::TypeAheadComboBox::entryChosen, this,
            [this] { ui::Dispatch([this] { ComboBox1Select(); }, reportError_, *this); });
    connect(form_->Button2, &QPushButton::clicked, this,
            [this] { ui::Dispatch([this] { Button2Click(); }, reportError_, *this); });
}

// Calculate. A failed calculation throws before anything on screen has changed.
void TForm1::Button1Click() {
    const std::u16string points =
        scoring::CalculatePointsText(ui::TimeTexts(*form_), decimalSeparator_());

    form_->Label1->showPoints(QString::fromStdU16String(points));
    const std::u16string line =
        scoring::ResultLine(form_->Label1->text().toStdU16String(),
                            ChosenEntryText(*form_->ComboBox1), ChosenEntryText(*form_->ComboBox2));
    form_->Memo1->appendResultLine(line);
    ui::DescribeCalculateWithItsPoints(*form_);
    notice_.say(ui::PointsSaid(*form_));
}

// An entry of the event list was chosen: its base time goes into the base-time fields.
void TForm1::ComboBox1Select() {
    const std::optional<scoring::TEventEntry> event =
        scoring::FindEvent(ChosenEntryText(*form_->ComboBox1));
    if (!event) {
        return;
    }
    using ui::Time;
    using ui::TimePart;
    ui::TimeField(*form_, Time::kBase, TimePart::kHundredths)
        .setText(QString::fromStdU16String(event->hundredthsText));
    ui::TimeField(*form_, Time::kBase, TimePart::kSeconds)
        .setText(QString::fromStdU16String(event->secondsText));
    ui::TimeField(*form_, Time::kBase, TimePart::kMinutes)
        .setText(QString::fromStdU16String(event->minutesText));
    notice_.say(ui::BaseTimeSaid(*form_));
}

// Save. The log and every control stay as they are, whether the file is written or not.
void TForm1::Button2Click() {
    const QString log = form_->Memo1->logText();
    logfile::SaveLog(CoreText(log));
}
