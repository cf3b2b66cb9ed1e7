// SPDX-License-Identifier: MIT
#include "errors.h"

#include <utility>

#include "utf8.h"

namespace scoring {

// Builds the core's exceptions; the UTF-8 copy is made at construction so that the noexcept what()
// only hands out a pointer, and it is encoded from message_, which is declared first and so
// already filled.
Exception::Exception(std::u16string message)
    : message_(std::move(message)), utf8Message_(EncodeUtf8(message_)) {}

EConvertError NotAnIntegerError(std::u16string_view text) {
    constexpr std::u16string_view kTail = u"' is not a valid integer value";
    std::u16string message;
    // The extra 1 is the opening quote; kTail starts with the closing one.
    message.reserve(text.size() + kTail.size() + 1);
    message += u'\'';
    message += text;
    message += kTail;
    return EConvertError(std::move(message));
}

EZeroDivide DivisionByZeroError() { return EZeroDivide(u"Floating point division by zero"); }

EInvalidOp InvalidOperationError() { return EInvalidOp(u"Invalid floating point operation"); }

EOverflow OverflowError() { return EOverflow(u"Floating point overflow"); }

}  // namespace scoring
