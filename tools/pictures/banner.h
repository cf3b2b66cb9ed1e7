// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

namespace pictures {

// The banner across the top of the window, 572 × 134: the company name on the right, over
// water with a swimmer. The window lays a 178 × 105 thumbnail of the reference table over
// the area from (8, 8), so nothing that matters is drawn there.
QImage drawBanner();

}  // namespace pictures
