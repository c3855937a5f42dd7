// Calls by plain name, construction, indexers and type tests. Arguments are passed as evaluated; the callee
// converts.
#include "script/CallNodes.h"

#include <algorithm>

#include "script/Content.h"
#include "script/Delegates.h"
#include "script/Environment.h"
#include "script/Nodes.h"
#include "script/OperatorNodes.h"
#include "script/SType.h"
#include "script/ScriptError.h"

namespace script {

namespace {
// Evaluates calls by plain name, constructions, lambdas, index access, type tests and by-reference
// arguments. Most nodes enter themselves with InStack, compute their children in source order,
// hand the work to the running class, a type's function table or the environment, and leave with
// OutStack. A failure skips OutStack, so the failing node is still on the stack when the error is
// dumped. Operand serves the nodes that cannot go on without a value: a missing node and a node
// that yields nothing end in the same failure, worded with `what`.
ValuePtr Operand(QXqo_Content& content, IQXqo_Expression* node, const char* what) {
  ValuePtr value = node ? node->ComputeValue(content) : nullptr;
  if (!value) FailNull(std::string(what) + " has no value");
  return value;
}

// A call's argument list, taken from per-thread spares that keep their capacity (calls nest, so a stack of them):
// a call by name then allocates no list.
constexpr size_t kSpareArgumentLists = 64;
thread_local std::vector<std::vector<ValuePtr>> spareArgumentLists;
struct ArgumentList {
  std::vector<ValuePtr> values;
  ArgumentList() {
    // The list taken over is already cleared but keeps its capacity. With no spare left the list
    // starts empty and allocates as usual.
    if (!spareArgumentLists.empty()) {
      values = std::move(spareArgumentLists.back());
      spareArgumentLists.pop_back();
    }
  }
  ~ArgumentList() {
    // Clearing before parking releases the argument values now; otherwise a spare would keep them
    // alive, and the next call would start with old arguments. The destructor also runs when the
    // callee throws, so the list is not lost then.
    values.clear();
    if (spareArgumentLists.size() < kSpareArgumentLists) spareArgumentLists.push_back(std::move(values));
  }
};
}  // namespace

// The arguments are computed before the name is resolved, so their side effects happen even when
// no function of that name is found.
ValuePtr QXqo_Expression_Function::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ArgumentList list;
  std::vector<ValuePtr>& arguments = list.values;
  arguments.reserve(children.size());
  for (const ExprPtr& child : children) {
    // An empty child is skipped and later arguments move up one place, while a child that computes
    // to nothing keeps its place as a null entry.
    if (!child) continue;
    arguments.push_back(child->ComputeValue(content));
  }
  ValuePtr result;
  // Without a running class there is no CallType, and the search goes on with variables and global
  // functions.
  const SType::Function* function = content.CallType ? content.CallType->FindFunction(funcname) : nullptr;
  if (function) {
    // Found once here; the class dispatches on static or member without a second lookup by name.
    result = content.CallType->CallFunction(
        content, *function, function->bStatic ? core::Value() : core::Value(content.CallThis), funcname, arguments);
  } else if (ValuePtr variable = content.GetQuiet(funcname); variable && variable->value.IsCallable()) {
    // A callable takes bare values without type records, so an argument without a value cannot be
    // represented and fails here. The global path below passes an untyped null instead.
    std::vector<core::Value> raw;
    raw.reserve(arguments.size());
    for (const ValuePtr& argument : arguments) {
      if (!argument) FailNull("an argument of " + funcname + " has no value");
      raw.push_back(argument->value);
    }
    core::Value returned = variable->value.AsCallable()(raw);
    result = MakeValue(QXType::Of(types::RuntimeTypeOf(returned)), std::move(returned));
  } else {
    for (ValuePtr& argument : arguments)
      if (!argument) argument = MakeValue(nullptr, core::Value());
    result = content.environment()->GetFunction(funcname)->Call(content, arguments);
  }
  content.OutStack(this);
  return result;
}

ValuePtr QXqo_Expression_FunctionNew::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  // The compiler builds this node even for an unknown type name, so the error appears when the
  // `new` runs.
  if (!type) FailNull("new of a type that is not registered");
  std::vector<ValuePtr> arguments;
  for (const ExprPtr& child : children)
    if (child) arguments.push_back(Operand(content, child.get(), "a constructor argument"));
  ValuePtr result = type->function()->New(content, arguments);
  content.OutStack(this);
  return result;
}

