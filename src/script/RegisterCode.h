// Register code, the one compiled form: a function body compiled once to instructions over numbered registers, run
// by one dispatch loop. This header is the code format; RegisterBuilder.cpp compiles a body, RegisterLoop.cpp runs
// it, RegisterCalls.cpp holds calls, conversions and the operations the loop leaves out of line, RegisterMembers.cpp
// member and static access through per-site caches.
//
// Registers hold a record each (type and payload, or no record); parameters and locals have fixed registers whose
// type is the declared one (a local holds no record before its definition runs and once its scope closed, as the
// tree's variable is then undefined), temporaries follow them. Constants live in the code. Int operations are tried
// first on int payloads and fall back to the type contracts the tree nodes use, so results and errors are the tree's.
// Nodes that reach no local run as tree nodes in the frame's class context.
//
// A call from register code into register code pushes the callee's frame and goes on in the same dispatch loop,
// taking no native stack; a frame count (kMaxRegisterFrames) bounds the nesting. So does a call of a delegate made
// from script (a lambda, a class function, their combination part after part) whose body has register code and
// whose arguments are of the delegate's parameter types: its frame hands the result back, and logs a failure, as
// the delegate's own run from native code does.
// A failure inside a try goes to its clauses; a `throw` in the same body gets there without unwinding.
// Names a lambda uses, and variables a try defines that its clauses name, live in the class context (the tree's
// lambdas capture its variables by reference; the tree's clauses see what a failure abandoned), whose scopes the
// code then opens and closes with its own. A lambda keeps the records of the variables it captured (cells shared
// with the context around it). Its body is compiled as a function of its class, its parameters typed as the
// delegate passes them; a run reaches the captured variables through the cells by index, and its frame's class
// context, made of them where a run needs one, looks up every other name beyond its own locals as the tree does.
//
// What the builder refuses today (the body then runs on the tree, with the same results): a body whose parameter
// names and types differ in count, a parameter named twice, tries nested deeper than kMaxOpenTries in one body, an
// array of more than 65535 elements written out, and trees no parser makes (a condition or a foreach variable
// missing).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "script/Interfaces.h"
#include "script/SType.h"

