// SPDX-License-Identifier: MIT
#include "errors.h"

#include <utility>

#include "utf8.h"

namespace scoring {

Exception::Exception(std::u16string message)
    : message_(std::move(message)), utf8Message_(EncodeUtf8(message_)) {}

}  // namespace scoring
