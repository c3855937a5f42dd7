// UI template loading and instantiation.
#include "engine/ui/Template.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/Json.h"
#include "core/Logger.h"
#include "engine/ClassRegistry.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"

namespace engine::ui {

// --- atlases ---

AtlasLibrary& AtlasLibrary::Instance() {
  static AtlasLibrary library;
  return library;
}

void AtlasLibrary::Register(std::shared_ptr<render::Atlas> atlas) {
  if (atlas) atlases_[atlas->Name()] = std::move(atlas);
}

std::shared_ptr<render::Atlas> AtlasLibrary::Find(std::string_view name) const {
  auto it = atlases_.find(name);
  return it == atlases_.end() ? nullptr : it->second;
}

core::Result<std::shared_ptr<render::Atlas>> AtlasLibrary::Load(const std::string& descriptionPath) {
  if (auto it = byPath_.find(descriptionPath); it != byPath_.end()) return it->second;
  auto atlas = render::Atlas::LoadFile(descriptionPath);
  if (!atlas) return atlas;
  byPath_[descriptionPath] = atlas.value();
  Register(atlas.value());
  return atlas;
}

// --- context ---

void TemplateContext::Error(const std::string& message) {
  ++errors_;
  core::Logger::LogError("template " + name_ + ": " + (where.empty() ? "" : where + ": ") + message);
}

GameObject* TemplateContext::ResolveObject(std::string_view path) {
  if (path.empty() || path == ".") return &root_;
  GameObject* found = root_.FindChild(path);
  if (found == nullptr) Error("no object \"" + std::string(path) + "\"");
  return found;
}

GameObject* TemplateContext::ResolveReference(const core::Value& value) {
  if (value.IsString()) return ResolveObject(value.AsString());
  if (value.IsMap()) {
    if (const core::Value* path = value.AsMap().Get("ref"); path != nullptr && path->IsString()) {
      return ResolveObject(path->AsString());
    }
  }
  Error("expected an object reference {\"ref\": path}, got " + value.DebugString());
  return nullptr;
}

core::Value TemplateContext::ResolveReferences(const core::Value& value) {
  if (value.IsMap() && value.AsMap().size() == 1 && value.AsMap().Contains("ref")) {
    GameObject* object = ResolveReference(value);
    return object != nullptr ? core::Value::Weak(object) : core::Value();
  }
  if (value.IsList()) {
    // Entries keep their index; a missing object leaves a null in its place.
    core::Value list = core::Value::MakeList();
    for (const core::Value& item : value.AsList()) list.AsList().push_back(ResolveReferences(item));
    return list;
  }
  return value;
}

core::Result<std::string> TemplateContext::ResolvePath(std::string_view relative) const {
  std::filesystem::path path(relative);
  if (path.is_absolute()) return core::Fail("absolute path not allowed: " + std::string(relative));
  for (const auto& part : path) {
    if (part == "..") return core::Fail("path leaves the template folder: " + std::string(relative));
  }
  return directory_ + "/" + std::string(relative);
}

std::shared_ptr<render::Atlas> TemplateContext::FindAtlas(std::string_view name) {
  if (auto atlas = AtlasLibrary::Instance().Find(name)) return atlas;
  Error("no atlas \"" + std::string(name) + "\"");
  return nullptr;
}

// --- field readers ---

namespace {

using Setter = std::function<bool(Component&, const core::Value&, TemplateContext&)>;
using FieldTable = std::map<std::string, Setter, std::less<>>;

bool ReadFloat(const core::Value& v, float& out) {
  auto number = v.ToDouble();
  if (!number) return false;
  out = static_cast<float>(number.value());
  return true;
}

bool ReadInt(const core::Value& v, int& out) {
  if (auto number = v.ToInt32()) {
    out = number.value();
    return true;
  }
  return false;
}

bool ReadVector(const core::Value& v, float* out, size_t count) {
  if (!v.IsList() || v.AsList().size() < count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!ReadFloat(v.AsList()[i], out[i])) return false;
  }
  return true;
}

bool ReadVector3(const core::Value& v, Vector3& out) {
  float values[3] = {0, 0, 0};
  if (v.IsList() && v.AsList().size() == 2) {
    if (!ReadVector(v, values, 2)) return false;
    out = {values[0], values[1], out.z};
    return true;
  }
  if (!ReadVector(v, values, 3)) return false;
  out = {values[0], values[1], values[2]};
  return true;
}

bool ReadColor(const core::Value& v, Color& out) {
  if (v.IsString()) return render::ParseHexColor(v.AsString(), out);
  float values[4] = {1, 1, 1, 1};
  if (!v.IsList() || (v.AsList().size() != 3 && v.AsList().size() != 4)) return false;
  if (!ReadVector(v, values, v.AsList().size())) return false;
  out = {values[0], values[1], values[2], values[3]};
  return true;
}

template <typename E>
bool ReadEnum(const core::Value& v, std::initializer_list<std::pair<const char*, E>> names, E& out) {
  if (!v.IsString()) return false;
  for (const auto& [name, value] : names) {
    if (v.AsString() == name) {
      out = value;
      return true;
    }
  }
  return false;
}

// Setter builders for the common shapes.
template <typename T>
Setter FloatField(std::function<void(T&, float)> apply) {
  return [apply](Component& c, const core::Value& v, TemplateContext&) {
    float f;
    if (!ReadFloat(v, f)) return false;
    apply(static_cast<T&>(c), f);
    return true;
  };
}
template <typename T>
Setter IntField(std::function<void(T&, int)> apply) {
  return [apply](Component& c, const core::Value& v, TemplateContext&) {
    int i;
    if (!ReadInt(v, i)) return false;
    apply(static_cast<T&>(c), i);
    return true;
  };
}
template <typename T>
Setter BoolField(std::function<void(T&, bool)> apply) {
  return [apply](Component& c, const core::Value& v, TemplateContext&) {
    if (!v.IsBool()) return false;
    apply(static_cast<T&>(c), v.AsBool());
    return true;
  };
}
template <typename T>
Setter StringField(std::function<void(T&, const std::string&)> apply) {
  return [apply](Component& c, const core::Value& v, TemplateContext&) {
    if (!v.IsString()) return false;
    apply(static_cast<T&>(c), v.AsString());
    return true;
  };
}
template <typename T>
Setter ColorField(std::function<void(T&, const Color&)> apply) {
  return [apply](Component& c, const core::Value& v, TemplateContext&) {
    Color color;
    if (!ReadColor(v, color)) return false;
    apply(static_cast<T&>(c), color);
    return true;
  };
}
template <typename T>
Setter VectorField(std::function<void(T&, Vector3)> apply) {
  return [apply](Component& c, const core::Value& v, TemplateContext&) {
    Vector3 vector;
    if (!ReadVector3(v, vector)) return false;
    apply(static_cast<T&>(c), vector);
    return true;
  };
}
// A reference to an object in the template; a missing object is logged by the context and the field skipped.
template <typename T>
Setter ObjectField(std::function<void(T&, GameObject*)> apply) {
  return [apply](Component& c, const core::Value& v, TemplateContext& context) {
    if (!v.IsString() && !v.IsMap()) return false;
    if (GameObject* object = context.ResolveReference(v)) apply(static_cast<T&>(c), object);
    return true;
  };
}
template <typename T, typename W>
Setter WidgetField(std::function<void(T&, W*)> apply) {
  return [apply](Component& c, const core::Value& v, TemplateContext& context) {
    if (!v.IsString() && !v.IsMap()) return false;
    GameObject* object = context.ResolveReference(v);
    if (object == nullptr) return true;
    W* widget = object->GetComponent<W>();
    if (widget == nullptr) {
      std::string kind = "widget";
      if constexpr (requires { W::kClassName; }) kind = std::string(W::kClassName);
      context.Error("object " + object->GetPath() + " has no " + kind);
      return true;
    }
    apply(static_cast<T&>(c), widget);
    return true;
  };
}

void AddWidgetFields(FieldTable& table) {
  table["width"] = IntField<Widget>([](Widget& w, int v) { w.SetWidth(v); });
  table["height"] = IntField<Widget>([](Widget& w, int v) { w.SetHeight(v); });
  table["depth"] = IntField<Widget>([](Widget& w, int v) { w.SetDepth(v); });
  table["color"] = ColorField<Widget>([](Widget& w, const Color& c) { w.SetColor(c); });
  table["alpha"] = FloatField<Widget>([](Widget& w, float v) { w.SetAlpha(v); });
  table["pivot"] = [](Component& c, const core::Value& v, TemplateContext&) {
    Pivot pivot;
    if (!ReadEnum<Pivot>(v,
                         {{"TopLeft", Pivot::TopLeft},
                          {"Top", Pivot::Top},
                          {"TopRight", Pivot::TopRight},
                          {"Left", Pivot::Left},
                          {"Center", Pivot::Center},
                          {"Right", Pivot::Right},
                          {"BottomLeft", Pivot::BottomLeft},
                          {"Bottom", Pivot::Bottom},
                          {"BottomRight", Pivot::BottomRight}},
                         pivot)) {
      return false;
    }
    static_cast<Widget&>(c).SetPivot(pivot);
    return true;
  };
}

template <typename T>
void AddTweenFields(FieldTable& table) {
  table["duration"] = FloatField<UITweener>([](UITweener& t, float v) { t.duration = v; });
  table["delay"] = FloatField<UITweener>([](UITweener& t, float v) { t.delay = v; });
  table["tweenGroup"] = IntField<UITweener>([](UITweener& t, int v) { t.tweenGroup = v; });
  table["ignoreTimeScale"] = BoolField<UITweener>([](UITweener& t, bool v) { t.ignoreTimeScale = v; });
  table["style"] = [](Component& c, const core::Value& v, TemplateContext&) {
    using S = UITweener::Style;
    return ReadEnum<S>(v, {{"Once", S::Once}, {"Loop", S::Loop}, {"PingPong", S::PingPong}},
                       static_cast<UITweener&>(c).style);
  };
  table["method"] = [](Component& c, const core::Value& v, TemplateContext&) {
    using M = UITweener::Method;
    return ReadEnum<M>(v,
                       {{"Linear", M::Linear},
                        {"EaseIn", M::EaseIn},
                        {"EaseOut", M::EaseOut},
                        {"EaseInOut", M::EaseInOut},
                        {"BounceIn", M::BounceIn},
                        {"BounceOut", M::BounceOut}},
                       static_cast<UITweener&>(c).method);
  };
  if constexpr (std::is_same_v<T, TweenPosition> || std::is_same_v<T, TweenScale> || std::is_same_v<T, TweenRotation>) {
    table["from"] = VectorField<T>([](T& t, Vector3 v) { t.from = v; });
    table["to"] = VectorField<T>([](T& t, Vector3 v) { t.to = v; });
  } else if constexpr (std::is_same_v<T, TweenColor>) {
    table["from"] = ColorField<T>([](T& t, const Color& v) { t.from = v; });
    table["to"] = ColorField<T>([](T& t, const Color& v) { t.to = v; });
  } else {
    table["from"] = FloatField<T>([](T& t, float v) { t.from = v; });
    table["to"] = FloatField<T>([](T& t, float v) { t.to = v; });
  }
}

template <typename Bar>
void AddBarFields(FieldTable& table) {
  table["value"] = FloatField<UIProgressBar>([](UIProgressBar& b, float v) { b.SetValue(v, false); });
  table["foreground"] = WidgetField<UIProgressBar, Widget>([](UIProgressBar& b, Widget* w) { b.SetForeground(w); });
  table["fillDirection"] = [](Component& c, const core::Value& v, TemplateContext&) {
    using F = UIProgressBar::FillDirection;
    F direction;
    if (!ReadEnum<F>(v,
                     {{"LeftToRight", F::LeftToRight},
                      {"RightToLeft", F::RightToLeft},
                      {"BottomToTop", F::BottomToTop},
                      {"TopToBottom", F::TopToBottom}},
                     direction)) {
      return false;
    }
    static_cast<UIProgressBar&>(c).SetFillDirection(direction);
    return true;
  };
  if constexpr (std::is_same_v<Bar, UIScrollBar>) {
    table["barSize"] = FloatField<UIScrollBar>([](UIScrollBar& b, float v) { b.SetBarSize(v); });
    table["background"] = WidgetField<UIScrollBar, Widget>([](UIScrollBar& b, Widget* w) { b.SetBackground(w); });
  }
}

const std::map<std::string, FieldTable, std::less<>>& FieldTables() {
  static const auto tables = [] {
    std::map<std::string, FieldTable, std::less<>> t;
    FieldTable& sprite = t[std::string(UISprite::kClassName)];
    AddWidgetFields(sprite);
    sprite["atlas"] = [](Component& c, const core::Value& v, TemplateContext& context) {
      if (!v.IsString()) return false;
      static_cast<UISprite&>(c).SetAtlas(context.FindAtlas(v.AsString()));
      return true;
    };
    sprite["sprite"] = StringField<UISprite>([](UISprite& s, const std::string& v) { s.SetSpriteName(v); });
    sprite["spriteType"] = [](Component& c, const core::Value& v, TemplateContext&) {
      using T = UISprite::Type;
      T type;
      if (!ReadEnum<T>(v, {{"Simple", T::Simple}, {"Sliced", T::Sliced}, {"Filled", T::Filled}}, type)) return false;
      static_cast<UISprite&>(c).SetType(type);
      return true;
    };
    sprite["fillDirection"] = [](Component& c, const core::Value& v, TemplateContext&) {
      using F = UISprite::FillDirection;
      F direction;
      if (!ReadEnum<F>(v,
                       {{"Horizontal", F::Horizontal},
                        {"Vertical", F::Vertical},
                        {"Radial90", F::Radial90},
                        {"Radial180", F::Radial180},
                        {"Radial360", F::Radial360}},
                       direction)) {
        return false;
      }
      static_cast<UISprite&>(c).SetFillDirection(direction);
      return true;
    };
    sprite["fillAmount"] = FloatField<UISprite>([](UISprite& s, float v) { s.SetFillAmount(v); });
    sprite["invert"] = BoolField<UISprite>([](UISprite& s, bool v) { s.SetInvert(v); });
    sprite["pixelPerfect"] = BoolField<UISprite>([](UISprite& s, bool v) {
      if (v) s.MakePixelPerfect();
    });

    FieldTable& label = t[std::string(UILabel::kClassName)];
    AddWidgetFields(label);
    label["text"] = StringField<UILabel>([](UILabel& l, const std::string& v) { l.SetText(v); });
    label["fontSize"] = IntField<UILabel>([](UILabel& l, int v) { l.SetFontSize(v); });
    label["maxLineWidth"] = IntField<UILabel>([](UILabel& l, int v) { l.SetMaxLineWidth(v); });
    label["multiLine"] = BoolField<UILabel>([](UILabel& l, bool v) { l.SetMultiLine(v); });
    label["password"] = BoolField<UILabel>([](UILabel& l, bool v) { l.SetPassword(v); });
    label["encoding"] = BoolField<UILabel>([](UILabel& l, bool v) { l.SetSupportEncoding(v); });
    label["spacingX"] = IntField<UILabel>([](UILabel& l, int v) { l.SetSpacingX(v); });
    label["spacingY"] = IntField<UILabel>([](UILabel& l, int v) { l.SetSpacingY(v); });
    label["effectColor"] = ColorField<UILabel>([](UILabel& l, const Color& v) { l.SetEffectColor(v); });
    label["effectDistance"] = FloatField<UILabel>([](UILabel& l, float v) { l.SetEffectDistance(v); });
    label["gradient"] = BoolField<UILabel>([](UILabel& l, bool v) { l.SetApplyGradient(v); });
    label["gradientTop"] = ColorField<UILabel>([](UILabel& l, const Color& v) { l.SetGradientTop(v); });
    label["gradientBottom"] = ColorField<UILabel>([](UILabel& l, const Color& v) { l.SetGradientBottom(v); });
    label["overflow"] = [](Component& c, const core::Value& v, TemplateContext&) {
      using O = render::Overflow;
      O overflow;
      if (!ReadEnum<O>(v,
                       {{"ShrinkContent", O::ShrinkContent},
                        {"ClampContent", O::ClampContent},
                        {"ResizeFreely", O::ResizeFreely},
                        {"ResizeHeight", O::ResizeHeight}},
                       overflow)) {
        return false;
      }
      static_cast<UILabel&>(c).SetOverflow(overflow);
      return true;
    };
    label["alignment"] = [](Component& c, const core::Value& v, TemplateContext&) {
      using A = render::TextAlignment;
      A alignment;
      if (!ReadEnum<A>(v, {{"Left", A::Left}, {"Center", A::Center}, {"Right", A::Right}}, alignment)) return false;
      static_cast<UILabel&>(c).SetAlignment(alignment);
      return true;
    };
    label["effect"] = [](Component& c, const core::Value& v, TemplateContext&) {
      using E = render::TextEffect;
      E effect;
      if (!ReadEnum<E>(v,
                       {{"None", E::None}, {"Shadow", E::Shadow}, {"Outline", E::Outline}, {"Outline8", E::Outline8}},
                       effect)) {
        return false;
      }
      static_cast<UILabel&>(c).SetEffectStyle(effect);
      return true;
    };

    FieldTable& texture = t[std::string(UITexture::kClassName)];
    AddWidgetFields(texture);
    texture["image"] = [](Component& c, const core::Value& v, TemplateContext& context) {
      if (!v.IsString()) return false;
      auto path = context.ResolvePath(v.AsString());
      if (!path) {
        context.Error(path.error());
        return true;
      }
      if (!static_cast<UITexture&>(c).LoadFile(path.value())) context.Error("cannot load image " + v.AsString());
      return true;
    };
    texture["uvRect"] = [](Component& c, const core::Value& v, TemplateContext&) {
      float r[4];
      if (!ReadVector(v, r, 4)) return false;
      static_cast<UITexture&>(c).SetUvRect({r[0], r[1], r[2], r[3]});
      return true;
    };
    texture["shader"] = StringField<UITexture>([](UITexture& x, const std::string& v) { x.SetShaderName(v); });
    texture["renderTexture"] = WidgetField<UITexture, RenderTextureCamera>(
        [](UITexture& x, RenderTextureCamera* camera) { x.SetRenderTextureCamera(camera); });

    FieldTable& camera = t[std::string(RenderTextureCamera::kClassName)];
    camera["size"] = [](Component& c, const core::Value& v, TemplateContext&) {
      float size[2];
      if (!ReadVector(v, size, 2) || size[0] < 1 || size[1] < 1 || size[0] > 4096 || size[1] > 4096) return false;
      static_cast<RenderTextureCamera&>(c).SetTargetSize(static_cast<int>(size[0]), static_cast<int>(size[1]));
      return true;
    };
    camera["orthographicScale"] =
        FloatField<RenderTextureCamera>([](RenderTextureCamera& x, float v) { x.SetOrthographicScale(v); });
    camera["clearColor"] =
        ColorField<RenderTextureCamera>([](RenderTextureCamera& x, const Color& v) { x.SetClearColor(v); });

    FieldTable& panel = t[std::string(Panel::kClassName)];
    panel["depth"] = IntField<Panel>([](Panel& p, int v) { p.SetDepth(v); });
    panel["alpha"] = FloatField<Panel>([](Panel& p, float v) { p.SetAlpha(v); });
    panel["clipping"] = [](Component& c, const core::Value& v, TemplateContext&) {
      using C = Panel::Clipping;
      C clipping;
      if (!ReadEnum<C>(v, {{"None", C::None}, {"SoftClip", C::SoftClip}}, clipping)) return false;
      static_cast<Panel&>(c).SetClipping(clipping);
      return true;
    };
    panel["clipRange"] = [](Component& c, const core::Value& v, TemplateContext&) {
      float r[4];
      if (!ReadVector(v, r, 4)) return false;
      static_cast<Panel&>(c).SetBaseClipRegion({r[0], r[1], r[2], r[3]});
      return true;
    };

    FieldTable& collider = t[std::string(BoxCollider::kClassName)];
    collider["center"] = VectorField<BoxCollider>([](BoxCollider& b, Vector3 v) { b.SetCenter(v); });
    collider["size"] = VectorField<BoxCollider>([](BoxCollider& b, Vector3 v) { b.SetSize(v); });

    FieldTable& grid = t[std::string(UIGrid::kClassName)];
    grid["cellWidth"] = FloatField<UIGrid>([](UIGrid& g, float v) { g.SetCellWidth(v); });
    grid["cellHeight"] = FloatField<UIGrid>([](UIGrid& g, float v) { g.SetCellHeight(v); });
    grid["maxPerLine"] = IntField<UIGrid>([](UIGrid& g, int v) { g.SetMaxPerLine(v); });
    grid["sorted"] = BoolField<UIGrid>([](UIGrid& g, bool v) { g.SetSorted(v); });
    grid["hideInactive"] = BoolField<UIGrid>([](UIGrid& g, bool v) { g.SetHideInactive(v); });
    grid["arrangement"] = [](Component& c, const core::Value& v, TemplateContext&) {
      using A = UIGrid::Arrangement;
      A arrangement;
      if (!ReadEnum<A>(v, {{"Horizontal", A::Horizontal}, {"Vertical", A::Vertical}}, arrangement)) return false;
      static_cast<UIGrid&>(c).SetArrangement(arrangement);
      return true;
    };

    FieldTable& table = t[std::string(UITable::kClassName)];
    table["columns"] = IntField<UITable>([](UITable& x, int v) { x.SetColumns(v); });
    table["padding"] = VectorField<UITable>([](UITable& x, Vector3 v) { x.SetPadding({v.x, v.y}); });
    table["sorted"] = BoolField<UITable>([](UITable& x, bool v) { x.SetSorted(v); });
    table["hideInactive"] = BoolField<UITable>([](UITable& x, bool v) { x.SetHideInactive(v); });

    FieldTable& scroll = t[std::string(UIScrollView::kClassName)];
    scroll["movement"] = [](Component& c, const core::Value& v, TemplateContext&) {
      using M = UIScrollView::Movement;
      return ReadEnum<M>(v,
                         {{"Horizontal", M::Horizontal}, {"Vertical", M::Vertical}, {"Unrestricted", M::Unrestricted}},
                         static_cast<UIScrollView&>(c).movement);
    };
    scroll["dragEffect"] = [](Component& c, const core::Value& v, TemplateContext&) {
      using D = UIScrollView::DragEffect;
      return ReadEnum<D>(v, {{"None", D::None}, {"Momentum", D::Momentum}, {"MomentumAndSpring", D::MomentumAndSpring}},
                         static_cast<UIScrollView&>(c).dragEffect);
    };
    scroll["restrictWithinPanel"] = BoolField<UIScrollView>([](UIScrollView& s, bool v) { s.restrictWithinPanel = v; });
    scroll["disableDragIfFits"] = BoolField<UIScrollView>([](UIScrollView& s, bool v) { s.disableDragIfFits = v; });
    scroll["momentumAmount"] = FloatField<UIScrollView>([](UIScrollView& s, float v) { s.momentumAmount = v; });
    scroll["scrollWheelFactor"] = FloatField<UIScrollView>([](UIScrollView& s, float v) { s.scrollWheelFactor = v; });
    scroll["verticalScrollBar"] =
        WidgetField<UIScrollView, UIScrollBar>([](UIScrollView& s, UIScrollBar* b) { s.SetScrollBars(nullptr, b); });
    scroll["horizontalScrollBar"] =
        WidgetField<UIScrollView, UIScrollBar>([](UIScrollView& s, UIScrollBar* b) { s.SetScrollBars(b, nullptr); });

    AddBarFields<UIProgressBar>(t[std::string(UIProgressBar::kClassName)]);
    AddBarFields<UISlider>(t[std::string(UISlider::kClassName)]);
    AddBarFields<UIScrollBar>(t[std::string(UIScrollBar::kClassName)]);

    FieldTable& toggle = t[std::string(UIToggle::kClassName)];
    toggle["value"] = BoolField<UIToggle>([](UIToggle& x, bool v) { x.Set(v, false); });
    toggle["startsActive"] = BoolField<UIToggle>([](UIToggle& x, bool v) { x.startsActive = v; });
    toggle["group"] = IntField<UIToggle>([](UIToggle& x, int v) { x.group = v; });
    toggle["optionCanBeNone"] = BoolField<UIToggle>([](UIToggle& x, bool v) { x.optionCanBeNone = v; });
    toggle["radioRoot"] = ObjectField<UIToggle>([](UIToggle& x, GameObject* o) { x.SetRadioButtonRoot(o); });
    toggle["checkSprite"] = WidgetField<UIToggle, Widget>([](UIToggle& x, Widget* w) { x.SetCheckSprite(w); });

    FieldTable& input = t[std::string(UIInput::kClassName)];
    input["maxChars"] = IntField<UIInput>([](UIInput& x, int v) { x.maxChars = std::max(0, v); });
    input["text"] = StringField<UIInput>([](UIInput& x, const std::string& v) { x.SetText(v); });
    input["defaultText"] = StringField<UIInput>([](UIInput& x, const std::string& v) { x.SetDefaultText(v); });
    input["password"] = BoolField<UIInput>([](UIInput& x, bool v) { x.isPassword = v; });
    input["maxCharsIsChinese"] = BoolField<UIInput>([](UIInput& x, bool v) { x.maxCharsIsChinese = v; });
    input["limitLoginName"] = BoolField<UIInput>([](UIInput& x, bool v) { x.limitLoginName = v; });
    input["defaultColor"] = ColorField<UIInput>([](UIInput& x, const Color& c) { x.defaultColor = c; });
    input["label"] = WidgetField<UIInput, UILabel>([](UIInput& x, UILabel* l) { x.SetLabel(l); });

    FieldTable& button = t[std::string(UIButton::kClassName)];
    button["target"] = ObjectField<UIButton>([](UIButton& b, GameObject* o) { b.SetTweenTarget(o); });
    button["pressed"] = ColorField<UIButton>([](UIButton& b, const Color& c) { b.pressed = c; });
    button["disabledColor"] = ColorField<UIButton>([](UIButton& b, const Color& c) { b.disabledColor = c; });

    FieldTable& scale = t[std::string(UIButtonScale::kClassName)];
    scale["target"] = ObjectField<UIButtonScale>([](UIButtonScale& b, GameObject* o) { b.SetTweenTarget(o); });
    scale["pressedScale"] = VectorField<UIButtonScale>([](UIButtonScale& b, Vector3 v) { b.pressedScale = v; });
    scale["duration"] = FloatField<UIButtonScale>([](UIButtonScale& b, float v) { b.duration = v; });

    FieldTable& buttonTween = t[std::string(UIButtonTween::kClassName)];
    buttonTween["target"] = ObjectField<UIButtonTween>([](UIButtonTween& b, GameObject* o) { b.SetTweenTarget(o); });
    buttonTween["tweenGroup"] = IntField<UIButtonTween>([](UIButtonTween& b, int v) { b.tweenGroup = v; });
    buttonTween["includeChildren"] = BoolField<UIButtonTween>([](UIButtonTween& b, bool v) { b.includeChildren = v; });
    buttonTween["trigger"] = [](Component& c, const core::Value& v, TemplateContext&) {
      using T = UIButtonTween::Trigger;
      return ReadEnum<T>(v, {{"OnClick", T::OnClick}, {"OnPress", T::OnPress}}, static_cast<UIButtonTween&>(c).trigger);
    };

    FieldTable& message = t[std::string(UIButtonMessage::kClassName)];
    message["target"] = ObjectField<UIButtonMessage>([](UIButtonMessage& b, GameObject* o) { b.SetTarget(o); });
    message["functionName"] =
        StringField<UIButtonMessage>([](UIButtonMessage& b, const std::string& v) { b.functionName = v; });
    message["includeChildren"] = BoolField<UIButtonMessage>([](UIButtonMessage& b, bool v) { b.includeChildren = v; });
    message["trigger"] = [](Component& c, const core::Value& v, TemplateContext&) {
      using T = UIButtonMessage::Trigger;
      return ReadEnum<T>(v,
                         {{"OnClick", T::OnClick},
                          {"OnPress", T::OnPress},
                          {"OnRelease", T::OnRelease},
                          {"OnDoubleClick", T::OnDoubleClick}},
                         static_cast<UIButtonMessage&>(c).trigger);
    };

    AddTweenFields<TweenPosition>(t[std::string(TweenPosition::kClassName)]);
    AddTweenFields<TweenScale>(t[std::string(TweenScale::kClassName)]);
    AddTweenFields<TweenRotation>(t[std::string(TweenRotation::kClassName)]);
    AddTweenFields<TweenAlpha>(t[std::string(TweenAlpha::kClassName)]);
    AddTweenFields<TweenColor>(t[std::string(TweenColor::kClassName)]);
    AddTweenFields<TweenFill>(t[std::string(TweenFill::kClassName)]);
    AddTweenFields<TweenScrollValue>(t[std::string(TweenScrollValue::kClassName)]);

    FieldTable& anchor = t[std::string(UIAnchor::kClassName)];
    anchor["side"] = [](Component& c, const core::Value& v, TemplateContext&) {
      using S = UIAnchor::Side;
      return ReadEnum<S>(v,
                         {{"BottomLeft", S::BottomLeft},
                          {"Left", S::Left},
                          {"TopLeft", S::TopLeft},
                          {"Top", S::Top},
                          {"TopRight", S::TopRight},
                          {"Right", S::Right},
                          {"BottomRight", S::BottomRight},
                          {"Bottom", S::Bottom},
                          {"Center", S::Center}},
                         static_cast<UIAnchor&>(c).side);
    };
    anchor["relativeOffset"] = VectorField<UIAnchor>([](UIAnchor& a, Vector3 v) { a.relativeOffset = {v.x, v.y}; });
    anchor["pixelOffset"] = VectorField<UIAnchor>([](UIAnchor& a, Vector3 v) { a.pixelOffset = {v.x, v.y}; });
    anchor["runOnlyOnce"] = BoolField<UIAnchor>([](UIAnchor& a, bool v) { a.runOnlyOnce = v; });
    anchor["container"] = WidgetField<UIAnchor, Widget>([](UIAnchor& a, Widget* w) { a.SetContainer(w); });

    // A stretched side is [relative, absolute] of the container; a side not named stays where it is.
    FieldTable& stretch = t[std::string(UIStretch::kClassName)];
    auto side = [](UIStretch::Side UIStretch::*member) {
      return VectorField<UIStretch>([member](UIStretch& s, Vector3 v) { s.*member = {true, v.x, v.y}; });
    };
    stretch["left"] = side(&UIStretch::left);
    stretch["right"] = side(&UIStretch::right);
    stretch["bottom"] = side(&UIStretch::bottom);
    stretch["top"] = side(&UIStretch::top);
    stretch["runOnlyOnce"] = BoolField<UIStretch>([](UIStretch& a, bool v) { a.runOnlyOnce = v; });
    stretch["container"] = WidgetField<UIStretch, Widget>([](UIStretch& a, Widget* w) { a.SetContainer(w); });

    AddClipAnimationFields(t);
    return t;
  }();
  return tables;
}

// --- building ---

struct Builder {
  TemplateContext& context;

