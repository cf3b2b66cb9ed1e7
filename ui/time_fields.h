// SPDX-License-Identifier: MIT
#pragma once

// Which of the window's fields holds which part of which time, and the unit label above
// each: the one place that says so (time_fields.cpp). The window's calculation, the base
// time an event fills in and the fields' names for screen readers all read it from here.

#include <array>

#include "scoring/calculation.h"

class QLabel;
class QLineEdit;

namespace Ui {
class TForm1;
}

namespace ui {

enum class Time { kBase, kSwim };
enum class TimePart { kHundredths, kSeconds, kMinutes };

// The times and their parts in the order the calculation converts the fields: the base
// time's hundredths, seconds and minutes, then the swim time's.
inline constexpr std::array<Time, 2> kTimes = {Time::kBase, Time::kSwim};
inline constexpr std::array<TimePart, 3> kTimeParts = {TimePart::kHundredths, TimePart::kSeconds,
                                                       TimePart::kMinutes};

QLineEdit& TimeField(const Ui::TForm1& form, Time time, TimePart part);
// The label above the field, which names its unit.
QLabel& UnitLabel(const Ui::TForm1& form, Time time, TimePart part);

// The six fields' texts, as the core takes them for a calculation.
scoring::TTimeTexts TimeTexts(const Ui::TForm1& form);

}  // namespace ui
