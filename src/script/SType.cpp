// Script classes: static initialisation once, construction with member initial values then the constructor,
// calls in fresh debugging contexts, interface dispatch to the object's class, field access with conversion.
#include "script/SType.h"

#include <optional>

#include "script/Content.h"
#include "script/Delegates.h"
#include "script/Environment.h"
#include "script/OperatorNodes.h"
#include "script/RegisterCode.h"
#include "script/ScriptError.h"
#include "script/ValueNodes.h"

namespace script {

const SType::Member* SType::FindMember(const std::string& name) const {
  auto found = memberIndex_.find(name);
  return found == memberIndex_.end() ? nullptr : &members[found->second];
}

void SType::AddMember(Member member) {
  if (memberIndex_.contains(member.name)) Fail(Name + ": member defined twice: " + member.name);
  memberIndex_.emplace(member.name, members.size());
  if (!member.bStatic) {
    auto layout = std::make_shared<Layout>(*layout_);
    layout->index.emplace(member.name, static_cast<uint32_t>(members.size()));
    layout_ = std::move(layout);
  }
  members.push_back(std::move(member));
}

const SType::Function* SType::FindFunction(const std::string& name) const {
  auto found = functions.find(name);
  return found == functions.end() ? nullptr : &found->second;
}

void FailArgumentCount(const SType& type, const std::string& function, size_t expected, size_t given) {
  FailArgument(type.Name + "." + function + ": " + std::to_string(expected) + " arguments expected, " +
               std::to_string(given) + " given");
}

SType::~SType() {
  QXType::Forget(this);
}

uint32_t SType::NextGeneration() {
  static std::atomic<uint32_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void SType::Clear() {
  generation = NextGeneration();
  members.clear();
  memberIndex_.clear();
  layout_ = std::make_shared<Layout>();
  functions.clear();
}

namespace {

// The slot of a member without initial value: its type's default.
ValuePtr DefaultSlot(QXqo_Environment* environment, const SType::Member& member) {
  return MakeValue(member.type, environment->GetType(member.type)->DefValue());
}

// The constructors last found on this thread, by class and generation (unique in the process, new at every Clear,
// so an entry never outlives its class's functions: the map's entries stay where they are until then).
struct KnownConstructor {
  const SType* type = nullptr;
  uint32_t generation = 0;
  const SType::Function* function = nullptr;
};
constexpr size_t kKnownConstructors = 4;
constinit thread_local KnownConstructor knownConstructors[kKnownConstructors]{};

const SType::Function* ConstructorOf(const SType& type) {
  KnownConstructor& known =
      knownConstructors[(reinterpret_cast<uintptr_t>(&type) * 0x9E3779B97F4A7C15ull) >> 62];  // top 2 bits: 4
  if (known.type == &type && known.generation == type.generation) [[likely]]
    return known.function;
  const SType::Function* found = type.FindFunction(type.Name);
  if (found) known = {&type, type.generation, found};
  return found;
}

}  // namespace

ValuePtr SType::InitialSlot(QXqo_Content& content, const Member& member) {
  if (!member.expr_defvalue) return DefaultSlot(content.environment(), member);
  ValuePtr result = member.expr_defvalue->ComputeValue(content);
  if (!result) FailNull(Name + "." + member.name + ": the initial value has no value");
  if (result->type == member.type) return result;
  return MakeValue(member.type, ConvertForVariable(content, result->value, result->type, member.type));
}

void SType::NewStatic(QXqo_Environment* environment) {
  if (staticReady) return;
  staticReady = true;  // in place before any initial value runs, and never run again
  QXqo_Content calc(environment);
  for (const Member& member : members) {
    if (member.bStatic) staticMemberInstance[member.name] = InitialSlot(calc, member);
  }
}

ValuePtr SType::New(QXqo_Content& content, const std::vector<ValuePtr>& params) {
  if (NeedsScriptStack()) [[unlikely]]
    return WithScriptStack([&] { return New(content, params); });
  // Initial values may construct again (a class whose field makes one of its own): as deep as calls, no deeper.
  ScriptCallDepth depth;
  core::Value object(MakeInstance(content));
  if (const Function* constructor = ConstructorOf(*this)) {
    if (constructor->bStatic) FailNotImplemented(Name + "." + Name + " is static");
    CallFunction(content, *constructor, object, Name, params);
  }
  return MakeValue(QXType::Of(this), object);
}

const SType::Function* SType::Constructor() const {
  return ConstructorOf(*this);
}

core::Ref<SInstance> SType::MakeInstance(QXqo_Content& content) {
  NewStatic(content.environment());
  auto instance = core::MakeRef<SInstance>(this);
  std::optional<QXqo_Content> calc;  // the context of initial values, made for the first member that has one
  instance->generation = generation;
  instance->slots.resize(members.size());
  for (size_t i = 0; i < members.size(); ++i) {
    const Member& member = members[i];
    if (member.bStatic) continue;
    if (member.expr_defvalue && !calc) calc.emplace(content.environment());
    ValuePtr slot = member.expr_defvalue ? InitialSlot(*calc, member) : DefaultSlot(content.environment(), member);
    if (slot->type != member.type) slot = MakeValue(member.type, slot->value);
    instance->slots[i] = std::move(slot);
  }
  return instance;
}

void ScriptCallDepth::TooDeep() {
  Fail("script calls nested too deep for the native stack");
}

void ScriptCallDepth::TooDeep(const StopSignal& stop) {
  if (stop.Requested()) FailStopped();
  TooDeep();
}

ValuePtr SType::Invoke(QXqo_Content& content, SType* runType, const Function& function, const core::Value& self,
                       const std::string& name, const std::vector<ValuePtr>& params) {
  // The outermost script call of a thread with a small stack runs on the thread's script stack.
  if (NeedsScriptStack()) [[unlikely]]
    return WithScriptStack([&] { return Invoke(content, runType, function, self, name, params); });
  if (params.size() < function._paramnames.size())
    FailArgumentCount(*runType, name, function._paramnames.size(), params.size());
  content.CheckStop();  // a body of one statement has no block to check it
  ScriptCallDepth depth;
  if (runType == this && function.expr_runtime) {
    if (const RegisterCode* code = RegisterBody(*this, function))
      return Returned(content, function.returnType, RunRegisterCode(*code, content, InstanceOf(self), params));
  }
  auto callee = QXqo_Content::Make(content.environment(), true);
  content.InStack(callee);
  callee->CallType = runType;
  if (auto* instance = InstanceOf(self)) callee->CallThis = core::Ref<SInstance>(instance);
  callee->set_function(name);
  for (size_t i = 0; i < function._paramnames.size(); ++i) {
    // An argument of another type is converted to the parameter's, so a slot never holds a payload its type does
    // not describe; one that does not fit a number parameter fails the call rather than arriving as null.
    core::Value argument = params[i] ? params[i]->value : core::Value();
    TypeHandle declared = function._paramtypes[i];
    if (params[i] && ArgumentNeedsConversion(params[i]->type, declared, argument))
      argument = ConvertForVariable(content, argument, params[i]->type, declared);
    TypeHandle held = params[i] ? ParameterType(declared, params[i]->type, argument) : declared;
    callee->DefineAndSet(function._paramnames[i], held, std::move(argument));
  }
  ValuePtr result;
  // Through an interface the implementation runs, and its declaration says what it returns.
  const Function& ran = runType == this ? function : *runType->FindFunction(name);
  if (const ExprPtr& body = ran.expr_runtime) {
    result = Returned(*callee, ran.returnType, body->ComputeValue(*callee));
    if (result) result->breakBlock = 0;
  }
  content.OutStack(callee);
  return result;
}

core::Value SType::ConvertResult(QXqo_Content& content, const core::Value& value, TypeHandle valueType,
                                 TypeHandle declared, TypeHandle& type) {
  core::Value converted = ConvertForVariable(content, value, valueType, declared);
  type = declared;
  // An object of a derived class returned as its base or interface keeps its own class.
  if (SInstance* instance = InstanceOf(converted)) type = QXType::Of(instance->type());
  return converted;
}

ValuePtr SType::Returned(QXqo_Content& content, TypeHandle declared, ValuePtr result) {
  if (!declared || !result || !ArgumentNeedsConversion(result->type, declared, result->value)) return result;
  // The record may be a variable's own slot: the converted result is a new one.
  TypeHandle type;
  core::Value converted = ConvertResult(content, result->value, result->type, declared, type);
  return MakeValue(type, std::move(converted));
}

namespace {
// A member slot holding a native callable: invoked with the argument values.
ValuePtr CallSlot(const ValuePtr& slot, const std::vector<ValuePtr>& params) {
  std::vector<core::Value> values;
  for (const ValuePtr& p : params) values.push_back(p ? p->value : core::Value());
  core::Value result = slot->value.AsCallable()(values);
  return MakeValue(QXType::Of(types::RuntimeTypeOf(result)), result);
}
}  // namespace

ValuePtr SType::CallFunction(QXqo_Content& content, const Function& function, const core::Value& self,
                             const std::string& name, const std::vector<ValuePtr>& params) {
  if (function.bStatic) {
    NewStatic(content.environment());
    return Invoke(content, this, function, core::Value(), name, params);
  }
  SType* runType = this;
  if (bInterface) {
    // Through an interface the object's own class runs its function of that name.
    auto* instance = InstanceOf(self);
    if (!instance) FailNull("interface call " + name + " on no object");
    runType = instance->type();
    const Function* implementation = runType->FindFunction(name);
    if (!implementation || implementation->bStatic) FailNotImplemented(runType->Name + " has no function " + name);
  }
  return Invoke(content, runType, function, self, name, params);
}

ValuePtr SType::StaticCall(QXqo_Content& content, const std::string& name, const std::vector<ValuePtr>& params) {
  NewStatic(content.environment());
  if (const Function* function = FindFunction(name)) {
    if (!function->bStatic) FailNotImplemented(Name + "." + name + " is not static");
    return CallFunction(content, *function, core::Value(), name, params);
  }
  if (const Member* member = FindMember(name); member && member->bStatic) {
    auto slot = staticMemberInstance.find(name);
    if (slot != staticMemberInstance.end() && slot->second->value.IsCallable()) return CallSlot(slot->second, params);
  }
  FailNotImplemented(Name + " has no static function " + name);
}

ValuePtr SType::MemberCall(QXqo_Content& content, const core::Value& self, const std::string& name,
                           const std::vector<ValuePtr>& params) {
  if (const Function* function = FindFunction(name)) {
    if (function->bStatic) FailNotImplemented(Name + "." + name + " is static");
    return CallFunction(content, *function, self, name, params);
  }
  if (auto* instance = InstanceOf(self)) {
    ValuePtr* slot = instance->FindMember(name);
    if (slot && (*slot)->value.IsCallable()) return CallSlot(*slot, params);
  }
  FailNotImplemented(Name + " has no member function " + name);
}

ValuePtr SType::StaticValueGet(QXqo_Content& content, const std::string& name) {
  NewStatic(content.environment());
  auto slot = staticMemberInstance.find(name);
  if (slot == staticMemberInstance.end()) FailNotImplemented(Name + " has no static member " + name);
  return MakeValue(slot->second->type, slot->second->value);
}

ValuePtr SType::MemberValueGet(QXqo_Content&, const core::Value& self, const std::string& name) {
  auto* instance = InstanceOf(self);
  if (!instance) FailNull("member " + name + " of no object");
  ValuePtr* slot = instance->FindMember(name);
  if (!slot) FailNotImplemented(Name + " has no member " + name);
  return MakeValue((*slot)->type, (*slot)->value);
}

core::Value SType::ConvertForMember(QXqo_Content& content, const Member& member, const core::Value& value) {
  if (value.IsNull()) return value;
  TypeHandle declared = member.type;
  SInstance* instance = InstanceOf(value);
  TypeHandle own = instance ? QXType::Of(instance->type()) : QXType::Of(types::RuntimeTypeOf(value));
  if (own == declared || declared == handles::Var() || declared == handles::Object()) return value;
  // A delegate's payload does not say its delegate type: it fits the member's when it was made for it.
  if (const NativeType* target = declared ? declared->type() : nullptr;
      value.IsCallable() && target && target->IsDelegate() && CallableFits(value.AsCallable(), target))
    return value;
  return ConvertForVariable(content, value, own, declared);
}

bool SType::StaticValueSet(QXqo_Content& content, const std::string& name, const core::Value& value) {
  NewStatic(content.environment());
  auto slot = staticMemberInstance.find(name);
  const Member* member = FindMember(name);
  if (slot == staticMemberInstance.end() || !member) FailNotImplemented(Name + " has no static member " + name);
  slot->second->value = ConvertForMember(content, *member, value);
  return true;
}

bool SType::MemberValueSet(QXqo_Content& content, const core::Value& self, const std::string& name,
                           const core::Value& value) {
  auto* instance = InstanceOf(self);
  if (!instance) FailNull("member " + name + " of no object");
  ValuePtr* slot = instance->FindMember(name);
  const Member* member = FindMember(name);
  if (!slot || !member) FailNotImplemented(Name + " has no member " + name);
  (*slot)->value = ConvertForMember(content, *member, value);
  NoteStored(**slot);
  return true;
}

ValuePtr SType::IndexGet(QXqo_Content&, const core::Value&, const core::Value&) {
  FailNotImplemented();
}
void SType::IndexSet(QXqo_Content&, const core::Value&, const core::Value&, const core::Value&) {
  FailNotImplemented();
}

QXqo_Type_Class::QXqo_Type_Class(const std::string& keyword, bool bInterface, const std::string& filename)
    : stype_(std::make_unique<SType>(keyword, bInterface, filename)),
      keyword_(keyword),
      type_(QXType::Of(stype_.get())) {}

ExprPtr QXqo_Type_Class::MakeValue(const core::Value& value) const {
  auto node = std::make_shared<QXqo_Value_ScriptValue>();
  node->value_type = stype_.get();
  if (auto* instance = InstanceOf(value)) node->value_value = core::Ref<SInstance>(instance);
  return node;
}

core::Value QXqo_Type_Class::ConvertTo(QXqo_Content& content, const core::Value& src, TypeHandle targetType) {
  if (targetType == type_ || targetType == handles::Object()) return src;
  IQXqo_Type* target = content.environment()->GetType(targetType);
  for (TypeHandle base : types_)
    if (base == targetType || (target && target->type() == base)) return src;
  FailNotImplemented("a " + keyword_ + " does not convert to " + (targetType ? targetType->Name() : "null"));
}

core::Value QXqo_Type_Class::Math2Value(QXqo_Content&, char, const core::Value&, const ScriptValue&, TypeHandle&) {
  FailNotImplemented("no arithmetic on " + keyword_);
}

bool QXqo_Type_Class::MathLogic(QXqo_Content&, logictoken code, const core::Value& left, const ScriptValue& right) {
  if (code == logictoken::equal) return left == right.value;
  if (code == logictoken::not_equal) return !(left == right.value);
  FailNotImplemented("no ordering of " + keyword_);
}

}  // namespace script
