// SPDX-License-Identifier: MIT
#pragma once

// The application's error reporting during the soak run. Every error a handler lets
// through is counted and its message kept; by default no box opens (ten thousand modal
// boxes would measure the box, not the window). With real boxes on, each error then also
// goes to app::ReportError, the program's own modal box.

#include <exception>

#include <QString>

#include "ui/handler_dispatch.h"

class QWidget;

namespace soak {

class ErrorRecorder {
  public:
    // The reporter to hand to the window; this recorder must outlive the window's handlers.
    ui::ErrorReporter reporter();

    void setShowRealBoxes(bool show) { showRealBoxes_ = show; }

    int count() const { return count_; }
    const QString& lastMessage() const { return lastMessage_; }
    // Whether the last error was one of the core's own kinds, not some other exception.
    bool lastWasScoringError() const { return lastWasScoringError_; }

  private:
    void record(const std::exception& error, QWidget& window);

    bool showRealBoxes_ = false;
    int count_ = 0;
    QString lastMessage_;
    bool lastWasScoringError_ = false;
};

}  // namespace soak
