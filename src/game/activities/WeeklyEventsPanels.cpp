// The weekly calendar PanelWeeklyEvents: the week's timed activities one row each (OneWeekHuoDongDay), the current
// one marked by the weekday and the time left to each start, the selected one's details and rank rewards, and the
// go button that joins a running one; and the bidding notice OneTimedNotice.
#include <set>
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
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"
#include "game/activities/ActivityCells.h"
#include "game/activities/ActivityKeys.h"
#include "game/activities/ActivityPanels.h"
#include "game/activities/RankRewardList.h"
#include "game/activities/WeeklyEvents.h"
#include "game/alliance/AllianceKeys.h"
#include "game/items/ItemDisplay.h"
#include "game/items/ItemKeys.h"
#include "game/protocol/CountryWarProtocol.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ActivityRules.h"
#include "game/rules/WeeklyEventRules.h"
#include "net/DynNetObject.h"
#include "ui/QoScirptBehaviour.h"
#include "ui/QoUIManager.h"

namespace game::activities {

using core::Value;
namespace wk = rules::weekly;

namespace weekly {

namespace {

// Decides which of the week's timed activities is current and shows them in a calendar. The rules
// come first, as plain functions over a Standing, without any widgets. The calendar panel builds
// its rows once from the schedule, then on each tick reads the server record into a Standing, lets
// MarkCurrent update the mark and rewrites the labels that changed. Rows report clicks through
// SelectActivity, and the go button passes the last Standing to GoFor and sends the matching
// request. The server's day must be known before the schedule is built, and the current activity
// before one is selected.
constexpr int64_t kDay = 86400;
// Message keys: starts soon, running, today.
constexpr std::string_view kMsgSoon = "_ugPr", kMsgRunning = "_59X_", kMsgToday = "_WalQ";
// Tips of the go button: not running, feature off, the tournament's and the wars' level.
constexpr std::string_view kMsgNotRunning = "_iwtL", kMsgFeatureOff = "_4qZn", kMsgTourneyLevel = "_9fid",
                           kMsgCountryWarLevel = "_Ff4n", kMsgAllyWarLevel = "_fvBU";
// The player level below which the tournament and both kinds of war answer with a tip.
constexpr int32_t kEventLevel = 20;

int32_t WeekdayOf(int32_t type) {
  // Types number Sunday 7 while the clock's weekday has it as 0; the remainder maps 7 to 0 and
  // leaves 1 to 6 alone.
  return type % 7;
}

}  // namespace

int32_t FeatureBit(int32_t type) {
  const wk::Activity* a = wk::Find(type);
  // The -1 for a type without an entry must be tested before it is used as a shift count.
  return a ? a->featureBit : -1;
}

bool RunningWindow(int32_t type, int64_t left) {
  const wk::Activity* a = wk::Find(type);
  // Here left is 0 at the start and negative afterwards. With runningSeconds of 3600, -3600 is
  // still inside and -3601 is out. An unknown type has no window.
  return a && left <= 0 && left >= -a->runningSeconds;
}

int32_t GameWeekday(int64_t unixSeconds) {
  const int64_t local = unixSeconds + wk::kZoneSeconds;
  // Rounds down for times before the epoch too, where plain division would round towards zero:
  // local -1 gives day -1, not day 0.
  const int64_t days = local >= 0 ? local / kDay : (local - kDay + 1) / kDay;
  // Day 0 gives 4, Thursday when Sunday is 0. The added 7 keeps earlier days in range: day -1
  // gives 3, Wednesday.
  return static_cast<int32_t>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
}

int32_t ServerDay(int64_t openTime, int64_t now) {
  // Days run in full 24 hours from the opening second, not from midnight: 86399 seconds after it
  // is day 1, 86400 is day 2. An openTime of 0 gives a very high day, so the limits of the first
  // days don't apply.
  return static_cast<int32_t>((now - openTime) / kDay + 1);
}

Mark MarkCurrent(const Standing& s, int32_t selected, int32_t current, bool running) {
  // Starts from the previous mark, so when no activity matches, the current one and its running
  // flag carry over.
  Mark m{current, running, std::nullopt, false};
  const auto set = [&m](int32_t type, bool runs, std::string_view key) {
    m.current = type;
    m.running = runs;
    m.status = key;
  };
  // Each match overwrites the one before, so the order decides overlaps. On a Sunday the world
  // boss may already start soon, but the country war is examined last and takes the mark.
  for (int32_t x : {kWorldBoss, kHunt, kAllyWar, kBidding, kTourney, kCountryWar}) {
    const int32_t bit = FeatureBit(x);
    // A type whose feature is switched off is passed over. The alliance war has the bit -1 and so
    // is examined regardless.
    if (bit >= 0 && ((s.featureBits >> bit) & 1u) == 0) continue;
    // The alliance war is examined once but selectable as two types, so either selection counts as
    // its own.
    const bool isSelected = x == kAllyWar ? (selected == kAllyWar || selected == kAllyWarTwo) : selected == x;
    // The bidding opens on the server's second day, the others on the third. Until then an
    // activity can't become current.
    const bool held = x == kBidding ? s.serverDay < 2 : s.serverDay < 3;
    const std::optional<int64_t> left = s.left[static_cast<size_t>(x)];
    // The alliance war stands for its Wednesday or its Saturday round.
    const int32_t round = x == kAllyWar ? (s.weekday == 3 ? kAllyWar : kAllyWarTwo) : x;
    const bool today = x == kAllyWar ? (s.weekday == 3 || s.weekday == 6) : s.weekday == WeekdayOf(x);
    if (held) {
      if (isSelected) m.status = std::string_view();
    } else if (x != kTourney && left && *left >= 1 && *left <= kSoonSeconds) {
      set(round, false, kMsgSoon);
    } else if (left && RunningWindow(x, *left) && (x != kCountryWar || s.countryWarListed)) {
      set(round, true, kMsgRunning);
    } else if (today) {
      set(x == kAllyWar ? (s.weekday == 6 ? kAllyWarTwo : kAllyWar) : x, false, kMsgToday);
    } else if (isSelected) {
      m.status = std::string_view();
    }
  }
  // The status text belongs to the selected activity, so it is cleared while another one is
  // current.
  if (m.current != selected) m.status = std::string_view();
  // On day 1 every activity is held back above, so the loop has chosen none and the bidding is put
  // in as the one to come.
  if (s.serverDay < 2) {
    m.tomorrow = true;
    m.current = kBidding;
  }
  return m;
}

std::map<int64_t, int32_t> BuildSchedule(int32_t serverDay, uint32_t featureBits,
                                         const std::array<std::optional<int64_t>, 8>& nextStarts) {
  std::map<int64_t, int32_t> schedule;
  // Keys here are list positions, not times, and feature bits aren't asked. Positions 1 to 7 give
  // types 4, 5, 6, 7, 1, 2, 3.
  if (serverDay < 3) {
    // The first days list the week from the bidding on.
    for (int32_t i = 1; i <= kTypes; ++i) schedule[i] = (i + 2) % kTypes + 1;
    return schedule;
  }
  const auto add = [&schedule](int64_t t, int32_t type) {
    // At most seven entries. When two activities share a start time the one added first keeps it,
    // because the time is the map's key.
    if (schedule.size() <= 6 && !schedule.count(t)) schedule[t] = type;
  };
  // Only for types that have a feature bit; shifting by -1 would be undefined behaviour.
  const auto on = [featureBits](int32_t type) { return ((featureBits >> FeatureBit(type)) & 1u) != 0; };
  const auto next = [&nextStarts](int32_t type) { return nextStarts[static_cast<size_t>(type)]; };
  if (on(kWorldBoss) && next(kWorldBoss)) add(*next(kWorldBoss), kWorldBoss);
  if (on(kHunt) && next(kHunt)) add(*next(kHunt), kHunt);
  // One start time stands for both weekly rounds, and the other is worked out from it: Wednesday
  // plus 3 days is Saturday, Saturday plus 4 is the next Wednesday. A start on another weekday
  // lists neither round.
  if (const auto t = next(kAllyWar)) {
    const int32_t w = GameWeekday(*t);
    if (w == 3) {
      add(*t, kAllyWar);
      add(*t + 3 * kDay, kAllyWarTwo);
    } else if (w == 6) {
      add(*t, kAllyWarTwo);
      add(*t + 4 * kDay, kAllyWar);
    }
  }
  if (on(kBidding) && next(kBidding)) add(*next(kBidding), kBidding);
  if (on(kTourney) && next(kTourney)) add(*next(kTourney), kTourney);
  if (on(kCountryWar) && next(kCountryWar)) add(*next(kCountryWar), kCountryWar);
  return schedule;
}

GoAction GoFor(int32_t selected, bool currentRunning, const Standing& s, const Player& p) {
  // Checked before the selection: while the current activity isn't running, the button gives this
  // tip for any selected type.
  if (!currentRunning) return {Go::Tip, kMsgNotRunning};
  const auto on = [&s](int32_t type) { return ((s.featureBits >> FeatureBit(type)) & 1u) != 0; };
  // The selected activity may differ from the current one, so its own window is tested again. Both
  // alliance war rounds read the time stored under type 3.
  const auto runs = [&s](int32_t type) {
    const std::optional<int64_t> left = s.left[static_cast<size_t>(type == kAllyWarTwo ? kAllyWar : type)];
    return left && RunningWindow(type, *left) && (type != kCountryWar || s.countryWarListed);
  };
  const GoAction notRunning{Go::Tip, kMsgNotRunning}, off{Go::Tip, kMsgFeatureOff};
  // The order of the tests inside a case decides which answer a player gets when several
  // conditions fail.
  switch (selected) {
    case kWorldBoss:
      if (!on(kWorldBoss)) return off;
      return runs(kWorldBoss) ? GoAction{Go::WorldBoss, {}} : notRunning;
    case kHunt:
      if (!on(kHunt)) return off;
      return runs(kHunt) ? GoAction{Go::Hunt, {}} : notRunning;
    case kBidding:
      // A player without an alliance is sent to the alliance list before the window is looked at.
      if (!p.inAlliance) return {Go::AllyList, {}};
      return runs(kBidding) && s.serverDay >= 2 ? GoAction{Go::Bidding, {}} : notRunning;
    case kTourney:
      if (p.hasAccount && p.level < kEventLevel) return {Go::Tip, kMsgTourneyLevel};
      if (!on(kTourney)) return off;
      return runs(kTourney) ? GoAction{Go::Tourney, {}} : notRunning;
    case kCountryWar:
      // No account counts as too low a level. Level comes first, then the feature, the alliance
      // and last the window.
      if (!p.hasAccount || p.level < kEventLevel) return {Go::Tip, kMsgCountryWarLevel};
      if (!on(kCountryWar)) return off;
      if (!p.inAlliance) return {Go::AllyList, {}};
      return runs(kCountryWar) ? GoAction{Go::CountryWarMenu, {}} : notRunning;
    case kAllyWar:
    case kAllyWarTwo:
      // The alliance war has no feature bit, so unlike the other cases this one must not ask on().
      if (!p.hasAccount || p.level < kEventLevel) return {Go::Tip, kMsgAllyWarLevel};
      if (!p.inAlliance) return {Go::AllyList, {}};
      return runs(kAllyWar) ? GoAction{Go::MyAlly, {}} : notRunning;
    default:
      // An unknown selection gives Go::Nothing, which the button ignores.
      return {};
  }
}

}  // namespace weekly

namespace {

using namespace weekly;

inline constexpr std::string_view PanelWeeklyEvents = "PanelWeeklyEvents", PanelWeeklyEventsKey = "_nb8x";
inline constexpr std::string_view OneWeekHuoDongDay = "OneWeekHuoDongDay", OneWeekHuoDongDayKey = "_uwop";
inline constexpr std::string_view OneTimedNotice = "OneTimedNotice", OneTimedNoticeKey = "_j8_e";
// Message keys: an activity's name and its time text by type; the details by type; the notice's two texts outside
// the bidding days.
inline constexpr std::string_view kMsgName = "MSG_MAIN_WEEKHUODONG", kMsgTime = "MSG_HUODONG_PRE_TIMETIPS_0";
inline constexpr std::string_view kMsgWorldBossInfo = "_A0ad", kMsgHuntInfo = "_iACd", kMsgBiddingInfo = "_mDl4",
                                  kMsgTourneyInfo = "_crdX", kMsgTourneyExtra = "_fHju", kMsgCountryWarInfo1 = "_RJnR",
                                  kMsgCountryWarInfo2 = "_ZxwZ", kMsgCountryWarInfo3 = "_icPb",
                                  kMsgAllyWarInfo = "_g4dJ";
inline constexpr std::string_view kMsgNoticeText1 = "_bGwH", kMsgNoticeText2 = "_KTi4";
inline constexpr std::string_view kMsgTagToday = "MSG_WEEKLY_TAG_TODAY", kMsgTagTomorrow = "MSG_WEEKLY_TAG_TOMORROW";
// The items the details show for the wars.
inline constexpr int32_t kAllyWarItem = 16, kCountryWarItem = 1;
// The global int naming the alliance panel's page when the own alliance's reply comes: the war map's.
inline constexpr int32_t kAllyWarPage = 2;
// Arguments of the go requests: every state of the world boss and of the bidding, the tournament's any phase.
inline constexpr int32_t kAnyState = 255;
// The bidding notice keeps its texts during the second day after the record's time.
inline constexpr int64_t kNoticeFrom = 86400, kNoticeTo = 172800;
// Where the details' scroll view is put back whenever it is reset.
inline constexpr engine::Vector3 kDetailViewAt{0, -12, 0};

std::string Msg(std::string_view key) {
  return ui::GlobalStore().GetMsg(key);
}
std::string Typed(std::string_view key, int32_t type) {
  return Msg(std::string(key) + std::to_string(type));
}
// The text without its first n characters (UTF-8 code points).
std::string DropChars(const std::string& text, size_t n) {
  // Steps over each lead byte together with its continuation bytes, the ones of the form 10xxxxxx.
  // Dropping one character from "é1" skips two bytes and leaves "1".
  size_t i = 0;
  while (i < text.size() && n > 0) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    --n;
  }
  // When the text has n characters or fewer, i stands at its end and the result is empty.
  return text.substr(i);
}

// A whole-number field of the record, 0 when missing; read without building the key (the calendar reads every tick).
int64_t FieldInt(const net::DynNetObject& record, std::string_view field) {
  const Value* v = record.Find(field);
  return v ? net::DynNetObject::ToInt64(*v).value_or(0) : 0;
}

Standing ReadStanding(const net::DynNetObject& server, int64_t now) {
  // A snapshot of clock and server record, which MarkCurrent and GoFor then judge without reading
  // either again.
  Standing s;
  s.weekday = GameWeekday(now);
  s.serverDay = ServerDay(server.GetInt(protocol::reddot::serverOpenTime, 0), now);
  s.featureBits = static_cast<uint32_t>(server.GetInt(protocol::field::switchBits, 0));
  s.countryWarListed =
      server.GetMapInt(rules::activity::accountEntries, std::to_string(wk::kCountryWarListedEntry), 0) == 1;
  // Start fields of 0 or missing leave the entry empty, so "no start known" stays apart from
  // "starts now", which is 0. The type itself is the index, so slot 0 is unused.
  for (const wk::Activity& a : wk::kActivities)
    if (const int64_t start = FieldInt(server, a.startField); start > 0)
      s.left[static_cast<size_t>(a.type)] = start - now;
  return s;
}

// The calendar. current_ follows the clock through Refresh, while selected_ follows the player's
// clicks and decides what the details show and what the go button tries. The reward rows of the
// world boss and the hunt come from the RankRewardList base.
class PanelWeeklyEventsPanel : public RankRewardList {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    boot::QoResourceManager::LoadImage("HuoDong", "previewBg.jpg", ListItem<engine::ui::UITexture>(texs, 0));
    boot::QoResourceManager::LoadImage("ChapterImg", "ChapterRuKouBg.jpg", ListItem<engine::ui::UITexture>(texs, 1));
    // The clip region has to be read before Build, because ShowDetails passes it on to reset the
    // scroll view.
    if (auto* view = GameObjectAt(1))
      if (auto* panel = view->GetComponent<engine::ui::Panel>()) clip_ = panel->baseClipRegion();
    Build();
  }
  // A calendar kept hidden and shown again lists the week as it is now.
  void OnPanelHide() { hidden_ = true; }
  void OnPanelShow() {
    // The first showing needs nothing, as OnPanelInit has built the calendar; only a panel that
    // was hidden is built anew.
    if (!hidden_) return;
    hidden_ = false;
    // The old rows are gone before Build adds new ones to the same grid.
    if (auto* grid = ListItem<engine::ui::UIGrid>(grids, 1)) app::Global::DestroyChildrenImmediate(grid->gameObject());
    // With the types still listed, AddDayRows would skip them all and leave the grid empty.
    listed_.clear();
    schedule_.clear();
    Build();
  }
  void OnPanelTick() { Refresh(); }

