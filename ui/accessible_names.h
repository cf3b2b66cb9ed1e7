// SPDX-License-Identifier: MIT
#pragma once

// Names and descriptions for screen readers. They are composed from the texts the window
// already shows (a field is named after its row and the unit label above it, a list after
// its prompt), so what a screen reader says cannot drift from what the window shows. The
// swim-time row, the points, the results log and the two pictures have no caption on
// screen; they get a short Persian name of their own. The reference table's picture is
// described by the base times of the core's event table, which its first column shows.
// Nothing here changes what the window shows or does.

#include <QString>
#include <QStringView>

namespace Ui {
class TForm1;
}

namespace ui {

// The names of their own, where nothing on screen names a control: the one table of them.
namespace names {
inline constexpr QStringView kPoints = u"امتیاز";
inline constexpr QStringView kResultsLog = u"نتایج";
// The base-record row is named on screen by its label; the swim-time row has no row label,
// only its unit labels, so its fields take "زمان شنا" (swim time) as their row name.
inline constexpr QStringView kSwimTimeRow = u"زمان شنا";
// The banner's name is this word and the window's caption, which the banner carries.
inline constexpr QStringView kBanner = u"سربرگ";
inline constexpr QStringView kReferenceTable = u"جدول رکوردهای مبنا";
}  // namespace names

// Call once the window's controls hold their start texts. The points label names itself
// (ui/points_label.h).
void NameControlsForScreenReaders(const Ui::TForm1& form);

// What a screen reader is told when the points are shown: the points label's name,
// "امتیاز: 568.839650145773".
QString PointsSaid(const Ui::TForm1& form);
// Calculate's description after a calculation: the points said, then what it does; so
// "where am I" on the button reaches the points.
void DescribeCalculateWithItsPoints(const Ui::TForm1& form);
// What a screen reader is told when an event filled in the base time:
// "رکورد مبنا: 00:20.30" (minutes:seconds.hundredths, as the reference table shows it).
QString BaseTimeSaid(const Ui::TForm1& form);

}  // namespace ui
