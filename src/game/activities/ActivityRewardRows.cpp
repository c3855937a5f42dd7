// The rows that show one reward entry outside the generic reward rows: the daily recharge gift's day rows and their
// page with the reward preview, the voting panel's discount pack row and the stage-clear reward pop-up.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "game/activities/ActivityCells.h"
#include "game/activities/ActivityKeys.h"
#include "game/activities/ActivityPanels.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/Activities.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::activities {

using core::Value;
namespace act = rules::activity;
using engine::ui::Color;

// The result is the local x of the preview body. Above 200 it moves 240 to the left, below 0 it
// moves 40 to the right, and from 0 to 200 inclusive it stays: 300 gives 60, 200 gives 200, -10
// gives 30.
float PreviewX(float pointerX) {
  if (pointerX > 200) return pointerX - 240;
  if (pointerX < 0) return pointerX + 40;
  return pointerX;
}

namespace {

// Null for a null object as well as for one without a script, so callers can pass a handle's Get()
// straight in and test the result once.
ui::QoScirptBehaviour* ScriptOf(engine::GameObject* object) {
  return object ? object->GetComponent<ui::QoScirptBehaviour>() : nullptr;
}
// The daily recharge gift's days recharged ("1") and claimed word ("2").
int64_t DailyChargeEntry(std::string_view entry) {
  // Without an activity record both entries read as 0, which the rows treat as no day reached and
  // nothing claimed.
  auto* activity = ActivityRecord();
  return activity ? activity->GetMapInt64(act::FindKind(4)->progress, entry, 0) : 0;
}
// Recharged days that open the bonus entry; the page also caps its shown day count here.
constexpr int32_t kBonusDays = 5;

}  // namespace

// ---- a day of the daily recharge gift ----

class OneHuoDongRewardRow : public ui::PanelBase {
  static constexpr size_t kDay = 0, kClaim = 0, kClaimed = 1, kBonusCell = 2, kNextMark = 1, kCells = 0;
  // The day's cells and the bonus cell alike fit the 72-high row with their quality frame.
  static constexpr float kCellScale = 0.7f;

