// The new-server events on the stack: upkeep of the event records by the world clock, and each claim judged from
// the stack's records only (what the client sends names the entry and nothing more).
#include "devstack/EventCommands.h"

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/Logger.h"
#include "devstack/Chat.h"
#include "devstack/CommandHelpers.h"
#include "devstack/Holdings.h"
#include "devstack/HomeCommands.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/Rankings.h"
#include "devstack/SqlStatement.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ActivityRules.h"
#include "game/rules/EventRules.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/StageRules.h"
#include "game/rules/WeeklyEventRules.h"

namespace devstack {

using core::Value;
namespace ev = game::rules::event;
namespace act = game::rules::activity;
namespace acc = game::rules::account;
namespace gk = game::rules::general;

namespace {

constexpr int64_t kDay = 86400;
constexpr std::string_view kCounterDay = "eventCounterDay";  // the game day the events' day counters count
// Change marks for the account: AccountChanged gets one per claim, while Keep passes all three
// with its single save.
constexpr int32_t kChangeRetention = 28, kChangeDayLogin = 29, kChangeCounters = 33;
// One row per player: when the current session began and when the last command was seen. IF NOT
// EXISTS lets Keep run this at each call.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS event_sessions(player INTEGER PRIMARY KEY, login INTEGER NOT NULL, "
    "seen INTEGER NOT NULL);";

std::string Key(int64_t n) {
  return std::to_string(n);
}
// A missing map, a missing entry and a value that is no number all read as 0, so callers can't
// tell "never set" from 0.
int64_t MapInt(const Value& table, std::string_view map, int64_t entry) {
  const Value* m = table.IsMap() ? table.AsMap().Get(map) : nullptr;
  const Value* v = m && m->IsMap() ? m->AsMap().Get(Key(entry)) : nullptr;
  return v ? v->ToInt64().value_or(0) : 0;
}
// Values are stored as 32 bits, so larger ones are clamped instead of wrapping: 3000000000 is kept
// as 2147483647.
void SetMapInt(Value& table, std::string_view map, int64_t entry, int64_t value) {
  Nested(table, map).Set(Key(entry), Value(static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX))));
}
bool Bit(int64_t word, int32_t bit) {
  return act::Bit(word, bit);
}
// The bit is taken modulo 32, so 33 sets bit 1. The result goes through int32_t so that bit 31
// gives a negative number; as a positive 2147483648 it would be clamped by SetMapInt and come back
// with the wrong bits.
int64_t WithBit(int64_t word, int32_t bit) {
  return static_cast<int32_t>(static_cast<uint32_t>(word) | (1u << (static_cast<uint32_t>(bit) % 32u)));
}

// Parallel lists: nums[i] is the amount of ids[i].
struct Rewards {
  std::vector<int32_t> ids, nums;
};

