// The activities on the stack: the schedule's instances are written into each player's activity record as the
// world clock passes them; a claim is judged only from the stack's records (progress, claimed bits, VIP, diamonds,
// stock), never from what the client sends beyond the entry and its position.
#include "devstack/ActivityCommands.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/Holdings.h"
#include "devstack/HomeCommands.h"
#include "devstack/LotteryCommands.h"
#include "devstack/SqlStatement.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ActivityRules.h"
#include "game/rules/ItemRules.h"
#include "game/rules/Purchases.h"
#include "game/rules/QuestRules.h"
#include "game/rules/StageRules.h"

namespace devstack {

using core::Value;
namespace act = game::rules::activity;
namespace acc = game::rules::account;

namespace {

// Three tables: the scheduled instances with their reward ids joined by "|", the packs sold for a
// (reward, position) pair, and named counters of the whole server. IF NOT EXISTS lets the
// functions below run the schema again before they touch a table, so none of them depends on
// another having been called first.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS activity_instances(id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, "
    "start INTEGER NOT NULL, end_time INTEGER NOT NULL, rewards TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS activity_stock(reward INTEGER NOT NULL, position INTEGER NOT NULL, "
    "sold INTEGER NOT NULL, PRIMARY KEY(reward, position));"
    "CREATE TABLE IF NOT EXISTS activity_world(name TEXT PRIMARY KEY, value INTEGER NOT NULL);";

// Entries the stack keeps in a progress map beside the client's "1" to "4": the charged amount when the instance
// began (kind 1) and the game day last counted (kinds 4 and 12). The day of the account's today's recharge.
constexpr std::string_view kBaseEntry = "0";
constexpr std::string_view kDayEntry = "5";
constexpr std::string_view kChargeDayEntry = "0";
// Reported with a write to the account's counter maps; a change of the diamonds is reported
// separately as kChangeDiamonds.
constexpr int32_t kChangeCounters = 33;
// A second source of claimable ids: ClaimOne treats an id that is missing from
// ST_HuoDongSystemReward but has a row here as a welfare week.
constexpr std::string_view ST_WeekFuLiReward = "ST_WeekFuLiReward";

// {101, 102} becomes "101|102" and an empty list becomes empty text; SplitIds reads both back.
std::string JoinIds(const std::vector<int32_t>& ids) {
  std::string out;
  for (int32_t id : ids) out += (out.empty() ? "" : "|") + std::to_string(id);
  return out;
}
// Reads what JoinIds wrote and drops parts that are not plain numbers: "101||x|102" gives {101,
// 102}.
std::vector<int32_t> SplitIds(const std::string& text) {
  std::vector<int32_t> ids;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('|', at);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(at, end - at);
    // At most nine digits keeps the number below INT32_MAX, so std::stoi cannot throw here. A sign
    // is not a digit, so negative ids are dropped as well.
    if (!part.empty() && part.find_first_not_of("0123456789") == std::string::npos && part.size() < 10)
      ids.push_back(std::stoi(part));
    // For the last part `end` is the text's size, so this steps past it and ends the loop.
    at = end + 1;
  }
  return ids;
}

// Reads one number of a map nested in a record. A missing map, a missing entry and a value that is
// no number all read as 0, so callers treat "not there yet" like "nothing counted, nothing
// claimed".
int64_t MapInt(const Value& table, std::string_view map, std::string_view entry) {
  const Value* m = table.IsMap() ? table.AsMap().Get(map) : nullptr;
  const Value* v = m && m->IsMap() ? m->AsMap().Get(entry) : nullptr;
  return v ? v->ToInt64().value_or(0) : 0;
}
// The counterpart of MapInt. Numbers are calculated in 64 bits but stored as int32, so a counter
// that outgrows the range stays at its limit instead of wrapping: 3000000000 is stored as
// 2147483647.
void SetMapInt(Value& table, std::string_view map, std::string_view entry, int64_t value) {
  Nested(table, map).Set(entry, Value(static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX))));
}

// Gives the activity rules access to both records without knowing how they are stored. The
// functions capture the records by reference, so both must outlive the reader, and a read sees the
// values as they are at that moment.
act::RecordReader Reader(const Value& activity, const Value& account) {
  act::RecordReader r;
  r.activityMap = [&](std::string_view f, std::string_view e) { return MapInt(activity, f, e); };
  r.activityInt = [&](std::string_view f) { return int64_t{IntOf(activity, f)}; };
  r.accountMap = [&](std::string_view f, std::string_view e) { return MapInt(account, f, e); };
  r.accountInt = [&](std::string_view f) { return int64_t{IntOf(account, f)}; };
  return r;
}

// Where an entry's claimed bit is kept: a map of the activity record or of the account, and its entry.
struct ClaimedWord {
  // True when `map` belongs to the account. ClaimOne then writes through the Holdings and reports
  // the change; otherwise the bit goes into its copy of the activity record.
  bool onAccount;
  std::string_view map;
  std::string entry;
};
// Finds the word that holds an entry's claimed bit. The kind must be known, as the result of
// FindKind is used unchecked; ClaimOne looks the kind up first.
ClaimedWord WordOf(int32_t kind, int32_t maskFlag) {
  switch (kind) {
    // The bought bits of these pack kinds sit in "1". In the kinds of the default case "1" holds
    // the progress, and the claims are in "2".
    case 5:
    case 6:
      return {false, act::FindKind(kind)->progress, "1"};
    case 7:
      return {true, act::accountEntries, std::to_string(act::kFundClaimed)};
    case 8:
      return {true, act::accountEntries, std::to_string(act::kServerFundClaimed)};
    case 35:
      return {true, act::chargeToday, std::to_string(act::kChargeTodayClaimed)};
    case 36:
      return {true, act::accountEntries, std::to_string(act::kPlanClaimed)};
    case 38:
      return {true, act::accountEntries, std::to_string(act::kLotteryClaimed)};
    case 39:
      // Kind 39 has two stages with a word each: flags up to 100 use "2", higher ones "4". Flag
      // 103 therefore goes to "4", where ClaimOne makes it bit 3.
      return {false, act::FindKind(kind)->progress, maskFlag > 100 ? "4" : "2"};
    default:
      return {false, act::FindKind(kind)->progress, "2"};
  }
}

// What a claim gathers for its reply. `ids` and `nums` run in parallel and are filled by Give with
// what was really granted, so ClaimAll can pass the same object through several entries.
struct Rewards {
  std::vector<int32_t> ids, nums;
  std::vector<std::pair<int32_t, int32_t>> sold;  // discount packs (reward, position), sold with the claim's commit
};

