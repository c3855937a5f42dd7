// Calls by plain name, construction, indexers and type tests.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "script/OperatorNodes.h"

namespace script {

// A function of the running class, else a variable holding a callable, else a global function.
class QXqo_Expression_Function : public QXqo_Expression_WithChildren {
 public:
  explicit QXqo_Expression_Function(std::string name) : funcname(std::move(name)) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override {
    return "Call|" + funcname + "(params[" + std::to_string(children.size()) + ")";
  }
  std::string funcname;
};

class QXqo_Expression_FunctionNew : public QXqo_Expression_WithChildren {
 public:
  explicit QXqo_Expression_FunctionNew(IQXqo_Type* t) : type(t) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override {
    return "new|" + (type ? type->keyword() : std::string()) + "(params[" + std::to_string(children.size()) + ")";
  }
  IQXqo_Type* type;
};

// new T[n], new T[] { a, b }, new T[n] { a, b }: child 0 the length or empty, then the elements.
class QXqo_Expression_FunctionNewArray : public QXqo_Expression_WithChildren {
 public:
  explicit QXqo_Expression_FunctionNewArray(IQXqo_Type* t) : type(t) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override {
    return "new|" + (type ? type->keyword() : std::string()) + "(params[" + std::to_string(children.size()) + ")";
  }
  IQXqo_Type* type;
};

struct LambdaBodies;
class DeleLambda;

// (a, int b) => body: child 0 a block holding the parameters, child 1 the body.
class QXqo_Expression_Lambda : public QXqo_Expression_WithChildren {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "()=>{}|"; }
  // The lambda the node makes in `content` (what ComputeValue holds in its record).
  core::Ref<DeleLambda> Make(QXqo_Content& content);
  // Every name the parameters and body use as a variable or call by, found once.
  const std::vector<std::string>& CapturedNames();

 private:
  std::once_flag namesOnce_;
  std::atomic<bool> namesReady_{false};  // read before the once flag: a node makes its lambdas again and again
  std::vector<std::string> names_;
  std::shared_ptr<LambdaBodies> bodies_;  // made with the names, shared by every lambda the node makes
};

// `out v`, `ref v`, `out int v`, `out var v` as a call argument: the variable's place (defined first for the
// typed forms), handed to the callee as a ScriptOut.
class QXqo_Expression_OutArgument : public IQXqo_Expression {
 public:
  QXqo_Expression_OutArgument(std::string name, TypeHandle define) : value_name(std::move(name)), define_type(define) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "out|" + value_name; }
  std::string value_name;
  TypeHandle define_type;  // null: an existing variable
};

class QXqo_Expression_IndexFind : public QXqo_Expression_WithChildren {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "IndexFind[]|"; }
  // `a[i] += v` stores through the indexer, not only into the record the read returned.
  bool StoreBack(QXqo_Content& content, const IQXqo_Expression& assignment, const core::Value& value) override;
};

class QXqo_Expression_IndexSetValue : public QXqo_Expression_WithChildren {
 public:
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "IndexSet[]=|"; }
};

class QXqo_Expression_TypeCheck : public QXqo_Expression_WithChildren {
 public:
  explicit QXqo_Expression_TypeCheck(TypeHandle target) : targettype(target) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "convert<" + (targettype ? targettype->Name() : "") + ">"; }
  TypeHandle targettype;
};

class QXqo_Expression_TypeConvert : public QXqo_Expression_WithChildren {
 public:
  // `cast`: an explicit cast `(T)x`, which fails where the value does not convert; else `x as T`.
  explicit QXqo_Expression_TypeConvert(TypeHandle target, bool cast = false) : targettype(target), bCast(cast) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "convert<" + (targettype ? targettype->Name() : "") + ">"; }
  TypeHandle targettype;
  bool bCast;
};

}  // namespace script
