// The activities panel: a tab per running activity in rank order, the selected activity's title, period and
// countdown, and its reward rows (claimed one by one or all at once) or its own view; the tabs, the reward rows and
// the event view that sends the player where the activity happens.
#include "game/activities/ActivityPanels.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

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
#include "game/activities/ActivityCells.h"
#include "game/activities/ActivityKeys.h"
#include "game/items/ChargePanels.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/Activities.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::activities {

using core::Value;
namespace act = rules::activity;

namespace {

int64_t Now() {
  return net::DynNetObject::Now();
}
// The flags the red dots leave in ProcessNetwork's bool store.
bool Flag(const std::string& key) {
  // A result that is not a bool counts as false, so a missing answer shows no dot and no mark.
  const Value v = items::CallNetwork("GetBool", {Value(key), Value(false)});
  return v.IsBool() && v.AsBool();
}
void SetFlag(const std::string& key, bool on) {
  items::CallNetwork("SetBool", {Value(key), Value(on)});
}
// The key is the shared prefix followed by the kind's number, the form the red dot pass writes.
bool TypeFlag(int32_t kind) {
  return Flag(std::string(activityTypeFlagPrefix) + std::to_string(kind));
}
void Reposition(engine::GameObject* object) {
  if (auto* grid = object ? object->GetComponent<engine::ui::UIGrid>() : nullptr) grid->repositionNow = true;
}
// An empty file name, as from an empty table cell, loads nothing and leaves the texture as it was.
void LoadPicture(engine::ui::UITexture* texture, const std::string& file) {
  if (texture && !file.empty()) boot::QoResourceManager::LoadImage(imagePack, file, texture);
}
// The kinds whose activity shows its own view instead of reward rows.
bool NoRowKind(int32_t kind) {
  // Kinds listed here get no rows from SelectActivity and no claim-all button from UpdateClaimAll.
  // Kind 27 is absent although it is an event kind, so its rows are still built.
  static constexpr int32_t kKinds[] = {4, 5, 6, 13, 14, 18, 19, 20, 21, 26, 28, 29, 31, 32, 33, 40, 46, 100, 101, 102};
  return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}
// The kinds whose page the panel's refresh redraws (every other kind shows reward rows only).
bool OwnPageKind(int32_t kind) {
  // For kinds outside this list the panel's Refresh switches the rows' frame on and the daily
  // charge view and the fund offer off. A new kind with a page of its own belongs here, or a
  // refresh would lay the rows' frame over it.
  static constexpr int32_t kKinds[] = {4, 5, 6, 7, 35, 36, 100, 101, 102};
  return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}
bool EventKind(int32_t kind) {
  // These kinds share the single event view; ShowView turns it on and ShowEventInfo fills it.
  static constexpr int32_t kKinds[] = {13, 14, 18, 19, 20, 21, 26, 27, 28, 29, 31, 32, 33, 40, 46};
  return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}
// The fixed tabs: kinds 100 to 102 by their id, with their message and picture.
struct FixedTab {
  // Stands in for a reward table row: the tab and the panel look here by id first and go to the
  // table when nothing matches.
  int32_t id, kind, rank;
  std::string_view message, icon;
};
constexpr FixedTab kFixedTabs[] = {
    {act::kFixedTabBase + 2, 102, 1, msg::TAB_WEEK_WELFARE, "weekfuli.png"},
    {act::kFixedTabBase + 1, 101, 101, msg::TAB_GIFT_101, "libao2.png"},
    {act::kFixedTabBase, 100, 100, msg::TAB_GIFT_100, "libao2.png"},
};
// Returns null for an ordinary reward id, which callers use as the test for whether the id belongs
// in the reward table.
const FixedTab* FindFixedTab(int32_t id) {
  for (const FixedTab& tab : kFixedTabs)
    if (tab.id == id) return &tab;
  return nullptr;
}

// A reward row's panel order, from the records as they stand.
int32_t RowSortKeyOf(int32_t id) {
  // A fixed tab has no table row to judge, so it gets 0, as does an id whose entry cannot be read.
  if (FindFixedTab(id)) return 0;
  auto entry = protocol::ReadActivityEntry(ui::GlobalStore(), id);
  if (!entry) return 0;
  auto* activity = ActivityRecord();
  // Without an activity record the entry is judged against an empty standing, so the row still
  // gets a place in the order.
  if (!activity) return act::RowSortKey(*entry, act::Standing{});
  return act::RowSortKey(*entry, protocol::ActivityStanding(entry->kind, *activity, protocol::StoredAccount(), Now()));
}

// "month/day hour" of a server time in the display zone (UTC+8); empty for a time not above 0 (none known).
std::string PeriodPart(int64_t t) {
  if (t <= 0) return {};
  // A time past the calendar's last second shows that second: shifting and scaling it would overflow.
  constexpr int64_t kLast = core::Ticks::ToUnixSeconds(core::Ticks::kMax) - app::Global::kDisplayZoneSeconds;
  t = std::min(t, kLast);
  // The zone shift is added before the split into calendar parts, so the day can differ from the
  // UTC one. With UTC+8, a time of 72000 (20:00 UTC on 1 January 1970) gives month 1, day 2, hour
  // 4.
  const core::CivilTime c =
      core::ToCivil(core::Ticks::kUnixEpoch + (t + app::Global::kDisplayZoneSeconds) * core::Ticks::kPerSecond);
  return items::Fmt(msg::PERIOD, {std::to_string(c.month), std::to_string(c.day), std::to_string(c.hour)});
}

}  // namespace

std::string FormatActivityPeriod(int64_t start, int64_t end) {
  // An unknown time leaves its side of the dash empty, and two unknown times give just the dash.
  return PeriodPart(start) + "-" + PeriodPart(end);
}

// Walks down from the given chapter to the first one the level opens. If 1005 needs level 40, 1004
// level 35 and 1003 level 28, a player of level 30 asking for 1005 gets 1003. Chapter 1000 is the
// floor and is returned even if its own level test fails, which also ends the loop.
int32_t FindOpenChapter(int32_t chapter, int32_t level) {
  constexpr int32_t kFirstChapter = 1000;
  const auto& global = ui::GlobalStore();
  for (int32_t c = chapter;; --c) {
    // A chapter the table lacks is walked past (its absent cell would read as level 0).
    const std::string id = std::to_string(c);
    // A cell that holds text but no number is read as INT32_MAX, so such a chapter counts as
    // locked rather than open to everyone.
    if (!global.GetCsvString(items::table::Chapter, id, "Chapter_Lv").empty() &&
        level >= global.GetCsvInt(items::table::Chapter, id, "Chapter_Lv").value_or(INT32_MAX))
      return c;
    if (c < kFirstChapter + 1) return kFirstChapter;
  }
}

