// The register code builder: one walk over a function body's tree, locals to fixed registers, temporaries above.
#include <algorithm>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "script/CallNodes.h"
#include "script/MemberNodes.h"
#include "script/Nodes.h"
#include "script/OperatorNodes.h"
#include "script/RegisterCalls.h"
#include "script/RegisterCode.h"
#include "script/ValueNodes.h"

namespace script::detail {

namespace {

constexpr uint32_t kTemporary = 0x80000000u;  // a temporary's number before the locals are counted
constexpr uint32_t kNone = UINT32_MAX;
constexpr uint32_t kDiscard = UINT32_MAX - 1;  // Expr's `want` for a value nobody reads (a for loop's step)

// The instructions that write an arithmetic result or a comparison into register a.
constexpr bool IsArithmetic(Op op) {
  switch (op) {
    case Op::kArith:
    case Op::kArithConst:
    case Op::kAddI:
    case Op::kSubI:
    case Op::kMulI:
    case Op::kDivI:
    case Op::kModI:
    case Op::kAddK:
    case Op::kSubK:
    case Op::kMulK:
    case Op::kDivK:
    case Op::kModK:
    case Op::kAddII:
    case Op::kSubII:
    case Op::kMulII:
    case Op::kDivII:
    case Op::kModII:
    case Op::kAddKI:
    case Op::kSubKI:
    case Op::kMulKI:
    case Op::kDivKI:
    case Op::kModKI:
    case Op::kCompare:
      return true;
    default:
      return false;
  }
}

// The position an instruction jumps to, for the instructions that jump; null for the rest.
template <typename Ins>
auto* JumpTarget(Ins& ins) {
  using Field = std::conditional_t<std::is_const_v<Ins>, const uint32_t, uint32_t>;
  switch (ins.op) {
    case Op::kJump:
    case Op::kJumpIfFalse:
    case Op::kJumpIfTrue:
    case Op::kCompareJump:
    case Op::kCompareJumpK:
    case Op::kCompareJumpIf:
    case Op::kCompareJumpIfK:
    case Op::kChoose:
    case Op::kStepJumpIfK:
    case Op::kStepJumpIf:
      return static_cast<Field*>(&ins.a);
    case Op::kForEachNext:
      return static_cast<Field*>(&ins.c);
    default:
      return static_cast<Field*>(nullptr);
  }
}

// Calls `reach` with every position control goes to from instruction `i`: its jump's target and the positions
// after it (none after a return, a throw or the end; a step that jumps may also skip its next instruction).
template <typename Reach>
void ForEachSuccessor(const Instruction& ins, size_t i, Reach&& reach) {
  switch (ins.op) {
    case Op::kJump:
      reach(ins.a);
      return;
    case Op::kStepJumpIfK:
    case Op::kStepJumpIf:
      reach(ins.a);
      reach(i + 1);
      reach(i + 2);
      return;
    case Op::kReturn:
    case Op::kReturnHeld:
    case Op::kThrow:
    case Op::kEnd:
      return;
    default:
      if (const uint32_t* target = JumpTarget(ins)) reach(*target);
      reach(i + 1);
      return;
  }
}

template <typename T>
T* As(IQXqo_Expression* node) {
  return dynamic_cast<T*>(node);
}

IQXqo_Expression* ChildOf(IQXqo_Expression* node, size_t i) {
  std::vector<ExprPtr>* children = node->listParam();
  return children && i < children->size() ? (*children)[i].get() : nullptr;
}
size_t ChildCount(IQXqo_Expression* node) {
  std::vector<ExprPtr>* children = node->listParam();
  return children ? children->size() : 0;
}

// The operations whose c is an int constant (any bits), not a register.
bool IntConstantInC(Op op) {
  switch (op) {
    case Op::kAddK:
    case Op::kSubK:
    case Op::kMulK:
    case Op::kDivK:
    case Op::kModK:
    case Op::kAddKI:
    case Op::kSubKI:
    case Op::kMulKI:
    case Op::kDivKI:
    case Op::kModKI:
    case Op::kCompareJumpK:
    case Op::kCompareJumpIfK:
      return true;
    default:
      return false;
  }
}

class Builder {
 public:
  Builder(SType& owner, RegisterCode& code, const std::vector<std::string>* outerNames)
      : owner_(owner), code_(code), outerNames_(outerNames) {
    if (outerNames) outer_.insert(outerNames->begin(), outerNames->end());
  }

  bool Build(const SType::Function& function) {
    IQXqo_Expression* body = function.expr_runtime.get();
    if (!body || function._paramnames.size() != function._paramtypes.size()) return false;
    FindCaptured(body);
    code_.contextScopes = !captured_.empty();
    scopes_.emplace_back();
    for (size_t i = 0; i < function._paramnames.size(); ++i) {
      TypeHandle type = function._paramtypes[i];
      if (Local(function._paramnames[i]) != kNone) return false;
      if (Captured(function._paramnames[i])) {
        // A parameter lambdas capture is a variable of the class context, as the tree's parameters are.
        uint32_t r = NewLocal(std::string(), type);
        DefinedInContext(function._paramnames[i], r);
        Emit({Op::kCapture, 0, 0, r, Member(function._paramnames[i])});
      } else {
        NewLocal(function._paramnames[i], type);
      }
    }
    code_.paramCount = static_cast<uint32_t>(function._paramnames.size());
    code_.lastRegister = NewLocal(std::string(), nullptr);  // unnamed: never in a dump
    Statement(body, true);
    if (!ok_) return false;
    Emit({Op::kEnd});
    // Temporaries after the locals, each its own register first; then the temporaries of different statements
    // that hold the same kind of record share registers.
    const uint32_t locals = static_cast<uint32_t>(code_.localTypes.size());
    std::vector<uint8_t> temporaryFields(code_.code.size(), 0);  // by instruction: a (1), b (2), c (4)
    auto place = [&](uint32_t& r, uint8_t& fields, uint8_t bit) {
      if (r == kNone || r == kDiscard || !(r & kTemporary)) return;
      r = locals + (r & ~kTemporary);
      fields |= bit;
    };
    for (size_t i = 0; i < code_.code.size(); ++i) {
      Instruction& ins = code_.code[i];
      place(ins.a, temporaryFields[i], 1);
      place(ins.b, temporaryFields[i], 2);
      if (!IntConstantInC(ins.op)) place(ins.c, temporaryFields[i], 4);
    }
    code_.localCount = locals;
    code_.registerCount = locals + temporaries_;
    code_.localTypes.resize(code_.registerCount, nullptr);
    code_.localNames.resize(code_.registerCount);
    ShareTemporaries(Analyze(), temporaryFields);
    FindCellRegisters();
    FuseSteps();
    DropRepeatedStopChecks();
    code_.localsFrom = code_.paramCount;
    if (code_.lastRegister == code_.paramCount && LastWrittenBeforeEnd()) code_.localsFrom = code_.paramCount + 1;
    if (code_.code.front().op == Op::kStatement) code_.callEntry = 1;
    return true;
  }

 private:
  struct Kinds {
    std::vector<char> intOnly, plain, scalar;
  };
  // By register: a local that keeps its declared type, an int array or List<int> (an out argument may leave
  // another), whose elements read by an int key are ints.
  std::vector<char> IntElementLocals() const {
    const uint32_t n = code_.registerCount;
    std::vector<char> intElements(n + 1, 0);
    for (uint32_t r = 0; r < code_.localCount; ++r)
      intElements[r] = code_.localTypes[r] && code_.localTypes[r] != handles::Var() &&
                       FindElementType(code_.localTypes[r]).intElement;
    for (const Instruction& ins : code_.code)
      if (ins.op == Op::kOutBack && ins.a < code_.localCount) intElements[ins.a] = 0;
    return intElements;
  }

  // What every write of each register leaves (found by narrowing until nothing changes).
  Kinds Analyze() {
    const uint32_t n = code_.registerCount;
    const std::vector<char> intElements = IntElementLocals();
    // `intOnly`: every write leaves an int or null; `plain`: every write leaves a payload without cell; `scalar`:
    // every write leaves an int or bool record, a null in one of those types or no record (so int arithmetic on
    // two of them gives an int or fails, and never a cell).
    Kinds kinds{std::vector<char>(n, 1), std::vector<char>(n, 1), std::vector<char>(n, 1)};
    std::vector<char>&intOnly = kinds.intOnly, &plain = kinds.plain, &scalar = kinds.scalar;
    const TypeHandle intType = handles::Int(), boolType = handles::Bool();
    auto declaredPlain = [&](uint32_t r) {
      return r < code_.localCount && (code_.localTypes[r] == intType || code_.localTypes[r] == boolType);
    };
    for (uint32_t i = 0; i < code_.paramCount; ++i) {
      intOnly[i] = i < 64 && code_.localTypes[i] == intType;
      plain[i] = scalar[i] = i < 64 && declaredPlain(i);
      if (plain[i]) code_.plainParameters |= uint64_t{1} << i;
    }
    for (const RegisterTry& handler : code_.tries)
      for (const RegisterTry::Clause& clause : handler.clauses)
        if (clause.local < n) intOnly[clause.local] = plain[clause.local] = scalar[clause.local] = 0;
    auto isInt = [&](uint32_t r) { return r < n && intOnly[r]; };
    auto isScalar = [&](uint32_t r) { return r < n && scalar[r]; };
    for (bool changed = true; changed;) {
      changed = false;
      auto write = [&](uint32_t r, bool asInt, bool asPlain, bool asScalar = false) {
        if (r >= n) return;
        asPlain = asPlain || asInt || asScalar;
        if (intOnly[r] && !asInt) intOnly[r] = 0, changed = true;
        if (plain[r] && !asPlain) plain[r] = 0, changed = true;
        if (scalar[r] && !asScalar) scalar[r] = 0, changed = true;
      };
      for (const Instruction& ins : code_.code) {
        switch (ins.op) {
          case Op::kConstant: {
            const Register& k = code_.constants[ins.b];
            write(ins.a, k.type == intType && (k.value.IsInt32() || k.value.IsNull()), !k.value.HoldsCell(),
                  (k.type == intType || k.type == boolType) && !k.value.HoldsCell());
            break;
          }
          case Op::kMove:
            write(ins.a, isInt(ins.b), ins.b < n && plain[ins.b], isScalar(ins.b));
            break;
          case Op::kClear:
            write(ins.a, true, true, true);
            break;
          case Op::kLocalNull:
            write(ins.a, true, true, ins.sub == 0 || (ins.sub == 2 && declaredPlain(ins.a)));
            break;
          case Op::kStore:
          case Op::kDefine:
            write(ins.a, code_.localTypes[ins.a] == intType && isInt(ins.b),
                  declaredPlain(ins.a) && ins.b < n && plain[ins.b], declaredPlain(ins.a) && isScalar(ins.b));
            break;
          case Op::kAddI:
          case Op::kSubI:
          case Op::kMulI:
          case Op::kDivI:
          case Op::kModI:
            write(ins.a, isInt(ins.b) && isInt(ins.c), false, isScalar(ins.b) && isScalar(ins.c));
            break;
          case Op::kAddK:
          case Op::kSubK:
          case Op::kMulK:
          case Op::kDivK:
          case Op::kModK:
            write(ins.a, isInt(ins.b), false, isScalar(ins.b));
            break;
          case Op::kStep:
            // A step converts back to the local's own type.
            write(ins.b, isInt(ins.b), false, isScalar(ins.b));
            write(ins.a, isInt(ins.b), false, isScalar(ins.b));
            break;
          case Op::kCompound:
            write(ins.a, isInt(ins.a) && isInt(ins.b), false, isScalar(ins.a));
            break;
          case Op::kCall:
            write(ins.a, false, false, ins.sub == 'p');
            break;
          case Op::kIndexGet:
            // An element of an int array or List<int> by an int key (kIndexGetI, below) is an int.
            write(ins.a, ins.b < n && intElements[ins.b] && isInt(ins.c) && ins.a != ins.b, false);
            break;
          case Op::kNot:  // keeps its operand's type
            write(ins.a, false, true);
            break;
          case Op::kCompare:
          case Op::kBoolOperand:
          case Op::kTypeCheck:
            write(ins.a, false, true, true);
            break;
          case Op::kStatement:
          case Op::kJump:
          case Op::kJumpIfFalse:
          case Op::kJumpIfTrue:
          case Op::kCompareJump:
          case Op::kCompareJumpK:
          case Op::kCompareJumpIf:
          case Op::kCompareJumpIfK:
          case Op::kChoose:
          case Op::kIndexSet:
          case Op::kMemberSet:
          case Op::kNameSet:
          case Op::kNameCompound:
          case Op::kStaticSet:
          case Op::kNeedReceiver:
          case Op::kNeedOperand:
          case Op::kStoreTarget:
          case Op::kStoreBack:
          case Op::kArrayLength:
          case Op::kTryEnter:
          case Op::kTryLeave:
          case Op::kCatch:
          case Op::kThrow:
          case Op::kReturn:
          case Op::kReturnHeld:
          case Op::kEnd:
          case Op::kScope:
          case Op::kScopeRestore:
          case Op::kCapture:
          case Op::kDefineCaptured:
          case Op::kRedefine:
            break;  // no register written
          default:
            write(ins.a, false, false);  // any record
            break;
        }
      }
    }
    return kinds;
  }

