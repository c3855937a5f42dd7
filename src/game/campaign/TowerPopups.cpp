// The underground tower's pop-ups over the hall: PanelArenaTowerTimer, the running sweep's countdown that ends the
// sweep once its time is up, and OneTowerRankReward, what the player's tower rank pays a day.
#include <string>
#include <vector>

#include "app/Global.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/SharedPanelHelpers.h"
#include "game/protocol/TowerCommands.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/TowerRules.h"
#include "net/DynNetObject.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::campaign {

using core::Value;
namespace tower = rules::tower;

namespace {

// The waiting panel's time-out: an end request unanswered that long may be sent once more.
constexpr float kFinishWaitSeconds = 10;
constexpr int32_t kFinishSends = 2;

int32_t TowerValue(std::string_view entry) {
  auto* account = protocol::StoredAccount();
  return account ? account->GetMapInt(rules::account::values, entry, 0) : 0;
}
int32_t ConstantOr(std::string_view name, int32_t fallback) {
  auto value = ui::GlobalStore().GetConstInt(name);
  return value && value.value() > 0 ? value.value() : fallback;
}

}  // namespace

class PanelArenaTowerTimer : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = protocol::towerpanels::SweepTimer;
  enum Label : size_t { kRate, kTime, kFloorsLeft };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void OnPanelShow() {
    // A shown timer is a sweep of its own: its end may be asked for again.
    sends_ = 0;
    waiting_ = false;
    if (auto* b = dsb()) b->MemberCallDelayed("ShowProgress", {}, 0.05f);
  }
  void ShowProgress() {
    rate_ = TowerValue(tower::highestEntry);
    start_ = TowerValue(tower::sweepStartEntry);
    SetLabel(kRate, std::to_string(rate_) + Msg(msg::towerFloorUnit));
    Draw();
  }
  void OnPanelTick(float elapsed) {
    if (elapsed < 0) return;
    const int64_t left = Draw();
    if (waiting_) {
      waited_ += elapsed;
      if (waited_ >= kFinishWaitSeconds) waiting_ = false;
      return;
    }
    // Once the time is up the end is asked for once; only an answer or the wait's end allows the one retry.
    if (left <= 0 && sends_ < kFinishSends) SendFinish();
  }
  // The button: the player asks for the end now (the stack knows whether the sweep is done).
  void FinishNow() {
    if (!waiting_) SendFinish();
  }
  // The stack answered an end request without ending the sweep.
  void FinishAnswered() { waiting_ = false; }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false); }

  int32_t sends() const { return sends_; }

 private:
  int64_t Draw() {
    // The client's clock as the server's Unix seconds.
    const auto untilStart =
        app::Global::SecondsBetween(static_cast<uint32_t>(start_ > 0 ? start_ : 0), app::Global::GetNow());
    const int64_t now = int64_t{start_} - (untilStart ? *untilStart : 0);
    const auto look = tower::SweepTimer(start_, rate_, now);
    const int32_t shown = static_cast<int32_t>(look.secondsLeft > 0 ? look.secondsLeft : 0);
    SetLabel(kTime, Format(Msg(msg::towerSweepTime), {app::Global::FormatHms(shown)}));
    SetLabel(kFloorsLeft, std::to_string(look.floorsLeft));
    return look.secondsLeft;
  }
  void SendFinish() {
    ++sends_;
    waiting_ = true;
    waited_ = 0;
    CallNetwork("SendUndergroundArenaFinish", {Value(1)});
  }

  int32_t rate_ = 1, start_ = 0, sends_ = 0;
  bool waiting_ = false;
  float waited_ = 0;
};

class OneTowerRankReward : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneTowerRankReward";
  enum Label : size_t { kRank, kReward };
  enum Grid : size_t { kItems };
  enum Object : size_t { kFoot };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  void Refresh(int32_t rank) {
    SetRewardAmount(rank);
    auto* reward = ListItem<engine::ui::UILabel>(labels, kReward);
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kItems);
    if (rank == 0) {
      SetLabel(kRank, Msg(msg::towerUnranked));
      if (reward) reward->gameObject()->SetActive(false);
      ShowItemCells(grid, {}, {});
      if (auto* foot = GameObjectAt(kFoot)) foot->SetLocalPosition({0, -60, 0});
      return;
    }
    SetLabel(kRank, Format(Msg(msg::towerRank), {std::to_string(rank)}));
    SetLabel(kReward, Format(Msg(msg::towerRankReward), {std::to_string(rank)}));
    if (reward) reward->gameObject()->SetActive(true);
    ShowItemCells(grid, {ConstantOr("MAIL_ATTACH_TYPE_DIXIAQUANGUAN", 8), ConstantOr("MAIL_ATTACH_TYPE_MONEY", 1)},
                  {amount_, amount_ * 100});
    if (auto* foot = GameObjectAt(kFoot)) foot->SetLocalPosition({0, -230, 0});
  }
  void SetRewardAmount(int32_t rank) { amount_ = tower::RankRewardAmount(rank); }
  void Close() {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kClassName, false);
    if (ui::QoScirptBehaviour::FindHotUpdatePanel(protocol::kRewardTipPanel))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(protocol::kRewardTipPanel, false);
  }
  int32_t amount() const { return amount_; }

 private:
  int32_t amount_ = 0;
};

void RegisterTowerPopups() {
  using engine::binding::ClassBinding;
  using T = PanelArenaTowerTimer;
  ClassBinding<T>(ui::RegisterNativePanel<T>(std::string(T::kClassName)))
      .Method("OnPanelInit", &T::OnPanelInit)
      .Method("OnPanelShow", &T::OnPanelShow)
      .Method("ShowProgress", &T::ShowProgress)
      .Method("OnPanelTick", &T::OnPanelTick)
      .Method("FinishNow", &T::FinishNow)
      .Method("FinishAnswered", &T::FinishAnswered)
      .Method("Close", &T::Close)
      .Property("sends", &T::sends);
  using R = OneTowerRankReward;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("Refresh", &R::Refresh)
      .Method("SetRewardAmount", &R::SetRewardAmount)
      .Method("Close", &R::Close)
      .Property("amount", &R::amount);
}

}  // namespace game::campaign
