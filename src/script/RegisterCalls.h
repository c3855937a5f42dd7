// Register code's frames, call sites and the operations the dispatch loop hands out of line (RegisterCalls.cpp:
// calls, indexers, arrays, foreach, captured variables; RegisterMembers.cpp: members, names and statics).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "script/Content.h"
#include "script/Delegates.h"
#include "script/RegisterCode.h"
#include "script/ScriptError.h"

namespace script {

// Where the per-thread register stack stands: its top, the end of its chunk, the chunk.
struct RegisterTop {
  Register* top;
  Register* limit;
  size_t chunk;
};

// A running body: its registers and the class context its tree nodes and type contracts run in. A script call
// from register code into register code pushes the callee's frame and goes on in the same dispatch loop; its
// return pops it.
struct RegisterFrame {
  Register* registers = nullptr;
  const RegisterCode* code = nullptr;
  SType* callType = nullptr;
  SInstance* self = nullptr;
  QXqo_Environment* environment = nullptr;
  const StopSignal* stop = nullptr;
  const Instruction* failedAt = nullptr;  // the instruction that failed, for the dump of the failure
  const Instruction* caughtAt = nullptr;  // where the failure a handler is taking happened
  std::shared_ptr<QXqo_Content> helper;
  // The tries whose handlers take a failure now, innermost last, and the failure a handler is taking.
  uint32_t tries[kMaxOpenTries];
  size_t scopesAtTry[kMaxOpenTries];  // the class context's scopes as each open try started
  uint32_t tryCount = 0;
  std::optional<ScriptError> error;
  // By try: where the failure its clauses are taking happened (the tree keeps the nodes it abandoned on its stack
  // until the try ends).
  std::vector<const Instruction*> abandoned;
  // The frame that called this one in the same loop (none: the frame the loop was entered with), the call
  // instruction it goes on after, and where the result goes.
  RegisterFrame* caller = nullptr;
  const Instruction* returnTo = nullptr;
  Register* out = nullptr;
  // The script delegate the frame runs, called straight from the loop (its end hands the result back as the
  // delegate would, and its failure is logged as the delegate logs it), the callable holding it and the object it
  // runs on, so that both live while it runs (no callable when a local of the caller holds it: see
  // EnterPlainDelegate); and, for a part of combined delegates, those delegates and the part that runs next.
  const ScriptDelegate* delegate = nullptr;
  core::Value delegateHold;
  core::Ref<SInstance> selfHold;
  const CombinedDelegate* combined = nullptr;
  core::Value combinedHold;
  uint32_t nextPart = 0;
  bool sharedContext = false;  // `helper` is a lambda's own context, shared by its runs: a failure takes a copy
  // For a lambda run sharing its lambda's records: those, by name (see DeleLambda::Records).
  ScriptValue* const* cells = nullptr;
  // A constructor run for a new in its caller's loop: the new's register already holds the instance, so the
  // constructor's own result goes to `discarded`.
  bool constructs = false;
  Register discarded;
  bool releaseAll = false;  // its end releases every register, not only the code's cellRegisters
  bool switched = false;    // the registers are in another chunk: `from` is where the stack stood
  // Its end has more to undo than its cell registers: a class context, a try, a failure, releaseAll or switched
  // (true); or only the run of a plain delegate, its lambda's shared context and cells (kPlainDelegateEnd, which
  // any of the others overrides).
  uint8_t slowEnd = 0;
  static constexpr uint8_t kPlainDelegateEnd = 2;
  RegisterTop from{};