  // Pass 1: objects and their transforms.
  void BuildObjects(const core::Value& description, GameObject& object) {
    if (!description.IsMap()) return;
    const core::ValueMap& map = description.AsMap();
    Vector3 v;
    if (const core::Value* p = map.Get("position")) {
      v = object.localPosition();
      if (ReadVector3(*p, v))
        object.SetLocalPosition(v);
      else
        Bad(object, "position", *p);
    }
    if (const core::Value* p = map.Get("rotation")) {
      v = object.localEulerAngles();
      if (ReadVector3(*p, v))
        object.SetLocalEulerAngles(v);
      else
        Bad(object, "rotation", *p);
    }
    if (const core::Value* p = map.Get("scale")) {
      v = object.localScale();
      if (ReadVector3(*p, v))
        object.SetLocalScale(v);
      else
        Bad(object, "scale", *p);
    }
    if (const core::Value* p = map.Get("layer")) {
      int layer;
      if (ReadInt(*p, layer))
        object.SetLayer(layer);
      else
        Bad(object, "layer", *p);
    }
    const core::Value* children = map.Get("children");
    if (children == nullptr) return;
    if (!children->IsList()) {
      Bad(object, "children", *children);
      return;
    }
    for (const core::Value& child : children->AsList()) {
      if (!child.IsMap()) {
        context.where = object.GetPath();
        context.Error("a child that is not an object; skipped");
        continue;
      }
      const core::Value* name = child.AsMap().Get("name");
      std::string childName = name != nullptr && name->IsString() ? name->AsString() : "GameObject";
      core::Ref<GameObject> created = GameObject::CreateDetached(childName);
      created->SetParent(&object);
      BuildObjects(child, *created);
    }
  }