namespace script {

class QXqo_Expression_Define;

// What a register holds: a record, or none (`type` is then kNoRecord).
struct Register {
  TypeHandle type = nullptr;
  core::Value value;
};
// The type of a register that holds no record.
namespace detail {
inline const QXType noRecordType(nullptr, nullptr, UINT32_MAX);
}  // namespace detail
inline TypeHandle NoRecord() {
  return &detail::noRecordType;
}

enum class Op : uint8_t {
  kStatement,   // node: the statement starting (for the dump), after the stop check
  kConstant,    // a = constant b
  kMove,        // a = b (a temporary: type and payload as they are)
  kClear,       // a holds no record (c: 1 also nulls a local's payload)
  kLocalNull,   // local a's payload is null: sub 0 its scope closed (no longer defined), 1 defined as `var`
                // without value, 2 defined in its declared type without value
  kStore,       // local a = b, converted to the local's type (node: the SetValue or Define, for errors)
  kDefine,      // the same for a definition: its own error text for no value (sub 'v': `var`, its type in c)
  kArith,       // a = b (sub) c: + - * / %
  kArithConst,  // a = b (sub) constant c
  kAddI,        // a = b + c, tried on int payloads first (then as kArith); the same for the four below
  kSubI,
  kMulI,
  kDivI,
  kModI,
  kAddK,  // a = b + the int c (constant count), tried on an int payload first; the same for the four below
  kSubK,
  kMulK,
  kDivK,
  kModK,
  kCompare,         // a = b (sub) c as a bool
  kNot,             // a = !b
  kNegate,          // a = -b
  kStep,            // local b stepped by sub ('+' or '-'), its value before in a (a may be none: UINT32_MAX)
  kCompound,        // local a (sub)= b
  kJump,            // to a
  kJumpIfFalse,     // to a when the condition b is false (node: for the condition's errors)
  kJumpIfTrue,      // to a when the condition b is true
  kBoolOperand,     // b must be a bool (&& and ||): a = b
  kCompareJump,     // to a unless b (sub) c holds
  kCompareJumpK,    // to a unless b (sub) the int c (constant count) holds
  kCall,            // a = the class's function (call cache b) with the arguments in c.. (count in count); sub 'p':
                    // the function found when built is declared int or bool, so a is taken to hold no cell
  kTree,            // a = the tree node evaluated in the class context; sub 'l': a lambda node whose value is
                    // defined as (count 1) or stored into (count 0) local c, made as a delegate of c's type at once
  kIndexGet,        // a = b[c]
  kIndexSet,        // b[c] = a on a local target
  kNewArray,        // a = new array of node's type with length b
  kNeedReceiver,    // b must hold a record (member access and calls fail on none before their arguments run)
  kMemberGet,       // a = b.member (member site c)
  kMemberSet,       // b.member = a (member site c)
  kMemberCall,      // a = receiver c, its function (call site b) with the arguments in c+1.. (count in count)
  kNameGet,         // a = the name of member site b, not a local: a member or static of the class, else the tree's
  kNameStep,        // the name of member site b stepped by sub in its own record, its value before in a (or none)
  kNameSet,         // the name of member site b (no local) = a, as the tree's SetValue stores it
  kNameCompound,    // the name of member site b (sub)= a in its own record
  kStaticCall,      // a = the node's static function with the arguments in c.. (count in count)
  kOutArgument,     // a = the place of local b for a call's out argument (a record holding its value)
  kOutBack,         // local a = what the call left in the place in b
  kConvert,         // a = b cast to the node's type (`as`: null where it does not fit)
  kForEachStart,    // a = the elements of the collection in b, taken at once as the tree takes them
  kForEachNext,     // local a = the next element of b, or to c when there is none
  kNew,             // a = new of node's type with the arguments in c.. (count in count)
  kTryEnter,        // try a's handler takes failures from here on
  kTryLeave,        // the innermost try's handler no longer does
  kCatch,           // try a's clauses: the first whose class the failure is binds it and runs, else it goes on
  kThrow,           // fails with the record in b (to the innermost handler without unwinding, when there is one)
  kReturn,          // return register a (a record, or none for `return;`: the tree's void record); sub 's': break
                    // or continue outside a loop, whose signal the tree returns as a record without type
  kEnd,             // the body ran to its end: its result is the last statement's record
  kChoose,          // to a when the ?: condition b is false (the node's own errors)
  kTypeCheck,       // a = whether b is of the node's type
  kStaticSet,       // the node's static = b
  kStaticRead,      // a = the node's static, the place of its step (failing when there is none)
  kStaticStep,      // the node's static = b (sub) c; a = b, the value before (a may be none)
  kMemberRead,      // a = receiver b's member named by the node, the place of its step
  kMemberStep,      // receiver b's member = c (sub) c+1; a = c, the value before (a may be none)
  kNeedOperand,     // b must hold a record (the operand error of the node)
  kPlaceCompound,   // a = b (sub) c in b's type: a compound assignment's value for the place it stores through
  kStoreTarget,     // b must hold a record: the receiver (sub 'm') or container (sub 'i') a compound store goes to
  kStoreBack,       // a stored where the node's place is: receiver b's member (sub 'm'), b[c] ('i') or the static
  kArrayLength,     // the length of the node's array: in b, or its element count (b none); fails as the tree does
  kScope,           // the class context opens (sub 1) or closes (sub 0) a scope: it holds the captured variables
  kScopeRestore,    // the class context's scopes back to where they were as the try open at position a started
  kCapture,         // parameter a becomes a variable of the class context (lambdas capture it there)
  kDefineCaptured,  // the node's definition in the class context, with the value in b (none: no initial value)
  kRedefine,        // the node defines a name already defined: the tree's error (the value in b, or none)
  kCompareJumpIf,   // to a when b (sub) c holds (a loop's test at its end)
  kCompareJumpIfK,  // to a when b (sub) the int c (constant count) holds
  // The int forms above on registers the builder proved to hold only an int or null: a payload test for null
  // instead of the type test, the result written in place (the registers never hold a cell).
  kAddII,
  kSubII,
  kMulII,
  kDivII,
  kModII,
  kAddKI,
  kSubKI,
  kMulKI,
  kDivKI,
  kModKI,
  kStepI,
  kCompoundI,
  kMoveI,
  // A loop's step and test fused: local b stepped by sub ('+' or '-'), then to a when b (count: the operator) the
  // int c (kStepJumpIfK) or register c (kStepJumpIf) holds, else past the next instruction; when either is not on
  // ints, only the step runs here and the next instruction, the test itself, follows.
  kStepJumpIfK,
  kStepJumpIf,
  // kIndexGet and kIndexSet on a local declared as an int array or List<int> that no out argument writes, with a
  // key (and for the store a value) proven to hold only an int or null: an int element in range read or written
  // without the type tests, else as those two. What kIndexGetI reads counts as an int for the int forms (a cell
  // read there makes the frame's end release every register).
  kIndexGetI,
  kIndexSetI,
  // kReturn of register a, which holds a record on every way to it: no test of its sub or record.
  kReturnHeld,
};

struct Instruction {
  Op op;
  char sub = 0;
  uint16_t count = 0;
  uint32_t a = 0, b = 0, c = 0;
  const IQXqo_Expression* node = nullptr;
};

// A try statement: where its clauses start, the clauses, and the locals its body defines (dropped when it fails).
struct RegisterTry {
  const IQXqo_Expression* node = nullptr;
  uint32_t handler = 0;
  uint32_t localsFrom = 0, localsTo = 0;
  struct Clause {
    const QXqo_Expression_Define* define = nullptr;  // null: the tree's error for a clause without a variable
    uint32_t local = 0;
    uint32_t body = 0;
    bool captured = false;   // the variable lives in the class context (a scope opened for it there)
    bool redefined = false;  // the name is already defined: the tree's error
  };
  std::vector<Clause> clauses;
};
// Tries open at once in one body, at most.
constexpr uint32_t kMaxOpenTries = 8;

// The last few answers a per-site cache made, by class generation (unique in the process, it names the class too): a
// site that meets objects of a few classes in turn (through an interface or a base class) finds each class's answer
// here before it looks the name up again. `Found` has `type` and `generation`; the answers live as long as the site (it
// owns them), Add runs under the site's lock, Find on any thread.
template <class Found>
class RecentFinds {
 public:
  const Found* Find(const SType* type) const {
    const uint32_t generation = type->generation;
    // The slot the generation picks first: a site meeting a few classes in turn finds each at its first look.
    if (const Found* home = slots_[generation % kSlots].load(std::memory_order_acquire);
        home && home->generation == generation) [[likely]]
      return home;
    for (const std::atomic<const Found*>& slot : slots_) {
      const Found* found = slot.load(std::memory_order_acquire);
      if (found && found->generation == generation) return found;
    }
    return nullptr;
  }
  // Into the slot its generation picks while that one is free, else the slots in turn.
  void Add(const Found* found) {
    std::atomic<const Found*>& home = slots_[found->generation % kSlots];
    if (!home.load(std::memory_order_relaxed)) {
      home.store(found, std::memory_order_release);
      return;
    }
    slots_[next_++ % kSlots].store(found, std::memory_order_release);
  }

