// Button behaviours on an object with a box collider: press colour, press scale with a tween, tweens played on
// press or click, and a message that calls a member by name on a target.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ui/Pointer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

// Tints the target's widget while pressed, and greys it while the collider is disabled.
class UIButton final : public Component, public PointerHandler {
  QO_COMPONENT(UIButton)

 public:
  GameObject* tweenTarget() const { return target_.Get(); }
  void SetTweenTarget(GameObject* target) { target_ = Handle<GameObject>(target); }
  Color pressed{0.72f, 0.72f, 0.72f, 1};
  Color disabledColor{0.5f, 0.5f, 0.5f, 1};
  // Whether the button takes events: its collider's enabled flag.
  bool isEnabled() const;
  void SetEnabled(bool enabled);

  void Start() override;
  void OnPress(bool isPressed) override;
  void RemapReferences(const CloneMap& map) override { target_ = map.MapHandle(target_); }

 private:
  Widget* TargetWidget() const;
  void ApplyColor();
  Handle<GameObject> target_;
  Color normal_ = Color::White();
  bool haveNormal_ = false;
  bool isPressed_ = false;
};

// Scales the target while pressed, through a short scale tween.
class UIButtonScale final : public Component, public PointerHandler {
  QO_COMPONENT(UIButtonScale)

 public:
  GameObject* tweenTarget() const { return target_.Get(); }
  void SetTweenTarget(GameObject* target) { target_ = Handle<GameObject>(target); }
  Vector3 pressedScale{1.05f, 1.05f, 1.05f};
  float duration = 0.2f;

  void Start() override;
  void OnPress(bool isPressed) override;
  void RemapReferences(const CloneMap& map) override { target_ = map.MapHandle(target_); }

 private:
  Handle<GameObject> target_;
  Vector3 normal_ = Vector3::One();
  bool haveNormal_ = false;
};

// Plays the target's tweens of one group forward on press (or click) and back on release.
class UIButtonTween final : public Component, public PointerHandler {
  QO_COMPONENT(UIButtonTween)

 public:
  enum class Trigger { OnClick, OnPress };
  GameObject* tweenTarget() const { return target_.Get(); }
  void SetTweenTarget(GameObject* target) { target_ = Handle<GameObject>(target); }
  int tweenGroup = 0;
  Trigger trigger = Trigger::OnClick;
  bool includeChildren = false;

  void OnPress(bool isPressed) override;
  void OnClick() override;
  void RemapReferences(const CloneMap& map) override { target_ = map.MapHandle(target_); }

 private:
  void Play(bool forward);
  Handle<GameObject> target_;
};

// Calls member `functionName` on every component of the target (its descendants too with `includeChildren`),
// with this object as the argument.
class UIButtonMessage : public Component, public PointerHandler {
  QO_COMPONENT(UIButtonMessage)

 public:
  enum class Trigger { OnClick, OnPress, OnRelease, OnDoubleClick };
  GameObject* target() const { return target_.Get(); }
  void SetTarget(GameObject* target) { target_ = Handle<GameObject>(target); }
  std::string functionName;
  Trigger trigger = Trigger::OnClick;
  bool includeChildren = false;

  void OnPress(bool isPressed) override;
  void OnClick() override;
  void RemapReferences(const CloneMap& map) override { target_ = map.MapHandle(target_); }

 protected:
  virtual void Send();
  Handle<GameObject> target_;
  double lastClick_ = -1;
};

// The names templates and calls by name give these values by.
inline std::span<const std::pair<std::string_view, UIButtonTween::Trigger>> BoundEnumNames(UIButtonTween::Trigger) {
  static constexpr std::pair<std::string_view, UIButtonTween::Trigger> kNames[] = {
      {"OnClick", UIButtonTween::Trigger::OnClick}, {"OnPress", UIButtonTween::Trigger::OnPress}};
  return kNames;
}
inline std::span<const std::pair<std::string_view, UIButtonMessage::Trigger>> BoundEnumNames(UIButtonMessage::Trigger) {
  static constexpr std::pair<std::string_view, UIButtonMessage::Trigger> kNames[] = {
      {"OnClick", UIButtonMessage::Trigger::OnClick},
      {"OnPress", UIButtonMessage::Trigger::OnPress},
      {"OnRelease", UIButtonMessage::Trigger::OnRelease},
      {"OnDoubleClick", UIButtonMessage::Trigger::OnDoubleClick}};
  return kNames;
}

}  // namespace engine::ui
