// Value: construction, conversions, equality, hashing and printing; ValueMap's ordered index.
#include "core/Value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>

namespace core {

namespace detail {
struct DecimalCell final : RefCounted {
  explicit DecimalCell(const Decimal& d) : value(d) {}
  Decimal value;
};
// The cell of a callable made from a function.
struct FunctionCell final : CallableCell {
  explicit FunctionCell(Callable::Function f, const void* k = nullptr, const void* t = nullptr)
      : CallableCell(k, t), function(std::move(f)) {}
  // An empty function gives a default Value instead of throwing std::bad_function_call.
  Value Invoke(std::span<const Value> arguments) const override { return function ? function(arguments) : Value(); }
  Callable::Function function;
};
}  // namespace detail

namespace {

// One multiply spreads the bits well enough for hash tables and keeps hashing numbers cheap.
inline uint64_t Mix(uint64_t x) {
  // The multiply pushes entropy towards the high bits and the shift brings some of it back down,
  // which matters because the map index picks a slot from the low bits.
  x *= 0x9e3779b97f4a7c15ull;
  return x ^ (x >> 29);
}

// The order of the arguments counts, so chaining calls makes a hash that depends on sequence.
// HashContainer relies on this for lists and avoids it for maps.
uint64_t Combine(uint64_t seed, uint64_t value) {
  return Mix(seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6)));
}

// --- 96-bit decimal coefficients, enough for normalising, printing and converting.
struct Wide {
  // Together the parts are one unsigned integer, part[2] * 2^64 + part[1] * 2^32 + part[0]; sign
  // and scale are kept outside.
  uint32_t part[3];  // lo, mid, hi
  bool IsZero() const { return part[0] == 0 && part[1] == 0 && part[2] == 0; }
  // Divides in place; returns the remainder.
  uint32_t DivideBy(uint32_t divisor) {
    uint64_t remainder = 0;
    // Long division from the highest part down. The remainder stays below the divisor, so each
    // quotient fits 32 bits: 2^32 / 10 carries 1 into the low part and gives 429496729, remainder
    // 6. The divisor must not be zero.
    for (int i = 2; i >= 0; --i) {
      uint64_t current = (remainder << 32) | part[i];
      part[i] = static_cast<uint32_t>(current / divisor);
      remainder = current % divisor;
    }
    return static_cast<uint32_t>(remainder);
  }
  double ToDouble() const { return (part[2] * 18446744073709551616.0) + (part[1] * 4294967296.0) + part[0]; }
};

int DecimalScale(const Decimal& d) {
  // Bits 16 to 23 of the flags count the digits after the point; the top bit is the sign.
  return static_cast<int>((d.flags >> 16) & 0xFF);
}
bool DecimalNegative(const Decimal& d) {
  return (d.flags & 0x80000000u) != 0;
}

// Strips trailing zeros of the fraction so 1.50 and 1.5 compare and hash alike.
Decimal NormalizeDecimal(Decimal d) {
  Wide w{{d.lo, d.mid, d.hi}};
  int scale = DecimalScale(d);
  while (scale > 0) {
    Wide trial = w;
    // The division is tried on a copy, as a non-zero remainder means the digit must stay: 150 with
    // scale 2 becomes 15 with scale 1, and 15 leaves 5, so it ends there.
    if (trial.DivideBy(10) != 0) break;
    w = trial;
    --scale;
  }
  // A zero loses its sign as well as its scale, so -0.00 and 0 end up with the same four fields.
  bool negative = DecimalNegative(d) && !w.IsZero();
  return Decimal{w.part[0], w.part[1], w.part[2], (negative ? 0x80000000u : 0u) | (static_cast<uint32_t>(scale) << 16)};
}

// Works on the value as stored, not on the normalized one, so 1.50 prints as "1.50" with its
// trailing zero.
std::string DecimalText(const Decimal& d) {
  Wide w{{d.lo, d.mid, d.hi}};
  std::string digits;
  // Digits come out lowest first. The body runs once even for zero, which therefore gives "0" and
  // not an empty text.
  do {
    digits.push_back(static_cast<char>('0' + w.DivideBy(10)));
  } while (!w.IsZero());
  // Padding guarantees a digit before the point: 5 with scale 2 becomes "500" in reverse order and
  // prints as "0.05".
  int scale = DecimalScale(d);
  while (static_cast<int>(digits.size()) <= scale) digits.push_back('0');
  std::string text;
  if (DecimalNegative(d)) text.push_back('-');
  for (int i = static_cast<int>(digits.size()) - 1; i >= 0; --i) {
    text.push_back(digits[static_cast<size_t>(i)]);
    if (i == scale && scale > 0) text.push_back('.');
  }
  return text;
}

double DecimalToDouble(const Decimal& d) {
  // The coefficient is divided by a power of ten in floating point, so the result may be rounded:
  // 12345 with scale 2 gives about 123.45.
  double value = Wide{{d.lo, d.mid, d.hi}}.ToDouble() / std::pow(10.0, DecimalScale(d));
  return DecimalNegative(d) ? -value : value;
}

// A number in canonical form: every integral value (whatever its kind) becomes Signed or Unsigned (the latter only
// above INT64_MAX), so equal numbers of different kinds compare and hash alike.
struct Number {
  // Says which one of the fields below holds the number; the others keep their defaults. Binary
  // and DecimalFraction are left for fractions, for integers outside the 64-bit ranges, and in the
  // binary case for NaN and infinities.
  enum class Type { Signed, Unsigned, Binary, DecimalFraction } type;
  int64_t i = 0;
  uint64_t u = 0;
  double f = 0;
  Decimal dec{};
};

Number FromDouble(double d) {
  Number n{Number::Type::Binary};
  n.f = d;
  if (std::isfinite(d) && std::trunc(d) == d) {
    // The upper bounds are exclusive because INT64_MAX and UINT64_MAX have no exact double, while
    // 2^63 and 2^64 do. The test must come before the cast, which is undefined for a value out of
    // range. Thus 2^63 becomes Unsigned, 1e30 stays Binary, and -0.0 becomes Signed zero.
    if (d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
      n.type = Number::Type::Signed;
      n.i = static_cast<int64_t>(d);
    } else if (d >= 0 && d < 18446744073709551616.0) {
      n.type = Number::Type::Unsigned;
      n.u = static_cast<uint64_t>(d);
    }
  }
  return n;
}