 private:
  static constexpr size_t kSlots = 4;
  std::atomic<const Found*> slots_[kSlots] = {};
  size_t next_ = 0;
};

struct RegisterCall;
// A member read or store by name. For a bare name, the member of the body's own class found when it was built;
// for a receiver's member, the slot index last found for a receiver's class, shared by threads running the code.
struct RegisterMember {
  std::string name;
  SType* type = nullptr;
  uint32_t generation = 0;
  int32_t index = -1;
  bool isStatic = false;
  // The static record of `type` the name reaches, once found (statics stay where they were made).
  mutable std::atomic<ScriptValue*> staticRecord{nullptr};
  // Where the class context last held a variable of the name (a lambda's captured one), checked on every use.
  mutable std::atomic<uint32_t> variableHint{UINT32_MAX};
  // In a lambda's body, a name of the context around it: its index in the lambda node's names (else -1). A frame
  // that runs the body sharing its lambda's records finds the variable's record there without a lookup.
  int32_t cell = -1;
  struct Found {
    SType* type;
    uint32_t generation;
    int32_t index;  // -1: no instance member of that name
    bool intMember;
  };
  // The slot found for `type` (never null).
  const Found* Find(SType* type) {
    const Found* found = current_.load(std::memory_order_acquire);
    if (found && found->generation == type->generation) [[likely]]
      return found;
    found = recent_.Find(type);
    if (!found) found = Refresh(type);
    current_.store(found, std::memory_order_release);
    slotHint.store(found->index < 0
                       ? 0
                       : uint64_t{found->generation} | uint64_t{static_cast<uint32_t>(found->index)} << 32 |
                             uint64_t{found->intMember} << 63,
                   std::memory_order_relaxed);
    return found;
  }
  // The last instance member Find found, in one word the loop reads inline: the class generation it holds for
  // (generation numbers are unique in the process, so they name the class too; 0: none), the slot index above
  // them, and whether the member is an int in the top bit.
  std::atomic<uint64_t> slotHint{0};
  static uint32_t HintGeneration(uint64_t hint) { return static_cast<uint32_t>(hint); }
  static size_t HintIndex(uint64_t hint) { return (hint >> 32) & 0x7fffffff; }
  static bool HintInt(uint64_t hint) { return hint >> 63; }