// The state behind the activity commands, shared by the hooks and handlers registered below. Ahead
// of a command Keep brings the records up to the clock and takes a snapshot of the account;
// afterwards Count compares the account with that snapshot and credits the difference to the
// running kinds. The claim handlers in between rely on the lists and periods that Keep has
// written.
class Activities {
 public:
  Activities(std::shared_ptr<const CsvFolderTables> tables, std::function<int64_t()> now)
      : tables_(std::move(tables)), now_(std::move(now)) {}

  // Without a clock the time is 0, and only instances whose period includes 0 count as running.
  int64_t Now() const { return now_ ? now_() : 0; }

  // The order matters: KeepPacks reads the activity record again after KeepActivities has saved
  // it, and the snapshot comes last so that it shows the account as the command's handler will
  // find it.
  core::Status Keep(CommandContext& c) {
    if (auto kept = KeepActivities(c, Now()); !kept) return kept;
    if (auto kept = KeepPacks(c); !kept) return kept;
    return Remember(c);
  }

  // What a command is measured against afterwards: the diamonds held, the amount charged and whether the growth
  // fund is bought, as they stood before it.
  core::Status Remember(CommandContext& c) {
    auto read = c.world.Record(c.playerId, kind::Account);
    if (!read) return core::Fail(read.error());
    // The record is read before the lock is taken; the lock covers just the map shared between
    // commands.
    std::lock_guard lock(beforeLock_);
    // Replaces a snapshot that an earlier command may have left behind, so the comparison starts
    // from this command.
    before_[c.playerId] = Measure(read.value());
    return {};
  }

  // The progress a command made in the running kinds, from the stack's own records and events: diamonds taken
  // (kind 2), a single charge of the first entry's amount (3), growth fund buyers on the server (8), arena
  // challenges (15), normal and elite stage fights (16, 17), stamina spent (22), coins and stamina bought (23, 24),
  // draws (38) and draws with the ten-draws as their second stage (39).
  core::Status Count(CommandContext& c) {
    // The progress has to be saved first, because KeepPacks reads the activity record anew and
    // would otherwise write without it.
    if (auto counted = CountProgress(c); !counted) return counted;
    return KeepPacks(c);  // a pack bought by this command shows at once
  }
  // Works in two steps: first the command's effects are gathered as amounts by kind number, then
  // the amounts are applied to the kinds with a listed reward. An amount for a kind that is not
  // running is dropped.
  core::Status CountProgress(CommandContext& c) {
    auto accountRead = c.world.Record(c.playerId, kind::Account);
    if (!accountRead) return core::Fail(accountRead.error());
    if (!accountRead.value().IsMap()) return {};
    Measures before;
    {
      std::lock_guard lock(beforeLock_);
      auto found = before_.find(c.playerId);
      // Without a snapshot there is nothing to compare with, so nothing is counted and the command
      // still succeeds.
      if (found == before_.end()) return {};
      before = found->second;
      // A snapshot serves one comparison; leaving it would let the same difference be counted
      // again.
      before_.erase(found);
    }
    const Measures after = Measure(accountRead.value());
    std::map<int32_t, int64_t> add;
    int64_t tenDraws = 0;
    // Counts the net drop over the whole command. Going from 500 to 420 adds 80; spending 100 and
    // gaining 30 in one command adds 70; a net gain adds nothing.
    if (after.diamonds < before.diamonds) add[2] += before.diamonds - after.diamonds;
    if (after.charged > before.charged) add[3] += after.charged - before.charged;  // judged below
    for (const auto& [event, amount] : c.questCounts) {
      if (amount <= 0) continue;
      switch (event) {
        case game::rules::quest::kArena:
          add[15] += amount;
          break;
        case game::rules::quest::kNormalStage:
          add[16] += amount;
          break;
        case game::rules::quest::kEliteStage:
          add[17] += amount;
          break;
        case act::kStaminaUsedEvent:
          add[22] += amount;
          break;
        case game::rules::quest::kBuyCoins:
          add[23] += amount;
          break;
        case game::rules::quest::kBuyStamina:
          add[24] += amount;
          break;
        // One event feeds both draw kinds. An amount of 10 adds 10 to kinds 38 and 39 and one
        // ten-draw for the second stage of 39; an amount of 1 adds 1 to both and no ten-draw.
        case act::kDrawsEvent:
          add[38] += amount;
          add[39] += amount;
          if (amount >= 10) ++tenDraws;
          break;
        default:
          break;
      }
    }
    // Counted on the change from not bought to bought, so a buyer is added once. This stands ahead
    // of the early return below because a fund purchase may leave `add` empty.
    if (!before.fundBought && after.fundBought)
      if (auto counted = AddWorldCount(c.world, kFundBuyersName, 1); !counted) return counted;
    if (add.empty()) return {};

    auto read = c.world.Record(c.playerId, kind::HuoDong);
    if (!read) return core::Fail(read.error());
    if (!read.value().IsMap()) return {};
    // The changes go into copies; the record as read stays untouched for the comparison at the
    // end.
    Value activity = read.value().CloneDeep();
    Value account = accountRead.value().CloneDeep();
    bool accountMoved = false;
    for (const auto& [kindNumber, amount] : add) {
      // The listed ids come from the player's own record, which Keep brought up to the schedule
      // before the command ran.
      const std::vector<int32_t> listed = ListedIds(activity, kindNumber);
      if (listed.empty()) continue;  // no running instance of the kind
      if (kindNumber == 38) {        // the draws count on the account, as the claims read them
        auto& values = Nested(account, act::accountEntries);
        const std::string entry = std::to_string(act::kLotteryProgress);
        const Value* was = values.Get(entry);
        values.Set(
            entry,
            Value(static_cast<int32_t>(std::min<int64_t>((was ? was->ToInt64().value_or(0) : 0) + amount, INT32_MAX))));
        accountMoved = true;
        continue;
      }
      // The lookup cannot fail here: ListedIds returns an empty list for an unknown kind, and
      // those were skipped above.
      const std::string_view progress = act::FindKind(kindNumber)->progress;
      if (kindNumber == 3) {  // one more time earned when the charge reaches the entry's amount
        // The listed entry with the lowest id sets the target. A command earns at most one time:
        // with a target of 300, a charge of 300 or of 900 adds 1 and a charge of 299 adds nothing.
        const int32_t target = Cell(*std::min_element(listed.begin(), listed.end()), act::column::finishValue);
        if (amount >= target) SetMapInt(activity, progress, "1", MapInt(activity, progress, "1") + 1);
        continue;
      }
      SetMapInt(activity, progress, "1", MapInt(activity, progress, "1") + amount);
      // The second stage of kind 39 counts the ten-draws among them.
      if (kindNumber == 39 && tenDraws > 0)
        SetMapInt(activity, progress, "3", MapInt(activity, progress, "3") + tenDraws);
    }
    if (accountMoved)
      if (auto saved = SaveAccount(c, account, Changes({kChangeCounters})); !saved) return saved;
    // Compares the two records in their reply form, so an unchanged record is neither saved nor
    // sent to the client.
    if (ReplyText(activity) == ReplyText(read.value())) return {};
    if (auto saved = c.world.SaveRecord(c.playerId, kind::HuoDong, activity); !saved) return saved;
    c.UpdateRecord(kind::HuoDong, activity);
    return {};
  }

