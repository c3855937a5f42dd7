// The interpreter's contracts: type handles, result records, nodes, types, member tables, functions, logger.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "script/NativeType.h"

namespace script {

class SType;
class QXqo_Content;
class QXqo_Environment;

// The identity of a type as scripts see it: a native type or a script class. Interned process-wide, so handles
// compare by address.
class QXType {
 public:
  static const QXType* Of(const NativeType* type);
  static const QXType* Of(const SType* stype);
  // Called as a script class dies: its handle no longer names any class (stype() reads null) and stays valid
  // memory for whatever still holds it, and a class made later at the same address gets a handle of its own.
  static void Forget(const SType* stype);

  const NativeType* type() const { return type_; }
  const SType* stype() const { return stype_; }
  std::string Name() const;  // "(dropped script class)" once the class is gone
  std::string NameSpace() const;
  std::string ToString() const;  // the native full name; "Cqo.SType" for a script class

  QXType(const NativeType* type, const SType* stype, uint32_t id) : type_(type), stype_(stype), id_(id) {}
  // A small number unique to the handle, for tables indexed by type.
  uint32_t id() const { return id_; }

 private:
  const NativeType* type_;
  const SType* stype_;
  uint32_t id_;
};
using TypeHandle = const QXType*;

// Handles of the built-in types, cached.
namespace handles {
TypeHandle Void();
TypeHandle Bool();
TypeHandle String();
TypeHandle Int();
TypeHandle Object();
TypeHandle Var();
}  // namespace handles

enum class logictoken : uint8_t { less = 0, less_equal = 1, more = 2, more_equal = 3, equal = 4, not_equal = 5 };
std::string_view LogicTokenName(logictoken code);

// The record every evaluation returns and every variable slot holds (the context's `Value`). Shared by reference:
// a variable read returns the slot itself, so writing `value` writes the variable. Single-threaded counts.
class ScriptValue {
 public:
  ScriptValue() = default;
  ScriptValue(TypeHandle t, core::Value v) : type(t), value(std::move(v)) {}

  TypeHandle type = nullptr;
  core::Value value;
  int32_t breakBlock = 0;  // 0 normal, 1 continue, 2 break, 10 return

  std::string ToString() const;  // "<type>value", "<null>value" without a type

  void AddRef() const { ++refs_; }
  void Release() const {
    if (--refs_ == 0) delete this;
  }
  // Records are made and dropped by every evaluation: they come from a per-thread free list.
  static void* operator new(size_t size);
  static void operator delete(void* pointer, size_t size) noexcept;

 private:
  mutable uint32_t refs_ = 0;
};
using ValuePtr = core::Ref<ScriptValue>;

inline ValuePtr MakeValue(TypeHandle type, core::Value value) {
  return ValuePtr(new ScriptValue(type, std::move(value)));
}

// The place an `out` or `ref` argument writes to. A native method with a by-reference parameter receives this
// object, reads the variable's value from `value` and calls Set; the caller's variable takes the value after
// the call (converted to the variable's type).
class ScriptOut : public NativeObject {
 public:
  explicit ScriptOut(ValuePtr variable) : slot(std::move(variable)), value(slot ? slot->value : core::Value()) {}
  static const NativeType* Type();
  const NativeType* nativeType() const override { return Type(); }
  void Set(core::Value v) {
    value = std::move(v);
    written = true;
  }
  ValuePtr slot;
  core::Value value;
  bool written = false;
};

// The text of a payload as concatenation and trace write it: strings themselves, True/False, numbers in decimal.
std::string PayloadText(const core::Value& value, TypeHandle type = nullptr);

// A node of an expression tree. Immutable after compilation except for a `var` definition's fixed type.
class IQXqo_Expression {
 public:
  virtual ~IQXqo_Expression() = default;
  // Children in the class's order; null for leaf classes.
  virtual std::vector<std::shared_ptr<IQXqo_Expression>>* listParam() { return nullptr; }
  virtual ValuePtr ComputeValue(QXqo_Content& content) = 0;
  virtual std::string ToString() const = 0;
  // Answered without a cast on the hot paths: a block opens its own scope; a constant is readable as is.
  virtual bool IsBlock() const { return false; }
  virtual const class IQXqo_Value* AsConstant() const { return nullptr; }
  // A read whose place can be written back (member, static and indexer reads): a compound assignment stores its
  // result through it, not only into the record the read returned. False for every other node.
  virtual bool StoreBack(QXqo_Content& content, const IQXqo_Expression& assignment, const core::Value& value) {
    (void)content;
    (void)assignment;
    (void)value;
    return false;
  }

  int32_t tokenBegin = 0;
  int32_t tokenEnd = 0;
  int32_t lineBegin = 0;
  int32_t lineEnd = 0;
};
using ExprPtr = std::shared_ptr<IQXqo_Expression>;

// A constant: readable without evaluation (folding, && and ||).
class IQXqo_Value {
 public:
  virtual ~IQXqo_Value() = default;
  virtual TypeHandle type() const = 0;
  virtual core::Value value() const = 0;
};

// The member operations of a type.
class IQXqo_TypeFunction;

// A call node's record of the native method its last full call found. It is used again only while the call
// sees the same table, receiver type and argument types, so a recorded method never runs on another type.
class MethodCache {
 public:
  const NativeMethod* info = nullptr;
  bool cachefail = false;  // the table's calls cannot be cached (script classes)
  bool slow = false;       // found by the slow match: the arguments are converted on every use
  const IQXqo_TypeFunction* table = nullptr;
  TypeHandle receiver = nullptr;
  std::vector<TypeHandle> argumentTypes;

