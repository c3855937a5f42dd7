// The activities panel's own pages: today's recharge (kind 35) and the investment plan (kind 36) with its day rows.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/activities/ActivityCells.h"
#include "game/activities/ActivityKeys.h"
#include "game/activities/ActivityPanels.h"
#include "game/activities/ServerOpenPanels.h"
#include "game/items/ChargePanels.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/EventRules.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::activities {

using core::Value;
namespace act = rules::activity;
namespace ev = rules::event;

namespace {

// Page state here comes from numbered entries of account maps: today's recharge from chargeToday,
// the plan's purchase time and claimed days from accountEntries. The pages read the entries again
// on a refresh and keep the resulting state.
int32_t Entry(std::string_view map, int32_t n) {
  return AccountEntry(map, n);
}
// The recharge panel over the city instead of the activities.
// The recharge panel instead of the activities: today's recharge opens it at -150 and has the main city forget
// the activities, the plan's page opens it at -1350.
void GoCharge(float z, bool forgetActivities) {
  ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelHuoDongSystem, false);
  // With no main city panel found there is nobody to tell, and the recharge panel still opens.
  if (forgetActivities)
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel)) {
      // The span given to MemberCall points at this local, so it has to live until the call
      // returns.
      Value key{std::string(panel::PanelHuoDongSystem)};
      city->MemberCall("ForgetPanel", std::span<const Value>(&key, 1));
    }
  items::OpenChargeShop(z);
}
// A missing sprite is ignored, so callers can hand over a list lookup unchecked. Black marks a
// button that cannot be used, white takes the tint off again.
void SetBlack(engine::ui::UISprite* sprite, bool black) {
  if (sprite) sprite->SetColor(black ? engine::ui::Color::Black() : engine::ui::Color::White());
}
}  // namespace

int32_t DaysSincePurchase(int64_t purchase, int64_t now) {
  // A purchase time below 1 means not bought and gives 0, which lies below the first plan day.
  // Without this test a time of 0 would count the days since 1970 and make the plan's days look
  // reached.
  if (purchase < 1) return 0;
  return act::DayNumber(now - purchase);
}

// ---- today's recharge ----

class PanelHuoDongTimedGift : public ui::PanelBase {
  // Indexes into the panel's labels list, so they depend on the order in which the template holds
  // its labels.
  static constexpr size_t kCountdown = 0, kCaption = 1, kTarget = 2, kProgress = 3, kPeriod = 4;