// Builds the key under which an activity's new mark is kept. For most kinds the start time is part
// of it, so a new run gets a fresh key and its mark is not cleared by a click on the previous run.
// An empty result means the kind has no mark.
std::string ActivityNewMarkKey(int32_t kind, const std::string& prefix) {
  const act::KindInfo* info = act::FindKind(kind);
  auto* activity = ActivityRecord();
  // These two kinds end in a fixed 0 instead of a start time, so their key stays the same for
  // good. info is read before the null test below, so the kind table must contain 7 and 8; the
  // same goes for 6.
  if (kind == 7 || kind == 8) return prefix + "_" + std::string(info->word) + "_0";
  if (kind == 6) {
    const int64_t start = activity ? activity->GetMapInt64(info->period, "0", 0) : 0;
    // Rounds up to whole days: a start of exactly 2 days gives 2, one second more gives 3.
    const int64_t day = (start + act::kDaySeconds - 1) / act::kDaySeconds;
    return prefix + "_MeiRiZheKou_" + std::to_string(day) + "_" + std::to_string(start);
  }
  if (!info || info->word.empty() || info->period.empty()) return {};
  // Kind 35 takes its start from a map of its own, not from the period map the other kinds use.
  const std::string_view instance = kind == 35 ? act::todayRechargeInstance : info->period;
  const int64_t start = activity ? activity->GetMapInt64(instance, "0", 0) : 0;
  return prefix + "_" + std::string(info->word) + "_" + std::to_string(start);
}

// ---- the tab ----

class OneHuoDongTab : public ui::PanelBase {
  // Indexes into three different widget lists, which is why the name, icon and badge can all be 0.
  static constexpr size_t kName = 0, kIcon = 0, kBadge = 0, kSelected = 1, kDot = 2;

 public:
  void SetData(int32_t id) {
    // The kind and rank are taken here and kept, because a click later rebuilds the panel's
    // selection key from them.
    if (const FixedTab* fixed = FindFixedTab(id)) {
      kind_ = fixed->kind;
      rank_ = fixed->rank;
      SetLabel(kName, items::Msg(fixed->message));
      LoadPicture(ListItem<engine::ui::UITexture>(texs, kIcon), std::string(fixed->icon));
    } else {
      kind_ = RewardInt(id, act::column::Type);
      rank_ = RewardInt(id, act::column::rank);
      SetLabel(kName, RewardText(id, act::column::name));
      LoadPicture(ListItem<engine::ui::UITexture>(texs, kIcon), RewardText(id, act::column::icon));
    }
    static constexpr int32_t kNewKinds[] = {2, 4, 5, 12, 35};
    // Picks the badge: kinds 2, 4, 5, 12 and 35 get the new badge, the others the hot one. This is
    // separate from isNew_, which comes from the stored mark.
    const bool fresh = std::find(std::begin(kNewKinds), std::end(kNewKinds), kind_) != std::end(kNewKinds);
    if (auto* badge = ListItem<engine::ui::UISprite>(sprites, kBadge)) {
      items::SetSprite(badge, fresh ? "xs" : "hot");
      if (auto* caption = badge->gameObject()->FindChild("Text"))
        if (auto* text = caption->GetComponent<engine::ui::UILabel>())
          text->SetText(items::Msg(fresh ? msg::BADGE_NEW : msg::BADGE_HOT));
    }
    // NewMarkKey uses kind_, so the flag can be read only after the kind has been set above.
    isNew_ = Flag(NewMarkKey());
    Refresh();
  }
  void Refresh() {
    if (auto* dot = ListItem<engine::ui::UISprite>(sprites, kDot)) items::SetActive(dot->gameObject(), TypeFlag(kind_));
  }
  void SetSelected(bool selected) {
    if (auto* mark = ListItem<engine::ui::UISprite>(sprites, kSelected)) items::SetActive(mark->gameObject(), selected);
    if (auto* label = ListItem<engine::ui::UILabel>(labels, kName))
      label->SetColor(selected ? engine::ui::Color::FromBytes(255, 215, 127)
                               : engine::ui::Color::FromBytes(223, 170, 154));
  }
  // Clears the new mark, updates the dots, then selects the activity. The preference is written
  // just when the mark was still set, so repeated clicks on a seen tab do not save again.
  void OnPanelClick() {
    const std::string key = NewMarkKey();
    SetFlag(key, false);
    if (isNew_ && !key.empty()) {
      engine::Prefs::SetInt(key, 0);
      engine::Prefs::Save();
    }
    isNew_ = false;
    Refresh();
    // The bar's dot sums up marks like the one just cleared, so it is told to look again if it is
    // on screen.
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(panel::ActivityBarPanel))
      if (auto* bar = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::ActivityBarPanel))
        bar->MemberCall("RefreshActivityDot");
    // The discount is not selected here: its left counts are requested first, and
    // ShowDailyDiscountCounts selects the activity once it is handed the list. The dot is hidden
    // directly, since Refresh above ran before this branch.
    if (kind_ == 6) {
      items::CallNetwork("RequestDailyDiscountCounts");
      SetFlag(std::string(discountNewDayFlag), false);
      if (auto* dot = ListItem<engine::ui::UISprite>(sprites, kDot)) items::SetActive(dot->gameObject(), false);
      return;
    }
    if (auto* activities = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::PanelHuoDongSystem)) {
      // Must equal the key under which the panel listed the activity, or SelectActivity finds
      // nothing. Kind 35 at rank 12 gives 120035, from which the panel gets the kind back as the
      // remainder by 10000.
      Value args[] = {Value(kind_ + rank_ * 10000), Value(false)};
      activities->MemberCall("SelectActivity", args);
    }
  }
  bool isNew() const { return isNew_; }
  int32_t kind() const { return kind_; }

 private:
  std::string NewMarkKey() const {
    // The mark belongs to one account on one server: uid 42 on server 3 starts the key with 42_3.
    // Without an account the uid is 0.
    auto* account = protocol::StoredAccount();
    const int32_t uid = account ? account->GetInt(protocol::reddot::accountUid, 0) : 0;
    return ActivityNewMarkKey(kind_, std::to_string(uid) + "_" + std::to_string(ui::GlobalStore().gServerId));
  }
  int32_t kind_ = 0;
  int32_t rank_ = 0;
  bool isNew_ = false;
};

// ---- a reward row ----

// One entry of the selected activity: its target and progress, its reward cells and a claim button, a claimed
// mark or the target not reached.
class OneHuoDongSystemInfo : public ui::PanelBase {
  static constexpr size_t kTarget = 0, kProgress = 1, kButtonText = 2;
  static constexpr size_t kCells = 0;
  static constexpr size_t kButton = 0, kClaimed = 1;

