// Register code's calls by plain name: straight into another body's register code where there is one, else as the
// tree's call node does it.
#include "script/RegisterCalls.h"

#include <new>
#include <string>
#include <vector>

#include "script/CallNodes.h"
#include "script/Delegates.h"
#include "script/Environment.h"
#include "script/MemberNodes.h"
#include "script/Nodes.h"
#include "script/OperatorNodes.h"
#include "script/ScriptError.h"

namespace script {

const RegisterCall::Target* RegisterCall::Refresh(SType* type) {
  const SType::Function* function = type->FindFunction(name);
  if (!function) return nullptr;
  const RegisterCode* code = function->expr_runtime ? RegisterBody(*type, *function) : nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& made : made_) {
    if (made->type == type && made->generation == type->generation && made->function == function) {
      current_.store(made.get(), std::memory_order_release);
      return made.get();
    }
  }
  made_.push_back(std::make_unique<Target>(Target{type, type->generation, function, code}));
  current_.store(made_.back().get(), std::memory_order_release);
  return made_.back().get();
}

const RegisterMember::Found* RegisterMember::Find(SType* type) {
  const Found* found = current_.load(std::memory_order_acquire);
  if (found && found->type == type && found->generation == type->generation) [[likely]]
    return found;
  const SType::Member* member = type->FindMember(name);
  int32_t index = member && !member->bStatic ? static_cast<int32_t>(member - type->members.data()) : -1;
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& made : made_) {
    if (made->type == type && made->generation == type->generation) {
      current_.store(made.get(), std::memory_order_release);
      return made.get();
    }
  }
  made_.push_back(
      std::make_unique<Found>(Found{type, type->generation, index, member && member->type == handles::Int()}));
  current_.store(made_.back().get(), std::memory_order_release);
  return made_.back().get();
}

namespace {

// SType::Invoke for a body with register code, the arguments in the caller's registers.
void CallCompiled(RegisterFrame& caller, const RegisterCall::Target& target, SInstance* self, const Register* arguments,
                  size_t given, Register& out) {
  const SType::Function& function = *target.function;
  const RegisterCode& code = *target.code;
  if (given < code.paramCount) FailArgumentCount(*target.type, code.name, code.paramCount, given);
  if (caller.stop->Requested()) [[unlikely]]
    FailStopped();
  ScriptCallDepth depth;
  FrameRegisters registers(code);
  Register* r = registers.get();
  for (uint32_t i = 0; i < code.paramCount; ++i) {
    const Register& argument = arguments[i];
    if (!Present(argument)) continue;  // the register stays null
    TypeHandle declared = code.localTypes[i];
    if (declared == argument.type || !ArgumentNeedsConversion(argument.type, declared, argument.value)) {
      core::Value& place = r[i].value;  // a fresh register is null: nothing to release
      new (&place) core::Value(argument.value);
    } else {
      r[i].value = ConvertForVariable(caller.Helper(), argument.value, argument.type, declared);
    }
  }
  RegisterFrame f;
  f.registers = r;
  f.code = &code;
  f.callType = code.owner;
  f.self = self;
  f.environment = caller.environment;
  f.stop = caller.stop;
  RunBody(f, out);
  // The result in its declared type, as SType::Returned has it.
  TypeHandle declared = function.returnType;
  if (declared && Present(out) && ArgumentNeedsConversion(out.type, declared, out.value)) {
    TypeHandle type;
    core::Value converted = SType::ConvertResult(caller.Helper(), out.value, out.type, declared, type);
    out.type = type;
    out.value = std::move(converted);
  }
}

std::vector<ValuePtr> Records(const Register* arguments, size_t n) {
  std::vector<ValuePtr> records;
  records.reserve(n);
  for (size_t i = 0; i < n; ++i) records.push_back(RecordOf(arguments[i]));
  return records;
}

}  // namespace

