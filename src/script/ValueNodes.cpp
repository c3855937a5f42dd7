// Constant value nodes: each evaluation returns a record of its own, so writing into it never changes the constant.
#include "script/ValueNodes.h"

#include "script/Content.h"
#include "script/ScriptError.h"

namespace script {

// Evaluates constant script nodes by wrapping a type and a value in a new record through
// MakeValue, between an InStack and an OutStack call for the node on the content. The node kinds
// differ in where the pair comes from: stored fields, a null type with an empty value, or the
// node's own type() and value(). The factories at the end pair a literal with the type handle that
// tells its kind.
ValuePtr QXqo_Value_Value::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr result = MakeValue(type_, value_value);
  content.OutStack(this);
  return result;
}

std::string QXqo_Value_Value::ToString() const {
  if (type_ == handles::String() && value_value.IsNull()) FailNull("string constant without a string");
  return type_->Name() + "|" + PayloadText(value_value, type_);
}

ValuePtr QXqo_Value_Null::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr result = MakeValue(nullptr, core::Value());
  content.OutStack(this);
  return result;
}

ValuePtr QXqo_Value_Object::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr result = MakeValue(type_, value_value);
  content.OutStack(this);
  return result;
}

ValuePtr QXqo_Value_ScriptValue::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  // Going through value() turns an empty instance reference into an empty core::Value.
  ValuePtr result = MakeValue(type(), value());
  content.OutStack(this);
  return result;
}

ExprPtr MakeBoolConstant(bool value) {
  return std::make_shared<QXqo_Value_Value>(handles::Bool(), core::Value(value));
}
ExprPtr MakeCharConstant(char16_t value) {
  // The code unit is widened to uint32_t for storage, so the handle is what marks it as a char:
  // u'A' is stored as 65.
  return std::make_shared<QXqo_Value_Value>(QXType::Of(types::Char()), core::Value(static_cast<uint32_t>(value)));
}
ExprPtr MakeIntConstant(int32_t value) {
  return std::make_shared<QXqo_Value_Value>(handles::Int(), core::Value(value));
}
ExprPtr MakeLongConstant(int64_t value) {
  return std::make_shared<QXqo_Value_Value>(QXType::Of(types::Long()), core::Value(value));
}
ExprPtr MakeFloatConstant(float value) {
  return std::make_shared<QXqo_Value_Value>(QXType::Of(types::Float()), core::Value(value));
}
ExprPtr MakeDoubleConstant(double value) {
  return std::make_shared<QXqo_Value_Value>(QXType::Of(types::Double()), core::Value(value));
}
ExprPtr MakeStringConstant(std::string value) {
  return std::make_shared<QXqo_Value_Value>(handles::String(), core::Value(std::move(value)));
}

}  // namespace script
