// The game server's whack-a-mole: runs of drawn turns, judged reports, tries and the day's ranks.
#include "devstack/WhackAMole.h"

#include <algorithm>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/GameWorld.h"
#include "devstack/Holdings.h"
#include "devstack/HomeCommands.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/SqlStatement.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/LotteryRules.h"
#include "game/rules/StageRules.h"
#include "game/rules/WhackRules.h"

namespace devstack {

namespace {

using core::Value;
namespace wr = game::rules::whack;
namespace acc = game::rules::account;

// The reply codes sit close to the command codes but are not always one above them: 4101 is
// answered with 4102, while the panel's 4108 is answered with 4109.
constexpr int32_t kFamily = game::rules::ReplyFunc::kCB_DaDiShu;
constexpr int32_t kStartReply = 4102, kResultReply = 4104, kLogsReply = 4106, kBuyReply = 4108, kOpenReply = 4109;
constexpr int32_t kChangeCounters = 33;
// These two are bound as LIMIT values, so they cap what the queries return as well as what the
// replies carry.
constexpr size_t kRankRows = 3, kLogRows = 20;
// The result reply has exactly this many numbered pairs of chest lists (itemIds1 to itemIds3), so
// raising it also means adding reply fields in Report.
constexpr int32_t kShownChests = 3;
// Account member holding the game day of the last reset; Keep compares it with today to reset once
// a day.
constexpr std::string_view kWhackDay = "whackDay";
// The primary keys carry rules: one open run per player, and one score row per player and game
// day, which CloseRun's upsert relies on. IF NOT EXISTS lets commands run this each time before
// they touch the tables.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS whack_runs(player_id INTEGER PRIMARY KEY, char_id INTEGER NOT NULL, "
    "run_key INTEGER NOT NULL, kinds TEXT NOT NULL, ends INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS whack_scores(player_id INTEGER NOT NULL, day INTEGER NOT NULL, "
    "best INTEGER NOT NULL, PRIMARY KEY(player_id, day));"
    "CREATE TABLE IF NOT EXISTS whack_logs(id INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL, "
    "at INTEGER NOT NULL, score INTEGER NOT NULL, chests INTEGER NOT NULL);";

std::string Key(int64_t n) {
  return std::to_string(n);
}

// What the server must remember between the start and the report. Turns are judged against this
// stored copy, so the report names only turn numbers and check values, not the kinds of mole.
struct Run {
  int32_t charId = 0, key = 0;
  std::vector<int32_t> kinds;  // by turn number - 1
  int64_t ends = 0;            // the timeout the start reply gave
};

// One table row's effect when hit. Which figure counts depends on the type: Report adds score for
// score moles, and Slack adds addTime for time moles.
struct Mole {
  int32_t type = -1, score = 0, addTime = 0;
};

// A run passes through the database between two commands: Start takes a try, draws the turns and
// saves them; Report loads them, judges the hits, pays and closes the run. A run that is never
// reported stays stored until the player's next Start closes it with zero. Tries and the shown
// best score live in the account, while open runs, daily scores and logs have their own tables.
// Keep must run before the other commands, since they count tries on the assumption that the day's
// reset has been done.
class WhackAMole {
 public:
  WhackAMole(std::shared_ptr<const CsvFolderTables> tables, std::function<int64_t()> now,
             std::function<uint64_t()> draw)
      : tables_(std::move(tables)), now_(std::move(now)), draw_(std::move(draw)) {
    // The generator sits behind a shared pointer because a lambda that isn't mutable could not
    // advance a generator held by value; copies of the function also share one sequence this way.
    if (!draw_) draw_ = [random = std::make_shared<std::mt19937_64>(std::random_device{}())] { return (*random)(); };
  }

