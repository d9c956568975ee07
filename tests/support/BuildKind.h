#pragma once
// What kind of build the tests run in, for the few tests that cannot run in every kind.
// AddressSanitizer reserves terabytes of address space for its shadow (no address-space limit
// leaves a program room to start) and, like a build without optimisation, makes work on
// gigabyte images take minutes.
namespace pixtrel::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

#if defined(__SANITIZE_THREAD__)
inline constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool kThreadSanitizer = true;
#else
inline constexpr bool kThreadSanitizer = false;
#endif
#else
inline constexpr bool kThreadSanitizer = false;
#endif

#if defined(NDEBUG)
inline constexpr bool kOptimisedBuild = !kAddressSanitizer;
#else
inline constexpr bool kOptimisedBuild = false;
#endif

}  // namespace pixtrel::testing