  // Pass 2: components and their fields (references can name any object of the tree), then activity.
  void BuildComponents(const core::Value& description, GameObject& object) {
    if (!description.IsMap()) return;
    const core::ValueMap& map = description.AsMap();
    if (const core::Value* list = map.Get("components")) {
      if (!list->IsList()) {
        Bad(object, "components", *list);
      } else {
        for (const core::Value& entry : list->AsList()) AddComponent(entry, object);
      }
    }
    if (const core::Value* children = map.Get("children"); children != nullptr && children->IsList()) {
      size_t index = 0;
      for (const core::Value& child : children->AsList()) {
        if (!child.IsMap()) continue;
        if (index < object.childCount()) BuildComponents(child, *object.GetChild(index));
        ++index;
      }
    }
    if (const core::Value* active = map.Get("active")) {
      if (active->IsBool())
        activity.emplace_back(&object, active->AsBool());
      else
        Bad(object, "active", *active);
    }
  }

  void Bad(GameObject& object, const std::string& field, const core::Value& value) {
    context.where = object.GetPath();
    context.Error("field \"" + field + "\" has the wrong type (" + value.DebugString() + "); skipped");
  }

  struct Pending {
    Component* component;
    GameObject* object;
    const core::ValueMap* fields;
    std::string className;
  };
  std::vector<Pending> pending;
  std::vector<std::pair<GameObject*, bool>> activity;

