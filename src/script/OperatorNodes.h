// Operator nodes: arithmetic, && and ||, comparisons, ?:, ! and unary -, x++/x--, compound and plain assignment.
#pragma once

#include <atomic>
#include <string>

#include "script/Nodes.h"

namespace script {

class QXqo_Expression_Math2Value : public QXqo_Expression_WithChildren {
 public:
  explicit QXqo_Expression_Math2Value(char op) : mathop(op) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return std::string("Math2Value|a") + mathop + "b"; }
  char mathop;
};

class QXqo_Expression_Math2ValueAndOr : public QXqo_Expression_WithChildren {
 public:
  explicit QXqo_Expression_Math2ValueAndOr(char op) : mathop(op) {}  // '&' or '|'
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return std::string("Math2ValueAndOr|a") + mathop + "b"; }
  char mathop;
};

class QXqo_Expression_Math2ValueLogic : public QXqo_Expression_WithChildren {
 public:
  explicit QXqo_Expression_Math2ValueLogic(logictoken op) : mathop(op) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "Math2ValueLogic|a" + std::string(LogicTokenName(mathop)) + "b"; }
  logictoken mathop;
};

class QXqo_Expression_Math3Value : public QXqo_Expression_WithChildren {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "Math3Value|a?b:c"; }
};

class QXqo_Expression_NegativeLogic : public QXqo_Expression_WithChildren {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "(!)|"; }
};

class QXqo_Expression_NegativeValue : public QXqo_Expression_WithChildren {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "(-)|"; }
};

// `x++` / `x--`: yields the value before the step.
class QXqo_Expression_SelfOp : public IQXqo_Expression {
 public:
  QXqo_Expression_SelfOp(std::string name, char op) : value_name(std::move(name)), mathop(op) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "MathSelfOp|" + value_name + mathop; }
  std::string value_name;
  std::atomic<uint32_t> slotHint{UINT32_MAX};  // the context's SlotHint, no guess yet
  char mathop;
};

class QXqo_Expression_SelfOpWithValue : public QXqo_Expression_WithChildren {
 public:
  explicit QXqo_Expression_SelfOpWithValue(char op) : mathop(op) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return std::string("MathSelfOp|") + mathop; }
  char mathop;
};

class QXqo_Expression_SetValue : public QXqo_Expression_WithChildren {
 public:
  explicit QXqo_Expression_SetValue(std::string name) : value_name(std::move(name)) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "SetValue|" + value_name + "="; }
  std::string value_name;
  std::atomic<uint32_t> slotHint{UINT32_MAX};  // the context's SlotHint, no guess yet
};

// int op int done here, exactly as the int type's own rule does it (64-bit exact, range-checked): false when
// the operands are not both int payloads or the result does not fit, and the general route then decides.
inline bool IntOperands(const ScriptValue& left, const ScriptValue& right) {
  TypeHandle intType = handles::Int();
  return left.type == intType && right.type == intType && left.value.kind() == core::Value::Kind::Int32 &&
         right.value.kind() == core::Value::Kind::Int32;
}

[[gnu::always_inline]] inline bool IntArithmetic(char code, int32_t left, int32_t right, int32_t& out) {
  if (code == '+') [[likely]]  // the most common one, without the switch
    return !__builtin_add_overflow(left, right, &out);
  int64_t a = left, b = right, r = 0;
  switch (code) {
    case '+':
      r = a + b;
      break;
    case '-':
      r = a - b;
      break;
    case '*':
      r = a * b;
      break;
    case '/':
      if (b == 0) return false;
      r = a / b;
      break;
    case '%':
      if (b == 0) return false;
      r = a % b;
      break;
    default:
      return false;
  }
  if (r < INT32_MIN || r > INT32_MAX) return false;
  out = static_cast<int32_t>(r);
  return true;
}

[[gnu::always_inline]] inline bool IntCompare(logictoken code, int32_t a, int32_t b) {
  // The most common ones (a loop's test, a sort's, a remainder's), without the switch.
  if (code == logictoken::less) [[likely]]
    return a < b;
  if (code == logictoken::more) return a > b;
  if (code == logictoken::equal) return a == b;
  switch (code) {
    case logictoken::less:
      return a < b;
    case logictoken::less_equal:
      return a <= b;
    case logictoken::more:
      return a > b;
    case logictoken::more_equal:
      return a >= b;
    case logictoken::equal:
      return a == b;
    case logictoken::not_equal:
      return a != b;
  }
  return false;
}

// The comparison rule after the int case: bools compare for (in)equality only, typed operands by the left
// type's contract, untyped ones by identity for == and != (null for the others).
core::Value CompareRecords(QXqo_Content& content, logictoken code, const ScriptValue& left, const ScriptValue& right);

// A step result converted back to the type of the place it is stored in, by the result type's contract; a value
// that does not fit is an error instead of a silently wrong or lost store.
core::Value ConvertForStore(QXqo_Content& content, const core::Value& result, TypeHandle resultType,
                            TypeHandle targetType);

// A value converted for a typed variable or member (a definition, an assignment, an explicit cast): a place
// refuses a value that does not convert to its type (text for a number, a number out of its range, an object of
// another class) instead of silently holding null. A script object converts by its own class.
core::Value ConvertForVariable(QXqo_Content& content, const core::Value& value, TypeHandle valueType,
                               TypeHandle targetType);
// A store to a name as the assignment `name = value` makes it: into the variable, else the running class's member
// or static, converted to the place's type (never for `var`); a name that is nothing fails.
void StoreByName(QXqo_Content& content, const std::string& name, const ScriptValue& value,
                 std::atomic<uint32_t>& slotHint);

// The value as the target type, or null when it does not convert (never failing): what `as` gives and `is` tests.
core::Value TryConvert(QXqo_Content& content, const core::Value& value, TypeHandle valueType, TypeHandle targetType);

}  // namespace script
