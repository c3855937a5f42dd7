// OneComboSkillButton: the 0.2 s checks, the drift to the trigger line, use, fly-away and the burst it leaves.
#include "game/battle/scene/OneComboSkillButton.h"

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/ui/Tween.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/HudSupport.h"
#include "game/battle/scene/OneBattlePartnerIcon.h"
#include "game/home/HomePanels.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::battle::scene {

using core::Value;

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
  if (!glow.empty() && glow != hud::kComboGlowKey) boot::QoResourceManager::LoadEffect(glow, GameObjectAt(kFace));
  const std::string frame = global.GetMsg(hud::kComboFrameKey);
  if (!frame.empty() && frame != hud::kComboFrameKey) boot::QoResourceManager::LoadEffect(frame, gameObject());
}

void OneComboSkillButton::OnPanelShow() {
  app::QoMain::PlaySound(hud::kComboFormedSound);
}

void OneComboSkillButton::OnPanelTick(float dt) {
  if (stopped_ || gone_) return;
  if (auto* face = GameObjectAt(kFace); face && face->localPosition().y <= kTriggerLine) {
    core::Logger::LogWarning("using heti skill");
    UseComboSkill();
    if (gone_) return;
  }
  tickTime_ += dt;
  if (tickTime_ < kCheckSeconds) return;
  tickTime_ = 0;
  AreComboPartnersAlive();
  auto* record = Record();
  if (!record || record->GetInt(keys::kComboEnergy, 0) < 100 || record->GetInt(keys::kHp, 0) < 1) DestroyLater();
}

bool OneComboSkillButton::AreComboPartnersAlive() {
  auto* record = Record();
  if (!record) {
    if (auto* object = gameObject(); object && !gone_) {
      gone_ = true;
      engine::DestroyImmediate(object);
    }
    return false;
  }
  const bool alive = scene::AreComboPartnersAlive(record);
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
  if (object->parent()) effect->SetParent(object->parent(), true);
  if (record) {
    if (auto* previous = record->GetObject(keys::kComboEffect, Value()).ObjectAs<engine::GameObject>())
      engine::Destroy(previous);
  }
  return effect;
}

void OneComboSkillButton::UseComboSkill() {
  auto* record = Record();
  if (!record || record->GetInt(keys::kHp, 0) < 1 || !scene::AreComboPartnersAlive(record)) {
    DestroyLater();
    return;
  }
  if (record->GetInt(keys::kComboEnergy, 0) != 100) return;
  const int type = ui::GlobalStore().GetInt(hud::kBattleType, 0);
  if (type == hud::kTypeNoManualSkills) return;
  const int position = record->GetInt(keys::kPosition, 0);
  if (type == hud::kTypeClientStage) {
    CallEngine("QueueComboSkill", position);
  } else {
    home::HomeServices::Instance().callNetwork("SendPvpComboSkill", {Value(type), Value(position)});
  }
  app::QoMain::PlaySound(hud::kComboSound);
  AdvanceGuide(16);
  if (auto* effect = LoadBurst()) record->SetObject(keys::kComboEffect, Value::Weak(effect));
  stopped_ = true;
  DestroyLater();
}

void OneComboSkillButton::Delete() {
  stopped_ = true;
  if (auto* face = GameObjectAt(kFace))
    if (auto* fly = face->GetComponent<engine::ui::TweenPosition>()) {
      fly->ResetToBeginning();
      fly->PlayForward();
    }
  deleted_ = true;
}

void OneComboSkillButton::OnTweenEnd() {
  if (gone_) return;
  auto* record = Record();
  if (auto* effect = LoadBurst()) {
    if (deleted_) {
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
  auto& type = ui::RegisterNativePanel<B>(std::string(kClassName));
  auto add = [&type](const char* name, std::function<Value(B&, std::span<const Value>)> call) {
    ui::AddPanelMember<B>(type, name, std::move(call));
  };
  add("OnPanelInit", [](B& b, auto) {
    b.OnPanelInit();
    return Value();
  });
  add("OnPanelShow", [](B& b, auto) {
    b.OnPanelShow();
    return Value();
  });
  add("OnPanelTick", [](B& b, std::span<const Value> v) {
    b.OnPanelTick(ArgFloat(v, 0));
    return Value();
  });
  add("OnPanelClick", [](B& b, auto) {
    b.OnPanelClick();
    return Value();
  });
  add("UseComboSkill", [](B& b, auto) {
    b.UseComboSkill();
    return Value();
  });
  add("AreComboPartnersAlive", [](B& b, auto) { return Value(b.AreComboPartnersAlive()); });
  add("Delete", [](B& b, auto) {
    b.Delete();
    return Value();
  });
  add("OnTweenEnd", [](B& b, auto) {
    b.OnTweenEnd();
    return Value();
  });
  add("OnPanelRemove", [](B& b, auto) {
    b.OnPanelRemove();
    return Value();
  });
}

}  // namespace game::battle::scene
