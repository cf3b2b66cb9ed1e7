// SPDX-License-Identifier: MIT
#pragma once

// The process-wide settings the program relies on, made once at start-up before the window
// exists.

namespace app {

// The floating-point environment: a 64-bit significand, rounding to nearest, flags clear
// and every exception masked. Masked is the safe form: an unmasked division by zero,
// invalid operation or overflow would end the process with SIGFPE, losing the unsaved
// log, while the core raises EZeroDivide, EInvalidOp and EOverflow by checks of its own.
// The core sets precision and rounding again for each calculation, whatever a library
// loaded later may leave.
//
// SIGPIPE and SIGXFSZ ignored (where the system has them): a pipe whose reader left or the
// file-size limit then fails the write with an error instead of ending the program. The
// save holds both back by itself; this covers every other writer in the process (the
// toolkit's, a library's). The program starts no other programs that would inherit it.
void ApplyProcessSettings();

}  // namespace app