  // Ahead of every command: today's event start in the server record, and the tries of a new game day.
  core::Status Keep(CommandContext& c) {
    const int64_t now = now_();
    auto server = c.world.Record(c.playerId, kind::Global);
    if (!server) return core::Fail(server.error());
    // Written only when the stored start differs, so most commands cause no save here.
    if (server.value().IsMap() && IntOf(server.value(), wr::DaDiShuStartTime) != wr::EventStartOf(now)) {
      Value record = server.value().CloneDeep();
      SetInt(record, wr::DaDiShuStartTime, wr::EventStartOf(now));
      if (auto saved = c.world.SaveRecord(c.playerId, kind::Global, record); !saved) return saved;
      c.UpdateRecord(kind::Global, record);
    }
    auto account = c.world.Record(c.playerId, kind::Account);
    if (!account) return core::Fail(account.error());
    const int64_t today = game::rules::GameDay(now);
    // An account already reset today leaves here, so tries spent or bought since then survive
    // later commands of the same day.
    if (!account.value().IsMap() || IntOf(account.value(), kWhackDay) == today) return {};
    Value a = account.value().CloneDeep();
    SetInt(a, kWhackDay, today);
    Nested(a, acc::miniGameCounters).Erase(wr::entry::triesBought);
    // Erasing is what refills the tries: TriesLeft reads a missing entry as kMaxTries, whereas a
    // stored 0 would mean none left.
    Nested(a, acc::miniGameCounters).Erase(wr::entry::triesLeft);
    // The best score is kept as text, here and in Report, so both writers must use a string.
    Nested(a, acc::buyCount).Set(wr::entry::bestScore, Value(std::string("0")));
    return SaveAccount(c, a, Changes({kChangeCounters}));
  }

  // 4108: the panel's ranks.
  core::Status Open(CommandContext& c) {
    // The comma gives back an empty status after the error is set, so a refused command ends as
    // handled; a failed status is kept for storage trouble.
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    if (auto made = c.world.CreateTables(kSchema); !made) return made;
    ReplyWith(c, kFamily, kOpenReply, {{"RankGroup", Ranks(c)}});
    return {};
  }

  // 4101: a try taken in the event's hour, a run of drawn turns.
  core::Status Start(CommandContext& c) {
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    if (auto made = c.world.CreateTables(kSchema); !made) return made;
    const int64_t now = now_();
    if (!InHour(now)) return c.Error(kRetWhackClosed), core::Status{};
    const std::vector<int32_t> kinds = KindRows();
    std::vector<int32_t> weights;
    // Weights are pushed in the order of kinds, so the index WeightedPick returns fits both lists.
    for (int32_t k : kinds) weights.push_back(static_cast<int32_t>(Tables().GetInt(wr::ST_DaDiShu, Key(k), "weight")));
    // Checked before any try is taken, so an empty table costs the player nothing; it also makes
    // kinds.front() below valid.
    if (kinds.empty()) return c.Error(kRetWhackNoTable), core::Status{};
    if (auto open = LoadRun(c)) {
      // With no hits known, only the ready pause and the grace are added to the end. Up to and
      // including that second a new start is refused.
      if (open->ends + Slack(*open, {}) >= now) return c.Error(kRetWhackRunOpen), core::Status{};
      // Never reported: it closed at its end with nothing.
      if (auto closed = CloseRun(c, 0, 0, game::rules::GameDay(open->ends)); !closed) return closed;
    }
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    Value& a = h.account();
    const int32_t left = TriesLeft(a);
    if (left < 1) return c.Error(kRetWhackNoTries), core::Status{};
    // Changes the loaded account only; it is written by the commit further down. With 3 tries
    // left, 2 are stored.
    Nested(a, acc::miniGameCounters).Set(wr::entry::triesLeft, Value(left - 1));
    h.AccountChanged(kChangeCounters);
    Run run;
    run.charId = static_cast<int32_t>(c.playerId);
    // Gives a key from 1 to 99991, never 0: a draw of 99991 leaves remainder 0 and becomes 1.
    run.key = static_cast<int32_t>(Next() % 99991u) + 1;
    run.ends = now + wr::kRunSeconds;
    Value turns = Value::MakeList();
    for (int32_t t = 1; t <= wr::kCountedTurns; ++t) {
      auto pick = game::rules::lottery::WeightedPick(weights, Next());
      // Falls back to the first kind when the pick yields nothing, so the run still gets its full
      // count of turns.
      const int32_t kind = pick ? kinds[*pick] : kinds.front();
      // The server's copy and the client's list grow together: turn t stands at index t - 1 of
      // kinds, which is how Report finds it again.
      run.kinds.push_back(kind);
      turns.AsList().push_back(Table({{"RPCNetID", Value("whack," + Key(c.playerId) + "," + Key(t))},
                                      {wr::turnfield::hole, Value(static_cast<int32_t>(Next() % wr::kHoles) + 1)},
                                      {wr::turnfield::kind, Value(kind)},
                                      {wr::turnfield::turn, Value(t)},
                                      {wr::turnfield::spare1, Value(0)},
                                      {wr::turnfield::spare2, Value(0)}}));
    }
    // Saved before the commit and the reply: if this fails, the command ends with the lowered try
    // count uncommitted and no turns sent.
    if (auto saved = SaveRun(c, run); !saved) return saved;
    if (auto s = h.Commit(); !s) return s;
    ReplyWith(c, kFamily, kStartReply,
              {{"charId", Value(run.charId)},
               {"key", Value(run.key)},
               {"timeout", Value(static_cast<int32_t>(run.ends))},
               {"turnInfo", turns}});
    return {};
  }