 public:
  void SetData(int32_t id) {
    id_ = id;
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kCells);
    if (grid) {
      // The old cells go at once, before new ones are added, so a row that is set again does not
      // hold two sets.
      app::Global::DestroyChildrenImmediate(grid->gameObject());
      AddRewardCells(grid->gameObject(), id, 0.7f);
    }
    Refresh();
  }
  void Refresh() {
    auto entry = protocol::ReadActivityEntry(ui::GlobalStore(), id_);
    auto* activity = ActivityRecord();
    // With no table entry or no activity record the row keeps its last look and its last
    // claimable_.
    if (!entry || !activity) return;
    // The standing gathers what the records say about the player for this kind, and EntryState
    // weighs it against the table entry. The panel's row order comes from the same two inputs, so
    // a row and its place agree.
    const act::Standing standing = protocol::ActivityStanding(entry->kind, *activity, protocol::StoredAccount(), Now());
    const act::Verdict verdict = act::EntryState(*entry, standing);
    SetLabel(kTarget, items::Fmt(msg::ROW_TARGET, {std::to_string(entry->finishValue)}));
    // Progress is capped at the target: 120 of 100 shows as 100 of 100. Kinds 36 and 4 show no
    // progress text.
    const int64_t shown =
        std::min<int64_t>(entry->kind == 36 || entry->kind == 4 ? 0 : standing.progress, entry->finishValue);
    SetLabel(kProgress,
             entry->kind == 36 || entry->kind == 4
                 ? std::string()
                 : items::Fmt(msg::ROW_PROGRESS, {std::to_string(shown), std::to_string(entry->finishValue)}));
    // Three looks from one verdict: claimed shows the mark and hides the button, claimable enables
    // the button, and anything else shows it disabled with the not-reached caption.
    claimable_ = verdict.state == act::State::Claimable;
    items::SetActive(GameObjectAt(kClaimed), verdict.state == act::State::Claimed);
    auto* button = GameObjectAt(kButton);
    items::SetActive(button, verdict.state != act::State::Claimed);
    items::SetButtonEnabled(button, claimable_);
    SetLabel(kButtonText, items::Msg(claimable_ ? msg::ROW_CLAIM : msg::ROW_NOT_REACHED));
  }
  void OnClaimClick() {
    // Judges the row again, since the records may have changed after it was drawn; a row that is
    // no longer claimable sends nothing.
    Refresh();
    if (!claimable_) return;
    items::CallNetwork("SendActivityRewardClaim", {Value(id_), Value(0)});
  }
  int32_t id() const { return id_; }

 private:
  int32_t id_ = 0;
  bool claimable_ = false;
};

// ---- the event view ----

class OneEventGotoRow : public ui::PanelBase {
  static constexpr size_t kPicture = 0, kTitle = 0, kCountdown = 1, kText = 2, kGo = 0;

 public:
  void SetData(std::string picture, int32_t kind, int32_t end, std::string title, std::string body) {
    LoadPicture(ListItem<engine::ui::UITexture>(texs, kPicture), picture);
    kind_ = kind;
    // The counterpart of the cast in ShowEventInfo: the end crosses the script call as a signed
    // int and becomes an unsigned time again.
    end_ = static_cast<uint32_t>(end);
    SetLabel(kTitle, std::move(title));
    SetLabel(kText, std::move(body));
    // For these two kinds there is nowhere to go, so the button is hidden and the text is set at
    // height 100 instead of 80.
    const bool displayOnly = kind == 26 || kind == 46;
    items::SetActive(GameObjectAt(kGo), !displayOnly);
    if (auto* text = ListItem<engine::ui::UILabel>(labels, kText))
      text->gameObject()->SetLocalPosition({0, displayOnly ? 100.0f : 80.0f, -15});
    OnPanelTick();
  }
  void OnPanelTick() {
    auto* label = ListItem<engine::ui::UILabel>(labels, kCountdown);
    if (!label) return;
    const int64_t left = int64_t{end_} - Now();
    // The label is hidden once the end is reached. The test for at least 1 also keeps a negative
    // remainder from turning into a huge unsigned number in the cast.
    if (left >= 1) {
      label->SetText(app::QoMain::FormatDayTime(static_cast<uint32_t>(left)));
      items::SetActive(label, true);
    } else {
      items::SetActive(label, false);
    }
  }
  // Sends the player to the place the activity is about and then closes the activities. A refusal
  // returns early, so the panel stays open under the tip.
  void Go() {
    auto& global = ui::GlobalStore();
    switch (kind_) {
      case 13:
      case 18:
      case 19:
      case 28:
        // The mode is stored before the menu is opened, so the menu finds the right one already in
        // place while it sets itself up.
        global.SetInt(global::chapterMenuMode, 1);
        OpenChapterMenu(FindOpenChapter(global.GetInt(global::normalChapter, kFirstChapter)), -450, true,
                        "PanelPTFuBenMenu");
        break;
      case 14:
      case 15:
        if (items::AccountInt(act::accountLevel) < kArenaLevel) {
          items::ShowTip(items::Msg(msg::ARENA_LEVEL));
          return;
        }
        // The main layer is hidden first and the target shown on it afterwards; the other order
        // would hide the panel just opened.
        ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
        ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelArena, ui::MainLayer(), {0, 0, -5});
        TellCity(panel::PanelArena);
        break;
      case 20:
      case 21:
      case 29:
        // A highest stage of 10012 is refused and 10013 passes; a player with nothing stored reads
        // as 0 and is refused.
        if (global.GetInt(global::highestBattle, 0) < kEliteOpenStage) {
          items::ShowTip(items::Fmt(msg::ELITE_LOCKED, {"3", items::ItemBattleText(kEliteOpenStage, "name")}));
          return;
        }
        global.SetInt(global::chapterMenuMode, 2);
        OpenChapterMenu(FindOpenChapter(global.GetInt(global::eliteChapter, kFirstChapter)), -450, true,
                        "PanelJYFuBenMenu");
        break;
      case 27:
      case 40:
        ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
        ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelRecruitHall, ui::MainLayer(), {0, 0, -150});
        TellCity(panel::PanelRecruitHall);
        break;
      case 31:
      case 32:
      case 33:
        global.SetInt(global::chapterMenuMode, 3);
        // No chapter is handed over here: with withChapter false the 0 is ignored and the menu
        // chooses its own content.
        OpenChapterMenu(0, -150, false, "PanelDYFuBenMenu");
        break;
      default:
        break;
    }
    // The chapter cases have closed the panel already in OpenChapterMenu; this call serves the
    // arena and the recruit hall.
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelHuoDongSystem, false);
  }

  // Supplies the player's level to the shared function of the same name, so script callers pass
  // just the chapter.
  int32_t FindOpenChapter(int32_t chapter) const {
    return activities::FindOpenChapter(chapter, items::AccountInt(act::accountLevel));
  }

 private:
  static constexpr int32_t kFirstChapter = 1000, kArenaLevel = 15, kEliteOpenStage = 10013;

  // Gives the main city the name of the panel now in front. With no city panel found the call is
  // skipped.
  static void TellCity(std::string_view name) {
    if (auto* city = ui::QoScirptBehaviour::FindHotUpdatePanel(panel::MainCityPanel)) {
      Value key{std::string(name)};
      city->MemberCall("SetData", std::span<const Value>(&key, 1));
    }
  }
  // The menu's name differs from the panel opened: PanelChapterMenu is one panel for the three
  // modes, while the city is told which of them is meant.
  static void OpenChapterMenu(int32_t chapter, float z, bool withChapter, std::string_view menu) {
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
    ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelHuoDongSystem, false);
    auto* chapters = ui::QoScirptBehaviour::ShowHotUpdatePanel(panel::PanelChapterMenu, ui::MainLayer(), {0, 0, z});
    if (chapters && withChapter) {
      Value arg(chapter);
      chapters->MemberCall("SetData", std::span<const Value>(&arg, 1));
    }
    TellCity(menu);
  }

  int32_t kind_ = 0;
  uint32_t end_ = 0;
};

