// SPDX-License-Identifier: MIT
#pragma once

// The main window as it is designed, stated once for the tests: where each control stands
// (in the window's client coordinates, counted from the left edge although the window
// reads right to left), the tab order, and which field holds which part of which time.
//
// This is the tests' own statement, not read from the window's definition (ui/point.ui)
// nor from the window's code: the layout test checks the window against it, so a control
// moved, a field swapped or the tab order changed there makes the layout test fail. The
// other tests find their controls through it (where to click, which field to fill in).
//
// Plain C++, so that the tests of the real program on X and under Wine can use it too.

#include <array>
#include <stdexcept>
#include <string_view>

namespace testsupport::design {

struct Place {
    int x;
    int y;
    int width;
    int height;
};

struct ControlPlace {
    const char* name;  // the control's name in the design
    Place place;
};

// A label's place is the box it is designed in; the window sizes each label to its text
// and keeps its edge on the reading side where the design puts it.
// clang-format off
inline constexpr std::array<ControlPlace, 21> kPlaces = {{
    {"Image1",    {0, 0, 625, 137}},
    {"Image2",    {8, 8, 178, 105}},
    {"Label1",    {25, 143, 7, 32}},
    {"Label2",    {360, 409, 55, 14}},
    {"Label3",    {258, 407, 25, 14}},
    {"Label4",    {134, 407, 28, 15}},
    {"Label5",    {396, 168, 55, 14}},
    {"Label6",    {294, 166, 25, 14}},
    {"Label7",    {194, 166, 28, 15}},
    {"Label8",    {482, 428, 52, 17}},
    {"Edit1",     {336, 428, 121, 23}},
    {"Edit2",     {209, 427, 121, 23}},
    {"Button1",   {65, 184, 75, 25}},
    {"Edit3",     {82, 428, 121, 23}},
    {"Edit4",     {146, 186, 121, 23}},
    {"Edit5",     {273, 186, 121, 23}},
    {"Edit6",     {400, 186, 121, 23}},
    {"ComboBox1", {371, 143, 192, 23}},
    {"ComboBox2", {192, 143, 145, 23}},
    {"Memo1",     {8, 215, 555, 194}},
    {"Button2",   {1, 434, 75, 25}},
}};
// clang-format on

// The designed place of the control `name`; throws std::invalid_argument for a name the
// design does not have.
constexpr Place PlaceOf(std::string_view name) {
    for (const ControlPlace& control : kPlaces) {
        if (control.name == name) {
            return control.place;
        }
    }
    throw std::invalid_argument("the design has no control of that name");
}

// The designed tab order.
inline constexpr std::array<const char*, 11> kTabOrder = {
    "Edit1", "Edit2",     "Button1",   "Edit3", "Edit4",  "Edit5",
    "Edit6", "ComboBox1", "ComboBox2", "Memo1", "Button2"};

enum class Time { kBase, kSwim };
enum class Part { kHundredths, kSeconds, kMinutes };

struct TimeField {
    const char* name;
    Time time;
    Part part;
};

// The six time fields in the order the calculation converts them: the base time's
// hundredths, seconds and minutes (the lower row), then the swim time's (the upper row);
// each row reads right to left as hundredths, seconds, minutes.
// clang-format off
inline constexpr std::array<TimeField, 6> kTimeFields = {{
    {"Edit1", Time::kBase, Part::kHundredths},
    {"Edit2", Time::kBase, Part::kSeconds},
    {"Edit3", Time::kBase, Part::kMinutes},
    {"Edit6", Time::kSwim, Part::kHundredths},
    {"Edit5", Time::kSwim, Part::kSeconds},
    {"Edit4", Time::kSwim, Part::kMinutes},
}};
// clang-format on

// The field that holds `part` of `time`.
constexpr const char* FieldOf(Time time, Part part) {
    for (const TimeField& field : kTimeFields) {
        if (field.time == time && field.part == part) {
            return field.name;
        }
    }
    throw std::invalid_argument("the design has no such time field");
}

// The time field of that name; throws std::invalid_argument for any other name.
constexpr TimeField TimeFieldNamed(std::string_view name) {
    for (const TimeField& field : kTimeFields) {
        if (field.name == name) {
            return field;
        }
    }
    throw std::invalid_argument("the design has no time field of that name");
}

}  // namespace testsupport::design
