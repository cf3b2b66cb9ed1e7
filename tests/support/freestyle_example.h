// SPDX-License-Identifier: MIT
#pragma once

// The example the window's tests and benchmarks score: the first event of the list, 50 m
// freestyle (base time 20.30 s), a swim of 24.50 s, the first person. Which part of which
// time gets which text is stated here once, and which field holds that part in the window's
// design (window_design.h); the window driver fills it in through the controls, the tests
// on a real X server by typing where those controls are.

#include <array>

#include <QString>

#include "tests/support/window_design.h"

namespace testsupport::freestyle {

// A field of the window by its name in the design, and the text it gets.
struct FieldText {
    const char* field;
    const char* text;
};

// The event list's entry, and the base time choosing it fills in.
inline constexpr int kEventEntry = 0;
inline const QString kEvent = QStringLiteral("50 متر کرال سینه(18 تا 25 سال)");
inline constexpr std::array<FieldText, 3> kBaseTime = {{
    {design::FieldOf(design::Time::kBase, design::Part::kHundredths), "30"},
    {design::FieldOf(design::Time::kBase, design::Part::kSeconds), "20"},
    {design::FieldOf(design::Time::kBase, design::Part::kMinutes), "00"},
}};

// The swim time typed into the upper row: hundredths, seconds, minutes.
inline constexpr std::array<FieldText, 3> kSwimTime = {{
    {design::FieldOf(design::Time::kSwim, design::Part::kHundredths), "50"},
    {design::FieldOf(design::Time::kSwim, design::Part::kSeconds), "24"},
    {design::FieldOf(design::Time::kSwim, design::Part::kMinutes), "0"},
}};

// The person list's entries: the first is the one chosen, the second another.
inline constexpr int kPersonEntry = 0;
inline const QString kPerson = QStringLiteral("کاوش ترنجی");
inline const QString kSecondPerson = QStringLiteral("نسترن آبگون");

// What Calculate shows then, with "." as the decimal separator, and the line it logs.
inline const QString kPoints = QStringLiteral("568.839650145773");
inline const QString kLine = kPoints + u'|' + kEvent + u'|' + kPerson;

}  // namespace testsupport::freestyle
