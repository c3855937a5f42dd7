// The daily discount (kind 6): a day button per activity day and the selected day's two packs, each with its item,
// old and new price and the stock left on the server, bought with the activity claim at position 0 or 1.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Global.h"
#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/activities/ActivityCells.h"
#include "game/activities/ActivityKeys.h"
#include "game/activities/ActivityPanels.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/Activities.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::activities {

using core::Value;
namespace act = rules::activity;
using engine::ui::Color;

int32_t DailyDiscountDay(int64_t start, int64_t now) {
  // Day 0 stands for no known cycle start. BuildDays then treats packs of day 1 and later as not
  // reached.
  if (start < 1) return 0;
  const int64_t s = now >= start ? now - start : start - now;
  return act::DayNumber(s);
}

namespace {

int32_t CurrentDiscountDay() {
  auto* activity = ActivityRecord();
  // A record that has not arrived gives day 0 as well, the same answer as a missing start.
  if (!activity) return 0;
  return DailyDiscountDay(activity->GetMapInt64(act::discountCycleStart, "0", 0), net::DynNetObject::Now());
}
// The bought word: bit 2d - 1 the first pack of day d, bit 2d the second.
int64_t BoughtWord() {
  auto* activity = ActivityRecord();
  return activity ? activity->GetMapInt64(act::FindKind(6)->progress, "1", 0) : 0;
}
// The stock left per pack, as the activities panel keeps it from the last 3405.
std::vector<int32_t> LeftCounts() {
  auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelHuoDongSystem);
  // Without the activities panel the list is empty, which OneEventDiscountItem::Refresh takes as
  // nothing to judge yet.
  return panel ? items::IntList(panel->GetObject(std::string(discountCountsObject))) : std::vector<int32_t>{};
}
// Today's button in SetData and the chosen one in SetSelected share the `gold2` look. Only the
// sprite name and the label colours change here; the sprite's tint is left to the caller.
void DayLook(engine::ui::UISprite* sprite, engine::ui::UILabel* label, bool gold2) {
  items::SetSprite(sprite, gold2 ? "goldBT2" : "goldBT");
  if (!label) return;
  label->SetColor(gold2 ? Color::White() : Color::FromBytes(225, 177, 128));
  label->SetEffectColor(gold2 ? Color::FromBytes(97, 0, 0) : Color::FromBytes(83, 23, 23));
}

}  // namespace

// ---- a day button ----

class OneDailyDiscountDay : public ui::PanelBase {
  // Positions in two different lists: the button and the dot are in `sprites`, the caption is in
  // `labels`, hence the two zeros.
  static constexpr size_t kButton = 0, kDot = 1, kCaption = 0;

 public:
  // BuildDays calls this by name with the arguments in this order. `reached` is kept because
  // OnPanelClick decides by it later.
  void SetData(int32_t id, bool reached, bool today) {
    id_ = id;
    day_ = RewardInt(id, act::column::maskFlag);
    reached_ = reached;
    auto* sprite = ListItem<engine::ui::UISprite>(sprites, kButton);
    auto* label = ListItem<engine::ui::UILabel>(labels, kCaption);
    if (reached) {
      DayLook(sprite, label, today);
      // DayLook does not touch the tint, so the black of a day not yet reached has to be taken off
      // here when the same button is filled again.
      if (sprite) sprite->SetColor(Color::White());
    } else {
      if (sprite) sprite->SetColor(Color::Black());
      if (label) {
        label->SetColor(Color::White());
        label->SetEffectColor(Color::FromBytes(97, 0, 0));
      }
    }
    if (sprite) sprite->MakePixelPerfect();
    SetLabel(kCaption, items::Msg(std::string(msg::DISCOUNT_DAY_PREFIX) + std::to_string(day_)));
    // Comes after `day_` is set, since the dot's flag name is built from it.
    Refresh();
  }
  void Refresh() {
    if (auto* dot = ListItem<engine::ui::UISprite>(sprites, kDot)) {
      const Value on = items::CallNetwork(
          "GetBool", {Value(std::string(discountDayFlagPrefix) + std::to_string(day_)), Value(false)});
      // An answer that is not a bool counts as off, so the dot stays hidden.
      items::SetActive(dot->gameObject(), on.IsBool() && on.AsBool());
    }
  }
  // RefreshDayButtons calls this only for days already reached; on a later day it would replace
  // the label colours SetData gave it.
  void SetSelected(bool selected) {
    auto* sprite = ListItem<engine::ui::UISprite>(sprites, kButton);
    DayLook(sprite, ListItem<engine::ui::UILabel>(labels, kCaption), selected);
    if (sprite) sprite->MakePixelPerfect();
  }
  void OnPanelClick() {
    if (!reached_) {
      items::ShowTip(items::Fmt(msg::DISCOUNT_DAY_LOCKED, {std::to_string(day_)}));
      return;
    }
    // The choice goes to the activities panel by name rather than to the page, and without that
    // panel the click does nothing.
    if (auto* activities = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelHuoDongSystem)) {
      Value id(id_);
      activities->MemberCall("ForwardDailyDiscountDay", std::span<const Value>(&id, 1));
    }
  }
  int32_t day() const { return day_; }

 private:
  int32_t id_ = 0, day_ = 0;
  bool reached_ = false;
};

