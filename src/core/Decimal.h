// core::Decimal: the 128-bit decimal number (96-bit coefficient, sign, scale 0-28).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/Result.h"

namespace core {

// Layout: the coefficient is hi:mid:lo (96 bits, unsigned); flags holds the scale (power of ten dividing the
// coefficient, 0-28) in bits 16-23 and the sign in bit 31; all other flag bits are zero.
//
// Arithmetic is exact when the exact result fits and otherwise rounds half to even; a result beyond the
// coefficient fails, never wraps. `==` compares the representation (1.0 and 1.00 differ); Compare() compares
// values.
struct Decimal {
  uint32_t lo = 0;
  uint32_t mid = 0;
  uint32_t hi = 0;
  uint32_t flags = 0;

  static constexpr int kMaxScale = 28;

  friend bool operator==(const Decimal& a, const Decimal& b) {
    return a.lo == b.lo && a.mid == b.mid && a.hi == b.hi && a.flags == b.flags;
  }

  size_t Hash() const {
    uint64_t h = (static_cast<uint64_t>(hi) << 32 | mid) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint64_t>(lo) << 32 | flags) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }

  int Scale() const { return static_cast<int>((flags >> 16) & 0xFF); }
  bool Negative() const { return (flags & 0x80000000u) != 0; }
  bool IsZero() const { return lo == 0 && mid == 0 && hi == 0; }

  static Decimal FromInt64(int64_t value);
  static Decimal FromUInt64(uint64_t value);
  // Rounded to 15 significant digits (ties to even); NaN, infinities and magnitudes of 2^96 or more fail;
  // magnitudes too small for scale 28 become 0.
  static Result<Decimal> FromDouble(double value);
  // The same with 7 significant digits.
  static Result<Decimal> FromFloat(float value);
  // Optional sign, digits, optional fraction ("-12.50"); no exponent.
  static Result<Decimal> Parse(std::string_view text);

  // Truncated toward zero; fails outside the target's range.
  Result<int64_t> ToInt64() const;
  Result<uint64_t> ToUInt64() const;
  // Nearest value of the target type.
  double ToDouble() const;
  float ToFloat() const;
  // Digits with the scale's decimals kept ("1.00"), a leading "-" when negative and not zero.
  std::string ToString() const;

  static Result<Decimal> Add(const Decimal& a, const Decimal& b);
  static Result<Decimal> Subtract(const Decimal& a, const Decimal& b);
  static Result<Decimal> Multiply(const Decimal& a, const Decimal& b);
  // Exact when it fits, else rounded to the 28-29 significant digits the format holds; a zero divisor fails.
  static Result<Decimal> Divide(const Decimal& a, const Decimal& b);
  // Remainder of the division truncated toward zero, with the dividend's sign; a zero divisor fails.
  static Result<Decimal> Remainder(const Decimal& a, const Decimal& b);
  // -1, 0 or 1 by value.
  static int Compare(const Decimal& a, const Decimal& b);

  Decimal Negated() const;
};

}  // namespace core

template <>
struct std::hash<core::Decimal> {
  size_t operator()(const core::Decimal& d) const { return d.Hash(); }
};