  // The registers that may come to hold a counted cell, which a frame's end must release: every register but those
  // whose every write is proven to leave an int, a bool or null; and the int operations on proven registers.
  void FindCellRegisters() {
    Kinds kinds = Analyze();
    const uint32_t n = code_.registerCount;
    intOnly_ = kinds.intOnly;
    const std::vector<char>& intOnly = kinds.intOnly;
    const std::vector<char>& plain = kinds.plain;
    auto isInt = [&](uint32_t r) { return r < n && intOnly[r]; };
    for (uint32_t r = 0; r < n; ++r)
      if (!plain[r]) code_.cellRegisters.push_back(r);
    const std::vector<char> intElements = IntElementLocals();
    // The int operations whose every register holds only an int or null take their plain forms.
    auto plainForm = [](Op op) {
      switch (op) {
        case Op::kAddI:
          return Op::kAddII;
        case Op::kSubI:
          return Op::kSubII;
        case Op::kMulI:
          return Op::kMulII;
        case Op::kDivI:
          return Op::kDivII;
        case Op::kModI:
          return Op::kModII;
        case Op::kAddK:
          return Op::kAddKI;
        case Op::kSubK:
          return Op::kSubKI;
        case Op::kMulK:
          return Op::kMulKI;
        case Op::kDivK:
          return Op::kDivKI;
        case Op::kModK:
          return Op::kModKI;
        default:
          return op;
      }
    };
    for (Instruction& ins : code_.code) {
      switch (ins.op) {
        case Op::kAddI:
        case Op::kSubI:
        case Op::kMulI:
        case Op::kDivI:
        case Op::kModI:
          if (isInt(ins.a) && isInt(ins.b) && isInt(ins.c)) ins.op = plainForm(ins.op);
          break;
        case Op::kAddK:
        case Op::kSubK:
        case Op::kMulK:
        case Op::kDivK:
        case Op::kModK:
          if (isInt(ins.a) && isInt(ins.b)) ins.op = plainForm(ins.op);
          break;
        case Op::kStep:
          if (isInt(ins.b) && (ins.a == UINT32_MAX || isInt(ins.a))) ins.op = Op::kStepI;
          break;
        case Op::kCompound:
          if (isInt(ins.a) && isInt(ins.b)) {
            // local op= value on ints is local = local op value, the int form's fallback failing as the step's.
            const char op = ins.sub;
            const int form = op == '+' ? 0 : op == '-' ? 1 : op == '*' ? 2 : op == '/' ? 3 : op == '%' ? 4 : -1;
            if (form >= 0) {
              ins.op = plainForm(static_cast<Op>(static_cast<int>(Op::kAddI) + form));
              ins.c = ins.b;
              ins.b = ins.a;
            } else {
              ins.op = Op::kCompoundI;
            }
          }
          break;
        case Op::kMove:
          if (isInt(ins.a) && isInt(ins.b)) ins.op = Op::kMoveI;
          break;
        case Op::kIndexGet:
          if (ins.b < n && intElements[ins.b] && isInt(ins.c) && ins.a != ins.b) ins.op = Op::kIndexGetI;
          break;
        case Op::kIndexSet:
          if (ins.b < n && intElements[ins.b] && isInt(ins.c) && isInt(ins.a)) ins.op = Op::kIndexSetI;
          break;
        default:
          break;
      }
    }
  }

  // A counting loop's step right before its test on the same int local: one instruction, the test kept after it
  // for when either is not on ints. Nothing jumps to the test (a loop's continue goes to its step).
  void FuseSteps() {
    std::vector<Instruction>& code = code_.code;
    for (size_t i = 0; i + 1 < code.size(); ++i) {
      Instruction& step = code[i];
      const Instruction& test = code[i + 1];
      if (step.op != Op::kStepI || step.a != kNone || test.b != step.b) continue;
      if (test.op != Op::kCompareJumpIfK && test.op != Op::kCompareJumpIf) continue;
      step.op = test.op == Op::kCompareJumpIfK ? Op::kStepJumpIfK : Op::kStepJumpIf;
      step.a = test.a;
      step.c = test.c;
      step.count = static_cast<uint16_t>(test.sub);
    }
  }

  // By instruction, whether it is a receiver's or operand's check of a register that holds a record on every way to
  // it (the first 64 registers): a parameter of a declared type, a local once defined or stored into, a constant,
  // the result of arithmetic or a comparison, a move of any of those, a register a check already passed. Anything
  // else written, or reached from a try's clauses, may not.
  // A return of such a register takes kReturnHeld.
  std::vector<char> HeldRecordChecks() {
    const std::vector<Instruction>& code = code_.code;
    const size_t n = code.size();
    std::vector<char> drop(n, 0);
    auto bit = [](uint32_t r) { return r < 64 ? uint64_t{1} << r : 0; };
    uint64_t entry = 0;
    for (uint32_t i = 0; i < code_.paramCount && i < 64; ++i)
      if (code_.localTypes[i]) entry |= bit(i);
    std::vector<uint64_t> held(n + 1, ~uint64_t{0});
    held[0] = entry;
    for (const RegisterTry& handler : code_.tries) {
      if (handler.handler < n) held[handler.handler] = 0;
      for (const RegisterTry::Clause& clause : handler.clauses)
        if (clause.body < n) held[clause.body] = 0;
    }
    std::vector<char> fixed(n + 1, 0);  // the entry and a try's clauses: held as set above, whatever reaches them
    fixed[0] = 1;
    for (const RegisterTry& handler : code_.tries) {
      if (handler.handler < n) fixed[handler.handler] = 1;
      for (const RegisterTry::Clause& clause : handler.clauses)
        if (clause.body < n) fixed[clause.body] = 1;
    }
    auto after = [&](const Instruction& ins, uint64_t in) {
      if (IsArithmetic(ins.op)) return in | bit(ins.a);  // arithmetic and comparisons give a record or fail
      switch (ins.op) {
        case Op::kDefine:
        case Op::kStore:
          return in | bit(ins.a);
        case Op::kMove:
        case Op::kMoveI:
          return (in & ~bit(ins.a)) | ((in & bit(ins.b)) ? bit(ins.a) : 0);
        case Op::kNeedReceiver:
        case Op::kNeedOperand:
          return in | bit(ins.b);
        case Op::kConstant:
          return code_.constants[ins.b].type != NoRecord() ? in | bit(ins.a) : in & ~bit(ins.a);
        case Op::kTree:
          return in & ~bit(ins.a) & ~bit(ins.c);
        case Op::kStep:
        case Op::kStepI:
        case Op::kStepJumpIfK:
        case Op::kStepJumpIf:
        case Op::kForEachNext:
          return in & ~bit(ins.a) & ~bit(ins.b);
        case Op::kStatement:
        case Op::kJump:
        case Op::kJumpIfFalse:
        case Op::kJumpIfTrue:
        case Op::kCompareJump:
        case Op::kCompareJumpK:
        case Op::kCompareJumpIf:
        case Op::kCompareJumpIfK:
        case Op::kChoose:
          return in;  // a is a position
        default:
          return in & ~bit(ins.a);
      }
    };
    for (bool changed = true; changed;) {
      changed = false;
      auto reach = [&](size_t to, uint64_t value) {
        if (to > n || fixed[to]) return;
        const uint64_t meet = held[to] & value;
        if (meet != held[to]) held[to] = meet, changed = true;
      };
      for (size_t i = 0; i < n; ++i) {
        const Instruction& ins = code[i];
        const uint64_t out = after(ins, held[i]);
        ForEachSuccessor(ins, i, [&](size_t to) { reach(to, out); });
      }
    }
    for (size_t i = 0; i < n; ++i) {
      const Instruction& ins = code[i];
      if ((ins.op == Op::kNeedReceiver || ins.op == Op::kNeedOperand) && (held[i] & bit(ins.b))) drop[i] = 1;
    }
    for (size_t i = 0; i < n; ++i) {
      Instruction& ins = code_.code[i];
      if (ins.op == Op::kReturn && ins.sub == 0 && ins.a < 64 && (held[i] & bit(ins.a))) ins.op = Op::kReturnHeld;
    }
    return drop;
  }