  // The context for tree nodes and type contracts: this frame's class and object, no variables; for a lambda run
  // in its own context, that context (made on first use).
  QXqo_Content& Helper() {
    if (!helper) [[unlikely]]
      MakeHelper();
    return *helper;
  }
  void MakeHelper();
};

// A call by plain name: the class function found for a class generation, with its register code (if any).
struct RegisterCall {
  explicit RegisterCall(std::string funcname, uint16_t argumentCount, uint32_t localRegister = UINT32_MAX)
      : name(std::move(funcname)),
        local(localRegister),
        count(argumentCount),
        containsKey(name == "ContainsKey"),
        tryGetValue(name == "TryGetValue") {}
  std::string name;
  uint32_t local;  // the local of that name, whose callable is called when the class has no such function
  uint16_t count;  // the arguments the site passes
  // Dictionary members a member call does in place, as their table would.
  bool containsKey, tryGetValue;
  struct Target {
    SType* type = nullptr;
    uint32_t generation = 0;
    const SType::Function* function = nullptr;
    const RegisterCode* code = nullptr;
    bool isStatic = false;
    bool member = false;  // a member call on an object of `type` pushes the body's frame with no further check
    // A call by plain name pushes the body's frame with no further check: it has register code, the class is no
    // interface, the site passes enough arguments and a static function's class has its statics (set once they
    // are made).
    std::atomic<bool> direct{false};
    void Check();
  };
  // Null when the class has no function of that name (the call then goes to a callable or a global function);
  // that answer is remembered for the class generation too.
  const Target* Find(SType* type) {
    const Target* target = Current(type);
    if (!target) [[unlikely]]
      target = Found(type);
    return target->function ? target : nullptr;
  }
  // The site's last answer when it holds for `type` (its function may be none), else null.
  [[gnu::always_inline]] const Target* Current(const SType* type) const {
    const Target* target = current_.load(std::memory_order_acquire);
    return target && target->generation == type->generation ? target : nullptr;
  }
  // The answer for `type` looked up again, and kept as the last one.
  const Target* Found(SType* type) {
    const Target* target = recent_.Find(type);
    if (!target) target = Refresh(type);
    current_.store(target, std::memory_order_release);
    return target;
  }

 private:
  const Target* Refresh(SType* type);
  std::atomic<const Target*> current_{nullptr};
  RecentFinds<Target> recent_;
  std::mutex lock_;
  std::vector<std::unique_ptr<Target>> made_;
};

// Runs the body of `frame`, whose registers hold the arguments, with the calls it makes into register code in the
// same loop; the result record (or none) goes to `out`.
void RunBody(RegisterFrame& frame, Register& out);

// Script calls nested in register code at most, on one thread (each takes no native stack).
constexpr uint32_t kMaxRegisterFrames = 100000;

// The register stack of this thread, and its growth by a chunk that holds at least `n` registers.
extern constinit thread_local RegisterTop registerTop;
[[gnu::noinline]] void GrowRegisters(RegisterTop& top, size_t n);

// A frame's registers from the register stack, typed for its locals and holding no record for its temporaries
// (`from` and `switched` say where the stack stood when it had to move to another chunk).
[[gnu::always_inline]] inline Register* TakeRegisters(const RegisterCode& code, RegisterTop& from, bool& switched) {
  RegisterTop& top = registerTop;
  const uint32_t n = code.registerCount;
  if (static_cast<size_t>(top.limit - top.top) < n) [[unlikely]] {
    from = top;
    switched = true;
    GrowRegisters(top, n);
  }
  Register* const registers = top.top;
  top.top += n;
  // Parameters start null in their declared types, locals as not defined yet (no record); temporaries are written
  // before they are read. No register holds a counted payload here (a frame releases them as it ends), so nothing
  // is released.
  const TypeHandle* types = code.localTypes.data();
  const TypeHandle none = NoRecord();
  const uint32_t params = code.paramCount;
  for (uint32_t i = 0; i < params; ++i) {
    registers[i].type = types[i] ? types[i] : none;
    new (&registers[i].value) core::Value();
  }
  for (Register *at = registers + params, *end = registers + code.localCount; at != end; ++at) {
    at->type = none;
    new (&at->value) core::Value();
  }
  return registers;
}

// The registers back to the stack, all null again.
[[gnu::always_inline]] inline void ReleaseRegisters(Register* registers, uint32_t n, bool switched,
                                                    const RegisterTop& from) {
  // Values without a counted cell hold nothing to release: a temporary keeps one until it is written again, a
  // local is made null as its frame starts.
  for (Register *at = registers, *end = registers + n; at != end; ++at) {
    if (!at->value.HoldsCell()) [[likely]]
      continue;
    at->value.~Value();
    new (&at->value) core::Value();
  }
  RegisterTop& top = registerTop;
  if (switched && from.top) [[unlikely]]
    top = from;
  else
    top.top = registers;
}

// The registers of a frame entered from native code, for the scope of a call.
class FrameRegisters {
 public:
  explicit FrameRegisters(const RegisterCode& code)
      : registers_(TakeRegisters(code, from_, switched_)), n_(code.registerCount) {}
  ~FrameRegisters() { ReleaseRegisters(registers_, n_, switched_, from_); }
  FrameRegisters(const FrameRegisters&) = delete;
  FrameRegisters& operator=(const FrameRegisters&) = delete;
  Register* get() const { return registers_; }