Number FromDecimal(const Decimal& raw) {
  Decimal d = NormalizeDecimal(raw);
  Number n{Number::Type::DecimalFraction};
  n.dec = d;
  // A non-zero scale after normalizing means a real fraction, and a non-zero hi means at least
  // 2^64; both stay DecimalFraction.
  if (DecimalScale(d) == 0 && d.hi == 0) {
    uint64_t magnitude = static_cast<uint64_t>(d.mid) << 32 | d.lo;
    if (!DecimalNegative(d)) {
      if (magnitude <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        n.type = Number::Type::Signed;
        n.i = static_cast<int64_t>(magnitude);
      } else {
        n.type = Number::Type::Unsigned;
        n.u = magnitude;
      }
    } else if (magnitude <= (uint64_t{1} << 63)) {
      n.type = Number::Type::Signed;
      // The unsigned subtraction wraps instead of overflowing: 5 becomes 2^64 - 5, which reads as
      // -5, and 2^63 becomes INT64_MIN.
      n.i = static_cast<int64_t>(0 - magnitude);
    }
  }
  return n;
}

bool SameNumber(const Number& a, const Number& b) {
  // Canonical forms make this enough for integers within 64 bits. A fraction held as double and
  // one held as decimal differ in type, so 1.5 and a decimal 1.5 are unequal.
  if (a.type != b.type) return false;
  switch (a.type) {
    case Number::Type::Signed:
      return a.i == b.i;
    case Number::Type::Unsigned:
      return a.u == b.u;
    case Number::Type::Binary:
      // NaN counts as equal to NaN, unlike in plain floating point, so that a value always equals
      // its own copy.
      return a.f == b.f || (std::isnan(a.f) && std::isnan(b.f));
    case Number::Type::DecimalFraction:
      return a.dec == b.dec;
  }
  return false;
}

uint64_t HashNumber(const Number& n) {
  switch (n.type) {
    case Number::Type::Signed:
      return Mix(static_cast<uint64_t>(n.i));
    case Number::Type::Unsigned:
      // This constant must be the same in HashDouble and HashValue, or equal numbers above
      // INT64_MAX would hash differently by kind.
      return Mix(n.u ^ 0x5555555555555555ull);
    case Number::Type::Binary: {
      // NaN has many bit patterns but they all compare equal here, so they share one fixed hash.
      if (std::isnan(n.f)) return 0x7ff8000000000000ull;
      uint64_t bits;
      std::memcpy(&bits, &n.f, sizeof bits);
      return Mix(bits);
    }
    case Number::Type::DecimalFraction:
      return Mix(n.dec.Hash());
  }
  return 0;
}

std::string DoubleText(double d) {
  // to_chars would write "nan" and "inf", so these are spelled out first. For the rest it gives
  // the shortest text that reads back as the same double, which fits easily in the buffer.
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
  return std::string(buffer, result.ptr);
}

// Formats as float and not through double: 0.1f gives "0.1", where the widened value would print
// as 0.10000000149011612.
std::string FloatText(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, f);
  return std::string(buffer, result.ptr);
}

template <typename T>
std::string IntegerText(T value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void AppendQuoted(std::string& out, std::string_view text) {
  out.push_back('"');
  // The bytes are taken as unsigned so that those of multi-byte characters are 0x80 or more and
  // pass through, instead of being negative and caught by the control character test.
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Two hex digits are always written, high half first: byte 1 becomes \x01.
        if (c < 0x20) {
          static const char kHex[] = "0123456789abcdef";
          out += "\\x";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 15]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
}

// Containers nested deeper than this are compared by identity only and printed as "...".
constexpr int kMaxCompareDepth = 512;
// Levels of nesting whose items take part in a hash; containers deeper down add only their size.
// Equal values still hash alike, at the price of some collisions.
constexpr int kHashDepth = 3;
constexpr int kDebugDepth = 32;

// The container pairs on the current path of comparison, outermost first. EqualValues adds a pair
// on entering it and takes it off on leaving.
struct PairGuard {
  std::vector<std::pair<const void*, const void*>> in_progress;
};

bool EqualValues(const Value& a, const Value& b, PairGuard& guard, int depth);

}  // namespace

// --- MapKey

detail::StringCell* MapKey::NewCell(std::string text) {
  // The cell is returned with one reference already counted, which belongs to whoever receives the
  // pointer.
  auto* cell = new detail::StringCell(std::move(text));
  cell->AddRef();
  return cell;
}

std::string MapKey::ToString() const {
  return IsString() ? AsString() : IntegerText(AsInt());
}

size_t MapKey::Hash() const {
  if (IsInt()) return static_cast<size_t>(Mix(static_cast<uint64_t>(AsInt())));
  return payload_.cell->Hash();
}

// Lookups by view depend on this giving exactly what MapKey::Hash gives for the same key, whether
// the view was made from a number, a cell or plain text.
size_t MapKeyView::Hash() const {
  if (!is_string_) return static_cast<size_t>(Mix(static_cast<uint64_t>(number_)));
  return cell_ ? cell_->Hash() : std::hash<std::string_view>()(text_);
}

// --- Callable

Callable::Callable() = default;
Callable::~Callable() = default;
Callable::Callable(const Callable& other) = default;
Callable::Callable(Callable&& other) noexcept = default;
Callable& Callable::operator=(const Callable& other) = default;
Callable& Callable::operator=(Callable&& other) noexcept = default;
Callable::Callable(Ref<detail::CallableCell> cell) : cell_(std::move(cell)) {}

Callable::Callable(Function function, int) : cell_(MakeRef<detail::FunctionCell>(std::move(function))) {}

Callable::Callable(Function function, const void* key, const void* tag, int)
    : cell_(MakeRef<detail::FunctionCell>(std::move(function), key, tag)) {}

// An empty callable and a null key both give null without asking the cell.
const void* Callable::TagFor(const void* key) const {
  return cell_ && key ? cell_->TagFor(key) : nullptr;
}

Value Callable::operator()(std::span<const Value> arguments) const {
  // Calling an empty callable is allowed and gives a default Value.
  if (!cell_) return Value();
  return cell_->Invoke(arguments);
}

Value Callable::Call(std::initializer_list<Value> arguments) const {
  // The span points into the list's own array, which lives until the full call expression ends; a
  // callee that wants the arguments later must copy them.
  return (*this)(std::span<const Value>(arguments.begin(), arguments.size()));
}

// --- Value construction

Value::Value(const Decimal& d) : kind_(Kind::Decimal) {
  payload_.cell = new detail::DecimalCell(d);
  // A new cell gets one reference for this Value. The constructors taking a Ref use Leak instead,
  // which hands over the reference the Ref already had.
  payload_.cell->AddRef();
}

