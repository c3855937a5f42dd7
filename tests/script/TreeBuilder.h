// Helpers that build expression trees by hand, as the compiler will, for the interpreter tests.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "script/Content.h"
#include "script/Environment.h"
#include "script/Nodes.h"
#include "script/OperatorNodes.h"
#include "script/ScriptError.h"
#include "script/StandardTypes.h"
#include "script/ValueNodes.h"

namespace script::test {

// Num goes through here because the value node takes a TypeHandle, not the native type itself.
inline TypeHandle H(const NativeType* type) {
  return QXType::Of(type);
}

// Appends the children in list order, which is how a node tells its operands apart, so each helper
// below must list them in the order its node type reads them. A null child is kept and holds its
// position. Returning the concrete node type lets If and Try go on appending before the result
// becomes an ExprPtr.
template <typename T>
std::shared_ptr<T> With(std::shared_ptr<T> node, std::initializer_list<ExprPtr> children) {
  // Elements of an initializer_list are const, so the pointers are copied into the node even where
  // a caller moved them into the list.
  for (const ExprPtr& child : children) node->children.push_back(child);
  return node;
}

inline ExprPtr Int(int32_t v) {
  return MakeIntConstant(v);
}
inline ExprPtr Long(int64_t v) {
  return MakeLongConstant(v);
}
inline ExprPtr Dbl(double v) {
  return MakeDoubleConstant(v);
}
inline ExprPtr Flt(float v) {
  return MakeFloatConstant(v);
}
inline ExprPtr Str(std::string v) {
  return MakeStringConstant(std::move(v));
}
inline ExprPtr Bool(bool v) {
  return MakeBoolConstant(v);
}
inline ExprPtr Null() {
  return std::make_shared<QXqo_Value_Null>();
}
// A constant of any number type.
inline ExprPtr Num(const NativeType* type, core::Value v) {
  return std::make_shared<QXqo_Value_Value>(H(type), std::move(v));
}
inline ExprPtr Get(std::string name) {
  return std::make_shared<QXqo_Expression_GetValue>(std::move(name));
}
inline ExprPtr Op(char op, ExprPtr a, ExprPtr b) {
  return With(std::make_shared<QXqo_Expression_Math2Value>(op), {std::move(a), std::move(b)});
}
inline ExprPtr Cmp(logictoken op, ExprPtr a, ExprPtr b) {
  return With(std::make_shared<QXqo_Expression_Math2ValueLogic>(op), {std::move(a), std::move(b)});
}
inline ExprPtr AndOr(char op, ExprPtr a, ExprPtr b) {
  return With(std::make_shared<QXqo_Expression_Math2ValueAndOr>(op), {std::move(a), std::move(b)});
}
// Without an initial value the node has no children at all, rather than one null child.
inline ExprPtr Define(std::string name, TypeHandle type, ExprPtr initial = nullptr) {
  auto node = std::make_shared<QXqo_Expression_Define>(std::move(name), type);
  if (initial) node->children.push_back(std::move(initial));
  return node;
}
inline ExprPtr Set(std::string name, ExprPtr value) {
  return With(std::make_shared<QXqo_Expression_SetValue>(std::move(name)), {std::move(value)});
}
inline ExprPtr Block(std::initializer_list<ExprPtr> statements) {
  return With(std::make_shared<QXqo_Expression_Block>(), statements);
}
// Builds two children, or three with an else branch. hasElse is for an else that is present but
// empty: If(c, t) gives two children, while If(c, t, nullptr, true) gives three, the last of them
// null.
inline ExprPtr If(ExprPtr c, ExprPtr then, ExprPtr otherwise = nullptr, bool hasElse = false) {
  auto node = With(std::make_shared<QXqo_Expression_LoopIf>(), {std::move(c), std::move(then)});
  if (otherwise || hasElse) node->children.push_back(std::move(otherwise));
  return node;
}
inline ExprPtr While(ExprPtr c, ExprPtr body) {
  return With(std::make_shared<QXqo_Expression_LoopWhile>(), {std::move(c), std::move(body)});
}
// The body comes first and the condition second, the reverse of While.
inline ExprPtr DoWhile(ExprPtr body, ExprPtr c) {
  return With(std::make_shared<QXqo_Expression_LoopDowhile>(), {std::move(body), std::move(c)});
}
// Always four children. A part left out is passed as null and still takes its place, so the body
// stays at index 3.
inline ExprPtr For(ExprPtr init, ExprPtr c, ExprPtr step, ExprPtr body) {
  return With(std::make_shared<QXqo_Expression_LoopFor>(),
              {std::move(init), std::move(c), std::move(step), std::move(body)});
}
inline ExprPtr ForEach(ExprPtr define, ExprPtr collection, ExprPtr body) {
  return With(std::make_shared<QXqo_Expression_LoopForEach>(),
              {std::move(define), std::move(collection), std::move(body)});
}
inline ExprPtr Break() {
  return std::make_shared<QXqo_Expression_LoopBreak>();
}
inline ExprPtr Continue() {
  return std::make_shared<QXqo_Expression_LoopContinue>();
}
// A bare return is a node without children, so it differs from Return(Null()), which has one child
// that yields null.
inline ExprPtr Return(ExprPtr v = nullptr) {
  auto node = std::make_shared<QXqo_Expression_LoopReturn>();
  if (v) node->children.push_back(std::move(v));
  return node;
}
inline ExprPtr Throw(ExprPtr v) {
  return With(std::make_shared<QXqo_Expression_Throw>(), {std::move(v)});
}
// The clauses are laid out flat behind the body: child 0 is the body, then each clause adds its
// definition and its handler. Two clauses make five children, with definitions at 1 and 3 and
// handlers at 2 and 4.
inline ExprPtr Try(ExprPtr body, std::initializer_list<std::pair<ExprPtr, ExprPtr>> clauses) {
  auto node = With(std::make_shared<QXqo_Expression_LoopTry>(), {std::move(body)});
  for (const auto& [define, handler] : clauses) {
    node->children.push_back(define);
    node->children.push_back(handler);
  }
  return node;
}
inline ExprPtr Cond(ExprPtr c, ExprPtr a, ExprPtr b) {
  return With(std::make_shared<QXqo_Expression_Math3Value>(), {std::move(c), std::move(a), std::move(b)});
}
inline ExprPtr Not(ExprPtr a) {
  return With(std::make_shared<QXqo_Expression_NegativeLogic>(), {std::move(a)});
}
inline ExprPtr Neg(ExprPtr a) {
  return With(std::make_shared<QXqo_Expression_NegativeValue>(), {std::move(a)});
}
// The variable is given by name and the node has no children, unlike Compound, whose target is an
// expression and becomes child 0.
inline ExprPtr Inc(std::string name, char op = '+') {
  return std::make_shared<QXqo_Expression_SelfOp>(std::move(name), op);
}
inline ExprPtr Compound(char op, ExprPtr target, ExprPtr value) {
  return With(std::make_shared<QXqo_Expression_SelfOpWithValue>(op), {std::move(target), std::move(value)});
}

// A node that runs a callback: counts evaluations, raises errors, calls global functions.
class Probe : public IQXqo_Expression {
 public:
  explicit Probe(std::function<ValuePtr(QXqo_Content&)> body) : body_(std::move(body)) {}
  // The node enters itself on the content's stack around the callback. When the callback throws,
  // OutStack is not reached and the entry stays behind, which is what Fixture::Run clears up.
  ValuePtr ComputeValue(QXqo_Content& content) override {
    content.InStack(this);
    ValuePtr result = body_(content);
    content.OutStack(this);
    return result;
  }
  std::string ToString() const override { return "Probe|"; }

