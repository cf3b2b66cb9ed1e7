// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>

namespace ui {

// The application icon in every size the resources carry; empty when they carry none.
QIcon ApplicationIcon();

}  // namespace ui
