// Building blocks of the host type tables: a native descriptor made once per process, its members written as
// short typed lambdas, and the list of (descriptor, keyword) pairs a table files into each environment.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/Types.h"
#include "script/NativeType.h"
#include "script/ScriptError.h"

namespace script {
class QXqo_Environment;
}

namespace ui::host {

using Args = std::span<const core::Value>;
using P = script::NativeMethod::Parameter;
using script::NativeType;

// Keyword and descriptor pairs in registration order; a later pair under the same keyword or type wins.
using Registrations = std::vector<std::pair<const NativeType*, std::string>>;
void RegisterAll(script::QXqo_Environment& env, const Registrations& registrations);

// A class descriptor of the "Qo" namespace (the toolkit's and engine's types as well as our own).
NativeType& NewClass(std::string name, const NativeType* base = script::types::Object(),
                     NativeType::Kind kind = NativeType::Kind::Class);
// A callback type: no result, no argument or one.
NativeType& NewCallback(std::string name, std::string nameSpace, const NativeType* argument);
// The callback types the interpreter's standard registration made ("QoScirptBehaviour.OnEvenInt" and so on).
const NativeType* StandardCallback(const std::string& keyword);

void Add(NativeType& type, std::string name, bool isStatic, const NativeType* returns, std::vector<P> parameters,
         std::function<core::Value(Args)> invoke);

// The receiver of an instance member; a destroyed or missing object fails as a call on no object.
template <typename T>
T& Self(const core::Value& value) {
  T* object = value.ObjectAs<T>();
  if (!object) script::FailNull("the object is gone");
  return *object;
}

// Scene objects and components cross as weak references (a destroyed one reads as null); other objects strong.
inline core::Value Weak(core::Object* object) {
  return object ? core::Value::Weak(object) : core::Value();
}
inline core::Value Strong(core::Object* object) {
  return object ? core::Value::Strong(core::Ref<core::Object>(object)) : core::Value();
}

float F(const core::Value& v);
int32_t I(const core::Value& v);
std::string S(const core::Value& v);
bool B(const core::Value& v);

// Vectors, rectangles (x, y, width, height) and colours are lists of numbers in scripts.
engine::Vector3 ToVector(const core::Value& v);
core::Value FromVector(engine::Vector3 v);
engine::render::Color ToColor(const core::Value& v);
core::Value FromColor(const engine::render::Color& c);

// A static method; `f` takes the arguments.
inline void Static(NativeType& type, const std::string& name, const NativeType* result, std::vector<P> parameters,
                   std::function<core::Value(Args)> f) {
  Add(type, name, true, result, std::move(parameters), std::move(f));
}

// GetComponent<T>() and its kin on the scene object's host type: generic members only scripts have.
void AddSceneGenerics(NativeType& gameObjectType);

// Descriptors shared between tables (made on first use).
const NativeType* Vector2Type();
const NativeType* Vector3Type();
const NativeType* RectType();
const NativeType* ColorType();

// The tables of the folders below the panel layer, each filed by ForTestScript under its folder name.
void RegisterCoreHostTypes(script::QXqo_Environment& env);
void RegisterEngineHostTypes(script::QXqo_Environment& env);
// Arrays, lists and maps of the registered types; filed after every other table.
void RegisterContainerHostTypes(script::QXqo_Environment& env);

}  // namespace ui::host
