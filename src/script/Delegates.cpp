// Lambdas and class functions converted to native delegates. A function converted again to the same delegate
// type gives the identical delegate (an object's member function: while anything still holds it), so that
// removing it finds what was added. A failing callback is logged
// with its dump and raised to whoever invoked the delegate.
#include "script/Delegates.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <typeinfo>

#include "core/Logger.h"
#include "script/Content.h"
#include "script/Environment.h"
#include "script/Nodes.h"
#include "script/OperatorNodes.h"
#include "script/PooledBlocks.h"
#include "script/RegisterCalls.h"
#include "script/RegisterCode.h"
#include "script/SType.h"
#include "script/ScriptError.h"

namespace script {

const NativeType* DeleLambda::Type() {
  static NativeType type("DeleLambda", "Cqo", NativeType::Kind::Class, types::DelegateBase());
  return &type;
}

ObjectHold::ObjectHold(SInstance* object) : strong_(object), weak_(object) {}

core::Ref<SInstance> ObjectHold::Get() const {
  std::lock_guard<std::mutex> guard(lock_);
  return strong_ ? strong_ : weak_.Lock();
}

void ObjectHold::WeakIfFieldOf(const ScriptValue& record) {
  std::lock_guard<std::mutex> guard(lock_);
  if (!strong_) return;
  for (const ValuePtr& field : strong_->slots) {
    if (field.get() == &record) {
      // The store that made the cycle holds the object while this runs: the reset never destroys it here.
      strong_.reset();
      return;
    }
  }
}

namespace {

// The object hold of a delegate made from a lambda or a member function (null for any other callable).
std::shared_ptr<ObjectHold> HoldOf(const core::Callable& delegate) {
  const ScriptDelegate* found = ScriptDelegateOf(delegate);
  if (!found) return nullptr;
  if (found->kind == ScriptDelegate::Kind::Lambda) return static_cast<const LambdaDelegate*>(found)->captured->self;
  if (found->kind == ScriptDelegate::Kind::Function) return static_cast<const FunctionDelegate*>(found)->self;
  return nullptr;
}

std::vector<core::Callable> Split(const core::Callable& delegate);

}  // namespace

void HoldWeaklyInOwnField(const ScriptValue& record) {
  if (record.value.IsCallable()) {
    for (const core::Callable& part : Split(record.value.AsCallable()))
      if (std::shared_ptr<ObjectHold> hold = HoldOf(part)) hold->WeakIfFieldOf(record);
    return;
  }
  core::Object* object = record.value.PeekObject();
  if (object && typeid(*object) == typeid(DeleLambda)) {
    if (const std::shared_ptr<ObjectHold>& hold = static_cast<DeleLambda*>(object)->self) hold->WeakIfFieldOf(record);
  }
}

namespace {
const LambdaBodies::Params& ParamsOrFail(LambdaBodies& bodies, const std::vector<ExprPtr>& params) {
  const LambdaBodies::Params* parsed = bodies.ParamsOf(params);
  if (!parsed) Fail("DeleLambda 参数不正确");
  return *parsed;
}
}  // namespace

void* DeleLambda::operator new(size_t size) {
  return PooledBlocks<sizeof(DeleLambda)>::Take(size);
}

void DeleLambda::operator delete(void* pointer, size_t size) noexcept {
  PooledBlocks<sizeof(DeleLambda)>::Give(pointer, size);
}

DeleLambda::DeleLambda(QXqo_Content& source, const std::vector<std::string>& captured,
                       const std::vector<ExprPtr>& parameters, ExprPtr body, std::shared_ptr<LambdaBodies> bodies)
    : environment(source.environment()),
      callType(source.CallType),
      expr_func(std::move(body)),
      compiled(std::move(bodies)),
      params(ParamsOrFail(*compiled, parameters)),
      useDebug_(source.useDebug()) {
  const std::vector<QXqo_Content::Slot>& slots = source.values();
  auto nameOf = [&](const std::string& name) {
    for (size_t i = 0; i < captured.size(); ++i)
      if (SameName(name, captured[i])) return static_cast<uint32_t>(i);
    return UINT32_MAX;
  };
  // At most one cell per variable around: only a context of many variables is counted first.
  if (slots.size() > kInlineCells) {
    size_t found = 0;
    for (const QXqo_Content::Slot& slot : slots) found += nameOf(slot.name) != UINT32_MAX;
    if (found > kInlineCells) {
      moreCells_ = std::make_unique<Cell[]>(found);
      cells_ = moreCells_.get();
    }
  }
  if (captured.size() > kInlineRecords) {
    moreRecords_ = std::make_unique<ScriptValue*[]>(captured.size());
    records_ = moreRecords_.get();
  }
  std::fill_n(records_, captured.size(), nullptr);
  for (const QXqo_Content::Slot& slot : slots) {
    if (uint32_t name = nameOf(slot.name); name != UINT32_MAX) {
      cells_[count_++] = {name, slot.value};
      records_[name] = slot.value.get();
    }
  }
  if (source.CallThis) self = std::make_shared<ObjectHold>(source.CallThis.get());
}

const std::shared_ptr<QXqo_Content>& DeleLambda::Content() const {
  std::call_once(contentOnce_, [&] { content_ = NewContent(); });
  return content_;
}

std::shared_ptr<QXqo_Content> DeleLambda::NewContent() const {
  std::shared_ptr<QXqo_Content> content = QXqo_Content::Make(environment, useDebug_);
  for (const Cell& cell : Cells()) content->Share(compiled->outerNames[cell.name], cell.record);
  content->CallType = callType;
  return content;
}

const LambdaBodies::Params* LambdaBodies::ParamsOf(const std::vector<ExprPtr>& params) {
  if (paramsRead_.load(std::memory_order_acquire)) [[likely]]
    return params_ ? &*params_ : nullptr;
  std::call_once(paramsOnce_, [&] {
    struct Read {
      std::atomic<bool>& read;
      ~Read() { read.store(true, std::memory_order_release); }
    } read{paramsRead_};
    Params parsed;
    for (const ExprPtr& param : params) {
      if (auto* read = dynamic_cast<QXqo_Expression_GetValue*>(param.get())) {
        parsed.types.push_back(nullptr);
        parsed.names.push_back(read->value_name);
      } else if (auto* define = dynamic_cast<QXqo_Expression_Define*>(param.get())) {
        parsed.types.push_back(define->value_type);
        parsed.names.push_back(define->value_name);
      } else {
        return;
      }
    }
    params_ = std::move(parsed);
  });
  return params_ ? &*params_ : nullptr;
}

const SType::Function& LambdaBodies::For(SType* owner, const std::vector<std::string>& names,
                                         const std::vector<TypeHandle>& types, const ExprPtr& body) {
  for (const Body& made : made_)
    if (made.owner == owner && made.function._paramtypes == types && made.function.expr_runtime == body)
      return made.function;
  Body& made = made_.emplace_back();
  made.owner = owner;
  made.function._paramnames = names;
  made.function._paramtypes = types;
  made.function.expr_runtime = body;
  return made.function;
}

const LambdaBodies::Conversion& LambdaBodies::ConversionFor(SType* owner, const NativeMethod* invoke,
                                                            const ExprPtr& body) {
  // A node makes its lambdas in one class for one delegate type, nearly always: that answer is kept at hand.
  const Conversion* last = lastConversion_.load(std::memory_order_acquire);
  if (last && last->owner == owner && last->invoke == invoke) [[likely]]
    return *last;
  std::lock_guard<std::mutex> guard(lock_);
  for (const Conversion& made : conversions_) {
    if (made.owner == owner && made.invoke == invoke) {
      lastConversion_.store(&made, std::memory_order_release);
      return made;
    }
  }
  Conversion& made = conversions_.emplace_back();
  made.owner = owner;
  made.invoke = invoke;
  made.what = "lambda of " + (owner ? owner->Name : std::string("no class"));
  // Each parameter holds what it declares, else the type the delegate passes.
  std::vector<TypeHandle> types;
  for (size_t i = 0; i < params_->names.size(); ++i) {
    made.passed.push_back(i < invoke->parameters.size() ? QXType::Of(invoke->parameters[i].type) : nullptr);
    types.push_back(params_->types[i] ? params_->types[i] : made.passed.back());
  }
  // The body compiled as a function of the lambda's class with those parameters; the tree runs it otherwise.
  if (owner && body && std::find(types.begin(), types.end(), nullptr) == types.end())
    made.body = &For(owner, params_->names, types, body);
  lastConversion_.store(&made, std::memory_order_release);
  return made;
}

const NativeType* DeleEvent::Type() {
  static NativeType type("DeleEvent", "Cqo", NativeType::Kind::Class, types::Object());
  return &type;
}

namespace {

const NativeMethod* InvokeOf(const NativeType* type) {
  bool ambiguous = false;
  const NativeMethod* invoke = type->FindMethod("Invoke", ambiguous);
  if (!invoke) Fail(type->FullName() + " is not a delegate type with an Invoke signature");
  if (invoke->parameters.size() > 3) Fail("还没有支持这么多参数的委托");
  return invoke;
}

// The script result handed back to native code in the delegate's return type.
core::Value Result(QXqo_Content& content, const NativeMethod& invoke, const ValuePtr& result) {
  if (!invoke.returnType || invoke.returnType == types::Void() || !result) return core::Value();
  TypeHandle target = QXType::Of(invoke.returnType);
  if (result->type == target || result->value.IsNull()) return result->value;
  core::Value converted = content.environment()->GetType(result->type)->ConvertTo(content, result->value, target);
  // A result of another kind is an error for the invoker, never a null that looks like an answer.
  if (converted.IsNull())
    FailCast("the callback returned " + PayloadText(result->value, result->type) + " where " +
             invoke.returnType->Name() + " is expected");
  return converted;
}

}  // namespace

Lifeline::Lifeline(QXqo_Environment* environment, const std::weak_ptr<const void>& other, const std::string& what)
    : environment_(environment->lifeToken()), watched_(environment), what_(what) {
  // A second token only when it is another environment's.
  bool same = !other.owner_before(environment_) && !environment_.owner_before(other);
  if (!same) {
    other_ = other;
    hasOther_ = true;
  }
}

bool Lifeline::Gone() const {
  if (!reported_.exchange(true))
    core::Logger::LogError("the script delegate " + what_ +
                           " was called after its script environment was dropped; it does nothing");
  return false;
}

// A member delegate as its object caches it: the object's cache must not own the delegate (the delegate owns the
// object), yet converting the same member function again must give the very delegate native code still holds, so
// that removing it finds what was added. The slot borrows the delegate: `borrowed` holds no reference of its own,
// and the delegate marks the slot dead under `lock` as it is destroyed. A dead slot is replaced, never revived.
struct MemberDeleSlot {
  MemberDeleSlot() {}
  ~MemberDeleSlot() {}  // `borrowed` owns no reference, so it is never destroyed
  std::mutex lock;
  bool alive = false;
  union {
    core::Callable borrowed;
  };
  core::Value owned;  // only where borrowing is unavailable (see BorrowingWorks)
};

namespace {

// The reference count of a callable's shared cell, which its identity points at.
const core::RefCounted* Counted(const core::Callable& callable) {
  return static_cast<const core::RefCounted*>(callable.Identity());
}

// Borrowing relies on a callable's identity being its reference-counted cell; checked once, and without it the
// cache owns its delegates (a leak, never a dangling delegate).
bool BorrowingWorks() {
  static const bool works = [] {
    core::Callable probe([](std::span<const core::Value>) { return core::Value(); });
    uint32_t alone = Counted(probe)->RefCount();
    core::Callable copy = probe;
    bool ok = alone == 1 && Counted(probe)->RefCount() == 2;
    if (!ok) core::Logger::LogError("member delegates are cached owned: callables are not counted as expected");
    return ok;
  }();
  return works;
}

// The cached delegate while it lives, with a reference of its own; empty once it is gone or going.
core::Value Take(MemberDeleSlot& slot) {
  std::lock_guard<std::mutex> guard(slot.lock);
  if (!slot.alive) return core::Value();
  if (!slot.owned.IsNull()) return slot.owned;
  // A zero count means the last holder is destroying it on another thread, blocked on `lock` until we let go.
  if (!Counted(slot.borrowed)->TryAddRef()) return core::Value();
  core::Callable held = slot.borrowed;
  Counted(held)->Release();  // the reference TryAddRef took; `held` has its own
  return core::Value(held);
}

void Lend(MemberDeleSlot& slot, const core::Callable& delegate) {
  std::lock_guard<std::mutex> guard(slot.lock);
  if (BorrowingWorks()) {
    new (&slot.borrowed) core::Callable(delegate);
    Counted(delegate)->Release();  // the copy's reference: the slot only borrows
  } else {
    slot.owned = core::Value(delegate);
  }
  slot.alive = true;
}

// Captured by the delegate: marks its slot dead when the delegate is destroyed.
struct SlotRelease {
  explicit SlotRelease(std::shared_ptr<MemberDeleSlot> s) : slot(std::move(s)) {}
  SlotRelease(const SlotRelease&) = delete;
  SlotRelease& operator=(const SlotRelease&) = delete;
  ~SlotRelease() {
    std::lock_guard<std::mutex> guard(slot->lock);
    slot->alive = false;
  }
  std::shared_ptr<MemberDeleSlot> slot;
};

}  // namespace

RegHelper_Dele::RegHelper_Dele(const NativeType* type, const std::string& keyword)
    : RegHelper_Type(type, keyword, false), invoke_(InvokeOf(type)) {}

core::Value RegHelper_Dele::CreateDelegate(QXqo_Environment* environment, const DeleFunction& function) {
  core::Value* typeSlot = nullptr;
  std::shared_ptr<SlotRelease> release;
  if (function.callThis) {
    std::shared_ptr<MemberDeleSlot>& slot = function.callThis->deles[function.function][nativeType()];
    if (slot) {
      core::Value found = Take(*slot);
      if (!found.IsNull()) return found;
    }
    slot = std::make_shared<MemberDeleSlot>();
    release = std::make_shared<SlotRelease>(slot);
  } else {
    typeSlot = &function.callType->deles[function.function][nativeType()];
    if (!typeSlot->IsNull()) return *typeSlot;
  }
  const NativeMethod* invoke = invoke_;
  SType* type = function.callType;
  std::shared_ptr<ObjectHold> self =
      function.callThis ? std::make_shared<ObjectHold>(function.callThis.get()) : nullptr;
  const std::string& name = function.function;
  core::Callable delegate(core::Ref<core::detail::CallableCell>(new FunctionDelegate(
      environment, type->ownerSet ? type->owner : environment->lifeToken(), invoke, type, self, name, release)));
  if (release) {
    Lend(*release->slot, delegate);
  } else {
    *typeSlot = core::Value(delegate);
  }
  return core::Value(delegate);
}

core::Value RegHelper_Dele::CreateDelegate(QXqo_Environment* environment, const DeleLambda& lambda) {
  const NativeMethod* invoke = invoke_;
  core::Ref<DeleLambda> captured(const_cast<DeleLambda*>(&lambda));
  QXqo_Environment* home = lambda.environment ? lambda.environment : environment;
  SType* owner = lambda.callType;
  const LambdaBodies::Conversion& conversion = lambda.compiled->ConversionFor(owner, invoke, lambda.expr_func);
  core::Callable delegate(core::Ref<core::detail::CallableCell>(new LambdaDelegate(
      environment, home ? home->lifeToken() : environment->lifeToken(), invoke, std::move(captured), conversion)));
  return core::Value(std::move(delegate));
}

bool CallableFits(const core::Callable& callable, const NativeType* target) {
  const ScriptDelegate* found = ScriptDelegateOf(callable);
  if (!found || !found->invoke) return true;
  bool ambiguous = false;
  return target->FindMethod("Invoke", ambiguous) == found->invoke;
}

namespace {
uint64_t NextSerial() {
  static std::atomic<uint64_t> made{0};
  return made.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

ScriptDelegate::ScriptDelegate(Kind what, QXqo_Environment* home, const NativeMethod* method)
    : core::detail::CallableCell(&detail::scriptDelegateKey, this),
      kind(what),
      environment(home),
      invoke(method),
      returnsValue(method && method->returnType && method->returnType != types::Void()),
      serial(NextSerial()) {}

ScriptDelegate::~ScriptDelegate() = default;

core::Value ScriptDelegate::Returned(QXqo_Content& content, const ValuePtr& result) const {
  return Result(content, *invoke, result);
}

void* LambdaDelegate::operator new(size_t size) {
  return PooledBlocks<sizeof(LambdaDelegate)>::Take(size);
}

void LambdaDelegate::operator delete(void* pointer, size_t size) noexcept {
  PooledBlocks<sizeof(LambdaDelegate)>::Give(pointer, size);
}

LambdaDelegate::LambdaDelegate(QXqo_Environment* home, const std::weak_ptr<const void>& other,
                               const NativeMethod* method, core::Ref<DeleLambda> lambda,
                               const LambdaBodies::Conversion& conversion)
    : ScriptDelegate(Kind::Lambda, home, method),
      captured(std::move(lambda)),
      passed(conversion.passed),
      life_(home, other, conversion.what),
      owner_(conversion.owner),
      body_(conversion.body) {
  // Made once its body is compiled (as lambdas made in a loop are), the lambda finds what a run in the loop takes
  // now, before any other thread can see it: its first run then takes no lock.
  if (!body_ || !CompiledBodiesOn()) return;
  if (const RegisterCode* code = body_->compiled->ready.load(std::memory_order_acquire)) {
    TakeTarget(*code);
    targetFound_.store(true, std::memory_order_release);
  }
}

bool LambdaDelegate::Alive() const {
  return life_.Alive();
}

const RegisterCode* LambdaDelegate::Code() const {
  return body_ ? RegisterLambdaBody(*owner_, *body_, captured->compiled->outerNames) : nullptr;
}

namespace {
// Whether the code keeps to the variables a context already holds: no tree node, no scope or definition of its
// own there, no try.
bool KeepsToItsContext(const RegisterCode& code) {
  int8_t keeps = code.keepsToContext.load(std::memory_order_relaxed);
  if (keeps >= 0) [[likely]]
    return keeps == 1;
  keeps = 1;
  for (const Instruction& ins : code.code) {
    switch (ins.op) {
      case Op::kTree:
      case Op::kScope:
      case Op::kScopeRestore:
      case Op::kCapture:
      case Op::kDefineCaptured:
      case Op::kRedefine:
      case Op::kTryEnter:
      case Op::kCatch:
      case Op::kThrow:
        keeps = 0;
        break;
      default:
        break;
    }
  }
  code.keepsToContext.store(keeps, std::memory_order_relaxed);
  return keeps == 1;
}
}  // namespace

std::shared_ptr<QXqo_Content> LambdaDelegate::RunContext(const RegisterCode& code, bool& shared) const {
  shared = !captured->self && !code.contextScopes && KeepsToItsContext(code);
  if (shared) return captured->Content();
  std::shared_ptr<QXqo_Content> content = captured->NewContent();
  if (captured->self) {
    content->CallThis = captured->self->Get();
    if (!content->CallThis) return nullptr;
  }
  return content;
}

void LambdaDelegate::LogFailure(const QXqo_Content& content) const {
  environment->logger().Log("Dump Call lambda in:\n" + content.Dump());
}

void LambdaDelegate::TakeTarget(const RegisterCode& code) const {
  target_ = {&code, false, nullptr};
  target_.shared = !captured->self && !code.contextScopes && KeepsToItsContext(code);
  // The lambda's own records, read in place (no reference taken: the lambda holds them for its life).
  if (target_.shared) target_.cells = captured->Records();
}

const LambdaDelegate::LoopTarget& LambdaDelegate::FindTarget() const {
  static const LoopTarget onTree;
  if (!CompiledBodiesOn()) return onTree;
  std::lock_guard<std::mutex> guard(targetLock_);
  if (targetFound_.load(std::memory_order_relaxed)) return target_;
  if (const RegisterCode* code = Code())
    TakeTarget(*code);
  else
    target_ = {};
  targetFound_.store(true, std::memory_order_release);
  return target_;
}

core::Value LambdaDelegate::Invoke(std::span<const core::Value> args) const {
  if (!Alive()) return core::Value();
  return WithScriptStack([&] {
    ScriptCallDepth depth;  // a lambda that calls itself through a delegate recurses as calls do
    std::shared_ptr<QXqo_Content> content = captured->NewContent();
    if (captured->self) {
      content->CallThis = captured->self->Get();
      if (!content->CallThis) FailNull("the object of this lambda is gone");
    }
    const RegisterCode* code = Code();
    try {
      if (code) {
        std::vector<ValuePtr> params;
        params.reserve(passed.size());
        for (size_t i = 0; i < passed.size(); ++i)
          params.push_back(script::MakeValue(passed[i], i < args.size() ? args[i] : core::Value()));
        return Result(*content, *invoke, RunRegisterCode(*code, *content, content->CallThis.get(), params, &content));
      }
      for (size_t i = 0; i < captured->params.names.size(); ++i) {
        TypeHandle declared = captured->params.types[i];
        core::Value value = i < args.size() ? args[i] : core::Value();
        if (declared && passed[i] && ArgumentNeedsConversion(passed[i], declared, value))
          value = ConvertForVariable(*content, value, passed[i], declared);
        content->DefineAndSet(captured->params.names[i], declared ? declared : passed[i], std::move(value));
      }
      ValuePtr result = captured->expr_func ? EvaluateBody(*content, captured->expr_func.get()) : nullptr;
      return Result(*content, *invoke, result);
    } catch (const ScriptError&) {
      LogFailure(*content);
      throw;
    }
  });
}

FunctionDelegate::FunctionDelegate(QXqo_Environment* home, const std::weak_ptr<const void>& other,
                                   const NativeMethod* method, SType* owner, std::shared_ptr<ObjectHold> object,
                                   std::string name, std::shared_ptr<const void> release)
    : ScriptDelegate(Kind::Function, home, method),
      type(owner),
      self(std::move(object)),
      call(std::make_shared<RegisterCall>(std::move(name), static_cast<uint16_t>(method->parameters.size()))),
      what_(owner->Name + "::" + call->name),
      life_(home, other, what_),
      release_(std::move(release)) {
  for (const NativeMethod::Parameter& parameter : method->parameters) passed.push_back(QXType::Of(parameter.type));
}

FunctionDelegate::~FunctionDelegate() = default;

bool FunctionDelegate::Alive() const {
  return life_.Alive();
}

void FunctionDelegate::LogFailure(const std::shared_ptr<QXqo_Content>& dump) const {
  // The failing body's dump lands in a context of the delegate's own, as its run's call leaves it there.
  QXqo_Content content(environment, true);
  if (dump) content.InStack(dump);
  environment->logger().Log("Dump Call in:" + type->Name + "::" + call->name + "\n" + content.Dump());
}

core::Value FunctionDelegate::Invoke(std::span<const core::Value> args) const {
  if (!Alive()) return core::Value();
  QXqo_Content content(environment, true);
  std::vector<ValuePtr> params;
  params.reserve(passed.size());
  for (size_t i = 0; i < passed.size(); ++i)
    params.push_back(script::MakeValue(passed[i], i < args.size() ? args[i] : core::Value()));
  try {
    const RegisterCall::Target* target = call->Find(type);
    if (target && target->isStatic)
      return Result(content, *invoke,
                    type->CallFunction(content, *target->function, core::Value(), call->name, params));
    core::Ref<SInstance> object = self ? self->Get() : nullptr;
    if (self && !object) FailNull("the object of " + type->Name + "::" + call->name + " is gone");
    ValuePtr result = target ? type->CallFunction(content, *target->function, core::Value(object), call->name, params)
                             : type->MemberCall(content, core::Value(object), call->name, params);
    return Result(content, *invoke, result);
  } catch (const ScriptError&) {
    environment->logger().Log("Dump Call in:" + type->Name + "::" + call->name + "\n" + content.Dump());
    throw;
  }
}

CombinedDelegate::CombinedDelegate(QXqo_Environment* home, std::vector<core::Callable> callables)
    : ScriptDelegate(Kind::Combined, home, nullptr), parts(std::move(callables)) {
  partDelegates.reserve(parts.size());
  for (const core::Callable& part : parts) partDelegates.push_back(ScriptDelegateOf(part));
}

core::Value CombinedDelegate::Invoke(std::span<const core::Value> args) const {
  core::Value last;
  for (const core::Callable& part : parts) last = part(args);
  return last;
}

namespace {

// The parts of a delegate: a combined delegate's, else the delegate itself.
std::vector<core::Callable> Split(const core::Callable& delegate) {
  if (const ScriptDelegate* found = ScriptDelegateOf(delegate); found && found->kind == ScriptDelegate::Kind::Combined)
    return static_cast<const CombinedDelegate*>(found)->parts;
  return {delegate};
}

core::Value Combine(QXqo_Environment* environment, std::vector<core::Callable> callables) {
  if (callables.empty()) return core::Value();
  if (callables.size() == 1) return core::Value(callables[0]);
  core::Callable combined(
      core::Ref<core::detail::CallableCell>(new CombinedDelegate(environment, std::move(callables))));
  return core::Value(combined);
}

}  // namespace

core::Value RegHelper_Dele::Math2Value(QXqo_Content& content, char code, const core::Value& left,
                                       const ScriptValue& right, TypeHandle& returntype) {
  returntype = type();
  if (code != '+' && code != '-') FailNotImplemented("delegates only add and remove");
  core::Value added;
  if (auto* function = right.value.ObjectAs<DeleFunction>()) {
    added = CreateDelegate(content.environment(), *function);
  } else if (auto* lambda = right.value.ObjectAs<DeleLambda>()) {
    added = CreateDelegate(content.environment(), *lambda);
  } else if (right.value.IsCallable() || right.value.IsNull()) {
    added = right.value;
  } else {
    FailCast("only functions, lambdas and delegates combine with " + nativeType()->Name());
  }
  if (auto* event = left.ObjectAs<DeleEvent>()) {
    // An event keeps its own handler list: the handler is added to or removed from the source object.
    if (!added.IsCallable()) return left;
    const NativeMethod* change = code == '+' ? event->add : event->remove;
    if (!change) FailNotSupported("the event " + event->name + " does not remove handlers");
    std::vector<core::Value> arguments;
    if (!change->isStatic) arguments.push_back(event->source);
    arguments.push_back(added);
    change->invoke(arguments);
    return left;
  }
  if (!left.IsNull() && !left.IsCallable()) FailNotSupported();
  std::vector<core::Callable> parts = left.IsCallable() ? Split(left.AsCallable()) : std::vector<core::Callable>{};
  if (!added.IsCallable()) return left;
  std::vector<core::Callable> change = Split(added.AsCallable());
  if (code == '+') {
    parts.insert(parts.end(), change.begin(), change.end());
    return Combine(content.environment(), std::move(parts));
  }
  // Remove the last occurrence of the removed sequence, compared by identity.
  for (size_t start = parts.size() >= change.size() ? parts.size() - change.size() + 1 : 0; start-- > 0;) {
    bool same = true;
    for (size_t k = 0; k < change.size() && same; ++k) same = parts[start + k] == change[k];
    if (same) {
      parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(start),
                  parts.begin() + static_cast<std::ptrdiff_t>(start + change.size()));
      break;
    }
  }
  return Combine(content.environment(), std::move(parts));
}

namespace {
RegHelper_Dele* DelegateDescriptor(QXqo_Content& content, TypeHandle target) {
  IQXqo_Type* descriptor = content.environment()->GetType(target);
  if (descriptor && typeid(*descriptor) == typeid(RegHelper_Dele)) [[likely]]
    return static_cast<RegHelper_Dele*>(descriptor);
  auto* dele = dynamic_cast<RegHelper_Dele*>(descriptor);
  if (!dele) FailNotImplemented("a script function converts only to a delegate type");
  return dele;
}
}  // namespace

core::Value LambdaAsDelegate(QXqo_Content& content, const DeleLambda& lambda, TypeHandle target) {
  // A delegate type is a native one (a script class never is; nor are object and the lambda's own type).
  if (!target || !target->type() || target == handles::Object()) return core::Value();
  IQXqo_Type* descriptor = content.environment()->GetType(target);
  auto* dele = descriptor && typeid(*descriptor) == typeid(RegHelper_Dele) ? static_cast<RegHelper_Dele*>(descriptor)
                                                                           : dynamic_cast<RegHelper_Dele*>(descriptor);
  return dele ? dele->CreateDelegate(content.environment(), lambda) : core::Value();
}

QXqo_Type_Delegate::QXqo_Type_Delegate() : RegHelper_Type(DeleFunction::Type(), std::string("(){}"), false) {}
ExprPtr QXqo_Type_Delegate::MakeValue(const core::Value&) const {
  FailNotSupported();
}
core::Value QXqo_Type_Delegate::ConvertTo(QXqo_Content& content, const core::Value& src, TypeHandle targetType) {
  if (targetType == type() || targetType == handles::Object()) return src;
  auto* function = src.ObjectAs<DeleFunction>();
  if (!function) FailNull("no script function to make a delegate from");
  return DelegateDescriptor(content, targetType)->CreateDelegate(content.environment(), *function);
}
core::Value QXqo_Type_Delegate::Math2Value(QXqo_Content&, char, const core::Value&, const ScriptValue&, TypeHandle&) {
  FailNotImplemented("a script function is added to a delegate, not computed with");
}
bool QXqo_Type_Delegate::MathLogic(QXqo_Content&, logictoken, const core::Value&, const ScriptValue&) {
  FailNotImplemented();
}

QXqo_Type_Lambda::QXqo_Type_Lambda() : RegHelper_Type(DeleLambda::Type(), std::string("()=>"), false) {}
ExprPtr QXqo_Type_Lambda::MakeValue(const core::Value&) const {
  FailNotSupported();
}
core::Value QXqo_Type_Lambda::ConvertTo(QXqo_Content& content, const core::Value& src, TypeHandle targetType) {
  if (targetType == type() || targetType == handles::Object()) return src;
  core::Object* object = src.PeekObject();
  auto* lambda = object && typeid(*object) == typeid(DeleLambda) ? static_cast<DeleLambda*>(object) : nullptr;
  if (!lambda) FailNull("no lambda to make a delegate from");
  return DelegateDescriptor(content, targetType)->CreateDelegate(content.environment(), *lambda);
}
core::Value QXqo_Type_Lambda::Math2Value(QXqo_Content&, char, const core::Value&, const ScriptValue&, TypeHandle&) {
  FailNotImplemented("a lambda is added to a delegate, not computed with");
}
bool QXqo_Type_Lambda::MathLogic(QXqo_Content&, logictoken, const core::Value&, const ScriptValue&) {
  FailNotImplemented();
}

}  // namespace script