// One instance serves all players. It keeps only the tables, the clock, the chat and the settings;
// what concerns a player is read from the world's records in each call.
class Events {
 public:
  Events(std::shared_ptr<const CsvFolderTables> tables, std::function<int64_t()> now, std::shared_ptr<Chat> chat,
         EventSettings settings)
      : tables_(std::move(tables)), now_(std::move(now)), chat_(std::move(chat)), settings_(std::move(settings)) {
    // A default draw is put in when the settings bring none. The generator sits behind a
    // shared_ptr so that copies of the function go on with one sequence instead of each repeating
    // it. Raising high to at least low keeps the range valid for uniform_int_distribution.
    if (!settings_.rebateDraw)
      settings_.rebateDraw = [rng = std::make_shared<std::mt19937>(std::random_device{}())](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, std::max(low, high))(*rng);
      };
  }

  int64_t Now() const { return now_ ? now_() : 0; }

  // ---- upkeep ----

  core::Status Keep(CommandContext& c) {
    // Brings the player's event records up to the present before a command is handled. The steps
    // work on deep copies, and a record is saved only when its text differs from what was read, so
    // a call that changes nothing writes no record.
    if (auto made = c.world.CreateTables(kSchema); !made) return made;
    // A request without "func" counts as a login. This decides whether KeepSession closes the old
    // session or just extends it.
    const bool login = !c.request.IsMap() || !c.request.AsMap().Get("func");
    const int64_t now = Now();
    auto accountRead = c.world.Record(c.playerId, kind::Account);
    if (!accountRead) return core::Fail(accountRead.error());
    if (!accountRead.value().IsMap()) return {};
    Value account = accountRead.value().CloneDeep();
    auto activityRead = c.world.Record(c.playerId, kind::HuoDong);
    if (!activityRead) return core::Fail(activityRead.error());
    // Without an event record the steps still run on an empty map, because they also change the
    // account, but that map is not saved below.
    Value activity = activityRead.value().IsMap() ? activityRead.value().CloneDeep() : Value::MakeMap();

    // The order counts: KeepRetentionDay must run before KeepOpening, which copies the login-day
    // counter into the opening tasks' progress. In the other order a new day would show up there
    // one command late.
    KeepSession(c, account, now, login);
    KeepRetentionDay(account, now);
    KeepDayLogin(account, now);
    KeepOpening(c.world.OpenTime(), activity, account, now);
    auto partners = c.world.Records(c.playerId, kind::Partner);
    if (!partners) return core::Fail(partners.error());
    KeepRace(c.world.OpenTime(), activity, partners.value(), now);
    if (auto kept = KeepWeekly(c, now); !kept) return kept;

    // Compares the written-out text of both versions, which catches a change anywhere in the
    // nested maps.
    if (ReplyText(account) != ReplyText(accountRead.value()))
      if (auto saved = SaveAccount(c, account, Changes({kChangeRetention, kChangeDayLogin, kChangeCounters})); !saved)
        return saved;
    // A missing event record is not created here. UpdateRecord follows only after the save has
    // succeeded.
    if (activityRead.value().IsMap() && ReplyText(activity) != ReplyText(activityRead.value())) {
      if (auto saved = c.world.SaveRecord(c.playerId, kind::HuoDong, activity); !saved) return saved;
      c.UpdateRecord(kind::HuoDong, activity);
    }
    return {};
  }

  // The weekly calendar's fields of the server record: the hunt's and the bidding's start this week (the other
  // activities keep their own), every activity's next start, and the country war's open entry while its switch is
  // on.
  static core::Status KeepWeekly(CommandContext& c, int64_t now) {
    namespace wk = game::rules::weekly;
    // Works on the player's Global record with the same pattern as Keep: copy, change, compare,
    // save if different. A player without one is skipped.
    auto read = c.world.Record(c.playerId, kind::Global);
    if (!read) return core::Fail(read.error());
    if (!read.value().IsMap()) return {};
    Value record = read.value().CloneDeep();
    auto& fields = record.AsMap();
    for (const wk::Activity& a : wk::kActivities) {
      const Value* kept = fields.Get(a.startField);
      const int64_t start = kept ? kept->ToInt64().value_or(0) : 0;
      // An activity kept elsewhere starts at its own hour; the calendar's next start follows it.
      const int64_t second = start > 0 ? ((start + wk::kZoneSeconds) % kDay + kDay) % kDay : a.startSecondOfDay;
      // A run still going on at `now` counts as the next one, so the field doesn't jump a week
      // ahead while the activity is open.
      int64_t next = NextWeekly(a.weekday, second, a.runningSeconds, now);
      // Type 3 is held on two weekdays; the earlier of the two next starts is shown.
      if (a.type == 3) next = std::min(next, NextWeekly(wk::kAllyWarTwoWeekday, second, a.runningSeconds, now));
      fields.Set(a.nextField, Value(next));
      // For these two types the start field is overwritten with the computed start. The next call
      // derives the second of day from it again and gets the same hour, so the value stays stable
      // from week to week.
      if (a.type == 2 || a.type == 4) fields.Set(a.startField, Value(next));
    }
    const int64_t bits = record.AsMap().Get("switchBits") ? fields.Get("switchBits")->ToInt64().value_or(0) : 0;
    // Find's result is used directly, so the calendar must keep the entry that Find(7) looks up.
    SetMapInt(record, act::accountEntries, wk::kCountryWarListedEntry, Bit(bits, wk::Find(7)->featureBit) ? 1 : 0);
    if (ReplyText(record) == ReplyText(read.value())) return {};
    if (auto saved = c.world.SaveRecord(c.playerId, kind::Global, record); !saved) return saved;
    c.UpdateRecord(kind::Global, record);
    return {};
  }
  // The first start on `weekday` (Sunday 0, game zone) at `second` of the day whose run has not ended by `now`.
  static int64_t NextWeekly(int32_t weekday, int64_t second, int64_t running, int64_t now) {
    // Shifts to the game zone first, so that days and weekdays change at local midnight and not at
    // UTC midnight.
    const int64_t local = now + game::rules::weekly::kZoneSeconds;
    // Rounds down for times before 1970 as well, where plain division would round towards zero: -1
    // gives day -1, not 0.
    const int64_t day = local >= 0 ? local / kDay : (local - kDay + 1) / kDay;
    const int64_t today = ((day + 4) % 7 + 7) % 7;  // 1970-01-01 was a Thursday
    // Days ahead to the wanted weekday, 0 when it is today. On a Thursday (4), weekday 1 gives ((1
    // - 4) % 7 + 7) % 7 = 4, the coming Monday.
    int64_t d = day + ((weekday - today) % 7 + 7) % 7;
    int64_t start = d * kDay - game::rules::weekly::kZoneSeconds + second;
    // Only today's start can already be over; then next week's is taken. A run that ends exactly
    // at `now` is still kept.
    if (start + running < now) start += 7 * kDay;
    return start;
  }

  // Online time: a login closes the last session (its time up to the last command seen goes to the counter) and
  // opens a new one at the login's time, the time the client counts from.
  void KeepSession(CommandContext& c, Value& account, int64_t now, bool login) {
    SqlStatement read(c.world.Database(), "SELECT login, seen FROM event_sessions WHERE player = ?1");
    read.Bind(1, c.playerId);
    const bool known = read.Step() == SQLITE_ROW;
    // For a player without a row both times are `now`, so the first login adds no online time.
    const int64_t began = known ? read.Int(0) : now, seen = known ? read.Int(1) : now;
    // Only the span between login and last command is credited. A session from 1000 with its last
    // command at 1600, followed by a login at 5000, adds 600 and not the 3400 spent away.
    if (login && known && seen > began)
      SetMapInt(account, ev::retentionProgress, ev::kOnlineSeconds,
                MapInt(account, ev::retentionProgress, ev::kOnlineSeconds) + (seen - began));
    // Inserts the player's first row or updates the existing one in a single statement, resting on
    // player being the primary key.
    SqlStatement write(c.world.Database(),
                       "INSERT INTO event_sessions(player, login, seen) VALUES(?1, ?2, ?3) "
                       "ON CONFLICT(player) DO UPDATE SET login = ?2, seen = ?3");
    // An ordinary command keeps the session's start and moves only the last-seen time; a login or
    // a first contact starts both at `now`.
    write.Bind(1, c.playerId).Bind(2, login || !known ? now : began).Bind(3, now);
    // A failed write is logged and the command goes on; only the online-time count is affected.
    if (auto done = write.Done("event session"); !done) core::Logger::LogError(done.error());
  }
  // Without a row the session is taken to start now, which gives it a length of 0.
  int64_t SessionLogin(CommandContext& c, int64_t now) {
    SqlStatement read(c.world.Database(), "SELECT login FROM event_sessions WHERE player = ?1");
    read.Bind(1, c.playerId);
    return read.Step() == SQLITE_ROW ? read.Int(0) : now;
  }

  // A new game day: one more login day, the day's meals open again.
  static void KeepRetentionDay(Value& account, int64_t now) {
    // The type-5 value is the charged amount.
    SetInt(account, ev::retentionValue, MapInt(account, acc::values, std::stoll(std::string(acc::chargedEntry))));
    const int64_t today = game::rules::GameDay(now);
    const int64_t last = MapInt(account, ev::retentionProgress, ev::kRetentionDay);
    // The stored game day makes the rest run once a day, however many commands arrive.
    if (last == today) return;
    const int64_t days = MapInt(account, ev::retentionProgress, ev::kLoginDays);
    // Days away don't break the count: with 3 login days and a last visit five days ago it becomes
    // 4. It starts at 1 when no day was ever stored.
    SetMapInt(account, ev::retentionProgress, ev::kLoginDays, last == 0 || days < 1 ? 1 : days + 1);
    // Clears the whole word, so the marks of all meals go at once. RetentionState reads the same
    // word for type 3.
    SetMapInt(account, ev::retentionProgress, ev::kMealClaimed, 0);
    SetMapInt(account, ev::retentionProgress, ev::kRetentionDay, today);
  }

  // The daily login's flag holds for the game day of the claim.
  static void KeepDayLogin(Value& account, int64_t now) {
    // DayLogin stores the game day of its claim; while that is today, the flag stays.
    if (IntOf(account, ev::dayLoginDay) == game::rules::GameDay(now)) return;
    const std::string word = std::string(acc::Mask) + "1";
    const int64_t mask = IntOf(account, word);
    // Clears this one bit and leaves the rest of the shared mask word alone. Nothing is written
    // when it is already clear, so the account compares equal in Keep.
    if ((mask >> ev::kDayLoginTodayBit) & 1) SetInt(account, word, mask & ~(int64_t{1} << ev::kDayLoginTodayBit));
  }

  // The opening lists while the event runs, the level groups' ends, and the counted progress.
  void KeepOpening(int64_t openTime, Value& activity, Value& account, int64_t now) {
    // Everything below hangs on the server's opening time, so all players see the same end.
    const int64_t end = openTime + kOpeningDays * kDay;
    const bool running = now < end;
    // After the end the lists become empty instead of being left as they were. TaskClaim and
    // RebateClaim look an id up in these lists, so this is what closes their claims.
    for (const ev::OpeningType& t : ev::kOpeningFields) {
      activity.AsMap().Set(t.list, running ? IntList(RowsOfType(t.type)) : Value::MakeList());
      SetMapInt(activity, t.time, 1, end);
    }
    // Entry 0 of the period is its start, entry 1 its end.
    SetMapInt(activity, ev::luckyDogPeriod, 0, openTime);
    SetMapInt(activity, ev::luckyDogPeriod, 1, end);
    for (const LevelGroup& g : LevelGroups()) SetMapInt(activity, ev::progress, ev::kLevelGroupEnd + g.group, end);
    const int32_t level = std::max(1, IntOf(account, acc::LV));
    // chargedEntry is the entry's number as text; it is turned into a number because MapInt builds
    // the key from one.
    const int64_t charged = MapInt(account, acc::values, std::stoll(std::string(acc::chargedEntry)));
    const int64_t days = MapInt(account, ev::retentionProgress, ev::kLoginDays);
    // These three entries are what TaskClaim compares with a row's target: the level for type 1,
    // and the charged amount or the login days for type 5, depending on the subtype.
    SetMapInt(activity, ev::progress, ev::kTasksProgress, level);
    SetMapInt(activity, ev::progress, ev::kSubTasksProgress1, charged);
    SetMapInt(activity, ev::progress, ev::kSubTasksProgress2, days);
    // The seven-day kinds the stack counts: 1 the level, 5 the charged amount, 11 the login days.
    SetMapInt(activity, ev::progress, ev::kSevenDayKindBase + 1, level);
    SetMapInt(activity, ev::progress, ev::kSevenDayKindBase + 5, charged);
    SetMapInt(activity, ev::progress, ev::kSevenDayKindBase + 11, days);
    // The day's lucky-dog marks and daily-gift purchases start over each game day.
    if (const int64_t today = game::rules::GameDay(now); IntOf(account, kCounterDay) != today) {
      // A row's counter entry is its "mask" plus 62 for type 6 and plus 68 for type 7.
      // CreditEventPack writes with the same 68, so the two places must be changed together.
      for (int32_t id : RowsOfType(6)) SetMapInt(account, acc::dailyCounters, Cell(id, ev::column::mask) + 62, 0);
      for (int32_t id : RowsOfType(7)) SetMapInt(account, acc::dailyCounters, Cell(id, ev::column::mask) + 68, 0);
      // Stored so that the reset runs once per game day; without it each command would wipe the
      // marks again.
      SetInt(account, kCounterDay, today);
    }
    // The lucky-dog rows a recharge of the day has reached.
    for (int32_t id : RowsOfType(6)) {
      const int64_t today = MapInt(account, act::chargeToday, act::kChargeTodayAmount);
      // Marks a row when the day's recharge meets its target. The test for below 1 leaves a mark
      // already set, including one raised higher elsewhere, as it is. It runs after the daily
      // reset, so a row can be marked again on the new day.
      if (today >= Finish(id).back() && MapInt(account, acc::dailyCounters, Cell(id, ev::column::mask) + 62) < 1)
        SetMapInt(account, acc::dailyCounters, Cell(id, ev::column::mask) + 62, 1);
    }
  }

  // The running race of the fourteen-day cycle from the opening, its end, and the tiers the player's value
  // reached.
  void KeepRace(int64_t openTime, Value& activity, const std::vector<Value>& generals, int64_t now) {
    // Number and end are written even when no race runs, both as 0, which replaces the values of a
    // race that is over.
    const Race race = RaceAt(openTime, now);
    SetMapInt(activity, act::targetRace, act::kTargetRaceCurrent, race.number);
    SetMapInt(activity, act::targetRace, ev::kTargetRaceEnd, race.end);
    if (race.number < 1) return;
    const int64_t value = RaceValue(race.number, generals);
    // Each race has two entries in this map: 2 * n - 1 for the tiers reached and 2 * n for those
    // claimed, so race 3 uses 5 and 6. RaceTier reads the same pair.
    int64_t reached = MapInt(activity, act::targetRace, 2 * race.number - 1);
    // Bits are only added, so a tier once reached stays reached when the player's value later
    // falls. A tier without a value in the table reads as 0 and is passed over.
    for (int32_t t = 1; t <= ev::kRaceTiers; ++t)
      if (const int64_t need = TableInt(ev::ST_DaBiaoReward, race.number, "tierValue" + Key(t));
          need > 0 && value >= need)
        reached = WithBit(reached, ev::RaceTierBit(t));
    SetMapInt(activity, act::targetRace, 2 * race.number - 1, reached);
  }

  // ---- 4025: a server-opening task, a seven-day task or a bought level gift ----

  core::Status OpeningClaim(CommandContext& c) {
    // Judges the claim on a copy of the event record, pays, then saves. The row's kind decides
    // which of three methods judges it; each returns 0 after marking the copy, or the refusal's
    // code.
    const int32_t id = c.Int("id"), type = c.Int("kaifuType");
    // Misfit is asked after the fields have been read, so it covers both of them.
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    auto read = c.world.Record(c.playerId, kind::HuoDong);
    if (!read) return core::Fail(read.error());
    Value activity = read.value().IsMap() ? read.value().CloneDeep() : Value::MakeMap();
    // The type sent must match the table's type for the row, so a row can't be judged by another
    // type's rules.
    if (!HasRow(ev::ST_KaiFuReward, id) || Cell(id, ev::column::type) != type)
      return c.Error(kRetEventBadEntry), core::Status{};
    int32_t refused = 0;
    // Seven-day rows are told by their id range and must be tested first: their type column holds
    // a kind, and some kinds have the same numbers as the opening types tested below.
    if (id >= ev::kSevenDayFirstHead && id < ev::kSevenDayLastHead + ev::kSevenDayBlock)
      refused = SevenDayClaim(h, activity, id, type);
    else if (type == 1 || type == 5)
      refused = TaskClaim(activity, id, type);
    else if (type == ev::kLevelGiftType)
      refused = LevelGiftClaim(activity, id);
    else
      refused = kRetEventBadEntry;
    if (refused != 0) return c.Error(refused), core::Status{};
    const Rewards rewards = Pay(h, RowRewards(id));
    // The event record with the claim mark and the holdings with the reward are saved one after
    // the other; notice and reply follow only when both have succeeded.
    if (auto saved = c.world.SaveRecord(c.playerId, kind::HuoDong, activity); !saved) return saved;
    c.UpdateRecord(kind::HuoDong, activity);
    if (auto s = h.Commit(); !s) return s;
    RewardNotice(c, rewards.ids, rewards.nums);
    c.Reply(Table({{"func", Value(ev::command::kGeneralFamily)}, {"subFunc", Value(ev::command::kRebateClaim)}}));
    return {};
  }

  // Types 1 and 5: an id on offer whose progress reaches its "finish".
  int32_t TaskClaim(Value& activity, int32_t id, int32_t type) {
    // The lookup's result is used directly, which holds because OpeningClaim sends only types 1
    // and 5 here.
    const ev::OpeningType* field = ev::FindOpeningType(type);
    const std::vector<int32_t> listed = IntsOf(activity, field->list);
    // The record's own list decides what is on offer; KeepOpening empties it when the event ends.
    if (std::find(listed.begin(), listed.end(), id) == listed.end()) return kRetEventNotOffered;
    const int32_t progressEntry = type == 1                            ? ev::kTasksProgress
                                  : Cell(id, ev::column::subtype) == 1 ? ev::kSubTasksProgress1
                                                                       : ev::kSubTasksProgress2;
    const int32_t word = type == 1 ? ev::kTasksClaimed : ev::kSubTasksClaimed;
    const int32_t mask = Cell(id, ev::column::mask);
    // One word holds a claimed bit for each row, chosen by the row's "mask". It is tested before
    // the progress, so a repeated claim is told it was claimed.
    const int64_t claimed = MapInt(activity, ev::progress, word);
    if (Bit(claimed, mask)) return kRetEventClaimed;
    if (MapInt(activity, ev::progress, progressEntry) < Finish(id).back()) return kRetEventNotReached;
    SetMapInt(activity, ev::progress, word, WithBit(claimed, mask));
    return 0;
  }

  // A seven-day row: within the event's seven days from the account's creation, from the row's day on, its
  // kind's progress at its target.
  int32_t SevenDayClaim(Holdings& h, Value& activity, int32_t id, int32_t kind) {
    // A missing or zero creation time refuses the claim, because the seven days can't be placed
    // without it.
    const int64_t created = IntOf(h.account(), "createTime");
    const int64_t now = Now();
    if (created <= 0 || now >= created + kSevenDaySeconds) return kRetEventNotOffered;
    // Counts game days, not spans of 24 hours, with the creation day as 1. Created on game day 100
    // and claimed on 102 gives day 3, so a row of day 4 is still too early.
    const int64_t day = game::rules::GameDay(now) - game::rules::GameDay(created) + 1;
    if (day < Cell(id, ev::column::day)) return kRetEventTooEarly;
    if (kind == 6) return kRetEventBadEntry;  // a charge row: its button goes to the shop
    const std::vector<int32_t> finish = Finish(id);
    // With two numbers the first is a condition and the last the count: [4, 3] asks for three
    // generals that meet 4. A single [30] has parameter 0 and target 30.
    const int32_t parameter = finish.size() >= 2 ? finish[0] : 0;
    // Progress for kind 37 is just 0 or 1, so its target is set to 1 whatever the table holds.
    const int32_t target = kind == 37 ? 1 : finish.back();
    const int32_t mask = Cell(id, ev::column::mask);
    // The claimed bits of these rows are spread over several words, so the word is worked out from
    // kind and mask and must be the same for the test and the mark.
    const int32_t word = ev::SevenDayClaimedWord(kind, mask);
    const int64_t claimed = MapInt(activity, ev::progress, word);
    if (Bit(claimed, mask)) return kRetEventClaimed;
    if (SevenDayProgress(h, activity, kind, mask, parameter) < target) return kRetEventNotReached;
    SetMapInt(activity, ev::progress, word, WithBit(claimed, mask));
    return 0;
  }

  // Gives a kind's progress in the unit its target is in. Some kinds are counted from the generals
  // as they are now, so they can fall again before a claim; the rest read a stored counter.
  static int64_t SevenDayProgress(Holdings& h, const Value& activity, int32_t kind, int32_t mask, int32_t parameter) {
    auto count = [&](auto test) {
      return static_cast<int64_t>(std::count_if(h.generals().begin(), h.generals().end(), test));
    };
    switch (kind) {
      case 20:
      case 36:
        // Whole-number division, so a general partway to its next star counts with the stars it
        // has completed.
        return count([&](const Value& g) { return IntOf(g, gk::starValue) / gk::kStarUnit >= parameter; });
      case 33:
        // Counts generals, not pieces: one with several pieces at the grade still adds 1.
        return count([&](const Value& g) {
          const std::vector<int32_t> grades = IntsOf(g, "equipsShengPins");
          return std::any_of(grades.begin(), grades.end(), [&](int32_t v) { return v >= parameter; });
        });
      case 34:
        return count([&](const Value& g) { return IntOf(g, gk::shengPin) >= parameter; });
      case 32:  // the boss record is the alliance's; a boss outside it is not beaten
        return 0;
      case 37:
        return Bit(MapInt(activity, ev::progress, ev::kKind37Done), mask) ? 1 : 0;
      default:
        // Reads the counter stored for the kind. KeepOpening fills kinds 1, 5 and 11; one that
        // nothing has written reads 0.
        return MapInt(activity, ev::progress, ev::kSevenDayKindBase + kind);
    }
  }

  // Type 9: a gift of a level group, bought and not yet claimed.
  int32_t LevelGiftClaim(Value& activity, int32_t id) {
    const auto gift = ev::LevelGiftOf(Cell(id, ev::column::prodectId));
    if (!gift) return kRetEventBadEntry;
    // One word per group holds the bought and the claimed bit of each of its gifts.
    // CreditEventPack sets the bought bit when the charge is credited, and this method adds the
    // claimed one.
    const int64_t bits = MapInt(activity, ev::progress, ev::kLevelGroupBits + gift->group);
    if (!Bit(bits, ev::LevelGiftBoughtBit(gift->place))) return kRetEventNotBought;
    if (Bit(bits, ev::LevelGiftClaimedBit(gift->place))) return kRetEventClaimed;
    SetMapInt(activity, ev::progress, ev::kLevelGroupBits + gift->group,
              WithBit(bits, ev::LevelGiftClaimedBit(gift->place)));
    return 0;
  }

  // ---- 4026: the next rebate tier ----

  core::Status RebateClaim(CommandContext& c) {
    // Sells the rebate tiers strictly in order: the record keeps only how many are used, so the
    // client sends no tier and can't skip one.
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    auto read = c.world.Record(c.playerId, kind::HuoDong);
    if (!read) return core::Fail(read.error());
    Value activity = read.value().IsMap() ? read.value().CloneDeep() : Value::MakeMap();
    const std::vector<int32_t> tiers = IntsOf(activity, ev::FindOpeningType(4)->list);
    if (tiers.empty()) return c.Error(kRetEventNotOffered), core::Status{};
    const int64_t used = MapInt(activity, ev::progress, ev::kRebateTiersUsed);
    // The next tier is the listed row whose "mask" is one above the number used: after two tiers,
    // the row with 3.
    const auto next =
        std::find_if(tiers.begin(), tiers.end(), [&](int32_t id) { return Cell(id, ev::column::mask) == used + 1; });
    if (next == tiers.end()) return c.Error(kRetEventAllClaimed), core::Status{};
    if (IntOf(h.account(), acc::vip) < Cell(*next, ev::column::vip)) return c.Error(kRetEventVipTooLow), core::Status{};
    const int32_t cost = Finish(*next).back();
    // The last check, and it takes the price as it passes; from here on the command only pays out
    // and saves.
    if (!TakeDiamonds(h.account(), cost)) return c.Error(kRetEventDiamonds), core::Status{};
    const std::vector<int32_t> nums = RowRewards(*next).nums;
    // Draws the payout between the price and the row's last reward number. Without such a number
    // both limits are the price, so the default draw gives back exactly what was paid.
    const int32_t added = settings_.rebateDraw(cost, nums.empty() ? cost : nums.back());
    h.AccountChanged(kChangeDiamonds);
    h.GiveReward(game::rules::kRewardDiamonds, added);
    SetMapInt(activity, ev::progress, ev::kRebateTiersUsed, used + 1);
    if (auto saved = c.world.SaveRecord(c.playerId, kind::HuoDong, activity); !saved) return saved;
    c.UpdateRecord(kind::HuoDong, activity);
    if (auto s = h.Commit(); !s) return s;
    c.Reply(Table({{"func", Value(ev::command::kGeneralFamily)},
                   {"subFunc", Value(ev::command::kRebateReply)},
                   {"addGMoney", Value(added)},
                   {"subGMoney", Value(cost)},
                   {"zuanShiGongFanFlag", Value(static_cast<int32_t>(used + 1))}}));
    // Announced only after everything is saved, so a failed command is never broadcast. Without a
    // chat the step is skipped.
    if (chat_) {
      const Value* name = h.account().AsMap().Get(acc::nickName);
      const std::string who = name && name->IsString() ? name->AsString() : std::string("?");
      chat_->Broadcast(c, ev::command::kChatRebateBroadcast, who + " 在开服钻石返利中获得 " + Key(added) + " 元宝");
    }
    return {};
  }

  // ---- 4028: the player's place in an opening ranking ----

  core::Status OpeningRank(CommandContext& c) {
    // Changes nothing. A type for which RankListOf gives 0 has no ranking and is refused.
    const int32_t type = c.Int("kaifuType");
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    if (ev::RankListOf(type) == 0) return c.Error(kRetEventBadEntry), core::Status{};
    c.Reply(Table({{"func", Value(ev::command::kGeneralFamily)},
                   {"subFunc", Value(ev::command::kOpeningRankReply)},
                   {"rank", Value(RankOf(c, ev::RankListOf(type), c.playerId))},
                   {"kaifuType", Value(type)}}));
    return {};
  }

  // ---- 2501: the next login day once a game day, or a VIP's second claim of a day ----

  core::Status DayLogin(CommandContext& c) {
    const int32_t day = c.Int("DayLogin");
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    Value& a = h.account();
    if (day < 1 || !HasRow(ev::ST_DayLoginReward, day)) return c.Error(kRetEventBadEntry), core::Status{};
    // The list's length is the number of login days claimed. Its values are 1 for a normal claim
    // and 2 once the VIP's second claim has been taken too.
    std::vector<int32_t> claimed = IntsOf(a, ev::dayLoginList);
    const int32_t n = static_cast<int32_t>(claimed.size());
    const std::string word = std::string(acc::Mask) + "1";
    const int64_t mask = IntOf(a, word);
    // The next day in line. With three days claimed, day 4 comes here, days 1 to 3 take the VIP
    // branch, and 5 is too early.
    if (day == n + 1) {
      if ((mask >> ev::kDayLoginTodayBit) & 1) return c.Error(kRetEventTooEarly), core::Status{};
      claimed.push_back(1);
      SetInt(a, word, mask | (int64_t{1} << ev::kDayLoginTodayBit));
      // Stored together with the flag: KeepDayLogin clears the flag at the next command unless
      // this day is today.
      SetInt(a, ev::dayLoginDay, game::rules::GameDay(Now()));
    } else if (day <= n) {
      const int32_t vipNeeded = static_cast<int32_t>(TableInt(ev::ST_DayLoginReward, day, "VIPlv"));
      // A row without a VIP level offers no second claim, so it gets the same answer as a day
      // taken twice.
      if (claimed[static_cast<size_t>(day - 1)] != 1 || vipNeeded <= 0)
        return c.Error(kRetEventClaimed), core::Status{};
      if (IntOf(a, acc::vip) < vipNeeded) return c.Error(kRetEventVipTooLow), core::Status{};
      claimed[static_cast<size_t>(day - 1)] = 2;
    } else {
      return c.Error(kRetEventTooEarly), core::Status{};
    }
    a.AsMap().Set(ev::dayLoginList, IntList(claimed));
    h.AccountChanged(kChangeDayLogin);
    // The second claim pays the same lists as the first.
    const Rewards rewards =
        Pay(h, {TableInts(ev::ST_DayLoginReward, day, "ItemId"), TableInts(ev::ST_DayLoginReward, day, "ItemNum")});
    if (auto s = h.Commit(); !s) return s;
    c.Reply(Table({{"func", Value(ev::command::kDayLoginFamily)},
                   {"subFunc", Value(ev::command::kDayLoginReply)},
                   {"result", Value(0)},
                   {"reward_items", IntList(rewards.ids)},
                   {"reward_nums", IntList(rewards.nums)}}));
    return {};
  }

  // ---- 2801 to 2809: one retention entry; 2811: a type paid out whole ----

  core::Status RetentionClaim(CommandContext& c, int32_t type) {
    // Type 1 sends its position under another name than the other types.
    const int32_t position = c.Int(type == 1 ? "SevenDay" : "pos");
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    // Positions count from 1 and rows from the type's thousand: type 2, position 3 is row 2002.
    const int32_t id = type * 1000 + position - 1;
    if (position < 1 || !RetentionEntry(type, id)) return c.Error(kRetEventBadEntry), core::Status{};
    const int64_t login = SessionLogin(c, Now());
    const CounterState state = RetentionState(h.account(), type, id, login);
    // Claimed comes first, since a claimed meal may also be past its hour. Early must come before
    // reached, because an early meal is also not reached.
    if (state.claimed) return c.Error(kRetEventClaimed), core::Status{};
    if (state.early) return c.Error(kRetEventTooEarly), core::Status{};
    if (!state.reached) return c.Error(kRetEventNotReached), core::Status{};
    // Marks the very word and bit that RetentionState tested, so the two can't drift apart.
    SetMapInt(h.account(), ev::retentionProgress, state.bit.entry,
              WithBit(MapInt(h.account(), ev::retentionProgress, state.bit.entry), state.bit.bit));
    h.AccountChanged(kChangeRetention);
    const Rewards rewards =
        Pay(h, {TableInts(ev::ST_LiuCunHuoDon, id, "itemIDs"), TableInts(ev::ST_LiuCunHuoDon, id, "itemNums")});
    if (auto s = h.Commit(); !s) return s;
    // The reply's number is the command's own number plus one, as commands are registered two
    // apart.
    c.Reply(Table({{"func", Value(ev::command::kRetentionFamily)},
                   {"subFunc", Value(ev::command::kRetentionLoginDay + 2 * (type - 1) + 1)},
                   {"result", Value(0)},
                   {"reward_items", IntList(rewards.ids)},
                   {"reward_nums", IntList(rewards.nums)}}));
    return {};
  }

  // Pays the reward for a whole type once each of its entries has been claimed. The type's own bit
  // in kTypesPaid keeps it from being paid twice.
  core::Status RetentionType(CommandContext& c) {
    const int32_t type = c.Int("liuCunType");
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    if (type < 1 || type > ev::kRetentionTypes || !HasRow(ev::ST_LiuCunHuoDon, ev::RetentionTypeRewardRow(type)))
      return c.Error(kRetEventBadEntry), core::Status{};
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    Value& a = h.account();
    const int64_t paid = MapInt(a, ev::retentionProgress, ev::kTypesPaid);
    if (Bit(paid, type)) return c.Error(kRetEventClaimed), core::Status{};
    const int64_t login = SessionLogin(c, Now());
    // Asks for claimed and not for reached, so the player must have collected the single rewards
    // first.
    for (int32_t id = FirstEntry(type); id <= LastEntry(type); ++id)
      if (!RetentionState(a, type, id, login).claimed) return c.Error(kRetEventNotReached), core::Status{};
    SetMapInt(a, ev::retentionProgress, ev::kTypesPaid, WithBit(paid, type));
    h.AccountChanged(kChangeRetention);
    const int32_t row = ev::RetentionTypeRewardRow(type);
    const Rewards rewards =
        Pay(h, {TableInts(ev::ST_LiuCunHuoDon, row, "itemIDs"), TableInts(ev::ST_LiuCunHuoDon, row, "itemNums")});
    if (auto s = h.Commit(); !s) return s;
    c.Reply(Table({{"func", Value(ev::command::kRetentionFamily)},
                   {"subFunc", Value(ev::command::kRetentionTypeReply)},
                   {"result", Value(0)},
                   {"reward_items", IntList(rewards.ids)},
                   {"reward_nums", IntList(rewards.nums)}}));
    return {};
  }

  // `bit` names the word and the bit in it that mark the entry claimed. `early` is used only by
  // meals before their hour.
  struct CounterState {
    ev::CounterBit bit{0, 0};
    bool reached = false, claimed = false, early = false;
  };
  // An entry judged by its type's rule: the bit that marks it claimed, its target, and for meals the window.
  CounterState RetentionState(const Value& a, int32_t type, int32_t id, int64_t login) const {
    const int32_t value = static_cast<int32_t>(TableInt(ev::ST_LiuCunHuoDon, id, "value"));
    const int32_t position = ev::RetentionPosition(type, id);
    auto p = [&](int32_t entry) { return MapInt(a, ev::retentionProgress, entry); };
    CounterState s;
    const int64_t now = Now();
    switch (type) {
      case 1:
        s.bit = {ev::kLoginClaimed, value};
        // The first login day counts even when the stored counter is still 0.
        s.reached = std::max<int64_t>(1, p(ev::kLoginDays)) >= value;
        break;
      case 2:
        s.bit = {ev::kOnlineClaimed, position};
        // The table gives minutes, the counter seconds: a value of 30 needs 1800. Time from
        // finished sessions and from the running one is added; the stored counter gets the running
        // one only at the next login.
        s.reached = p(ev::kOnlineSeconds) + std::max<int64_t>(0, now - login) >= int64_t{value} * 60;
        break;
      case 3: {
        s.bit = {ev::kMealClaimed, position};
        const auto window = ev::MealWindowOf(value);
        // A value with no meal window counts as early, so it can't be claimed.
        s.early = !window || ev::ServerHour(now) < window->start;
        s.reached = !s.early;  // a meal past its window may still be claimed the same day
        break;
      }
      case 4:
        s.bit = ev::RetentionLevelBit(position);
        s.reached = IntOf(a, acc::LV) >= value;
        break;
      default:
        s.bit = {ev::kValueClaimed, position};
        // Compares the charged amount that KeepRetentionDay copies into the account at each call.
        s.reached = IntOf(a, ev::retentionValue) >= value;
        break;
    }
    // Comes after the switch because the word and bit are chosen there.
    s.claimed = Bit(p(s.bit.entry), s.bit.bit);
    return s;
  }
  // The row at the type's thousand is a head that names the first and last entry, so for type 2 it
  // is row 2000.
  int32_t FirstEntry(int32_t type) const {
    return static_cast<int32_t>(TableInt(ev::ST_LiuCunHuoDon, type * 1000, "minID"));
  }
  int32_t LastEntry(int32_t type) const {
    return static_cast<int32_t>(TableInt(ev::ST_LiuCunHuoDon, type * 1000, "maxID"));
  }
  // Limits and id must lie within the type's own thousand. A missing head reads as 0 for its
  // limits and fails the lower test, so no entry of such a type is accepted.
  bool RetentionEntry(int32_t type, int32_t id) const {
    return id >= FirstEntry(type) && id <= LastEntry(type) && FirstEntry(type) >= type * 1000 &&
           LastEntry(type) < type * 1000 + 999 && HasRow(ev::ST_LiuCunHuoDon, id);
  }

  // ---- 3408: the race's ranking in three chunks; 3410: a reached personal tier ----

  core::Status RaceRanking(CommandContext& c) {
    // Built afresh from all players' records at each request; nothing is kept between calls.
    const Race race = RaceAt(c.world.OpenTime(), Now());
    struct Ranked {
      int64_t player;
      int64_t value;
      Value account;
      std::vector<Value> generals;
    };
    std::vector<Ranked> ranked;
    SqlStatement s(c.world.Database(), "SELECT player_id FROM players ORDER BY player_id");
    std::vector<int64_t> players;
    while (s.Step() == SQLITE_ROW) players.push_back(s.Int(0));
    for (int64_t player : players) {
      auto account = c.world.Record(player, kind::Account);
      auto generals = c.world.Records(player, kind::Partner);
      // A player whose records can't be read or who has no account is left out, and the ranking
      // goes on without failing.
      if (!account || !account.value().IsMap() || !generals) continue;
      ranked.push_back({player, RaceValue(race.number, generals.value()), account.value(), generals.value()});
    }
    // The query delivers players in id order and the sort is stable, so on equal values the lower
    // id ranks first.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) { return x.value > y.value; });
    // Found before the list is cut, so a player below the shown places still learns the true rank.
    // It stays 0 for one who was left out.
    int32_t myRank = 0;
    for (size_t i = 0; i < ranked.size(); ++i)
      if (ranked[i].player == c.playerId) myRank = static_cast<int32_t>(i + 1);
    if (ranked.size() > ev::kRaceMaxPlayers) ranked.resize(ev::kRaceMaxPlayers);
    Value group = Value::MakeList();
    std::vector<Value> cells;
    for (const Ranked& r : ranked) {
      const Value* name = r.account.AsMap().Get(acc::nickName);
      group.AsList().push_back(
          Table({{"RPCNetID", Value("race_" + Key(r.player))},
                 {"ClassID", Value(99)},
                 {ev::race::playerId, Value(static_cast<int32_t>(r.player))},
                 {ev::race::side, Value(IntOf(r.account, acc::campSide))},
                 {ev::race::playerName, Value(name && name->IsString() ? name->AsString() : std::string())},
                 {ev::race::level, Value(std::max(1, IntOf(r.account, acc::LV)))},
                 {ev::race::vipLevel, Value(IntOf(r.account, acc::vip))},
                 {ev::race::headIcon, Value(IntOf(r.account, acc::headIcon))},
                 {ev::race::quality, Value(0)},
                 {ev::race::value, Value(static_cast<int32_t>(std::min<int64_t>(r.value, INT32_MAX)))}}));
      for (const Value& g : CountingGenerals(race.number, r.generals)) {
        // The limit is for all players' generals together. Higher ranks fill it first, and once it
        // is full, players further down keep their own cell but get none for their generals.
        if (cells.size() >= ev::kRaceMaxGenerals) break;
        cells.push_back(Table({{"RPCNetID", Value("race_" + Key(r.player) + "_" + Key(IntOf(g, gk::partnerId)))},
                               {"ClassID", Value(99)},
                               {ev::race::owner, Value(static_cast<int32_t>(r.player))},
                               {ev::race::generalId, Value(IntOf(g, gk::partnerId))},
                               {ev::race::generalLevel, Value(IntOf(g, gk::level))},
                               {ev::race::generalStars, Value(IntOf(g, gk::starValue))},
                               {ev::race::generalPower, Value(IntOf(g, gk::power))},
                               {ev::race::generalName, Value(std::string())},
                               {ev::race::generalValue, Value(GeneralValue(race.number, g))}}));
      }
    }
    // The three replies differ in their "finish" number and in the name of their list; the race
    // and the rank are repeated in each.
    auto chunk = [&](int32_t finish, const char* groupName, Value list) {
      c.Reply(Table({{"func", Value(act::command::kFamily)},
                     {"subFunc", Value(ev::command::kRaceRankingReply)},
                     {"finish", Value(finish)},
                     {"dabiaoType", Value(race.number)},
                     {"myRank", Value(myRank)},
                     {groupName, std::move(list)}}));
    };
    // The generals are split over two messages; with an odd count the second gets one more, so 5
    // become 2 and 3.
    const size_t half = cells.size() / 2;
    Value first = Value::MakeList(), second = Value::MakeList();
    for (size_t i = 0; i < cells.size(); ++i) (i < half ? first : second).AsList().push_back(cells[i]);
    // The three are sent in this order even when a list is empty.
    chunk(0, "MyGroup", group);
    chunk(1, "NetGroup", first);
    chunk(2, "NetGroup", second);
    return {};
  }

  // Claims a tier of the race the client names, which need not be the running one: the reached
  // bits of earlier races stay in the record and are enough.
  core::Status RaceTier(CommandContext& c) {
    const int32_t race = c.Int("DaBiaoType"), tier = c.Int("DaBiaoPos");
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    // Checked before the numbers are used for entries and column names.
    if (race < 1 || race > act::kTargetRaces || tier < 1 || tier > ev::kRaceTiers)
      return c.Error(kRetEventBadEntry), core::Status{};
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    auto read = c.world.Record(c.playerId, kind::HuoDong);
    if (!read) return core::Fail(read.error());
    Value activity = read.value().IsMap() ? read.value().CloneDeep() : Value::MakeMap();
    const int64_t reached = MapInt(activity, act::targetRace, 2 * race - 1);
    const int64_t claimed = MapInt(activity, act::targetRace, 2 * race);
    if (Bit(claimed, ev::RaceTierBit(tier))) return c.Error(kRetEventClaimed), core::Status{};
    if (!Bit(reached, ev::RaceTierBit(tier))) return c.Error(kRetEventNotReached), core::Status{};
    SetMapInt(activity, act::targetRace, 2 * race, WithBit(claimed, ev::RaceTierBit(tier)));
    const Rewards rewards = Pay(h, {TableInts(ev::ST_DaBiaoReward, race, "pesonal_rewardIds" + Key(tier)),
                                    TableInts(ev::ST_DaBiaoReward, race, "pesonal_rewardNums" + Key(tier))});
    if (auto saved = c.world.SaveRecord(c.playerId, kind::HuoDong, activity); !saved) return saved;
    c.UpdateRecord(kind::HuoDong, activity);
    if (auto s = h.Commit(); !s) return s;
    c.Reply(Table({{"func", Value(act::command::kFamily)},
                   {"subFunc", Value(ev::command::kRaceTierReply)},
                   {"result", Value(0)}}));
    RewardNotice(c, rewards.ids, rewards.nums);
    return {};
  }

  // Number 0 means that no race is running.
  struct Race {
    int32_t number = 0;
    int64_t end = 0;
  };
  // The race whose "openWeekDay" (counted in game days from the opening's, day 1 first) is the latest reached in
  // the current cycle, the cycle being the races' span; it ends when the next opens.
  Race RaceAt(int64_t openTime, int64_t now) const {
    // The day is first in the pair, so the sort orders by opening day; the race number only breaks
    // ties.
    std::vector<std::pair<int32_t, int32_t>> opens;  // day, race
    for (int32_t n = 1; n <= act::kTargetRaces; ++n)
      if (HasRow(ev::ST_DaBiaoReward, n))
        opens.emplace_back(static_cast<int32_t>(TableInt(ev::ST_DaBiaoReward, n, "openWeekDay")), n);
    std::sort(opens.begin(), opens.end());
    const int64_t openDay = game::rules::GameDay(openTime), today = game::rules::GameDay(now);
    // No race without rows or before the opening. An opening day below 1 also gives none, which
    // keeps the cycle used as a divisor below at 1 or more.
    if (opens.empty() || today < openDay || opens.front().first < 1) return {};
    const int64_t cycle = opens.back().first;
    // With openings on days 1, 4 and 7 the cycle is 7 days. Nine days after the opening, the
    // second cycle has begun at day 7 and this is its day 3, so the race of day 1 is running
    // again.
    const int64_t cycleFirstDay = openDay + (today - openDay) / cycle * cycle;
    const int64_t inCycle = (today - openDay) % cycle + 1;
    // The first second of a game day, which starts at midnight eight hours ahead of UTC.
    auto startOf = [](int64_t gameDay) { return gameDay * kDay - 8 * 3600; };
    Race race;
    for (size_t i = 0; i < opens.size(); ++i) {
      if (opens[i].first > inCycle) break;
      race.number = opens[i].second;
      // Ends where the next race opens, or with the cycle for the last one. In the example the
      // race of day 1 ends at the start of the cycle's day 4, which is its first day plus 3.
      race.end = startOf(cycleFirstDay + (i + 1 < opens.size() ? opens[i + 1].first - 1 : cycle));
    }
    return race;
  }
  // A race ranks by one of three values of the generals: their count, their levels, their power.
  static int32_t GeneralValue(int32_t race, const Value& g) {
    // The three measures repeat over the race numbers: 1 and 4 rank by level, 2 and 5 by power, 3
    // and 6 by count.
    switch (race % 3) {
      case 0:
        return 1;
      case 1:
        return IntOf(g, gk::level);
      default:
        return IntOf(g, gk::power);
    }
  }
  // Sums in 64 bits, over the same generals that the ranking shows, so the shown values add up to
  // the total.
  static int64_t RaceValue(int32_t race, const std::vector<Value>& generals) {
    int64_t sum = 0;
    for (const Value& g : CountingGenerals(race, generals)) sum += GeneralValue(race, g);
    return sum;
  }
  // The six best generals for the race's value.
  static std::vector<Value> CountingGenerals(int32_t race, const std::vector<Value>& generals) {
    // Sorts a copy, as the caller's list stays in its order. The stable sort keeps that order
    // among equals, which decides who is shown when all count the same.
    std::vector<Value> sorted(generals.begin(), generals.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [race](const Value& x, const Value& y) { return GeneralValue(race, x) > GeneralValue(race, y); });
    // With fewer than six generals all of them count, so a race by count can't go above 6.
    if (sorted.size() > 6) sorted.resize(6);
    return sorted;
  }

  // ---- tables ----

  bool HasRow(std::string_view table, int64_t row) const {
    // Without tables no row exists, so claims are refused as bad entries instead of failing.
    const auto* t = tables_ ? tables_->Table(table) : nullptr;
    return t && t->HasRow(Key(row));
  }
  // Takes the first number of the cell. A missing table, row or number gives 0, which callers
  // treat as not set.
  int64_t TableInt(std::string_view table, int64_t row, std::string_view column) const {
    const auto list = tables_ ? tables_->GetIntList(table, Key(row), column) : std::vector<int64_t>{};
    return list.empty() ? 0 : list.front();
  }
  std::vector<int32_t> TableInts(std::string_view table, int64_t row, std::string_view column) const {
    std::vector<int32_t> out;
    if (tables_)
      for (int64_t v : tables_->GetIntList(table, Key(row), column))
        out.push_back(static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
    return out;
  }
  int32_t Cell(int32_t id, std::string_view column) const {
    return static_cast<int32_t>(TableInt(ev::ST_KaiFuReward, id, column));
  }
  // "finish" as a list ([target] or [parameter, target]); never empty.
  std::vector<int32_t> Finish(int32_t id) const {
    // Callers use back() without a test, so an empty cell must still give one element.
    std::vector<int32_t> list = TableInts(ev::ST_KaiFuReward, id, ev::column::finish);
    if (list.empty()) list.push_back(0);
    return list;
  }
  Rewards RowRewards(int32_t id) const {
    return {TableInts(ev::ST_KaiFuReward, id, ev::column::rewardItemIds),
            TableInts(ev::ST_KaiFuReward, id, ev::column::rewardNums)};
  }
  // The server-opening rows of a type, ids below the seven-day blocks, ascending.
  std::vector<int32_t> RowsOfType(int32_t type) const {
    std::vector<int32_t> ids;
    const auto* table = tables_ ? tables_->Table(ev::ST_KaiFuReward) : nullptr;
    if (!table) return ids;
    for (const std::string& row : table->RowKeys()) {
      // Skips keys that aren't plain digits, such as a heading. Nine digits at most keep std::stoi
      // from overflowing: 999999999 still fits.
      if (row.empty() || row.size() > 9 || row.find_first_not_of("0123456789") != std::string::npos) continue;
      const int32_t id = std::stoi(row);
      if (id < ev::kLevelGiftFirst && Cell(id, ev::column::type) == type) ids.push_back(id);
    }
    // Row keys are text, where "10" may stand before "9"; sorting the numbers gives the lists a
    // fixed order.
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  struct LevelGroup {
    int32_t group;
    int32_t first;
  };
  // The level-recharge groups: rows from 1000 in threes below the head's "max_id".
  std::vector<LevelGroup> LevelGroups() const {
    std::vector<LevelGroup> groups;
    // A missing head reads as 0, so the loop doesn't run and there are no groups.
    const int32_t last = Cell(ev::kLevelGiftHead, ev::column::max_id);
    // Each step goes to the first row of the next group and stops at the first gap in the rows.
    // The group's number comes from that row's product id.
    for (int32_t q = ev::kLevelGiftFirst; q < last && HasRow(ev::ST_KaiFuReward, q); q += 3)
      if (const auto gift = ev::LevelGiftOf(Cell(q, ev::column::prodectId))) groups.push_back({gift->group, q});
    return groups;
  }

  // Pays the pairs that give something; what was given, for the notice.
  static Rewards Pay(Holdings& h, const Rewards& lists) {
    Rewards given;
    // Runs to the shorter of the two lists, so an id without an amount is ignored. Pairs that
    // GiveReward turns down are left out of the result, and the player is told only what was
    // given.
    for (size_t i = 0; i < std::min(lists.ids.size(), lists.nums.size()); ++i)
      if (h.GiveReward(lists.ids[i], lists.nums[i])) {
        given.ids.push_back(lists.ids[i]);
        given.nums.push_back(lists.nums[i]);
      }
    return given;
  }

  // May be null; the readers above test for it.
  std::shared_ptr<const CsvFolderTables> tables_;
  std::function<int64_t()> now_;
  std::shared_ptr<Chat> chat_;
  EventSettings settings_;
};

}  // namespace

