// The server-opening event's own pages: the diamond rebate (tiers claimed one after another, the amount drawn by the
// stack rolled on five digit rollers, the rebate's broadcasts), the daily gift pack and the level-recharge gifts
// bought through the host, and the board game's entry.
#include <algorithm>
#include <cstdio>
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
#include "game/activities/ServerOpenPanels.h"
#include "game/items/ChargePanels.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotsCommon.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/EventRules.h"
#include "net/DynNetObject.h"
#include "ui/ClientTweens.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::activities {

using core::Value;
using engine::ui::Color;
namespace ev = rules::event;

// A row or cell that cannot be read comes back as 0, so callers cannot tell a missing value from a
// real zero; the tests for "below 1" further down rely on that.
int32_t OpeningCell(int32_t id, std::string_view column) {
  return ui::GlobalStore().GetCsvInt(ev::ST_KaiFuReward, std::to_string(id), column).value_or(0);
}
// The list form of OpeningCell: a missing cell gives an empty list, which callers test before they
// take an element from it.
std::vector<int32_t> OpeningCellList(int32_t id, std::string_view column) {
  auto v = ui::GlobalStore().GetCsvIntList(ev::ST_KaiFuReward, std::to_string(id), column);
  return v ? v.value() : std::vector<int32_t>{};
}

// `used` is on the same scale as the tiers' mask column: the tier to show is the one whose mask is
// used + 1. With masks 1, 2 and 3, used 0 gives the tier of mask 1, used 1 that of mask 2, and
// used 2 or 3 both give the tier of mask 3, so the last tier stays on show after it is claimed. No
// tiers at all gives 0.
int32_t RebateTierOnShow(const std::vector<int32_t>& tiers, int32_t used) {
  // A single tier 1 is the highest tier too: its row is remembered.
  int32_t highest = 0, highestId = 0;
  // The list need not be in mask order, since every tier is looked at. The strict comparison keeps
  // the first of two tiers with the same mask and passes over a mask of 0.
  for (int32_t id : tiers)
    if (const int32_t mask = OpeningCell(id, ev::column::mask); mask > highest) {
      highest = mask;
      highestId = id;
    }
  if (used + 1 >= std::max(highest, 1)) return highestId;
  for (int32_t id : tiers)
    if (OpeningCell(id, ev::column::mask) == used + 1) return id;
  // Reached when the masks have a gap, for example 1, 2 and 4 with used 2: nothing has mask 3, and
  // the caller gets id 0.
  return 0;
}

// Collects what the reward items can hold, as (item, count) pairs in the order found. Each item
// adds its own getItemIds with a count of 1, then the item lists of every ST_Getitemrank row that
// belongs to its pool.
std::vector<std::pair<int32_t, int32_t>> GiftPackContents(const std::vector<int32_t>& rewardItems) {
  std::vector<std::pair<int32_t, int32_t>> contents;
  // The first entry for an item wins and later counts are dropped, not summed: an item already
  // taken from getItemIds with count 1 stays at 1 even if a pool row lists it with 5. Ids below 1
  // are ignored.
  auto add = [&](int32_t item, int32_t count) {
    if (item < 1) return;
    for (const auto& [id, n] : contents)
      if (id == item) return;
    contents.emplace_back(item, count);
  };
  auto& g = ui::GlobalStore();
  // Row 1 of the table carries the bounds of the row ids to scan, so both are read once, ahead of
  // the loop over the items.
  const int32_t first = g.GetCsvInt(ev::ST_Getitemrank, "1", "minID").value_or(0);
  const int32_t last = g.GetCsvInt(ev::ST_Getitemrank, "1", "maxID").value_or(0);
  for (int32_t item : rewardItems) {
    for (int32_t inside : items::ItemIntList(item, "getItemIds")) add(inside, 1);
    const int32_t pool = items::ItemInt(item, "Getitemrank_ID");
    if (pool < 1) continue;
    // The pool's rows are found by walking the whole id range, as they are not looked up by pool.
    // The second condition stops the walk after 10000 rows for an item, however large maxID is.
    for (int32_t r = first; r <= last && r - first < 10000; ++r) {
      const std::string row = std::to_string(r);
      if (g.GetCsvInt(ev::ST_Getitemrank, row, "Getitemrank_ID").value_or(0) != pool) continue;
      // Each row has two item lists, each with its own minimum count; that one count is given to
      // every id of its list.
      for (const auto& [list, count] :
           {std::pair{"Itemlist1", "Item_Num_Min1"}, std::pair{"Itemlist2", "Item_Num_Min2"}}) {
        const int32_t n = g.GetCsvInt(ev::ST_Getitemrank, row, count).value_or(0);
        auto ids = g.GetCsvIntList(ev::ST_Getitemrank, row, list);
        if (ids)
          for (int32_t id : ids.value()) add(id, n);
      }
    }
  }
  return contents;
}

