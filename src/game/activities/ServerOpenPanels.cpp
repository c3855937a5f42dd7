// The server-opening event: a tab per sub-event the activity record offers (first the daily gift, the lucky dog,
// the board game and the level ranking, then the tasks, the power ranking, the rebate and the sub-tasks; then the
// level-recharge groups), and the selected sub-event's content: task or rank rows, or a page of its own.
#include "game/activities/ServerOpenPanels.h"

#include <algorithm>
#include <cstdio>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/EventRules.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::activities {

using core::Value;
namespace ev = rules::event;

namespace {

inline constexpr std::string_view PanelServerOpenEvent = "PanelServerOpenEvent";
inline constexpr std::string_view OneServerOpenTab = "OneServerOpenTab";
inline constexpr std::string_view OneServerOpenTabKey = "_jtc5";
inline constexpr std::string_view PanelKaiFuReward = "PanelKaiFuReward";  // task rows (template "_7mle")
inline constexpr std::string_view OneKaiFuRankRow = "OneKaiFuRankRow";    // rank rows (template "_h0fb")
inline constexpr std::string_view PanelHeroShowcase = "PanelHeroShowcase";
inline constexpr std::string_view kTutorialGuide = "TutorialGuide";
// The guide's global ints: above 0 while a guide line runs, and the step it is at.
inline constexpr std::string_view kGuideActive = "guideActive", kGuideStep = "guideStep";
// Message keys: the tab names (type appended), a level group's tab ({0} the level), the information line and the
// long time text of a type (type appended), the ended text, "time left:", a period's end ({0} month, {1} day,
// {2} hour) and the day, hour and minute units.
inline constexpr std::string_view kMsgTab = "MSG_KAIFU_TAB_";
inline constexpr std::string_view kMsgLevelTab = "MSG_KAIFU_TAB_LEVEL";
inline constexpr std::string_view kMsgInfo = "MSG_KAIFU_HUODONG_TITLE_INFO_";
inline constexpr std::string_view kMsgTimeType = "MSG_KAIFU_HUODONG_TITLE_TIME_TYPE_";
inline constexpr std::string_view kMsgEnded = "_zW02";
inline constexpr std::string_view kMsgTimeLeft = "_S9uw";
inline constexpr std::string_view kMsgPeriodEnd = "_2ldB";
inline constexpr std::string_view kMsgDay = "_co62", kMsgHour = "_dTqh", kMsgMinute = "_3ZQV";
inline constexpr float kPanelZ = -150;
// The order in which the types are collected: it orders the tabs and picks the first one selected.
inline constexpr int32_t kTabOrder[] = {7, 6, 8, 2, 1, 3, 4, 5};
// Level tabs share tabs_ and current_ with the sub-event types, so their keys start far above 1 to
// 8: level 30 gets key 9030. ShowTabContent gets the level back with % 1000, so a level has to
// stay below 1000.
inline constexpr int32_t kLevelTabBase = 9000;
// The content entries of gameObjects.
enum : size_t {
  kTaskView = 0,
  // Shown for the task tabs and for the rank tabs alike; the two kinds differ in the view and the
  // other parts shown with it.
  kTaskPart = 1,
  kRebatePage = 2,
  kRankPart = 3,
  kLevelRankPart = 4,
  kPowerRankPart = 5,
  kRankView = 6,
  kDailyGiftPage = 7,
  kBoardPage = 8,
  kLevelGiftPage = 9,
  // The count of the entries above, not an entry itself. ShowOnly switches everything below it, so
  // a new page has to be added before this line.
  kViews = 10
};

// The callers check the result for null and then treat the event as having nothing to offer.
net::DynNetObject* Record(std::string_view key) {
  return net::AsRecord(app::QoMain::gGlobal().GetObject(key, Value()));
}
// A field that holds no list gives an empty result, and entries that don't convert to an int are
// dropped. OnPanelShow relies on this: an empty result means no tab for the type.
std::vector<int32_t> IdsOf(const net::DynNetObject& record, std::string_view field) {
  std::vector<int32_t> ids;
  const Value list = record.GetObject(field, Value());
  if (!list.IsList()) return ids;
  for (const Value& v : list.AsList())
    if (auto id = net::DynNetObject::ToInt(v)) ids.push_back(*id);
  return ids;
}
// A cell without an int reads as 0, so a caller can't tell a missing row from a stored 0.
int32_t Cell(int32_t id, std::string_view column) {
  auto v = ui::GlobalStore().GetCsvInt(ev::ST_KaiFuReward, std::to_string(id), column);
  return v ? v.value() : 0;
}
std::string TwoDigits(int64_t n) {
  // 24 bytes hold the longest 64-bit number with its sign and the terminator. The width is a
  // minimum: 5 gives "05", 120 stays "120".
  char text[24];
  std::snprintf(text, sizeof(text), "%02lld", static_cast<long long>(n));
  return text;
}
// The device's day of the month plus 30 times the month: what the once-a-day opening marks hold.
int32_t DayStamp() {
  // 5 March gives 5 + 90 = 95. The stamp is only compared for equality with a stored one.
  const core::CivilTime local = core::ToCivil(core::WallClock::Default().NowLocalTicks());
  return local.day + 30 * local.month;
}
// Keeps the marks apart per account and per server, in the form "uid_server". The caller appends
// the name of the mark directly, and without a stored account the uid part is 0.
std::string PreferencePrefix() {
  auto* account = protocol::StoredAccount();
  const int32_t uid = account ? account->GetInt(protocol::reddot::accountUid, 0) : 0;
  return std::to_string(uid) + "_" + std::to_string(ui::GlobalStore().gServerId);
}
// Turns off a red-dot flag under the same key that the tab rows read through GetBool. A dot
// already drawn changes only at the row's next Refresh.
void ClearFlag(const std::string& key) {
  items::CallNetwork("SetBool", {Value(key), Value(false)});
}
void MarkSeenToday(const std::string& key) {
  engine::Prefs::SetInt(key, DayStamp());
  engine::Prefs::Save();
}
// Only raises the grid's flag. A null object, or one without a grid, is passed over, so callers
// needn't check.
void Reposition(engine::GameObject* object) {
  if (auto* grid = object ? object->GetComponent<engine::ui::UIGrid>() : nullptr) grid->repositionNow = true;
}
ui::QoScirptBehaviour* ScriptOf(engine::GameObject* object) {
  return object ? object->GetComponent<ui::QoScirptBehaviour>() : nullptr;
}
// "month/day hour" of a Unix time in the display zone (UTC+8).
std::string PeriodEnd(int64_t unixSeconds) {
  // The 8 hours are added before the split into calendar fields, so the device's own zone plays no
  // part. Unix time 57600 is 16:00 UTC on 1 January; plus 28800 it becomes 86400, which gives
  // month 1, day 2, hour 0.
  const core::CivilTime t = core::ToCivil(core::Ticks::FromUnixSeconds(unixSeconds + 8 * 3600));
  return items::Fmt(kMsgPeriodEnd, {std::to_string(t.month), std::to_string(t.day), std::to_string(t.hour)});
}

}  // namespace

