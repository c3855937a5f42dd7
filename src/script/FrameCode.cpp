// Slot code: each tree node of a function body becomes a node that reads and writes numbered slots and passes
// plain (type, value) pairs. Every node does what its tree node does, in the same order and with the same
// errors; what only touches the class (its members, functions and statics) without reaching a local may stay a
// tree node, run in a context that holds the class and object but no variables.
#include "script/FrameCode.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "script/CallNodes.h"
#include "script/Content.h"
#include "script/Delegates.h"
#include "script/Environment.h"
#include "script/MemberNodes.h"
#include "script/Nodes.h"
#include "script/OperatorNodes.h"
#include "script/RegisterCode.h"
#include "script/ScriptError.h"
#include "script/StandardTypes.h"
#include "script/ValueNodes.h"

namespace script {

namespace {

// Replaces a value in place: the inline destructor and constructor instead of the copy-and-swap assignment.
// These and TV's setters are always inline: past the unit's inlining budget GCC would call them.
[[gnu::always_inline]] inline void Put(core::Value& place, core::Value&& value) {
  place.~Value();
  new (&place) core::Value(std::move(value));
}
[[gnu::always_inline]] inline void Put(core::Value& place, const core::Value& value) {
  if (&place == &value) return;
  place.~Value();
  new (&place) core::Value(value);
}
[[gnu::always_inline]] inline void PutInt(core::Value& place, int32_t value) {
  place.~Value();
  new (&place) core::Value(value);
}

// A node's result: a type and value, or nothing (where a tree node returns no record).
struct TV {
  TypeHandle type = nullptr;
  core::Value value;
  bool present = false;
  [[gnu::always_inline]] void Set(TypeHandle t, core::Value&& v) {
    type = t;
    Put(value, std::move(v));
    present = true;
  }
  [[gnu::always_inline]] void Set(TypeHandle t, const core::Value& v) {
    type = t;
    Put(value, v);
    present = true;
  }
  [[gnu::always_inline]] void SetInt(TypeHandle intType, int32_t v) {
    type = intType;
    PutInt(value, v);
    present = true;
  }
  [[gnu::always_inline]] void Clear() {
    type = nullptr;
    value.~Value();
    new (&value) core::Value();
    present = false;
  }
  void From(const ValuePtr& record) {
    if (!record) return Clear();
    Set(record->type, record->value);
  }
  ValuePtr Record() const { return present ? MakeValue(type, value) : nullptr; }
  // The record form the type contracts take.
  ScriptValue Contract() const { return ScriptValue(type, value); }
};

// Slots come from a per-thread stack of chunks that never move, so a frame's slots stay put while it calls. The
// top of the stack is a plain thread-local (no guard on access); the chunks are owned apart, touched only to grow.
struct SlotTop {
  core::Value* top;
  core::Value* limit;
  size_t chunk;
};
constinit thread_local SlotTop slotTop{};

class SlotChunks {
 public:
  // Moves `top` to a chunk with room for `n` slots after the current one.
  void Grow(SlotTop& top, size_t n) {
    size_t next = top.top ? top.chunk + 1 : 0;
    while (next < chunks_.size() && sizes_[next] < n) ++next;
    if (next >= chunks_.size()) {
      size_t size = std::max<size_t>(n, 4096);
      chunks_.push_back(std::make_unique<core::Value[]>(size));
      sizes_.push_back(size);
      next = chunks_.size() - 1;
    }
    top.chunk = next;
    top.top = chunks_[next].get();
    top.limit = top.top + sizes_[next];
  }

 private:
  std::vector<std::unique_ptr<core::Value[]>> chunks_;
  std::vector<size_t> sizes_;
};
thread_local SlotChunks slotChunks;

// A frame's slots, all null again when it ends (however it ends). Only a frame that moved to another chunk
// keeps the place it came from.
class FrameSlots {
 public:
  [[gnu::always_inline]] explicit FrameSlots(uint32_t n) : n_(n) {
    SlotTop& top = slotTop;
    slots_ = top.top;
    if (static_cast<size_t>(top.limit - slots_) < n) [[unlikely]] {
      Switch(n);
    } else {
      top.top = slots_ + n;
    }
  }
  [[gnu::always_inline]] ~FrameSlots() {
    if (n_ == 1) {
      Put(slots_[0], core::Value());  // a function of one parameter and no locals: no loop
    } else {
      for (uint32_t i = 0; i < n_; ++i) Put(slots_[i], core::Value());
    }
    if (switched_) [[unlikely]]
      slotTop = from_;
    else
      slotTop.top = slots_;
  }
  FrameSlots(const FrameSlots&) = delete;
  FrameSlots& operator=(const FrameSlots&) = delete;
  core::Value* get() const { return slots_; }

 private:
  [[gnu::noinline]] void Switch(uint32_t n) {
    from_ = slotTop;
    switched_ = true;
    slotChunks.Grow(slotTop, n);
    slots_ = slotTop.top;
    slotTop.top = slots_ + n;
  }
  core::Value* slots_;
  uint32_t n_;
  bool switched_ = false;
  SlotTop from_;
};

}  // namespace

struct Frame {
  core::Value* slots = nullptr;
  SType* callType = nullptr;
  SInstance* self = nullptr;
  QXqo_Environment* environment = nullptr;
  const StopSignal* stop = nullptr;
  const FrameCode* code = nullptr;
  std::shared_ptr<QXqo_Content> helper;
  const IQXqo_Expression* at = nullptr;  // the statement running, for the dump of a failure
  TV last;                               // the record the tree's last statement would have returned
  // Out arguments handed to a call that has not ended yet.
  struct Out {
    uint32_t slot;
    int32_t typeSlot;
    ValuePtr record;
  };
  std::vector<Out>* outs = nullptr;  // made by the first out argument, owned by the frame

  Frame() = default;
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;
  [[gnu::always_inline]] ~Frame() {
    if (outs) [[unlikely]]
      DropOuts();
  }
  [[gnu::noinline]] void DropOuts() {
    delete outs;
    outs = nullptr;
  }

  // The context for tree nodes and type contracts: this frame's class and object, no variables.
  QXqo_Content& Helper() {
    if (!helper) {
      helper = QXqo_Content::Make(environment, true);
      helper->CallType = callType;
      helper->CallThis = core::Ref<SInstance>(self);
    }
    return *helper;
  }
  [[gnu::always_inline]] void CheckStop() const {
    if (stop->Requested()) [[unlikely]]
      FailStopped();
  }
};

namespace {

// The dump of a failure on its way out of slot code, until the tree context it reaches takes it.
thread_local std::shared_ptr<QXqo_Content>& pendingDump = PendingDump();

// The int handle, set before any slot code is made (a plain load on the hot paths).
std::atomic<TypeHandle> intHandle{nullptr};
inline TypeHandle IntHandle() {
  return intHandle.load(std::memory_order_relaxed);
}
inline bool IsIntPayload(TypeHandle type, const core::Value& value) {
  return type == IntHandle() && value.IsInt32();  // only objects are weak: no liveness check for an int
}

// EvalInt's answer as a value: two whole words, so it comes back in two registers rather than through memory.
struct IntOut {
  int64_t value;  // the int when `isInt`
  int64_t isInt;
};

class FExpr {
 public:
  explicit FExpr(const IQXqo_Expression* source) : src(source) {}
  virtual ~FExpr() = default;
  virtual void Eval(Frame& f, TV& out) = 0;
  // Evaluates once: an int-typed int comes back as the int with `isInt` set (`out` may then be left empty),
  // anything else is in `out`.
  // A compound assignment's store through the place this node read (a member, an indexer, a static); false
  // for nodes whose record is no place.
  virtual bool StoreBack(Frame& f, const IQXqo_Expression& assignment, const core::Value& value) {
    (void)f;
    (void)assignment;
    (void)value;
    return false;
  }
  virtual int32_t EvalInt(Frame& f, TV& out, bool& isInt) {
    Eval(f, out);
    isInt = out.present && IsIntPayload(out.type, out.value);
    return isInt ? out.value.AsInt32() : 0;
  }
  // EvalInt with its answer returned (the nodes of calls and int arithmetic give it directly).
  virtual IntOut EvalI(Frame& f, TV& out) {
    bool isInt;
    int32_t x = EvalInt(f, out, isInt);
    return {x, isInt};
  }
  // EvaluateCondition's answer.
  virtual bool Condition(Frame& f) {
    TV v;
    Eval(f, v);
    if (!v.present || v.value.IsNull()) FailNull("condition has no value");
    if (!v.value.IsBool()) FailCast("condition is not a bool");
    return v.value.AsBool();
  }
  const IQXqo_Expression* src;
};

// Runs as a statement: sets the frame's last record, returns the tree's breakBlock code.
class FStmt {
 public:
  explicit FStmt(const IQXqo_Expression* source) : src(source) {}
  virtual ~FStmt() = default;
  virtual int32_t Exec(Frame& f) = 0;
  const IQXqo_Expression* src;
};

using ExprP = std::unique_ptr<FExpr>;
using StmtP = std::unique_ptr<FStmt>;

// The operand rule of the operator nodes: no value is a null-reference error naming the operator.
inline void NeedValue(const TV& v, const IQXqo_Expression& user) {
  if (!v.present) [[unlikely]]
    FailNull("an operand of " + user.ToString() + " has no value");
}

IQXqo_Type* TypeOf(Frame& f, TypeHandle handle) {
  return f.environment->GetType(handle);
}

// EvalInt's result as a value in `out`.
inline void Materialise(TV& out, bool isInt, int32_t value) {
  // A part of an int tree may have left its own value in `out` on the way to the int.
  if (isInt) out.SetInt(IntHandle(), value);
}

// ---------------------------------------------------------------------------------------------------------------
// Values and variables.

class ConstNode final : public FExpr {
 public:
  ConstNode(const IQXqo_Expression* source, TypeHandle type, core::Value value)
      : FExpr(source), type_(type), value_(std::move(value)) {}
  void Eval(Frame&, TV& out) override { out.Set(type_, value_); }
  int32_t EvalInt(Frame&, TV& out, bool& isInt) override {
    isInt = IsIntPayload(type_, value_);
    if (isInt) return value_.AsInt32();
    out.Set(type_, value_);
    return 0;
  }
  TypeHandle type() const { return type_; }
  const core::Value& value() const { return value_; }

 private:
  TypeHandle type_;
  core::Value value_;
};

class LocalRead final : public FExpr {
 public:
  LocalRead(const IQXqo_Expression* source, uint32_t slot, TypeHandle type) : FExpr(source), slot_(slot), type_(type) {}
  void Eval(Frame& f, TV& out) override { out.Set(type_, f.slots[slot_]); }
  int32_t EvalInt(Frame& f, TV& out, bool& isInt) override {
    const core::Value& value = f.slots[slot_];
    isInt = IsIntPayload(type_, value);
    if (isInt) return value.AsInt32();
    out.Set(type_, value);
    return 0;
  }
  uint32_t slot() const { return slot_; }
  TypeHandle type() const { return type_; }

 private:
  uint32_t slot_;
  TypeHandle type_;
};

// ---------------------------------------------------------------------------------------------------------------
// Int trees: int locals, int constants and + - * / % of them, the parts of an expression the compiler types int,
// evaluated to a raw int with no record at all. Evaluating one only reads locals, so it may give up at any point:
// it answers false, having changed nothing, when a local holds no int (a local without a value is null) or a step
// has no int result (overflow, division by zero), and its user then runs the general node, which reads the same
// places again and converts or fails as it always does.

// One int step with IntArithmetic's results and refusals.
template <char Op>
[[gnu::always_inline]] inline bool IntStep(int32_t a, int32_t b, int32_t& r) {
  if constexpr (Op == '+') {
    return !__builtin_add_overflow(a, b, &r);
  } else if constexpr (Op == '-') {
    return !__builtin_sub_overflow(a, b, &r);
  } else if constexpr (Op == '*') {
    return !__builtin_mul_overflow(a, b, &r);
  } else if constexpr (Op == '/') {
    if (b == 0 || (b == -1 && a == INT32_MIN)) [[unlikely]]
      return false;
    r = a / b;
    return true;
  } else {
    static_assert(Op == '%');
    if (b == 0) [[unlikely]]
      return false;
    r = b == -1 ? 0 : a % b;
    return true;
  }
}
// Division and remainder by a constant that is neither 0 nor -1: nothing to refuse.
template <>
[[gnu::always_inline]] inline bool IntStep<'d'>(int32_t a, int32_t b, int32_t& r) {
  r = a / b;
  return true;
}
template <>
[[gnu::always_inline]] inline bool IntStep<'m'>(int32_t a, int32_t b, int32_t& r) {
  r = a % b;
  return true;
}

// An int tree's node, in front of the general node it gives up to.
class IntNode : public FExpr {
 public:
  IntNode(const IQXqo_Expression* source, ExprP general) : FExpr(source), general_(std::move(general)) {}
  // The int, or kNoInt when the tree gives up (one register either way).
  virtual int64_t I(const Frame& f) const = 0;
  static constexpr int64_t kNoInt = INT64_MIN;

 protected:
  ExprP general_;
};

// An int node's evaluation as an expression: its int, else the general node's (its own I called directly).
template <class Self>
class IntNodeOf : public IntNode {
 public:
  using IntNode::IntNode;
  int32_t EvalInt(Frame& f, TV& out, bool& isInt) override {
    if (int64_t x = static_cast<const Self*>(this)->Self::I(f); x != kNoInt) [[likely]] {
      isInt = true;
      return static_cast<int32_t>(x);
    }
    return general_->EvalInt(f, out, isInt);
  }
  IntOut EvalI(Frame& f, TV& out) override {
    if (int64_t x = static_cast<const Self*>(this)->Self::I(f); x != kNoInt) [[likely]]
      return {x, 1};
    return general_->EvalI(f, out);
  }
  void Eval(Frame& f, TV& out) override {
    if (int64_t x = static_cast<const Self*>(this)->Self::I(f); x != kNoInt) [[likely]]
      return out.SetInt(IntHandle(), static_cast<int32_t>(x));
    general_->Eval(f, out);
  }
};

// A part of an int tree: an int local, an int constant or an int node (owned by the general node above it).
enum class IntLeaf : uint8_t { Slot, Constant, Node };
struct IntTerm {
  IntLeaf leaf = IntLeaf::Constant;
  uint32_t slot = 0;
  int32_t constant = 0;
  const IntNode* node = nullptr;

  template <IntLeaf L>
  [[gnu::always_inline]] bool Read(const Frame& f, int32_t& out) const {
    if constexpr (L == IntLeaf::Slot) {
      const core::Value& v = f.slots[slot];
      if (!v.IsInt32()) [[unlikely]]
        return false;
      out = v.AsInt32();
      return true;
    } else if constexpr (L == IntLeaf::Constant) {
      out = constant;
      return true;
    } else {
      int64_t r = node->I(f);
      if (r == IntNode::kNoInt) [[unlikely]]
        return false;
      out = static_cast<int32_t>(r);
      return true;
    }
  }
  [[gnu::always_inline]] bool ReadAny(const Frame& f, int32_t& out) const {
    switch (leaf) {
      case IntLeaf::Slot:
        return Read<IntLeaf::Slot>(f, out);
      case IntLeaf::Constant:
        return Read<IntLeaf::Constant>(f, out);
      case IntLeaf::Node:
        break;
    }
    return Read<IntLeaf::Node>(f, out);
  }
};

// Calls `make` with the leaf as a compile-time constant (`decltype(leaf)::value`), so each kind of part gets the
// node or statement compiled for it.
template <class Make>
auto WithLeaf(IntLeaf leaf, Make&& make) {
  switch (leaf) {
    case IntLeaf::Slot:
      return make(std::integral_constant<IntLeaf, IntLeaf::Slot>{});
    case IntLeaf::Constant:
      return make(std::integral_constant<IntLeaf, IntLeaf::Constant>{});
    case IntLeaf::Node:
      break;
  }
  return make(std::integral_constant<IntLeaf, IntLeaf::Node>{});
}

// The kinds of both operands are template arguments, so a local or constant operand is read in place.
template <char Op, IntLeaf L, IntLeaf R>
class IntBinary final : public IntNodeOf<IntBinary<Op, L, R>> {
 public:
  IntBinary(const IQXqo_Expression* source, IntTerm left, IntTerm right, ExprP general)
      : IntNodeOf<IntBinary>(source, std::move(general)), left_(left), right_(right) {}
  int64_t I(const Frame& f) const override {
    int32_t x, y, r;
    if (left_.template Read<L>(f, x) && right_.template Read<R>(f, y) && IntStep<Op>(x, y, r)) [[likely]]
      return r;
    return IntNode::kNoInt;
  }

 private:
  IntTerm left_, right_;
};

template <char Op>
ExprP IntBinaryOf(const IQXqo_Expression* source, IntTerm left, IntTerm right, ExprP general) {
  return WithLeaf(left.leaf, [&](auto l) {
    return WithLeaf(right.leaf, [&](auto r) -> ExprP {
      return std::make_unique<IntBinary<Op, decltype(l)::value, decltype(r)::value>>(source, left, right,
                                                                                     std::move(general));
    });
  });
}

// The int node of `left op right` in front of `general`; `general` itself for an operator without an int step.
ExprP MakeIntBinary(const IQXqo_Expression* source, char op, IntTerm left, IntTerm right, ExprP general) {
  if ((op == '/' || op == '%') && right.leaf == IntLeaf::Constant && right.constant != 0 && right.constant != -1)
    return op == '/' ? IntBinaryOf<'d'>(source, left, right, std::move(general))
                     : IntBinaryOf<'m'>(source, left, right, std::move(general));
  switch (op) {
    case '+':
      return IntBinaryOf<'+'>(source, left, right, std::move(general));
    case '-':
      return IntBinaryOf<'-'>(source, left, right, std::move(general));
    case '*':
      return IntBinaryOf<'*'>(source, left, right, std::move(general));
    case '/':
      return IntBinaryOf<'/'>(source, left, right, std::move(general));
    case '%':
      return IntBinaryOf<'%'>(source, left, right, std::move(general));
    default:
      return general;
  }
}

// An int tree's part for a node: an int local (not `var`), an int constant or an int node; false for any other.
bool IntTermOf(const FExpr* node, IntTerm& term) {
  if (auto* local = dynamic_cast<const LocalRead*>(node)) {
    if (local->type() != IntHandle()) return false;
    term.leaf = IntLeaf::Slot;
    term.slot = local->slot();
    return true;
  }
  if (auto* constant = dynamic_cast<const ConstNode*>(node)) {
    if (!IsIntPayload(constant->type(), constant->value())) return false;
    term.leaf = IntLeaf::Constant;
    term.constant = constant->value().AsInt32();
    return true;
  }
  if (auto* tree = dynamic_cast<const IntNode*>(node)) {
    term.leaf = IntLeaf::Node;
    term.node = tree;
    return true;
  }
  return false;
}

// An operand of a hot node: a local or a constant is read in place (no virtual call), any other node evaluated.
class Operand {
 public:
  Operand() = default;
  explicit Operand(ExprP node) : node_(std::move(node)) {
    if (auto* local = dynamic_cast<LocalRead*>(node_.get())) {
      slot_ = local->slot();
      type_ = local->type();
      kind_ = type_ == IntHandle() ? Kind::IntSlot : Kind::Slot;
    } else if (auto* constant = dynamic_cast<ConstNode*>(node_.get());
               constant && IsIntPayload(constant->type(), constant->value())) {
      kind_ = Kind::IntConstant;
      constant_ = constant->value().AsInt32();
    }
  }
  explicit operator bool() const { return node_ != nullptr; }
  FExpr* get() const { return node_.get(); }
  FExpr* operator->() const { return node_.get(); }
  // Whether an operand of `node` is evaluated by its node (no local, no int constant).
  static bool ByNode(const FExpr* node) {
    if (dynamic_cast<const LocalRead*>(node)) return false;
    auto* constant = dynamic_cast<const ConstNode*>(node);
    return !constant || !IsIntPayload(constant->type(), constant->value());
  }