// ---- the panel ----

class PanelHuoDongSystem : public ui::PanelBase {
  // Widgets.
  static constexpr size_t kTitle = 0, kPeriod = 1, kDesc = 2;
  static constexpr size_t kBackground = 0, kFundBanner = 1, kBand = 2;
  static constexpr size_t kTabs = 0, kRows = 1;
  // Indexes into one list of objects, so two names can share an object: 3 is both the rows' frame
  // and what a bought fund shows. Changing either number alone would part them.
  static constexpr size_t kScroll = 1, kClaimAll = 11, kEventView = 9, kFundBought = 3, kFundOffer = 5, kFundCell = 6,
                          kTodayChargeView = 13, kInvestView = 14, kRowsView = 3, kDailyChargeView = 4,
                          kVipPacksView = 7, kDiscountView = 8, kGiftPackView = 15, kWeekWelfareView = 16;

 public:
  void OnPanelInit() {
    boot::QoResourceManager::LoadImage("ChapterImg", "ChapterRuKouBg.png", ListItem<engine::ui::UITexture>(texs, 0));
    boot::QoResourceManager::LoadImage("HuoDong", "HengTiao.png", ListItem<engine::ui::UITexture>(texs, kBand));
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
  }
  // Forgets the last selection before collecting, so the first tab added becomes the selected one
  // unless another is asked for meanwhile.
  void OnPanelShow() {
    remembered_ = 0;
    selectedKey_ = 0;
    CollectActivities();
    AddNextTab();
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(panel::PanelHuoDongSystem, false); }