void CallByName(RegisterFrame& f, const Instruction& ins, Register& out) {
  RegisterCall& call = *f.code->calls[ins.b];
  const Register* arguments = f.registers + ins.c;
  const size_t n = ins.count;
  SType* type = f.callType;
  if (const RegisterCall::Target* target = type ? call.Find(type) : nullptr) {
    const SType::Function& function = *target->function;
    if (function.bStatic && !type->staticReady) type->NewStatic(f.environment);
    if (target->code && !type->bInterface) [[likely]]
      return CallCompiled(f, *target, function.bStatic ? nullptr : f.self, arguments, n, out);
    SetRecord(out, type->CallFunction(f.Helper(), function,
                                      function.bStatic ? core::Value() : core::Value(core::Ref<SInstance>(f.self)),
                                      call.name, Records(arguments, n)));
    return;
  }
  QXqo_Content& helper = f.Helper();
  if (ValuePtr variable = helper.GetQuiet(call.name); variable && variable->value.IsCallable()) {
    std::vector<core::Value> raw;
    raw.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      if (!Present(arguments[i])) FailNull("an argument of " + call.name + " has no value");
      raw.push_back(arguments[i].value);
    }
    core::Value returned = variable->value.AsCallable()(raw);
    TypeHandle returnedType = QXType::Of(types::RuntimeTypeOf(returned));
    out.type = returnedType;
    out.value = std::move(returned);
    return;
  }
  std::vector<ValuePtr> records = Records(arguments, n);
  for (ValuePtr& record : records)
    if (!record) record = MakeValue(nullptr, core::Value());
  SetRecord(out, f.environment->GetFunction(call.name)->Call(helper, records));
}

namespace {

const IQXqo_Expression* FirstChild(const Instruction& ins) {
  auto* children = const_cast<IQXqo_Expression*>(ins.node)->listParam();
  return children && !children->empty() ? (*children)[0].get() : nullptr;
}

[[noreturn]] void NoTarget(const Instruction& ins) {
  const IQXqo_Expression* target = FirstChild(ins);
  Fail("调用空对象的方法:" + (target ? target->ToString() : std::string()) + ":" + ins.node->ToString());
}

// The element type a List<T> or T[] payload hands out by its indexer, or null.
const NativeType* ElementOf(TypeHandle container) {
  const NativeType* native = container ? container->type() : nullptr;
  if (!native) return nullptr;
  if (native->kind() == NativeType::Kind::Array) return native->elementType();
  if (native->genericDefinition() == types::List() && native->genericArguments().size() == 1)
    return native->genericArguments()[0];
  return nullptr;
}

}  // namespace

void IndexGet(RegisterFrame& f, const Instruction& ins, const Register& target, const Register& key, Register& out) {
  if (!Present(target)) NoTarget(ins);
  if (!Present(key)) FailNull("the key has no value");
  // A list or array read with an int in range: what its get_Item returns, without the member table.
  if (target.value.IsList() && key.type == handles::Int() && key.value.IsInt32()) {
    if (const NativeType* element = ElementOf(target.type)) {
      const auto& items = target.value.AsList();
      int32_t i = key.value.AsInt32();
      if (i >= 0 && static_cast<size_t>(i) < items.size()) {
        core::Value item = items[static_cast<size_t>(i)];
        out.type = QXType::Of(element);
        out.value = std::move(item);
        return;
      }
    }
  }
  SetRecord(out, f.environment->GetType(target.type)->function()->IndexGet(f.Helper(), target.value, key.value));
}

void IndexSet(RegisterFrame& f, const Instruction& ins, const Register& target, const Register& key,
              const Register& value) {
  if (!Present(target)) NoTarget(ins);
  if (!Present(key)) FailNull("the key has no value");
  if (!Present(value)) FailNull("the stored value has no value");
  if (target.value.IsList() && key.type == handles::Int() && key.value.IsInt32()) {
    if (const NativeType* element = ElementOf(target.type); element && types::RuntimeTypeOf(value.value) == element) {
      auto& items = target.value.AsList();
      int32_t i = key.value.AsInt32();
      if (i >= 0 && static_cast<size_t>(i) < items.size()) {
        items[static_cast<size_t>(i)] = value.value;
        return;
      }
    }
  }
  f.environment->GetType(target.type)->function()->IndexSet(f.Helper(), target.value, key.value, value.value);
}

