// Exact arithmetic of the fight: saturating 64-bit ints, single-precision steps and float-to-int conversions.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace game::battle {

// Values from data combine in sums and products; saturating keeps out-of-range data from overflowing.
inline int64_t Add(int64_t a, int64_t b) {
  int64_t out;
  if (__builtin_add_overflow(a, b, &out))
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return out;
}
inline int64_t Sub(int64_t a, int64_t b) {
  int64_t out;
  if (__builtin_sub_overflow(a, b, &out))
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return out;
}
inline int64_t Mul(int64_t a, int64_t b) {
  int64_t out;
  if (__builtin_mul_overflow(a, b, &out)) {
    return ((a < 0) != (b < 0)) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  }
  return out;
}
inline int64_t Neg(int64_t a) {
  return Sub(0, a);
}
// Integer division toward zero; the divisors used are non-zero constants.
inline int64_t Div(int64_t a, int64_t b) {
  if (b == -1) return Neg(a);
  return a / b;
}

// An int taken into a single-precision expression (rounded to nearest).
inline float F(int64_t value) {
  return static_cast<float>(value);
}

// float -> int toward zero / upward, saturating to the 32-bit range; NaN reads 0.
inline int64_t ClampToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value <= -2147483648.0) return -2147483648LL;
  if (value >= 2147483647.0) return 2147483647LL;
  return static_cast<int64_t>(value);
}
inline int64_t Trunc(float value) {
  return ClampToInt32(std::trunc(static_cast<double>(value)));
}
inline int64_t Ceil(float value) {
  return ClampToInt32(std::ceil(static_cast<double>(value)));
}

template <typename T>
inline T Min(T a, T b) {
  return b < a ? b : a;
}
template <typename T>
inline T Max(T a, T b) {
  return a < b ? b : a;
}

}  // namespace game::battle
