// The retention event: five reward types (login days, minutes online, meals by the server's hour, levels, the
// account's retention value), a tab each, and one row per entry of the shown type with its target, reward cells,
// state and claim. The stack keeps the progress and claimed bits in the account's retention counters and decides
// every claim; rows redraw when the account update arrives, and the online and meal rows on every tick.
#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "boot/RenderTextureRoot.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "game/activities/ActivityCells.h"
#include "game/activities/ActivityKeys.h"
#include "game/activities/NewPlayerPanels.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/protocol/RedDotsCommon.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/EventRules.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"

namespace game::activities {

using core::Value;
namespace ev = rules::event;

namespace {

// Each long name is paired with a short key. The tab and the entry row are registered under both,
// while the panel is registered under its name and reached by its key through a template alias.
inline constexpr std::string_view PanelRetentionEvent = "PanelRetentionEvent", PanelRetentionEventKey = "_onbi";
inline constexpr std::string_view OneRetentionTypeTab = "OneRetentionTypeTab", OneRetentionTypeTabKey = "_lga7";
inline constexpr std::string_view PanelRetentionEventPage = "PanelRetentionEventPage",
                                  PanelRetentionEventPageKey = "_0geb";
inline constexpr std::string_view kRewardTip = "_4d_t";
// Message keys: a type's title, information and tab name (type appended); the online row's minutes unit; the
// late meal's box (title, text).
inline constexpr std::string_view kMsgTitle = "MSG_LIUCUN_CONTENT_TITLE_", kMsgInfo = "MSG_LIUCUN_INFO_",
                                  kMsgTab = "MSG_LIUCUN_TAB_", kMsgMinutes = "_3ZQV", kMsgLateTitle = "_81ge",
                                  kMsgLateText = "_TNaF";
// Columns of ST_LiuCunHuoDon.
inline constexpr std::string_view kType = "type", kValue = "value", kItemIds = "itemIDs", kItemNums = "itemNums",
                                  kMinId = "minID", kMaxId = "maxID";
// kDefaultType is shown when the stored type is out of range. kFirstLevelRows is how many level
// rows are added frame by frame before further ones wait for scrolling.
inline constexpr int32_t kTypes = ev::kRetentionTypes, kDefaultType = 2, kLevelType = 4, kFirstLevelRows = 5;
// Scroll bar value from which OnPanelTick adds further level rows.
inline constexpr float kRowsScrolledFar = 0.9f;
// The two leader generals: the first one's reward becomes the second's for a player who chose the second.
inline constexpr int32_t kFirstLeader = 1003, kSecondLeader = 1023, kLeaderEntry = 1000;
// Indexed by the meal's value minus 1: value 3 shows 18:00~21:00. These texts are for display
// alone; the state is decided by the hours from ev::MealWindowOf.
inline constexpr std::string_view kMealTimes[] = {"6:00~12:00", "12:00~18:00", "18:00~21:00", "21:00~24:00"};

// A missing row or cell reads as 0, so callers can't tell it from a stored 0. LoadTypeEntries
// relies on this: a type without its head row gets first = 0, which fails the block check.
int32_t Cell(int32_t id, std::string_view column) {
  auto v = ui::GlobalStore().GetCsvInt(ev::ST_LiuCunHuoDon, std::to_string(id), column);
  return v ? v.value() : 0;
}
std::vector<int32_t> CellList(int32_t id, std::string_view column) {
  auto v = ui::GlobalStore().GetCsvIntList(ev::ST_LiuCunHuoDon, std::to_string(id), column);
  return v ? v.value() : std::vector<int32_t>{};
}
// False also when the table itself can't be had, so a type then lists no entries.
bool HasRow(int32_t id) {
  auto table = ui::GlobalStore().GetCsvTable(ev::ST_LiuCunHuoDon);
  return table && table->HasRow(std::to_string(id));
}
ui::QoScirptBehaviour* ScriptOf(engine::GameObject* object) {
  return object ? object->GetComponent<ui::QoScirptBehaviour>() : nullptr;
}
engine::GameObject* ObjectOf(engine::Component* c) {
  return c ? c->gameObject() : nullptr;
}
// One stored flag per type, shared by the tab's dot and the panel's own dot. RefreshTargetRedDot
// writes the flag of the level type under the same key.
std::string RedDotKey(int32_t type) {
  return std::string(protocol::reddot::retentionPrefix) + std::to_string(type);
}

// The player's standing now, from the account's counters, the server's login time and the clock.
RetentionStanding CurrentStanding(int64_t loginTime) {
  // Built afresh for each call, so a caller holding a result doesn't see later account changes.
  // Without an account the counters stay empty and only the session time and the hour are filled
  // in.
  RetentionStanding s;
  if (auto* account = protocol::StoredAccount()) {
    const Value counters = account->GetObject(ev::retentionProgress, Value());
    if (counters.IsMap())
      for (const auto& [key, value] : counters.AsMap()) {
        // The map's keys are entry numbers as text. A key counts only if the whole text parses, so
        // "12" is kept and "12a" is skipped, as is a value that is no integer.
        int32_t entry = 0;
        const std::string text = key.ToString();
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), entry);
        auto n = net::DynNetObject::ToInt(value);
        if (parsed.ec == std::errc() && parsed.ptr == text.data() + text.size() && n) s.counters[entry] = *n;
      }
    s.level = account->GetInt(protocol::reddot::rec::LV, 0);
    s.value = account->GetInt(ev::retentionValue, 0);
  }
  const int64_t now = net::DynNetObject::Now();
  // The counter holds the earlier online time and the running session is added on top: 600 stored
  // and a login 300 seconds ago give 900. A login time of 0 means unknown and adds nothing.
  s.onlineSeconds = s.Counter(ev::kOnlineSeconds) + (loginTime > 0 ? now - loginTime : 0);
  s.hour = ev::ServerHour(now);
  return s;
}
// 0 when there is no server record, which CurrentStanding takes as no running session.
int64_t LoginTime() {
  auto* server = ServerRecord();
  return server ? server->GetInt64(protocol::field::loginTime, 0) : 0;
}

}  // namespace