Value::Value(std::string_view text) : kind_(Kind::String) {
  payload_.cell = new detail::StringCell(std::string(text));
  payload_.cell->AddRef();
}

Value::Value(std::string&& text) : kind_(Kind::String) {
  payload_.cell = new detail::StringCell(std::move(text));
  payload_.cell->AddRef();
}

Value::Value(ValueList list) : Value(MakeRef<ValueList>(std::move(list))) {}
Value::Value(ValueMap map) : Value(MakeRef<ValueMap>(std::move(map))) {}

Value::Value(Ref<ValueList> list) {
  // Clears all of the payload first, so a null Ref leaves a Null value with no stale bits behind.
  payload_.u64 = 0;
  kind_ = list ? Kind::List : Kind::Null;
  if (list) payload_.cell = list.Leak();
}

Value::Value(Ref<ValueMap> map) {
  payload_.u64 = 0;
  kind_ = map ? Kind::Map : Kind::Null;
  if (map) payload_.cell = map.Leak();
}

Value::Value(Callable callable) {
  payload_.u64 = 0;
  // An empty callable is stored as Null, so a value of kind Callable made here has a cell.
  kind_ = callable.cell_ ? Kind::Callable : Kind::Null;
  if (callable.cell_) payload_.cell = callable.cell_.Leak();
}

Value Value::MakeList() {
  return Value(MakeRef<ValueList>());
}
Value Value::MakeMap() {
  return Value(MakeRef<ValueMap>());
}

Value Value::Strong(ObjectPtr object) {
  Value value;
  if (!object) return value;
  value.kind_ = Kind::Object;
  value.payload_.cell = object.Leak();
  return value;
}

// Refers to the object's control cell and not to the object, so such a value does not keep the
// object alive. It has kind Object all the same, and weak_ tells what the payload points at.
Value Value::Weak(Object* object) {
  if (!object) return Value();
  return FromControl(Ref<ObjectControl>(object->Control()));
}

Value Value::FromControl(const Ref<ObjectControl>& control) {
  Value value;
  if (!control) return value;
  value.kind_ = Kind::Object;
  value.weak_ = true;
  // Leaks a copy of the Ref, since the caller keeps its own reference.
  value.payload_.cell = Ref<ObjectControl>(control).Leak();
  return value;
}

bool Value::WeakAlive() const {
  // The cast is unchecked and holds only for a weak value; in a strong one the cell is the object
  // itself.
  return static_cast<ObjectControl*>(payload_.cell)->Alive();
}

std::string_view Value::KindName(Kind kind) {
  switch (kind) {
    case Kind::Null:
      return "Null";
    case Kind::Bool:
      return "Bool";
    case Kind::Int32:
      return "Int32";
    case Kind::Int64:
      return "Int64";
    case Kind::UInt32:
      return "UInt32";
    case Kind::UInt64:
      return "UInt64";
    case Kind::Float:
      return "Float";
    case Kind::Double:
      return "Double";
    case Kind::Decimal:
      return "Decimal";
    case Kind::String:
      return "String";
    case Kind::List:
      return "List";
    case Kind::Map:
      return "Map";
    case Kind::Object:
      return "Object";
    case Kind::Callable:
      return "Callable";
  }
  return "Unknown";
}

// --- Accessors

namespace {
// Ends the process, because these accessors return references and have none to give for a wrong
// kind. The name is copied to a std::string since %s needs a terminated text, which a view does
// not promise.
[[noreturn]] void WrongKind(const char* accessor, Value::Kind kind) {
  std::fprintf(stderr, "Value::%s called on a value of kind %s\n", accessor,
               std::string(Value::KindName(kind)).c_str());
  std::abort();
}
}  // namespace

const Decimal& Value::AsDecimal() const {
  // A wrong kind yields a shared zero here, and a shared empty string in AsString, while AsList
  // and AsMap abort. Callers who must tell the cases apart check the kind first.
  static const Decimal kZero{};
  if (kind_ != Kind::Decimal) return kZero;
  return static_cast<detail::DecimalCell*>(payload_.cell)->value;
}

const std::string& Value::AsString() const {
  static const std::string kEmpty;
  if (kind_ != Kind::String) return kEmpty;
  return static_cast<detail::StringCell*>(payload_.cell)->text;
}

void Value::FailAsList() const {
  WrongKind("AsList", kind());
}

void Value::FailAsMap() const {
  WrongKind("AsMap", kind());
}
Ref<ValueList> Value::ListRef() const {
  // The result refers to the same list and not to a copy, so changes through it show in this value
  // too.
  return IsList() ? Ref<ValueList>(&AsList()) : nullptr;
}
Ref<ValueMap> Value::MapRef() const {
  return IsMap() ? Ref<ValueMap>(&AsMap()) : nullptr;
}

Object* Value::PeekWeak() const {
  return static_cast<ObjectControl*>(payload_.cell)->Peek();
}

ObjectPtr Value::AsObject() const {
  if (kind_ != Kind::Object) return nullptr;
  // The same payload field holds a control cell or an object, so weak_ must be looked at before
  // the cast. A weak value gives whatever Lock returns.
  if (weak_) return static_cast<ObjectControl*>(payload_.cell)->Lock();
  return ObjectPtr(static_cast<Object*>(payload_.cell));
}

Callable Value::AsCallable() const {
  if (kind_ != Kind::Callable) return Callable();
  return Callable(Ref<detail::CallableCell>(static_cast<detail::CallableCell*>(payload_.cell)));
}

// --- Conversions

namespace {

Number ToNumber(const Value& v) {
  // Kinds that are not numbers fall through as Signed zero, so callers must rule them out with
  // IsNumber first.
  Number n{Number::Type::Signed};
  switch (v.kind()) {
    case Value::Kind::Int32:
      n.i = v.AsInt32();
      break;
    case Value::Kind::Int64:
      n.i = v.AsInt64();
      break;
    case Value::Kind::UInt32:
      n.i = v.AsUInt32();
      break;
    case Value::Kind::UInt64:
      // Only values above INT64_MAX become Unsigned; 7 held as UInt64 turns into Signed 7 and so
      // equals an Int32 7.
      if (v.AsUInt64() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        n.type = Number::Type::Unsigned;
        n.u = v.AsUInt64();
      } else {
        n.i = static_cast<int64_t>(v.AsUInt64());
      }
      break;
    case Value::Kind::Float:
      return FromDouble(v.AsFloat());
    case Value::Kind::Double:
      return FromDouble(v.AsDouble());
    case Value::Kind::Decimal:
      return FromDecimal(v.AsDecimal());
    default:
      break;
  }
  return n;
}

std::string NumberText(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Int32:
      return IntegerText(v.AsInt32());
    case Value::Kind::Int64:
      return IntegerText(v.AsInt64());
    case Value::Kind::UInt32:
      return IntegerText(v.AsUInt32());
    case Value::Kind::UInt64:
      return IntegerText(v.AsUInt64());
    case Value::Kind::Float:
      return FloatText(v.AsFloat());
    case Value::Kind::Double:
      return DoubleText(v.AsDouble());
    case Value::Kind::Decimal:
      return DecimalText(v.AsDecimal());
    default:
      return {};
  }
}

