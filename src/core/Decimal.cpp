// The 128-bit decimal's arithmetic on a 256-bit working integer, with one rounding step (half to even).
#include "core/Decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace core {

namespace {

// Unsigned 256-bit working integer, little-endian 32-bit limbs: wide enough for a 96-bit coefficient times
// 10^28 or two coefficients multiplied.
struct Wide {
  static constexpr int kLimbs = 8;
  uint32_t limb[kLimbs] = {};

  static Wide Of(const Decimal& d) {
    Wide w;
    w.limb[0] = d.lo;
    w.limb[1] = d.mid;
    w.limb[2] = d.hi;
    return w;
  }
  static Wide Of(uint64_t v) {
    Wide w;
    w.limb[0] = static_cast<uint32_t>(v);
    w.limb[1] = static_cast<uint32_t>(v >> 32);
    return w;
  }
  bool IsZero() const {
    for (uint32_t l : limb)
      if (l) return false;
    return true;
  }
  bool Fits96() const {
    for (int i = 3; i < kLimbs; ++i)
      if (limb[i]) return false;
    return true;
  }
  bool Fits64() const { return Fits96() && limb[2] == 0; }
  uint64_t Low64() const { return static_cast<uint64_t>(limb[1]) << 32 | limb[0]; }
  bool IsOdd() const { return limb[0] & 1; }
  int BitLength() const {
    for (int i = kLimbs - 1; i >= 0; --i)
      if (limb[i]) return i * 32 + (32 - __builtin_clz(limb[i]));
    return 0;
  }
  bool Bit(int i) const { return (limb[i / 32] >> (i % 32)) & 1; }
  // False when the product does not fit 256 bits.
  bool MulSmall(uint32_t m) {
    uint64_t carry = 0;
    for (uint32_t& l : limb) {
      uint64_t p = static_cast<uint64_t>(l) * m + carry;
      l = static_cast<uint32_t>(p);
      carry = p >> 32;
    }
    // On a false return the limbs already hold the product modulo 2^256, so the old value is gone.
    return carry == 0;
  }
  // Divides in place from the top limb down and returns the remainder. The running remainder stays
  // below d, so cur / d fits 32 bits; d must not be 0.
  uint32_t DivSmall(uint32_t d) {
    uint64_t rem = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
      uint64_t cur = rem << 32 | limb[i];
      limb[i] = static_cast<uint32_t>(cur / d);
      rem = cur % d;
    }
    return static_cast<uint32_t>(rem);
  }
  void AddSmall(uint32_t a) {
    uint64_t carry = a;
    for (uint32_t& l : limb) {
      if (!carry) break;
      uint64_t s = static_cast<uint64_t>(l) + carry;
      l = static_cast<uint32_t>(s);
      carry = s >> 32;
    }
  }
  void Add(const Wide& o) {
    uint64_t carry = 0;
    for (int i = 0; i < kLimbs; ++i) {
      uint64_t s = static_cast<uint64_t>(limb[i]) + o.limb[i] + carry;
      limb[i] = static_cast<uint32_t>(s);
      carry = s >> 32;
    }
  }
  void Sub(const Wide& o) {  // precondition: *this >= o
    int64_t borrow = 0;
    for (int i = 0; i < kLimbs; ++i) {
      int64_t s = static_cast<int64_t>(limb[i]) - o.limb[i] - borrow;
      borrow = s < 0;
      limb[i] = static_cast<uint32_t>(s + (borrow ? (int64_t{1} << 32) : 0));
    }
  }
  static int Cmp(const Wide& a, const Wide& b) {
    for (int i = kLimbs - 1; i >= 0; --i)
      if (a.limb[i] != b.limb[i]) return a.limb[i] < b.limb[i] ? -1 : 1;
    return 0;
  }
  void ShiftLeft1() {
    // Runs from the top limb down so that each limb takes the high bit of its lower neighbour
    // before that neighbour is shifted.
    for (int i = kLimbs - 1; i > 0; --i) limb[i] = limb[i] << 1 | limb[i - 1] >> 31;
    limb[0] <<= 1;
  }
  static Wide Mul(const Wide& a, const Wide& b) {  // precondition: both fit 128 bits
    Wide r;
    for (int i = 0; i < 4; ++i) {
      uint64_t carry = 0;
      for (int j = 0; j < 4; ++j) {
        uint64_t cur = static_cast<uint64_t>(a.limb[i]) * b.limb[j] + r.limb[i + j] + carry;
        r.limb[i + j] = static_cast<uint32_t>(cur);
        carry = cur >> 32;
      }
      r.limb[i + 4] = static_cast<uint32_t>(carry);
    }
    return r;
  }
  // Quotient and remainder; precondition: d is not zero.
  static void DivMod(const Wide& n, const Wide& d, Wide& q, Wide& r) {
    // q and r are cleared before n and d are read, so neither may alias an input.
    q = Wide();
    r = Wide();
    if (d.BitLength() <= 32) {
      q = n;
      r = Of(q.DivSmall(d.limb[0]));
      return;
    }
    // Binary long division: the dividend's bits are shifted into r from the top, and a quotient
    // bit is set when d can be taken out. r is below d between steps, so one subtraction is
    // enough.
    for (int i = n.BitLength() - 1; i >= 0; --i) {
      r.ShiftLeft1();
      r.limb[0] |= n.Bit(i);
      if (Cmp(r, d) >= 0) {
        r.Sub(d);
        q.limb[i / 32] |= 1u << (i % 32);
      }
    }
  }
};