// ---- a pack of the day ----

class OneEventDiscountItem : public ui::PanelBase {
  // The first row indexes the labels, the second the game objects.
  static constexpr size_t kName = 0, kOldPrice = 1, kPrice = 2, kLeft = 3;
  static constexpr size_t kCellHolder = 0, kSecondMark = 1, kBuy = 2, kBought = 3;

 public:
  // `position_` chooses the pack's entry in each table list, its place in the stock list and the
  // value sent with the claim. SelectDay passes the arguments by position, so their order must
  // match.
  void ShowItem(bool first, int32_t id, int32_t today) {
    id_ = id;
    today_ = today;
    position_ = first ? 0 : 1;
    day_ = RewardInt(id, act::column::maskFlag);
    // Reads this pack's entry of a column. With {100, 200} the first pack gets 100 and the second
    // 200; a list too short for the position gives 0.
    auto at = [&](std::string_view column) {
      const auto list = RewardList(id, column);
      return static_cast<size_t>(position_) < list.size() ? list[position_] : 0;
    };
    const int32_t item = at(act::column::rewardItemIds), count = at(act::column::rewardItemNums);
    items::SetActive(GameObjectAt(kSecondMark), position_ == 1);
    SetLabel(kName, items::ItemName(item));
    SetLabel(kOldPrice, std::to_string(at(act::column::oldPrices)));
    SetLabel(kPrice, std::to_string(at(act::column::finishValue)));
    if (auto* holder = GameObjectAt(kCellHolder)) {
      auto* cell = holder->GetComponentInChildren<ui::QoScirptBehaviour>(true);
      // A script on the holder itself is not an item cell. A cell found below the holder is filled
      // again, and a new one is made only when the search gives none.
      if (cell && cell->gameObject() == holder) cell = nullptr;
      if (!cell) cell = ui::QoScirptBehaviour::NewInstance(items::panel::PanelItemShow, holder, {0, 0, -5});
      if (cell) {
        Value args[] = {Value(item), Value(count), Value(0)};
        cell->MemberCall("SetData", args);
      }
    }
    // Must stay last: Refresh judges the pack by the `day_`, `today_` and `position_` set above.
    Refresh();
  }
  void Refresh() {
    const std::vector<int32_t> counts = LeftCounts();
    // Without counts the pack keeps its present look. The day test also keeps the index below from
    // going negative: day 0 at position 0 would give -2, a huge value as size_t.
    if (counts.empty() || day_ < 1) return;
    // Two entries per day, first pack then second. Day 3 gives indexes 4 and 5, and adding 1 gives
    // bits 5 and 6 of the bought word.
    const size_t index = static_cast<size_t>(2 * (day_ - 1) + position_);
    auto* buy = GameObjectAt(kBuy);
    auto* bought = GameObjectAt(kBought);
    // A count the list does not have: the pack cannot be judged, so it is greyed like a day to come.
    if (index >= counts.size() || today_ < day_) {
      // A day to come still shows its real stock; only a position beyond the list falls back to 0.
      left_ = index < counts.size() ? counts[index] : 0;
      GreyOut(gameObject(), true, true);
      SetLabel(kLeft, items::Fmt(msg::DISCOUNT_LEFT, {std::to_string(left_)}));
      return;
    }
    left_ = counts[index];
    // Bought: the bought mark; none left on the server: the sold-out mark in its place; else the buy button.
    const bool done = act::Bit(BoughtWord(), static_cast<int32_t>(index) + 1);
    // Bought wins over sold out: a pack the player has bought keeps the bought mark after the
    // server stock falls to 0.
    const bool soldOut = !done && left_ < 1;
    // Exactly one of the two objects is active, since the second condition is the negation of the
    // first.
    items::SetActive(buy, !done && !soldOut);
    items::SetActive(bought, done || soldOut);
    // One object serves both marks, so its sprite is chosen each time the pack is judged.
    if (bought) items::SetSprite(bought->GetComponent<engine::ui::UISprite>(), soldOut ? "sold_out" : "wasGet");
    if (done)
      if (auto* holder = GameObjectAt(kCellHolder)) ClearCellEffects(holder);
    SetLabel(kLeft, items::Fmt(msg::DISCOUNT_LEFT, {std::to_string(left_)}));
  }
  void OnBuyClick() {
    // The second pack needs a VIP value above 4: at 4 the tip appears and nothing is sent, at 5
    // the claim goes on.
    if (position_ == 1 && items::AccountInt(act::accountVip) <= 4) {
      items::ShowTip(items::Msg(msg::DISCOUNT_VIP_TIP));
      return;
    }
    // Uses the stock from the latest Refresh, which is 0 until counts have been read.
    if (left_ < 1) return;
    // Sending changes nothing on this side; the buy button and the stock label follow at a later
    // Refresh.
    items::CallNetwork("SendActivityRewardClaim", {Value(id_), Value(position_)});
  }
  int32_t left() const { return left_; }

