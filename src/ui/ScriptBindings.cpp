// Host types built from the class bindings of the registry.
#include "ui/ScriptBindings.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "app/QoMain.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/http/WebRequest.h"
#include "engine/ui/Template.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "net/DynObject.h"
#include "net/NetClasses.h"
#include "script/Environment.h"
#include "script/RegHelperType.h"
#include "script/ScriptError.h"
#include "ui/HostTypes.h"
#include "ui/PanelInstance.h"

namespace ui::host {

namespace {

using engine::BoundMember;
using Kind = engine::BoundType::Kind;

// Builds script host types from the classes in the engine's registry and files them into a script
// environment. BoundType makes a class's type on demand: it resolves the base, files the type in
// the cache, then adds the visible members. AddMember gets each signature from ScriptTypeOf, which
// may call BoundType or BoundCallback again, so building is recursive and runs under one recursive
// lock. At run time a script call enters the closure made by AddMember, which splits off the
// instance, invokes the binding and turns failures into script errors. RegisterBoundHostTypes must
// register the native classes before it walks the registry.
struct Built {
  // Source and revision together tell whether the cached type still matches the registered class.
  const engine::NativeClass* source = nullptr;
  uint32_t revision = 0;
  const NativeType* type = nullptr;
};

// Recursive because resolving a base or a member type re-enters BoundType and BoundCallback on the
// same thread; a plain mutex would deadlock there.
std::recursive_mutex& Guard() {
  static std::recursive_mutex guard;
  return guard;
}
// The transparent comparator lets a string_view be looked up without building a string.
std::map<std::string, Built, std::less<>>& Cache() {
  static std::map<std::string, Built, std::less<>> cache;
  return cache;
}
// Carries no revision, unlike the class cache: a callback type, once built, is kept for good.
std::map<std::string, const NativeType*, std::less<>>& Callbacks() {
  static std::map<std::string, const NativeType*, std::less<>> callbacks;
  return callbacks;
}

std::string CallbackKeyword(const engine::CallbackType& callback) {
  return callback.owner + "." + callback.name;
}

void AddMember(NativeType& type, const engine::NativeClass& source, const BoundMember& member) {
  const bool setter = member.role == BoundMember::Role::Setter || member.role == BoundMember::Role::StaticSetter;
  std::vector<P> parameters;
  // Defaults belong to the last parameters: with three parameters and one default this is 2, so
  // parameter 2 takes defaults[0]. There must not be more defaults than parameters, or the
  // unsigned subtraction wraps.
  const size_t firstDefault = member.parameters.size() - member.defaults.size();
  for (size_t i = 0; i < member.parameters.size(); ++i) {
    // For a setter, vectors, objects and containers map to plain object, so the binding itself
    // checks the value when invoked.
    const NativeType* parameterType = ScriptTypeOf(member.parameters[i], setter);
    if (i >= firstDefault)
      parameters.push_back(P(parameterType, true, member.defaults[i - firstDefault]));
    else
      parameters.push_back(P(parameterType));
  }
  // A constructor yields the type under construction, whatever result the binding states.
  const NativeType* result = member.role == BoundMember::Role::Constructor ? &type : ScriptTypeOf(member.result);
  // The closure owns a copy of the member, so it does not depend on the registry's entry staying
  // in place.
  auto bound = std::make_shared<const BoundMember>(member);
  const bool instance = member.IsInstance();
  (void)source;
  Add(type, ScriptMemberName(member), !instance, result, std::move(parameters), [bound, instance](Args a) {
    core::Object* self = nullptr;
    Args arguments = a;
    if (instance) {
      // An instance call carries its object as the first argument. It is checked here and cut off,
      // so that the binding sees just the declared parameters.
      self = a.empty() ? nullptr : a[0].PeekObject();
      if (!self) script::FailNull("the object is gone");
      arguments = a.subspan(1);
    }
    core::Result<core::Value> result = bound->Invoke(self, arguments);
    // Has to leave by throwing, as the next line reads the result without another test.
    if (!result) script::FailArgument(result.error());
    return *result;
  });
}

// An enum derives straight from object. A component that names no base gets Component, and
// Component itself is excluded so that it does not become its own base. A named base that scripts
// cannot see gives object, not the next visible ancestor.
const NativeType* BaseOf(const engine::NativeClass& source) {
  if (source.isEnum()) return script::types::Object();
  if (!source.baseName().empty()) {
    if (const NativeType* named = BoundType(source.baseName())) return named;
  } else if (source.isComponent() && source.name() != "Component") {
    if (const NativeType* component = BoundType("Component")) return component;
  }
  return script::types::Object();
}

// The script type of an element keyword: the interpreter's own value types, the engine's or a bound class.
const NativeType* ElementType(std::string_view keyword) {
  // Built once, on first use. These keywords are matched before the registry, so a registered
  // class of the same name would not be reached here.
  static const std::map<std::string, const NativeType*, std::less<>> primitives = {
      {"int", script::types::Int()},
      {"float", script::types::Float()},
      {"bool", script::types::Bool()},
      {"string", script::types::String()},
      {"long", script::types::Long()},
      {"double", script::types::Double()},
      {"object", script::types::Object()},
      {"Vector2", Vector2Type()},
      {"Vector3", Vector3Type()},
      {"Rect", RectType()},
      {"Color", ColorType()},
  };
  if (auto it = primitives.find(keyword); it != primitives.end()) return it->second;
  return BoundType(keyword);
}

const NativeType* ContainerType(bool list, std::string_view elements) {
  std::vector<const NativeType*> arguments;
  size_t start = 0;
  // With "int,string" the pieces are taken at 0 and 4, and start then reaches 11, past the length
  // of 10. The <= keeps an empty last piece, so "int," is looked up as two names rather than
  // passing for one. Spaces are not trimmed.
  while (start <= elements.size()) {
    const size_t comma = std::min(elements.find(',', start), elements.size());
    const NativeType* element = ElementType(elements.substr(start, comma - start));
    if (!element) return nullptr;
    arguments.push_back(element);
    start = comma + 1;
  }
  // A list takes exactly one element type and a dictionary two. Null sends the caller back to
  // plain object.
  if (arguments.size() != (list ? 1u : 2u)) return nullptr;
  return NativeType::MakeGeneric(list ? script::types::List() : script::types::Dictionary(), std::move(arguments));
}

// The class registry's answer to whether an object is of a class: its own class, then its bases.
bool RegisteredClassIs(const core::Object& object, std::string_view className) {
  const engine::ClassRegistry& registry = engine::ClassRegistry::Instance();
  std::string name(object.TypeName());
  // The limit of 32 steps ends the walk if base names form a loop.
  for (int depth = 0; depth < 32 && !name.empty(); ++depth) {
    if (name == className) return true;
    const engine::NativeClass* source = registry.Find(name);
    if (!source) return false;
    // The same base rule as in BaseOf, but followed by name through the registry, so ancestors
    // hidden from scripts count as well.
    if (!source->baseName().empty())
      name = source->baseName();
    else if (source->isComponent() && source->name() != "Component")
      name = "Component";
    else
      return false;
  }
  return false;
}

}  // namespace

bool IsScriptType(const engine::NativeClass& source) {
  if (!source.scriptVisible()) return false;
  // Just direct children of the panel base class need a visible member; another visible class is a
  // type even with none.
  if (source.baseName() != kPanelBaseClass) return true;
  for (const BoundMember& member : source.boundMembers())
    if (member.scriptVisible) return true;
  return false;
}

const NativeType* BoundType(std::string_view className) {
  std::lock_guard lock(Guard());
  const engine::NativeClass* source = engine::ClassRegistry::Instance().Find(className);
  if (!source || !IsScriptType(*source)) return nullptr;
  auto& cache = Cache();
  // A hit counts while both the class pointer and its revision are unchanged. Otherwise a new type
  // is built and replaces the entry, while pointers handed out earlier still refer to the former
  // type.
  auto it = cache.find(className);
  if (it != cache.end() && it->second.source == source && it->second.revision == source->revision())
    return it->second.type;
  // The base first; a class that names itself as a base somewhere up the chain ends the walk at the root.
  cache[std::string(className)] = Built{source, source->revision(), script::types::Object()};
  const NativeType* base = BaseOf(*source);
  // Filed before its members are made, so a member taking or giving its own class names it.
  NativeType& type =
      NewClass(source->name(), base, source->isEnum() ? NativeType::Kind::Enum : NativeType::Kind::Class);
  cache[std::string(className)].type = &type;
  // Members not visible to scripts are left off the type.
  for (const BoundMember& member : source->boundMembers())
    if (member.scriptVisible) AddMember(type, *source, member);
  if (source->name() == "GameObject") AddSceneGenerics(type);
  return &type;
}

const NativeType* BoundCallback(std::string_view keyword) {
  std::lock_guard lock(Guard());
  auto& callbacks = Callbacks();
  if (auto it = callbacks.find(keyword); it != callbacks.end()) return it->second;
  for (const engine::CallbackType& callback : engine::ClassRegistry::Instance().callbacks()) {
    // The registry is scanned until the keyword matches, and the type is then cached. A keyword
    // declared by no class goes on to the standard callbacks and is not cached here, so it is
    // scanned for again next time.
    if (CallbackKeyword(callback) != keyword) continue;
    // Null stands for a callback without an argument.
    const NativeType* argument = callback.argument.kind == Kind::Void ? nullptr : ScriptTypeOf(callback.argument);
    const NativeType* type = &NewCallback(callback.name, "Qo." + callback.owner, argument);
    callbacks.emplace(std::string(keyword), type);
    return type;
  }
  return StandardCallback(std::string(keyword));
}

// Null is returned for void alone; a name that cannot be resolved falls back to a general type
// instead. A Vector3 getter gives Vector3, while the matching setter takes object. Scalars, enums
// and callbacks ignore forSetter.
const NativeType* ScriptTypeOf(const engine::BoundType& type, bool forSetter) {
  switch (type.kind) {
    case Kind::Void:
      return nullptr;
    case Kind::Bool:
      return script::types::Bool();
    case Kind::Int:
      // An enum the scripts know by its own type.
      if (!type.className.empty())
        if (const NativeType* named = BoundType(type.className); named && named->IsEnum()) return named;
      return script::types::Int();
    case Kind::UInt:
      return script::types::UInt();
    case Kind::Long:
      return script::types::Long();
    case Kind::Float:
      return script::types::Float();
    case Kind::Double:
      return script::types::Double();
    case Kind::String:
      return script::types::String();
    case Kind::Object: {
      if (forSetter || type.className.empty()) return script::types::Object();
      if (const NativeType* named = BoundType(type.className)) return named;
      return script::types::Object();
    }
    case Kind::Vector2:
      return forSetter ? script::types::Object() : Vector2Type();
    case Kind::Vector3:
      return forSetter ? script::types::Object() : Vector3Type();
    case Kind::Rect:
      return forSetter ? script::types::Object() : RectType();
    case Kind::Color:
      return forSetter ? script::types::Object() : ColorType();
    case Kind::Callable: {
      // An unnamed or unknown callback still accepts delegates, through their common base type.
      const NativeType* callback = type.className.empty() ? nullptr : BoundCallback(type.className);
      return callback ? callback : script::types::DelegateBase();
    }
    case Kind::List:
    case Kind::Map:
      // A container of named element types ("int", "string,string") is that closed generic; a setter takes any
      // value and checks it.
      if (!forSetter && !type.className.empty()) {
        // An unknown element name or a wrong count drops through to object.
        if (const NativeType* container = ContainerType(type.kind == Kind::List, type.className)) return container;
      }
      return script::types::Object();
    case Kind::Any:
      return script::types::Object();
  }
  return script::types::Object();
}

// The prefixes keep a property's getter and setter apart: "width" yields get_width and set_width,
// while a method keeps its bare name.
std::string ScriptMemberName(const BoundMember& member) {
  switch (member.role) {
    case BoundMember::Role::Getter:
    case BoundMember::Role::StaticGetter:
      return "get_" + member.name;
    case BoundMember::Role::Setter:
    case BoundMember::Role::StaticSetter:
      return "set_" + member.name;
    case BoundMember::Role::Constructor:
      return ".ctor";
    default:
      return member.name;
  }
}

void RegisterBoundHostTypes(script::QXqo_Environment& env) {
  // Lets the interpreter's object tests follow the registry's class chain.
  script::types::SetObjectClassTest(&RegisteredClassIs);
  // These calls fill the registry. The loops below go over it once, so a class registered after
  // them would be missing from this environment.
  app::RegisterAppClasses();
  engine::RegisterCoreClasses();
  engine::RegisterEngineClasses();
  engine::ui::RegisterUiClasses();
  engine::anim::RegisterAnimClasses();
  engine::audio::RegisterAudioClasses();
  engine::http::RegisterHttpClasses();
  net::RegisterNetClasses();
  const engine::ClassRegistry& registry = engine::ClassRegistry::Instance();
  for (const auto& [name, source] : registry.classes()) {
    const NativeType* type = BoundType(name);
    if (!type) continue;
    // The name and its aliases share one NativeType, so a value has the same type whichever name a
    // script uses.
    env.RegType(script::RegHelper_Type::MakeType(type, name));
    for (const std::string& alias : source->aliases()) env.RegType(script::RegHelper_Type::MakeType(type, alias));
  }
  // Callback types are filed under owner and name joined by a dot, the form BoundCallback looks
  // up.
  for (const engine::CallbackType& callback : registry.callbacks()) {
    const std::string keyword = CallbackKeyword(callback);
    if (const NativeType* type = BoundCallback(keyword)) env.RegType(script::RegHelper_Type::MakeType(type, keyword));
  }
}

}  // namespace ui::host