 public:
  // Fills the row from its reward table entry. The id and threshold are stored first because
  // Refresh, called at the end, works from the fields alone.
  void SetData(int32_t id, int32_t threshold) {
    id_ = id;
    threshold_ = threshold;
    const int32_t day = RewardInt(id, act::column::maskFlag);
    SetLabel(kDay, items::Fmt(msg::PLAN_DAY, {std::to_string(day)}));
    // The bonus entry is told by day 6 here and by a finishValue of 0 in Refresh and OnClaimClick,
    // so its table row has to carry both. It shows one large cell instead of a grid.
    if (day == 6) {
      if (auto* holder = GameObjectAt(kBonusCell)) {
        // A cell left in the holder by an earlier call is reused, so filling the row twice does
        // not stack a second cell on the first.
        auto* cell = holder->childCount() > 0 ? ScriptOf(holder->children().front()) : nullptr;
        if (!cell) cell = ui::QoScirptBehaviour::NewInstance(items::panel::PanelItemShow, holder, {0, 0, -5});
        if (cell) {
          cell->gameObject()->SetLocalScale({kCellScale, kCellScale, 1});
          Value args[] = {Value(RewardInt(id, act::column::rewardItemIds)),
                          Value(RewardInt(id, act::column::rewardItemNums)), Value(0)};
          cell->MemberCall("ShowItemInfo", args);
          // Kept so that Refresh can clear the cell's effect once the bonus is claimed; a handle,
          // because the cell may be gone by then.
          bonusCell_ = engine::Handle<engine::GameObject>(cell->gameObject());
        }
      }
    } else if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kCells)) {
      // The old cells must be gone before the new ones enter the same grid, or both sets would
      // share it.
      app::Global::DestroyChildrenImmediate(grid->gameObject());
      AddRewardCells(grid->gameObject(), id, kCellScale);
    }
    Refresh();
  }
  // Sets the claim button, the claimed sign and the next-day mark from the live record. Reads the
  // count of days recharged as p and the claimed bits as w; d is this row's day and also its bit
  // in w.
  void Refresh() {
    const int64_t p = DailyChargeEntry("1"), w = DailyChargeEntry("2");
    const int32_t d = RewardInt(id_, act::column::maskFlag), f = RewardInt(id_, act::column::finishValue);
    auto* claim = GameObjectAt(kClaim);
    auto* claimed = GameObjectAt(kClaimed);
    auto* mark = ListItem<engine::ui::UISprite>(sprites, kNextMark);
    // Handled ahead of the ordinary days: with d at 6 and p at 5 the p < d test below would hide
    // the bonus claim just when it is due.
    if (f == 0) {  // the bonus entry changes only on the fifth day
      if (p != kBonusDays) return;
      const bool done = act::Bit(w, d);
      items::SetActive(claim, !done);
      items::SetActive(claimed, done);
      if (done)
        if (auto* cell = ScriptOf(bonusCell_.Get())) cell->MemberCall("ClearEffect");
      return;
    }
    // A day not reached yet. The p < 1 part also holds back an entry whose day reads 0, which p <
    // d alone would let through with no recharge made.
    if (p < 1 || p < d) {
      items::SetActive(claim, false);
      items::SetActive(claimed, false);
      // The threshold is p + 2, so one unreached day passes: with p = 2 it is 4, day 3 is marked
      // and day 4 is not.
      if (mark) items::SetActive(mark->gameObject(), d < threshold_);
      return;
    }
    // Reached: the claim button and the claimed sign exclude each other, and the mark goes because
    // the day no longer lies ahead.
    const bool done = act::Bit(w, d);
    items::SetActive(claim, !done);
    items::SetActive(claimed, done);
    if (mark) items::SetActive(mark->gameObject(), false);
  }
  // Tints the widgets under the bonus holder black. The page calls it after SetData, since the
  // cell has to exist before it can be tinted; inactive widgets are passed over.
  void GreyItem() {
    if (auto* holder = GameObjectAt(kBonusCell))
      for (auto* widget : holder->GetComponentsInChildren<engine::ui::Widget>(false)) widget->SetColor(Color::Black());
  }
  // Tests the live record again rather than trusting what the button showed at the last Refresh.
  // Nothing is marked as claimed here; the row changes when it is refreshed from the record.
  void OnClaimClick() {
    const int64_t p = DailyChargeEntry("1"), w = DailyChargeEntry("2");
    const int32_t d = RewardInt(id_, act::column::maskFlag);
    // An ordinary day 3 needs p of 3 or more, while the bonus entry is measured against kBonusDays
    // instead of its own day.
    const bool reached = RewardInt(id_, act::column::finishValue) == 0 ? p == kBonusDays : p >= d && p >= 1;
    if (reached && !act::Bit(w, d)) items::CallNetwork("SendActivityRewardClaim", {Value(id_), Value(0)});
  }
  // The row does not open the preview itself: it hands its id and its position, as a list of x, y
  // and z, to the activities panel. Without that panel the click does nothing.
  void OnPanelClick() {
    auto* activities = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelHuoDongSystem);
    if (!activities || !gameObject()) return;
    const engine::Vector3 at = gameObject()->position();
    Value args[] = {Value(id_), Value(core::ValueList{Value(at.x), Value(at.y), Value(at.z)})};
    activities->MemberCall("ForwardRewardPreview", args);
  }

 private:
  int32_t id_ = 0, threshold_ = 0;
  engine::Handle<engine::GameObject> bonusCell_;
};

// ---- the reward preview ----

class PanelHuoDongRewardPreview : public ui::PanelBase {
  static constexpr size_t kBody = 0, kCells = 0;

