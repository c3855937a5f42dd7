// The weekly pages: the VIP weekly packs (kind 5) with a row per VIP level, the weekly welfare (kind 102) with its
// seven day rows and real-money pack, and the luxury pack panel.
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
#include "game/activities/ActivityCells.h"
#include "game/activities/ActivityKeys.h"
#include "game/activities/ActivityPanels.h"
#include "game/items/ChargePanels.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/Activities.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/Purchases.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::activities {

using core::Value;
namespace act = rules::activity;
using engine::ui::Color;

namespace {

int64_t Now() {
  return net::DynNetObject::Now();
}
// The decimal digits of `n` in the sprites under `grid` (inactive ones included), most significant first, each
// named by `suffix` after its digit; the rest hidden. The number of digits.
size_t SpellDigits(engine::GameObject* grid, int32_t n, std::string_view suffix) {
  // Negative numbers are spelled as 0, so there is at least one digit.
  const std::string digits = std::to_string(std::max(0, n));
  if (!grid) return digits.size();
  size_t i = 0;
  for (auto* sprite : grid->GetComponentsInChildren<engine::ui::UISprite>(true)) {
    // The search also returns a sprite on the grid object itself; hiding that one would hide all
    // the digits with it.
    if (sprite->gameObject() == grid) continue;
    // With n = 12, suffix "_small" and three sprites, the first shows "1_small", the second
    // "2_small" and the third is hidden. Showing again matters because an earlier, shorter number
    // may have hidden a sprite.
    if (i < digits.size()) {
      items::SetSprite(sprite, std::string(1, digits[i]) + std::string(suffix), true);
      items::SetActive(sprite->gameObject(), true);
    } else {
      items::SetActive(sprite->gameObject(), false);
    }
    ++i;
  }
  if (auto* g = grid->GetComponent<engine::ui::UIGrid>()) g->repositionNow = true;
  // This counts the digits of the number, even when the grid has fewer sprites to show them.
  return digits.size();
}
ui::QoScirptBehaviour* ScriptOf(engine::GameObject* object) {
  return object ? object->GetComponent<ui::QoScirptBehaviour>() : nullptr;
}

// The weekly welfare table's cells.
int32_t WeekInt(int32_t id, std::string_view column) {
  // A missing row or cell reads as 0; WeekWelfareIdAt reads its column directly because there a
  // missing cell must differ from 0.
  return ui::GlobalStore().GetCsvInt(ST_WeekFuLiReward, std::to_string(id), column).value_or(0);
}
std::vector<int32_t> WeekList(int32_t id, std::string_view column) {
  auto list = ui::GlobalStore().GetCsvIntList(ST_WeekFuLiReward, std::to_string(id), column);
  return list ? list.value() : std::vector<int32_t>{};
}
// Gives 0 while there is no server record.
int64_t ServerOpenTime() {
  auto* server = ServerRecord();
  return server ? server->GetInt64(protocol::reddot::serverOpenTime, 0) : 0;
}

}  // namespace

int32_t WeekWelfareIdAt(int64_t openTime, int64_t now) {
  // Works on whole days since opening, so the id can change only when that day count does.
  const int32_t days = rules::DaysSinceOpen(now - openTime);
  // The table's last id is kept in the "maxid" cell of its first row. The lookup passed along
  // gives the opening day of an id, and no value for an id the table lacks.
  return rules::WeeklyWelfareId(
      days, WeekInt(rules::kFirstWeeklyWelfareId, "maxid"), [](int32_t id) -> std::optional<int32_t> {
        auto day = ui::GlobalStore().GetCsvInt(ST_WeekFuLiReward, std::to_string(id), "openWeekDay");
        if (!day) return std::nullopt;
        return day.value();
      });
}

// ---- a VIP level's weekly pack ----

class PanelHuoDongWeekGift : public ui::PanelBase {
  static constexpr size_t kOldPrice = 0, kPrice = 1, kDigits = 0, kCells = 1, kBuy = 0, kBought = 1;