// Maps a level to the ids of its gift rows that still have something to offer, in ascending order.
// The rows lie in threes from kLevelGiftFirst on, and the head row's max_id bounds them. A level
// without such a row is left out, so a caller never gets an empty list from here.
std::map<int32_t, std::vector<int32_t>> CollectLevelGroups(const net::DynNetObject& activity, int64_t now) {
  std::map<int32_t, std::vector<int32_t>> groups;
  const int32_t last = Cell(ev::kLevelGiftHead, ev::column::max_id);
  for (int32_t first = ev::kLevelGiftFirst; last > ev::kLevelGiftHead && first < last; first += 3) {
    const auto gift = ev::LevelGiftOf(Cell(first, ev::column::prodectId));
    if (!gift) {
      core::Logger::LogError("ST_KaiFuReward: level gift " + std::to_string(first) + " has no charge row of a group");
      continue;
    }
    const std::string progress(ev::progress);
    const int64_t ends =
        static_cast<uint32_t>(activity.GetMapInt(progress, std::to_string(gift->group + ev::kLevelGroupEnd), 0));
    // No end time means the group was not opened for this player's record, so its bits aren't
    // looked at.
    if (ends == 0) continue;
    const int32_t bits = activity.GetMapInt(progress, std::to_string(gift->group + ev::kLevelGroupBits), 0);
    std::vector<int32_t> ids;
    for (int32_t place = 0; place < 3; ++place) {
      const bool bought = (bits >> ev::LevelGiftBoughtBit(place)) & 1;
      const bool claimed = (bits >> ev::LevelGiftClaimedBit(place)) & 1;
      // While the period runs, all three places are listed, bought or not. Afterwards a place
      // stays only while a paid gift waits to be claimed: if place 0 is bought and claimed, place
      // 1 bought only and place 2 untouched, the list is just first + 1.
      if (ends > now || (bought && !claimed)) ids.push_back(first + place);
    }
    if (!ids.empty()) groups[Cell(first, ev::column::lv)] = std::move(ids);
  }
  return groups;
}

