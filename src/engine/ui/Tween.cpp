// Tweens.
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/Binding.h"
#include "engine/Time.h"
#include "engine/ui/BindingRules.h"
#include "engine/ui/ClassBindings.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

// Must read the same clock as the frame delta in Update, since the two are subtracted from each
// other there.
double UITweener::Now() const {
  return ignoreTimeScale ? Time::unscaledTime() : Time::time();
}

// Each curve runs from 0 at f = 0 to 1 at f = 1. At f = 0.5 EaseIn gives about 0.29, EaseOut about
// 0.71 and EaseInOut 0.5; at f = 0.25 EaseInOut gives about 0.09.
float UITweener::Ease(Method method, float f) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (method) {
    case Method::Linear:
      return f;
    case Method::EaseIn:
      return 1 - std::sin(0.5f * pi * (1 - f));
    case Method::EaseOut:
      return std::sin(0.5f * pi * f);
    case Method::EaseInOut:
      return f - std::sin(2 * pi * f) / (2 * pi);
    case Method::BounceIn:
    case Method::BounceOut: {
      // Four parabolas joined where they reach 1. As 7.5625 is 2.75 squared, the first hits 1 at x
      // = 1/2.75; the later ones dip to 0.75, 0.9375 and 0.984375 at their shifts and return to 1
      // at their ends.
      auto bounce = [](float x) {
        if (x < 1 / 2.75f) return 7.5625f * x * x;
        auto arc = [](float y, float shift, float top) {
          y -= shift;
          return 7.5625f * y * y + top;
        };
        if (x < 2 / 2.75f) return arc(x, 1.5f / 2.75f, 0.75f);
        if (x < 2.5f / 2.75f) return arc(x, 2.25f / 2.75f, 0.9375f);
        return arc(x, 2.625f / 2.75f, 0.984375f);
      };
      // BounceIn is BounceOut run backwards and upside down, so the small bounces come first.
      return method == Method::BounceOut ? bounce(f) : 1 - bounce(1 - f);
    }
  }
  return f;
}

void UITweener::Update() {
  // Frame-delta driven, so an extra Update call in a frame (a manual advance) moves the tween by one more frame.
  const double frameDelta = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  const double now = Now();
  if (!started_) {
    // A tween counts from the start of the frame it first runs in (so a frame's time is never lost).
    started_ = true;
    // With now = 10.00, a frame of 0.02 and a delay of 0.5, the start is 10.48. A frame ending at
    // 10.49 then counts only 0.01 of its time.
    startTime_ = now - frameDelta + delay;
  }
  if (now < startTime_) return;
  // Only the part of the frame after the start counts.
  double delta = std::min(frameDelta, now - startTime_);
  // A step of no length changes nothing midway. At 0 or 1 the code goes on, so a tween on a
  // stopped clock still applies its end value.
  if (delta <= 0 && factor_ > 0 && factor_ < 1) return;
  factor_ += static_cast<float>(amountPerDelta() * delta);
  if (style == Style::Loop) {
    // Wraps and keeps the overshoot: 1.25 becomes 0.25, and going backwards -0.25 becomes 0.75.
    // Exactly 1 is not wrapped.
    if (factor_ > 1) factor_ -= std::floor(factor_);
    if (factor_ < 0) factor_ -= std::floor(factor_);
  } else if (style == Style::PingPong) {
    // Reflects the overshoot and turns round: 1.25 becomes 0.75 going down, and below, -0.25
    // becomes 0.25 going up.
    if (factor_ > 1) {
      factor_ = 1 - (factor_ - std::floor(factor_));
      amountSign_ = -amountSign_;
    } else if (factor_ < 0) {
      factor_ = -factor_;
      factor_ -= std::floor(factor_);
      amountSign_ = -amountSign_;
    }
  }
  // The end must lie in the direction of travel; otherwise a reverse tween standing at 1 would
  // finish on its first update. A duration of zero or less finishes at once.
  if (style == Style::Once &&
      (duration <= 0 || (amountSign_ > 0 && factor_ >= 1) || (amountSign_ < 0 && factor_ <= 0))) {
    factor_ = std::clamp(factor_, 0.0f, 1.0f);
    // The last value is applied before Finish, so callbacks see the object in its final state.
    Sample(factor_, true);
    Finish();
  } else {
    Sample(factor_, false);
  }
}