  [[gnu::always_inline, gnu::flatten]] int32_t EvalInt(Frame& f, TV& out, bool& isInt) const {
    if (kind_ == Kind::IntSlot) {
      const core::Value& value = f.slots[slot_];
      if (value.IsInt32()) [[likely]] {
        isInt = true;
        return value.AsInt32();
      }
      return Other(f, out, isInt);
    }
    if (kind_ == Kind::Node) {
      IntOut r = node_->EvalI(f, out);
      isInt = r.isInt;
      return static_cast<int32_t>(r.value);
    }
    return Other(f, out, isInt);
  }
  // EvalInt with its answer returned.
  [[gnu::always_inline, gnu::flatten]] IntOut EvalI(Frame& f, TV& out) const {
    if (kind_ == Kind::IntSlot) {
      const core::Value& value = f.slots[slot_];
      if (value.IsInt32()) [[likely]]
        return {value.AsInt32(), 1};
    } else if (kind_ == Kind::Node) {
      return node_->EvalI(f, out);
    }
    bool isInt;
    int32_t x = Other(f, out, isInt);
    return {x, isInt};
  }
  // An int local or int constant read without a record; false (nothing evaluated) for anything else.
  [[gnu::always_inline]] bool IntNow(const Frame& f, int32_t& x) const {
    if (kind_ == Kind::IntConstant) {
      x = constant_;
      return true;
    }
    if (kind_ != Kind::IntSlot) return false;
    const core::Value& value = f.slots[slot_];
    if (!value.IsInt32()) return false;
    x = value.AsInt32();
    return true;
  }

 private:
  // A constant, a local of another type, an int local without an int.
  [[gnu::noinline]] int32_t Other(Frame& f, TV& out, bool& isInt) const {
    if (kind_ == Kind::IntConstant) {
      isInt = true;
      return constant_;
    }
    isInt = false;
    out.Set(type_, f.slots[slot_]);
    return 0;
  }
  enum class Kind : uint8_t { Node, IntSlot, Slot, IntConstant };
  ExprP node_;
  Kind kind_ = Kind::Node;
  uint32_t slot_ = 0;
  TypeHandle type_ = nullptr;
  int32_t constant_ = 0;
};

class ThisRead final : public FExpr {
 public:
  using FExpr::FExpr;
  void Eval(Frame& f, TV& out) override {
    out.Set(f.callType ? QXType::Of(f.callType) : nullptr, core::Value(core::Ref<SInstance>(f.self)));
  }
};

// A name that is no local where it is used: the class's member (by index while the object is of the class the
// code was made for), else the tree's lookup in the frame's class context (statics, functions as delegates,
// the undefined-name error).
class NameRef {
 public:
  // `variable`: a local that lambdas capture, kept in the frame's class context, so never a member.
  NameRef(std::string name, const SType& owner, bool variable = false) : name_(std::move(name)), variable_(variable) {
    if (const SType::Member* member = variable ? nullptr : owner.FindMember(name_)) {
      isStatic_ = member->bStatic;
      index_ = static_cast<int32_t>(member - owner.members.data());
    }
  }
  ValuePtr Record(Frame& f) const {
    if (index_ >= 0) {
      if (isStatic_) {
        auto& statics = f.callType->staticMemberInstance;
        if (auto found = statics.find(name_); found != statics.end()) return found->second;
      } else if (SInstance* self = f.self; self && self->type() == f.callType &&
                                           self->generation == f.callType->generation &&
                                           static_cast<size_t>(index_) < self->slots.size()) {
        if (const ValuePtr& slot = self->slots[index_]) return slot;
      }
    }
    return f.Helper().Get(name_);
  }
  const std::string& name() const { return name_; }
  bool variable() const { return variable_; }

 private:
  std::string name_;
  bool variable_ = false;
  int32_t index_ = -1;
  bool isStatic_ = false;
};

class NameRead final : public FExpr {
 public:
  NameRead(const IQXqo_Expression* source, NameRef ref) : FExpr(source), ref_(std::move(ref)) {}
  void Eval(Frame& f, TV& out) override { out.From(ref_.Record(f)); }

 private:
  NameRef ref_;
};

// SetValue: the value converted to the place's type (no conversion for `var` places), then stored.
class LocalSet final : public FExpr {
 public:
  LocalSet(const IQXqo_Expression* source, uint32_t slot, TypeHandle type, ExprP value)
      : FExpr(source), slot_(slot), type_(type), value_(std::move(value)) {}
  void Eval(Frame& f, TV& out) override {
    TV v;
    bool isInt;
    int32_t x = value_.EvalInt(f, v, isInt);
    out.Clear();
    if (isInt && type_ == IntHandle()) {
      PutInt(f.slots[slot_], x);
      return;
    }
    Materialise(v, isInt, x);
    NeedValue(v, *src);
    if (type_ != v.type) {
      f.slots[slot_] = ConvertForVariable(f.Helper(), v.value, v.type, type_);
    } else {
      Put(f.slots[slot_], std::move(v.value));
    }
    out.Clear();
  }

 private:
  uint32_t slot_;
  TypeHandle type_;
  Operand value_;
};

class NameSet final : public FExpr {
 public:
  NameSet(const IQXqo_Expression* source, NameRef ref, ExprP value)
      : FExpr(source), ref_(std::move(ref)), value_(std::move(value)) {}
  void Eval(Frame& f, TV& out) override {
    TV v;
    value_->Eval(f, v);
    NeedValue(v, *src);
    if (ref_.variable()) {
      // The tree's SetValue on a variable of the class context. A name lambdas use may also be a member (a
      // callback field the lambda calls), which is stored to as below while no variable of that name is defined.
      QXqo_Content& context = f.Helper();
      if (ValuePtr local = context.FindLocal(ref_.name())) {
        core::Value payload = std::move(v.value);
        if (local->type != handles::Var() && local->type != v.type)
          payload = ConvertForVariable(context, payload, v.type, local->type);
        context.Set(ref_.name(), std::move(payload), v.type);
        return out.Clear();
      }
    }
    // The tree's SetValue without a local: a member slot takes the converted value; anything else is the
    // context's Set (the undefined-name error).
    QXqo_Content* helper = nullptr;
    ValuePtr slot;
    if (SInstance* self = f.self; self || f.callType) {
      const SType::Member* member = f.callType ? f.callType->FindMember(ref_.name()) : nullptr;
      if (member) {
        if (member->bStatic) {
          auto& statics = f.callType->staticMemberInstance;
          if (auto found = statics.find(ref_.name()); found != statics.end()) slot = found->second;
        } else if (self) {
          if (auto found = self->member.find(ref_.name()); found != self->member.end()) slot = found->second;
        }
      }
    }
    core::Value payload = std::move(v.value);
    if (slot && slot->type != handles::Var() && slot->type != v.type) {
      helper = &f.Helper();
      payload = ConvertForVariable(*helper, payload, v.type, slot->type);
    }
    if (slot) {
      ScriptValue& record = *slot;
      if (record.type == handles::Var() && !payload.IsNull())
        record.type = v.type ? v.type : QXType::Of(types::RuntimeTypeOf(payload));
      record.value = std::move(payload);
      NoteStored(record);
    } else {
      f.Helper().Set(ref_.name(), std::move(payload), v.type);
    }
    out.Clear();
  }

 private:
  NameRef ref_;
  ExprP value_;
};

// x++ / x--: the value before the step; int steps inline, others by the type's contract and converted back.
template <typename Place>
void StepRecord(Frame& f, Place&& place, TypeHandle type, char op, TV& out) {
  core::Value& value = place();
  out.Set(type, value);
  if (int32_t r; IsIntPayload(type, value) && IntArithmetic(op, value.AsInt32(), 1, r)) {
    PutInt(value, r);
    return;
  }
  TypeHandle stepType = nullptr;
  QXqo_Content& helper = f.Helper();
  core::Value stepped = TypeOf(f, type)->Math2Value(helper, op, value, *QXqo_Content::One(), stepType);
  place() = ConvertForStore(helper, stepped, stepType, type);
}

class LocalStep final : public FExpr {
 public:
  LocalStep(const IQXqo_Expression* source, uint32_t slot, TypeHandle type, char op)
      : FExpr(source), slot_(slot), type_(type), op_(op) {}
  void Eval(Frame& f, TV& out) override {
    StepRecord(
        f, [&]() -> core::Value& { return f.slots[slot_]; }, type_, op_, out);
  }
  uint32_t slot_;
  TypeHandle type_;
  char op_;
};

// A step whose value nobody reads (a for loop's step, a statement of its own).
class LocalStepStmt final : public FStmt {
 public:
  // `keepsValue` false for a for loop's step, whose record nothing reads.
  LocalStepStmt(const IQXqo_Expression* source, uint32_t slot, TypeHandle type, char op, bool keepsValue)
      : FStmt(source), slot_(slot), type_(type), op_(op), keepsValue_(keepsValue) {}
  [[gnu::flatten]] int32_t Exec(Frame& f) override {
    core::Value& value = f.slots[slot_];
    if (int32_t r; IsIntPayload(type_, value) && IntArithmetic(op_, value.AsInt32(), 1, r)) {
      if (keepsValue_) f.last.Set(type_, value);
      PutInt(value, r);
      return 0;
    }
    StepRecord(
        f, [&]() -> core::Value& { return f.slots[slot_]; }, type_, op_, f.last);
    return 0;
  }

 private:
  uint32_t slot_;
  TypeHandle type_;
  char op_;
  bool keepsValue_;

 public:
  // A for loop's own step on an int local: the loop may step it in place.
  bool IntCounter() const { return !keepsValue_ && type_ == IntHandle(); }
  uint32_t slot() const { return slot_; }
  char op() const { return op_; }
};

class NameStep final : public FExpr {
 public:
  NameStep(const IQXqo_Expression* source, NameRef ref, char op) : FExpr(source), ref_(std::move(ref)), op_(op) {}
  void Eval(Frame& f, TV& out) override {
    ValuePtr record = ref_.Record(f);
    StepRecord(
        f, [&]() -> core::Value& { return record->value; }, record->type, op_, out);
  }

 private:
  NameRef ref_;
  char op_;
};

// x op= v on a variable's own record.
void CompoundInto(Frame& f, core::Value& target, TypeHandle targetType, const TV& value, char op) {
  if (int32_t r; IsIntPayload(targetType, target) && IsIntPayload(value.type, value.value) &&
                 IntArithmetic(op, target.AsInt32(), value.value.AsInt32(), r)) {
    PutInt(target, r);
    return;
  }
  TypeHandle resultType = nullptr;
  QXqo_Content& helper = f.Helper();
  core::Value result = TypeOf(f, targetType)->Math2Value(helper, op, target, value.Contract(), resultType);
  target = ConvertForStore(helper, result, resultType, targetType);
}

class LocalCompound final : public FExpr {
 public:
  LocalCompound(const IQXqo_Expression* source, uint32_t slot, TypeHandle type, ExprP value, char op)
      : FExpr(source), slot_(slot), type_(type), value_(std::move(value)), op_(op) {}
  [[gnu::flatten]] void Eval(Frame& f, TV& out) override {
    bool isInt;
    int32_t x = value_.EvalInt(f, out, isInt);
    core::Value& target = f.slots[slot_];
    // `+=` (sums) without the operator switch.
    if (int32_t r; isInt && IsIntPayload(type_, target) &&
                   (op_ == '+' ? !__builtin_add_overflow(target.AsInt32(), x, &r)
                               : IntArithmetic(op_, target.AsInt32(), x, r))) [[likely]] {
      PutInt(target, r);
      out.Clear();
      return;
    }
    TV v;
    if (isInt)
      v.SetInt(IntHandle(), x);
    else
      v.Set(out.type, std::move(out.value));
    out.Clear();
    NeedValue(v, *src);
    CompoundInto(f, target, type_, v, op_);
  }

 private:
  uint32_t slot_;
  TypeHandle type_;
  Operand value_;
  char op_;
};

class NameCompound final : public FExpr {
 public:
  NameCompound(const IQXqo_Expression* source, NameRef ref, ExprP value, char op)
      : FExpr(source), ref_(std::move(ref)), value_(std::move(value)), op_(op) {}
  void Eval(Frame& f, TV& out) override {
    ValuePtr record = ref_.Record(f);
    TV v;
    value_->Eval(f, v);
    NeedValue(v, *src);
    CompoundInto(f, record->value, record->type, v, op_);
    NoteStored(*record);
    out.Clear();
  }

 private:
  NameRef ref_;
  ExprP value_;
  char op_;
};

// A `var` local: its value slot and a hidden slot holding the type it has taken (the handle's address as an
// unsigned payload; none while it is still `var`). Stores follow the context's rule: the first value that is not
// null fixes the type, later ones are converted to it.
inline TypeHandle VarType(const Frame& f, uint32_t typeSlot) {
  const core::Value& type = f.slots[typeSlot];
  return type.kind() == core::Value::Kind::UInt64 ? reinterpret_cast<TypeHandle>(type.AsUInt64()) : handles::Var();
}
inline void SetVarType(Frame& f, uint32_t typeSlot, TypeHandle type) {
  Put(f.slots[typeSlot], core::Value(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type))));
}
inline void StoreVar(Frame& f, uint32_t slot, uint32_t typeSlot, core::Value value, TypeHandle runtimeType) {
  if (VarType(f, typeSlot) == handles::Var() && !value.IsNull())
    SetVarType(f, typeSlot, runtimeType ? runtimeType : QXType::Of(types::RuntimeTypeOf(value)));
  Put(f.slots[slot], std::move(value));
}

class VarRead final : public FExpr {
 public:
  VarRead(const IQXqo_Expression* source, uint32_t slot, uint32_t typeSlot)
      : FExpr(source), slot_(slot), typeSlot_(typeSlot) {}
  void Eval(Frame& f, TV& out) override { out.Set(VarType(f, typeSlot_), f.slots[slot_]); }

 private:
  uint32_t slot_, typeSlot_;
};

class VarSet final : public FExpr {
 public:
  VarSet(const IQXqo_Expression* source, uint32_t slot, uint32_t typeSlot, ExprP value)
      : FExpr(source), slot_(slot), typeSlot_(typeSlot), value_(std::move(value)) {}
  void Eval(Frame& f, TV& out) override {
    TV v;
    value_->Eval(f, v);
    NeedValue(v, *src);
    TypeHandle target = VarType(f, typeSlot_);
    core::Value payload = std::move(v.value);
    if (target != handles::Var() && target != v.type) payload = ConvertForVariable(f.Helper(), payload, v.type, target);
    StoreVar(f, slot_, typeSlot_, std::move(payload), v.type);
    out.Clear();
  }

 private:
  uint32_t slot_, typeSlot_;
  ExprP value_;
};

class VarStep final : public FExpr {
 public:
  VarStep(const IQXqo_Expression* source, uint32_t slot, uint32_t typeSlot, char op)
      : FExpr(source), slot_(slot), typeSlot_(typeSlot), op_(op) {}
  void Eval(Frame& f, TV& out) override {
    StepRecord(
        f, [&]() -> core::Value& { return f.slots[slot_]; }, VarType(f, typeSlot_), op_, out);
  }

 private:
  uint32_t slot_, typeSlot_;
  char op_;
};

class VarCompound final : public FExpr {
 public:
  VarCompound(const IQXqo_Expression* source, uint32_t slot, uint32_t typeSlot, ExprP value, char op)
      : FExpr(source), slot_(slot), typeSlot_(typeSlot), value_(std::move(value)), op_(op) {}
  void Eval(Frame& f, TV& out) override {
    TV v;
    value_->Eval(f, v);
    NeedValue(v, *src);
    CompoundInto(f, f.slots[slot_], VarType(f, typeSlot_), v, op_);
    out.Clear();
  }

 private:
  uint32_t slot_, typeSlot_;
  ExprP value_;
  char op_;
};

// `out v` / `ref v` on a local, and the typed forms that define it first: the callee writes a record holding the
// variable's value, and the record goes back into the slot when the call that took it ends (however it ends).
class OutArgumentNode final : public FExpr {
 public:
  OutArgumentNode(const IQXqo_Expression* source, uint32_t slot, int32_t typeSlot, TypeHandle type, bool defines)
      : FExpr(source), slot_(slot), typeSlot_(typeSlot), type_(type), defines_(defines) {}
  void Eval(Frame& f, TV& out) override {
    if (defines_) {
      Put(f.slots[slot_], core::Value());
      if (typeSlot_ >= 0) SetVarType(f, static_cast<uint32_t>(typeSlot_), type_);
    }
    TypeHandle type = typeSlot_ >= 0 ? VarType(f, static_cast<uint32_t>(typeSlot_)) : type_;
    ValuePtr record = MakeValue(type, f.slots[slot_]);
    if (!f.outs) f.outs = new std::vector<Frame::Out>();
    f.outs->push_back({slot_, typeSlot_, record});
    out.Set(QXType::Of(ScriptOut::Type()), core::Value(core::MakeRef<ScriptOut>(record)));
  }

 private:
  uint32_t slot_;
  int32_t typeSlot_;
  TypeHandle type_;
  bool defines_;
};

// Gives the records of the out arguments evaluated since it was made back to their slots.
class OutArguments {
 public:
  explicit OutArguments(Frame& f) : f_(f), from_(f.outs ? f.outs->size() : 0) {}
  ~OutArguments() {
    while (f_.outs && f_.outs->size() > from_) {
      Frame::Out& out = f_.outs->back();
      Put(f_.slots[out.slot], out.record->value);
      if (out.typeSlot >= 0) SetVarType(f_, static_cast<uint32_t>(out.typeSlot), out.record->type);
      f_.outs->pop_back();
    }
  }
  OutArguments(const OutArguments&) = delete;
  OutArguments& operator=(const OutArguments&) = delete;

 private:
  Frame& f_;
  size_t from_;
};

