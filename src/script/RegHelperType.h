// The descriptor of a native type (conversion, operators by their method names) and the numeric built-ins.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "script/Interfaces.h"

namespace script {

// One argument of a native call converted to its parameter's type as calls convert it: false when it does not fit.
bool PrepareArgument(QXqo_Content& content, const NativeMethod::Parameter& parameter, TypeHandle type,
                     const core::Value& value, core::Value& out);

// The member table of a native type. Calls by member name reach the type's registered methods; this base only
// answers what needs no member registry and reports the rest as unsupported.
class RegHelper_TypeFunction : public IQXqo_TypeFunction {
 public:
  explicit RegHelper_TypeFunction(const NativeType* type) : type_(type) {}
  ValuePtr New(QXqo_Content& content, const std::vector<ValuePtr>& params) override;
  ValuePtr StaticCall(QXqo_Content& content, const std::string& name, const std::vector<ValuePtr>& params) override;
  ValuePtr StaticValueGet(QXqo_Content& content, const std::string& name) override;
  bool StaticValueSet(QXqo_Content& content, const std::string& name, const core::Value& value) override;
  bool hasMemberCall(const std::string& name) override;
  ValuePtr MemberCall(QXqo_Content& content, const core::Value& self, const std::string& name,
                      const std::vector<ValuePtr>& params) override;
  ValuePtr MemberValueGet(QXqo_Content& content, const core::Value& self, const std::string& name) override;
  const NativeMethod* InstanceGetter(const std::string& name) override;
  bool MemberValueSet(QXqo_Content& content, const core::Value& self, const std::string& name,
                      const core::Value& value) override;
  ValuePtr IndexGet(QXqo_Content& content, const core::Value& self, const core::Value& key) override;
  void IndexSet(QXqo_Content& content, const core::Value& self, const core::Value& key,
                const core::Value& value) override;
  ValuePtr StaticCallWithCache(QXqo_Content& content, const std::string& name, const std::vector<ValuePtr>& params,
                               MethodCache& cache) override;
  ValuePtr StaticCallCache(QXqo_Content& content, const std::vector<ValuePtr>& params, MethodCache& cache) override;
  ValuePtr MemberCallWithCache(QXqo_Content& content, const core::Value& self, const std::string& name,
                               const std::vector<ValuePtr>& params, MethodCache& cache) override;
  ValuePtr MemberCallCache(QXqo_Content& content, const core::Value& self, const std::vector<ValuePtr>& params,
                           MethodCache& cache) override;

 protected:
  const NativeType* type_;

 private:
  // `Name<A,B>(...)`: the generic method instantiated for the type arguments, cached by call signature.
  ValuePtr CallGeneric(QXqo_Content& content, const std::string& name, bool wantStatic, const core::Value* self,
                       const std::vector<ValuePtr>& params, MethodCache* cache = nullptr);
  ValuePtr CallRecorded(QXqo_Content& content, const core::Value* self, const std::vector<ValuePtr>& params,
                        MethodCache& cache);
  std::unordered_map<std::string, std::unique_ptr<NativeMethod>> cacheT_;
  // The indexer methods last found, reused while the key (and value) types are exactly their parameter types.
  struct IndexCache {
    const NativeType* key = nullptr;
    const NativeType* value = nullptr;
    const NativeMethod* method = nullptr;
  };
  IndexCache indexGet_;
  IndexCache indexSet_;
};

class RegHelper_Type : public IQXqo_Type {
 public:
  explicit RegHelper_Type(const NativeType* type);
  // Refuses delegate types, which need their own descriptors; blanks are removed from the keyword.
  RegHelper_Type(const NativeType* type, std::optional<std::string> setkeyword);
  RegHelper_Type(const NativeType* type, std::optional<std::string> setkeyword, bool dele);

  static std::shared_ptr<IQXqo_Type> MakeType(const NativeType* type, const std::string& keyword);

  const std::string& keyword() const final { return keyword_; }
  void set_keyword(std::string keyword) { keyword_ = std::move(keyword); }
  std::string _namespace() const final { return type_->NameSpace(); }
  TypeHandle type() const final { return type_; }
  const NativeType* nativeType() const { return native_; }
  IQXqo_TypeFunction* function() final { return function_.get(); }
  void set_function(std::unique_ptr<IQXqo_TypeFunction> function) { function_ = std::move(function); }

  core::Value DefValue() const override { return core::Value(); }
  ExprPtr MakeValue(const core::Value& value) const override;
  core::Value ConvertTo(QXqo_Content& content, const core::Value& src, TypeHandle targetType) override;
  core::Value Math2Value(QXqo_Content& content, char code, const core::Value& left, const ScriptValue& right,
                         TypeHandle& returntype) override;
  bool MathLogic(QXqo_Content& content, logictoken code, const core::Value& left, const ScriptValue& right) override;

 private:
  std::unique_ptr<IQXqo_TypeFunction> function_;
  std::string keyword_;
  TypeHandle type_;
  const NativeType* native_;
};

// A primitive number type: the numeric rules first, the general descriptor when they do not apply.
class QXqo_Type_Number : public RegHelper_Type {
 public:
  QXqo_Type_Number(const NativeType* type, const std::string& keyword);
  core::Value DefValue() const override;
  core::Value ConvertTo(QXqo_Content& content, const core::Value& src, TypeHandle targetType) override;
  core::Value Math2Value(QXqo_Content& content, char code, const core::Value& left, const ScriptValue& right,
                         TypeHandle& returntype) override;
  bool MathLogic(QXqo_Content& content, logictoken code, const core::Value& left, const ScriptValue& right) override;

 private:
  NumberIndex index_;
};

// The eleven numeric built-ins by keyword.
std::shared_ptr<IQXqo_Type> QXqo_Type_Byte();
std::shared_ptr<IQXqo_Type> QXqo_Type_Char();
std::shared_ptr<IQXqo_Type> QXqo_Type_Double();
std::shared_ptr<IQXqo_Type> QXqo_Type_Float();
std::shared_ptr<IQXqo_Type> QXqo_Type_Int();
std::shared_ptr<IQXqo_Type> QXqo_Type_Long();
std::shared_ptr<IQXqo_Type> QXqo_Type_Sbyte();
std::shared_ptr<IQXqo_Type> QXqo_Type_Short();
std::shared_ptr<IQXqo_Type> QXqo_Type_UInt();
std::shared_ptr<IQXqo_Type> QXqo_Type_ULong();
std::shared_ptr<IQXqo_Type> QXqo_Type_UShort();

// The value a native method wrote to its by-reference parameter of this type goes to the caller's variable,
// converted to the variable's type (a `var` variable takes the parameter's type), as after every native call.
void WriteOutArgument(QXqo_Content& content, std::string_view method, const NativeType* parameter, ScriptOut& place);

}  // namespace script
