// The level gate of a button.
#include "game/home/ShowTips.h"

#include "app/QoMain.h"
#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "game/home/HomePanels.h"
#include "game/protocol/HomeKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"

namespace game::home {

// The level itself counts: with reqLv 10, level 9 is below and level 10 is enough. Without an
// account the result is false even for reqLv 0.
bool ShowTips::LevelReached() const {
  auto* account = StoredAccount();
  return account && account->GetInt(account::LV, 0) >= reqLv;
}

// Brings both sides of the gate in line with the current level. It runs on enable and can be
// called by name, which is needed when the level changes while the button stays enabled.
void ShowTips::RefreshMenu() {
  const bool reached = LevelReached();
  // An object may be gone by now, so each handle is resolved anew; SetActive is called only where
  // the state really differs.
  for (const auto& handle : goActiveShows)
    if (auto* object = handle.Get(); object && object->activeSelf() != reached) object->SetActive(reached);
  if (auto* label = labelLimitLV.Get(); label && label->gameObject()) label->gameObject()->SetActive(!reached);
}

void ShowTips::Start() {
  if (auto* label = labelLimitLV.Get()) label->SetText(app::QoMain::gGlobal().GetMsg(notActiveShow));
}

// The level is read again on each click, so a level gained since the last RefreshMenu already
// counts. The two components are switched in both directions, which turns them back on once the
// level is reached.
void ShowTips::OnClick() {
  const bool reached = LevelReached();
  if (!reached && HomeServices::Instance().tips) HomeServices::Instance().tips(notActiveTips);
  // The button's own press effect and action take place only from the level on.
  if (auto* object = gameObject()) {
    if (auto* tween = object->GetComponent<engine::ui::UIButtonTween>()) tween->SetEnabled(reached);
    if (auto* activate = object->GetComponent("UIButtonActivate")) activate->SetEnabled(reached);
  }
}

core::Status ShowTips::SetTemplateField(std::string_view field, const core::Value& value,
                                        engine::ui::TemplateContext& context) {
  if (field == "reqLv") {
    auto level = value.ToInt32();
    if (!level) return core::Fail("reqLv expects a whole number");
    reqLv = *level;
    return {};
  }
  if (field == "notActiveTips" || field == "notActiveShow") {
    if (!value.IsString()) return core::Fail(std::string(field) + " expects a text");
    (field == "notActiveTips" ? notActiveTips : notActiveShow) = value.AsString();
    return {};
  }
  if (field == "goActiveShows") {
    // The type is checked before the list is cleared, so a wrong value leaves the earlier objects
    // in place.
    if (!value.IsList()) return core::Fail("goActiveShows expects a list of objects");
    goActiveShows.clear();
    for (const auto& entry : value.AsList()) {
      auto* object = entry.ObjectAs<engine::GameObject>();
      // An entry may hold the object itself or a reference that the context resolves. One that
      // gives no object is left out without failing the field.
      if (!object) object = context.ResolveReference(entry);
      if (object) goActiveShows.emplace_back(object);
    }
    return {};
  }
  if (field == "labelLimitLV") {
    auto* object = value.ObjectAs<engine::GameObject>();
    if (!object) object = context.ResolveReference(value);
    auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr;
    // Only an object without a label is an error. A value that leads to no object clears the
    // handle and succeeds, and RefreshMenu and Start both accept an empty handle.
    if (object && !label) return core::Fail("labelLimitLV: " + object->name() + " has no label");
    labelLimitLV = engine::Handle<engine::ui::UILabel>(label);
    return {};
  }
  return core::Fail("unknown field " + std::string(field));
}

// A clone starts with handles to the source's objects; mapping them makes its gate act on its own
// copies.
void ShowTips::RemapReferences(const engine::CloneMap& map) {
  for (auto& handle : goActiveShows) handle = map.MapHandle(handle);
  labelLimitLV = map.MapHandle(labelLimitLV);
}

void RegisterShowTips() {
  // The function-local static makes the registration run once, however often this function is
  // called.
  static const bool registered = [] {
    auto& type = engine::ClassRegistry::Instance().RegisterComponent<ShowTips>();
    type.AddMember<ShowTips>("RefreshMenu", [](ShowTips& gate, std::span<const core::Value>) {
      gate.RefreshMenu();
      return core::Value();
    });
    return true;
  }();
  (void)registered;
}

}  // namespace game::home