namespace {

inline constexpr std::string_view PanelOpeningDiamondRebate = "PanelOpeningDiamondRebate";
inline constexpr std::string_view PanelDailyGiftPack = "PanelDailyGiftPack";
inline constexpr std::string_view PanelOpeningLevelGifts = "PanelOpeningLevelGifts";
inline constexpr std::string_view PanelLuckyDog = "PanelLuckyDog";
inline constexpr std::string_view OneRebateMessage = "OneRebateMessage";
inline constexpr std::string_view OneRebateMessageKey = "_lwoi";
inline constexpr std::string_view PanelInvestPlan = "PanelInvestPlan";
inline constexpr std::string_view kImageGroup = "Kaifu";
// Message keys: the tier's VIP requirement ({0}), the rebate's ended text and its day, hour and minute units; the
// daily gift's two texts ({0} its "finish"); the level group's text ({0} the level).
inline constexpr std::string_view kMsgVipNeeded = "_ReOl", kMsgRebateEnded = "__wHz", kMsgDays = "_1c1j",
                                  kMsgHours = "__J0r", kMsgMinutes = "_HNfb", kMsgGiftText1 = "_PwKO",
                                  kMsgGiftText0 = "_aX_4", kMsgLevelText = "_vdVa";
// Must agree with the roller objects 0 to 4 of the widget and with the five nines that
// ShowRebateResult starts from.
inline constexpr int32_t kRollers = 5;
inline constexpr float kRollSeconds = 1.2f;
// Broadcast rows are numbered downwards from here, so the first one is 109999.
inline constexpr int32_t kFirstMessageRow = 110000;
inline constexpr size_t kMessageLog = 21;

net::DynNetObject* OpeningRecord() {
  return ActivityRecord();
}
// Progress entries are keyed by the number written as decimal text. Without a record the result is
// 0, the same as for an entry that is not there.
int32_t ProgressEntry(int32_t n) {
  auto* activity = OpeningRecord();
  return activity ? activity->GetMapInt(std::string(ev::progress), std::to_string(n), 0) : 0;
}
// The field that holds a type's ids comes from FindOpeningType. No record, an unknown type or a
// value that is not a list all give an empty list, so callers have one case to handle.
std::vector<int32_t> TypeIds(int32_t type) {
  auto* activity = OpeningRecord();
  const ev::OpeningType* fields = ev::FindOpeningType(type);
  if (!activity || !fields) return {};
  const Value list = activity->GetObject(fields->list, Value());
  return list.IsList() ? items::IntList(list) : std::vector<int32_t>{};
}
// Pads to at least two digits and never cuts: 7 becomes "07" and 120 stays "120". The buffer has
// room for any 64-bit value with its sign.
std::string TwoDigits(int64_t n) {
  char text[24];
  std::snprintf(text, sizeof(text), "%02lld", static_cast<long long>(n));
  return text;
}
void Reposition(engine::GameObject* object) {
  if (auto* grid = object ? object->GetComponent<engine::ui::UIGrid>() : nullptr) grid->repositionNow = true;
}
void Tint(engine::ui::UISprite* sprite, bool white) {
  if (sprite) sprite->SetColor(white ? Color::White() : Color::Black());
}

}  // namespace

// ---- the diamond rebate ----

