// Global functions: argument conversion through the value's own type, defaults, and trace.
#include "script/Functions.h"

#include "script/Content.h"
#include "script/Environment.h"
#include "script/ScriptError.h"

namespace script {

RegHelper_Function::RegHelper_Function(NativeMethod method, std::string keyword)
    : method_(std::move(method)), keyword_(keyword.empty() ? method_.name : std::move(keyword)) {}

ValuePtr RegHelper_Function::Call(QXqo_Content& content, const std::vector<ValuePtr>& params) {
  std::vector<core::Value> arguments;
  arguments.reserve(method_.parameters.size());
  for (size_t i = 0; i < method_.parameters.size(); ++i) {
    const NativeMethod::Parameter& parameter = method_.parameters[i];
    if (i < params.size()) {
      const ScriptValue& passed = *params[i];
      if (passed.type && passed.type->type() == parameter.type) {
        arguments.push_back(passed.value);
      } else {
        IQXqo_Type* type = content.environment()->GetType(passed.type);
        arguments.push_back(type->ConvertTo(content, passed.value, QXType::Of(parameter.type)));
      }
    } else if (parameter.optional) {
      arguments.push_back(parameter.defaultValue);
    } else {
      FailArgument(keyword_ + ": missing argument " + std::to_string(i + 1));
    }
  }
  core::Value result = method_.invoke(arguments);
  return MakeValue(method_.returnType ? QXType::Of(method_.returnType) : handles::Void(),
                   method_.returnType ? std::move(result) : core::Value());
}

const std::string& FunctionTrace::keyword() const {
  static const std::string name = "trace";
  return name;
}

ValuePtr FunctionTrace::Call(QXqo_Content& content, const std::vector<ValuePtr>& params) {
  std::string text = "trace:";
  for (size_t i = 0; i < params.size(); ++i) {
    if (i) text += ",";
    const ScriptValue* value = params[i].get();
    text += !value || value->value.IsNull() ? std::string("null") : PayloadText(value->value, value->type);
  }
  content.environment()->logger().Log(text);
  return QXqo_Content::Void();
}

}  // namespace script