  void AddComponent(const core::Value& entry, GameObject& object) {
    context.where = object.GetPath();
    if (!entry.IsMap()) {
      context.Error("a component that is not an object; skipped");
      return;
    }
    const core::ValueMap& map = entry.AsMap();
    const core::Value* type = map.Get("type");
    if (type == nullptr || !type->IsString()) {
      context.Error("a component without a \"type\"; skipped");
      return;
    }
    const std::string& className = type->AsString();
    core::Ref<Component> component = ClassRegistry::Instance().CreateComponent(className);
    if (!component) {
      context.Error("unknown component \"" + className + "\"; skipped");
      return;
    }
    Component* added = object.AddComponent(component);
    if (added == nullptr) {
      context.Error("component \"" + className + "\" could not be added; skipped");
      return;
    }
    pending.push_back({added, &object, &map, className});
  }

  // Pass 3: fields, once every component exists (references may point at any of them).
  void ApplyFields() {
    for (const Pending& item : pending) ApplyFields(item);
    for (auto& [object, active] : activity) object->SetActive(active);
  }

  void ApplyFields(const Pending& item) {
    Component* added = item.component;
    const core::ValueMap& map = *item.fields;
    const std::string& className = item.className;
    GameObject& object = *item.object;
    context.where = object.GetPath() + ": " + className;
    const auto& tables = FieldTables();
    auto table = tables.find(className);
    auto* receiver = dynamic_cast<TemplateFieldReceiver*>(added);
    for (const auto& [key, value] : map) {
      if (!key.IsString()) continue;
      const std::string& field = key.AsString();
      if (field == "type") continue;
      if (field == "enabled") {
        if (value.IsBool())
          added->SetEnabled(value.AsBool());
        else
          context.Error("field \"enabled\" is not a boolean; skipped");
        continue;
      }
      if (table != tables.end()) {
        auto setter = table->second.find(field);
        if (setter != table->second.end()) {
          if (!setter->second(*added, value, context)) {
            context.Error("field \"" + field + "\" has the wrong type (" + value.DebugString() + "); skipped");
          }
          continue;
        }
      }
      if (receiver != nullptr) {
        core::Status status = receiver->SetTemplateField(field, context.ResolveReferences(value), context);
        if (!status) context.Error("field \"" + field + "\": " + status.error() + "; skipped");
        continue;
      }
      // Through the component's own member lookup, so script-backed components take fields too: a typed
      // property of the class's binding by its name, else a "set_<field>" member.
      core::Value argument = context.ResolveReferences(value);
      core::Value ignored;
      const ClassRegistry& registry = ClassRegistry::Instance();
      if (registry.HasSetter(added->TypeName(), field)) {
        // A value the property's type does not take is the template's error, and the field keeps its value.
        try {
          (*registry.FindMember(added->TypeName(), field))(*added, std::span<const core::Value>(&argument, 1));
        } catch (const BindingError& e) {
          context.Error("field \"" + field + "\": " + e.what() + "; skipped");
        }
        continue;
      }
      if (!added->InvokeMember("set_" + field, std::span<const core::Value>(&argument, 1), ignored)) {
        context.Error("unknown field \"" + field + "\"; skipped");
      }
    }
  }
};

}  // namespace

