// Script classes and their instances: the class descriptor (also its member table), objects, registered type.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "script/Interfaces.h"
#include "script/NativeStack.h"
#include "script/Token.h"

namespace script {

struct RegisterCode;
struct MemberDeleSlot;
class SInstance;
// A function body's register code, made once on its first call (none when the builder refuses the body).
struct CompiledBodyCell {
  std::once_flag once;
  std::shared_ptr<const RegisterCode> code;
  std::atomic<const RegisterCode*> ready{nullptr};  // code once made (null: not yet, or refused)
};

// The guard of every script call: a call that would leave too little native stack fails with an error instead of
// overflowing the stack (scripts recurse as deep as the stack they run on holds, see NativeStack.h).
class ScriptCallDepth {
 public:
  ScriptCallDepth() {
    if (NativeStackLow()) [[unlikely]]
      TooDeep();
  }
  // For a call that leaves its stop check to the first statement of its body: a stop request still comes before
  // the depth error.
  explicit ScriptCallDepth(const StopSignal& stop) {
    if (NativeStackLow()) [[unlikely]]
      TooDeep(stop);
  }
  ScriptCallDepth(const ScriptCallDepth&) = delete;
  ScriptCallDepth& operator=(const ScriptCallDepth&) = delete;

  // The failure of a call nested too deep (a stop request comes first in the second form).
  [[noreturn]] static void TooDeep();
  [[noreturn]] static void TooDeep(const StopSignal& stop);
};

class SType : public IQXqo_TypeFunction {
 public:
  struct Function {
    bool bPublic = false;
    bool bStatic = false;
    std::vector<std::string> _paramnames;
    std::vector<TypeHandle> _paramtypes;
    // The declared result type: a result of another type is converted to it as an assignment would be. None
    // for void, a constructor or a type not found.
    TypeHandle returnType = nullptr;
    ExprPtr expr_runtime;  // none for a declaration without body (an interface's functions)
    std::shared_ptr<CompiledBodyCell> compiled = std::make_shared<CompiledBodyCell>();
  };
  struct Member {
    std::string name;
    TypeHandle type = nullptr;
    bool bStatic = false;
    bool bPublic = false;
    bool bReadOnly = false;
    ExprPtr expr_defvalue;
  };

  SType(std::string name, bool isInterface, std::string file)
      : Name(std::move(name)), filename(std::move(file)), bInterface(isInterface), generation(NextGeneration()) {}
  ~SType() override;
  SType(const SType&) = delete;
  SType& operator=(const SType&) = delete;

  std::string Name;
  std::string Namespace;
  std::string filename;
  bool bInterface = false;
  TokenList tokens;  // the declaring file's tokens, kept for error dumps when compiled with debug tokens
  bool keepsTokens = false;
  void EmbDebugToken(const TokenList& list) {
    tokens = list;
    keepsTokens = true;
  }

  // Members in declaration order, found by name; adding a name twice is a compile error.
  std::vector<Member> members;
  const Member* FindMember(const std::string& name) const;
  void AddMember(Member member);
  // The instance members' indexes by name as the class has them now: an object keeps the layout it was made
  // with, so its members are found by name after the class changed.
  struct Layout {
    std::unordered_map<std::string, uint32_t> index;
  };
  const std::shared_ptr<const Layout>& InstanceLayout() const { return layout_; }
  std::map<std::string, Function> functions;
  const Function* FindFunction(const std::string& name) const;
  bool HasFunction(const std::string& name) const { return functions.contains(name); }
  void Clear();
  // The handle QXType::Of interned for this class, kept here so that finding it again takes no lock.
  mutable std::atomic<const QXType*> handle{nullptr};
  // Unique in the process and new at every Clear: what was found in this class (a function, a member's index)
  // holds only while it is the same, even for another class made later at the same address.
  uint32_t generation;
  static uint32_t NextGeneration();

  // The liveness token of the environment that registered the class (none while unregistered): it dies with
  // the class, so a delegate of the class checks it before running.
  std::weak_ptr<const void> owner;
  bool ownerSet = false;

  // Native delegates already made from static functions: name -> delegate type -> delegate.
  std::map<std::string, std::map<const NativeType*, core::Value>> deles;

  // Static slots, made by the static initialisation on first use.
  std::unordered_map<std::string, ValuePtr> staticMemberInstance;
  bool staticReady = false;
  void NewStatic(QXqo_Environment* environment);

  // The member table of the class.
  ValuePtr New(QXqo_Content& content, const std::vector<ValuePtr>& params) override;
  // A new instance holding its members' initial values, its constructor not run yet (New runs it). Its caller
  // counts the native depth (an initial value may construct again).
  core::Ref<SInstance> MakeInstance(QXqo_Content& content);
  // The class's constructor, or null.
  const Function* Constructor() const;
  ValuePtr StaticCall(QXqo_Content& content, const std::string& name, const std::vector<ValuePtr>& params) override;
  // StaticCall or MemberCall (`self` the object) of a function the caller already found by name in this class,
  // so a call node looks the name up once.
  ValuePtr CallFunction(QXqo_Content& content, const Function& function, const core::Value& self,
                        const std::string& name, const std::vector<ValuePtr>& params);
  ValuePtr StaticValueGet(QXqo_Content& content, const std::string& name) override;
  bool StaticValueSet(QXqo_Content& content, const std::string& name, const core::Value& value) override;
  bool hasMemberCall(const std::string& name) override { return HasFunction(name); }
  ValuePtr MemberCall(QXqo_Content& content, const core::Value& self, const std::string& name,
                      const std::vector<ValuePtr>& params) override;
  ValuePtr MemberValueGet(QXqo_Content& content, const core::Value& self, const std::string& name) override;
  bool MemberValueSet(QXqo_Content& content, const core::Value& self, const std::string& name,
                      const core::Value& value) override;
  ValuePtr IndexGet(QXqo_Content& content, const core::Value& self, const core::Value& key) override;
  void IndexSet(QXqo_Content& content, const core::Value& self, const core::Value& key,
                const core::Value& value) override;