  // A statement's stop check repeats the last one when every way to it since that check ran only int work, moves,
  // int elements of int arrays and lists, and forward jumps (no call, no node of the tree, no type contract, no
  // other native code: nothing that could raise the flag in between, and nothing that takes time), so it and the
  // jumps to the next instruction are dropped.
  // A loop's test is reached backwards and keeps its check; so do a try's clauses, reached from anywhere.
  void DropRepeatedStopChecks() {
    std::vector<Instruction>& code = code_.code;
    const size_t n = code.size();
    auto isInt = [&](uint32_t r) { return r < intOnly_.size() && intOnly_[r]; };
    auto quiet = [&](const Instruction& ins) {
      switch (ins.op) {
        case Op::kStatement:
        case Op::kConstant:
        case Op::kMove:
        case Op::kMoveI:
        case Op::kClear:
        case Op::kLocalNull:
        case Op::kJump:
        case Op::kNeedReceiver:
        case Op::kNeedOperand:
        case Op::kAddII:
        case Op::kSubII:
        case Op::kMulII:
        case Op::kDivII:
        case Op::kModII:
        case Op::kAddKI:
        case Op::kSubKI:
        case Op::kMulKI:
        case Op::kDivKI:
        case Op::kModKI:
        case Op::kStepI:
        case Op::kCompoundI:
        case Op::kIndexGetI:  // an int array or List<int> (or none): its own indexer, nothing of a script's
        case Op::kIndexSetI:
          return true;
        case Op::kDefine:
        case Op::kStore:
          return isInt(ins.b) && ins.a < code_.localTypes.size() && code_.localTypes[ins.a] == handles::Int();
        case Op::kCompareJumpK:
        case Op::kCompareJumpIfK:
          return isInt(ins.b);
        case Op::kCompareJump:
        case Op::kCompareJumpIf:
          return isInt(ins.b) && isInt(ins.c);
        default:
          return false;
      }
    };
    // checked[i]: every way to instruction i has passed a stop check since it last did anything else.
    std::vector<char> checked(n + 1, 1);
    checked[0] = 0;
    for (size_t i = 0; i < n; ++i) {
      const Instruction& ins = code[i];
      auto backward = [&](uint32_t to) {
        if (to <= i && to < n) checked[to] = 0;
      };
      if (const uint32_t* target = JumpTarget(ins)) backward(*target);
    }
    for (const RegisterTry& handler : code_.tries) {
      if (handler.handler < n) checked[handler.handler] = 0;
      for (const RegisterTry::Clause& clause : handler.clauses)
        if (clause.body < n) checked[clause.body] = 0;
    }
    // Forward flow in code order: every jump a quiet instruction makes that reaches a later one was met above.
    std::vector<char> reached(n + 1, 0);
    reached[0] = 1;
    for (size_t i = 0; i < n; ++i) {
      const Instruction& ins = code[i];
      const bool out = ins.op == Op::kStatement || (quiet(ins) && checked[i]);
      auto reach = [&](size_t to) {
        if (to <= i || to > n) return;
        if (!out) checked[to] = 0;
        reached[to] = 1;
      };
      ForEachSuccessor(ins, i, reach);
    }
    std::vector<char> drop = HeldRecordChecks();
    bool any = false;
    for (size_t i = 1; i < n; ++i) {
      const Instruction& ins = code[i];
      // An instruction no way reaches in code order (a try's clauses) is never taken for checked.
      drop[i] |= (ins.op == Op::kStatement && checked[i] && reached[i]) || (ins.op == Op::kJump && ins.a == i + 1);
      any |= drop[i] != 0;
    }
    if (!any) return;
    // Positions past the dropped ones: a jump to a dropped instruction goes to the next kept one.
    std::vector<uint32_t> moved(n + 1);
    uint32_t kept = 0;
    for (size_t i = 0; i <= n; ++i) {
      moved[i] = kept;
      if (i < n && !drop[i]) ++kept;
    }
    auto remap = [&](uint32_t& at) {
      if (at <= n) at = moved[at];
    };
    std::vector<Instruction> compact;
    std::vector<uint32_t> pathOf;
    compact.reserve(kept);
    pathOf.reserve(kept);
    for (size_t i = 0; i < n; ++i) {
      if (drop[i]) continue;
      Instruction ins = code[i];
      if (uint32_t* target = JumpTarget(ins)) remap(*target);
      compact.push_back(ins);
      pathOf.push_back(i < code_.pathOf.size() ? code_.pathOf[i] : UINT32_MAX);
    }
    for (RegisterTry& handler : code_.tries) {
      remap(handler.handler);
      for (RegisterTry::Clause& clause : handler.clauses) remap(clause.body);
    }
    code = std::move(compact);
    if (!code_.pathOf.empty()) code_.pathOf = std::move(pathOf);
  }

  // Whether every way to kEnd writes the last register first (so a frame need not clear it as it starts). Bodies
  // with a try are not looked at (a failure reaches the clauses from anywhere in the try).
  bool LastWrittenBeforeEnd() const {
    if (!code_.tries.empty()) return false;
    const std::vector<Instruction>& code = code_.code;
    const size_t n = code.size();
    const uint32_t last = code_.lastRegister;
    auto writes = [&](const Instruction& ins) {
      if (ins.a != last) return false;
      if (IsArithmetic(ins.op)) return true;
      switch (ins.op) {
        case Op::kConstant:
        case Op::kMove:
        case Op::kMoveI:
        case Op::kClear:
        case Op::kNot:
        case Op::kNegate:
        case Op::kCall:
        case Op::kTree:
        case Op::kIndexGet:
        case Op::kIndexGetI:
        case Op::kNewArray:
        case Op::kMemberGet:
        case Op::kMemberCall:
        case Op::kNameGet:
        case Op::kStaticCall:
        case Op::kConvert:
        case Op::kNew:
        case Op::kTypeCheck:
        case Op::kBoolOperand:
        case Op::kOutArgument:
          return true;
        default:
          return false;
      }
    };
    // Must-write over the flow: written[i] holds when every way to instruction i has written the register.
    std::vector<char> written(n + 1, 1);
    written[0] = 0;
    for (bool changed = true; changed;) {
      changed = false;
      auto reach = [&](size_t to, bool value) {
        if (to <= n && written[to] && !value) written[to] = 0, changed = true;
      };
      for (size_t i = 0; i < n; ++i) {
        const Instruction& ins = code[i];
        const bool out = written[i] || writes(ins);
        ForEachSuccessor(ins, i, [&](size_t to) { reach(to, out); });
      }
    }
    for (size_t i = 0; i < n; ++i)
      if (code[i].op == Op::kEnd && !written[i]) return false;
    return true;
  }

  // The names that live in the class context rather than in registers: every name a lambda uses (the tree's
  // lambda captures the context's variables by reference), and the variables a try's body defines that its
  // clauses name (the tree's clauses see the variables of the blocks a failure abandoned).
  void FindCaptured(IQXqo_Expression* node) {
    if (!node) return;
    if (auto* lambda = As<QXqo_Expression_Lambda>(node)) {
      captured_.insert(lambda->CapturedNames().begin(), lambda->CapturedNames().end());
      return;
    }
    if (As<QXqo_Expression_LoopTry>(node)) {
      std::set<std::string> defined;
      Defined(ChildOf(node, 0), defined);
      for (const std::string& name : defined)
        for (size_t i = 1; i < ChildCount(node); ++i)
          if (Names(ChildOf(node, i), name)) captured_.insert(name);
    }
    for (size_t i = 0; i < ChildCount(node); ++i) FindCaptured(ChildOf(node, i));
  }
  bool Captured(const std::string& name) const { return captured_.contains(name); }
  bool OwnMember(const std::string& name) const {
    return name != "this" && !Captured(name) && !outer_.contains(name) && owner_.FindMember(name);
  }

  uint32_t Local(const std::string& name) const {
    for (size_t s = scopes_.size(); s-- > 0;)
      for (const auto& [n, r] : scopes_[s])
        if (n == name) return r;
    return kNone;
  }
  uint32_t NewLocal(const std::string& name, TypeHandle type) {
    auto r = static_cast<uint32_t>(code_.localTypes.size());
    code_.localTypes.push_back(type);
    code_.localNames.push_back(name);
    if (!name.empty()) scopes_.back().emplace_back(name, r);
    return r;
  }
  // A variable defined in the class context here, after the registers allocated so far (or `before` of them).
  void DefinedInContext(const std::string& name, uint32_t before = UINT32_MAX) {
    if (before == UINT32_MAX) before = static_cast<uint32_t>(code_.localTypes.size());
    code_.contextDefinitions.push_back({name, before});
  }
  bool IsLocal(uint32_t r) const { return r != kNone && !(r & kTemporary); }
  uint32_t Temporary() {
    uint32_t r = kTemporary | (groupBase_ + nextTemporary_++);
    if (groupBase_ + nextTemporary_ > temporaries_) temporaries_ = groupBase_ + nextTemporary_;
    return r;
  }
  // The number the next temporary gets (the first of consecutive ones).
  uint32_t NextTemporary() const { return kTemporary | (groupBase_ + nextTemporary_); }
  // A statement ended: no temporary lives on; the next statement's are numbered after them.
  void ResetTemporaries() {
    if (nextTemporary_ == 0 && groupBase_ == temporaries_) return;
    groupBase_ = temporaries_;
    groupStarts_.push_back(groupBase_);
    nextTemporary_ = 0;
  }

