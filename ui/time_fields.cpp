// SPDX-License-Identifier: MIT
#include "time_fields.h"

#include <array>
#include <stdexcept>
#include <string>

#include <QLabel>
#include <QLineEdit>

#include "ui_point.h"

namespace ui {
namespace {

// Ties each pair of time and part to its edit field and unit label through one table of member
// pointers. TimeField() and UnitLabel() look up the row and apply its pointer to the form they are
// given, and TimeTexts() reads all six fields that way. The form's widgets must already exist,
// because the pointers are dereferenced unchecked.
struct TimeFieldPlace {
    Time time;
    TimePart part;
    QLineEdit* Ui::TForm1::*field;
    QLabel* Ui::TForm1::*unitLabel;
};

// Each row reads right to left: hundredths, seconds, minutes.
// clang-format off
constexpr std::array<TimeFieldPlace, 6> kTimeFieldPlaces = {{
    {Time::kBase, TimePart::kHundredths, &Ui::TForm1::Edit1, &Ui::TForm1::Label2},
    {Time::kBase, TimePart::kSeconds,    &Ui::TForm1::Edit2, &Ui::TForm1::Label3},
    {Time::kBase, TimePart::kMinutes,    &Ui::TForm1::Edit3, &Ui::TForm1::Label4},
    {Time::kSwim, TimePart::kHundredths, &Ui::TForm1::Edit6, &Ui::TForm1::Label5},
    {Time::kSwim, TimePart::kSeconds,    &Ui::TForm1::Edit5, &Ui::TForm1::Label6},
    {Time::kSwim, TimePart::kMinutes,    &Ui::TForm1::Edit4, &Ui::TForm1::Label7},
}};
// clang-format on

const TimeFieldPlace& PlaceOf(Time time, TimePart part) {
    // Swim with hundredths matches the fourth row, so it gives Edit6 and Label5; the swim fields'
    // numbers fall where the base fields' rise.
    for (const TimeFieldPlace& place : kTimeFieldPlaces) {
        if (place.time == time && place.part == part) {
            return place;
        }
    }
    // The rows cover all two times by three parts, so only a value outside the enumerators, or a
    // row removed from the table, gets here.
    throw std::logic_error("the window has no such time field");
}

}  // namespace

QLineEdit& TimeField(const Ui::TForm1& form, Time time, TimePart part) {
    // The const form fixes which widget is pointed to, not the widget itself, so callers may
    // change the field.
    return *(form.*PlaceOf(time, part).field);
}

QLabel& UnitLabel(const Ui::TForm1& form, Time time, TimePart part) {
    return *(form.*PlaceOf(time, part).unitLabel);
}

scoring::TTimeTexts TimeTexts(const Ui::TForm1& form) {
    const auto text = [&form](Time time, TimePart part) {
        return TimeField(form, time, part).text().toStdU16String();
    };
    return {
        .baseHundredths = text(Time::kBase, TimePart::kHundredths),
        .baseSeconds = text(Time::kBase, TimePart::kSeconds),
        .baseMinutes = text(Time::kBase, TimePart::kMinutes),
        .swimHundredths = text(Time::kSwim, TimePart::kHundredths),
        .swimSeconds = text(Time::kSwim, TimePart::kSeconds),
        .swimMinutes = text(Time::kSwim, TimePart::kMinutes),
    };
}

}  // namespace ui