// The fallback is returned only for an entry that is absent, not for a stored 0. The login-day
// checks pass 1, so a player without that counter stands on day 1.
int32_t RetentionStanding::Counter(int32_t entry, int32_t fallback) const {
  auto it = counters.find(entry);
  return it == counters.end() ? fallback : it->second;
}
// The mask keeps the shift within 0 to 31, and the unsigned cast lets bit 31 be read like the
// others. With a counter of 6 (binary 110), bits 1 and 2 are set and bit 0 is not. A bit of 32
// would wrap round to bit 0.
bool RetentionStanding::Bit(int32_t entry, int32_t bit) const {
  return (static_cast<uint32_t>(Counter(entry)) >> (bit & 31)) & 1u;
}

// v is the entry's target from the table and p its position within the type, which picks the
// claimed bit. A target not reached gives NotMet even if its bit is set. RetentionPressOf tests
// the same counters and bits, so a change to a rule here belongs there too.
RetentionState RetentionStateOf(int32_t type, int32_t v, int32_t p, const RetentionStanding& s) {
  auto met = [](bool reached, bool claimed) {
    return !reached ? RetentionState::NotMet : claimed ? RetentionState::Claimed : RetentionState::Claimable;
  };
  switch (type) {
    case 1:
      // The login type's claimed bit is numbered by the day v itself, unlike the other types,
      // which go by p.
      return met(s.Counter(ev::kLoginDays, 1) >= v, s.Bit(ev::kLoginClaimed, v));
    case 2:
      // The target is in minutes and the standing in seconds, so 30 minutes are met at 1800. The
      // product is taken in 64 bits so that a large target can't overflow.
      return met(s.onlineSeconds >= int64_t{v} * 60, s.Bit(ev::kOnlineClaimed, p));
    case 3: {
      const auto window = ev::MealWindowOf(v);
      if (!window) return RetentionState::NotMet;
      // The order matters: before the window opens the bit isn't looked at, and the bit is tested
      // before the window's end so that a claimed meal doesn't turn into a missed one later in the
      // day.
      if (s.hour < window->start) return RetentionState::NotYet;
      if (s.Bit(ev::kMealClaimed, p)) return RetentionState::Claimed;
      // The last meal's window runs to midnight: it is never missed.
      return v != 4 && s.hour >= window->end ? RetentionState::Missed : RetentionState::Claimable;
    }
    case 4: {
      // The helper gives both the counter entry and the bit within it, so both have to be passed
      // on; the position alone doesn't name a level's claimed bit.
      const auto bit = ev::RetentionLevelBit(p);
      return met(s.level >= v, s.Bit(bit.entry, bit.bit));
    }
    case 5:
      return met(s.value >= v, s.Bit(ev::kValueClaimed, p));
    default:
      return RetentionState::NotMet;
  }
}

// Claimed and missed entries get 10000 added and so sort behind the open ones, each group by id: a
// missed 3001 becomes 13001 and comes after an open 3002. Ids of the five types lie below 6000, so
// the groups can't mix, and AddNextEntryRow takes the offset off again.
int32_t RetentionSortKey(int32_t type, int32_t id, int32_t value, const RetentionStanding& s) {
  const RetentionState state = RetentionStateOf(type, value, ev::RetentionPosition(type, id), s);
  return id + (state == RetentionState::Claimed || state == RetentionState::Missed ? 10000 : 0);
}

