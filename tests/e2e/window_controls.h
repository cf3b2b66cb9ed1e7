// SPDX-License-Identifier: MIT
#pragma once

// Where the tests on a real X server click: the centres of the window's controls in its
// client coordinates, from their designed places (tests/support/window_design.h).

#include <stdexcept>
#include <string>
#include <string_view>

#include "tests/support/window_design.h"

struct ControlCentre {
    int x;
    int y;
};

// The centre of the control `name` as the window is designed to have it.
constexpr ControlCentre CentreOf(std::string_view name) {
    const testsupport::design::Place place = testsupport::design::PlaceOf(name);
    return {place.x + place.width / 2, place.y + place.height / 2};
}

// The centre of the field that holds `part` of `time`.
constexpr ControlCentre CentreOf(testsupport::design::Time time, testsupport::design::Part part) {
    return CentreOf(testsupport::design::FieldOf(time, part));
}

constexpr ControlCentre kEventList = CentreOf("ComboBox1");
constexpr ControlCentre kPersonList = CentreOf("ComboBox2");
constexpr ControlCentre kSwimHundredths =
    CentreOf(testsupport::design::Time::kSwim, testsupport::design::Part::kHundredths);
constexpr ControlCentre kSwimSeconds =
    CentreOf(testsupport::design::Time::kSwim, testsupport::design::Part::kSeconds);
constexpr ControlCentre kSwimMinutes =
    CentreOf(testsupport::design::Time::kSwim, testsupport::design::Part::kMinutes);
constexpr ControlCentre kBaseSeconds =
    CentreOf(testsupport::design::Time::kBase, testsupport::design::Part::kSeconds);
constexpr ControlCentre kCalculate = CentreOf("Button1");
constexpr ControlCentre kSave = CentreOf("Button2");

// The centre of a swim-time field by its name in the design.
inline ControlCentre SwimFieldCentre(const char* field) {
    if (testsupport::design::TimeFieldNamed(field).time != testsupport::design::Time::kSwim) {
        throw std::invalid_argument(std::string("no swim-time field ") + field);
    }
    return CentreOf(field);
}