// Widgets: texture 0 the picture; labels 0 the time left, 1 the tier's value, 2 the diamonds, 3 the tier's rebate,
// 4 the all-used text, 5 the VIP requirement; objects 0 to 4 the rollers (units first), 6 to 8 the claim controls;
// grid 0 the broadcasts.
class PanelOpeningDiamondRebatePage : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(kImageGroup, "kaifuzhuanshifan.png", ListItem<engine::ui::UITexture>(texs, 0));
    // Ticks once by hand so that the time and diamond labels are filled before the first regular
    // tick.
    OnPanelTick();
  }
  // Rebuilds the page on each show: the old broadcasts are removed before the log is read again,
  // otherwise they would appear twice. tiers_ and highest_ are set before Refresh because ShowTier
  // works from both.
  void OnPanelShow() {
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, 0)) engine::DestroyChildren(grid->gameObject());
    tiers_ = TypeIds(4);
    // Starting at 1 rather than 0 keeps an empty tier list from counting as all used when nothing
    // has been claimed.
    highest_ = 1;
    for (int32_t id : tiers_) highest_ = std::max(highest_, OpeningCell(id, ev::column::mask));
    const Value log = items::CallNetwork("GetServerOpenLog");
    if (log.IsList()) {
      const auto& texts = log.AsList();
      // Only the newest 21 texts are kept, taking the end of the list as the newest: with 30 texts
      // the first 9 are skipped. The size test comes first because the subtraction is unsigned and
      // would wrap for a shorter log.
      const size_t skip = texts.size() > kMessageLog ? texts.size() - kMessageLog : 0;
      for (size_t i = skip; i < texts.size(); ++i)
        if (texts[i].IsString()) AddMessage(texts[i].AsString());
    }
    Refresh();
  }
  void OnPanelTick() {
    auto* activity = OpeningRecord();
    const ev::OpeningType* fields = ev::FindOpeningType(4);
    // The time left is in seconds. 93784 shows as 01 days, 02 hours and 03 minutes; the seconds
    // are dropped, so the last minute reads 00 throughout, and the ended text appears below 1.
    const int32_t left = activity && fields ? activity->GetMapTimeLeft(fields->time, "1", 0) : 0;
    if (left < 1) {
      SetLabel(0, items::Msg(kMsgRebateEnded));
    } else {
      SetLabel(0, "[FFAA00]" + TwoDigits(left / 86400) + "[-]" + items::Msg(kMsgDays) + "[FFAA00]" +
                      TwoDigits(left / 3600 % 24) + "[-]" + items::Msg(kMsgHours) + "[FFAA00]" +
                      TwoDigits(left / 60 % 60) + "[-]" + items::Msg(kMsgMinutes));
    }
    // Read again on each tick, so a change in diamonds made elsewhere shows up here without a
    // Refresh.
    SetLabel(2, std::to_string(items::Diamonds()));
  }
  void Refresh() {
    if (tiers_.empty()) tiers_ = TypeIds(4);
    ShowTier(ProgressEntry(ev::kRebateTiersUsed));
  }
  // The level is compared with vipNeeded_, which ShowTier set for the tier now on show. The
  // request names no tier, so nothing but the VIP level is checked here before it is sent.
  void Claim() {
    if (items::AccountInt(rules::account::vip) >= vipNeeded_) {
      items::CallNetwork("SendDiamondRebateClaim");
      return;
    }
    items::ShowTip(items::Fmt(kMsgVipNeeded, {std::to_string(vipNeeded_)}));
  }
  // Shows a claim's outcome. `flag` takes the place of the used-tier number that Refresh reads
  // from the record, so the page moves to the next tier from the result itself.
  void ShowRebateResult(int32_t added, int32_t spent, int32_t flag) {
    (void)spent;
    // Starting from 99999 puts every roller on 9, so each rolls from the same digit down to its
    // own.
    Roll(99999, added);
    ShowTier(flag);
    if (auto* b = dsb()) {
      Value ids = Value::MakeList(), counts = Value::MakeList();
      ids.AsList().push_back(Value(2));
      counts.AsList().push_back(Value(added));
      // The popup opens 0.4 seconds later, while the rollers, which take 1.2 seconds, are still
      // turning. The call goes by name, so ShowRewards has to stay among the bound methods.
      b->MemberCallDelayed("ShowRewards", {ids, counts}, 0.4f);
    }
  }
  // `ids` and `counts` are parallel lists: the count at a position belongs to the id at the same
  // position.
  void ShowRewards(const Value& ids, const Value& counts) {
    if (auto* popup = ui::QoScirptBehaviour::ShowHotUpdatePanel(items::panel::PanelGetRewardsShow, ui::PopLayer(),
                                                                engine::Vector3{0, 0, -100})) {
      std::vector<Value> args{ids, counts};
      popup->MemberCall("SetData", args);
    }
  }
  // The row is made 0.3 seconds later through a call by name, which needs AddMessageRow in the
  // bindings. Without a script behaviour the text is dropped.
  void AddMessage(const std::string& text) {
    if (auto* b = dsb()) b->MemberCallDelayed("AddMessageRow", {Value(text)}, 0.3f);
  }
  void AddMessageRow(const std::string& text) {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    if (!grid) return;
    // Counts down so that a newer row gets a smaller number and comes first in an order by name.
    // OnPanelShow does not reset it, so names are not reused when the page is shown again.
    --counter_;
    auto* row = ui::QoScirptBehaviour::NewInstance(OneRebateMessage, grid->gameObject(), engine::Vector3{0, 50, -5});
    if (!row) {
      core::Logger::LogError("PanelOpeningDiamondRebate: no broadcast row template");
      return;
    }
    Value arg(text);
    row->MemberCall("SetData", std::span<const Value>(&arg, 1));
    char name[48];
    // The zero padding to ten digits makes the order of the names as text match the order of the
    // numbers: 0000109998 sorts before 0000109999.
    std::snprintf(name, sizeof(name), "OneZuanShiGongFanMsg%010d", counter_);
    row->gameObject()->SetName(name);
    grid->repositionNow = true;
  }

  int32_t vipNeeded() const { return vipNeeded_; }

 private:
  // Draws the tier for `used` and stores the VIP level that Claim tests. With a highest mask of 3,
  // used 2 shows the third tier with its claim controls, while used 3 shows the same tier with the
  // controls hidden and the all-used text on.
  void ShowTier(int32_t used) {
    const int32_t id = RebateTierOnShow(tiers_, used);
    vipNeeded_ = OpeningCell(id, ev::column::vip);
    auto* vipLabel = ListItem<engine::ui::UILabel>(labels, 5);
    if (used < highest_) SetLabel(5, items::Fmt(kMsgVipNeeded, {std::to_string(vipNeeded_)}));
    items::SetActive(vipLabel, used < highest_);
    SetLabel(2, std::to_string(items::Diamonds()));
    SetLabel(1, std::to_string(OpeningCell(id, ev::column::finish)));
    const std::vector<int32_t> nums = OpeningCellList(id, ev::column::rewardNums);
    // The rebate shown is the last entry of the tier's reward counts. With no counts the label
    // keeps its earlier text, as back() on an empty list is undefined.
    if (!nums.empty()) SetLabel(3, std::to_string(nums.back()));
    const bool allUsed = used >= highest_;
    for (size_t i : {size_t{6}, size_t{7}, size_t{8}}) items::SetActive(GameObjectAt(i), !allUsed);
    items::SetActive(ListItem<engine::ui::UILabel>(labels, 4), allUsed);
  }
  // Each roller from its digit of `from` to its digit of `to`; the last one takes all that is left above it.
  void Roll(int32_t from, int32_t to) {
    int32_t divisor = 1;
    for (int32_t i = 0; i < kRollers; ++i, divisor *= 10) {
      // Roller 0 takes the units: 1234 gives 4, 3, 2, 1 and 0. The last roller is not reduced to
      // one digit, so 123456 gives 6, 5, 4, 3 and then 12, and no part of the amount is lost.
      auto digit = [&](int32_t n) { return i == kRollers - 1 ? n / divisor : n / divisor % 10; };
      if (auto* tween = ui::TweenNumberClient::Begin(GameObjectAt(static_cast<size_t>(i)), kRollSeconds, digit(to))) {
        tween->prefix.clear();
        // Set after Begin, which is given only the end value, so that the roll starts from the
        // digit of `from`.
        tween->from = digit(from);
        tween->PlayForward();
      }
    }
  }

  std::vector<int32_t> tiers_;
  int32_t highest_ = 1, vipNeeded_ = 0, counter_ = kFirstMessageRow;
};

