// Operator nodes: every operation is the left operand's type contract; the nodes only order the evaluation.
#include "script/OperatorNodes.h"

#include "script/Content.h"
#include "script/Delegates.h"
#include "script/Environment.h"
#include "script/SType.h"
#include "script/ScriptError.h"

namespace script {

namespace {

// A null node and a node that yields no value end in the same null-reference error, so callers
// dereference the result without a check. A record whose payload is null still passes: judging
// that is left to the caller.
ValuePtr Operand(QXqo_Content& content, IQXqo_Expression* node, const IQXqo_Expression& user) {
  ValuePtr value = node ? node->ComputeValue(content) : nullptr;
  if (!value) FailNull("an operand of " + user.ToString() + " has no value");
  return value;
}

bool BoolOperand(QXqo_Content& content, IQXqo_Expression* node, const IQXqo_Expression& user) {
  core::Value payload;
  // A constant's payload is read straight from its node, without evaluating it into a value record
  // first.
  if (const IQXqo_Value* constant = node ? node->AsConstant() : nullptr) {
    payload = constant->value();
  } else {
    payload = Operand(content, node, user)->value;
  }
  // Tested before the kind, so that a missing value is reported as a null reference and not as a
  // bad cast.
  if (payload.IsNull()) FailNull("a bool operand of " + user.ToString() + " has no value");
  if (!payload.IsBool()) FailCast("an operand of " + user.ToString() + " is not a bool");
  return payload.AsBool();
}

}  // namespace

// Converts an operation's result by the contract of its static type. A null coming back for a
// non-null input is the contract's sign that the value does not fit, and becomes a cast error
// here; a null input may stay null.
core::Value ConvertForStore(QXqo_Content& content, const core::Value& result, TypeHandle resultType,
                            TypeHandle targetType) {
  if (resultType == targetType) return result;
  core::Value converted = content.environment()->GetType(resultType)->ConvertTo(content, result, targetType);
  if (converted.IsNull() && !result.IsNull()) {
    FailCast("the value " + PayloadText(result, resultType) + " does not fit " +
             (targetType ? targetType->Name() : std::string("null")));
  }
  return converted;
}

namespace {
// The contract that converts a value: a script object's own class, whatever type it is held as, and the
// payload's own type for a value held as object.
IQXqo_Type* ConverterOf(QXqo_Content& content, const core::Value& value, TypeHandle valueType) {
  if (SInstance* instance = InstanceOf(value)) return content.environment()->GetType(QXType::Of(instance->type()));
  // A null held as object has no runtime type to look up, so it falls through to the contract of
  // the type it is held as.
  if (valueType == handles::Object() && !value.IsNull())
    return content.environment()->GetType(QXType::Of(types::RuntimeTypeOf(value)));
  return content.environment()->GetType(valueType);
}
}  // namespace

// The non-failing conversion: a null result means either that the value was null already or that
// it did not convert, so a caller that needs the difference must look at the input.
core::Value TryConvert(QXqo_Content& content, const core::Value& value, TypeHandle valueType, TypeHandle targetType) {
  if (value.IsNull()) return value;
  try {
    return ConverterOf(content, value, valueType)->ConvertTo(content, value, targetType);
  } catch (const ScriptError& error) {
    // A stop has to unwind the whole script; swallowed here, it would pass for a failed conversion
    // and execution would go on.
    if (error.kind() == ErrorKind::Stopped) throw;
    return core::Value();
  }
}

core::Value ConvertForVariable(QXqo_Content& content, const core::Value& value, TypeHandle valueType,
                               TypeHandle targetType) {
  core::Value converted = ConverterOf(content, value, valueType)->ConvertTo(content, value, targetType);
  // A `var` target is exempt: a null from the contract is then handed back instead of raised as a
  // cast error.
  if (converted.IsNull() && !value.IsNull() && targetType != handles::Var())
    FailCast("the value " + PayloadText(value, valueType) + " does not fit " +
             (targetType ? targetType->Name() : std::string("null")));
  return converted;
}

ValuePtr QXqo_Expression_Math2Value::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  // Two separate statements fix the order left before right; as arguments of one call, C++ would
  // leave the order open and side effects in the operands could swap.
  ValuePtr left = Operand(content, Child(0), *this);
  ValuePtr right = Operand(content, Child(1), *this);
  // Two ints skip the contract lookup. When IntArithmetic returns false, the same operands,
  // already evaluated, go on to the contract below, so nothing is computed twice.
  if (int32_t r;
      IntOperands(*left, *right) && IntArithmetic(mathop, left->value.AsInt32(), right->value.AsInt32(), r)) {
    content.OutStack(this);
    return MakeValue(handles::Int(), core::Value(r));
  }
  // The record is made first because Math2Value reports the result type through its last argument,
  // which is this record's own type field.
  ValuePtr result = MakeValue(nullptr, core::Value());
  result->value =
      content.environment()->GetType(left->type)->Math2Value(content, mathop, left->value, *right, result->type);
  content.OutStack(this);
  return result;
}

