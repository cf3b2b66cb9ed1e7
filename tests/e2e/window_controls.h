// SPDX-License-Identifier: MIT
#pragma once

// Where the tests on a real X server click: the centres of the window's controls in its
// client coordinates, as the window is designed to have them.

#include <cstring>
#include <stdexcept>
#include <string>

struct ControlCentre {
    int x;
    int y;
};

constexpr ControlCentre kEventList{371 + 192 / 2, 143 + 23 / 2};
constexpr ControlCentre kPersonList{192 + 145 / 2, 143 + 23 / 2};
constexpr ControlCentre kSwimHundredths{400 + 121 / 2, 186 + 23 / 2};  // Edit6
constexpr ControlCentre kSwimSeconds{273 + 121 / 2, 186 + 23 / 2};     // Edit5
constexpr ControlCentre kSwimMinutes{146 + 121 / 2, 186 + 23 / 2};     // Edit4
constexpr ControlCentre kBaseSeconds{209 + 121 / 2, 427 + 23 / 2};     // Edit2
constexpr ControlCentre kCalculate{65 + 75 / 2, 184 + 25 / 2};         // Button1
constexpr ControlCentre kSave{1 + 75 / 2, 434 + 25 / 2};               // Button2

// The centre of a swim-time field by its name in the design.
inline ControlCentre SwimFieldCentre(const char* field) {
    if (std::strcmp(field, "Edit6") == 0) return kSwimHundredths;
    if (std::strcmp(field, "Edit5") == 0) return kSwimSeconds;
    if (std::strcmp(field, "Edit4") == 0) return kSwimMinutes;
    throw std::invalid_argument(std::string("no swim-time field ") + field);
}