// Credits a paid charge to the event row that sells it. The account is the caller's and is changed
// here without being saved, while items and the event record are saved here.
core::Status CreditEventPack(CommandContext& c, Value& account, int32_t chargeId, const CsvFolderTables& tables) {
  const auto* table = tables.Table(ev::ST_KaiFuReward);
  if (!table || chargeId < 1) return {};
  for (const std::string& row : table->RowKeys()) {
    // Several rows may carry the same charge id. The first of type 7 or of the level-gift type
    // ends the search; other types are passed over.
    if (tables.GetInt(ev::ST_KaiFuReward, row, ev::column::prodectId) != chargeId) continue;
    const int64_t type = tables.GetInt(ev::ST_KaiFuReward, row, ev::column::type);
    if (type == 7) {
      const int64_t slot = tables.GetInt(ev::ST_KaiFuReward, row, ev::column::mask);
      // Set to 1 and not counted up. KeepOpening puts it back to 0 on the next game day.
      SetMapInt(account, acc::dailyCounters, slot + 68, 1);
      auto items = HeldItems::Load(c);
      if (!items) return core::Fail(items.error());
      std::vector<int32_t> ids, nums;
      for (int64_t v : tables.GetIntList(ev::ST_KaiFuReward, row, ev::column::rewardItemIds))
        ids.push_back(static_cast<int32_t>(v));
      for (int64_t v : tables.GetIntList(ev::ST_KaiFuReward, row, ev::column::rewardNums))
        nums.push_back(static_cast<int32_t>(v));
      // A daily gift is paid at once with the charge, without a claim. Rewards may go to the
      // account or to the items, so both are passed, and the items are saved after.
      GiveRewards(account, items.value(), ids, nums);
      return items.value().Save(c);
    }
    if (type == ev::kLevelGiftType) {
      const auto gift = ev::LevelGiftOf(chargeId);
      if (!gift) return {};
      auto read = c.world.Record(c.playerId, kind::HuoDong);
      if (!read) return core::Fail(read.error());
      // Without an event record the bought mark has nowhere to go, and the charge ends here
      // without an error.
      if (!read.value().IsMap()) return {};
      Value activity = read.value().CloneDeep();
      const int32_t entry = ev::kLevelGroupBits + gift->group;
      // Only marks the gift as bought; the reward is paid when LevelGiftClaim finds this bit.
      // Setting it again changes nothing.
      SetMapInt(activity, ev::progress, entry,
                WithBit(MapInt(activity, ev::progress, entry), ev::LevelGiftBoughtBit(gift->place)));
      if (auto saved = c.world.SaveRecord(c.playerId, kind::HuoDong, activity); !saved) return saved;
      c.UpdateRecord(kind::HuoDong, activity);
      return {};
    }
  }
  return {};
}

void RegisterEventCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                           std::function<int64_t()> now, std::shared_ptr<Chat> chat, EventSettings settings) {
  // Each handler below holds its own share of this object, so it lives as long as the table keeps
  // any of them.
  auto events = std::make_shared<Events>(std::move(tables), std::move(now), std::move(chat), std::move(settings));
  namespace cmd = ev::command;
  // Put before the handlers so that they judge claims on lists, counters and flags already brought
  // up to date.
  table.AddBefore([events](CommandContext& c) { return events->Keep(c); });
  table.Register(cmd::kOpeningClaim, [events](CommandContext& c) { return events->OpeningClaim(c); });
  table.Register(cmd::kRebateClaim, [events](CommandContext& c) { return events->RebateClaim(c); });
  table.Register(cmd::kOpeningRank, [events](CommandContext& c) { return events->OpeningRank(c); });
  table.Register(cmd::kDayLogin, [events](CommandContext& c) { return events->DayLogin(c); });
  // The types take every second number, as the one after it is the reply: type 3 is registered at
  // kRetentionLoginDay + 4. The type is captured by value, since the loop variable is gone when
  // the handler runs.
  for (int32_t type = 1; type <= ev::kRetentionTypes; ++type)
    table.Register(cmd::kRetentionLoginDay + 2 * (type - 1),
                   [events, type](CommandContext& c) { return events->RetentionClaim(c, type); });
  table.Register(cmd::kRetentionType, [events](CommandContext& c) { return events->RetentionType(c); });
  table.Register(cmd::kRaceRanking, [events](CommandContext& c) { return events->RaceRanking(c); });
  table.Register(cmd::kRaceTier, [events](CommandContext& c) { return events->RaceTier(c); });
}

}  // namespace devstack
