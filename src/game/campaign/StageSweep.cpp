// PanelStageSweep, the results of a sweep: one row a battle revealed at 1 s (0.3 s after SpeedUp) with the list
// scrolling, the totals row, and the sweep again with the count of the stage's kind; OneSweepRow, its row.
#include <algorithm>
#include <string>

#include "app/Global.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Tween.h"
#include "game/campaign/CampaignKeys.h"
#include "game/campaign/CampaignPanels.h"
#include "game/campaign/CampaignSupport.h"
#include "game/rules/StageRules.h"
#include "net/DynNetGroup.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace game::campaign {

using core::Value;
namespace column = rules::column;
namespace chapter = rules::chapter;

namespace {
// Scroll and NewRow must share this height: row n is placed at -(n-1) * 175 and the list climbs
// 175 a row, so a changed value keeps the two in step.
constexpr float kRowHeight = 175, kScrollBase = 80;
constexpr float kFirstInterval = 1.0f, kFastInterval = 0.3f;
constexpr size_t kMaxRows = rules::kMaxSweepCount;
// Sweeping again from the results needs a higher level than the stage pop-ups' sweep.
constexpr int32_t kSweepAgainLevel = 20;

}  // namespace

// ---- a row ----

class OneSweepRow : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "OneSweepRow";
  enum Label : size_t { kRound, kCoins, kExp };
  enum Grid : size_t { kItems };

  // One battle: its number, coins, experience and drops.
  void SetBattle(const Value& battle, int32_t row, float interval) {
    (void)interval;
    // A battle comes either as a network record or as a plain map. For other values read gives a
    // null Value, so coins and experience fall back to 0 instead of failing.
    auto* record = net::AsRecord(battle);
    const Value* map = battle.IsMap() ? &battle : nullptr;
    auto read = [&](std::string_view name) -> Value {
      if (record) return record->GetObject(name, Value());
      const Value* v = map ? map->AsMap().Get(name) : nullptr;
      return v ? *v : Value();
    };
    SetLabel(kRound, Format(Msg(msg::sweepRound), {std::to_string(row)}));
    SetLabel(kCoins, std::to_string(net::DynNetObject::ToInt(read("coins")).value_or(0)));
    SetLabel(kExp, Format(Msg(msg::sweepExp), {std::to_string(net::DynNetObject::ToInt(read("exp")).value_or(0))}));
    ShowItemCells(ListItem<engine::ui::UIGrid>(grids, kItems), IntList(read("rewardItems")),
                  IntList(read("rewardNums")));
  }

  // The totals reuse the battle row's layout: the round label carries the heading, and coins and
  // experience are blanked so that the prefab's own text does not show.
  void SetTotals(const Value& ids, const Value& counts, float interval) {
    (void)interval;
    SetLabel(kRound, Msg(msg::sweepTotals));
    SetLabel(kCoins, "");
    SetLabel(kExp, "");
    ShowItemCells(ListItem<engine::ui::UIGrid>(grids, kItems), IntList(ids), IntList(counts));
  }
};

// ---- the results ----

class PanelStageSweep : public ui::PanelBase {
 public:
  static constexpr std::string_view kClassName = "PanelStageSweep";
  enum Label : size_t { kTitle };
  enum Grid : size_t { kRows };

  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  // Can be called again on an open panel: the state of the former sweep is replaced before the
  // first row is revealed.
  void SetData(int32_t battleId, int32_t attackCount, const Value& results, const Value& rewardItems,
               const Value& rewardNums) {
    interval_ = kFirstInterval;
    // The reveal runs as a chain of delayed calls on this behaviour. A call left from the former
    // sweep would take battles out of the new queue and run beside the new chain.
    if (auto* b = dsb()) b->StopAllRoutines();
    rowIndex_ = 1;
    battleId_ = battleId;
    attackCount_ = attackCount;
    mapType_ = BattleInt(battleId, column::Map_Type);
    fbType_ = BattleInt(battleId, column::FB_Type);
    rewardItems_ = IntList(rewardItems);
    rewardNums_ = IntList(rewardNums);
    results_.clear();
    // A group and a list are both accepted, and empty entries of a group are skipped. Null counts
    // as no battles and leads straight to the totals; another type is logged and then treated the
    // same way.
    if (auto* group = results.ObjectAs<net::DynNetGroup>()) {
      for (const auto& battle : group->mDatas)
        if (battle) results_.push_back(Value(core::Ref<net::DynNetObject>(battle.get())));
    } else if (results.IsList()) {
      for (const Value& battle : results.AsList()) results_.push_back(battle);
    } else if (!results.IsNull()) {
      core::Logger::LogError("PanelStageSweep.SetData: the battles are not a group");
    }
    if (results_.size() > kMaxRows) {
      core::Logger::LogError("PanelStageSweep.SetData: " + std::to_string(results_.size()) + " battles; the first " +
                             std::to_string(kMaxRows) + " are shown");
      // Surplus battles are dropped from the end. The totals come from the separate reward lists,
      // so they are not cut down with the rows.
      results_.resize(kMaxRows);
    }
    if (auto* grid = Grid()) app::Global::DestroyChildren(grid->gameObject());
    // The title follows the number of attacks asked for, not the number of battles received.
    SetLabel(kTitle, Msg(attackCount == rules::kMaxSweepCount ? msg::sweepTitleTen : msg::sweepTitleOnce));
    // An earlier sweep may have left the list scrolled up, so it goes back to where row 1 is in
    // view.
    if (auto* rows = RowsObject()) rows->SetLocalPosition({0, RowsStartY(), 0});
    // Has to come before ShowNextRound, which takes the first battle out of results_; the tracker
    // would otherwise miss that battle.
    OpenMaterialTracker();
    // Set before the first reveal, because with no battles ShowNextRound goes directly to
    // ShowTotals, which clears the flag. Set afterwards, it would stay true and SweepAgain would
    // keep refusing.
    busy_ = true;
    ShowNextRound();
    if (auto* grid = Grid()) grid->repositionNow = true;
  }