 public:
  // The position argument is accepted but not used: the body is placed from the pointer's x, at a
  // fixed height of -100.
  void ShowReward(int32_t id, const Value& position) {
    (void)position;
    if (auto* body = GameObjectAt(kBody)) body->SetLocalPosition({PreviewX(app::QoMain::GetPointerX()), -100, 0});
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kCells);
    if (!grid) return;
    app::Global::DestroyChildrenImmediate(grid->gameObject());
    const auto ids = RewardList(id, act::column::rewardItemIds), nums = RewardList(id, act::column::rewardItemNums);
    // Ids and counts are paired by index, so lists of unequal length leave the grid empty rather
    // than show wrong amounts.
    if (ids.size() == nums.size()) AddItemCells(grid->gameObject(), ids, nums, 0.6f);
    grid->repositionNow = true;
  }
  // A list of rewards not of the reward table (the race's tiers): opened on its own, a click closes it.
  void ShowItems(const Value& ids, const Value& nums) {
    // Set before the grid is looked up, so that a click closes the panel even when there is no
    // grid to fill.
    standalone_ = true;
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kCells);
    if (!grid) return;
    app::Global::DestroyChildrenImmediate(grid->gameObject());
    std::vector<int32_t> idList, numList;
    // Both lists go through the same conversion. An element that is no number becomes 0 instead of
    // being dropped, which keeps ids and counts aligned; a value that is no list gives an empty
    // vector.
    for (auto [list, out] : {std::pair{&ids, &idList}, std::pair{&nums, &numList}})
      if (list->IsList())
        for (const Value& v : list->AsList()) out->push_back(static_cast<int32_t>(v.ToInt64().value_or(0)));
    // Unlike ShowReward, a mismatch is logged, because these lists come from a caller and not from
    // the reward table.
    if (idList.size() == numList.size())
      AddItemCells(grid->gameObject(), idList, numList, 0.6f);
    else
      core::Logger::LogError("PanelHuoDongRewardPreview: " + std::to_string(idList.size()) + " ids, " +
                             std::to_string(numList.size()) + " counts");
    grid->repositionNow = true;
  }
  void OnPanelHide() {
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kCells)) app::Global::DestroyChildren(grid->gameObject());
  }
  // Two ways to close: a preview opened through ShowItems closes its own panel, while one embedded
  // in the gift page asks the activities panel to hide it.
  void OnPanelClick() {
    if (standalone_) {
      ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelHuoDongRewardPreview, false);
      return;
    }
    if (auto* activities = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelHuoDongSystem))
      activities->MemberCall("ForwardPreviewClose");
  }

 private:
  bool standalone_ = false;
};

// ---- the daily recharge gift's page ----