 public:
  // kNone lasts until the first Refresh; a click in that state falls to the default branch and
  // does nothing.
  enum State { kNone = 0, kClaimable = 1, kClaimed = 2, kNotReached = 3 };
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Fills the page for one reward row: the table gives the target and the claim bit, the arguments
  // give the period and the end. Refresh has to follow the reading of target_ and bit_, since it
  // judges the account's numbers by both.
  void SetData(std::string period, int32_t kind, int32_t end, int32_t id) {
    id_ = id;
    SetLabel(kPeriod, std::move(period));
    boot::QoResourceManager::LoadImage(
        imagePack,
        ui::GlobalStore().GetCsvString(act::ST_HuoDongSystemReward, std::to_string(id), act::column::bg_icon),
        ListItem<engine::ui::UITexture>(texs, 0));
    target_ = RewardInt(id, act::column::finishValue);
    bit_ = RewardInt(id, act::column::maskFlag);
    SetLabel(kTarget, std::to_string(target_));
    kind_ = kind;
    // ShowTodayCharge narrows the end to a signed int for the script call, and the cast back
    // restores it: 2147483648 arrives as -2147483648 and is stored as 2147483648 again.
    end_ = static_cast<uint32_t>(end);
    // The cells are made on the first call and kept. SetData runs again when the activity is
    // selected again, and the existing cells then stay as they are.
    if (!cellsMade_) {
      AddRewardCells(
          ListItem<engine::ui::UIGrid>(grids, 0) ? ListItem<engine::ui::UIGrid>(grids, 0)->gameObject() : nullptr, id,
          0.8f);
      cellsMade_ = true;
    }
    Refresh();
    // Draws the countdown at once instead of leaving the label's old text until the next tick.
    OnPanelTick();
  }
  // Derives the state from the amount recharged today and the claimed bits. With a target of 60,
  // an amount of 45 gives kNotReached and the caption that leads to the recharge; 60 with the
  // claim bit clear gives kClaimable, 60 with it set gives kClaimed.
  void Refresh() {
    const int32_t recharged = Entry(act::chargeToday, act::kChargeTodayAmount);
    const int32_t claimed = Entry(act::chargeToday, act::kChargeTodayClaimed);
    auto* button = ListItem<engine::ui::UISprite>(sprites, 0);
    // The colour is reset first because the not-reached and claimable paths set none. Without it a
    // button blackened by an earlier claim would stay black after the account's entries start
    // over.
    SetBlack(button, false);
    if (recharged < target_) {
      SetLabel(kProgress, items::Fmt(msg::TODAY_PROGRESS, {std::to_string(recharged)}));
      SetLabel(kCaption, items::Msg(msg::TODAY_GO_CHARGE));
      state_ = kNotReached;
      return;
    }
    SetLabel(kProgress, items::Msg(msg::TODAY_REACHED));
    if (act::Bit(claimed, bit_)) {
      SetLabel(kCaption, items::Msg(msg::TODAY_CLAIMED));
      SetBlack(button, true);
      state_ = kClaimed;
    } else {
      SetLabel(kCaption, items::Msg(msg::ROW_CLAIM));
      state_ = kClaimable;
    }
  }
  void OnPanelTick() { ShowCountdown(ListItem<engine::ui::UILabel>(labels, kCountdown), end_); }
  // Acts on the state the last Refresh left. Sending a claim changes nothing here: state_ stays
  // kClaimable until a later Refresh finds the claimed bit in the account.
  void OnButtonClick() {
    switch (state_) {
      case kNotReached:
        GoCharge(-150, true);
        break;
      case kClaimed:
        items::ShowTip(items::Msg(msg::TODAY_CLAIMED_TIP));
        break;
      case kClaimable:
        items::CallNetwork("SendActivityRewardClaim", {Value(id_), Value(0)});
        break;
      default:
        break;
    }
  }
  int32_t state() const { return state_; }

 private:
  int32_t id_ = 0, target_ = 0, bit_ = 1, kind_ = 0, state_ = kNone;
  uint32_t end_ = 0;
  bool cellsMade_ = false;
};

// ---- the investment plan ----

// One day of the plan: claimable once bought and the day reached, its button black while it cannot be used.
class PanelInvestPlan : public ui::PanelBase {
  // The day rows are 46 high: a cell's 96-wide quality frame at this scale fills the row and no more.
  static constexpr float kCellScale = 0.48f;

