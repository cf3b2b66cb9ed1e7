// SPDX-License-Identifier: MIT
#pragma once

// Carets stop blinking after a few seconds without keyboard or mouse input, as on the
// desktops the program runs on, and blink again at the next input.
//
// Each blink repaints the caret, and Qt lays out the whole paragraph the caret is in
// again for it: with a long line pasted into the results log (9 MB without a line break)
// an idle window kept most of a core busy. Once the carets stand still an idle window
// costs nothing, whatever the log holds; the caret stays shown.

#include <QObject>
#include <QTimer>

class QEvent;

namespace app {

class CaretBlinkTimeout : public QObject {
    Q_OBJECT

public:
    // Watches the input of the whole application from now on.
    explicit CaretBlinkTimeout(int timeoutMilliseconds = kDefaultTimeoutMilliseconds,
                               QObject* parent = nullptr);
    ~CaretBlinkTimeout() override;
    CaretBlinkTimeout(const CaretBlinkTimeout&) = delete;
    CaretBlinkTimeout& operator=(const CaretBlinkTimeout&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

    static constexpr int kDefaultTimeoutMilliseconds = 5000;

private:
    void stopBlinking();
    void blinkAgain();

    QTimer idle_;
    int flashTime_ = 0;  // the user's caret flash time, kept while the carets stand still
    bool stopped_ = false;
};

}  // namespace app