  // 4103 {"ids","results"}: the hit turns of the open run, each once, with their check values, before its end.
  core::Status Report(CommandContext& c) {
    const std::string idsText = c.Text("ids"), resultsText = c.Text("results");
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    if (auto made = c.world.CreateTables(kSchema); !made) return made;
    auto run = LoadRun(c);
    // CloseRun deletes the stored run, so repeating a report that already went through ends here
    // and pays nothing more.
    if (!run) return c.Error(kRetWhackNoRun), core::Status{};
    const auto ids = ParseList(idsText), results = ParseList(resultsText);
    // The two lists are read in pairs, ids[k] with results[k], so unequal lengths refuse the whole
    // report.
    if (!ids || !results || ids->size() != results->size()) return c.Error(kRetWhackBadReport), core::Status{};
    std::set<int32_t> seen;
    std::vector<Mole> hits;
    for (size_t k = 0; k < ids->size(); ++k) {
      const int32_t turn = (*ids)[k];
      // The order matters: the range is checked first, which keeps the index turn - 1 below valid,
      // then the set refuses a turn named twice. One bad entry refuses the whole report before
      // anything is paid, and the run stays open. For ids 4,7,4 the third entry fails.
      if (turn < 1 || turn > static_cast<int32_t>(run->kinds.size()) || !seen.insert(turn).second ||
          (*results)[k] != wr::CheckValue(turn, run->charId, run->key))
        return c.Error(kRetWhackBadReport), core::Status{};
      hits.push_back(MoleOf(run->kinds[static_cast<size_t>(turn - 1)]));
    }
    // Judged after the hits are known because time moles extend the deadline. A late report leaves
    // the run stored, to be closed with zero by the next Start.
    if (now_() > run->ends + Slack(*run, hits)) return c.Error(kRetWhackLate), core::Status{};
    int32_t score = 0, chests = 0;
    for (const Mole& m : hits) {
      // The floor applies after each mole, so the reported order counts: with moles of -5 and 10,
      // hitting -5 first gives 0 then 10, while hitting 10 first gives 10 then 5.
      if (m.type == wr::kScoreMole) score = std::max(0, score + m.score);
      if (m.type == wr::kChestMole) ++chests;
    }
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    // Multiplied in 64 bits so that a high score can't overflow; the full amount is credited, and
    // only the figure in the reply is capped at INT32_MAX.
    const int64_t money = int64_t{score} * wr::kScoreCoins;
    if (money > 0) h.GainCoins(money);
    std::vector<int32_t> chestIds[kShownChests], chestNums[kShownChests], allIds, allNums;
    const int32_t chestKind = ChestKind();
    // Chests beyond the third pay nothing, though countBaoXiang and the log still give them all:
    // five chests hit means three paid and 5 shown.
    for (int32_t n = 0; n < std::min(chests, kShownChests); ++n) {
      const auto ids = Tables().GetIntList(wr::ST_DaDiShu, Key(chestKind), "rewardIds");
      const auto nums = Tables().GetIntList(wr::ST_DaDiShu, Key(chestKind), "rewardNums");
      // Stops at the shorter of the two lists, so an id without a number, or the reverse, is
      // ignored.
      for (size_t k = 0; k < std::min(ids.size(), nums.size()); ++k) {
        if (nums[k] < 1) continue;
        h.GiveReward(static_cast<int32_t>(ids[k]), static_cast<int32_t>(nums[k]));
        chestIds[n].push_back(static_cast<int32_t>(ids[k]));
        chestNums[n].push_back(static_cast<int32_t>(nums[k]));
        allIds.push_back(static_cast<int32_t>(ids[k]));
        allNums.push_back(static_cast<int32_t>(nums[k]));
      }
    }
    const int64_t day = game::rules::GameDay(now_());
    // Reads the stored best before CloseRun writes this score, so the account gets the higher of
    // the two: after 120, a run of 90 keeps 120.
    const int32_t best = std::max(score, Best(c, c.playerId, day));
    Nested(h.account(), acc::buyCount).Set(wr::entry::bestScore, Value(std::to_string(best)));
    h.AccountChanged(kChangeCounters);
    if (auto s = h.Commit(); !s) return s;
    if (auto s = CloseRun(c, score, chests, day); !s) return s;
    // Ranks is read after CloseRun has stored the score, so the reply's ranking already includes
    // this run.
    ReplyWith(c, kFamily, kResultReply,
              {{"RankGroup", Ranks(c)},
               {"sumScore", Value(score)},
               {"countBaoXiang", Value(chests)},
               {"money", Value(static_cast<int32_t>(std::min<int64_t>(money, INT32_MAX)))},
               {"itemIds", IntList(allIds)},
               {"itemCounts", IntList(allNums)},
               {"itemIds1", IntList(chestIds[0])},
               {"itemCounts1", IntList(chestNums[0])},
               {"itemIds2", IntList(chestIds[1])},
               {"itemCounts2", IntList(chestNums[1])},
               {"itemIds3", IntList(chestIds[2])},
               {"itemCounts3", IntList(chestNums[2])}});
    return {};
  }