  // Temporaries of different statements never live at once: those that hold the same kind of record share a
  // register, so the registers keep what the analysis proved of each. A call's arguments (consecutive registers)
  // keep their place in their statement, in an area of their own.
  void ShareTemporaries(const Kinds& kinds, const std::vector<uint8_t>& fields) {
    const uint32_t locals = code_.localCount;
    const uint32_t count = temporaries_;
    if (count == 0) return;
    std::vector<uint32_t> groupOf(count, 0), startOf;
    startOf.push_back(0);
    for (uint32_t start : groupStarts_)
      if (start < count && start > startOf.back()) startOf.push_back(start);
    for (uint32_t g = 0, t = 0; t < count; ++t) {
      while (g + 1 < startOf.size() && startOf[g + 1] <= t) ++g;
      groupOf[t] = g;
    }
    // The temporaries passed as consecutive arguments.
    std::vector<char> inRun(count, 0);
    for (size_t i = 0; i < code_.code.size(); ++i) {
      const Instruction& ins = code_.code[i];
      uint32_t n = 0;
      switch (ins.op) {
        case Op::kCall:
        case Op::kStaticCall:
        case Op::kNew:
        case Op::kNewArray:
          n = ins.count;
          break;
        case Op::kMemberCall:
          n = ins.count + 1u;
          break;
        case Op::kMemberStep:  // the value before and the amount
          n = 2;
          break;
        default:
          break;
      }
      if (n == 0 || !(fields[i] & 4)) continue;
      for (uint32_t k = 0; k < n; ++k)
        if (uint32_t t = ins.c - locals + k; t < count) inRun[t] = 1;
    }
    // Runs keep their statement-relative place in the first area; the others go by kind.
    uint32_t runArea = 0;
    for (uint32_t t = 0; t < count; ++t)
      if (inRun[t]) runArea = std::max(runArea, t - startOf[groupOf[t]] + 1);
    std::vector<uint32_t> to(count, 0);
    std::vector<uint32_t> pools[8];
    uint32_t next = locals + runArea;
    std::vector<uint32_t> used(8, 0);
    uint32_t group = UINT32_MAX;
    for (uint32_t t = 0; t < count; ++t) {
      if (groupOf[t] != group) {
        group = groupOf[t];
        std::fill(used.begin(), used.end(), 0);
      }
      const uint32_t r = locals + t;
      if (inRun[t]) {
        to[t] = locals + (t - startOf[group]);
        continue;
      }
      const int kind = (kinds.intOnly[r] ? 4 : 0) | (kinds.plain[r] ? 2 : 0) | (kinds.scalar[r] ? 1 : 0);
      std::vector<uint32_t>& pool = pools[kind];
      if (used[kind] == pool.size()) pool.push_back(next++);
      to[t] = pool[used[kind]++];
    }
    for (size_t i = 0; i < code_.code.size(); ++i) {
      Instruction& ins = code_.code[i];
      auto move = [&](uint32_t& r) {
        const uint32_t t = r - locals;
        r = t < count ? to[t] : 0;
      };
      if (fields[i] & 1) move(ins.a);
      if (fields[i] & 2) move(ins.b);
      if (fields[i] & 4) move(ins.c);
    }
    code_.registerCount = next;
    code_.localTypes.resize(next, nullptr);
    code_.localNames.resize(next);
  }
  // A scope; where captured variables live, the class context opens one too (`context`: emit its opening, else
  // the caller opens it).
  void Open(bool context = true) {
    scopes_.emplace_back();
    if (!code_.contextScopes) return;
    contextScopeAt_.push_back({context ? Emit({Op::kScope, 1}) : kNone, {}});
    ++contextScopes_;
  }
  void Close() {
    for (const auto& entry : scopes_.back()) Emit({Op::kLocalNull, 0, 0, entry.second});
    scopes_.pop_back();
    if (!code_.contextScopes) return;
    ContextScope scope = std::move(contextScopeAt_.back());
    contextScopeAt_.pop_back();
    --contextScopes_;
    if (scope.opening != kNone && !DefinesInContext(scope.opening + 1)) {
      // Nothing in the scope puts a variable into the class context: its scope there would only open and close.
      code_.code[scope.opening] = {Op::kJump, 0, 0, static_cast<uint32_t>(scope.opening + 1)};
      for (size_t at : scope.closings) code_.code[at] = {Op::kJump, 0, 0, static_cast<uint32_t>(at + 1)};
      return;
    }
    Emit({Op::kScope, 0});
  }
  // The class context's scopes a jump leaves, closed before it.
  void CloseContextScopesTo(uint32_t depth) {
    for (uint32_t i = contextScopes_; i-- > depth;) contextScopeAt_[i].closings.push_back(Emit({Op::kScope, 0}));
  }
  // Whether the code from `from` on may define a variable in the class context, or depends on its scopes.
  bool DefinesInContext(size_t from) const {
    for (size_t i = from; i < code_.code.size(); ++i) {
      switch (code_.code[i].op) {
        case Op::kTree:
        case Op::kDefineCaptured:
        case Op::kCapture:
        case Op::kRedefine:
        case Op::kCatch:
        case Op::kTryEnter:
        case Op::kScopeRestore:
          return true;
        case Op::kForEachNext:
          if (code_.code[i].sub) return true;
          break;
        default:
          break;
      }
    }
    return false;
  }
  // By class context scope open: its opening instruction (kNone: opened by a catch clause) and the closings of
  // the jumps that leave it.
  struct ContextScope {
    size_t opening;
    std::vector<size_t> closings;
  };
  std::vector<ContextScope> contextScopeAt_;
  size_t Emit(Instruction ins) {
    code_.code.push_back(ins);
    code_.pathOf.push_back(path_);
    return code_.code.size() - 1;
  }
  // The tree node whose instructions follow, inside the current one, until Leave.
  void Enter(const IQXqo_Expression* node) {
    for (uint32_t i = static_cast<uint32_t>(code_.paths.size()); i-- > 0;) {
      if (code_.paths[i].parent == path_ && code_.paths[i].node == node) {
        path_ = i;
        return;
      }
    }
    code_.paths.push_back({node, path_});
    path_ = static_cast<uint32_t>(code_.paths.size() - 1);
  }
  void Leave() { path_ = code_.paths[path_].parent; }
  // Enter for the scope of a block.
  struct Entered {
    Entered(Builder& builder, const IQXqo_Expression* node) : b(builder) { b.Enter(node); }
    ~Entered() { b.Leave(); }
    Builder& b;
  };
  uint32_t Here() const { return static_cast<uint32_t>(code_.code.size()); }
  void Refuse() { ok_ = false; }
  // A bare name that is no local: the member of this class it names, found now.
  uint32_t NameSite(const std::string& name) {
    auto site = std::make_unique<RegisterMember>();
    site->name = name;
    // A captured variable comes before the class's member of its name: the context's lookup finds it.
    if (const SType::Member* member = Captured(name) || outer_.contains(name) ? nullptr : owner_.FindMember(name)) {
      site->type = &owner_;
      site->generation = owner_.generation;
      site->index = static_cast<int32_t>(member - owner_.members.data());
      site->isStatic = member->bStatic;
    } else if (outer_.contains(name) && !Captured(name)) {
      site->cell =
          static_cast<int32_t>(std::find(outerNames_->begin(), outerNames_->end(), name) - outerNames_->begin());
    }
    code_.members.push_back(std::move(site));
    return static_cast<uint32_t>(code_.members.size() - 1);
  }
  uint32_t Member(const std::string& name) {
    auto site = std::make_unique<RegisterMember>();
    site->name = name;
    code_.members.push_back(std::move(site));
    return static_cast<uint32_t>(code_.members.size() - 1);
  }
  static bool IntConstant(const IQXqo_Value* constant, int32_t& x) {
    if (constant->type() != handles::Int() || !constant->value().IsInt32()) return false;
    x = constant->value().AsInt32();
    return true;
  }
  uint32_t Constant(TypeHandle type, const core::Value& value) {
    code_.constants.push_back({type, value});
    return static_cast<uint32_t>(code_.constants.size() - 1);
  }

  // A node that reaches no local and defines nothing runs as a tree node in the class context.
  // A lambda defined as or stored into a local of a declared type: the instruction that makes it converts it to the
  // local's type at once (see TreeLambda), so that the definition or store finds its value of that type.
  void LambdaInto(uint32_t value, IQXqo_Expression* child, uint32_t local, bool definition) {
    if (code_.code.empty() || !As<QXqo_Expression_Lambda>(child)) return;
    Instruction& made = code_.code.back();
    if (made.op == Op::kTree && made.node == child && made.a == value) {
      made.sub = 'l';
      made.c = local;
      made.count = definition ? 1 : 0;
    }
  }

  bool Treeable(IQXqo_Expression* node) const {
    if (!node) return true;
    // Every name a lambda uses is captured, never a local: it runs in the class context as a whole.
    if (As<QXqo_Expression_Lambda>(node)) return true;
    if (auto* out = As<QXqo_Expression_OutArgument>(node)) return Captured(out->value_name);
    if (As<QXqo_Expression_Define>(node) || As<QXqo_Expression_LoopForEach>(node) || As<QXqo_Expression_LoopTry>(node))
      return false;
    if (auto* get = As<QXqo_Expression_GetValue>(node); get && Local(get->value_name) != kNone) return false;
    if (auto* set = As<QXqo_Expression_SetValue>(node); set && Local(set->value_name) != kNone) return false;
    if (auto* step = As<QXqo_Expression_SelfOp>(node); step && Local(step->value_name) != kNone) return false;
    if (auto* call = As<QXqo_Expression_Function>(node); call && Local(call->funcname) != kNone) return false;
    // A bare name of this class's own member, and a call of its own function, have compiled forms that skip the
    // tree's name lookups (the member site is found now, the call pushes the callee's frame in the same loop).
    if (auto* get = As<QXqo_Expression_GetValue>(node); get && OwnMember(get->value_name)) return false;
    if (auto* set = As<QXqo_Expression_SetValue>(node); set && OwnMember(set->value_name)) return false;
    if (auto* step = As<QXqo_Expression_SelfOp>(node); step && OwnMember(step->value_name)) return false;
    if (auto* call = As<QXqo_Expression_Function>(node)) {
      const SType::Function* callee = owner_.FindFunction(call->funcname);
      if (callee && callee->expr_runtime) return false;
    }
    // A static call goes through the site's recorded method with its arguments on the native stack.
    if (As<QXqo_Expression_StaticFunction>(node)) return false;
    for (size_t i = 0; i < ChildCount(node); ++i)
      if (!Treeable(ChildOf(node, i))) return false;
    return true;
  }

  // Loops: where break and continue go.
  struct Loop {
    std::vector<size_t> breaks, continues;
    uint32_t openTries = 0;      // the tries open where the loop starts
    uint32_t contextScopes = 0;  // the class context's scopes open there
  };
  void StartLoop() {
    loops_.emplace_back();
    loops_.back().openTries = openTries_;
    loops_.back().contextScopes = contextScopes_;
  }
  std::vector<Loop> loops_;

  // A branch or loop body: a block opens its own scope, another node gets one around it.
  void Body(IQXqo_Expression* node, bool tail) {
    if (!node) {
      if (tail) Emit({Op::kClear, 0, 0, code_.lastRegister});
      return;
    }
    if (node->IsBlock()) return Statement(node, tail);
    Open();
    Statement(node, tail);
    Close();
  }
  static bool NonEmptyBlock(IQXqo_Expression* node) {
    if (!node || !node->IsBlock()) return false;
    for (size_t i = 0; i < ChildCount(node); ++i)
      if (ChildOf(node, i)) return true;
    return false;
  }

