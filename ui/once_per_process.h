// SPDX-License-Identifier: MIT
#pragma once

// Runs `install` the first time the call it is written in runs, and never again in the
// process: for what is registered with Qt once per process (interface factories, font
// substitutions). Each call site passes a lambda of its own, whose type gives it a flag of
// its own; C++ makes the first run safe when several threads get there at once.

namespace ui {

template <typename Install>
void OncePerProcess(Install install) {
    static const bool installed = (install(), true);
    static_cast<void>(installed);
}

}  // namespace ui
