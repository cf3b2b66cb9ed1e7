// SPDX-License-Identifier: MIT
#include "error_recorder.h"

#include "app/report_error.h"
#include "scoring/errors.h"

namespace soak {

// Hands out a callback bound to this recorder; each exception passed to it raises the count and
// replaces the last message and kind.
ui::ErrorReporter ErrorRecorder::reporter() {
    return [this](const std::exception& error, QWidget& window) { record(error, window); };
}

void ErrorRecorder::record(const std::exception& error, QWidget& window) {
    ++count_;
    const auto* scoringError = dynamic_cast<const scoring::Exception*>(&error);
    lastWasScoringError_ = scoringError != nullptr;
    // The core's message is UTF-16, while what() is read as UTF-8 bytes.
    lastMessage_ = scoringError != nullptr ? QString::fromStdU16String(scoringError->message())
                                           : QString::fromUtf8(error.what());
    // Recorded first, because a modal box holds up this call until it is answered.
    if (showRealBoxes_) {
        app::ReportError(error, &window);
    }
}

}  // namespace soak
