// SPDX-License-Identifier: MIT
#include "errors.h"

#include <utility>

#include "utf8.h"

namespace scoring {

Exception::Exception(std::u16string message)
    : message_(std::move(message)), utf8Message_(EncodeUtf8(message_)) {}

EZeroDivide DivisionByZeroError() { return EZeroDivide(u"Floating point division by zero"); }

EInvalidOp InvalidOperationError() { return EInvalidOp(u"Invalid floating point operation"); }

EOverflow OverflowError() { return EOverflow(u"Floating point overflow"); }

}  // namespace scoring