void UITweener::Finish() {
  // Disabled before the callbacks run, so one that calls Play or starts the tween again leaves it
  // enabled.
  SetEnabled(false);
  // Callbacks may replace the list or restart the tween: run a copy, made in the room the last finish left (a
  // finish nested in a callback makes its own).
  std::vector<Callback> callbacks = std::move(finishingCallbacks_);
  std::vector<MemberTarget> targets = std::move(finishingTargets_);
  callbacks.assign(callbacks_.begin(), callbacks_.end());
  targets.assign(memberTargets_.begin(), memberTargets_.end());
  core::Ref<Component> keep(this);  // a callback may destroy the tween's object
  // Only the outermost finish sees false here and clears the flag at the end. While it is set,
  // AddOnFinished leaves the spare lists alone, as they have been moved out.
  const bool outer = !std::exchange(finishing_, true);
  for (Callback& callback : callbacks) callback(*this);
  for (MemberTarget& target : targets) {
    // A receiver that no longer exists is skipped. Targets removed by a callback still run this
    // time, because the loop uses the copy.
    if (Component* receiver = target.target.Get()) {
      core::Value argument = core::Value::Weak(this);
      core::Value result;
      receiver->InvokeMember(target.member, std::span<const core::Value>(&argument, 1), result);
    }
  }
  if (outer) finishing_ = false;
  // Clearing releases the captured objects but keeps the vectors' room, which is handed back for
  // the next finish.
  callbacks.clear();
  targets.clear();
  finishingCallbacks_ = std::move(callbacks);
  finishingTargets_ = std::move(targets);
}

// The factor and start time are kept, so turning round midway continues from the present value
// without waiting for the delay again.
void UITweener::Play(bool forward) {
  amountSign_ = forward ? 1.0f : -1.0f;
  SetEnabled(true);
}

// At factor 0 the tween goes forward whatever its last direction; anywhere else the direction
// flips, so a tween that finished at 1 runs back.
void UITweener::Toggle() {
  amountSign_ = factor_ > 0 ? -amountSign_ : 1.0f;
  SetEnabled(true);
}

// The beginning depends on the direction: 1 for a reverse tween, otherwise 0. That value is
// applied at once and the delay will count again, but the enabled state is not changed.
void UITweener::ResetToBeginning() {
  started_ = false;
  factor_ = amountSign_ < 0 ? 1.0f : 0.0f;
  Sample(factor_, false);
}

// The factor is clamped before easing, so OnUpdate receives the eased value and not the raw
// factor.
void UITweener::Sample(float factor, bool isFinished) {
  OnUpdate(Ease(method, std::clamp(factor, 0.0f, 1.0f)), isFinished);
}

// Restores timing, style and direction for a fresh forward run. The easing method, clock choice
// and finish callbacks are left as they were, so a reused tween keeps them.
void UITweener::BeginReset(float newDuration) {
  duration = newDuration;
  delay = 0;
  style = Style::Once;
  started_ = false;
  factor_ = 0;
  amountSign_ = 1;
  SetEnabled(true);
  // With no duration the end value and the callbacks run inside this call, before the caller gets
  // control back.
  if (newDuration <= 0) {
    Sample(1, true);
    Finish();
  }
}

// Replaces the member targets as well as the functions. An empty callback therefore just clears
// both lists.
void UITweener::SetOnFinished(Callback callback) {
  ClearOnFinished();
  AddOnFinished(std::move(callback));
}

void UITweener::AddOnFinished(Callback callback) {
  // Calling an empty std::function throws, so none may enter the list.
  if (!callback) return;
  callbacks_.push_back(std::move(callback));
  // Room for Finish's copy is reserved now, so that finishing need not grow the vector.
  if (!finishing_ && finishingCallbacks_.capacity() < callbacks_.size()) finishingCallbacks_.reserve(callbacks_.size());
}

void UITweener::AddOnFinished(Handle<Component> target, std::string member) {
  memberTargets_.push_back({std::move(target), std::move(member)});
  // The finish's copy and the weak reference it passes, made now rather than in a running frame.
  if (!finishing_ && finishingTargets_.capacity() < memberTargets_.size())
    finishingTargets_.reserve(memberTargets_.size());
  Control();
}

// A finish already in progress works on its own copies and still calls everything it started with.
void UITweener::ClearOnFinished() {
  callbacks_.clear();
  memberTargets_.clear();
}

// Member targets can be mapped to the copied objects; functions in callbacks_ cannot and keep what
// they captured.
void UITweener::RemapReferences(const CloneMap& map) {
  for (MemberTarget& target : memberTargets_) target.target = map.MapHandle(target.target);
}

// --- stock tweens ---

namespace {
template <typename T>
T Lerp(const T& a, const T& b, float t) {
  return a + (b - a) * t;
}
}  // namespace