  // Every tick: the labels change only with what they show.
  void Refresh() {
    auto* server = ServerRecord();
    // Without a server record the panel keeps what it shows.
    if (!server) return;
    standing_ = ReadStanding(*server, net::DynNetObject::Now());
    serverDay_ = standing_.serverDay;
    // The last mark goes back in, so it holds while no activity matches.
    const Mark m = MarkCurrent(standing_, selected_, current_, running_);
    current_ = m.current;
    running_ = m.running;
    // No status means the label stays. The key is kept as a view without a copy, which works
    // because MarkCurrent hands out constants and empty views; a key built at run time would
    // dangle.
    if (m.status && *m.status != shownStatus_) {
      shownStatus_ = *m.status;
      SetLabel(3, shownStatus_.empty() ? std::string() : Msg(shownStatus_));
    }
    // shownAny_ forces the first pass to write, since the starting values may equal the first
    // mark.
    if (m.tomorrow != shownTomorrow_ || !shownAny_) {
      auto* tag = ListItem<engine::ui::UISprite>(sprites, 0);
      items::SetSprite(tag, m.tomorrow ? "tomorrow" : "today");
      // The tag's caption says the same.
      if (auto* caption = tag ? tag->gameObject()->FindChild("Text") : nullptr)
        if (auto* label = caption->GetComponent<engine::ui::UILabel>())
          label->SetText(Msg(m.tomorrow ? kMsgTagTomorrow : kMsgTagToday));
    }
    shownTomorrow_ = m.tomorrow;
    if (current_ != shownCurrent_ || !shownAny_) {
      shownCurrent_ = current_;
      SetLabel(4, Typed(kMsgName, current_));
      // The message's first eight characters are replaced by a bracket, so its wording must keep a
      // lead of that length or the cut falls elsewhere.
      SetLabel(5, "(" + DropChars(Typed(kMsgTime, current_), 8));
    }
    shownAny_ = true;
  }

