// Register code's member and static operations: reads, stores, steps and compound stores through a receiver, a
// bare name of the class, or a type's static, as the tree's member nodes do them; and `is`.
#include <atomic>
#include <mutex>
#include <string>

#include "script/CallNodes.h"
#include "script/Delegates.h"
#include "script/Environment.h"
#include "script/MemberNodes.h"
#include "script/OperatorNodes.h"
#include "script/RegisterCalls.h"
#include "script/ScriptError.h"

namespace script {

// Finds or makes the record that tells where `name` sits in `type`. Records are keyed by class and
// generation, so a class whose generation has changed gets a new one and the stale one no longer
// matches. Earlier records stay in `made_`, which keeps pointers already handed out usable. A name
// that is missing or static is recorded too, with index -1, so the failed search is not repeated.
const RegisterMember::Found* RegisterMember::Refresh(SType* type) {
  const SType::Member* member = type->FindMember(name);
  // The index is the distance from the start of `type->members`: the third member gives 2. This
  // holds only while FindMember returns a pointer into that same array.
  int32_t index = member && !member->bStatic ? static_cast<int32_t>(member - type->members.data()) : -1;
  // The lookup above runs outside the lock, so two threads may both work out the index; the loop
  // under the lock lets the second one reuse the record that the first one added.
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& made : made_) {
    if (made->type == type && made->generation == type->generation) {
      recent_.Add(made.get());
      return made.get();
    }
  }
  // Each record is allocated on its own, so growth of the vector moves the owning pointers and not
  // the records that callers hold.
  made_.push_back(
      std::make_unique<Found>(Found{type, type->generation, index, member && member->type == handles::Int()}));
  recent_.Add(made_.back().get());
  return made_.back().get();
}

namespace {

// The member slot of a script object by the index found for its class; null for other receivers and for names
// that are no instance member.
const ValuePtr* MemberSlot(RegisterMember& site, const Register& receiver, bool& intMember) {
  SInstance* instance = InstanceOf(receiver.value);
  if (!instance) return nullptr;
  SType* type = instance->type();
  const RegisterMember::Found* found = site.Find(type);
  // An index is valid only for the layout it was computed from. An object of another generation
  // may order its slots differently, so it is turned away here, and the bounds check guards the
  // array access below.
  if (found->index < 0 || instance->generation != type->generation ||
      static_cast<size_t>(found->index) >= instance->slots.size())
    return nullptr;
  // Written only once the checks have passed; callers may read `intMember` only when the returned
  // slot is not null.
  intMember = found->intMember;
  const ValuePtr& slot = instance->slots[static_cast<size_t>(found->index)];
  // An empty slot counts as not found, which sends the caller to its lookup by name. The result
  // points into the instance's own slots, so it must not outlive them.
  return slot ? &slot : nullptr;
}

}  // namespace

// Tries three routes, cheapest first: the node's native getter, the slot of a script object, then
// the node's general read by name. Each one fills `out` with a type and a value, so the register
// does not share the member's record.
void MemberGet(RegisterFrame& f, const Instruction& ins, const Register& receiver, Register& out) {
  if (!Present(receiver)) NoTarget(ins);
  auto* node = static_cast<const QXqo_Expression_MemberFind*>(ins.node);
  // A native object's property through the getter the node found for its type.
  if (receiver.type && !receiver.type->stype() && !InstanceOf(receiver.value) &&
      node->getters.ReadNative(receiver.type, receiver.value, out.type, out.value))
    return;
  RegisterMember& site = *f.code->members[ins.c];
  if (bool intMember; const ValuePtr* slot = MemberSlot(site, receiver, intMember)) {
    out.type = (*slot)->type;
    out.value = (*slot)->value;
    return;
  }
  // The general read works into locals, and `out` changes only after it has returned. The receiver
  // therefore stays intact during the read even if both are the same register.
  ScriptValue record(receiver.type, receiver.value);
  TypeHandle type = nullptr;
  core::Value value;
  if (node->getters.Read(f.Helper(), ReceiverTable(f.Helper(), record), receiver.type, receiver.value, site.name, type,
                         value)) {
    out.type = type;
    out.value = std::move(value);
  } else {
    // A read that yields nothing is no error at this point: the register is marked with NoRecord()
    // and an empty value.
    out.type = NoRecord();
    out.value = core::Value();
  }
}