ValuePtr QXqo_Expression_Math2ValueAndOr::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  bool left = BoolOperand(content, Child(0), *this);
  // The right operand is evaluated only when the left one does not decide: with '|' and a true
  // left, a right side that has no value raises no error. Every mathop other than '|' is treated
  // as "and".
  bool value =
      mathop == '|' ? (left || BoolOperand(content, Child(1), *this)) : (left && BoolOperand(content, Child(1), *this));
  ValuePtr result = MakeValue(handles::Bool(), core::Value(value));
  content.OutStack(this);
  return result;
}

ValuePtr QXqo_Expression_Math2ValueLogic::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr left = Operand(content, Child(0), *this);
  ValuePtr right = Operand(content, Child(1), *this);
  if (IntOperands(*left, *right)) {
    bool value = IntCompare(mathop, left->value.AsInt32(), right->value.AsInt32());
    content.OutStack(this);
    return MakeValue(handles::Bool(), core::Value(value));
  }
  ValuePtr result = MakeValue(handles::Bool(), CompareRecords(content, mathop, *left, *right));
  content.OutStack(this);
  return result;
}

core::Value CompareRecords(QXqo_Content& content, logictoken code, const ScriptValue& left, const ScriptValue& right) {
  if (left.type && right.type) {
    // Bools are settled here by payload and know only equality; an ordering such as `true < false`
    // is an error.
    if (left.type == handles::Bool() && right.type == handles::Bool()) {
      if (code != logictoken::equal && code != logictoken::not_equal) Fail("bool 不支持此运算符");
      bool same = left.value == right.value;
      return core::Value(code == logictoken::equal ? same : !same);
    }
    return core::Value(content.environment()->GetType(left.type)->MathLogic(content, code, left.value, right));
  }
  // For example, an untyped null against an int 5: one side is null and the other is not, so
  // `same` is false, == gives false and != gives true.
  if (code == logictoken::equal || code == logictoken::not_equal) {
    // Without a type on one side: identity (two absent values are the same).
    bool same = left.value.IsNull() || right.value.IsNull() ? left.value.IsNull() && right.value.IsNull()
                                                            : left.value == right.value;
    return core::Value(code == logictoken::equal ? same : !same);
  }
  // An ordering with an untyped side has no answer. The logic node wraps this null as a bool
  // without a value, which BoolOperand and the ?: condition then reject as a null reference.
  return core::Value();
}

ValuePtr QXqo_Expression_Math3Value::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr condition = Child(0) ? Child(0)->ComputeValue(content) : nullptr;
  // Stricter than BoolOperand, which looks at the payload alone: here the record's type must be
  // bool as well.
  if (!condition || condition->type != handles::Bool()) Fail("三元表达式要求条件为bool型");
  if (!condition->value.IsBool()) FailNull("the condition of ?: has no value");
  // Only the chosen branch runs, and its record is returned as it is, with no common type worked
  // out between the two branches.
  IQXqo_Expression* chosen = Child(condition->value.AsBool() ? 1 : 2);
  ValuePtr result = chosen ? chosen->ComputeValue(content) : nullptr;
  content.OutStack(this);
  return result;
}

ValuePtr QXqo_Expression_NegativeLogic::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr operand = Operand(content, Child(0), *this);
  if (operand->value.IsNull()) FailNull("the operand of ! has no value");
  if (!operand->value.IsBool()) FailCast("the operand of ! is not a bool");
  ValuePtr result = MakeValue(operand->type, core::Value(!operand->value.AsBool()));
  // The result is a new record, so the operand's control-flow code has to be carried over by hand.
  result->breakBlock = operand->breakBlock;
  content.OutStack(this);
  return result;
}