// Decides what a press on the claim button does, without doing it. For a tip the text is a message
// key, for a request the name of the network call. An unknown type or meal gives the default
// result.
RetentionPress RetentionPressOf(int32_t type, int32_t v, int32_t p, const RetentionStanding& s) {
  using K = RetentionPress::Kind;
  auto tip = [](std::string_view key) { return RetentionPress{K::Tip, key}; };
  auto request = [](std::string_view op) { return RetentionPress{K::Request, op}; };
  switch (type) {
    case 1:
      if (s.Counter(ev::kLoginDays, 1) < v) return tip("_ov0b");
      return s.Bit(ev::kLoginClaimed, v) ? tip("_uPWn") : request("RequestRetentionLoginDay");
    case 2:
      // Short of the minutes the row looks greyed but still asks: the stack counts the session itself.
      if (s.onlineSeconds < 0) return tip("_aXVy");
      return s.Bit(ev::kOnlineClaimed, p) ? tip("_PxpQ") : request("RequestRetentionTimedReward");
    case 3: {
      const auto window = ev::MealWindowOf(v);
      if (!window) return {};
      const bool claimed = s.Bit(ev::kMealClaimed, p);
      // The last meal has no late claim: from its start hour on, an unclaimed one is requested
      // directly. Otherwise the tip tells whether it has been claimed or is still to come.
      if (v == 4) {
        if (s.hour >= window->start && !claimed) return request("RequestRetentionMealReward");
        return claimed ? tip("_jKdp") : tip("_zTfC");
      }
      // For the earlier meals the tests run in the order not open yet, claimed, then late. A late,
      // unclaimed meal asks for confirmation first, and this is the case that RetentionStateOf
      // calls Missed.
      if (s.hour < window->start) return tip("_zTfC");
      if (claimed) return tip("_jKdp");
      return s.hour >= window->end ? RetentionPress{K::ConfirmLate, "RequestRetentionMealReward"}
                                   : request("RequestRetentionMealReward");
    }
    case 4: {
      if (s.level < v) return tip("_ZatS");
      const auto bit = ev::RetentionLevelBit(p);
      return s.Bit(bit.entry, bit.bit) ? tip("_HLwf") : request("RequestRetentionGoalReward");
    }
    case 5:
      if (s.value < v) return tip("_cROb");
      return s.Bit(ev::kValueClaimed, p) ? tip("_NSm8") : request("RequestRetentionType5Reward");
    default:
      return {};
  }
}

// A type tab. Widgets: sprites 0 the plate, 1 the selected mark, 2 the red dot; label 0 the type's name.
class OneRetentionTypeTabRow : public ui::PanelBase {
 public:
  // type_ has to be set first, because ShowSelected and RefreshRedDot both compare against it or
  // read their flag by it.
  void SetType(int32_t type, bool selected) {
    type_ = type;
    if (gameObject()) gameObject()->SetName("OneRetentionType" + std::to_string(type));
    SetLabel(0, items::Msg(std::string(kMsgTab) + std::to_string(type)));
    // Tabs are numbered from 1, so 0 matches none and leaves the mark off.
    ShowSelected(selected ? type : 0);
    RefreshRedDot();
  }
  // The panel sends the shown type to all its tabs, and each one compares it with its own. This
  // moves the mark without any tab knowing the others.
  void ShowSelected(int32_t shownType) {
    items::SetActive(ObjectOf(ListItem<engine::ui::UISprite>(sprites, 1)), shownType == type_);
  }
  // The meal type never shows a dot, whatever its stored flag says; the panel's own dot keeps the
  // same exception.
  void RefreshRedDot() {
    items::SetActive(ObjectOf(ListItem<engine::ui::UISprite>(sprites, 2)),
                     type_ != 3 && ui::GlobalStore().GetInt(RedDotKey(type_), 0) > 0);
  }
  // Only tells the panel, which then answers with ShowSelected on its tabs. A press does nothing
  // while the panel can't be found.
  void OnPanelClick() {
    if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(PanelRetentionEvent)) {
      Value type(type_);
      panel->MemberCall("ShowType", std::span<const Value>(&type, 1));
    }
  }

 private:
  int32_t type_ = 0;
};

// One entry. Widgets: objects 0 to 3 the target displays of types 1 to 4, 4 that of type 5, 5 the claim button;
// sprites 0 the login day's digit, 1 the meal, 2 the button's face, 3 the claimed stamp, 4 the missed stamp;
// labels 0 to 3 the targets of types 2 to 5; grid 0 the reward cells.
class PanelRetentionEventPageRow : public ui::PanelBase {
 public:
  void OnPanelInit() { ui::GlobalStore().LocalizeLabels(gameObject(), true); }

  // Loads one entry and shows its target at once, while the reward cells follow one a frame and
  // the state look after 0.2 seconds. The fields set here are what Refresh and OnClaimClick work
  // from later.
  void SetEntry(int32_t id) {
    id_ = id;
    // Read once for the row: later refreshes of the online time go on counting from this login
    // time.
    loginTime_ = LoginTime();
    ids_ = CellList(id, kItemIds);
    nums_ = CellList(id, kItemNums);
    value_ = Cell(id, kValue);
    type_ = Cell(id, kType);
    // Only this row's copy of the ids changes: the first 1003 in entry 1000 becomes 1023 when the
    // account's leader kind is 1. It has to happen before the cells are built from ids_.
    if (id == kLeaderEntry && items::AccountInt(rules::account::leaderKind) == 1) {
      auto first = std::find(ids_.begin(), ids_.end(), kFirstLeader);
      if (first != ids_.end()) *first = kSecondLeader;
    }
    // Needs type_ already read. The position picks the claimed bit and is also what the claim
    // request sends.
    position_ = ev::RetentionPosition(type_, id);
    if (auto* b = dsb()) b->MemberCallDelayed("AddNextRewardCell", {}, 0);
    // Type n turns on object n - 1 and turns the other four off, so type 3 shows object 2. A type
    // of 0, from a missing cell, turns all five off.
    for (size_t i = 0; i < 5; ++i)
      items::SetActive(GameObjectAt(i), type_ == 5 ? i == 4 : static_cast<int32_t>(i) == type_ - 1);
    switch (type_) {
      case 1:
        items::SetSprite(ListItem<engine::ui::UISprite>(sprites, 0), std::to_string(value_), true);
        break;
      case 2:
        SetLabel(0, std::to_string(value_) + items::Msg(kMsgMinutes));
        break;
      case 3:
        items::SetSprite(ListItem<engine::ui::UISprite>(sprites, 1), "dining_" + std::to_string(value_));
        // The check keeps the index within the four texts; for another value the label stays as it
        // was.
        if (value_ >= 1 && value_ <= 4) SetLabel(1, std::string(kMealTimes[value_ - 1]));
        break;
      case 4:
        SetLabel(2, std::to_string(value_));
        break;
      case 5:
        SetLabel(3, std::to_string(value_));
        stages_ = Cell(ev::kRetentionTypes * 1000, kMaxId) - Cell(ev::kRetentionTypes * 1000, kMinId);
        break;
      default:
        core::Logger::LogError("ST_LiuCunHuoDon: entry " + std::to_string(id) + " has no retention type");
        break;
    }
    if (auto* b = dsb()) b->MemberCallDelayed("Refresh", {}, 0.2f);
  }

