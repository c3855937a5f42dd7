// Host types of the panel framework for scripts. Objects cross as weak references: a destroyed widget reads as
// null, and a member call on it fails as a call on no object.
#include "ui/UiHostTypes.h"

#include <mutex>

#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "script/Environment.h"
#include "script/RegHelperType.h"
#include "script/ScriptError.h"
#include "ui/QoScirptBehaviour.h"

namespace ui {
namespace {

using Args = std::span<const core::Value>;
using P = script::NativeMethod::Parameter;
using script::NativeType;

void Add(NativeType& type, std::string name, bool isStatic, const NativeType* returns, std::vector<P> parameters,
         std::function<core::Value(Args)> invoke) {
  type.AddMethod(script::NativeMethod{std::move(name), isStatic, returns, std::move(parameters), std::move(invoke)});
}

template <typename T>
T& Self(const core::Value& value) {
  T* object = value.ObjectAs<T>();
  if (!object) script::FailNull("the object is gone");
  return *object;
}

core::Value Weak(core::Object* object) { return object ? core::Value::Weak(object) : core::Value(); }

float F(const core::Value& v) { return static_cast<float>(v.ToDouble().value_or(0)); }

engine::Vector3 ToVector(const core::Value& v) {
  if (!v.IsList() || v.AsList().size() < 3) return {};
  const auto& l = v.AsList();
  return {F(l[0]), F(l[1]), F(l[2])};
}
core::Value FromVector(engine::Vector3 v) {
  return core::Value(core::ValueList{core::Value(v.x), core::Value(v.y), core::Value(v.z)});
}

struct Types {
  NativeType vector3{"Vector3", "Qo", NativeType::Kind::Class, script::types::Object()};
  NativeType gameObject{"GameObject", "Qo", NativeType::Kind::Class, script::types::Object()};
  NativeType label{"UILabel", "Qo", NativeType::Kind::Class, script::types::Object()};
  NativeType sprite{"UISprite", "Qo", NativeType::Kind::Class, script::types::Object()};
  NativeType texture{"UITexture", "Qo", NativeType::Kind::Class, script::types::Object()};
  NativeType grid{"UIGrid", "Qo", NativeType::Kind::Class, script::types::Object()};
  NativeType tweenPosition{"TweenPosition", "Qo", NativeType::Kind::Class, script::types::Object()};
  NativeType behaviour{"QoScirptBehaviour", "Qo", NativeType::Kind::Class, script::types::Object()};
};

Types& Build() {
  static Types t;
  static std::once_flag once;
  std::call_once(once, [] {
    const NativeType* f = script::types::Float();
    const NativeType* s = script::types::String();
    const NativeType* b = script::types::Bool();
    const NativeType* i = script::types::Int();
    const NativeType* o = script::types::Object();
    NativeType* v3 = &t.vector3;
    NativeType* go = &t.gameObject;

    Add(*v3, ".ctor", true, v3, {P(f), P(f), P(f)}, [](Args a) {
      return core::Value(core::ValueList{core::Value(F(a[0])), core::Value(F(a[1])), core::Value(F(a[2]))});
    });
    Add(*v3, "get_x", false, f, {}, [](Args a) { return core::Value(ToVector(a[0]).x); });
    Add(*v3, "get_y", false, f, {}, [](Args a) { return core::Value(ToVector(a[0]).y); });
    Add(*v3, "get_z", false, f, {}, [](Args a) { return core::Value(ToVector(a[0]).z); });

    Add(*go, "get_name", false, s, {}, [](Args a) { return core::Value(Self<engine::GameObject>(a[0]).name()); });
    Add(*go, "get_activeSelf", false, b, {},
        [](Args a) { return core::Value(Self<engine::GameObject>(a[0]).activeSelf()); });
    Add(*go, "SetActive", false, nullptr, {P(b)}, [](Args a) {
      Self<engine::GameObject>(a[0]).SetActive(a[1].AsBool());
      return core::Value();
    });
    Add(*go, "get_localPosition", false, v3, {},
        [](Args a) { return FromVector(Self<engine::GameObject>(a[0]).localPosition()); });
    Add(*go, "set_localPosition", false, nullptr, {P(v3)}, [](Args a) {
      Self<engine::GameObject>(a[0]).SetLocalPosition(ToVector(a[1]));
      return core::Value();
    });
    Add(*go, "get_childCount", false, i, {},
        [](Args a) { return core::Value(static_cast<int32_t>(Self<engine::GameObject>(a[0]).childCount())); });

    // The widgets' own object, and their common members.
    for (NativeType* widget : {&t.label, &t.sprite, &t.texture}) {
      Add(*widget, "get_gameObject", false, go, {},
          [](Args a) { return Weak(Self<engine::Component>(a[0]).gameObject()); });
      Add(*widget, "get_width", false, i, {},
          [](Args a) { return core::Value(Self<engine::ui::Widget>(a[0]).width()); });
      Add(*widget, "set_width", false, nullptr, {P(i)}, [](Args a) {
        Self<engine::ui::Widget>(a[0]).SetWidth(a[1].AsInt32());
        return core::Value();
      });
    }
    Add(t.label, "get_text", false, s, {}, [](Args a) { return core::Value(Self<engine::ui::UILabel>(a[0]).text()); });
    Add(t.label, "set_text", false, nullptr, {P(s)}, [](Args a) {
      Self<engine::ui::UILabel>(a[0]).SetText(a[1].IsString() ? a[1].AsString() : std::string());
      return core::Value();
    });
    Add(t.sprite, "get_spriteName", false, s, {},
        [](Args a) { return core::Value(Self<engine::ui::UISprite>(a[0]).spriteName()); });
    Add(t.sprite, "set_spriteName", false, nullptr, {P(s)}, [](Args a) {
      Self<engine::ui::UISprite>(a[0]).SetSpriteName(a[1].IsString() ? a[1].AsString() : std::string());
      return core::Value();
    });
    Add(t.sprite, "MakePixelPerfect", false, nullptr, {}, [](Args a) {
      Self<engine::ui::UISprite>(a[0]).MakePixelPerfect();
      return core::Value();
    });

    Add(t.grid, "get_gameObject", false, go, {}, [](Args a) { return Weak(Self<engine::Component>(a[0]).gameObject()); });
    Add(t.grid, "get_cellWidth", false, f, {}, [](Args a) { return core::Value(Self<engine::ui::UIGrid>(a[0]).cellWidth()); });
    Add(t.grid, "set_cellWidth", false, nullptr, {P(f)}, [](Args a) {
      Self<engine::ui::UIGrid>(a[0]).SetCellWidth(F(a[1]));
      return core::Value();
    });
    Add(t.grid, "get_cellHeight", false, f, {},
        [](Args a) { return core::Value(Self<engine::ui::UIGrid>(a[0]).cellHeight()); });
    Add(t.grid, "set_cellHeight", false, nullptr, {P(f)}, [](Args a) {
      Self<engine::ui::UIGrid>(a[0]).SetCellHeight(F(a[1]));
      return core::Value();
    });
    Add(t.grid, "Reposition", false, nullptr, {}, [](Args a) {
      Self<engine::ui::UIGrid>(a[0]).Reposition();
      return core::Value();
    });

    Add(t.tweenPosition, "Begin", true, &t.tweenPosition, {P(go), P(f), P(v3)}, [](Args a) {
      return Weak(engine::ui::TweenPosition::Begin(a[0].ObjectAs<engine::GameObject>(), F(a[1]), ToVector(a[2])));
    });

    NativeType* qb = &t.behaviour;
    Add(*qb, "get_gameObject", false, go, {}, [](Args a) { return Weak(Self<engine::Component>(a[0]).gameObject()); });
    Add(*qb, "SetInt", false, nullptr, {P(s), P(i)}, [](Args a) {
      Self<QoScirptBehaviour>(a[0]).SetInt(a[1].AsString(), a[2].AsInt32());
      return core::Value();
    });
    Add(*qb, "GetInt", false, i, {P(s), P(i)}, [](Args a) {
      return core::Value(Self<QoScirptBehaviour>(a[0]).GetInt(a[1].AsString(), a[2].AsInt32()));
    });
    Add(*qb, "SetString", false, nullptr, {P(s), P(s)}, [](Args a) {
      Self<QoScirptBehaviour>(a[0]).SetString(a[1].AsString(), a[2].IsString() ? a[2].AsString() : std::string());
      return core::Value();
    });
    Add(*qb, "GetString", false, s, {P(s), P(s)}, [](Args a) {
      return core::Value(Self<QoScirptBehaviour>(a[0]).GetString(a[1].AsString(), a[2].IsString() ? a[2].AsString() : ""));
    });
    Add(*qb, "MemberCallEx", false, nullptr, {P(s)}, [](Args a) {
      Self<QoScirptBehaviour>(a[0]).MemberCallEx(a[1].AsString());
      return core::Value();
    });
    Add(*qb, "MemberCallDelayed", false, nullptr, {P(s), P(f)}, [](Args a) {
      Self<QoScirptBehaviour>(a[0]).MemberCallDelayed(a[1].AsString(), {}, F(a[2]));
      return core::Value();
    });
    Add(*qb, "MemberCallDelayed", false, nullptr, {P(s), P(o), P(f)}, [](Args a) {
      Self<QoScirptBehaviour>(a[0]).MemberCallDelayed(a[1].AsString(), {a[2]}, F(a[3]));
      return core::Value();
    });
    Add(*qb, "IsHotUpdatePanelShown", true, b, {P(s)},
        [](Args a) { return core::Value(QoScirptBehaviour::IsHotUpdatePanelShown(a[0].AsString())); });
    Add(*qb, "HasHotUpdatePanel", true, b, {P(s)},
        [](Args a) { return core::Value(QoScirptBehaviour::HasHotUpdatePanel(a[0].AsString())); });
    Add(*qb, "CloseHotUpdatePanel", true, nullptr, {P(s), P(b)}, [](Args a) {
      QoScirptBehaviour::CloseHotUpdatePanel(a[0].AsString(), a[1].AsBool());
      return core::Value();
    });
    Add(*qb, "ShowHotUpdatePanel", true, qb, {P(s), P(go)}, [](Args a) {
      return Weak(QoScirptBehaviour::ShowHotUpdatePanel(a[0].AsString(), a[1].ObjectAs<engine::GameObject>()));
    });
    Add(*qb, "NewInstance", true, qb, {P(s), P(go)}, [](Args a) {
      return Weak(QoScirptBehaviour::NewInstance(a[0].AsString(), a[1].ObjectAs<engine::GameObject>()));
    });
  });
  return t;
}

}  // namespace

void RegisterUiHostTypes(script::QXqo_Environment& env) {
  Types& t = Build();
  for (const NativeType* type : {&t.vector3, &t.gameObject, &t.label, &t.sprite, &t.texture, &t.grid,
                                 &t.tweenPosition, &t.behaviour})
    env.RegType(script::RegHelper_Type::MakeType(type, type->Name()));
}

}  // namespace ui