 private:
  int32_t id_ = 0, today_ = 0, position_ = 0, day_ = 0, left_ = 0;
};

// ---- the page ----

class PanelDailyDiscount : public ui::PanelBase {
  // `kDays` is a position in `grids`, the other three are positions among the game objects, so
  // `kDays` and `kFirst` may both be 0.
  static constexpr size_t kDays = 0, kFirst = 0, kSecond = 1, kScroll = 2;

 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(imagePack, "bluebg.png", ListItem<engine::ui::UITexture>(texs, 0));
    boot::QoResourceManager::LoadImage(imagePack, "redbg.png", ListItem<engine::ui::UITexture>(texs, 1));
    // May leave the page unbuilt when the activity record is not there yet; SelectDay tries again.
    BuildDays();
  }
  // The day is worked out again on each show, selection and refresh: a page kept open past midnight would go on
  // selling yesterday and lock today.
  void OnPanelShow() { FollowTheDay(); }
  void FollowTheDay() {
    // Before the first build there is nothing to follow. BuildDays stores the new day in `today_`
    // before it selects again, so the nested call from SelectDay finds no difference and the two
    // do not loop.
    if (built_ && CurrentDiscountDay() != today_) BuildDays();
  }

  void BuildDays() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kDays);
    auto* activity = ActivityRecord();
    // Leaving before anything is destroyed keeps the old buttons, `today_` and `built_` when the
    // record is missing.
    if (!grid || !activity) return;
    app::Global::DestroyChildrenImmediate(grid->gameObject());
    days_.clear();
    today_ = CurrentDiscountDay();
    std::vector<int32_t> ids = protocol::ActivityIds(*activity, 6);
    // Buttons are created in ascending id order, whatever order the record lists the ids in.
    std::sort(ids.begin(), ids.end());
    for (int32_t id : ids) {
      const int32_t day = RewardInt(id, act::column::maskFlag);
      auto* button = ui::QoScirptBehaviour::NewInstance(panel::OneDailyDiscountDay, grid->gameObject(), {0, 0, -5});
      if (!button) {
        core::Logger::LogError("PanelDailyDiscount: no day button template");
        break;
      }
      // Same order as SetData: id, reached, today. With `today_` at 3, day 2 gets true and false,
      // day 3 true and true, day 4 false and false.
      Value args[] = {Value(id), Value(today_ >= day), Value(today_ == day)};
      button->MemberCall("SetData", args);
      button->gameObject()->SetName("OneMeiRiZheKouDay" + std::to_string(day));
      days_[id] = {engine::Handle<engine::GameObject>(button->gameObject()), day};
    }
    grid->repositionNow = true;
    if (today_ >= 3) items::ResetScroll(GameObjectAt(kScroll), {-290, -215, 0}, 290, 0, 620, 70);
    // Has to be set before the selection below, because SelectDay calls BuildDays while the page
    // is unbuilt and the two would call each other without end.
    built_ = true;
    if (selected_ != 0) {
      const int32_t keep = selected_;
      // SelectDay ignores an id that is already selected. Clearing it first forces the packs to be
      // shown again with the new `today_` and the new buttons to get their selected look. 0 means
      // no selection.
      selected_ = 0;
      SelectDay(keep);
    }
  }

  void SelectDay(int32_t id) {
    if (!built_) BuildDays();
    // Runs before the comparison, so after a change of day even a click on the selected day brings
    // the page up to date through the rebuild.
    FollowTheDay();
    if (id == selected_) return;
    // Set before RefreshDayButtons, which compares each button's id with it.
    selected_ = id;
    for (size_t view : {kFirst, kSecond})
      if (auto* script = Script(view)) {
        Value args[] = {Value(view == kFirst), Value(id), Value(today_)};
        script->MemberCall("ShowItem", args);
      }
    RefreshDayButtons();
  }
  void RefreshDayButtons() {
    // Days not reached are passed over and keep the black look from SetData. The reached ones all
    // get the call, so the previous choice loses its look as the new one gains it.
    for (const auto& [id, entry] : days_)
      if (entry.day <= today_)
        if (auto* script = ScriptOf(entry.button.Get())) {
          Value on(id == selected_);
          script->MemberCall("SetSelected", std::span<const Value>(&on, 1));
        }
  }
  void Refresh() {
    // The day comes first, so that the packs and dots refreshed below belong to the current day.
    FollowTheDay();
    for (size_t view : {kFirst, kSecond})
      if (auto* script = Script(view)) script->MemberCall("Refresh");
    for (const auto& [id, entry] : days_)
      if (auto* script = ScriptOf(entry.button.Get())) script->MemberCall("Refresh");
  }
  int32_t today() const { return today_; }
  int32_t selected() const { return selected_; }

 private:
  struct DayButton {
    engine::Handle<engine::GameObject> button;
    int32_t day = 0;
  };
  // Accepts null, so a missing view or an empty button handle is skipped by the callers' checks.
  static ui::QoScirptBehaviour* ScriptOf(engine::GameObject* object) {
    return object ? object->GetComponent<ui::QoScirptBehaviour>() : nullptr;
  }
  ui::QoScirptBehaviour* Script(size_t view) const { return ScriptOf(GameObjectAt(view)); }

  std::map<int32_t, DayButton> days_;
  int32_t today_ = 0, selected_ = 0;
  bool built_ = false;
};

