// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

namespace pictures {

// The icon of icon_design.h as a scalable SVG document, every detail included.
QByteArray iconSvg();

}  // namespace pictures