// The length comes from child 0 or, when that is empty, from the number of elements: `new int[] {
// 4, 5 }` has three children, the first empty, so n is 3 - 1 = 2.
ValuePtr QXqo_Expression_FunctionNewArray::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  if (!type) FailNull("new of an array type that is not registered");
  int32_t n = 0;
  if (Child(0)) {
    ValuePtr length = Operand(content, Child(0), "the array length");
    if (length->value.IsNull()) FailNull("the array length has no value");
    // Both the declared type and the stored kind must be int, so a long is refused rather than
    // narrowed.
    if (length->type != handles::Int() || length->value.kind() != core::Value::Kind::Int32)
      FailCast("an array length must be an int");
    n = length->value.AsInt32();
  } else {
    n = static_cast<int32_t>(children.size()) - 1;
  }
  if (n == 0) Fail("不能创建0长度数组");
  // Elements are computed before the array is made and are then stored from index 0 through
  // IndexSet. With fewer elements than the length, the remaining slots stay as New left them.
  std::vector<core::Value> elements;
  for (size_t i = 1; i < children.size(); ++i)
    elements.push_back(Operand(content, Child(i), "an array element")->value);
  ValuePtr array = type->function()->New(content, {MakeValue(handles::Int(), core::Value(n))});
  for (size_t i = 0; i < elements.size(); ++i)
    type->function()->IndexSet(content, array->value, core::Value(static_cast<int32_t>(i)), elements[i]);
  content.OutStack(this);
  return array;
}

namespace {
// Walks the tree depth first and records a name once, in the order first met. Parameters and names
// defined inside the lambda are included, not only outer ones: `(a) => a + b` gives a, then b.
void NamesUsed(IQXqo_Expression* node, std::vector<std::string>& names) {
  if (!node) return;
  auto add = [&](const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  };
  if (auto* get = dynamic_cast<QXqo_Expression_GetValue*>(node)) add(get->value_name);
  if (auto* set = dynamic_cast<QXqo_Expression_SetValue*>(node)) add(set->value_name);
  if (auto* step = dynamic_cast<QXqo_Expression_SelfOp*>(node)) add(step->value_name);
  if (auto* call = dynamic_cast<QXqo_Expression_Function*>(node)) add(call->funcname);
  if (auto* define = dynamic_cast<QXqo_Expression_Define*>(node)) add(define->value_name);
  if (auto* place = dynamic_cast<QXqo_Expression_OutArgument*>(node)) add(place->value_name);
  if (std::vector<ExprPtr>* children = node->listParam())
    for (const ExprPtr& child : *children) NamesUsed(child.get(), names);
}
}  // namespace

const std::vector<std::string>& QXqo_Expression_Lambda::CapturedNames() {
  // The acquire load pairs with the release store below: a thread that sees true also sees
  // complete names_ and bodies_, which this function does not change again.
  if (namesReady_.load(std::memory_order_acquire)) [[likely]]
    return names_;
  std::call_once(namesOnce_, [&] {
    for (const ExprPtr& child : children) NamesUsed(child.get(), names_);
    bodies_ = std::make_shared<LambdaBodies>(names_);
    // Must come last; set earlier, another thread could use names_ while it is still being filled.
    namesReady_.store(true, std::memory_order_release);
  });
  return names_;
}

core::Ref<DeleLambda> QXqo_Expression_Lambda::Make(QXqo_Content& content) {
  IQXqo_Expression* first = Child(0);
  // The exact typeid match avoids the dearer dynamic_cast in the usual case; the cast still
  // accepts a class derived from Block.
  auto* params = first && typeid(*first) == typeid(QXqo_Expression_Block) ? static_cast<QXqo_Expression_Block*>(first)
                                                                          : dynamic_cast<QXqo_Expression_Block*>(first);
  // Once the node's parameters were read good, making a lambda cannot fail: the node goes on the stack, for the
  // dump of a failure, only until then.
  if (params && namesReady_.load(std::memory_order_acquire) && bodies_->ParamsGood()) [[likely]]
    return core::MakeRef<DeleLambda>(content, names_, params->children, children.size() > 1 ? children[1] : nullptr,
                                     bodies_);
  content.InStack(this);
  if (!params) FailNull("a lambda without its parameters");
  const std::vector<std::string>& names = CapturedNames();  // makes bodies_ too
  auto lambda =
      core::MakeRef<DeleLambda>(content, names, params->children, children.size() > 1 ? children[1] : nullptr, bodies_);
  content.OutStack(this);
  return lambda;
}

