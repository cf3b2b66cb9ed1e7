// SPDX-License-Identifier: MIT
#include "error_recorder.h"

#include "app/report_error.h"
#include "scoring/errors.h"
#include "ui/handler_dispatch.h"

namespace soak {

void ErrorRecorder::install(QWidget* boxOwner) {
    boxOwner_ = boxOwner;
    ui::SetErrorReporter([this](const std::exception& error) { record(error); });
}

void ErrorRecorder::record(const std::exception& error) {
    ++count_;
    const auto* scoringError = dynamic_cast<const scoring::Exception*>(&error);
    lastWasScoringError_ = scoringError != nullptr;
    lastMessage_ = scoringError != nullptr ? QString::fromStdU16String(scoringError->message())
                                           : QString::fromUtf8(error.what());
    if (showRealBoxes_) {
        app::ReportError(error, boxOwner_);
    }
}

}  // namespace soak
