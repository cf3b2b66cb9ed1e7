// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>

namespace pictures {

// The reference table, 581 × 225: base times of the 50 m events by stroke (rows) and age
// group (columns). Only the 18 to 25 column has times, those of the program's event table;
// the other age groups are marked as not given rather than filled with made-up numbers.
QImage drawReferenceTable();

}  // namespace pictures
