// The register code's dispatch loop, its frames and register stack, and the entry from SType::Invoke.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "script/Environment.h"
#include "script/MemberNodes.h"
#include "script/NumericTypeUtils.h"
#include "script/OperatorNodes.h"
#include "script/RegisterCalls.h"
#include "script/ScriptError.h"

namespace script {

RegisterCode::~RegisterCode() = default;

std::shared_ptr<QXqo_Content>& PendingDump() {
  thread_local std::shared_ptr<QXqo_Content> pending;
  return pending;
}

namespace {

// Registers come from a per-thread stack of chunks that never move, so a frame's registers stay put while it
// calls. The top is a plain thread-local (no guard on access); the chunks are owned apart, touched only to grow.
constexpr size_t kChunk = 1 << 15;

struct RegisterChunks {
  std::vector<std::unique_ptr<Register[]>> chunks;
  std::vector<size_t> sizes;
};
thread_local RegisterChunks registerChunks;

}  // namespace

constinit thread_local RegisterTop registerTop{};

void GrowRegisters(RegisterTop& top, size_t n) {
  RegisterChunks& owned = registerChunks;
  size_t next = top.top ? top.chunk + 1 : 0;
  while (next < owned.chunks.size() && owned.sizes[next] < n) ++next;
  if (next >= owned.chunks.size()) {
    size_t size = std::max<size_t>(n, kChunk);
    owned.chunks.push_back(std::make_unique<Register[]>(size));
    owned.sizes.push_back(size);
    next = owned.chunks.size() - 1;
  }
  top.chunk = next;
  top.top = owned.chunks[next].get();
  top.limit = top.top + owned.sizes[next];
}

void RecordFailure(RegisterFrame& f) noexcept {
  try {
    if (f.sharedContext) {
      f.helper = f.Helper().CloneTakingStacks();
      f.sharedContext = false;
    }
    const RegisterCode& code = *f.code;
    std::shared_ptr<QXqo_Content> dump = f.helper ? f.helper : QXqo_Content::Make(f.environment, true);
    dump->CallType = f.callType;
    dump->CallThis = core::Ref<SInstance>(f.self);
    dump->set_function(code.name);
    // The variables in definition order, as the tree's: the records the context held before (a lambda's captured
    // ones), then this body's, those it defined in the context among its registers' locals.
    const size_t held = dump->values().size();
    std::vector<uint64_t> rank;
    for (uint32_t i = 0; i < code.registerCount; ++i) {
      if (code.localNames[i].empty() || (i >= code.paramCount && !Present(f.registers[i]))) continue;
      if (dump->FindLocal(code.localNames[i])) continue;
      TypeHandle type = code.localTypes[i] == handles::Var() ? f.registers[i].type : code.localTypes[i];
      dump->DefineAndSet(code.localNames[i], type, f.registers[i].value);
      rank.push_back((uint64_t{i} + 1) << 1 | 1);
    }
    if (!code.contextDefinitions.empty() && held > 0 && !rank.empty()) {
      // The context's last variables that match this body's definitions, latest first, are its own.
      rank.insert(rank.begin(), held, 0);
      size_t next = code.contextDefinitions.size();
      for (size_t v = held; v-- > 0 && next > 0;) {
        size_t d = next;
        while (d-- > 0 && !SameName(code.contextDefinitions[d].name, dump->values()[v].name)) {
        }
        if (d == SIZE_MAX) break;
        rank[v] = (uint64_t{code.contextDefinitions[d].registersBefore} + 1) << 1;
        next = d;
      }
      std::vector<size_t> order(rank.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = i;
      std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return rank[x] < rank[y]; });
      dump->ReorderValues(order);
    }
    // The tree's stack: the nodes around the failing instruction, then what its tree nodes left.
    std::vector<const IQXqo_Expression*> nodes;
    if (f.failedAt) {
      const size_t at = static_cast<size_t>(f.failedAt - code.code.data());
      for (uint32_t i = code.pathOf[at]; i != UINT32_MAX; i = code.paths[i].parent) {
        const IQXqo_Expression* node = code.paths[i].node;
        // Inside a try's clause, the nodes its failure abandoned lie between the clause's and the try's own.
        for (size_t t = 0; t < code.tries.size() && t < f.abandoned.size(); ++t) {
          if (code.tries[t].node != node || at < code.tries[t].handler || !f.abandoned[t]) continue;
          const size_t from = static_cast<size_t>(f.abandoned[t] - code.code.data());
          for (uint32_t j = code.pathOf[from]; j != UINT32_MAX && code.paths[j].node != node; j = code.paths[j].parent)
            nodes.push_back(code.paths[j].node);
        }
        nodes.push_back(node);
      }
    }
    std::reverse(nodes.begin(), nodes.end());
    std::vector<const IQXqo_Expression*> left = dump->stackExpr();
    if (!nodes.empty() && !left.empty() && nodes.back() == left.front()) nodes.pop_back();
    dump->Restore(dump->Record(), nullptr);
    for (const IQXqo_Expression* node : nodes) dump->InStack(node);
    for (const IQXqo_Expression* node : left) dump->InStack(node);
    std::shared_ptr<QXqo_Content>& pending = PendingDump();
    if (pending && pending != dump && (dump->stackContent().empty() || dump->stackContent().back() != pending))
      dump->InStack(pending);
    pending = dump;
  } catch (...) {
  }
}