  // The luxury pack's instance (its reward, period and the packs bought during it) and the next stage-clear
  // reward, kept in the activity record beside the kinds.
  core::Status KeepPacks(CommandContext& c) {
    // Recalculates the pack fields from the schedule, the account and the reward table, so running
    // it twice in a row gives the same record. It runs ahead of a command and again after it.
    auto read = c.world.Record(c.playerId, kind::HuoDong);
    if (!read) return core::Fail(read.error());
    auto accountRead = c.world.Record(c.playerId, kind::Account);
    if (!accountRead) return core::Fail(accountRead.error());
    if (!read.value().IsMap() || !accountRead.value().IsMap()) return {};
    auto running = RunningActivities(c.world, Now());
    if (!running) return core::Fail(running.error());
    Value activity = read.value().CloneDeep();
    // A running total on the account that does not restart with an instance; the base entry below
    // turns it into a count for the current one.
    const int64_t buys = MapInt(accountRead.value(), act::accountEntries, std::to_string(act::kLuxuryBuys));
    const ActivityInstance* luxury = nullptr;
    // There is no break, so among overlapping instances the last in RunningActivities' order wins,
    // which is the one that started latest.
    for (const ActivityInstance& i : running.value())
      if (i.kind == act::kLuxuryKind && !i.rewards.empty()) luxury = &i;
    if (!luxury) {
      activity.AsMap().Set(act::luxuryReward, Value(0));
    } else {
      // A different stored start means a new instance, and the current total becomes its base.
      // This must come before the next line overwrites the stored start. With 7 packs bought
      // before the instance the base is 7, and a total of 9 later shows 2 bought.
      if (MapInt(activity, act::luxuryPeriod, "0") != luxury->start)
        SetMapInt(activity, act::luxuryBought, kBaseEntry, buys);
      SetMapInt(activity, act::luxuryPeriod, "0", luxury->start);
      SetMapInt(activity, act::luxuryPeriod, "1", luxury->end);
      activity.AsMap().Set(act::luxuryReward, Value(luxury->rewards.front()));
      SetMapInt(activity, act::luxuryBought, "1", buys - MapInt(activity, act::luxuryBought, kBaseEntry));
    }
    activity.AsMap().Set(act::stageClearReward, Value(NextStageClear(activity)));
    activity.AsMap().Set(
        act::serverFundBuyers,
        Value(static_cast<int32_t>(std::min<int64_t>(WorldCount(c.world, kFundBuyersName), INT32_MAX))));
    if (ReplyText(activity) == ReplyText(read.value())) return {};
    if (auto saved = c.world.SaveRecord(c.playerId, kind::HuoDong, activity); !saved) return saved;
    c.UpdateRecord(kind::HuoDong, activity);
    return {};
  }

  // A world without a schedule gets every kind of the reward table from the server's opening.
  core::Status SeedDefault(GameWorld& world) const {
    if (auto made = world.CreateTables(kSchema); !made) return made;
    SqlStatement count(world.Database(), "SELECT COUNT(*) FROM activity_instances");
    // One row is enough to leave the schedule alone, even when its period is over; ended instances
    // are not replaced by defaults.
    if (count.Step() != SQLITE_ROW || count.Int(0) > 0) return {};
    const auto* table = tables_ ? tables_->Table(act::ST_HuoDongSystemReward) : nullptr;
    if (!table) return {};
    // Gathers the rows by their kind so that a kind gets one instance listing all of its usable
    // rows.
    std::map<int32_t, std::vector<int32_t>> byKind;
    for (const std::string& row : table->RowKeys()) {
      const int32_t kind = static_cast<int32_t>(tables_->GetInt(act::ST_HuoDongSystemReward, row, act::column::Type));
      const act::KindInfo* info = act::FindKind(kind);
      // Skips rows whose kind has no reward field in the activity record, except the luxury kind,
      // which KeepPacks handles on its own. Keys that are not one to nine digits are skipped too,
      // which keeps std::stoi below within range.
      if (((!info || info->rewards.empty()) && kind != act::kLuxuryKind) || row.empty() || row.size() > 9 ||
          row.find_first_not_of("0123456789") != std::string::npos)
        continue;
      byKind[kind].push_back(std::stoi(row));
    }
    for (auto& [kind, ids] : byKind) {
      ActivityInstance instance{kind, world.OpenTime(), world.OpenTime() + kDefaultDays * act::kDaySeconds, ids};
      if (auto added = AddActivityInstance(world, instance); !added) return added;
    }
    return {};
  }

  // A refusal is sent to the client with c.Error while the status stays OK; a failed status is
  // kept for records that could not be read or written. Until Finish runs, the claim lives in the
  // copied record and the Holdings, so a refusal leaves nothing saved.
  core::Status Claim(CommandContext& c) {
    const int32_t id = c.Int(act::member::HuoDongId);
    const int32_t position = c.Int(act::member::HuoDongPos);
    if (!c.Misfit().empty()) {
      c.Error(kRetBadCommand);
      return {};
    }
    Holdings h(c);
    if (auto loaded = h.Load(); !loaded) return loaded;
    auto record = c.world.Record(c.playerId, kind::HuoDong);
    if (!record) return core::Fail(record.error());
    if (!record.value().IsMap()) {
      c.Error(kRetActivityNotRunning);
      return {};
    }
    Value activity = record.value().CloneDeep();
    Rewards rewards;
    if (const int32_t refused = ClaimOne(c, h, activity, id, position, rewards); refused != 0) {
      c.Error(refused);
      return {};
    }
    return Finish(c, h, activity, act::command::kClaimReply, rewards);
  }