  void Remember(const IQXqo_TypeFunction* t, TypeHandle r, const std::vector<ValuePtr>& arguments) {
    table = t;
    receiver = r;
    argumentTypes.clear();
    for (const ValuePtr& a : arguments) argumentTypes.push_back(a ? a->type : nullptr);
  }
  bool Usable(const IQXqo_TypeFunction* t, TypeHandle r, const std::vector<ValuePtr>& arguments) const {
    if (!info || cachefail || table != t || receiver != r || argumentTypes.size() != arguments.size()) return false;
    for (size_t i = 0; i < arguments.size(); ++i)
      if (!arguments[i] || arguments[i]->type != argumentTypes[i]) return false;
    return true;
  }
};

class IQXqo_TypeFunction {
 public:
  virtual ~IQXqo_TypeFunction() = default;
  virtual ValuePtr New(QXqo_Content& content, const std::vector<ValuePtr>& params) = 0;
  virtual ValuePtr StaticCall(QXqo_Content& content, const std::string& name, const std::vector<ValuePtr>& params) = 0;
  virtual ValuePtr StaticValueGet(QXqo_Content& content, const std::string& name) = 0;
  virtual bool StaticValueSet(QXqo_Content& content, const std::string& name, const core::Value& value) = 0;
  virtual bool hasMemberCall(const std::string& name) = 0;
  virtual ValuePtr MemberCall(QXqo_Content& content, const core::Value& self, const std::string& name,
                              const std::vector<ValuePtr>& params) = 0;
  virtual ValuePtr MemberValueGet(QXqo_Content& content, const core::Value& self, const std::string& name) = 0;
  // The native getter MemberValueGet calls for `name` on any receiver of this table, with its result type, when
  // the read is nothing but that call (so a read site may call it again without the lookup); else null.
  virtual const NativeMethod* InstanceGetter(const std::string& name) {
    (void)name;
    return nullptr;
  }
  virtual bool MemberValueSet(QXqo_Content& content, const core::Value& self, const std::string& name,
                              const core::Value& value) = 0;
  virtual ValuePtr IndexGet(QXqo_Content& content, const core::Value& self, const core::Value& key) = 0;
  virtual void IndexSet(QXqo_Content& content, const core::Value& self, const core::Value& key,
                        const core::Value& value) = 0;
  // Full calls that record what they found in `cache`, and calls of the recorded method (only after the caller
  // checked MethodCache::Usable). A table whose calls cannot be cached marks the record failed.
  virtual ValuePtr StaticCallWithCache(QXqo_Content& content, const std::string& name,
                                       const std::vector<ValuePtr>& params, MethodCache& cache) {
    cache.cachefail = true;
    return StaticCall(content, name, params);
  }
  virtual ValuePtr StaticCallCache(QXqo_Content& content, const std::vector<ValuePtr>& params, MethodCache& cache);
  virtual ValuePtr MemberCallWithCache(QXqo_Content& content, const core::Value& self, const std::string& name,
                                       const std::vector<ValuePtr>& params, MethodCache& cache) {
    cache.cachefail = true;
    return MemberCall(content, self, name, params);
  }
  virtual ValuePtr MemberCallCache(QXqo_Content& content, const core::Value& self, const std::vector<ValuePtr>& params,
                                   MethodCache& cache);
};

// The contract of a registered type; the receiver is the type of the source value or the left operand.
class IQXqo_Type {
 public:
  virtual ~IQXqo_Type() = default;
  virtual const std::string& keyword() const = 0;
  virtual std::string _namespace() const = 0;
  virtual TypeHandle type() const = 0;
  virtual core::Value DefValue() const = 0;
  virtual ExprPtr MakeValue(const core::Value& value) const = 0;
  // The converted value, or null when it cannot be converted.
  virtual core::Value ConvertTo(QXqo_Content& content, const core::Value& src, TypeHandle targetType) = 0;
  virtual core::Value Math2Value(QXqo_Content& content, char code, const core::Value& left, const ScriptValue& right,
                                 TypeHandle& returntype) = 0;
  virtual bool MathLogic(QXqo_Content& content, logictoken code, const core::Value& left, const ScriptValue& right) = 0;
  virtual IQXqo_TypeFunction* function() = 0;
};

class IQXqo_Function {
 public:
  virtual ~IQXqo_Function() = default;
  virtual const std::string& keyword() const = 0;
  virtual ValuePtr Call(QXqo_Content& content, const std::vector<ValuePtr>& params) = 0;
};

// An environment's cooperative stop request: the flag of whoever runs scripts in it (another thread may raise
// it), read between statements.
class StopSignal {
 public:
  void Set(const std::atomic<bool>* flag) { flag_.store(flag, std::memory_order_release); }
  const std::atomic<bool>* flag() const { return flag_.load(std::memory_order_acquire); }
  [[gnu::always_inline]] bool Requested() const {
    const std::atomic<bool>* flag = flag_.load(std::memory_order_relaxed);
    return flag && flag->load(std::memory_order_relaxed);
  }

 private:
  std::atomic<const std::atomic<bool>*> flag_{nullptr};
};

class IQXqo_Logger {
 public:
  virtual ~IQXqo_Logger() = default;
  virtual void Log(std::string_view text) = 0;
  virtual void Log_Warn(std::string_view text) = 0;
  virtual void Log_Error(std::string_view text) = 0;
};

}  // namespace script