 public:
  void OnPanelInit() {
    boot::QoResourceManager::LoadImage(imagePack, "oneZhouLiBao.png", ListItem<engine::ui::UITexture>(texs, 0));
  }
  // The row's VIP level comes from the caller; the third argument is accepted for the call's shape
  // and not used.
  void SetData(int32_t id, int32_t vip, int32_t selected) {
    (void)selected;
    id_ = id;
    vip_ = vip;
    Refresh();
  }
  // Rebuilds the whole row: the cells are destroyed and made again on each call, so repeated calls
  // do not pile them up.
  void Refresh() {
    auto* cells = ListItem<engine::ui::UIGrid>(grids, kCells);
    const auto ids = RewardList(id_, act::column::rewardItemIds);
    // finishValue is the price in diamonds here; it is kept in the field because OnBuyClick
    // compares against it.
    price_ = RewardInt(id_, act::column::finishValue);
    if (cells) {
      app::Global::DestroyChildrenImmediate(cells->gameObject());
      // Exactly two items are drawn smaller and the grid is moved 35 to the left, to fit both side
      // by side; any other number keeps scale 0.9 and the centre.
      const bool two = ids.size() == 2;
      AddItemCells(cells->gameObject(), ids, RewardList(id_, act::column::rewardItemNums), two ? 0.7f : 0.9f);
      cells->gameObject()->SetLocalPosition({two ? -35.0f : 0.0f, 70, 0});
    }
    SetLabel(kOldPrice, std::to_string(RewardInt(id_, act::column::oldPrices)));
    SetLabel(kPrice, std::to_string(price_));
    auto* digits = ListItem<engine::ui::UIGrid>(grids, kDigits);
    SpellDigits(digits ? digits->gameObject() : nullptr, vip_, "_small");
    // A player below the row's level gets it greyed out and the buy and bought objects are left as
    // they are; a level equal to the row's is enough.
    if (items::AccountInt(act::accountVip) < vip_) {
      GreyOut(gameObject(), false, false);
    } else {
      auto* activity = ActivityRecord();
      const int64_t bought = activity ? activity->GetMapInt64(act::FindKind(5)->progress, "1", 0) : 0;
      // Levels start at 0 while the flags are read from 1: level 0 uses bit 1 and level 3 uses bit
      // 4.
      const bool done = act::Bit(bought, vip_ + 1);
      items::SetActive(GameObjectAt(kBuy), !done);
      items::SetActive(GameObjectAt(kBought), done);
      if (done && cells) ClearCellEffects(cells->gameObject());
    }
    if (cells) cells->repositionNow = true;
  }
  // The checks go from account to VIP level to diamonds, so a player who lacks both is told about
  // the level. A balance equal to the price passes.
  void OnBuyClick() {
    if (!protocol::StoredAccount()) return;
    if (items::AccountInt(act::accountVip) < vip_) {
      items::ShowTip(items::Msg(msg::WEEK_PACK_VIP_TIP));
      return;
    }
    if (items::Diamonds() < price_) {
      items::ShowTip(items::Msg(msg::WEEK_PACK_DIAMONDS_TIP));
      return;
    }
    items::CallNetwork("SendActivityRewardClaim", {Value(id_), Value(0)});
  }

 private:
  int32_t id_ = 0, vip_ = 0, price_ = 0;
};

// ---- the VIP weekly packs ----

