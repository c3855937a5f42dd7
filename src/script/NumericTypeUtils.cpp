// Numeric operations. Integers are computed exactly in 128 bits and range-checked, which gives the decimal's
// results without its cost; anything with a binary float goes through the decimal (15 or 7 significant digits),
// except integral doubles below 1e15, which the decimal holds exactly too.
#include "script/NumericTypeUtils.h"

#include <bit>
#include <cmath>

namespace script {

namespace {

using core::Decimal;
using Int128 = __int128;

constexpr double kExactIntegral = 1e15;      // integral doubles below this convert to the decimal unchanged
constexpr double kExactIntegralFloat = 1e7;  // the same for floats (7 significant digits)

struct Range {
  Int128 min;
  Int128 max;
};

Range RangeOf(NumberIndex t) {
  switch (t) {
    case T_Long:
      return {INT64_MIN, INT64_MAX};
    case T_ULong:
      return {0, static_cast<Int128>(UINT64_MAX)};
    case T_Int:
      return {INT32_MIN, INT32_MAX};
    case T_UInt:
      return {0, UINT32_MAX};
    case T_Short:
      return {INT16_MIN, INT16_MAX};
    case T_UShort:
      return {0, UINT16_MAX};
    case T_SByte:
      return {INT8_MIN, INT8_MAX};
    case T_Byte:
      return {0, UINT8_MAX};
    case T_Char:
      return {0, 0xFFFF};
    default:
      return {0, -1};
  }
}

bool IsIntegralIndex(NumberIndex t) {
  return t >= T_Long && t <= T_Char;
}

// A number read from a payload: an exact integer or a decimal.
struct Number {
  bool integral = true;
  Int128 i = 0;
  Decimal d;
};

bool PayloadInteger(const core::Value& v, Int128& out) {
  using K = core::Value::Kind;
  switch (v.kind()) {
    case K::Null:
      out = 0;
      return true;
    case K::Int32:
      out = v.AsInt32();
      return true;
    case K::Int64:
      out = v.AsInt64();
      return true;
    case K::UInt32:
      out = v.AsUInt32();
      return true;
    case K::UInt64:
      out = v.AsUInt64();
      return true;
    default:
      return false;
  }
}

bool PayloadDouble(const core::Value& v, double& out) {
  using K = core::Value::Kind;
  switch (v.kind()) {
    case K::Float:
      out = v.AsFloat();
      return true;
    case K::Double:
      out = v.AsDouble();
      return true;
    default:
      return false;
  }
}

core::Result<Decimal> IntegerToDecimal(Int128 i) {
  if (i >= 0 && i <= static_cast<Int128>(UINT64_MAX)) return Decimal::FromUInt64(static_cast<uint64_t>(i));
  if (i < 0 && i >= INT64_MIN) return Decimal::FromInt64(static_cast<int64_t>(i));
  return core::Fail("integer beyond 64 bits");
}

// Rounds half to even to an integer, as the standard conversion of a binary float to an integer type does.
bool RoundToInteger(double d, Int128& out) {
  if (!std::isfinite(d) || std::fabs(d) >= 1.8e19) return false;
  out = static_cast<Int128>(std::nearbyint(d));
  return true;
}

// Reads `v` as the number type `t`.
bool Read(NumberIndex t, const core::Value& v, Number& out) {
  if (IsIntegralIndex(t)) {
    out.integral = true;
    if (PayloadInteger(v, out.i)) {
    } else if (double d; PayloadDouble(v, d)) {
      if (!RoundToInteger(d, out.i)) return false;
    } else if (v.kind() == core::Value::Kind::Decimal) {
      auto r = v.AsDecimal().ToInt64();
      if (!r) return false;
      out.i = r.value();
    } else {
      return false;
    }
    Range range = RangeOf(t);
    return out.i >= range.min && out.i <= range.max;
  }
  double d = 0;
  if (Int128 i; PayloadInteger(v, i)) {
    d = static_cast<double>(i);
  } else if (!PayloadDouble(v, d)) {
    if (v.kind() != core::Value::Kind::Decimal) return false;
    d = v.AsDecimal().ToDouble();
  }
  if (t == T_Float) {
    float f = static_cast<float>(d);
    if (std::isfinite(d) && !std::isfinite(f)) return false;
    d = f;
  }
  // Integral values with no more digits than the conversion keeps are exact in the decimal.
  if (std::fabs(d) < (t == T_Float ? kExactIntegralFloat : kExactIntegral) && d == std::floor(d)) {
    out.integral = true;
    out.i = static_cast<Int128>(d);
    return true;
  }
  out.integral = false;
  auto dec = t == T_Float ? Decimal::FromFloat(static_cast<float>(d)) : Decimal::FromDouble(d);
  if (!dec) return false;
  out.d = dec.value();
  return true;
}

bool ToDecimal(const Number& n, Decimal& out) {
  if (!n.integral) {
    out = n.d;
    return true;
  }
  auto r = IntegerToDecimal(n.i);
  if (!r) return false;
  out = r.value();
  return true;
}

bool BoxInteger(NumberIndex t, Int128 i, core::Value& out) {
  if (IsIntegralIndex(t)) {
    Range range = RangeOf(t);
    if (i < range.min || i > range.max) return false;
    if (t == T_ULong) {
      out = core::Value(static_cast<uint64_t>(i));
    } else if (t == T_Long) {
      out = core::Value(static_cast<int64_t>(i));
    } else {
      out = NumericTypeUtils::Box(t, static_cast<int64_t>(i));
    }
    return true;
  }
  // Exact integer to a binary float: the nearest value, which is what the decimal's conversion gives.
  if (i >= (Int128{1} << 96) || i <= -(Int128{1} << 96)) return false;
  if (t == T_Double)
    out = core::Value(static_cast<double>(i));
  else if (t == T_Float)
    out = core::Value(static_cast<float>(i));
  else
    return false;
  return true;
}

bool BoxDecimal(NumberIndex t, const Decimal& d, core::Value& out) {
  auto boxed = NumericTypeUtils::Decimal2TargetType(t, d);
  if (!boxed) return false;
  out = std::move(boxed).value();
  return true;
}

// A double or int payload that is exactly a decimal of at most 14 significant digits and 12 places: an integer
// or a binary fraction (a half, a quarter) as counters and sums of them are. For two such operands the decimal
// rule's +, - and * are exact (within its 28 digits), so the nearest double to the result is what the double's
// own correctly rounded operation gives: computed that way, without the decimal.
bool ShortBinaryDecimal(NumberIndex t, const core::Value& v, double& out) {
  using K = core::Value::Kind;
  if (t == T_Int && v.kind() == K::Int32) {
    out = v.AsInt32();
    return true;
  }
  if (t != T_Double || v.kind() != K::Double) return false;
  static constexpr double kFives[] = {1,     5,      25,      125,     625,      3125,     15625,
                                      78125, 390625, 1953125, 9765625, 48828125, 244140625};
  const double x = v.AsDouble();
  if (!(std::fabs(x) < 1e14)) return false;                 // NaN and infinities too
  if (static_cast<double>(static_cast<int64_t>(x)) == x) {  // an integer (a zero of either sign too)
    out = x;
    return true;
  }
  // x = odd * 2^exponent: its decimal has -exponent places (none when the exponent is not negative), and its
  // coefficient is odd * 5^places.
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased == 0) return false;  // subnormal
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int zeros = std::countr_zero(mantissa);
  const int exponent = biased - 1075 + zeros;
  if (exponent >= 0) {
    out = x;
    return true;
  }
  const int places = -exponent;
  if (places > 12 || static_cast<double>(mantissa >> zeros) * kFives[places] >= 1e14) return false;
  out = x;
  return true;
}

}  // namespace