  // 4105: the player's latest runs.
  core::Status Logs(CommandContext& c) {
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    if (auto made = c.world.CreateTables(kSchema); !made) return made;
    Value logs = Value::MakeList();
    // Ordered by the growing id rather than by time, so runs logged in the same second still come
    // newest first.
    SqlStatement s(c.world.Database(),
                   "SELECT id, at, score, chests FROM whack_logs WHERE player_id = ?1 ORDER BY id DESC LIMIT ?2");
    s.Bind(1, c.playerId).Bind(2, static_cast<int64_t>(kLogRows));
    while (s.Step() == SQLITE_ROW)
      logs.AsList().push_back(Table({{"RPCNetID", Value("whackLog," + Key(s.Int(0)))},
                                     {"time", Value(static_cast<int32_t>(s.Int(1)))},
                                     {"score", Value(static_cast<int32_t>(s.Int(2)))},
                                     {"chests", Value(static_cast<int32_t>(s.Int(3)))}}));
    ReplyWith(c, kFamily, kLogsReply, {{"Logs", logs}});
    return {};
  }

  // 4107: one more try, below the held most and the day's six purchases, for its diamonds.
  core::Status BuyTry(CommandContext& c) {
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    Value& a = h.account();
    const int32_t left = TriesLeft(a);
    // A purchase may not lift the tries above kMaxTries, so a player with full tries is refused
    // before the price is looked up.
    if (left >= wr::kMaxTries) return c.Error(kRetWhackTriesFull), core::Status{};
    const int32_t bought = NestedInt(a, acc::miniGameCounters, wr::entry::triesBought);
    // The price depends on how many were bought today, and an empty result means no further
    // purchase is on offer.
    const auto price = wr::TryPrice(bought);
    if (!price) return c.Error(kRetWhackNoMoreBuys), core::Status{};
    if (!TakeDiamonds(a, *price)) return c.Error(kRetWhackDiamonds), core::Status{};
    // Both counters move by one: triesBought sets the next price and is never lowered by play,
    // while triesLeft is what Start spends.
    Nested(a, acc::miniGameCounters).Set(wr::entry::triesBought, Value(bought + 1));
    Nested(a, acc::miniGameCounters).Set(wr::entry::triesLeft, Value(left + 1));
    h.AccountChanged(kChangeCounters);
    h.AccountChanged(kChangeDiamonds);
    if (auto s = h.Commit(); !s) return s;
    ReplyWith(c, kFamily, kBuyReply, {{"result", Value(0)}});
    return {};
  }