Failure CannotConvert(const Value& v, std::string_view target) {
  return Fail("cannot convert " + std::string(Value::KindName(v.kind())) + " to " + std::string(target));
}

Failure OutOfRange(const Value& v, std::string_view target) {
  return Fail("value " + NumberText(v) + " is out of range for " + std::string(target));
}

template <typename T>
Result<T> ToInteger(const Value& v, std::string_view target) {
  if (!v.IsNumber()) return CannotConvert(v, target);
  Number n = ToNumber(v);
  switch (n.type) {
    case Number::Type::Signed:
      // The two arms keep the comparison within types that can hold the limits. For an unsigned
      // target the sign is tested before the cast, so -1 is out of range instead of turning into
      // 2^64 - 1. The signed arm is compiled for unsigned targets too but not evaluated.
      if (std::is_signed_v<T> ? (n.i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                                 n.i > static_cast<int64_t>(std::numeric_limits<T>::max()))
                              : (n.i < 0 || static_cast<uint64_t>(n.i) > std::numeric_limits<T>::max()))
        return OutOfRange(v, target);
      return static_cast<T>(n.i);
    case Number::Type::Unsigned:
      if (n.u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return OutOfRange(v, target);
      return static_cast<T>(n.u);
    case Number::Type::Binary:
      // Integers that fit 64 bits were made Signed or Unsigned earlier, so a whole number here is
      // too large, such as 1e30. A fraction, an infinity or NaN gets the other message: 1.5 "is
      // not an integer".
      if (std::isfinite(n.f) && std::trunc(n.f) == n.f) return OutOfRange(v, target);
      return Fail("value " + NumberText(v) + " is not an integer");
    case Number::Type::DecimalFraction:
      // Scale zero means a whole number beyond 64 bits, by the same reasoning.
      if (DecimalScale(n.dec) == 0) return OutOfRange(v, target);
      return Fail("value " + NumberText(v) + " is not an integer");
  }
  return CannotConvert(v, target);
}

}  // namespace

Result<bool> Value::ToBool() const {
  if (IsBool()) return AsBool();
  if (!IsNumber()) return CannotConvert(*this, "Bool");
  Number n = ToNumber(*this);
  if (n.type == Number::Type::Binary && std::isnan(n.f)) return Fail("cannot convert NaN to Bool");
  // Zero of every numeric kind is Signed zero in canonical form, including -0.0 and a decimal
  // 0.00. Anything else is true, also 0.5, which is not truncated first.
  return !(n.type == Number::Type::Signed && n.i == 0);
}

Result<int32_t> Value::ToInt32() const {
  return ToInteger<int32_t>(*this, "Int32");
}
Result<int64_t> Value::ToInt64() const {
  return ToInteger<int64_t>(*this, "Int64");
}
Result<uint32_t> Value::ToUInt32() const {
  return ToInteger<uint32_t>(*this, "UInt32");
}
Result<uint64_t> Value::ToUInt64() const {
  return ToInteger<uint64_t>(*this, "UInt64");
}

// Integers beyond 2^53 are rounded to the nearest double rather than refused. Bools and strings
// are not converted.
Result<double> Value::ToDouble() const {
  switch (kind()) {
    case Kind::Int32:
      return static_cast<double>(AsInt32());
    case Kind::Int64:
      return static_cast<double>(AsInt64());
    case Kind::UInt32:
      return static_cast<double>(AsUInt32());
    case Kind::UInt64:
      return static_cast<double>(AsUInt64());
    case Kind::Float:
      return static_cast<double>(AsFloat());
    case Kind::Double:
      return AsDouble();
    case Kind::Decimal:
      return DecimalToDouble(AsDecimal());
    default:
      return CannotConvert(*this, "Double");
  }
}

Result<float> Value::ToFloat() const {
  if (kind() == Kind::Float) return AsFloat();
  Result<double> d = ToDouble();
  // The error is made anew so that it names Float as the target, not Double.
  if (!d) return CannotConvert(*this, "Float");
  double value = *d;
  // Only finite values can be out of range: 1e39 fails, while infinity and NaN pass on as the
  // float forms of themselves.
  if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return OutOfRange(*this, "Float");
  return static_cast<float>(value);
}

Result<std::string> Value::ToString() const {
  if (IsString()) return AsString();
  if (IsBool()) return std::string(AsBool() ? "true" : "false");
  if (IsNumber()) return NumberText(*this);
  return CannotConvert(*this, "String");
}

// --- Deep copy

namespace {
Value CloneInto(const Value& v, std::unordered_map<const void*, Value>& copies) {
  if (v.IsList()) {
    const ValueList* source = &v.AsList();
    if (auto found = copies.find(source); found != copies.end()) return found->second;
    Value copy = Value::MakeList();
    // The copy is recorded before its items are cloned. A list that contains itself then finds
    // this entry and its copy contains the copy, where otherwise the recursion would not end. It
    // also keeps sharing: one list held in two places is copied once.
    copies.emplace(source, copy);
    copy.AsList().reserve(source->size());
    for (const Value& item : *source) copy.AsList().push_back(CloneInto(item, copies));
    return copy;
  }
  if (v.IsMap()) {
    const ValueMap* source = &v.AsMap();
    if (auto found = copies.find(source); found != copies.end()) return found->second;
    Value copy = Value::MakeMap();
    copies.emplace(source, copy);
    copy.AsMap().Reserve(source->size());
    // Keys are reused as they are; setting them in the source's order keeps that order in the
    // copy.
    for (const auto& [key, item] : *source) copy.AsMap().Set(key, CloneInto(item, copies));
    return copy;
  }
  // Scalars, strings, objects and callables are copied as plain values, so the clone refers to the
  // same object or callable as the source.
  return v;
}
}  // namespace

Value Value::CloneDeep() const {
  std::unordered_map<const void*, Value> copies;
  Value result = CloneInto(*this, copies);
  return result;
}

// --- Equality and hashing