void NewArray(RegisterFrame& f, const Instruction& ins, const Register& length, Register& out) {
  auto* node = static_cast<const QXqo_Expression_FunctionNewArray*>(ins.node);
  if (!node->type) FailNull("new of an array type that is not registered");
  if (!Present(length) || length.value.IsNull()) FailNull("the array length has no value");
  if (length.type != handles::Int() || length.value.kind() != core::Value::Kind::Int32)
    FailCast("an array length must be an int");
  int32_t n = length.value.AsInt32();
  if (n == 0) Fail("不能创建0长度数组");
  SetRecord(out, node->type->function()->New(f.Helper(), {MakeValue(handles::Int(), core::Value(n))}));
}

void NeedReceiver(const Instruction& ins, const Register& receiver) {
  if (!Present(receiver)) NoTarget(ins);
}

namespace {

// The member slot of a script object by the index found for its class; null for other receivers and for names
// that are no instance member.
const ValuePtr* MemberSlot(RegisterMember& site, const Register& receiver, bool& intMember) {
  SInstance* instance = InstanceOf(receiver.value);
  if (!instance) return nullptr;
  SType* type = instance->type();
  const RegisterMember::Found* found = site.Find(type);
  if (found->index < 0 || instance->generation != type->generation ||
      static_cast<size_t>(found->index) >= instance->slots.size())
    return nullptr;
  intMember = found->intMember;
  const ValuePtr& slot = instance->slots[static_cast<size_t>(found->index)];
  return slot ? &slot : nullptr;
}

}  // namespace

void MemberGet(RegisterFrame& f, const Instruction& ins, const Register& receiver, Register& out) {
  if (!Present(receiver)) NoTarget(ins);
  RegisterMember& site = *f.code->members[ins.c];
  if (bool intMember; const ValuePtr* slot = MemberSlot(site, receiver, intMember)) {
    out.type = (*slot)->type;
    out.value = (*slot)->value;
    return;
  }
  ScriptValue record(receiver.type, receiver.value);
  SetRecord(out, ReceiverTable(f.Helper(), record)->MemberValueGet(f.Helper(), receiver.value, site.name));
}

void MemberSet(RegisterFrame& f, const Instruction& ins, const Register& receiver, const Register& value) {
  if (!Present(receiver)) NoTarget(ins);
  if (!Present(value)) FailNull("the stored value has no value");
  RegisterMember& site = *f.code->members[ins.c];
  // An int into an int member needs no conversion.
  bool intMember = false;
  if (const ValuePtr* slot = MemberSlot(site, receiver, intMember);
      slot && intMember && (*slot)->type == handles::Int() && value.value.IsInt32()) {
    (*slot)->value = value.value;
    return;
  }
  ScriptValue record(receiver.type, receiver.value);
  if (!ReceiverTable(f.Helper(), record)->MemberValueSet(f.Helper(), receiver.value, site.name, value.value))
    Fail("the store to " + site.name + " did not reach the object");
}

void MemberCall(RegisterFrame& f, const Instruction& ins, Register& out) {
  RegisterCall& call = *f.code->calls[ins.b];
  const Register& receiver = f.registers[ins.c];
  const Register* arguments = f.registers + ins.c + 1;
  const size_t n = ins.count;
  for (size_t i = 0; i < n; ++i)
    if (!Present(arguments[i])) FailNull("an argument has no value");
  // A script object's own member function with register code: called straight, as SType::MemberCall would.
  if (SInstance* instance = InstanceOf(receiver.value)) {
    if (const RegisterCall::Target* target = call.Find(instance->type());
        target && target->code && !target->function->bStatic && !instance->type()->bInterface)
      return CallCompiled(f, *target, instance, arguments, n, out);
  }
  auto* node = static_cast<QXqo_Expression_MemberFunction*>(const_cast<IQXqo_Expression*>(ins.node));
  QXqo_Content& helper = f.Helper();
  ScriptValue record(receiver.type, receiver.value);
  IQXqo_TypeFunction* table = ReceiverTable(helper, record);
  std::vector<ValuePtr> records = Records(arguments, n);
  SetRecord(out,
            CachedCall(
                helper, node->cache, table, receiver.type, records,
                [&](MethodCache* cache) {
                  return cache ? table->MemberCallWithCache(helper, receiver.value, call.name, records, *cache)
                               : table->MemberCall(helper, receiver.value, call.name, records);
                },
                [&](MethodCache& cache) { return table->MemberCallCache(helper, receiver.value, records, cache); }));
}