// --- templates ---

core::Result<std::shared_ptr<UiTemplate>> UiTemplate::LoadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return core::Fail("template " + path + ": cannot open");
  std::stringstream text;
  text << file.rdbuf();
  std::filesystem::path fsPath(path);
  return Parse(text.str(), fsPath.stem().string(), fsPath.parent_path().string());
}

core::Result<std::shared_ptr<UiTemplate>> UiTemplate::Parse(std::string_view text, std::string name,
                                                            std::string directory) {
  RegisterUiClasses();
  auto parsed = core::ParseJson(text);
  if (!parsed) return core::Fail("template " + name + ": " + parsed.error());
  const core::Value& document = parsed.value();
  if (!document.IsMap()) return core::Fail("template " + name + ": the document is not an object");
  const core::Value* rootDescription = document.AsMap().Get("root");
  if (rootDescription == nullptr || !rootDescription->IsMap()) {
    return core::Fail("template " + name + ": no \"root\" object");
  }

  auto result = std::make_shared<UiTemplate>();
  result->name_ = name;
  const core::Value* rootName = rootDescription->AsMap().Get("name");
  result->prototype_ =
      GameObject::CreateDetached(rootName != nullptr && rootName->IsString() ? rootName->AsString() : name);
  TemplateContext context(name, directory, *result->prototype_);

  if (const core::Value* atlases = document.AsMap().Get("atlases")) {
    if (!atlases->IsList()) {
      context.Error("\"atlases\" is not a list; skipped");
    } else {
      for (const core::Value& entry : atlases->AsList()) {
        if (!entry.IsString()) {
          context.Error("an atlas entry that is not a file name; skipped");
          continue;
        }
        auto path = context.ResolvePath(entry.AsString());
        if (!path) {
          context.Error(path.error());
          continue;
        }
        if (auto atlas = AtlasLibrary::Instance().Load(path.value()); !atlas) context.Error(atlas.error());
      }
    }
  }

  Builder builder{context, {}, {}};
  builder.BuildObjects(*rootDescription, *result->prototype_);
  builder.BuildComponents(*rootDescription, *result->prototype_);
  builder.ApplyFields();
  result->errors_ = context.errorCount();
  return result;
}

GameObject* UiTemplate::Instantiate(GameObject* parent) const {
  GameObject* copy = GameObject::Instantiate(*prototype_, parent);
  if (copy != nullptr) copy->SetName(prototype_->name());
  return copy;
}

bool TemplateSceneLoader::HasScene(std::string_view name) const {
  if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos) {
    return false;
  }
  return std::filesystem::exists(directory_ + "/" + std::string(name) + ".json");
}

core::Status TemplateSceneLoader::Load(std::string_view name, Engine&) {
  if (!HasScene(name)) return core::Fail("no scene template " + std::string(name));
  auto loaded = UiTemplate::LoadFile(directory_ + "/" + std::string(name) + ".json");
  if (!loaded) return core::Fail(loaded.error());
  if (loaded.value()->Instantiate(nullptr) == nullptr) return core::Fail("scene " + std::string(name) + " not built");
  return {};
}

}  // namespace engine::ui