namespace {

bool EqualValues(const Value& a, const Value& b, PairGuard& guard, int depth) {
  // A shortcut for common numbers of one kind. Float and Decimal are left to the canonical
  // comparison below, which must give the same answers as these cases.
  if (a.kind() == b.kind()) {
    switch (a.kind()) {
      case Value::Kind::Int32:
        return a.AsInt32() == b.AsInt32();
      case Value::Kind::Int64:
        return a.AsInt64() == b.AsInt64();
      case Value::Kind::UInt32:
        return a.AsUInt32() == b.AsUInt32();
      case Value::Kind::UInt64:
        return a.AsUInt64() == b.AsUInt64();
      case Value::Kind::Double:
        return a.AsDouble() == b.AsDouble() || (std::isnan(a.AsDouble()) && std::isnan(b.AsDouble()));
      default:
        break;
    }
  }
  Value::Kind ka = a.kind();
  Value::Kind kb = b.kind();
  // Comes before the kind check so that Int32 1 and Double 1.0 can be equal.
  if (a.IsNumber() && b.IsNumber()) return SameNumber(ToNumber(a), ToNumber(b));
  if (ka != kb) return false;
  switch (ka) {
    case Value::Kind::Null:
      return true;
    case Value::Kind::Bool:
      return a.AsBool() == b.AsBool();
    case Value::Kind::String:
      return a.AsString() == b.AsString();
    case Value::Kind::Object:
      // Identity, not content, decides for objects, and a weak and a strong value may be equal
      // when both peek at the same one.
      return a.PeekObject() == b.PeekObject();
    case Value::Kind::Callable:
      return a.AsCallable() == b.AsCallable();
    case Value::Kind::List:
    case Value::Kind::Map: {
      const void* pa = ka == Value::Kind::List ? static_cast<const void*>(&a.AsList()) : &a.AsMap();
      const void* pb = ka == Value::Kind::List ? static_cast<const void*>(&b.AsList()) : &b.AsMap();
      if (pa == pb) return true;
      // Bounds the recursion; two different containers this deep count as unequal even if their
      // contents match.
      if (depth >= kMaxCompareDepth) return false;
      // A pair already being compared further up is assumed equal: cyclic structures compare by shape.
      for (const auto& pair : guard.in_progress)
        if (pair.first == pa && pair.second == pb) return true;
      guard.in_progress.emplace_back(pa, pb);
      bool equal = true;
      if (ka == Value::Kind::List) {
        const ValueList& la = a.AsList();
        const ValueList& lb = b.AsList();
        equal = la.size() == lb.size();
        for (size_t i = 0; equal && i < la.size(); ++i) equal = EqualValues(la[i], lb[i], guard, depth + 1);
      } else {
        const ValueMap& ma = a.AsMap();
        const ValueMap& mb = b.AsMap();
        equal = ma.size() == mb.size();
        // With equal sizes and unique keys, finding each key of one map in the other is enough,
        // and the order of entries plays no part.
        for (auto it = ma.begin(); equal && it != ma.end(); ++it) {
          const Value* other = mb.Get(it->first);
          equal = other && EqualValues(it->second, *other, guard, depth + 1);
        }
      }
      // The assumption of equality holds only while the pair is being compared, so it is withdrawn
      // here.
      guard.in_progress.pop_back();
      return equal;
    }
    default:
      return false;
  }
}

// Integral doubles hash as the integer they equal, so 1 and 1.0 land in the same bucket.
inline uint64_t HashDouble(double d) {
  if (d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
    int64_t i = static_cast<int64_t>(d);
    // The cast drops the fraction, and converting back shows whether there was one: 1.5 becomes 1,
    // which differs, so it goes on to the bit hash below. NaN fails both range tests and arrives
    // there too.
    if (static_cast<double>(i) == d) return Mix(static_cast<uint64_t>(i));
  } else if (d >= 0 && d < 18446744073709551616.0) {
    uint64_t u = static_cast<uint64_t>(d);
    if (static_cast<double>(u) == d) return Mix(u ^ 0x5555555555555555ull);
  }
  if (std::isnan(d)) return 0x7ff8000000000000ull;
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return Mix(bits);
}

uint64_t HashContainer(const Value& v, int depth);

// Scalars stay in this small function so the common case pays for no container bookkeeping.
inline uint64_t HashValue(const Value& v, int depth) {
  switch (v.kind()) {
    case Value::Kind::Null:
      return 0x2545f4914f6cdd1dull;
    case Value::Kind::Bool:
      return v.AsBool() ? 0x9e3779b97f4a7c15ull : 0x7f4a7c159e3779b9ull;
    case Value::Kind::Int32:
      // Sign-extended to 64 bits first, so that -1 hashes the same as Int32 and as Int64.
      return Mix(static_cast<uint64_t>(static_cast<int64_t>(v.AsInt32())));
    case Value::Kind::Int64:
      return Mix(static_cast<uint64_t>(v.AsInt64()));
    case Value::Kind::UInt32:
      return Mix(v.AsUInt32());
    case Value::Kind::UInt64: {
      uint64_t u = v.AsUInt64();
      // Small values hash as the signed number they equal; only those above INT64_MAX get the mark
      // HashNumber uses for Unsigned.
      return Mix(u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? u ^ 0x5555555555555555ull : u);
    }
    case Value::Kind::Float:
      return HashDouble(v.AsFloat());
    case Value::Kind::Double:
      return HashDouble(v.AsDouble());
    case Value::Kind::Decimal:
      // A decimal fraction hashes in its normalized form, and a whole one as the integer it
      // equals.
      return HashNumber(ToNumber(v));
    case Value::Kind::String:
      return std::hash<std::string>()(v.AsString());
    case Value::Kind::Object:
      return Mix(reinterpret_cast<uintptr_t>(v.PeekObject()) ^ 0x3c6ef372fe94f82bull);
    case Value::Kind::Callable:
      return Mix(reinterpret_cast<uintptr_t>(v.AsCallable().Identity()) ^ 0xa54ff53a5f1d36f1ull);
    case Value::Kind::List:
    case Value::Kind::Map:
      return HashContainer(v, depth);
  }
  return 0;
}

uint64_t HashContainer(const Value& v, int depth) {
  if (v.IsList()) {
    const ValueList& list = v.AsList();
    uint64_t seed = Combine(0x510e527fade682d1ull, list.size());
    // The size is mixed in before this stop, so containers at the limit still differ by length.
    // The stop also ends the walk through a container that holds itself.
    if (depth >= kHashDepth) return seed;
    for (const Value& item : list) seed = Combine(seed, HashValue(item, depth + 1));
    return seed;
  }
  const ValueMap& map = v.AsMap();
  uint64_t seed = Combine(0x9b05688c2b3e6c1full, map.size());
  if (depth >= kHashDepth) return seed;
  uint64_t sum = 0;  // order-independent: equal maps may hold their keys in different orders
  // Key and value are combined before adding, so swapping the values of two keys changes the sum.
  // The addition may wrap around, which does no harm to a hash.
  for (const auto& [key, item] : map) sum += Combine(key.Hash(), HashValue(item, depth + 1));
  return Combine(seed, sum);
}

// Suffixes tell the kinds apart where the digits would not: 7 as UInt32 prints as "7u", 1.5 as
// Float as "1.5f", and a decimal 1.50 as "1.50m".
void AppendDebug(std::string& out, const Value& v, int depth) {
  switch (v.kind()) {
    case Value::Kind::Null:
      out += "null";
      return;
    case Value::Kind::Bool:
      out += v.AsBool() ? "true" : "false";
      return;
    case Value::Kind::Int32:
    case Value::Kind::Int64:
    case Value::Kind::Double:
      out += NumberText(v);
      return;
    case Value::Kind::UInt32:
    case Value::Kind::UInt64:
      out += NumberText(v) + "u";
      return;
    case Value::Kind::Float:
      out += NumberText(v) + "f";
      return;
    case Value::Kind::Decimal:
      out += NumberText(v) + "m";
      return;
    case Value::Kind::String:
      AppendQuoted(out, v.AsString());
      return;
    case Value::Kind::Object: {
      Object* object = v.PeekObject();
      out += "<";
      out += object->TypeName();
      if (object->IsDestroyed()) out += " destroyed";
      out += ">";
      return;
    }
    case Value::Kind::Callable:
      out += "<callable>";
      return;
    case Value::Kind::List: {
      // The limit ends the output for cyclic containers, which would otherwise recurse without
      // end.
      if (depth >= kDebugDepth) {
        out += "[...]";
        return;
      }
      out += "[";
      bool first = true;
      for (const Value& item : v.AsList()) {
        if (!first) out += ", ";
        first = false;
        AppendDebug(out, item, depth + 1);
      }
      out += "]";
      return;
    }
    case Value::Kind::Map: {
      if (depth >= kDebugDepth) {
        out += "{...}";
        return;
      }
      out += "{";
      bool first = true;
      for (const auto& [key, item] : v.AsMap()) {
        if (!first) out += ", ";
        first = false;
        // String keys are quoted, so the key "1" can be told from the integer 1.
        if (key.IsString())
          AppendQuoted(out, key.AsString());
        else
          out += key.ToString();
        out += ": ";
        AppendDebug(out, item, depth + 1);
      }
      out += "}";
      return;
    }
  }
}

}  // namespace