  // Tries the listed entries of a kind with position 0 and skips those that are refused. One
  // success is enough for a reply, which carries the rewards of the whole run together; without a
  // success the command is refused.
  core::Status ClaimAll(CommandContext& c) {
    const int32_t kind = c.Int(act::member::HuoDongType);
    if (!c.Misfit().empty() || kind == 5 || kind == 6) {  // packs are bought one by one
      c.Error(kind == 5 || kind == 6 ? kRetActivityBadPosition : kRetBadCommand);
      return {};
    }
    Holdings h(c);
    if (auto loaded = h.Load(); !loaded) return loaded;
    auto record = c.world.Record(c.playerId, kind::HuoDong);
    if (!record) return core::Fail(record.error());
    // A record that is not a map becomes an empty one, which lists nothing and so ends in
    // kRetActivityNothing.
    Value activity = record.value().IsMap() ? record.value().CloneDeep() : Value::MakeMap();
    Rewards rewards;
    bool any = false;
    // ClaimOne stands on the left of || on purpose: with `any` first, the evaluation would stop
    // after the first success and the remaining entries would not be claimed.
    for (int32_t id : ListedIds(activity, kind)) any = ClaimOne(c, h, activity, id, 0, rewards) == 0 || any;
    if (!any) {
      c.Error(kRetActivityNothing);
      return {};
    }
    return Finish(c, h, activity, act::command::kClaimAllReply, rewards);
  }

  // 3405: the stock left of each pack of each listed day, in day order, two a day.
  core::Status DiscountCounts(CommandContext& c) {
    auto record = c.world.Record(c.playerId, kind::HuoDong);
    if (!record) return core::Fail(record.error());
    std::vector<std::pair<int32_t, int32_t>> days;  // day, id
    for (int32_t id : ListedIds(record.value(), 6)) days.emplace_back(Cell(id, act::column::maskFlag), id);
    // Sorts by day first and by id within a day. With day 2 on id 12 and day 1 on id 11 the reply
    // lists 11 at positions 0 and 1, then 12 at positions 0 and 1.
    std::sort(days.begin(), days.end());
    std::vector<int32_t> left;
    for (const auto& [day, id] : days)
      for (int32_t position = 0; position < 2; ++position) left.push_back(StockLeft(c.world, id, position));
    c.Reply(Table({{"func", Value(act::command::kFamily)},
                   {"subFunc", Value(act::command::kDiscountCountsReply)},
                   {act::member::MeiRiZheKouNums, IntList(left)},
                   {act::member::isNewOpen, Value(days.empty() ? 0 : 1)}}));
    return {};
  }

  // Answers with the sub-function of the stock request and no data; no record is read or changed.
  core::Status Request3403(CommandContext& c) {
    c.Reply(Table({{"func", Value(act::command::kFamily)}, {"subFunc", Value(act::command::kDiscountCounts)}}));
    return {};
  }

 private:
  // The first number of a cell, or 0 when the table, the row or the value is missing. Some columns
  // hold lists, such as the prices in finishValue for kind 6; those are read whole with CellList.
  int32_t Cell(int32_t id, std::string_view column) const {
    const auto list =
        tables_ ? tables_->GetIntList(act::ST_HuoDongSystemReward, std::to_string(id), column) : std::vector<int64_t>{};
    return list.empty() ? 0 : static_cast<int32_t>(list.front());
  }
  std::vector<int32_t> CellList(int32_t id, std::string_view column) const {
    std::vector<int32_t> out;
    if (!tables_) return out;
    for (int64_t v : tables_->GetIntList(act::ST_HuoDongSystemReward, std::to_string(id), column))
      out.push_back(static_cast<int32_t>(v));
    return out;
  }

  // The few account values that CountProgress compares before and after a command.
  struct Measures {
    int64_t diamonds = 0, charged = 0;
    bool fundBought = false;
  };
  static Measures Measure(const Value& account) {
    Measures m;
    if (!account.IsMap()) return m;
    // The two purses are added up, so moving diamonds from one to the other does not count as
    // spending. A negative purse counts as 0, and the sum is made in 64 bits because two int32
    // values can exceed the int32 range.
    m.diamonds = int64_t{std::max(0, IntOf(account, acc::gmoney))} + std::max(0, IntOf(account, acc::gmoneyFree));
    m.charged = MapInt(account, acc::values, acc::chargedEntry);
    m.fundBought = MapInt(account, act::accountEntries, std::to_string(act::kFundBought)) != 0;
    return m;
  }
  static constexpr std::string_view kFundBuyersName = "fundBuyers";
  // A counter that was not written yet reads as 0, and so does one whose table or row cannot be
  // read.
  static int64_t WorldCount(GameWorld& world, std::string_view name) {
    if (!world.CreateTables(kSchema)) return 0;
    SqlStatement s(world.Database(), "SELECT value FROM activity_world WHERE name = ?1");
    s.Bind(1, std::string(name));
    return s.Step() == SQLITE_ROW ? s.Int(0) : 0;
  }
  // The first call for a name inserts the amount and later calls add to it, in a single statement,
  // so no separate read is needed. ?2 is bound once and serves both places.
  static core::Status AddWorldCount(GameWorld& world, std::string_view name, int64_t amount) {
    if (auto made = world.CreateTables(kSchema); !made) return made;
    SqlStatement s(world.Database(),
                   "INSERT INTO activity_world(name, value) VALUES(?1, ?2) "
                   "ON CONFLICT(name) DO UPDATE SET value = value + ?2");
    s.Bind(1, std::string(name)).Bind(2, amount);
    return s.Done("activity world count");
  }

  // The stage-clear reward not claimed yet with the lowest target; 0 when every one is claimed.
  int32_t NextStageClear(const Value& activity) const {
    const auto* table = tables_ ? tables_->Table(act::ST_HuoDongSystemReward) : nullptr;
    if (!table) return 0;
    // Pairs compare by target first and then by id, so equal targets go to the lower id. If no row
    // qualifies, the starting pair stays and its id 0 is returned.
    std::pair<int32_t, int32_t> best{INT32_MAX, 0};  // target, id
    for (const std::string& row : table->RowKeys()) {
      if (row.empty() || row.size() > 9 || row.find_first_not_of("0123456789") != std::string::npos) continue;
      const int32_t id = std::stoi(row);
      if (Cell(id, act::column::Type) != act::kStageClearKind) continue;
      if (MapInt(activity, act::stageClearClaimed, row) != 0) continue;
      best = std::min(best, {act::StageClearTarget(Cell(id, act::column::finishValue)), id});
    }
    return best.second;
  }
  // Takes the maximum over the player's chapter records; without records, or when they cannot be
  // read, the result is 0 and no stage target counts as reached.
  static int32_t HighestNormalStage(CommandContext& c) {
    auto records = c.world.Records(c.playerId, kind::Chapter);
    int32_t highest = 0;
    if (records)
      for (const Value& r : records.value()) highest = std::max(highest, IntOf(r, game::rules::chapter::normalStage));
    return highest;
  }
  // Uses tables_ unchecked, as WeekList and CurrentWeek do. ClaimOne calls ClaimWelfare only after
  // it has found the welfare table, so tables_ is set by then.
  int32_t WeekInt(int32_t id, std::string_view column) const {
    return static_cast<int32_t>(tables_->GetInt(ST_WeekFuLiReward, std::to_string(id), column));
  }
  std::vector<int32_t> WeekList(int32_t id, const std::string& column) const {
    std::vector<int32_t> out;
    for (int64_t v : tables_->GetIntList(ST_WeekFuLiReward, std::to_string(id), column))
      out.push_back(static_cast<int32_t>(v));
    return out;
  }
  // Works out the welfare week from the days since the server opened. The rule gets the highest id
  // from the first week's row, and a lookup that answers with a week's opening day or with nothing
  // for an id without a row.
  int32_t CurrentWeek(CommandContext& c) const {
    const int32_t days = game::rules::DaysSinceOpen(Now() - c.world.OpenTime());
    return game::rules::WeeklyWelfareId(days, WeekInt(game::rules::kFirstWeeklyWelfareId, "maxid"),
                                        [this](int32_t id) -> std::optional<int32_t> {
                                          const auto* weeks = tables_->Table(ST_WeekFuLiReward);
                                          if (!weeks || !weeks->HasRow(std::to_string(id))) return std::nullopt;
                                          return WeekInt(id, "openWeekDay");
                                        });
  }