// The day rows of kind 4 in day order, the bonus row last; the next day to reach carries a mark (the threshold
// passed is the day after it), and the bonus cell is greyed until the fifth day is reached.
class PanelDailyChargeGift : public ui::PanelBase {
  static constexpr size_t kDays = 0, kRows = 0, kPreview = 0;

 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }
  // Rebuilds the rows when the entries or the day count changed, and otherwise has the existing
  // rows refresh themselves, which is enough after a claim.
  void Refresh() {
    auto* activity = ActivityRecord();
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRows);
    if (!activity || !grid) return;
    const int64_t p = DailyChargeEntry("1");
    // The count shown stops at kBonusDays: 7 recharged days still read as 5.
    SetLabel(kDays, items::Fmt(msg::DAILY_CHARGE_DAYS, {std::to_string(std::min<int64_t>(p, kBonusDays))}));
    // Pairs sort by day first and by id within a day, which also puts day 6, the bonus, after days
    // 1 to 5.
    std::vector<std::pair<int32_t, int32_t>> order;  // day, id
    for (int32_t id : protocol::ActivityIds(*activity, 4)) order.emplace_back(RewardInt(id, act::column::maskFlag), id);
    std::sort(order.begin(), order.end());
    std::vector<int32_t> ids;
    for (const auto& [day, id] : order) ids.push_back(id);
    // The day after the next one to reach: p = 0 gives 2, so day 1 carries the mark; p = 3 gives
    // 5, so day 4 does.
    const int32_t threshold = static_cast<int32_t>(p) + 2;
    // The threshold is compared as well because marks and greying are settled when a row is built;
    // a new recharged day therefore needs new rows. The initial -1 differs from the 2 of a player
    // without recharges, so the first call builds.
    if (ids != ids_ || threshold != threshold_) {
      app::Global::DestroyChildrenImmediate(grid->gameObject());
      rows_.clear();
      ids_ = ids;
      threshold_ = threshold;
      for (const auto& [day, id] : order) {
        auto* row = ui::QoScirptBehaviour::NewInstance(panel::OneHuoDongRewardRow, grid->gameObject(), {0, 0, -5});
        if (!row) {
          core::Logger::LogError("PanelDailyChargeGift: no day row template");
          break;
        }
        row->gameObject()->SetName("OneHuoDongRewardRow" + std::to_string(day));
        Value args[] = {Value(id), Value(threshold)};
        row->MemberCall("SetData", args);
        // Black until the fifth day. Nothing turns the cell back to its colours; the rebuild that
        // comes with the new threshold makes a fresh one.
        if (day == 6 && p < kBonusDays) row->MemberCall("GreyItem");
        rows_.push_back(engine::Handle<engine::GameObject>(row->gameObject()));
      }
      // SetData has already refreshed each new row, so the loop below is skipped.
      grid->repositionNow = true;
      return;
    }
    // A row destroyed meanwhile gives a null object, and ScriptOf turns that into a skipped entry.
    for (const auto& row : rows_)
      if (auto* script = ScriptOf(row.Get())) script->MemberCall("Refresh");
  }
  // Switches the embedded preview on and then fills it for the given entry.
  void ShowRewardPreview(int32_t id, const Value& position) {
    auto* preview = GameObjectAt(kPreview);
    if (!preview) return;
    items::SetActive(preview, true);
    if (auto* script = ScriptOf(preview)) {
      Value args[] = {Value(id), position};
      script->MemberCall("ShowReward", args);
    }
  }
  // The cells stay in the hidden preview; ShowReward clears them when it next opens.
  void HideRewardPreview() { items::SetActive(GameObjectAt(kPreview), false); }

 private:
  std::vector<int32_t> ids_;
  int32_t threshold_ = -1;
  std::vector<engine::Handle<engine::GameObject>> rows_;
};

// ---- the voting panel's pack row ----

class OneEventDiscountRow : public ui::PanelBase {
  static constexpr size_t kName = 0, kOldPrice = 1, kPrice = 2, kCount = 3, kTimeLeft = 4;
  static constexpr size_t kPicture = 0, kHighlight = 0, kMask = 0, kBuy = 1;
  static constexpr std::string_view kVoteTable = "ST_TouPiao";
  // One of these goes to the confirm panel as the first argument, chosen by mode_, so that a pack
  // and a vote candidate are told apart there.
  static constexpr int32_t kPackContext = 90, kVoteContext = 123321;