// Gives the text for the time label, with [rrggbb] and [-] as colour markup. The ended text comes
// before the choice by type, so it applies to types 7 and 8 too once left is below 1; with time
// left those two give an empty text.
std::string OpeningTimeText(int32_t type, int64_t left) {
  if (left < 1) return items::Msg(kMsgEnded);
  switch (type) {
    case 1:
    case 5:
    case 6:
      return "[fad04a]" + items::Msg(kMsgTimeLeft) + app::QoMain::FormatDayTime(static_cast<uint32_t>(left)) + "[-]";
    case 4:
      return "[fad04a]" + app::QoMain::FormatDayTime(static_cast<uint32_t>(left)) + "[-]";
    case 7:
    case 8:
      return {};
    default:
      // A level group's tab (type 9, keys from 9000): its page counts down itself.
      if (type >= ev::kLevelGiftType) return {};
      // Types 2 and 3 get here. With left = 93784 the parts are 93784 / 86400 = 1 day, 26 % 24 = 2
      // hours and 1563 % 60 = 3 minutes, shown as 01, 02 and 03. Seconds are dropped, so the last
      // minute shows three times 00.
      return items::Msg(std::string(kMsgTimeType) + std::to_string(type)) + "[FDD04F]" + TwoDigits(left / 86400) +
             "[-][E45A33]" + items::Msg(kMsgDay) + "[-][FDD04F]" + TwoDigits(left / 3600 % 24) + "[-][E45A33]" +
             items::Msg(kMsgHour) + "[-][FDD04F]" + TwoDigits(left / 60 % 60) + "[-][E45A33]" + items::Msg(kMsgMinute) +
             "[-]";
  }
}

// A tab row: the sub-event's name, the selected look and its red dot; a touch selects its tab.
class OneServerOpenTabRow : public ui::PanelBase {
 public:
  // For a plain sub-event the key is the type itself, which Refresh appends to the flag prefix;
  // key_ therefore has to be set before Refresh runs.
  void SetData(int32_t type) {
    key_ = type;
    if (gameObject()) gameObject()->SetName("OneServerOpenTab" + std::to_string(type));
    SetLabel(0, items::Msg(std::string(kMsgTab) + std::to_string(type)));
    Refresh();
  }
  void SetLevelGroup(int32_t type, int32_t level, int32_t chargeRow) {
    key_ = kLevelTabBase + level;
    const auto gift = ev::LevelGiftOf(chargeRow);
    // The slot is the number under which CollectLevelGroups reads the group's bits and
    // SelectLevelGroup clears its day flag, so all three have to form it in the same way. It is 0
    // when the charge row belongs to no group.
    slot_ = gift && type == ev::kLevelGiftType ? gift->group + ev::kLevelGroupBits : 0;
    if (gameObject()) gameObject()->SetName("OneServerOpenTab" + std::to_string(key_));
    SetLabel(0, items::Fmt(kMsgLevelTab, {std::to_string(level)}));
    Refresh();
  }
  void SetSelected(bool selected) {
    if (auto* mark = ListItem<engine::ui::UISprite>(sprites, 1)) items::SetActive(mark->gameObject(), selected);
  }
  // Reads the flags anew each time and keeps no copy, so whoever changes a flag has to call this
  // for the dot to follow.
  void Refresh() {
    auto* dot = ListItem<engine::ui::UISprite>(sprites, 2);
    if (!dot) return;
    bool on = false;
    if (key_ >= kLevelTabBase) {
      // Either flag lights the dot. Opening the group clears only the day flag, so the slot flag
      // can keep the dot lit after that.
      for (auto prefix : {protocol::reddot::kaiFuLevelSlotPrefix, protocol::reddot::kaiFuLevelDayPrefix})
        on = on || Flag(std::string(prefix) + std::to_string(slot_));
    } else {
      on = Flag(std::string(protocol::reddot::kaiFuPrefix) + std::to_string(key_));
    }
    items::SetActive(dot->gameObject(), on);
  }
  void OnPanelClick() {
    // The row holds no pointer to its panel: it looks it up by name at each touch, and the touch
    // does nothing if the panel isn't found.
    if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(PanelServerOpenEvent)) {
      Value args[] = {Value(key_), Value(0)};
      panel->MemberCall("SelectTabFromReply", args);
    }
  }

 private:
  static bool Flag(const std::string& key) {
    const Value v = items::CallNetwork("GetBool", {Value(key), Value(false)});
    // An answer that is no bool counts as off.
    return v.IsBool() && v.AsBool();
  }
  // key_ is a type, or kLevelTabBase plus a level; slot_ is read only in the second case.
  int32_t key_ = 0, slot_ = 0;
};