  // A day of the held welfare week: this week's, its day reached since the opening, not claimed before.
  int32_t ClaimWelfare(CommandContext& c, Holdings& h, int32_t week, int32_t day, Rewards& rewards) {
    // The checks run from the week to the day, and the first one that fails decides the refusal
    // code. Nothing is written before the last check has passed.
    Value& account = h.account();
    if (MapInt(account, act::weekWelfare, std::to_string(act::kWeekWelfareBought)) != week)
      return kRetActivityWelfareNotBought;
    if (CurrentWeek(c) != week) return kRetActivityNotRunning;
    // The day comes from the client and is used as a bit number below, so its range is checked
    // before the first shift.
    if (day < 1 || day > act::kWeekWelfareDays) return kRetActivityBadPosition;
    const std::string claimedEntry = std::to_string(act::kWeekWelfareClaimed);
    const int64_t claimed = MapInt(account, act::weekWelfare, claimedEntry);
    if (act::Bit(claimed, day)) return kRetActivityClaimed;
    const int32_t days = game::rules::DaysSinceOpen(Now() - c.world.OpenTime());
    if (!act::WelfareDayReached(days, WeekInt(week, "openWeekDay"), day)) return kRetActivityNotReached;
    // Days start at 1, so bit 0 stays unused. With day 1 claimed the word is 2; claiming day 3
    // adds 8 and makes it 10.
    SetMapInt(account, act::weekWelfare, claimedEntry, claimed | (int64_t{1} << day));
    h.AccountChanged(kChangeCounters);
    Give(h, WeekList(week, act::WeekDayItemsColumn(day)), WeekList(week, act::WeekDayNumsColumn(day)), rewards);
    return 0;
  }

  // Pairs ids and amounts by index up to the shorter list. Amounts below 1 and ids that are
  // neither coins nor in the item range are passed over and not reported, so the reply names just
  // what was added to the Holdings.
  static void Give(Holdings& h, const std::vector<int32_t>& ids, const std::vector<int32_t>& nums, Rewards& rewards) {
    for (size_t i = 0; i < std::min(ids.size(), nums.size()); ++i) {
      if (nums[i] < 1) continue;
      if (ids[i] == game::rules::kRewardCoins) {
        h.GainCoins(nums[i]);
      } else if (ids[i] >= game::rules::kFirstItemRewardId) {
        h.ChangeItem(ids[i], nums[i]);
      } else {
        continue;
      }
      rewards.ids.push_back(ids[i]);
      rewards.nums.push_back(nums[i]);
    }
  }

  // The reward ids the record shows for a kind. A Single kind keeps one id in its field, where 0
  // means none; the others keep a list. Unknown kinds and kinds without a reward field give an
  // empty list.
  static std::vector<int32_t> ListedIds(const Value& activity, int32_t kind) {
    const act::KindInfo* info = act::FindKind(kind);
    if (!info || info->rewards.empty()) return {};
    if (info->shape == act::Rewards::Single) {
      const int32_t id = IntOf(activity, info->rewards);
      return id > 0 ? std::vector<int32_t>{id} : std::vector<int32_t>{};
    }
    return IntsOf(activity, info->rewards);
  }

  // A pack without a row has not been sold yet and has its full stock. If the tables cannot be
  // prepared the answer is 0, so the pack counts as sold out rather than unlimited.
  static int32_t StockLeft(GameWorld& world, int32_t id, int32_t position) {
    if (!world.CreateTables(kSchema)) return 0;
    SqlStatement s(world.Database(), "SELECT sold FROM activity_stock WHERE reward = ?1 AND position = ?2");
    s.Bind(1, int64_t{id}).Bind(2, int64_t{position});
    const int64_t sold = s.Step() == SQLITE_ROW ? s.Int(0) : 0;
    return static_cast<int32_t>(std::max<int64_t>(0, kDiscountStock - sold));
  }
  // Adds one sale without looking at the limit; ClaimOne asks StockLeft before it notes the pack
  // in `rewards.sold`, and that call has also prepared the table.
  static core::Status Sell(GameWorld& world, int32_t id, int32_t position) {
    SqlStatement s(world.Database(),
                   "INSERT INTO activity_stock(reward, position, sold) VALUES(?1, ?2, 1) "
                   "ON CONFLICT(reward, position) DO UPDATE SET sold = sold + 1");
    s.Bind(1, int64_t{id}).Bind(2, int64_t{position});
    return s.Done("activity stock");
  }