  // Takes the front id and number off both lists, makes a cell of them and calls itself again the
  // next frame. It ends when either list runs out, so an id without a number gets no cell. Another
  // call while cells are still due makes no duplicates, since each pair is removed once used.
  void AddNextRewardCell() {
    if (ids_.empty() || nums_.empty()) return;
    auto* grid = ObjectOf(ListItem<engine::ui::UIGrid>(grids, 0));
    if (!grid) return;
    if (auto* cell = ui::QoScirptBehaviour::NewInstance(items::panel::PanelItemShow, grid, engine::Vector3{0, 0, 0})) {
      cell->gameObject()->SetLocalScale({0.68f, 0.68f, 1});
      Value args[] = {Value(ids_.front()), Value(nums_.front()), Value(0)};
      // Login-day rewards are shown through ShowItemInfo and the other types' through SetData,
      // with the same three arguments.
      cell->MemberCall(type_ == 1 ? "ShowItemInfo" : "SetData", args);
    }
    if (auto* layout = grid->GetComponent<engine::ui::UIGrid>()) layout->repositionNow = true;
    // The pair is dropped even if no cell could be made; otherwise a missing template would make
    // this call itself for ever.
    ids_.erase(ids_.begin());
    nums_.erase(nums_.begin());
    if (auto* b = dsb()) b->MemberCallDelayed("AddNextRewardCell", {}, 0);
  }

  // Works the state out anew and turns it into the button, the stamps and the row's object name.
  // It can be repeated freely: it reads the account and the clock and sends nothing.
  void Refresh() {
    const RetentionStanding s = CurrentStanding(loginTime_);
    lastOnline_ = s.onlineSeconds;
    const RetentionState state = RetentionStateOf(type_, value_, position_, s);
    auto* missed = ObjectOf(ListItem<engine::ui::UISprite>(sprites, 4));
    // Only the online and meal states move with the clock, so only those rows ask to be redrawn on
    // each tick, and they stop once claimed. A later Refresh that finds the entry open again turns
    // the ticks back on.
    if (type_ == 2 || type_ == 3) tickRefresh_ = state != RetentionState::Claimed;
    missed_ = state == RetentionState::Missed;
    switch (state) {
      case RetentionState::NotMet:
      case RetentionState::NotYet:
        NotMetLook();
        // A meal missed earlier goes back to NotYet when the hour falls below its window again on
        // the next day, so its missed stamp has to be taken off.
        if (state == RetentionState::NotYet) items::SetActive(missed, false);
        break;
      case RetentionState::Claimable: {
        // In the value type, a row keeps its face colour while HasNewStage finds that the latest
        // claimable stage is another one. It can still be claimed and gets the effect.
        const bool keepFace = type_ == 5 && HasNewStage();
        ClaimableLook(!keepFace);
        items::SetActive(missed, false);
        break;
      }
      case RetentionState::Missed:
        items::SetActive(GameObjectAt(5), false);
        items::SetActive(missed, true);
        Name(100000);
        break;
      case RetentionState::Claimed:
        items::SetActive(GameObjectAt(5), false);
        items::SetActive(ObjectOf(ListItem<engine::ui::UISprite>(sprites, 3)), true);
        items::SetActive(missed, false);
        Name(200000);
        // Once a row has been seen claimed, this and every later Refresh clears the effects of its
        // reward cells. That includes cells which were added after the previous clearing.
        fresh_ = false;
        break;
    }
    if (!fresh_) ClearCellEffects(ObjectOf(ListItem<engine::ui::UIGrid>(grids, 0)));
  }

  // Walks the value type's stages in table order and keeps the last target that is reached and
  // unclaimed; true if that is not this row's own. If 100 and 200 are the ones reached and
  // unclaimed, the row of 100 gives true and the row of 200 false. stages_ is filled for type 5
  // only.
  bool HasNewStage() const {
    const RetentionStanding s = CurrentStanding(loginTime_);
    const int32_t first = Cell(ev::kRetentionTypes * 1000, kMinId);
    int32_t last = 0;
    for (int32_t i = 0; i < stages_; ++i) {
      const int32_t w = Cell(first + i, kValue);
      if (s.value >= w && !s.Bit(ev::kValueClaimed, i + 1)) last = w;
    }
    return last > 0 && last != value_;
  }