// A broadcast of the rebate: its text as written, markup and all.
class OneRebateMessageRow : public ui::PanelBase {
 public:
  void SetData(const std::string& text) {
    if (auto* label = ListItem<engine::ui::UILabel>(labels, 0)) label->SetLiteralText(text);
  }
};

// ---- the daily gift pack ----

// Widgets: texture 0 the picture; labels 0 and 1 the two texts; grids 0 the reward cells, 1 the contents; sprite 0
// the buy button.
class PanelDailyGiftPackPage : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(kImageGroup, "DailyGiftBG.png", ListItem<engine::ui::UITexture>(texs, 0));
  }
  // Filled anew for each id: a second call shows that pack alone.
  void SetData(int32_t id) {
    id_ = id;
    // The mask column serves here as the pack's slot number, from which Refresh forms its counter
    // key; it has to be set before the Refresh at the end.
    slot_ = OpeningCell(id, ev::column::mask);
    const std::string finish = std::to_string(OpeningCell(id, ev::column::finish));
    SetLabel(1, items::Fmt(kMsgGiftText1, {finish}));
    SetLabel(0, items::Fmt(kMsgGiftText0, {finish}));
    const std::vector<int32_t> ids = OpeningCellList(id, ev::column::rewardItemIds);
    const std::vector<int32_t> nums = OpeningCellList(id, ev::column::rewardNums);
    engine::GameObject* rewards = GridObject(0);
    engine::GameObject* contents = GridObject(1);
    for (auto* grid : {rewards, contents})
      if (grid) app::Global::DestroyChildrenImmediate(grid);
    AddItemCells(rewards, ids, nums, 0.8f);
    std::vector<int32_t> inside, counts;
    // Splits the pairs into two parallel lists, the form AddItemCells takes; both are filled in
    // the same step so their positions stay matched.
    for (const auto& [item, count] : GiftPackContents(ids)) {
      inside.push_back(item);
      counts.push_back(count);
    }
    AddItemCells(contents, inside, counts, 0.7f);
    Refresh();
  }
  // A pack can be bought while its daily counter is below 1. The counter's key is the slot plus
  // 68, so slot 3 reads entry "71". Without a stored account the pack counts as buyable.
  void Refresh() {
    auto* account = protocol::StoredAccount();
    buyable_ = !account ||
               account->GetMapInt(std::string(protocol::reddot::rec::dailyCounters), std::to_string(slot_ + 68), 0) < 1;
    Tint(ListItem<engine::ui::UISprite>(sprites, 0), buyable_);
  }
  void Buy() {
    // buyable_ is the state at the last Refresh, not a fresh read. Both it and id_ start out so
    // that a press before SetData does nothing.
    if (!buyable_ || id_ < 1) return;
    items::BuyChargePack(OpeningCell(id_, ev::column::prodectId));
  }
  int32_t id() const { return id_; }
  bool buyable() const { return buyable_; }

 private:
  engine::GameObject* GridObject(size_t index) const {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, index);
    return grid ? grid->gameObject() : nullptr;
  }
  int32_t id_ = 0, slot_ = 0;
  bool buyable_ = false;
};