 public:
  // Fills the row as a pack of the reward table, mode 0. An id below 1 returns before anything is
  // touched, so the row keeps what it showed.
  void SetActivityReward(int32_t index, int32_t id) {
    (void)index;
    if (id < 1) return;
    mode_ = 0;
    id_ = id;
    SetLabel(kOldPrice, items::Msg(msg::PACK_OLD_PRICE) + RewardText(id, act::column::oldPrices));
    // In this row finishValue is the price in diamonds, not a number of days as in the recharge
    // rows.
    price_ = RewardInt(id, act::column::finishValue);
    SetLabel(kPrice, items::Msg(msg::PACK_PRICE) + std::to_string(price_));
    count_ = RewardInt(id, act::column::rewardItemNums);
    SetLabel(kCount, std::to_string(count_));
    // The packs are the vote's: they sell until the vote's gift phase ends.
    auto* activity = ActivityRecord();
    // The entry is read as a 32-bit integer; going through uint32_t keeps an end time beyond
    // 2147483647 seconds positive instead of letting it turn negative.
    const int64_t end = activity ? static_cast<uint32_t>(activity->GetMapInt(voteGiftEnd, "1", 0)) : 0;
    // An end already passed, or a missing one read as 0, counts as no time left. The label is
    // written once here; this class has no tick that would run it down.
    const int64_t left = std::max<int64_t>(0, end - net::DynNetObject::Now());
    SetLabel(kTimeLeft, app::Global::FormatHms(static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX))));
    const auto ids = RewardList(id, act::column::rewardItemIds);
    // A pack is shown by its first item alone; an empty list leaves shown_ as it was.
    if (!ids.empty()) shown_ = ids.front();
    if (shown_ > 0) {
      SetLabel(kName, items::ItemName(shown_));
      items::LoadIcon(ListItem<engine::ui::UITexture>(texs, kPicture), shown_);
    }
    // A positive shown_ never equals 0, so the row starts without its highlight.
    SetSelected(0);
  }
  // Fills the row from the vote table, mode 1. A missing price, count or item cell reads as 0, and
  // the name and picture then stay unchanged.
  void SetVoteCandidate(int32_t candidate) {
    mode_ = 1;
    id_ = candidate;
    auto& g = ui::GlobalStore();
    const std::string row = std::to_string(candidate);
    SetLabel(kOldPrice, items::Msg(msg::PACK_OLD_PRICE) + g.GetCsvString(kVoteTable, row, "oldGmoney"));
    price_ = g.GetCsvInt(kVoteTable, row, "gmoney").value_or(0);
    SetLabel(kPrice, items::Msg(msg::PACK_PRICE) + std::to_string(price_));
    count_ = g.GetCsvInt(kVoteTable, row, "count").value_or(0);
    SetLabel(kCount, std::to_string(count_));
    // A candidate has no end time of its own here, so the label that a pack uses for it is hidden.
    if (auto* left = ListItem<engine::ui::UILabel>(labels, kTimeLeft)) items::SetActive(left, false);
    // In this mode the id names a character, so name and picture come from the character lookups,
    // not from the item ones.
    shown_ = g.GetCsvInt(kVoteTable, row, "item_id").value_or(0);
    if (shown_ > 0) {
      SetLabel(kName, items::CharText(shown_, "name"));
      items::LoadCharHead(ListItem<engine::ui::UITexture>(texs, kPicture), shown_);
    }
    SetSelected(0);
  }
  // Compares with the item or character shown, not with the row's own id_, so the caller has to
  // pass the shown id. The highlight is switched by its alpha and its object stays active.
  void SetSelected(int32_t id) {
    if (auto* highlight = ListItem<engine::ui::UISprite>(sprites, kHighlight))
      highlight->SetAlpha(id == shown_ ? 1.0f : 0.0f);
  }
  // Returns early when nothing changes. As enabled_ starts true, a first call with true does no
  // work and leaves the template's look.
  void SetEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    items::SetActive(GameObjectAt(kMask), !on);
    if (auto* buy = GameObjectAt(kBuy))
      if (auto* collider = buy->GetComponent<engine::ui::BoxCollider>()) collider->SetEnabled(on);
    // Tints the whole row except the mask sprite, which has to keep its own colour to lie over the
    // row.
    if (auto* root = gameObject())
      for (auto* widget : root->GetComponentsInChildren<engine::ui::Widget>(false))
        if (widget->gameObject()->name() != "Sprite_mask") widget->SetColor(on ? Color::White() : Color::Black());
    // The loop above has also tinted the labels; name, prices and count go back to white so they
    // stay readable on a disabled row. The time label is not among them.
    for (size_t i = kName; i <= kCount; ++i)
      if (auto* label = ListItem<engine::ui::UILabel>(labels, i)) label->SetColor(Color::White());
  }
  // A balance equal to the price already counts as enough: the stack takes the price from what is held.
  void OnBuyClick() {
    // Too few diamonds do not stop the click: the confirm panel opens all the same and gets this
    // flag.
    const int32_t affordable = items::Diamonds() >= price_ ? 1 : 0;
    auto* confirm =
        ui::QoScirptBehaviour::ShowHotUpdatePanel(items::panel::PanelBuyConfirm, ui::MainLayer(), {0, 0, -300});
    if (confirm) {
      // A candidate's id is moved up by 10000 for the confirm panel, so character 25 is passed as
      // 10025; a pack's item id goes unchanged.
      const bool pack = mode_ == 0;
      Value args[] = {Value(pack ? kPackContext : kVoteContext),
                      Value(pack ? shown_ : shown_ + 10000),
                      Value(count_),
                      Value(2),
                      Value(price_),
                      Value(id_),
                      Value(affordable),
                      Value(std::string("gmoney")),
                      Value(core::ValueList{Value(0.5f), Value(0.5f), Value(1.0f)})};
      confirm->MemberCall("ShowPurchase", args);
    }
    // Brings the voting panel, when it is open, to the tab of what is being bought; this happens
    // whether or not the confirm panel could be shown.
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::PanelHeroVote))
      if (auto* vote = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelHeroVote)) {
        Value item(shown_);
        vote->MemberCall("SelectTab", std::span<const Value>(&item, 1));
      }
  }
  bool enabled() const { return enabled_; }

 private:
  int32_t mode_ = 0, id_ = 0, shown_ = 0, count_ = 0, price_ = 0;
  bool enabled_ = true;
};

