// The seven-day event of a new account: seven day tabs (the next day open for a preview), up to four task tabs of
// the selected day, the selected tab's task rows and the countdown to seven days after the account's creation.
// The task rows OneServerOpenTask show one seven-day task of ST_KaiFuReward: its text, progress from the activity
// record, the generals or the alliance's bosses, its reward cells and the claim, locked until the row's day.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/AppKeys.h"
#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "game/activities/ActivityCells.h"
#include "game/activities/NewPlayerPanels.h"
#include "game/activities/ServerOpenPanels.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/protocol/RedDotsCommon.h"
#include "game/protocol/TextFormat.h"
#include "game/rules/EventRules.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::activities {

using core::Value;
namespace ev = rules::event;

namespace {

// Builds the seven-day event panel and drives its day tabs, task tabs and task rows. OnPanelInit
// calls BuildDays, which sorts the table's rows by day, creates the tabs and opens day 1. ShowDay
// then selects a day and passes on to ShowTaskTab, which creates or reuses the task rows and calls
// their SetData. A clicked day tab finds the panel by name and calls ShowDay; the check boxes
// arrive through OnTaskTab. Rows and tabs read the account's day number themselves, and the
// panel's Refresh passes on to those now active.
inline constexpr std::string_view PanelSevenDayEvent = "PanelSevenDayEvent", PanelSevenDayEventKey = "_ophx";
inline constexpr std::string_view OneSevenDayTab = "OneSevenDayTab", OneSevenDayTabKey = "_v9ye";
inline constexpr std::string_view OneServerOpenTask = "OneServerOpenTask", OneServerOpenTaskKey = "_v7av";
inline constexpr std::string_view kImageFolder = "KaiFuSevenDay";
// Message keys: the first task tab's title, a task tab's title by the group's type and a day tab's by its day
// (appended), the ended text, the countdown ({0} the time left), the locked day's tip ({0} the day before, {1} the
// day).
inline constexpr std::string_view kMsgFirstTaskTab = "_Z5qL", kMsgTaskTabPrefix = "MSG_KAIFUSEVENDAY_TITLE_",
                                  kMsgDayPrefix = "MSG_KAIFU_HUODONG_TITLE_BY_DAY_", kMsgEnded = "_9EU_",
                                  kMsgCountdown = "_dzAc", kMsgDayLocked = "_driE";
// The row's texts: kind 6's button and target, kind 1's, kind 5's by subtype ({0} the target); the locked
// caption; the progress ({0} done, {1} the target).
inline constexpr std::string_view kMsgKind6Button = "_sKxU", kMsgKind6Target = "_Tocw", kMsgKind1Target = "_1YGo",
                                  kMsgKind5Target1 = "_0KQh", kMsgKind5Target2 = "_8mdV", kMsgLocked = "_u_T4",
                                  kMsgProgress = "_AgiL";
// The column of ST_KaiFuReward that supplies the task text for kinds 10 and up.
inline constexpr std::string_view kDescription = "cehuayongdemiaoshu";
// 604800 seconds, added to the account's creation time to get the end of the event.
inline constexpr int64_t kEventSeconds = 7 * 86400;
// The task tabs use labels, sprites and check boxes 0 to 3. Label 4 is the countdown and object 4
// the scroll bar, so a higher kTaskTabs would run into them; both handler name tables must also
// keep kTaskTabs entries.
inline constexpr int32_t kDays = 7, kTaskTabs = 4;
inline constexpr float kCellScale = 0.8f;
// The task list's place after a reset.
inline constexpr engine::Vector3 kTaskListAt{128, -116, 0};
const engine::ui::Color kTabTitleOn = engine::ui::Color::White(),
                        kTabTitleOff = engine::ui::Color::FromBytes(255, 208, 128);
const engine::ui::Color kDayLocked = engine::ui::Color::FromBytes(163, 164, 164),
                        kDayOpen = engine::ui::Color::FromBytes(225, 172, 154),
                        kDaySelected = engine::ui::Color::FromBytes(255, 215, 130);
const engine::ui::Color kProgressGreen = engine::ui::Color::FromBytes(1, 239, 11),
                        kProgressReached = engine::ui::Color::FromBytes(255, 255, 158);

// A result that cannot be read as an integer counts as 0, so callers can't tell a failed call from
// a real zero.
int32_t CallInt(std::string_view op, std::vector<Value> args = {}) {
  return net::DynNetObject::ToInt(items::CallNetwork(op, std::move(args))).value_or(0);
}
// The account's day in the event (its creation day is day 1), as the red dots count it.
int32_t DayNumber() {
  return CallInt("GetAccountDayNumber");
}
// Only a boolean true counts; a result of any other type reads as false.
bool Flag(const std::string& key) {
  const Value v = items::CallNetwork("GetBool", {Value(key), Value(false)});
  return v.IsBool() && v.AsBool();
}
// Passes null through, so a dead handle or an absent child can be handed in without a check first.
ui::QoScirptBehaviour* ScriptOf(engine::GameObject* object) {
  return object ? object->GetComponent<ui::QoScirptBehaviour>() : nullptr;
}
engine::GameObject* ObjectOf(engine::Component* c) {
  return c ? c->gameObject() : nullptr;
}

// A date-time (ticks) read as UTC+8 and turned into Unix seconds.
int64_t ToUnixSeconds(int64_t ticks) {
  // The division drops fractions of a second. A time eight hours after the Unix epoch gives 28800
  // - 28800 = 0.
  return (ticks - core::Ticks::kUnixEpoch) / core::Ticks::kPerSecond - 8 * 3600;
}

}  // namespace