 public:
  // These numbers are also what the bound state property returns, so changing them changes what
  // callers see.
  enum State { kNotBought = -1, kAhead = 0, kClaimable = 1, kClaimed = 2 };
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(imagePack, "touzhibg.png", ListItem<engine::ui::UITexture>(texs, 0));
  }
  // For a plan row the maskFlag column holds the day number. A value of 3 loads day3.png, fills
  // the caption and is the bit looked up in the claimed entry.
  void SetData(int32_t id) {
    id_ = id;
    day_ = RewardInt(id, act::column::maskFlag);
    boot::QoResourceManager::LoadImage(imagePack, "day" + std::to_string(day_) + ".png",
                                       ListItem<engine::ui::UITexture>(texs, 1));
    SetLabel(1, items::Fmt(msg::PLAN_DAY, {std::to_string(day_)}));
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, 0)) AddRewardCells(grid->gameObject(), id, kCellScale);
    Refresh();
  }
  void Refresh() {
    // The entry is a signed int; going through uint32_t keeps a purchase time above 2147483647
    // positive, where a negative value would count as not bought.
    const int64_t bought = static_cast<uint32_t>(Entry(act::accountEntries, act::kPlanPurchaseTime));
    const int32_t claimed = Entry(act::accountEntries, act::kPlanClaimed);
    const int32_t days = DaysSincePurchase(bought, net::DynNetObject::Now());
    auto* button = ListItem<engine::ui::UISprite>(sprites, 0);
    int32_t order = day_;
    // Not bought falls out of the same comparison: a purchase time of 0 gives 0 days, which is
    // below day 1. With 2 days counted, day 3 is kAhead while days 1 and 2 go on to the claimed
    // test.
    if (days < day_) {
      state_ = bought == 0 ? kNotBought : kAhead;
      SetBlack(button, true);
      SetLabel(0, items::Msg(msg::ROW_CLAIM));
    } else if (act::Bit(claimed, day_)) {
      state_ = kClaimed;
      SetBlack(button, true);
      SetLabel(0, items::Msg(msg::PLAN_CLAIMED));
      order = day_ + 100;  // claimed days sort after the others
    } else {
      state_ = kClaimable;
      SetBlack(button, false);
      SetLabel(0, items::Msg(msg::ROW_CLAIM));
    }
    char name[40];
    // Leading zeros keep the names in numeric order: day 3 is 003, day 30 is 030, and day 3 once
    // claimed is 103. The prefix has 21 characters, so with at most 11 for the number and the
    // terminator 33 of the 40 bytes are used.
    std::snprintf(name, sizeof(name), "OneTouZhiJiHuaHuoDong%03d", order);
    gameObject()->SetName(name);
    // The name just set decides the row's place, so the grid must lay out again. A row without a
    // parent, or under a parent without a grid, skips this.
    if (auto* grid = gameObject()->parent() ? gameObject()->parent()->GetComponent<engine::ui::UIGrid>() : nullptr)
      grid->repositionNow = true;
  }
  // The server-opening mode: a level-recharge gift bought through the host, then claimed. Its cells fit the
  // grid's spacing.
  static constexpr float kOpeningCellScale = 0.5f;
  // Turns the row into a server-opening gift for good: opening_ is not cleared again, and
  // OnClaimClick takes the gift's branch from then on. The id is read through OpeningCell, not
  // through the reward table that SetData uses.
  void SetOpeningGiftData(int32_t id) {
    id_ = id;
    opening_ = true;
    char name[40];
    std::snprintf(name, sizeof(name), "OneTouZhiJiHuaHuoDong%06d", id);
    gameObject()->SetName(name);
    const std::vector<int32_t> ids = OpeningCellList(id, ev::column::rewardItemIds);
    const std::vector<int32_t> nums = OpeningCellList(id, ev::column::rewardNums);
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    // Ids and amounts are paired by position, so the shorter list decides: 3 ids with 2 amounts
    // show 2 cells.
    const size_t shown = std::min(ids.size(), nums.size());
    for (size_t i = 0; i < shown && grid; ++i) {
      // A cell is reused while its handle still resolves. A slot past the end of cells_, or one
      // whose object is gone, gets a new cell at the same index, so cells_[i] keeps matching
      // ids[i].
      engine::GameObject* cell = i < cells_.size() ? cells_[i].Get() : nullptr;
      if (!cell) {
        auto made = AddItemCells(grid->gameObject(), {ids[i]}, {nums[i]}, kOpeningCellScale);
        // Stopping here keeps cells_ free of gaps: going on after a failed cell would append the
        // next one at the wrong index.
        if (made.empty()) break;
        if (i < cells_.size())
          cells_[i] = engine::Handle<engine::GameObject>(made.front());
        else
          cells_.emplace_back(made.front());
        // The new cell was already given its item and amount, so the SetData call below is for
        // reused cells.
        continue;
      }
      cell->SetActive(true);
      if (auto* script = cell->GetComponent<ui::QoScirptBehaviour>()) {
        Value args[] = {Value(ids[i]), Value(nums[i]), Value(0)};
        script->MemberCall("SetData", args);
      }
    }
    // Left-over cells are hidden rather than destroyed, so a later gift with more rewards can show
    // them again. With 4 cells and a gift of 2, cells 2 and 3 go dark.
    for (size_t i = shown; i < cells_.size(); ++i) items::SetActive(cells_[i].Get(), false);
    if (grid) grid->repositionNow = true;
    SetLabel(1, items::Fmt(msg::OPENING_GIFT_TEXT, {std::to_string(OpeningCell(id, ev::column::finish))}));
    items::SetActive(ListItem<engine::ui::UILabel>(labels, 1), true);
    RefreshOpeningGiftState();
  }
  void RefreshOpeningGiftState() {
    // The gift is looked up by its product id. Its marks sit in a progress entry shared by its
    // group, at bits that depend on its place there. If no gift matches or there is no activity
    // record, bits stays 0 and the row reads as not bought.
    const auto gift = ev::LevelGiftOf(OpeningCell(id_, ev::column::prodectId));
    auto* activity = ActivityRecord();
    const int32_t bits = gift && activity ? activity->GetMapInt(std::string(ev::progress),
                                                                std::to_string(gift->group + ev::kLevelGroupBits), 0)
                                          : 0;
    const bool bought = gift && act::Bit(bits, ev::LevelGiftBoughtBit(gift->place));
    const bool claimed = gift && act::Bit(bits, ev::LevelGiftClaimedBit(gift->place));
    auto* button = ListItem<engine::ui::UISprite>(sprites, 0);
    // The claimed bit counts only together with the bought bit: claimed alone still gives
    // kNotBought and the buy caption.
    state_ = bought ? (claimed ? kClaimed : kClaimable) : kNotBought;
    SetLabel(0, items::Msg(bought ? (claimed ? msg::OPENING_GIFT_CLAIMED : msg::OPENING_GIFT_CLAIM)
                                  : msg::OPENING_GIFT_BUY));
    SetBlack(button, bought && claimed);
  }
  // Both modes judge the state again before acting, so a click made after the day turned or the
  // records changed does not act on what was drawn earlier. The opening mode returns before the
  // plan's Refresh, which would overwrite the row's name and caption.
  void OnClaimClick() {
    if (opening_) {
      RefreshOpeningGiftState();
      if (state_ == kNotBought)
        items::BuyChargePack(OpeningCell(id_, ev::column::prodectId));
      else if (state_ == kClaimable)
        items::CallNetwork("SendServerOpenRewardClaim", {Value(id_), Value(ev::kLevelGiftType)});
      else
        items::ShowTip(items::Msg(msg::PLAN_CLAIMED));
      return;
    }
    Refresh();
    switch (state_) {
      case kNotBought:
        items::ShowTip(items::Msg(msg::PLAN_NOT_BOUGHT));
        break;
      case kClaimed:
        items::ShowTip(items::Msg(msg::PLAN_CLAIMED));
        break;
      case kClaimable:
        items::CallNetwork("SendActivityRewardClaim", {Value(id_), Value(0)});
        break;
      case kAhead:
        items::ShowTip(items::Fmt(msg::PLAN_DAY_AHEAD, {std::to_string(day_)}));
        break;
      default:
        break;
    }
  }
  int32_t state() const { return state_; }

 private:
  int32_t id_ = 0, day_ = 0, state_ = kNotBought;
  bool opening_ = false;
  // Filled by the opening mode alone, in the order of the gift's rewards; the plan's own cells are
  // not tracked here.
  std::vector<engine::Handle<engine::GameObject>> cells_;
};