bool NumericTypeUtils::ExactDoubleArithmetic(NumberIndex a, const core::Value& left, NumberIndex b,
                                             const core::Value& right, char opCode, double& out) {
  if ((a != T_Double && b != T_Double) || (opCode != '+' && opCode != '-' && opCode != '*')) return false;
  double x, y;
  if (!ShortBinaryDecimal(a, left, x) || !ShortBinaryDecimal(b, right, y)) return false;
  out = opCode == '+' ? x + y : opCode == '-' ? x - y : x * y;
  return out != 0;  // the sign of a zero is the decimal rule's
}

NumberIndex NumericTypeUtils::GetReturnType_Math2Value(NumberIndex a, NumberIndex b) {
  if (a == T_Double || b == T_Double) return T_Double;
  if (a == T_Float || b == T_Float) return T_Float;
  if (a == T_ULong || b == T_ULong) return T_ULong;
  if (a == T_Long || b == T_Long || (a == T_Int && b == T_UInt) || (a == T_UInt && b == T_Int)) return T_Long;
  if (a == T_UInt || b == T_UInt) return T_UInt;
  return T_Int;
}

core::Value NumericTypeUtils::Box(NumberIndex type, int64_t value) {
  switch (type) {
    case T_Double:
      return core::Value(static_cast<double>(value));
    case T_Float:
      return core::Value(static_cast<float>(value));
    case T_Long:
      return core::Value(value);
    case T_ULong:
      return core::Value(static_cast<uint64_t>(value));
    case T_Int:
    case T_Short:
    case T_SByte:
      return core::Value(static_cast<int32_t>(value));
    default:
      return core::Value(static_cast<uint32_t>(value));
  }
}

core::Result<Decimal> NumericTypeUtils::GetDecimalValue(NumberIndex type, const core::Value& value) {
  if (type < T_Double || type > T_Char) return core::Fail("unknown decimal type...");
  Number n;
  if (!Read(type, value, n)) return core::Fail("value does not fit its number type");
  Decimal d;
  if (!ToDecimal(n, d)) return core::Fail("value does not fit the decimal");
  return d;
}

