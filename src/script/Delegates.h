// Script callables as native delegates: lambdas with their captured variables, class functions, the
// descriptors that convert them, and the descriptor of a native delegate type.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "script/DeleFunction.h"
#include "script/RegHelperType.h"
#include "script/RegisterCode.h"

namespace script {

class QXqo_Content;
class SInstance;
struct RegisterCode;

// The object a script callable runs on: a lambda's `this`, a member function's object. It is held strongly, so
// whoever holds the callable (native code above all) keeps the object alive, until the callable is stored in a
// field of that very object: from then on it is held weakly, so the object and its field do not keep each other
// alive for ever.
class ObjectHold {
 public:
  explicit ObjectHold(SInstance* object);
  // The object; null once an object held weakly is gone.
  core::Ref<SInstance> Get() const;
  // Holds the object weakly from now on when `record` is one of its fields.
  void WeakIfFieldOf(const ScriptValue& record);

 private:
  mutable std::mutex lock_;
  core::Ref<SInstance> strong_;
  core::WeakRef<SInstance> weak_;
};

// After a store into `record`: the lambdas and delegates in its value whose object has `record` as a field hold
// that object weakly from now on.
void HoldWeaklyInOwnField(const ScriptValue& record);
inline void NoteStored(const ScriptValue& record) {
  if (record.value.IsCallable() || record.value.IsObject()) [[unlikely]]
    HoldWeaklyInOwnField(record);
}

// What one lambda node makes each of its lambdas from, worked out once: its parameters, and for each class and
// delegate it is converted in, the types the delegate passes and its body as a function of that class compiled
// once to register code (see RegisterLambdaBody).
struct LambdaBodies {
  explicit LambdaBodies(std::vector<std::string> names) : outerNames(std::move(names)) {}
  struct Params {
    std::vector<TypeHandle> types;  // none for an untyped parameter
    std::vector<std::string> names;
  };
  // The parameters read from the node's parameter list, once; null when one is neither a name nor a typed name.
  const Params* ParamsOf(const std::vector<ExprPtr>& params);
  // Whether the parameters were read and are good: a lambda made from them then cannot fail.
  bool ParamsGood() const { return paramsRead_.load(std::memory_order_acquire) && params_.has_value(); }
  // The lambda converted to the delegate whose Invoke is `invoke`, in class `owner`.
  struct Conversion {
    SType* owner = nullptr;
    const NativeMethod* invoke = nullptr;
    std::vector<TypeHandle> passed;         // the type of each argument the delegate passes
    const SType::Function* body = nullptr;  // null: the body runs on the tree
    std::string what;                       // the lambda as a failure names it
  };
  const Conversion& ConversionFor(SType* owner, const NativeMethod* invoke, const ExprPtr& body);

  const std::vector<std::string> outerNames;

 private:
  // The function for running `body` in `owner` with parameters `names` of `types` (under lock_).
  const SType::Function& For(SType* owner, const std::vector<std::string>& names, const std::vector<TypeHandle>& types,
                             const ExprPtr& body);
  struct Body {
    SType* owner;
    SType::Function function;
  };
  std::mutex lock_;
  std::deque<Body> made_;
  std::once_flag paramsOnce_;
  std::atomic<bool> paramsRead_{false};  // read before the once flag: every lambda the node makes asks
  std::optional<Params> params_;
  std::deque<Conversion> conversions_;
  std::atomic<const Conversion*> lastConversion_{nullptr};
};

class DeleLambda final : public NativeObject {
 public:
  // Fails with "DeleLambda 参数不正确" when a parameter is neither a name nor a typed name.
  // `captured`: the names the body uses; only the variables of `content` so named are kept.
  DeleLambda(QXqo_Content& content, const std::vector<std::string>& captured, const std::vector<ExprPtr>& params,
             ExprPtr body, std::shared_ptr<LambdaBodies> bodies);
  static const NativeType* Type();
  const NativeType* nativeType() const override { return Type(); }
  // Made and dropped by every run of a lambda expression: from a per-thread free list.
  static void* operator new(size_t size);
  static void operator delete(void* pointer, size_t size) noexcept;

