// SPDX-License-Identifier: MIT
#pragma once

// The errors the scoring core raises. Each kind is its own class so that a caller can
// report it by kind; every one carries its message as UTF-16 text, without the final
// period (the error box adds it).

#include <exception>
#include <string>
#include <string_view>

namespace scoring {

class Exception : public std::exception {
public:
    explicit Exception(std::u16string message);

    const std::u16string& message() const noexcept { return message_; }
    // The same message in UTF-8.
    const char* what() const noexcept override { return utf8Message_.c_str(); }

private:
    std::u16string message_;
    std::string utf8Message_;
};

// A time's text that is not a valid integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A swim time of zero against a base time that is not zero.
class EZeroDivide : public Exception {
public:
    using Exception::Exception;
};

// A swim time of zero against a base time of zero.
class EInvalidOp : public Exception {
public:
    using Exception::Exception;
};

// Points too large for a double: out of reach from times read from text, only a direct
// call of ComputePoints with extreme times can raise it.
class EOverflow : public Exception {
public:
    using Exception::Exception;
};

// "lines.txt" could not be created or opened for writing.
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

// Writing "lines.txt" stopped short.
class EWriteError : public Exception {
public:
    using Exception::Exception;
};

// "'<text>' is not a valid integer value": a time's text, quoted as it was typed.
EConvertError NotAnIntegerError(std::u16string_view text);

// The errors of the points rule and the points text, each with its fixed message.

// "Floating point division by zero".
EZeroDivide DivisionByZeroError();

// "Invalid floating point operation".
EInvalidOp InvalidOperationError();

// "Floating point overflow".
EOverflow OverflowError();

}  // namespace scoring
