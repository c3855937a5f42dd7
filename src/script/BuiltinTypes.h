// The hand-written descriptors of bool, string, null and the `var` marker.
#pragma once

#include <memory>
#include <string>

#include "script/Interfaces.h"

namespace script {

// Describes four built-in script types to the rest of the interpreter through one shared
// interface: bool, string, null and the not-yet-typed `var`. Each descriptor gives its keyword,
// runtime handle, default value, constant node, conversions, operators and function table. The
// fixed answers are inline, so a caller holding a descriptor gets them without any setup. In
// Math2Value the result is returned and its type goes through `returntype`, whereas MathLogic
// answers with a plain bool and needs no type.
class QXqo_Type_Bool : public IQXqo_Type {
 public:
  const std::string& keyword() const override;
  std::string _namespace() const override { return ""; }
  TypeHandle type() const override { return handles::Bool(); }
  core::Value DefValue() const override { return core::Value(false); }
  ExprPtr MakeValue(const core::Value& value) const override;
  core::Value ConvertTo(QXqo_Content& content, const core::Value& src, TypeHandle targetType) override;
  core::Value Math2Value(QXqo_Content& content, char code, const core::Value& left, const ScriptValue& right,
                         TypeHandle& returntype) override;
  bool MathLogic(QXqo_Content& content, logictoken code, const core::Value& left, const ScriptValue& right) override;
  IQXqo_TypeFunction* function() override;
};

class QXqo_Type_String : public IQXqo_Type {
 public:
  QXqo_Type_String();
  ~QXqo_Type_String() override;
  const std::string& keyword() const override;
  std::string _namespace() const override { return ""; }
  TypeHandle type() const override { return handles::String(); }
  // The default is an empty core::Value, not a string of length zero, so a reader of a default
  // string must expect no text at all.
  core::Value DefValue() const override { return core::Value(); }
  ExprPtr MakeValue(const core::Value& value) const override;
  core::Value ConvertTo(QXqo_Content& content, const core::Value& src, TypeHandle targetType) override;
  core::Value Math2Value(QXqo_Content& content, char code, const core::Value& left, const ScriptValue& right,
                         TypeHandle& returntype) override;
  bool MathLogic(QXqo_Content& content, logictoken code, const core::Value& left, const ScriptValue& right) override;
  IQXqo_TypeFunction* function() override { return function_.get(); }

 private:
  // Owned here; function() lends a raw pointer that lives only as long as this descriptor. The
  // unique_ptr also makes the descriptor non-copyable.
  std::unique_ptr<IQXqo_TypeFunction> function_;
};

// The type of values without a type (the null literal); registered under "null" only.
class QXqo_Type_NULL : public IQXqo_Type {
 public:
  const std::string& keyword() const override;
  std::string _namespace() const override { return ""; }
  // The null handle is itself the type of null: QXqo_Expression_Function gives an argument without
  // a value the same handle.
  TypeHandle type() const override { return nullptr; }
  core::Value DefValue() const override { return core::Value(); }
  ExprPtr MakeValue(const core::Value& value) const override;
  // Ignores its arguments and gives an empty value for whatever target, so a caller cannot learn
  // from the result whether the target accepts null.
  core::Value ConvertTo(QXqo_Content&, const core::Value&, TypeHandle) override { return core::Value(); }
  core::Value Math2Value(QXqo_Content& content, char code, const core::Value& left, const ScriptValue& right,
                         TypeHandle& returntype) override;
  bool MathLogic(QXqo_Content& content, logictoken code, const core::Value& left, const ScriptValue& right) override;
  IQXqo_TypeFunction* function() override;
};

// The marker of a `var` whose type is not fixed yet: every operation on it fails.
class QXqo_Type_Var : public IQXqo_Type {
 public:
  const std::string& keyword() const override;
  std::string _namespace() const override { return ""; }
  // A real handle, unlike the nullptr of null, so an unfixed `var` and a null value stay
  // distinguishable by handle.
  TypeHandle type() const override { return handles::Var(); }
  core::Value DefValue() const override { return core::Value(); }
  ExprPtr MakeValue(const core::Value& value) const override;
  core::Value ConvertTo(QXqo_Content& content, const core::Value& src, TypeHandle targetType) override;
  core::Value Math2Value(QXqo_Content& content, char code, const core::Value& left, const ScriptValue& right,
                         TypeHandle& returntype) override;
  bool MathLogic(QXqo_Content& content, logictoken code, const core::Value& left, const ScriptValue& right) override;
  IQXqo_TypeFunction* function() override;
};

}  // namespace script