  void BuildSchedule() {
    auto* server = ServerRecord();
    if (!server) return;
    // Indexed by type like Standing::left. Times of 0 stay empty, so those activities aren't
    // listed.
    std::array<std::optional<int64_t>, 8> next;
    for (const wk::Activity& a : wk::kActivities)
      if (const int32_t t = server->GetInt(a.nextField, 0); t > 0) next[static_cast<size_t>(a.type)] = t;
    // Qualified because this method hides the free function of the same name. It reads serverDay_,
    // so Build sets that first.
    schedule_ =
        weekly::BuildSchedule(serverDay_, static_cast<uint32_t>(server->GetInt(protocol::field::switchBits, 0)), next);
  }

  // One row per type, in the schedule's order, each made after the one before.
  void AddDayRows() {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 1);
    if (!grid) return;
    // Makes one row for the first type not yet listed, then calls itself for the next; the calls
    // end once each scheduled type is in listed_. The map's order, by start time or position, is
    // the order of the rows.
    for (const auto& [key, type] : schedule_) {
      if (listed_.count(type)) continue;
      auto* row = ui::QoScirptBehaviour::NewInstance(OneWeekHuoDongDay, grid->gameObject());
      if (!row) {
        // Without the template no row could be made, so the chain stops here and doesn't call
        // itself again.
        core::Logger::LogError(std::string(PanelWeeklyEvents) + ": no day row template");
        return;
      }
      row->gameObject()->SetName(std::string(OneWeekHuoDongDay) + std::to_string(type));
      Value args[] = {Value(type), Value(serverDay_), Value(current_)};
      row->MemberCall("SetData", args);
      if (auto* toggle = row->gameObject()->GetComponent<engine::ui::UIToggle>()) {
        // The current activity's toggle is set before the event receiver is attached, so the
        // starting state is in place before the panel listens.
        if (type == current_) toggle->Set(true, false);
        toggle->SetRadioButtonRoot(grid->gameObject());
        toggle->SetEventReceiver(engine::Handle<engine::Component>(dsb()), CheckCallbackName(type));
      }
      // Must come before the call below, or that call would find the same type again and not end.
      listed_.insert(type);
      grid->repositionNow = true;
      AddDayRows();
      return;
    }
  }

  void ShowDetails() {
    // Works from selected_ at the time it runs, not from the selection that asked for it.
    const int32_t s = selected_;
    SetLabel(0, Typed(kMsgName, s));
    SetLabel(2, Typed(kMsgTime, s));
    auto* block = GameObjectAt(0);
    // The bidding shows text only, so the block is hidden and its case neither places it nor
    // touches the list.
    items::SetActive(block, s != kBidding);
    auto* extra = ListItem<engine::ui::UILabel>(labels, 6);
    if (extra) items::SetActive(extra, s == kTourney);
    auto* info = ListItem<engine::ui::UILabel>(labels, 1);
    const auto place = [block](float y) {
      if (block) block->SetLocalPosition({-167, y, 0});
    };
    const auto height = [info](int h) {
      if (info) info->SetHeight(h);
    };
    switch (s) {
      case kWorldBoss:
        SetLabel(1, Msg(kMsgWorldBossInfo));
        place(-115);
        // The string is the short name under which AddNextWorldBossRankRow is registered below;
        // the two must change together. The hunt's case does the same with its own row method.
        StartList(kWorldBossFirst, kWorldBossEnd, "_13sE");
        break;
      case kHunt:
        SetLabel(1, Msg(kMsgHuntInfo));
        place(-178);
        StartList(kHuntFirst, kHuntEnd, "_mJRZ");
        break;
      case kBidding:
        SetLabel(1, Msg(kMsgBiddingInfo));
        height(300);
        break;
      case kTourney:
        SetLabel(1, Msg(kMsgTourneyInfo));
        SetLabel(6, Msg(kMsgTourneyExtra));
        height(352);
        place(-325);
        // This type has no rank rows here, so those of an earlier selection are removed.
        ClearList();
        break;
      case kCountryWar:
        SetLabel(1, Msg(kMsgCountryWarInfo1) + "\n\n" + Msg(kMsgCountryWarInfo2) + "\n\n" + Msg(kMsgCountryWarInfo3));
        height(900);
        place(-563);
        // The earlier rows go first, then the single item cell is added. The alliance war's case
        // keeps the same order.
        ClearList();
        AddItemCell(kCountryWarItem);
        break;
      case kAllyWar:
      case kAllyWarTwo:
        SetLabel(1, Msg(kMsgAllyWarInfo));
        height(590);
        place(-470);
        ClearList();
        AddItemCell(kAllyWarItem);
        break;
      default:
        break;
    }
    // Last, after text, height and position are set, so the new details start at the top of the
    // view.
    items::ResetScroll(GameObjectAt(1), kDetailViewAt, clip_.x, clip_.y, clip_.width, clip_.height);
  }

  void SelectActivity(int32_t type) {
    // A click on the activity already selected neither scrolls nor redraws.
    if (type == selected_) return;
    selected_ = type;
    items::ResetScroll(GameObjectAt(1), kDetailViewAt, clip_.x, clip_.y, clip_.width, clip_.height);
    // Started by its registered name. After two quick clicks both delayed calls show the second
    // activity, as each reads selected_ when it runs.
    if (auto* b = dsb()) b->MemberCallDelayed("ShowDetails", {}, 0.2f);
  }

  void OnGoClick() {
    auto* account = protocol::StoredAccount();
    // Without a stored account the player counts as level 0 and outside any alliance, and GoFor
    // picks the answer.
    const Player player{account != nullptr, account ? account->GetInt(rules::account::LV, 0) : 0,
                        account && account->GetInt(rules::account::allyId, 0) != 0};
    // Uses the Standing and running flag of the last Refresh, so the button agrees with what the
    // labels show.
    const GoAction go = GoFor(selected_, running_, standing_, player);
    switch (go.go) {
      case Go::Nothing:
        return;
      case Go::Tip:
        items::ShowTip(Msg(go.tip));
        return;
      case Go::WorldBoss:
        items::CallNetwork("RequestWorldBossState", {Value(kAnyState)});
        return;
      case Go::Hunt:
        items::CallNetwork("SendHuntRankPageRequest", {Value(0)});
        return;
      case Go::AllyList:
        items::CallNetwork("RequestAllyList");
        return;
      case Go::Bidding:
        items::CallNetwork("SendBiddingStateRequest", {Value(kAnyState)});
        return;
      case Go::Tourney:
        items::CallNetwork("RequestTourneyState", {Value(kAnyState), Value(true)});
        return;
      case Go::MyAlly:
        // Stored before the request goes out, so the page is already set when the reply opens the
        // alliance panel.
        ui::GlobalStore().SetInt(alliance::store::AllyStartTab, kAllyWarPage);
        items::CallNetwork("RequestMyAlly");
        return;
      case Go::CountryWarMenu:
        // Over the calendar; entering closes the calendar and hides the menu.
        ui::QoScirptBehaviour::ShowHotUpdatePanel(protocol::countrywar::PanelCountryWarMenu, ui::PopLayer(),
                                                  {0, 0, -400});
        return;
    }
  }

  std::string CheckCallbackName(int32_t type) const {
    // Ordered by type from 1, so type 1 takes index 0. The names differ from the activities' names
    // elsewhere: the hunt, type 2, uses OnCheckAllyBoss.
    static constexpr std::string_view kNames[] = {"OnCheckWorldBoss",  "OnCheckAllyBoss", "OnCheckTwelveWar",
                                                  "OnCheckJingBiao",   "OnCheckKone",     "OnCheckTwelveWarTwo",
                                                  "OnCheckEastAndWest"};
    // A type outside 1 to 7 gives an empty name and doesn't read past the table.
    return type >= 1 && type <= kTypes ? std::string(kNames[type - 1]) : std::string();
  }

  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(PanelWeeklyEvents, false); }

 private:
  void Build() {
    // The server's day first: the schedule of a calendar opened past the second day follows the start times.
    if (auto* server = ServerRecord())
      serverDay_ = ServerDay(server->GetInt(protocol::reddot::serverOpenTime, 0), net::DynNetObject::Now());
    BuildSchedule();
    // Settles current_, which the next line takes as the selection. On the first build selected_
    // is still 0, so the status is cleared here and appears with the next tick.
    Refresh();
    selected_ = current_;
    ShowDetails();
    // After Refresh, because each row is told the current activity as it is made. An empty
    // schedule leaves the grid without rows.
    if (!schedule_.empty()) AddDayRows();
  }

  // The item of the wars' details, under grid 0.
  void AddItemCell(int32_t item) {
    auto* grid = ListItem<engine::ui::UIGrid>(grids, 0);
    if (!grid) return;
    auto* cell = ui::QoScirptBehaviour::NewInstance(items::panel::PanelItemShow, grid->gameObject(),
                                                    engine::Vector3{-192, 0, 0}, engine::Vector3{0.68f, 0.68f, 0.68f});
    if (!cell) return;
    // The item, a count of 0 and a third argument of 1, where the reward cells of the race panels
    // pass 0.
    Value args[] = {Value(item), Value(0), Value(1)};
    cell->MemberCall("SetData", args);
  }

  // Start time or list position to type; sorted by key, which gives the rows their order.
  std::map<int64_t, int32_t> schedule_;
  // Types that already have a row. It has to be emptied together with the grid.
  std::set<int32_t> listed_;
  Standing standing_;
  engine::ui::Panel::ClipRange clip_{};
  // Type 0 means nothing selected yet; Build replaces it with the current activity.
  int32_t current_ = kWorldBoss, selected_ = 0, serverDay_ = 0;
  bool running_ = false, hidden_ = false;
  // What the labels show now.
  std::string_view shownStatus_;
  int32_t shownCurrent_ = 0;
  bool shownTomorrow_ = false, shownAny_ = false;
};