  // One step of the chain: it shows the front battle and schedules itself. Three battles take four
  // calls, the fourth finding the queue empty and adding the totals as row 4.
  void ShowNextRound() {
    if (results_.empty()) {
      ShowTotals();
      return;
    }
    // Scrolls while rowIndex_ still names the row about to appear; Scroll and NewRow both depend
    // on the increment coming last.
    Scroll(true);
    Value battle = results_.front();
    results_.erase(results_.begin());
    if (auto* row = NewRow()) {
      Value args[] = {battle, Value(rowIndex_), Value(interval_)};
      row->MemberCall("SetBattle", args);
    }
    // The interval is read when the next call is scheduled, so SpeedUp does not shorten a wait
    // already running. The call goes by name and needs the binding in RegisterStageSweep.
    if (auto* b = dsb()) b->MemberCallDelayed("ShowNextRound", {}, interval_);
    ++rowIndex_;
  }

  // Ends the chain. rowIndex_ is by now one past the last battle, so the totals land directly
  // beneath it.
  void ShowTotals() {
    Scroll(false);
    if (auto* row = NewRow()) {
      Value ids = Value::MakeList(), counts = Value::MakeList();
      for (int32_t id : rewardItems_) ids.AsList().push_back(Value(id));
      for (int32_t n : rewardNums_) counts.AsList().push_back(Value(n));
      Value args[] = {ids, counts, Value(0.0f)};
      row->MemberCall("SetTotals", args);
    }
    // Cleared even when no row could be created, so that a missing row does not block another
    // sweep.
    busy_ = false;
  }

  void SpeedUp() { interval_ = kFastInterval; }