TweenPosition* TweenPosition::Begin(GameObject* object, float duration, Vector3 position) {
  auto* tween = UITweener::Begin<TweenPosition>(object, duration);
  if (tween == nullptr) return nullptr;
  // Starting from the present position means a move begun while another is under way does not
  // jump.
  tween->from = object->localPosition();
  tween->to = position;
  // No later frame will move an instant tween, so the end is applied here, once both ends are
  // known.
  if (duration <= 0) tween->Sample(1, true);
  return tween;
}

void TweenPosition::OnUpdate(float f, bool) {
  gameObject()->SetLocalPosition(Lerp(from, to, f));
}

TweenScale* TweenScale::Begin(GameObject* object, float duration, Vector3 scale) {
  auto* tween = UITweener::Begin<TweenScale>(object, duration);
  if (tween == nullptr) return nullptr;
  tween->from = object->localScale();
  tween->to = scale;
  if (duration <= 0) tween->Sample(1, true);
  return tween;
}

void TweenScale::OnUpdate(float f, bool) {
  gameObject()->SetLocalScale(Lerp(from, to, f));
}

// Each angle is interpolated as a plain number, not by the shortest turn: from 350 to 10 passes
// through 180.
void TweenRotation::OnUpdate(float f, bool) {
  gameObject()->SetLocalEulerAngles(Lerp(from, to, f));
}

TweenAlpha* TweenAlpha::Begin(GameObject* object, float duration, float alpha) {
  auto* tween = UITweener::Begin<TweenAlpha>(object, duration);
  if (tween == nullptr) return nullptr;
  // The panel comes first, as in OnUpdate, so the start is read from what will be driven. With
  // neither panel nor widget, from keeps its earlier value.
  if (Panel* panel = object->GetComponent<Panel>()) {
    tween->from = panel->alpha();
  } else if (Widget* widget = object->GetComponent<Widget>()) {
    tween->from = widget->alpha();
  }
  tween->to = alpha;
  if (duration <= 0) tween->Sample(1, true);
  return tween;
}

// On an object with a panel only the panel's alpha is driven; otherwise every widget on the object
// gets the same alpha.
void TweenAlpha::OnUpdate(float f, bool) {
  float alpha = Lerp(from, to, f);
  if (Panel* panel = gameObject()->GetComponent<Panel>()) {
    panel->SetAlpha(alpha);
    return;
  }
  for (Widget* widget : gameObject()->GetComponents<Widget>()) widget->SetAlpha(alpha);
}

std::vector<TweenAlpha*> FadeWidgetsUnder(GameObject* object, float duration, float from, float to) {
  std::vector<TweenAlpha*> fades;
  if (object == nullptr) return fades;
  for (Widget* widget : object->GetComponentsInChildren<Widget>(true)) {
    GameObject* owner = widget->gameObject();
    // One fade per object is enough, since a fade drives all the widgets there; a second Begin
    // could list the same tween twice.
    if (std::any_of(fades.begin(), fades.end(), [owner](TweenAlpha* t) { return t->gameObject() == owner; })) continue;
    TweenAlpha* fade = TweenAlpha::Begin(owner, duration, to);
    if (fade == nullptr) continue;
    // Begin took the present alpha as the start, so the requested one is set afterwards.
    fade->from = from;
    // Shows the starting alpha before the first Update. An instant fade has already applied its
    // end, which sampling 0 would undo.
    if (duration > 0) fade->Sample(0, false);
    fades.push_back(fade);
  }
  return fades;
}

TweenColor* TweenColor::Begin(GameObject* object, float duration, Color color) {
  auto* tween = UITweener::Begin<TweenColor>(object, duration);
  if (tween == nullptr) return nullptr;
  // The start colour comes from one widget, but OnUpdate gives the blended colour to every widget
  // on the object, so differing colours become the same.
  if (Widget* widget = object->GetComponent<Widget>()) tween->from = widget->color();
  tween->to = color;
  if (duration <= 0) tween->Sample(1, true);
  return tween;
}

void TweenColor::OnUpdate(float f, bool) {
  Color color = Color::Lerp(from, to, f);
  for (Widget* widget : gameObject()->GetComponents<Widget>()) widget->SetColor(color);
}

void TweenFill::OnUpdate(float f, bool) {
  if (auto* sprite = gameObject()->GetComponent<UISprite>()) sprite->SetFillAmount(Lerp(from, to, f));
}

void TweenScrollValue::OnUpdate(float f, bool) {
  if (auto* bar = gameObject()->GetComponent<UIProgressBar>()) bar->SetValue(Lerp(from, to, f));
}

