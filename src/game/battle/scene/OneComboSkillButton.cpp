// OneComboSkillButton: the 0.2 s checks, the drift to the trigger line, use, fly-away and the burst it leaves.
#include "game/battle/scene/OneComboSkillButton.h"

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ui/Tween.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/HudSupport.h"
#include "game/battle/scene/OneBattlePartnerIcon.h"
#include "game/home/HomePanels.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::battle::scene {

using core::Value;

// Runs the combination button from its appearance to the burst it leaves behind. A tap or the face
// reaching the trigger line leads to UseComboSkill, which checks the shared fighter record again
// before it sends the cast. Delete starts the fly-away instead, and OnTweenEnd finishes it. Three
// flags order this: stopped_ ends the ticking, deleted_ makes the burst short-lived, and gone_
// keeps destruction from being requested twice.
net::DynNetObject* OneComboSkillButton::Record() const {
  auto* b = dsb();
  return b ? net::AsRecord(b->GetObject(hud::kRecord)) : nullptr;
}

void OneComboSkillButton::DestroyLater() {
  if (auto* object = gameObject(); object && !gone_) {
    gone_ = true;
    engine::Destroy(object);
  }
}

void OneComboSkillButton::OnPanelInit() {
  auto& global = ui::GlobalStore();
  const std::string glow = global.GetMsg(hud::kComboGlowKey);
  // A message text that is empty or equals its own key counts as no effect, so nothing is loaded
  // for it.
  if (!glow.empty() && glow != hud::kComboGlowKey) boot::QoResourceManager::LoadEffect(glow, GameObjectAt(kFace));
  const std::string frame = global.GetMsg(hud::kComboFrameKey);
  if (!frame.empty() && frame != hud::kComboFrameKey) boot::QoResourceManager::LoadEffect(frame, gameObject());
}

void OneComboSkillButton::OnPanelShow() {
  app::QoMain::PlaySound(hud::kComboFormedSound);
}

// The guide's combination step teaches the tap: while it waits, a mark does not fire by its drift.
bool OneComboSkillButton::GuideWaitsForTheTap() {
  auto& global = ui::GlobalStore();
  return global.GetInt(hud::kGuideActive, 0) > 0 && global.GetInt(hud::kGuideStep, 0) == kGuideComboStep;
}

void OneComboSkillButton::OnPanelTick(float dt) {
  if (stopped_ || gone_) return;
  // The drift is tested on each tick, ahead of the 0.2 s gate. UseComboSkill can return without
  // casting and leave the button alive, in which case the next tick tries again.
  if (auto* face = GameObjectAt(kFace); face && face->localPosition().y <= kTriggerLine && !GuideWaitsForTheTap()) {
    core::Logger::LogWarning("using heti skill");
    UseComboSkill();
    if (gone_) return;
  }
  tickTime_ += dt;
  if (tickTime_ < kCheckSeconds) return;
  // The rest is dropped, not carried over: with ticks of 0.15 s the checks run every 0.3 s.
  tickTime_ = 0;
  // The result can be ignored because the call itself removes the button when a partner has
  // fallen.
  AreComboPartnersAlive();
  auto* record = Record();
  if (!record || record->GetInt(keys::kComboEnergy, 0) < 100 || record->GetInt(keys::kHp, 0) < 1) DestroyLater();
}

bool OneComboSkillButton::AreComboPartnersAlive() {
  auto* record = Record();
  if (!record) {
    if (auto* object = gameObject(); object && !gone_) {
      // Set before the destroy call, so a DestroyLater reached from inside it does nothing.
      gone_ = true;
      engine::DestroyImmediate(object);
    }
    return false;
  }
  const bool alive = ComboPartnersStanding(SceneComboPartners(record->GetInt(keys::kPosition, 0)));
  if (!alive) DestroyLater();
  return alive;
}

