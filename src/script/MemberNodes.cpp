// Member and static access: the nodes pick the table that answers and call one of its operations.
#include "script/MemberNodes.h"

#include "script/Content.h"
#include "script/Environment.h"
#include "script/SType.h"
#include "script/ScriptError.h"

namespace script {

IQXqo_TypeFunction* ReceiverTable(QXqo_Content& content, const ScriptValue& receiver) {
  if (receiver.type) {
    // A script instance answers through its own class whatever type the record carries, so a
    // record typed as a more general type still reaches the members of the actual class.
    if (auto* instance = InstanceOf(receiver.value)) return instance->type();
  }
  return content.environment()->GetType(receiver.type)->function();
}

namespace {

// Only a missing record fails here. A record that holds a null payload passes, and the table or
// the getter cache deals with it.
ValuePtr Receiver(QXqo_Content& content, IQXqo_Expression* child, const IQXqo_Expression& node) {
  ValuePtr receiver = child ? child->ComputeValue(content) : nullptr;
  if (!receiver) Fail("调用空对象的方法:" + (child ? child->ToString() : std::string()) + ":" + node.ToString());
  return receiver;
}

// `from` skips children that are not arguments: member calls pass 1 because child 0 is the
// receiver, static calls pass 0. Arguments are evaluated from left to right.
std::vector<ValuePtr> Arguments(QXqo_Content& content, const std::vector<ExprPtr>& children, size_t from) {
  std::vector<ValuePtr> arguments;
  for (size_t i = from; i < children.size(); ++i) {
    // An empty child is left out rather than passed as null, so later arguments move up: children
    // {receiver, empty, b} with from = 1 yield the single argument b.
    if (!children[i]) continue;
    ValuePtr value = children[i]->ComputeValue(content);
    if (!value) FailNull("an argument has no value");
    arguments.push_back(value);
  }
  return arguments;
}

IQXqo_TypeFunction* StaticTable(IQXqo_Type* type) {
  if (!type) FailNull("static access on a type that is not registered");
  return type->function();
}

// Tolerates a null type so that ToString still works on such a node, giving for example
// "StaticFind|.x".
std::string Keyword(IQXqo_Type* type) {
  return type ? type->keyword() : std::string();
}

}  // namespace

// The name is not part of the key, so one cache must serve one member name only; each MemberFind
// node owns its own.
const GetterCache::Found* GetterCache::Refresh(IQXqo_TypeFunction* table, TypeHandle type, const std::string& name) {
  const NativeMethod* getter = table->InstanceGetter(name);
  // The lock guards made_ alone. Readers do not take it and rely on current_ instead.
  std::lock_guard<std::mutex> guard(lock_);
  const Found* found = nullptr;
  // Looking for an earlier entry first keeps the list bounded by the distinct table and type
  // pairs: a node alternating between two types switches between two entries instead of adding one
  // per read.
  for (const auto& made : made_)
    if (made->table == table && made->type == type) found = made.get();
  if (!found) {
    TypeHandle result = getter ? QXType::Of(getter->returnType) : nullptr;
    const NativeType* native = type ? type->type() : nullptr;
    const bool listCount = getter && name == "Count" && native && native->genericDefinition() == types::List();
    // A missing getter is recorded as well, so later reads go straight to MemberValueGet without
    // asking the table again. Entries are neither changed nor removed while the cache lives, so a
    // pointer another thread has already loaded stays valid after current_ moves on.
    made_.push_back(std::make_unique<Found>(Found{table, type, getter, result, listCount}));
    found = made_.back().get();
  }
  // The release store publishes a completely filled entry to the acquire loads in the readers.
  current_.store(found, std::memory_order_release);
  return found;
}

ValuePtr GetterCache::Read(QXqo_Content& content, IQXqo_TypeFunction* table, TypeHandle type, const core::Value& self,
                           const std::string& name) {
  const Found* found = current_.load(std::memory_order_acquire);
  // The table is compared as well as the type, because ReceiverTable may choose by the instance,
  // and then the record type alone does not determine the table.
  if (!found || found->table != table || found->type != type) [[unlikely]]
    found = Refresh(table, type, name);
  if (!found->getter) return table->MemberValueGet(content, self, name);
  // The getter is invoked directly on the payload, so null must be stopped here; on the path
  // above, the table receives the null itself.
  if (self.IsNull()) FailNull("member " + name + " of no object");
  return MakeValue(found->result, found->getter->invoke(std::span<const core::Value>(&self, 1)));
}

bool GetterCache::Read(QXqo_Content& content, IQXqo_TypeFunction* table, TypeHandle type, const core::Value& self,
                       const std::string& name, TypeHandle& outType, core::Value& outValue) {
  const Found* found = current_.load(std::memory_order_acquire);
  if (!found || found->table != table || found->type != type) [[unlikely]]
    found = Refresh(table, type, name);
  if (!found->getter) {
    ValuePtr record = table->MemberValueGet(content, self, name);
    // The out parameters are left untouched when the table gives no record.
    if (!record) return false;
    outType = record->type;
    outValue = record->value;
    return true;
  }
  if (self.IsNull()) FailNull("member " + name + " of no object");
  outValue = found->getter->invoke(std::span<const core::Value>(&self, 1));
  outType = found->result;
  return true;
}

ValuePtr QXqo_Expression_MemberFind::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr receiver = Receiver(content, Child(0), *this);
  ValuePtr result =
      getters.Read(content, ReceiverTable(content, *receiver), receiver->type, receiver->value, membername);
  content.OutStack(this);
  return result;
}