  // A variable the body names that the context around it held as the lambda was made: its record, shared with
  // that context (a write on either side is seen by the other), and its index in the node's names.
  struct Cell {
    uint32_t name = 0;
    ValuePtr record;
  };
  // In the order the context around defined them.
  std::span<const Cell> Cells() const { return {cells_, count_}; }
  // The same records by the index of their name in the node's names (null for a name the context around held no
  // variable of): what a run that shares them reads a captured variable's site from (RegisterMember::cell).
  ScriptValue* const* Records() const { return records_; }
  // A context holding just those variables, its class the lambda's and no object: made on first use and kept, for
  // the runs that share it.
  const std::shared_ptr<QXqo_Content>& Content() const;
  // A fresh context holding the same records, for a run of its own.
  std::shared_ptr<QXqo_Content> NewContent() const;

  QXqo_Environment* const environment;
  SType* const callType;             // the class the lambda was made in
  std::shared_ptr<ObjectHold> self;  // the object the lambda was made on, if any
  ExprPtr expr_func;
  std::shared_ptr<LambdaBodies> compiled;  // the node's parameters and compiled bodies
  const LambdaBodies::Params& params;

 private:
  const bool useDebug_;
  // The cells in place when they are few (a lambda is made often and names few variables around it).
  static constexpr size_t kInlineCells = 4;
  Cell inlineCells_[kInlineCells];
  std::unique_ptr<Cell[]> moreCells_;
  Cell* cells_ = inlineCells_;
  uint32_t count_ = 0;
  static constexpr size_t kInlineRecords = 8;
  ScriptValue* inlineRecords_[kInlineRecords];
  std::unique_ptr<ScriptValue*[]> moreRecords_;
  ScriptValue** records_ = inlineRecords_;
  mutable std::once_flag contentOnce_;
  mutable std::shared_ptr<QXqo_Content> content_;
};

// What a delegate runs against, checked before every run. Native code (a panel, tween, button or worker task)
// may keep a delegate after its environment, or the environment of the class it calls, was dropped: the delegate
// then logs that once and gives null instead of touching what is gone.
class Lifeline {
 public:
  // `what` names the delegate in that message; it lives as long as the delegate.
  Lifeline(QXqo_Environment* environment, const std::weak_ptr<const void>& other, const std::string& what);
  bool Alive() const {
    if (!environment_.expired() && !(hasOther_ && other_.expired())) [[likely]]
      return true;
    return Gone();
  }
  // Asked of one found alive: whether it holds for as long as code runs in `environment`, the only environment it
  // watches (one being destroyed runs no code, so a caller running there need not ask Alive again).
  bool Within(const QXqo_Environment& environment) const { return !hasOther_ && watched_ == &environment; }

 private:
  bool Gone() const;
  std::weak_ptr<const void> environment_;
  const QXqo_Environment* watched_;  // whose token environment_ is
  std::weak_ptr<const void> other_;
  bool hasOther_ = false;
  const std::string& what_;
  mutable std::atomic<bool> reported_{false};
};

struct RegisterCall;

// A delegate made from script: a lambda, a class function, or delegates combined. Register code that calls one
// finds it again by the callable (ScriptDelegateOf) and runs the script bodies in its own loop, as the delegate's
// own run from native code would run them. It is its callable's cell, so it lives exactly as long as the callable,
// and making one allocates once.
class ScriptDelegate : public core::detail::CallableCell {
 public:
  enum class Kind : uint8_t { Lambda, Function, Combined };
  ScriptDelegate(Kind kind, QXqo_Environment* environment, const NativeMethod* invoke);
  virtual ~ScriptDelegate();
  ScriptDelegate(const ScriptDelegate&) = delete;
  ScriptDelegate& operator=(const ScriptDelegate&) = delete;

  const Kind kind;
  QXqo_Environment* const environment;
  const NativeMethod* const invoke;  // null for combined delegates
  const bool returnsValue;           // its Invoke returns something: else a run gives null

  // The script result as the delegate hands it back, in the delegate's return type.
  core::Value Returned(QXqo_Content& content, const ValuePtr& result) const;