namespace {

[[noreturn]] void NoOperand(const Instruction& ins) {
  FailNull("an operand of " + ins.node->ToString() + " has no value");
}

[[gnu::always_inline]] inline bool IsInt(const Register& r, TypeHandle intType) {
  return r.type == intType && r.value.IsInt32();
}
bool IsInt(const Register& r) {
  return IsInt(r, handles::Int());
}

// Replaces a payload in place: the inline destructor and constructor instead of the copy-and-swap assignment.
[[gnu::always_inline]] inline void PutInt(core::Value& place, int32_t value) {
  place.~Value();
  new (&place) core::Value(value);
}
// The same for a register proven never to hold a cell: nothing to release first.
[[gnu::always_inline]] inline void PutPlainInt(core::Value& place, int32_t value) {
  new (&place) core::Value(value);
}
[[gnu::always_inline]] inline void Put(core::Value& place, const core::Value& value) {
  if (&place == &value) return;
  if (!place.HoldsCell() && !value.HoldsCell()) [[likely]] {
    // Neither holds a counted cell: its bits are the whole value (the loop is too large for the copy to inline).
    __builtin_memcpy(static_cast<void*>(&place), static_cast<const void*>(&value), sizeof(core::Value));
    return;
  }
  place.~Value();
  new (&place) core::Value(value);
}
// The same for null: only a cell is released, the payload written without a null made first.
[[gnu::always_inline]] inline void PutNull(core::Value& place) {
  if (place.HoldsCell()) [[unlikely]]
    place.~Value();
  new (&place) core::Value();
}
[[gnu::always_inline]] inline void Copy(Register& to, const Register& from) {
  to.type = from.type;
  Put(to.value, from.value);
}
// Copy between registers of different frames (a result into its caller's register), which are never the same.
[[gnu::always_inline]] inline void CopyApart(Register& to, const Register& from) {
  to.type = from.type;
  if (!to.value.HoldsCell() && !from.value.HoldsCell()) [[likely]] {
    __builtin_memcpy(static_cast<void*>(&to.value), static_cast<const void*>(&from.value), sizeof(core::Value));
    return;
  }
  to.value.~Value();
  new (&to.value) core::Value(from.value);
}

TypeHandle DoubleType() {
  static const TypeHandle type = QXType::Of(types::Double());
  return type;
}

// The general arithmetic rule after the int case: the left type's contract.
[[gnu::noinline]] void Arithmetic(RegisterFrame& f, const Instruction& ins, const Register& left, const Register& right,
                                  Register& out) {
  if (!Present(left) || !Present(right)) NoOperand(ins);
  if (int32_t r;
      IsInt(left) && IsInt(right) && IntArithmetic(ins.sub, left.value.AsInt32(), right.value.AsInt32(), r)) {
    out.type = handles::Int();
    out.value = core::Value(r);
    return;
  }
  // A string and a string or an int joined, as the string type's + joins them, without finding its type.
  if (static const TypeHandle stringType = handles::String();
      ins.sub == '+' && left.type == stringType && left.value.IsString() &&
      ((right.type == stringType && right.value.IsString()) || IsInt(right))) {
    const std::string& head = left.value.AsString();
    char digits[16];
    std::string_view tail;
    if (right.value.IsString()) {
      tail = right.value.AsString();
    } else {
      auto written = std::to_chars(digits, digits + sizeof digits, right.value.AsInt32());
      tail = std::string_view(digits, static_cast<size_t>(written.ptr - digits));
    }
    std::string text;
    text.reserve(head.size() + tail.size());
    text.append(head).append(tail);
    out.type = stringType;
    out.value = core::Value(std::move(text));
    return;
  }
  if (double r;
      NumericTypeUtils::ExactDoubleArithmetic(NumericTypeUtils::IndexOf(left.type), left.value,
                                              NumericTypeUtils::IndexOf(right.type), right.value, ins.sub, r)) {
    out.type = DoubleType();
    out.value = core::Value(r);
    return;
  }
  TypeHandle type = nullptr;
  core::Value value = f.environment->GetType(left.type)->Math2Value(f.Helper(), ins.sub, left.value,
                                                                    ScriptValue(right.type, right.value), type);
  out.type = type;
  out.value = std::move(value);
}

[[gnu::noinline]] core::Value Comparison(RegisterFrame& f, const Instruction& ins, const Register& left,
                                         const Register& right) {
  if (!Present(left) || !Present(right)) NoOperand(ins);
  auto code = static_cast<logictoken>(ins.sub);
  if (IsInt(left) && IsInt(right)) return core::Value(IntCompare(code, left.value.AsInt32(), right.value.AsInt32()));
  // Two strings (the string type's equality, without finding its type).
  if (static const TypeHandle stringType = handles::String();
      left.type == stringType && right.type == stringType && left.value.IsString() && right.value.IsString() &&
      (code == logictoken::equal || code == logictoken::not_equal)) {
    const bool same = left.value.AsString() == right.value.AsString();
    return core::Value(code == logictoken::equal ? same : !same);
  }
  return CompareRecords(f.Helper(), code, ScriptValue(left.type, left.value), ScriptValue(right.type, right.value));
}

bool ConditionOf(const core::Value& value, bool present) {
  if (!present || value.IsNull()) FailNull("condition has no value");
  if (!value.IsBool()) FailCast("condition is not a bool");
  return value.AsBool();
}

// A typed local's store: a value of another type converted as the tree's assignment converts it. A `var` local
// takes the type of its first value that is not null.
// The classes whose objects were last found to fit a variable's class or interface type, on this thread: a loop
// stores objects of a few classes into the same variables again and again, and a script object that fits is
// stored as it is (a class's bases stay as they are for its generation).
struct KnownFit {
  const SType* type = nullptr;
  uint32_t generation = 0;
  TypeHandle declared = nullptr;
};
constexpr size_t kKnownFits = 4;
constinit thread_local KnownFit knownFits[kKnownFits]{};
constinit thread_local size_t nextKnownFit = 0;

// Whether a script object of a class seen before fits a variable's class or interface type as it is.
[[gnu::always_inline]] inline bool KnownToFit(const core::Value& value, TypeHandle declared) {
  const SInstance* instance = InstanceOf(value);
  if (!instance) return false;
  const SType* type = instance->type();
  for (const KnownFit& known : knownFits)
    if (known.generation == type->generation && known.declared == declared) return true;
  return false;
}

// `value` converted into `place`, a variable of type `declared`, as ConvertForVariable converts it.
void ConvertIntoLocal(RegisterFrame& f, core::Value& place, const core::Value& value, TypeHandle from,
                      TypeHandle declared) {
  if (KnownToFit(value, declared)) {
    Put(place, value);
    return;
  }
  core::Value converted = ConvertForVariable(f.Helper(), value, from, declared);
  if (SInstance* instance = InstanceOf(value)) {
    const SType* type = instance->type();
    knownFits[nextKnownFit++ % kKnownFits] = {type, type->generation, declared};  // a script object fits as itself
  }
  place = std::move(converted);
}

void StoreLocal(RegisterFrame& f, Register& local, const Register& value) {
  if (local.type == handles::Var()) [[unlikely]] {
    local.value = value.value;
    if (!value.value.IsNull()) local.type = value.type ? value.type : QXType::Of(types::RuntimeTypeOf(value.value));
    return;
  }
  if (local.type != value.type) {
    ConvertIntoLocal(f, local.value, value.value, value.type, local.type);
  } else {
    Put(local.value, value.value);
  }
}

// `T x = v`: the local is defined once its value converted (a value that does not fit leaves it undefined).
void DefineLocal(RegisterFrame& f, Register& local, TypeHandle declared, const Register& value) {
  if (declared == value.type || declared == handles::Var()) {
    Put(local.value, value.value);
  } else {
    ConvertIntoLocal(f, local.value, value.value, value.type, declared);
  }
  local.type = declared;
}

// `var x = v`: the type of the definition's first value, the value converted to it on later runs.
[[gnu::noinline]] void DefineVar(RegisterFrame& f, const Instruction& ins, Register& local, const Register& value) {
  std::atomic<TypeHandle>& site = f.code->varTypes[ins.c];
  TypeHandle type = site.load(std::memory_order_relaxed);
  if (type == handles::Var() && value.type) {
    type = value.type;
    site.store(type, std::memory_order_relaxed);
  }
  local.type = type;
  if (type == handles::Var() || type == value.type)
    local.value = value.value;
  else
    local.value = ConvertForVariable(f.Helper(), value.value, value.type, type);
}

[[gnu::noinline]] void Step(RegisterFrame& f, const Instruction& ins, Register& local, Register* before) {
  if (before) {
    before->type = local.type;
    before->value = local.value;
  }
  if (int32_t r; IsInt(local) && IntArithmetic(ins.sub, local.value.AsInt32(), 1, r)) {
    local.value = core::Value(r);
    return;
  }
  TypeHandle stepType = nullptr;
  const ScriptValue& one = *QXqo_Content::One();
  core::Value stepped = f.environment->GetType(local.type)->Math2Value(f.Helper(), ins.sub, local.value, one, stepType);
  local.value = ConvertForStore(f.Helper(), stepped, stepType, local.type);
}

[[gnu::noinline]] void Compound(RegisterFrame& f, const Instruction& ins, Register& local, const Register& value) {
  if (!Present(value)) NoOperand(ins);
  if (int32_t r;
      IsInt(local) && IsInt(value) && IntArithmetic(ins.sub, local.value.AsInt32(), value.value.AsInt32(), r)) {
    local.value = core::Value(r);
    return;
  }
  // A double local with a double or int: its type's rule, whose result needs no conversion back.
  if (double r; local.type == DoubleType() &&
                NumericTypeUtils::ExactDoubleArithmetic(T_Double, local.value, NumericTypeUtils::IndexOf(value.type),
                                                        value.value, ins.sub, r)) {
    local.value = core::Value(r);
    return;
  }
  TypeHandle resultType = nullptr;
  core::Value result =
      f.environment->GetType(local.type)
          ->Math2Value(f.Helper(), ins.sub, local.value, ScriptValue(value.type, value.value), resultType);
  local.value = ConvertForStore(f.Helper(), result, resultType, local.type);
}

// One int step with IntArithmetic's results and refusals (false: the general rule decides).
[[gnu::always_inline]] inline bool AddInt(int32_t a, int32_t b, int32_t& r) {
  return !__builtin_add_overflow(a, b, &r);
}
[[gnu::always_inline]] inline bool SubInt(int32_t a, int32_t b, int32_t& r) {
  return !__builtin_sub_overflow(a, b, &r);
}
[[gnu::always_inline]] inline bool MulInt(int32_t a, int32_t b, int32_t& r) {
  return !__builtin_mul_overflow(a, b, &r);
}
[[gnu::always_inline]] inline bool DivInt(int32_t a, int32_t b, int32_t& r) {
  if (b == 0 || (b == -1 && a == INT32_MIN)) [[unlikely]]
    return false;
  r = a / b;
  return true;
}
[[gnu::always_inline]] inline bool ModInt(int32_t a, int32_t b, int32_t& r) {
  if (b == 0) [[unlikely]]
    return false;
  r = b == -1 ? 0 : a % b;
  return true;
}

void BoolOperand(const Instruction& ins, const Register& operand, Register& out) {
  if (!Present(operand)) NoOperand(ins);
  if (operand.value.IsNull()) FailNull("a bool operand of " + ins.node->ToString() + " has no value");
  if (!operand.value.IsBool()) FailCast("an operand of " + ins.node->ToString() + " is not a bool");
  bool b = operand.value.AsBool();
  out.type = handles::Bool();
  out.value = core::Value(b);
}

// The failure a `throw` raises, as the tree's throw node makes it.
ScriptError Thrown(const Register& value) {
  if (!Present(value)) return ScriptError(ErrorKind::NullReference, "the thrown expression has no value");
  if (auto* exception = value.value.ObjectAs<ExceptionObject>();
      exception && exception->nativeType()->IsOrDerivesFrom(types::Exception())) {
    ScriptError error(ErrorKind::Exception, exception->Message());
    error.set_payload(value.value);
    return error;
  }
  return ScriptError(ErrorKind::Exception, ScriptValue(value.type, value.value).ToString());
}

// The innermost open try takes `error`: where its clauses start.
const Instruction* Catch(RegisterFrame& f, ScriptError error) {
  const uint32_t index = f.tries[--f.tryCount];
  const RegisterTry& handler = f.code->tries[index];
  f.error.emplace(std::move(error));
  f.caughtAt = f.failedAt;
  if (f.abandoned.size() < f.code->tries.size()) f.abandoned.resize(f.code->tries.size());
  f.abandoned[index] = f.failedAt;
  return f.code->code.data() + handler.handler;
}

// The clause of try `index` that takes the failure being handled: its body, or null when none does. A callee's
// dump goes, as the tree's try drops the contexts of failed calls once it catches; the tree nodes still on the
// stack go too, the dump listing the abandoned ones (the locals of abandoned blocks stay until the clause ends, as
// the tree's variables do).
const Instruction* Clause(RegisterFrame& f, uint32_t index) {
  const RegisterTry& handler = f.code->tries[index];
  ScriptError& error = *f.error;
  const NativeType* errorClass = error.ErrorClass();
  for (const RegisterTry::Clause& clause : handler.clauses) {
    if (!clause.define) FailNull("a catch clause needs a variable definition");
    const NativeType* caught = clause.define->value_type ? clause.define->value_type->type() : nullptr;
    if (!caught) FailArgument("only native exception classes can be caught");
    if (errorClass->IsOrDerivesFrom(caught)) {
      // The tree nodes the failure left go; the class context's scopes stay until the try ends.
      if (f.helper) f.helper->Restore(f.code->contextScopes ? f.helper->Record() : 0, nullptr);
      PendingDump().reset();
      if (clause.redefined)
        Fail(clause.define->value_type->ToString() + ":" + clause.define->value_name + "已经定义过");
      if (f.code->contextScopes) f.Helper().DepthAdd();
      if (clause.captured) {
        f.Helper().DefineAndSet(clause.define->value_name, clause.define->value_type, error.Object());
      } else {
        Register& local = f.registers[clause.local];
        local.type = clause.define->value_type;
        local.value = error.Object();
      }
      return f.code->code.data() + clause.body;
    }
  }
  return nullptr;
}

// The frames of calls made in the loop, a stack per thread: each made as its depth is first reached and kept for
// later calls. The pointers are a plain thread-local (no guard on access); the frames are owned apart.
struct FrameStack {
  RegisterFrame** frames;
  uint32_t size;
  uint32_t depth;
};
constinit thread_local FrameStack frameStack{};
struct OwnedFrames {
  std::vector<std::unique_ptr<RegisterFrame>> frames;
  std::vector<RegisterFrame*> pointers;
};
thread_local OwnedFrames ownedFrames;
// Frames kept once the calls that made them returned.
constexpr uint32_t kKeptFrames = 8192;

[[gnu::noinline]] void GrowFrames(FrameStack& stack, const StopSignal& stop) {
  if (stack.size >= kMaxRegisterFrames) ScriptCallDepth::TooDeep(stop);
  OwnedFrames& owned = ownedFrames;
  owned.frames.push_back(std::make_unique<RegisterFrame>());
  owned.pointers.push_back(owned.frames.back().get());
  stack.frames = owned.pointers.data();
  stack.size = static_cast<uint32_t>(owned.pointers.size());
}

// The frames past the kept ones given back, once no call of the loop runs on this thread.
void TrimFrames() {
  OwnedFrames& owned = ownedFrames;
  owned.frames.resize(kKeptFrames);
  owned.pointers.resize(kKeptFrames);
  frameStack.frames = owned.pointers.data();
  frameStack.size = kKeptFrames;
}

// An argument of another type than its parameter's, converted as SType::Invoke converts it; a failure gives the
// callee's registers back before it goes on, as the caller's.
[[gnu::noinline]] void ConvertArgument(RegisterFrame& caller, RegisterFrame& callee, Register& place,
                                       const Register& argument, TypeHandle declared) {
  try {
    place.value = ConvertForVariable(caller.Helper(), argument.value, argument.type, declared);
  } catch (...) {
    ReleaseRegisters(callee.registers, callee.code->registerCount, callee.switched, callee.from);
    callee.switched = false;
    callee.slowEnd = false;
    throw;
  }
}

// The callee's frame of a call from `caller` at `call`, SType::Invoke's checks done and the arguments in its
// registers.
[[gnu::always_inline]] inline RegisterFrame* PushFrame(RegisterFrame& caller, const RegisterCode& code, SInstance* self,
                                                       const Register* arguments, const Instruction& call) {
  if (caller.stop->Requested()) [[unlikely]]
    FailStopped();
  FrameStack& stack = frameStack;
  if (stack.depth == stack.size) [[unlikely]]
    GrowFrames(stack, *caller.stop);
  RegisterFrame& f = *stack.frames[stack.depth];
  // The registers as TakeRegisters makes them, each parameter given its argument at once.
  RegisterTop& top = registerTop;
  // Compared in bytes: the count of registers left would take a division.
  const size_t bytes = code.registerBytes;
  if (reinterpret_cast<uintptr_t>(top.limit) - reinterpret_cast<uintptr_t>(top.top) < bytes) [[unlikely]] {
    f.from = top;
    f.switched = true;
    f.slowEnd = true;
    GrowRegisters(top, code.registerCount);
  }
  Register* const r = top.top;
  top.top = reinterpret_cast<Register*>(reinterpret_cast<char*>(r) + bytes);
  f.registers = r;
  f.code = &code;
  const TypeHandle* types = code.localTypes.data();
  const TypeHandle none = NoRecord();
  const Register* argument = arguments;
  for (Register *to = r, *end = r + code.paramCount; to != end; ++to, ++argument, ++types) {
    const TypeHandle declared = *types;
    to->type = declared ? declared : none;
    if (declared == argument->type) [[likely]] {
      // A fresh register is null: nothing to release.
      if (!argument->value.HoldsCell()) [[likely]] {
        __builtin_memcpy(static_cast<void*>(&to->value), static_cast<const void*>(&argument->value),
                         sizeof(core::Value));
      } else {
        new (&to->value) core::Value(argument->value);
        // An int or bool parameter holds a cell only when a foreach stored one unconverted into a variable of
        // its type: the frame then releases every register, as the analysis behind cellRegisters assumed
        // otherwise.
        if ((code.plainParameters >> ((to - r) & 63)) & 1) [[unlikely]] {
          f.releaseAll = true;
          f.slowEnd = true;
        }
      }
    } else if (Present(*argument) && !ArgumentNeedsConversion(argument->type, declared, argument->value)) {
      new (&to->value) core::Value(argument->value);
      to->type = ParameterType(declared, argument->type, argument->value);
    } else if (!Present(*argument)) {
      new (&to->value) core::Value();  // stays null
    } else {
      new (&to->value) core::Value();
      ConvertArgument(caller, f, *to, *argument, declared);
    }
  }
  if (code.localsFrom != code.localCount) {
    for (Register *at = r + code.localsFrom, *end = r + code.localCount; at != end; ++at) {
      at->type = none;
      new (&at->value) core::Value();
    }
  }
  ++stack.depth;
  f.callType = code.owner;
  f.self = self;
  f.environment = caller.environment;
  f.stop = caller.stop;
  f.caller = &caller;
  f.returnTo = &call;
  f.out = &caller.registers[call.a];
  return &f;
}

// The frame ended: its registers given back, the frame ready for the next call at its depth; gives its caller.
// Releases the cell registers of a frame whose end has nothing else to undo.
[[gnu::always_inline]] inline void ReleaseCells(Register* r, const RegisterCode& code) {
  for (const uint32_t i : code.cellRegisters) {
    if (!r[i].value.HoldsCell()) [[likely]]
      continue;
    r[i].value.~Value();
    new (&r[i].value) core::Value();
  }
}

// The end of a frame with more to undo (see RegisterFrame::slowEnd).
[[gnu::noinline]] void EndSlowly(RegisterFrame* f) {
  if (f->releaseAll) {
    ReleaseRegisters(f->registers, f->code->registerCount, f->switched, f->from);
  } else {
    ReleaseCells(f->registers, *f->code);
    RegisterTop& top = registerTop;
    if (f->switched && f->from.top)
      top = f->from;
    else
      top.top = f->registers;
  }
  if (f->constructs) {
    f->constructs = false;
    f->discarded.type = nullptr;
    f->discarded.value = core::Value();
  }
  f->releaseAll = false;
  f->switched = false;
  f->slowEnd = false;
  f->failedAt = f->caughtAt = nullptr;
  f->tryCount = 0;
  f->helper.reset();
  f->sharedContext = false;
  // What a delegate's frame holds is released only where it holds something (a plain delegate's frame holds
  // neither callable).
  if (f->delegate) {
    f->delegate = nullptr;
    f->cells = nullptr;
    if (f->delegateHold.HoldsCell()) f->delegateHold = core::Value();
    if (f->selfHold) f->selfHold = nullptr;
    f->combined = nullptr;
    if (f->combinedHold.HoldsCell()) f->combinedHold = core::Value();
  }
  if (f->error) [[unlikely]]
    f->error.reset();
  if (!f->abandoned.empty()) [[unlikely]]
    f->abandoned.clear();
}

// The frame ended: its registers given back, the frame ready for the next call at its depth; gives its caller.
[[gnu::always_inline]] inline RegisterFrame* PopFrame(RegisterFrame* f) {
  if (f->slowEnd) [[unlikely]] {
    EndSlowly(f);
  } else {
    ReleaseCells(f->registers, *f->code);
    registerTop.top = f->registers;
  }
  --frameStack.depth;
  return f->caller;
}

// PopFrame for a frame that has nothing more to undo than a plain delegate's run (EnterPlainDelegate).
[[gnu::always_inline]] inline RegisterFrame* PopPlainDelegate(RegisterFrame* f) {
  ReleaseCells(f->registers, *f->code);
  registerTop.top = f->registers;
  f->slowEnd = 0;
  f->delegate = nullptr;
  f->cells = nullptr;
  if (f->sharedContext) {
    if (f->helper) f->helper.reset();  // taken only where the run needed its lambda's context
    f->sharedContext = false;
  }
  --frameStack.depth;
  return f->caller;
}

// A call by name neither the site's cache nor a plain delegate pushes straight (another callable, a class function
// that needs more, a global function): the callee's frame pushed, or `f` when the call was made here, its result in
// place.
[[gnu::noinline]] RegisterFrame* CallOther(RegisterFrame* f, const Instruction& ins) {
  Register* const r = f->registers;
  Callee callee;
  if (!CallByName(*f, ins, r[ins.a], callee)) {
    if (ins.sub == 'p' && r[ins.a].value.HoldsCell()) [[unlikely]] {
      f->releaseAll = true;
      f->slowEnd = true;
    }
    return f;
  }
  RegisterFrame* next = PushFrame(*f, *callee.code, callee.self, r + ins.c, ins);
  if (callee.delegate) EnterDelegate(*next, callee);
  return next;
}

// A delegate's frame that ends quietly (DelegateEndsQuietly) popped, null handed back at `call`; the next part of
// combined delegates, if any, runs with the same arguments: its frame pushed (else null, the caller goes on).
[[gnu::noinline]] RegisterFrame* EndQuietly(RegisterFrame* f, const Instruction& call) {
  const CombinedDelegate* combined = f->combined;
  core::Value combinedHold = std::move(f->combinedHold);
  const uint32_t nextPart = f->nextPart;
  f->combined = nullptr;
  RegisterFrame* const caller = f->slowEnd == RegisterFrame::kPlainDelegateEnd ? PopPlainDelegate(f) : PopFrame(f);
  Register* const r = caller->registers;
  Register& result = r[call.a];
  result.type = nullptr;
  PutNull(result.value);
  if (!combined || nextPart >= combined->parts.size()) return nullptr;
  if (PlainDelegate part; FindPlainPart(*caller, call, *combined, nextPart, part)) {
    RegisterFrame* next = PushFrame(*caller, *part.code, nullptr, r + call.c, call);
    EnterPlainPart(*next, part, std::move(combinedHold), nextPart);
    return next;
  }
  if (Callee next; NextPartAfter(*caller, call, *combined, std::move(combinedHold), nextPart, next)) {
    RegisterFrame* frame = PushFrame(*caller, *next.code, next.self, r + call.c, call);
    EnterDelegate(*frame, next);
    return frame;
  }
  return nullptr;
}

[[gnu::noinline]] void ConvertReturned(RegisterFrame& f, TypeHandle declared, Register& result) {
  TypeHandle type;
  core::Value converted = SType::ConvertResult(f.Helper(), result.value, result.type, declared, type);
  result.type = type;
  result.value = std::move(converted);
}

// The failure being handled, in frame `f`: where its innermost try's clauses start, or null (its part of the
// dump recorded) when no try of the frame takes it. A stop request ends the whole run, whatever the clauses catch.
[[gnu::noinline]] const Instruction* Handle(RegisterFrame& f) {
  try {
    throw;
  } catch (ScriptError& error) {
    if (f.tryCount == 0 || error.kind() == ErrorKind::Stopped) {
      RecordFailure(f);
      return nullptr;
    }
    return Catch(f, std::move(error));
  } catch (const std::exception& e) {
    if (f.tryCount == 0) {
      RecordFailure(f);
      return nullptr;
    }
    // Any other failure reaches scripts as the base exception class.
    return Catch(f, ScriptError(ErrorKind::Exception, e.what()));
  } catch (...) {
    RecordFailure(f);
    return nullptr;
  }
}

// Whether the failure being handled is a script failure.
[[gnu::cold, gnu::noinline]] bool CurrentFailureIsScript() {
  try {
    throw;
  } catch (const ScriptError&) {
    return true;
  } catch (...) {
    return false;
  }
}

// Leaves the frames above `taker`, whose try takes a throw: each records its part of the dump, as unwinding does.
[[gnu::cold, gnu::noinline]] RegisterFrame* LeaveFramesFor(RegisterFrame* f, RegisterFrame* taker) {
  while (f != taker) {
    RecordFailure(*f);
    if (f->delegate) DelegateFailed(*f, true);
    const Instruction* at = f->returnTo;
    f = PopFrame(f);
    f->failedAt = at;
    f->slowEnd = true;
  }
  return f;
}

void Execute(RegisterFrame& entry, Register& out) {
  entry.out = &out;
  RegisterFrame* f = &entry;
  const RegisterCode* code = f->code;
  const Instruction* program = code->code.data();
  Register* r = f->registers;
  const TypeHandle intType = code->intType;
  const TypeHandle boolType = handles::Bool();
  const Instruction* ins = program;
  // The frame `f` runs now: a call pushes one and a return pops it.
#define QO_FRAME_LOADED()      \
  code = f->code;              \
  program = code->code.data(); \
  r = f->registers
  // Threaded dispatch: each operation jumps to the next one's code through this table (in the order of Op).
  static const void* const kOperations[] = {
      &&L_kStatement,    &&L_kConstant,       &&L_kMove,         &&L_kClear,         &&L_kLocalNull,
      &&L_kStore,        &&L_kDefine,         &&L_kArith,        &&L_kArithConst,    &&L_kAddI,
      &&L_kSubI,         &&L_kMulI,           &&L_kDivI,         &&L_kModI,          &&L_kAddK,
      &&L_kSubK,         &&L_kMulK,           &&L_kDivK,         &&L_kModK,          &&L_kCompare,
      &&L_kNot,          &&L_kNegate,         &&L_kStep,         &&L_kCompound,      &&L_kJump,
      &&L_kJumpIfFalse,  &&L_kJumpIfTrue,     &&L_kBoolOperand,  &&L_kCompareJump,   &&L_kCompareJumpK,
      &&L_kCall,         &&L_kTree,           &&L_kIndexGet,     &&L_kIndexSet,      &&L_kNewArray,
      &&L_kNeedReceiver, &&L_kMemberGet,      &&L_kMemberSet,    &&L_kMemberCall,    &&L_kNameGet,
      &&L_kNameStep,     &&L_kNameSet,        &&L_kNameCompound, &&L_kStaticCall,    &&L_kOutArgument,
      &&L_kOutBack,      &&L_kConvert,        &&L_kForEachStart, &&L_kForEachNext,   &&L_kNew,
      &&L_kTryEnter,     &&L_kTryLeave,       &&L_kCatch,        &&L_kThrow,         &&L_kReturn,
      &&L_kEnd,          &&L_kChoose,         &&L_kTypeCheck,    &&L_kStaticSet,     &&L_kStaticRead,
      &&L_kStaticStep,   &&L_kMemberRead,     &&L_kMemberStep,   &&L_kNeedOperand,   &&L_kPlaceCompound,
      &&L_kStoreTarget,  &&L_kStoreBack,      &&L_kArrayLength,  &&L_kScope,         &&L_kScopeRestore,
      &&L_kCapture,      &&L_kDefineCaptured, &&L_kRedefine,     &&L_kCompareJumpIf, &&L_kCompareJumpIfK,
      &&L_kAddII,        &&L_kSubII,          &&L_kMulII,        &&L_kDivII,         &&L_kModII,
      &&L_kAddKI,        &&L_kSubKI,          &&L_kMulKI,        &&L_kDivKI,         &&L_kModKI,
      &&L_kStepI,        &&L_kCompoundI,      &&L_kMoveI,        &&L_kStepJumpIfK,   &&L_kStepJumpIf,
      &&L_kIndexGetI,    &&L_kIndexSetI,      &&L_kReturnHeld};
  static_assert(sizeof(kOperations) / sizeof(kOperations[0]) == static_cast<size_t>(Op::kReturnHeld) + 1);
  for (;;) {
    try {
      for (;; ++ins) {
        goto* kOperations[static_cast<uint8_t>(ins->op)];
        switch (ins->op) {
          case Op::kStatement:
          L_kStatement:
            if (f->stop->Requested()) [[unlikely]]
              FailStopped();
            break;
          case Op::kConstant:
          L_kConstant:
            Copy(r[ins->a], code->constants[ins->b]);
            break;
          case Op::kMove:
          L_kMove:
            Copy(r[ins->a], r[ins->b]);
            break;
          case Op::kClear:
          L_kClear:
            r[ins->a].type = NoRecord();
            PutNull(r[ins->a].value);
            break;
          case Op::kLocalNull:
          L_kLocalNull:
            PutNull(r[ins->a].value);
            r[ins->a].type = ins->sub == 0 ? NoRecord() : ins->sub == 1 ? handles::Var() : code->localTypes[ins->a];
            break;
          case Op::kStore:
          L_kStore : {
            const Register& value = r[ins->b];
            if (!Present(value)) NoOperand(*ins);
            Register& local = r[ins->a];
            if (local.type == intType && value.type == intType && value.value.IsInt32()) [[likely]] {
              PutInt(local.value, value.value.AsInt32());
            } else {
              StoreLocal(*f, local, value);
            }
            break;
          }
          case Op::kDefine:
          L_kDefine : {
            const Register& value = r[ins->b];
            if (value.type == intType && value.value.IsInt32() && code->localTypes[ins->a] == intType) [[likely]] {
              // An int local defined with an int.
              r[ins->a].type = intType;
              PutInt(r[ins->a].value, value.value.AsInt32());
              break;
            }
            if (!Present(value)) {
              auto* define = static_cast<const QXqo_Expression_Define*>(ins->node);
              FailNull("the initial value of " + define->value_name + " has no value");
            }
            if (ins->sub == 'v') {
              DefineVar(*f, *ins, r[ins->a], value);
            } else {
              DefineLocal(*f, r[ins->a], code->localTypes[ins->a], value);
            }
            break;
          }
          case Op::kArith:
          L_kArith:
          case Op::kArithConst:
          L_kArithConst:
            // Any operator: the general rule tries the int case first.
            Arithmetic(*f, *ins, r[ins->b], ins->op == Op::kArith ? r[ins->c] : code->constants[ins->c], r[ins->a]);
            break;
// An int form, on any registers (IS_INT tests the type and the payload, PUT releases what the result replaces) or
// on registers proven to hold only an int or null (the payload alone, written in place).
#define QO_INT_FORMS(NAME, K, OP_CHECK, IS_INT, PUT)                                                               \
  case Op::NAME:                                                                                                   \
    L_##NAME : {                                                                                                   \
      const Register& left = r[ins->b];                                                                            \
      const Register& right = r[ins->c];                                                                           \
      if (int32_t x; IS_INT(left) && IS_INT(right) && OP_CHECK(left.value.AsInt32(), right.value.AsInt32(), x))    \
          [[likely]] {                                                                                             \
        r[ins->a].type = intType;                                                                                  \
        PUT(r[ins->a].value, x);                                                                                   \
      } else {                                                                                                     \
        Arithmetic(*f, *ins, left, right, r[ins->a]);                                                              \
      }                                                                                                            \
      break;                                                                                                       \
    }                                                                                                              \
  case Op::K:                                                                                                      \
    L_##K : {                                                                                                      \
      const Register& left = r[ins->b];                                                                            \
      if (int32_t x; IS_INT(left) && OP_CHECK(left.value.AsInt32(), static_cast<int32_t>(ins->c), x)) [[likely]] { \
        r[ins->a].type = intType;                                                                                  \
        PUT(r[ins->a].value, x);                                                                                   \
      } else {                                                                                                     \
        Arithmetic(*f, *ins, left, code->constants[ins->count], r[ins->a]);                                        \
      }                                                                                                            \
      break;                                                                                                       \
    }
#define QO_TYPED_INT(reg) IsInt(reg, intType)
#define QO_PLAIN_INT(reg) (reg).value.IsInt32()
            QO_INT_FORMS(kAddI, kAddK, AddInt, QO_TYPED_INT, PutInt)
            QO_INT_FORMS(kSubI, kSubK, SubInt, QO_TYPED_INT, PutInt)
            QO_INT_FORMS(kMulI, kMulK, MulInt, QO_TYPED_INT, PutInt)
            QO_INT_FORMS(kDivI, kDivK, DivInt, QO_TYPED_INT, PutInt)
            QO_INT_FORMS(kModI, kModK, ModInt, QO_TYPED_INT, PutInt)
            QO_INT_FORMS(kAddII, kAddKI, AddInt, QO_PLAIN_INT, PutPlainInt)
            QO_INT_FORMS(kSubII, kSubKI, SubInt, QO_PLAIN_INT, PutPlainInt)
            QO_INT_FORMS(kMulII, kMulKI, MulInt, QO_PLAIN_INT, PutPlainInt)
            QO_INT_FORMS(kDivII, kDivKI, DivInt, QO_PLAIN_INT, PutPlainInt)
            QO_INT_FORMS(kModII, kModKI, ModInt, QO_PLAIN_INT, PutPlainInt)
#undef QO_PLAIN_INT
#undef QO_TYPED_INT
#undef QO_INT_FORMS
          case Op::kStepI:
          L_kStepI : {
            Register& local = r[ins->b];
            if (int32_t x; local.value.IsInt32() &&
                           (ins->sub == '+' ? !__builtin_add_overflow(local.value.AsInt32(), 1, &x)
                                            : !__builtin_sub_overflow(local.value.AsInt32(), 1, &x))) [[likely]] {
              if (ins->a != UINT32_MAX) {
                r[ins->a].type = intType;
                PutPlainInt(r[ins->a].value, local.value.AsInt32());
              }
              PutPlainInt(local.value, x);
            } else {
              Step(*f, *ins, local, ins->a != UINT32_MAX ? &r[ins->a] : nullptr);
            }
            break;
          }
          case Op::kStepJumpIfK:
          L_kStepJumpIfK:
          case Op::kStepJumpIf:
          L_kStepJumpIf : {
            Register& local = r[ins->b];
            const bool constant = ins->op == Op::kStepJumpIfK;
            const Register* right = constant ? nullptr : &r[ins->c];
            if (int32_t x; IsInt(local, intType) && (constant || IsInt(*right, intType)) &&
                           (ins->sub == '+' ? !__builtin_add_overflow(local.value.AsInt32(), 1, &x)
                                            : !__builtin_sub_overflow(local.value.AsInt32(), 1, &x))) [[likely]] {
              PutPlainInt(local.value, x);
              const int32_t bound = constant ? static_cast<int32_t>(ins->c) : right->value.AsInt32();
              if (IntCompare(static_cast<logictoken>(ins->count), x, bound))
                ins = program + ins->a - 1;
              else
                ++ins;
              break;
            }
            Step(*f, *ins, local, nullptr);
            break;
          }
          case Op::kCompoundI:
          L_kCompoundI : {
            Register& local = r[ins->a];
            const Register& value = r[ins->b];
            if (int32_t x; local.value.IsInt32() && value.value.IsInt32() &&
                           IntArithmetic(ins->sub, local.value.AsInt32(), value.value.AsInt32(), x)) [[likely]] {
              PutPlainInt(local.value, x);
            } else {
              Compound(*f, *ins, local, value);
            }
            break;
          }
          case Op::kMoveI:
          L_kMoveI : {
            // Neither register holds a cell: the record is copied as it is.
            r[ins->a].type = r[ins->b].type;
            std::memcpy(static_cast<void*>(&r[ins->a].value), &r[ins->b].value, sizeof(core::Value));
            break;
          }
          case Op::kCompareJumpK:
          L_kCompareJumpK : {
            const Register& left = r[ins->b];
            bool holds;
            if (IsInt(left, intType)) [[likely]] {
              holds = IntCompare(static_cast<logictoken>(ins->sub), left.value.AsInt32(), static_cast<int32_t>(ins->c));
            } else {
              holds = ConditionOf(Comparison(*f, *ins, left, code->constants[ins->count]), true);
            }
            if (!holds) ins = program + ins->a - 1;
            break;
          }
          case Op::kCompareJumpIfK:
          L_kCompareJumpIfK : {
            const Register& left = r[ins->b];
            bool holds;
            if (IsInt(left, intType)) [[likely]] {
              holds = IntCompare(static_cast<logictoken>(ins->sub), left.value.AsInt32(), static_cast<int32_t>(ins->c));
            } else {
              holds = ConditionOf(Comparison(*f, *ins, left, code->constants[ins->count]), true);
            }
            if (holds) ins = program + ins->a - 1;
            break;
          }
          case Op::kCompareJumpIf:
          L_kCompareJumpIf : {
            const Register& left = r[ins->b];
            const Register& right = r[ins->c];
            bool holds;
            if (IsInt(left, intType) && IsInt(right, intType)) [[likely]] {
              holds = IntCompare(static_cast<logictoken>(ins->sub), left.value.AsInt32(), right.value.AsInt32());
            } else {
              holds = ConditionOf(Comparison(*f, *ins, left, right), true);
            }
            if (holds) ins = program + ins->a - 1;
            break;
          }
          case Op::kCompare:
          L_kCompare : {
            const Register& left = r[ins->b];
            const Register& right = r[ins->c];
            Register& result = r[ins->a];
            if (IsInt(left, intType) && IsInt(right, intType)) [[likely]] {
              const bool holds =
                  IntCompare(static_cast<logictoken>(ins->sub), left.value.AsInt32(), right.value.AsInt32());
              result.type = boolType;
              Put(result.value, core::Value(holds));
              break;
            }
            core::Value b = Comparison(*f, *ins, left, right);
            result.type = boolType;
            result.value = std::move(b);
            break;
          }
          case Op::kCompareJump:
          L_kCompareJump : {
            const Register& left = r[ins->b];
            const Register& right = r[ins->c];
            bool holds;
            if (IsInt(left, intType) && IsInt(right, intType)) [[likely]] {
              holds = IntCompare(static_cast<logictoken>(ins->sub), left.value.AsInt32(), right.value.AsInt32());
            } else {
              holds = ConditionOf(Comparison(*f, *ins, left, right), true);
            }
            if (!holds) ins = program + ins->a - 1;
            break;
          }
          case Op::kNot:
          L_kNot : {
            const Register& operand = r[ins->b];
            if (!Present(operand)) NoOperand(*ins);
            if (operand.value.IsNull()) FailNull("the operand of ! has no value");
            if (!operand.value.IsBool()) FailCast("the operand of ! is not a bool");
            bool b = !operand.value.AsBool();
            r[ins->a].type = operand.type;
            r[ins->a].value = core::Value(b);
            break;
          }
          case Op::kNegate:
          L_kNegate : {
            const Register& operand = r[ins->b];
            if (!Present(operand)) NoOperand(*ins);
            TypeHandle type = nullptr;
            core::Value value = f->environment->GetType(operand.type)
                                    ->Math2Value(f->Helper(), '*', operand.value, *QXqo_Content::OneMinus(), type);
            r[ins->a].type = type;
            r[ins->a].value = std::move(value);
            break;
          }
          case Op::kStep:
          L_kStep : {
            Register& local = r[ins->b];
            Register* before = ins->a != UINT32_MAX ? &r[ins->a] : nullptr;
            if (int32_t x; IsInt(local, intType) &&
                           (ins->sub == '+' ? !__builtin_add_overflow(local.value.AsInt32(), 1, &x)
                                            : !__builtin_sub_overflow(local.value.AsInt32(), 1, &x))) [[likely]] {
              if (before) {
                before->type = intType;
                PutInt(before->value, local.value.AsInt32());
              }
              PutInt(local.value, x);
            } else {
              Step(*f, *ins, local, before);
            }
            break;
          }
          case Op::kCompound:
          L_kCompound : {
            Register& local = r[ins->a];
            const Register& value = r[ins->b];
            if (int32_t x; IsInt(local, intType) && IsInt(value, intType) &&
                           IntArithmetic(ins->sub, local.value.AsInt32(), value.value.AsInt32(), x)) [[likely]] {
              PutInt(local.value, x);
            } else {
              Compound(*f, *ins, local, value);
            }
            break;
          }
          case Op::kJump:
          L_kJump:
            ins = program + ins->a - 1;
            break;
          case Op::kJumpIfFalse:
          L_kJumpIfFalse : {
            const Register& condition = r[ins->b];
            const bool holds = condition.value.IsBool() && Present(condition)
                                   ? condition.value.AsBool()
                                   : ConditionOf(condition.value, Present(condition));
            if (!holds) ins = program + ins->a - 1;
            break;
          }
          case Op::kJumpIfTrue:
          L_kJumpIfTrue : {
            const Register& condition = r[ins->b];
            const bool holds = condition.value.IsBool() && Present(condition)
                                   ? condition.value.AsBool()
                                   : ConditionOf(condition.value, Present(condition));
            if (holds) ins = program + ins->a - 1;
            break;
          }
          case Op::kBoolOperand:
          L_kBoolOperand : {
            const Register& operand = r[ins->b];
            if (operand.value.IsBool() && Present(operand)) [[likely]] {
              const bool b = operand.value.AsBool();
              r[ins->a].type = boolType;
              Put(r[ins->a].value, core::Value(b));
              break;
            }
            BoolOperand(*ins, operand, r[ins->a]);
            break;
          }
          case Op::kCall:
          L_kCall : {
            // A call of a function of the frame's class with register code: its frame pushed, as the cache says.
            SType* type = f->callType;
            RegisterCall& call = *code->calls[ins->b];
            const RegisterCall::Target* target = type ? call.Current(type) : nullptr;
            if (!target && type) [[unlikely]]
              target = call.Found(type);
            if (target && target->direct.load(std::memory_order_relaxed)) [[likely]] {
              f = PushFrame(*f, *target->code, target->isStatic ? nullptr : f->self, r + ins->c, *ins);
            } else if (PlainDelegate plain; !(target && target->function) && FindPlainDelegate(*f, *ins, plain)) {
              f = PushFrame(*f, *plain.code, nullptr, r + ins->c, *ins);
              EnterPlainDelegate(*f, plain);
            } else {
              RegisterFrame* callee = CallOther(f, *ins);
              if (callee == f) break;
              f = callee;
            }
            QO_FRAME_LOADED();
            ins = program + code->callEntry - 1;
            break;
          }
          case Op::kTree:
          L_kTree:
            if (ins->sub == 'l') {
              TreeLambda(*f, *ins, r[ins->a]);
              break;
            }
            SetRecord(r[ins->a], const_cast<IQXqo_Expression*>(ins->node)->ComputeValue(f->Helper()));
            break;
          case Op::kIndexGet:
          L_kIndexGet : {
            // A list or array element in range, read in place.
            const Register& target = r[ins->b];
            const Register& key = r[ins->c];
            Register& out = r[ins->a];
            if (target.value.IsList() && Present(target) && key.type == intType && key.value.IsInt32() &&
                &out != &target) [[likely]] {
              const ElementType& element = ElementOf(target.type);
              core::ValueList& items = target.value.AsList();
              if (const auto i = static_cast<uint32_t>(key.value.AsInt32()); element.element && i < items.size()) {
                out.type = element.handle;
                Put(out.value, items[i]);
                break;
              }
            } else if (target.value.IsMap() && Present(target) && Present(key) && &out != &target) {
              // An entry of a dictionary by a key of its own key type, read in place.
              if (const core::Value* found = DictionaryEntry(target, key, intType)) [[likely]] {
                out.type = lastDictionary.valueHandle;
                Put(out.value, *found);
                break;
              }
            }
            IndexGet(*f, *ins, target, key, out);
            break;
          }
          case Op::kIndexSet:
          L_kIndexSet : {
            // An int into an int list or array in range, stored in place.
            const Register& target = r[ins->b];
            const Register& key = r[ins->c];
            const Register& value = r[ins->a];
            if (target.value.IsList() && Present(target) && key.type == intType && key.value.IsInt32() &&
                Present(value) && value.value.IsInt32()) [[likely]] {
              const ElementType& element = ElementOf(target.type);
              core::ValueList& items = target.value.AsList();
              if (const auto i = static_cast<uint32_t>(key.value.AsInt32()); element.intElement && i < items.size()) {
                PutInt(items[i], value.value.AsInt32());
                break;
              }
            } else if (target.value.IsMap() && Present(target) && Present(key) && Present(value) &&
                       value.value.IsInt32()) {
              // An int into a dictionary of int values by a key of its own key type, stored in place.
              if (StoreIntEntry(target, key, value.value.AsInt32(), intType)) [[likely]]
                break;
            }
            IndexSet(*f, *ins, target, key, value);
            break;
          }
          case Op::kIndexGetI:
          L_kIndexGetI : {
            const Register& target = r[ins->b];
            const Register& key = r[ins->c];
            if (target.value.IsList() && key.value.IsInt32()) [[likely]] {
              const core::ValueList& items = target.value.AsList();
              if (const auto i = static_cast<uint32_t>(key.value.AsInt32()); i < items.size() && items[i].IsInt32()) {
                Register& out = r[ins->a];
                out.type = intType;
                PutInt(out.value, items[i].AsInt32());
                break;
              }
            }
            IndexGet(*f, *ins, target, key, r[ins->a]);
            // The builder took the element for an int: one that holds a cell (native code may fill a list with
            // anything) is released with every register as the frame ends.
            if (r[ins->a].value.HoldsCell()) [[unlikely]] {
              f->releaseAll = true;
              f->slowEnd = true;
            }
            break;
          }
          case Op::kIndexSetI:
          L_kIndexSetI : {
            const Register& target = r[ins->b];
            const Register& key = r[ins->c];
            const Register& value = r[ins->a];
            if (target.value.IsList() && key.value.IsInt32() && value.value.IsInt32()) [[likely]] {
              core::ValueList& items = target.value.AsList();
              if (const auto i = static_cast<uint32_t>(key.value.AsInt32()); i < items.size()) {
                PutInt(items[i], value.value.AsInt32());
                break;
              }
            }
            IndexSet(*f, *ins, target, key, value);
            break;
          }
          case Op::kNewArray:
          L_kNewArray:
            NewArray(*f, *ins, ins->b != UINT32_MAX ? &r[ins->b] : nullptr, r + ins->c, r[ins->a]);
            break;
          case Op::kArrayLength:
          L_kArrayLength:
            ArrayLength(*ins, ins->b != UINT32_MAX ? &r[ins->b] : nullptr);
            break;
          case Op::kChoose:
          L_kChoose : {
            const Register& condition = r[ins->b];
            if (!Present(condition) || condition.type != handles::Bool()) Fail("三元表达式要求条件为bool型");
            if (!condition.value.IsBool()) FailNull("the condition of ?: has no value");
            if (!condition.value.AsBool()) ins = program + ins->a - 1;
            break;
          }
          case Op::kTypeCheck:
          L_kTypeCheck:
            TypeCheck(*f, *ins, r[ins->b], r[ins->a]);
            break;
          case Op::kStaticSet:
          L_kStaticSet:
            StaticSet(*f, *ins, r[ins->b]);
            break;
          case Op::kStaticRead:
          L_kStaticRead:
            StaticRead(*f, *ins, r[ins->a]);
            break;
          case Op::kStaticStep:
          L_kStaticStep:
            StaticStep(*f, *ins, r[ins->b], r[ins->c], ins->a != UINT32_MAX ? &r[ins->a] : nullptr);
            break;
          case Op::kMemberRead:
          L_kMemberRead:
            MemberRead(*f, *ins, r[ins->b], r[ins->a]);
            break;
          case Op::kMemberStep:
          L_kMemberStep:
            MemberStep(*f, *ins, r[ins->b], r[ins->c], r[ins->c + 1], ins->a != UINT32_MAX ? &r[ins->a] : nullptr);
            break;
          case Op::kNeedOperand:
          L_kNeedOperand:
            if (!Present(r[ins->b])) [[unlikely]]
              NeedOperand(*ins, r[ins->b]);
            break;
          case Op::kPlaceCompound:
          L_kPlaceCompound:
            PlaceCompound(*f, *ins, r[ins->b], r[ins->c], r[ins->a]);
            break;
          case Op::kStoreTarget:
          L_kStoreTarget:
            StoreTarget(*ins, r[ins->b]);
            break;
          case Op::kStoreBack:
          L_kStoreBack:
            StoreBack(*f, *ins, r[ins->a], r[ins->b], r[ins->c]);
            break;
          case Op::kScope:
          L_kScope:
            if (ins->sub)
              f->Helper().DepthAdd();
            else
              f->Helper().DepthRemove();
            break;
          case Op::kScopeRestore:
          L_kScopeRestore : {
            QXqo_Content& helper = f->Helper();
            while (helper.Record() > f->scopesAtTry[ins->a]) helper.DepthRemove();
            break;
          }
          case Op::kCapture:
          L_kCapture:
            Capture(*f, *ins, r[ins->a]);
            break;
          case Op::kDefineCaptured:
          L_kDefineCaptured:
            DefineCaptured(*f, *ins, ins->b != UINT32_MAX ? &r[ins->b] : nullptr);
            break;
          case Op::kRedefine:
          L_kRedefine:
            Redefine(*f, *ins, ins->b != UINT32_MAX ? &r[ins->b] : nullptr);
            break;
          case Op::kNeedReceiver:
          L_kNeedReceiver:
            if (!Present(r[ins->b])) [[unlikely]]
              NeedReceiver(*ins, r[ins->b]);
            break;
          case Op::kMemberGet:
          L_kMemberGet : {
            // An instance member of a script object, read in place by the slot its site found for the class.
            const Register& receiver = r[ins->b];
            Register& out = r[ins->a];
            // (Only a record of a script class's type can hold one.)
            if (SInstance* instance = receiver.type && receiver.type->stype() && &out != &receiver
                                          ? InstanceOf(receiver.value)
                                          : nullptr) {
              SType* type = instance->type();
              RegisterMember& site = *code->members[ins->c];
              // The site's last slot, for an object of the class generation it was found for that is current.
              if (const uint64_t hint = site.slotHint.load(std::memory_order_relaxed);
                  RegisterMember::HintGeneration(hint) == instance->generation &&
                  instance->generation == type->generation) [[likely]] {
                if (const size_t i = RegisterMember::HintIndex(hint); i < instance->slots.size()) [[likely]] {
                  if (const ScriptValue* slot = instance->slots[i].get()) [[likely]] {
                    out.type = slot->type;
                    Put(out.value, slot->value);
                    break;
                  }
                }
              }
              const RegisterMember::Found* found = site.Find(type);
              if (const auto i = static_cast<size_t>(found->index);
                  found->index >= 0 && instance->generation == type->generation && i < instance->slots.size()) {
                if (const ScriptValue* slot = instance->slots[i].get()) [[likely]] {
                  out.type = slot->type;
                  Put(out.value, slot->value);
                  break;
                }
              }
            } else if (receiver.value.IsList() && Present(receiver) && &out != &receiver &&
                       static_cast<const QXqo_Expression_MemberFind*>(ins->node)->getters.ListCount(receiver.type)) {
              // A list's Count, as its getter reads it.
              const auto n = static_cast<int32_t>(receiver.value.AsList().size());
              out.type = intType;
              PutInt(out.value, n);
              break;
            }
            MemberGet(*f, *ins, receiver, out);
            break;
          }
          case Op::kMemberSet:
          L_kMemberSet : {
            // An int into an int member of a script object, stored in place.
            const Register& receiver = r[ins->b];
            const Register& value = r[ins->a];
            if (SInstance* instance = receiver.type && receiver.type->stype() && Present(value) && value.value.IsInt32()
                                          ? InstanceOf(receiver.value)
                                          : nullptr) {
              SType* type = instance->type();
              RegisterMember& site = *code->members[ins->c];
              if (const uint64_t hint = site.slotHint.load(std::memory_order_relaxed);
                  RegisterMember::HintGeneration(hint) == instance->generation &&
                  instance->generation == type->generation && RegisterMember::HintInt(hint)) [[likely]] {
                if (const size_t i = RegisterMember::HintIndex(hint); i < instance->slots.size()) [[likely]] {
                  if (ScriptValue* slot = instance->slots[i].get(); slot && slot->type == intType) [[likely]] {
                    PutInt(slot->value, value.value.AsInt32());
                    break;
                  }
                }
              }
              const RegisterMember::Found* found = site.Find(type);
              if (const auto i = static_cast<size_t>(found->index); found->index >= 0 && found->intMember &&
                                                                    instance->generation == type->generation &&
                                                                    i < instance->slots.size()) {
                if (ScriptValue* slot = instance->slots[i].get(); slot && slot->type == intType) [[likely]] {
                  PutInt(slot->value, value.value.AsInt32());
                  break;
                }
              }
            }
            MemberSet(*f, *ins, receiver, value);
            break;
          }
          case Op::kMemberCall:
          L_kMemberCall : {
            SInstance* self = nullptr;
            const RegisterCall::Target* target = DirectMemberTarget(*f, *ins, self);
            if (target || (target = MemberCall(*f, *ins, r[ins->a], self))) {
              f = PushFrame(*f, *target->code, self, r + ins->c + 1, *ins);
              QO_FRAME_LOADED();
              ins = program + code->callEntry - 1;
            }
            break;
          }
          case Op::kNameGet:
          L_kNameGet:
            if (const ScriptValue* slot = NameSlot(*f, *code->members[ins->b])) [[likely]] {
              Register& out = r[ins->a];
              out.type = slot->type;
              Put(out.value, slot->value);
              break;
            }
            NameGet(*f, *ins, r[ins->a]);
            break;
          case Op::kNameStep:
          L_kNameStep : {
            // An int member of the frame's object (or captured variable) stepped in place.
            ScriptValue* slot = NameSlot(*f, *code->members[ins->b]);
            if (int32_t x; slot && slot->type == intType && slot->value.IsInt32() &&
                           (ins->sub == '+' ? !__builtin_add_overflow(slot->value.AsInt32(), 1, &x)
                                            : !__builtin_sub_overflow(slot->value.AsInt32(), 1, &x))) [[likely]] {
              if (ins->a != UINT32_MAX) {
                r[ins->a].type = intType;
                PutInt(r[ins->a].value, slot->value.AsInt32());
              }
              PutInt(slot->value, x);
              break;
            }
            NameStep(*f, *ins, ins->a != UINT32_MAX ? &r[ins->a] : nullptr);
            break;
          }
          case Op::kNameSet:
          L_kNameSet : {
            // The frame's own member (or static or captured variable) of the value's own type, stored in place.
            const Register& value = r[ins->a];
            ScriptValue* slot = NameSlot(*f, *code->members[ins->b]);
            if (slot && slot->type == value.type && Present(value)) [[likely]] {
              if (value.value.IsInt32()) {
                PutInt(slot->value, value.value.AsInt32());
              } else {
                slot->value = value.value;
                NoteStored(*slot);
              }
              break;
            }
            NameSet(*f, *ins, value);
            break;
          }
          case Op::kNameCompound:
          L_kNameCompound : {
            // An int member of the frame's object (or captured variable) with an int: computed in place.
            const Register& value = r[ins->a];
            ScriptValue* slot = NameSlot(*f, *code->members[ins->b]);
            if (int32_t x; slot && slot->type == intType && slot->value.IsInt32() && value.type == intType &&
                           value.value.IsInt32() &&
                           IntArithmetic(ins->sub, slot->value.AsInt32(), value.value.AsInt32(), x)) [[likely]] {
              PutInt(slot->value, x);
              break;
            }
            NameCompound(*f, *ins, value);
            break;
          }
          case Op::kStaticCall:
          L_kStaticCall:
            StaticCall(*f, *ins, r[ins->a]);
            break;
          case Op::kOutArgument:
          L_kOutArgument:
            OutArgument(r[ins->b], r[ins->a]);
            break;
          case Op::kOutBack:
          L_kOutBack:
            OutBack(r[ins->a], r[ins->b]);
            break;
          case Op::kConvert:
          L_kConvert:
            Convert(*f, *ins, r[ins->b], r[ins->a]);
            break;
          case Op::kForEachStart:
          L_kForEachStart:
            ForEachStart(r[ins->b], r[ins->a]);
            break;
          case Op::kForEachNext:
          L_kForEachNext:
            if (!ForEachNext(*f, *ins, ins->sub ? nullptr : &r[ins->a], r[ins->b])) ins = program + ins->c - 1;
            break;
          case Op::kNew:
          L_kNew : {
            // A script class's constructor runs in this loop, on the instance already in the new's register.
            SInstance* self = nullptr;
            if (const RegisterCode* constructor = NewFrame(*f, *ins, r[ins->a], self)) {
              f = PushFrame(*f, *constructor, self, r + ins->c, *ins);
              f->out = &f->discarded;
              f->constructs = true;
              f->slowEnd = true;
              QO_FRAME_LOADED();
              ins = program + code->callEntry - 1;
            }
            break;
          }
          case Op::kTryEnter:
          L_kTryEnter:
            f->slowEnd = true;
            f->scopesAtTry[f->tryCount] = f->helper ? f->helper->Record() : 0;
            f->tries[f->tryCount++] = ins->a;
            break;
          case Op::kTryLeave:
          L_kTryLeave:
            --f->tryCount;
            break;
          case Op::kCatch:
          L_kCatch : {
            const Instruction* clause = Clause(*f, ins->a);
            if (!clause) {
              ScriptError error = std::move(*f->error);
              f->error.reset();
              throw error;
            }
            ins = clause - 1;
            break;
          }
          case Op::kThrow:
          L_kThrow : {
            ScriptError error = Thrown(r[ins->b]);
            f->slowEnd = true;
            f->failedAt = ins;
            if (f->tryCount == 0) {
              // A try of a frame that called this one in the loop takes it without unwinding: each frame left
              // records its part of the dump, as the unwinding below does.
              RegisterFrame* taker = f->caller;
              while (taker && taker->tryCount == 0) taker = taker->caller;
              if (!taker) throw error;
              f = LeaveFramesFor(f, taker);
              QO_FRAME_LOADED();
            }
            ins = Catch(*f, std::move(error)) - 1;
            break;
          }
          case Op::kReturn:
          L_kReturn : {
            Register& result = *f->out;
            if (ins->sub == 's') {
              result.type = nullptr;
              result.value = core::Value();
            } else if (ins->a == UINT32_MAX) {
              result.type = handles::Void();
              result.value = core::Value();
            } else {
              if (!Present(r[ins->a])) FailNull("the returned expression has no value");
              CopyApart(result, r[ins->a]);
            }
            if (!f->caller) return;
            goto L_returned;
          }
          case Op::kReturnHeld:
          L_kReturnHeld:
            CopyApart(*f->out, r[ins->a]);
            if (!f->caller) return;
            goto L_returned;
          case Op::kEnd:
          L_kEnd:
            CopyApart(*f->out, r[code->lastRegister]);
            if (!f->caller) return;
          L_returned : {
            // Back in the caller after its call instruction, the result converted to the declared type as
            // SType::Invoke converts it (a failure there is the caller's, at the call).
            const TypeHandle declared = code->returnType;
            ins = f->returnTo;
            // A delegate's frame always ends slowly (EnterDelegate), so one test keeps both off the common way.
            if (f->slowEnd && f->constructs) [[unlikely]] {
              // The new's register holds the instance: the constructor's result is dropped.
              f = PopFrame(f);
              QO_FRAME_LOADED();
              break;
            }
            if (f->slowEnd && f->delegate) [[unlikely]] {
              if (f->slowEnd == RegisterFrame::kPlainDelegateEnd && !f->combined && DelegateEndsQuietly(*f, declared))
                  [[likely]] {
                // A plain delegate's run (EnterPlainDelegate) with no part after it: popped here, null handed back.
                f = PopPlainDelegate(f);
                QO_FRAME_LOADED();
                Register& result = r[ins->a];
                result.type = nullptr;
                PutNull(result.value);
                break;
              }
              if (DelegateEndsQuietly(*f, declared)) {
                // A failure of a part after it is the caller's, at the call.
                RegisterFrame* const caller = f->caller;
                RegisterFrame* next;
                try {
                  next = EndQuietly(f, *ins);
                } catch (...) {
                  f = caller;
                  QO_FRAME_LOADED();
                  throw;
                }
                f = next ? next : caller;
                QO_FRAME_LOADED();
                if (next) ins = program + code->callEntry - 1;
                break;
              }
              // A delegate hands its result back in its own return type; combined delegates run their next part.
              DelegateEnd end;
              TakeDelegateEnd(*f, end);
              f = PopFrame(f);
              QO_FRAME_LOADED();
              if (Callee next; DelegateReturned(*f, *ins, end, declared, next)) {
                f = PushFrame(*f, *next.code, next.self, r + ins->c, *ins);
                EnterDelegate(*f, next);
                QO_FRAME_LOADED();
                ins = program + code->callEntry - 1;
              }
              break;
            }
            f = PopFrame(f);
            QO_FRAME_LOADED();
            Register& result = r[ins->a];
            if (result.type != declared && declared && Present(result) &&
                ArgumentNeedsConversion(result.type, declared, result.value)) [[unlikely]]
              ConvertReturned(*f, declared, result);
            // A call the builder took to leave no cell found one (its function changed): the frame's end then
            // releases every register.
            if (ins->sub == 'p' && result.value.HoldsCell()) [[unlikely]] {
              f->releaseAll = true;
              f->slowEnd = true;
            }
            break;
          }
        }
      }
    } catch (...) {
      // Where it failed, for the dump (a failure going on from a handler failed where the handler took it). Each
      // frame it leaves records its part of the dump, until a try takes it or it leaves the loop.
      f->failedAt = ins->op == Op::kCatch ? f->caughtAt : ins;
      f->slowEnd = true;
      const Instruction* handler;
      while (!(handler = Handle(*f))) {
        if (f->delegate) DelegateFailed(*f, CurrentFailureIsScript());
        if (!f->caller) throw;
        ins = f->returnTo;
        f = PopFrame(f);
        f->failedAt = ins;
        f->slowEnd = true;
      }
      QO_FRAME_LOADED();
      ins = handler;
    }
  }