// Whether a call's own arguments include an out argument (only such calls keep track of them).
bool HasOutArgument(const std::vector<std::unique_ptr<FExpr>>& args) {
  for (const auto& arg : args)
    if (dynamic_cast<const OutArgumentNode*>(arg.get())) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Operators.

// The operator is a template argument for the int operators, so their arithmetic compiles to one instruction.
// `Nodes`: both operands are evaluated by their nodes (calls, say), called without the operand's dispatch.
template <char Op, bool Nodes = false>
class MathNode final : public FExpr {
 public:
  MathNode(const IQXqo_Expression* source, char op, ExprP left, ExprP right)
      : FExpr(source), op_(op), left_(std::move(left)), right_(std::move(right)) {}
  // `out` is the scratch for an operand that is no int, so two ints pass without any record.
  [[gnu::flatten]] int32_t EvalInt(Frame& f, TV& out, bool& isInt) override {
    bool leftInt, rightInt;
    if constexpr (Nodes) {
      IntOut r = EvalI(f, out);
      isInt = r.isInt;
      return static_cast<int32_t>(r.value);
    }
    int32_t x = left_.EvalInt(f, out, leftInt);
    if (leftInt) [[likely]] {
      int32_t y = right_.EvalInt(f, out, rightInt);
      if (rightInt) [[likely]] {
        if (int32_t r; Op ? IntStep < Op ? Op : '+' > (x, y, r) : IntArithmetic(op_, x, y, r)) [[likely]] {
          isInt = true;
          return r;
        }
        TV a, b;
        Materialise(a, true, x);
        Materialise(b, true, y);
        return General(f, a, b, out, isInt);
      }
      NeedValue(out, *src);
      TV a, b;
      Materialise(a, true, x);
      b.Set(out.type, std::move(out.value));
      return General(f, a, b, out, isInt);
    }
    NeedValue(out, *src);
    TV a, b;
    a.Set(out.type, std::move(out.value));
    int32_t y = right_.EvalInt(f, b, rightInt);
    if (!rightInt) NeedValue(b, *src);
    Materialise(b, rightInt, y);
    return General(f, a, b, out, isInt);
  }
  // Two calls and the int step; anything else out of line, so the two calls need few registers.
  IntOut EvalI(Frame& f, TV& out) override {
    if constexpr (Nodes) {
      IntOut x = left_->EvalI(f, out);
      if (!x.isInt) [[unlikely]]
        return LeftOther(f, out);
      IntOut y = right_->EvalI(f, out);
      int32_t r;
      if (y.isInt && IntStep<Op>(static_cast<int32_t>(x.value), static_cast<int32_t>(y.value), r)) [[likely]]
        return {r, 1};
      return RightOther(f, static_cast<int32_t>(x.value), y.isInt, static_cast<int32_t>(y.value), out);
    } else {
      return FExpr::EvalI(f, out);
    }
  }
  [[gnu::noinline]] int32_t General(Frame& f, TV& a, TV& b, TV& out, bool& isInt) {
    isInt = false;
    TypeHandle type = nullptr;
    core::Value value = TypeOf(f, a.type)->Math2Value(f.Helper(), op_, a.value, b.Contract(), type);
    out.Set(type, std::move(value));
    return 0;
  }
  // The left operand gave no int (its record is in `out`): the right one, then the type's operator.
  [[gnu::noinline]] IntOut LeftOther(Frame& f, TV& out) {
    NeedValue(out, *src);
    TV a, b;
    a.Set(out.type, std::move(out.value));
    bool rightInt;
    int32_t y = right_.EvalInt(f, b, rightInt);
    if (!rightInt) NeedValue(b, *src);
    Materialise(b, rightInt, y);
    bool isInt;
    int32_t x = General(f, a, b, out, isInt);
    return {x, isInt};
  }
  // An int on the left and no int on the right (its record in `out`), or two ints the int step refused.
  [[gnu::noinline]] IntOut RightOther(Frame& f, int32_t x, bool rightInt, int32_t y, TV& out) {
    TV a, b;
    Materialise(a, true, x);
    if (rightInt) {
      Materialise(b, true, y);
    } else {
      NeedValue(out, *src);
      b.Set(out.type, std::move(out.value));
    }
    bool isInt;
    int32_t r = General(f, a, b, out, isInt);
    return {r, isInt};
  }
  void Eval(Frame& f, TV& out) override {
    bool isInt;
    int32_t r = EvalInt(f, out, isInt);
    if (isInt) out.SetInt(IntHandle(), r);
  }

 private:
  char op_;
  Operand left_, right_;
};

// Any node and an int constant (`i * j % 7`): one virtual call, the constant in place.
template <char Op>
class NodeConstMath final : public FExpr {
 public:
  NodeConstMath(const IQXqo_Expression* source, ExprP left, int32_t constant)
      : FExpr(source), left_(std::move(left)), constant_(constant) {}
  int32_t EvalInt(Frame& f, TV& out, bool& isInt) override {
    bool leftInt;
    int32_t x = left_->EvalInt(f, out, leftInt);
    if (int32_t r; leftInt && IntArithmetic(Op, x, constant_, r)) [[likely]] {
      isInt = true;
      return r;
    }
    return General(f, leftInt, x, out, isInt);
  }
  void Eval(Frame& f, TV& out) override {
    bool isInt;
    int32_t r = EvalInt(f, out, isInt);
    if (isInt) out.SetInt(IntHandle(), r);
  }

 private:
  // As MathNode with the constant on the right: no value on the left is its null error, else the type's
  // operator (overflow, division by zero, other types).
  [[gnu::noinline]] int32_t General(Frame& f, bool leftInt, int32_t x, TV& out, bool& isInt) {
    TV a, b;
    if (leftInt) {
      a.SetInt(IntHandle(), x);
    } else {
      NeedValue(out, *src);
      a.Set(out.type, std::move(out.value));
    }
    b.SetInt(IntHandle(), constant_);
    isInt = false;
    TypeHandle type = nullptr;
    core::Value value = TypeOf(f, a.type)->Math2Value(f.Helper(), Op, a.value, b.Contract(), type);
    out.Set(type, std::move(value));
    return 0;
  }
  ExprP left_;
  int32_t constant_;
};

// The general node of `left op right`. Int locals and constants on both sides are the int tree's (MakeIntBinary),
// which runs in front of this node.
template <char Op>
ExprP MakeMathOf(const IQXqo_Expression* source, char op, ExprP left, ExprP right) {
  IntTerm a, b;
  const bool leftInPlace = IntTermOf(left.get(), a) && a.leaf != IntLeaf::Node;
  if (!leftInPlace && IntTermOf(right.get(), b) && b.leaf == IntLeaf::Constant)
    return std::make_unique<NodeConstMath<Op>>(source, std::move(left), b.constant);
  if (Operand::ByNode(left.get()) && Operand::ByNode(right.get()))
    return std::make_unique<MathNode<Op, true>>(source, op, std::move(left), std::move(right));
  return std::make_unique<MathNode<Op>>(source, op, std::move(left), std::move(right));
}

ExprP MakeMath(const IQXqo_Expression* source, char op, ExprP left, ExprP right) {
  switch (op) {
    case '+':
      return MakeMathOf<'+'>(source, op, std::move(left), std::move(right));
    case '-':
      return MakeMathOf<'-'>(source, op, std::move(left), std::move(right));
    case '*':
      return MakeMathOf<'*'>(source, op, std::move(left), std::move(right));
    case '/':
      return MakeMathOf<'/'>(source, op, std::move(left), std::move(right));
    case '%':
      return MakeMathOf<'%'>(source, op, std::move(left), std::move(right));
    default:
      return std::make_unique<MathNode<0>>(source, op, std::move(left), std::move(right));
  }
}

bool BoolOperand(Frame& f, FExpr& node, bool constant, const IQXqo_Expression& user) {
  TV v;
  node.Eval(f, v);
  if (!constant) NeedValue(v, user);
  if (v.value.IsNull()) FailNull("a bool operand of " + user.ToString() + " has no value");
  if (!v.value.IsBool()) FailCast("an operand of " + user.ToString() + " is not a bool");
  return v.value.AsBool();
}

class AndOrNode final : public FExpr {
 public:
  AndOrNode(const IQXqo_Expression* source, char op, ExprP left, bool leftConstant, ExprP right, bool rightConstant)
      : FExpr(source),
        op_(op),
        left_(std::move(left)),
        right_(std::move(right)),
        leftConstant_(leftConstant),
        rightConstant_(rightConstant) {}
  bool Value(Frame& f) {
    bool left = BoolOperand(f, *left_, leftConstant_, *src);
    return op_ == '|' ? (left || BoolOperand(f, *right_, rightConstant_, *src))
                      : (left && BoolOperand(f, *right_, rightConstant_, *src));
  }
  void Eval(Frame& f, TV& out) override { out.Set(handles::Bool(), core::Value(Value(f))); }
  bool Condition(Frame& f) override { return Value(f); }

 private:
  char op_;
  ExprP left_, right_;
  bool leftConstant_, rightConstant_;
};

bool CompareGeneral(Frame& f, logictoken op, const TV& a, const TV& b) {
  const TV& left = a;
  const ScriptValue right = b.Contract();
  if (left.type && right.type) {
    if (left.type == handles::Bool() && right.type == handles::Bool()) {
      if (op != logictoken::equal && op != logictoken::not_equal) Fail("bool 不支持此运算符");
      bool same = left.value == right.value;
      return op == logictoken::equal ? same : !same;
    }
    return TypeOf(f, left.type)->MathLogic(f.Helper(), op, left.value, right);
  }
  if (op == logictoken::equal || op == logictoken::not_equal) {
    bool same = left.value.IsNull() || right.value.IsNull() ? left.value.IsNull() && right.value.IsNull()
                                                            : left.value == right.value;
    return op == logictoken::equal ? same : !same;
  }
  return false;
}

class CompareNode final : public FExpr {
 public:
  CompareNode(const IQXqo_Expression* source, logictoken op, ExprP left, ExprP right)
      : FExpr(source), op_(op), left_(std::move(left)), right_(std::move(right)) {}
  bool Value(Frame& f, bool& known) {
    TV a, b;
    bool leftInt, rightInt;
    int32_t x = left_.EvalInt(f, a, leftInt);
    if (!leftInt) NeedValue(a, *src);
    int32_t y = right_.EvalInt(f, b, rightInt);
    if (!rightInt) NeedValue(b, *src);
    if (leftInt && rightInt) return IntCompare(op_, x, y);
    Materialise(a, leftInt, x);
    Materialise(b, rightInt, y);
    // Neither typed nor == / !=: the tree's record holds no value.
    known = (a.type && b.type) || op_ == logictoken::equal || op_ == logictoken::not_equal;
    return CompareGeneral(f, op_, a, b);
  }
  void Eval(Frame& f, TV& out) override {
    bool known = true;
    bool value = Value(f, known);
    if (known)
      out.Set(handles::Bool(), core::Value(value));
    else
      out.Set(handles::Bool(), core::Value());
  }
  bool Condition(Frame& f) override {
    bool known = true;
    bool value = Value(f, known);
    if (!known) FailNull("condition has no value");
    return value;
  }

 private:
  logictoken op_;
  Operand left_, right_;
};

// An int local against an int constant (loop conditions): no value copies while the local holds an int.
class LocalIntCompare final : public FExpr {
 public:
  LocalIntCompare(const IQXqo_Expression* source, logictoken op, uint32_t slot, TypeHandle type, int32_t constant,
                  ExprP general)
      : FExpr(source), op_(op), slot_(slot), type_(type), constant_(constant), general_(std::move(general)) {}
  void Eval(Frame& f, TV& out) override {
    const core::Value& v = f.slots[slot_];
    if (IsIntPayload(type_, v)) return out.Set(handles::Bool(), core::Value(IntCompare(op_, v.AsInt32(), constant_)));
    general_->Eval(f, out);
  }
  [[gnu::flatten]] bool Condition(Frame& f) override {
    const core::Value& v = f.slots[slot_];
    if (IsIntPayload(type_, v)) return IntCompare(op_, v.AsInt32(), constant_);
    return general_->Condition(f);
  }
  logictoken op() const { return op_; }
  uint32_t slot() const { return slot_; }
  bool intSlot() const { return type_ == IntHandle(); }
  int32_t constant() const { return constant_; }

 private:
  logictoken op_;
  uint32_t slot_;
  TypeHandle type_;
  int32_t constant_;
  ExprP general_;
};

// Two int trees compared (`i < n`, `i * i > limit`): no records while both have ints, else the general node.
class IntCompareNode final : public FExpr {
 public:
  IntCompareNode(const IQXqo_Expression* source, logictoken op, IntTerm left, IntTerm right, ExprP general)
      : FExpr(source), op_(op), left_(left), right_(right), general_(std::move(general)) {}
  // False when either side gave up (`result` is then unset).
  [[gnu::always_inline]] bool Fast(const Frame& f, bool& result) const {
    int32_t x, y;
    if (!left_.ReadAny(f, x) || !right_.ReadAny(f, y)) [[unlikely]]
      return false;
    result = IntCompare(op_, x, y);
    return true;
  }
  void Eval(Frame& f, TV& out) override {
    if (bool b; Fast(f, b)) [[likely]]
      return out.Set(handles::Bool(), core::Value(b));
    general_->Eval(f, out);
  }
  bool Condition(Frame& f) override {
    if (bool b; Fast(f, b)) [[likely]]
      return b;
    return general_->Condition(f);
  }
  logictoken op() const { return op_; }
  const IntTerm& left() const { return left_; }
  const IntTerm& right() const { return right_; }

 private:
  logictoken op_;
  IntTerm left_, right_;
  ExprP general_;
};

// A statement's condition: an int local against an int constant is tested in place, anything else by its node.
class ConditionRef {
 public:
  explicit ConditionRef(ExprP node) : node_(std::move(node)) {
    if (auto* compare = dynamic_cast<LocalIntCompare*>(node_.get()); compare && compare->intSlot()) {
      op_ = compare->op();
      // `<` (most loop and recursion conditions) without the operator switch.
      kind_ = op_ == logictoken::less ? Kind::LessConstant : Kind::Constant;
      slot_ = compare->slot();
      constant_ = compare->constant();
    } else {
      ints_ = dynamic_cast<IntCompareNode*>(node_.get());
    }
  }
  explicit operator bool() const { return node_ != nullptr; }
  [[gnu::always_inline]] bool Test(Frame& f) const {
    if (kind_ == Kind::LessConstant) {
      const core::Value& v = f.slots[slot_];
      if (v.IsInt32()) [[likely]]
        return v.AsInt32() < constant_;
    } else if (kind_ == Kind::Constant) {
      const core::Value& v = f.slots[slot_];
      if (v.IsInt32()) [[likely]]
        return IntCompare(op_, v.AsInt32(), constant_);
    }
    if (ints_) return ints_->Condition(f);
    return node_->Condition(f);
  }

 private:
  enum class Kind : uint8_t { Node, LessConstant, Constant };
  ExprP node_;
  IntCompareNode* ints_ = nullptr;
  Kind kind_ = Kind::Node;
  logictoken op_ = logictoken::equal;
  uint32_t slot_ = 0;
  int32_t constant_ = 0;
};

class ConditionalNode final : public FExpr {
 public:
  ConditionalNode(const IQXqo_Expression* source, ExprP condition, ExprP a, ExprP b)
      : FExpr(source), condition_(std::move(condition)), a_(std::move(a)), b_(std::move(b)) {}
  void Eval(Frame& f, TV& out) override {
    TV c;
    condition_->Eval(f, c);
    if (!c.present || c.type != handles::Bool()) Fail("三元表达式要求条件为bool型");
    if (!c.value.IsBool()) FailNull("the condition of ?: has no value");
    FExpr* chosen = c.value.AsBool() ? a_.get() : b_.get();
    if (chosen)
      chosen->Eval(f, out);
    else
      out.Clear();
  }

 private:
  ExprP condition_, a_, b_;
};

class NotNode final : public FExpr {
 public:
  NotNode(const IQXqo_Expression* source, ExprP operand) : FExpr(source), operand_(std::move(operand)) {}
  void Eval(Frame& f, TV& out) override {
    TV v;
    operand_->Eval(f, v);
    NeedValue(v, *src);
    if (v.value.IsNull()) FailNull("the operand of ! has no value");
    if (!v.value.IsBool()) FailCast("the operand of ! is not a bool");
    out.Set(v.type, core::Value(!v.value.AsBool()));
  }

 private:
  ExprP operand_;
};

class NegateNode final : public FExpr {
 public:
  NegateNode(const IQXqo_Expression* source, ExprP operand) : FExpr(source), operand_(std::move(operand)) {}
  void Eval(Frame& f, TV& out) override {
    TV v;
    operand_->Eval(f, v);
    NeedValue(v, *src);
    TypeHandle type = nullptr;
    core::Value value = TypeOf(f, v.type)->Math2Value(f.Helper(), '*', v.value, *QXqo_Content::OneMinus(), type);
    out.Set(type, std::move(value));
  }

 private:
  ExprP operand_;
};

// ---------------------------------------------------------------------------------------------------------------
// Calls.

// The last class a call node found its function in, with the function and its slot code; a record is used only
// for the same class of the same generation.
struct CallTarget {
  SType* type = nullptr;
  uint32_t generation = 0;
  const SType::Function* function = nullptr;
  const FrameCode* code = nullptr;
  bool isStatic = false;  // the function's
  // Set by the first call through it that found the statics made (for a static function) and enough arguments
  // (a node's count is fixed): later calls skip those checks, and the stop check too for a body that checks
  // it first.
  enum Settled : uint8_t { No, Yes, StopCheck };
  mutable std::atomic<Settled> settled{No};
};

// What a cache holds before its first lookup: no class is null, so it never matches.
const CallTarget noTarget{};

class TargetCache {
 public:
  // `type` is never null.
  const CallTarget* Find(SType* type, const std::string& name) {
    const CallTarget* target = current_.load(std::memory_order_acquire);
    if (target->type == type && target->generation == type->generation) [[likely]]
      return target;
    return Refresh(type, name);
  }

 private:
  const CallTarget* Refresh(SType* type, const std::string& name) {
    const SType::Function* function = type->FindFunction(name);
    if (!function) return nullptr;
    const FrameCode* code = function->expr_runtime ? CompiledBody(*type, *function) : nullptr;
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& made : made_) {
      if (made->type == type && made->generation == type->generation && made->function == function) {
        current_.store(made.get(), std::memory_order_release);
        return made.get();
      }
    }
    auto made = std::make_unique<CallTarget>();
    made->type = type;
    made->generation = type->generation;
    made->function = function;
    made->code = code;
    made->isStatic = function->bStatic;
    made_.push_back(std::move(made));
    current_.store(made_.back().get(), std::memory_order_release);
    return made_.back().get();
  }
  std::atomic<const CallTarget*> current_{&noTarget};
  std::mutex lock_;
  std::vector<std::unique_ptr<CallTarget>> made_;
};

}  // namespace

class FrameCode {
 public:
  StmtP body;
  uint32_t slotCount = 0;
  uint32_t paramCount = 0;
  std::vector<TypeHandle> slotTypes;
  std::vector<std::string> slotNames;  // empty for the hidden type slot of a `var` local
  std::vector<int32_t> typeSlots;      // a `var` local's type slot, else -1
  SType* owner = nullptr;
  TypeHandle returnType = nullptr;  // what the function declares it returns; results are converted to it
  std::string name;
  bool stopsFirst = false;  // the body checks the stop request before anything else it does
  bool intResult = false;   // declared int or undeclared: an int result needs no conversion
  uint64_t intParams = 0;   // bit i: parameter i (of the first 64) is an int
  // The statements of a body that is a plain block (no variables of its own to close, no context scope), which
  // a direct call runs itself, a `return e` and an `if (c) return e;` in place.
  struct Step {
    enum Kind : uint8_t { Other, Return, GuardedReturn };
    FStmt* statement;
    Kind kind;
    bool final;  // no statement follows, so what this one leaves as the last record is the body's result
  };
  std::vector<Step> plain;
};