// Binds the methods to the names they are called by. MemberCall in this file finds SetData,
// ShowItem, SetSelected and Refresh through these strings, so renaming one means changing both
// places. Where two names are bound to one method, either runs the same code.
void RegisterDiscountPages() {
  using engine::binding::ClassBinding;
  using P = PanelDailyDiscount;
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelDailyDiscount)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("ComputeCurrentDay", &P::BuildDays)
      .Method("_AfsQ", &P::BuildDays)
      .Method("SelectDay", &P::SelectDay)
      .Method("_UavD", &P::SelectDay)
      .Method("RefreshDayButtons", &P::RefreshDayButtons)
      .Method("_pQl7", &P::RefreshDayButtons)
      .Method("Refresh", &P::Refresh)
      .Method("_ZIqI", &P::Refresh);
  using D = OneDailyDiscountDay;
  ClassBinding<D>(ui::RegisterNativePanel<D>(std::string(panel::OneDailyDiscountDay)))
      .Method("SetData", &D::SetData)
      .Method("_rd_v", &D::SetData)
      .Method("Refresh", &D::Refresh)
      .Method("_ZIqI", &D::Refresh)
      .Method("SetSelected", &D::SetSelected)
      .Method("_0H1j", &D::SetSelected)
      .Method("OnPanelClick", &D::OnPanelClick);
  using I = OneEventDiscountItem;
  // GreyOut is a free function taking a game object, so small lambdas adapt it to the item; the
  // unary plus turns them into plain function pointers.
  ClassBinding<I>(ui::RegisterNativePanel<I>(std::string(panel::OneEventDiscountItem)))
      .Method("ShowItem", &I::ShowItem)
      .Method("Refresh", &I::Refresh)
      .Method("_ZIqI", &I::Refresh)
      .Method(
          "GreyOut", +[](I& item) { GreyOut(item.gameObject(), true, true); })
      .Method(
          "_NZn8", +[](I& item) { GreyOut(item.gameObject(), true, true); })
      .Method("OnBuyClick", &I::OnBuyClick)
      .Method("_BpDE", &I::OnBuyClick);
}

}  // namespace game::activities