// Packs the low 96 bits and relies on callers to have fitted the coefficient and kept scale in
// 0-28. Zero does not get the sign bit. For -12.50 the coefficient is 1250, the scale 2 and flags
// 0x80020000.
Decimal Make(const Wide& coefficient, int scale, bool negative) {
  Decimal d;
  d.lo = coefficient.limb[0];
  d.mid = coefficient.limb[1];
  d.hi = coefficient.limb[2];
  bool zero = coefficient.IsZero();
  d.flags = static_cast<uint32_t>(scale) << 16 | (negative && !zero ? 0x80000000u : 0);
  return d;
}

// Brings a working value into range: drops digits (rounding half to even, `sticky` telling whether digits
// already dropped were non-zero) until the coefficient fits 96 bits and the scale is at most 28.
Result<Decimal> Reduce(Wide c, int scale, bool negative, bool sticky = false) {
  // A negative scale means extra factors of ten: coefficient 15 at scale -2 becomes 1500 at scale
  // 0.
  while (scale < 0) {
    if (!c.MulSmall(10)) return Fail("decimal overflow");
    ++scale;
  }
  uint32_t digit = 0;
  bool dropped = false;
  while (scale > Decimal::kMaxScale || !c.Fits96()) {
    if (scale == 0) return Fail("decimal overflow");
    // The digit removed last decides the rounding; earlier ones matter only as zero or non-zero,
    // so each moves into sticky before the next is taken.
    if (dropped) sticky = sticky || digit != 0;
    digit = c.DivSmall(10);
    dropped = true;
    --scale;
  }
  // Above half rounds up; exactly half rounds up only if the kept number is odd. Going from scale
  // 29 to 28, 25 becomes 2 and 35 becomes 4, while 25 with sticky set becomes 3.
  if (dropped && (digit > 5 || (digit == 5 && (sticky || c.IsOdd())))) {
    c.AddSmall(1);
    if (!c.Fits96()) {
      if (scale == 0) return Fail("decimal overflow");
      // Rounding up can reach exactly 2^96, which ends in 6. One more digit goes, and that 6
      // rounds the rest up.
      uint32_t last = c.DivSmall(10);
      --scale;
      if (last >= 5) c.AddSmall(1);
    }
  }
  return Make(c, scale, negative);
}

const uint64_t kPow10[] = {1ull,
                           10ull,
                           100ull,
                           1000ull,
                           10000ull,
                           100000ull,
                           1000000ull,
                           10000000ull,
                           100000000ull,
                           1000000000ull,
                           10000000000ull,
                           100000000000ull,
                           1000000000000ull,
                           10000000000000ull,
                           100000000000000ull,
                           1000000000000000ull,
                           10000000000000000ull,
                           100000000000000000ull,
                           1000000000000000000ull,
                           10000000000000000000ull};

// Scales c up by 10^n (n small enough for 256 bits).
void ScaleUp(Wide& c, int n) {
  // Works in steps of nine digits, since 10^9 is the largest power of ten that fits uint32_t. The
  // results of MulSmall are not checked: a 96-bit coefficient times 10^28 needs at most 190 bits.
  while (n >= 9) {
    c.MulSmall(1000000000u);
    n -= 9;
  }
  if (n > 0) c.MulSmall(static_cast<uint32_t>(kPow10[n]));
}