bool QXqo_Expression_MemberFind::StoreBack(QXqo_Content& content, const IQXqo_Expression& assignment,
                                           const core::Value& value) {
  // The receiver expression runs a second time here, after the read that preceded the assignment,
  // so any side effects in it happen again.
  ValuePtr receiver = Child(0) ? Child(0)->ComputeValue(content) : nullptr;
  if (!receiver) Fail("调用空对象的方法:" + (Child(0) ? Child(0)->ToString() : "") + ":" + assignment.ToString());
  if (!ReceiverTable(content, *receiver)->MemberValueSet(content, receiver->value, membername, value))
    Fail("the store to " + membername + " did not reach the object");
  return true;
}

ValuePtr QXqo_Expression_MemberFunction::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr receiver = Receiver(content, Child(0), *this);
  // The receiver and its table are settled before any argument is evaluated, so an argument that
  // reassigns the receiver's variable does not change which table is called.
  IQXqo_TypeFunction* table = ReceiverTable(content, *receiver);
  std::vector<ValuePtr> arguments = Arguments(content, children, 1);
  ValuePtr result = CachedCall(
      content, cache, table, receiver->type, arguments,
      [&](MethodCache* record) {
        // A null record means the table is already known not to cache, so the plain call is made.
        // Both lambdas capture locals by reference, which works because CachedCall runs them
        // before it returns.
        return record ? table->MemberCallWithCache(content, receiver->value, functionName, arguments, *record)
                      : table->MemberCall(content, receiver->value, functionName, arguments);
      },
      [&](MethodCache& record) { return table->MemberCallCache(content, receiver->value, arguments, record); });
  content.OutStack(this);
  return result;
}

ValuePtr QXqo_Expression_MemberMath::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  // The receiver is evaluated once and serves both the read and the store, unlike in StoreBack.
  ValuePtr receiver = Receiver(content, Child(0), *this);
  IQXqo_TypeFunction* table = ReceiverTable(content, *receiver);
  ValuePtr current = table->MemberValueGet(content, receiver->value, membername);
  if (!current) FailNull("member " + membername + " has no value");
  // Without a step child the step is one. With '+' and a member holding 5, 6 is stored and the
  // node yields 5.
  ValuePtr step = Child(1) ? Child(1)->ComputeValue(content) : QXqo_Content::One();
  if (!step) FailNull("the step has no value");
  // The result gets a record of its own so that `current` keeps the old value to return;
  // Math2Value fills in the type through its reference parameter.
  ValuePtr result = MakeValue(nullptr, core::Value());
  result->value =
      content.environment()->GetType(current->type)->Math2Value(content, mathop, current->value, *step, result->type);
  if (!table->MemberValueSet(content, receiver->value, membername, result->value))
    Fail("the store to " + membername + " did not reach the object");
  content.OutStack(this);
  return current;  // a postfix step yields the value before the step
}