  // A function's result converted to its declared type as an assignment to a variable of that type is (failing
  // as such an assignment fails); `type` is the declared type, or a script object's own class.
  static core::Value ConvertResult(QXqo_Content& content, const core::Value& value, TypeHandle valueType,
                                   TypeHandle declared, TypeHandle& type);

 private:
  ValuePtr Invoke(QXqo_Content& content, SType* runType, const Function& function, const core::Value& self,
                  const std::string& name, const std::vector<ValuePtr>& params);
  // A function's result in its declared type, converted as an assignment to a variable of that type is (and
  // failing as such an assignment fails).
  static ValuePtr Returned(QXqo_Content& content, TypeHandle declared, ValuePtr result);
  ValuePtr InitialSlot(QXqo_Content& content, const Member& member);
  core::Value ConvertForMember(QXqo_Content& content, const Member& member, const core::Value& value);

  std::unordered_map<std::string, size_t> memberIndex_;
  std::shared_ptr<const Layout> layout_ = std::make_shared<Layout>();
};

// An object of a script class: its member slots.
class SInstance final : public core::Object {
 public:
  explicit SInstance(SType* type)
      : core::Object(core::ObjectTag::kScriptInstance), type_(type), layout_(type->InstanceLayout()) {}
  SType* type() const { return type_; }
  std::string_view TypeName() const override { return type_->Name; }
  // The member records by member index (none for statics), as the class of the generation the object was made
  // with numbers them.
  std::vector<ValuePtr> slots;
  // The record of the instance member `name`, or null when the object has none (or has not made it yet).
  ValuePtr* FindMember(const std::string& name) {
    auto found = layout_->index.find(name);
    if (found == layout_->index.end() || found->second >= slots.size() || !slots[found->second]) return nullptr;
    return &slots[found->second];
  }
  uint32_t generation = 0;
  // Native delegates already made from member functions: name -> delegate type -> the delegate, held without
  // owning it. Each delegate keeps this object alive, so owning them here would keep both alive for ever.
  std::map<std::string, std::map<const NativeType*, std::shared_ptr<MemberDeleSlot>>> deles;

 private:
  SType* type_;
  std::shared_ptr<const SType::Layout> layout_;
};

// The parameter rule of script calls: an argument of another type than its parameter's is converted, except for
// `var` and `object` parameters and null values.
inline bool ArgumentNeedsConversion(TypeHandle given, TypeHandle declared, const core::Value& value) {
  return given != declared && declared != handles::Var() && declared != handles::Object() && !value.IsNull();
}
// The type a parameter holds its argument in: the declared one, or for a `var` parameter the argument's own type, as
// a `var` local takes the type of its value.
inline TypeHandle ParameterType(TypeHandle declared, TypeHandle given, const core::Value& value) {
  return declared == handles::Var() && given && !value.IsNull() ? given : declared;
}
// Script functions have no parameter defaults: too few arguments is the caller's error, never a silent null.
[[noreturn]] void FailArgumentCount(const SType& type, const std::string& function, size_t expected, size_t given);

// The script object a value holds, or null: ObjectAs<SInstance> by the exact type, without a dynamic cast.
inline SInstance* InstanceOf(const core::Value& value) {
  core::Object* object = value.PeekObject();
  return object && object->Tag() == core::ObjectTag::kScriptInstance ? static_cast<SInstance*>(object) : nullptr;
}

// The registered type of a script class, under its name.
class QXqo_Type_Class : public IQXqo_Type {
 public:
  QXqo_Type_Class(const std::string& keyword, bool bInterface, const std::string& filename);
  const std::string& keyword() const override { return keyword_; }
  std::string _namespace() const override { return ""; }
  TypeHandle type() const override { return type_; }
  core::Value DefValue() const override { return core::Value(); }
  ExprPtr MakeValue(const core::Value& value) const override;
  core::Value ConvertTo(QXqo_Content& content, const core::Value& src, TypeHandle targetType) override;
  core::Value Math2Value(QXqo_Content& content, char code, const core::Value& left, const ScriptValue& right,
                         TypeHandle& returntype) override;
  bool MathLogic(QXqo_Content& content, logictoken code, const core::Value& left, const ScriptValue& right) override;
  IQXqo_TypeFunction* function() override { return stype_.get(); }

  void SetBaseType(std::vector<TypeHandle> bases) { types_ = std::move(bases); }
  const std::vector<TypeHandle>& baseTypes() const { return types_; }
  SType* stype() const { return stype_.get(); }
  bool compiled = false;

 private:
  std::unique_ptr<SType> stype_;
  std::string keyword_;
  TypeHandle type_;
  std::vector<TypeHandle> types_;
};

}  // namespace script
