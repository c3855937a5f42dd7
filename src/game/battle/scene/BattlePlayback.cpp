// BattleField's playback driver: the battle clock, the walk over due records, speeds, and the end of a fight.
#include <chrono>
#include <deque>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Time.h"
#include "engine/ui/Texture.h"
#include "game/battle/BattleKeys.h"
#include "game/battle/scene/BattleField.h"
#include "game/battle/scene/BattleSceneNames.h"
#include "game/battle/scene/SceneGroups.h"
#include "game/protocol/ProtocolKeys.h"
#include "ui/QoScirptBehaviour.h"

namespace game::battle::scene {

using core::Value;

std::optional<float> SpeedScale(int64_t level, float factor) {
  switch (level) {
    case 1:
      return 0.9f * factor;
    case 2:
      return 1.1f * factor;
    case 3:
      return 2.0f * factor;
    default:
      return std::nullopt;
  }
}

void BattleField::OnPanelInit() {
  if (engine::GameObject* object = gameObject()) object->SetName(std::string(templates::kSceneObjectName));
  ui::GlobalStore().LocalizeLabels(gameObject(), true);
  SetSpeedUp();
  // Read once: the hub's share switch decides the victory's share prompt and its button for the scene's life.
  auto& services = BattleFieldServices::Instance();
  const Value share =
      services.askNetwork
          ? services.askNetwork(member::kHubGetBool, {Value(std::string(protocol::store::ShareEnabled)), Value(false)})
          : Value();
  hubSkipGuideFlag_ = share.IsBool() && share.AsBool();
  // The combination skill's backdrop: its picture and effect, loaded once and shown while a combination plays.
  if (auto* picture = ChildComponent<engine::ui::UITexture>(widget::kComboBackground)) {
    boot::QoResourceManager::LoadImage("BattleMap", widget::kComboBackgroundPicture, picture);
    if (engine::GameObject* holder = picture->gameObject()->parent())
      boot::QoResourceManager::LoadEffect(widget::kComboBackgroundEffect, holder, {0, 0, -10}, 1);
  }
}

void BattleField::SetSpeedUp() {
  if (auto scale = SpeedScale(speedLevel_, ui::GlobalStore().GetFloat(store::kBattleSpeedFactor, 1.0f))) {
    timeScale_ = *scale;
  }
  engine::Time::SetTimeScale(timeScale_);
}

void BattleField::ShakeField() {
  // The field quake is an animation of the scene template; without one nothing shakes.
  if (engine::GameObject* object = gameObject()) object->SendMessage("BattleFieldQuake");
}

void BattleField::OnPanelTick(float dt) {
  if (dt <= 0.00001f || app::QoMain::isReconnecting) return;
  const auto started = std::chrono::steady_clock::now();
  const int64_t hudHidden = GlobalInt(store::kHudHiddenFlag, 0);
  if (hudHidden == 1 && hudTogglesOn_) hudTogglesOn_ = false;
  if (hudHidden == 0 && !hudTogglesOn_) hudTogglesOn_ = true;
  if (skipCountdown_ > 0) {
    skipCountdown_ = std::max(0.0f, skipCountdown_ - dt / std::max(timeScale_, 0.0001f));
    if (skipCountdown_ <= 0) ShowSkipState();
  }
  if (scenePhase_ == 4) {
    if (openingLineId_ > 0) {
      if (engine::GameObject* popups = PopupLayer()) {
        if (auto* dialogue =
                ui::QoScirptBehaviour::ShowHotUpdatePanel(templates::kStoryDialogue, popups, {0, 0, -500})) {
          dialogue->MemberCall(member::kPlayLines, std::vector<Value>{Value(openingLineId_), Value(true)});
        } else {
          // Without the dialogue the fight starts as if it had played.
          core::Logger::LogWarning("BattleField: no story dialogue for line " + std::to_string(openingLineId_));
          StartFighting(true);
        }
      }
      openingLineId_ = 0;
    }
    return;
  }
  if (scenePhase_ == 2) {
    SetBattleClock(BattleClock() + dt);
    ui::GlobalStore().SetFloat(keys::kBattleWaitTimer, ui::GlobalStore().GetFloat(keys::kBattleWaitTimer, 0) - dt);
    auto& queue = intake_.queue();
    if (!queue.empty()) {
      const int64_t now = static_cast<int64_t>(BattleClock() * 1000.0f);
      // The queue may grow during the walk (divided records); its size is read again before each record.
      for (size_t i = 0; i < queue.size(); ++i) {
        if (queue[i].finished || queue[i].dueTime > now) continue;
        if (queue[i].id == 0) queue[i].id = nextRecordId_++;
        // A deque keeps its elements in place when it grows at the end, so the reference stays good.
        if (PerformTurnInfo(queue[i])) queue[i].finished = true;
      }
      bool any = false;
      for (const SceneRecord& record : queue) any = any || record.finished;
      if (any) {
        std::deque<SceneRecord> kept;
        for (SceneRecord& record : queue) {
          if (record.finished) {
            FinishRecord(record);
          } else {
            kept.push_back(std::move(record));
          }
        }
        queue.swap(kept);
      }
    }
    if (resultRecord_.IsMap()) {
      const int64_t lose = RecordInt(resultRecord_, keys::kIsLose);
      if (skipToEnd_) {
        EndFight(lose != 0);
      } else if (queue.empty() && !ui::QoScirptBehaviour::IsHotUpdatePanelShown(templates::kStoryDialogue)) {
        idleTime_ += dt;
        if (idleTime_ >= 2.0f) {
          bool animating = false;
          for (const auto& [position, handle] : actorsByPos_) {
            if (handle.Get() && FighterInt(handle.Get(), fighter::kAniType, 0) >= 3 && !FighterFallen(position))
              animating = true;
          }
          if (animating) {
            if (idleTime_ > 20.0f) EndFight(lose != 0);
          } else if (curTurn_ == maxTurn_) {
            EndFight(lose != 0);
          } else {
            int64_t standing = 0;
            for (const auto& [position, handle] : actorsByPos_) {
              const bool enemy = lose == 0 ? position > 10 : position <= 9;
              if (enemy && !FighterFallen(position)) standing = position;
            }
            if (standing != 0) {
              if (idleTime_ > 20.0f) {
                core::Logger::LogError(std::to_string(standing) + " False");
                EndFight(lose != 0);
              }
            } else {
              EndFight(lose != 0);
            }
          }
        }
      }
    }
  }
  const auto spent =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  if (spent > 500) core::Logger::LogWarning("BattleField:Update:tick=" + std::to_string(spent));
  // The war field behind an alliance-war or country-war fight keeps its marches moving.
  if (mBattleType_ == 12 || mBattleType_ == 5) {
    fieldTickTime_ += dt;
    if (fieldTickTime_ >= 0.1f) {
      fieldTickTime_ = 0;
      const std::string_view field = mBattleType_ == 12 ? origin::kCountryWarField : origin::kAllyWarBattlefield;
      if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(field))
        if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(field))
          panel->MemberCall(member::kFieldAdvanceTweens);
    }
  }
}

void BattleField::EndFight(bool lose) {
  if (lose) {
    if (defeatShown_ || scenePhase_ == 3) return;
    SetPhase(3);
    Later(skipToEnd_ ? 0.5f : 0.0f, [this] { ShowDefeat(); });
  } else {
    ShowVictory();
  }
}

}  // namespace game::battle::scene
