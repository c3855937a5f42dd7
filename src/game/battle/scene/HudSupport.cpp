// Shared helpers of the fighter and HUD classes.
#include "game/battle/scene/HudSupport.h"

#include <algorithm>

#include "app/Global.h"
#include "core/Logger.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/BattleActor.h"
#include "game/battle/scene/OneBattlePartnerIcon.h"
#include "game/protocol/HomeKeys.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::battle::scene {

using core::Value;

// Carries the small shared work of the fighter and HUD classes: number sprites, bar shares, the
// pulse, and calls to other panels. The scene, engine and guide panels are looked up by name at
// each call and not held, so a panel that is absent simply ends the call. SceneComboPartners
// fetches a fighter's partners and ComboPartnersStanding judges that list. The guide functions
// differ in which stored guide values they check before asking for the next step.
Value SceneComboPartners(int64_t position) {
  Value partners;
  if (auto* scene = ui::QoScirptBehaviour::FindHotUpdatePanel(keys::kSceneTemplate)) {
    const Value argument(position);
    scene->InvokeMember(member::kGetComboPartners, std::span<const Value>(&argument, 1), partners);
  }
  return partners.IsList() ? partners : Value::MakeList();
}

bool ComboPartnersStanding(const Value& partners) {
  if (!partners.IsList() || partners.AsList().empty()) return false;
  for (const Value& partner : partners.AsList()) {
    auto* record = net::AsRecord(partner);
    // An entry that is no record counts as fallen, as does a record without HP.
    if (!record || record->GetInt(keys::kHp, 0) < 1) return false;
  }
  return true;
}

float ShareOf(int64_t value, int64_t maximum) {
  // Guards the division below, which runs in double because a float cannot hold large HP values
  // exactly.
  if (maximum <= 0) return 0;
  return std::clamp(static_cast<float>(static_cast<double>(value) / static_cast<double>(maximum)), 0.0f, 1.0f);
}

size_t ShowDigits(engine::ui::UIGrid* grid, const std::string& text, std::string_view prefix, bool keepSurplus) {
  if (!grid) return 0;
  size_t i = 0;
  for (engine::GameObject* child : grid->gameObject()->children()) {
    const bool shown = i < text.size();
    if (shown || !keepSurplus) child->SetActive(shown);
    if (shown) {
      if (auto* sprite = child->GetComponent<engine::ui::UISprite>()) {
        // With a prefix of "n", the text "35" gives the sprite names n3 and n5.
        sprite->SetSpriteName(std::string(prefix) + text[i]);
        sprite->MakePixelPerfect();
      }
    }
    ++i;
  }
  grid->Reposition();
  // Text longer than the grid is cut: "1234" over three children writes 1, 2, 3 and returns 3.
  return std::min(i, text.size());
}

void ShowFirst(engine::ui::UIGrid* grid, int shown, int count) {
  if (!grid) return;
  int i = 0;
  for (engine::GameObject* child : grid->gameObject()->children()) {
    // Children from `count` on keep whatever state they had.
    if (i >= count) break;
    child->SetActive(i < shown);
    ++i;
  }
}

void RestartPulse(engine::GameObject* object) {
  auto* pulse = object ? object->GetComponent<engine::ui::TweenScale>() : nullptr;
  if (!pulse) return;
  pulse->SetEnabled(true);
  pulse->ResetToBeginning();
  pulse->PlayForward();
}

void StopPulse(engine::GameObject* object) {
  auto* pulse = object ? object->GetComponent<engine::ui::TweenScale>() : nullptr;
  if (!pulse) return;
  // Reset before it is disabled, so the object does not stay frozen at a scale from the middle of
  // a pulse.
  pulse->ResetToBeginning();
  pulse->SetEnabled(false);
}

ui::QoScirptBehaviour* BehaviourOf(const Value& value) {
  if (auto* behaviour = value.ObjectAs<ui::QoScirptBehaviour>()) return behaviour;
  if (auto* object = value.ObjectAs<engine::GameObject>()) return object->GetComponent<ui::QoScirptBehaviour>();
  return nullptr;
}

Value GroupList(const Value& group) {
  if (group.IsList()) return group;
  Value list = Value::MakeList();
  // A value that is neither a list nor a group gives an empty list.
  if (auto* g = net::AsGroup(group))
    for (int i = 0; i < g->Count(); ++i) list.AsList().push_back(Value(g->GetChild(i)));
  return list;
}

void CallEngine(std::string_view member, int position) {
  auto* engine = ui::QoScirptBehaviour::FindHotUpdatePanel(hud::kBattleServerPanel);
  if (!engine) {
    core::Logger::LogError("battle HUD: no fight engine for " + std::string(member));
    return;
  }
  Value argument(position);
  engine->MemberCall(member, std::span<const Value>(&argument, 1));
}

void AdvanceGuide(int step) {
  // The step alone is not enough: AdvanceRunningGuide also checks that a guide is active.
  if (ui::GlobalStore().GetInt(hud::kGuideStep, 0) == step) AdvanceRunningGuide();
}

void AdvanceGuideFromItsRow(int step) {
  if (ui::GlobalStore().GetInt(hud::kGuideStep, 0) != step || ui::GlobalStore().GetInt(hud::kGuideActive, 0) <= 0)
    return;
  auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(home::panel::TutorialGuide);
  if (!guide) return;
  Value own;
  if (!guide->InvokeMember("step", {}, own)) return;
  // With 5 stored, a guide standing at 6 has shown the row and moves on, while one at 5 has not.
  // An own step that cannot be read falls back to `step` and so counts as not shown.
  if (own.ToInt64().value_or(step) == step) return;
  guide->MemberCall("NextTutorial");
}

void AdvanceRunningGuide() {
  if (ui::GlobalStore().GetInt(hud::kGuideActive, 0) <= 0) return;
  if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(home::panel::TutorialGuide))
    guide->MemberCall("NextTutorial");
}

}  // namespace game::battle::scene