// Removes trailing zero digits down to scale 0.
Decimal Normalize(const Decimal& d) {
  int scale = d.Scale();
  if (scale == 0) return d;
  if (d.hi == 0) {
    uint64_t c = static_cast<uint64_t>(d.mid) << 32 | d.lo;
    while (scale > 0 && c % 10 == 0) {
      c /= 10;
      --scale;
    }
    return Make(Wide::Of(c), scale, d.Negative());
  }
  Wide c = Wide::Of(d);
  while (scale > 0) {
    Wide t = c;
    if (t.DivSmall(10) != 0) break;
    c = t;
    --scale;
  }
  return Make(c, scale, d.Negative());
}

// Rounds to the given number of significant digits. With 15 digits, integers and short fractions
// take arithmetic shortcuts; other values are printed in scientific form and read back into a
// coefficient and a scale.
Result<Decimal> FromBinary(double value, int digits) {
  if (!std::isfinite(value)) return Fail("not a finite number");
  double magnitude = std::fabs(value);
  if (magnitude >= 79228162514264337593543950336.0) return Fail("decimal overflow");
  if (value == 0) return Decimal();
  if (magnitude < 1e15 && magnitude == std::floor(magnitude) && digits == 15)
    return Decimal::FromInt64(static_cast<int64_t>(value));
  if (digits == 15 && magnitude < 1e15 && magnitude >= 1e-7) {
    // A value that is the nearest double to m / 10^s for an integer m of at most 15 digits prints as m / 10^s: no
    // other decimal of 15 significant digits lies within half its ulp. The first such s gives m without trailing
    // zeros, as the printed digits below are taken.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // The powers stop at 1e22, the last power of ten a double holds exactly.
    for (int scale = 1; scale <= 22; ++scale) {
      double scaled = magnitude * kPowers[scale];
      if (scaled >= 1e15) break;
      // The product may round to an integer by chance, so dividing back must give the same double.
      // For 0.1, scale 1 gives 1, and 1 / 10 is 0.1 again, so the result is 1 at scale 1.
      if (scaled != std::floor(scaled) || scaled / kPowers[scale] != magnitude) continue;
      auto reduced = Reduce(Wide::Of(static_cast<uint64_t>(scaled)), scale, value < 0);
      if (!reduced) return reduced;
      return Normalize(reduced.value());
    }
  }
  char buffer[64];
  auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific, digits - 1);
  *written.ptr = '\0';
  // d.ddd...e[+-]XX
  const char* p = buffer;
  bool negative = *p == '-';
  if (negative) ++p;
  uint64_t coefficient = 0;
  int count = 0;
  const char* e = p;
  while (*e && *e != 'e') ++e;
  int exponent = *e == 'e' ? std::atoi(e + 1) : 0;
  // Trailing zeros of the mantissa carry no value: leaving them out keeps the coefficient small.
  const char* last = e;
  while (last > p + 1 && (last[-1] == '0' || last[-1] == '.')) --last;
  for (; p < last; ++p) {
    if (*p == '.') continue;
    coefficient = coefficient * 10 + static_cast<uint64_t>(*p - '0');
    ++count;
  }

  // Of the digits read, count - 1 follow the point. 1.25e-07 gives coefficient 125 and scale 2 + 7
  // = 9; 1.5e+20 gives 15 and scale 1 - 20 = -19, which Reduce multiplies out.
  int scale = (count - 1) - exponent;
  auto reduced = Reduce(Wide::Of(coefficient), scale, negative);
  if (!reduced) return reduced;
  return Normalize(reduced.value());
}

}  // namespace

Decimal Decimal::FromInt64(int64_t value) {
  // Negating as unsigned is defined for INT64_MIN too and yields 2^63.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  return Make(Wide::Of(magnitude), 0, value < 0);
}

Decimal Decimal::FromUInt64(uint64_t value) {
  return Make(Wide::Of(value), 0, false);
}

Result<Decimal> Decimal::FromDouble(double value) {
  return FromBinary(value, 15);
}
Result<Decimal> Decimal::FromFloat(float value) {
  // Seven digits hide the noise of widening: 0.1f is 0.10000000149... as a double, but prints as
  // 1.000000e-01 and gives 0.1.
  return FromBinary(static_cast<double>(value), 7);
}