  // Unique to this delegate in the process: an answer remembered for a delegate at an address holds while the
  // delegate there has the same serial (a destroyed one's address may come back for another).
  const uint64_t serial;
};

// A lambda converted to a native delegate: what each run of the delegate needs.
class LambdaDelegate final : public ScriptDelegate {
 public:
  LambdaDelegate(QXqo_Environment* environment, const std::weak_ptr<const void>& home, const NativeMethod* invoke,
                 core::Ref<DeleLambda> captured, const LambdaBodies::Conversion& conversion);
  // Made with each lambda stored in a delegate's type: from a per-thread free list.
  static void* operator new(size_t size);
  static void operator delete(void* pointer, size_t size) noexcept;

  // The delegate's run from native code.
  core::Value Invoke(std::span<const core::Value> args) const override;
  // Whether its environments are still there (logged once when not).
  bool Alive() const;
  const Lifeline& Life() const { return life_; }
  // The body's register code (null: it runs on the tree).
  const RegisterCode* Code() const;
  // The context of one run from register code: the captured variables and the lambda's object (null when that
  // object is gone). A body that only reads and writes the captured variables (no object, no scope or definition
  // of its own in the context, no try, no tree node) shares the lambda's own (`shared`); else a fresh one.
  std::shared_ptr<QXqo_Content> RunContext(const RegisterCode& code, bool& shared) const;
  // Logs the failure of a run, with its context's dump, as the delegate's run does.
  void LogFailure(const QXqo_Content& content) const;
  // What a run in the loop of register code takes, found once for the delegate's life: its body's code (null: it
  // runs on the tree), whether runs share the lambda's own context (RunContext) and then the cells there.
  struct LoopTarget {
    const RegisterCode* code = nullptr;
    bool shared = false;
    ScriptValue* const* cells = nullptr;
  };
  const LoopTarget& Target() const {
    if (targetFound_.load(std::memory_order_acquire) && CompiledBodiesOn()) [[likely]]
      return target_;
    return FindTarget();
  }

  const core::Ref<DeleLambda> captured;
  const std::vector<TypeHandle>& passed;  // the type of each argument the delegate passes

 private:
  Lifeline life_;
  SType* owner_;
  const SType::Function* body_;
  mutable std::mutex targetLock_;
  const LoopTarget& FindTarget() const;
  // The target of a run of `code` (under targetLock_, or before the lambda is shared).
  void TakeTarget(const RegisterCode& code) const;
  mutable std::atomic<bool> targetFound_{false};
  mutable LoopTarget target_;
};

// A class function converted to a native delegate: a static one, or a member one on its object.
class FunctionDelegate final : public ScriptDelegate {
 public:
  FunctionDelegate(QXqo_Environment* environment, const std::weak_ptr<const void>& home, const NativeMethod* invoke,
                   SType* type, std::shared_ptr<ObjectHold> self, std::string name,
                   std::shared_ptr<const void> release = nullptr);
  ~FunctionDelegate() override;

  core::Value Invoke(std::span<const core::Value> args) const override;
  bool Alive() const;
  const Lifeline& Life() const { return life_; }
  // Logs the failure of a run as the delegate's run does: `dump` is what the failing body left.
  void LogFailure(const std::shared_ptr<QXqo_Content>& dump) const;

  SType* const type;
  const std::shared_ptr<ObjectHold> self;    // null for a static function
  const std::shared_ptr<RegisterCall> call;  // the function, found once per class generation
  std::vector<TypeHandle> passed;