  // A statement in tail position leaves its record in the last register, or clears it: what the tree's last
  // statement returns as the body's result. Elsewhere a later statement, or a loop's end, decides it.
  void Statement(IQXqo_Expression* node, bool tail) {
    if (!ok_ || !node) return Refuse();
    // Expressions enter their own nodes.
    if (!As<QXqo_Expression_Block>(node) && !As<QXqo_Expression_Define>(node) && !As<QXqo_Expression_LoopIf>(node) &&
        !As<QXqo_Expression_LoopWhile>(node) && !As<QXqo_Expression_LoopDowhile>(node) &&
        !As<QXqo_Expression_LoopFor>(node) && !As<QXqo_Expression_LoopBreak>(node) &&
        !As<QXqo_Expression_LoopContinue>(node) && !As<QXqo_Expression_LoopReturn>(node) &&
        !As<QXqo_Expression_LoopTry>(node) && !As<QXqo_Expression_Throw>(node) &&
        !As<QXqo_Expression_LoopForEach>(node))
      return StatementIn(node, tail);
    Entered entered(*this, node);
    StatementIn(node, tail);
  }
  void StatementIn(IQXqo_Expression* node, bool tail) {
    const uint32_t last = code_.lastRegister;
    if (As<QXqo_Expression_Block>(node)) {
      Open();
      std::vector<IQXqo_Expression*> children;
      for (size_t i = 0; i < ChildCount(node); ++i)
        if (IQXqo_Expression* child = ChildOf(node, i)) children.push_back(child);
      for (size_t i = 0; i < children.size(); ++i) {
        Emit({Op::kStatement, 0, 0, 0, 0, 0, children[i]});
        Statement(children[i], tail && i + 1 == children.size());
        ResetTemporaries();
        if (!ok_) return;
      }
      if (children.empty() && tail) Emit({Op::kClear, 0, 0, last});
      Close();
      return;
    }
    if (auto* define = As<QXqo_Expression_Define>(node)) {
      TypeHandle type = define->value_type;
      uint32_t value = kNone;
      if (IQXqo_Expression* child = ChildOf(node, 0)) value = Expr(child);
      if (!ok_) return;
      if (Local(define->value_name) != kNone || Captured(define->value_name)) {
        if (Local(define->value_name) == kNone) DefinedInContext(define->value_name);
        Emit({Local(define->value_name) != kNone ? Op::kRedefine : Op::kDefineCaptured, 0, 0, 0, value, 0, node});
        if (tail) Emit({Op::kClear, 0, 0, last});
        return;
      }
      uint32_t r = NewLocal(define->value_name, type);
      const bool isVar = type == handles::Var();
      if (!isVar) LambdaInto(value, ChildOf(node, 0), r, true);
      if (value == kNone) {
        Emit({Op::kLocalNull, static_cast<char>(isVar ? 1 : 2), 0, r});
      } else if (isVar) {
        // The type the first value gives, kept for every later run of the definition as the tree keeps it.
        code_.varTypes.emplace_back(handles::Var());
        Emit({Op::kDefine, 'v', 0, r, value, static_cast<uint32_t>(code_.varTypes.size() - 1), node});
      } else {
        Emit({Op::kDefine, 0, 0, r, value, 0, node});
      }
      if (tail) Emit({Op::kClear, 0, 0, last});
      return;
    }
    if (As<QXqo_Expression_LoopIf>(node)) {
      IQXqo_Expression* condition = ChildOf(node, 0);
      if (!condition) return Refuse();
      size_t skip = Condition(condition, false);
      Body(ChildOf(node, 1), tail);
      if (ChildCount(node) > 2 && ChildOf(node, 2)) {
        size_t over = Emit({Op::kJump});
        code_.code[skip].a = Here();
        Body(ChildOf(node, 2), tail);
        code_.code[over].a = Here();
      } else if (tail) {
        size_t over = Emit({Op::kJump});
        code_.code[skip].a = Here();
        Emit({Op::kClear, 0, 0, last});
        code_.code[over].a = Here();
      } else {
        code_.code[skip].a = Here();
      }
      return;
    }
    if (As<QXqo_Expression_LoopWhile>(node) || As<QXqo_Expression_LoopDowhile>(node) ||
        As<QXqo_Expression_LoopFor>(node)) {
      return LoopStatement(node, tail);
    }
    if (As<QXqo_Expression_LoopBreak>(node) || As<QXqo_Expression_LoopContinue>(node)) {
      if (loops_.empty()) {
        // Outside a loop the tree's signal ends the body, which returns it as a record without type.
        Emit({Op::kReturn, 's', 0, kNone, 0, 0, node});
        return;
      }
      for (uint32_t i = loops_.back().openTries; i < openTries_; ++i) Emit({Op::kTryLeave});
      CloseContextScopesTo(loops_.back().contextScopes);
      size_t jump = Emit({Op::kJump});
      (As<QXqo_Expression_LoopBreak>(node) ? loops_.back().breaks : loops_.back().continues).push_back(jump);
      return;
    }
    if (As<QXqo_Expression_LoopReturn>(node)) {
      uint32_t value = kNone;
      if (IQXqo_Expression* child = ChildOf(node, 0)) value = Expr(child);
      if (!ok_) return;
      Emit({Op::kReturn, 0, 0, value, 0, 0, node});
      return;
    }
    if (As<QXqo_Expression_LoopTry>(node)) return TryStatement(node, tail);
    if (As<QXqo_Expression_Throw>(node)) {
      IQXqo_Expression* thrown = ChildOf(node, 0);
      uint32_t value = Temporary();
      if (thrown)
        value = Expr(thrown);
      else
        Emit({Op::kClear, 0, 0, value});
      if (!ok_) return;
      Emit({Op::kThrow, 0, 0, 0, value, 0, node});
      return;
    }
    if (As<QXqo_Expression_LoopForEach>(node)) return ForEachStatement(node, tail);
    if (!tail) {
      Expr(node, kDiscard);
      return;
    }
    uint32_t r = Expr(node, last);
    if (ok_ && r != last) Emit({Op::kMove, 0, 0, last, r});
  }

  // try { } catch (T e) { } ...: the handler's clauses follow the body; each clause binds its variable in a scope
  // of its own. The statement's own record is none.
  // The tree leaves the variables of the blocks a failure abandoned defined until the try ends, so its clauses
  // see them: a try whose clauses name a variable its body defines runs on the tree.
  static void Defined(IQXqo_Expression* node, std::set<std::string>& names) {
    if (!node) return;
    if (auto* define = As<QXqo_Expression_Define>(node)) names.insert(define->value_name);
    if (auto* out = As<QXqo_Expression_OutArgument>(node); out && out->define_type) names.insert(out->value_name);
    for (size_t i = 0; i < ChildCount(node); ++i) Defined(ChildOf(node, i), names);
  }
  static bool Names(IQXqo_Expression* node, const std::string& name) {
    if (!node) return false;
    if (auto* get = As<QXqo_Expression_GetValue>(node); get && get->value_name == name) return true;
    if (auto* set = As<QXqo_Expression_SetValue>(node); set && set->value_name == name) return true;
    if (auto* step = As<QXqo_Expression_SelfOp>(node); step && step->value_name == name) return true;
    if (auto* call = As<QXqo_Expression_Function>(node); call && call->funcname == name) return true;
    if (auto* define = As<QXqo_Expression_Define>(node); define && define->value_name == name) return true;
    if (auto* place = As<QXqo_Expression_OutArgument>(node); place && place->value_name == name) return true;
    for (size_t i = 0; i < ChildCount(node); ++i)
      if (Names(ChildOf(node, i), name)) return true;
    return false;
  }

  void TryStatement(IQXqo_Expression* node, bool tail) {
    if (openTries_ >= kMaxOpenTries) return Refuse();
    const uint32_t position = openTries_;
    auto index = static_cast<uint32_t>(code_.tries.size());
    code_.tries.emplace_back();
    code_.tries[index].node = node;
    code_.tries[index].localsFrom = static_cast<uint32_t>(code_.localTypes.size());
    Emit({Op::kTryEnter, 0, 0, index});
    ++openTries_;
    Body(ChildOf(node, 0), false);
    --openTries_;
    if (!ok_) return;
    code_.tries[index].localsTo = static_cast<uint32_t>(code_.localTypes.size());
    Emit({Op::kTryLeave});
    std::vector<size_t> ends{Emit({Op::kJump})};
    code_.tries[index].handler = Here();
    Emit({Op::kCatch, 0, 0, index, 0, 0, node});
    for (size_t i = 1; i < ChildCount(node); i += 2) {
      RegisterTry::Clause clause;
      auto* define = As<QXqo_Expression_Define>(ChildOf(node, i));
      Open(false);  // the handler opens the class context's scope
      if (define) {
        clause.define = define;
        clause.redefined = Local(define->value_name) != kNone;
        clause.captured = Captured(define->value_name);
        if (clause.captured && !clause.redefined) DefinedInContext(define->value_name);
        clause.local = clause.redefined || clause.captured ? 0 : NewLocal(define->value_name, define->value_type);
      }
      clause.body = Here();
      if (IQXqo_Expression* body = ChildOf(node, i + 1)) Body(body, false);
      Close();
      if (!ok_) return;
      // The variables the failure abandoned go with the try, as the tree's go.
      for (uint32_t r = code_.tries[index].localsFrom; r < code_.tries[index].localsTo; ++r)
        Emit({Op::kLocalNull, 0, 0, r});
      ends.push_back(Emit({Op::kJump}));
      code_.tries[index].clauses.push_back(clause);
      if (!define) break;  // the tree fails at this clause: none after it is looked at
    }
    for (size_t jump : ends) code_.code[jump].a = Here();
    // A failure leaves the scopes of the blocks it abandoned open until the try ends, as the tree's do.
    if (code_.contextScopes) Emit({Op::kScopeRestore, 0, 0, position});
    if (tail) Emit({Op::kClear, 0, 0, code_.lastRegister});
  }

