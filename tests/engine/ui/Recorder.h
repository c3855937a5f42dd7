// A test component that records member calls by name and takes template fields.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Template.h"

namespace engine::ui::testing {

// Stands in for a scriptable component: it accepts any member call, logs it and reports success
// with a default result, so tests can check afterwards what was invoked and how often.
class Recorder final : public Component, public TemplateFieldReceiver {
  QO_COMPONENT(Recorder)

 public:
  std::vector<std::string> calls;
  std::vector<core::Value> arguments;
  core::Value sprites;
  std::string className;

  bool InvokeMember(std::string_view name, std::span<const core::Value> args, core::Value& result) override {
    calls.emplace_back(name);
    // Only the first argument is kept. A call without arguments stores a default value, so
    // arguments[i] always belongs to calls[i].
    arguments.push_back(args.empty() ? core::Value() : args[0]);
    result = core::Value();
    return true;
  }
  size_t Count(std::string_view name) const {
    size_t n = 0;
    for (const std::string& call : calls) n += call == name;
    return n;
  }
  core::Status SetTemplateField(std::string_view field, const core::Value& value, TemplateContext&) override {
    if (field == "sprites" && value.IsList()) {
      sprites = value;
      return {};
    }
    if (field == "className" && value.IsString()) {
      className = value.AsString();
      return {};
    }
    // A known field holding the wrong type of value also ends here.
    return core::Fail("unknown field");
  }
};

}  // namespace engine::ui::testing
