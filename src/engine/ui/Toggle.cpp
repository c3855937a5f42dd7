// Checkboxes and radio groups.
#include "engine/ui/Toggle.h"

#include "engine/Binding.h"
#include "engine/Engine.h"
#include "engine/ui/ClassBindings.h"

namespace engine::ui {

// The state is written directly instead of through Set, so nothing is notified yet; Start makes
// the report.
void UIToggle::Awake() {
  if (startsActive && !value_) {
    value_ = true;
  }
  ApplyVisual();
}

void UIToggle::Start() {
  // value_ is tested again because the toggle may have been unticked since Awake.
  if (startsActive && value_) Notify();
}

// A live radio root takes precedence over the group number. An empty result means the toggle is in
// no group.
std::vector<UIToggle*> UIToggle::GroupMembers() const {
  std::vector<UIToggle*> members;
  if (GameObject* root = radioRoot_.Get()) {
    members = root->GetComponentsInChildren<UIToggle>(true);
  } else if (group != 0) {
    if (Engine* engine = Engine::Current()) {
      for (GameObject* top : engine->RootObjects()) {
        for (UIToggle* toggle : top->GetComponentsInChildren<UIToggle>(true)) {
          // A toggle with its own radio root belongs to that root's group, even when its number
          // matches.
          if (toggle->group == group && toggle->radioRoot_.Get() == nullptr) members.push_back(toggle);
        }
      }
    }
  }
  return members;
}

void UIToggle::Set(bool value, bool notify) {
  std::vector<UIToggle*> members = GroupMembers();
  const bool radio = !members.empty();
  if (!value && radio && !optionCanBeNone && value_) {
    // Unticking the only ticked member of a radio group is refused.
    bool otherTicked = false;
    for (UIToggle* other : members) otherTicked = otherTicked || (other != this && other->value_);
    if (!otherTicked) return;
  }
  // Setting the present state ends here, with no redraw and no callbacks.
  if (value == value_) return;
  if (value && radio) {
    for (UIToggle* other : members) {
      if (other == this || !other->value_) continue;
      // Written directly because other->Set(false) would be refused: this toggle is not ticked
      // yet, so the other still counts as the only ticked one. When B replaces A, A reports false
      // first, and B still reads false during that callback.
      other->value_ = false;
      other->ApplyVisual();
      if (notify) other->Notify();
    }
  }
  value_ = value;
  ApplyVisual();
  if (notify) Notify();
}

void UIToggle::OnClick() {
  if (!enabled()) return;
  bool radio = !GroupMembers().empty();
  // Stricter than Set: a click on a ticked radio member is ignored even if another member is
  // ticked too.
  if (radio && value_ && !optionCanBeNone) return;
  Set(!value_, true);
}

void UIToggle::ApplyVisual() {
  if (Widget* check = checkSprite_.Get()) check->SetAlpha(value_ ? 1.0f : 0.0f);
}

void UIToggle::Notify() {
  // Iterates over a copy, so a callback may add or clear callbacks; the change counts from the
  // next notification.
  std::vector<ChangeCallback> callbacks = callbacks_;
  for (ChangeCallback& callback : callbacks) callback(value_);
  if (Component* target = receiver_.Get(); target != nullptr && !member_.empty()) {
    core::Value argument(value_);
    core::Value result;
    target->InvokeMember(member_, std::span<const core::Value>(&argument, 1), result);
  }
}

// A copied toggle uses the mapped root, check mark and receiver. The functions in callbacks_ keep
// whatever they captured.
void UIToggle::RemapReferences(const CloneMap& map) {
  radioRoot_ = map.MapHandle(radioRoot_);
  checkSprite_ = map.MapHandle(checkSprite_);
  receiver_ = map.MapHandle(receiver_);
}

// The class binding: the members scripts and calls by name reach.
void BindToggleClass() {
  using binding::Register;
  // Writing "value" goes through SetValue, so it follows the group rules and notifies;
  // startsActive, group and optionCanBeNone are plain fields.
  Register<UIToggle>()
      .Property("value", &UIToggle::value, &UIToggle::SetValue)
      .Property("startsActive", &UIToggle::startsActive)
      .Property("group", &UIToggle::group)
      .Property("optionCanBeNone", &UIToggle::optionCanBeNone)
      .Property("radioRoot", &UIToggle::radioButtonRoot, &UIToggle::SetRadioButtonRoot)
      .Setter("checkSprite", &UIToggle::SetCheckSprite);
}

}  // namespace engine::ui