// The plan's page: a status line, a button caption and a row per plan day. AddRows builds the rows
// over several frames by calling itself by name with a shorter list, and rows_ holds handles
// through which Refresh reaches the finished ones.
class PanelInvestFund : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(imagePack, "touzhibigbg.jpg", ListItem<engine::ui::UITexture>(texs, 0));
    // The status is written before the activity record is looked up, so the page has its text even
    // when there are no rows to build.
    Status();
    auto* activity = net::AsRecord(ui::GlobalStore().GetObject(protocol::store::HuoDongRecord, Value()));
    if (!activity) return;
    // Each day once, in day order, the ids above 0.
    std::set<int32_t> unique;
    // FindKind(36) is dereferenced unchecked, so the kind table has to keep its entry for 36. A
    // stored list of 3, 0, 1, 3 leaves 1 and 3.
    for (int32_t id : items::IntList(activity->GetObject(act::FindKind(36)->rewards, Value())))
      if (id > 0) unique.insert(id);
    if (unique.empty()) return;
    Value list = Value::MakeList();
    for (int32_t id : unique) list.AsList().push_back(Value(id));
    AddRows(list);
  }
  // One row a frame, the rest on the next.
  void AddRows(const Value& list) {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    const std::vector<int32_t> ids = items::IntList(list);
    if (!grid) return;
    // The end of the chain: an empty list lays the grid out once more and schedules nothing.
    if (ids.empty()) {
      grid->repositionNow = true;
      return;
    }
    // A row that cannot be made is left out, and the chain goes on with the remaining ids.
    if (auto* row = ui::QoScirptBehaviour::NewInstance(panel::PanelInvestPlan, grid->gameObject(), {0, 0, -5})) {
      Value id(ids.front());
      row->MemberCall("SetData", std::span<const Value>(&id, 1));
      rows_.push_back(engine::Handle<engine::GameObject>(row->gameObject()));
    }
    // The remaining ids travel as the argument, so the page keeps no build position. Ids 1, 2, 3
    // take four calls: the full list, then 2 and 3, then 3, then the empty list. The delayed call
    // finds AddRows by the name it is bound under.
    Value rest = Value::MakeList();
    for (size_t i = 1; i < ids.size(); ++i) rest.AsList().push_back(Value(ids[i]));
    if (auto* b = dsb()) b->MemberCallDelayed("AddRows", {rest}, 0);
    grid->repositionNow = true;
  }
  void Refresh() {
    Status();
    // Rows still to be built are not in rows_ and need no call, since their SetData ends in a
    // Refresh. A handle whose object is gone gives null and is passed over.
    for (const auto& row : rows_)
      if (auto* object = row.Get())
        if (auto* script = object->GetComponent<ui::QoScirptBehaviour>()) script->MemberCall("Refresh");
  }
  // The plan's days since its purchase (an unsigned server time), 0 before it is bought.
  static int32_t GetDaysSincePurchase() {
    return DaysSincePurchase(static_cast<uint32_t>(Entry(act::accountEntries, act::kPlanPurchaseTime)),
                             net::DynNetObject::Now());
  }
  // Not bought: the plan is paid through the platform; bought: the recharge panel.
  void OnRechargeClick() {
    if (Entry(act::accountEntries, act::kPlanPurchaseTime) <= 0) {
      items::BuyChargePack(act::kPlanChargeRow);
      return;
    }
    GoCharge(-1350, false);
  }

 private:
  void Status() {
    const int64_t bought = static_cast<uint32_t>(Entry(act::accountEntries, act::kPlanPurchaseTime));
    if (bought != 0) {
      SetLabel(0, items::Fmt(msg::PLAN_DAYS, {std::to_string(GetDaysSincePurchase())}));
    } else {
      // The offer shows a tenth of the two sums together, and integer division drops the rest:
      // 1234 and 20 make 1254 and show 125.
      const int32_t charged = items::AccountInt(rules::account::vipExp) + items::AccountInt(rules::account::vipExpFree);
      SetLabel(0, items::Fmt(msg::PLAN_OFFER, {std::to_string(charged / 10)}));
    }
    SetLabel(1, items::Msg(bought != 0 ? msg::PLAN_RECHARGE : msg::PLAN_BUY));
  }
  std::vector<engine::Handle<engine::GameObject>> rows_;
};