// Widgets: sprites 0 the weekday, 1 the current mark, 2 the activity's picture, 3 the bidding's day tag; label 0
// the name.
class OneWeekHuoDongDayRow : public ui::PanelBase {
 public:
  void SetData(int32_t type, int32_t serverDay, int32_t current) {
    // Kept for OnPanelClick, which has no other way to know its activity.
    type_ = type;
    const std::string n = std::to_string(type);
    items::SetSprite(ListItem<engine::ui::UISprite>(sprites, 0), "week" + n);
    auto* mark = ListItem<engine::ui::UISprite>(sprites, 1);
    items::SetSprite(mark, "week" + n + "s");
    // Fixed when the row is filled: AddDayRows does that once per row, so the mark follows a new
    // current activity when the calendar is rebuilt.
    if (mark) items::SetActive(mark->gameObject(), type == current);
    items::SetSprite(ListItem<engine::ui::UISprite>(sprites, 2),
                     "huodong" + std::to_string(type == kAllyWarTwo ? kAllyWar : type));
    SetLabel(0, Typed(kMsgName, type));
    if (type != kBidding) return;
    auto* tag = ListItem<engine::ui::UISprite>(sprites, 3);
    if (!tag) return;
    // Only the bidding's row gets this far. Day 1 shows "tomorrowTag", day 2 "todayTag", and from
    // day 3 on the tag is hidden.
    items::SetSprite(tag, serverDay < 2 ? "tomorrowTag" : "todayTag");
    items::SetActive(tag->gameObject(), serverDay <= 2);
  }
  void OnPanelClick() {
    // The row reaches the calendar by name, so a click counts only while that panel is shown.
    if (!ui::QoScirptBehaviour::IsHotUpdatePanelShown(PanelWeeklyEvents)) return;
    if (auto* panel = ui::QoScirptBehaviour::FindHotUpdatePanel(PanelWeeklyEvents)) {
      Value type(type_);
      // The span points at the local value above, which lives until the call returns.
      panel->MemberCall("SelectActivity", std::span<const Value>(&type, 1));
    }
  }