namespace {

// The record a bare name reaches: a member or static of the class by the site's index, else the tree's lookup
// (which fails for a name that is nothing).
ValuePtr NameRecord(RegisterFrame& f, const RegisterMember& site) {
  if (site.index >= 0) {
    if (site.isStatic) {
      auto& statics = f.callType->staticMemberInstance;
      if (auto found = statics.find(site.name); found != statics.end()) return found->second;
    } else if (SInstance* self = f.self; self && self->type() == f.callType &&
                                         self->generation == f.callType->generation &&
                                         static_cast<size_t>(site.index) < self->slots.size()) {
      if (const ValuePtr& slot = self->slots[static_cast<size_t>(site.index)]) return slot;
    }
  }
  return f.Helper().Get(site.name);
}

}  // namespace

void NameGet(RegisterFrame& f, const Instruction& ins, Register& out) {
  SetRecord(out, NameRecord(f, *f.code->members[ins.b]));
}

void NameStep(RegisterFrame& f, const Instruction& ins, Register* before) {
  const RegisterMember& site = *f.code->members[ins.b];
  ValuePtr variable = NameRecord(f, site);
  if (!variable) FailNull("no variable " + site.name + " to step");
  if (before) {
    before->type = variable->type;
    before->value = variable->value;
  }
  if (int32_t r;
      IntOperands(*variable, *QXqo_Content::One()) && IntArithmetic(ins.sub, variable->value.AsInt32(), 1, r)) {
    variable->value = core::Value(r);
    return;
  }
  TypeHandle stepType = nullptr;
  core::Value stepped = f.environment->GetType(variable->type)
                            ->Math2Value(f.Helper(), ins.sub, variable->value, *QXqo_Content::One(), stepType);
  variable->value = ConvertForStore(f.Helper(), stepped, stepType, variable->type);
}

// The record of a member or static the site found in this class, else none.
ValuePtr MemberRecord(RegisterFrame& f, const RegisterMember& site) {
  if (site.index < 0 || !f.callType) return nullptr;
  if (site.isStatic) {
    auto& statics = f.callType->staticMemberInstance;
    auto found = statics.find(site.name);
    return found == statics.end() ? nullptr : found->second;
  }
  SInstance* self = f.self;
  if (!self) return nullptr;
  if (self->type() == f.callType && self->generation == f.callType->generation &&
      static_cast<size_t>(site.index) < self->slots.size())
    return self->slots[static_cast<size_t>(site.index)];
  auto found = self->member.find(site.name);
  return found == self->member.end() ? nullptr : found->second;
}

void NameSet(RegisterFrame& f, const Instruction& ins, const Register& value) {
  if (!Present(value)) FailNull("an operand of " + ins.node->ToString() + " has no value");
  const RegisterMember& site = *f.code->members[ins.b];
  ValuePtr slot = MemberRecord(f, site);
  if (!slot) {
    // No member of that name: the context's store, which fails for a name that is nothing.
    f.Helper().Set(site.name, value.value, value.type);
    return;
  }
  ScriptValue& record = *slot;
  if (record.type == handles::Var()) {
    record.value = value.value;
    if (!value.value.IsNull()) record.type = value.type ? value.type : QXType::Of(types::RuntimeTypeOf(value.value));
  } else if (record.type != value.type) {
    record.value = ConvertForVariable(f.Helper(), value.value, value.type, record.type);
  } else {
    record.value = value.value;
  }
  NoteStored(record);
}