namespace {

// What the tree would have left for the dump of a failure: the frame as a context with its class, function,
// variables, the failing statement and the failing callee below it.
void RecordFailure(Frame& f) noexcept {
  try {
    const FrameCode& code = *f.code;
    std::shared_ptr<QXqo_Content> dump = f.helper ? f.helper : QXqo_Content::Make(f.environment, true);
    dump->CallType = f.callType;
    dump->CallThis = core::Ref<SInstance>(f.self);
    dump->set_function(code.name);
    for (uint32_t i = 0; i < code.slotCount; ++i) {
      if (code.slotNames[i].empty() || (i >= code.paramCount && f.slots[i].IsNull())) continue;
      if (dump->FindLocal(code.slotNames[i])) continue;
      TypeHandle type =
          code.typeSlots[i] >= 0 ? VarType(f, static_cast<uint32_t>(code.typeSlots[i])) : code.slotTypes[i];
      dump->DefineAndSet(code.slotNames[i], type, f.slots[i]);
    }
    if (f.at && (dump->stackExpr().empty() || dump->stackExpr().back() != f.at)) dump->InStack(f.at);
    if (pendingDump && pendingDump != dump &&
        (dump->stackContent().empty() || dump->stackContent().back() != pendingDump))
      dump->InStack(pendingDump);
    pendingDump = dump;
  } catch (...) {
  }
}

[[gnu::always_inline]] inline void Execute(const FrameCode& code, Frame& f, TV& out) {
  try {
    code.body->Exec(f);
  } catch (...) {
    RecordFailure(f);
    throw;
  }
  if (f.last.present)
    out.Set(f.last.type, std::move(f.last.value));
  else
    out.Clear();
}

// SType::Invoke's argument rule: a value of another type is converted to the parameter's (not for `var`,
// `object` or a null value); the conversion runs in the caller's context.
void Enter(const FrameCode& code, core::Value* slots, QXqo_Content& caller, const std::vector<ValuePtr>& params) {
  for (uint32_t i = 0; i < code.paramCount; ++i) {
    const ValuePtr& param = params[i];
    if (!param) continue;  // the slot stays null
    TypeHandle declared = code.slotTypes[i];
    if (ArgumentNeedsConversion(param->type, declared, param->value)) {
      slots[i] = ConvertForVariable(caller, param->value, param->type, declared);
    } else {
      slots[i] = param->value;
    }
  }
}

// SType::Invoke's argument rule for one argument of a direct call, converted in the caller's context.
void StoreArgument(Frame& caller, TypeHandle declared, core::Value& slot, TV& argument) {
  if (!argument.present) return;  // the slot stays null
  if (ArgumentNeedsConversion(argument.type, declared, argument.value)) {
    slot = ConvertForVariable(caller.Helper(), argument.value, argument.type, declared);
  } else {
    Put(slot, std::move(argument.value));
  }
}

// A call of a compiled function from slot code: the arguments are evaluated into the callee's slots, then
// SType::Invoke's checks (static initialisation first for a static function).
// A call by plain name passes an argument without value as none; member and static calls refuse it
// (`absent` says how).
// With `WantInt`, an int result comes back as the int with `isInt` set and `out` untouched (as EvalInt).
// An argument that is not an int for an int parameter (or has no parameter): SType::Invoke's rule.
[[gnu::noinline]] void StoreOtherArgument(Frame& caller, const FrameCode& code, size_t i, core::Value* place,
                                          TV& argument, bool isInt, int32_t x, const char* absent) {
  if (absent && !isInt && !argument.present) FailNull(absent);
  if (i < code.paramCount) {
    Materialise(argument, isInt, x);
    StoreArgument(caller, code.slotTypes[i], place[i], argument);
  }
  argument.Clear();
}

// A body's own `return e`: an int result comes back as the int, anything else in `f.last` as the statement
// leaves it.
[[gnu::always_inline]] inline IntOut ReturnValue(FStmt& statement, Frame& f);
// `if (c) return e;` without else: the condition, then the return's value as ReturnValue gives it.
[[gnu::always_inline]] inline bool GuardTest(FStmt& statement, Frame& f);
[[gnu::always_inline]] inline IntOut GuardedReturnValue(FStmt& statement, Frame& f);

// A direct call's result from the callee's last record: converted to the declared return type as SType::Invoke's
// path converts it, then an int (with `wantInt`) comes back as the int, anything else in `out`.
[[gnu::noinline]] IntOut Returned(Frame& f, const FrameCode& code, TV& out, bool wantInt) {
  TV& last = f.last;
  if (code.returnType && last.present && ArgumentNeedsConversion(last.type, code.returnType, last.value)) {
    TypeHandle type;
    core::Value converted = SType::ConvertResult(f.Helper(), last.value, last.type, code.returnType, type);
    last.Set(type, std::move(converted));
  }
  if (wantInt && last.present && IsIntPayload(last.type, last.value)) return {last.value.AsInt32(), 1};
  if (last.present)
    out.Set(last.type, std::move(last.value));
  else
    out.Clear();
  return {0, 0};
}

// SType::Invoke's checks before a body runs: static initialisation first for a static function, the argument
// count, the stop request where the body does not check it first. A target that passed them with its statics made
// is settled, as none of them can fail again for the same node.
[[gnu::noinline]] void Settle(Frame& caller, const CallTarget& target, size_t given) {
  const FrameCode& code = *target.code;
  if (target.isStatic && !code.owner->staticReady) code.owner->NewStatic(caller.environment);
  if (given < code.paramCount) FailArgumentCount(*code.owner, code.name, code.paramCount, given);
  if (!code.stopsFirst) caller.CheckStop();
  if (!target.isStatic || code.owner->staticReady)
    target.settled.store(code.stopsFirst ? CallTarget::Yes : CallTarget::StopCheck, std::memory_order_relaxed);
}

// Argument `i` of a direct call into the callee's slots at `place`, `argument` its scratch.
[[gnu::always_inline]] inline void EvaluateArgument(Frame& caller, const FrameCode& code, core::Value* place,
                                                    TV& argument, FExpr& node, size_t i, const char* absent) {
  const bool intParam = i < 64 && ((code.intParams >> i) & 1);
  IntOut r = node.EvalI(caller, argument);
  if (r.isInt & intParam) [[likely]] {
    new (&place[i]) core::Value(static_cast<int32_t>(r.value));  // a fresh slot is null: nothing to release
    if (argument.present) [[unlikely]]
      argument.Clear();
    return;
  }
  StoreOtherArgument(caller, code, i, place, argument, r.isInt, static_cast<int32_t>(r.value), absent);
}

// The callee's side of a direct call, its frame `f` ready with the arguments in its slots: SType::Invoke's
// checks, the body, the result converted to the declared type.
// With `WantInt`, an int result comes back as the int with `isInt` set and `out` untouched (as EvalInt).
// `Settled`: the caller found the target settled.
template <bool WantInt, bool Settled>
[[gnu::always_inline]] inline IntOut RunCallee(Frame& caller, const CallTarget& target, Frame& f, size_t given,
                                               TV& out) {
  if (CallTarget::Settled settled = Settled ? CallTarget::Yes : target.settled.load(std::memory_order_relaxed);
      settled != CallTarget::Yes) {
    // A body that checks the stop request before its first statement needs no check here.
    if (settled == CallTarget::StopCheck)
      caller.CheckStop();
    else
      Settle(caller, target, given);
  }
  const FrameCode& code = *target.code;
  ScriptCallDepth depth(*caller.stop);
  try {
    if (!code.plain.empty()) {
      // The body block's loop, and its `return e` evaluated in place.
      for (const FrameCode::Step& step : code.plain) {
        FStmt* statement = step.statement;
        f.CheckStop();
        f.at = statement->src;
        IntOut x;
        if (step.kind == FrameCode::Step::GuardedReturn) {
          if (!GuardTest(*statement, f)) {
            if (step.final) f.last.Clear();  // the if's own record: none (a later statement sets its own)
            continue;
          }
          x = GuardedReturnValue(*statement, f);
        } else if (step.kind == FrameCode::Step::Return) {
          x = ReturnValue(*statement, f);
        } else {
          if (statement->Exec(f)) break;
          continue;
        }
        if (x.isInt) {
          if (code.intResult) [[likely]] {
            if constexpr (WantInt) return x;
          }
          f.last.SetInt(IntHandle(), static_cast<int32_t>(x.value));
        }
        break;
      }
    } else {
      code.body->Exec(f);
    }
  } catch (...) {
    RecordFailure(f);
    throw;
  }
  TV& last = f.last;
  if constexpr (WantInt) {
    // An int result of a function declared int (or undeclared) needs no conversion.
    if (code.intResult && last.present && IsIntPayload(last.type, last.value)) [[likely]]
      return {last.value.AsInt32(), 1};
  } else if (!code.returnType || !last.present) {
    // Nothing to convert (a void function, a constructor).
    if (last.present)
      out.Set(last.type, std::move(last.value));
    else
      out.Clear();
    return {0, 0};
  }
  return Returned(f, code, out, WantInt);
}

// A call of a compiled function from slot code: the arguments are evaluated into the callee's slots (an int
// for an int parameter without a record), then the callee runs.
// A call by plain name passes an argument without value as none; member and static calls refuse it
// (`absent` says how).
template <bool WantInt, bool Settled = false>
[[gnu::always_inline]] inline IntOut CallDirectOf(Frame& caller, const CallTarget& target, SInstance* self,
                                                  const ExprP* args, size_t n, TV& out, const char* absent) {
  const FrameCode& code = *target.code;
  FrameSlots slots(code.slotCount);
  core::Value* place = slots.get();
  Frame f;
  f.slots = place;
  f.callType = code.owner;
  f.self = self;
  f.environment = caller.environment;
  f.stop = caller.stop;
  f.code = &code;
  // The callee's last record is empty until its body runs: the scratch of each argument, left empty again.
  if (n == 1) {
    EvaluateArgument(caller, code, place, f.last, *args[0], 0, absent);  // most calls take one argument: no loop
  } else if (n != 0) {
    for (size_t i = 0; i < n; ++i) EvaluateArgument(caller, code, place, f.last, *args[i], i, absent);
  }
  return RunCallee<WantInt, Settled>(caller, target, f, n, out);
}

void CallDirect(Frame& caller, const CallTarget& target, SInstance* self, const std::vector<ExprP>& args, TV& out,
                const char* absent = nullptr) {
  CallDirectOf<false>(caller, target, self, args.data(), args.size(), out, absent);
}
// The same in the calling node's own code (the member calls of a loop body).
[[gnu::always_inline]] inline void CallDirectHere(Frame& caller, const CallTarget& target, SInstance* self,
                                                  const std::vector<ExprP>& args, TV& out, const char* absent) {
  CallDirectOf<false>(caller, target, self, args.data(), args.size(), out, absent);
}

// Arguments evaluated into a small inline array (calls with more take a heap list).
class Arguments {
 public:
  explicit Arguments(size_t n) : n_(n), values_(n <= kInline ? inline_ : (heap_ = std::make_unique<TV[]>(n)).get()) {}
  TV& operator[](size_t i) { return values_[i]; }
  TV* data() { return values_; }
  size_t size() const { return n_; }
  std::vector<ValuePtr> Records() const {
    std::vector<ValuePtr> records;
    records.reserve(n_);
    for (size_t i = 0; i < n_; ++i) records.push_back(values_[i].Record());
    return records;
  }

 private:
  static constexpr size_t kInline = 6;
  size_t n_;
  TV inline_[kInline];
  std::unique_ptr<TV[]> heap_;
  TV* values_;
};

// A call by plain name: a function of the running class (compiled ones directly), else a callable held by
// the name, else a global function.
class NameCall final : public FExpr {
 public:
  NameCall(const IQXqo_Expression* source, std::string name, std::vector<ExprP> args, int32_t localSlot)
      : FExpr(source),
        name_(std::move(name)),
        args_(std::move(args)),
        localSlot_(localSlot),
        argCount_(args_.size()),
        hasOut_(HasOutArgument(args_)) {}
  void Eval(Frame& f, TV& out) override {
    std::optional<OutArguments> outs;
    if (hasOut_) outs.emplace(f);
    // Finding the function first changes nothing the tree's order (arguments, then the lookup) would show.
    const CallTarget* target = cache_.Find(f.callType, name_);  // a frame always has its class
    if (target && target->code) return CallDirect(f, *target, SelfFor(*target, f), args_, out);
    Other(f, target, out);
  }
  // A compiled function of the class passes an int result without a record.
  int32_t EvalInt(Frame& f, TV& out, bool& isInt) override {
    IntOut r = EvalI(f, out);
    isInt = r.isInt;
    return static_cast<int32_t>(r.value);
  }
  IntOut EvalI(Frame& f, TV& out) override {
    const CallTarget* target = cache_.Find(f.callType, name_);
    // A settled target (so compiled) of a call without out arguments: the body without the checks.
    if (target && target->settled.load(std::memory_order_relaxed) == direct_) [[likely]]
      return CallDirectOf<true, true>(f, *target, SelfFor(*target, f), args_.data(), argCount_, out, nullptr);
    return EvalIntOther(f, target, out);
  }

 private:
  // Any call but a settled one's: kept out of EvalInt, which then needs fewer registers.
  [[gnu::noinline]] IntOut EvalIntOther(Frame& f, const CallTarget* target, TV& out) {
    if (!hasOut_) {
      if (target && target->code)
        return CallDirectOf<true>(f, *target, SelfFor(*target, f), args_.data(), argCount_, out, nullptr);
      Other(f, target, out);
    } else {
      Eval(f, out);
    }
    if (out.present && IsIntPayload(out.type, out.value)) return {out.value.AsInt32(), 1};
    return {0, 0};
  }

  // Anything but a direct call: a function the tree runs, a callable held by the name, a global function.
  void Other(Frame& f, const CallTarget* target, TV& out) {
    Arguments args(args_.size());
    for (size_t i = 0; i < args_.size(); ++i) args_[i]->Eval(f, args[i]);
    if (target) {
      const SType::Function& function = *target->function;
      return out.From(f.callType->CallFunction(
          f.Helper(), function, function.bStatic ? core::Value() : core::Value(core::Ref<SInstance>(f.self)), name_,
          args.Records()));
    }
    core::Value callable;
    if (localSlot_ >= 0) {
      callable = f.slots[localSlot_];
    } else if (ValuePtr variable = f.Helper().GetQuiet(name_)) {
      callable = variable->value;
    }
    if (callable.IsCallable()) {
      std::vector<core::Value> raw;
      raw.reserve(args.size());
      for (size_t i = 0; i < args.size(); ++i) {
        if (!args[i].present) FailNull("an argument of " + name_ + " has no value");
        raw.push_back(args[i].value);
      }
      core::Value returned = callable.AsCallable()(raw);
      return out.Set(QXType::Of(types::RuntimeTypeOf(returned)), std::move(returned));
    }
    std::vector<ValuePtr> records = args.Records();
    for (ValuePtr& record : records)
      if (!record) record = MakeValue(nullptr, core::Value());
    out.From(f.environment->GetFunction(name_)->Call(f.Helper(), records));
  }

 private:
  // The object a function of the running class runs on: none for a static function.
  [[gnu::always_inline]] static SInstance* SelfFor(const CallTarget& target, const Frame& f) {
    SInstance* self = f.self;
    return target.isStatic ? nullptr : self;
  }

  std::string name_;
  std::vector<ExprP> args_;
  int32_t localSlot_;
  size_t argCount_;
  TargetCache cache_;
  bool hasOut_;
  // The settled state EvalI runs the body on directly: Yes, or for a call with out arguments none.
  CallTarget::Settled direct_ = hasOut_ ? static_cast<CallTarget::Settled>(0xff) : CallTarget::Yes;
};

void EvalArguments(Frame& f, const std::vector<ExprP>& nodes, Arguments& args, const char* message) {
  for (size_t i = 0; i < nodes.size(); ++i) {
    nodes[i]->Eval(f, args[i]);
    if (!args[i].present) FailNull(message);
  }
}

void EvalReceiver(Frame& f, FExpr& receiver, const IQXqo_Expression& node, TV& out) {
  receiver.Eval(f, out);
  if (!out.present)
    Fail("调用空对象的方法:" + (receiver.src ? receiver.src->ToString() : std::string()) + ":" + node.ToString());
}

IQXqo_TypeFunction* TableOf(Frame& f, const TV& receiver) {
  if (receiver.type) {
    if (auto* instance = InstanceOf(receiver.value)) return instance->type();
  }
  return f.environment->GetType(receiver.type)->function();
}

// A Dictionary<K,V> map indexed with a key of exactly K (and stored a value of exactly V): the indexer's own work
// without the member table, as the table's recorded method would do it.
const NativeType* DictionaryOf(const TV& target) {
  if (!target.type || !target.value.IsMap()) return nullptr;
  const NativeType* type = target.type->type();
  return type && type->genericDefinition() == types::Dictionary() && type->genericArguments().size() == 2 ? type
                                                                                                          : nullptr;
}

// a.f(x): a script object's compiled member function directly; anything else through the receiver's table and
// the node's method record, as the tree's member call does.
class MemberCallNode final : public FExpr {
 public:
  MemberCallNode(const QXqo_Expression_MemberFunction* source, ExprP receiver, std::vector<ExprP> args)
      : FExpr(source),
        receiver_(std::move(receiver)),
        args_(std::move(args)),
        name_(source->functionName),
        hasOut_(HasOutArgument(args_)) {
    if (auto* local = dynamic_cast<LocalRead*>(receiver_.get())) {
      receiverSlot_ = static_cast<int32_t>(local->slot());
      receiverType_ = local->type();
    }
  }
  void Eval(Frame& f, TV& out) override {
    std::optional<OutArguments> outs;
    if (hasOut_) outs.emplace(f);
    // A local receiver is used in place: nothing but this frame writes the slot while the call runs.
    if (receiverSlot_ >= 0 && receiverType_) {
      if (SInstance* instance = InstanceOf(f.slots[receiverSlot_])) {
        if (const CallTarget* target = cache_.Find(instance->type(), name_);
            target && target->code && !target->function->bStatic)
          return CallDirectHere(f, *target, instance, args_, out, "an argument has no value");
      }
    }
    TV receiver;
    EvalReceiver(f, *receiver_, *src, receiver);
    SInstance* instance = receiver.type ? InstanceOf(receiver.value) : nullptr;
    if (instance) {
      if (const CallTarget* target = cache_.Find(instance->type(), name_);
          target && target->code && !target->function->bStatic) {
        return CallDirect(f, *target, instance, args_, out, "an argument has no value");
      }
    }
    Arguments args(args_.size());
    EvalArguments(f, args_, args, "an argument has no value");
    // ContainsKey on a dictionary with a key of exactly its key type: the member's own work, no table call.
    if (containsKey_ && !instance) {
      if (const NativeType* dictionary = DictionaryOf(receiver);
          dictionary && types::RuntimeTypeOf(args[0].value) == dictionary->genericArguments()[0])
        return out.Set(handles::Bool(), core::Value(DictionaryContains(receiver.value, args[0].value)));
    }
    // TryGetValue likewise, its out argument's place written as the table call would write it.
    if (tryGetValue_ && !instance) {
      if (const NativeType* dictionary = DictionaryOf(receiver);
          dictionary && types::RuntimeTypeOf(args[0].value) == dictionary->genericArguments()[0]) {
        // The argument is an out argument node's place, so it holds a ScriptOut.
        if (auto* place = static_cast<ScriptOut*>(args[1].value.PeekObject()); place && place->slot)
          return out.Set(handles::Bool(),
                         core::Value(DictionaryTryGetValue(f.Helper(), receiver.value, args[0].value,
                                                           dictionary->genericArguments()[1], *place)));
      }
    }
    IQXqo_TypeFunction* table = instance ? instance->type() : TableOf(f, receiver);
    QXqo_Content& content = f.Helper();
    std::vector<ValuePtr> records = args.Records();
    const core::Value& self = receiver.value;
    out.From(CachedCall(
        content, record_, table, receiver.type, records,
        [&](MethodCache* record) {
          return record ? table->MemberCallWithCache(content, self, name_, records, *record)
                        : table->MemberCall(content, self, name_, records);
        },
        [&](MethodCache& record) { return table->MemberCallCache(content, self, records, record); }));
  }

