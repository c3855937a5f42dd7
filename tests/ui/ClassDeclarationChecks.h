// The check that every registered class has one declaration: scripts see the type built from its binding (or no
// type, for a class that is none), with the base its native class names, and no member name is both typed and
// untyped (the two paths could answer differently).
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ClassRegistry.h"
#include "script/Environment.h"
#include "script/RegHelperType.h"
#include "ui/ScriptBindings.h"

namespace ui::test {

inline const script::NativeType* EnvType(script::QXqo_Environment& env, const std::string& keyword) {
  auto* described = dynamic_cast<script::RegHelper_Type*>(env.GetTypeByKeywordQuiet(keyword));
  return described ? described->nativeType() : nullptr;
}

// Checks every class of the registry against `env`; returns the names of the script types it checked.
inline std::set<std::string> ExpectOneDeclarationPerClass(script::QXqo_Environment& env) {
  std::set<std::string> checked;
  for (const auto& [name, source] : engine::ClassRegistry::Instance().classes()) {
    SCOPED_TRACE(name);
    if (!source->scriptVisible()) continue;  // hidden: scripts may know the name only
    const script::NativeType* scripts = EnvType(env, name);
    if (!host::IsScriptType(*source)) {
      EXPECT_EQ(scripts, nullptr) << "no script type, but scripts see one";
      continue;
    }
    if (!scripts) {
      ADD_FAILURE() << "reached by name but not by scripts";
      continue;
    }
    EXPECT_EQ(scripts, host::BoundType(name)) << "described twice (its binding and another table)";
    checked.insert(name);
    // The base scripts see is the registry's, on every path.
    if (name == "Component") continue;
    const std::string expectedBase = source->isEnum() || (source->baseName().empty() && !source->isComponent())
                                         ? "Object"
                                         : (source->baseName().empty() ? "Component" : source->baseName());
    if (!scripts->base()) {
      ADD_FAILURE() << "no base";
      continue;
    }
    EXPECT_EQ(scripts->base()->Name(), expectedBase);
    std::set<std::string> bound;
    for (const engine::BoundMember& member : source->boundMembers()) bound.insert(member.name);
    for (const std::string& untyped : source->untypedMembers())
      EXPECT_EQ(bound.count(untyped), 0u) << untyped << " is declared typed and untyped";
  }
  return checked;
}

}  // namespace ui::test
