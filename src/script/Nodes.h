// Expression nodes for blocks, variables and control flow; `breakBlock` carries continue, break and return.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "script/Interfaces.h"

namespace script {

// A node with a child list (the class fixes the order of its children).
class QXqo_Expression_WithChildren : public IQXqo_Expression {
 public:
  std::vector<ExprPtr>* listParam() override { return &children; }
  std::vector<ExprPtr> children;

 protected:
  IQXqo_Expression* Child(size_t i) const { return i < children.size() ? children[i].get() : nullptr; }
};

// Sets the four extents of a node; returns it for chaining.
template <typename T>
std::shared_ptr<T> WithExtent(std::shared_ptr<T> node, int32_t tokenBegin, int32_t tokenEnd, int32_t lineBegin,
                              int32_t lineEnd) {
  node->tokenBegin = tokenBegin;
  node->tokenEnd = tokenEnd;
  node->lineBegin = lineBegin;
  node->lineEnd = lineEnd;
  return node;
}

// Control-flow codes of ScriptValue::breakBlock.
inline constexpr int32_t kBreakContinue = 1;
inline constexpr int32_t kBreakBreak = 2;
inline constexpr int32_t kBreakReturn = 10;

class QXqo_Expression_Block : public QXqo_Expression_WithChildren {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "Block|"; }
  bool IsBlock() const override { return true; }
};

class QXqo_Expression_Define : public QXqo_Expression_WithChildren {
 public:
  QXqo_Expression_Define(std::string name, TypeHandle type) : value_name(std::move(name)), value_type(type) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override;

  std::string value_name;
  // Fixed at the first evaluation with a typed value when declared `var`: the only state a node changes.
  TypeHandle value_type;
};

class QXqo_Expression_GetValue : public IQXqo_Expression {
 public:
  explicit QXqo_Expression_GetValue(std::string name) : value_name(std::move(name)) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "GetValue|" + value_name; }
  std::string value_name;
  std::atomic<uint32_t> slotHint{UINT32_MAX};  // the context's SlotHint, no guess yet
};

class QXqo_Expression_LoopIf : public QXqo_Expression_WithChildren {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "If|"; }
};

class QXqo_Expression_LoopWhile : public QXqo_Expression_WithChildren {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "While|"; }
};

class QXqo_Expression_LoopDowhile : public QXqo_Expression_WithChildren {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "Do{}While|"; }
};

class QXqo_Expression_LoopFor : public QXqo_Expression_WithChildren {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "For|"; }
};

class QXqo_Expression_LoopForEach : public QXqo_Expression_WithChildren {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "ForEach|"; }
};

class QXqo_Expression_LoopBreak : public IQXqo_Expression {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "break;"; }
};

class QXqo_Expression_LoopContinue : public IQXqo_Expression {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "continue;"; }
};

class QXqo_Expression_LoopReturn : public QXqo_Expression_WithChildren {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "return|"; }
};

// Children: the try body, then per catch clause its variable definition and its body.
class QXqo_Expression_LoopTry : public QXqo_Expression_WithChildren {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "Try|"; }
};

class QXqo_Expression_Throw : public QXqo_Expression_WithChildren {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "throw|"; }
};

// The elements foreach walks, with their handles (null: the payload's own): a list's items, a string's UTF-16
// units as chars, a map's entries as KeyValuePair<K,V> objects, in the map's order. False for a value that is not
// enumerable.
bool ForEachElements(const core::Value& collection, std::vector<std::pair<core::Value, TypeHandle>>& out);
// Whether a foreach variable declared `declared` takes the element as it is: `var`, null, or already its type.
bool ForEachElementFits(const core::Value& element, TypeHandle handle, TypeHandle declared);
// An element as a foreach variable declared `declared` holds it: converted as a store to that type converts (failing
// where it does not fit); a `var` variable takes it as it is.
core::Value ForEachElementAs(QXqo_Content& content, core::Value element, TypeHandle handle, TypeHandle declared);

// Evaluates a body or branch: a block opens its own scope, any other node gets one around it.
ValuePtr EvaluateBody(QXqo_Content& content, IQXqo_Expression* body);
// A condition's bool: no value is a null-reference error, another payload an invalid cast.
bool EvaluateCondition(QXqo_Content& content, IQXqo_Expression* condition);

}  // namespace script