bool operator==(const Value& a, const Value& b) {
  PairGuard guard;
  return EqualValues(a, b, guard, 0);
}

size_t Value::Hash() const {
  return static_cast<size_t>(HashValue(*this, 0));
}

std::string Value::DebugString() const {
  std::string out;
  AppendDebug(out, *this, 0);
  return out;
}

std::ostream& operator<<(std::ostream& out, const Value& value) {
  return out << value.DebugString();
}

std::ostream& operator<<(std::ostream& out, const MapKey& key) {
  if (key.IsString()) return out << '"' << key.AsString() << '"';
  return out << key.AsInt();
}

// --- ValueMap

namespace {

// The index keeps the low half of MapKey::Hash: enough to place a key in any index that fits positions in 32 bits.
inline uint32_t NumberHash(int64_t number) {
  // Must match the low half of what MapKeyView::Hash gives for a number, since IndexHash and
  // direct integer lookups are used on the same index.
  return static_cast<uint32_t>(Mix(static_cast<uint64_t>(number)));
}
inline uint32_t TextHash(const MapKeyView& key) {
  return static_cast<uint32_t>(key.Hash());
}
inline uint32_t IndexHash(const MapKeyView& key) {
  return key.IsString() ? TextHash(key) : NumberHash(key.Number());
}

inline uint64_t MakeSlot(uint32_t hash, size_t position) {
  // The hash goes in the upper half and the position plus one in the lower, which keeps zero free
  // to mean an empty slot: hash 0xABCD at position 0 is 0x0000ABCD00000001.
  return (static_cast<uint64_t>(hash) << 32) | static_cast<uint32_t>(position + 1);
}
inline uint32_t SlotHash(uint64_t slot) {
  return static_cast<uint32_t>(slot >> 32);
}
inline size_t SlotPosition(uint64_t slot) {
  return static_cast<uint32_t>(slot) - size_t{1};
}

inline bool KeyMatches(const MapKeyView& key, const MapKey& stored) {
  // The kind is part of the key, so the integer 1 does not match the text "1".
  if (!key.IsString()) return stored.IsInt() && stored.AsInt() == key.Number();
  return stored.IsString() && std::string_view(stored.AsString()) == key.Text();
}

uint64_t* AllocateIndex(size_t capacity) {
  // Zeroed memory is an index of empty slots. It must be given back with std::free.
  void* memory = std::calloc(capacity, sizeof(uint64_t));
  if (!memory) throw std::bad_alloc();
  return static_cast<uint64_t*>(memory);
}

// Smallest index capacity that keeps this many entries at most three quarters full.
size_t IndexCapacityFor(size_t count) {
  // The capacity is a power of two, since the probes use capacity - 1 as a mask: 24 entries fit in
  // 32 slots, while 25 need 64.
  size_t capacity = 32;
  while (capacity * 3 < count * 4) capacity *= 2;
  return capacity;
}

}  // namespace

static_assert(sizeof(ValueMap::Entry) == 32, "a map entry is a 16-byte key and a 16-byte value");

ValueMap::Entries::Entries(const Entries& other) {
  reserve(other.size_);
  for (const Entry& entry : other) {
    new (data_ + size_) Entry(entry);
    // Counts an entry only after it is built, so size_ covers constructed entries alone.
    ++size_;
  }
}

ValueMap::Entries::~Entries() {
  // An integer key and a value without a cell have nothing to release: one test for both.
  for (Entry *at = data_, *end = data_ + size_; at != end; ++at)
    if (at->first.IsString() | at->second.HoldsCell()) [[unlikely]]
      at->~Entry();
  // Also right for a list that has no storage, as freeing null does nothing.
  std::free(static_cast<void*>(data_));
}

void ValueMap::Entries::erase(size_t position) {
  data_[position].~Entry();
  // Closes the gap by moving bytes, with no constructor or destructor run. The last slot's old
  // bytes are then just spare room, not a second owner. The position must be below size_, and any
  // index over the entries has to be corrected by the caller.
  std::memmove(static_cast<void*>(data_ + position), static_cast<const void*>(data_ + position + 1),
               (size_ - position - 1) * sizeof(Entry));
  --size_;
}