 private:
  ExprP receiver_;
  std::vector<ExprP> args_;
  std::string name_;
  bool hasOut_;
  TargetCache cache_;
  std::shared_ptr<MethodCache> record_;
  int32_t receiverSlot_ = -1;
  TypeHandle receiverType_ = nullptr;
  bool containsKey_ = name_ == "ContainsKey" && args_.size() == 1 && !hasOut_;
  bool tryGetValue_ = name_ == "TryGetValue" && args_.size() == 2 && !dynamic_cast<OutArgumentNode*>(args_[0].get()) &&
                      dynamic_cast<OutArgumentNode*>(args_[1].get());
};

class StaticCallNode final : public FExpr {
 public:
  StaticCallNode(const QXqo_Expression_StaticFunction* source, std::vector<ExprP> args)
      : FExpr(source),
        type_(source->type),
        stype_(type_ ? dynamic_cast<SType*>(type_->function()) : nullptr),
        args_(std::move(args)),
        name_(source->functionName),
        hasOut_(HasOutArgument(args_)) {}
  void Eval(Frame& f, TV& out) override {
    std::optional<OutArguments> outs;
    if (hasOut_) outs.emplace(f);
    if (stype_) {
      if (const CallTarget* target = cache_.Find(stype_, name_); target && target->code && target->function->bStatic) {
        return CallDirect(f, *target, nullptr, args_, out, "an argument has no value");
      }
    }
    Arguments args(args_.size());
    EvalArguments(f, args_, args, "an argument has no value");
    if (!type_) FailNull("static access on a type that is not registered");
    IQXqo_TypeFunction* table = type_->function();
    QXqo_Content& content = f.Helper();
    std::vector<ValuePtr> records = args.Records();
    out.From(CachedCall(
        content, record_, table, nullptr, records,
        [&](MethodCache* record) {
          return record ? table->StaticCallWithCache(content, name_, records, *record)
                        : table->StaticCall(content, name_, records);
        },
        [&](MethodCache& record) { return table->StaticCallCache(content, records, record); }));
  }

 private:
  IQXqo_Type* type_;
  SType* stype_;
  std::vector<ExprP> args_;
  std::string name_;
  bool hasOut_;
  TargetCache cache_;
  std::shared_ptr<MethodCache> record_;
};

class NewNode final : public FExpr {
 public:
  NewNode(const QXqo_Expression_FunctionNew* source, std::vector<ExprP> args)
      : FExpr(source), type_(source->type), args_(std::move(args)), hasOut_(HasOutArgument(args_)) {}
  void Eval(Frame& f, TV& out) override {
    if (!type_) FailNull("new of a type that is not registered");
    std::optional<OutArguments> outs;
    if (hasOut_) outs.emplace(f);
    Arguments args(args_.size());
    EvalArguments(f, args_, args, "a constructor argument has no value");
    out.From(type_->function()->New(f.Helper(), args.Records()));
  }

 private:
  IQXqo_Type* type_;
  std::vector<ExprP> args_;
  bool hasOut_;
};

// ---------------------------------------------------------------------------------------------------------------
// Members, indexers and type tests through the receiver's table.

class MemberGetNode final : public FExpr {
 public:
  MemberGetNode(const QXqo_Expression_MemberFind* source, ExprP receiver)
      : FExpr(source), receiver_(std::move(receiver)), name_(source->membername), getters_(source->getters) {}
  void Eval(Frame& f, TV& out) override {
    TV receiver;
    EvalReceiver(f, *receiver_, *src, receiver);
    TypeHandle type = nullptr;
    core::Value value;
    if (getters_.Read(f.Helper(), TableOf(f, receiver), receiver.type, receiver.value, name_, type, value))
      out.Set(type, std::move(value));
    else
      out.Clear();
  }
  // As the tree's member read: the receiver is evaluated again for the store.
  bool StoreBack(Frame& f, const IQXqo_Expression& assignment, const core::Value& value) override {
    TV receiver;
    EvalReceiver(f, *receiver_, assignment, receiver);
    if (!TableOf(f, receiver)->MemberValueSet(f.Helper(), receiver.value, name_, value))
      Fail("the store to " + name_ + " did not reach the object");
    return true;
  }

 private:
  ExprP receiver_;
  std::string name_;
  GetterCache& getters_;
};

class MemberSetNode final : public FExpr {
 public:
  MemberSetNode(const QXqo_Expression_MemberSetValue* source, ExprP receiver, ExprP value)
      : FExpr(source), receiver_(std::move(receiver)), value_(std::move(value)), name_(source->membername) {}
  void Eval(Frame& f, TV& out) override {
    TV receiver;
    EvalReceiver(f, *receiver_, *src, receiver);
    TV v;
    value_->Eval(f, v);
    if (!v.present) FailNull("the stored value has no value");
    if (!TableOf(f, receiver)->MemberValueSet(f.Helper(), receiver.value, name_, v.value))
      Fail("the store to " + name_ + " did not reach the object");
    out.Clear();
  }

 private:
  ExprP receiver_, value_;
  std::string name_;
};

// A local declared Dictionary<K,V>: its slot, K, V and V's handle, for indexing it in place.
struct DictionaryLocal {
  int32_t slot = -1;
  TypeHandle type = nullptr;
  const NativeType* key = nullptr;
  const NativeType* value = nullptr;
  TypeHandle valueHandle = nullptr;
  bool intKey = false, intValue = false;

  explicit DictionaryLocal(const FExpr* target) {
    auto* local = dynamic_cast<const LocalRead*>(target);
    const NativeType* native = local && local->type() ? local->type()->type() : nullptr;
    if (!native || native->genericDefinition() != types::Dictionary() || native->genericArguments().size() != 2) return;
    slot = static_cast<int32_t>(local->slot());
    type = local->type();
    key = native->genericArguments()[0];
    value = native->genericArguments()[1];
    valueHandle = QXType::Of(value);
    intKey = key == types::Int();
    intValue = value == types::Int();
  }
};

class IndexGetNode final : public FExpr {
 public:
  IndexGetNode(const IQXqo_Expression* source, ExprP target, ExprP key)
      : FExpr(source), target_(std::move(target)), key_(std::move(key)), local_(target_.get()) {}
  void Eval(Frame& f, TV& out) override {
    if (local_.slot >= 0) {
      // The variable's record is read when the indexer runs, after the key, as the tree reads it.
      TV key;
      bool isInt;
      int32_t x = key_.EvalInt(f, key, isInt);
      return LocalGet(f, key, isInt, x, out);
    }
    TV target;
    EvalReceiver(f, *target_, *src, target);
    TV key;
    key_->Eval(f, key);
    if (!key.present) FailNull("the key has no value");
    if (const NativeType* dictionary = DictionaryOf(target);
        dictionary && types::RuntimeTypeOf(key.value) == dictionary->genericArguments()[0])
      return out.Set(QXType::Of(dictionary->genericArguments()[1]), DictionaryGet(target.value, key.value));
    out.From(TypeOf(f, target.type)->function()->IndexGet(f.Helper(), target.value, key.value));
  }
  // A Dictionary<int,int> variable read with an int key hands the int back without a record. The int tree's
  // entry read (IntEntryRead) runs in front of this for a key that is an int tree; this serves any other key,
  // and the reads that tree gave up on.
  int32_t EvalInt(Frame& f, TV& out, bool& isInt) override {
    if (!local_.intKey || !local_.intValue) return FExpr::EvalInt(f, out, isInt);
    TV key;
    bool keyInt;
    int32_t x = key_.EvalInt(f, key, keyInt);
    const core::Value& map = f.slots[local_.slot];
    if (keyInt && map.IsMap()) [[likely]] {
      const core::Value& found = DictionaryGet(map, int64_t{x});
      isInt = found.IsInt32();
      if (isInt) return found.AsInt32();
      out.Set(local_.valueHandle, found);
      return 0;
    }
    LocalGet(f, key, keyInt, x, out);
    isInt = out.present && IsIntPayload(out.type, out.value);
    return isInt ? out.value.AsInt32() : 0;
  }
  bool StoreBack(Frame& f, const IQXqo_Expression&, const core::Value& value) override {
    TV target;
    EvalReceiver(f, *target_, *src, target);
    TV key;
    key_->Eval(f, key);
    if (!key.present) FailNull("the key has no value");
    TypeOf(f, target.type)->function()->IndexSet(f.Helper(), target.value, key.value, value);
    return true;
  }
  // The Dictionary<int,int> local it reads (its slot, or -1 for any other target) and its key node.
  int32_t IntEntrySlot() const { return local_.intKey && local_.intValue ? local_.slot : -1; }
  const FExpr* Key() const { return key_.get(); }

 private:
  // The indexer on the local dictionary, its key evaluated (as EvalInt left it).
  void LocalGet(Frame& f, TV& key, bool isInt, int32_t x, TV& out) {
    const core::Value& map = f.slots[local_.slot];
    if (isInt && local_.intKey && map.IsMap()) return out.Set(local_.valueHandle, DictionaryGet(map, int64_t{x}));
    Materialise(key, isInt, x);
    if (!key.present) FailNull("the key has no value");
    if (map.IsMap() && types::RuntimeTypeOf(key.value) == local_.key)
      return out.Set(local_.valueHandle, DictionaryGet(map, key.value));
    out.From(TypeOf(f, local_.type)->function()->IndexGet(f.Helper(), map, key.value));
  }

  ExprP target_;
  Operand key_;
  DictionaryLocal local_;
};

class IndexSetNode final : public FExpr {
 public:
  IndexSetNode(const IQXqo_Expression* source, ExprP target, ExprP key, ExprP value)
      : FExpr(source),
        target_(std::move(target)),
        key_(std::move(key)),
        value_(std::move(value)),
        local_(target_.get()) {}
  // As IndexGetNode's: the Dictionary<int,int> local stored to, or -1; its key and value nodes.
  int32_t IntEntrySlot() const { return local_.intKey && local_.intValue ? local_.slot : -1; }
  const FExpr* Key() const { return key_.get(); }
  const FExpr* ValueNode() const { return value_.get(); }
  // An int key in hand (only Dictionary<int,int> locals): only the value needs a record, and only when it is no
  // int. Everything else is out of line, so this common store saves and restores few registers.
  void Eval(Frame& f, TV& out) override {
    if (int32_t x; local_.intKey && local_.intValue && key_.IntNow(f, x)) {
      TV v;
      bool valueInt;
      int32_t y = value_.EvalInt(f, v, valueInt);
      const core::Value& map = f.slots[local_.slot];
      if (valueInt && map.IsMap()) [[likely]] {
        out.Clear();
        return map.AsMap().SetInt(x, core::Value(y));
      }
      return IntKeyOther(f, x, v, valueInt, y, out);
    }
    return Other(f, out);
  }

 private:
  [[gnu::noinline]] void IntKeyOther(Frame& f, int32_t x, TV& v, bool valueInt, int32_t y, TV& out) {
    const core::Value& map = f.slots[local_.slot];
    if (!valueInt && !v.present) FailNull("the stored value has no value");
    out.Clear();
    TV key;
    key.SetInt(IntHandle(), x);
    Materialise(v, valueInt, y);
    if (map.IsMap() && types::RuntimeTypeOf(v.value) == local_.value) return DictionarySet(map, key.value, v.value);
    return TypeOf(f, local_.type)->function()->IndexSet(f.Helper(), map, key.value, v.value);
  }
  [[gnu::noinline]] void Other(Frame& f, TV& out) {
    if (local_.slot >= 0) {
      TV key, v;
      bool keyInt, valueInt;
      int32_t x = key_.EvalInt(f, key, keyInt);
      if (!keyInt && !key.present) FailNull("the key has no value");
      int32_t y = value_.EvalInt(f, v, valueInt);
      if (!valueInt && !v.present) FailNull("the stored value has no value");
      out.Clear();
      const core::Value& map = f.slots[local_.slot];
      if (keyInt && valueInt && local_.intKey && local_.intValue && map.IsMap())
        return DictionarySet(map, int64_t{x}, core::Value(y));
      Materialise(key, keyInt, x);
      Materialise(v, valueInt, y);
      if (map.IsMap() && types::RuntimeTypeOf(key.value) == local_.key && types::RuntimeTypeOf(v.value) == local_.value)
        return DictionarySet(map, key.value, v.value);
      return TypeOf(f, local_.type)->function()->IndexSet(f.Helper(), map, key.value, v.value);
    }
    TV target;
    EvalReceiver(f, *target_, *src, target);
    TV key;
    key_->Eval(f, key);
    if (!key.present) FailNull("the key has no value");
    TV v;
    value_->Eval(f, v);
    if (!v.present) FailNull("the stored value has no value");
    out.Clear();
    if (const NativeType* dictionary = DictionaryOf(target);
        dictionary && types::RuntimeTypeOf(key.value) == dictionary->genericArguments()[0] &&
        types::RuntimeTypeOf(v.value) == dictionary->genericArguments()[1])
      return DictionarySet(target.value, key.value, v.value);
    TypeOf(f, target.type)->function()->IndexSet(f.Helper(), target.value, key.value, v.value);
  }

  ExprP target_;
  Operand key_, value_;
  DictionaryLocal local_;
};

// d[k] on a Dictionary<int,int> local with an int tree's key, as a part of an int tree: reading an entry changes
// nothing, so it gives up like any other part (no map, no such key, no int in the entry) and the indexer behind
// it then reads, converts or fails as usual.
template <IntLeaf K>
class IntEntryRead final : public IntNodeOf<IntEntryRead<K>> {
 public:
  IntEntryRead(const IQXqo_Expression* source, uint32_t slot, IntTerm key, ExprP general)
      : IntNodeOf<IntEntryRead>(source, std::move(general)), slot_(slot), key_(key) {}
  int64_t I(const Frame& f) const override {
    int32_t x;
    if (!key_.template Read<K>(f, x)) [[unlikely]]
      return IntNode::kNoInt;
    const core::Value& map = f.slots[slot_];
    if (!map.IsMap()) [[unlikely]]
      return IntNode::kNoInt;
    const core::Value* found = map.AsMap().GetInt(x);
    if (!found || !found->IsInt32()) [[unlikely]]
      return IntNode::kNoInt;
    return found->AsInt32();
  }
  // The place is the indexer's.
  bool StoreBack(Frame& f, const IQXqo_Expression& assignment, const core::Value& value) override {
    return this->general_->StoreBack(f, assignment, value);
  }

 private:
  uint32_t slot_;
  IntTerm key_;
};

// The indexer read as an int tree's part when it can be one, else the indexer itself.
ExprP MakeIndexGet(const IQXqo_Expression* source, ExprP target, ExprP key) {
  auto general = std::make_unique<IndexGetNode>(source, std::move(target), std::move(key));
  IntTerm term;
  int32_t slot = general->IntEntrySlot();
  if (slot < 0 || !IntTermOf(general->Key(), term)) return general;
  return WithLeaf(term.leaf, [&](auto k) -> ExprP {
    return std::make_unique<IntEntryRead<decltype(k)::value>>(source, static_cast<uint32_t>(slot), term,
                                                              std::move(general));
  });
}

class ConvertNode final : public FExpr {
 public:
  ConvertNode(const IQXqo_Expression* source, ExprP operand, TypeHandle target, bool test, bool cast = false)
      : FExpr(source), operand_(std::move(operand)), target_(target), test_(test), cast_(cast) {}
  void Eval(Frame& f, TV& out) override {
    TV v;
    operand_->Eval(f, v);
    if (!v.present) FailNull(test_ ? "the operand of is has no value" : "the converted operand has no value");
    if (cast_) return out.Set(target_, ConvertForVariable(f.Helper(), v.value, v.type, target_));
    core::Value converted = TryConvert(f.Helper(), v.value, v.type, target_);
    if (test_)
      out.Set(handles::Bool(), core::Value(!converted.IsNull()));
    else
      out.Set(target_, std::move(converted));
  }

 private:
  ExprP operand_;
  TypeHandle target_;
  bool test_;
  bool cast_;
};

// x op= v on a place other than a variable: the result goes back through the place's store.
class PlaceCompound final : public FExpr {
 public:
  PlaceCompound(const IQXqo_Expression* source, ExprP target, ExprP value, char op)
      : FExpr(source), target_(std::move(target)), value_(std::move(value)), op_(op) {}
  void Eval(Frame& f, TV& out) override {
    TV target;
    target_->Eval(f, target);
    NeedValue(target, *src);
    TV v;
    value_->Eval(f, v);
    NeedValue(v, *src);
    CompoundInto(f, target.value, target.type, v, op_);
    target_->StoreBack(f, *src, target.value);
    out.Clear();
  }

 private:
  ExprP target_, value_;
  char op_;
};

// a.b++, a.b--: the value before the step; the stepped value is stored through the receiver's table.
class MemberStepNode final : public FExpr {
 public:
  MemberStepNode(const QXqo_Expression_MemberMath* source, ExprP receiver, ExprP step)
      : FExpr(source),
        receiver_(std::move(receiver)),
        step_(std::move(step)),
        name_(source->membername),
        op_(source->mathop) {}
  void Eval(Frame& f, TV& out) override {
    TV receiver;
    EvalReceiver(f, *receiver_, *src, receiver);
    IQXqo_TypeFunction* table = TableOf(f, receiver);
    QXqo_Content& content = f.Helper();
    ValuePtr current = table->MemberValueGet(content, receiver.value, name_);
    if (!current) FailNull("member " + name_ + " has no value");
    TV step;
    if (step_) {
      step_->Eval(f, step);
      if (!step.present) FailNull("the step has no value");
    } else {
      step.From(QXqo_Content::One());
    }
    TypeHandle type = nullptr;
    core::Value stepped = TypeOf(f, current->type)->Math2Value(content, op_, current->value, step.Contract(), type);
    if (!table->MemberValueSet(content, receiver.value, name_, stepped))
      Fail("the store to " + name_ + " did not reach the object");
    out.From(current);
  }