void MemberSet(RegisterFrame& f, const Instruction& ins, const Register& receiver, const Register& value) {
  if (!Present(receiver)) NoTarget(ins);
  if (!Present(value)) FailNull("the stored value has no value");
  RegisterMember& site = *f.code->members[ins.c];
  // An int into an int member needs no conversion.
  bool intMember = false;
  // The slot is tested first because `intMember` is unset without it. The declared type, the
  // record's present type and the value must all be int; anything else goes through the receiver's
  // table by name.
  if (const ValuePtr* slot = MemberSlot(site, receiver, intMember);
      slot && intMember && (*slot)->type == f.code->intType && value.value.IsInt32()) {
    (*slot)->value = value.value;
    return;
  }
  ScriptValue record(receiver.type, receiver.value);
  if (!ReceiverTable(f.Helper(), record)->MemberValueSet(f.Helper(), receiver.value, site.name, value.value))
    Fail("the store to " + site.name + " did not reach the object");
}

namespace {

// A static of the class by the site's name. The statics are made once and never replaced, so the site keeps the
// record it found for its own class.
[[gnu::always_inline]] inline ScriptValue* StaticRecord(SType* type, const RegisterMember& site) {
  // The site has room for one cached record. For a class other than its own it neither reads nor
  // fills that cache, since the same name there leads to a different record.
  const bool own = type == site.type;
  if (own) {
    // Acquire pairs with the release store below, so a thread that sees the pointer also sees the
    // record's contents as they were when it was published. Threads racing to fill it store the
    // same pointer.
    if (ScriptValue* known = site.staticRecord.load(std::memory_order_acquire)) return known;
  }
  auto& statics = type->staticMemberInstance;
  auto found = statics.find(site.name);
  if (found == statics.end()) return nullptr;
  if (own) site.staticRecord.store(found->second.get(), std::memory_order_release);
  return found->second.get();
}

// The tree's lookup of a bare name in the class context (which fails for a name that is nothing).
[[gnu::noinline]] ValuePtr ContextRecord(RegisterFrame& f, const RegisterMember& site) {
  return f.Helper().Get(site.name, site.variableHint);
}

// The record a bare name reaches: a member or static of the class by the site's index, else the tree's lookup.
ValuePtr NameRecord(RegisterFrame& f, const RegisterMember& site) {
  // A captured cell comes before a class member of the same name. An empty cell falls through to
  // the steps below.
  if (site.cell >= 0 && f.cells) {
    if (ScriptValue* cell = f.cells[site.cell]) return ValuePtr(cell);
  }
  if (site.index >= 0) {
    // For a static, the index only says that the class has one; the record itself is found by
    // name. For an instance member the index is used directly, and only if `self` is exactly of
    // the calling class and generation. An object of a derived class goes to the context lookup
    // instead.
    if (site.isStatic) {
      if (ScriptValue* record = StaticRecord(f.callType, site)) return ValuePtr(record);
    } else if (SInstance* self = f.self; self && self->type() == f.callType &&
                                         self->generation == f.callType->generation &&
                                         static_cast<size_t>(site.index) < self->slots.size()) {
      if (const ValuePtr& slot = self->slots[static_cast<size_t>(site.index)]) return slot;
    }
  }
  return ContextRecord(f, site);
}

}  // namespace

void NameGet(RegisterFrame& f, const Instruction& ins, Register& out) {
  const RegisterMember& site = *f.code->members[ins.b];
  // A static of the class, once found, read in place.
  if (site.isStatic && site.index >= 0 && f.callType == site.type) {
    // Null until StaticRecord has published the record, so the first read takes the longer path
    // through NameRecord, which fills the cache for later ones.
    if (const ScriptValue* record = site.staticRecord.load(std::memory_order_acquire)) {
      out.type = record->type;
      out.value = record->value;
      return;
    }
  }
  SetRecord(out, NameRecord(f, site));
}