// The gift packs' page (kinds 100 and 101): the welfare cards are sold there, in their block over the panel.
class PanelHuoDongGiftPack : public ui::PanelBase {
 public:
  // Remembers the kind and puts the welfare cards on the main layer. If the cards are already up
  // they are left alone, so moving between kinds 100 and 101 does not open them again.
  void SetData(int32_t kind) {
    kind_ = kind;
    if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelWelfareCard))
      ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelWelfareCard, ui::MainLayer(), {0, 0, -1700});
  }
  int32_t kind() const { return kind_; }

 private:
  int32_t kind_ = 0;
};

// Makes the pages known by template name and their members by string. MemberCall and
// MemberCallDelayed look members up by these strings, so renaming a binding breaks its callers
// without a compile error. Where a member has two names, both lead to the same function.
void RegisterActivityPages() {
  using engine::binding::ClassBinding;
  using G = PanelHuoDongTimedGift;
  // Arguments are passed by position: a change to the parameters of SetData has to be made in
  // ShowTodayCharge of the activities panel too.
  ClassBinding<G>(ui::RegisterNativePanel<G>(std::string(panel::PanelHuoDongTimedGift)))
      .Method("OnPanelInit", &G::OnPanelInit)
      .Method("SetData", &G::SetData)
      .Method("_rd_v", &G::SetData)
      .Method("Refresh", &G::Refresh)
      .Method("_ZIqI", &G::Refresh)
      .Method("OnPanelTick", &G::OnPanelTick)
      .Method("OnButtonClick", &G::OnButtonClick)
      .Method("_0Y7w", &G::OnButtonClick);
  using R = PanelInvestPlan;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(panel::PanelInvestPlan)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("SetData", &R::SetData)
      .Method("_rd_v", &R::SetData)
      .Method("Refresh", &R::Refresh)
      .Method("_ZIqI", &R::Refresh)
      .Method("SetOpeningGiftData", &R::SetOpeningGiftData)
      .Method("_JMD3", &R::SetOpeningGiftData)
      .Method("RefreshOpeningGiftState", &R::RefreshOpeningGiftState)
      .Method("_N93I", &R::RefreshOpeningGiftState)
      .Method("OnClaimClick", &R::OnClaimClick)
      .Method("_QyKs", &R::OnClaimClick)
      .Property("state", &R::state);
  using F = PanelInvestFund;
  ClassBinding<F>(ui::RegisterNativePanel<F>(std::string(panel::PanelInvestFund)))
      .Method("OnPanelInit", &F::OnPanelInit)
      .Method("AddRows", &F::AddRows)
      .Method("_kTxk", &F::AddRows)
      .Method("Refresh", &F::Refresh)
      .Method("_ZIqI", &F::Refresh)
      .Method("OnRechargeClick", &F::OnRechargeClick)
      .Method("_L4vC", &F::OnRechargeClick)
      .Method(
          "GetDaysSincePurchase", +[](F&) { return F::GetDaysSincePurchase(); })
      .Method(
          "_6icP", +[](F&) { return F::GetDaysSincePurchase(); });
  using K = PanelHuoDongGiftPack;
  ClassBinding<K>(ui::RegisterNativePanel<K>(std::string(panel::PanelHuoDongGiftPack)))
      .Method("SetData", &K::SetData)
      .Method("_rd_v", &K::SetData)
      .Property("kind", &K::kind);
}

}  // namespace game::activities
