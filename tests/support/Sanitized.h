#pragma once

// Whether this test binary is built with AddressSanitizer (the asan preset): runs there are several
// times slower, so the harnesses that repeat a whole run many times (the kill tests) repeat it less.

namespace pf::test {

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

}  // namespace pf::test