  // One entry claimed or bought into `rewards`; 0, or the refusal (nothing changed then).
  int32_t ClaimOne(CommandContext& c, Holdings& h, Value& activity, int32_t id, int32_t position, Rewards& rewards) {
    const std::string row = std::to_string(id);
    const auto* table = tables_ ? tables_->Table(act::ST_HuoDongSystemReward) : nullptr;
    const auto* weeks = tables_ ? tables_->Table(ST_WeekFuLiReward) : nullptr;
    // A welfare week is tried only for an id that the activity reward table does not have, so with
    // an id in both tables the activity entry wins.
    if (id >= 1 && table && !table->HasRow(row) && weeks && weeks->HasRow(row))
      return ClaimWelfare(c, h, id, position, rewards);
    if (id < 1 || !table || !table->HasRow(row)) return kRetActivityNotRunning;
    act::Entry entry;
    entry.id = id;
    entry.kind = Cell(id, act::column::Type);
    entry.finishValue = Cell(id, act::column::finishValue);
    entry.maskFlag = Cell(id, act::column::maskFlag);
    entry.discounts = Cell(id, act::column::discounts);
    if (entry.kind == act::kStageClearKind) {  // the next stage-clear reward, its target stage reached
      if (position != 0) return kRetActivityBadPosition;
      // Stage-clear rewards are claimed in sequence: just the one that NextStageClear last put
      // into the record is accepted.
      if (IntOf(activity, act::stageClearReward) != id) return kRetActivityNotRunning;
      const int32_t target = act::StageClearTarget(entry.finishValue);
      // A row without a usable target is refused here; otherwise a target of 0 would count as
      // reached from the start.
      if (target < 1 || act::StageClearReached(HighestNormalStage(c), target) < target) return kRetActivityNotReached;
      Nested(activity, act::stageClearClaimed).Set(row, Value(1));
      Nested(h.account(), act::accountEntries).Set(std::to_string(act::kStageClearClaimedEntry), Value(1));
      h.AccountChanged(kChangeCounters);
      // Must follow the claimed mark set above, because NextStageClear skips marked rows; asked
      // earlier, it would offer the same reward again.
      activity.AsMap().Set(act::stageClearReward, Value(NextStageClear(activity)));
      Give(h, CellList(id, act::column::rewardItemIds), CellList(id, act::column::rewardItemNums), rewards);
      return 0;
    }
    // Handled ahead of the general path because the vote keeps its gift list, period and bought
    // bits in fields of its own.
    if (entry.kind == game::rules::lottery::kVoteKind) return BuyVoteGift(h, activity, entry, position, rewards);
    const act::KindInfo* info = act::FindKind(entry.kind);
    if (!info) return kRetActivityNotRunning;
    // Listed for this player by a running instance: the record is kept up to the clock ahead of every command.
    const std::vector<int32_t> listed = ListedIds(activity, entry.kind);
    // An id from the client counts only when the player's record lists it, so a row that exists in
    // the table but is not scheduled cannot be claimed.
    if (std::find(listed.begin(), listed.end(), id) == listed.end()) return kRetActivityNotRunning;
    // The end is exclusive, as in RunningActivities: at the very second of the end the claim is
    // refused.
    if (!info->period.empty() && MapInt(activity, info->period, "1") <= Now()) return kRetActivityNotRunning;

    // A reference into the Holdings, not a copy: diamonds taken and bits set through it are
    // written by the commit in Finish.
    Value& account = h.account();
    const act::Standing standing = act::StandingOf(entry.kind, Reader(activity, account), Now());
    std::vector<int32_t> ids = CellList(id, act::column::rewardItemIds);
    std::vector<int32_t> nums = CellList(id, act::column::rewardItemNums);
    const ClaimedWord word = WordOf(entry.kind, entry.maskFlag);
    Value& holder = word.onAccount ? account : activity;
    const int64_t claimed = MapInt(holder, word.map, word.entry);
    // Brings the second stage of kind 39 down to its own bit numbers: flag 103 becomes bit 3 of
    // the second word.
    int32_t bit = entry.maskFlag > 100 && entry.kind == 39 ? entry.maskFlag - 100 : entry.maskFlag;
    int64_t price = 0;

    if (entry.kind == 6) {  // a day's pack: position 0 or 1, the second above VIP 4, while stock is left
      if (position != 0 && position != 1) return kRetActivityBadPosition;
      // Without a start the day is 0, so a pack with a day of 1 or later is refused as not
      // reached.
      const int32_t today = standing.start > 0 ? act::DayNumber(standing.now - standing.start) : 0;
      if (today < entry.maskFlag) return kRetActivityNotReached;
      if (position == 1 && standing.vip <= 4) return kRetActivityVipTooLow;
      // Two bits a day in one word: day 1 uses bits 1 and 2, day 2 uses 3 and 4, and the second
      // pack of day 3 uses 6.
      bit = 2 * entry.maskFlag - 1 + position;
      if (act::Bit(claimed, bit)) return kRetActivityClaimed;
      if (StockLeft(c.world, id, position) < 1) return kRetActivitySoldOut;
      // For this kind finishValue lists a price for each position. A row whose prices, items or
      // amounts are too short for the position is refused before the lists are indexed.
      const std::vector<int32_t> prices = CellList(id, act::column::finishValue);
      if (static_cast<size_t>(position) >= prices.size() || static_cast<size_t>(position) >= ids.size() ||
          static_cast<size_t>(position) >= nums.size())
        return kRetActivityBadPosition;
      price = prices[position];
      // Cuts the lists down to the chosen pack, so Give hands out that one and not both.
      ids = {ids[position]};
      nums = {nums[position]};
    } else {
      if (position != 0) return kRetActivityBadPosition;
      if (entry.kind == 5) {  // a VIP tier's pack, bought once for its price
        // The flag is one above the VIP level it needs: flag 1 is open to VIP 0 and flag 4 needs
        // VIP 3.
        if (standing.vip < entry.maskFlag - 1) return kRetActivityVipTooLow;
        price = entry.finishValue;
      }
      // The shared rules decide from the entry and the standing. "Already claimed" has its own
      // refusal code; the other states that are not claimable are reported as not reached.
      const act::Verdict verdict = act::EntryState(entry, standing);
      if (verdict.state == act::State::Claimed) return kRetActivityClaimed;
      if (verdict.state != act::State::Claimable) return kRetActivityNotReached;
    }
    // The last thing that can refuse, placed after the other checks so that diamonds are not taken
    // for a claim that then fails. An entry without a price skips it.
    if (price > 0 && !TakeDiamonds(account, price)) return kRetActivityDiamonds;
    if (price > 0) h.AccountChanged(kChangeDiamonds);
    // The sale is only noted here and reaches the stock table in Finish, together with the record
    // and the holdings.
    if (entry.kind == 6) rewards.sold.emplace_back(id, position);

    if (entry.kind == 3) {  // no bits: one more time claimed
      // "1" counts the times earned and "2" the times claimed, so the reward can be claimed again
      // after a further qualifying charge.
      SetMapInt(activity, word.map, "2", standing.claimed + 1);
    } else {
      SetMapInt(holder, word.map, word.entry, claimed | (int64_t{1} << (static_cast<uint32_t>(bit) % 32u)));
    }
    if (word.onAccount) h.AccountChanged(kChangeCounters);
    Give(h, ids, nums, rewards);
    return 0;
  }

