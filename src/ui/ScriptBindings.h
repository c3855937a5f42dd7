// The script side of the class bindings: each visible registered class becomes one host type, built from its
// typed members once per process and filed into every environment in one loop.
#pragma once

#include <string_view>

#include "engine/ClassRegistry.h"
#include "script/NativeType.h"

namespace script {
class QXqo_Environment;
}

namespace ui::host {

// Whether scripts see a registered class as a type: not when it is hidden, nor when it is a native panel class
// whose members are all reached by name only (a type with nothing to call; its members still answer by name).
bool IsScriptType(const engine::NativeClass& source);
// The host type of a registered class, built on first use (and again when its binding changed); null when the
// class is unknown or no script type.
const script::NativeType* BoundType(std::string_view className);
// The delegate type of a declared callback by its keyword ("UIInput.SubmitCallback"); null when undeclared.
const script::NativeType* BoundCallback(std::string_view keyword);
// The script type a binding's parameter or result maps to; setters take objects, vectors and containers as any
// value (a store passes only "object" for them) and check them themselves.
const script::NativeType* ScriptTypeOf(const engine::BoundType& type, bool forSetter = false);
// The script name of a bound member: "get_x"/"set_x" for a property, ".ctor" for a constructor.
std::string ScriptMemberName(const engine::BoundMember& member);

// Files every visible class under its name and aliases, and every declared callback type, into `env`.
void RegisterBoundHostTypes(script::QXqo_Environment& env);

}  // namespace ui::host