// ---- the level-recharge gifts ----

// Widgets: texture 0 the picture; labels 0 the countdown, 1 the level text; grid 0 the gift rows.
class PanelOpeningLevelGiftsPage : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(kImageGroup, "LevelChongZhiBG.jpg", ListItem<engine::ui::UITexture>(texs, 0));
  }
  // Shows the gifts of one level and can be called again with another list: row i always shows
  // ids[i], existing rows are reused, and surplus ones are hidden. An empty list returns at once
  // and leaves the page as it was.
  void SetData(int32_t level, const Value& list) {
    const std::vector<int32_t> ids = items::IntList(list);
    if (ids.empty()) return;
    SetLabel(1, items::Fmt(kMsgLevelText, {std::to_string(level)}));
    // The group is taken from the first gift's product alone, and its end time is then used for
    // the whole page, so the list is expected to hold gifts of one group.
    const auto gift = ev::LevelGiftOf(OpeningCell(ids.front(), ev::column::prodectId));
    // The entry is a signed 32-bit number but holds a time in seconds; the cast brings back values
    // above 2147483647, for example -294967296 becomes 4000000000. An unknown product gives 0,
    // which leaves the countdown empty.
    end_ = gift ? static_cast<uint32_t>(ProgressEntry(gift->group + ev::kLevelGroupEnd)) : 0;
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    for (size_t i = 0; i < ids.size() && grid; ++i) {
      // A row is made when there is no slot for this index yet, or when the object in the slot is
      // gone.
      if (i >= rows_.size() || !rows_[i].Get()) {
        auto* row = ui::QoScirptBehaviour::NewInstance(PanelInvestPlan, grid->gameObject(), engine::Vector3{0, 0, -5});
        if (!row) {
          core::Logger::LogError("PanelOpeningLevelGifts: no gift row template");
          break;
        }
        // A lost row is replaced in its own slot, not appended, because the index ties each row to
        // its gift.
        if (i < rows_.size())
          rows_[i] = engine::Handle<engine::GameObject>(row->gameObject());
        else
          rows_.emplace_back(row->gameObject());
        grid->repositionNow = true;
      }
      auto* object = rows_[i].Get();
      // A reused row may have been hidden by an earlier, shorter list.
      object->SetActive(true);
      if (auto* script = object->GetComponent<ui::QoScirptBehaviour>()) {
        Value arg(ids[i]);
        script->MemberCall("SetOpeningGiftData", std::span<const Value>(&arg, 1));
      }
    }
    // Rows beyond the list are hidden and kept: going from 5 gifts to 3 hides rows 3 and 4, ready
    // for a longer list later.
    for (size_t i = ids.size(); i < rows_.size(); ++i) items::SetActive(rows_[i].Get(), false);
    Reposition(grid ? grid->gameObject() : nullptr);
    counting_ = true;
    // Fills the countdown at once; counting_ has to be set first, as the tick returns early
    // without it.
    OnPanelTick();
  }
  // Asks the rows to redraw their state only. The gifts, the level text and the end time stay as
  // SetData left them, and slots whose object is gone are passed over.
  void Refresh() {
    for (const auto& row : rows_)
      if (auto* object = row.Get())
        if (auto* script = object->GetComponent<ui::QoScirptBehaviour>()) script->MemberCall("RefreshOpeningGiftState");
  }
  void OnPanelTick() {
    if (!counting_) return;
    // The subtraction is signed 64-bit, so a passed end gives a negative number. The test below 1
    // has to come before the cast to unsigned, which would turn it into a huge time left.
    const int64_t left = end_ - net::DynNetObject::Now();
    SetLabel(0, left < 1 ? std::string() : app::QoMain::FormatDayTime(static_cast<uint32_t>(left)));
  }
  int32_t rows() const { return static_cast<int32_t>(rows_.size()); }

 private:
  // Handles, not bare pointers, because rows may be destroyed while the page keeps its list; each
  // use checks Get() for null.
  std::vector<engine::Handle<engine::GameObject>> rows_;
  int64_t end_ = 0;
  bool counting_ = false;
};

