// SPDX-License-Identifier: MIT
#include "broken_rules.h"

#include <cstdio>

namespace soak {
namespace {

// Counts rule breaks and prints the first 25 to stderr, then a single notice; later breaks only
// raise the count. Shown turns arbitrary text into plain printable ASCII for such messages.
constexpr int kBreaksPrintedInFull = 25;
constexpr qsizetype kShownCodeUnits = 60;

}  // namespace

void BrokenRules::report(const QString& where, const QString& what) {
    ++count_;
    if (count_ <= kBreaksPrintedInFull) {
        (void)std::fprintf(stderr, "BROKEN RULE (%s): %s\n", qPrintable(where), qPrintable(what));
    } else if (count_ == kBreaksPrintedInFull + 1) {
        (void)std::fprintf(stderr, "BROKEN RULE: more breaks follow, counted but not printed\n");
    }
}

QString Shown(const QString& text) {
    QString shown = QStringLiteral("\"");
    for (qsizetype i = 0; i < qMin(text.size(), kShownCodeUnits); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit >= 0x20 && unit < 0x7F && unit != u'\\' && unit != u'"') {
            shown += QChar(unit);
        } else {
            shown += QStringLiteral("\\u%1").arg(static_cast<uint>(unit), 4, 16, QChar(u'0'));
        }
    }
    shown += u'"';
    if (text.size() > kShownCodeUnits) {
        shown += QStringLiteral("... (%1 code units)").arg(text.size());
    }
    return shown;
}

}  // namespace soak