 private:
  std::function<ValuePtr(QXqo_Content&)> body_;
};

// Arguments are evaluated from left to right on each run and before the function is looked up, so
// a failing argument raises its own error first. The lambda holds copies of the name and the
// argument pointers, which keeps the subtrees alive as long as the node.
inline ExprPtr Call(std::string name, std::vector<ExprPtr> arguments) {
  return std::make_shared<Probe>([name, arguments](QXqo_Content& content) {
    std::vector<ValuePtr> values;
    for (const ExprPtr& argument : arguments) values.push_back(argument->ComputeValue(content));
    // The lookup happens when the tree runs, so a function may be registered after the tree is
    // built, but it must be there by now because the result is used directly.
    return content.environment()->GetFunction(name)->Call(content, values);
  });
}

// The lambda names its return type because its body only throws; the deduced type would be void,
// which does not fit Probe's callback.
inline ExprPtr Raise(ErrorKind kind, std::string message = "boom") {
  return std::make_shared<Probe>([kind, message](QXqo_Content&) -> ValuePtr { throw ScriptError(kind, message); });
}

// Logger that keeps what it was given.
class RecordingLogger : public IQXqo_Logger {
 public:
  // The prefix keeps the level next to the text in one list, so a test can check the order across
  // levels or match a whole line such as "I:trace:42".
  void Log(std::string_view text) override { lines.push_back("I:" + std::string(text)); }
  void Log_Warn(std::string_view text) override { lines.push_back("W:" + std::string(text)); }
  void Log_Error(std::string_view text) override { lines.push_back("E:" + std::string(text)); }
  std::vector<std::string> lines;
};

// The order of the members matters: the environment is built from the logger and the content from
// the environment, and destruction runs the other way round, so the fixture drops its content
// first.
struct Fixture {
  std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
  QXqo_Environment environment{logger};
  std::shared_ptr<QXqo_Content> content = environment.CreateContent();
  Fixture() { RegisterExceptionTypes(environment); }

  // A failure leaves the failing path on the stack: cleared before the error goes on, so a later run's node
  // that happens to reuse a freed node's address is not taken for a node pushed twice.
  ValuePtr Run(const ExprPtr& tree) {
    try {
      return tree->ComputeValue(*content);
    } catch (const ScriptError&) {
      content->Restore(content->Record(), nullptr);
      // Rethrows the same exception object, so the caller still sees its kind and message.
      throw;
    }
  }
  // The payload of a run, or the error's message prefixed with "!".
  std::string Text(const ExprPtr& tree) {
    try {
      ValuePtr v = Run(tree);
      // Stands for a run that returned no value pointer; a value that holds null goes through
      // ToString instead.
      if (!v) return "<none>";
      return v->ToString();
    } catch (const ScriptError& e) {
      // A failure leaves the failing path on the stack; the next run starts clean, as a host's next run would.
      content->Restore(content->Record(), nullptr);
      return "!" + e.message();
    }
  }
};

}  // namespace script::test
