#pragma once

// Time limits in tests catch a hang or a cost that grew out of its order;
// the benchmarks hold the real figures. A sanitizer checks every memory
// access and every synchronisation, which makes the same code several times
// slower (thread checking the most), so its builds stretch the limits by
// this factor, and shadow memory makes their memory figures meaningless.
#if defined(__SANITIZE_THREAD__)
 #define NOCTAVELLE_TEST_THREAD_SANITIZER 1
#elif defined(__SANITIZE_ADDRESS__)
 #define NOCTAVELLE_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  #define NOCTAVELLE_TEST_THREAD_SANITIZER 1
 #elif __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
  #define NOCTAVELLE_TEST_ADDRESS_SANITIZER 1
 #endif
#endif

#if defined(NOCTAVELLE_TEST_THREAD_SANITIZER) || defined(NOCTAVELLE_TEST_ADDRESS_SANITIZER)
 #define NOCTAVELLE_TEST_SHADOW_MEMORY 1
#endif

#if defined(NOCTAVELLE_TEST_THREAD_SANITIZER)
inline constexpr double sanitizerSlowdown = 10.0;
#elif defined(NOCTAVELLE_TEST_ADDRESS_SANITIZER)
inline constexpr double sanitizerSlowdown = 4.0;
#else
inline constexpr double sanitizerSlowdown = 1.0;
#endif