void NameStep(RegisterFrame& f, const Instruction& ins, Register* before) {
  const RegisterMember& site = *f.code->members[ins.b];
  ValuePtr variable = NameRecord(f, site);
  if (!variable) FailNull("no variable " + site.name + " to step");
  // The old value is copied out before the record is changed. A null `before` means that the
  // caller does not want it.
  if (before) {
    before->type = variable->type;
    before->value = variable->value;
  }
  // IntOperands has to pass before AsInt32 is called. The amount is always 1 and `ins.sub` gives
  // the operator: an addition turns 7 into 8. When IntArithmetic returns false, the record is
  // still unchanged and the general path takes over.
  if (int32_t r;
      IntOperands(*variable, *QXqo_Content::One()) && IntArithmetic(ins.sub, variable->value.AsInt32(), 1, r)) {
    variable->value = core::Value(r);
    return;
  }
  TypeHandle stepType = nullptr;
  core::Value stepped = f.environment->GetType(variable->type)
                            ->Math2Value(f.Helper(), ins.sub, variable->value, *QXqo_Content::One(), stepType);
  // The result is converted back to the variable's own type, so a step never changes what type the
  // record has.
  variable->value = ConvertForStore(f.Helper(), stepped, stepType, variable->type);
}

// The record of a member or static the site found in this class, else none.
ValuePtr MemberRecord(RegisterFrame& f, const RegisterMember& site) {
  // Unlike NameRecord, this neither looks at captured cells nor falls back to the context. A null
  // result tells NameSet to store by name.
  if (site.index < 0 || !f.callType) return nullptr;
  if (site.isStatic) return ValuePtr(StaticRecord(f.callType, site));
  SInstance* self = f.self;
  if (!self) return nullptr;
  if (self->type() == f.callType && self->generation == f.callType->generation &&
      static_cast<size_t>(site.index) < self->slots.size())
    return self->slots[static_cast<size_t>(site.index)];
  // `self` is of another class or generation, so the index cannot be trusted and the object is
  // asked by name.
  ValuePtr* found = self->FindMember(site.name);
  return found ? *found : nullptr;
}

void NameSet(RegisterFrame& f, const Instruction& ins, const Register& value) {
  if (!Present(value)) FailNull("an operand of " + ins.node->ToString() + " has no value");
  const RegisterMember& site = *f.code->members[ins.b];
  // A captured variable of the value's own type, as the context's store leaves it.
  if (ScriptValue* cell = site.cell >= 0 && f.cells ? f.cells[site.cell] : nullptr;
      cell && cell->type == value.type && cell->type != handles::Var()) {
    // Cells of type Var are kept out of this shortcut, because a store may also have to change
    // their type.
    cell->value = value.value;
    NoteStored(*cell);
    return;
  }
  ValuePtr slot = MemberRecord(f, site);
  if (!slot) {
    // No member of that name (or a captured variable): the tree's store by name in the class context.
    std::atomic<uint32_t> hint{UINT32_MAX};
    // The hint is local and starts at UINT32_MAX, so nothing learned in this store carries over to
    // the next one.
    StoreByName(f.Helper(), site.name, ScriptValue(value.type, value.value), hint);
    return;
  }
  ScriptValue& record = *slot;
  if (record.type == handles::Var()) {
    record.value = value.value;
    // A Var record takes on the type of the first non-null value stored in it; a null leaves it
    // Var. After an int 5 the record is an int, and a later string goes through the conversion
    // branch below.
    if (!value.value.IsNull()) record.type = value.type ? value.type : QXType::Of(types::RuntimeTypeOf(value.value));
  } else if (record.type != value.type) {
    // The record keeps its type and the value is made to fit it.
    record.value = ConvertForVariable(f.Helper(), value.value, value.type, record.type);
  } else {
    record.value = value.value;
  }
  NoteStored(record);
}

void NameCompound(RegisterFrame& f, const Instruction& ins, const Register& value) {
  if (!Present(value)) FailNull("an operand of " + ins.node->ToString() + " has no value");
  const RegisterMember& site = *f.code->members[ins.b];
  // An int static of the class, once found, with an int: computed in place.
  if (site.isStatic && site.index >= 0 && f.callType == site.type && value.type == f.code->intType &&
      value.value.IsInt32()) {
    ScriptValue* record = site.staticRecord.load(std::memory_order_acquire);
    // The record's type and its value are both checked again, as the cached pointer says nothing
    // about what the static holds now.
    if (int32_t r; record && record->type == f.code->intType && record->value.IsInt32() &&
                   IntArithmetic(ins.sub, record->value.AsInt32(), value.value.AsInt32(), r)) {
      record->value = core::Value(r);
      return;
    }
  }
  ValuePtr target = NameRecord(f, site);
  if (!target) FailNull("an operand of " + ins.node->ToString() + " has no value");
  core::Value converted;
  // The variable is the left operand: a record of 10 and a value of 3 under subtraction give 7.
  if (int32_t r; IntOperands(*target, ScriptValue(value.type, value.value)) &&
                 IntArithmetic(ins.sub, target->value.AsInt32(), value.value.AsInt32(), r)) {
    converted = core::Value(r);
  } else {
    TypeHandle resultType = nullptr;
    core::Value result =
        f.environment->GetType(target->type)
            ->Math2Value(f.Helper(), ins.sub, target->value, ScriptValue(value.type, value.value), resultType);
    converted = ConvertForStore(f.Helper(), result, resultType, target->type);
  }
  // Assigned only after arithmetic and conversion are both done, so an exception from either
  // leaves the old value in place.
  target->value = std::move(converted);
  NoteStored(*target);
}

