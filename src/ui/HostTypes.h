// Building blocks of the host type tables: a native descriptor made once per process, its members written as
// short typed lambdas, and the list of (descriptor, keyword) pairs a table files into each environment.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/Value.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/Types.h"
#include "script/Interfaces.h"
#include "script/NativeType.h"
#include "script/ScriptError.h"

namespace script {
class QXqo_Environment;
}

namespace ui::host {

using Args = std::span<const core::Value>;
using P = script::NativeMethod::Parameter;
using script::NativeType;

// A second keyword for a descriptor the environment already has: every operation is the original's.
class KeywordAlias : public script::IQXqo_Type {
 public:
  KeywordAlias(script::IQXqo_Type* original, std::string keyword) : original_(original), keyword_(std::move(keyword)) {}
  const std::string& keyword() const override { return keyword_; }
  std::string _namespace() const override { return original_->_namespace(); }
  script::TypeHandle type() const override { return original_->type(); }
  core::Value DefValue() const override { return original_->DefValue(); }
  script::ExprPtr MakeValue(const core::Value& value) const override { return original_->MakeValue(value); }
  core::Value ConvertTo(script::QXqo_Content& content, const core::Value& src, script::TypeHandle target) override {
    return original_->ConvertTo(content, src, target);
  }
  core::Value Math2Value(script::QXqo_Content& content, char code, const core::Value& left,
                         const script::ScriptValue& right, script::TypeHandle& returntype) override {
    return original_->Math2Value(content, code, left, right, returntype);
  }
  bool MathLogic(script::QXqo_Content& content, script::logictoken code, const core::Value& left,
                 const script::ScriptValue& right) override {
    return original_->MathLogic(content, code, left, right);
  }
  script::IQXqo_TypeFunction* function() override { return original_->function(); }

 private:
  script::IQXqo_Type* original_;
  std::string keyword_;
};

// Keyword and descriptor pairs in registration order; a later pair under the same keyword or type wins.
using Registrations = std::vector<std::pair<const NativeType*, std::string>>;
void RegisterAll(script::QXqo_Environment& env, const Registrations& registrations);

// A class descriptor of the "Qo" namespace (the toolkit's and engine's types as well as our own).
NativeType& NewClass(std::string name, const NativeType* base = script::types::Object(),
                     NativeType::Kind kind = NativeType::Kind::Class);
// A type scripts can name (declarations, casts, tests) where this engine has no class in that role; its members,
// if any, are added by the table that makes it.
NativeType& NewStandIn(std::string keyword, const NativeType* base = script::types::Object());
// An enumeration numbered from 0 in the order of its names; each name reads as a static value of the type.
NativeType& NewEnum(std::string keyword, std::initializer_list<const char*> names);
// Files each pair whose keyword names no type yet: a class registered under that keyword keeps it.
void RegisterMissing(script::QXqo_Environment& env, const Registrations& registrations);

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
// Stand-ins for the UI toolkit's types this engine has no class for (HostTypesToolkit.cpp).
void RegisterToolkitHostTypes(script::QXqo_Environment& env);
// Stand-ins for the platform's engine, skeletal runtime and class library types (HostTypesPlatform.cpp).
void RegisterPlatformHostTypes(script::QXqo_Environment& env);
// Arrays, lists and maps of the registered types; filed after every other table.
void RegisterContainerHostTypes(script::QXqo_Environment& env);

}  // namespace ui::host
