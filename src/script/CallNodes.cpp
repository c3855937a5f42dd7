// Call by plain name. Arguments are evaluated left to right and passed unconverted; the callee converts.
#include "script/CallNodes.h"

#include "script/Content.h"
#include "script/Environment.h"
#include "script/ScriptError.h"

namespace script {

ValuePtr QXqo_Expression_Function::ComputeValue(QXqo_Content& content) {
  content.InStack(this);
  std::vector<ValuePtr> arguments;
  arguments.reserve(children.size());
  for (const ExprPtr& child : children) {
    ValuePtr value = child ? child->ComputeValue(content) : nullptr;
    arguments.push_back(value ? value : MakeValue(nullptr, core::Value()));
  }
  ValuePtr result;
  ValuePtr variable = content.FindLocal(funcname);
  if (variable && variable->value.IsCallable()) {
    std::vector<core::Value> raw;
    raw.reserve(arguments.size());
    for (const ValuePtr& argument : arguments) raw.push_back(argument->value);
    core::Value returned = variable->value.AsCallable()(raw);
    result = MakeValue(QXType::Of(types::RuntimeTypeOf(returned)), std::move(returned));
  } else {
    result = content.environment()->GetFunction(funcname)->Call(content, arguments);
  }
  content.OutStack(this);
  return result;
}

}  // namespace script
