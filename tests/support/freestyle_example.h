// SPDX-License-Identifier: MIT
#pragma once

// The example the window's tests and benchmarks score: the first event of the list, 50 m
// freestyle (base time 20.30 s), a swim of 24.50 s, the first person. Which field gets
// which text is stated here once; the window driver fills it in through the controls, the
// tests on a real X server by typing where those controls are.

#include <array>

#include <QString>

namespace testsupport::freestyle {

// A field of the window by its name in the design, and the text it gets.
struct FieldText {
    const char* field;
    const char* text;
};

// The event list's entry, and the base time choosing it fills in.
inline constexpr int kEventEntry = 0;
inline const QString kEvent = QStringLiteral("50 متر کرال سینه(18 تا 25 سال)");
inline constexpr std::array<FieldText, 3> kBaseTime = {
    {{"Edit1", "30"}, {"Edit2", "20"}, {"Edit3", "00"}}};

// The swim time typed into the upper row: hundredths, seconds, minutes.
inline constexpr std::array<FieldText, 3> kSwimTime = {
    {{"Edit6", "50"}, {"Edit5", "24"}, {"Edit4", "0"}}};

// The person list's entries: the first is the one chosen, the second another.
inline constexpr int kPersonEntry = 0;
inline const QString kPerson = QStringLiteral("کاوش ترنجی");
inline const QString kSecondPerson = QStringLiteral("نسترن آبگون");

// What Calculate shows then, with "." as the decimal separator, and the line it logs.
inline const QString kPoints = QStringLiteral("568.839650145773");
inline const QString kLine = kPoints + u'|' + kEvent + u'|' + kPerson;

}  // namespace testsupport::freestyle