 private:
  const std::string what_;  // declared before life_, which names the delegate by it
  Lifeline life_;
  const std::shared_ptr<const void> release_;  // what its object's cache of member delegates needs told
};

// Delegates combined by `+`: each part runs in order with the same arguments; the last one's result is the result.
class CombinedDelegate final : public ScriptDelegate {
 public:
  CombinedDelegate(QXqo_Environment* environment, std::vector<core::Callable> parts);
  core::Value Invoke(std::span<const core::Value> args) const override;
  const std::vector<core::Callable> parts;
  // By part: the script delegate it runs, or null. Found as they are combined: the parts live as long as this.
  std::vector<const ScriptDelegate*> partDelegates;
};

namespace detail {
// The key under which a script delegate's callable carries the delegate (see core::Callable::TagFor).
inline constexpr char scriptDelegateKey = 0;
}  // namespace detail
// The script delegate `callable` runs (living as long as the callable, which carries it), or null for any other
// callable.
inline const ScriptDelegate* ScriptDelegateOf(const core::Callable& callable) {
  return static_cast<const ScriptDelegate*>(callable.TagFor(&detail::scriptDelegateKey));
}
// The same for the callable a value holds, without taking a reference (null for any other value).
inline const ScriptDelegate* ScriptDelegateIn(const core::Value& value) {
  return static_cast<const ScriptDelegate*>(value.CallableTagFor(&detail::scriptDelegateKey));
}
// Whether a callable held without its delegate type (as a payload) fits the delegate type `target`: a script
// delegate made for that type, combined delegates and native callables (which do not say their type).
bool CallableFits(const core::Callable& callable, const NativeType* target);

// One event of one native object (or of a type, for a static event): registered as the methods add_Name and
// remove_Name taking the handler. Reading the event member gives this value; `+=`/`-=` go through it.
class DeleEvent : public NativeObject {
 public:
  DeleEvent(core::Value owner, const NativeMethod* addMethod, const NativeMethod* removeMethod, std::string eventName)
      : source(std::move(owner)), add(addMethod), remove(removeMethod), name(std::move(eventName)) {}
  static const NativeType* Type();
  const NativeType* nativeType() const override { return Type(); }
  // The handler type: the parameter of add_Name.
  const NativeType* handlerType() const { return add->parameters.at(0).type; }

  core::Value source;  // null for a static event
  const NativeMethod* add;
  const NativeMethod* remove;  // may be absent: the event then only takes handlers
  std::string name;
};

// The descriptor of a native delegate type: its Invoke method gives the signature (at most three parameters).
class RegHelper_Dele : public RegHelper_Type {
 public:
  RegHelper_Dele(const NativeType* type, const std::string& keyword);
  core::Value CreateDelegate(QXqo_Environment* environment, const DeleFunction& function);
  core::Value CreateDelegate(QXqo_Environment* environment, const DeleLambda& lambda);
  // `+` and `-` of a delegate (or null) and a script function, lambda or delegate: the combined delegate calls
  // its parts in order; `-` removes the last occurrence of the very same delegate.
  core::Value Math2Value(QXqo_Content& content, char code, const core::Value& left, const ScriptValue& right,
                         TypeHandle& returntype) override;

 private:
  const NativeMethod* invoke_;
};

// `lambda` converted to the delegate type `target` as a store into a variable of that type converts it; null when
// `target` is no delegate type (the store's own conversion then decides, and fails as it fails).
core::Value LambdaAsDelegate(QXqo_Content& content, const DeleLambda& lambda, TypeHandle target);

// "(){}": a class function as a value; "()=>": a lambda. They convert to registered native delegate types.
class QXqo_Type_Delegate : public RegHelper_Type {
 public:
  QXqo_Type_Delegate();
  ExprPtr MakeValue(const core::Value&) const override;
  core::Value ConvertTo(QXqo_Content& content, const core::Value& src, TypeHandle targetType) override;
  core::Value Math2Value(QXqo_Content& content, char code, const core::Value& left, const ScriptValue& right,
                         TypeHandle& returntype) override;
  bool MathLogic(QXqo_Content& content, logictoken code, const core::Value& left, const ScriptValue& right) override;
};

class QXqo_Type_Lambda : public RegHelper_Type {
 public:
  QXqo_Type_Lambda();
  ExprPtr MakeValue(const core::Value&) const override;
  core::Value ConvertTo(QXqo_Content& content, const core::Value& src, TypeHandle targetType) override;
  core::Value Math2Value(QXqo_Content& content, char code, const core::Value& left, const ScriptValue& right,
                         TypeHandle& returntype) override;
  bool MathLogic(QXqo_Content& content, logictoken code, const core::Value& left, const ScriptValue& right) override;
};

}  // namespace script
