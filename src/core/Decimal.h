// core::Decimal: the 128-bit decimal number (96-bit coefficient, sign, scale 0-28).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace core {

// Layout: the coefficient is hi:mid:lo (96 bits, unsigned); flags holds the scale (power of ten dividing the
// coefficient, 0-28) in bits 16-23 and the sign in bit 31; all other flag bits are zero.
struct Decimal {
  uint32_t lo = 0;
  uint32_t mid = 0;
  uint32_t hi = 0;
  uint32_t flags = 0;

  friend bool operator==(const Decimal& a, const Decimal& b) {
    return a.lo == b.lo && a.mid == b.mid && a.hi == b.hi && a.flags == b.flags;
  }

  size_t Hash() const {
    uint64_t h = (static_cast<uint64_t>(hi) << 32 | mid) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<uint64_t>(lo) << 32 | flags) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
  }
};

}  // namespace core

template <>
struct std::hash<core::Decimal> {
  size_t operator()(const core::Decimal& d) const { return d.Hash(); }
};
