// Button behaviours.
#include "engine/ui/Button.h"

#include "engine/Binding.h"
#include "engine/Time.h"
#include "engine/ui/BindingRules.h"
#include "engine/ui/ClassBindings.h"
#include "engine/ui/Tween.h"

namespace engine::ui {

// Falls back to the button's own object when no target is set or its handle no longer resolves;
// the result is null when that object carries no widget.
Widget* UIButton::TargetWidget() const {
  GameObject* target = target_.Get() != nullptr ? target_.Get() : gameObject();
  return target->GetComponent<Widget>();
}

// Needs both this component and a BoxCollider on the same object to be enabled, so a button
// without a collider counts as disabled and is drawn in disabledColor.
bool UIButton::isEnabled() const {
  BoxCollider* collider = gameObject()->GetComponent<BoxCollider>();
  return enabled() && collider != nullptr && collider->enabled();
}

// Switches the collider, not the component's own flag: while the component itself is off,
// isEnabled() stays false even after SetEnabled(true).
void UIButton::SetEnabled(bool value) {
  if (BoxCollider* collider = gameObject()->GetComponent<BoxCollider>()) collider->SetEnabled(value);
  ApplyColor();
}

void UIButton::Start() {
  if (Widget* widget = TargetWidget(); widget != nullptr && !haveNormal_) {
    normal_ = widget->color();
    haveNormal_ = true;
  }
  ApplyColor();
}

void UIButton::ApplyColor() {
  Widget* widget = TargetWidget();
  if (widget == nullptr) return;
  // SetEnabled or OnPress may get here before Start. The widget's colour must be captured before
  // the first tint, or a tinted colour would be kept as the normal one.
  if (!haveNormal_) {
    normal_ = widget->color();
    haveNormal_ = true;
  }
  // Disabled wins over pressed.
  Color color = !isEnabled() ? disabledColor : (isPressed_ ? pressed : normal_);
  widget->SetColor(color.WithAlpha(normal_.a * color.a));
}

void UIButton::OnPress(bool isPressed) {
  isPressed_ = isPressed;
  ApplyColor();
}

void UIButtonScale::Start() {
  if (!haveNormal_) {
    GameObject* target = target_.Get() != nullptr ? target_.Get() : gameObject();
    normal_ = target->localScale();
    haveNormal_ = true;
  }
}

void UIButtonScale::OnPress(bool isPressed) {
  GameObject* target = target_.Get() != nullptr ? target_.Get() : gameObject();
  if (!haveNormal_) Start();
  // The goal is computed from the captured scale, not the current one, so quick repeated presses
  // don't compound: normal 2 with pressedScale 0.5 aims at 1 each time, and release aims at 2
  // again.
  Vector3 goal =
      isPressed ? Vector3{normal_.x * pressedScale.x, normal_.y * pressedScale.y, normal_.z * pressedScale.z} : normal_;
  if (auto* tween = TweenScale::Begin(target, duration, goal)) tween->ignoreTimeScale = true;
}

void UIButtonTween::Play(bool forward) {
  GameObject* target = target_.Get() != nullptr ? target_.Get() : gameObject();
  std::vector<UITweener*> tweens =
      includeChildren ? target->GetComponentsInChildren<UITweener>(true) : target->GetComponents<UITweener>();
  for (UITweener* tween : tweens) {
    // Tweens of other groups on the same objects are left alone.
    if (tween->tweenGroup == tweenGroup) tween->Play(forward);
  }
}

void UIButtonTween::OnPress(bool isPressed) {
  // Press plays the group forward, release plays it backward; a click only plays forward.
  if (trigger == Trigger::OnPress) Play(isPressed);
}

void UIButtonTween::OnClick() {
  if (trigger == Trigger::OnClick) Play(true);
}

void UIButtonMessage::OnPress(bool isPressed) {
  if ((isPressed && trigger == Trigger::OnPress) || (!isPressed && trigger == Trigger::OnRelease)) Send();
}

void UIButtonMessage::OnClick() {
  if (trigger == Trigger::OnClick) {
    Send();
  } else if (trigger == Trigger::OnDoubleClick) {
    double now = Time::unscaledTime();
    // A negative lastClick_ means no click yet. The limit is strict: clicks at 10.0 and 10.2 send,
    // 10.0 and 10.25 don't.
    if (lastClick_ >= 0 && now - lastClick_ < 0.25) Send();
    lastClick_ = now;
  }
}

void UIButtonMessage::Send() {
  if (functionName.empty()) return;
  GameObject* target = target_.Get() != nullptr ? target_.Get() : gameObject();
  // The receiver gets the button's own object, even when the message goes to another target.
  core::Value argument = core::Value::Weak(gameObject());
  if (includeChildren) {
    target->BroadcastMessage(functionName, argument);
  } else {
    target->SendMessage(functionName, argument);
  }
}

// The class binding: the members scripts and calls by name reach.
void BindButtonClasses() {
  using binding::Register;
  // "pressed" is the tint colour, not the held state. Colours convert through BindingRules.h, so
  // lists and hex text both work.
  Register<UIButton>()
      .Property("target", &UIButton::tweenTarget, &UIButton::SetTweenTarget)
      .Property("pressed", &UIButton::pressed)
      .Property("disabledColor", &UIButton::disabledColor);
  Register<UIButtonScale>()
      .Property("target", &UIButtonScale::tweenTarget, &UIButtonScale::SetTweenTarget)
      .Property("pressedScale", &UIButtonScale::pressedScale)
      .Property("duration", &UIButtonScale::duration);
  Register<UIButtonTween>()
      .Property("target", &UIButtonTween::tweenTarget, &UIButtonTween::SetTweenTarget)
      .Property("tweenGroup", &UIButtonTween::tweenGroup)
      .Property("includeChildren", &UIButtonTween::includeChildren)
      .Property("trigger", &UIButtonTween::trigger);
  Register<UIButtonMessage>()
      .Property("target", &UIButtonMessage::target, &UIButtonMessage::SetTarget)
      .Property("functionName", &UIButtonMessage::functionName)
      .Property("includeChildren", &UIButtonMessage::includeChildren)
      .Property("trigger", &UIButtonMessage::trigger);
}

}  // namespace engine::ui