 private:
  ExprP receiver_, step_;
  std::string name_;
  char op_;
};

// A tree node that reaches no local, run in the frame's class context.
class TreeExpr final : public FExpr {
 public:
  explicit TreeExpr(IQXqo_Expression* node) : FExpr(node), node_(node) {}
  void Eval(Frame& f, TV& out) override { out.From(node_->ComputeValue(f.Helper())); }
  bool StoreBack(Frame& f, const IQXqo_Expression& assignment, const core::Value& value) override {
    return node_->StoreBack(f.Helper(), assignment, value);
  }

 private:
  IQXqo_Expression* node_;
};

class TreeStmt final : public FStmt {
 public:
  explicit TreeStmt(IQXqo_Expression* node) : FStmt(node), node_(node) {}
  int32_t Exec(Frame& f) override {
    ValuePtr result = node_->ComputeValue(f.Helper());
    f.last.From(result);
    return result ? result->breakBlock : 0;
  }

 private:
  IQXqo_Expression* node_;
};

// ---------------------------------------------------------------------------------------------------------------
// Statements.

class ExprStmt final : public FStmt {
 public:
  ExprStmt(const IQXqo_Expression* source, ExprP expr) : FStmt(source), expr_(std::move(expr)) {}
  int32_t Exec(Frame& f) override {
    expr_->Eval(f, f.last);
    return 0;
  }

 private:
  ExprP expr_;
};

// `x op= tree` on an int local as a statement of its own (`sum += i * j % 7`): the tree, the step and the store
// with no record; the general statement runs when the local holds no int or anything gives up, and reads the
// same places again.
template <char Op, IntLeaf R>
class IntCompoundStmt final : public FStmt {
 public:
  IntCompoundStmt(const IQXqo_Expression* source, uint32_t slot, IntTerm value, StmtP general)
      : FStmt(source), slot_(slot), value_(value), general_(std::move(general)) {}
  int32_t Exec(Frame& f) override {
    int32_t x, r;
    if (!value_.template Read<R>(f, x)) [[unlikely]]
      return general_->Exec(f);
    // The place is found after the tree, so less is kept across its call.
    core::Value& target = f.slots[slot_];
    if (target.IsInt32() && IntStep<Op>(target.AsInt32(), x, r)) [[likely]] {
      PutInt(target, r);
      if (f.last.present) [[unlikely]]
        f.last.Clear();
      return 0;
    }
    return general_->Exec(f);
  }

 private:
  uint32_t slot_;
  IntTerm value_;
  StmtP general_;
};

template <char Op>
StmtP IntCompoundOf(const IQXqo_Expression* source, uint32_t slot, IntTerm value, StmtP general) {
  return WithLeaf(value.leaf, [&](auto v) -> StmtP {
    return std::make_unique<IntCompoundStmt<Op, decltype(v)::value>>(source, slot, value, std::move(general));
  });
}

// The general statement itself for an operator without an int step.
StmtP MakeIntCompound(const IQXqo_Expression* source, char op, uint32_t slot, IntTerm value, StmtP general) {
  switch (op) {
    case '+':
      return IntCompoundOf<'+'>(source, slot, std::move(value), std::move(general));
    case '-':
      return IntCompoundOf<'-'>(source, slot, std::move(value), std::move(general));
    case '*':
      return IntCompoundOf<'*'>(source, slot, std::move(value), std::move(general));
    case '/':
      return IntCompoundOf<'/'>(source, slot, std::move(value), std::move(general));
    case '%':
      return IntCompoundOf<'%'>(source, slot, std::move(value), std::move(general));
    default:
      return general;
  }
}

// `x = tree` on an int local as a statement of its own: the store with no record, the general statement when the
// tree gives up.
template <IntLeaf R>
class IntSetStmt final : public FStmt {
 public:
  IntSetStmt(const IQXqo_Expression* source, uint32_t slot, IntTerm value, StmtP general)
      : FStmt(source), slot_(slot), value_(value), general_(std::move(general)) {}
  int32_t Exec(Frame& f) override {
    if (int32_t x; value_.template Read<R>(f, x)) [[likely]] {
      PutInt(f.slots[slot_], x);
      if (f.last.present) [[unlikely]]
        f.last.Clear();
      return 0;
    }
    return general_->Exec(f);
  }

 private:
  uint32_t slot_;
  IntTerm value_;
  StmtP general_;
};

StmtP MakeIntSet(const IQXqo_Expression* source, uint32_t slot, IntTerm value, StmtP general) {
  return WithLeaf(value.leaf, [&](auto v) -> StmtP {
    return std::make_unique<IntSetStmt<decltype(v)::value>>(source, slot, value, std::move(general));
  });
}

// `d[k] = tree;` on a Dictionary<int,int> local, key and value int trees, as a statement of its own: the entry
// stored with no record; the general statement when a tree gives up or the local holds no map.
template <IntLeaf K, IntLeaf V>
class IntEntryStoreStmt final : public FStmt {
 public:
  IntEntryStoreStmt(const IQXqo_Expression* source, uint32_t slot, IntTerm key, IntTerm value, StmtP general)
      : FStmt(source), slot_(slot), key_(key), value_(value), general_(std::move(general)) {}
  int32_t Exec(Frame& f) override {
    int32_t x, y;
    if (key_.template Read<K>(f, x) && value_.template Read<V>(f, y)) [[likely]] {
      const core::Value& map = f.slots[slot_];
      if (map.IsMap()) [[likely]] {
        map.AsMap().SetInt(x, core::Value(y));
        if (f.last.present) [[unlikely]]
          f.last.Clear();
        return 0;
      }
    }
    return general_->Exec(f);
  }

 private:
  uint32_t slot_;
  IntTerm key_, value_;
  StmtP general_;
};

StmtP MakeIntEntryStore(const IQXqo_Expression* source, uint32_t slot, IntTerm key, IntTerm value, StmtP general) {
  return WithLeaf(key.leaf, [&](auto k) {
    return WithLeaf(value.leaf, [&](auto v) -> StmtP {
      return std::make_unique<IntEntryStoreStmt<decltype(k)::value, decltype(v)::value>>(source, slot, key, value,
                                                                                         std::move(general));
    });
  });
}

// The variables a scope defined go when it closes.
inline void CloseScope(Frame& f, const std::vector<uint32_t>& owned) {
  if (owned.empty()) return;
  for (uint32_t slot : owned) Put(f.slots[slot], core::Value());
}

class BlockStmt final : public FStmt {
 public:
  // `contextScope`: the block defines variables that lambdas capture, in a scope of the class context.
  BlockStmt(const IQXqo_Expression* source, std::vector<StmtP> children, std::vector<uint32_t> owned, bool contextScope)
      : FStmt(source), children_(std::move(children)), owned_(std::move(owned)), contextScope_(contextScope) {
    plain_ = !children_.empty() && owned_.empty() && !contextScope_;
  }
  // The stop request is checked before the first statement, ahead of anything the block does.
  bool StopsFirst() const { return !children_.empty(); }
  bool Plain() const { return plain_; }
  const std::vector<StmtP>& Statements() const { return children_; }
  int32_t Exec(Frame& f) override {
    if (plain_) {
      // No variables to close and no context scope (most function bodies): the statements only.
      for (const StmtP& child : children_) {
        f.CheckStop();
        f.at = child->src;
        if (int32_t signal = child->Exec(f)) return signal;
      }
      return 0;
    }
    // Every statement sets the last record; only an empty block leaves none of its own.
    if (children_.empty()) f.last.Clear();
    if (contextScope_) f.Helper().DepthAdd();
    int32_t signal = 0;
    for (const StmtP& child : children_) {
      f.CheckStop();
      f.at = child->src;
      signal = child->Exec(f);
      if (signal != 0) break;
    }
    CloseScope(f, owned_);
    if (contextScope_) f.helper->DepthRemove();
    return signal;
  }

 private:
  std::vector<StmtP> children_;
  std::vector<uint32_t> owned_;
  bool contextScope_;
  bool plain_;
};

// A branch or loop body that is no block: its own scope around it.
class ScopedStmt final : public FStmt {
 public:
  ScopedStmt(StmtP body, std::vector<uint32_t> owned)
      : FStmt(body->src), body_(std::move(body)), owned_(std::move(owned)) {}
  int32_t Exec(Frame& f) override {
    f.at = body_->src;
    int32_t signal = body_->Exec(f);
    CloseScope(f, owned_);
    return signal;
  }

 private:
  StmtP body_;
  std::vector<uint32_t> owned_;
};

class DefineStmt final : public FStmt {
 public:
  DefineStmt(const QXqo_Expression_Define* source, uint32_t slot, TypeHandle type, ExprP initial)
      : FStmt(source), name_(source->value_name), slot_(slot), type_(type), initial_(std::move(initial)) {}
  int32_t Exec(Frame& f) override {
    if (!initial_) {
      Put(f.slots[slot_], core::Value());
    } else {
      TV v;
      bool isInt;
      int32_t x = initial_.EvalInt(f, v, isInt);
      if (isInt && type_ == IntHandle()) {
        PutInt(f.slots[slot_], x);
        if (f.last.present) f.last.Clear();  // none present is the cleared record
        return 0;
      }
      Materialise(v, isInt, x);
      if (!v.present) FailNull("the initial value of " + name_ + " has no value");
      if (v.type != type_)
        f.slots[slot_] = ConvertForVariable(f.Helper(), v.value, v.type, type_);
      else
        Put(f.slots[slot_], std::move(v.value));
    }
    if (f.last.present) f.last.Clear();
    return 0;
  }

 private:
  std::string name_;
  uint32_t slot_;
  TypeHandle type_;
  Operand initial_;
};

// `var x = e`: as the tree's definition, the node itself keeps the type of its first typed value, and later runs
// convert to it.
class VarDefineStmt final : public FStmt {
 public:
  VarDefineStmt(QXqo_Expression_Define* source, uint32_t slot, uint32_t typeSlot, ExprP initial)
      : FStmt(source), node_(source), slot_(slot), typeSlot_(typeSlot), initial_(std::move(initial)) {}
  int32_t Exec(Frame& f) override {
    TypeHandle& type = node_->value_type;
    if (!initial_) {
      Put(f.slots[slot_], core::Value());
    } else {
      TV v;
      initial_->Eval(f, v);
      if (!v.present) FailNull("the initial value of " + node_->value_name + " has no value");
      core::Value payload = std::move(v.value);
      if (type == handles::Var()) {
        if (v.type) type = v.type;
      } else if (v.type != type) {
        payload = ConvertForVariable(f.Helper(), payload, v.type, type);
      }
      Put(f.slots[slot_], std::move(payload));
    }
    SetVarType(f, typeSlot_, type);
    f.last.Clear();
    return 0;
  }

 private:
  QXqo_Expression_Define* node_;
  uint32_t slot_, typeSlot_;
  ExprP initial_;
};

class ReturnStmt final : public FStmt {
 public:
  ReturnStmt(const IQXqo_Expression* source, ExprP value) : FStmt(source), value_(std::move(value)) {}
  int32_t Exec(Frame& f) override {
    if (!value_) {
      f.last.Set(handles::Void(), core::Value());
      return kBreakReturn;
    }
    bool isInt;
    int32_t x = value_.EvalInt(f, f.last, isInt);
    if (isInt)
      f.last.SetInt(IntHandle(), x);
    else if (!f.last.present)
      FailNull("the returned expression has no value");
    return kBreakReturn;
  }
  bool HasValue() const { return static_cast<bool>(value_); }
  // Exec without the int put into `f.last`.
  [[gnu::always_inline]] IntOut Value(Frame& f) {
    IntOut x = value_.EvalI(f, f.last);
    if (!x.isInt && !f.last.present) FailNull("the returned expression has no value");
    return x;
  }

 private:
  Operand value_;
};

[[gnu::always_inline]] inline IntOut ReturnValue(FStmt& statement, Frame& f) {
  return static_cast<ReturnStmt&>(statement).Value(f);
}

class IfStmt final : public FStmt {
 public:
  IfStmt(const IQXqo_Expression* source, ExprP condition, StmtP then, StmtP otherwise)
      : FStmt(source),
        condition_(std::move(condition)),
        then_(std::move(then)),
        otherwise_(std::move(otherwise)),
        thenReturn_(dynamic_cast<ReturnStmt*>(then_.get())) {}
  int32_t Exec(Frame& f) override {
    bool test = condition_.Test(f);
    // `if (c) return x;` returns in place.
    if (test && thenReturn_) return thenReturn_->ReturnStmt::Exec(f);
    FStmt* branch = test ? then_.get() : otherwise_.get();
    if (!branch) {
      f.last.Clear();
      return 0;
    }
    f.at = branch->src;  // a branch that is no block is the failing statement a dump shows
    return branch->Exec(f);
  }
  // `if (c) return e;` with no else.
  bool GuardsReturn() const { return thenReturn_ && thenReturn_->HasValue() && !otherwise_; }
  [[gnu::always_inline]] bool Test(Frame& f) const { return condition_.Test(f); }
  ReturnStmt& Then() const { return *thenReturn_; }

 private:
  ConditionRef condition_;
  StmtP then_, otherwise_;
  ReturnStmt* thenReturn_;
};

[[gnu::always_inline]] inline bool GuardTest(FStmt& statement, Frame& f) {
  return static_cast<IfStmt&>(statement).Test(f);
}
[[gnu::always_inline]] inline IntOut GuardedReturnValue(FStmt& statement, Frame& f) {
  return static_cast<IfStmt&>(statement).Then().Value(f);
}

// LoopSignal: return leaves with its record, break ends the loop, continue goes on; a loop's own record is none.
enum class Loop { Next, End, Return };
inline Loop AfterBody(int32_t signal) {
  if (signal >= 3) return Loop::Return;
  return signal > 1 ? Loop::End : Loop::Next;
}

class WhileStmt final : public FStmt {
 public:
  WhileStmt(const IQXqo_Expression* source, ExprP condition, StmtP body, bool doWhile, std::vector<uint32_t> owned)
      : FStmt(source),
        condition_(std::move(condition)),
        body_(std::move(body)),
        doWhile_(doWhile),
        owned_(std::move(owned)) {}
  int32_t Exec(Frame& f) override {
    int32_t result = 0;
    if (doWhile_) {
      do {
        f.CheckStop();
        if (body_) {
          f.at = body_->src;
          Loop next = AfterBody(body_->Exec(f));
          if (next == Loop::Return) {
            result = kBreakReturn;
            break;
          }
          if (next == Loop::End) break;
        }
      } while (condition_.Test(f));
    } else {
      while (condition_.Test(f)) {
        f.CheckStop();
        if (body_) {
          f.at = body_->src;
          Loop next = AfterBody(body_->Exec(f));
          if (next == Loop::Return) {
            result = kBreakReturn;
            break;
          }
          if (next == Loop::End) break;
        }
      }
    }
    CloseScope(f, owned_);
    if (result == 0) f.last.Clear();
    return result;
  }

 private:
  ConditionRef condition_;
  StmtP body_;
  bool doWhile_;
  std::vector<uint32_t> owned_;
};

class ForStmt final : public FStmt {
 public:
  ForStmt(const IQXqo_Expression* source, StmtP initial, ExprP condition, StmtP step, StmtP body,
          std::vector<uint32_t> owned)
      : FStmt(source),
        initial_(std::move(initial)),
        condition_(std::move(condition)),
        step_(std::move(step)),
        body_(std::move(body)),
        owned_(std::move(owned)) {
    if (auto* counter = dynamic_cast<LocalStepStmt*>(step_.get()); counter && counter->IntCounter()) {
      counterSlot_ = static_cast<int32_t>(counter->slot());
      counterOp_ = counter->op();
    }
  }
  int32_t Exec(Frame& f) override {
    if (initial_) initial_->Exec(f);
    int32_t result = 0;
    while (!condition_ || condition_.Test(f)) {
      f.CheckStop();
      if (body_) {
        f.at = body_->src;
        Loop next = AfterBody(body_->Exec(f));
        if (next == Loop::Return) {
          result = kBreakReturn;
          break;
        }
        if (next == Loop::End) break;
      }
      if (counterSlot_ >= 0) {
        // i++ / i-- on an int counter in place; anything else (no int, the end of the range) by the step node.
        core::Value& counter = f.slots[counterSlot_];
        if (int32_t r; counter.IsInt32() && (counterOp_ == '+' ? !__builtin_add_overflow(counter.AsInt32(), 1, &r)
                                                               : IntArithmetic(counterOp_, counter.AsInt32(), 1, r))) {
          PutInt(counter, r);
          continue;
        }
      }
      if (step_) step_->Exec(f);
    }
    CloseScope(f, owned_);
    if (result == 0) f.last.Clear();
    return result;
  }

 private:
  StmtP initial_;
  ConditionRef condition_;
  StmtP step_, body_;
  std::vector<uint32_t> owned_;
  int32_t counterSlot_ = -1;
  char counterOp_ = '+';
};

// A for loop counting an int local against an int tree (`for (int i = 0; i < n; i++)`): the test, the step and
// the loop in one node. While the counter and the bound hold ints nothing but them is read; otherwise the turn's
// test or step is the general node's, as in ForStmt.
class CountingForStmt final : public FStmt {
 public:
  CountingForStmt(const IQXqo_Expression* source, StmtP initial, ExprP condition, logictoken op, uint32_t counter,
                  IntTerm bound, char stepOp, StmtP step, StmtP body, std::vector<uint32_t> owned)
      : FStmt(source),
        initial_(std::move(initial)),
        condition_(std::move(condition)),
        op_(op),
        counter_(counter),
        bound_(bound),
        step_(std::move(step)),
        body_(std::move(body)),
        owned_(std::move(owned)) {
    run_ = WithLeaf(bound.leaf, [&](auto b) { return Pick<decltype(b)::value>(op, stepOp); });
  }
  int32_t Exec(Frame& f) override { return (this->*run_)(f); }