ValuePtr QXqo_Expression_NegativeValue::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr operand = Operand(content, Child(0), *this);
  ValuePtr result = MakeValue(nullptr, core::Value());
  // Negation is a multiplication, so the contract picks the result type and it may differ from the
  // operand's: under the number rules a uint times an int is a long.
  result->value = content.environment()
                      ->GetType(operand->type)
                      ->Math2Value(content, '*', operand->value, *QXqo_Content::OneMinus(), result->type);
  content.OutStack(this);
  return result;
}

ValuePtr QXqo_Expression_SelfOp::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr variable = content.Get(value_name, slotHint);
  // The expression's value is the one before the step.
  ValuePtr before = MakeValue(variable->type, variable->value);
  // An int result already has the variable's type, so it is stored without ConvertForStore. With 5
  // in the variable and '+' as mathop, the variable becomes 6 and the expression yields 5.
  if (int32_t r;
      IntOperands(*variable, *QXqo_Content::One()) && IntArithmetic(mathop, variable->value.AsInt32(), 1, r)) {
    variable->value = core::Value(r);
    content.OutStack(this);
    return before;
  }
  TypeHandle stepType = nullptr;
  // The step's type can be wider than the variable's: a short plus an int is an int, which must be
  // converted back before it is stored.
  core::Value stepped = content.environment()
                            ->GetType(variable->type)
                            ->Math2Value(content, mathop, variable->value, *QXqo_Content::One(), stepType);
  // The slot Get returned is the variable itself: store into it without a second lookup.
  variable->value = ConvertForStore(content, stepped, stepType, variable->type);
  content.OutStack(this);
  return before;
}

ValuePtr QXqo_Expression_SelfOpWithValue::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  // The target is evaluated once, before the value, and its record serves both as left operand and
  // as the place to store.
  ValuePtr target = Operand(content, Child(0), *this);
  ValuePtr value = Operand(content, Child(1), *this);
  core::Value converted;
  if (int32_t r;
      IntOperands(*target, *value) && IntArithmetic(mathop, target->value.AsInt32(), value->value.AsInt32(), r)) {
    converted = core::Value(r);
  } else {
    TypeHandle resultType = nullptr;
    core::Value result =
        content.environment()->GetType(target->type)->Math2Value(content, mathop, target->value, *value, resultType);
    converted = ConvertForStore(content, result, resultType, target->type);
  }
  target->value = converted;
  NoteStored(*target);
  // Child(0) cannot be null here, since Operand would have failed. The node that produced the
  // target gets the converted value too, so that it can write it back to where it read it.
  Child(0)->StoreBack(content, *this, converted);
  content.OutStack(this);
  // An assignment yields no value, so using one as an operand ends in Operand's null-reference
  // error.
  return nullptr;
}

ValuePtr QXqo_Expression_SetValue::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  ValuePtr value = Operand(content, Child(0), *this);
  StoreByName(content, value_name, *value, slotHint);
  content.OutStack(this);
  return nullptr;
}

// Looks the name up only to learn the type to convert to: locals first, then the members of the
// calling class. The store itself is left to Content::Set.
void StoreByName(QXqo_Content& content, const std::string& value_name, const ScriptValue& value,
                 QXqo_Content::SlotHint& slotHint) {
  TypeHandle target = nullptr;
  bool found = false;
  if (ValuePtr local = content.FindLocal(value_name, slotHint)) {
    target = local->type;
    found = true;
  } else if (content.CallType) {
    if (const SType::Member* member = content.CallType->FindMember(value_name)) {
      ValuePtr slot;
      if (member->bStatic) {
        auto it = content.CallType->staticMemberInstance.find(value_name);
        if (it != content.CallType->staticMemberInstance.end()) slot = it->second;
      } else if (content.CallThis) {
        // An instance member needs a current object; without one the slot stays empty and the
        // value goes to Set unconverted.
        if (ValuePtr* own = content.CallThis->FindMember(value_name)) slot = *own;
      }
      if (slot) {
        target = slot->type;
        found = true;
      }
    }
  }
  core::Value payload = value.value;
  // Conversion comes before Set, so a value that does not fit raises its error while the variable
  // still holds its old value.
  if (found && target != handles::Var() && target != value.type)
    payload = ConvertForVariable(content, payload, value.type, target);
  content.Set(value_name, std::move(payload), value.type, slotHint);
}

}  // namespace script