  // foreach (T x in c): x is defined first, then c is read and its elements taken; each turn stores the next one
  // into x as the tree's Set stores it.
  void ForEachStatement(IQXqo_Expression* node, bool tail) {
    auto* define = As<QXqo_Expression_Define>(ChildOf(node, 0));
    IQXqo_Expression* collection = ChildOf(node, 1);
    if (!define || ChildOf(define, 0) || !collection) return Refuse();
    Open();
    StartLoop();
    uint32_t variable = kNone;
    const bool captured = Captured(define->value_name);
    {
      Entered entered(*this, define);
      if (Local(define->value_name) != kNone) {
        Emit({Op::kRedefine, 0, 0, 0, kNone, 0, define});
      } else if (captured) {
        DefinedInContext(define->value_name);
        Emit({Op::kDefineCaptured, 0, 0, 0, kNone, 0, define});
      } else {
        variable = NewLocal(define->value_name, define->value_type);
        Emit({Op::kLocalNull, static_cast<char>(define->value_type == handles::Var() ? 1 : 2), 0, variable});
      }
    }
    uint32_t elements = NewLocal(std::string(), nullptr);
    uint32_t source = Expr(collection);
    if (!ok_) return;
    Emit({Op::kForEachStart, 0, 0, elements, source, 0, node});
    ResetTemporaries();
    uint32_t top = Here();
    size_t next = Emit({Op::kForEachNext, static_cast<char>(captured), 0, variable, elements, 0, node});
    LoopStop(ChildOf(node, 2));
    if (IQXqo_Expression* body = ChildOf(node, 2)) Body(body, false);
    Emit({Op::kJump, 0, 0, top});
    code_.code[next].c = Here();
    FinishLoop(top, tail);
    Emit({Op::kClear, 0, 0, elements});
    Close();
  }

  void LoopStatement(IQXqo_Expression* node, bool tail) {
    const bool isFor = As<QXqo_Expression_LoopFor>(node) != nullptr;
    const bool doWhile = As<QXqo_Expression_LoopDowhile>(node) != nullptr;
    Open();
    StartLoop();
    if (isFor) {
      if (IQXqo_Expression* initial = ChildOf(node, 0)) {
        Statement(initial, false);
        ResetTemporaries();
      }
      if (!ok_) return;
      // for: condition, then each turn stop check, body, step and the condition again at the turn's end.
      IQXqo_Expression* condition = ChildOf(node, 1);
      size_t exit = kNone;
      if (condition) HoistBound(node, condition);
      if (!ok_) return;
      if (condition) exit = Condition(condition, false);
      ResetTemporaries();
      uint32_t top = Here();
      LoopStop(ChildOf(node, 3));
      if (IQXqo_Expression* body = ChildOf(node, 3)) Body(body, false);
      uint32_t next = Here();
      if (IQXqo_Expression* step = ChildOf(node, 2)) {
        Expr(step, kDiscard);
        ResetTemporaries();
      }
      if (condition)
        code_.code[Condition(condition, true)].a = top;
      else
        Emit({Op::kJump, 0, 0, top});
      ResetTemporaries();
      if (exit != kNone) code_.code[exit].a = Here();
      FinishLoop(next, tail);
    } else if (doWhile) {
      IQXqo_Expression* condition = ChildOf(node, 1);
      if (!condition) return Refuse();
      uint32_t top = Here();
      LoopStop(ChildOf(node, 0));
      if (IQXqo_Expression* body = ChildOf(node, 0)) Body(body, false);
      uint32_t next = Here();
      size_t back = Condition(condition, true);
      code_.code[back].a = top;
      FinishLoop(next, tail);
    } else {
      // while: the condition, then each turn stop check, body and the condition again at the turn's end.
      IQXqo_Expression* condition = ChildOf(node, 0);
      if (!condition) return Refuse();
      HoistBound(node, condition);
      if (!ok_) return;
      size_t exit = Condition(condition, false);
      ResetTemporaries();
      uint32_t top = Here();
      LoopStop(ChildOf(node, 1));
      if (IQXqo_Expression* body = ChildOf(node, 1)) Body(body, false);
      uint32_t next = Here();
      code_.code[Condition(condition, true)].a = top;
      ResetTemporaries();
      code_.code[exit].a = Here();
      FinishLoop(next, tail);
    }
    Close();
  }
  // The stop check of each turn; a body block checks it before its first statement already.
  void LoopStop(IQXqo_Expression* body) {
    if (!NonEmptyBlock(body)) Emit({Op::kStatement, 1, 0, 0, 0, 0, nullptr});
  }
  // A loop whose condition compares an int local with int arithmetic over int locals the loop never writes (as
  // in `j < n - 1 - i`) works that arithmetic out once, before its first test: every later test would give the
  // same value, and the first one the same failure at the same node. The loop's tests then read its register.
  void HoistBound(IQXqo_Expression* loop, IQXqo_Expression* condition) {
    auto* logic = As<QXqo_Expression_Math2ValueLogic>(condition);
    if (!logic || !ChildOf(condition, 0) || !ChildOf(condition, 1)) return;
    IQXqo_Expression* bound = ChildOf(condition, 1);
    auto* left = As<QXqo_Expression_GetValue>(ChildOf(condition, 0));
    if (!left || !IntLocal(left->value_name) || !As<QXqo_Expression_Math2Value>(bound) || !Invariant(bound, loop))
      return;
    Entered entered(*this, condition);
    const uint32_t value = Expr(bound);
    if (!ok_) return;
    const uint32_t kept = NewLocal(std::string(), handles::Int());
    Emit({Op::kMove, 0, 0, kept, value});
    hoisted_.push_back({bound, kept});
  }
  uint32_t HoistedBound(const IQXqo_Expression* bound) const {
    for (const auto& [node, r] : hoisted_)
      if (node == bound) return r;
    return kNone;
  }
  bool IntLocal(const std::string& name) const {
    const uint32_t r = Local(name);
    return r != kNone && !Captured(name) && code_.localTypes[r] == handles::Int();
  }
  // Int constants and int locals that nothing in `loop` writes, joined by + - *.
  bool Invariant(IQXqo_Expression* node, IQXqo_Expression* loop) const {
    if (!node) return false;
    if (const IQXqo_Value* constant = node->AsConstant()) {
      int32_t x;
      return IntConstant(constant, x);
    }
    if (auto* read = As<QXqo_Expression_GetValue>(node))
      return IntLocal(read->value_name) && !Writes(loop, read->value_name);
    auto* math = As<QXqo_Expression_Math2Value>(node);
    if (!math || (math->mathop != '+' && math->mathop != '-' && math->mathop != '*') || ChildCount(node) != 2)
      return false;
    return Invariant(ChildOf(node, 0), loop) && Invariant(ChildOf(node, 1), loop);
  }
  // Whether anything in `node` stores into, steps, defines or passes out the variable `name`.
  static bool Writes(IQXqo_Expression* node, const std::string& name) {
    if (!node) return false;
    if (auto* set = As<QXqo_Expression_SetValue>(node); set && set->value_name == name) return true;
    if (auto* step = As<QXqo_Expression_SelfOp>(node); step && step->value_name == name) return true;
    if (auto* define = As<QXqo_Expression_Define>(node); define && define->value_name == name) return true;
    if (auto* place = As<QXqo_Expression_OutArgument>(node); place && place->value_name == name) return true;
    if (As<QXqo_Expression_SelfOpWithValue>(node))
      if (auto* target = As<QXqo_Expression_GetValue>(ChildOf(node, 0)); target && target->value_name == name)
        return true;
    for (size_t i = 0; i < ChildCount(node); ++i)
      if (Writes(ChildOf(node, i), name)) return true;
    return false;
  }
  std::vector<std::pair<const IQXqo_Expression*, uint32_t>> hoisted_;

  void FinishLoop(uint32_t next, bool tail) {
    Loop loop = std::move(loops_.back());
    loops_.pop_back();
    for (size_t jump : loop.continues) code_.code[jump].a = next;
    for (size_t jump : loop.breaks) code_.code[jump].a = Here();
    // A loop's own record is none (a return inside leaves through kReturn).
    if (tail) Emit({Op::kClear, 0, 0, code_.lastRegister});
  }

  // A jump (to be placed) taken when the condition is false, or true with `whenTrue`.
  size_t Condition(IQXqo_Expression* node, bool whenTrue) {
    // `&&` and `||` of comparisons jump as their operands decide: the second is only looked at when the first
    // does not decide alone, as the tree's operator does; a comparison always gives a bool, so no operand fails.
    if (auto* andor = As<QXqo_Expression_Math2ValueAndOr>(node); andor && Comparisons(node)) {
      Entered entered(*this, node);
      const bool isAnd = andor->mathop != '|';
      const size_t first = Condition(ChildOf(node, 0), !isAnd);
      if (isAnd == whenTrue) {
        // The first operand deciding alone decides against the jump: past the second's jump.
        const size_t second = Condition(ChildOf(node, 1), whenTrue);
        code_.code[first].a = Here();
        return second;
      }
      // It decides for the jump: to the one jump the caller places.
      const size_t second = Condition(ChildOf(node, 1), isAnd);
      const size_t jump = Emit({Op::kJump});
      code_.code[second].a = Here();
      code_.code[first].a = static_cast<uint32_t>(jump);
      return jump;
    }
    if (auto* logic = As<QXqo_Expression_Math2ValueLogic>(node); logic && ChildOf(node, 0) && ChildOf(node, 1)) {
      Entered entered(*this, node);
      uint32_t left = Expr(ChildOf(node, 0));
      const Op jump = whenTrue ? Op::kCompareJumpIf : Op::kCompareJump;
      if (const IQXqo_Value* constant = ChildOf(node, 1)->AsConstant()) {
        uint32_t k = Constant(constant->type(), constant->value());
        if (int32_t x; IntConstant(constant, x) && k <= UINT16_MAX)
          return Emit({whenTrue ? Op::kCompareJumpIfK : Op::kCompareJumpK, static_cast<char>(logic->mathop),
                       static_cast<uint16_t>(k), 0, left, static_cast<uint32_t>(x), node});
        uint32_t right = Temporary();
        Emit({Op::kConstant, 0, 0, right, k});
        return Emit({jump, static_cast<char>(logic->mathop), 0, 0, left, right, node});
      }
      uint32_t right = HoistedBound(ChildOf(node, 1));
      if (right == kNone) right = Expr(ChildOf(node, 1));
      return Emit({jump, static_cast<char>(logic->mathop), 0, 0, left, right, node});
    }
    uint32_t value = Expr(node);
    return Emit({whenTrue ? Op::kJumpIfTrue : Op::kJumpIfFalse, 0, 0, 0, value, 0, node});
  }

  // A comparison, or `&&` and `||` of comparisons.
  static bool Comparisons(IQXqo_Expression* node) {
    if (!node || !ChildOf(node, 0) || !ChildOf(node, 1)) return false;
    if (As<QXqo_Expression_Math2ValueLogic>(node)) return true;
    return As<QXqo_Expression_Math2ValueAndOr>(node) && Comparisons(ChildOf(node, 0)) && Comparisons(ChildOf(node, 1));
  }