 private:
  const CsvFolderTables& Tables() const { return *tables_; }
  // All draws go through this lock, because the one game object is shared by the command handlers
  // and a generator's state must not be advanced by two threads at once.
  uint64_t Next() {
    std::lock_guard lock(drawLock_);
    return draw_();
  }
  // The end is excluded: with a start of 1000 and a length of 3600, 4599 is inside and 4600 is
  // not.
  static bool InHour(int64_t now) {
    const int64_t start = wr::EventStartOf(now);
    return now >= start && now < start + wr::kEventSeconds;
  }
  // A missing entry means a full set, as after the daily reset, so it must be told apart from a
  // stored 0.
  static int32_t TriesLeft(Value& account) {
    const Value* v = Nested(account, acc::miniGameCounters).Get(wr::entry::triesLeft);
    return v ? NestedInt(account, acc::miniGameCounters, wr::entry::triesLeft) : wr::kMaxTries;
  }
  std::vector<int32_t> KindRows() const {
    std::vector<int32_t> kinds;
    if (const net::CsvTable* table = Tables().Table(wr::ST_DaDiShu))
      for (const std::string& row : table->RowKeys())
        if (row.size() < 10 && row.find_first_not_of("0123456789") == std::string::npos &&
            Tables().GetInt(wr::ST_DaDiShu, row, "weight") > 0)
          kinds.push_back(std::stoi(row));
    return kinds;
  }
  // The first chest row in table order supplies the rewards for each chest paid, whichever chest
  // kind was hit; 0 when there is none.
  int32_t ChestKind() const {
    for (int32_t k : KindRows())
      if (MoleOf(k).type == wr::kChestMole) return k;
    return 0;
  }
  Mole MoleOf(int32_t kind) const {
    const std::string row = Key(kind);
    return {static_cast<int32_t>(Tables().GetInt(wr::ST_DaDiShu, row, "type")),
            static_cast<int32_t>(Tables().GetInt(wr::ST_DaDiShu, row, "score")),
            static_cast<int32_t>(Tables().GetInt(wr::ST_DaDiShu, row, "addTime"))};
  }
  // The seconds a report may come after the run's timeout: the ready pause, the time moles hit and a grace.
  static int64_t Slack(const Run& run, const std::vector<Mole>& hits) {
    (void)run;
    int64_t added = 0;
    // Only time moles with a positive addTime extend the limit: two of 3 seconds add 6, and a
    // negative value can't shorten it.
    for (const Mole& m : hits)
      if (m.type == wr::kTimeMole && m.addTime > 0) added += m.addTime;
    return static_cast<int64_t>(wr::kReadySeconds) + added + wr::kReportGrace;
  }