void ValueMap::Entries::Grow() {
  // Doubling keeps appends cheap on average: 4, 8, 16 and so on.
  Reallocate(capacity_ < 4 ? 4 : capacity_ * 2);
}

void ValueMap::Entries::Reallocate(size_t capacity) {
  // Entries are relocated as raw bytes, so an Entry must not hold a pointer into itself. A null
  // data_ makes this a plain allocation. If it fails, the old block is still in place and data_
  // still points at it.
  void* grown = std::realloc(static_cast<void*>(data_), capacity * sizeof(Entry));
  if (!grown) throw std::bad_alloc();
  data_ = static_cast<Entry*>(grown);
  capacity_ = capacity;
}

ValueMap::ValueMap(std::initializer_list<Entry> entries) {
  Reserve(entries.size());
  // A key given twice keeps its first position and takes the last value.
  for (const Entry& entry : entries) Set(entry.first, entry.second);
}

ValueMap::ValueMap(const ValueMap& other)
    : RefCounted(), entries_(other.entries_), dense_(other.dense_), tag_(other.tag_) {
  if (other.index_) {
    index_ = AllocateIndex(other.index_capacity_);
    // Slots hold hashes and positions, not pointers, so the bytes are valid for the copied entries
    // as they are.
    std::memcpy(index_, other.index_, other.index_capacity_ * sizeof(uint64_t));
    index_capacity_ = other.index_capacity_;
  }
}

ValueMap::ValueMap(ValueMap&& other) noexcept
    : RefCounted(),
      entries_(std::move(other.entries_)),
      index_(other.index_),
      index_capacity_(other.index_capacity_),
      dense_(other.dense_),
      tag_(other.tag_) {
  // Gives up the block, so that only one of the two maps frees it.
  other.index_ = nullptr;
  other.index_capacity_ = 0;
  other.dense_ = true;
}

ValueMap& ValueMap::operator=(const ValueMap& other) {
  if (this != &other) {
    // The new index is made before anything in this map changes, so a failed allocation leaves the
    // map as it was. The old index is freed only after the entries have been copied.
    uint64_t* index = nullptr;
    if (other.index_) {
      index = AllocateIndex(other.index_capacity_);
      std::memcpy(index, other.index_, other.index_capacity_ * sizeof(uint64_t));
    }
    try {
      entries_ = other.entries_;
    } catch (...) {
      std::free(index);
      throw;
    }
    std::free(index_);
    index_ = index;
    index_capacity_ = other.index_capacity_;
    dense_ = other.dense_;
  }
  return *this;
}

ValueMap& ValueMap::operator=(ValueMap&& other) noexcept {
  if (this != &other) {
    entries_ = std::move(other.entries_);
    std::free(index_);
    index_ = other.index_;
    index_capacity_ = other.index_capacity_;
    dense_ = other.dense_;
    other.index_ = nullptr;
    other.index_capacity_ = 0;
    other.dense_ = true;
  }
  return *this;
}

ValueMap::~ValueMap() {
  std::free(index_);
}

template <class Matches>
inline ValueMap::Probe ValueMap::ProbeIndex(uint32_t hash, const Matches& matches) const {
  const size_t mask = index_capacity_ - 1;
  // Walks from the hash's home slot to the first match or empty slot, wrapping at the end. It ends
  // because the index is kept at most three quarters full. On a miss the empty slot is returned
  // too, so Set can insert there without a second search.
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const uint64_t slot = index_[i];
    if (slot == 0) return {kNotFound, i};
    // Comparing the stored hash first avoids touching the entries for most slots that belong to
    // other keys.
    if (SlotHash(slot) == hash && matches(entries_[SlotPosition(slot)].first)) return {SlotPosition(slot), i};
  }
}

inline ValueMap::Probe ValueMap::FindNumber(int64_t number, uint32_t hash) const {
  return ProbeIndex(hash, [number](const MapKey& stored) { return stored.IsInt() && stored.AsInt() == number; });
}

[[gnu::noinline]] ValueMap::Probe ValueMap::FindText(std::string_view text, uint32_t hash) const {
  return ProbeIndex(hash, [text](const MapKey& stored) { return stored.IsString() && stored.AsString() == text; });
}

inline ValueMap::Probe ValueMap::FindIndexed(const MapKeyView& key, uint32_t hash) const {
  return key.IsString() ? FindText(key.Text(), hash) : FindNumber(key.Number(), hash);
}

// Compares no keys, so it is meant for hashes whose key is known to be absent from the index. At
// least one slot must be empty.
size_t ValueMap::FreeSlot(uint32_t hash) const {
  const size_t mask = index_capacity_ - 1;
  size_t i = hash & mask;
  while (index_[i] != 0) i = (i + 1) & mask;
  return i;
}

// Integer keys in an indexed map are the hot case; the rest is kept out of line so this stays a few instructions.
inline size_t ValueMap::Find(const MapKeyView& key) const {
  if (!key.IsString()) {
    // In a dense map key n sits at position n. The cast turns negative keys into huge numbers, so
    // one comparison covers both ends: -1 is not found.
    if (dense_)
      return static_cast<uint64_t>(key.Number()) < entries_.size() ? static_cast<size_t>(key.Number()) : kNotFound;
    if (index_) return FindNumber(key.Number(), NumberHash(key.Number())).position;
  }
  return FindOther(key);
}

[[gnu::noinline]] size_t ValueMap::FindOther(const MapKeyView& key) const {
  if (dense_) return kNotFound;  // only integer keys
  // Find has already dealt with integer keys when there is an index, so the key is a string at
  // this point.
  if (index_) return FindText(key.Text(), TextHash(key)).position;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (KeyMatches(key, entries_[i].first)) return i;
  return kNotFound;
}

void ValueMap::BuildIndex(size_t capacity) {
  // Hashes are worked out again from the keys, unlike in ResizeIndex. The old index goes first, so
  // if the allocation throws the map is left with none and lookups scan the entries.
  DropIndex();
  index_ = AllocateIndex(capacity);
  index_capacity_ = capacity;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const uint32_t hash = IndexHash(entries_[i].first);
    index_[FreeSlot(hash)] = MakeSlot(hash, i);
  }
}