void NameCompound(RegisterFrame& f, const Instruction& ins, const Register& value) {
  if (!Present(value)) FailNull("an operand of " + ins.node->ToString() + " has no value");
  ValuePtr target = NameRecord(f, *f.code->members[ins.b]);
  if (!target) FailNull("an operand of " + ins.node->ToString() + " has no value");
  core::Value converted;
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
  target->value = std::move(converted);
  NoteStored(*target);
}

void StaticCall(RegisterFrame& f, const Instruction& ins, Register& out) {
  auto* node = static_cast<QXqo_Expression_StaticFunction*>(const_cast<IQXqo_Expression*>(ins.node));
  const Register* arguments = f.registers + ins.c;
  for (size_t i = 0; i < ins.count; ++i)
    if (!Present(arguments[i])) FailNull("an argument has no value");
  if (!node->type) FailNull("static access on a type that is not registered");
  IQXqo_TypeFunction* table = node->type->function();
  QXqo_Content& helper = f.Helper();
  std::vector<ValuePtr> records = Records(arguments, ins.count);
  SetRecord(out, CachedCall(
                     helper, node->cache, table, nullptr, records,
                     [&](MethodCache* record) {
                       return record ? table->StaticCallWithCache(helper, node->functionName, records, *record)
                                     : table->StaticCall(helper, node->functionName, records);
                     },
                     [&](MethodCache& record) { return table->StaticCallCache(helper, records, record); }));
}

void Convert(RegisterFrame& f, const Instruction& ins, const Register& operand, Register& out) {
  if (!Present(operand)) FailNull("the converted operand has no value");
  auto* node = static_cast<const QXqo_Expression_TypeConvert*>(ins.node);
  core::Value value = node->bCast ? ConvertForVariable(f.Helper(), operand.value, operand.type, node->targettype)
                                  : TryConvert(f.Helper(), operand.value, operand.type, node->targettype);
  out.type = node->targettype;
  out.value = std::move(value);
}

namespace {
// A foreach's elements and the next one to store.
class ForEachElementsLeft final : public core::Object {
 public:
  std::vector<std::pair<core::Value, TypeHandle>> elements;
  size_t next = 0;
};
}  // namespace

void ForEachStart(const Register& collection, Register& out) {
  auto left = core::MakeRef<ForEachElementsLeft>();
  if (!Present(collection) || !ForEachElements(collection.value, left->elements))
    FailNull("foreach over a value that is not enumerable");
  out.type = nullptr;
  out.value = core::Value(left);
}

bool ForEachNext(Register& variable, Register& elements) {
  auto* left = static_cast<ForEachElementsLeft*>(elements.value.PeekObject());
  if (left->next >= left->elements.size()) return false;
  auto& [element, handle] = left->elements[left->next++];
  // The context's Set: no conversion; a `var` variable takes the element's type.
  variable.value = element;
  if (variable.type == handles::Var() && !element.IsNull())
    variable.type = handle ? handle : QXType::Of(types::RuntimeTypeOf(element));
  return true;
}

void OutArgument(const Register& local, Register& out) {
  out.type = QXType::Of(ScriptOut::Type());
  out.value = core::Value(core::MakeRef<ScriptOut>(MakeValue(local.type, local.value)));
}

void OutBack(Register& local, const Register& place) {
  auto* out = place.value.ObjectAs<ScriptOut>();
  if (!out || !out->slot) return;
  local.type = out->slot->type;
  local.value = out->slot->value;
}

void New(RegisterFrame& f, const Instruction& ins, Register& out) {
  auto* node = static_cast<const QXqo_Expression_FunctionNew*>(ins.node);
  if (!node->type) FailNull("new of a type that is not registered");
  const Register* arguments = f.registers + ins.c;
  for (size_t i = 0; i < ins.count; ++i)
    if (!Present(arguments[i])) FailNull("a constructor argument has no value");
  SetRecord(out, node->type->function()->New(f.Helper(), Records(arguments, ins.count)));
}

}  // namespace script