Result<Decimal> Decimal::Parse(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  Wide c;
  int scale = 0;
  int digits = 0;
  bool point = false;
  bool sticky = false;
  uint32_t lastDropped = 0;
  bool anyDropped = false;
  for (; i < text.size(); ++i) {
    char ch = text[i];
    // A second point falls through to the digit test and fails. Both ".5" and "5." pass, because
    // only the total digit count must be non-zero.
    if (ch == '.' && !point) {
      point = true;
      continue;
    }
    if (ch < '0' || ch > '9') return Fail("not a decimal number: " + std::string(text));
    ++digits;
    // This cap keeps c below 2^204, which leaves room for the extra factor of ten after the loop
    // and lets the results of MulSmall go unchecked.
    if (c.BitLength() > 200) {
      // Beyond any precision we keep: integer digits overflow, fraction digits only round.
      if (!point) return Fail("decimal overflow");
      if (anyDropped) sticky = sticky || lastDropped != 0;
      lastDropped = static_cast<uint32_t>(ch - '0');
      anyDropped = true;
      continue;
    }
    c.MulSmall(10);
    c.AddSmall(static_cast<uint32_t>(ch - '0'));
    if (point) ++scale;
  }
  if (digits == 0) return Fail("not a decimal number: " + std::string(text));
  if (anyDropped) {
    // Fold the dropped fraction digits into a rounding of the kept ones.
    c.MulSmall(10);
    // With over 200 bits held, Reduce must still drop some thirty kept digits, so the exact place
    // of a digit dropped here no longer matters. What counts is whether any was non-zero, and
    // sticky covers those before the last.
    c.AddSmall(lastDropped);
    ++scale;
  }
  return Reduce(c, scale, negative, sticky);
}

Result<int64_t> Decimal::ToInt64() const {
  Wide c = Wide::Of(*this);
  // Repeated integer division discards the fraction: -2.75 goes through 275, 27 and 2 and gives
  // -2.
  for (int s = Scale(); s > 0; --s) c.DivSmall(10);
  if (!c.Fits64()) return Fail("decimal out of the 64-bit range");
  uint64_t m = c.Low64();
  if (Negative()) {
    if (m > (uint64_t{1} << 63)) return Fail("decimal out of the 64-bit range");
    return static_cast<int64_t>(0 - m);
  }
  if (m > static_cast<uint64_t>(INT64_MAX)) return Fail("decimal out of the 64-bit range");
  return static_cast<int64_t>(m);
}

Result<uint64_t> Decimal::ToUInt64() const {
  Wide c = Wide::Of(*this);
  for (int s = Scale(); s > 0; --s) c.DivSmall(10);
  if (!c.Fits64()) return Fail("decimal out of the unsigned 64-bit range");
  // Tested after the fraction is gone, so -0.5 gives 0 while -1 fails.
  if (Negative() && !c.IsZero()) return Fail("decimal out of the unsigned 64-bit range");
  return c.Low64();
}

double Decimal::ToDouble() const {
  static const double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  int scale = Scale();
  // Keeping mid below 2^21 limits the coefficient to 53 bits, the precision of a double.
  if (hi == 0 && mid < (1u << 21) && scale <= 22) {
    // Coefficient and power of ten are both exact doubles, so one division is correctly rounded.
    double v = static_cast<double>(static_cast<uint64_t>(mid) << 32 | lo) / kExact[scale];
    return Negative() ? -v : v;
  }
  return std::strtod(ToString().c_str(), nullptr);
}

float Decimal::ToFloat() const {
  return std::strtof(ToString().c_str(), nullptr);
}

std::string Decimal::ToString() const {
  Wide c = Wide::Of(*this);
  std::string digits;
  while (!c.IsZero()) digits.insert(digits.begin(), static_cast<char>('0' + c.DivSmall(10)));
  // Zeros are added until a digit stands before the point: 5 at scale 2 goes from 5 to 005 to
  // 0.05. Zero at scale 0 has no digits yet and becomes 0.
  int scale = Scale();
  while (static_cast<int>(digits.size()) <= scale) digits.insert(digits.begin(), '0');
  if (scale > 0) digits.insert(digits.end() - scale, '.');
  if (Negative() && !IsZero()) digits.insert(digits.begin(), '-');
  return digits;
}

