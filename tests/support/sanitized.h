#pragma once

namespace tolvane::testing {

/// True in the sanitizer build, whose runtime reserves address space and handles of its own.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
inline constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace tolvane::testing