// The order of the tests matters. The lock comes first, so a row of day 3 is Locked on day 2
// whatever its progress or claimed bit. Claimed comes before the progress, since a claimed task
// usually still meets its target. On day 3 a target of 5 gives NotReached at 4 and Reached at 5; a
// target of 0 is reached at once.
SevenDayTaskState SevenDayTaskStateOf(int32_t rowDay, int32_t dayNumber, bool claimed, int64_t progress,
                                      int32_t target) {
  if (dayNumber < rowDay) return SevenDayTaskState::Locked;
  if (claimed) return SevenDayTaskState::Claimed;
  return progress < target ? SevenDayTaskState::NotReached : SevenDayTaskState::Reached;
}

// Gives the number at the end of the row's object name. For id 1203 it is 101203 when reached
// (1001203 for kind 20), 11203 when locked or not reached (11204 for kind 37) and 201203 when
// claimed. Compared as text, these run: reached kind 20, other reached rows, open rows, claimed
// rows. Padding the numbers or comparing them as integers would change that order.
int32_t SevenDayTaskNameNumber(int32_t id, int32_t kind, SevenDayTaskState state) {
  switch (state) {
    case SevenDayTaskState::Claimed:
      return id + 200000;
    case SevenDayTaskState::Reached:
      return id + (kind == 20 ? 1000000 : 100000);
    default:
      return id + (kind == 37 ? 10001 : 10000);
  }
}

// Kind 20 shows its progress; kinds 6 and 32 do not. The answer decides whether the line is
// visible, while its text is written either way.
bool SevenDayTaskShowsProgress(int32_t kind) {
  const bool counted = kind == 1 || kind == 5 || kind >= 10;
  return counted && kind != 12 && kind != 17 && kind != 26 && kind != 32;
}

// One seven-day task. Widgets: sprites 0 the stamp, 1 the button's face; labels 0 the task, 1 the progress, 2 the
// button's caption; grid 0 the reward cells; objects 0 the claim button.
class OneServerOpenTaskRow : public ui::PanelBase {
 public:
  // Loads the task's cells into fields, sets the text for its kind, fills the reward cells and
  // ends in Refresh. The panel calls it again whenever the row's task tab is shown, so it has to
  // work on a row that is already filled.
  void SetData(int32_t id) {
    id_ = id;
    kind_ = OpeningCell(id, ev::column::type);
    subtype_ = OpeningCell(id, ev::column::subtype);
    mask_ = OpeningCell(id, ev::column::mask);
    day_ = OpeningCell(id, ev::column::day);
    dayNumber_ = DayNumber();
    // Cleared first, so a row filled again does not keep the parameter of its former task.
    parameter_ = 0;
    // These kinds store a parameter and a target in one list. A finish cell of {5, 3} gives
    // parameter 5 and target 3; a list with the single value 3 gives target 3 and leaves the
    // parameter at 0. Progress passes the parameter on to the partner counts.
    if (kind_ == 20 || kind_ == 33 || kind_ == 34 || kind_ == 36) {
      const auto finish = OpeningCellList(id, ev::column::finish);
      target_ = finish.empty() ? 0 : finish.back();
      if (finish.size() >= 2) parameter_ = finish.front();
    } else {
      // Kind 37's progress is a single bit, 0 or 1, so its target is fixed at 1 and its finish
      // cell is not read here.
      target_ = kind_ == 37 ? 1 : OpeningCell(id, ev::column::finish);
    }
    const std::string target = std::to_string(target_);
    // Kind 6 gets its layout and caption here because Refresh returns before it reaches the stamp,
    // the button or the name of such a row.
    if (kind_ == 6) {
      items::SetActive(ObjectOf(ListItem<engine::ui::UISprite>(sprites, 0)), false);
      if (auto* grid = GridObject()) grid->SetLocalPosition({-175, -20, 0});
      SetLabel(2, items::Msg(kMsgKind6Button));
      SetLabel(0, items::Fmt(kMsgKind6Target, {target}));
    } else if (kind_ == 1) {
      SetLabel(0, items::Fmt(kMsgKind1Target, {target}));
    } else if (kind_ == 5) {
      SetLabel(0, items::Fmt(subtype_ == 1 ? kMsgKind5Target1 : kMsgKind5Target2, {target}));
    } else if (kind_ >= 10) {
      // Kinds from 10 up take their text straight from the table. Kinds that match no branch keep
      // whatever the label already says.
      SetLabel(0, ui::GlobalStore().GetCsvString(ev::ST_KaiFuReward, std::to_string(id), kDescription));
    }
    // The cells come before Refresh because the claimed look turns off their effects; cells filled
    // later would not be covered.
    FillCells();
    Refresh();
  }

