// Member access on objects (a.b, a.f(x), a.b++, a.b = v) and on types (T.b, T.f(x), T.b++, T.b = v).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "script/OperatorNodes.h"

namespace script {

// A member read's record of the native getters it found: a receiver of a type and table seen before is read by
// calling the getter again, without the lookup by name. Shared by the threads running the node.
class GetterCache {
 public:
  // What table->MemberValueGet(content, self, name) gives, for a receiver whose record type is `type`.
  ValuePtr Read(QXqo_Content& content, IQXqo_TypeFunction* table, TypeHandle type, const core::Value& self,
                const std::string& name);
  // The same in place, without a record for a getter's result: false when the read gave no record.
  bool Read(QXqo_Content& content, IQXqo_TypeFunction* table, TypeHandle type, const core::Value& self,
            const std::string& name, TypeHandle& outType, core::Value& outValue);
  // The same for a receiver of a native type whose getter the cache holds (a native type's table is its own, so
  // the type decides): false when it holds none, and the general read decides.
  bool ReadNative(TypeHandle type, const core::Value& self, TypeHandle& outType, core::Value& outValue) const {
    const Found* found = current_.load(std::memory_order_acquire);
    if (!found || found->type != type || !found->getter || self.IsNull()) return false;
    outValue = found->getter->invoke(std::span<const core::Value>(&self, 1));
    outType = found->result;
    return true;
  }
  // Whether the cache holds `Count` of a List<T> for receivers of `type`: the loop reads the list's size itself.
  bool ListCount(TypeHandle type) const {
    const Found* found = current_.load(std::memory_order_acquire);
    return found && found->type == type && found->listCount;
  }

 private:
  struct Found {
    const IQXqo_TypeFunction* table;
    TypeHandle type;
    const NativeMethod* getter;  // null: the table's own read
    TypeHandle result;
    bool listCount;
  };
  const Found* Refresh(IQXqo_TypeFunction* table, TypeHandle type, const std::string& name);
  std::atomic<const Found*> current_{nullptr};
  std::mutex lock_;
  std::vector<std::unique_ptr<Found>> made_;
};

class QXqo_Expression_MemberFind : public QXqo_Expression_WithChildren {
 public:
  explicit QXqo_Expression_MemberFind(std::string name) : membername(std::move(name)) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "MemberFind|a." + membername; }
  // A compound assignment evaluates the receiver again and stores through its table.
  bool StoreBack(QXqo_Content& content, const IQXqo_Expression& assignment, const core::Value& value) override;
  std::string membername;
  mutable GetterCache getters;  // the node's only run-time state
};

class QXqo_Expression_MemberFunction : public QXqo_Expression_WithChildren {
 public:
  explicit QXqo_Expression_MemberFunction(std::string name) : functionName(std::move(name)) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "MemberCall|a." + functionName; }
  std::string functionName;
  std::shared_ptr<MethodCache> cache;  // the method the last full call found; the node's only run-time state
};

class QXqo_Expression_MemberMath : public QXqo_Expression_WithChildren {
 public:
  QXqo_Expression_MemberMath(std::string name, char op) : membername(std::move(name)), mathop(op) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "QXqo_Expression_MemberMath|a." + membername + " |" + mathop; }
  std::string membername;
  char mathop;
};

class QXqo_Expression_MemberSetValue : public QXqo_Expression_WithChildren {
 public:
  explicit QXqo_Expression_MemberSetValue(std::string name) : membername(std::move(name)) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "MemberSetvalue|a." + membername; }
  std::string membername;
};

class QXqo_Expression_StaticFind : public IQXqo_Expression {
 public:
  QXqo_Expression_StaticFind(IQXqo_Type* t, std::string name) : type(t), staticmembername(std::move(name)) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override;
  bool StoreBack(QXqo_Content& content, const IQXqo_Expression& assignment, const core::Value& value) override;
  IQXqo_Type* type;
  std::string staticmembername;
};

class QXqo_Expression_StaticFunction : public QXqo_Expression_WithChildren {
 public:
  QXqo_Expression_StaticFunction(IQXqo_Type* t, std::string name) : type(t), functionName(std::move(name)) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override;
  IQXqo_Type* type;
  std::string functionName;
  std::shared_ptr<MethodCache> cache;
};

class QXqo_Expression_StaticMath : public QXqo_Expression_WithChildren {
 public:
  QXqo_Expression_StaticMath(IQXqo_Type* t, std::string name, char op)
      : type(t), staticmembername(std::move(name)), mathop(op) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override;
  IQXqo_Type* type;
  std::string staticmembername;
  char mathop;
};

class QXqo_Expression_StaticSetValue : public QXqo_Expression_WithChildren {
 public:
  QXqo_Expression_StaticSetValue(IQXqo_Type* t, std::string name) : type(t), staticmembername(std::move(name)) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override;
  IQXqo_Type* type;
  std::string staticmembername;
};

// A call through the node's cache: the recorded method while the table, receiver type and argument types are
// those it was found for; otherwise a full call that records afresh. Tables that cannot cache (script classes)
// are called plainly once known, without a new record per call.
template <typename Full, typename Recorded>
inline ValuePtr CachedCall(QXqo_Content&, std::shared_ptr<MethodCache>& cache, IQXqo_TypeFunction* table,
                           TypeHandle receiver, const std::vector<ValuePtr>& arguments, Full full, Recorded recorded) {
  std::shared_ptr<MethodCache> held = cache;  // the same record for the test and the call, even if a nested
                                              // evaluation of this node replaces it
  if (held && held->Usable(table, receiver, arguments)) return recorded(*held);
  if (held && held->cachefail && held->table == table) return full(nullptr);
  auto fresh = std::make_shared<MethodCache>();
  cache = fresh;
  ValuePtr result = full(fresh.get());
  fresh->Remember(table, receiver, arguments);
  return result;
}

// The member table that answers for a receiver: a script object's own class, else its type's table.
IQXqo_TypeFunction* ReceiverTable(QXqo_Content& content, const ScriptValue& receiver);

}  // namespace script
