// SPDX-License-Identifier: MIT
#pragma once

// Whether this build runs under AddressSanitizer, whose own needs (address space, a pipe)
// some tests' limits leave no room for.

namespace logtest {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace logtest