// ---- the stage-clear reward pop-up ----

class OneStageClearReward : public ui::PanelBase {
  static constexpr size_t kProgress = 0, kBackground = 0, kBar = 0, kClaim = 1;
  static constexpr float kBarWidth = 250, kBarHeight = 16;

 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    if (auto* self = gameObject()) self->SetLocalScale({1.2f, 1.2f, 1});
    boot::QoResourceManager::LoadImage(imagePack, "tongGuanJianLi_BG_4.png",
                                       ListItem<engine::ui::UITexture>(texs, kBackground));
  }
  // A target below 1 (no reward, or a row under stage 10000) shows an empty bar and no claim.
  void RefreshProgressBar(bool unused) {
    (void)unused;
    auto* activity = ActivityRecord();
    // The entry comes from the activity record and is kept in id_ for OnClaimClick, so a claim
    // needs a RefreshProgressBar before it.
    id_ = activity ? activity->GetInt(act::stageClearReward, 0) : 0;
    const int32_t target = id_ > 0 ? act::StageClearTarget(RewardInt(id_, act::column::finishValue)) : 0;
    const int32_t reached =
        target >= 1 ? act::StageClearReached(ui::GlobalStore().GetInt(global::highestBattle, 0), target) : 0;
    auto* bar = GameObjectAt(kBar);
    // The bar is a sprite stretched by its scale, so the width is the scale itself: 3 of 4 stages
    // give 187.5 of 250. The test on target keeps the division away from 0.
    const float width = target >= 1 ? kBarWidth * static_cast<float>(reached) / static_cast<float>(target) : 0;
    if (bar) engine::ui::TweenScale::Begin(bar, 0.3f, {width, kBarHeight, 1});
    SetLabel(kProgress, std::to_string(reached) + "/" + std::to_string(std::max(target, 0)));
    const bool claimable = target >= 1 && reached >= target;
    // The parent is hidden rather than the bar, so that the frame goes too and the claim button
    // takes its place.
    if (bar && bar->parent()) items::SetActive(bar->parent(), !claimable);
    items::SetActive(GameObjectAt(kClaim), claimable);
  }
  void OnCloseClick() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::OneStageClearReward, false); }
  // Closes the pop-up whether or not a claim was sent.
  void OnClaimClick() {
    if (id_ > 0) items::CallNetwork("SendActivityRewardClaim", {Value(id_), Value(0)});
    OnCloseClick();
  }

 private:
  int32_t id_ = 0;
};