ValuePtr QXqo_Expression_MemberSetValue::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr receiver = Receiver(content, Child(0), *this);
  ValuePtr value = Child(1) ? Child(1)->ComputeValue(content) : nullptr;
  if (!value) FailNull("the stored value has no value");
  // A member the object does not have is an error, not a store silently lost.
  if (!ReceiverTable(content, *receiver)->MemberValueSet(content, receiver->value, membername, value->value))
    Fail("the store to " + membername + " did not reach the object");
  content.OutStack(this);
  // An assignment yields no record, so using one as an argument or as a receiver fails in
  // Arguments or Receiver.
  return nullptr;
}

std::string QXqo_Expression_StaticFind::ToString() const {
  return "StaticFind|" + Keyword(type) + "." + staticmembername;
}

ValuePtr QXqo_Expression_StaticFind::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr result = StaticTable(type)->StaticValueGet(content, staticmembername);
  content.OutStack(this);
  return result;
}

bool QXqo_Expression_StaticFind::StoreBack(QXqo_Content& content, const IQXqo_Expression&, const core::Value& value) {
  // There is no receiver to evaluate again, so the store goes directly to the type's table.
  if (!StaticTable(type)->StaticValueSet(content, staticmembername, value))
    Fail("the store to " + staticmembername + " did not reach the type");
  return true;
}

std::string QXqo_Expression_StaticFunction::ToString() const {
  return "StaticCall|" + Keyword(type) + "." + functionName;
}

ValuePtr QXqo_Expression_StaticFunction::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  // Arguments run before the type is checked, so an unregistered type is reported only after their
  // side effects.
  std::vector<ValuePtr> arguments = Arguments(content, children, 0);
  IQXqo_TypeFunction* table = StaticTable(type);
  // With a null receiver type, the recorded method is reused on the table and the argument types
  // alone.
  ValuePtr result = CachedCall(
      content, cache, table, nullptr, arguments,
      [&](MethodCache* record) {
        return record ? table->StaticCallWithCache(content, functionName, arguments, *record)
                      : table->StaticCall(content, functionName, arguments);
      },
      [&](MethodCache& record) { return table->StaticCallCache(content, arguments, record); });
  content.OutStack(this);
  return result;
}

std::string QXqo_Expression_StaticMath::ToString() const {
  return "StaticMath|" + Keyword(type) + "." + staticmembername + " |" + mathop;
}

ValuePtr QXqo_Expression_StaticMath::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  IQXqo_TypeFunction* table = StaticTable(type);
  ValuePtr current = table->StaticValueGet(content, staticmembername);
  if (!current) FailNull("static member " + staticmembername + " has no value");
  // The step is child 0 here because a static node has no receiver child. With '+', a member
  // holding 10 and a step of 3, 13 is stored and 10 is returned.
  ValuePtr step = Child(0) ? Child(0)->ComputeValue(content) : QXqo_Content::One();
  if (!step) FailNull("the step has no value");
  ValuePtr result = MakeValue(nullptr, core::Value());
  result->value =
      content.environment()->GetType(current->type)->Math2Value(content, mathop, current->value, *step, result->type);
  // Only the payload is handed to the table; the type that Math2Value reported stays in the local
  // record.
  if (!table->StaticValueSet(content, staticmembername, result->value))
    Fail("the store to " + staticmembername + " did not reach the type");
  content.OutStack(this);
  return current;  // a postfix step yields the value before the step
}

std::string QXqo_Expression_StaticSetValue::ToString() const {
  return "StaticSetvalue|" + Keyword(type) + "." + staticmembername + "=";
}

ValuePtr QXqo_Expression_StaticSetValue::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr value = Child(0) ? Child(0)->ComputeValue(content) : nullptr;
  if (!value) FailNull("the stored value has no value");
  // Only the payload is stored, and a false answer from the table becomes an error, so a name the
  // type does not accept cannot pass silently.
  if (!StaticTable(type)->StaticValueSet(content, staticmembername, value->value))
    Fail("the store to " + staticmembername + " did not reach the type");
  content.OutStack(this);
  return nullptr;
}

}  // namespace script