  // Works out the state from the day, the claimed bit and the progress, then sets the name,
  // colours, stamp, button and claimable_ to match. It uses the fields stored by SetData, so it
  // can run alone when the records change.
  void Refresh() {
    // Read again on every refresh, so a row kept open past midnight unlocks when its day comes.
    dayNumber_ = DayNumber();
    const int64_t progress = Progress();
    bool claimed = false;
    if (auto* activity = ActivityRecord()) {
      // The kind and mask choose the word and the mask's low five bits the bit inside it: mask 35
      // tests bit 3. With no activity record the task counts as unclaimed.
      const int32_t word = activity->GetMapInt(ev::progress, std::to_string(ev::SevenDayClaimedWord(kind_, mask_)), 0);
      claimed = (static_cast<uint32_t>(word) >> (mask_ & 31)) & 1u;
    }
    if (kind_ == 6) return;
    const SevenDayTaskState state = SevenDayTaskStateOf(day_, dayNumber_, claimed, progress, target_);
    // The name follows the state, so a row may belong elsewhere in the list after a refresh; the
    // panel asks the grid for a new layout afterwards.
    if (gameObject())
      gameObject()->SetName("OneKaiFuReward" + std::to_string(SevenDayTaskNameNumber(id_, kind_, state)));
    auto* stamp = ListItem<engine::ui::UISprite>(sprites, 0);
    auto* face = ListItem<engine::ui::UISprite>(sprites, 1);
    auto* progressLabel = ListItem<engine::ui::UILabel>(labels, 1);
    // Both colours are written each time, so a button darkened by the lock turns white again once
    // the day is reached.
    if (face)
      face->SetColor(state == SevenDayTaskState::Locked ? engine::ui::Color::Black() : engine::ui::Color::White());
    switch (state) {
      case SevenDayTaskState::Locked:
        // The claimable flag stays as it was: the locked button does nothing but look locked.
        items::SetActive(GameObjectAt(0), true);
        items::SetActive(ObjectOf(stamp), false);
        SetLabel(2, items::Msg(kMsgLocked));
        // A locked row shows 0 of its target for every kind that gets here, including those whose
        // progress is otherwise hidden.
        ShowProgress(progressLabel, "0", kProgressGreen, true);
        return;
      case SevenDayTaskState::Claimed:
        claimable_ = false;
        // The height is given for both stamps because one sprite serves both: a row that goes from
        // not reached to claimed moves its stamp from -10 back to 0.
        ShowTaskRowLook(TaskRowLook::Claimed, stamp, GameObjectAt(0), GridObject(), 0.0f);
        return;
      case SevenDayTaskState::NotReached:
        claimable_ = false;
        ShowTaskRowLook(TaskRowLook::NotReached, stamp, GameObjectAt(0), GridObject(), -10.0f);
        if (kind_ == 1 || kind_ == 5 || kind_ >= 10)
          ShowProgress(progressLabel, std::to_string(progress), kProgressGreen, SevenDayTaskShowsProgress(kind_));
        return;
      case SevenDayTaskState::Reached:
        // The one place that arms Claim.
        claimable_ = true;
        ShowTaskRowLook(TaskRowLook::Reached, stamp, GameObjectAt(0), GridObject());
        // The target is shown in place of the count, so 12 done of 10 reads as 10 of 10.
        if (kind_ == 1 || kind_ == 5 || kind_ >= 10)
          ShowProgress(progressLabel, std::to_string(target_), kProgressReached, SevenDayTaskShowsProgress(kind_));
        return;
    }
  }

  // Sends the claim only when the last Refresh found the task reached. The row is not changed
  // here; a Refresh after the record changes shows the claimed look.
  void Claim() {
    if (!claimable_) return;
    items::CallNetwork("SendServerOpenRewardClaim", {Value(id_), Value(kind_)});
  }