  void OnClaimClick() {
    // The standing is taken at the press, not from the last redraw, so a button drawn a while ago
    // still acts on the present hour and counters.
    const RetentionStanding s = CurrentStanding(loginTime_);
    lastOnline_ = s.onlineSeconds;
    const RetentionPress press = RetentionPressOf(type_, value_, position_, s);
    switch (press.kind) {
      case RetentionPress::Kind::Nothing:
        return;
      case RetentionPress::Kind::Tip:
        app::QoMain::ShowTips(items::Msg(press.text));
        return;
      case RetentionPress::Kind::Request:
        // Sends the position within the type, not the table id. Nothing is marked as claimed here:
        // the row changes once a Refresh reads the new claimed bit from the account.
        items::CallNetwork(press.text, {Value(position_)});
        return;
      case RetentionPress::Kind::ConfirmLate:
        // The box gets this row's script and the method's name as text, so ClaimMealLate has to
        // stay registered under exactly that name.
        app::QoMain::ShowConfirmBoxForScript("ClaimMealLate", items::Msg(kMsgLateTitle), items::Msg(kMsgLateText), "",
                                             "", dsb());
        return;
    }
  }

  // Sends the same request as a meal claimed in time; the hour isn't tested again here.
  void ClaimMealLate() { items::CallNetwork("RequestRetentionMealReward", {Value(position_)}); }

  void OnPanelTick() {
    if (tickRefresh_) Refresh();
  }

  int32_t type() const { return type_; }

 private:
  // Names the row by id plus base, so entry 3001 is 103001 while unclaimed and 203001 once
  // claimed. All numbers have six digits, so a grid sorted by name puts them in numeric order,
  // with claimed rows last.
  void Name(int32_t base) {
    if (gameObject()) gameObject()->SetName("OneHuoDongInfo" + std::to_string(id_ + base));
  }
  // The button stays visible but greyed, without its effect. The claimed stamp is taken off in
  // case the bit was cleared since the last redraw.
  void NotMetLook() {
    auto* button = GameObjectAt(5);
    items::SetActive(button, true);
    GreyOut(button, false, false);
    SetEffect(false);
    items::SetActive(ObjectOf(ListItem<engine::ui::UISprite>(sprites, 3)), false);
    Name(100000);
  }
  // With whiteFace the button's face goes back to white, which undoes a tint left from before;
  // without it the face keeps the colour it has.
  void ClaimableLook(bool whiteFace) {
    items::SetActive(GameObjectAt(5), true);
    items::SetActive(ObjectOf(ListItem<engine::ui::UISprite>(sprites, 3)), false);
    if (whiteFace)
      if (auto* face = ListItem<engine::ui::UISprite>(sprites, 2)) face->SetColor(engine::ui::Color::White());
    SetEffect(true);
    Name(100000);
  }
  // Does nothing if the button or its effect component is missing.
  void SetEffect(bool on) {
    auto* button = GameObjectAt(5);
    if (auto* effect = button ? button->GetComponent<boot::LoadEffect>() : nullptr) effect->SetEnabled(on);
  }

  int32_t id_ = 0, type_ = 0, value_ = 0, position_ = 0, stages_ = 0;
  // Rewards still to be shown, not the entry's full list: AddNextRewardCell shortens both together
  // until no pair is left.
  std::vector<int32_t> ids_, nums_;
  int64_t loginTime_ = 0, lastOnline_ = 0;
  bool tickRefresh_ = false, missed_ = false, fresh_ = true;
};

