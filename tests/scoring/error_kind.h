// SPDX-License-Identifier: MIT
#pragma once

// The kind of a core error as its class name, for tables whose rows name the kind they
// expect.

#include <string>

#include "scoring/errors.h"

namespace scoring::testing {

inline std::string KindOf(const Exception& error) {
    if (dynamic_cast<const EConvertError*>(&error) != nullptr) return "EConvertError";
    if (dynamic_cast<const EZeroDivide*>(&error) != nullptr) return "EZeroDivide";
    if (dynamic_cast<const EInvalidOp*>(&error) != nullptr) return "EInvalidOp";
    if (dynamic_cast<const EOverflow*>(&error) != nullptr) return "EOverflow";
    if (dynamic_cast<const EFCreateError*>(&error) != nullptr) return "EFCreateError";
    if (dynamic_cast<const EWriteError*>(&error) != nullptr) return "EWriteError";
    return "Exception";
}

}  // namespace scoring::testing