engine::GameObject* OneComboSkillButton::LoadBurst() {
  auto* object = gameObject();
  auto* record = Record();
  if (!object) return nullptr;
  const std::string burst = ui::GlobalStore().GetMsg(hud::kComboBurstKey);
  if (burst.empty() || burst == hud::kComboBurstKey) return nullptr;
  engine::GameObject* effect = boot::QoResourceManager::LoadEffect(burst, object);
  if (!effect) return nullptr;
  // The burst is loaded under the button and then moved to the button's parent; left where it was,
  // it would vanish with the button.
  if (object->parent()) effect->SetParent(object->parent(), true);
  if (record) {
    // The record remembers one burst at a time. The old one goes only after the new one has
    // loaded, and callers must store the new one afterwards, or this line would destroy it.
    if (auto* previous = record->GetObject(keys::kComboEffect, Value()).ObjectAs<engine::GameObject>())
      engine::Destroy(previous);
  }
  return effect;
}

// A dead fighter, a fallen partner or a missing record removes the button, while wrong energy or a
// fight type without manual skills leaves it in place and casts nothing.
void OneComboSkillButton::UseComboSkill() {
  auto* record = Record();
  if (!record || record->GetInt(keys::kHp, 0) < 1 ||
      !ComboPartnersStanding(SceneComboPartners(record->GetInt(keys::kPosition, 0)))) {
    DestroyLater();
    return;
  }
  if (record->GetInt(keys::kComboEnergy, 0) != 100) return;
  const int type = ui::GlobalStore().GetInt(hud::kBattleType, 0);
  if (type == hud::kTypeNoManualSkills) return;
  const int position = record->GetInt(keys::kPosition, 0);
  // Type 255 queues the cast in the engine by position; the other types send type and position
  // over the network.
  if (type == hud::kTypeClientStage) {
    CallEngine("QueueComboSkill", position);
  } else {
    home::HomeServices::Instance().callNetwork("SendPvpComboSkill", {Value(type), Value(position)});
  }
  app::QoMain::PlaySound(hud::kComboSound);
  AdvanceGuideFromItsRow(kGuideComboStep);
  if (auto* effect = LoadBurst()) record->SetObject(keys::kComboEffect, Value::Weak(effect));
  stopped_ = true;
  DestroyLater();
}

void OneComboSkillButton::Delete() {
  // Stops the periodic checks, which could otherwise destroy the button in the middle of its
  // flight.
  stopped_ = true;
  if (auto* face = GameObjectAt(kFace))
    if (auto* fly = face->GetComponent<engine::ui::TweenPosition>()) {
      fly->ResetToBeginning();
      fly->PlayForward();
    }
  deleted_ = true;
}

void OneComboSkillButton::OnTweenEnd() {
  // A button already being destroyed must not leave a second burst.
  if (gone_) return;
  auto* record = Record();
  if (auto* effect = LoadBurst()) {
    if (deleted_) {
      // After Delete the burst removes itself after a delay of 0.3; otherwise it is stored in the
      // record, where the next LoadBurst finds and replaces it.
      engine::Destroy(effect, 0.3);
    } else if (record) {
      record->SetObject(keys::kComboEffect, Value::Weak(effect));
    }
  }
  DestroyLater();
}

void OneComboSkillButton::OnPanelRemove() {
  auto* b = dsb();
  if (!b) return;
  if (auto* owner = BehaviourOf(b->GetObject(hud::kOwner))) owner->MemberCall("BattleActor.ClearComboMark");
}

void OneComboSkillButton::Register() {
  using B = OneComboSkillButton;
  engine::binding::ClassBinding<B>(ui::RegisterNativePanel<B>(std::string(kClassName)))
      .Method("OnPanelInit", &B::OnPanelInit)
      .Method("OnPanelShow", &B::OnPanelShow)
      .Method("OnPanelTick", &B::OnPanelTick)
      .Defaults({Value(0)})
      .Method("OnPanelClick", &B::OnPanelClick)
      .Method("UseComboSkill", &B::UseComboSkill)
      .Method("AreComboPartnersAlive", &B::AreComboPartnersAlive)
      .Method("Delete", &B::Delete)
      .Method("OnTweenEnd", &B::OnTweenEnd)
      .Method("OnPanelRemove", &B::OnPanelRemove);
}

}  // namespace game::battle::scene