  // The checks run in order: reset offer, stamina, level, then a reveal still running. The first
  // that fails decides what the player sees, and nothing is sent.
  void SweepAgain() {
    if (CheckResetOffer()) return;
    const int32_t cost = BattleInt(battleId_, column::costVp);
    // With a cost of 6 and a count of 10 the player needs 60 stamina. A count of 0 is still priced
    // as one attack.
    const int32_t count = SweepAgainCount(mapType_, fbType_, attackCount_);
    // The stamina of every attack the repeat sends (not only of one).
    if (Stamina() < cost * std::max(1, count)) {
      Close();
      OpenBuyStamina();
      return;
    }
    if (Level() < kSweepAgainLevel) {
      Tip(Format(Msg(msg::sweepLevel), {std::to_string(kSweepAgainLevel)}));
      return;
    }
    if (busy_) {
      Tip(Msg(msg::sweepBusy));
      return;
    }
    attackCount_ = count;
    CallNetwork("SendStageBattle", {Value(battleId_), Value(count)});
  }

  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(key::PanelStageSweep, false); }

  bool busy() const { return busy_; }
  float interval() const { return interval_; }

 private:
  // The day's third attack with resets left: the stage pop-up's reset offer takes over (whatever the stage's kind).
  bool CheckResetOffer() {
    auto* record = ChapterRecord(BattleInt(battleId_, column::chapter));
    if (!record) return false;
    const int32_t resets = StageEntry(record, chapter::stageResets, battleId_);
    const int32_t attacks = StageEntry(record, chapter::stageAttacks, battleId_);
    // The attack count must equal the daily number exactly; below or above it the offer is passed
    // over and SweepAgain goes on with its own checks.
    if (resets > rules::ResetsForVip(Vip()) || attacks != rules::kStageDailyAttacks) return false;
    if (auto* stages = ui::QoScirptBehaviour::FindHotUpdatePanel(key::PanelChapterStages))
      stages->MemberCall("OfferReset");
    return true;
  }

  // The first two rows fit without moving. Row 3 moves the list from 80 to 255, row 4 from 255 to
  // 430, so the newest row stands in the second place with its predecessor above it. The first
  // move starts at RowsStartY, so there is no jump.
  void Scroll(bool reset) {
    if (rowIndex_ <= 2) return;
    auto* rows = RowsObject();
    auto* tween = rows ? rows->GetComponent<engine::ui::TweenPosition>() : nullptr;
    if (!tween) return;
    tween->from = {0, static_cast<float>(rowIndex_ - 3) * kRowHeight + kScrollBase, 0};
    tween->to = {0, static_cast<float>(rowIndex_ - 2) * kRowHeight + kScrollBase, 0};
    if (reset) tween->delay = 0;
    // No longer than kFastInterval, so that a scroll can end before the next row starts another,
    // even after SpeedUp.
    tween->duration = 0.3f;
    // The same tween serves each scroll and has to be rewound to the new start before it plays.
    tween->ResetToBeginning();
    tween->PlayForward();
  }

  // Places the row by rowIndex_, with row 1 at 0 and row 3 at -350. Returns null without a grid,
  // and callers then go on without the row.
  ui::QoScirptBehaviour* NewRow() {
    auto* grid = Grid();
    if (!grid) return nullptr;
    auto* row = ui::QoScirptBehaviour::NewInstance(
        key::OneSweepRow, grid->gameObject(), engine::Vector3{0, -static_cast<float>(rowIndex_ - 1) * kRowHeight, 0});
    return row;
  }

  // Opens the tracker when the sweep was reached with one of the three material panels showing. A
  // tracker already shown is left alone, which avoids a second one.
  void OpenMaterialTracker() {
    const bool fromMaterial = ui::QoScirptBehaviour::IsHotUpdatePanelShown(key::PanelPartnerMenu) ||
                              ui::QoScirptBehaviour::IsHotUpdatePanelShown(key::PanelPartnerDevelop) ||
                              ui::QoScirptBehaviour::IsHotUpdatePanelShown(key::PanelItemDetail);
    if (!fromMaterial || ui::QoScirptBehaviour::IsHotUpdatePanelShown(key::OneCostItemRow)) return;
    if (auto* tracker =
            ui::QoScirptBehaviour::NewInstance(key::OneCostItemRow, gameObject(), engine::Vector3{-390, 60, -600})) {
      // The tracker gets a list of its own, because results_ is emptied row by row during the
      // reveal.
      Value list = Value::MakeList();
      for (const Value& v : results_) list.AsList().push_back(v);
      Value args[] = {Value(0), list};
      tracker->MemberCall("ShowCostItem", args);
    }
  }

  engine::ui::UIGrid* Grid() const { return ListItem<engine::ui::UIGrid>(grids, kRows); }
  engine::GameObject* RowsObject() const {
    auto* grid = Grid();
    return grid ? grid->gameObject() : nullptr;
  }
  // The rows' own place in the clipped list before any scroll: row 1 shows at its top.
  static float RowsStartY() { return kScrollBase; }

  // rowIndex_ counts from 1 and names the next row to be placed, not the last one shown.
  int32_t battleId_ = 0, attackCount_ = 0, mapType_ = 1, fbType_ = 0, rowIndex_ = 1;
  float interval_ = kFirstInterval;
  bool busy_ = false;
  // The battles still to be revealed, front first; it is empty once the totals are up.
  std::vector<Value> results_;
  std::vector<int32_t> rewardItems_, rewardNums_;
};

// The names bound here are the ones MemberCall and MemberCallDelayed look up, such as SetBattle,
// SetTotals and ShowNextRound. Renaming one means changing its callers' strings as well.
void RegisterStageSweep() {
  using engine::binding::ClassBinding;
  using R = OneSweepRow;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(R::kClassName)))
      .Method("SetBattle", &R::SetBattle)
      .Method("SetTotals", &R::SetTotals);
  using S = PanelStageSweep;
  ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(S::kClassName)))
      .Method("OnPanelInit", &S::OnPanelInit)
      .Method("SetData", &S::SetData)
      .Method("ShowNextRound", &S::ShowNextRound)
      .Method("ShowTotals", &S::ShowTotals)
      .Method("SpeedUp", &S::SpeedUp)
      .Method("SweepAgain", &S::SweepAgain)
      .Method("Close", &S::Close);
}

}  // namespace game::campaign