  // A vote gift: a pack of the vote's gift phase, listed for the round, bought once for its diamonds.
  int32_t BuyVoteGift(Holdings& h, Value& activity, const act::Entry& entry, int32_t position, Rewards& rewards) {
    if (position != 0) return kRetActivityBadPosition;
    const Value* listed = activity.IsMap() ? activity.AsMap().Get(votefield::giftIds) : nullptr;
    bool found = false;
    if (listed && listed->IsList())
      for (const Value& v : listed->AsList()) found = found || v.ToInt64().value_or(0) == entry.id;
    // The gift must be in the round's list and the round must still run; an end equal to the
    // current second counts as over.
    if (!found || MapInt(activity, votefield::giftPeriod, "1") <= Now()) return kRetActivityNotRunning;
    const int64_t claimed = MapInt(activity, votefield::giftClaimed, "1");
    if (act::Bit(claimed, entry.maskFlag)) return kRetActivityClaimed;
    Value& account = h.account();
    // The diamonds are taken after the remaining checks, and the bought bit is set only once they
    // were paid. A gift without a price skips the payment.
    if (entry.finishValue > 0 && !TakeDiamonds(account, entry.finishValue)) return kRetActivityDiamonds;
    if (entry.finishValue > 0) h.AccountChanged(kChangeDiamonds);
    SetMapInt(activity, votefield::giftClaimed, "1",
              claimed | (int64_t{1} << (static_cast<uint32_t>(entry.maskFlag) % 32u)));
    Give(h, CellList(entry.id, act::column::rewardItemIds), CellList(entry.id, act::column::rewardItemNums), rewards);
    return 0;
  }

  static core::Status Finish(CommandContext& c, Holdings& h, const Value& activity, int32_t subFunc,
                             const Rewards& rewards) {
    // The stock, the record and the holdings are written together: a failed write fails the command, which undoes
    // them all.
    for (const auto& [id, position] : rewards.sold)
      if (auto sold = Sell(c.world, id, position); !sold) return sold;
    if (auto saved = c.world.SaveRecord(c.playerId, kind::HuoDong, activity); !saved) return saved;
    if (auto committed = h.Commit(); !committed) return committed;
    // The client gets the new record and the reply after the writes have succeeded, so a failed
    // write returns before either of them.
    c.UpdateRecord(kind::HuoDong, activity);
    c.Reply(Table({{"func", Value(act::command::kFamily)},
                   {"subFunc", Value(subFunc)},
                   {"result", Value(0)},
                   {"reward_items", IntList(rewards.ids)},
                   {"reward_nums", IntList(rewards.nums)}}));
    return {};
  }

  // May be null; Cell, CellList, SeedDefault, NextStageClear and ClaimOne check for that and then
  // find no rewards.
  std::shared_ptr<const CsvFolderTables> tables_;
  std::function<int64_t()> now_;
  // Guards before_, which commands of different players share through the one Activities object.
  std::mutex beforeLock_;
  // Snapshots by player id, at most one for a player: written by Remember and taken out by
  // CountProgress.
  std::map<int64_t, Measures> before_;
};

}  // namespace

// Adds a row without looking for an equal one, so the same instance added twice is scheduled
// twice. The period includes its start and excludes its end, as RunningActivities reads it.
core::Status AddActivityInstance(GameWorld& world, const ActivityInstance& instance) {
  if (auto made = world.CreateTables(kSchema); !made) return made;
  std::lock_guard lock(world.Lock());
  SqlStatement s(world.Database(),
                 "INSERT INTO activity_instances(kind, start, end_time, rewards) VALUES(?1, ?2, ?3, ?4)");
  s.Bind(1, int64_t{instance.kind}).Bind(2, instance.start).Bind(3, instance.end).Bind(4, JoinIds(instance.rewards));
  return s.Done("activity schedule");
}

// An instance from 100 to 200 is returned at 100 and at 199 but not at 200. The order by kind,
// start and id is part of the result: KeepActivities takes the first of a kind, KeepPacks the last
// of the luxury kind.
core::Result<std::vector<ActivityInstance>> RunningActivities(GameWorld& world, int64_t now) {
  if (auto made = world.CreateTables(kSchema); !made) return core::Fail(made.error());
  std::lock_guard lock(world.Lock());
  SqlStatement s(world.Database(),
                 "SELECT kind, start, end_time, rewards FROM activity_instances WHERE start <= ?1 AND end_time > ?1 "
                 "ORDER BY kind, start, id");
  s.Bind(1, now);
  std::vector<ActivityInstance> out;
  while (s.Step() == SQLITE_ROW)
    out.push_back({static_cast<int32_t>(s.Int(0)), s.Int(1), s.Int(2), SplitIds(s.Text(3))});
  return out;
}

namespace {
// The server record lists kind 38 to the client only while its switch is on: on while an instance runs.
core::Status KeepLotteryListed(CommandContext& c, const std::vector<ActivityInstance>& running) {
  auto read = c.world.Record(c.playerId, kind::Global);
  if (!read) return core::Fail(read.error());
  if (!read.value().IsMap()) return {};
  const bool on = std::any_of(running.begin(), running.end(), [](const ActivityInstance& i) { return i.kind == 38; });
  const std::string entry = std::to_string(act::kLotteryListed);
  // The record is written and sent only when the switch has to change, not on every command while
  // an instance runs.
  if (MapInt(read.value(), act::accountEntries, entry) == (on ? 1 : 0)) return {};
  Value record = read.value().CloneDeep();
  SetMapInt(record, act::accountEntries, entry, on ? 1 : 0);
  if (auto saved = c.world.SaveRecord(c.playerId, kind::Global, record); !saved) return saved;
  c.UpdateRecord(kind::Global, record);
  return {};
}
}  // namespace