class PanelWeeklyGiftPack : public ui::PanelBase {
  static constexpr size_t kPeriod = 0, kDigits = 0, kRows = 1;

 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(imagePack, "zhoulibao.png", ListItem<engine::ui::UITexture>(texs, 0));
  }
  void OnPanelShow() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kDigits);
    if (!grid) return;
    const size_t count = SpellDigits(grid->gameObject(), items::AccountInt(act::accountVip), "");
    // Shifts the grid half a cell for each digit so that the number stays centred: with a cell
    // width of 20, one digit puts it at x = 219, two at 209 and three at 199.
    grid->gameObject()->SetLocalPosition(
        {grid->cellWidth() * 0.5f * (2.0f - static_cast<float>(count)) + 209.0f, 102, 0});
  }
  // Rows once per unlocked id; another id replaces the rows instead of stacking new ones over them.
  void SetPacks(int32_t unlocked, const Value& list) {
    // The same unlocked id keeps its rows, whose state is then brought up to date through Refresh.
    // The field starts at 0, so an id of 0 builds nothing on a new panel.
    if (unlocked == unlocked_) return;
    unlocked_ = unlocked;
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRows);
    if (!grid) return;
    app::Global::DestroyChildrenImmediate(grid->gameObject());
    rows_.clear();
    const std::vector<int32_t> ids = items::IntList(list);
    // The position in the list is the VIP level handed to the row, so the order of the ids
    // matters: the first belongs to level 0.
    for (size_t i = 0; i < ids.size(); ++i) {
      auto* row = ui::QoScirptBehaviour::NewInstance(panel::PanelHuoDongWeekGift, grid->gameObject(), {0, 0, -5});
      if (!row) {
        core::Logger::LogError("PanelWeeklyGiftPack: no pack row template");
        break;
      }
      char name[48];
      // Padding to three digits keeps the name order equal to the row order, with 009 before 010;
      // the modulo bounds the number to three digits, which fits the buffer.
      std::snprintf(name, sizeof(name), "PanelHuoDongWeekGift%03d", static_cast<int>(i % 1000));
      row->gameObject()->SetName(name);
      Value args[] = {Value(ids[i]), Value(static_cast<int32_t>(i)), Value(unlocked)};
      row->MemberCall("SetData", args);
      rows_[static_cast<int32_t>(i)] = engine::Handle<engine::GameObject>(row->gameObject());
    }
    grid->repositionNow = true;
  }
  // Has the rows reread their own data; the set of rows is changed by SetPacks alone.
  void Refresh() {
    for (const auto& [i, row] : rows_)
      if (auto* script = ScriptOf(row.Get())) script->MemberCallDelayed("Refresh", {}, 0);
  }
  // Writes the period and the time left on each tick, reading both from the record so that a
  // changed period shows without a new OnPanelShow.
  void OnPanelTick() {
    auto* label = ListItem<engine::ui::UILabel>(labels, kPeriod);
    auto* activity = ActivityRecord();
    if (!label || !activity) return;
    const std::string_view period = act::FindKind(5)->period;
    const int64_t start = activity->GetMapInt64(period, "0", 0), end = activity->GetMapInt64(period, "1", 0);
    const int64_t left = end - Now();
    // A missing end reads as 0 and lands here too, so the label is hidden instead of showing an
    // empty period.
    if (left < 1) {
      items::SetActive(label, false);
      return;
    }
    // The time left is capped before the cast, because a larger value would wrap round to a short
    // time.
    label->SetText(FormatActivityPeriod(start, end) + "\n" +
                   app::QoMain::FormatDayTime(static_cast<uint32_t>(std::min<int64_t>(left, UINT32_MAX))));
    // Undoes the hiding above when a later record brings an end that still lies ahead.
    items::SetActive(label, true);
  }

 private:
  int32_t unlocked_ = 0;
  std::map<int32_t, engine::Handle<engine::GameObject>> rows_;
};

// ---- a day of the weekly welfare ----

class OneWeekFuLiDay : public ui::PanelBase {
  static constexpr size_t kDay = 0, kCaption = 1, kCells = 0, kButton = 0, kClaimedMark = 1;

