// SPDX-License-Identifier: MIT
#include "app/process_settings.h"

#include <cfenv>
#include <csignal>

#include "scoring/extended_rounding_scope.h"

namespace app {

// Nothing here can fail in a way the program could mend; each result is let be.
void ApplyProcessSettings() {
    (void)std::fesetenv(FE_DFL_ENV);
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // The default environment of some systems has the x87 unit at 53 bits.
    scoring::WriteX87ControlWord(scoring::WithExtendedToNearest(scoring::ReadX87ControlWord()));
#endif
#if defined(SIGPIPE)
    (void)std::signal(SIGPIPE, SIG_IGN);
#endif
#if defined(SIGXFSZ)
    (void)std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace app