 private:
  // The seven-day panel keeps its rows and fills them again: cells are reused by position.
  void FillCells() {
    auto* grid = GridObject();
    if (!grid) return;
    const auto ids = OpeningCellList(id_, ev::column::rewardItemIds);
    const auto nums = OpeningCellList(id_, ev::column::rewardNums);
    const auto children = grid->children().Copy();  // cells are added below
    // Ids and counts are paired by position, and the shorter list sets the number of cells: three
    // ids with two counts give two cells.
    for (size_t i = 0; i < std::min(ids.size(), nums.size()); ++i) {
      ui::QoScirptBehaviour* cell = i < children.size() ? ScriptOf(children[i]) : nullptr;
      // A position with no child, or with a child that carries no script, gets a new cell. If the
      // template cannot be created, the loop stops, but the layout is still requested for the
      // cells already there.
      if (!cell) {
        cell = ui::QoScirptBehaviour::NewInstance(items::panel::PanelItemShow, grid, engine::Vector3{0, 0, -5});
        if (!cell) break;
        cell->gameObject()->SetLocalScale({kCellScale, kCellScale, 1});
      }
      Value args[] = {Value(ids[i]), Value(nums[i]), Value(0)};
      cell->MemberCall("SetData", args);
    }
    if (auto* layout = grid->GetComponent<engine::ui::UIGrid>()) layout->repositionNow = true;
  }
  // Where the progress comes from depends on the kind: the partner and alliance kinds ask the
  // network layer, kind 37 tests a bit, and the rest read the activity record. Without a record
  // the last two give 0.
  int64_t Progress() const {
    switch (kind_) {
      case 20:
      case 36:
        return CallInt("CountPartnersByStar", {Value(parameter_)});
      case 32:
        return CallInt("GetDefeatedAllianceBoss", {Value(target_)});
      case 33:
        return CallInt("CountPartnersByEquipGrade", {Value(parameter_)});
      case 34:
        return CallInt("CountPartnersByPromotion", {Value(parameter_)});
      // One word holds the done flags of the kind 37 tasks. With mask 2 a word of 4 (binary 100)
      // gives 1, which meets the fixed target.
      case 37: {
        auto* activity = ActivityRecord();
        const int32_t done = activity ? activity->GetMapInt(ev::progress, std::to_string(ev::kKind37Done), 0) : 0;
        return (static_cast<uint32_t>(done) >> (mask_ & 31)) & 1u;
      }
      // The other kinds have one map entry each, so tasks of the same kind share a count and
      // differ in their targets.
      default: {
        auto* activity = ActivityRecord();
        return activity ? activity->GetMapInt(ev::progress, std::to_string(ev::kSevenDayKindBase + kind_), 0) : 0;
      }
    }
  }
  // Writes the text and colour even when the line is to be hidden, so the label holds no old
  // values if it is shown later.
  void ShowProgress(engine::ui::UILabel* label, const std::string& done, engine::ui::Color colour, bool shown) {
    if (!label) return;
    label->SetText(items::Fmt(kMsgProgress, {done, std::to_string(target_)}));
    label->SetColor(colour);
    items::SetActive(label, shown);
  }
  engine::GameObject* GridObject() const { return ObjectOf(ListItem<engine::ui::UIGrid>(grids, 0)); }

  int32_t id_ = 0, kind_ = 0, subtype_ = 0, mask_ = 0, day_ = 0, dayNumber_ = 0, parameter_ = 0, target_ = 0;
  // Set in the open states of Refresh and read by Claim. It starts false, so a row that was locked
  // from the start cannot send a claim.
  bool claimable_ = false;
};