#undef QO_FRAME_LOADED
}

}  // namespace

void RunBody(RegisterFrame& f, Register& out) {
  Execute(f, out);
}

namespace detail {
std::atomic<bool> compiledBodies{true};
}  // namespace detail

void SetCompiledBodies(bool on) {
  detail::compiledBodies.store(on, std::memory_order_relaxed);
}

namespace {
const RegisterCode* BodyOnce(SType& type, const SType::Function& function, const std::vector<std::string>* outerNames) {
  if (!CompiledBodiesOn()) [[unlikely]]
    return nullptr;
  CompiledBodyCell& cell = *function.compiled;
  if (const RegisterCode* ready = cell.ready.load(std::memory_order_acquire)) [[likely]]
    return ready;
  std::call_once(cell.once, [&] {
    cell.code = detail::BuildRegisterCode(type, function, outerNames);
    cell.ready.store(cell.code.get(), std::memory_order_release);
  });
  return cell.code.get();
}
}  // namespace

const RegisterCode* RegisterBody(SType& type, const SType::Function& function) {
  return BodyOnce(type, function, nullptr);
}

const RegisterCode* RegisterLambdaBody(SType& type, const SType::Function& function,
                                       const std::vector<std::string>& outerNames) {
  return BodyOnce(type, function, &outerNames);
}