 public:
  // The rules are tried in this order: a week not bought hides everything else, then a claim made,
  // and only then whether the day has come.
  enum State { kNotBought = 0, kAhead = 1, kClaimable = 2, kClaimed = 3 };
  void SetData(int32_t week, int32_t day) {
    // Week and day start at 0, so the first call for a real day counts as a change and fills the
    // grid; the same pair again leaves the cells alone.
    const bool changed = week != week_ || day != day_;
    week_ = week;
    day_ = day;
    SetLabel(kDay, items::Fmt(msg::PLAN_DAY, {std::to_string(day)}));
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kCells); grid && changed) {
      app::Global::DestroyChildrenImmediate(grid->gameObject());
      // Each day has its own pair of columns in the week's row, one for item ids and one for
      // counts.
      AddItemCells(grid->gameObject(), WeekList(week, act::WeekDayItemsColumn(day)),
                   WeekList(week, act::WeekDayNumsColumn(day)), 0.7f);
    }
    Refresh();
  }
  void Refresh() {
    // The entry holds the id of the week the account bought, not a yes or no.
    const int32_t held = AccountEntry(act::weekWelfare, act::kWeekWelfareBought);
    const int32_t claimed = AccountEntry(act::weekWelfare, act::kWeekWelfareClaimed);
    const int32_t days = rules::DaysSinceOpen(Now() - ServerOpenTime());
    // Checked before the claimed bits, so that bits belonging to another week are not read as
    // claims of this one.
    if (held != week_) {
      state_ = kNotBought;
    } else if (act::Bit(claimed, day_)) {
      state_ = kClaimed;
    } else {
      // The day is counted from the week's own opening day, with days since the server opened on
      // the other side of the comparison.
      state_ = act::WelfareDayReached(days, WeekInt(week_, "openWeekDay"), day_) ? kClaimable : kAhead;
    }
    items::SetActive(GameObjectAt(kClaimedMark), state_ == kClaimed);
    items::SetActive(GameObjectAt(kButton), state_ != kClaimed);
    // A day that is ahead or not bought keeps its button in view but disabled; only a claimed day
    // swaps it for the mark.
    items::SetButtonEnabled(GameObjectAt(kButton), state_ == kClaimable);
    SetLabel(kCaption, items::Msg(state_ == kClaimable ? msg::ROW_CLAIM : msg::ROW_NOT_REACHED));
  }
  // Works the state out afresh first, since a day may have begun since the row was last drawn. The
  // claim carries the week and the day, as one table row covers all seven days.
  void OnClaimClick() {
    Refresh();
    if (state_ == kClaimable) items::CallNetwork("SendActivityRewardClaim", {Value(week_), Value(day_)});
  }
  int32_t state() const { return state_; }

 private:
  int32_t week_ = 0, day_ = 0, state_ = kNotBought;
};

// ---- the weekly welfare ----

class PanelWeekFuLi : public ui::PanelBase {
  static constexpr size_t kTitle = 0, kCountdown = 1, kDays = 0, kCountdownBlock = 0, kBuy = 1;

 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(imagePack, "weekfuliTop.png", ListItem<engine::ui::UITexture>(texs, 0));
    SetLabel(kTitle, items::Msg(msg::WEEK_WELFARE_TITLE));
  }
  // The order matters: the week follows from the opening time, the countdown's end from the week,
  // and the day rows are filled with that week.
  void OnPanelShow() {
    openTime_ = ServerOpenTime();
    week_ = WeekWelfareIdAt(openTime_, Now());
    // The countdown runs to the end of the week's seventh day.
    endOffset_ = int64_t{act::WelfareWeekLastDay(WeekInt(week_, "openWeekDay"))} * act::kDaySeconds;
    BuildDayRows();
    Refresh();
  }
  void BuildDayRows() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kDays);
    if (!grid) return;
    for (int32_t day = 1; day <= 7; ++day) {
      auto& row = rows_[day];
      // Rows made on an earlier show are kept and only missing ones are created; the handle is
      // empty both for a new entry and for a destroyed row.
      if (!row.Get()) {
        auto* made = ui::QoScirptBehaviour::NewInstance(panel::OneWeekFuLiDay, grid->gameObject(), {0, 0, -5});
        if (!made) {
          core::Logger::LogError("PanelWeekFuLi: no day row template");
          return;
        }
        made->gameObject()->SetName("OneWeekFuLiDay" + std::to_string(day));
        row = engine::Handle<engine::GameObject>(made->gameObject());
      }
      // Also runs for kept rows, which is how they move on to a new week; SetData leaves their
      // cells alone when the week is the same.
      if (auto* script = ScriptOf(row.Get())) {
        Value args[] = {Value(week_), Value(day)};
        script->MemberCall("SetData", args);
      }
    }
    grid->repositionNow = true;
  }
  // Shows the countdown block again in case a tick had hidden it; if the week is still over, the
  // next tick hides it once more.
  void Refresh() {
    items::SetActive(GameObjectAt(kCountdownBlock), true);
    // A week's pack is bought once: its button goes once the account holds this week.
    items::SetActive(GameObjectAt(kBuy), AccountEntry(act::weekWelfare, act::kWeekWelfareBought) != week_);
    for (const auto& [day, row] : rows_)
      if (auto* script = ScriptOf(row.Get())) script->MemberCall("Refresh");
  }
  void OnPanelTick() {
    // Both parts are fixed by OnPanelShow, so an open panel keeps counting to the same end: a last
    // day of 14 ends 14 day lengths after opening.
    const int64_t left = openTime_ + endOffset_ - Now();
    if (left < 1) {
      items::SetActive(GameObjectAt(kCountdownBlock), false);
      return;
    }
    SetLabel(kCountdown, app::QoMain::FormatDayTime(static_cast<uint32_t>(std::min<int64_t>(left, UINT32_MAX))));
  }
  // True once the bits of days 1 to 7 are all set in the claimed word; which week the account
  // holds is not looked at.
  bool AllDaysClaimed() const {
    const int32_t claimed = AccountEntry(act::weekWelfare, act::kWeekWelfareClaimed);
    for (int32_t day = 1; day <= 7; ++day)
      if (!act::Bit(claimed, day)) return false;
    return true;
  }
  // Repeats the test behind the buy button, so a second call for a week already held does not
  // start another real-money purchase.
  void BuyWeekPack() {
    if (AccountEntry(act::weekWelfare, act::kWeekWelfareBought) == week_) return;
    items::BuyChargePack(act::kWeekPackChargeRow);
  }
  int32_t week() const { return week_; }

 private:
  int32_t week_ = 0;
  int64_t openTime_ = 0, endOffset_ = 0;
  std::map<int32_t, engine::Handle<engine::GameObject>> rows_;
};