// A day tab. Widgets: sprite 0 the button, 1 its red dot; label 0 the title.
class OneSevenDayTabRow : public ui::PanelBase {
 public:
  // The day number is stored before Refresh, so Refresh sees no change and does not paint;
  // ApplyLockColour then sets the first colours. The 900 added to the day gives names from
  // "OneKaiFuDay901" to "OneKaiFuDay907".
  void SetData(int32_t day) {
    dayNumber_ = GetDayNumber();
    if (gameObject()) gameObject()->SetName("OneKaiFuDay" + std::to_string(day + 900));
    day_ = day;
    SetLabel(0, items::Msg(std::string(kMsgDayPrefix) + std::to_string(day)));
    Refresh();
    ApplyLockColour();
  }
  int32_t GetDayNumber() const { return DayNumber(); }
  // The day number is read again: a panel kept open or cached across midnight opens the next day's tab.
  void Refresh() {
    const int32_t dayNumber = GetDayNumber();
    // The colours depend on the day number, so they are painted again only when it has changed,
    // for instance from 2 to 3 at midnight.
    if (dayNumber != dayNumber_) {
      dayNumber_ = dayNumber;
      Paint();
    }
    auto* dot = ListItem<engine::ui::UISprite>(sprites, 1);
    // The dot needs the flag and a day already reached. A tab opened early for a preview therefore
    // shows no dot, even if its flag is set.
    items::SetActive(ObjectOf(dot),
                     Flag(std::string(protocol::reddot::sevenDayDot) + std::to_string(day_)) && day_ <= dayNumber_);
  }
  // Colours the tab by the lock alone and ignores the selection; Paint is the one that also knows
  // the selected colour.
  void ApplyLockColour() {
    const bool open = SevenDayTabOpen(day_, dayNumber_);
    if (auto* button = ListItem<engine::ui::UISprite>(sprites, 0))
      button->SetColor(open ? engine::ui::Color::White() : engine::ui::Color::Black());
    if (auto* title = ListItem<engine::ui::UILabel>(labels, 0)) title->SetColor(open ? kDayOpen : kDayLocked);
  }
  // Paint is called directly because Refresh paints only after a change of day, and the selection
  // can change without one.
  void SetSelected(bool selected) {
    selected_ = selected;
    items::SetSprite(ListItem<engine::ui::UISprite>(sprites, 0), selected ? "button1" : "button2", true);
    Paint();
    Refresh();
  }
  void OnPanelClick() {
    // Tested against the day number last read by SetData or Refresh. A locked day 5 shows the tip
    // with 4 and 5 and leaves the selection alone.
    if (!SevenDayTabOpen(day_, dayNumber_)) {
      app::QoMain::ShowTips(items::Fmt(kMsgDayLocked, {std::to_string(day_ - 1), std::to_string(day_)}));
      return;
    }
    // The tab holds no pointer to its panel and looks it up by name. ShowDay sets the selection on
    // all stored tabs, so the old one is cleared there and not here.
    if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(PanelSevenDayEvent)) {
      Value day(day_);
      panel->MemberCall("ShowDay", std::span<const Value>(&day, 1));
    }
    // Repeated after ShowDay because ShowDay returns at once when the day is already shown, and
    // the panel lookup may find nothing.
    SetSelected(true);
  }
  int32_t day() const { return day_; }

 private:
  // The lock's colour on the button, the title's by the selection and the lock.
  void Paint() {
    const bool open = SevenDayTabOpen(day_, dayNumber_);
    if (auto* button = ListItem<engine::ui::UISprite>(sprites, 0))
      button->SetColor(open ? engine::ui::Color::White() : engine::ui::Color::Black());
    // The selection wins over the lock for the title, while the button's colour follows the lock
    // alone.
    if (auto* title = ListItem<engine::ui::UILabel>(labels, 0))
      title->SetColor(selected_ ? kDaySelected : open ? kDayOpen : kDayLocked);
  }

  int32_t day_ = 0, dayNumber_ = 0;
  bool selected_ = false;
};

// Widgets: textures 0 the banner, 1 its text; grids 0 the day tabs, 1 the task rows; labels 0 to 3 the task tabs'
// titles, 4 the countdown; sprites 0 to 3 the task tabs' red dots; objects 0 to 3 the task tabs' check boxes, 4 the
// task list's scroll bar, 5 the task list.
class PanelSevenDayEventPanel : public ui::PanelBase {
 public:
  void OnPanelShow() {
    boot::QoResourceManager::LoadImage(kImageFolder, "Banner.png", ListItem<engine::ui::UITexture>(texs, 0));
    boot::QoResourceManager::LoadImage(kImageFolder, "BannerTxt.png", ListItem<engine::ui::UITexture>(texs, 1));
    items::CallNetwork("RefreshTutorialStep");
    // Opened again, it shows the rows and locks of now.
    if (!dayTabs_.empty()) {
      Refresh();
      UpdateCountdown();
    }
  }

  // Reads the creation time, connects the check boxes, then builds the days and writes the first
  // countdown. With no stored account the creation time is 0.
  void OnPanelInit() {
    auto* account = protocol::StoredAccount();
    created_ = account ? account->GetDateTime(protocol::reddot::rec::createTime) : 0;
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // Kept as a handle and checked at each use, so a panel without a scroll bar still works.
    if (auto* holder = GameObjectAt(4))
      scrollBar_ = engine::Handle<engine::ui::UIScrollBar>(holder->GetComponent<engine::ui::UIScrollBar>());
    // The task tabs' check boxes tell the panel when they are switched.
    static constexpr std::string_view kHandlers[kTaskTabs] = {"_39Jx", "_03cy", "_nEIV", "_isZY"};
    // Each box reports to the handler at its own index. These names must match the second column
    // of kNames in RegisterSevenDayPanels, or a switched box would call a method the panel does
    // not have.
    for (size_t i = 0; i < kTaskTabs; ++i)
      if (auto* box = GameObjectAt(i) ? GameObjectAt(i)->GetComponent<engine::ui::UIToggle>() : nullptr)
        box->SetEventReceiver(engine::Handle<engine::Component>(dsb()), std::string(kHandlers[i]));
    BuildDays();
    UpdateCountdown();
  }

