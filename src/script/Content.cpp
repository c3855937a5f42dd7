// Execution context: variables and scopes, lookups through the running class, debugging stacks and dumps.
#include "script/Content.h"

#include "script/DeleFunction.h"
#include "script/Delegates.h"
#include "script/Environment.h"
#include "script/ScriptError.h"

namespace script {

// Holds the state of a running script call: a flat list of named values with scope marks, the
// class and object it runs in, and stacks of expressions and called contexts for debugging. A name
// is looked up from the newest variable backwards, then among the members of the running class,
// then among its functions. Contexts come from a per-thread pool, and the deleter of their shared
// pointer empties them before they return to it. Pushes on the debugging stacks have to be undone
// in reverse order; after a failure, scopes and expressions can be cut back in one step, and the
// dumps print what the stacks still hold.
const NativeType* DeleFunction::Type() {
  static NativeType type("DeleFunction", "Cqo", NativeType::Kind::Class, types::DelegateBase());
  return &type;
}

QXqo_Content::QXqo_Content(QXqo_Environment* environment, bool useDebug) : useDebug_(useDebug) {
  Attach(environment);
}

// Runs for new and pooled contexts alike, so a reused one does not keep the signal of its earlier
// environment. Without an environment stop_ points to a constant signal, so it is not null.
void QXqo_Content::Attach(QXqo_Environment* environment) {
  static const StopSignal never;
  environment_ = environment;
  stop_ = environment ? &environment->stopSignal() : &never;
}

// The record is made on first use and shared by all callers, as are the two below, so its value
// must not be written.
const ValuePtr& QXqo_Content::One() {
  static const ValuePtr one = MakeValue(handles::Int(), core::Value(int32_t{1}));
  return one;
}
const ValuePtr& QXqo_Content::OneMinus() {
  static const ValuePtr minus = MakeValue(handles::Int(), core::Value(int32_t{-1}));
  return minus;
}
const ValuePtr& QXqo_Content::Void() {
  static const ValuePtr none = MakeValue(handles::Void(), core::Value());
  return none;
}

namespace {
constexpr size_t kPooledContents = 64;
// Owns the contexts while they lie idle; those left over are deleted when the thread ends.
struct ContentPool {
  std::vector<QXqo_Content*> free;
  ~ContentPool() {
    for (QXqo_Content* content : free) delete content;
  }
};
thread_local ContentPool contentPool;

// The shared pointer's own bookkeeping block, also recycled per thread: a script call then allocates nothing.
// Plain storage with no destructor, so a context released during exit still finds it usable; a separate drain
// frees the blocks when the thread ends and closes the pool, after which blocks go straight back to the heap.
struct BlockPool {
  void* free[kPooledContents];
  size_t count;
  // Set by the first block released and fixed from then on. Blocks of another size go to the heap
  // and back.
  size_t size;
  bool closed;
};
thread_local BlockPool blockPool{};

struct BlockPoolDrain {
  ~BlockPoolDrain() {
    while (blockPool.count > 0) ::operator delete(blockPool.free[--blockPool.count]);
    blockPool.closed = true;
  }
};

template <typename T>
struct PooledAllocator {
  using value_type = T;
  PooledAllocator() = default;
  // The shared pointer converts the allocator to the type of its own control block, so T there is
  // that block and not the context.
  template <typename U>
  PooledAllocator(const PooledAllocator<U>&) {}
  T* allocate(size_t n) {
    size_t bytes = n * sizeof(T);
    if (bytes == blockPool.size && blockPool.count > 0) return static_cast<T*>(blockPool.free[--blockPool.count]);
    return static_cast<T*>(::operator new(bytes));
  }
  void deallocate(T* pointer, size_t n) {
    size_t bytes = n * sizeof(T);
    if (blockPool.size == 0) blockPool.size = bytes;
    if (bytes == blockPool.size && blockPool.count < kPooledContents && !blockPool.closed) {
      thread_local BlockPoolDrain drain;  // made on the first block kept, so it runs at this thread's exit
      (void)drain;
      blockPool.free[blockPool.count++] = pointer;
    } else {
      ::operator delete(pointer);
    }
  }
  template <typename U>
  bool operator==(const PooledAllocator<U>&) const {
    // The allocator has no state of its own, so a block taken through one copy may be given back
    // through another.
    return true;
  }
};
}  // namespace

std::shared_ptr<QXqo_Content> QXqo_Content::Make(QXqo_Environment* environment, bool useDebug) {
  QXqo_Content* content;
  if (!contentPool.free.empty()) {
    content = contentPool.free.back();
    contentPool.free.pop_back();
    // The deleter has already emptied the variables, stacks and call fields of a pooled context,
    // so only the environment and the debug flag are set here.
    content->Attach(environment);
    content->useDebug_ = useDebug;
  } else {
    content = new QXqo_Content(environment, useDebug);
  }
  return std::shared_ptr<QXqo_Content>(
      content,
      [](QXqo_Content* done) {
        // The dump of a deep failure chains contexts as deep as the calls went: they are let go one after another
        // here, never nested, so releasing them takes no native stack.
        thread_local std::vector<std::shared_ptr<QXqo_Content>> chained;
        thread_local bool releasing = false;
        for (std::shared_ptr<QXqo_Content>& inner : done->stackContent_) chained.push_back(std::move(inner));
        // Release what it holds (which may recycle other contexts) before it is reused.
        done->values_.clear();
        done->scopes_.clear();
        done->stackExpr_.clear();
        done->stackContent_.clear();
        done->function_.reset();
        done->CallType = nullptr;
        done->CallThis = nullptr;
        if (contentPool.free.size() < kPooledContents) {
          contentPool.free.push_back(done);
        } else {
          delete done;
        }
        // Only the outermost release drains the list. If A holds B and B holds C, releasing A
        // queues B; the loop lets B go, whose own release queues C and returns here, and the loop
        // then takes C.
        if (releasing) return;
        releasing = true;
        while (!chained.empty()) {
          // Taken out of the list before it is released, because that release may append to the
          // same list.
          std::shared_ptr<QXqo_Content> next = std::move(chained.back());
          chained.pop_back();
          next.reset();
        }
        releasing = false;
      },
      PooledAllocator<QXqo_Content>());
}

// Copies the list of variables but not their records, so a store through either context is seen by
// both. Scope marks, stacks and the function name are not carried over.
std::shared_ptr<QXqo_Content> QXqo_Content::Clone() const {
  auto clone = Make(environment_, useDebug_);
  clone->values_ = values_;
  clone->CallType = CallType;
  clone->CallThis = CallThis;
  return clone;
}

std::shared_ptr<QXqo_Content> QXqo_Content::CloneTakingStacks() {
  auto clone = Clone();
  clone->stackExpr_ = std::move(stackExpr_);
  clone->stackContent_ = std::move(stackContent_);
  // A moved-from vector has no guaranteed content, so both are cleared to let this context start
  // again with empty stacks.
  stackExpr_.clear();
  stackContent_.clear();
  return clone;
}

void QXqo_Content::DepthRemove() {
  if (scopes_.empty()) return;
  // A scope mark is the number of variables at the time the scope opened. With a mark of 3 and
  // five variables, the last two are dropped.
  values_.resize(scopes_.back());
  scopes_.pop_back();
}

// Searches from the newest variable back. The pointer leads into the vector, so it holds only
// until a variable is added or removed.
ValuePtr* QXqo_Content::FindSlot(const std::string& name) {
  for (size_t i = values_.size(); i-- > 0;)
    if (SameName(values_[i].name, name)) return &values_[i].value;
  return nullptr;
}

ValuePtr* QXqo_Content::FindSlot(const std::string& name, SlotHint& hint) {
  // The hint is only a guess at the index. It is checked against the size and the name each time,
  // so a stale one costs a search and relaxed ordering is enough.
  uint32_t guess = hint.load(std::memory_order_relaxed);
  if (guess < values_.size() && SameName(values_[guess].name, name)) return &values_[guess].value;
  for (size_t i = values_.size(); i-- > 0;) {
    if (SameName(values_[i].name, name)) {
      hint.store(static_cast<uint32_t>(i), std::memory_order_relaxed);
      return &values_[i].value;
    }
  }
  return nullptr;
}

ValuePtr QXqo_Content::FindLocal(const std::string& name, SlotHint& hint) {
  ValuePtr* slot = FindSlot(name, hint);
  return slot ? *slot : nullptr;
}

ValuePtr QXqo_Content::FindLocal(const std::string& name) const {
  for (size_t i = values_.size(); i-- > 0;)
    if (SameName(values_[i].name, name)) return values_[i].value;
  return nullptr;
}

// Static members are kept with the class, others with the object, so an instance member has no
// slot when CallThis is null. The class has to declare the name before either place is searched.
ValuePtr* QXqo_Content::MemberSlot(const std::string& name) const {
  if (!CallType) return nullptr;
  const SType::Member* member = CallType->FindMember(name);
  if (!member) return nullptr;
  if (member->bStatic) {
    auto& statics = CallType->staticMemberInstance;
    auto found = statics.find(name);
    return found == statics.end() ? nullptr : &found->second;
  }
  if (!CallThis) return nullptr;
  return CallThis->FindMember(name);
}

void QXqo_Content::Define(const std::string& name, TypeHandle type) {
  // The check covers all open scopes, so an inner block cannot reuse an outer variable's name.
  // Members are not checked: a variable may hide one.
  if (FindSlot(name)) Fail("已经定义过");
  values_.emplace_back(name, MakeValue(type, core::Value()));
}

void QXqo_Content::DefineAndSet(const std::string& name, TypeHandle type, core::Value value) {
  if (FindSlot(name)) Fail((type ? type->ToString() : std::string("null")) + ":" + name + "已经定义过");
  values_.emplace_back(name, MakeValue(type, std::move(value)));
}

// Writes to an existing variable or else a member; an unknown name fails and is not created.
void QXqo_Content::Set(const std::string& name, core::Value value, TypeHandle runtimeType) {
  ValuePtr* slot = FindSlot(name);
  if (!slot) slot = MemberSlot(name);
  if (!slot) FailUndefined(name);
  Store(*slot, std::move(value), runtimeType);
}

void QXqo_Content::Set(const std::string& name, core::Value value, TypeHandle runtimeType, SlotHint& hint) {
  ValuePtr* slot = FindSlot(name, hint);
  if (!slot) slot = MemberSlot(name);
  if (!slot) FailUndefined(name);
  Store(*slot, std::move(value), runtimeType);
}

void QXqo_Content::FailUndefined(const std::string& name) const {
  std::string message = "值没有定义过" + name;
  if (CallType) {
    message += "," + CallType->Name + "\n";
    for (const SType::Member& member : CallType->members) message += member.name + ",";
  }
  Fail(message);
}

void QXqo_Content::Store(ValuePtr& slot, core::Value value, TypeHandle runtimeType) {
  ScriptValue& record = *slot;
  // A var takes its type from the first value that is not null and keeps it afterwards. The type
  // is worked out before the value is moved away.
  if (record.type == handles::Var() && !value.IsNull())
    record.type = runtimeType ? runtimeType : QXType::Of(types::RuntimeTypeOf(value));
  record.value = std::move(value);
  NoteStored(record);
}

// Gives null for an unknown name, where Get fails. The value for this is made anew on each call,
// so storing into it does not change CallThis.
ValuePtr QXqo_Content::GetQuiet(const std::string& name) {
  if (name.size() == 4 && name == "this")
    return MakeValue(CallType ? QXType::Of(CallType) : nullptr, core::Value(CallThis));
  if (ValuePtr* slot = FindSlot(name)) return *slot;
  return GetBeyondVariables(name);
}

ValuePtr QXqo_Content::GetBeyondVariables(const std::string& name) {
  if (!CallType) return nullptr;
  if (ValuePtr* slot = MemberSlot(name)) return *slot;
  // A member hides a function of the same name. A function read as a value becomes a delegate that
  // keeps the current class and object.
  if (CallType->HasFunction(name))
    return MakeValue(QXType::Of(DeleFunction::Type()),
                     core::Value(core::MakeRef<DeleFunction>(CallType, CallThis, name)));
  return nullptr;
}

ValuePtr QXqo_Content::GetUnhinted(const std::string& name, SlotHint& hint) {
  // The same order as GetQuiet: `this`, a variable, then the class's members and functions.
  if (name.size() == 4 && name == "this") return Get(name);
  if (ValuePtr* slot = FindSlot(name, hint)) return *slot;
  ValuePtr value = GetBeyondVariables(name);
  if (!value) Fail("值" + name + "没有定义过");
  return value;
}

ValuePtr QXqo_Content::Get(const std::string& name) {
  ValuePtr value = GetQuiet(name);
  if (!value) Fail("值" + name + "没有定义过");
  return value;
}

// The same node twice in a row is refused, though it may return further up the stack, as in a
// recursive call. Nodes are kept as plain pointers and must outlive their entry.
void QXqo_Content::PushExpression(const IQXqo_Expression* expression) {
  if (!stackExpr_.empty() && stackExpr_.back() == expression) Fail("InStack error");
  stackExpr_.push_back(expression);
}

void QXqo_Content::PopExpression(const IQXqo_Expression* expression) {
  if (stackExpr_.empty() || stackExpr_.back() != expression) {
    Fail("OutStack error:" + expression->ToString() +
         " err:" + (stackExpr_.empty() ? std::string() : stackExpr_.back()->ToString()));
  }
  stackExpr_.pop_back();
}

// Does nothing without debugging, and neither does OutStack, so the flag must not change between
// the two calls.
void QXqo_Content::InStack(const std::shared_ptr<QXqo_Content>& content) {
  if (!useDebug_) return;
  if (!stackContent_.empty() && stackContent_.back() == content) Fail("InStackContent error");
  stackContent_.push_back(content);
}

void QXqo_Content::OutStack(const std::shared_ptr<QXqo_Content>& content) {
  if (!useDebug_) return;
  if (stackContent_.empty() || stackContent_.back() != content) {
    Fail("OutStackContent error:" + content->CallName() +
         " err:" + (stackContent_.empty() ? std::string() : stackContent_.back()->CallName()));
  }
  stackContent_.pop_back();
}

// Closes scopes until depth of them are left and drops expressions until the given one is on top.
// If it is not on the stack, the stack ends up empty. Contexts held by InStack stay.
void QXqo_Content::Restore(size_t depth, const IQXqo_Expression* expression) {
  while (scopes_.size() > depth) DepthRemove();
  if (useDebug_) {
    while (!stackExpr_.empty() && stackExpr_.back() != expression) stackExpr_.pop_back();
  }
}

std::string QXqo_Content::CallName() const {
  std::string name;
  if (CallType) {
    if (!CallType->filename.empty()) name += "(" + CallType->filename + ")";
    name += CallType->Name + ":";
  }
  if (function_) name += *function_;
  return name;
}

namespace {
// Visits a context and the contexts of the calls it holds for the dump, the held ones first (the last held
// first), with the tokens each dumps with: a loop rather than recursion, as the chain is as deep as the calls were.
template <typename Own>
void DumpChain(const QXqo_Content& root, const TokenList* tokens, Own own) {
  struct Item {
    const QXqo_Content* content;
    size_t left;  // held contexts not yet visited
    const TokenList* tokens;
  };
  auto tokensOf = [](const QXqo_Content& content, const TokenList* given) {
    return content.CallType && content.CallType->keepsTokens ? &content.CallType->tokens : given;
  };
  std::vector<Item> work{{&root, root.useDebug() ? root.stackContent().size() : 0, tokensOf(root, tokens)}};
  while (!work.empty()) {
    Item& top = work.back();
    if (top.left > 0) {
      // Counts down from the last held context. If A holds B and then C, the order is C, B, A.
      const QXqo_Content& held = *top.content->stackContent()[--top.left];
      // Worked out before the push, which may move the items and leave top dangling. A class that
      // keeps its own tokens uses those; otherwise the holder's list is passed down.
      const TokenList* heldTokens = tokensOf(held, top.tokens);
      work.push_back({&held, held.useDebug() ? held.stackContent().size() : 0, heldTokens});
      continue;
    }
    own(*top.content, top.tokens);
    work.pop_back();
  }
}
}  // namespace

// Lists old positions in their new order: {2, 0} turns a, b, c into c, a. Positions must be in
// range and not repeat, since the entries are moved; those left out are dropped. Scope marks are
// not adjusted.
void QXqo_Content::ReorderValues(const std::vector<size_t>& order) {
  std::vector<Slot> arranged;
  arranged.reserve(order.size());
  for (size_t i : order) arranged.push_back(std::move(values_[i]));
  values_ = std::move(arranged);
}

std::string QXqo_Content::DumpValue() const {
  std::string out;
  DumpChain(*this, nullptr, [&](const QXqo_Content& content, const TokenList*) {
    out += "DumpValue:" + content.CallName() + "\n";
    for (const Slot& slot : content.values_) out += "V:" + slot.name + "=" + slot.value->ToString() + "\n";
  });
  return out;
}

std::string QXqo_Content::DumpStack(const TokenList* given) const {
  if (!useDebug_) return "";
  std::string out;
  DumpChain(*this, given, [&](const QXqo_Content& content, const TokenList* tokens) {
    if (!content.useDebug_) return;
    out += "DumpStack:" + content.CallName() + "\n";
    // Prints the innermost expression first. A node whose token range is 0 to 0 gets its line
    // numbers only.
    for (size_t i = content.stackExpr_.size(); i-- > 0;) {
      const IQXqo_Expression* node = content.stackExpr_[i];
      out += "<QXRT>:line(" + std::to_string(node->lineBegin) + "-" + std::to_string(node->lineEnd) + ")";
      if (tokens && !(node->tokenBegin == 0 && node->tokenEnd == 0)) {
        auto put = [&](int32_t from, int32_t to) {
          for (int32_t k = from; k <= to; ++k)
            if (k >= 0 && static_cast<size_t>(k) < tokens->size()) out += (*tokens)[k].text + " ";
        };
        // Long ranges are cut to the first and last eight tokens: 100 to 130 prints 100 to 107,
        // dots, and 123 to 130. A range of 20 tokens, such as 100 to 119, is still printed whole.
        if (node->tokenEnd - node->tokenBegin >= 20) {
          put(node->tokenBegin, node->tokenBegin + 7);
          out += "...";
          put(node->tokenEnd - 7, node->tokenEnd);
        } else {
          put(node->tokenBegin, node->tokenEnd);
        }
      }
      out += "\n";
    }
  });
  return out;
}

}  // namespace script