class PanelServerOpenEventPanel : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage("Kaifu", "kaifuTop20210317.png", ListItem<engine::ui::UITexture>(texs, 0));
    boot::QoResourceManager::LoadImage("HuoDong", "HengTiao.png", ListItem<engine::ui::UITexture>(texs, 1));
  }

  // Collects what the record offers now and then builds the tabs. A type that has no field entry
  // or an empty list gets no tab.
  void OnPanelShow() {
    types_.clear();
    if (auto* activity = Record(protocol::store::HuoDongRecord)) {
      for (int32_t type : kTabOrder) {
        const ev::OpeningType* fields = ev::FindOpeningType(type);
        auto ids = fields ? IdsOf(*activity, fields->list) : std::vector<int32_t>{};
        if (!ids.empty()) types_.emplace_back(type, std::move(ids));
      }
      // Rebuilt whole on each show: a level is filed once.
      levels_ = CollectLevelGroups(*activity, net::DynNetObject::Now());
    }
    BuildTabs();
  }

  void OnPanelTick() {
    // The countdown is redrawn on each tick, except with no tab selected (0), for types 7 and 8,
    // and on the level gift page, which counts down itself.
    if (current_ > 0 && current_ != 7 && current_ != 8 && current_ != ev::kLevelGiftType) ShowTimeLeft();
  }

  // Can run again on a later show: a tab whose key is already in tabs_ is kept, and only new ones
  // are created. The sub-event types come first, then the level groups by rising level.
  void BuildTabs() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    if (!grid) return;
    for (const auto& [type, ids] : types_) {
      if (tabs_.count(type)) continue;
      auto* tab = NewRow(OneServerOpenTab, grid->gameObject(), type);
      if (!tab) return;
      Value arg(type);
      tab->MemberCall("SetData", std::span<const Value>(&arg, 1));
      SelectFirst(tab, type);
    }
    for (const auto& [level, ids] : levels_) {
      const int32_t key = kLevelTabBase + level;
      if (tabs_.count(key) || ids.empty()) continue;
      auto* tab = NewRow(OneServerOpenTab, grid->gameObject(), key);
      if (!tab) return;
      Value args[] = {Value(ev::kLevelGiftType), Value(level), Value(Cell(ids.front(), ev::column::prodectId))};
      // Bound to SetLevelGroup, which takes the type, the level and the charge row in this order.
      tab->MemberCall("_Q7SC", args);
      SelectFirst(tab, key);
    }
    grid->repositionNow = true;
  }

  // The entry for both a touched tab, which passes 0 as the value, and a rank reply, which passes
  // the rank.
  void SelectTabFromReply(int32_t type, int32_t value) { SelectTab(type, value); }

  // Switches the panel over to a tab: info line, marks, cleared grids, tab looks and time first,
  // then the content through ShowTabContent. value is the rank to show and matters only for types
  // 2 and 3.
  void SelectTab(int32_t type, int32_t value) {
    if (type == current_) {
      // A rank reply for the tab on show still tells its rank.
      if (type == 2 || type == 3) SetLabel(2, std::to_string(value));
      return;
    }
    ShowTabInfo(type);
    if (type == 7 || type == 6) {
      // Opening the daily gift or the lucky dog counts as seen for today. The flag is cleared
      // before the loop over the tabs below, whose Refresh then draws the dot without it.
      MarkSeenToday(PreferencePrefix() +
                    std::string(type == 7 ? protocol::reddot::prefDailyGift : protocol::reddot::prefLuckyDog));
      ClearFlag(std::string(protocol::reddot::kaiFuPrefix) + std::to_string(type));
    }
    currentIds_.clear();
    // Goes together with destroying the grids' children below. ShowTabContent skips ids found in
    // rows_, so entries left here would keep their rows from being created again.
    rows_.clear();
    // Has to come before ShowTimeLeft and ShowTabContent, which take the type from current_ and
    // not from an argument.
    current_ = type;
    // Grids 1 and 2 hold the task and the rank rows. Grid 0 holds the tabs and must not be emptied
    // here.
    for (size_t g : {size_t{1}, size_t{2}}) {
      auto* grid = ListItem<engine::ui::UIGrid>(grids, g);
      if (!grid) continue;
      engine::DestroyChildren(grid->gameObject());
      grid->repositionNow = true;
    }
    // A level key has no entry in types_; SelectLevelGroup takes its ids from levels_.
    if (type < kLevelTabBase)
      for (const auto& [t, ids] : types_)
        if (t == type) currentIds_ = ids;
    for (const auto& [key, tab] : tabs_) {
      if (auto* script = ScriptOf(tab.Get())) {
        Value selected(key == type);
        // Bound to SetSelected. Each tab is told, so the one selected before loses its mark.
        script->MemberCall("_pv2n", std::span<const Value>(&selected, 1));
      }
      if (key != type) continue;
      ShowTimeLeft();
      // Its red dot may have just been cleared.
      if (auto* script = ScriptOf(tab.Get())) script->MemberCall("Refresh");
    }
    // The rank tabs ask for the player's rank; the reply comes back through SelectTabFromReply.
    if (type == 2 || type == 3) items::CallNetwork("SendOpeningRankRequest", {Value(type)});
    // Passes on only the value: the content is chosen by what current_ holds when ShowTabContent
    // runs.
    if (auto* b = dsb()) b->MemberCallDelayed("ShowTabContent", {Value(value)}, 0);
  }

  void ShowTabContent(int32_t value) {
    // Both views go back to fixed positions, so an offset left from earlier content doesn't carry
    // over.
    ResetView(kTaskView, {0, 0, 0});
    ResetView(kRankView, {-30, 0, 0});
    std::string_view rowTemplate;
    // 0 stands for "no rows". It can't be meant as a grid here, since grid 0 is the one with the
    // tabs.
    size_t rowGrid = 0;
    if (current_ == 1 || current_ == 5 || current_ == 6) {
      ShowOnly({kTaskPart, kTaskView});
      rowTemplate = PanelKaiFuReward;
      rowGrid = 1;
    } else if (current_ == 2 || current_ == 3) {
      // Both rank tabs use the same view and rows and differ in the one part picked by type.
      ShowOnly({kTaskPart, kRankView, kRankPart, current_ == 2 ? kLevelRankPart : kPowerRankPart});
      SetLabel(2, std::to_string(value));
      rowTemplate = OneKaiFuRankRow;
      rowGrid = 2;
    } else if (current_ == 4) {
      ShowOnly({kRebatePage});
    } else if (current_ == 7) {
      ShowOnly({kDailyGiftPage});
      // The page sells the first pack the type offers.
      if (auto* page = ScriptOf(GameObjectAt(kDailyGiftPage)); page && !currentIds_.empty()) {
        Value id(currentIds_.front());
        page->MemberCall("_rd_v", std::span<const Value>(&id, 1));
      }
    } else if (current_ == 8) {
      ShowOnly({kBoardPage});
    } else if (current_ >= kLevelTabBase && current_ < kLevelTabBase + 1000) {
      // Key 9030 gives level 30. This call also changes current_, so nothing after it may count on
      // the tab's key.
      SelectLevelGroup(current_ % 1000);
    }
    auto* grid = rowGrid ? ListItem<engine::ui::UIGrid>(grids, rowGrid) : nullptr;
    if (!grid) return;
    for (int32_t id : currentIds_) {
      // Keeps to one row per id, both when the list names an id twice and when this runs again for
      // the same tab.
      if (rows_.count(id)) continue;
      auto* row = ui::QoScirptBehaviour::NewInstance(rowTemplate, grid->gameObject());
      if (!row) {
        core::Logger::LogError("PanelServerOpenEvent: no row template " + std::string(rowTemplate));
        // The remaining ids would use the same template, so trying them is pointless. The rows
        // made so far are kept and laid out.
        break;
      }
      Value arg(id);
      row->MemberCall("_rd_v", std::span<const Value>(&arg, 1));
      rows_[id] = engine::Handle<engine::GameObject>(row->gameObject());
    }
    grid->repositionNow = true;
  }

  // Fills the information label for types 1, 5 and 6 and hides it for the others, so an old text
  // can't stay on show. Type 6 puts the period's start (entry "0") and end (entry "1") into its
  // message, joined by "-".
  void ShowTabInfo(int32_t type) {
    auto* info = ListItem<engine::ui::UILabel>(labels, 1);
    if (type == 1 || type == 5) {
      SetLabel(1, items::Msg(std::string(kMsgInfo) + std::to_string(type)));
    } else if (type == 6) {
      auto* activity = Record(protocol::store::HuoDongRecord);
      const int64_t start = activity ? activity->GetMapInt64(ev::luckyDogPeriod, "0", 0) : 0;
      const int64_t end = activity ? activity->GetMapInt64(ev::luckyDogPeriod, "1", 0) : 0;
      SetLabel(1, items::Fmt(std::string(kMsgInfo) + "6", {PeriodEnd(start) + "-" + PeriodEnd(end)}));
    }
    items::SetActive(info, type == 1 || type == 5 || type == 6);
  }

  void ShowTimeLeft() {
    if (const ev::OpeningType* fields = ev::FindOpeningType(current_)) {
      auto* activity = Record(protocol::store::HuoDongRecord);
      // Worked out from the record on each call instead of being counted down, so missed ticks
      // cause no drift. A period that is over gives 0, which OpeningTimeText turns into the ended
      // text.
      timeLeft_ = activity ? std::max(0, activity->GetMapTimeLeft(fields->time, "1", 0)) : 0;
    }
    SetLabel(0, OpeningTimeText(current_, timeLeft_));
  }

  // Opens the gift page for one level and hands it the ids found by CollectLevelGroups. If the
  // level has no ids, the tab marks are set but the page and current_ stay as they were.
  void SelectLevelGroup(int32_t level) {
    const int32_t key = kLevelTabBase + level;
    for (const auto& [k, tab] : tabs_)
      if (auto* script = ScriptOf(tab.Get())) {
        Value selected(k == key);
        script->MemberCall("_pv2n", std::span<const Value>(&selected, 1));
      }
    auto group = levels_.find(level);
    if (group == levels_.end() || group->second.empty()) return;
    const auto gift = ev::LevelGiftOf(Cell(group->second.front(), ev::column::prodectId));
    if (gift) {
      // The same number as the tab row's slot_, here as the suffix of both the stored mark and the
      // day flag.
      const std::string n = std::to_string(gift->group + ev::kLevelGroupBits);
      const std::string pref = PreferencePrefix() + std::string(protocol::reddot::prefLevelChongZhi) + n;
      // Writes and saves the preferences only on the first opening of the day; the flag below is
      // cleared each time.
      if (engine::Prefs::GetInt(pref, 0) != DayStamp()) MarkSeenToday(pref);
      ClearFlag(std::string(protocol::reddot::kaiFuLevelDayPrefix) + n);
    }
    // Replaces the tab's key, such as 9030, with the common type of the level groups. OnPanelTick
    // and Refresh test for that value. It also means that touching the same level tab again isn't
    // stopped by the early return in SelectTab but loads the page anew.
    current_ = ev::kLevelGiftType;
    ShowOnly({kLevelGiftPage});
    if (auto* page = ScriptOf(GameObjectAt(kLevelGiftPage))) {
      Value ids = Value::MakeList();
      for (int32_t id : group->second) ids.AsList().push_back(Value(id));
      Value args[] = {Value(level), ids};
      page->MemberCall("_rd_v", args);
    }
  }

  void ShowDiamondRebateResult(int32_t added, int32_t spent, int32_t flag) {
    // A result that comes while the rebate page is hidden is dropped, as ActivePage gives null
    // then; AddRebateMessage works the same way.
    if (auto* page = ActivePage(kRebatePage)) {
      Value args[] = {Value(added), Value(spent), Value(flag)};
      page->MemberCall("_Z5Lv", args);
    }
  }
  void AddRebateMessage(const std::string& text) {
    if (auto* page = ActivePage(kRebatePage)) {
      Value arg(text);
      page->MemberCall("_qnpe", std::span<const Value>(&arg, 1));
    }
  }

  // Passes a refresh on to the rows, the tabs and the page on show without creating or removing
  // anything. Entries whose object or script can't be found are skipped.
  void Refresh() {
    for (auto* map : {&rows_, &tabs_})
      for (const auto& [key, row] : *map)
        if (auto* script = ScriptOf(row.Get())) script->MemberCall("Refresh");
    Reposition(GridObject(1));
    Reposition(GridObject(2));
    // The level gift page is also the fallback for the other types, so the check on the next line
    // is needed to keep it from being refreshed for them.
    const size_t page = current_ == 7 ? kDailyGiftPage : current_ == 8 ? kBoardPage : kLevelGiftPage;
    if (current_ == 7 || current_ == 8 || current_ == ev::kLevelGiftType)
      if (auto* script = ScriptOf(GameObjectAt(page))) script->MemberCall("Refresh");
  }

  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(PanelServerOpenEvent, false); }

  void RequestRanking() {
    // Only the two rank tabs have a list to ask for; on other tabs the call does nothing.
    if (current_ == 2 || current_ == 3)
      items::CallNetwork("SendRankListRequest", {Value(ev::RankListOf(current_)), Value(1)});
  }

  void GoToCampaign() {
    // The guide's step pointing here gives way to the recruit hall.
    if (ui::GlobalStore().GetInt(kGuideActive, 0) > 0 && ui::GlobalStore().GetInt(kGuideStep, 0) == 2)
      if (auto* guide = ui::QoScirptBehaviour::FindHotUpdatePanel(kTutorialGuide)) guide->MemberCall("HideStep");
    Close();
    if (ui::QoScirptBehaviour::ShowHotUpdatePanel(PanelHeroShowcase, ui::MainLayer(), engine::Vector3{0, 0, kPanelZ}))
      if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(items::panel::MainCityPanel)) {
        // The city panel is told the name of the panel opened over it, and only if that panel did
        // open.
        Value arg{std::string(PanelHeroShowcase)};
        city->MemberCall("SetData", std::span<const Value>(&arg, 1));
      }
    // The hall covers the city; its close brings the city back.
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  }

  int32_t current() const { return current_; }

 private:
  // Creates a tab and files it in tabs_ before returning it. SelectFirst needs this order, because
  // SelectTab reaches the tabs only through that map. Null means the template is missing; the
  // error is logged here.
  ui::QoScirptBehaviour* NewRow(std::string_view name, engine::GameObject* parent, int32_t key) {
    auto* row = ui::QoScirptBehaviour::NewInstance(name, parent, engine::Vector3{0, 0, -5});
    if (!row) {
      core::Logger::LogError("PanelServerOpenEvent: no tab template");
      return nullptr;
    }
    tabs_[key] = engine::Handle<engine::GameObject>(row->gameObject());
    return row;
  }
  void SelectFirst(ui::QoScirptBehaviour* tab, int32_t key) {
    // Has to be read before SelectTab, which sets current_. With types 7 and 1 on offer, 7 is
    // built first and gets selected, while 1 then finds current_ at 7 and is drawn unselected.
    const bool first = current_ == 0;
    if (first) SelectTab(key, 0);
    Value selected(first);
    tab->MemberCall("_pv2n", std::span<const Value>(&selected, 1));
  }
  // Switches all content entries, the listed ones on and the rest off, so a caller names
  // everything it wants to see and needn't hide the earlier tab's parts.
  void ShowOnly(std::initializer_list<size_t> shown) {
    for (size_t i = 0; i < kViews; ++i)
      items::SetActive(GameObjectAt(i), std::find(shown.begin(), shown.end(), i) != shown.end());
  }
  void ResetView(size_t index, engine::Vector3 position) {
    auto* view = GameObjectAt(index);
    if (!view) return;
    view->SetLocalPosition(position);
  }
  // Gives a page's script only while the page is switched on, and null otherwise.
  ui::QoScirptBehaviour* ActivePage(size_t index) const {
    auto* page = GameObjectAt(index);
    return page && page->activeSelf() ? ScriptOf(page) : nullptr;
  }
  engine::GameObject* GridObject(size_t index) const {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, index);
    return grid ? grid->gameObject() : nullptr;
  }

  // A list of pairs and not a map, since it has to keep the order of kTabOrder; a map would sort
  // by type.
  std::vector<std::pair<int32_t, std::vector<int32_t>>> types_;
  // tabs_ is keyed by type or by kLevelTabBase plus level, rows_ by the ids of the tab on show.
  std::map<int32_t, engine::Handle<engine::GameObject>> tabs_, rows_;
  std::map<int32_t, std::vector<int32_t>> levels_;
  std::vector<int32_t> currentIds_;
  // 0 before the first selection, then a type from 1 to 8. For a level group it holds
  // kLevelTabBase plus level from SelectTab on, and kLevelGiftType once SelectLevelGroup has
  // opened the page.
  int32_t current_ = 0;
  int64_t timeLeft_ = 0;
};