  // Meant to run once per panel, since it appends to the day lists without clearing them. Without
  // an activity record the lists stay empty, but the seven tabs are still created.
  void BuildDays() {
    if (ActivityRecord()) {
      // Groups lie in blocks of equal size, and the first row of each block carries the group's
      // last id and type.
      for (int32_t head = ev::kSevenDayFirstHead; head <= ev::kSevenDayLastHead; head += ev::kSevenDayBlock) {
        const int32_t last = OpeningCell(head, ev::column::max_id);
        const int32_t type = OpeningCell(head, ev::column::type);
        // The end is checked against the block so that a wrong table cell cannot pull in rows of
        // the next group. With a head of 1000 and a block of 100, say, a last id of 1100 is logged
        // and the loop below stops at 1099.
        if (last >= head + ev::kSevenDayBlock) {
          core::Logger::LogError("ST_KaiFuReward: seven-day group " + std::to_string(head) +
                                 " ends past its block at " + std::to_string(last));
        }
        // A missing last id reads as 0, which is below the head, so such a group adds no rows.
        for (int32_t id = head; id <= std::min(last, head + ev::kSevenDayBlock - 1); ++id) {
          const int32_t day = OpeningCell(id, ev::column::day);
          rowsByDay_[day].push_back(id);
          // Filled together with rowsByDay_, so both maps hold the same days. ShowDay uses this
          // one just to test whether the day has tasks.
          typesByDay_[day].push_back(type);
        }
      }
    }
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    if (!grid) return;
    for (int32_t k = 0; k < kDays; ++k) {
      // The children are read anew on each pass because a created tab adds one. Tabs already in
      // the grid are reused by position.
      const auto children = grid->gameObject()->children();
      ui::QoScirptBehaviour* tab = static_cast<size_t>(k) < children.size()
                                       ? ScriptOf(children[static_cast<size_t>(k)])
                                       : ui::QoScirptBehaviour::NewInstance(OneSevenDayTab, grid->gameObject());
      if (!tab) {
        core::Logger::LogError("PanelSevenDayEvent: no day tab template");
        return;
      }
      // Stored before ShowDay runs below, so that ShowDay can find the tab when it sets the
      // selection.
      dayTabs_[k + 1] = engine::Handle<engine::GameObject>(tab->gameObject());
      Value day(k + 1);
      tab->MemberCall("SetData", std::span<const Value>(&day, 1));
      // True for the first tab, while no day or task tab has been chosen. It is taken before
      // ShowDay, which changes both fields, and is then passed to SetSelected: day 1 gets true and
      // days 2 to 7 get false.
      const bool first = selectedDay_ <= 0 && selectedTaskTab_ < 0;
      if (first) ShowDay(k + 1);
      Value selected(first);
      tab->MemberCall("SetSelected", std::span<const Value>(&selected, 1));
    }
    grid->repositionNow = true;
  }

  // Switches the selected day: marks the tabs, titles the task tabs, opens the first of them and
  // updates their dots. Asking for the day already shown changes nothing, so the player's current
  // task tab is kept.
  void ShowDay(int32_t day) {
    if (day == selectedDay_) return;
    for (const auto& [d, tab] : dayTabs_)
      if (auto* script = ScriptOf(tab.Get())) {
        Value selected(d == day);
        script->MemberCall("SetSelected", std::span<const Value>(&selected, 1));
      }
    // Must be set before ShowTaskTab and RefreshDayTabRedDots, which both read the day from this
    // field.
    selectedDay_ = day;
    if (auto rows = rowsByDay_.find(day); rows != rowsByDay_.end()) {
      SetLabel(0, items::Msg(kMsgFirstTaskTab));
      // Tab 0 has a fixed title; tabs 1 to 3 are titled by the type of their first row that day.
      // If that type is 12, the key ends in "TITLE_12"; a tab without rows uses 0.
      for (int32_t index = 1; index < kTaskTabs; ++index) {
        int32_t first = 0;
        for (int32_t id : rows->second)
          if (OpeningCell(id, ev::column::typeIndex) == index) {
            first = id;
            break;
          }
        SetLabel(static_cast<size_t>(index),
                 items::Msg(std::string(kMsgTaskTabPrefix) +
                            std::to_string(first ? OpeningCell(first, ev::column::type) : 0)));
      }
    }
    if (typesByDay_.count(day)) {
      // The first check box is switched on to match the list, and ShowTaskTab is then called
      // directly, so the rows do not depend on the box reporting back.
      if (auto* box = GameObjectAt(0) ? GameObjectAt(0)->GetComponent<engine::ui::UIToggle>() : nullptr)
        box->Set(true, false);
      ShowTaskTab(0);
    }
    RefreshDayTabRedDots();
  }

  // Switching tabs can report one box going off and another going on; acting on the second alone
  // fills the list once. The day test ignores reports that come before a day is chosen.
  void OnTaskTab(int32_t index, bool on) {
    if (on && selectedDay_ > 0) ShowTaskTab(index);
  }