 private:
  RegisterTop from_{};
  bool switched_ = false;
  Register* registers_;
  uint32_t n_;
};

// The element type a List<T> or T[] payload hands out by its indexer (null for other types) with its handle,
// remembered for the container type last asked about on this thread (a loop indexes one container type again and
// again; handles of native types live as long as the process).
struct ElementType {
  TypeHandle container = nullptr;
  const NativeType* element = nullptr;
  TypeHandle handle = nullptr;
  bool intElement = false;
};
extern constinit thread_local ElementType lastElement;
const ElementType& FindElementType(TypeHandle container);
[[gnu::always_inline]] inline const ElementType& ElementOf(TypeHandle container) {
  const ElementType& last = lastElement;
  if (last.container != container) [[unlikely]]
    return FindElementType(container);
  return last;
}

// The K and V of a Dictionary<K,V> payload held as that type (`key` null: not a dictionary type), with the handle
// of V and whether K and V are int or K a string, found once for the dictionary type last asked about on this
// thread. Indexed with a key of exactly K (and stored a value of exactly V), it is read and written in place, as the
// indexer's recorded method would do it. Asked only of a register holding a map.
struct DictionaryType {
  TypeHandle container = nullptr;
  const NativeType* key = nullptr;
  const NativeType* value = nullptr;
  TypeHandle valueHandle = nullptr;
  bool intKey = false, intValue = false, stringKey = false;
};
extern constinit thread_local DictionaryType lastDictionary;
const DictionaryType& FindDictionaryType(const Register& target);
[[gnu::always_inline]] inline const DictionaryType& DictionaryOf(const Register& target) {
  const DictionaryType& last = lastDictionary;
  if (last.container != target.type) [[unlikely]]
    return FindDictionaryType(target);
  return last;
}

// The entry of the map in `target` (a dictionary) by `key` when the key is of the dictionary's key type (an int or
// a string) and the entry is there, else null: the indexer then decides. DictionaryOf(target) is lastDictionary after.
[[gnu::always_inline]] inline const core::Value* DictionaryEntry(const Register& target, const Register& key,
                                                                 TypeHandle intType) {
  const DictionaryType& dictionary = DictionaryOf(target);
  if (dictionary.intKey) {
    if (key.type != intType || !key.value.IsInt32()) return nullptr;
    return target.value.AsMap().GetInt(key.value.AsInt32());
  }
  if (!dictionary.stringKey || !key.value.IsString()) return nullptr;
  return target.value.AsMap().Get(key.value.StringKeyView());
}
// Stores the int `value` into the map in `target` (a dictionary of int values) by `key` of its key type: false
// when the dictionary or key is of other types (the indexer then stores it).
[[gnu::always_inline]] inline bool StoreIntEntry(const Register& target, const Register& key, int32_t value,
                                                 TypeHandle intType) {
  const DictionaryType& dictionary = DictionaryOf(target);
  if (!dictionary.intValue) return false;
  if (dictionary.intKey) {
    if (key.type != intType || !key.value.IsInt32()) return false;
    target.value.AsMap().SetInt(key.value.AsInt32(), core::Value(value));
    return true;
  }
  if (!dictionary.stringKey || !key.value.IsString()) return false;
  target.value.AsMap().Set(key.value.StringKey(), core::Value(value));
  return true;
}

// Out-of-line operations of the loop.
// A call the loop makes itself: the body with register code it calls and the object it runs on (`self`), or
// null when the call was made here. A call of a lambda delegate also gives the delegate and the context its frame
// runs in.
struct Callee {
  const RegisterCode* code = nullptr;
  SInstance* self = nullptr;
  // A script delegate's body: the delegate, the callable holding it, the object and the context it runs in.
  const ScriptDelegate* delegate = nullptr;
  core::Value hold;
  core::Ref<SInstance> selfHold;
  std::shared_ptr<QXqo_Content> context;
  bool sharedContext = false;
  ScriptValue* const* cells = nullptr;
  // A part of combined delegates: those, the callable holding them and the part after this one.
  const CombinedDelegate* combined = nullptr;
  core::Value combinedHold;
  uint32_t nextPart = 0;
};
bool CallByName(RegisterFrame& f, const Instruction& ins, Register& out, Callee& callee);
// A call by name (the frame's class has no function of that name) of the script delegate in the local of that
// name, when it runs in the loop holding nothing but the callable: a lambda whose runs share its context, or a
// static class function, or combined delegates whose first part is one. The delegate, the part that runs and
// its body's code (null: CallByName decides), a lambda's cells.
struct PlainDelegate {
  const ScriptDelegate* delegate = nullptr;
  const ScriptDelegate* part = nullptr;
  const RegisterCode* code = nullptr;
  ScriptValue* const* cells = nullptr;
};
namespace detail {
// The script delegate a call site by name last ran in the loop, on this thread, by the delegate and its serial:
// a site calls the same delegate again and again, so its answer stands for as long as that delegate lives. A
// lambda made anew from the same body takes the answer over (FindPlainDelegateSlowly).
struct DelegateSite {
  const RegisterCall* site = nullptr;
  const ScriptDelegate* found = nullptr;
  uint64_t serial = 0;
  // The delegate (or the first part of combined delegates) the site runs in the loop, in `environment` with `count`
  // arguments: what PlainCode found, of which only the part's life, the generation of a class function's class
  // (a lambda's: a constant) and the arguments' types (those it passes, `count` of them) change between calls.
  QXqo_Environment* environment = nullptr;
  size_t count = 0;
  const Lifeline* life = nullptr;  // null: it watches only `environment`, alive while the site runs there
  const uint32_t* generationOf = nullptr;
  uint32_t typeGeneration = 0;
  const TypeHandle* passed = nullptr;
  bool plainLambda = false;  // the delegate is a lambda (no combined delegates around it)
  PlainDelegate plain;
};
constexpr size_t kDelegateSites = 16;  // the hash below takes 4 bits
extern constinit thread_local DelegateSite delegateSites[kDelegateSites];
inline DelegateSite& SiteOf(const RegisterCall& call) {
  return delegateSites[(reinterpret_cast<uintptr_t>(&call) * 0x9E3779B97F4A7C15ull) >> 60];  // top 4 bits: 16
}
// FindPlainDelegate when the site's last answer does not stand.
bool FindPlainDelegateSlowly(RegisterFrame& f, const Instruction& ins, PlainDelegate& plain);
[[gnu::always_inline]] inline void EnterPart(RegisterFrame& f, const PlainDelegate& plain) {
  f.delegate = plain.part;
  if (plain.part->kind == ScriptDelegate::Kind::Lambda) {
    // The lambda's context is taken only where the run needs one (Helper): the body reaches its captured
    // variables through the cells.
    f.sharedContext = true;
    f.cells = plain.cells;
  }
  if (!f.slowEnd) f.slowEnd = RegisterFrame::kPlainDelegateEnd;
}
}  // namespace detail
inline bool Present(const Register& r);
// The site's last answer checked inline (the callable, the delegates' generation, the environment, the part's life
// and class, the arguments' types), the search out of line.
[[gnu::always_inline]] inline bool FindPlainDelegate(RegisterFrame& f, const Instruction& ins, PlainDelegate& plain) {
  const RegisterCall& call = *f.code->calls[ins.b];
  if (call.local == UINT32_MAX) return false;
  const ScriptDelegate* found = ScriptDelegateIn(f.registers[call.local].value);
  if (!found) return false;
  // The site is set only by an answer, is this call's alone (so its argument count is the call's) and keeps its
  // delegate by identity: the callable's delegate and serial, the environment and the class generation say the
  // answer stands, the arguments' types and (where it watches another environment) the part's life that it runs.
  const detail::DelegateSite& site = detail::SiteOf(call);
  if (site.found == found && site.site == &call && site.serial == found->serial && site.environment == f.environment &&
      *site.generationOf == site.typeGeneration && CompiledBodiesOn()) [[likely]] {
    // A type the delegate passes is never NoRecord(): an argument of that type holds a record.
    const Register* arguments = f.registers + ins.c;
    const size_t n = ins.count;
    size_t i = 0;
    while (i != n && arguments[i].type == site.passed[i]) ++i;
    if (i == n && (!site.life || site.life->Alive())) [[likely]] {
      plain = site.plain;
      return true;
    }
  }
  return detail::FindPlainDelegateSlowly(f, ins, plain);
}
// The frame pushed for it takes what the delegate's run holds.
void EnterPlainPart(RegisterFrame& f, const PlainDelegate& plain, core::Value hold, uint32_t k);
[[gnu::always_inline]] inline void EnterPlainDelegate(RegisterFrame& f, const PlainDelegate& plain) {
  // The callable stays in the caller's local while the frame (and any part after it) runs: no other frame writes
  // the caller's registers, and the caller goes on only once the last part ended. So the frame holds nothing.
  if (plain.part != plain.delegate) {
    EnterPlainPart(f, plain, core::Value(), 0);
    return;
  }
  detail::EnterPart(f, plain);
}
// After a part of combined delegates ended quietly in `caller` at `call`: part `k` when it is plain, its frame
// then pushed as EnterPlainPart makes it, holding the combined callable `hold`; else false (NextPartAfter goes on).
bool FindPlainPart(const RegisterFrame& caller, const Instruction& call, const CombinedDelegate& combined, uint32_t k,
                   PlainDelegate& plain);
// The frame of a script delegate pushed from the loop takes what the delegate's run holds.
void EnterDelegate(RegisterFrame& f, Callee& callee);
// What a delegate's frame gives back as it ends: taken from the frame before it is popped.
struct DelegateEnd {
  const ScriptDelegate* delegate = nullptr;
  core::Value hold;
  core::Ref<SInstance> selfHold;
  std::shared_ptr<QXqo_Content> context;
  const CombinedDelegate* combined = nullptr;
  core::Value combinedHold;
  uint32_t nextPart = 0;
};
void TakeDelegateEnd(RegisterFrame& f, DelegateEnd& end);
// Back in `caller` at `call` after a delegate's frame: the result (in the call's register, in `declared`, the
// body's return type) handed back as the delegate hands it back; the parts of combined delegates after it run
// until one runs in the loop: true, its frame to push in `next`.
bool DelegateReturned(RegisterFrame& caller, const Instruction& call, DelegateEnd& end, TypeHandle declared,
                      Callee& next);
// Whether a delegate's frame, about to end with its result in the caller's register, hands back null with nothing
// to convert or log: its delegate returns nothing, and a class function's result needs no conversion first.
inline bool DelegateEndsQuietly(const RegisterFrame& f, TypeHandle declared);
// The parts of combined delegates from `k` on, after a part's frame ended quietly in `caller` at `call`: as
// DelegateReturned goes on.
bool NextPartAfter(RegisterFrame& caller, const Instruction& call, const CombinedDelegate& combined, core::Value hold,
                   uint32_t k, Callee& next);
// A failure leaving a delegate's frame: logged as its delegate logs one (`scriptError`: a script failure).
void DelegateFailed(RegisterFrame& f, bool scriptError);
void IndexGet(RegisterFrame& f, const Instruction& ins, const Register& target, const Register& key, Register& out);
void IndexSet(RegisterFrame& f, const Instruction& ins, const Register& target, const Register& key,
              const Register& value);
// A new array: its length (none: the element count), then the `count` elements from `elements`.
void NewArray(RegisterFrame& f, const Instruction& ins, const Register* length, const Register* elements,
              Register& out);
void NeedReceiver(const Instruction& ins, const Register& receiver);
// The tree's error for a member or indexer of no object: the node's receiver and the node named.
[[noreturn]] void NoTarget(const Instruction& ins);
void MemberGet(RegisterFrame& f, const Instruction& ins, const Register& receiver, Register& out);
void MemberSet(RegisterFrame& f, const Instruction& ins, const Register& receiver, const Register& value);
const RegisterCall::Target* MemberCall(RegisterFrame& f, const Instruction& ins, Register& out, SInstance*& self);
void NameGet(RegisterFrame& f, const Instruction& ins, Register& out);
void NameStep(RegisterFrame& f, const Instruction& ins, Register* before);
void New(RegisterFrame& f, const Instruction& ins, Register& out);
// A new of a script class whose constructor has register code: the instance, holding its initial values, put in
// `out`, and the constructor's code to run in the loop on it (`self`); else null, the whole new done here.
const RegisterCode* NewFrame(RegisterFrame& f, const Instruction& ins, Register& out, SInstance*& self);
void NameSet(RegisterFrame& f, const Instruction& ins, const Register& value);
void NameCompound(RegisterFrame& f, const Instruction& ins, const Register& value);
void StaticCall(RegisterFrame& f, const Instruction& ins, Register& out);
void OutArgument(const Register& local, Register& out);
void OutBack(Register& local, const Register& place);
void Convert(RegisterFrame& f, const Instruction& ins, const Register& operand, Register& out);
void ForEachStart(const Register& collection, Register& out);
// False when no element is left. A captured variable (sub 1) is stored in the class context.
bool ForEachNext(RegisterFrame& f, const Instruction& ins, Register* variable, Register& elements);
void TypeCheck(RegisterFrame& f, const Instruction& ins, const Register& operand, Register& out);
void StaticSet(RegisterFrame& f, const Instruction& ins, const Register& value);
void StaticRead(RegisterFrame& f, const Instruction& ins, Register& out);
void StaticStep(RegisterFrame& f, const Instruction& ins, const Register& current, const Register& amount,
                Register* before);
void MemberRead(RegisterFrame& f, const Instruction& ins, const Register& receiver, Register& out);
void MemberStep(RegisterFrame& f, const Instruction& ins, const Register& receiver, const Register& current,
                const Register& amount, Register* before);
void NeedOperand(const Instruction& ins, const Register& operand);
void PlaceCompound(RegisterFrame& f, const Instruction& ins, const Register& current, const Register& value,
                   Register& out);
void StoreTarget(const Instruction& ins, const Register& target);
void StoreBack(RegisterFrame& f, const Instruction& ins, const Register& value, const Register& target,
               const Register& key);
// The length of an array the node makes: the register's int, or the element count without one.
int32_t ArrayLength(const Instruction& ins, const Register* length);
void DefineCaptured(RegisterFrame& f, const Instruction& ins, const Register* value);
// A lambda node whose value goes straight into local c (sub 'l' of kTree): the lambda made in the class context
// and, where the local's type is a delegate type, converted to it at once as the store would convert it.
void TreeLambda(RegisterFrame& f, const Instruction& ins, Register& out);
[[noreturn]] void Redefine(RegisterFrame& f, const Instruction& ins, const Register* value);
void Capture(RegisterFrame& f, const Instruction& ins, const Register& parameter);
// What the tree would have left for the dump of a failure in this frame.
void RecordFailure(RegisterFrame& f) noexcept;

inline bool Present(const Register& r) {
  return r.type != NoRecord();
}
[[gnu::always_inline]] inline bool DelegateEndsQuietly(const RegisterFrame& f, TypeHandle declared) {
  const ScriptDelegate& delegate = *f.delegate;
  if (delegate.returnsValue) return false;
  if (delegate.kind == ScriptDelegate::Kind::Lambda) return true;
  const Register& result = *f.out;
  return !declared || result.type == declared || !Present(result) ||
         !ArgumentNeedsConversion(result.type, declared, result.value);
}

// The slot of an instance member of the frame's own object that a bare name's site found when the body was built,
// or null (a static, another object, a class changed since).
[[gnu::always_inline]] inline ScriptValue* OwnSlot(const RegisterFrame& f, const RegisterMember& site) {
  SInstance* self = f.self;
  if (site.index < 0 || site.isStatic || !self) return nullptr;
  SType* type = f.callType;
  if (self->type() != type || self->generation != type->generation || site.generation != type->generation ||
      static_cast<size_t>(site.index) >= self->slots.size()) [[unlikely]]
    return nullptr;
  return self->slots[static_cast<size_t>(site.index)].get();
}

// The record a bare name's site reaches without a lookup: a captured variable's cell in a lambda's own context, a
// static of the frame's class once the site found it (statics stay where they were made), or a member of the
// frame's own object (OwnSlot); else null.
[[gnu::always_inline]] inline ScriptValue* NameSlot(const RegisterFrame& f, const RegisterMember& site) {
  if (site.cell >= 0) [[unlikely]]
    return f.cells ? f.cells[site.cell] : nullptr;
  if (site.isStatic)
    return site.index >= 0 && f.callType == site.type ? site.staticRecord.load(std::memory_order_acquire) : nullptr;
  return OwnSlot(f, site);
}

// The target of a member call on a script object whose body is pushed straight, or null (MemberCall decides).
[[gnu::always_inline]] inline const RegisterCall::Target* DirectMemberTarget(const RegisterFrame& f,
                                                                             const Instruction& ins, SInstance*& self) {
  const Register* r = f.registers + ins.c;
  for (uint32_t i = 1; i <= ins.count; ++i)
    if (!Present(r[i])) return nullptr;
  SInstance* instance = InstanceOf(r[0].value);
  if (!instance) return nullptr;
  const RegisterCall::Target* target = f.code->calls[ins.b]->Find(instance->type());
  if (!target || !target->member) return nullptr;
  self = instance;
  return target;
}
inline void SetRecord(Register& r, const ValuePtr& record) {
  if (record) {
    r.type = record->type;
    r.value = record->value;
  } else {
    r.type = NoRecord();
    r.value = core::Value();
  }
}
inline ValuePtr RecordOf(const Register& r) {
  return Present(r) ? MakeValue(r.type, r.value) : nullptr;
}

}  // namespace script