// ---- the board game's entry ----

// Widgets: texture 0 the picture, label 0 the countdown, object 0 the enter button.
class PanelLuckyDogPage : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage(kImageGroup, "LuckyDogBG20210317.png", ListItem<engine::ui::UITexture>(texs, 0));
    // With no entries of type 8 the page stops here: the enter button is not switched on and
    // counting_ stays false, so the ticks leave the label alone.
    if (TypeIds(8).empty()) return;
    items::SetActive(GameObjectAt(0), true);
    auto* activity = OpeningRecord();
    const ev::OpeningType* fields = ev::FindOpeningType(8);
    // The same unsigned reading of a 32-bit time as for the level gifts; with no record the end is
    // 0 and the label shows nothing.
    end_ = activity && fields ? static_cast<uint32_t>(activity->GetMapInt(fields->time, "1", 0)) : 0;
    counting_ = true;
  }
  void OnPanelTick() {
    if (!counting_) return;
    const int64_t left = end_ - net::DynNetObject::Now();
    SetLabel(0,
             left < 1 ? std::string() : "[fad04a]" + app::QoMain::FormatDayTime(static_cast<uint32_t>(left)) + "[-]");
  }
  void Enter() { items::CallNetwork("SendLuckyDogRequest"); }

 private:
  int64_t end_ = 0;
  bool counting_ = false;
};