// ---- the luxury pack ----

class PanelLuxuryGiftPack : public ui::PanelBase {
  static constexpr size_t kDesc = 0, kCountdown = 1, kBuy = 0, kCells = 0;

 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(imagePack, "haoHuaLiBaoBg.png", ListItem<engine::ui::UITexture>(texs, 0));
    boot::QoResourceManager::LoadImage(imagePack, "haoHuaLiBaoTop20210317.png",
                                       ListItem<engine::ui::UITexture>(texs, 1));
    boot::QoResourceManager::LoadImage(imagePack, "haoHuaLiBaoTop2.png", ListItem<engine::ui::UITexture>(texs, 2));
  }
  // The cells are made anew on each show: a kept panel would otherwise add them once more every time.
  void OnPanelShow() {
    auto* activity = ActivityRecord();
    // An id of 0 means there is no pack entry: cells and text stay as they are, while the button
    // and countdown are still refreshed.
    const int32_t id = activity ? activity->GetInt(act::luxuryReward, 0) : 0;
    if (id > 0)
      if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kCells)) {
        app::Global::DestroyChildrenImmediate(grid->gameObject());
        AddRewardCells(grid->gameObject(), id, 0.8f);
        SetLabel(kDesc, RewardText(id, act::column::desc));
      }
    Refresh();
  }
  void Refresh() {
    auto* activity = ActivityRecord();
    const int32_t bought = activity ? activity->GetMapInt(act::luxuryBought, "1", 0) : 0;
    end_ = activity ? activity->GetMapInt64(act::luxuryPeriod, "1", 0) : 0;
    // Starts the countdown again, since the tick stops itself once it has run out and a new end
    // time would otherwise not be shown.
    counting_ = true;
    // One purchase is the limit: any count of 1 or more turns the button black and makes
    // OnBuyClick show the tip.
    buyable_ = bought < 1;
    if (auto* button = ListItem<engine::ui::UISprite>(sprites, kBuy))
      button->SetColor(buyable_ ? Color::White() : Color::Black());
  }
  void OnPanelTick() {
    if (!counting_) return;
    // The result decides whether the next tick still has work; after a false the label is left
    // alone until Refresh.
    counting_ = ShowCountdown(ListItem<engine::ui::UILabel>(labels, kCountdown), end_);
  }
  // Goes by the flag of the last Refresh, which OnPanelShow runs. The button stays clickable after
  // the purchase so that the tip can explain why nothing is sold.
  void OnBuyClick() {
    if (!buyable_) {
      items::ShowTip(items::Msg(msg::LUXURY_BOUGHT_TIP));
      return;
    }
    items::BuyChargePack(act::kLuxuryChargeRow);
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelLuxuryGiftPack, false); }
  bool buyable() const { return buyable_; }

 private:
  bool buyable_ = false, counting_ = false;
  int64_t end_ = 0;
};

