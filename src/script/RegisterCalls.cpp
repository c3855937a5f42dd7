// Register code's calls (by plain name straight into another body's register code where there is one, else as the
// tree's call node does it; member, static and native calls), indexers, arrays, foreach, out arguments and the
// variables captured in the class context.
#include "script/RegisterCalls.h"

#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "script/CallNodes.h"
#include "script/Delegates.h"
#include "script/Environment.h"
#include "script/MemberNodes.h"
#include "script/Nodes.h"
#include "script/OperatorNodes.h"
#include "script/RegHelperType.h"
#include "script/ScriptError.h"
#include "script/StandardTypes.h"

namespace script {

const RegisterCall::Target* RegisterCall::Refresh(SType* type) {
  const SType::Function* function = type->FindFunction(name);
  const RegisterCode* code = function && function->expr_runtime ? RegisterBody(*type, *function) : nullptr;
  std::lock_guard<std::mutex> guard(lock_);
  for (const auto& made : made_) {
    if (made->type == type && made->generation == type->generation && made->function == function) {
      recent_.Add(made.get());
      return made.get();
    }
  }
  auto target = std::make_unique<Target>();
  target->type = type;
  target->generation = type->generation;
  target->function = function;
  target->code = code;
  target->isStatic = function && function->bStatic;
  if (code && count >= code->paramCount) {
    target->Check();
    target->member = !target->isStatic && !type->bInterface;
  }
  made_.push_back(std::move(target));
  recent_.Add(made_.back().get());
  return made_.back().get();
}

void RegisterCall::Target::Check() {
  if (code && !type->bInterface && (!isStatic || type->staticReady)) direct.store(true, std::memory_order_relaxed);
}

namespace {

std::vector<ValuePtr> Records(const Register* arguments, size_t n) {
  std::vector<ValuePtr> records;
  records.reserve(n);
  for (size_t i = 0; i < n; ++i) records.push_back(RecordOf(arguments[i]));
  return records;
}

}  // namespace

namespace {

// A script delegate called from the loop runs there when the call passes exactly what the delegate passes (its
// arguments all of the delegate's parameter types) in the environment the delegate was made in, and its body has
// register code; the delegate's own run decides everything else.
bool ArgumentsPassed(const Register* arguments, size_t n, const std::vector<TypeHandle>& passed) {
  if (n != passed.size()) return false;
  for (size_t i = 0; i < n; ++i)
    if (!Present(arguments[i]) || arguments[i].type != passed[i]) return false;
  return true;
}

bool LambdaCallee(RegisterFrame& f, const LambdaDelegate& lambda, const Register* arguments, size_t n, Callee& callee) {
  if (!lambda.Alive()) return false;
  const DeleLambda& captured = *lambda.captured;
  if (captured.environment != f.environment || !ArgumentsPassed(arguments, n, lambda.passed)) return false;
  const LambdaDelegate::LoopTarget& target = lambda.Target();
  const RegisterCode* code = target.code;
  if (!code || code->paramCount != n) return false;
  if (target.shared) {
    // The lambda's own context, which has no object.
    callee.context = captured.Content();
    callee.sharedContext = true;
    callee.cells = target.cells;
    callee.self = nullptr;
  } else {
    std::shared_ptr<QXqo_Content> context = lambda.RunContext(*code, callee.sharedContext);
    if (!context) return false;  // the object is gone: the delegate's own run says so
    callee.self = context->CallThis.get();
    callee.context = std::move(context);
  }
  callee.code = code;
  return true;
}

bool FunctionCallee(RegisterFrame& f, const FunctionDelegate& function, const Register* arguments, size_t n,
                    Callee& callee) {
  if (!function.Alive() || function.environment != f.environment || !ArgumentsPassed(arguments, n, function.passed))
    return false;
  SType* type = function.type;
  const RegisterCall::Target* target = function.call->Find(type);
  if (!target || !target->code || type->bInterface || n < target->code->paramCount) return false;
  if (target->isStatic) {
    if (!type->staticReady) type->NewStatic(f.environment);
    callee.self = nullptr;
  } else {
    core::Ref<SInstance> object = function.self ? function.self->Get() : nullptr;
    if (!object) return false;
    callee.self = object.get();
    callee.selfHold = std::move(object);
  }
  callee.code = target->code;
  return true;
}

// The frame to push for a script delegate that runs in the loop (true), else false. `callable` is what keeps the
// delegate alive while its frame runs; null for a part of combined delegates, which the combined callable keeps.
bool DelegateCallee(RegisterFrame& f, const core::Value* callable, const ScriptDelegate* found,
                    const Register* arguments, size_t n, Callee& callee) {
  bool runs = false;
  if (found && found->kind == ScriptDelegate::Kind::Lambda)
    runs = LambdaCallee(f, static_cast<const LambdaDelegate&>(*found), arguments, n, callee);
  else if (found && found->kind == ScriptDelegate::Kind::Function)
    runs = FunctionCallee(f, static_cast<const FunctionDelegate&>(*found), arguments, n, callee);
  if (!runs) return false;
  callee.delegate = found;
  if (callable) callee.hold = *callable;
  return true;
}

// A callable called with the call's argument values, its result typed by its payload.
void CallNatively(const core::Value& callable, const Register* arguments, size_t n, const std::string& name,
                  Register& out) {
  // The argument values on the native stack for the few arguments a callable takes.
  constexpr size_t kInline = 4;
  core::Value inlineValues[kInline];
  std::vector<core::Value> many;
  core::Value* raw = inlineValues;
  if (n > kInline) {
    many.resize(n);
    raw = many.data();
  }
  for (size_t i = 0; i < n; ++i) {
    if (!Present(arguments[i])) FailNull("an argument of " + name + " has no value");
    raw[i] = arguments[i].value;
  }
  core::Value returned = callable.AsCallable()(std::span<const core::Value>(raw, n));
  TypeHandle returnedType = QXType::Of(types::RuntimeTypeOf(returned));
  out.type = returnedType;
  out.value = std::move(returned);
}

// The parts of combined delegates from `k` on, in order: the first that runs in the loop gives its frame (true);
// the ones before it run here, each result in `out` (the last part's is the call's).
bool NextPart(RegisterFrame& f, const CombinedDelegate& combined, core::Value hold, uint32_t k,
              const Register* arguments, size_t n, const std::string& name, Register& out, Callee& callee) {
  for (; k < combined.parts.size(); ++k) {
    if (DelegateCallee(f, nullptr, combined.partDelegates[k], arguments, n, callee)) {
      callee.combined = &combined;
      callee.combinedHold = std::move(hold);
      callee.nextPart = k + 1;
      return true;
    }
    CallNatively(core::Value(combined.parts[k]), arguments, n, name, out);
  }
  return false;
}

}  // namespace

void RegisterFrame::MakeHelper() {
  if (sharedContext && delegate && delegate->kind == ScriptDelegate::Kind::Lambda) {
    // Borrowed, not counted: the callable in the caller's local holds the lambda, and so its context, while the
    // frame runs (see EnterPlainDelegate), and a failure takes a copy (RecordFailure).
    helper = std::shared_ptr<QXqo_Content>(std::shared_ptr<void>(),
                                           static_cast<const LambdaDelegate*>(delegate)->captured->Content().get());
    return;
  }
  slowEnd = true;
  helper = QXqo_Content::Make(environment, true);
  helper->CallType = callType;
  helper->CallThis = core::Ref<SInstance>(self);
}

void EnterDelegate(RegisterFrame& f, Callee& callee) {
  f.delegate = callee.delegate;
  f.delegateHold = std::move(callee.hold);
  f.selfHold = std::move(callee.selfHold);
  if (callee.context) f.helper = std::move(callee.context);
  f.sharedContext = callee.sharedContext;
  f.cells = callee.cells;
  f.combined = callee.combined;
  f.combinedHold = std::move(callee.combinedHold);
  f.nextPart = callee.nextPart;
  f.slowEnd = true;
}

void TakeDelegateEnd(RegisterFrame& f, DelegateEnd& end) {
  end.delegate = f.delegate;
  end.hold = std::move(f.delegateHold);
  end.selfHold = std::move(f.selfHold);
  if (f.delegate->kind == ScriptDelegate::Kind::Lambda) {
    f.Helper();
    end.context = std::move(f.helper);
  }
  end.combined = f.combined;
  end.combinedHold = std::move(f.combinedHold);
  end.nextPart = f.nextPart;
  // What the frame's end would let go of is taken: its end has none of it left to clear.
  f.delegate = nullptr;
  f.cells = nullptr;
  f.combined = nullptr;
}

bool DelegateReturned(RegisterFrame& caller, const Instruction& call, DelegateEnd& end, TypeHandle declared,
                      Callee& next) {
  Register& result = caller.registers[call.a];
  const ScriptDelegate& delegate = *end.delegate;
  const bool lambda = delegate.kind == ScriptDelegate::Kind::Lambda;
  try {
    // A class function's result is first its declared type, as its call returns it.
    if (!lambda && declared && result.type != declared && Present(result) &&
        ArgumentNeedsConversion(result.type, declared, result.value)) {
      TypeHandle type;
      core::Value converted = SType::ConvertResult(caller.Helper(), result.value, result.type, declared, type);
      result.type = type;
      result.value = std::move(converted);
    }
    core::Value returned = delegate.invoke->returnType && delegate.invoke->returnType != types::Void()
                               ? delegate.Returned(lambda ? *end.context : caller.Helper(), RecordOf(result))
                               : core::Value();
    result.type = returned.IsNull() ? nullptr : QXType::Of(types::RuntimeTypeOf(returned));
    result.value = std::move(returned);
  } catch (const ScriptError&) {
    if (lambda)
      static_cast<const LambdaDelegate&>(delegate).LogFailure(*end.context);
    else
      static_cast<const FunctionDelegate&>(delegate).LogFailure(nullptr);
    throw;
  }
  if (!end.combined) return false;
  return NextPart(caller, *end.combined, std::move(end.combinedHold), end.nextPart, caller.registers + call.c,
                  call.count, caller.code->calls[call.b]->name, result, next);
}

bool NextPartAfter(RegisterFrame& caller, const Instruction& call, const CombinedDelegate& combined, core::Value hold,
                   uint32_t k, Callee& next) {
  return NextPart(caller, combined, std::move(hold), k, caller.registers + call.c, call.count,
                  caller.code->calls[call.b]->name, caller.registers[call.a], next);
}

void DelegateFailed(RegisterFrame& f, bool scriptError) {
  // The dump the failure made: a lambda's context is its own caller, so that dump is the one logged; a class
  // function's goes to the context of the delegate's run.
  std::shared_ptr<QXqo_Content> dump = std::move(PendingDump());
  PendingDump().reset();
  if (!scriptError) return;
  if (f.delegate->kind == ScriptDelegate::Kind::Lambda) {
    if (f.helper || f.sharedContext) static_cast<const LambdaDelegate&>(*f.delegate).LogFailure(f.Helper());
  } else {
    static_cast<const FunctionDelegate&>(*f.delegate).LogFailure(dump);
  }
}

namespace detail {
constinit thread_local DelegateSite delegateSites[kDelegateSites]{};
}  // namespace detail

namespace {
// The code of a script delegate that runs in the loop holding nothing of its own (see FindPlainDelegate), or null.
const RegisterCode* PlainCode(const RegisterFrame& f, const ScriptDelegate& found, const Register* arguments, size_t n,
                              ScriptValue* const*& cells) {
  if (found.kind == ScriptDelegate::Kind::Lambda) {
    const auto& lambda = static_cast<const LambdaDelegate&>(found);
    const LambdaDelegate::LoopTarget& target = lambda.Target();
    if (!target.shared || !target.code || target.code->paramCount != n || !lambda.Alive() ||
        lambda.captured->environment != f.environment || !ArgumentsPassed(arguments, n, lambda.passed))
      return nullptr;
    cells = target.cells;
    return target.code;
  }
  if (found.kind == ScriptDelegate::Kind::Function) {
    const auto& function = static_cast<const FunctionDelegate&>(found);
    SType* type = function.type;
    if (function.self || !type->staticReady || type->bInterface || !function.Alive() ||
        function.environment != f.environment || !ArgumentsPassed(arguments, n, function.passed))
      return nullptr;
    const RegisterCall::Target* target = function.call->Find(type);
    if (!target || !target->code || !target->isStatic || n < target->code->paramCount) return nullptr;
    return target->code;
  }
  return nullptr;
}
}  // namespace

namespace detail {
bool FindPlainDelegateSlowly(RegisterFrame& f, const Instruction& ins, PlainDelegate& plain) {
  const RegisterCall& call = *f.code->calls[ins.b];
  // The result must not replace the callable while its frame runs on what the callable holds.
  if (call.local == ins.a) return false;
  const ScriptDelegate* found = ScriptDelegateIn(f.registers[call.local].value);
  if (!found) return false;
  DelegateSite& site = SiteOf(call);
  if (found->kind == ScriptDelegate::Kind::Lambda && site.site == &call && site.plain.code && site.plainLambda &&
      site.environment == f.environment && site.count == ins.count && CompiledBodiesOn()) {
    // A lambda made from the body the site ran last (as one made anew in a loop is): its code and argument types
    // are that one's, only its cells and life are its own.
    const auto& lambda = static_cast<const LambdaDelegate&>(*found);
    const LambdaDelegate::LoopTarget& target = lambda.Target();
    if (target.code == site.plain.code && target.shared && lambda.passed.data() == site.passed &&
        lambda.captured->environment == f.environment &&
        ArgumentsPassed(f.registers + ins.c, ins.count, lambda.passed) && lambda.Alive()) {
      site.found = found;
      site.serial = found->serial;
      site.life = lambda.Life().Within(*f.environment) ? nullptr : &lambda.Life();
      site.plain = {found, found, target.code, target.cells};
      plain = site.plain;
      return true;
    }
  }
  // Combined delegates: their first part, the others following as each part before them returns.
  const ScriptDelegate* part = found;
  if (found->kind == ScriptDelegate::Kind::Combined) {
    const auto& combined = static_cast<const CombinedDelegate&>(*found);
    part = combined.partDelegates.empty() ? nullptr : combined.partDelegates[0];
    if (!part) return false;
  }
  plain.code = PlainCode(f, *part, f.registers + ins.c, ins.count, plain.cells);
  plain.delegate = found;
  plain.part = part;
  if (!plain.code) return false;
  site.site = &call;
  site.found = found;
  site.serial = found->serial;
  site.environment = f.environment;
  site.count = ins.count;
  site.plainLambda = found == part && part->kind == ScriptDelegate::Kind::Lambda;
  if (part->kind == ScriptDelegate::Kind::Function) {
    const auto& function = static_cast<const FunctionDelegate&>(*part);
    site.life = function.Life().Within(*f.environment) ? nullptr : &function.Life();
    site.generationOf = &function.type->generation;
    site.typeGeneration = function.type->generation;
    site.passed = function.passed.data();
  } else {
    const auto& lambda = static_cast<const LambdaDelegate&>(*part);
    static constexpr uint32_t kLambdaGeneration = 0;  // a lambda's body does not change with its class
    site.life = lambda.Life().Within(*f.environment) ? nullptr : &lambda.Life();
    site.generationOf = &kLambdaGeneration;
    site.typeGeneration = kLambdaGeneration;
    site.passed = lambda.passed.data();
  }
  site.plain = plain;
  return true;
}

}  // namespace detail

void EnterPlainPart(RegisterFrame& f, const PlainDelegate& plain, core::Value hold, uint32_t k) {
  // The part is held by the combined callable, which the frame holds.
  f.combined = static_cast<const CombinedDelegate*>(plain.delegate);
  f.combinedHold = std::move(hold);
  f.nextPart = k + 1;
  detail::EnterPart(f, plain);
}

bool FindPlainPart(const RegisterFrame& caller, const Instruction& call, const CombinedDelegate& combined, uint32_t k,
                   PlainDelegate& plain) {
  if (k >= combined.partDelegates.size() || !combined.partDelegates[k]) return false;
  plain.delegate = &combined;
  plain.part = combined.partDelegates[k];
  plain.code = PlainCode(caller, *plain.part, caller.registers + call.c, call.count, plain.cells);
  return plain.code != nullptr;
}

bool CallByName(RegisterFrame& f, const Instruction& ins, Register& out, Callee& callee) {
  RegisterCall& call = *f.code->calls[ins.b];
  const Register* arguments = f.registers + ins.c;
  const size_t n = ins.count;
  SType* type = f.callType;
  if (const RegisterCall::Target* target = type ? call.Find(type) : nullptr) {
    const SType::Function& function = *target->function;
    if (function.bStatic && !type->staticReady) {
      type->NewStatic(f.environment);
      if (n >= (target->code ? target->code->paramCount : UINT32_MAX))
        const_cast<RegisterCall::Target*>(target)->Check();
    }
    if (target->code && !type->bInterface) [[likely]] {
      if (n < target->code->paramCount) FailArgumentCount(*type, target->code->name, target->code->paramCount, n);
      callee.self = function.bStatic ? nullptr : f.self;
      callee.code = target->code;
      return true;
    }
    SetRecord(out, type->CallFunction(f.Helper(), function,
                                      function.bStatic ? core::Value() : core::Value(core::Ref<SInstance>(f.self)),
                                      call.name, Records(arguments, n)));
    return false;
  }
  // The callable in the local of that name is read in place (every use copies what it keeps); else a variable of
  // the class context.
  core::Value fromContext;
  const core::Value* callable = &fromContext;
  if (call.local != UINT32_MAX) {
    callable = &f.registers[call.local].value;
    if (callable == &out.value) {  // the result replaces the callable while its parts may still run
      fromContext = *callable;
      callable = &fromContext;
    }
  } else if (ValuePtr variable = f.Helper().GetQuiet(call.name)) {
    fromContext = variable->value;
  }
  if (callable->IsCallable()) {
    const ScriptDelegate* found = ScriptDelegateIn(*callable);
    if (DelegateCallee(f, callable, found, arguments, n, callee)) return true;
    if (found && found->kind == ScriptDelegate::Kind::Combined)
      return NextPart(f, static_cast<const CombinedDelegate&>(*found), *callable, 0, arguments, n, call.name, out,
                      callee);
    CallNatively(*callable, arguments, n, call.name, out);
    return false;
  }
  std::vector<ValuePtr> records = Records(arguments, n);
  for (ValuePtr& record : records)
    if (!record) record = MakeValue(nullptr, core::Value());
  SetRecord(out, f.environment->GetFunction(call.name)->Call(f.Helper(), records));
  return false;
}

void NoTarget(const Instruction& ins) {
  auto* children = const_cast<IQXqo_Expression*>(ins.node)->listParam();
  const IQXqo_Expression* target = children && !children->empty() ? (*children)[0].get() : nullptr;
  Fail("调用空对象的方法:" + (target ? target->ToString() : std::string()) + ":" + ins.node->ToString());
}

namespace {

// The element type a List<T> or T[] payload hands out by its indexer, or null.
const NativeType* FindElementOf(TypeHandle container) {
  const NativeType* native = container ? container->type() : nullptr;
  if (!native) return nullptr;
  if (native->kind() == NativeType::Kind::Array) return native->elementType();
  if (native->genericDefinition() == types::List() && native->genericArguments().size() == 1)
    return native->genericArguments()[0];
  return nullptr;
}

}  // namespace

constinit thread_local ElementType lastElement{};

const ElementType& FindElementType(TypeHandle container) {
  const NativeType* element = FindElementOf(container);
  lastElement = {container, element, element ? QXType::Of(element) : nullptr, element == types::Int()};
  return lastElement;
}

namespace {
// A Dictionary<K,V> payload held as that type: its K and V, else false. Indexed with a key of exactly K (and stored a
// value of exactly V), it is read and written in place, as the indexer's recorded method would do it.
bool DictionaryTypes(const Register& target, const NativeType*& key, const NativeType*& value) {
  if (!target.value.IsMap() || !target.type) return false;
  const NativeType* type = target.type->type();
  if (!type || type->genericDefinition() != types::Dictionary() || type->genericArguments().size() != 2) return false;
  key = type->genericArguments()[0];
  value = type->genericArguments()[1];
  return true;
}
// Whether `key` is of exactly the dictionary's key type.
bool KeyFits(const DictionaryType& dictionary, const core::Value& key) {
  if (dictionary.stringKey && key.IsString()) return true;
  if (dictionary.intKey && key.IsInt32()) return true;
  return types::RuntimeTypeOf(key) == dictionary.key;
}
bool IsIntKey(const Register& key, TypeHandle intType) {
  return key.type == intType && key.value.IsInt32();
}
}  // namespace

constinit thread_local DictionaryType lastDictionary{};

const DictionaryType& FindDictionaryType(const Register& target) {
  DictionaryType& last = lastDictionary;
  last = {target.type};
  if (const NativeType * key, *value; DictionaryTypes(target, key, value)) {
    last.key = key;
    last.value = value;
    last.valueHandle = QXType::Of(value);
    last.intKey = key == types::Int();
    last.intValue = value == types::Int();
    last.stringKey = key == types::String();
  }
  return last;
}

namespace {}  // namespace

void IndexGet(RegisterFrame& f, const Instruction& ins, const Register& target, const Register& key, Register& out) {
  if (!Present(target)) NoTarget(ins);
  if (!Present(key)) FailNull("the key has no value");
  if (target.value.IsMap()) {
    if (const DictionaryType& dictionary = DictionaryOf(target); dictionary.key) {
      if (dictionary.intKey && IsIntKey(key, f.code->intType)) {
        const core::Value& found = DictionaryGet(target.value, int64_t{key.value.AsInt32()});
        out.type = dictionary.valueHandle;
        out.value = found;
        return;
      }
      if (types::RuntimeTypeOf(key.value) == dictionary.key) {
        const core::Value& found = DictionaryGet(target.value, key.value);
        out.type = dictionary.valueHandle;
        out.value = found;
        return;
      }
    }
  }
  // A list or array read with an int in range: what its get_Item returns, without the member table.
  if (target.value.IsList() && key.type == f.code->intType && key.value.IsInt32()) {
    if (const ElementType& element = ElementOf(target.type); element.element) {
      const auto& items = target.value.AsList();
      int32_t i = key.value.AsInt32();
      if (i >= 0 && static_cast<size_t>(i) < items.size()) {
        core::Value item = items[static_cast<size_t>(i)];
        out.type = element.handle;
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
  if (target.value.IsMap()) {
    if (const DictionaryType& dictionary = DictionaryOf(target);
        dictionary.key &&
        (dictionary.intValue ? value.value.IsInt32() : types::RuntimeTypeOf(value.value) == dictionary.value)) {
      if (dictionary.intKey && IsIntKey(key, f.code->intType))
        return DictionarySet(target.value, int64_t{key.value.AsInt32()}, value.value);
      if (types::RuntimeTypeOf(key.value) == dictionary.key) return DictionarySet(target.value, key.value, value.value);
    }
  }
  if (target.value.IsList() && key.type == f.code->intType && key.value.IsInt32()) {
    if (const NativeType* element = ElementOf(target.type).element;
        element && types::RuntimeTypeOf(value.value) == element) {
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

int32_t ArrayLength(const Instruction& ins, const Register* length) {
  auto* node = static_cast<const QXqo_Expression_FunctionNewArray*>(ins.node);
  if (!node->type) FailNull("new of an array type that is not registered");
  int32_t n = ins.count;
  if (length) {
    if (!Present(*length)) FailNull("the array length has no value");
    if (length->value.IsNull()) FailNull("the array length has no value");
    if (length->type != handles::Int() || length->value.kind() != core::Value::Kind::Int32)
      FailCast("an array length must be an int");
    n = length->value.AsInt32();
  }
  if (n == 0) Fail("不能创建0长度数组");
  return n;
}

void NewArray(RegisterFrame& f, const Instruction& ins, const Register* length, const Register* elements,
              Register& out) {
  auto* node = static_cast<const QXqo_Expression_FunctionNewArray*>(ins.node);
  const int32_t n = ArrayLength(ins, length);
  IQXqo_TypeFunction* table = node->type->function();
  ValuePtr array = table->New(f.Helper(), {MakeValue(handles::Int(), core::Value(n))});
  for (uint16_t i = 0; i < ins.count; ++i)
    table->IndexSet(f.Helper(), array->value, core::Value(static_cast<int32_t>(i)), elements[i].value);
  SetRecord(out, array);
}

void NeedReceiver(const Instruction& ins, const Register& receiver) {
  if (!Present(receiver)) NoTarget(ins);
}

namespace {
// The argument values of a native call on the native stack: only the values passed are made (and released, a
// failing conversion included).
constexpr size_t kInlineValues = 4;
class NativeValues {
 public:
  explicit NativeValues(size_t count) : n_(count) {
    for (size_t i = 0; i < n_; ++i) new (&at()[i]) core::Value();
  }
  ~NativeValues() {
    for (size_t i = 0; i < n_; ++i) at()[i].~Value();
  }
  NativeValues(const NativeValues&) = delete;
  NativeValues& operator=(const NativeValues&) = delete;
  core::Value* at() { return std::launder(reinterpret_cast<core::Value*>(storage_)); }

 private:
  alignas(core::Value) unsigned char storage_[kInlineValues * sizeof(core::Value)];
  size_t n_;
};

// An argument of its parameter's own native type, passed by value: copied as it is (what PrepareArgument does first,
// without the call).
[[gnu::always_inline]] inline bool PassedAsIs(const NativeMethod::Parameter& parameter, const Register& argument,
                                              core::Value& out) {
  if (parameter.byRef || !argument.type || argument.type->type() != parameter.type) return false;
  new (&out) core::Value(argument.value);
  return true;
}

// A native method's result in `out`, typed as a recorded call types it.
[[gnu::always_inline]] inline void NativeResult(const NativeMethod& method, core::Value&& result, Register& out) {
  static const NativeType* const voidType = types::Void();
  if (!method.returnType || method.returnType == voidType) {
    out.type = handles::Void();
    out.value = core::Value();
  } else {
    // The type's handle as it keeps it once made.
    const void* handle = method.returnType->handle.load(std::memory_order_acquire);
    out.type = handle ? static_cast<TypeHandle>(handle) : QXType::Of(method.returnType);
    out.value = std::move(result);
  }
}

// A native member method the node's cache recorded for this receiver type, table and argument types, called with
// the receiver and the arguments on the native stack (converted as a recorded call converts them); false when the
// cache does not answer for them.
bool NativeMemberCall(RegisterFrame& f, QXqo_Expression_MemberFunction& node, const Register& receiver,
                      const Register* arguments, size_t n, Register& out) {
  const MethodCache* cache = node.cache.get();
  if (!cache || !cache->info || cache->cachefail || cache->slow || cache->receiver != receiver.type || !receiver.type ||
      n + 1 > kInlineValues || cache->argumentTypes.size() != n || cache->info->parameters.size() != n ||
      InstanceOf(receiver.value))
    return false;
  const NativeMethod& method = *cache->info;
  for (size_t i = 0; i < n; ++i)
    if (arguments[i].type != cache->argumentTypes[i] || method.parameters[i].byRef) return false;
  QXqo_Content& helper = f.Helper();
  if (cache->table != helper.environment()->GetType(receiver.type)->function()) return false;
  if (receiver.value.IsNull()) FailNull("call of " + method.name + " on no object");
  NativeValues values(n + 1);
  values.at()[0] = receiver.value;
  for (size_t i = 0; i < n; ++i)
    if (!PassedAsIs(method.parameters[i], arguments[i], values.at()[i + 1]) &&
        !PrepareArgument(helper, method.parameters[i], arguments[i].type, arguments[i].value, values.at()[i + 1]))
      FailArgument("arguments do not fit " + receiver.type->Name() + "." + method.name);
  NativeResult(method, method.invoke(std::span<const core::Value>(values.at(), n + 1)), out);
  return true;
}
}  // namespace

const RegisterCall::Target* MemberCall(RegisterFrame& f, const Instruction& ins, Register& out, SInstance*& self) {
  RegisterCall& call = *f.code->calls[ins.b];
  const Register& receiver = f.registers[ins.c];
  const Register* arguments = f.registers + ins.c + 1;
  const size_t n = ins.count;
  for (size_t i = 0; i < n; ++i)
    if (!Present(arguments[i])) FailNull("an argument has no value");
  // A script object's own member function with register code: called straight, as SType::MemberCall would.
  if (SInstance* instance = InstanceOf(receiver.value)) {
    if (const RegisterCall::Target* target = call.Find(instance->type());
        target && target->code && !target->function->bStatic && !instance->type()->bInterface) {
      if (n < target->code->paramCount)
        FailArgumentCount(*instance->type(), target->code->name, target->code->paramCount, n);
      self = instance;
      return target;
    }
  }
  // ContainsKey and TryGetValue on a dictionary with a key of exactly its key type: the member's own work.
  if ((call.containsKey || call.tryGetValue) && receiver.value.IsMap() && DictionaryOf(receiver).key) {
    const DictionaryType& dictionary = lastDictionary;
    const NativeType* const valueType = dictionary.value;
    static const TypeHandle outType = QXType::Of(ScriptOut::Type());
    if (call.containsKey && n == 1 && arguments[0].type != outType && KeyFits(dictionary, arguments[0].value)) {
      out.type = handles::Bool();
      out.value = core::Value(DictionaryContains(receiver.value, arguments[0].value));
      return nullptr;
    }
    if (call.tryGetValue && n == 2 && arguments[0].type != outType && arguments[1].type == outType &&
        KeyFits(dictionary, arguments[0].value)) {
      // The argument is an out argument's place, so it holds a ScriptOut.
      if (auto* place = static_cast<ScriptOut*>(arguments[1].value.PeekObject()); place && place->slot) {
        bool found = DictionaryTryGetValue(f.Helper(), receiver.value, arguments[0].value, valueType, *place);
        out.type = handles::Bool();
        out.value = core::Value(found);
        return nullptr;
      }
    }
  }
  auto* node = static_cast<QXqo_Expression_MemberFunction*>(const_cast<IQXqo_Expression*>(ins.node));
  if (NativeMemberCall(f, *node, receiver, arguments, n, out)) return nullptr;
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
  return nullptr;
}

namespace {
// A native static method the node's cache recorded for these argument types, called with the arguments on the
// native stack (converted as a recorded call converts them); false when the cache does not answer for them.
bool NativeStaticCall(RegisterFrame& f, QXqo_Expression_StaticFunction& node, IQXqo_TypeFunction* table,
                      const Register* arguments, size_t n, Register& out) {
  const MethodCache* cache = node.cache.get();
  if (!cache || !cache->info || cache->cachefail || cache->slow || cache->table != table || cache->receiver ||
      n > kInlineValues || cache->argumentTypes.size() != n || cache->info->parameters.size() != n)
    return false;
  const NativeMethod& method = *cache->info;
  for (size_t i = 0; i < n; ++i)
    if (arguments[i].type != cache->argumentTypes[i] || method.parameters[i].byRef) return false;
  NativeValues values(n);
  QXqo_Content& helper = f.Helper();
  for (size_t i = 0; i < n; ++i)
    if (!PassedAsIs(method.parameters[i], arguments[i], values.at()[i]) &&
        !PrepareArgument(helper, method.parameters[i], arguments[i].type, arguments[i].value, values.at()[i]))
      FailArgument("arguments do not fit " + node.type->type()->type()->FullName() + "." + method.name);
  NativeResult(method, method.invoke(std::span<const core::Value>(values.at(), n)), out);
  return true;
}
}  // namespace

namespace {
// A static call the native stack does not take: by the type's table with records, through the node's cache (out of
// line, so the native call's way keeps a small frame).
[[gnu::noinline]] void StaticCallByTable(RegisterFrame& f, QXqo_Expression_StaticFunction& node,
                                         IQXqo_TypeFunction* table, const Register* arguments, size_t n,
                                         Register& out) {
  QXqo_Content& helper = f.Helper();
  std::vector<ValuePtr> records = Records(arguments, n);
  SetRecord(out, CachedCall(
                     helper, node.cache, table, nullptr, records,
                     [&](MethodCache* record) {
                       return record ? table->StaticCallWithCache(helper, node.functionName, records, *record)
                                     : table->StaticCall(helper, node.functionName, records);
                     },
                     [&](MethodCache& record) { return table->StaticCallCache(helper, records, record); }));
}
}  // namespace

void StaticCall(RegisterFrame& f, const Instruction& ins, Register& out) {
  auto* node = static_cast<QXqo_Expression_StaticFunction*>(const_cast<IQXqo_Expression*>(ins.node));
  const Register* arguments = f.registers + ins.c;
  for (size_t i = 0; i < ins.count; ++i)
    if (!Present(arguments[i])) FailNull("an argument has no value");
  if (!node->type) FailNull("static access on a type that is not registered");
  IQXqo_TypeFunction* table = node->type->function();
  if (NativeStaticCall(f, *node, table, arguments, ins.count, out)) return;
  StaticCallByTable(f, *node, table, arguments, ins.count, out);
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
// A foreach's elements and the next one to store. A map's entries are taken at once as (key, value) and handed
// out as KeyValuePair objects one at a time, the loop variable's pair refilled when nothing else holds it.
class ForEachElementsLeft final : public core::Object {
 public:
  std::vector<std::pair<core::Value, TypeHandle>> elements;
  std::vector<std::pair<core::MapKey, core::Value>> entries;
  const NativeType* dictionary = nullptr;  // set for a map's entries
  const NativeType* pair = nullptr;
  TypeHandle pairType = nullptr;
  size_t next = 0;
};
}  // namespace

void ForEachStart(const Register& collection, Register& out) {
  auto left = core::MakeRef<ForEachElementsLeft>();
  if (Present(collection) && collection.value.IsMap()) {
    const core::ValueMap& map = collection.value.AsMap();
    left->dictionary = types::RuntimeTypeOf(collection.value);
    left->pair = KeyValuePairOf(left->dictionary);
    left->pairType = QXType::Of(left->pair);
    left->entries.reserve(map.size());
    for (const auto& [key, value] : map) left->entries.emplace_back(key, value);
  } else if (!Present(collection) || !ForEachElements(collection.value, left->elements)) {
    FailNull("foreach over a value that is not enumerable");
  }
  out.type = nullptr;
  out.value = core::Value(left);
}

bool ForEachNext(RegisterFrame& f, const Instruction& ins, Register* variablePlace, Register& elements) {
  auto* left = static_cast<ForEachElementsLeft*>(elements.value.PeekObject());
  auto* define =
      static_cast<const QXqo_Expression_Define*>((*const_cast<IQXqo_Expression*>(ins.node)->listParam())[0].get());
  core::Value made;
  TypeHandle handle;
  const core::Value* element;
  if (left->dictionary) {
    if (left->next >= left->entries.size()) return false;
    const auto& [key, value] = left->entries[left->next++];
    handle = left->pairType;
    // The variable's own pair refilled: it is what the variable would be given, as nothing else sees it.
    if (!ins.sub && variablePlace->type == handle &&
        RefillKeyValuePair(variablePlace->value, left->pair, left->dictionary, key, value))
      return true;
    made = MakeKeyValuePair(left->pair, left->dictionary, key, value);
    element = &made;
  } else {
    if (left->next >= left->elements.size()) return false;
    auto& next = left->elements[left->next++];
    element = &next.first;
    handle = next.second;
  }
  if (ins.sub) {
    f.Helper().Set(define->value_name, ForEachElementAs(f.Helper(), *element, handle, define->value_type), handle);
    return true;
  }
  Register& variable = *variablePlace;
  // The context's Set after the conversion; a `var` variable takes the element's type.
  TypeHandle declared = define->value_type;
  if ((declared == f.code->intType && element->IsInt32()) || ForEachElementFits(*element, handle, declared)) [[likely]]
    variable.value = *element;
  else
    variable.value = ForEachElementAs(f.Helper(), *element, handle, define->value_type);
  if (variable.type == handles::Var() && !element->IsNull())
    variable.type = handle ? handle : QXType::Of(types::RuntimeTypeOf(*element));
  return true;
}

void OutArgument(const Register& local, Register& out) {
  static const TypeHandle outType = QXType::Of(ScriptOut::Type());
  // The place this register got for the call before, which nothing else holds now that that call is over, is
  // made ready again in place (a loop passes an out argument on every turn), with a record of its own.
  if (out.type == outType && !out.value.IsWeak()) {
    if (core::Object* object = out.value.PeekObject();
        object && typeid(*object) == typeid(ScriptOut) && object->RefCount() == 1) {
      auto* place = static_cast<ScriptOut*>(object);
      place->slot = MakeValue(local.type, local.value);
      place->value = local.value;
      place->written = false;
      return;
    }
  }
  out.type = outType;
  out.value = core::Value(core::MakeRef<ScriptOut>(MakeValue(local.type, local.value)));
}

void OutBack(Register& local, const Register& place) {
  // The place OutArgument made, told by its exact type without a cast search.
  core::Object* object = place.value.PeekObject();
  auto* out = object && typeid(*object) == typeid(ScriptOut) ? static_cast<ScriptOut*>(object)
                                                             : place.value.ObjectAs<ScriptOut>();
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

const RegisterCode* NewFrame(RegisterFrame& f, const Instruction& ins, Register& out, SInstance*& self) {
  auto* node = static_cast<const QXqo_Expression_FunctionNew*>(ins.node);
  IQXqo_TypeFunction* table = node->type ? node->type->function() : nullptr;
  if (table && typeid(*table) == typeid(SType)) {
    SType& type = static_cast<SType&>(*table);
    const SType::Function* constructor = type.Constructor();
    const RegisterCode* code =
        constructor && !constructor->bStatic && constructor->expr_runtime ? RegisterBody(type, *constructor) : nullptr;
    const Register* arguments = f.registers + ins.c;
    bool present = true;
    for (size_t i = 0; i < ins.count; ++i) present = present && Present(arguments[i]);
    if (code && present && ins.count >= code->paramCount && !type.bInterface) {
      core::Ref<SInstance> instance;
      {
        ScriptCallDepth depth;  // as New counts it: an initial value may construct again
        instance = type.MakeInstance(f.Helper());
      }
      self = instance.get();
      out.type = QXType::Of(&type);
      out.value = core::Value(std::move(instance));
      return code;
    }
  }
  New(f, ins, out);
  return nullptr;
}

void DefineCaptured(RegisterFrame& f, const Instruction& ins, const Register* value) {
  auto* define = const_cast<QXqo_Expression_Define*>(static_cast<const QXqo_Expression_Define*>(ins.node));
  QXqo_Content& helper = f.Helper();
  if (!value) {
    helper.Define(define->value_name, define->value_type);
    return;
  }
  if (!Present(*value)) FailNull("the initial value of " + define->value_name + " has no value");
  core::Value payload = value->value;
  // As the tree's definition: a `var` takes its first typed value's type for good.
  if (define->value_type == handles::Var()) {
    if (value->type) define->value_type = value->type;
  } else if (value->type != define->value_type) {
    payload = ConvertForVariable(helper, payload, value->type, define->value_type);
  }
  helper.DefineAndSet(define->value_name, define->value_type, std::move(payload));
}

void TreeLambda(RegisterFrame& f, const Instruction& ins, Register& out) {
  QXqo_Content& helper = f.Helper();
  core::Ref<DeleLambda> lambda =
      static_cast<QXqo_Expression_Lambda*>(const_cast<IQXqo_Expression*>(ins.node))->Make(helper);
  // The type a definition converts to is the declared one; a store converts to the one the local holds (a
  // parameter's, or what an out argument left).
  const Register& local = f.registers[ins.c];
  const TypeHandle target = ins.count == 0 && Present(local) && local.type ? local.type : f.code->localTypes[ins.c];
  if (core::Value delegate = LambdaAsDelegate(helper, *lambda, target); !delegate.IsNull()) {
    out.type = target;
    out.value = std::move(delegate);
    return;
  }
  out.type = QXType::Of(DeleLambda::Type());
  out.value = core::Value(std::move(lambda));
}

void Redefine(RegisterFrame& f, const Instruction& ins, const Register* value) {
  auto* define = const_cast<QXqo_Expression_Define*>(dynamic_cast<const QXqo_Expression_Define*>(ins.node));
  if (!define || !value) Fail("已经定义过");
  if (!Present(*value)) FailNull("the initial value of " + define->value_name + " has no value");
  if (define->value_type == handles::Var()) {
    if (value->type) define->value_type = value->type;
  } else if (value->type != define->value_type) {
    ConvertForVariable(f.Helper(), value->value, value->type, define->value_type);
  }
  Fail((define->value_type ? define->value_type->ToString() : std::string("null")) + ":" + define->value_name +
       "已经定义过");
}

void Capture(RegisterFrame& f, const Instruction& ins, const Register& parameter) {
  f.Helper().DefineAndSet(f.code->members[ins.b]->name, f.code->localTypes[ins.a], parameter.value);
}

}  // namespace script
