// Shared helpers of the fighter and HUD classes.
#include "game/battle/scene/HudSupport.h"

#include <algorithm>

#include "app/Global.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "game/battle/scene/OneBattlePartnerIcon.h"
#include "game/protocol/HomeKeys.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::battle::scene {

using core::Value;

int ArgInt(std::span<const Value> a, size_t i, int fallback) {
  if (i >= a.size()) return fallback;
  if (a[i].IsNumber() && !a[i].IsIntegral()) return static_cast<int>(a[i].ToDouble().value_or(0));
  return net::DynNetObject::ToInt(a[i]).value_or(fallback);
}
int64_t ArgInt64(std::span<const Value> a, size_t i) {
  if (i >= a.size()) return 0;
  if (a[i].IsIntegral()) return a[i].ToInt64().value_or(0);
  if (a[i].IsNumber()) return static_cast<int64_t>(a[i].ToDouble().value_or(0));
  if (a[i].IsBool()) return a[i].AsBool() ? 1 : 0;
  return net::DynNetObject::ToInt(a[i]).value_or(0);
}
float ArgFloat(std::span<const Value> a, size_t i, float fallback) {
  if (i >= a.size() || !a[i].IsNumber()) return fallback;
  return static_cast<float>(a[i].ToDouble().value_or(fallback));
}
bool ArgBool(std::span<const Value> a, size_t i) {
  if (i >= a.size()) return false;
  if (a[i].IsBool()) return a[i].AsBool();
  return a[i].IsNumber() && a[i].ToDouble().value_or(0) != 0;
}
std::string ArgText(std::span<const Value> a, size_t i) {
  if (i >= a.size()) return {};
  if (a[i].IsString()) return std::string(a[i].AsString());
  if (a[i].IsNumber()) return std::to_string(ArgInt64(a, i));
  return {};
}
engine::Vector3 ArgPoint(std::span<const Value> a, size_t i) {
  engine::Vector3 point{};
  if (i < a.size()) engine::binding::Rule<engine::Vector3>::From(a[i], point);
  return point;
}
Value Arg(std::span<const Value> a, size_t i) {
  return i < a.size() ? a[i] : Value();
}

float ShareOf(int64_t value, int64_t maximum) {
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
        sprite->SetSpriteName(std::string(prefix) + text[i]);
        sprite->MakePixelPerfect();
      }
    }
    ++i;
  }
  grid->Reposition();
  return std::min(i, text.size());
}

void ShowFirst(engine::ui::UIGrid* grid, int shown, int count) {
  if (!grid) return;
  int i = 0;
  for (engine::GameObject* child : grid->gameObject()->children()) {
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
  auto& global = ui::GlobalStore();
  if (global.GetInt(hud::kGuideActive, 0) <= 0 || global.GetInt(hud::kGuideStep, 0) != step) return;
  if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(home::panel::TutorialGuide))
    guide->MemberCall("NextTutorial");
}

}  // namespace game::battle::scene
