// bool, string, null and var: concatenation with "null"/True/False, string equality only, no parsing.
#include "script/BuiltinTypes.h"

#include "script/RegHelperType.h"
#include "script/ScriptError.h"
#include "script/ValueNodes.h"

namespace script {

namespace {
// Implements the operators of the script's string and null types, while the bool and var methods
// here supply a keyword and otherwise end in FailNotImplemented. An operator gets its left operand
// as a bare value and its right one with its type; Math2Value also reports the result type through
// its last parameter. Unsupported operators and operand types end in a Fail call, which does not
// return, so the code after such a check relies on it having passed.
const std::string kBool = "bool";
const std::string kString = "string";
const std::string kNull = "null";
const std::string kVar = "var";

// Right operand text in a concatenation: "null" for no value.
std::string RightText(const ScriptValue& right) {
  return right.value.IsNull() ? std::string("null") : PayloadText(right.value, right.type);
}
}  // namespace

const std::string& QXqo_Type_Bool::keyword() const {
  return kBool;
}
ExprPtr QXqo_Type_Bool::MakeValue(const core::Value&) const {
  FailNotImplemented();
}
core::Value QXqo_Type_Bool::ConvertTo(QXqo_Content&, const core::Value&, TypeHandle) {
  FailNotImplemented();
}
core::Value QXqo_Type_Bool::Math2Value(QXqo_Content&, char, const core::Value&, const ScriptValue&, TypeHandle&) {
  FailNotImplemented();
}
bool QXqo_Type_Bool::MathLogic(QXqo_Content&, logictoken, const core::Value&, const ScriptValue&) {
  FailNotImplemented();
}
IQXqo_TypeFunction* QXqo_Type_Bool::function() {
  FailNotImplemented();
}

QXqo_Type_String::QXqo_Type_String() : function_(std::make_unique<RegHelper_TypeFunction>(types::String())) {}
QXqo_Type_String::~QXqo_Type_String() = default;
const std::string& QXqo_Type_String::keyword() const {
  return kString;
}

// Null is accepted as well, giving a constant that is typed as string but holds no value.
ExprPtr QXqo_Type_String::MakeValue(const core::Value& value) const {
  if (!value.IsString() && !value.IsNull()) FailCast("a string constant needs a string");
  return std::make_shared<QXqo_Value_Value>(handles::String(), value);
}

core::Value QXqo_Type_String::ConvertTo(QXqo_Content&, const core::Value& src, TypeHandle targetType) {
  // A missing target handle becomes a null target, matches none of the cases below and yields an
  // empty value.
  const NativeType* target = targetType ? targetType->type() : nullptr;
  if (target == types::String()) return src;
  if (target == types::Void()) return core::Value();
  // A target type that a string can be assigned to receives the same value, with no conversion.
  if (target && target->IsAssignableFrom(types::String())) return src;
  // An unsupported target gives an empty value rather than a script error, so a caller cannot tell
  // it from converting a null string.
  return core::Value();
}

core::Value QXqo_Type_String::Math2Value(QXqo_Content&, char code, const core::Value& left, const ScriptValue& right,
                                         TypeHandle& returntype) {
  returntype = handles::String();
  if (code != '+') FailNotImplemented();
  if (!left.IsNull() && !left.IsString()) FailCast("the left operand of a concatenation is not a string");
  // One copy of each side: a string built up by `s += x` is long and copied on every step.
  std::string tail = RightText(right);
  // The two sides treat null differently: a null left operand adds nothing, while a null right one
  // adds "null". So null + "a" gives "a", "a" + null gives "anull", and null + null gives "null".
  if (left.IsNull()) return core::Value(std::move(tail));
  const std::string& head = left.AsString();
  std::string text;
  // Reserving the full length lets both appends run without growing the buffer: a head of 3 and a
  // tail of 4 reserve 7.
  text.reserve(head.size() + tail.size());
  text.append(head).append(tail);
  return core::Value(std::move(text));
}

bool QXqo_Type_String::MathLogic(QXqo_Content&, logictoken code, const core::Value& left, const ScriptValue& right) {
  if (code != logictoken::equal && code != logictoken::not_equal) FailNotImplemented();
  const core::Value& other = right.value;
  if ((!left.IsNull() && !left.IsString()) || (!other.IsNull() && !other.IsString()))
    FailCast("a string compares only with a string");
  // Null equals only null, so a null string and an empty one differ. AsString is reached only when
  // both sides hold a string.
  bool same = left.IsNull() || other.IsNull() ? left.IsNull() && other.IsNull() : left.AsString() == other.AsString();
  return code == logictoken::equal ? same : !same;
}

const std::string& QXqo_Type_NULL::keyword() const {
  return kNull;
}
// The argument is ignored, since there is just one null constant to express.
ExprPtr QXqo_Type_NULL::MakeValue(const core::Value&) const {
  return std::make_shared<QXqo_Value_Null>();
}

core::Value QXqo_Type_NULL::Math2Value(QXqo_Content&, char, const core::Value&, const ScriptValue& right,
                                       TypeHandle& returntype) {
  // The test is on the declared type, not the value, so a string variable that holds null passes
  // it.
  if (right.type != handles::String()) FailNotImplemented();
  returntype = handles::String();
  // The null literal on the left does contribute its text: null + "a" gives "nulla". A right
  // operand typed as string but holding null adds nothing, leaving "null".
  return core::Value("null" + (right.value.IsString() ? right.value.AsString() : std::string()));
}

// The left side is null by its type, so only the right value decides. Its type is not checked,
// which allows comparing null with a value of any type; ordering operators fail.
bool QXqo_Type_NULL::MathLogic(QXqo_Content&, logictoken code, const core::Value&, const ScriptValue& right) {
  if (code == logictoken::equal) return right.value.IsNull();
  if (code == logictoken::not_equal) return !right.value.IsNull();
  FailNotImplemented();
}

IQXqo_TypeFunction* QXqo_Type_NULL::function() {
  FailNotImplemented("member access on null");
}

const std::string& QXqo_Type_Var::keyword() const {
  return kVar;
}
ExprPtr QXqo_Type_Var::MakeValue(const core::Value&) const {
  FailNotImplemented();
}
core::Value QXqo_Type_Var::ConvertTo(QXqo_Content&, const core::Value&, TypeHandle) {
  FailNotImplemented();
}
core::Value QXqo_Type_Var::Math2Value(QXqo_Content&, char, const core::Value&, const ScriptValue&, TypeHandle&) {
  FailNotImplemented();
}
bool QXqo_Type_Var::MathLogic(QXqo_Content&, logictoken, const core::Value&, const ScriptValue&) {
  FailNotImplemented();
}
IQXqo_TypeFunction* QXqo_Type_Var::function() {
  FailNotImplemented();
}

}  // namespace script