// Widgets: textures 0 the background, 1 the band; grids 0 the type tabs, 1 the entry rows; labels 0 the type's
// title, 1 its information; objects 0 the entry list, 1 the shown type's red dot, 2 the list's scroll bar.
class PanelRetentionEventPanel : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage("ChapterImg", "ChapterRuKouBg.png", ListItem<engine::ui::UITexture>(texs, 0));
    boot::QoResourceManager::LoadImage("HuoDong", "HengTiao.png", ListItem<engine::ui::UITexture>(texs, 1));
  }

  // Runs at each activation. The first time it starts the tabs, and the last of them shows a type;
  // later times it goes straight to the stored type and resumes rows still waiting.
  void OnPanelShow() {
    if (!scrollBar_.Get())
      if (auto* holder = GameObjectAt(2))
        scrollBar_ = engine::Handle<engine::ui::UIScrollBar>(holder->GetComponent<engine::ui::UIScrollBar>());
    // Has to come before the tabs, because each new tab reads its red dot flag as soon as its type
    // is set.
    RefreshTargetRedDot();
    AddNextTypeTab();
    AddNextEntryRow();
  }

  // Adds one tab a frame. A missing template is logged and the count still advances, so the rest
  // follow; without the grid it stops and the next activation tries again.
  void AddNextTypeTab() {
    // A later activation keeps its tabs and shows the type its opener asked for.
    if (nextTabType_ > kTypes) {
      ShowType(StoredType());
      return;
    }
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    if (!grid) return;
    if (auto* tab =
            ui::QoScirptBehaviour::NewInstance(OneRetentionTypeTab, grid->gameObject(), engine::Vector3{0, 0, 0})) {
      tab->gameObject()->SetLocalScale({0.97f, 0.97f, 1});
      // The default type's tab starts out marked. ShowType corrects the marks after the last tab
      // if another type was stored.
      Value args[] = {Value(nextTabType_), Value(nextTabType_ == kDefaultType)};
      tab->MemberCall("_OOGe", args);
      typeTabs_[nextTabType_] = engine::Handle<engine::GameObject>(tab->gameObject());
    } else {
      core::Logger::LogError("PanelRetentionEvent: no type tab template");
    }
    grid->repositionNow = true;
    ++nextTabType_;
    if (nextTabType_ <= kTypes) {
      if (auto* b = dsb()) b->MemberCallDelayed("AddNextTypeTab", {}, 0);
    } else {
      // The type is shown only when all tabs have been tried, so that the mark reaches each of
      // them.
      ShowType(StoredType());
    }
  }

  // Switches the list to a type. Rows built for the other types are hidden and kept, so coming
  // back to a type needs no new rows.
  void ShowType(int32_t type) {
    if (type == shownType_) return;
    // Set before the steps below, because the red dot and AddNextEntryRow go by this field and not
    // by the argument.
    shownType_ = type;
    if (auto* list = GameObjectAt(0)) {
      // Puts the scrolled list back to its start, the clip region and its offset included;
      // otherwise the new type's rows would appear at the old type's scroll position.
      auto* view = list->GetComponent<engine::ui::UIScrollView>();
      if (view) view->ResetPosition();
      list->SetLocalPosition({0, 0, -5});
      if (auto* clip = list->GetComponent<engine::ui::Panel>(); clip && view) {
        clip->SetBaseClipRegion(view->startClipRange());
        clip->SetClipOffset({0, 0});
      }
    }
    // A bar left near its end would make OnPanelTick add level rows at once.
    if (auto* bar = scrollBar_.Get()) bar->SetValue(0);
    SetTypeTexts(type);
    for (const auto& [id, row] : entryRows_) {
      // The thousands of an id are its type: 4012 / 1000 is 4.
      const bool shown = id / 1000 == type;
      items::SetActive(row.Get(), shown);
      if (!shown) continue;
      if (auto* script = ScriptOf(row.Get())) {
        // Goes on with reward cells that are still due; a row that has all its cells returns at
        // once.
        script->MemberCall("AddNextRewardCell");
        script->MemberCall("Refresh");
      }
    }
    SortRows();
    // A type's entries are listed once: pending_ holds a type being built and loaded_ one that is
    // finished. Without both tests a second visit would build its rows again.
    if (!loaded_.count(type) && !pending_.count(type)) LoadTypeEntries(type);
    RefreshTypeRedDot();
    AddNextEntryRow();
    for (const auto& [t, tab] : typeTabs_)
      if (auto* script = ScriptOf(tab.Get())) {
        Value shown(type);
        script->MemberCall("_5XE7", std::span<const Value>(&shown, 1));
      }
  }

  // Fills the type's waiting list with sort keys. The row at type * 1000 gives the first and last
  // id, and gaps between them are skipped.
  void LoadTypeEntries(int32_t type) {
    const int32_t head = type * 1000;
    const int32_t first = Cell(head, kMinId), last = Cell(head, kMaxId);
    const RetentionStanding s = CurrentStanding(LoginTime());
    std::vector<int32_t> keys;
    // A type's ids have to stay in its own thousand, 3000 to 3999 for type 3, since ShowType tells
    // the type from the id. A range outside that is logged and leaves an empty list, so the type
    // shows no entries.
    if (last >= head + 1000 || first < head) {
      core::Logger::LogError("ST_LiuCunHuoDon: type " + std::to_string(type) + " lists entries " +
                             std::to_string(first) + " to " + std::to_string(last) + " outside its block");
    } else {
      for (int32_t id = first; id <= last; ++id)
        if (HasRow(id)) keys.push_back(EntrySortKey(type, id, s));
    }
    std::sort(keys.begin(), keys.end());
    pending_[type] = std::move(keys);
  }

  int32_t EntrySortKey(int32_t type, int32_t id, const RetentionStanding& s) const {
    return RetentionSortKey(type, id, Cell(id, kValue), s);
  }
  // The form bound for calls by name: it takes the standing itself, while LoadTypeEntries takes
  // one for all its entries.
  int32_t EntrySortKeyNow(int32_t type, int32_t id) const {
    return EntrySortKey(type, id, CurrentStanding(LoginTime()));
  }

  // Builds one row of the shown type per call and schedules the next. It looks the type up each
  // time, so a call still due after a switch works on the new type, and the old type's remaining
  // keys wait until it is shown again.
  void AddNextEntryRow() {
    auto keys = pending_.find(shownType_);
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 1);
    if (keys == pending_.end() || !grid) return;
    auto& list = keys->second;
    while (!list.empty() && list.front() < 1) list.erase(list.begin());
    if (!list.empty()) {
      const int32_t key = list.front();
      // Undoes the offset of RetentionSortKey: 13001 is entry 3001. Plain ids lie below 10000, so
      // the test is unambiguous.
      const int32_t id = key > 10000 ? key - 10000 : key;
      // Rows are already added in key order, so sorting stays off meanwhile; SortRows turns it
      // back on.
      grid->SetSorted(false);
      if (auto* row = ui::QoScirptBehaviour::NewInstance(PanelRetentionEventPage, grid->gameObject(),
                                                         engine::Vector3{0, -640, -5})) {
        Value arg(id);
        row->MemberCall("_twWv", std::span<const Value>(&arg, 1));
        if (!entryRows_.count(id)) entryRows_[id] = engine::Handle<engine::GameObject>(row->gameObject());
      } else {
        core::Logger::LogError("PanelRetentionEvent: no entry row template");
      }
      grid->repositionNow = true;
      // The key goes even if the row could not be made, so a missing template can't keep the list
      // from ending.
      list.erase(list.begin());
      if (shownType_ == kLevelType) ++levelRows_;
    }
    // The level rewards come five at first, then one a tick while the list is scrolled to its end.
    if (shownType_ == kLevelType && levelRows_ >= kFirstLevelRows) {
      // Loaded erases the map entry that list refers to, so list must not be used after it, here
      // and below.
      if (list.empty()) Loaded(shownType_);
      return;
    }
    if (list.empty()) {
      Loaded(shownType_);
      return;
    }
    if (auto* b = dsb()) b->MemberCallDelayed("AddNextEntryRow", {}, 0);
  }

  // One information label serves all types, so its position is set at each switch; the login
  // type's stands higher than the others'.
  void SetTypeTexts(int32_t type) {
    SetLabel(0, items::Msg(std::string(kMsgTitle) + std::to_string(type)));
    SetLabel(1, items::Msg(std::string(kMsgInfo) + std::to_string(type)));
    if (auto* info = ObjectOf(ListItem<engine::ui::UILabel>(labels, 1)))
      info->SetLocalPosition(type == 1 ? engine::Vector3{160, -51.7f, -15} : engine::Vector3{160, -72, -15});
  }

  void Refresh() {
    // Hidden rows are skipped, as ShowType refreshes them when their type is shown. ScriptOf gives
    // null for an object that is gone, so testing the script first makes the activeSelf call
    // valid.
    for (const auto& [id, row] : entryRows_)
      if (auto* script = ScriptOf(row.Get()); script && row.Get()->activeSelf()) script->MemberCall("Refresh");
    RefreshTypeTabs();
    RefreshTargetRedDot();
    // Rows may just have been renamed by their new state, and only a new layout moves the claimed
    // ones to the end.
    SortRows();
  }

  void RefreshTypeTabs() {
    for (const auto& [type, tab] : typeTabs_)
      if (auto* script = ScriptOf(tab.Get())) script->MemberCall("_q40v");
    RefreshTypeRedDot();
  }

  // Shows the stored flag of the type now open, with the meal type left out as on its tab.
  void RefreshTypeRedDot() {
    items::SetActive(GameObjectAt(1), shownType_ != 3 && ui::GlobalStore().GetInt(RedDotKey(shownType_), 0) > 0);
  }

  void RefreshAfterClaim() { RefreshTypeRedDot(); }

  // Sets the level type's flag to 1 at the first claimable level entry, else to 0. The range is
  // held to 4000 to 4999; a missing head row reads as 0, so the loop doesn't run and the flag is
  // 0.
  void RefreshTargetRedDot() {
    const RetentionStanding s = CurrentStanding(LoginTime());
    const int32_t head = kLevelType * 1000;
    int32_t flag = 0;
    for (int32_t id = Cell(head, kMinId); id <= std::min(Cell(head, kMaxId), head + 999) && id >= head; ++id) {
      if (RetentionStateOf(kLevelType, Cell(id, kValue), ev::RetentionPosition(kLevelType, id), s) ==
          RetentionState::Claimable) {
        flag = 1;
        break;
      }
    }
    ui::GlobalStore().SetInt(RedDotKey(kLevelType), flag);
  }

  // Sends the type as a whole, while a row's own claim sends its position.
  void OnClaimTypeClick() { items::CallNetwork("RequestRetentionTypeReward", {Value(shownType_)}); }

  // The reward tip is a panel of its own and would stay open after this one is hidden.
  void OnPanelHide() {
    if (ui::QoScirptBehaviour::IsHotUpdatePanelShown(kRewardTip))
      ui::QoScirptBehaviour::CloseHotUpdatePanel(kRewardTip, false);
  }

  // Adds a level row on each tick while some are waiting and the bar is at 0.9 or beyond. The
  // other types need no help here, as their rows schedule one another.
  void OnPanelTick() {
    if (shownType_ != kLevelType) return;
    auto keys = pending_.find(kLevelType);
    auto* bar = scrollBar_.Get();
    if (keys != pending_.end() && !keys->second.empty() && bar && bar->value() >= kRowsScrolledFar) AddNextEntryRow();
  }

  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(PanelRetentionEvent, false); }

  int32_t shownType() const { return shownType_; }

 private:
  // Out of 1 to kTypes, which includes the 0 of a value never stored, the default type is taken: 0
  // and 6 both give 2.
  static int32_t StoredType() {
    const int32_t stored = ui::GlobalStore().GetInt(global::retentionType, 0);
    return stored >= 1 && stored <= kTypes ? stored : kDefaultType;
  }
  // Moves the type from being built to finished; its rows stay in entryRows_.
  void Loaded(int32_t type) {
    pending_.erase(type);
    loaded_.insert(type);
  }
  // Turns name sorting on and asks for a new layout, which puts the rows in the order of the names
  // they give themselves.
  void SortRows() {
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, 1)) {
      grid->SetSorted(true);
      grid->repositionNow = true;
    }
  }

  // shownType_ is 0 until the first ShowType, so that call is never taken for a repeat.
  // nextTabType_ ends at kTypes + 1, which marks the tabs as done. levelRows_ only grows, so the
  // first five are counted once for the panel.
  int32_t shownType_ = 0, nextTabType_ = 1, levelRows_ = 0;
  std::map<int32_t, engine::Handle<engine::GameObject>> typeTabs_, entryRows_;
  std::map<int32_t, std::vector<int32_t>> pending_;
  std::set<int32_t> loaded_;
  engine::Handle<engine::ui::UIScrollBar> scrollBar_;
};

