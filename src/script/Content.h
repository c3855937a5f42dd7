// The execution context: scoped variables, the running class and object, and the debugging stacks.
#pragma once

#include <atomic>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "script/Interfaces.h"
#include "script/SType.h"
#include "script/ScriptError.h"
#include "script/Token.h"

namespace script {

// Variable names are short and often one letter (i, j, n): the length and first character decide most compares.
inline bool SameName(const std::string& a, const std::string& b) {
  size_t size = a.size();
  if (size != b.size()) return false;
  if (size == 0) return true;
  return a[0] == b[0] && (size == 1 || std::memcmp(a.data() + 1, b.data() + 1, size - 1) == 0);
}

class QXqo_Content : public std::enable_shared_from_this<QXqo_Content> {
 public:
  using Value = ScriptValue;

  explicit QXqo_Content(QXqo_Environment* environment, bool useDebug = false);

  // Shared records handed out on every call; callers only read them.
  static const ValuePtr& One();
  static const ValuePtr& OneMinus();
  static const ValuePtr& Void();

  // A context from a per-thread pool of finished ones (their tables keep their capacity): every script call
  // makes one, so this saves the allocations of a fresh object.
  static std::shared_ptr<QXqo_Content> Make(QXqo_Environment* environment, bool useDebug);

  // Same environment, debugging flag, class and object; shares every variable slot; no scopes, stacks or name.
  std::shared_ptr<QXqo_Content> Clone() const;
  // A clone that also takes this context's stacks (this one is left without any): a context runs share hands a
  // failing run its own context for the dump, holding what the failure left.
  std::shared_ptr<QXqo_Content> CloneTakingStacks();
  // Defines `name` as a variable whose record is `record`, shared with whoever else holds it (a lambda's
  // captured variable).
  void Share(const std::string& name, ValuePtr record) { values_.push_back({name, std::move(record)}); }

  void DepthAdd() { scopes_.push_back(static_cast<uint32_t>(values_.size())); }
  void DepthRemove();

  void Define(const std::string& name, TypeHandle type);
  void DefineAndSet(const std::string& name, TypeHandle type, core::Value value);
  // Stores without conversion; a `var` slot takes the run-time type of a non-null value (`runtimeType` when the
  // caller knows it, else derived from the payload).
  void Set(const std::string& name, core::Value value, TypeHandle runtimeType = nullptr);
  ValuePtr Get(const std::string& name);
  ValuePtr GetQuiet(const std::string& name);

  // A variable node's guess of its slot's index, so a read skips the scan of every variable by name. It is
  // checked by name on every use and names in a context are unique, so a stale guess only costs the scan:
  // nothing invalidates it. Atomic only so that threads running the same tree never race on it.
  using SlotHint = std::atomic<uint32_t>;
  ValuePtr Get(const std::string& name, SlotHint& hint) {
    // A hint is only ever stored for a variable found by the scan (never for `this`), so a hit is that variable.
    uint32_t guess = hint.load(std::memory_order_relaxed);
    if (guess < values_.size() && SameName(values_[guess].name, name)) return values_[guess].value;
    return GetUnhinted(name, hint);
  }
  ValuePtr FindLocal(const std::string& name, SlotHint& hint);
  void Set(const std::string& name, core::Value value, TypeHandle runtimeType, SlotHint& hint);

  // Every node pushes and pops itself: the common case stays inline, the faults go out of line.
  void InStack(const IQXqo_Expression* expression) {
    if (!useDebug_) return;
    if (!stackExpr_.empty() && stackExpr_.back() == expression) [[unlikely]]
      PushExpression(expression);
    else
      stackExpr_.push_back(expression);
  }
  void OutStack(const IQXqo_Expression* expression) {
    if (!useDebug_) return;
    if (stackExpr_.empty() || stackExpr_.back() != expression) [[unlikely]]
      PopExpression(expression);
    else
      stackExpr_.pop_back();
  }
  void InStack(const std::shared_ptr<QXqo_Content>& content);
  void OutStack(const std::shared_ptr<QXqo_Content>& content);

  // Called between statements: unwinds with the error "stopped" once the environment's stop flag is raised.
  void CheckStop() const {
    if (stop_->Requested()) [[unlikely]]
      script::FailStopped();
  }

  // A try's recovery point: the number of open scopes (0: none open).
  size_t Record() const { return scopes_.size(); }
  void Restore(size_t depth, const IQXqo_Expression* expression);
  // The contexts of calls held, for a try to drop what its body's failed calls left for the dump once it catches.
  size_t HeldCalls() const { return stackContent_.size(); }
  void DropHeldCalls(size_t held) {
    if (stackContent_.size() > held) stackContent_.resize(held);
  }

  std::string DumpValue() const;
  std::string DumpStack(const TokenList* tokens) const;
  std::string Dump() const { return DumpValue() + DumpStack(nullptr); }
  std::string Dump(const TokenList* tokens) const { return DumpValue() + DumpStack(tokens); }

  QXqo_Environment* environment() const { return environment_; }
  bool useDebug() const { return useDebug_; }
  const std::optional<std::string>& function() const { return function_; }
  void set_function(std::optional<std::string> function) { function_ = std::move(function); }
  std::string CallName() const;

  SType* CallType = nullptr;
  core::Ref<SInstance> CallThis;

  const std::vector<const IQXqo_Expression*>& stackExpr() const { return stackExpr_; }
  const std::vector<std::shared_ptr<QXqo_Content>>& stackContent() const { return stackContent_; }
  struct Slot {
    std::string name;
    ValuePtr value;
  };
  const std::vector<Slot>& values() const { return values_; }
  // The variables rearranged: the i-th becomes the one at order[i] (a permutation of their indices).
  void ReorderValues(const std::vector<size_t>& order);
  ValuePtr FindLocal(const std::string& name) const;

 private:
  void PushExpression(const IQXqo_Expression* expression);
  void PopExpression(const IQXqo_Expression* expression);
  ValuePtr* FindSlot(const std::string& name);
  ValuePtr* FindSlot(const std::string& name, SlotHint& hint);
  // GetQuiet's part after the variables: the running class's members, then its functions as delegates.
  ValuePtr GetBeyondVariables(const std::string& name);
  ValuePtr GetUnhinted(const std::string& name, SlotHint& hint);
  [[noreturn]] void FailUndefined(const std::string& name) const;
  void Store(ValuePtr& slot, core::Value value, TypeHandle runtimeType);
  ValuePtr* MemberSlot(const std::string& name) const;

  void Attach(QXqo_Environment* environment);

  QXqo_Environment* environment_;
  const StopSignal* stop_;
  bool useDebug_;
  std::optional<std::string> function_;
  // Variables in definition order; a scope is the index where its variables start, so closing a scope drops
  // the tail (names defined with no scope open stay).
  std::vector<Slot> values_;
  std::vector<uint32_t> scopes_;
  std::vector<const IQXqo_Expression*> stackExpr_;
  std::vector<std::shared_ptr<QXqo_Content>> stackContent_;
};

}  // namespace script