  // Every running activity by its sort key; rebuilt on each show, so a kept panel lists each once.
  void CollectActivities() {
    // Tabs, handles and list are dropped together: a handle left in titles_ would make AddNextTab
    // take its key for built.
    all_.clear();
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kTabs))
      app::Global::DestroyChildrenImmediate(grid->gameObject());
    titles_.clear();
    auto* server = ServerRecord();
    const int32_t switches = server ? server->GetInt(protocol::field::switchBits, 0) : 0;
    const int32_t lottery = server ? server->GetMapInt(act::accountEntries, std::to_string(act::kLotteryListed), 0) : 0;
    // The week welfare is entered before the activity record is looked up, so the panel has this
    // tab even without a record.
    all_[act::ActivitySortKey(102, 1)] = {act::kFixedTabBase + 2};
    auto* activity = ActivityRecord();
    if (!activity) return;
    for (int32_t kind = 1; kind <= 46; ++kind) {
      if (kind == 37 || all_.count(kind)) continue;
      // Kinds 30 to 33 depend on one server switch, bit 10, and stay out of the list while it is
      // off.
      if (kind >= 30 && kind <= 33 && ((switches >> 10) & 1) == 0) continue;
      if (kind == 36 && !IsInvestPlanOpen()) continue;
      if (kind == 38 && lottery < 1) continue;
      const std::vector<int32_t> ids = protocol::ActivityIds(*activity, kind);
      if (ids.empty()) continue;
      // The key orders by rank first and kind second, and the map's order is the order of the
      // tabs. The rank comes from the first id, the same id the tab is given, so the tab rebuilds
      // the same key.
      all_[act::ActivitySortKey(kind, RewardInt(ids.front(), act::column::rank))] = ids;
    }
  }

  // Keeps the plan listed while there is something to buy or claim. With 7 days, claims for days 1
  // to 6 still list it, and the claim for day 7 takes it off at the next show.
  bool IsInvestPlanOpen() {
    auto* activity = ActivityRecord();
    const std::vector<int32_t> ids = activity ? protocol::ActivityIds(*activity, 36) : std::vector<int32_t>{};
    if (ids.empty()) return false;
    auto* account = protocol::StoredAccount();
    const int32_t bought =
        account ? account->GetMapInt(act::accountEntries, std::to_string(act::kPlanPurchaseTime), 0) : 0;
    if (bought <= 0) return true;
    // The account needs no check here: a purchase time above 0 can only have come from one.
    const int32_t claimed = account->GetMapInt(act::accountEntries, std::to_string(act::kPlanClaimed), 0);
    // The entry with the highest id is taken as the plan's last day. The loop stops at 31, as the
    // claimed days are bits of a single int.
    const int32_t last = RewardInt(*std::max_element(ids.begin(), ids.end()), act::column::maskFlag);
    for (int32_t day = 1; day <= std::min(last, 31); ++day)
      if (!act::Bit(claimed, day)) return true;
    return false;
  }

  // Adds the first tab not built yet and schedules itself for the next, so a long list does not
  // build in one frame. When titles_ covers the whole list, the grid is laid out a last time and
  // the chain ends.
  void AddNextTab() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kTabs);
    if (!grid) return;
    for (const auto& [key, ids] : all_) {
      if (titles_.count(key)) continue;
      auto* tab =
          ui::QoScirptBehaviour::NewInstance(panel::OneHuoDongTab, grid->gameObject(), engine::Vector3{0, 0, -5});
      if (!tab) {
        core::Logger::LogError("PanelHuoDongSystem: no tab template");
        return;
      }
      Value id(ids.front());
      tab->MemberCall("SetData", std::span<const Value>(&id, 1));
      char name[32];
      // Six digits with leading zeros let names sort as the keys do: 10102 becomes 010102 and
      // comes before 120035.
      std::snprintf(name, sizeof(name), "OneHuoDongSystemTitle%06d", key);
      tab->gameObject()->SetName(name);
      // Entered before the selection below, because SelectActivity marks tabs by walking titles_.
      titles_[key] = engine::Handle<engine::GameObject>(tab->gameObject());
      if (remembered_ != 0 && remembered_ == selectedKey_) {
        // The remembered activity is selected already: the new tab is marked and the rows go on being built,
        // instead of being made again for every tab that comes.
        Value on(key == selectedKey_);
        tab->MemberCall("SetSelected", std::span<const Value>(&on, 1));
      } else if (remembered_ != 0) {
        // Reached when another activity was asked for after the first tab had been selected. The
        // selection works even if its tab does not exist yet, and the tab is marked when it
        // arrives.
        SelectActivity(remembered_, false);
      } else {
        remembered_ = key;
        SelectActivity(key, true);
      }
      grid->repositionNow = true;
      // Scheduled after the selection, because SelectActivity stops the routines that are running.
      if (auto* b = dsb()) b->MemberCallDelayed("AddNextTab", {}, 0.01f);
      return;
    }
    grid->repositionNow = true;
  }

  void SelectActivityByKind(int32_t kind) {
    // The discount cannot be asked for this way; its selection goes through
    // ShowDailyDiscountCounts, which brings the left counts.
    if (kind == 6) return;
    for (const auto& [key, ids] : all_)
      if (key % 10000 == kind) {
        // Just stores the wish: the next AddNextTab call that makes a tab sees that it differs
        // from the selected key and selects it. It therefore has to be called while tabs are still
        // being added.
        remembered_ = key;
        return;
      }
  }

  // Switches the panel to one activity: old routines stop, tabs are marked, the entries are
  // sorted, then the text, the view and the rows follow. first is passed on to the daily discount,
  // which picks today's day when it is set.
  void SelectActivity(int32_t key, bool first) {
    // Ends the row building of the previous activity; otherwise its next delayed step would run
    // against the new rowOrder_.
    if (auto* b = dsb()) b->StopAllRoutines();
    selectedKind_ = key % 10000;
    selectedKey_ = key;
    // No real remainder has this value, so the next tick writes the period text even if both
    // activities have the same time left.
    shownLeft_ = INT64_MIN;
    for (const auto& [k, tab] : titles_)
      if (auto* object = tab.Get())
        if (auto* script = object->GetComponent<ui::QoScirptBehaviour>()) {
          Value on(k == key);
          script->MemberCall("SetSelected", std::span<const Value>(&on, 1));
        }
    rowOrder_.clear();
    // Must be emptied along with rowOrder_: an id still present here would count as built and get
    // no row.
    rows_.clear();
    items::SetActive(GameObjectAt(kClaimAll), false);
    auto it = all_.find(key);
    // An unlisted key ends here with no tab marked and the claim-all button hidden.
    if (it == all_.end()) return;
    for (int32_t id : it->second)
      if (id > 0) rowOrder_.emplace_back(SortKey(id), id);
    // Equal keys keep both rows, ordered by id.
    std::sort(rowOrder_.begin(), rowOrder_.end());
    if (rowOrder_.empty()) return;
    // No row exists yet, so the claim-all button is judged from the entries alone;
    // AddNextRewardRow judges it again by built rows at the end.
    UpdateClaimAll(false);
    // This is the first entry in panel order, not necessarily the smallest id; its table row
    // supplies the title and description.
    const int32_t lowest = rowOrder_.front().second;
    if (const FixedTab* fixed = FindFixedTab(lowest)) {
      SetLabel(kTitle, items::Msg(fixed->message));
      SetLabel(kDesc, std::string());
    } else {
      SetLabel(kTitle, RewardText(lowest, act::column::name));
      SetLabel(kDesc, RewardText(lowest, act::column::desc));
    }
    // The period has to be read before ShowView, since the event view and today's recharge are
    // given start_ and end_.
    ReadPeriod();
    ShowView(first, lowest);
    auto* desc = ListItem<engine::ui::UILabel>(labels, kDesc);
    auto* band = ListItem<engine::ui::UITexture>(texs, kBand);
    // The band is narrower where the packs' page has no description.
    const bool packs = selectedKind_ == 5 || selectedKind_ == 6;
    if (band) {
      band->gameObject()->SetLocalScale({604, packs ? 56.0f : 74.0f, 1});
      band->gameObject()->SetLocalPosition({0, packs ? 16.0f : 4.0f, 0});
    }
    if (packs) {
      items::SetActive(desc, false);
    } else if (desc) {
      items::SetActive(desc, true);
      const bool fund = selectedKind_ == 7 || selectedKind_ == 8;
      desc->gameObject()->SetLocalPosition({0, fund ? 0.0f : -15.0f, -15});
    }
    // The very first selection skips the scroll reset; later ones return the list to its top.
    if (selected_) items::ResetScroll(GameObjectAt(kScroll), {0, 0, 0}, 0, 0, 630, 350);
    selected_ = true;
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, kRows))
      app::Global::DestroyChildrenImmediate(grid->gameObject());
    // The old row objects are destroyed just above, so the grid is empty when the first new row
    // goes in.
    if (!NoRowKind(selectedKind_)) AddNextRewardRow();
  }

  // Works like AddNextTab, with 0.1 s between rows: it takes the first entry of rowOrder_ without
  // a row, builds it and schedules the next step. The call that finds nothing left judges the
  // claim-all button by the finished rows.
  void AddNextRewardRow() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, kRows);
    if (!grid) return;
    for (const auto& [sortKey, id] : rowOrder_) {
      if (id < 1 || rows_.count(id)) continue;
      auto* row = ui::QoScirptBehaviour::NewInstance(panel::OneHuoDongSystemInfo, grid->gameObject(),
                                                     engine::Vector3{0, 0, -5});
      if (!row) {
        core::Logger::LogError("PanelHuoDongSystem: no reward row template");
        return;
      }
      Value arg(id);
      row->MemberCall("SetData", std::span<const Value>(&arg, 1));
      char name[48];
      // Sort key first, id second, both padded, so names sort like rowOrder_: key 1000 with id 205
      // ends in 0100000000205. The longest result, with its terminator, takes 43 of the 48 bytes.
      std::snprintf(name, sizeof(name), "OneHuoDongSystemInfo%05d%08d", sortKey, id);
      row->gameObject()->SetName(name);
      rows_[id] = engine::Handle<engine::GameObject>(row->gameObject());
      grid->repositionNow = true;
      if (auto* b = dsb()) b->MemberCallDelayed("AddNextRewardRow", {}, 0.1f);
      return;
    }
    grid->repositionNow = true;
    UpdateClaimAll(true);
  }

  // Redraws the selected activity from the current records without selecting it again: its own
  // page first, then the finished rows, then the tabs' dots. Rows keep their place, as neither
  // rowOrder_ nor the row names are sorted anew.
  void Refresh() {
    if (selectedKind_ == 4) CallView(kDailyChargeView, "Refresh");
    if (selectedKind_ == 5) CallView(kVipPacksView, "Refresh");
    if (selectedKind_ == 6) CallView(kDiscountView, "Refresh");
    if (selectedKind_ == 102) RefreshWeekWelfareView();
    if (selectedKind_ == 7) ShowGrowthFund();
    if (selectedKind_ == 35 || selectedKind_ == 36)
      if (auto* page = ViewScript(selectedKind_ == 35 ? kTodayChargeView : kInvestView)) page->MemberCall("Refresh");
    if (!OwnPageKind(selectedKind_)) {
      // Rows only; kind 34 keeps its note and an event its view instead of the rows' frame.
      if (selectedKind_ != 34 && !EventKind(selectedKind_)) items::SetActive(GameObjectAt(kRowsView), true);
      items::SetActive(GameObjectAt(kDailyChargeView), false);
      items::SetActive(GameObjectAt(kFundOffer), false);
    }
    for (const auto& [id, row] : rows_)
      if (auto* object = row.Get())
        if (auto* script = object->GetComponent<ui::QoScirptBehaviour>()) script->MemberCall("Refresh");
    for (const auto& [key, tab] : titles_)
      if (auto* object = tab.Get())
        if (auto* script = object->GetComponent<ui::QoScirptBehaviour>()) script->MemberCall("Refresh");
    Reposition(ListItem<engine::ui::UIGrid>(grids, kRows) ? ListItem<engine::ui::UIGrid>(grids, kRows)->gameObject()
                                                          : nullptr);
    // Rows are re-judged: a claimed row moves behind the others on the next selection.
    for (auto& [sortKey, id] : rowOrder_) sortKey = SortKey(id);
    UpdateClaimAll(true);
  }

  // Shows the period with the time left in brackets. An activity without a period has an end of 0,
  // which makes the remainder negative and hides the label.
  void OnPanelTick() {
    auto* label = ListItem<engine::ui::UILabel>(labels, kPeriod);
    if (!label || !PeriodLineShown()) return;
    const int64_t left = countdownEnd_ - Now();
    // The text changes once a second: the ticks in between leave it (and the heap) alone.
    if (left == shownLeft_) return;
    shownLeft_ = left;
    if (left >= 1) {
      label->SetText(FormatActivityPeriod(start_, end_) + "[" + items::Msg(msg::TIME_LEFT) +
                     app::QoMain::FormatDayTime(static_cast<uint32_t>(left)) + "]");
      items::SetActive(label, true);
    } else {
      items::SetActive(label, false);
    }
  }

  // Stores the left counts and then selects the discount. The order matters, as selecting runs the
  // discount view while the counts should already be in the object store.
  void ShowDailyDiscountCounts(const Value& list, int32_t flag) {
    int32_t rank = 0;
    for (const auto& [key, ids] : all_)
      if (key % 10000 == 6) {
        rank = key / 10000;
        break;
      }
    counts_ = list;
    if (auto* b = dsb()) b->SetObject(std::string(discountCountsObject), list);
    // Builds the key from the listed rank. With the discount not listed the rank stays 0, and
    // SelectActivity finds no entry for key 6. A flag above 0 makes the view open on today's day.
    SelectActivity(rank * 10000 + 6, flag > 0);
  }
  // A gift-pack activity (kinds 100, 101) is listed when another panel asks for it, and selected.
  void ShowFixedActivity(int32_t kind) {
    // Kind 102 is left out because CollectActivities lists it on its own.
    for (const FixedTab& fixed : kFixedTabs)
      if (fixed.kind == kind && kind != 102) {
        const int32_t key = act::ActivitySortKey(kind, fixed.rank);
        all_[key] = {fixed.id};
        // If tabs are still being added, the running chain picks this up; if none exists yet, the
        // call below starts it.
        remembered_ = key;
        if (titles_.empty()) AddNextTab();
      }
  }
  void HideClaimAll() { items::SetActive(GameObjectAt(kClaimAll), false); }
  // This and the next two calls pass a request on to a view inside the panel, so the caller needs
  // to know just the panel's name.
  void ForwardDailyDiscountDay(int32_t id) {
    Value arg(id);
    CallView(kDiscountView, "SelectDay", std::span<const Value>(&arg, 1));
  }
  void ForwardRewardPreview(int32_t id, const Value& position) {
    Value args[] = {Value(id), position};
    CallView(kDailyChargeView, "ShowRewardPreview", args);
  }
  void ForwardPreviewClose() { CallView(kDailyChargeView, "HideRewardPreview"); }
  void RefreshWeekWelfareView() {
    auto* view = GameObjectAt(kWeekWelfareView);
    // A hidden view is not refreshed.
    if (view && view->activeSelf()) CallView(kWeekWelfareView, "Refresh");
  }
  // Sends the kind, not the ids, so the rows shown on screen play no part in what is claimed.
  void ClaimAll() { items::CallNetwork("SendActivityClaimAll", {Value(selectedKind_)}); }
  void BuyGrowthFund() { items::BuyChargePack(act::kFundChargeRow); }
  void Noop() {}

  int32_t selectedKind() const { return selectedKind_; }
  const std::map<int32_t, std::vector<int32_t>>& activities() const { return all_; }

 private:
  static int32_t SortKey(int32_t id) { return RowSortKeyOf(id); }

  // Shown when one built row is claimable, the activity has more than two entries and, for the fund, it is bought.
  void UpdateClaimAll(bool builtOnly) {
    bool any = false;
    // Keys from 1000 to 1099 are the claimable ones. With builtOnly an entry counts once its row
    // exists, so the button does not appear ahead of the rows it stands for.
    for (const auto& [sortKey, id] : rowOrder_)
      if (sortKey >= 1000 && sortKey <= 1099 && (!builtOnly || rows_.count(id))) any = true;
    if (rowOrder_.size() <= 2 || NoRowKind(selectedKind_)) any = false;
    // The fund's entries can look claimable by progress while the fund is not bought: with 5
    // entries and one at key 1003, the button still stays hidden.
    if (selectedKind_ == 7 && items::Counter(act::kFundBought) <= 0) any = false;
    items::SetActive(GameObjectAt(kClaimAll), any);
  }

  void ReadPeriod() {
    const act::KindInfo* info = act::FindKind(selectedKind_);
    auto* activity = ActivityRecord();
    if (!info || info->period.empty() || !activity) {
      countdownEnd_ = 0;
      return;
    }
    // Entry 0 of the period map is the start and entry 1 the end, both 0 when absent.
    start_ = activity->GetMapInt64(info->period, "0", 0);
    end_ = activity->GetMapInt64(info->period, "1", 0);
    countdownEnd_ = end_;
  }

  // No period line for kinds 4 and 7; today's recharge shows its period and countdown on its own page.
  bool PeriodLineShown() const { return selectedKind_ != 4 && selectedKind_ != 7 && selectedKind_ != 35; }

  void ShowView(bool first, int32_t lowest) {
    // The views this function switches. The claim-all button (11) and the fund's cell (6) are
    // missing on purpose, since other methods control them.
    static constexpr size_t kViews[] = {2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14, 15, 16};
    std::vector<size_t> shown;
    if (selectedKind_ == 4) {
      shown = {kDailyChargeView};
    } else if (selectedKind_ == 5) {
      shown = {kVipPacksView, 10};
    } else if (selectedKind_ == 6) {
      shown = {2, kDiscountView, 10};
    } else if (selectedKind_ == 102) {
      shown = {kWeekWelfareView};
    } else if (EventKind(selectedKind_)) {
      shown = {9};
    } else if (selectedKind_ == 100 || selectedKind_ == 101) {
      shown = {kGiftPackView};
    } else if (selectedKind_ == 35) {
      // Without an id for today's recharge nothing is shown, and ShowTodayCharge returns early as
      // well.
      if (TodayChargeId() != 0) shown = {kTodayChargeView};
    } else if (selectedKind_ == 36) {
      shown = {kInvestView};
    } else if (selectedKind_ == 7) {
      shown = {2, 10};
    } else if (selectedKind_ == 34) {
      shown = {10, 12};
    } else {
      shown = {2, 3, 10};
    }
    // Sets each listed view on or off, so nothing of the last activity stays visible. The calls
    // below must come after it: for kind 7 the loop hides 3 and 5, and ShowGrowthFund then turns
    // one of them on.
    for (size_t view : kViews)
      items::SetActive(GameObjectAt(view), std::find(shown.begin(), shown.end(), view) != shown.end());
    items::SetActive(ListItem<engine::ui::UILabel>(labels, kPeriod), PeriodLineShown());
    if (selectedKind_ == 4) CallView(kDailyChargeView, "Refresh");
    if (selectedKind_ == 5) ShowVipPacks();
    if (selectedKind_ == 6) ShowDailyDiscount(first);
    if (selectedKind_ == 7) ShowGrowthFund();
    if (EventKind(selectedKind_)) ShowEventInfo(lowest);
    if (selectedKind_ == 35) ShowTodayCharge();
    if (selectedKind_ == 100 || selectedKind_ == 101) {
      Value kind(selectedKind_);
      CallView(kGiftPackView, "SetData", std::span<const Value>(&kind, 1));
    }
  }

  void ShowGrowthFund() {
    // A missing account counts as bought, so the offer is not shown before the player's data is
    // there.
    const bool bought = !protocol::StoredAccount() || items::Counter(act::kFundBought) != 0;
    items::SetActive(GameObjectAt(kFundBought), bought);
    items::SetActive(GameObjectAt(kFundOffer), !bought);
    if (bought) return;
    boot::QoResourceManager::LoadImage(imagePack, "redbg.png", ListItem<engine::ui::UITexture>(texs, kFundBanner));
    auto* holder = GameObjectAt(kFundCell);
    // The cell is made once; as long as the holder has a child, further calls add nothing.
    if (holder && holder->childCount() == 0)
      if (auto* cell = ui::QoScirptBehaviour::NewInstance(items::panel::PanelItemShow, holder, {0, 0, -5})) {
        cell->gameObject()->SetLocalScale({0.8f, 0.8f, 1});
        Value args[] = {Value(ui::GlobalStore().GetConstInt("MAIL_ATTACH_TYPE_GMONEY").value_or(0)), Value(16888),
                        Value(0)};
        cell->MemberCall("SetData", args);
      }
  }

  static int32_t TodayChargeId() {
    auto* activity = ActivityRecord();
    // For kind 35 the rewards field is a single id rather than a list, and 0 means there is none.
    return activity ? activity->GetInt(act::FindKind(35)->rewards, 0) : 0;
  }
  void ShowTodayCharge() {
    const int32_t id = TodayChargeId();
    auto* script = ViewScript(kTodayChargeView);
    if (id == 0 || !script) return;
    // The order follows SetData of PanelHuoDongTimedGift: period, kind, end, id.
    Value args[] = {Value(FormatActivityPeriod(start_, end_)), Value(selectedKind_), Value(static_cast<int32_t>(end_)),
                    Value(id)};
    script->MemberCall("SetData", args);
  }
  void CallView(size_t view, std::string_view member, std::span<const Value> args = {}) const {
    // A view that is absent or has no script makes the call do nothing, so callers do not check
    // first.
    if (auto* script = ViewScript(view)) script->MemberCall(member, args);
  }
  // The VIP packs: the last pack, by id, whose tier (maskFlag - 1) the VIP level reaches, and the sorted list.
  void ShowVipPacks() {
    auto* activity = ActivityRecord();
    if (!activity) return;
    std::vector<int32_t> ids = protocol::ActivityIds(*activity, 5);
    std::sort(ids.begin(), ids.end());
    const int32_t vip = items::AccountInt(act::accountVip);
    int32_t unlocked = 0;
    Value list = Value::MakeList();
    for (int32_t id : ids) {
      // Later ids overwrite earlier ones, so the last match stands. At VIP level 3, packs with
      // maskFlag 1, 3, 4 and 5 end on the one with 4, since 4 - 1 is still reached. With no match
      // the id stays 0.
      if (RewardInt(id, act::column::maskFlag) - 1 <= vip) unlocked = id;
      list.AsList().push_back(Value(id));
    }
    Value args[] = {Value(unlocked), list};
    CallView(kVipPacksView, "SetPacks", args);
  }
  // The discount: on the first open the day of today (the first day before the cycle starts), else a refresh.
  void ShowDailyDiscount(bool first) {
    auto* activity = ActivityRecord();
    if (!first || !activity) {
      CallView(kDiscountView, "Refresh");
      return;
    }
    std::vector<int32_t> ids = protocol::ActivityIds(*activity, 6);
    std::sort(ids.begin(), ids.end());
    const int32_t today =
        DailyDiscountDay(activity->GetMapInt64(act::discountCycleStart, "0", 0), net::DynNetObject::Now());
    int32_t chosen = 0;
    // The maskFlag column holds the day a discount belongs to. If no entry has today's day, chosen
    // stays 0 and is passed on as it is.
    for (int32_t id : ids)
      if (RewardInt(id, act::column::maskFlag) == today) {
        chosen = id;
        break;
      }
    // Day 0 stands for a cycle that has not begun; the smallest id is taken as the first day.
    if (today == 0 && !ids.empty()) chosen = ids.front();
    Value arg(chosen);
    CallView(kDiscountView, "SelectDay", std::span<const Value>(&arg, 1));
  }
  ui::QoScirptBehaviour* ViewScript(size_t view) const {
    auto* object = GameObjectAt(view);
    return object ? object->GetComponent<ui::QoScirptBehaviour>() : nullptr;
  }

  void ShowEventInfo(int32_t id) {
    std::string text = RewardText(id, act::column::desc);
    if (selectedKind_ == 27) {
      auto* activity = ActivityRecord();
      // The remaining draws are the stored limit less those used: a limit of 10 with 4 used adds a
      // line with 6.
      const int32_t used = activity ? activity->GetMapInt("activityProgress27", "1", 0) : 0;
      text += "\n" +
              items::Fmt(msg::DRAWS_LEFT, {std::to_string(ui::GlobalStore().GetInt(global::limitedDraws, 0) - used)});
    }
    auto* view = GameObjectAt(kEventView);
    auto* script = view ? view->GetComponent<ui::QoScirptBehaviour>() : nullptr;
    if (!script) return;
    // The order follows SetData of OneEventGotoRow: picture, kind, end, title, body. The period
    // text goes into the title's place, and the description is the body.
    Value args[] = {Value(RewardText(id, act::column::bg_icon)), Value(selectedKind_),
                    Value(static_cast<int32_t>(end_)), Value(FormatActivityPeriod(start_, end_)), Value(text)};
    script->MemberCall("SetData", args);
  }

  // Entry ids by sort key. The key holds the rank times 10000 plus the kind, so kinds have to stay
  // below 10000.
  std::map<int32_t, std::vector<int32_t>> all_;
  std::map<int32_t, engine::Handle<engine::GameObject>> titles_;
  std::vector<std::pair<int32_t, int32_t>> rowOrder_;  // sort key, id
  std::map<int32_t, engine::Handle<engine::GameObject>> rows_;
  // The key that ought to be selected; selectedKey_ is the one that is. AddNextTab compares the
  // two to decide whether a selection is due, and 0 means nothing has been chosen since the panel
  // was shown.
  int32_t remembered_ = 0;
  int32_t selectedKind_ = 0;
  int32_t selectedKey_ = 0;
  // shownLeft_ is the remainder last written to the period label, countdownEnd_ the end it counts
  // to, or 0 when the activity has no period.
  int64_t start_ = 0, end_ = 0, countdownEnd_ = 0, shownLeft_ = -1;
  Value counts_;
  bool selected_ = false;
};