// Binds the methods by text, mostly under a readable name and a short key. The classes call one
// another through these texts, such as "_OOGe" for a tab and "_twWv" for a row, so a binding
// dropped here breaks calls that still compile.
void RegisterRetentionPanels() {
  using engine::binding::ClassBinding;
  using T = OneRetentionTypeTabRow;
  for (std::string_view name : {OneRetentionTypeTab, OneRetentionTypeTabKey})
    ClassBinding<T>(ui::RegisterNativePanel<T>(std::string(name)))
        .Method("SetType", &T::SetType)
        .Method("_OOGe", &T::SetType)
        .Method("ShowSelected", &T::ShowSelected)
        .Method("_5XE7", &T::ShowSelected)
        .Method("RefreshRedDot", &T::RefreshRedDot)
        .Method("_q40v", &T::RefreshRedDot)
        .Method("OnPanelClick", &T::OnPanelClick);
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(OneRetentionTypeTabKey), std::string(OneRetentionTypeTab));
  using R = PanelRetentionEventPageRow;
  for (std::string_view name : {PanelRetentionEventPage, PanelRetentionEventPageKey})
    ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(name)))
        .Method("OnPanelInit", &R::OnPanelInit)
        .Method("OnPanelTick", &R::OnPanelTick)
        .Method("SetEntry", &R::SetEntry)
        .Method("_twWv", &R::SetEntry)
        .Method("Refresh", &R::Refresh)
        .Method("_ZIqI", &R::Refresh)
        .Method("AddNextRewardCell", &R::AddNextRewardCell)
        .Method("_BVmr", &R::AddNextRewardCell)
        .Method("HasNewStage", &R::HasNewStage)
        .Method("_lZqD", &R::HasNewStage)
        .Method("OnClaimClick", &R::OnClaimClick)
        .Method("_QyKs", &R::OnClaimClick)
        .Method("ClaimMealLate", &R::ClaimMealLate)
        .Method("_CJj_", &R::ClaimMealLate);
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(PanelRetentionEventPageKey),
                                          std::string(PanelRetentionEventPage));
  using P = PanelRetentionEventPanel;
  // Several names lead to one method: RefreshEntries is the same as Refresh, and EntrySortKey is
  // the two-argument form that takes its own standing.
  ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(PanelRetentionEvent)))
      .Method("OnPanelInit", &P::OnPanelInit)
      .Method("OnPanelShow", &P::OnPanelShow)
      .Method("OnPanelHide", &P::OnPanelHide)
      .Method("OnPanelTick", &P::OnPanelTick)
      .Method("AddNextTypeTab", &P::AddNextTypeTab)
      .Method("_gl8k", &P::AddNextTypeTab)
      .Method("AddNextEntryRow", &P::AddNextEntryRow)
      .Method("_OL58", &P::AddNextEntryRow)
      .Method("ShowType", &P::ShowType)
      .Method("_z7cq", &P::ShowType)
      .Method("LoadTypeEntries", &P::LoadTypeEntries)
      .Method("_3eTe", &P::LoadTypeEntries)
      .Method("EntrySortKey", &P::EntrySortKeyNow)
      .Method("_VjL8", &P::EntrySortKeyNow)
      .Method("SetTypeTexts", &P::SetTypeTexts)
      .Method("_0aiH", &P::SetTypeTexts)
      .Method("Refresh", &P::Refresh)
      .Method("_ZIqI", &P::Refresh)
      .Method("RefreshEntries", &P::Refresh)
      .Method("RefreshTypeTabs", &P::RefreshTypeTabs)
      .Method("_T8gC", &P::RefreshTypeTabs)
      .Method("RefreshTypeRedDot", &P::RefreshTypeRedDot)
      .Method("_H3No", &P::RefreshTypeRedDot)
      .Method("RefreshAfterClaim", &P::RefreshAfterClaim)
      .Method("_hSFM", &P::RefreshAfterClaim)
      .Method("RefreshTargetRedDot", &P::RefreshTargetRedDot)
      .Method("_o27R", &P::RefreshTargetRedDot)
      .Method("OnClaimTypeClick", &P::OnClaimTypeClick)
      .Method("_fbfS", &P::OnClaimTypeClick)
      .Method("Close", &P::Close)
      .Method("_UDEP", &P::Close);
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(PanelRetentionEventKey), std::string(PanelRetentionEvent));
}

}  // namespace game::activities