 private:
  using Run = int32_t (CountingForStmt::*)(Frame&);
  template <IntLeaf B>
  static Run Pick(logictoken op, char stepOp) {
    bool less = op == logictoken::less;
    if (stepOp == '+') return less ? &CountingForStmt::Turns<B, true, true> : &CountingForStmt::Turns<B, false, true>;
    return less ? &CountingForStmt::Turns<B, true, false> : &CountingForStmt::Turns<B, false, false>;
  }
  // The loop with the bound's kind, a `<` test and the step's direction fixed, and what it reads held in locals.
  template <IntLeaf B, bool Less, bool Up>
  int32_t Turns(Frame& f) {
    if (initial_) initial_->Exec(f);
    core::Value* const counter = f.slots + counter_;
    const core::Value* const boundSlot = f.slots + bound_.slot;
    const int32_t boundConstant = bound_.constant;
    const IntNode* const boundNode = bound_.node;
    const logictoken op = op_;
    const StopSignal* const stop = f.stop;
    FStmt* const body = body_.get();
    int32_t result = 0;
    for (;;) {
      bool go;
      int32_t limit = boundConstant;
      bool known = counter->IsInt32();
      if constexpr (B == IntLeaf::Slot) {
        known = known && boundSlot->IsInt32();
        limit = boundSlot->AsInt32();
      } else if constexpr (B == IntLeaf::Node) {
        int64_t r = known ? boundNode->I(f) : IntNode::kNoInt;
        known = r != IntNode::kNoInt;
        limit = static_cast<int32_t>(r);
      }
      if (known) [[likely]] {
        go = Less ? counter->AsInt32() < limit : IntCompare(op, counter->AsInt32(), limit);
      } else {
        go = condition_->Condition(f);
      }
      if (!go) break;
      if (stop->Requested()) [[unlikely]]
        FailStopped();
      if (int32_t signal = body->Exec(f)) [[unlikely]] {
        Loop next = AfterBody(signal);
        if (next == Loop::Return) {
          result = kBreakReturn;
          break;
        }
        if (next == Loop::End) break;
      }
      if (int32_t r; counter->IsInt32() && IntStep < Up ? '+' : '-' > (counter->AsInt32(), 1, r)) [[likely]] {
        PutInt(*counter, r);
      } else {
        step_->Exec(f);
      }
    }
    CloseScope(f, owned_);
    if (result == 0) f.last.Clear();
    return result;
  }

  StmtP initial_;
  ExprP condition_;
  logictoken op_;
  uint32_t counter_;
  IntTerm bound_;
  StmtP step_, body_;
  std::vector<uint32_t> owned_;
  Run run_;
};

// foreach: the loop variable defined first, the collection's elements taken at the start, each stored as it is.
class ForEachStmt final : public FStmt {
 public:
  ForEachStmt(const IQXqo_Expression* source, StmtP define, TypeHandle declared, uint32_t slot, int32_t typeSlot,
              ExprP collection, StmtP body, std::vector<uint32_t> owned)
      : FStmt(source),
        define_(std::move(define)),
        declared_(declared),
        slot_(slot),
        typeSlot_(typeSlot),
        collection_(std::move(collection)),
        body_(std::move(body)),
        owned_(std::move(owned)) {}
  int32_t Exec(Frame& f) override {
    define_->Exec(f);
    TV collection;
    collection_->Eval(f, collection);
    std::vector<std::pair<core::Value, TypeHandle>> elements;
    if (!collection.present || !ForEachElements(collection.value, elements))
      FailNull("foreach over a value that is not enumerable");
    int32_t result = 0;
    for (auto& element : elements) {
      f.CheckStop();
      if (typeSlot_ >= 0)
        StoreVar(f, slot_, static_cast<uint32_t>(typeSlot_), std::move(element.first), element.second);
      else
        Put(f.slots[slot_], ForEachElementAs(f.Helper(), std::move(element.first), element.second, declared_));
      if (body_) {
        f.at = body_->src;
        Loop next = AfterBody(body_->Exec(f));
        if (next == Loop::Return) {
          result = kBreakReturn;
          break;
        }
        if (next == Loop::End) break;
      }
    }
    CloseScope(f, owned_);
    if (result == 0) f.last.Clear();
    return result;
  }

 private:
  StmtP define_;
  TypeHandle declared_;
  uint32_t slot_;
  int32_t typeSlot_;
  ExprP collection_;
  StmtP body_;
  std::vector<uint32_t> owned_;
};

// try with its catch clauses: a failure of the body (any exception as the base class) goes to the first clause
// whose class it is or derives from, with the variables the body defined gone; a stop request passes every clause.
class TryStmt final : public FStmt {
 public:
  struct Clause {
    const NativeType* caught;
    uint32_t slot;
    StmtP body;
    std::vector<uint32_t> owned;
  };
  TryStmt(const IQXqo_Expression* source, StmtP body, uint32_t firstSlot, uint32_t endSlot, std::vector<Clause> clauses)
      : FStmt(source), body_(std::move(body)), firstSlot_(firstSlot), endSlot_(endSlot), clauses_(std::move(clauses)) {}
  int32_t Exec(Frame& f) override {
    int32_t signal = 0;
    size_t contextDepth = f.helper ? f.helper->Record() : 0;
    try {
      try {
        signal = Run(f, body_.get());
      } catch (const ScriptError&) {
        throw;
      } catch (const std::exception& e) {
        throw ScriptError(ErrorKind::Exception, e.what());
      }
    } catch (ScriptError& error) {
      if (error.kind() == ErrorKind::Stopped) throw;
      const NativeType* errorClass = error.ErrorClass();
      const Clause* clause = nullptr;
      for (const Clause& candidate : clauses_) {
        if (errorClass->IsOrDerivesFrom(candidate.caught)) {
          clause = &candidate;
          break;
        }
      }
      if (!clause) throw;
      // What the failed body left: its variables, the tree nodes' open scopes and stack, a failed callee's dump.
      for (uint32_t slot = firstSlot_; slot < endSlot_; ++slot) Put(f.slots[slot], core::Value());
      if (f.helper) f.helper->Restore(contextDepth, nullptr);
      pendingDump.reset();
      Put(f.slots[clause->slot], core::Value(error.Object()));
      signal = Run(f, clause->body.get());
      CloseScope(f, clause->owned);
    }
    if (signal == 0) f.last.Clear();
    return signal;
  }

 private:
  static int32_t Run(Frame& f, FStmt* body) {
    if (!body) {
      f.last.Clear();
      return 0;
    }
    return body->Exec(f);
  }
  StmtP body_;
  uint32_t firstSlot_, endSlot_;
  std::vector<Clause> clauses_;
};

class SignalStmt final : public FStmt {
 public:
  SignalStmt(const IQXqo_Expression* source, int32_t signal) : FStmt(source), signal_(signal) {}
  int32_t Exec(Frame& f) override {
    f.last.Set(nullptr, core::Value());
    return signal_;
  }

 private:
  int32_t signal_;
};

// ---------------------------------------------------------------------------------------------------------------
// The translation.

template <typename T>
T* As(IQXqo_Expression* node) {
  return dynamic_cast<T*>(node);
}

class Builder {
 public:
  Builder(SType& owner, FrameCode& code) : owner_(owner), code_(code) {}

  // The names lambdas in the body use: such a local lives in the class context, where the tree's lambda
  // captures it by reference.
  void FindCaptured(IQXqo_Expression* node) {
    if (!node) return;
    if (auto* lambda = As<QXqo_Expression_Lambda>(node)) {
      captured_.insert(lambda->CapturedNames().begin(), lambda->CapturedNames().end());
      return;
    }
    for (size_t i = 0; i < ChildCount(node); ++i) FindCaptured(ChildOf(node, i));
  }
  bool Captured(const std::string& name) const { return captured_.contains(name); }

  bool Parameters(const SType::Function& function) {
    FindCaptured(function.expr_runtime.get());
    scopes_.emplace_back();
    contextScope_.push_back(false);
    blockScope_.push_back(true);  // the context's own top level
    for (size_t i = 0; i < function._paramnames.size(); ++i) {
      TypeHandle type = function._paramtypes[i];
      if (type == handles::Var() || Local(function._paramnames[i]) >= 0 || Captured(function._paramnames[i]))
        return false;
      NewSlot(function._paramnames[i], type);
    }
    code_.paramCount = static_cast<uint32_t>(function._paramnames.size());
    return true;
  }

  // The function's body: a block opens its scope, another node runs with the parameters' (none opened).
  StmtP Top(IQXqo_Expression* body) { return Stmt(body); }
  bool ok() const { return ok_; }

 private:
  int32_t Local(const std::string& name) const {
    for (size_t s = scopes_.size(); s-- > 0;)
      for (const auto& [n, slot] : scopes_[s])
        if (n == name) return static_cast<int32_t>(slot);
    return -1;
  }
  uint32_t NewSlot(const std::string& name, TypeHandle type) {
    uint32_t slot = code_.slotCount++;
    code_.slotTypes.push_back(type);
    code_.slotNames.push_back(name);
    code_.typeSlots.push_back(-1);
    scopes_.back().emplace_back(name, slot);
    return slot;
  }
  // A `var` local and its hidden type slot (returned in `typeSlot`).
  uint32_t NewVarSlot(const std::string& name, uint32_t& typeSlot) {
    uint32_t slot = NewSlot(name, handles::Var());
    typeSlot = code_.slotCount++;
    code_.slotTypes.push_back(nullptr);
    code_.slotNames.push_back(std::string());
    code_.typeSlots.push_back(-1);
    code_.typeSlots[slot] = static_cast<int32_t>(typeSlot);
    return slot;
  }
  int32_t TypeSlotOf(int32_t slot) const { return code_.typeSlots[slot]; }
  void Open(bool block = false) {
    scopes_.emplace_back();
    contextScope_.push_back(false);
    blockScope_.push_back(block);
  }
  std::vector<uint32_t> Close() {
    std::vector<uint32_t> owned;
    for (const auto& entry : scopes_.back()) owned.push_back(entry.second);
    scopes_.pop_back();
    contextScope_.pop_back();
    blockScope_.pop_back();
    return owned;
  }
  template <typename T>
  std::unique_ptr<T> Refuse() {
    ok_ = false;
    return nullptr;
  }
  static IQXqo_Expression* ChildOf(IQXqo_Expression* node, size_t i) {
    std::vector<ExprPtr>* children = node->listParam();
    return children && i < children->size() ? (*children)[i].get() : nullptr;
  }
  static size_t ChildCount(IQXqo_Expression* node) {
    std::vector<ExprPtr>* children = node->listParam();
    return children ? children->size() : 0;
  }

  // True when the tree node may run in the frame's class context: it defines nothing and names no local.
  bool Treeable(IQXqo_Expression* node) const {
    if (!node) return true;
    if (auto* define = As<QXqo_Expression_Define>(node); define && !Captured(define->value_name)) return false;
    if (As<QXqo_Expression_OutArgument>(node) || As<QXqo_Expression_LoopForEach>(node) ||
        As<QXqo_Expression_LoopTry>(node))
      return false;
    if (auto* get = As<QXqo_Expression_GetValue>(node); get && Local(get->value_name) >= 0) return false;
    if (auto* set = As<QXqo_Expression_SetValue>(node); set && Local(set->value_name) >= 0) return false;
    if (auto* step = As<QXqo_Expression_SelfOp>(node); step && Local(step->value_name) >= 0) return false;
    if (auto* call = As<QXqo_Expression_Function>(node); call && Local(call->funcname) >= 0) return false;
    for (size_t i = 0; i < ChildCount(node); ++i)
      if (!Treeable(ChildOf(node, i))) return false;
    return true;
  }

  StmtP Body(IQXqo_Expression* node) {
    if (!node) return nullptr;
    if (node->IsBlock()) return Stmt(node);
    Open();
    StmtP body = Stmt(node);
    std::vector<uint32_t> owned = Close();
    if (!body || owned.empty()) return body;
    return std::make_unique<ScopedStmt>(std::move(body), std::move(owned));
  }

  StmtP Stmt(IQXqo_Expression* node, bool forStep = false) {
    if (!ok_ || !node) return Refuse<FStmt>();
    if (As<QXqo_Expression_Block>(node)) {
      Open(true);
      std::vector<StmtP> children;
      for (size_t i = 0; i < ChildCount(node); ++i) {
        IQXqo_Expression* child = ChildOf(node, i);
        if (!child) continue;
        children.push_back(Stmt(child));
        if (!ok_) return nullptr;
      }
      bool contextScope = contextScope_.back() && scopes_.size() > 1;
      std::vector<uint32_t> owned = Close();
      return std::make_unique<BlockStmt>(node, std::move(children), std::move(owned), contextScope);
    }
    if (auto* define = As<QXqo_Expression_Define>(node)) {
      if (Captured(define->value_name)) {
        // A variable lambdas capture: defined in the class context by the tree's own definition, in a block.
        if (!blockScope_.back() || Local(define->value_name) >= 0 || !Treeable(ChildOf(node, 0)))
          return Refuse<FStmt>();
        contextScope_.back() = true;
        return std::make_unique<TreeStmt>(node);
      }
      TypeHandle type = define->value_type;
      if (Local(define->value_name) >= 0) return Refuse<FStmt>();
      ExprP initial;
      if (IQXqo_Expression* child = ChildOf(node, 0)) {
        initial = Expr(child);
        if (!ok_) return nullptr;
      }
      if (type == handles::Var()) {
        uint32_t typeSlot = 0;
        uint32_t slot = NewVarSlot(define->value_name, typeSlot);
        return std::make_unique<VarDefineStmt>(define, slot, typeSlot, std::move(initial));
      }
      uint32_t slot = NewSlot(define->value_name, type);
      return std::make_unique<DefineStmt>(define, slot, type, std::move(initial));
    }
    if (As<QXqo_Expression_LoopIf>(node)) {
      if (!ChildOf(node, 0)) return Refuse<FStmt>();
      ExprP condition = Expr(ChildOf(node, 0));
      StmtP then = Body(ChildOf(node, 1));
      StmtP otherwise = ChildCount(node) > 2 ? Body(ChildOf(node, 2)) : nullptr;
      if (!ok_) return nullptr;
      return std::make_unique<IfStmt>(node, std::move(condition), std::move(then), std::move(otherwise));
    }
    if (As<QXqo_Expression_LoopWhile>(node) || As<QXqo_Expression_LoopDowhile>(node)) {
      bool doWhile = As<QXqo_Expression_LoopDowhile>(node) != nullptr;
      IQXqo_Expression* conditionNode = ChildOf(node, doWhile ? 1 : 0);
      if (!conditionNode) return Refuse<FStmt>();
      Open();
      StmtP body;
      ExprP condition;
      if (doWhile) {
        body = Body(ChildOf(node, 0));
        condition = Expr(conditionNode);
      } else {
        condition = Expr(conditionNode);
        body = Body(ChildOf(node, 1));
      }
      std::vector<uint32_t> owned = Close();
      if (!ok_) return nullptr;
      return std::make_unique<WhileStmt>(node, std::move(condition), std::move(body), doWhile, std::move(owned));
    }
    if (As<QXqo_Expression_LoopFor>(node)) {
      Open();
      StmtP initial = ChildOf(node, 0) ? Stmt(ChildOf(node, 0)) : nullptr;
      ExprP condition = ChildOf(node, 1) ? Expr(ChildOf(node, 1)) : nullptr;
      // An int local against an int tree: the loop may count itself.
      IntTerm counter, bound;
      logictoken test = logictoken::less;
      bool counting = false;
      if (auto* compare = dynamic_cast<LocalIntCompare*>(condition.get()); compare && compare->intSlot()) {
        counting = true;
        test = compare->op();
        counter.slot = compare->slot();
        bound.constant = compare->constant();
      } else if (auto* ints = dynamic_cast<IntCompareNode*>(condition.get());
                 ints && ints->left().leaf == IntLeaf::Slot) {
        counting = true;
        test = ints->op();
        counter = ints->left();
        bound = ints->right();
      }
      StmtP body = Body(ChildOf(node, 3));
      StmtP step = ChildOf(node, 2) ? Stmt(ChildOf(node, 2), true) : nullptr;
      std::vector<uint32_t> owned = Close();
      if (!ok_) return nullptr;
      auto* stepper = dynamic_cast<LocalStepStmt*>(step.get());
      if (counting && body && stepper && stepper->IntCounter() && stepper->slot() == counter.slot &&
          (stepper->op() == '+' || stepper->op() == '-'))
        return std::make_unique<CountingForStmt>(node, std::move(initial), std::move(condition), test, counter.slot,
                                                 bound, stepper->op(), std::move(step), std::move(body),
                                                 std::move(owned));
      return std::make_unique<ForStmt>(node, std::move(initial), std::move(condition), std::move(step), std::move(body),
                                       std::move(owned));
    }
    if (As<QXqo_Expression_LoopForEach>(node)) {
      auto* define = As<QXqo_Expression_Define>(ChildOf(node, 0));
      if (!define || !ChildOf(node, 1) || Captured(define->value_name)) return Refuse<FStmt>();
      Open();
      StmtP defineStmt = Stmt(define);
      if (!ok_) return nullptr;
      int32_t slot = Local(define->value_name);  // the loop variable, just defined
      int32_t typeSlot = TypeSlotOf(slot);
      ExprP collection = Expr(ChildOf(node, 1));
      StmtP body = Body(ChildOf(node, 2));
      std::vector<uint32_t> owned = Close();
      if (!ok_) return nullptr;
      return std::make_unique<ForEachStmt>(node, std::move(defineStmt), define->value_type, static_cast<uint32_t>(slot),
                                           typeSlot, std::move(collection), std::move(body), std::move(owned));
    }
    if (As<QXqo_Expression_LoopTry>(node)) {
      uint32_t firstSlot = code_.slotCount;
      StmtP body = ChildOf(node, 0) ? Body(ChildOf(node, 0)) : nullptr;
      uint32_t endSlot = code_.slotCount;
      std::vector<TryStmt::Clause> clauses;
      for (size_t i = 1; i < ChildCount(node); i += 2) {
        auto* define = As<QXqo_Expression_Define>(ChildOf(node, i));
        const NativeType* caught = define && define->value_type ? define->value_type->type() : nullptr;
        // A clause the tree would reject, or whose variable is already defined, stays the tree's error.
        if (!caught || Local(define->value_name) >= 0 || Captured(define->value_name)) return Refuse<FStmt>();
        Open();
        uint32_t slot = NewSlot(define->value_name, define->value_type);
        StmtP clauseBody = ChildOf(node, i + 1) ? Stmt(ChildOf(node, i + 1)) : nullptr;
        std::vector<uint32_t> owned = Close();
        if (!ok_) return nullptr;
        clauses.push_back({caught, slot, std::move(clauseBody), std::move(owned)});
      }
      if (!ok_) return nullptr;
      return std::make_unique<TryStmt>(node, std::move(body), firstSlot, endSlot, std::move(clauses));
    }
    if (As<QXqo_Expression_LoopBreak>(node)) return std::make_unique<SignalStmt>(node, kBreakBreak);
    if (As<QXqo_Expression_LoopContinue>(node)) return std::make_unique<SignalStmt>(node, kBreakContinue);
    if (As<QXqo_Expression_LoopReturn>(node)) {
      ExprP value;
      if (IQXqo_Expression* child = ChildOf(node, 0)) value = Expr(child);
      if (!ok_) return nullptr;
      return std::make_unique<ReturnStmt>(node, std::move(value));
    }
    if (auto* step = As<QXqo_Expression_SelfOp>(node)) {
      if (int32_t slot = Local(step->value_name); slot >= 0 && TypeSlotOf(slot) < 0)
        return std::make_unique<LocalStepStmt>(node, static_cast<uint32_t>(slot), code_.slotTypes[slot], step->mathop,
                                               !forStep);
    }
    if (auto* set = As<QXqo_Expression_SetValue>(node)) {
      // An int tree stored in an int local: the statement in place, the usual one behind it.
      int32_t slot = set->value_name != "this" ? Local(set->value_name) : -1;
      if (slot >= 0 && TypeSlotOf(slot) < 0 && code_.slotTypes[slot] == handles::Int() && ChildOf(node, 0)) {
        ExprP value = Expr(ChildOf(node, 0));
        if (!ok_) return nullptr;
        IntTerm term;
        bool ints = IntTermOf(value.get(), term);
        StmtP general = std::make_unique<ExprStmt>(
            node,
            std::make_unique<LocalSet>(node, static_cast<uint32_t>(slot), code_.slotTypes[slot], std::move(value)));
        if (!ints) return general;
        return MakeIntSet(node, static_cast<uint32_t>(slot), term, std::move(general));
      }
    }
    if (auto* compound = As<QXqo_Expression_SelfOpWithValue>(node)) {
      // On an int local with an int tree's value: the statement in place, the usual one behind it.
      auto* target = As<QXqo_Expression_GetValue>(ChildOf(node, 0));
      int32_t slot = target && target->value_name != "this" ? Local(target->value_name) : -1;
      if (slot >= 0 && TypeSlotOf(slot) < 0 && code_.slotTypes[slot] == handles::Int() && ChildOf(node, 1)) {
        ExprP value = Expr(ChildOf(node, 1));
        if (!ok_) return nullptr;
        IntTerm term;
        bool ints = IntTermOf(value.get(), term);
        StmtP general = std::make_unique<ExprStmt>(
            node, std::make_unique<LocalCompound>(node, static_cast<uint32_t>(slot), code_.slotTypes[slot],
                                                  std::move(value), compound->mathop));
        if (!ints) return general;
        return MakeIntCompound(node, compound->mathop, static_cast<uint32_t>(slot), term, std::move(general));
      }
    }
    if (Treeable(node) && !Native(node)) return std::make_unique<TreeStmt>(node);
    ExprP expr = Expr(node);
    if (!ok_) return nullptr;
    // An int entry stored in a Dictionary<int,int> local: the statement in place, the usual one behind it.
    if (auto* store = dynamic_cast<const IndexSetNode*>(expr.get()); store && store->IntEntrySlot() >= 0) {
      IntTerm key, value;
      if (IntTermOf(store->Key(), key) && IntTermOf(store->ValueNode(), value)) {
        auto slot = static_cast<uint32_t>(store->IntEntrySlot());
        return MakeIntEntryStore(node, slot, key, value, std::make_unique<ExprStmt>(node, std::move(expr)));
      }
    }
    return std::make_unique<ExprStmt>(node, std::move(expr));
  }