  // Evaluates into a register: `want` when given (kNone: any), or the local itself for a local's read.
  uint32_t Expr(IQXqo_Expression* node, uint32_t want = kNone) {
    if (!ok_ || !node) {
      Refuse();
      return 0;
    }
    Entered entered(*this, node);
    return ExprIn(node, want);
  }
  uint32_t ExprIn(IQXqo_Expression* node, uint32_t want) {
    const bool discard = want == kDiscard;
    if (discard) want = kNone;
    auto target = [&] { return want != kNone ? want : Temporary(); };
    // A node that gives no record: none in the place asked for.
    auto none = [&] {
      if (discard) return kNone;
      uint32_t r = target();
      Emit({Op::kClear, 0, 0, r});
      return r;
    };
    if (const IQXqo_Value* constant = node->AsConstant()) {
      uint32_t r = target();
      Emit({Op::kConstant, 0, 0, r, Constant(constant->type(), constant->value())});
      return r;
    }
    if (auto* get = As<QXqo_Expression_GetValue>(node)) {
      if (uint32_t local = Local(get->value_name); local != kNone) {
        if (want == kNone) return local;
        Emit({Op::kMove, 0, 0, want, local});
        return want;
      }
    }
    if (auto* step = As<QXqo_Expression_SelfOp>(node);
        step && step->value_name != "this" && Local(step->value_name) == kNone) {
      uint32_t r = discard ? kNone : target();
      Emit({Op::kNameStep, step->mathop, 0, r, NameSite(step->value_name), 0, node});
      return r;
    }
    if (auto* get = As<QXqo_Expression_GetValue>(node); get && get->value_name != "this") {
      // A name that is no local: a member or static of the class, else the tree's lookup.
      uint32_t r = target();
      Emit({Op::kNameGet, 0, 0, r, NameSite(get->value_name), 0, node});
      return r;
    }
    if (auto* set = As<QXqo_Expression_SetValue>(node)) {
      if (uint32_t local = Local(set->value_name); local != kNone && ChildOf(node, 0)) {
        uint32_t value = Expr(ChildOf(node, 0));
        if (code_.localTypes[local] != handles::Var()) LambdaInto(value, ChildOf(node, 0), local, false);
        Emit({Op::kStore, 0, 0, local, value, 0, node});
        return none();
      }
    }
    if (auto* step = As<QXqo_Expression_SelfOp>(node)) {
      if (uint32_t local = Local(step->value_name); local != kNone) {
        uint32_t r = discard ? kNone : target();
        Emit({Op::kStep, step->mathop, 0, r, local, 0, node});
        return r;
      }
    }
    if (auto* compound = As<QXqo_Expression_SelfOpWithValue>(node)) {
      auto* place = As<QXqo_Expression_GetValue>(ChildOf(node, 0));
      uint32_t local = place ? Local(place->value_name) : kNone;
      if (local != kNone && ChildOf(node, 1)) {
        uint32_t value = Expr(ChildOf(node, 1));
        Emit({Op::kCompound, compound->mathop, 0, local, value, 0, node});
        return none();
      }
    }
    if (Treeable(node)) {
      uint32_t r = target();
      Emit({Op::kTree, 0, 0, r, 0, 0, node});
      return r;
    }
    if (auto* set = As<QXqo_Expression_SetValue>(node); set && ChildOf(node, 0) && set->value_name != "this") {
      uint32_t value = Expr(ChildOf(node, 0));
      Emit({Op::kNameSet, 0, 0, value, NameSite(set->value_name), 0, node});
      return none();
    }
    if (auto* compound = As<QXqo_Expression_SelfOpWithValue>(node)) {
      auto* place = As<QXqo_Expression_GetValue>(ChildOf(node, 0));
      if (place && place->value_name != "this" && ChildOf(node, 1)) {
        uint32_t site = NameSite(place->value_name);
        {
          // The target first, as the tree reads it before the value.
          Entered entered(*this, place);
          Emit({Op::kNameGet, 0, 0, Temporary(), site, 0, place});
        }
        uint32_t value = Expr(ChildOf(node, 1));
        Emit({Op::kNameCompound, compound->mathop, 0, value, site, 0, node});
        return none();
      }
    }
    if (auto* out = As<QXqo_Expression_OutArgument>(node)) {
      uint32_t local = Local(out->value_name);
      if (out->define_type) {
        if (local != kNone) {
          uint32_t r = target();
          Emit({Op::kRedefine, 0, 0, 0, kNone, 0, node});
          return r;
        }
        local = NewLocal(out->value_name, out->define_type);
        Emit({Op::kLocalNull, static_cast<char>(out->define_type == handles::Var() ? 1 : 2), 0, local});
      }
      if (local == kNone) {
        Refuse();
        return 0;
      }
      uint32_t r = target();
      Emit({Op::kOutArgument, 0, 0, r, local, 0, node});
      outs_.emplace_back(local, r);
      return r;
    }
    if (auto* math = As<QXqo_Expression_Math2Value>(node); math && ChildOf(node, 0) && ChildOf(node, 1)) {
      const char op = math->mathop;
      const int form = op == '+' ? 0 : op == '-' ? 1 : op == '*' ? 2 : op == '/' ? 3 : op == '%' ? 4 : -1;
      uint32_t left = Expr(ChildOf(node, 0));
      if (const IQXqo_Value* constant = ChildOf(node, 1)->AsConstant()) {
        uint32_t k = Constant(constant->type(), constant->value());
        uint32_t r = target();
        if (int32_t x; form >= 0 && IntConstant(constant, x) && k <= UINT16_MAX) {
          Emit({static_cast<Op>(static_cast<int>(Op::kAddK) + form), op, static_cast<uint16_t>(k), r, left,
                static_cast<uint32_t>(x), node});
        } else {
          Emit({Op::kArithConst, op, 0, r, left, k, node});
        }
        return r;
      }
      uint32_t right = Expr(ChildOf(node, 1));
      uint32_t r = target();
      Emit({form >= 0 ? static_cast<Op>(static_cast<int>(Op::kAddI) + form) : Op::kArith, op, 0, r, left, right, node});
      return r;
    }
    if (auto* logic = As<QXqo_Expression_Math2ValueLogic>(node); logic && ChildOf(node, 0) && ChildOf(node, 1)) {
      uint32_t left = Expr(ChildOf(node, 0));
      uint32_t right = Expr(ChildOf(node, 1));
      uint32_t r = target();
      Emit({Op::kCompare, static_cast<char>(logic->mathop), 0, r, left, right, node});
      return r;
    }
    if (auto* andor = As<QXqo_Expression_Math2ValueAndOr>(node)) {
      uint32_t r = target();
      uint32_t left = Expr(ChildOf(node, 0));
      Emit({Op::kBoolOperand, 0, 0, r, left, 0, node});
      size_t skip = Emit({andor->mathop == '|' ? Op::kJumpIfTrue : Op::kJumpIfFalse, 0, 0, 0, r, 0, node});
      uint32_t right = Expr(ChildOf(node, 1));
      Emit({Op::kBoolOperand, 0, 0, r, right, 0, node});
      code_.code[skip].a = Here();
      return r;
    }
    if (As<QXqo_Expression_NegativeLogic>(node) && ChildOf(node, 0)) {
      uint32_t operand = Expr(ChildOf(node, 0));
      uint32_t r = target();
      Emit({Op::kNot, 0, 0, r, operand, 0, node});
      return r;
    }
    if (As<QXqo_Expression_NegativeValue>(node) && ChildOf(node, 0)) {
      uint32_t operand = Expr(ChildOf(node, 0));
      uint32_t r = target();
      Emit({Op::kNegate, 0, 0, r, operand, 0, node});
      return r;
    }
    if (auto* call = As<QXqo_Expression_Function>(node)) {
      const uint32_t local = Local(call->funcname);  // a delegate in a local, unless the class has the function
      Placed placed = PlaceArguments(node);
      code_.calls.push_back(std::make_unique<RegisterCall>(call->funcname, placed.count, local));
      uint32_t r = target();
      // A function of this class declared int or bool leaves no cell (the loop checks that as it returns).
      const SType::Function* callee = owner_.FindFunction(call->funcname);
      const bool plain = callee && callee->expr_runtime &&
                         (callee->returnType == handles::Int() || callee->returnType == handles::Bool());
      Emit({Op::kCall, static_cast<char>(plain ? 'p' : 0), placed.count, r,
            static_cast<uint32_t>(code_.calls.size() - 1), placed.first, node});
      OutsBack(placed.outsBefore);
      return r;
    }
    if (As<QXqo_Expression_TypeConvert>(node) && ChildOf(node, 0)) {
      uint32_t operand = Expr(ChildOf(node, 0));
      uint32_t r = target();
      Emit({Op::kConvert, 0, 0, r, operand, 0, node});
      return r;
    }
    if (As<QXqo_Expression_StaticFunction>(node)) {
      Placed placed = PlaceArguments(node);
      uint32_t r = target();
      Emit({Op::kStaticCall, 0, placed.count, r, 0, placed.first, node});
      OutsBack(placed.outsBefore);
      return r;
    }
    if (auto* find = As<QXqo_Expression_MemberFind>(node); find && ChildOf(node, 0)) {
      uint32_t receiver = Expr(ChildOf(node, 0));
      uint32_t r = target();
      Emit({Op::kMemberGet, 0, 0, r, receiver, Member(find->membername), node});
      return r;
    }
    if (auto* store = As<QXqo_Expression_MemberSetValue>(node); store && ChildOf(node, 0) && ChildOf(node, 1)) {
      uint32_t receiver = Expr(ChildOf(node, 0));
      Emit({Op::kNeedReceiver, 0, 0, 0, receiver, 0, node});
      uint32_t value = Expr(ChildOf(node, 1));
      Emit({Op::kMemberSet, 0, 0, value, receiver, Member(store->membername), node});
      return none();
    }
    if (auto* call = As<QXqo_Expression_MemberFunction>(node); call && ChildOf(node, 0)) {
      uint32_t r = target();
      std::vector<IQXqo_Expression*> arguments;
      for (size_t i = 1; i < ChildCount(node); ++i)
        if (IQXqo_Expression* child = ChildOf(node, i)) arguments.push_back(child);
      // A local receiver with no argument after it: the call reads it in the local's own register, without a
      // copy of the object into a temporary and its release.
      if (auto* get = As<QXqo_Expression_GetValue>(ChildOf(node, 0)); get && arguments.empty()) {
        if (uint32_t receiver = Local(get->value_name); receiver != kNone && receiver != r) {
          Emit({Op::kNeedReceiver, 0, 0, 0, receiver, 0, node});
          code_.calls.push_back(std::make_unique<RegisterCall>(call->functionName, 0));
          Emit({Op::kMemberCall, 0, 0, r, static_cast<uint32_t>(code_.calls.size() - 1), receiver, node});
          return r;
        }
      }
      uint32_t first = NextTemporary();
      std::vector<uint32_t> places;
      for (size_t i = 0; i <= arguments.size(); ++i) places.push_back(Temporary());
      Expr(ChildOf(node, 0), places[0]);
      Emit({Op::kNeedReceiver, 0, 0, 0, places[0], 0, node});
      size_t outsBefore = outs_.size();
      for (size_t i = 0; i < arguments.size(); ++i) Expr(arguments[i], places[i + 1]);
      code_.calls.push_back(
          std::make_unique<RegisterCall>(call->functionName, static_cast<uint16_t>(arguments.size())));
      Emit({Op::kMemberCall, 0, static_cast<uint16_t>(arguments.size()), r,
            static_cast<uint32_t>(code_.calls.size() - 1), first, node});
      OutsBack(outsBefore);
      return r;
    }
    if (As<QXqo_Expression_FunctionNew>(node)) {
      uint32_t r = target();
      Placed placed = PlaceArguments(node);
      Emit({Op::kNew, 0, placed.count, r, 0, placed.first, node});
      OutsBack(placed.outsBefore);
      return r;
    }
    if (As<QXqo_Expression_IndexFind>(node) && ChildOf(node, 0) && ChildOf(node, 1)) {
      uint32_t container = Expr(ChildOf(node, 0));
      uint32_t key = Expr(ChildOf(node, 1));
      uint32_t r = target();
      Emit({Op::kIndexGet, 0, 0, r, container, key, node});
      return r;
    }
    if (As<QXqo_Expression_IndexSetValue>(node) && ChildOf(node, 0) && ChildOf(node, 1) && ChildOf(node, 2)) {
      uint32_t container = Expr(ChildOf(node, 0));
      uint32_t key = Expr(ChildOf(node, 1));
      uint32_t value = Expr(ChildOf(node, 2));
      Emit({Op::kIndexSet, 0, 0, value, container, key, node});
      return none();
    }
    if (As<QXqo_Expression_FunctionNewArray>(node)) {
      // The length first (checked before any element), then the elements into consecutive registers.
      uint32_t length = kNone;
      if (ChildOf(node, 0)) length = Expr(ChildOf(node, 0), Temporary());
      std::vector<IQXqo_Expression*> elements;
      for (size_t i = 1; i < ChildCount(node); ++i) elements.push_back(ChildOf(node, i));
      if (elements.size() > UINT16_MAX) {
        Refuse();
        return 0;
      }
      uint32_t first = elements.empty() ? 0 : NextTemporary();
      if (!elements.empty()) {
        Emit({Op::kArrayLength, 0, static_cast<uint16_t>(elements.size()), 0, length, 0, node});
        std::vector<uint32_t> places;
        for (size_t i = 0; i < elements.size(); ++i) places.push_back(Temporary());
        for (size_t i = 0; i < elements.size(); ++i) {
          if (elements[i])
            Expr(elements[i], places[i]);
          else
            Emit({Op::kClear, 0, 0, places[i]});
          Emit({Op::kNeedOperand, 'e', 0, 0, places[i], 0, node});
        }
      }
      uint32_t r = target();
      Emit({Op::kNewArray, 0, static_cast<uint16_t>(elements.size()), r, length, first, node});
      return r;
    }
    if (As<QXqo_Expression_Math3Value>(node)) {
      // c ? a : b: the chosen branch's record (none for a branch that is missing).
      uint32_t r = target();
      uint32_t condition = Expr(ChildOf(node, 0) ? ChildOf(node, 0) : nullptr);
      if (!ok_) return 0;
      size_t otherwise = Emit({Op::kChoose, 0, 0, 0, condition, 0, node});
      Branch(ChildOf(node, 1), r);
      size_t over = Emit({Op::kJump});
      code_.code[otherwise].a = Here();
      Branch(ChildOf(node, 2), r);
      code_.code[over].a = Here();
      return r;
    }
    if (As<QXqo_Expression_TypeCheck>(node) && ChildOf(node, 0)) {
      uint32_t operand = Expr(ChildOf(node, 0));
      uint32_t r = target();
      Emit({Op::kTypeCheck, 0, 0, r, operand, 0, node});
      return r;
    }
    if (As<QXqo_Expression_StaticSetValue>(node) && ChildOf(node, 0)) {
      uint32_t value = Expr(ChildOf(node, 0));
      Emit({Op::kStaticSet, 0, 0, 0, value, 0, node});
      return none();
    }
    if (auto* step = As<QXqo_Expression_StaticMath>(node)) {
      // T.x++ and its kin: the static read first, then the step, then the store; the value before is the result.
      uint32_t current = Temporary();
      Emit({Op::kStaticRead, 0, 0, current, 0, 0, node});
      uint32_t amount = StepAmount(ChildOf(node, 0));
      uint32_t r = discard ? kNone : target();
      Emit({Op::kStaticStep, step->mathop, 0, r, current, amount, node});
      return r;
    }
    if (auto* step = As<QXqo_Expression_MemberMath>(node); step && ChildOf(node, 0)) {
      uint32_t receiver = Expr(ChildOf(node, 0));
      Emit({Op::kNeedReceiver, 0, 0, 0, receiver, 0, node});
      uint32_t current = Temporary();
      uint32_t amount = Temporary();
      Emit({Op::kMemberRead, 0, 0, current, receiver, 0, node});
      if (IQXqo_Expression* child = ChildOf(node, 1))
        Expr(child, amount);
      else
        Emit({Op::kConstant, 0, 0, amount, Constant(handles::Int(), core::Value(1))});
      uint32_t r = discard ? kNone : target();
      Emit({Op::kMemberStep, step->mathop, 0, r, receiver, current, node});
      return r;
    }
    if (auto* compound = As<QXqo_Expression_SelfOpWithValue>(node); compound && ChildOf(node, 0) && ChildOf(node, 1)) {
      // x op= v on a member, indexer or static: the place read, the value, then the store through the place,
      // whose receiver (and key) are evaluated again, as the tree's store back does.
      IQXqo_Expression* place = ChildOf(node, 0);
      auto* member = As<QXqo_Expression_MemberFind>(place);
      auto* index = As<QXqo_Expression_IndexFind>(place);
      auto* statics = As<QXqo_Expression_StaticFind>(place);
      uint32_t current = Expr(place);
      Emit({Op::kNeedOperand, 0, 0, 0, current, 0, node});
      uint32_t value = Expr(ChildOf(node, 1));
      uint32_t result = Temporary();
      Emit({Op::kPlaceCompound, compound->mathop, 0, result, current, value, node});
      if (member && ChildOf(place, 0)) {
        uint32_t receiver = Expr(ChildOf(place, 0));
        Emit({Op::kStoreTarget, 'm', 0, 0, receiver, 0, node});
        Emit({Op::kStoreBack, 'm', 0, result, receiver, 0, node});
      } else if (index && ChildOf(place, 0)) {
        uint32_t container = Expr(ChildOf(place, 0));
        Emit({Op::kStoreTarget, 'i', 0, 0, container, 0, node});
        uint32_t key = ChildOf(place, 1) ? Expr(ChildOf(place, 1)) : Temporary();
        if (!ChildOf(place, 1)) Emit({Op::kClear, 0, 0, key});
        Emit({Op::kStoreBack, 'i', 0, result, container, key, node});
      } else if (statics) {
        Emit({Op::kStoreBack, 's', 0, result, 0, 0, node});
      }
      // Any other place keeps the result in the record its read returned, as the tree's does.
      return none();
    }
    Refuse();
    return 0;
  }
  // A branch of ?: into `r`; none for a missing branch.
  void Branch(IQXqo_Expression* node, uint32_t r) {
    if (!node) {
      Emit({Op::kClear, 0, 0, r});
      return;
    }
    Expr(node, r);
  }
  // The amount of a step: its expression, or the int 1.
  uint32_t StepAmount(IQXqo_Expression* node) {
    uint32_t amount = Temporary();
    if (node)
      Expr(node, amount);
    else
      Emit({Op::kConstant, 0, 0, amount, Constant(handles::Int(), core::Value(1))});
    return amount;
  }