Result<Decimal> Decimal::Add(const Decimal& a, const Decimal& b) {
  // Both coefficients are brought to the larger scale, and the sum starts from it: 1.5 + 1.50 is
  // 150 + 150 at scale 2, or 3.00.
  int scale = a.Scale() > b.Scale() ? a.Scale() : b.Scale();
  Wide x = Wide::Of(a), y = Wide::Of(b);
  ScaleUp(x, scale - a.Scale());
  ScaleUp(y, scale - b.Scale());
  if (a.Negative() == b.Negative()) {
    x.Add(y);
    return Reduce(x, scale, a.Negative());
  }
  // Opposite signs subtract the smaller magnitude from the larger, as Sub requires, and keep the
  // larger one's sign: 1.5 + -2.25 is 225 - 150 = 75 at scale 2, negative, so -0.75.
  if (Wide::Cmp(x, y) >= 0) {
    x.Sub(y);
    return Reduce(x, scale, a.Negative());
  }
  y.Sub(x);
  return Reduce(y, scale, b.Negative());
}

Result<Decimal> Decimal::Subtract(const Decimal& a, const Decimal& b) {
  return Add(a, b.Negated());
}

Result<Decimal> Decimal::Multiply(const Decimal& a, const Decimal& b) {
  Wide p = Wide::Mul(Wide::Of(a), Wide::Of(b));
  return Reduce(p, a.Scale() + b.Scale(), a.Negative() != b.Negative());
}

Result<Decimal> Decimal::Divide(const Decimal& a, const Decimal& b) {
  if (b.IsZero()) return Fail("division by zero");
  Wide n = Wide::Of(a);
  Wide d = Wide::Of(b);
  int scale = a.Scale() - b.Scale();
  while (scale < 0) {
    n.MulSmall(10);
    ++scale;
  }
  Wide q, r;
  Wide::DivMod(n, d, q, r);
  // More digits while there is a remainder and room: stop once the quotient no longer fits, so that the final
  // rounding works on at least one extra digit.
  while (!r.IsZero() && scale < Decimal::kMaxScale + 1 && q.Fits96()) {
    // r is below d, so r * 10 holds d at most nine times and digit is a single decimal digit. For
    // 1 / 3 the loop yields 29 threes at scale 29, which Reduce later cuts to 28.
    r.MulSmall(10);
    uint32_t digit = 0;
    while (Wide::Cmp(r, d) >= 0) {
      r.Sub(d);
      ++digit;
    }
    q.MulSmall(10);
    q.AddSmall(digit);
    ++scale;
  }
  bool negative = a.Negative() != b.Negative();
  if (!r.IsZero()) {
    // Fold the non-zero rest into a sticky digit below the last kept one: round half to even sees "more than".
    q.MulSmall(10);
    q.AddSmall(1);
    ++scale;
  }
  auto result = Reduce(q, scale, negative);
  if (!result) return result;
  return Normalize(result.value());
}

Result<Decimal> Decimal::Remainder(const Decimal& a, const Decimal& b) {
  if (b.IsZero()) return Fail("division by zero");
  int scale = a.Scale() > b.Scale() ? a.Scale() : b.Scale();
  Wide x = Wide::Of(a), y = Wide::Of(b);
  ScaleUp(x, scale - a.Scale());
  ScaleUp(y, scale - b.Scale());
  Wide q, r;
  Wide::DivMod(x, y, q, r);
  // r is below y and not above x, and at least one of the two was not scaled up, so r fits 96 bits
  // and Reduce has nothing to round.
  return Reduce(r, scale, a.Negative());
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
  bool az = a.IsZero(), bz = b.IsZero();
  bool an = a.Negative() && !az, bn = b.Negative() && !bz;
  if (an != bn) return an ? -1 : 1;
  int scale = a.Scale() > b.Scale() ? a.Scale() : b.Scale();
  Wide x = Wide::Of(a), y = Wide::Of(b);
  ScaleUp(x, scale - a.Scale());
  ScaleUp(y, scale - b.Scale());
  int c = Wide::Cmp(x, y);
  return an ? -c : c;
}

Decimal Decimal::Negated() const {
  Decimal d = *this;
  // Zero is skipped so that negating it does not set a sign bit.
  if (!IsZero()) d.flags ^= 0x80000000u;
  return d;
}

}  // namespace core