// Binds the methods by name for MemberCall. Many are bound under two names, and callers in this
// code use both kinds, for instance "_pv2n" for SetSelected but "Refresh" for Refresh, so dropping
// either name would break calls that the compiler can't check.
void RegisterServerOpenPanels() {
  using engine::binding::ClassBinding;
  using T = OneServerOpenTabRow;
  for (std::string_view name : {OneServerOpenTab, OneServerOpenTabKey})
    ClassBinding<T>(ui::RegisterNativePanel<T>(std::string(name)))
        .Method("SetData", &T::SetData)
        .Method("_rd_v", &T::SetData)
        .Method("SetSelected", &T::SetSelected)
        .Method("_pv2n", &T::SetSelected)
        .Method("SetLevelGroup", &T::SetLevelGroup)
        .Method("_Q7SC", &T::SetLevelGroup)
        .Method("Refresh", &T::Refresh)
        .Method("_ZIqI", &T::Refresh)
        .Method("OnPanelClick", &T::OnPanelClick);
  // The tab class is registered under both names, and the alias ties the second name to the first
  // one's template.
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(OneServerOpenTabKey), std::string(OneServerOpenTab));
  using P = PanelServerOpenEventPanel;
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(PanelServerOpenEvent)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("BuildTabs", &P::BuildTabs)
      .Method("SelectTab", &P::SelectTab)
      .Method("SelectTabFromReply", &P::SelectTabFromReply)
      .Method("_tJHe", &P::SelectTabFromReply)
      .Method("ShowTabContent", &P::ShowTabContent)
      .Method("_VeIr", &P::ShowTabContent)
      .Method("ShowDiamondRebateResult", &P::ShowDiamondRebateResult)
      .Method("_bFap", &P::ShowDiamondRebateResult)
      .Method("AddRebateMessage", &P::AddRebateMessage)
      .Method("_qnpe", &P::AddRebateMessage)
      .Method("ReceiveBroadcastText", &P::AddRebateMessage)
      .Method("Refresh", &P::Refresh)
      .Method("_ZIqI", &P::Refresh)
      .Method("Close", &P::Close)
      .Method("_UDEP", &P::Close)
      .Method("RequestRanking", &P::RequestRanking)
      .Method("_t8mC", &P::RequestRanking)
      .Method("GoToCampaign", &P::GoToCampaign)
      .Method("_4lDr", &P::GoToCampaign);
  RegisterServerOpenTaskRows();
  RegisterOpeningPages();
}

}  // namespace game::activities
