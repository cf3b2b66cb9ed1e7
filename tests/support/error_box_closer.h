// SPDX-License-Identifier: MIT
#pragma once

// Answers the program's own error boxes while the real reporter is installed. Armed
// before an action that may open one, its timer fires inside the box's modal event loop,
// notes what the box shows, lets a test look at the box while it is open, and clicks its
// OK button, so the action returns as it would after a user's OK. A modal box that is not
// the error box is closed and noted as such.
//
// Armed with a delay, it is a safety net instead: a box still open then is closed, so
// that a test whose own answer failed fails instead of hanging.

#include <chrono>
#include <functional>

#include <QString>
#include <QTimer>

namespace app {
class ErrorBox;
}

namespace testsupport {

class ErrorBoxCloser {
public:
    // With `inspect`, each error box is first given the time to become the active window,
    // then handed to `inspect` before its OK is clicked.
    explicit ErrorBoxCloser(std::function<void(app::ErrorBox&)> inspect = {});

    void arm(std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
        timer_.start(delay);
    }
    void disarm() { timer_.stop(); }

    int closed() const { return closed_; }
    const QString& lastTitle() const { return lastTitle_; }
    const QString& lastText() const { return lastText_; }
    // Whether the box was the program's error box (stop icon, one OK button).
    bool lastWasErrorBox() const { return lastWasErrorBox_; }
    bool lastWasApplicationModal() const { return lastWasApplicationModal_; }
    // Whether the box became the active window before it was inspected (with `inspect`).
    bool lastWasActive() const { return lastWasActive_; }

private:
    void closeOpenBox();

    std::function<void(app::ErrorBox&)> inspect_;
    QTimer timer_;
    bool closing_ = false;
    int closed_ = 0;
    QString lastTitle_;
    QString lastText_;
    bool lastWasErrorBox_ = false;
    bool lastWasApplicationModal_ = false;
    bool lastWasActive_ = false;
};

}  // namespace testsupport