 private:
  int32_t type_ = 0;
};

// The bidding panel's notice: its template texts on the bidding day, another pair on other days.
class OneTimedNoticePanel : public ui::PanelBase {
 public:
  void OnPanelInit() {
    ui::GlobalStore().LocalizeLabels(gameObject(), true);
    // The server's opening: its second day is the first bidding.
    auto* server = ServerRecord();
    const int64_t now = net::DynNetObject::Now();
    // Without a server record s is 0, which lies outside the window, so the weekday alone decides.
    const int64_t s = server ? now - server->GetInt(protocol::reddot::serverOpenTime, 0) : 0;
    // From 86400 up to but not including 172800 seconds is what ServerDay counts as day 2. The
    // weekday can be compared with the type directly because the bidding is type 4 and Thursday is
    // 4; only Sunday's type would need mapping.
    const bool biddingDays = (s >= kNoticeFrom && s < kNoticeTo) || GameWeekday(now) == kBidding;
    // Labels 0 and 1 keep their localized template texts.
    if (biddingDays) return;
    SetLabel(0, Msg(kMsgNoticeText1));
    SetLabel(1, Msg(kMsgNoticeText2));
  }
  void Close() { ui::QoScirptBehaviour::CloseHotUpdatePanel(OneTimedNotice, false); }
};

}  // namespace