namespace {
IQXqo_TypeFunction* StaticTableOf(IQXqo_Type* type) {
  // Checked here because callers pass the node's type straight in, and it is dereferenced on the
  // next line.
  if (!type) FailNull("static access on a type that is not registered");
  return type->function();
}
// The step of a read place: the type's contract, as the tree's step nodes compute it.
core::Value Stepped(RegisterFrame& f, char op, const Register& current, const Register& amount, TypeHandle& type) {
  if (!Present(amount)) FailNull("the step has no value");
  // The type of the current value, the left operand, decides which arithmetic applies.
  return f.environment->GetType(current.type)
      ->Math2Value(f.Helper(), op, current.value, ScriptValue(amount.type, amount.value), type);
}
}  // namespace

void TypeCheck(RegisterFrame& f, const Instruction& ins, const Register& operand, Register& out) {
  if (!Present(operand)) FailNull("the operand of is has no value");
  auto* node = static_cast<const QXqo_Expression_TypeCheck*>(ins.node);
  // The test is an attempted conversion whose result is thrown away. A value that merely converts
  // to the target type therefore counts as fitting, even when its own type differs.
  bool fits = !TryConvert(f.Helper(), operand.value, operand.type, node->targettype).IsNull();
  out.type = handles::Bool();
  out.value = core::Value(fits);
}

void StaticSet(RegisterFrame& f, const Instruction& ins, const Register& value) {
  if (!Present(value)) FailNull("the stored value has no value");
  auto* node = static_cast<const QXqo_Expression_StaticSetValue*>(ins.node);
  if (!StaticTableOf(node->type)->StaticValueSet(f.Helper(), node->staticmembername, value.value))
    Fail("the store to " + node->staticmembername + " did not reach the type");
}

// First half of a static's step: it loads the present value into a register, which StaticStep
// later receives as `current`.
void StaticRead(RegisterFrame& f, const Instruction& ins, Register& out) {
  auto* node = static_cast<const QXqo_Expression_StaticMath*>(ins.node);
  ValuePtr current = StaticTableOf(node->type)->StaticValueGet(f.Helper(), node->staticmembername);
  if (!current) FailNull("static member " + node->staticmembername + " has no value");
  SetRecord(out, current);
}

void StaticStep(RegisterFrame& f, const Instruction& ins, const Register& current, const Register& amount,
                Register* before) {
  auto* node = static_cast<const QXqo_Expression_StaticMath*>(ins.node);
  TypeHandle type = nullptr;
  // Works from the value read earlier and does not read the static again, so a change made to it
  // in between is overwritten.
  core::Value result = Stepped(f, ins.sub, current, amount, type);
  if (!StaticTableOf(node->type)->StaticValueSet(f.Helper(), node->staticmembername, result))
    Fail("the store to " + node->staticmembername + " did not reach the type");
  // Filled after the store has succeeded; a failed store leaves the register alone.
  if (before) {
    before->type = current.type;
    before->value = current.value;
  }
}

// Counterpart of StaticRead for a member of an object. MemberStep needs the same receiver, or the
// value would be written to a different object than it was read from.
void MemberRead(RegisterFrame& f, const Instruction& ins, const Register& receiver, Register& out) {
  auto* node = static_cast<const QXqo_Expression_MemberMath*>(ins.node);
  ScriptValue record(receiver.type, receiver.value);
  ValuePtr current = ReceiverTable(f.Helper(), record)->MemberValueGet(f.Helper(), receiver.value, node->membername);
  if (!current) FailNull("member " + node->membername + " has no value");
  SetRecord(out, current);
}