void ValueMap::ResizeIndex(size_t capacity) {
  uint64_t* old = index_;
  const size_t old_capacity = index_capacity_;
  // The old index stays in use if this throws. After it, slots are moved over with the hashes they
  // carry, so no key is read and positions stay the same.
  index_ = AllocateIndex(capacity);
  index_capacity_ = capacity;
  for (size_t i = 0; i < old_capacity; ++i)
    if (old[i] != 0) index_[FreeSlot(SlotHash(old[i]))] = old[i];
  std::free(old);
}

void ValueMap::DropIndex() {
  std::free(index_);
  index_ = nullptr;
  index_capacity_ = 0;
}

// Backward-shift deletion: later slots of the same probe run move up, so no tombstone is left behind.
void ValueMap::RemoveSlot(size_t slot) {
  const size_t mask = index_capacity_ - 1;
  size_t hole = slot;
  for (size_t j = (slot + 1) & mask; index_[j] != 0; j = (j + 1) & mask) {
    const size_t home = SlotHash(index_[j]) & mask;
    // A slot may move into the hole only if its home is not after the hole on the way to j, or
    // probes from that home would miss it. With the hole at 5, the slot at 6 moves if its home is
    // 5 and stays if its home is 6. The mask keeps the distances right across the wrap.
    if (((j - home) & mask) >= ((j - hole) & mask)) {
      index_[hole] = index_[j];
      hole = j;
    }
  }
  // The last hole ends the run, which is what a probe for an absent key needs to stop.
  index_[hole] = 0;
}

[[gnu::noinline]] void ValueMap::LeaveDense() {
  // The entries stay where they are; only the rule that key equals position is given up. Capacity
  // counts here because Reserve makes no index for a dense map, so the room asked for earlier is
  // honoured now.
  dense_ = false;
  if (entries_.size() > kIndexThreshold || entries_.capacity() > kIndexThreshold)
    BuildIndex(IndexCapacityFor(std::max(entries_.size() + 1, entries_.capacity())));
}

// Kept out of Set so the indexed path stays small.
[[gnu::noinline]] void ValueMap::SetScanned(MapKey&& key, Value&& value) {
  for (Entry& entry : entries_)
    if (entry.first == key) {
      // Replacing a value keeps the key's place in the order.
      entry.second = std::move(value);
      return;
    }
  entries_.emplace_back(std::move(key), std::move(value));
  // The new entry is already in the list, so building the index covers it.
  if (entries_.size() > kIndexThreshold) BuildIndex(IndexCapacityFor(entries_.size()));
}

void ValueMap::Set(MapKey key, Value value) {
  if (dense_) {
    // A dense map with three entries takes keys 0 to 2 as replacements and 3 as an append. A key
    // such as 5, a negative one or a string ends the dense state.
    if (key.IsInt() && static_cast<uint64_t>(key.AsInt()) <= entries_.size())
      return SetInt(key.AsInt(), std::move(value));
    LeaveDense();
  }
  if (!index_) return SetScanned(std::move(key), std::move(value));
  uint32_t hash;
  Probe probe;
  if (key.IsInt()) {
    hash = NumberHash(key.AsInt());
    probe = FindNumber(key.AsInt(), hash);
  } else {
    hash = TextHash(key);
    probe = FindText(key.AsString(), hash);
  }
  if (probe.position != kNotFound) {
    entries_[probe.position].second = std::move(value);
    return;
  }
  // Checked only for new keys. With 32 slots the 25th entry triggers it, as 100 is more than 96.
  // The slot found before belongs to the old index, so it must be looked up again.
  if ((entries_.size() + 1) * 4 > index_capacity_ * 3) {
    ResizeIndex(index_capacity_ * 2);
    probe.slot = FreeSlot(hash);
  }
  entries_.emplace_back(std::move(key), std::move(value));
  // Written last, so that if the append throws no slot points at an entry that does not exist.
  index_[probe.slot] = MakeSlot(hash, entries_.size() - 1);
}

// The pointer leads into the entry storage, so it holds only until an insert moves that storage or
// an erase shifts the entries. Null means the key is absent, which differs from a stored Null
// value.
const Value* ValueMap::Get(MapKeyView key) const {
  size_t position = Find(key);
  return position == kNotFound ? nullptr : &entries_[position].second;
}

Value* ValueMap::GetMutable(MapKeyView key) {
  size_t position = Find(key);
  return position == kNotFound ? nullptr : &entries_[position].second;
}

bool ValueMap::Erase(MapKeyView key) {
  if (dense_) {
    const size_t position = Find(key);
    if (position == kNotFound) return false;
    // Removing the last key leaves keys 0 to n - 2, so the map stays dense. Removing one from the
    // middle would break key equals position: 0, 1, 2 without 1 has key 2 at position 1.
    if (position + 1 == entries_.size()) {
      // Held until the return, so the value's destructor runs after the entry is gone.
      Value removed = std::move(entries_.back().second);
      entries_.pop_back();
      return true;
    }
    LeaveDense();
  }
  size_t position = kNotFound;
  if (index_) {
    Probe probe = FindIndexed(key, IndexHash(key));
    if (probe.position == kNotFound) return false;
    position = probe.position;
    // Done while the positions in the index are still the old ones; the shift below relies on the
    // removed entry having no slot any more.
    RemoveSlot(probe.slot);
  } else {
    position = Find(key);
    if (position == kNotFound) return false;
  }
  // Move the value out first: its destructor may reach back into this map.
  Value removed = std::move(entries_[position].second);
  entries_.erase(position);
  // Few entries are scanned faster than hashed, and dropping the index also spares correcting it.
  // When the last entry was removed, no position changed and nothing needs correcting.
  if (entries_.size() <= kIndexThreshold) {
    DropIndex();
  } else if (position != entries_.size()) {
    // Entries after the removed one moved down by one.
    for (size_t i = 0; i < index_capacity_; ++i)
      if (index_[i] != 0 && SlotPosition(index_[i]) > position) --index_[i];
  }
  return true;
}

void ValueMap::Clear() {
  Entries removed;
  // The entries are destroyed at the end of the function, when the map is already empty and dense.
  // A destructor that reaches back into the map finds that state.
  removed.swap(entries_);
  DropIndex();
  dense_ = true;
}

void ValueMap::Reserve(size_t count) {
  entries_.reserve(count);
  // A dense map needs no index, and LeaveDense takes the reserved capacity into account if it
  // needs one later.
  if (dense_ || count <= kIndexThreshold) return;
  const size_t capacity = IndexCapacityFor(count);
  // An index that is already large enough is kept, so a smaller count does not shrink it.
  if (capacity <= index_capacity_) return;
  if (index_)
    ResizeIndex(capacity);
  else
    BuildIndex(capacity);
}

}  // namespace core