ValuePtr RunRegisterCode(const RegisterCode& code, QXqo_Content& caller, SInstance* self,
                         const std::vector<ValuePtr>& params, const std::shared_ptr<QXqo_Content>* context) {
  QXqo_Environment* environment = caller.environment();
  FrameRegisters registers(code);
  Register* r = registers.get();
  for (uint32_t i = 0; i < code.paramCount; ++i) {
    const ValuePtr& param = params[i];
    if (!param) continue;  // the register stays null
    TypeHandle declared = code.localTypes[i];
    if (ArgumentNeedsConversion(param->type, declared, param->value)) {
      r[i].value = ConvertForVariable(caller, param->value, param->type, declared);
    } else {
      r[i].value = param->value;
      r[i].type = ParameterType(declared, param->type, param->value);
    }
  }
  RegisterFrame f;
  f.registers = r;
  f.code = &code;
  f.callType = code.owner;
  f.self = self;
  f.environment = environment;
  f.stop = &environment->stopSignal();
  if (context) {
    f.helper = *context;
    f.slowEnd = true;
  }
  Register out;
  out.type = NoRecord();
  try {
    RunBody(f, out);
    if (frameStack.depth == 0 && frameStack.size > kKeptFrames) [[unlikely]]
      TrimFrames();
  } catch (...) {
    if (frameStack.depth == 0 && frameStack.size > kKeptFrames) TrimFrames();
    std::shared_ptr<QXqo_Content>& pending = PendingDump();
    if (pending) {
      std::shared_ptr<QXqo_Content> dump = std::move(pending);
      pending.reset();
      // A lambda's context is its own caller: the dump is already where the failure is logged from.
      if (caller.useDebug() && dump.get() != &caller &&
          (caller.stackContent().empty() || caller.stackContent().back() != dump))
        caller.InStack(dump);
    }
    throw;
  }
  return RecordOf(out);
}

}  // namespace script