  // Task rows are kept by id for all days and hidden when not needed, so going back to a tab
  // creates nothing new. The list is reset, old rows are hidden, and matching rows are shown and
  // filled.
  void ShowTaskTab(int32_t index) {
    ResetTaskList();
    SetTabLabelColour(index);
    // Hides the rows of every day and tab shown so far; the loop below turns the matching ones
    // back on.
    for (const auto& [id, row] : taskRows_) items::SetActive(row.Get(), false);
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 1);
    if (auto rows = rowsByDay_.find(selectedDay_); grid && rows != rowsByDay_.end()) {
      for (int32_t id : rows->second) {
        if (OpeningCell(id, ev::column::typeIndex) != index) continue;
        ui::QoScirptBehaviour* row = nullptr;
        // A stored handle may point to an object that is gone. Get() is then null, and a new row
        // takes over the entry.
        if (auto known = taskRows_.find(id); known != taskRows_.end() && known->second.Get()) {
          known->second.Get()->SetActive(true);
          row = ScriptOf(known->second.Get());
        } else {
          row = ui::QoScirptBehaviour::NewInstance(OneServerOpenTask, grid->gameObject(), engine::Vector3{0, 0, -5});
          if (!row) {
            core::Logger::LogError("PanelSevenDayEvent: no task row template");
            break;
          }
          taskRows_[id] = engine::Handle<engine::GameObject>(row->gameObject());
        }
        Value arg(id);
        // Kept rows are filled again too, since Refresh skips hidden rows and their state may be
        // out of date.
        if (row) row->MemberCall("SetData", std::span<const Value>(&arg, 1));
      }
      grid->repositionNow = true;
    }
    if (auto* bar = scrollBar_.Get()) bar->SetValue(0);
    // From here on BuildDays no longer counts a tab as the first one.
    selectedTaskTab_ = index;
  }

  // The shown task tab's title white, the others gold.
  void SetTabLabelColour(int32_t index) {
    for (int32_t i = 0; i < kTaskTabs; ++i)
      if (auto* title = ListItem<engine::ui::UILabel>(labels, static_cast<size_t>(i)))
        title->SetColor(i == index ? kTabTitleOn : kTabTitleOff);
  }

  // Puts the list back at its fixed place with the clip's own y, width and height, so a new tab
  // does not open at the old scroll position. Without a list or clip it does nothing.
  void ResetTaskList() {
    auto* list = GameObjectAt(5);
    auto* clip = list ? list->GetComponent<engine::ui::Panel>() : nullptr;
    if (!list || !clip) return;
    const auto range = clip->baseClipRegion();
    items::ResetScroll(list, kTaskListAt, 0, range.y, range.width, range.height);
  }

  void Refresh() {
    // Both maps have the same type, so one loop serves task rows and day tabs. Inactive objects
    // are skipped; ShowTaskTab fills hidden rows again when they are shown.
    for (auto* map : {&taskRows_, &dayTabs_})
      for (const auto& [key, row] : *map)
        if (auto* script = ScriptOf(row.Get()); script && row.Get()->activeSelf()) script->MemberCall("Refresh");
    RefreshDayTabRedDots();
    // Refreshed rows may have new names, so the grid is asked to lay them out again.
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, 1)) grid->repositionNow = true;
  }

  void RefreshDayTabRedDots() {
    // The key joins the day and the task tab: day 3, tab 1 ends in "3_1". The day tab's own dot
    // uses the key without the second part.
    const std::string prefix = std::string(protocol::reddot::sevenDayDot) + std::to_string(selectedDay_) + "_";
    for (size_t i = 0; i < kTaskTabs; ++i)
      items::SetActive(ObjectOf(ListItem<engine::ui::UISprite>(sprites, i)), Flag(prefix + std::to_string(i)));
  }

  void OnPanelTick() { UpdateCountdown(); }

  // Every frame: the line is formatted only when the second it shows changes, into a text kept with the panel.
  void UpdateCountdown() {
    // With creation at 1000000 and the time at 1500000, 1000000 + 604800 - 1500000 leaves 104800
    // seconds: 1 day, 5 hours, 6 minutes and 40 seconds.
    secondsLeft_ = created_ + kEventSeconds - net::DynNetObject::Now();
    // Below 0 the value becomes 0, which stands for the ended event. After the end it stays 0, so
    // the ended text is written once and later frames return at the next test.
    const int64_t shown = std::clamp<int64_t>(secondsLeft_, 0, UINT32_MAX);
    if (shown == shownLeft_) return;
    shownLeft_ = shown;
    if (shown == 0)
      countdownText_ = items::Msg(kMsgEnded);
    else
      protocol::FormatCountdownInto(countdownText_, ui::GlobalStore().GetMsgView(kMsgCountdown), shown,
                                    protocol::CountdownForm::kDayTime, ui::GlobalStore().GetMsgView(app::MsgKey::kDay));
    SetLabel(4, countdownText_);
  }

  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(PanelSevenDayEvent, false); }

  int32_t selectedDay() const { return selectedDay_; }

 private:
  // Both are keyed by day and filled by BuildDays: the row ids in table order, and for each row
  // its group's type.
  std::map<int32_t, std::vector<int32_t>> rowsByDay_, typesByDay_;
  // dayTabs_ is keyed by day and taskRows_ by row id. Both hold handles, so an object that has
  // gone reads as null.
  std::map<int32_t, engine::Handle<engine::GameObject>> dayTabs_, taskRows_;
  engine::Handle<engine::ui::UIScrollBar> scrollBar_;
  // 0 and -1 mean that nothing has been chosen yet; BuildDays uses this to find the first tab.
  int32_t selectedDay_ = 0, selectedTaskTab_ = -1;
  int64_t created_ = 0, secondsLeft_ = 0;
  // Starts at -1, a value the clamped seconds cannot take, so the first update writes the line.
  int64_t shownLeft_ = -1;  // the seconds the countdown line shows (0 once the event is over)
  std::string countdownText_;
};

