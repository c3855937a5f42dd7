// A panel that content nests inside another template (a plate of the battle scene, a pop-up of the tournament
// entry) as a template of its own, for the headless panel tests.
#pragma once

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "core/Json.h"
#include "core/Value.h"
#include "fixtures/TestFiles.h"

namespace pvptest {

// The first object of the template file (under content/packages/Interface/) whose behaviour is `className`, as a
// template's text; empty when the file has none.
inline std::string NestedTemplate(std::string_view file, std::string_view className) {
  const std::string text = testfiles::ReadFile(testfiles::SourcePath("content/packages/Interface") / file);
  const core::Value whole = core::ParseJson(text).value_or(core::Value());
  std::function<const core::Value*(const core::Value&)> find = [&](const core::Value& node) -> const core::Value* {
    if (!node.IsMap()) return nullptr;
    if (const core::Value* components = node.AsMap().Get("components"); components && components->IsList())
      for (const core::Value& c : components->AsList())
        if (const core::Value* script = c.IsMap() ? c.AsMap().Get("scriptFileName") : nullptr;
            script && script->IsString() && script->AsString() == className)
          return &node;
    if (const core::Value* children = node.AsMap().Get("children"); children && children->IsList())
      for (const core::Value& child : children->AsList())
        if (const core::Value* found = find(child)) return found;
    return nullptr;
  };
  const core::Value* root = whole.IsMap() ? whole.AsMap().Get("root") : nullptr;
  const core::Value* node = root ? find(*root) : nullptr;
  if (!node) return {};
  // Object paths inside the nested object were paths from the outer root: they become paths from the new one.
  const core::Value* name = node->AsMap().Get("name");
  const std::string prefix = name && name->IsString() ? name->AsString() : std::string();
  std::function<core::Value(const core::Value&)> rebased = [&](const core::Value& v) -> core::Value {
    if (v.IsList()) {
      core::Value out = core::Value::MakeList();
      for (const core::Value& item : v.AsList()) out.AsList().push_back(rebased(item));
      return out;
    }
    if (!v.IsMap()) return v;
    core::Value out = core::Value::MakeMap();
    for (const auto& [key, member] : v.AsMap()) {
      core::Value copy = rebased(member);
      // An object path ("ref" of a reference, or a component's own path field such as an input's label).
      if (member.IsString()) {
        const std::string path = member.AsString();
        if (path == prefix && key.IsString() && key.AsString() == "ref") copy = core::Value(".");
        if (path.starts_with(prefix + "/")) copy = core::Value(path.substr(prefix.size() + 1));
      }
      out.AsMap().Set(key, std::move(copy));
    }
    return out;
  };
  core::Value wrapped = core::Value::MakeMap();
  wrapped.AsMap().Set("root", rebased(*node));
  return core::ToJson(wrapped);
}

}  // namespace pvptest
