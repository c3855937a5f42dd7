// Constant value nodes: literals and folded results, readable without evaluation through IQXqo_Value.
#pragma once

#include <string>

#include "script/Interfaces.h"
#include "script/SType.h"

namespace script {

// A literal of a built-in type (bool, char, int, long, float, double, string): the handle says which.
class QXqo_Value_Value : public IQXqo_Expression, public IQXqo_Value {
 public:
  QXqo_Value_Value(TypeHandle type, core::Value value) : type_(type), value_value(std::move(value)) {}
  TypeHandle type() const override { return type_; }
  core::Value value() const override { return value_value; }
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override;
  const IQXqo_Value* AsConstant() const override { return this; }

 private:
  TypeHandle type_;

 public:
  core::Value value_value;
};

class QXqo_Value_Null : public IQXqo_Expression, public IQXqo_Value {
 public:
  TypeHandle type() const override { return nullptr; }
  core::Value value() const override { return core::Value(); }
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "<unknown> null"; }
  const IQXqo_Value* AsConstant() const override { return this; }
  std::string Dump() const { return ToString(); }
};

// A value of a native type (every folded numeric result).
class QXqo_Value_Object : public IQXqo_Expression, public IQXqo_Value {
 public:
  explicit QXqo_Value_Object(const NativeType* nativeType) : type_(QXType::Of(nativeType)) {}
  TypeHandle type() const override { return type_; }
  void set_type(TypeHandle type) { type_ = type; }
  core::Value value() const override { return value_value; }
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "Cqo.QXqo_Value_Object"; }
  const IQXqo_Value* AsConstant() const override { return this; }

  core::Value value_value;

 private:
  TypeHandle type_;
};

// An instance of a script class.
class QXqo_Value_ScriptValue : public IQXqo_Expression, public IQXqo_Value {
 public:
  TypeHandle type() const override { return QXType::Of(value_type); }
  core::Value value() const override { return value_value ? core::Value(value_value) : core::Value(); }
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return (value_type ? value_type->Name : std::string()) + "|Cqo.SInstance"; }
  const IQXqo_Value* AsConstant() const override { return this; }

  const SType* value_type = nullptr;
  core::Ref<SInstance> value_value;
};

// Factories for the literal kinds the compiler makes.
ExprPtr MakeBoolConstant(bool value);
ExprPtr MakeCharConstant(char16_t value);
ExprPtr MakeIntConstant(int32_t value);
ExprPtr MakeLongConstant(int64_t value);
ExprPtr MakeFloatConstant(float value);
ExprPtr MakeDoubleConstant(double value);
ExprPtr MakeStringConstant(std::string value);

}  // namespace script