void RegisterWeeklyEventPanels() {
  using engine::binding::ClassBinding;
  using P = PanelWeeklyEventsPanel;
  // Each panel is registered under its name and its key with the same methods. The short method
  // names matter too: ShowDetails starts the rank lists through "_13sE" and "_mJRZ", which are
  // bound here to methods that come from the base class.
  for (std::string_view name : {PanelWeeklyEvents, PanelWeeklyEventsKey})
    ClassBinding<P>(ui::RegisterNativePanel<P>(std::string(name)))
        .Method("OnPanelInit", &P::OnPanelInit)
        .Method("OnPanelTick", &P::OnPanelTick)
        .Method("OnPanelHide", &P::OnPanelHide)
        .Method("OnPanelShow", &P::OnPanelShow)
        .Method("Refresh", &P::Refresh)
        .Method("_ZIqI", &P::Refresh)
        .Method("BuildSchedule", &P::BuildSchedule)
        .Method("_sKKi", &P::BuildSchedule)
        .Method("AddDayRows", &P::AddDayRows)
        .Method("_6MAN", &P::AddDayRows)
        .Method("ShowDetails", &P::ShowDetails)
        .Method("_Yr7D", &P::ShowDetails)
        .Method("OnGoClick", &P::OnGoClick)
        .Method("_PAU3", &P::OnGoClick)
        .Method("SelectActivity", &P::SelectActivity)
        .Method("_KAtc", &P::SelectActivity)
        .Method("AddNextWorldBossRankRow", &P::AddNextWorldBossRankRow)
        .Method("_13sE", &P::AddNextWorldBossRankRow)
        .Method("AddNextHuntRankRow", &P::AddNextHuntRankRow)
        .Method("_mJRZ", &P::AddNextHuntRankRow)
        .Method("CheckCallbackName", &P::CheckCallbackName)
        .Method("_vCYU", &P::CheckCallbackName)
        .Method("Close", &P::Close)
        .Method("_UDEP", &P::Close);
  // Lets the key find the template stored under the plain name; the row and the notice below do
  // likewise.
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(PanelWeeklyEventsKey), std::string(PanelWeeklyEvents));
  using R = OneWeekHuoDongDayRow;
  // SetData and OnPanelClick are the row's whole contract: the first is called by AddDayRows
  // through its name, the second passes the click on to SelectActivity.
  for (std::string_view name : {OneWeekHuoDongDay, OneWeekHuoDongDayKey})
    ClassBinding<R>(ui::RegisterNativePanel<R>(std::string(name)))
        .Method("SetData", &R::SetData)
        .Method("_rd_v", &R::SetData)
        .Method("OnPanelClick", &R::OnPanelClick);
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(OneWeekHuoDongDayKey), std::string(OneWeekHuoDongDay));
  using N = OneTimedNoticePanel;
  for (std::string_view name : {OneTimedNotice, OneTimedNoticeKey})
    ClassBinding<N>(ui::RegisterNativePanel<N>(std::string(name)))
        .Method("OnPanelInit", &N::OnPanelInit)
        .Method("Close", &N::Close)
        .Method("_UDEP", &N::Close);
  ui::QoScirptBehaviour::AddTemplateAlias(std::string(OneTimedNoticeKey), std::string(OneTimedNotice));
}

}  // namespace game::activities