// Makes the pages and their methods reachable by name. Several methods are bound under two names
// that lead to the same function, so a change to one binding has to be made to its twin as well.
void RegisterOpeningPages() {
  using engine::binding::ClassBinding;
  using R = PanelOpeningDiamondRebatePage;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(PanelOpeningDiamondRebate)))
      .Method("OnPanelInit", &R::OnPanelInit)
      .Method("OnPanelShow", &R::OnPanelShow)
      .Method("OnPanelTick", &R::OnPanelTick)
      .Method("Refresh", &R::Refresh)
      .Method("_ZIqI", &R::Refresh)
      .Method("Claim", &R::Claim)
      .Method("_0wZl", &R::Claim)
      .Method("ShowRebateResult", &R::ShowRebateResult)
      .Method("_Z5Lv", &R::ShowRebateResult)
      .Method("ShowRewards", &R::ShowRewards)
      .Method("_IWER", &R::ShowRewards)
      .Method("AddMessage", &R::AddMessage)
      .Method("_qnpe", &R::AddMessage)
      .Method("AddMessageRow", &R::AddMessageRow)
      .Method("_w5eo", &R::AddMessageRow)
      .Property("vipNeeded", &R::vipNeeded);
  using M = OneRebateMessageRow;
  // AddMessageRow passes its text to a new row by calling "SetData", so this name must stay bound.
  ClassBinding<M>(ui::RegisterNativePanel<M>(std::string(OneRebateMessage)))
      .Method("SetData", &M::SetData)
      .Method("_rd_v", &M::SetData);
  // Lets the row template be found under its key as well as under its plain name.
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(OneRebateMessageKey), std::string(OneRebateMessage));
  using D = PanelDailyGiftPackPage;
  ClassBinding<D>(ui::RegisterNativePanel<D>(std::string(PanelDailyGiftPack)))
      .Method("OnPanelInit", &D::OnPanelInit)
      .Method("SetData", &D::SetData)
      .Method("_rd_v", &D::SetData)
      .Method("Refresh", &D::Refresh)
      .Method("_ZIqI", &D::Refresh)
      .Method("Buy", &D::Buy)
      .Method("_BpDE", &D::Buy)
      .Property("id", &D::id)
      .Property("buyable", &D::buyable);
  using L = PanelOpeningLevelGiftsPage;
  ClassBinding<L>(ui::RegisterNativePanel<L>(std::string(PanelOpeningLevelGifts)))
      .Method("OnPanelInit", &L::OnPanelInit)
      .Method("OnPanelTick", &L::OnPanelTick)
      .Method("SetData", &L::SetData)
      .Method("_rd_v", &L::SetData)
      .Method("Refresh", &L::Refresh)
      .Method("_ZIqI", &L::Refresh)
      .Property("rows", &L::rows);
  using B = PanelLuckyDogPage;
  ClassBinding<B>(ui::RegisterNativePanel<B>(std::string(PanelLuckyDog)))
      .Method("OnPanelInit", &B::OnPanelInit)
      .Method("OnPanelTick", &B::OnPanelTick)
      .Method("Enter", &B::Enter)
      .Method("_juF2", &B::Enter);
}

}  // namespace game::activities
