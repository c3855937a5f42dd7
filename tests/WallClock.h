// Wall-clock bounds of tests: sanitized builds run several times slower, so their bounds are longer.
#pragma once

namespace testclock {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int kSlowdown = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr int kSlowdown = 4;
#else
inline constexpr int kSlowdown = 1;
#endif
#else
inline constexpr int kSlowdown = 1;
#endif

// A bound of `seconds` on a normal build, longer on a sanitized one.
constexpr int WallSeconds(int seconds) {
  return seconds * kSlowdown;
}

}  // namespace testclock