// Binds each panel class to its template name and its methods to the names MemberCall looks up.
// Where a method has two names, both lead to the same function, so a change of signature affects
// callers of either.
void RegisterRewardRows() {
  using engine::binding::ClassBinding;
  using R = OneHuoDongRewardRow;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(panel::OneHuoDongRewardRow)))
      .Method("SetData", &R::SetData)
      .Method("_rd_v", &R::SetData)
      .Method("Refresh", &R::Refresh)
      .Method("_ZIqI", &R::Refresh)
      .Method("GreyItem", &R::GreyItem)
      .Method("_NZn8", &R::GreyItem)
      .Method("OnClaimClick", &R::OnClaimClick)
      .Method("OnPanelClick", &R::OnPanelClick);
  using V = PanelHuoDongRewardPreview;
  ClassBinding<V>(ui::RegisterNativePanel<V>(std::string(panel::PanelHuoDongRewardPreview)))
      .Method("ShowReward", &V::ShowReward)
      .Method("_e_No", &V::ShowReward)
      .Method("ShowItems", &V::ShowItems)
      .Method("OnPanelHide", &V::OnPanelHide)
      .Method("OnPanelClick", &V::OnPanelClick);
  using G = PanelDailyChargeGift;
  ClassBinding<G>(ui::RegisterNativePanel<G>(std::string(panel::PanelDailyChargeGift)))
      .Method("OnPanelInit", &G::OnPanelInit)
      .Method("Refresh", &G::Refresh)
      .Method("_ZIqI", &G::Refresh)
      .Method("ShowRewardPreview", &G::ShowRewardPreview)
      .Method("_uPZs", &G::ShowRewardPreview)
      .Method("HideRewardPreview", &G::HideRewardPreview)
      .Method("_EFcN", &G::HideRewardPreview);
  using D = OneEventDiscountRow;
  ClassBinding<D>(ui::RegisterNativePanel<D>(std::string(panel::OneEventDiscountRow)))
      .Method("SetActivityReward", &D::SetActivityReward)
      .Method("_Ubmi", &D::SetActivityReward)
      .Method("SetVoteCandidate", &D::SetVoteCandidate)
      .Method("_8oby", &D::SetVoteCandidate)
      .Method("SetSelected", &D::SetSelected)
      .Method("_yRoB", &D::SetSelected)
      .Method("SetEnabled", &D::SetEnabled)
      .Method("_NZn8", &D::SetEnabled)
      .Method("OnBuyClick", &D::OnBuyClick)
      .Method("_fAda", &D::OnBuyClick);
  // Lets the row be created under a second key as well, with the same class behind both.
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(panel::OneEventDiscountRowKey),
                                          std::string(panel::OneEventDiscountRow));
  using S = OneStageClearReward;
  ClassBinding<S>(ui::RegisterNativePanel<S>(std::string(panel::OneStageClearReward)))
      .Method("OnPanelInit", &S::OnPanelInit)
      .Method("RefreshProgressBar", &S::RefreshProgressBar)
      .Method("_eWaS", &S::RefreshProgressBar)
      .Method("OnCloseClick", &S::OnCloseClick)
      .Method("_N5RX", &S::OnCloseClick)
      .Method("OnClaimClick", &S::OnClaimClick)
      .Method("_8nnt", &S::OnClaimClick);
}

}  // namespace game::activities