// An existing spring is retargeted instead of adding a second one, which would pull the same
// object elsewhere. Its callbacks stay.
SpringPosition* SpringPosition::Begin(GameObject* object, Vector3 position, float strength) {
  if (object == nullptr) return nullptr;
  auto* spring = object->GetComponent<SpringPosition>();
  if (spring == nullptr) spring = object->AddComponent<SpringPosition>();
  spring->target = position;
  spring->strength = strength;
  spring->SetEnabled(true);
  return spring;
}

void SpringPosition::Update() {
  float delta = static_cast<float>(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
  GameObject& self = *gameObject();
  Vector3 current = self.localPosition();
  // Exponential decay makes the motion independent of the frame rate: with strength 10, one step
  // of 0.1 s covers about 63% of the distance, and so do two steps of 0.05 s.
  Vector3 next = current + (target - current) * (1 - std::exp(-strength * delta));
  // The decay only approaches the target, so within 0.1 units the spring snaps to it and stops. It
  // is disabled before the callbacks, so one of them may start it again.
  if ((target - next).Length() < 0.1f) {
    self.SetLocalPosition(target);
    SetEnabled(false);
    auto callbacks = callbacks_;
    for (auto& callback : callbacks) callback(*this);
    return;
  }
  self.SetLocalPosition(next);
}

// The class binding: the members scripts and calls by name reach.
void BindTweenClasses() {
  using binding::Register;
  using binding::RegisterBase;
  // Declares the callback type that SetOnFinished names below for its parameter.
  ClassRegistry::Instance().DeclareCallback({"FinishedCallback", "UITweener", {BoundType::Kind::Object, "UITweener"}});
  // The tween base cannot be created by name; tween classes name it as their base.
  RegisterBase<UITweener>()
      .Property("duration", &UITweener::duration)
      .Property("delay", &UITweener::delay)
      .Property("tweenGroup", &UITweener::tweenGroup)
      .Property("tweenFactor", &UITweener::tweenFactor)
      .Property("ignoreTimeScale", &UITweener::ignoreTimeScale)
      .Property("style", &UITweener::style)
      .Property("method", &UITweener::method)
      .Method("PlayForward", &UITweener::PlayForward)
      .Method("PlayReverse", &UITweener::PlayReverse)
      .Method("ResetToBeginning", &UITweener::ResetToBeginning)
      .Method("Sample", &UITweener::Sample)
      .Method("SetOnFinished",
              [](UITweener& tween, std::function<void(UITweener*)> callback) {
                // The emptiness test is needed here because the wrapping lambda is never empty, so
                // AddOnFinished would accept it and the call would throw at the finish.
                if (!callback)
                  tween.ClearOnFinished();
                else
                  tween.SetOnFinished([callback](UITweener& finished) { callback(&finished); });
              })
      .CallbackParameter(0, "UITweener.FinishedCallback");
  const std::string tweener(UITweener::kClassName);
  // Each tween's ends, of its own kind (positions, scales, angles, alphas, colours, fills, scroll values).
  Register<TweenPosition>(tweener)
      .Static("Begin", static_cast<TweenPosition* (*)(GameObject*, float, Vector3)>(&TweenPosition::Begin))
      .Property("from", &TweenPosition::from)
      .Property("to", &TweenPosition::to);
  Register<TweenScale>(tweener)
      .Static("Begin", static_cast<TweenScale* (*)(GameObject*, float, Vector3)>(&TweenScale::Begin))
      .Property("from", &TweenScale::from)
      .Property("to", &TweenScale::to);
  // Rotation, fill and scroll tweens expose only their ends, without a Begin of their own.
  Register<TweenRotation>(tweener).Property("from", &TweenRotation::from).Property("to", &TweenRotation::to);
  Register<TweenAlpha>(tweener)
      .Static("Begin", static_cast<TweenAlpha* (*)(GameObject*, float, float)>(&TweenAlpha::Begin))
      .Property("from", &TweenAlpha::from)
      .Property("to", &TweenAlpha::to);
  Register<TweenColor>(tweener)
      .Static("Begin", static_cast<TweenColor* (*)(GameObject*, float, Color)>(&TweenColor::Begin))
      .Property("from", &TweenColor::from)
      .Property("to", &TweenColor::to);
  Register<TweenFill>(tweener).Property("from", &TweenFill::from).Property("to", &TweenFill::to);
  Register<TweenScrollValue>(tweener).Property("from", &TweenScrollValue::from).Property("to", &TweenScrollValue::to);
  // The spring is registered without the tween base, so duration, style and the other tween
  // properties do not apply to it.
  Register<SpringPosition>().Static("Begin", &SpringPosition::Begin);
}

}  // namespace engine::ui
