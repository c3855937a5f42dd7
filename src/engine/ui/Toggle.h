// Checkboxes and radio groups (all toggles under one radio root, or sharing a group number, keep one ticked).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Pointer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class UIToggle final : public Component, public PointerHandler {
  QO_COMPONENT(UIToggle)

 public:
  using ChangeCallback = std::function<void(bool)>;

  bool value() const { return value_; }
  // Sets the state; with `notify` the change callbacks and member target run (only when the state changes).
  // Ticking a radio member unticks the others (each of them notified the same way).
  void Set(bool value, bool notify = true);
  void SetValue(bool value) { Set(value, true); }

  // The radio group: every toggle under this object is in one group.
  GameObject* radioButtonRoot() const { return radioRoot_.Get(); }
  void SetRadioButtonRoot(GameObject* root) { radioRoot_ = Handle<GameObject>(root); }
  // Alternatively a group number (non-zero) shared by toggles anywhere.
  int group = 0;
  // Whether a radio group may end up with nothing ticked.
  bool optionCanBeNone = false;
  bool startsActive = false;

  // Shown (alpha 1) when ticked, hidden (alpha 0) when not.
  void SetCheckSprite(Widget* widget) {
    checkSprite_ = Handle<Widget>(widget);
    ApplyVisual();
  }
  void AddOnChange(ChangeCallback callback) { callbacks_.push_back(std::move(callback)); }
  void ClearOnChange() { callbacks_.clear(); }
  // Calls member `member` of `target` with the new state when it changes.
  void SetEventReceiver(Handle<Component> target, std::string member) {
    receiver_ = std::move(target);
    member_ = std::move(member);
  }

  void Awake() override;
  // A toggle that starts ticked reports it once its panel has bound its receivers (they bind before Start).
  void Start() override;
  void OnClick() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  std::vector<UIToggle*> GroupMembers() const;
  void ApplyVisual();
  void Notify();

  bool value_ = false;
  Handle<GameObject> radioRoot_;
  Handle<Widget> checkSprite_;
  std::vector<ChangeCallback> callbacks_;
  Handle<Component> receiver_;
  std::string member_;
};

}  // namespace engine::ui
