// Native type descriptor: conversions (enumerations, conversion operators, assignability), operator methods
// found by name, and the numeric built-ins that try the number rules first.
#include "script/RegHelperType.h"

#include <cmath>

#include "script/Content.h"
#include "script/Delegates.h"
#include "script/Environment.h"
#include "script/NumericTypeUtils.h"
#include "script/SType.h"
#include "script/ScriptError.h"
#include "script/ValueNodes.h"

namespace script {

namespace {
// Converts values of one native type to other types and runs arithmetic and comparisons on them. A
// descriptor is fixed to its type when built, and every operation takes the value and its partner
// as arguments. Conversion signals "does not convert" by returning null, while operators that
// cannot run fail with a message. For number types control goes through three stages: an int
// shortcut, then NumericTypeUtils, then the base class, which looks for operator methods by name.
// Each stage must leave the operands untouched so that the next can still decide.
const NativeType* RejectDelegate(const NativeType* type) {
  if (type->IsDelegate()) Fail("你想注册的Type是一个Delegate，需要用特别的注册方法");
  return type;
}

}  // namespace

RegHelper_Type::RegHelper_Type(const NativeType* type) : RegHelper_Type(type, type->Name(), false) {}

// The check runs while the arguments of the delegated constructor are evaluated, so a delegate
// fails before any member is built.
RegHelper_Type::RegHelper_Type(const NativeType* type, std::optional<std::string> setkeyword)
    : RegHelper_Type(RejectDelegate(type), std::move(setkeyword), false) {}

// The unnamed bool only selects this overload, which takes a delegate type without complaint. The
// other constructors end here.
RegHelper_Type::RegHelper_Type(const NativeType* type, std::optional<std::string> setkeyword, bool)
    : function_(std::make_unique<RegHelper_TypeFunction>(type)), type_(QXType::Of(type)), native_(type) {
  if (setkeyword) {
    // Only the space character is dropped, so "Map< int, int >" becomes "Map<int,int>". An empty
    // keyword stays empty; the type's own name is used only when no keyword is passed at all.
    for (char c : *setkeyword)
      if (c != ' ') keyword_.push_back(c);
  } else {
    keyword_ = type->Name();
  }
}

// Delegates are sorted out first because the constructor used for the rest does not check for
// them.
std::shared_ptr<IQXqo_Type> RegHelper_Type::MakeType(const NativeType* type, const std::string& keyword) {
  if (type->IsDelegate()) return std::make_shared<RegHelper_Dele>(type, keyword);
  return std::make_shared<RegHelper_Type>(type, keyword, false);
}

// The node gets this descriptor's type and the value as given; nothing here checks that the two
// agree.
ExprPtr RegHelper_Type::MakeValue(const core::Value& value) const {
  auto node = std::make_shared<QXqo_Value_Object>(native_);
  node->value_value = value;
  return node;
}

namespace {

bool IsEnumNumberTarget(const NativeType* t) {
  return t == types::Int() || t == types::UInt() || t == types::Short() || t == types::UShort();
}

// An enumeration value or integer payload as a 64-bit integer.
bool IntegerPayload(const core::Value& v, int64_t& out) {
  using K = core::Value::Kind;
  // Signed and unsigned 32-bit payloads widen without loss. For a kind not listed, null included,
  // the result is false and `out` keeps its old value.
  switch (v.kind()) {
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
      // A cast would turn 9223372036854775808 into a negative number, so anything above INT64_MAX
      // is refused.
      if (v.AsUInt64() > static_cast<uint64_t>(INT64_MAX)) return false;
      out = static_cast<int64_t>(v.AsUInt64());
      return true;
    default:
      return false;
  }
}

const NativeType* PayloadType(const core::Value& v) {
  return types::RuntimeTypeOf(v);
}

}  // namespace

// The first rule that applies wins, so the order of the steps matters. A final null means no rule
// applied, but a null source can also come back as null, so callers cannot tell the two apart by
// the value alone.
core::Value RegHelper_Type::ConvertTo(QXqo_Content& content, const core::Value& src, TypeHandle targetType) {
  const NativeType* target = targetType ? targetType->type() : nullptr;
  if (target == native_) return src;
  // An enumeration source is settled in this block, by a result or a failure; conversion operators
  // and assignability are never tried for it. A null payload fails here too.
  if (native_->IsEnum()) {
    int64_t n = 0;
    if (!IntegerPayload(src, n)) FailCast("enumeration value is not a number");
    // Any target outside the four listed number types, a missing one included, gets an int.
    const NativeType* to = IsEnumNumberTarget(target) ? target : types::Int();
    bool ok = false;
    core::Value converted = NumericTypeUtils::TryConvertTo(T_Long, core::Value(n), QXType::Of(to), ok);
    if (!ok) FailArgument("enumeration value out of range for " + to->Name());
    return converted;
  }
  if (target && target->IsEnum()) {
    int64_t n = 0;
    if (!IntegerPayload(src, n)) FailArgument("only integers convert to the enumeration " + target->Name());
    // The payload is normalised to 32 bits when it fits: a 64-bit 5 is stored as Int32, while
    // 3000000000 stays 64-bit. Whether the enumeration has a member with that number is not
    // checked.
    return core::Value(n >= INT32_MIN && n <= INT32_MAX ? core::Value(static_cast<int32_t>(n)) : core::Value(n));
  }
  for (const NativeMethod& method : native_->methods()) {
    // Name and return type alone decide, and the first match in methods() order is invoked. The
    // test of `target` keeps a missing target from matching a method whose return type is null.
    if ((method.name == "op_Implicit" || method.name == "op_Explicit") && method.returnType == target && target) {
      core::Value arguments[] = {src};
      return method.invoke(arguments);
    }
  }
  if (!target) {
    // A script class: only a script object can be of it, as its own class says.
    if (!targetType || src.IsNull()) return src;
    SInstance* instance = InstanceOf(src);
    if (!instance) return core::Value();
    // The descriptor of the object's own class decides, since this one knows only the native type.
    return content.environment()->GetType(QXType::Of(instance->type()))->ConvertTo(content, src, targetType);
  }
  if (target->IsAssignableFrom(native_)) return src;
  // The declared type may be wider than what the value really holds, so the payload's own type
  // gets a second chance.
  if (!src.IsNull() && target->IsAssignableFrom(PayloadType(src))) return src;
  // A list or map made outside scripts does not know its element types: it passes for any list or map type.
  if (types::IsUntypedContainer(src)) {
    bool listTarget = target->genericDefinition() == types::List() || target->kind() == NativeType::Kind::Array;
    if (src.IsList() ? listTarget : target->genericDefinition() == types::Dictionary()) return src;
  }
  // An application object held as object casts back to its own class or a base of it.
  if (src.IsObject() && !src.ObjectAs<NativeObject>() && !InstanceOf(src)) {
    if (const core::Object* object = src.PeekObject(); object && types::ObjectIsOfClass(*object, target->Name()))
      return src;
  }
  return core::Value();
}

core::Value RegHelper_Type::Math2Value(QXqo_Content&, char code, const core::Value& left, const ScriptValue& right,
                                       TypeHandle& returntype) {
  returntype = type_;
  // Text on the right is handled before the operator lookup, and is the one case that changes
  // `returntype` from this type.
  if (code == '+' && right.type && right.type->type() == types::String()) {
    if (left.IsNull()) FailNull("text concatenation with a null left operand");
    returntype = handles::String();
    return core::Value(PayloadText(left, type_) + PayloadText(right.value, right.type));
  }
  const char* name = nullptr;
  switch (code) {
    case '+':
      name = "op_Addition";
      break;
    case '-':
      name = "op_Subtraction";
      break;
    case '*':
      name = "op_Multiply";
      break;
    case '/':
      name = "op_Division";
      break;
    case '%':
      name = "op_Modulus";
      break;
    default:
      Fail("Invalid math operation::opCode = " + std::string(1, code));
  }
  // Only the left type's methods are searched. An operand without a type is passed to the lookup
  // as a null type.
  const NativeType* argumentTypes[] = {native_, right.type ? right.type->type() : nullptr};
  const NativeMethod* method = native_->FindMethod(name, argumentTypes);
  // The operator is invoked with both operands as plain arguments and no receiver, so only a
  // static method qualifies.
  if (!method || !method->isStatic) {
    Fail(std::string(name) + " is not defined for " + native_->FullName() + " and " +
         (right.type ? right.type->ToString() : std::string("null")));
  }
  core::Value arguments[] = {left, right.value};
  return method->invoke(arguments);
}

bool RegHelper_Type::MathLogic(QXqo_Content&, logictoken code, const core::Value& left, const ScriptValue& right) {
  // Looks up by name without operand types, so an overloaded comparison is reported as ambiguous
  // instead of one being picked. An empty result means the type has no such operator, and each
  // caller decides what follows.
  auto invokeByName = [&](const char* name) -> std::optional<core::Value> {
    bool ambiguous = false;
    const NativeMethod* method = native_->FindMethod(name, ambiguous);
    if (ambiguous) FailArgument(std::string("ambiguous match for ") + name + " on " + native_->FullName());
    if (!method) return std::nullopt;
    core::Value arguments[] = {left, right.value};
    return method->invoke(arguments);
  };
  auto asBool = [](const core::Value& v) {
    if (!v.IsBool()) FailCast("comparison operator did not give a bool");
    return v.AsBool();
  };
  auto same = [&]() {
    // Identity: both null, or the very same object; plain values compare by value.
    return left == right.value;
  };
  switch (code) {
    case logictoken::less:
    case logictoken::less_equal:
    case logictoken::more:
    case logictoken::more_equal: {
      static const char* const names[] = {"op_LessThan", "op_LessThanOrEqual", "op_GreaterThan",
                                          "op_GreaterThanOrEqual"};
      // The token's number is the index, so the four ordering tokens must keep the values 0 to 3
      // in the order of the names.
      const char* name = names[static_cast<int>(code)];
      std::optional<core::Value> result = invokeByName(name);
      if (!result) Fail(std::string(name) + " is not defined for " + native_->FullName());
      return asBool(*result);
    }
    case logictoken::equal:
    case logictoken::not_equal: {
      bool equal = code == logictoken::equal;
      // A null left or an untyped right never reaches an operator method. Comparing with `equal`
      // serves both tokens: for != on two different values, same() is false and `equal` is false,
      // which gives true.
      if (left.IsNull() || !right.type) return same() == equal;
      if (auto result = invokeByName(equal ? "op_Equality" : "op_Inequality")) return asBool(*result);
      return same() == equal;
    }
  }
  Fail("Invalid logic operation::logicCode = " + std::string(LogicTokenName(code)));
}

QXqo_Type_Number::QXqo_Type_Number(const NativeType* type, const std::string& keyword)
    : RegHelper_Type(type, keyword, false), index_(type->number()) {}

// A number starts as zero in its own kind, where the base descriptor gives null.
core::Value QXqo_Type_Number::DefValue() const {
  return NumericTypeUtils::Box(index_, 0);
}

core::Value QXqo_Type_Number::ConvertTo(QXqo_Content& content, const core::Value& src, TypeHandle targetType) {
  bool ok = false;
  core::Value converted = NumericTypeUtils::TryConvertTo(index_, src, targetType, ok);
  if (ok) return converted;
  return RegHelper_Type::ConvertTo(content, src, targetType);
}

core::Value QXqo_Type_Number::Math2Value(QXqo_Content& content, char code, const core::Value& left,
                                         const ScriptValue& right, TypeHandle& returntype) {
  // int op int is the hot path of every loop counter: exact in 64 bits, range-checked, no decimal.
  if (index_ == T_Int && right.type == handles::Int() && left.kind() == core::Value::Kind::Int32 &&
      right.value.kind() == core::Value::Kind::Int32) {
    // No int pair overflows 64 bits: 2147483647 + 1 gives 2147483648, which then misses the range
    // test below and goes on to the general number rules. The same holds for INT32_MIN / -1, which
    // would overflow in 32 bits.
    int64_t a = left.AsInt32(), b = right.value.AsInt32(), r = 0;
    bool ok = true;
    switch (code) {
      case '+':
        r = a + b;
        break;
      case '-':
        r = a - b;
        break;
      case '*':
        r = a * b;
        break;
      case '/':
        // Dividing by zero is undefined in C++, so the divisor is tested first and a zero is left
        // to the number rules.
        ok = b != 0;
        if (ok) r = a / b;
        break;
      case '%':
        ok = b != 0;
        if (ok) r = a % b;
        break;
      default:
        ok = false;
    }
    if (ok && r >= INT32_MIN && r <= INT32_MAX) {
      returntype = handles::Int();
      return core::Value(static_cast<int32_t>(r));
    }
  }
  bool ok = false;
  core::Value result = NumericTypeUtils::Math2Value(index_, code, left, right, returntype, ok);
  if (ok) return result;
  if (NumericTypeUtils::IndexOf(right.type) != T_None) {
    // Two numbers the rules refuse: say why instead of naming a missing operator method.
    returntype = type();
    Fail("numeric operation failed (out of range or division by zero): " + PayloadText(left, type()) + " " +
         std::string(1, code) + " " + PayloadText(right.value, right.type));
  }
  // Reached when the right operand is not a number, as in int + text, which the base joins as
  // text.
  return RegHelper_Type::Math2Value(content, code, left, right, returntype);
}

bool QXqo_Type_Number::MathLogic(QXqo_Content& content, logictoken code, const core::Value& left,
                                 const ScriptValue& right) {
  // The payload kinds are tested besides the types, because a record typed int may hold something
  // else, such as null.
  if (index_ == T_Int && right.type == handles::Int() && left.kind() == core::Value::Kind::Int32 &&
      right.value.kind() == core::Value::Kind::Int32) {
    int32_t a = left.AsInt32(), b = right.value.AsInt32();
    switch (code) {
      case logictoken::less:
        return a < b;
      case logictoken::less_equal:
        return a <= b;
      case logictoken::more:
        return a > b;
      case logictoken::more_equal:
        return a >= b;
      case logictoken::equal:
        return a == b;
      case logictoken::not_equal:
        return a != b;
    }
  }
  bool ok = false;
  bool result = NumericTypeUtils::MathLogic(index_, code, left, right, ok);
  if (ok) return result;
  return RegHelper_Type::MathLogic(content, code, left, right);
}

// Each call of these makers builds a new descriptor with its own member table; nothing is shared
// between calls.
std::shared_ptr<IQXqo_Type> QXqo_Type_Byte() {
  return std::make_shared<QXqo_Type_Number>(types::Byte(), "byte");
}
std::shared_ptr<IQXqo_Type> QXqo_Type_Char() {
  return std::make_shared<QXqo_Type_Number>(types::Char(), "char");
}
std::shared_ptr<IQXqo_Type> QXqo_Type_Double() {
  return std::make_shared<QXqo_Type_Number>(types::Double(), "double");
}
std::shared_ptr<IQXqo_Type> QXqo_Type_Float() {
  return std::make_shared<QXqo_Type_Number>(types::Float(), "float");
}
// This is the descriptor that can take the int shortcuts in Math2Value and MathLogic; the other
// number types start at NumericTypeUtils.
std::shared_ptr<IQXqo_Type> QXqo_Type_Int() {
  return std::make_shared<QXqo_Type_Number>(types::Int(), "int");
}
std::shared_ptr<IQXqo_Type> QXqo_Type_Long() {
  return std::make_shared<QXqo_Type_Number>(types::Long(), "long");
}
std::shared_ptr<IQXqo_Type> QXqo_Type_Sbyte() {
  return std::make_shared<QXqo_Type_Number>(types::SByte(), "sbyte");
}
std::shared_ptr<IQXqo_Type> QXqo_Type_Short() {
  return std::make_shared<QXqo_Type_Number>(types::Short(), "short");
}
std::shared_ptr<IQXqo_Type> QXqo_Type_UInt() {
  return std::make_shared<QXqo_Type_Number>(types::UInt(), "uint");
}
std::shared_ptr<IQXqo_Type> QXqo_Type_ULong() {
  return std::make_shared<QXqo_Type_Number>(types::ULong(), "ulong");
}
std::shared_ptr<IQXqo_Type> QXqo_Type_UShort() {
  return std::make_shared<QXqo_Type_Number>(types::UShort(), "ushort");
}

}  // namespace script