ValuePtr QXqo_Expression_Lambda::ComputeValue(QXqo_Content& content) {
  return MakeValue(QXType::Of(DeleLambda::Type()), core::Value(Make(content)));
}

ValuePtr QXqo_Expression_IndexFind::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr target = Child(0) ? Child(0)->ComputeValue(content) : nullptr;
  if (!target) Fail("调用空对象的方法:" + (Child(0) ? Child(0)->ToString() : "") + ":" + ToString());
  ValuePtr key = Operand(content, Child(1), "the key");
  // The indexer is chosen by the type recorded with the target, not by inspecting the value.
  ValuePtr result =
      content.environment()->GetType(target->type)->function()->IndexGet(content, target->value, key->value);
  content.OutStack(this);
  return result;
}

// Takes the already computed result of a compound assignment and writes it with IndexSet; true
// reports that the store was made here.
bool QXqo_Expression_IndexFind::StoreBack(QXqo_Content& content, const IQXqo_Expression&, const core::Value& value) {
  ValuePtr target = Child(0) ? Child(0)->ComputeValue(content) : nullptr;
  if (!target) Fail("调用空对象的方法:" + (Child(0) ? Child(0)->ToString() : "") + ":" + ToString());
  ValuePtr key = Operand(content, Child(1), "the key");
  content.environment()->GetType(target->type)->function()->IndexSet(content, target->value, key->value, value);
  return true;
}

ValuePtr QXqo_Expression_IndexSetValue::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr target = Child(0) ? Child(0)->ComputeValue(content) : nullptr;
  if (!target) Fail("调用空对象的方法:" + (Child(0) ? Child(0)->ToString() : "") + ":" + ToString());
  ValuePtr key = Operand(content, Child(1), "the key");
  ValuePtr value = Operand(content, Child(2), "the stored value");
  content.environment()->GetType(target->type)->function()->IndexSet(content, target->value, key->value, value->value);
  content.OutStack(this);
  // An index assignment yields no value, so using it where Operand is required fails.
  return nullptr;
}

ValuePtr QXqo_Expression_TypeCheck::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr v = Operand(content, Child(0), "the operand of is");
  // The test follows conversion, not type identity: whatever TryConvert turns into a non-null
  // value counts as a match.
  ValuePtr result =
      MakeValue(handles::Bool(), core::Value(!TryConvert(content, v->value, v->type, targettype).IsNull()));
  content.OutStack(this);
  return result;
}

// The result record carries targettype even when `as` yields null, so later steps see the
// requested type rather than an untyped null.
ValuePtr QXqo_Expression_TypeConvert::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr v = Operand(content, Child(0), "the converted operand");
  // A cast fails as a store to the type fails; `as` gives null.
  ValuePtr result = MakeValue(targettype, bCast ? ConvertForVariable(content, v->value, v->type, targettype)
                                                : TryConvert(content, v->value, v->type, targettype));
  content.OutStack(this);
  return result;
}

const NativeType* ScriptOut::Type() {
  // Built on first use and once only, even with several threads; its address identifies the type.
  static NativeType type("ScriptOut", "Cqo", NativeType::Kind::Class, types::Object());
  return &type;
}

ValuePtr QXqo_Expression_OutArgument::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  // Defining comes first, since the Get below must find the new variable.
  if (define_type) content.Define(value_name, define_type);
  ValuePtr slot = content.Get(value_name);
  if (!slot) FailNull("no variable " + value_name + " to write to");
  // The place holds the variable's record, not its current value, which is what lets the callee
  // write to the variable.
  ValuePtr place = MakeValue(QXType::Of(ScriptOut::Type()), core::Value(core::MakeRef<ScriptOut>(slot)));
  content.OutStack(this);
  return place;
}

}  // namespace script