core::Result<core::Value> NumericTypeUtils::Decimal2TargetType(NumberIndex type, const Decimal& value) {
  switch (type) {
    case T_Double:
      return core::Value(value.ToDouble());
    case T_Float:
      return core::Value(value.ToFloat());
    case T_ULong: {
      auto u = value.ToUInt64();
      if (!u) return core::Fail(u.error());
      return core::Value(u.value());
    }
    default:
      break;
  }
  if (!IsIntegralIndex(type)) return core::Fail("unknown target type...");
  auto i = value.ToInt64();
  if (!i) return core::Fail(i.error());
  core::Value out;
  if (!BoxInteger(type, i.value(), out)) return core::Fail("value out of the target type's range");
  return out;
}

core::Value NumericTypeUtils::TryConvertTo(NumberIndex type, const core::Value& src, TypeHandle targetType,
                                           bool& convertSuccess) {
  convertSuccess = true;
  NumberIndex target = IndexOf(targetType);
  Number n;
  core::Value out;
  if (target != T_None && Read(type, src, n)) {
    if (n.integral ? BoxInteger(target, n.i, out) : BoxDecimal(target, n.d, out)) return out;
  }
  convertSuccess = false;
  return core::Value();
}

core::Value NumericTypeUtils::Math2Value(NumberIndex type, char opCode, const core::Value& left,
                                         const ScriptValue& right, TypeHandle& returntype, bool& math2ValueSuccess) {
  math2ValueSuccess = true;
  NumberIndex rightType = IndexOf(right.type);
  if (double exact; ExactDoubleArithmetic(type, left, rightType, right.value, opCode, exact)) {
    static const TypeHandle doubleType = QXType::Of(types::Double());
    returntype = doubleType;
    return core::Value(exact);
  }
  NumberIndex result = GetReturnType_Math2Value(type, rightType);
  Number a, b;
  core::Value out;
  if (rightType != T_None && Read(type, left, a) && Read(rightType, right.value, b)) {
    if (a.integral && b.integral) {
      Int128 r = 0;
      bool ok = true;
      switch (opCode) {
        case '+':
          r = a.i + b.i;
          break;
        case '-':
          r = a.i - b.i;
          break;
        case '*':
          ok = !__builtin_mul_overflow(a.i, b.i, &r);
          break;
        case '/':
          ok = b.i != 0 && IsIntegralIndex(result);
          if (ok) r = a.i / b.i;
          break;
        case '%':
          ok = b.i != 0;
          if (ok) r = a.i % b.i;
          break;
        default:
          ok = false;
      }
      if (ok && BoxInteger(result, r, out)) {
        returntype = QXType::Of(types::OfNumber(result));
        return out;
      }
      // A float quotient of integral operands (1 / 2.0) needs the decimal; everything else has failed.
      ok = opCode == '/' && b.i != 0 && !IsIntegralIndex(result);
      if (!ok) {
        math2ValueSuccess = false;
        returntype = nullptr;
        return core::Value();
      }
    }
    Decimal x, y;
    if (ToDecimal(a, x) && ToDecimal(b, y)) {
      core::Result<Decimal> r = core::Fail("Invalid math operation::opCode = " + std::string(1, opCode));
      switch (opCode) {
        case '%':
          r = Decimal::Remainder(x, y);
          break;
        case '*':
          r = Decimal::Multiply(x, y);
          break;
        case '+':
          r = Decimal::Add(x, y);
          break;
        case '-':
          r = Decimal::Subtract(x, y);
          break;
        case '/':
          r = Decimal::Divide(x, y);
          break;
        default:
          break;
      }
      if (r && BoxDecimal(result, r.value(), out)) {
        returntype = QXType::Of(types::OfNumber(result));
        return out;
      }
    }
  }
  math2ValueSuccess = false;
  returntype = nullptr;
  return core::Value();
}

bool NumericTypeUtils::MathLogic(NumberIndex type, logictoken logicCode, const core::Value& left,
                                 const ScriptValue& right, bool& mathLogicSuccess) {
  mathLogicSuccess = true;
  NumberIndex rightType = IndexOf(right.type);
  Number a, b;
  if (double x, y; (type == T_Double || rightType == T_Double) && ShortBinaryDecimal(type, left, x) &&
                   ShortBinaryDecimal(rightType, right.value, y)) {
    a.integral = b.integral = true;  // compared as the exact values they are
    a.i = x < y ? -1 : x > y ? 1 : 0;
    b.i = 0;
  } else if (rightType == T_None || !Read(type, left, a) || !Read(rightType, right.value, b)) {
    mathLogicSuccess = false;
    return false;
  }
  {
    int c = 0;
    if (a.integral && b.integral) {
      c = a.i < b.i ? -1 : a.i > b.i ? 1 : 0;
    } else {
      Decimal x, y;
      if (!ToDecimal(a, x) || !ToDecimal(b, y)) {
        mathLogicSuccess = false;
        return false;
      }
      c = Decimal::Compare(x, y);
    }
    switch (logicCode) {
      case logictoken::less:
        return c < 0;
      case logictoken::less_equal:
        return c <= 0;
      case logictoken::more:
        return c > 0;
      case logictoken::more_equal:
        return c >= 0;
      case logictoken::equal:
        return c == 0;
      case logictoken::not_equal:
        return c != 0;
    }
  }
  mathLogicSuccess = false;
  return false;
}

}  // namespace script
