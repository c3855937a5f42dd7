// The UI toolkit's table: widgets, panels and colliders, grids, scroll views and bars, toggles, the input field
// with the client's additions, buttons, the event listener, the stock tweens and their callback types.
#include <mutex>

#include "engine/ui/Button.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"
#include "script/Environment.h"
#include "ui/HostTypes.h"

namespace ui::host {

const NativeType* WidgetType() {
  static NativeType& t = NewClass("Widget", ComponentType());
  return &t;
}
const NativeType* TweenerType() {
  static NativeType& t = NewClass("UITweener", ComponentType());
  return &t;
}

namespace {

using namespace engine::ui;

NativeType& M(const NativeType* type) { return const_cast<NativeType&>(*type); }

struct ToolkitTypes {
  NativeType& panel = NewClass("Panel", ComponentType());
  NativeType& root = NewClass("UIRoot", ComponentType());
  NativeType& collider = NewClass("BoxCollider", ComponentType());
  NativeType& label = NewClass("UILabel", WidgetType());
  NativeType& sprite = NewClass("UISprite", WidgetType());
  NativeType& texture = NewClass("UITexture", WidgetType());
  NativeType& grid = NewClass("UIGrid", ComponentType());
  NativeType& table = NewClass("UITable", ComponentType());
  NativeType& scrollView = NewClass("UIScrollView", ComponentType());
  NativeType& progressBar = NewClass("UIProgressBar", ComponentType());
  NativeType& slider = NewClass("UISlider", &progressBar);
  NativeType& scrollBar = NewClass("UIScrollBar", &progressBar);
  NativeType& toggle = NewClass("UIToggle", ComponentType());
  NativeType& input = NewClass("UIInput", ComponentType());
  NativeType& button = NewClass("UIButton", ComponentType());
  NativeType& buttonScale = NewClass("UIButtonScale", ComponentType());
  NativeType& buttonTween = NewClass("UIButtonTween", ComponentType());
  NativeType& buttonMessage = NewClass("UIButtonMessage", ComponentType());
  NativeType& listener = NewClass("UIEventListener", ComponentType());
  NativeType& anchor = NewClass("UIAnchor", ComponentType());
  NativeType& stretch = NewClass("UIStretch", ComponentType());
  NativeType& spriteAnimation = NewClass("UISpriteAnimation", ComponentType());
  NativeType& clipAnimation = NewClass("Animation", ComponentType());
  NativeType& particles = NewClass("ParticleEmitter", ComponentType());
  NativeType& tweenPosition = NewClass("TweenPosition", TweenerType());
  NativeType& tweenScale = NewClass("TweenScale", TweenerType());
  NativeType& tweenRotation = NewClass("TweenRotation", TweenerType());
  NativeType& tweenAlpha = NewClass("TweenAlpha", TweenerType());
  NativeType& tweenColor = NewClass("TweenColor", TweenerType());
  NativeType& spring = NewClass("SpringPosition", ComponentType());
  NativeType& objectCallback = NewCallback("ObjectCallback", "Qo.UIEventListener", GameObjectType());
  NativeType& finishedCallback = NewCallback("FinishedCallback", "Qo.UITweener", TweenerType());
  NativeType& submitCallback = NewCallback("SubmitCallback", "Qo.UIInput", script::types::String());
  NativeType& changeCallback = NewCallback("ChangeCallback", "Qo.Panel", nullptr);
};

ToolkitTypes& Toolkit() {
  static ToolkitTypes t;
  return t;
}

// A script callback as the native function a toolkit member takes; null clears.
core::Callable CallbackOf(const core::Value& v) { return v.IsCallable() ? v.AsCallable() : core::Callable(); }

template <typename T>
void Begin3(NativeType& type, const NativeType* value, T* (*begin)(engine::GameObject*, float, engine::Vector3)) {
  Static(type, "Begin", &type, {P(GameObjectType()), P(script::types::Float()), P(value)}, [begin](Args a) {
    return Weak(begin(a[0].ObjectAs<engine::GameObject>(), F(a[1]), ToVector(a[2])));
  });
}

void InstallToolkitMembers() {
  static std::once_flag once;
  std::call_once(once, [] {
    ToolkitTypes& t = Toolkit();
    const NativeType* f = script::types::Float();
    const NativeType* s = script::types::String();
    const NativeType* b = script::types::Bool();
    const NativeType* i = script::types::Int();
    const NativeType* go = GameObjectType();
    const NativeType* color = ColorType();

    NativeType& widget = M(WidgetType());
    Prop<Widget>(
        widget, "width", i, [](Widget& w) { return w.width(); }, [](Widget& w, const core::Value& v) { w.SetWidth(I(v)); });
    Prop<Widget>(
        widget, "height", i, [](Widget& w) { return w.height(); },
        [](Widget& w, const core::Value& v) { w.SetHeight(I(v)); });
    Prop<Widget>(
        widget, "depth", i, [](Widget& w) { return w.depth(); }, [](Widget& w, const core::Value& v) { w.SetDepth(I(v)); });
    Prop<Widget>(
        widget, "color", color, [](Widget& w) { return FromColor(w.color()); },
        [](Widget& w, const core::Value& v) { w.SetColor(ToColor(v)); });
    Prop<Widget>(
        widget, "alpha", f, [](Widget& w) { return w.alpha(); }, [](Widget& w, const core::Value& v) { w.SetAlpha(F(v)); });
    Method<Widget>(widget, "MakePixelPerfect", nullptr, {}, [](Widget& w, Args) {
      w.MakePixelPerfect();
      return core::Value();
    });
    for (NativeType* component :
         {&M(ComponentType()), &t.panel, &t.root, &t.collider, &t.grid, &t.table, &t.scrollView, &t.progressBar,
          &t.toggle, &t.input, &t.button, &t.buttonScale, &t.buttonTween, &t.buttonMessage, &t.listener, &t.anchor,
          &t.stretch, &t.spriteAnimation, &t.clipAnimation, &t.particles, &t.spring, &M(TweenerType())})
      if (component != &M(ComponentType())) ComponentMembers(*component, go);

    Prop<Panel>(
        t.panel, "alpha", f, [](Panel& p) { return p.alpha(); }, [](Panel& p, const core::Value& v) { p.SetAlpha(F(v)); });
    Prop<Panel>(
        t.panel, "depth", i, [](Panel& p) { return p.depth(); }, [](Panel& p, const core::Value& v) { p.SetDepth(I(v)); });

    Prop<UILabel>(
        t.label, "text", s, [](UILabel& l) { return l.text(); }, [](UILabel& l, const core::Value& v) { l.SetText(S(v)); });
    Prop<UILabel>(
        t.label, "fontSize", i, [](UILabel& l) { return l.fontSize(); },
        [](UILabel& l, const core::Value& v) { l.SetFontSize(I(v)); });
    Prop<UILabel>(
        t.label, "maxLineWidth", i, [](UILabel& l) { return l.maxLineWidth(); },
        [](UILabel& l, const core::Value& v) { l.SetMaxLineWidth(I(v)); });
    Prop<UILabel>(
        t.label, "password", b, [](UILabel& l) { return l.password(); },
        [](UILabel& l, const core::Value& v) { l.SetPassword(B(v)); });
    Prop<UILabel>(
        t.label, "multiLine", b, [](UILabel& l) { return l.multiLine(); },
        [](UILabel& l, const core::Value& v) { l.SetMultiLine(B(v)); });
    Prop<UILabel>(
        t.label, "supportEncoding", b, [](UILabel& l) { return l.supportEncoding(); },
        [](UILabel& l, const core::Value& v) { l.SetSupportEncoding(B(v)); });

    Prop<UISprite>(
        t.sprite, "spriteName", s, [](UISprite& p) { return p.spriteName(); },
        [](UISprite& p, const core::Value& v) { p.SetSpriteName(S(v)); });
    Prop<UISprite>(
        t.sprite, "fillAmount", f, [](UISprite& p) { return p.fillAmount(); },
        [](UISprite& p, const core::Value& v) { p.SetFillAmount(F(v)); });

    Prop<UIGrid>(
        t.grid, "cellWidth", f, [](UIGrid& g) { return g.cellWidth(); },
        [](UIGrid& g, const core::Value& v) { g.SetCellWidth(F(v)); });
    Prop<UIGrid>(
        t.grid, "cellHeight", f, [](UIGrid& g) { return g.cellHeight(); },
        [](UIGrid& g, const core::Value& v) { g.SetCellHeight(F(v)); });
    Prop<UIGrid>(
        t.grid, "repositionNow", b, [](UIGrid& g) { return g.repositionNow; },
        [](UIGrid& g, const core::Value& v) { g.repositionNow = B(v); });
    Method<UIGrid>(t.grid, "Reposition", nullptr, {}, [](UIGrid& g, Args) {
      g.Reposition();
      return core::Value();
    });
    Prop<UITable>(
        t.table, "repositionNow", b, [](UITable& g) { return g.repositionNow; },
        [](UITable& g, const core::Value& v) { g.repositionNow = B(v); });
    Method<UITable>(t.table, "Reposition", nullptr, {}, [](UITable& g, Args) {
      g.Reposition();
      return core::Value();
    });

    Method<UIScrollView>(t.scrollView, "ResetPosition", nullptr, {}, [](UIScrollView& v, Args) {
      v.ResetPosition();
      return core::Value();
    });
    Method<UIScrollView>(t.scrollView, "UpdateScrollbars", nullptr, {}, [](UIScrollView& v, Args) {
      v.UpdateScrollbars();
      return core::Value();
    });
    Method<UIScrollView>(t.scrollView, "Scroll", nullptr, {P(f)}, [](UIScrollView& v, Args a) {
      v.Scroll(F(a[0]));
      return core::Value();
    });
    Method<UIScrollView>(t.scrollView, "SetDragAmount", nullptr, {P(f), P(f)}, [](UIScrollView& v, Args a) {
      v.SetDragAmount(F(a[0]), F(a[1]));
      return core::Value();
    });
    Prop<UIProgressBar>(
        t.progressBar, "value", f, [](UIProgressBar& p) { return p.value(); },
        [](UIProgressBar& p, const core::Value& v) { p.SetValue(F(v)); });
    Prop<UIToggle>(
        t.toggle, "value", b, [](UIToggle& p) { return p.value(); },
        [](UIToggle& p, const core::Value& v) { p.SetValue(B(v)); });

    Prop<UIInput>(
        t.input, "text", s, [](UIInput& p) { return p.text(); }, [](UIInput& p, const core::Value& v) { p.SetText(S(v)); });
    Prop<UIInput>(
        t.input, "defaultText", s, [](UIInput& p) { return p.defaultText(); },
        [](UIInput& p, const core::Value& v) { p.SetDefaultText(S(v)); });
    Prop<UIInput>(
        t.input, "maxChars", i, [](UIInput& p) { return p.maxChars; },
        [](UIInput& p, const core::Value& v) { p.maxChars = I(v); });
    Prop<UIInput>(
        t.input, "maxCharsIsChinese", b, [](UIInput& p) { return p.maxCharsIsChinese; },
        [](UIInput& p, const core::Value& v) { p.maxCharsIsChinese = B(v); });
    Prop<UIInput>(
        t.input, "limitLoginName", b, [](UIInput& p) { return p.limitLoginName; },
        [](UIInput& p, const core::Value& v) { p.limitLoginName = B(v); });
    Method<UIInput>(t.input, "CheckIsEmpty", nullptr, {}, [](UIInput& p, Args) {
      p.CheckIsEmpty();
      return core::Value();
    });
    Method<UIInput>(t.input, "CheckMaxChars", nullptr, {}, [](UIInput& p, Args) {
      p.CheckMaxChars();
      return core::Value();
    });
    Method<UIInput>(t.input, "CheckLimitLoginNameInvalid", b, {},
                    [](UIInput& p, Args) { return core::Value(p.CheckLimitLoginNameInvalid()); });
    Method<UIInput>(t.input, "AddOnSubmit", nullptr, {P(&t.submitCallback)}, [](UIInput& p, Args a) {
      core::Callable callback = CallbackOf(a[0]);
      if (callback) p.AddOnSubmit([callback](const std::string& text) {
        const core::Value argument(text);
        callback(std::span<const core::Value>(&argument, 1));
      });
      return core::Value();
    });

    Static(t.listener, "Get", &t.listener, {P(go)},
           [](Args a) { return Weak(UIEventListener::Get(a[0].ObjectAs<engine::GameObject>())); });
    Add(t.listener, "set_onClick", false, nullptr, {P(&t.objectCallback)}, [](Args a) {
      core::Callable callback = CallbackOf(a[1]);
      auto& listener = Self<UIEventListener>(a[0]);
      if (!callback) listener.onClick = nullptr;
      else listener.onClick = [callback](engine::GameObject* object) {
        const core::Value argument = Weak(object);
        callback(std::span<const core::Value>(&argument, 1));
      };
      return core::Value();
    });

    Method<Animation>(t.clipAnimation, "Play", b, {P(s)},
                      [](Animation& an, Args a) { return core::Value(an.Play(S(a[0]))); });
    Method<Animation>(t.clipAnimation, "HasClip", b, {P(s)},
                      [](Animation& an, Args a) { return core::Value(an.HasClip(S(a[0]))); });
    Prop<ParticleEmitter>(
        t.particles, "playing", b, [](ParticleEmitter& p) { return p.playing; },
        [](ParticleEmitter& p, const core::Value& v) { p.playing = B(v); });
    Prop<ParticleEmitter>(
        t.particles, "rate", f, [](ParticleEmitter& p) { return p.rate; },
        [](ParticleEmitter& p, const core::Value& v) { p.rate = F(v); });
    Method<ParticleEmitter>(t.particles, "Simulate", nullptr, {P(f), P(b, true, core::Value(false))},
                            [](ParticleEmitter& p, Args a) {
                              p.Simulate(F(a[0]), a.size() > 1 && B(a[1]));
                              return core::Value();
                            });
    Method<ParticleEmitter>(t.particles, "Clear", nullptr, {}, [](ParticleEmitter& p, Args) {
      p.Clear();
      return core::Value();
    });

    NativeType& tweener = M(TweenerType());
    Prop<UITweener>(
        tweener, "duration", f, [](UITweener& w) { return w.duration; },
        [](UITweener& w, const core::Value& v) { w.duration = F(v); });
    Prop<UITweener>(
        tweener, "delay", f, [](UITweener& w) { return w.delay; },
        [](UITweener& w, const core::Value& v) { w.delay = F(v); });
    Prop<UITweener>(
        tweener, "tweenGroup", i, [](UITweener& w) { return w.tweenGroup; },
        [](UITweener& w, const core::Value& v) { w.tweenGroup = I(v); });
    Get<UITweener>(tweener, "tweenFactor", f, [](UITweener& w) { return w.tweenFactor(); });
    Method<UITweener>(tweener, "PlayForward", nullptr, {}, [](UITweener& w, Args) {
      w.PlayForward();
      return core::Value();
    });
    Method<UITweener>(tweener, "PlayReverse", nullptr, {}, [](UITweener& w, Args) {
      w.PlayReverse();
      return core::Value();
    });
    Method<UITweener>(tweener, "ResetToBeginning", nullptr, {}, [](UITweener& w, Args) {
      w.ResetToBeginning();
      return core::Value();
    });
    Method<UITweener>(tweener, "Sample", nullptr, {P(f), P(b)}, [](UITweener& w, Args a) {
      w.Sample(F(a[0]), B(a[1]));
      return core::Value();
    });
    Method<UITweener>(tweener, "SetOnFinished", nullptr, {P(&t.finishedCallback)}, [](UITweener& w, Args a) {
      core::Callable callback = CallbackOf(a[0]);
      if (!callback) w.ClearOnFinished();
      else w.SetOnFinished([callback](UITweener& tween) {
        const core::Value argument = Weak(&tween);
        callback(std::span<const core::Value>(&argument, 1));
      });
      return core::Value();
    });
    Begin3<TweenPosition>(t.tweenPosition, Vector3Type(), &TweenPosition::Begin);
    Begin3<TweenScale>(t.tweenScale, Vector3Type(), &TweenScale::Begin);
    Static(t.tweenAlpha, "Begin", &t.tweenAlpha, {P(go), P(f), P(f)}, [](Args a) {
      return Weak(TweenAlpha::Begin(a[0].ObjectAs<engine::GameObject>(), F(a[1]), F(a[2])));
    });
    Static(t.tweenColor, "Begin", &t.tweenColor, {P(go), P(f), P(color)}, [](Args a) {
      return Weak(TweenColor::Begin(a[0].ObjectAs<engine::GameObject>(), F(a[1]), ToColor(a[2])));
    });
    Static(t.spring, "Begin", &t.spring, {P(go), P(Vector3Type()), P(f)}, [](Args a) {
      return Weak(SpringPosition::Begin(a[0].ObjectAs<engine::GameObject>(), ToVector(a[1]), F(a[2])));
    });
  });
}

}  // namespace

void RegisterToolkitHostTypes(script::QXqo_Environment& env) {
  InstallToolkitMembers();
  ToolkitTypes& t = Toolkit();
  RegisterAll(env, {{WidgetType(), "Widget"},
                    {TweenerType(), "UITweener"},
                    {&t.panel, "Panel"},
                    {&t.root, "UIRoot"},
                    {&t.collider, "BoxCollider"},
                    {&t.label, "UILabel"},
                    {&t.sprite, "UISprite"},
                    {&t.texture, "UITexture"},
                    {&t.grid, "UIGrid"},
                    {&t.table, "UITable"},
                    {&t.scrollView, "UIScrollView"},
                    {&t.progressBar, "UIProgressBar"},
                    {&t.slider, "UISlider"},
                    {&t.scrollBar, "UIScrollBar"},
                    {&t.toggle, "UIToggle"},
                    {&t.input, "UIInput"},
                    {&t.button, "UIButton"},
                    {&t.buttonScale, "UIButtonScale"},
                    {&t.buttonTween, "UIButtonTween"},
                    {&t.buttonMessage, "UIButtonMessage"},
                    {&t.listener, "UIEventListener"},
                    {&t.anchor, "UIAnchor"},
                    {&t.stretch, "UIStretch"},
                    {&t.spriteAnimation, "UISpriteAnimation"},
                    {&t.clipAnimation, "Animation"},
                    {&t.particles, "ParticleEmitter"},
                    {&t.tweenPosition, "TweenPosition"},
                    {&t.tweenScale, "TweenScale"},
                    {&t.tweenRotation, "TweenRotation"},
                    {&t.tweenAlpha, "TweenAlpha"},
                    {&t.tweenColor, "TweenColor"},
                    {&t.spring, "SpringPosition"},
                    {&t.objectCallback, "UIEventListener.ObjectCallback"},
                    {&t.finishedCallback, "UITweener.FinishedCallback"},
                    {&t.submitCallback, "UIInput.SubmitCallback"},
                    {&t.changeCallback, "Panel.ChangeCallback"}});
}

}  // namespace ui::host