void MemberStep(RegisterFrame& f, const Instruction& ins, const Register& receiver, const Register& current,
                const Register& amount, Register* before) {
  auto* node = static_cast<const QXqo_Expression_MemberMath*>(ins.node);
  TypeHandle type = nullptr;
  // `type` only receives the result's type; the result itself is handed to the receiver's table
  // without conversion here.
  core::Value result = Stepped(f, ins.sub, current, amount, type);
  ScriptValue record(receiver.type, receiver.value);
  if (!ReceiverTable(f.Helper(), record)->MemberValueSet(f.Helper(), receiver.value, node->membername, result))
    Fail("the store to " + node->membername + " did not reach the object");
  if (before) {
    before->type = current.type;
    before->value = current.value;
  }
}

void NeedOperand(const Instruction& ins, const Register& operand) {
  if (Present(operand)) return;
  // The code 'e' marks an array element, which gets its own message; other operands are named by
  // the text of their expression.
  if (ins.sub == 'e') FailNull("an array element has no value");
  FailNull("an operand of " + ins.node->ToString() + " has no value");
}

// Computes a compound assignment's new value without storing it; StoreBack does the writing. `out`
// carries the place's type on both paths.
void PlaceCompound(RegisterFrame& f, const Instruction& ins, const Register& current, const Register& value,
                   Register& out) {
  if (!Present(value)) FailNull("an operand of " + ins.node->ToString() + " has no value");
  ScriptValue target(current.type, current.value);
  ScriptValue operand(value.type, value.value);
  if (int32_t r;
      IntOperands(target, operand) && IntArithmetic(ins.sub, current.value.AsInt32(), value.value.AsInt32(), r)) {
    out.type = current.type;
    out.value = core::Value(r);
    return;
  }
  TypeHandle resultType = nullptr;
  core::Value result =
      f.environment->GetType(current.type)->Math2Value(f.Helper(), ins.sub, current.value, operand, resultType);
  // Brings the result back to the place's type, as the arithmetic may have produced another one.
  core::Value converted = ConvertForStore(f.Helper(), result, resultType, current.type);
  out.type = current.type;
  out.value = std::move(converted);
}

void StoreTarget(const Instruction& ins, const Register& target) {
  if (Present(target)) return;
  // The first child of the assignment is the place being written, and the first child of that
  // place is its receiver. The nodes are only read; the cast is there to call listParam.
  IQXqo_Expression* place = (*const_cast<IQXqo_Expression*>(ins.node)->listParam())[0].get();
  IQXqo_Expression* receiver =
      place->listParam() && !place->listParam()->empty() ? (*place->listParam())[0].get() : nullptr;
  // The member's store names the assignment, the indexer's its own read, as the tree's store backs do.
  Fail("调用空对象的方法:" + (receiver ? receiver->ToString() : std::string()) + ":" +
       (ins.sub == 'm' ? ins.node->ToString() : place->ToString()));
}

// Writes a value back to the place on the assignment's left side. `ins.sub` picks the kind: 'm' a
// member, 'i' an indexer, anything else a static. `key` matters only for an indexer, and a static
// uses neither `target` nor `key`.
void StoreBack(RegisterFrame& f, const Instruction& ins, const Register& value, const Register& target,
               const Register& key) {
  IQXqo_Expression* place = (*const_cast<IQXqo_Expression*>(ins.node)->listParam())[0].get();
  QXqo_Content& helper = f.Helper();
  if (ins.sub == 'm') {
    // These casts are unchecked, so `ins.sub` must agree with the kind of node that the place
    // really is.
    auto* member = static_cast<const QXqo_Expression_MemberFind*>(place);
    ScriptValue record(target.type, target.value);
    if (!ReceiverTable(helper, record)->MemberValueSet(helper, target.value, member->membername, value.value))
      Fail("the store to " + member->membername + " did not reach the object");
  } else if (ins.sub == 'i') {
    if (!Present(key)) FailNull("the key has no value");
    f.environment->GetType(target.type)->function()->IndexSet(helper, target.value, key.value, value.value);
  } else {
    auto* statics = static_cast<const QXqo_Expression_StaticFind*>(place);
    if (!StaticTableOf(statics->type)->StaticValueSet(helper, statics->staticmembername, value.value))
      Fail("the store to " + statics->staticmembername + " did not reach the type");
  }
}

}  // namespace script