  SType& owner_;
  RegisterCode& code_;
  std::vector<std::vector<std::pair<std::string, uint32_t>>> scopes_;
  uint32_t nextTemporary_ = 0;  // within the statement
  uint32_t groupBase_ = 0;      // the first temporary of the statement
  uint32_t temporaries_ = 0;
  std::vector<uint32_t> groupStarts_;
  uint32_t openTries_ = 0;
  uint32_t contextScopes_ = 0;  // the class context's scopes open at this point of the code
  std::set<std::string> captured_;
  // A lambda body's names that its context may hold as variables: read there as the tree reads them.
  std::set<std::string> outer_;
  const std::vector<std::string>* outerNames_;  // the lambda node's names, by index (null: not a lambda body)
  // Out arguments of the calls being built: the local and the register holding its place.
  std::vector<std::pair<uint32_t, uint32_t>> outs_;
  // A call's arguments (the node's children) evaluated into consecutive temporaries.
  struct Placed {
    uint32_t first;
    uint16_t count;
    size_t outsBefore;  // the out arguments of this call follow
  };
  Placed PlaceArguments(IQXqo_Expression* node) {
    std::vector<IQXqo_Expression*> arguments;
    for (size_t i = 0; i < ChildCount(node); ++i)
      if (IQXqo_Expression* child = ChildOf(node, i)) arguments.push_back(child);
    Placed placed{NextTemporary(), static_cast<uint16_t>(arguments.size()), outs_.size()};
    std::vector<uint32_t> places;
    for (size_t i = 0; i < arguments.size(); ++i) places.push_back(Temporary());
    for (size_t i = 0; i < arguments.size(); ++i) Expr(arguments[i], places[i]);
    return placed;
  }
  // After a call: each out argument's place written back to its local.
  void OutsBack(size_t from) {
    for (size_t i = from; i < outs_.size(); ++i) Emit({Op::kOutBack, 0, 0, outs_[i].first, outs_[i].second});
    outs_.resize(from);
  }
  uint32_t path_ = UINT32_MAX;
  std::vector<char> intOnly_;  // by register, as FindCellRegisters found them
  bool ok_ = true;
};

}  // namespace

std::unique_ptr<RegisterCode> BuildRegisterCode(SType& type, const SType::Function& function,
                                                const std::vector<std::string>* outerNames) {
  auto code = std::make_unique<RegisterCode>();
  code->owner = &type;
  code->returnType = function.returnType;
  code->intType = handles::Int();
  for (const auto& [name, candidate] : type.functions)
    if (&candidate == &function) code->name = name;
  Builder builder(type, *code, outerNames);
  if (!builder.Build(function)) return nullptr;
  code->registerBytes = size_t{code->registerCount} * sizeof(Register);
  return code;
}

}  // namespace script::detail
