// SPDX-License-Identifier: MIT
#pragma once

// A soak run measures; a press that breaks a rule of the window is a bug, not a figure.
// Each break is printed (the first few in full) and counted, and the run then exits
// non-zero.

#include <QString>

namespace soak {

class BrokenRules {
public:
    void report(const QString& where, const QString& what);
    int count() const { return count_; }

private:
    int count_ = 0;
};

// A text as it can be printed: quoted, control characters, non-ASCII code units and lone
// surrogates escaped, cut after 60 code units, with its length when cut.
QString Shown(const QString& text);

}  // namespace soak
