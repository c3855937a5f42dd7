// Calls by plain name: a variable holding a callable, else a global function of the environment.
#pragma once

#include <string>

#include "script/Nodes.h"

namespace script {

class QXqo_Expression_Function : public QXqo_Expression_WithChildren {
 public:
  explicit QXqo_Expression_Function(std::string name) : funcname(std::move(name)) {}
  ValuePtr ComputeValue(QXqo_Content& content) override;
  std::string ToString() const override { return "Function|" + funcname; }
  std::string funcname;
};

}  // namespace script
