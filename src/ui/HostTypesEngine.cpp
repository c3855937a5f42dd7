// The engine layer's value types (vectors, rectangles and colours) and the script-only generic members of scene
// objects.
#include <mutex>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "script/Environment.h"
#include "ui/HostTypes.h"
#include "ui/ScriptBindings.h"

namespace ui::host {

const NativeType* Vector2Type() {
  static NativeType& t = NewClass("Vector2");
  return &t;
}
const NativeType* Vector3Type() {
  static NativeType& t = NewClass("Vector3");
  return &t;
}
const NativeType* RectType() {
  static NativeType& t = NewClass("Rect");
  return &t;
}
const NativeType* ColorType() {
  static NativeType& t = NewClass("Color");
  return &t;
}
namespace {

NativeType& M(const NativeType* type) {
  return const_cast<NativeType&>(*type);
}

// The component is of the registered class or derives from it.
bool IsOfClass(const engine::Component& component, std::string_view className) {
  if (component.TypeName() == className) return true;
  const engine::ClassRegistry& registry = engine::ClassRegistry::Instance();
  for (const engine::NativeClass* type = registry.Find(component.TypeName()); type && !type->baseName().empty();
       type = registry.Find(type->baseName()))
    if (type->baseName() == className) return true;
  return false;
}

void InstallEngineMembers() {
  static std::once_flag once;
  std::call_once(once, [] {
    const NativeType* f = script::types::Float();
    const NativeType* v3 = Vector3Type();

    NativeType& vector = M(v3);
    Static(vector, ".ctor", v3, {P(f), P(f), P(f)}, [](Args a) { return FromVector({F(a[0]), F(a[1]), F(a[2])}); });
    Static(vector, ".ctor", v3, {P(f), P(f)}, [](Args a) { return FromVector({F(a[0]), F(a[1]), 0}); });
    Add(vector, "get_x", false, f, {}, [](Args a) { return core::Value(ToVector(a[0]).x); });
    Add(vector, "get_y", false, f, {}, [](Args a) { return core::Value(ToVector(a[0]).y); });
    Add(vector, "get_z", false, f, {}, [](Args a) { return core::Value(ToVector(a[0]).z); });
    Static(vector, "Distance", f, {P(v3), P(v3)}, [](Args a) {
      engine::Vector3 p = ToVector(a[0]), q = ToVector(a[1]);
      return core::Value(engine::Vector3{p.x - q.x, p.y - q.y, p.z - q.z}.Length());
    });

    // Two-number and four-number value types read by index: a list that is too short reads as zeros.
    auto part = [](const core::Value& v, size_t index) {
      return v.IsList() && index < v.AsList().size() ? core::Value(F(v.AsList()[index])) : core::Value(0.0f);
    };
    auto numbers = [](std::initializer_list<float> parts) {
      core::ValueList list;
      for (float p : parts) list.push_back(core::Value(p));
      return core::Value(std::move(list));
    };
    const NativeType* v2 = Vector2Type();
    NativeType& plane = M(v2);
    Static(plane, ".ctor", v2, {P(f), P(f)}, [numbers](Args a) { return numbers({F(a[0]), F(a[1])}); });
    for (auto [name, index] : {std::pair{"x", 0}, {"y", 1}})
      Add(plane, std::string("get_") + name, false, f, {}, [part, index = index](Args a) { return part(a[0], index); });
    const NativeType* rect = RectType();
    NativeType& area = M(rect);
    Static(area, ".ctor", rect, {P(f), P(f), P(f), P(f)}, [numbers](Args a) {
      return numbers({F(a[0]), F(a[1]), F(a[2]), F(a[3])});
    });
    for (auto [name, index] : {std::pair{"x", 0}, {"y", 1}, {"width", 2}, {"height", 3}})
      Add(area, std::string("get_") + name, false, f, {}, [part, index = index](Args a) { return part(a[0], index); });

    NativeType& color = M(ColorType());
    Static(color, ".ctor", ColorType(), {P(f), P(f), P(f), P(f, true, core::Value(1.0f))}, [](Args a) {
      return FromColor({F(a[0]), F(a[1]), F(a[2]), a.size() > 3 ? F(a[3]) : 1.0f});
    });
    for (auto [name, index] : {std::pair{"r", 0}, {"g", 1}, {"b", 2}, {"a", 3}}) {
      Add(color, std::string("get_") + name, false, f, {}, [index = index](Args a) {
        const engine::render::Color c = ToColor(a[0]);
        const float channels[] = {c.r, c.g, c.b, c.a};
        return core::Value(channels[index]);
      });
    }
  });
}

}  // namespace

void AddSceneGenerics(NativeType& object) {
  using engine::GameObject;
  const NativeType* b = script::types::Bool();
  // GetComponent<T>() and AddComponent<T>(): by the registered class name of T's descriptor.
  for (bool add : {false, true}) {
    object.AddGenericMethod(script::NativeGenericMethod{
        add ? "AddComponent" : "GetComponent", false, 1, {}, [add](std::span<const NativeType* const> arguments) {
          const NativeType* type = arguments[0];
          const std::string className = type->Name();
          return script::NativeMethod{add ? "AddComponent" : "GetComponent", false, type, {}, [add, className](Args a) {
                                        GameObject& o = Self<GameObject>(a[0]);
                                        return Weak(add ? o.AddComponent(className) : o.GetComponent(className));
                                      }};
        }});
  }
  // GetComponentInChildren<T>(includeInactive) and GetComponentsInChildren<T>(includeInactive): this object
  // first, then its descendants depth first.
  for (bool all : {false, true}) {
    object.AddGenericMethod(script::NativeGenericMethod{
        all ? "GetComponentsInChildren" : "GetComponentInChildren",
        false,
        1,
        {b},
        [all, b](std::span<const NativeType* const> arguments) {
          const NativeType* type = arguments[0];
          const std::string className = type->Name();
          const NativeType* result = all ? NativeType::MakeArray(type) : type;
          return script::NativeMethod{all ? "GetComponentsInChildren" : "GetComponentInChildren",
                                      false,
                                      result,
                                      {P(b)},
                                      [all, className](Args a) {
                                        core::Value found = all ? core::Value::MakeList() : core::Value();
                                        Self<GameObject>(a[0]).Visit(B(a[1]), [&](const GameObject& g) {
                                          for (const auto& component : g.components()) {
                                            if (component->IsDestroyed() || !IsOfClass(*component, className)) continue;
                                            if (!all) {
                                              found = Weak(component.get());
                                              return false;
                                            }
                                            found.AsList().push_back(Weak(component.get()));
                                          }
                                          return true;
                                        });
                                        return found;
                                      }};
        }});
  }
}

void RegisterEngineHostTypes(script::QXqo_Environment& env) {
  InstallEngineMembers();
  RegisterAll(env, {
                       {Vector2Type(), "Vector2"},
                       {Vector3Type(), "Vector3"},
                       {RectType(), "Rect"},
                       {ColorType(), "Color"},
                   });
}

}  // namespace ui::host