// Brings a player's activity record into line with the schedule: lists and periods are written
// again from the running instances, and progress restarts when the stored start differs from the
// instance's. Progress by days is guarded by the game day last counted, so further commands on the
// same day change nothing. A player whose activity or account record is not a map is left alone.
core::Status KeepActivities(CommandContext& c, int64_t now) {
  auto read = c.world.Record(c.playerId, kind::HuoDong);
  if (!read) return core::Fail(read.error());
  if (!read.value().IsMap()) return {};
  auto running = RunningActivities(c.world, now);
  if (!running) return core::Fail(running.error());
  auto accountRead = c.world.Record(c.playerId, kind::Account);
  if (!accountRead) return core::Fail(accountRead.error());
  if (!accountRead.value().IsMap()) return {};
  Value activity = read.value().CloneDeep();
  Value account = accountRead.value().CloneDeep();
  const int64_t today = game::rules::GameDay(now);

  // Today's recharge starts at 0 each game day, its claim with it.
  bool accountChanged = false;
  // The stored day differs on the first command of a new game day. The whole map is replaced,
  // which removes yesterday's amount and its claimed bits in one step.
  if (MapInt(account, act::chargeToday, kChargeDayEntry) != today) {
    Value fresh = Value::MakeMap();
    fresh.AsMap().Set(kChargeDayEntry, Value(static_cast<int32_t>(today)));
    account.AsMap().Set(act::chargeToday, fresh);
    accountChanged = true;
  }
  const int64_t charged = MapInt(account, acc::values, acc::chargedEntry);
  // Read after the reset above; read before it, yesterday's recharge would count as today's for
  // kind 4.
  const bool rechargedToday = MapInt(account, act::chargeToday, std::to_string(act::kChargeTodayAmount)) > 0;

  for (const act::KindInfo& info : act::kKinds) {
    if (info.shape == act::Rewards::Fixed || info.rewards.empty()) continue;
    // Stays null when no instance of the kind runs. The search stops at the first match, so of two
    // overlapping instances the one that started earlier is used.
    const ActivityInstance* instance = nullptr;
    for (const ActivityInstance& i : running.value())
      if (i.kind == info.kind) {
        instance = &i;
        break;
      }
    if (!instance) {  // ended (or never begun): nothing listed, the rest kept for the client's reading
      if (info.shape == act::Rewards::Single)
        activity.AsMap().Set(info.rewards, Value(0));
      else
        activity.AsMap().Set(info.rewards, Value::MakeList());
      continue;
    }
    bool fresh = false;
    if (!info.period.empty()) {
      // Compared before the next line stores the new start; the other way round, no instance would
      // look new. A kind without a period field stays not fresh.
      fresh = MapInt(activity, info.period, "0") != instance->start;
      SetMapInt(activity, info.period, "0", instance->start);
      SetMapInt(activity, info.period, "1", instance->end);
    }
    if (info.kind == 35) SetMapInt(activity, act::todayRechargeInstance, "0", instance->start);
    if (info.shape == act::Rewards::Single)
      activity.AsMap().Set(info.rewards, Value(instance->rewards.empty() ? 0 : instance->rewards.front()));
    else
      activity.AsMap().Set(info.rewards, IntList(instance->rewards));
    // Kind 38 counts its draws and claims on the account: a new instance starts them from nothing.
    if (fresh && info.kind == 38) {
      for (int32_t entry : {act::kLotteryProgress, act::kLotteryClaimed})
        SetMapInt(account, act::accountEntries, std::to_string(entry), 0);
      accountChanged = true;
    }
    if (info.progress.empty()) continue;
    // A new instance, or a record without the map yet, begins with an empty one. That drops the
    // old counters and the claims kept in it, and the amount charged so far becomes the base for
    // kind 1.
    if (fresh || !activity.AsMap().Get(info.progress)) {
      activity.AsMap().Set(info.progress, Value::MakeMap());
      SetMapInt(activity, info.progress, kBaseEntry, charged);
    }
    switch (info.kind) {
      case 1:  // the charged amount since the instance began
        // With a base of 300 and 1000 charged in total, the instance shows 700. The value is
        // calculated from the totals, so repeating it cannot count a charge twice.
        SetMapInt(activity, info.progress, "1", charged - MapInt(activity, info.progress, kBaseEntry));
        break;
      case 4:  // a game day with a recharge counts once
        // The stored day lets the first command after a recharge count the day and keeps later
        // commands of that day from adding to it.
        if (rechargedToday && MapInt(activity, info.progress, kDayEntry) != today) {
          SetMapInt(activity, info.progress, "1", MapInt(activity, info.progress, "1") + 1);
          SetMapInt(activity, info.progress, kDayEntry, today);
        }
        break;
      case 6:
        SetMapInt(activity, act::discountCycleStart, "0", instance->start);
        break;
      case 22:  // the stamina spent counts a game day at a time: a new day starts it and its claims from nothing
        // The progress and the claimed word are cleared together; a claim left standing would
        // block the same entry on the new day.
        if (MapInt(activity, info.progress, kDayEntry) != today) {
          SetMapInt(activity, info.progress, "1", 0);
          SetMapInt(activity, info.progress, "2", 0);
          SetMapInt(activity, info.progress, kDayEntry, today);
        }
        break;
      case 12:  // a game day the player played counts once
        // This runs ahead of a command, so the player's first command of a game day counts it. A
        // fresh map has no stored day, so the day an instance first reaches the player counts at
        // once.
        if (MapInt(activity, info.progress, kDayEntry) != today) {
          SetMapInt(activity, info.progress, "1", MapInt(activity, info.progress, "1") + 1);
          SetMapInt(activity, info.progress, kDayEntry, today);
        }
        break;
      default:
        break;
    }
  }
  if (accountChanged)
    if (auto saved = SaveAccount(c, account, Changes({kChangeCounters})); !saved) return saved;
  if (auto kept = KeepLotteryListed(c, running.value()); !kept) return kept;
  // The lists and periods are rewritten on each run, mostly with the same values; comparing the
  // reply forms avoids a save and an update when nothing differs.
  if (ReplyText(activity) == ReplyText(read.value())) return {};
  if (auto saved = c.world.SaveRecord(c.playerId, kind::HuoDong, activity); !saved) return saved;
  c.UpdateRecord(kind::HuoDong, activity);
  return {};
}

// Creates one Activities object and shares it among the hooks and handlers, which keep it alive as
// long as the command table holds them. Both hooks must use the same object, because the snapshot
// passes from one to the other through it.
void RegisterActivityCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                              std::function<int64_t()> now) {
  auto activities = std::make_shared<Activities>(std::move(tables), std::move(now));
  // The default schedule is laid down before the records are kept, so that the first command in a
  // new world already sees the running kinds. A failure in either step is returned from the hook.
  table.AddBefore([activities](CommandContext& c) {
    if (auto seeded = activities->SeedDefault(c.world); !seeded) return seeded;
    return activities->Keep(c);
  });
  // Takes up the snapshot made by the hook above; without that one registered, CountProgress would
  // find nothing to compare.
  table.AddAfter([activities](CommandContext& c) { return activities->Count(c); });
  table.Register(act::command::kClaim, [activities](CommandContext& c) { return activities->Claim(c); });
  table.Register(act::command::kRequest3403, [activities](CommandContext& c) { return activities->Request3403(c); });
  table.Register(act::command::kDiscountCounts,
                 [activities](CommandContext& c) { return activities->DiscountCounts(c); });
  table.Register(act::command::kClaimAll, [activities](CommandContext& c) { return activities->ClaimAll(c); });
}

}  // namespace devstack