// Binds the page classes to their template names. Methods listed under two names share one
// function, so both names have to keep the same arguments.
void RegisterWeekPages() {
  using engine::binding::ClassBinding;
  using G = PanelHuoDongWeekGift;
  // GreyOut is a free function that takes the object and two flags, so a small lambda supplies
  // them and the script call needs no arguments.
  ClassBinding<G>(ui::RegisterNativePanel<G>(std::string(panel::PanelHuoDongWeekGift)))
      .Method("OnPanelInit", &G::OnPanelInit)
      .Method("SetData", &G::SetData)
      .Method("_rd_v", &G::SetData)
      .Method("Refresh", &G::Refresh)
      .Method("_ZIqI", &G::Refresh)
      .Method(
          "GreyOut", +[](G& g) { GreyOut(g.gameObject(), false, false); })
      .Method(
          "_NZn8", +[](G& g) { GreyOut(g.gameObject(), false, false); })
      .Method("OnBuyClick", &G::OnBuyClick)
      .Method("_s3CF", &G::OnBuyClick);
  using W = PanelWeeklyGiftPack;
  // The period formatter is offered on this panel although it uses none of its state; through this
  // binding the times come in as 32-bit seconds.
  ClassBinding<W>(ui::RegisterNativePanel<W>(std::string(panel::PanelWeeklyGiftPack)))
      .Method("OnPanelInit", &W::OnPanelInit)
      .Method("OnPanelShow", &W::OnPanelShow)
      .Method("SetPacks", &W::SetPacks)
      .Method("_RX8i", &W::SetPacks)
      .Method("Refresh", &W::Refresh)
      .Method("_ZIqI", &W::Refresh)
      .Method("OnPanelTick", &W::OnPanelTick)
      .Method(
          "FormatPeriod", +[](W&, int32_t start, int32_t end) { return FormatActivityPeriod(start, end); })
      .Method(
          "_N9KE", +[](W&, int32_t start, int32_t end) { return FormatActivityPeriod(start, end); });
  using D = OneWeekFuLiDay;
  ClassBinding<D>(ui::RegisterNativePanel<D>(std::string(panel::OneWeekFuLiDay)))
      .Method("SetData", &D::SetData)
      .Method("_7ZXk", &D::SetData)
      .Method("Refresh", &D::Refresh)
      .Method("_ZJdk", &D::Refresh)
      .Method("OnClaimClick", &D::OnClaimClick);
  using F = PanelWeekFuLi;
  // The week id offered to callers is worked out at the time of the call rather than taken from
  // week_, so it holds even before the panel has been shown.
  ClassBinding<F>(ui::RegisterNativePanel<F>(std::string(panel::PanelWeekFuLi)))
      .Method("OnPanelInit", &F::OnPanelInit)
      .Method("OnPanelShow", &F::OnPanelShow)
      .Method("BuildDayRows", &F::BuildDayRows)
      .Method("_5x9h", &F::BuildDayRows)
      .Method("Refresh", &F::Refresh)
      .Method("_ZIqI", &F::Refresh)
      .Method("OnPanelTick", &F::OnPanelTick)
      .Method("AllDaysClaimed", &F::AllDaysClaimed)
      .Method("_xIA3", &F::AllDaysClaimed)
      .Method(
          "GetWeekWelfareId", +[](F&) { return WeekWelfareIdAt(ServerOpenTime(), Now()); })
      .Method(
          "_F5Qu", +[](F&) { return WeekWelfareIdAt(ServerOpenTime(), Now()); })
      .Method("BuyWeekPack", &F::BuyWeekPack)
      .Method("_iq6N", &F::BuyWeekPack);
  using L = PanelLuxuryGiftPack;
  // The countdown depends on OnPanelTick being bound here, and its start on OnPanelShow or Refresh
  // having run first.
  ClassBinding<L>(ui::RegisterNativePanel<L>(std::string(panel::PanelLuxuryGiftPack)))
      .Method("OnPanelInit", &L::OnPanelInit)
      .Method("OnPanelShow", &L::OnPanelShow)
      .Method("Refresh", &L::Refresh)
      .Method("_ZIqI", &L::Refresh)
      .Method("OnPanelTick", &L::OnPanelTick)
      .Method("OnBuyClick", &L::OnBuyClick)
      .Method("_BpDE", &L::OnBuyClick)
      .Method("Close", &L::Close)
      .Method("_UDEP", &L::Close);
}

}  // namespace game::activities