  std::optional<Run> LoadRun(CommandContext& c) const {
    SqlStatement s(c.world.Database(), "SELECT char_id, run_key, kinds, ends FROM whack_runs WHERE player_id = ?1");
    s.Bind(1, c.playerId);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    Run run{static_cast<int32_t>(s.Int(0)), static_cast<int32_t>(s.Int(1)), {}, s.Int(3)};
    const auto kinds = ParseList(s.Text(2));
    // Callers see an unreadable run as no run: Report refuses, and Start goes on to overwrite the
    // row through SaveRun.
    if (!kinds) {
      core::Logger::LogError("whack-a-mole: a stored run's turns are unreadable; the run is dropped");
      return std::nullopt;
    }
    run.kinds = *kinds;
    return run;
  }
  // Replaces the player's earlier row, if one is left. The kinds are joined by commas in turn
  // order, such as 3,1,3, and LoadRun depends on that order to match turns to kinds.
  static core::Status SaveRun(CommandContext& c, const Run& run) {
    std::string kinds;
    for (int32_t k : run.kinds) kinds += (kinds.empty() ? "" : ",") + Key(k);
    SqlStatement s(c.world.Database(),
                   "INSERT OR REPLACE INTO whack_runs(player_id, char_id, run_key, kinds, ends) "
                   "VALUES(?1, ?2, ?3, ?4, ?5)");
    s.Bind(1, c.playerId).Bind(2, int64_t{run.charId}).Bind(3, int64_t{run.key}).Bind(4, kinds).Bind(5, run.ends);
    return s.Done("whack-a-mole run");
  }
  // Ends a run in three steps: removes it, logs it and raises the day's best. The caller chooses
  // the day for the score, while the log takes the present time. Each step stops the rest on
  // failure.
  core::Status CloseRun(CommandContext& c, int32_t score, int32_t chests, int64_t day) const {
    {
      SqlStatement s(c.world.Database(), "DELETE FROM whack_runs WHERE player_id = ?1");
      s.Bind(1, c.playerId);
      if (auto done = s.Done("whack-a-mole run"); !done) return done;
    }
    {
      SqlStatement s(c.world.Database(), "INSERT INTO whack_logs(player_id, at, score, chests) VALUES(?1, ?2, ?3, ?4)");
      s.Bind(1, c.playerId).Bind(2, now_()).Bind(3, int64_t{score}).Bind(4, int64_t{chests});
      if (auto done = s.Done("whack-a-mole log"); !done) return done;
    }
    // A lower score never replaces a higher one: 90 after 120 leaves 120. A zero score still
    // creates the day's row when there is none.
    SqlStatement s(c.world.Database(),
                   "INSERT INTO whack_scores(player_id, day, best) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(player_id, day) DO UPDATE SET best = MAX(best, excluded.best)");
    s.Bind(1, c.playerId).Bind(2, day).Bind(3, int64_t{score});
    return s.Done("whack-a-mole score");
  }
  // No row for that day counts as 0, so a first run's score stands as it is.
  static int32_t Best(CommandContext& c, int64_t player, int64_t day) {
    SqlStatement s(c.world.Database(), "SELECT best FROM whack_scores WHERE player_id = ?1 AND day = ?2");
    s.Bind(1, player).Bind(2, day);
    return s.Step() == SQLITE_ROW ? static_cast<int32_t>(s.Int(0)) : 0;
  }
  // Today's first three by their best score, with their names.
  Value Ranks(CommandContext& c) const {
    Value group = Value::MakeList();
    std::vector<std::pair<int64_t, int64_t>> rows;  // player, best
    {
      // Equal scores are ordered by the lower player id, which keeps the places the same from one
      // read to the next.
      SqlStatement s(c.world.Database(),
                     "SELECT player_id, best FROM whack_scores WHERE day = ?1 ORDER BY best DESC, player_id LIMIT ?2");
      s.Bind(1, game::rules::GameDay(now_())).Bind(2, static_cast<int64_t>(kRankRows));
      while (s.Step() == SQLITE_ROW) rows.emplace_back(s.Int(0), s.Int(1));
    }
    int32_t place = 0;
    for (const auto& [player, best] : rows) {
      auto account = c.world.Record(player, kind::Account);
      // An account that can't be read, or has no text name, gives an empty name; the row keeps its
      // place and the reply still goes out.
      const Value* name = account && account.value().IsMap() ? account.value().AsMap().Get(acc::nickName) : nullptr;
      group.AsList().push_back(Table({{"RPCNetID", Value("whackRank," + Key(++place))},
                                      {"place", Value(place)},
                                      {"name", name && name->IsString() ? *name : Value(std::string())},
                                      {"score", Value(static_cast<int32_t>(best))}}));
    }
    return group;
  }

  std::shared_ptr<const CsvFolderTables> tables_;
  std::function<int64_t()> now_;
  std::function<uint64_t()> draw_;
  std::mutex drawLock_;
};

}  // namespace

void RegisterWhackAMoleCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                                std::function<int64_t()> now, std::function<uint64_t()> draw) {
  // Without tables no command is registered, which is why the class can dereference tables_
  // without checking it.
  if (!tables) return;
  namespace F = game::rules::Func;
  auto game = std::make_shared<WhackAMole>(std::move(tables), std::move(now), std::move(draw));
  // Each handler holds a shared pointer to the same object, so it lives as long as the table's
  // handlers and they share one generator and lock. Keep is added as a step before commands, so
  // the reset comes ahead of any count of tries.
  table.AddBefore([game](CommandContext& c) { return game->Keep(c); });
  table.Register(F::kSendWhackAMoleOpen, [game](CommandContext& c) { return game->Open(c); });
  table.Register(F::kSendWhackAMoleStart, [game](CommandContext& c) { return game->Start(c); });
  table.Register(F::kSendWhackAMoleReport, [game](CommandContext& c) { return game->Report(c); });
  table.Register(F::kSendWhackAMoleLogs, [game](CommandContext& c) { return game->Logs(c); });
  table.Register(F::kSendWhackAMoleBuyTry, [game](CommandContext& c) { return game->BuyTry(c); });
}

}  // namespace devstack
