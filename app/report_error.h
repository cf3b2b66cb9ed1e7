// SPDX-License-Identifier: MIT
#pragma once

// The one place where errors become visible: a modal error box over the window.

#include <exception>

#include <QString>

class QWidget;

namespace app {

// The message as shown: a final "." is added when the text is not empty and its last
// character's code is above that of "." (so a text ending in "." or a space is kept).
QString MessageWithFinalPeriod(const QString& message);

// The executable's file name without its directory, cut at the first ".", every
// character after the first in lower case: "/opt/x/POINTS.EXE" gives "Points".
QString ApplicationTitle(const QString& executablePath);

// Shows the error's message in a modal ErrorBox (stop icon, one OK button, left to right,
// plain text, wrapped) titled with the application title, owned by the active window or, when none
// is active, by `fallbackOwner`. Returns when the user closes the box.
void ReportError(const std::exception& error, QWidget* fallbackOwner = nullptr);

}  // namespace app
