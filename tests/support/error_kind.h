// SPDX-License-Identifier: MIT
#pragma once

// The kind of an error as the core's class name ("EConvertError", "EZeroDivide", ...), or
// "other" for an error that is not the core's: for tables whose rows name the kind they
// expect, and for the window driver's record of reported errors. No Qt.

#include <exception>
#include <string>

#include "scoring/errors.h"

namespace testsupport {

inline std::string ErrorKind(const std::exception& error) {
    using namespace scoring;
    if (dynamic_cast<const EConvertError*>(&error) != nullptr) return "EConvertError";
    if (dynamic_cast<const EZeroDivide*>(&error) != nullptr) return "EZeroDivide";
    if (dynamic_cast<const EInvalidOp*>(&error) != nullptr) return "EInvalidOp";
    if (dynamic_cast<const EOverflow*>(&error) != nullptr) return "EOverflow";
    if (dynamic_cast<const EFCreateError*>(&error) != nullptr) return "EFCreateError";
    if (dynamic_cast<const EWriteError*>(&error) != nullptr) return "EWriteError";
    return "other";
}

}  // namespace testsupport