  // Nodes worth translating even when they reach no local.
  static bool Native(IQXqo_Expression* node) {
    return As<QXqo_Expression_Function>(node) || As<QXqo_Expression_MemberFunction>(node) ||
           As<QXqo_Expression_StaticFunction>(node) || As<QXqo_Expression_Math2Value>(node) ||
           As<QXqo_Expression_Math2ValueLogic>(node) || As<QXqo_Expression_Math2ValueAndOr>(node) ||
           As<QXqo_Expression_SelfOp>(node) || As<QXqo_Expression_SelfOpWithValue>(node) ||
           As<QXqo_Expression_SetValue>(node) || As<QXqo_Expression_GetValue>(node) || node->AsConstant();
  }

  std::vector<ExprP> Exprs(IQXqo_Expression* node, size_t from) {
    std::vector<ExprP> out;
    for (size_t i = from; i < ChildCount(node); ++i) {
      IQXqo_Expression* child = ChildOf(node, i);
      if (!child) continue;
      out.push_back(Expr(child));
    }
    return out;
  }

  ExprP Expr(IQXqo_Expression* node) {
    if (!ok_ || !node) return Refuse<FExpr>();
    if (const IQXqo_Value* constant = node->AsConstant())
      return std::make_unique<ConstNode>(node, constant->type(), constant->value());
    if (auto* get = As<QXqo_Expression_GetValue>(node)) {
      if (get->value_name == "this") return std::make_unique<ThisRead>(node);
      if (int32_t slot = Local(get->value_name); slot >= 0) {
        if (int32_t typeSlot = TypeSlotOf(slot); typeSlot >= 0)
          return std::make_unique<VarRead>(node, static_cast<uint32_t>(slot), static_cast<uint32_t>(typeSlot));
        return std::make_unique<LocalRead>(node, static_cast<uint32_t>(slot), code_.slotTypes[slot]);
      }
      return std::make_unique<NameRead>(node, NameRef(get->value_name, owner_, Captured(get->value_name)));
    }
    if (auto* set = As<QXqo_Expression_SetValue>(node)) {
      if (!ChildOf(node, 0)) return Refuse<FExpr>();
      ExprP value = Expr(ChildOf(node, 0));
      if (!ok_) return nullptr;
      if (int32_t slot = Local(set->value_name); slot >= 0 && TypeSlotOf(slot) >= 0)
        return std::make_unique<VarSet>(node, static_cast<uint32_t>(slot), static_cast<uint32_t>(TypeSlotOf(slot)),
                                        std::move(value));
      if (int32_t slot = Local(set->value_name); slot >= 0)
        return std::make_unique<LocalSet>(node, static_cast<uint32_t>(slot), code_.slotTypes[slot], std::move(value));
      if (set->value_name == "this") return Refuse<FExpr>();
      return std::make_unique<NameSet>(node, NameRef(set->value_name, owner_, Captured(set->value_name)),
                                       std::move(value));
    }
    if (auto* step = As<QXqo_Expression_SelfOp>(node)) {
      if (int32_t slot = Local(step->value_name); slot >= 0 && TypeSlotOf(slot) >= 0)
        return std::make_unique<VarStep>(node, static_cast<uint32_t>(slot), static_cast<uint32_t>(TypeSlotOf(slot)),
                                         step->mathop);
      if (int32_t slot = Local(step->value_name); slot >= 0)
        return std::make_unique<LocalStep>(node, static_cast<uint32_t>(slot), code_.slotTypes[slot], step->mathop);
      if (step->value_name == "this") return Refuse<FExpr>();
      return std::make_unique<NameStep>(node, NameRef(step->value_name, owner_, Captured(step->value_name)),
                                        step->mathop);
    }
    if (auto* compound = As<QXqo_Expression_SelfOpWithValue>(node)) {
      auto* target = As<QXqo_Expression_GetValue>(ChildOf(node, 0));
      if (!target || target->value_name == "this" || !ChildOf(node, 1)) {
        if (Treeable(node)) return std::make_unique<TreeExpr>(node);
        ExprP place = Operand(ChildOf(node, 0));
        ExprP value = Operand(ChildOf(node, 1));
        if (!ok_) return nullptr;
        return std::make_unique<PlaceCompound>(node, std::move(place), std::move(value), compound->mathop);
      }
      ExprP value = Expr(ChildOf(node, 1));
      if (!ok_) return nullptr;
      if (int32_t slot = Local(target->value_name); slot >= 0 && TypeSlotOf(slot) >= 0)
        return std::make_unique<VarCompound>(node, static_cast<uint32_t>(slot), static_cast<uint32_t>(TypeSlotOf(slot)),
                                             std::move(value), compound->mathop);
      if (int32_t slot = Local(target->value_name); slot >= 0)
        return std::make_unique<LocalCompound>(node, static_cast<uint32_t>(slot), code_.slotTypes[slot],
                                               std::move(value), compound->mathop);
      return std::make_unique<NameCompound>(node, NameRef(target->value_name, owner_, Captured(target->value_name)),
                                            std::move(value), compound->mathop);
    }
    if (auto* math = As<QXqo_Expression_Math2Value>(node)) {
      ExprP left = Operand(ChildOf(node, 0));
      ExprP right = Operand(ChildOf(node, 1));
      if (!ok_) return nullptr;
      IntTerm a, b;
      bool ints = IntTermOf(left.get(), a) && IntTermOf(right.get(), b);
      ExprP general = MakeMath(node, math->mathop, std::move(left), std::move(right));
      if (!ints) return general;
      return MakeIntBinary(node, math->mathop, a, b, std::move(general));
    }
    if (auto* logic = As<QXqo_Expression_Math2ValueLogic>(node)) {
      IQXqo_Expression* leftNode = ChildOf(node, 0);
      IQXqo_Expression* rightNode = ChildOf(node, 1);
      ExprP left = Operand(leftNode);
      ExprP right = Operand(rightNode);
      if (!ok_) return nullptr;
      auto* local = dynamic_cast<LocalRead*>(left.get());
      const IQXqo_Value* constant = rightNode->AsConstant();
      if (local && constant && constant->type() == handles::Int() &&
          constant->value().kind() == core::Value::Kind::Int32) {
        uint32_t slot = local->slot();
        TypeHandle type = local->type();
        return std::make_unique<LocalIntCompare>(
            node, logic->mathop, slot, type, constant->value().AsInt32(),
            std::make_unique<CompareNode>(node, logic->mathop, std::move(left), std::move(right)));
      }
      if (IntTerm a, b; IntTermOf(left.get(), a) && IntTermOf(right.get(), b))
        return std::make_unique<IntCompareNode>(
            node, logic->mathop, a, b,
            std::make_unique<CompareNode>(node, logic->mathop, std::move(left), std::move(right)));
      return std::make_unique<CompareNode>(node, logic->mathop, std::move(left), std::move(right));
    }
    if (auto* andor = As<QXqo_Expression_Math2ValueAndOr>(node)) {
      IQXqo_Expression* leftNode = ChildOf(node, 0);
      IQXqo_Expression* rightNode = ChildOf(node, 1);
      ExprP left = Operand(leftNode);
      ExprP right = Operand(rightNode);
      if (!ok_) return nullptr;
      return std::make_unique<AndOrNode>(node, andor->mathop, std::move(left), leftNode->AsConstant() != nullptr,
                                         std::move(right), rightNode->AsConstant() != nullptr);
    }
    if (As<QXqo_Expression_Math3Value>(node)) {
      ExprP condition = Operand(ChildOf(node, 0));
      ExprP a = ChildOf(node, 1) ? Expr(ChildOf(node, 1)) : nullptr;
      ExprP b = ChildOf(node, 2) ? Expr(ChildOf(node, 2)) : nullptr;
      if (!ok_) return nullptr;
      return std::make_unique<ConditionalNode>(node, std::move(condition), std::move(a), std::move(b));
    }
    if (As<QXqo_Expression_NegativeLogic>(node)) {
      ExprP operand = Operand(ChildOf(node, 0));
      if (!ok_) return nullptr;
      return std::make_unique<NotNode>(node, std::move(operand));
    }
    if (As<QXqo_Expression_NegativeValue>(node)) {
      ExprP operand = Operand(ChildOf(node, 0));
      if (!ok_) return nullptr;
      IntTerm a, minusOne;
      bool ints = IntTermOf(operand.get(), a);
      ExprP general = std::make_unique<NegateNode>(node, std::move(operand));
      if (!ints) return general;
      // The negation is the operand times -1, as the general node has it.
      minusOne.constant = -1;
      return MakeIntBinary(node, '*', a, minusOne, std::move(general));
    }
    if (auto* call = As<QXqo_Expression_Function>(node)) {
      std::vector<ExprP> args = Exprs(node, 0);
      if (!ok_) return nullptr;
      return std::make_unique<NameCall>(node, call->funcname, std::move(args), Local(call->funcname));
    }
    if (auto* member = As<QXqo_Expression_MemberFunction>(node)) {
      ExprP receiver = Operand(ChildOf(node, 0));
      std::vector<ExprP> args = Exprs(node, 1);
      if (!ok_) return nullptr;
      return std::make_unique<MemberCallNode>(member, std::move(receiver), std::move(args));
    }
    if (Treeable(node)) return std::make_unique<TreeExpr>(node);
    if (auto* place = As<QXqo_Expression_OutArgument>(node)) {
      if (place->define_type) {
        // The tree's defined-twice error, or a variable lambdas capture.
        if (Local(place->value_name) >= 0 || Captured(place->value_name)) return Refuse<FExpr>();
        if (place->define_type == handles::Var()) {
          uint32_t typeSlot = 0;
          uint32_t slot = NewVarSlot(place->value_name, typeSlot);
          return std::make_unique<OutArgumentNode>(node, slot, static_cast<int32_t>(typeSlot), handles::Var(), true);
        }
        uint32_t slot = NewSlot(place->value_name, place->define_type);
        return std::make_unique<OutArgumentNode>(node, slot, -1, place->define_type, true);
      }
      int32_t slot = Local(place->value_name);
      if (slot < 0) return Refuse<FExpr>();  // a member's place stays the tree's
      return std::make_unique<OutArgumentNode>(node, static_cast<uint32_t>(slot), TypeSlotOf(slot),
                                               code_.slotTypes[slot], false);
    }
    if (auto* call = As<QXqo_Expression_StaticFunction>(node)) {
      std::vector<ExprP> args = Exprs(node, 0);
      if (!ok_) return nullptr;
      return std::make_unique<StaticCallNode>(call, std::move(args));
    }
    if (auto* made = As<QXqo_Expression_FunctionNew>(node)) {
      std::vector<ExprP> args = Exprs(node, 0);
      if (!ok_) return nullptr;
      return std::make_unique<NewNode>(made, std::move(args));
    }
    if (auto* find = As<QXqo_Expression_MemberFind>(node)) {
      ExprP receiver = Operand(ChildOf(node, 0));
      if (!ok_) return nullptr;
      return std::make_unique<MemberGetNode>(find, std::move(receiver));
    }
    if (auto* step = As<QXqo_Expression_MemberMath>(node)) {
      ExprP receiver = Operand(ChildOf(node, 0));
      ExprP amount = ChildOf(node, 1) ? Expr(ChildOf(node, 1)) : nullptr;
      if (!ok_) return nullptr;
      return std::make_unique<MemberStepNode>(step, std::move(receiver), std::move(amount));
    }
    if (auto* store = As<QXqo_Expression_MemberSetValue>(node)) {
      ExprP receiver = Operand(ChildOf(node, 0));
      ExprP value = Operand(ChildOf(node, 1));
      if (!ok_) return nullptr;
      return std::make_unique<MemberSetNode>(store, std::move(receiver), std::move(value));
    }
    if (As<QXqo_Expression_IndexFind>(node)) {
      ExprP target = Operand(ChildOf(node, 0));
      ExprP key = Operand(ChildOf(node, 1));
      if (!ok_) return nullptr;
      return MakeIndexGet(node, std::move(target), std::move(key));
    }
    if (As<QXqo_Expression_IndexSetValue>(node)) {
      ExprP target = Operand(ChildOf(node, 0));
      ExprP key = Operand(ChildOf(node, 1));
      ExprP value = Operand(ChildOf(node, 2));
      if (!ok_) return nullptr;
      return std::make_unique<IndexSetNode>(node, std::move(target), std::move(key), std::move(value));
    }
    if (auto* check = As<QXqo_Expression_TypeCheck>(node)) {
      ExprP operand = Operand(ChildOf(node, 0));
      if (!ok_) return nullptr;
      return std::make_unique<ConvertNode>(node, std::move(operand), check->targettype, true);
    }
    if (auto* convert = As<QXqo_Expression_TypeConvert>(node)) {
      ExprP operand = Operand(ChildOf(node, 0));
      if (!ok_) return nullptr;
      return std::make_unique<ConvertNode>(node, std::move(operand), convert->targettype, false, convert->bCast);
    }
    return Refuse<FExpr>();
  }

  // An operand the tree would evaluate: a missing child is left to the tree.
  ExprP Operand(IQXqo_Expression* node) {
    if (!node) return Refuse<FExpr>();
    return Expr(node);
  }

  SType& owner_;
  FrameCode& code_;
  std::vector<std::vector<std::pair<std::string, uint32_t>>> scopes_;
  std::vector<bool> contextScope_;  // the scope defines captured variables in the class context
  std::vector<bool> blockScope_;    // the scope is a block's (or the top level), where that is done
  std::set<std::string> captured_;
  bool ok_ = true;
};

}  // namespace

namespace {
std::atomic<bool> compiledBodies{true};
}  // namespace

void SetCompiledBodies(bool on) {
  compiledBodies.store(on, std::memory_order_relaxed);
}
bool CompiledBodiesOn() {
  return compiledBodies.load(std::memory_order_relaxed);
}

const FrameCode* CompiledBody(SType& type, const SType::Function& function) {
  if (!compiledBodies.load(std::memory_order_relaxed)) [[unlikely]]
    return nullptr;
  if (RegisterCodeFirst() && RegisterBody(type, function)) [[unlikely]]
    return nullptr;
  FrameCodeCell& cell = *function.frameCode;
  std::call_once(cell.once, [&] {
    if (!IntHandle()) intHandle.store(handles::Int(), std::memory_order_relaxed);
    if (!function.expr_runtime || function._paramnames.size() != function._paramtypes.size()) return;
    auto code = std::make_shared<FrameCode>();
    code->owner = &type;
    code->returnType = function.returnType;
    code->intResult = !code->returnType || code->returnType == IntHandle();
    for (const auto& [name, candidate] : type.functions)
      if (&candidate == &function) code->name = name;
    Builder builder(type, *code);
    if (!builder.Parameters(function)) return;
    StmtP body = builder.Top(function.expr_runtime.get());
    if (!builder.ok() || !body) return;
    auto* block = dynamic_cast<BlockStmt*>(body.get());
    code->stopsFirst = block && block->StopsFirst();
    for (uint32_t i = 0; i < code->paramCount && i < 64; ++i)
      if (code->slotTypes[i] == IntHandle()) code->intParams |= uint64_t{1} << i;
    if (block && block->Plain()) {
      for (const StmtP& child : block->Statements()) {
        FStmt* statement = child.get();
        FrameCode::Step::Kind kind = FrameCode::Step::Other;
        if (auto* ret = dynamic_cast<ReturnStmt*>(statement); ret && ret->HasValue()) kind = FrameCode::Step::Return;
        if (auto* guard = dynamic_cast<IfStmt*>(statement); guard && guard->GuardsReturn())
          kind = FrameCode::Step::GuardedReturn;
        code->plain.push_back({statement, kind, false});
      }
      if (!code->plain.empty()) code->plain.back().final = true;
    }
    code->body = std::move(body);
    cell.code = std::move(code);
  });
  return cell.code.get();
}

ValuePtr RunFrameCode(const FrameCode& code, QXqo_Content& caller, SInstance* self,
                      const std::vector<ValuePtr>& params) {
  QXqo_Environment* environment = caller.environment();
  FrameSlots slots(code.slotCount);
  Enter(code, slots.get(), caller, params);
  Frame f;
  f.slots = slots.get();
  f.callType = code.owner;
  f.self = self;
  f.environment = environment;
  f.stop = &environment->stopSignal();
  f.code = &code;
  TV out;
  try {
    Execute(code, f, out);
  } catch (...) {
    if (pendingDump) {
      std::shared_ptr<QXqo_Content> dump = std::move(pendingDump);
      pendingDump.reset();
      if (caller.useDebug() && (caller.stackContent().empty() || caller.stackContent().back() != dump))
        caller.InStack(dump);
    }
    throw;
  }
  return out.Record();
}

}  // namespace script