// Registers the activity system's panels: the page groups first, then the panel, its tab, its
// reward row and the event view. Call it before one of these templates is opened, so that its name
// finds its class.
void RegisterActivityPanels() {
  RegisterActivityPages();
  RegisterDiscountPages();
  RegisterWeekPages();
  RegisterRewardRows();
  using engine::binding::ClassBinding;
  using P = PanelHuoDongSystem;
  // AddNextTab and AddNextRewardRow have to stay bound, because the panel schedules its own next
  // step through these names; without them building would stop after the first tab or row.
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(panel::PanelHuoDongSystem)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("Refresh", &P::Refresh)
      .Method("_ZIqI", &P::Refresh)
      .Method("Close", &P::Close)
      .Method("SelectActivityByKind", &P::SelectActivityByKind)
      .Method("_FoH5", &P::SelectActivityByKind)
      .Method("SelectActivity", &P::SelectActivity)
      .Method("_T8gC", &P::SelectActivity)
      .Method("ShowDailyDiscountCounts", &P::ShowDailyDiscountCounts)
      .Method("_OMlG", &P::ShowDailyDiscountCounts)
      .Method("HideClaimAll", &P::HideClaimAll)
      .Method("_imzy", &P::HideClaimAll)
      .Method("ForwardDailyDiscountDay", &P::ForwardDailyDiscountDay)
      .Method("_UavD", &P::ForwardDailyDiscountDay)
      .Method("ForwardRewardPreview", &P::ForwardRewardPreview)
      .Method("_SDma", &P::ForwardRewardPreview)
      .Method("ForwardPreviewClose", &P::ForwardPreviewClose)
      .Method("__DBw", &P::ForwardPreviewClose)
      .Method("RefreshWeekWelfareView", &P::RefreshWeekWelfareView)
      .Method("_edbm", &P::RefreshWeekWelfareView)
      .Method("ShowFixedActivity", &P::ShowFixedActivity)
      .Method("ClaimAll", &P::ClaimAll)
      .Method("_qP7p", &P::ClaimAll)
      .Method("BuyGrowthFund", &P::BuyGrowthFund)
      .Method("_qYdU", &P::BuyGrowthFund)
      .Method("Noop", &P::Noop)
      .Method("_czl8", &P::Noop)
      .Method("AddNextTab", &P::AddNextTab)
      .Method("_OyIz", &P::AddNextTab)
      .Method("AddNextRewardRow", &P::AddNextRewardRow)
      .Method("_2OxH", &P::AddNextRewardRow);
  using T = OneHuoDongTab;
  ClassBinding<T>(ui::RegisterNativePanel<T>(std::string(panel::OneHuoDongTab)))
      .Method("SetData", &T::SetData)
      .Method("_rd_v", &T::SetData)
      .Method("Refresh", &T::Refresh)
      .Method("_ZIqI", &T::Refresh)
      .Method("SetSelected", &T::SetSelected)
      .Method("_n0x_", &T::SetSelected)
      .Method("OnPanelClick", &T::OnPanelClick);
  using R = OneHuoDongSystemInfo;
  ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(panel::OneHuoDongSystemInfo)))
      .Method("SetData", &R::SetData)
      .Method("_rd_v", &R::SetData)
      .Method("Refresh", &R::Refresh)
      .Method("_ZIqI", &R::Refresh)
      .Method("OnClaimClick", &R::OnClaimClick);
  using E = OneEventGotoRow;
  ClassBinding<E>(ui::RegisterNativePanel<E>(std::string(panel::OneEventGotoRow)))
      .Method("SetData", &E::SetData)
      .Method("_rd_v", &E::SetData)
      .Method("OnPanelTick", &E::OnPanelTick)
      .Method("Go", &E::Go)
      .Method("_DxA9", &E::Go)
      .Method("FindOpenChapter", &E::FindOpenChapter)
      .Method("_0DGP", &E::FindOpenChapter);
}

}  // namespace game::activities
