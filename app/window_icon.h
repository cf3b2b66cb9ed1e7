// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace app {

// The application icon in every size the resources carry; empty when they carry none.
QIcon ApplicationIcon();

}  // namespace app