void RegisterSevenDayPanels() {
  using engine::binding::ClassBinding;
  using R = OneServerOpenTaskRow;
  for (std::string_view name : {OneServerOpenTask, OneServerOpenTaskKey})
    ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(name)))
        .Method("SetData", &R::SetData)
        .Method("_rd_v", &R::SetData)
        .Method("Refresh", &R::Refresh)
        .Method("_ZIqI", &R::Refresh)
        .Method("Claim", &R::Claim)
        .Method("_6AsI", &R::Claim);
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(OneServerOpenTaskKey), std::string(OneServerOpenTask));
  using T = OneSevenDayTabRow;
  for (std::string_view name : {OneSevenDayTab, OneSevenDayTabKey})
    ClassBinding<T>(ui::RegisterNativePanel<T>(std::string(name)))
        .Method("SetData", &T::SetData)
        .Method("_rd_v", &T::SetData)
        .Method("GetDayNumber", &T::GetDayNumber)
        .Method("_i8Br", &T::GetDayNumber)
        .Method("Refresh", &T::Refresh)
        .Method("_ZIqI", &T::Refresh)
        .Method("ApplyLockColour", &T::ApplyLockColour)
        .Method("_cqyK", &T::ApplyLockColour)
        .Method("SetSelected", &T::SetSelected)
        .Method("_pv2n", &T::SetSelected)
        .Method("OnPanelClick", &T::OnPanelClick)
        .Method("ToUnixSeconds", [](T&, int64_t ticks) { return ToUnixSeconds(ticks); })
        .Method("_pEky", [](T&, int64_t ticks) { return ToUnixSeconds(ticks); });
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(OneSevenDayTabKey), std::string(OneSevenDayTab));
  using P = PanelSevenDayEventPanel;
  // Unlike the rows and tabs, the panel class is registered under one name; the alias at the end
  // covers the second.
  auto& panel = ui::RegisterNativePanel<P>(std::string(PanelSevenDayEvent));
  ClassBinding<P>(panel)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("BuildDays", &P::BuildDays)
      .Method("_t8ZP", &P::BuildDays)
      .Method("ShowDay", &P::ShowDay)
      .Method("_mhfq", &P::ShowDay)
      .Method("ShowTaskTab", &P::ShowTaskTab)
      .Method("_nEgU", &P::ShowTaskTab)
      .Method("SetTabLabelColour", &P::SetTabLabelColour)
      .Method("_gVsx", &P::SetTabLabelColour)
      .Method("ToUnixSeconds", [](P&, int64_t ticks) { return ToUnixSeconds(ticks); })
      .Method("_pEky", [](P&, int64_t ticks) { return ToUnixSeconds(ticks); })
      .Method("ResetTaskList", &P::ResetTaskList)
      .Method("_B9aB", &P::ResetTaskList)
      .Method("Refresh", &P::Refresh)
      .Method("_ZIqI", &P::Refresh)
      .Method("RefreshDayTabRedDots", &P::RefreshDayTabRedDots)
      .Method("_nsXd", &P::RefreshDayTabRedDots)
      .Method("UpdateCountdown", &P::UpdateCountdown)
      .Method("_oEtX", &P::UpdateCountdown)
      .Method("Close", &P::Close)
      .Method("_UDEP", &P::Close);
  // The four task tabs' change handlers, by index.
  static constexpr std::string_view kNames[kTaskTabs][2] = {
      {"OnTaskTab0", "_39Jx"}, {"OnTaskTab1", "_03cy"}, {"OnTaskTab2", "_nEIV"}, {"OnTaskTab3", "_isZY"}};
  // The index is captured by value, so each handler keeps its own tab number after the loop has
  // moved on. Both names of a tab lead to the same handler.
  for (int32_t i = 0; i < kTaskTabs; ++i)
    for (std::string_view name : kNames[i])
      ui::AddPanelMember<P>(panel, std::string(name), [i](P& p, std::span<const Value> a) {
        // A missing or non-boolean argument counts as switched off, which OnTaskTab ignores.
        p.OnTaskTab(i, !a.empty() && a[0].IsBool() && a[0].AsBool());
        return Value();
      });
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(PanelSevenDayEventKey), std::string(PanelSevenDayEvent));
}

void RegisterNewPlayerPanels() {
  RegisterSevenDayPanels();
  RegisterRetentionPanels();
  RegisterRankRewardPanels();
}

}  // namespace game::activities
