// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <QByteArray>
#include <QImage>

namespace pictures {

// A Windows .ico file holding each image as one entry. Images up to 128 pixels are stored
// as 32-bit bitmaps with an AND mask, which every Windows version reads; the 256-pixel one
// as PNG, as Windows Vista and later expect. Qt's own ICO writer stores one image only.
QByteArray icoFile(const std::vector<QImage>& images);

}  // namespace pictures
