// SPDX-License-Identifier: MIT
#pragma once

// Answers the program's own error boxes while the real reporter is installed. Armed
// before a press, its timer fires inside the box's modal event loop, notes what the box
// shows and clicks its OK button, so the press returns as it would after a user's OK.

#include <QString>
#include <QTimer>

namespace soak {

class ErrorBoxCloser {
  public:
    ErrorBoxCloser();

    void arm() { timer_.start(); }
    void disarm() { timer_.stop(); }

    int closed() const { return closed_; }
    const QString& lastTitle() const { return lastTitle_; }
    const QString& lastText() const { return lastText_; }
    // Whether the box was the program's error box (stop icon, one OK button).
    bool lastWasErrorBox() const { return lastWasErrorBox_; }
    bool lastWasApplicationModal() const { return lastWasApplicationModal_; }

  private:
    void closeOpenBox();

    QTimer timer_;
    int closed_ = 0;
    QString lastTitle_;
    QString lastText_;
    bool lastWasErrorBox_ = false;
    bool lastWasApplicationModal_ = false;
};

}  // namespace soak