 private:
  const Found* Refresh(SType* type);
  std::atomic<const Found*> current_{nullptr};
  RecentFinds<Found> recent_;
  std::mutex lock_;
  std::vector<std::unique_ptr<Found>> made_;
};

// The tree nodes a failure at an instruction leaves on the tree's stack, outermost first: each entry is a node and
// the entry of the node around it (UINT32_MAX: none), and each instruction names the entry of its innermost node.
struct RegisterPath {
  const IQXqo_Expression* node;
  uint32_t parent;
};

// The code of one function body.
struct RegisterCode {
  std::vector<Instruction> code;
  std::vector<uint32_t> pathOf;  // by instruction: its entry in `paths` (UINT32_MAX: the body's top)
  std::vector<RegisterPath> paths;
  std::vector<Register> constants;
  uint32_t registerCount = 0;
  size_t registerBytes = 0;  // registerCount registers, in bytes (a frame's push compares room in bytes)
  uint32_t paramCount = 0;
  uint32_t localCount = 0;  // parameters and locals come first; temporaries follow
  // The first local a frame clears as it starts: past the parameters, and past the last register when every way
  // to the end writes it.
  uint32_t localsFrom = 0;
  uint32_t lastRegister = 0;  // the record the tree's last statement would have returned
  // Where a frame pushed by a call from the loop starts: past a first statement's stop check, as the push has just
  // made it (a frame entered from native code starts at the first instruction).
  uint32_t callEntry = 0;
  std::vector<TypeHandle> localTypes;  // by register, for parameters and locals (temporaries: null)
  // The registers that may hold a counted cell, ascending: the only ones a frame's end releases (the others only
  // ever hold an int, a bool or null).
  std::vector<uint32_t> cellRegisters;
  uint64_t plainParameters = 0;         // by parameter (the first 64): int or bool, so never in cellRegisters
  std::vector<std::string> localNames;  // by register; empty for temporaries
  std::vector<std::unique_ptr<RegisterCall>> calls;
  std::vector<std::unique_ptr<RegisterMember>> members;
  std::vector<RegisterTry> tries;
  // By `var` definition: the type its first value gave (written while running, so mutable).
  mutable std::deque<std::atomic<TypeHandle>> varTypes;
  // Whether the body has captured variables: its scopes are also the class context's, which holds them.
  bool contextScopes = false;
  // The variables the body defines in the class context, in the order the code defines them, each with the count
  // of registers allocated before it: a failure's dump lists them among the locals in definition order.
  struct ContextDefinition {
    std::string name;
    uint32_t registersBefore;
  };
  std::vector<ContextDefinition> contextDefinitions;
  // Whether it keeps to the variables its class context holds (-1: not looked at yet; see LambdaDelegate).
  mutable std::atomic<int8_t> keepsToContext{-1};
  SType* owner = nullptr;
  TypeHandle returnType = nullptr;
  TypeHandle intType = nullptr;  // handles::Int(), kept here for the loop
  std::string name;
  ~RegisterCode();
};

// The register code of a function of `type` that runs with `type` as its class, made on the first call and
// shared by every later one; null when the builder refuses the body (it then runs on the tree).
const RegisterCode* RegisterBody(SType& type, const SType::Function& function);

// The same for a lambda's body: `function` holds its parameters, typed as the delegate it runs as gives them, and
// its body; `outerNames` are the names its context may hold as variables (never taken for the class's members).
const RegisterCode* RegisterLambdaBody(SType& type, const SType::Function& function,
                                       const std::vector<std::string>& outerNames);

// Whether bodies run as register code (on by default). Off, RegisterBody gives null and every body runs on the
// tree: for the tests that compare the two evaluators on whole programs, and for measuring the tree.
void SetCompiledBodies(bool on);
namespace detail {
extern std::atomic<bool> compiledBodies;
}  // namespace detail
inline bool CompiledBodiesOn() {
  return detail::compiledBodies.load(std::memory_order_relaxed);
}

// Runs the code as SType::Invoke runs a body, after its argument count, stop and depth checks.
// `context`, when given, is the frame's class context (a lambda's, holding the variables it captured).
ValuePtr RunRegisterCode(const RegisterCode& code, QXqo_Content& caller, SInstance* self,
                         const std::vector<ValuePtr>& params, const std::shared_ptr<QXqo_Content>* context = nullptr);

// The dump of a failure on its way out of compiled code, until the tree context it reaches takes it.
std::shared_ptr<QXqo_Content>& PendingDump();

namespace detail {
std::unique_ptr<RegisterCode> BuildRegisterCode(SType& type, const SType::Function& function,
                                                const std::vector<std::string>* outerNames = nullptr);
}  // namespace detail

}  // namespace script
