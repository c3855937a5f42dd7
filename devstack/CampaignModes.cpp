// The quests on the game server: every check before any change, in the command's one transaction; the client's
// claim is never trusted (completion, once-only marks and rewards are the table's and the world's).
#include "devstack/CampaignModes.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "devstack/CommandHelpers.h"
#include "devstack/HomeCommands.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/PlayerDetail.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/GeneralKeys.h"
#include "game/rules/ItemRules.h"
#include "game/rules/QuestRules.h"
#include "game/rules/StageRules.h"
#include "game/rules/StoneRules.h"
#include "game/rules/TowerRules.h"

namespace devstack {

using core::Value;
namespace quest = game::rules::quest;
namespace qcol = game::rules::quest::column;
namespace rules = game::rules;
namespace acc = game::rules::account;

namespace {

constexpr int32_t kQuestFamily = 1400;  // the reply family
constexpr int32_t kQuestClaimReply = 1402, kChestClaimReply = 1406;

// The game day number at this moment. The quests' day, the tower's buy day and the treasure
// seize's reset day are all stamped with it, so a stored day that differs from it marks counts
// left from another day.
int64_t Today() {
  return rules::GameDay(core::WallClock::Default().NowUnixSeconds());
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647, so an oversized table cell or sum
// can't turn negative.
int32_t Narrow(int64_t n) {
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// A row of the quest table as the stack reads it.
struct Row {
  // After ReadRow, `awards` and `values` are parallel: values[i] is the amount of awards[i], and
  // both have the same length.
  int32_t id = 0, family = 0, type = 0, minId = 0, maxId = 0, target = 0, secondTarget = 0, activity = 0;
  std::vector<int32_t> awards, values;
};

Row ReadRow(const CsvFolderTables& tables, int32_t id) {
  const std::string key = std::to_string(id);
  Row r;
  r.id = id;
  r.family = Narrow(tables.GetInt(quest::table, key, qcol::family));
  r.type = Narrow(tables.GetInt(quest::table, key, qcol::type));
  r.minId = Narrow(tables.GetInt(quest::table, key, qcol::minId));
  r.maxId = Narrow(tables.GetInt(quest::table, key, qcol::maxId));
  r.target = Narrow(tables.GetInt(quest::table, key, qcol::target));
  r.secondTarget = Narrow(tables.GetInt(quest::table, key, qcol::secondTarget));
  r.activity = std::max(0, Narrow(tables.GetInt(quest::table, key, qcol::activity)));
  for (int64_t v : tables.GetIntList(quest::table, key, qcol::awards)) r.awards.push_back(Narrow(v));
  for (int64_t v : tables.GetIntList(quest::table, key, qcol::values)) r.values.push_back(Narrow(v));
  // Cuts both lists to the shorter one, so that code indexing one by the other stays in range:
  // three awards with two values keep the first two pairs.
  const size_t common = std::min(r.awards.size(), r.values.size());
  r.awards.resize(common);
  r.values.resize(common);
  return r;
}

// The rows of the table that pass `keep`, in key order.
template <typename Keep>
std::vector<Row> RowsWhere(const CsvFolderTables& tables, Keep&& keep) {
  std::vector<Row> out;
  const net::CsvTable* table = tables.Table(quest::table);
  if (!table) return out;
  for (const std::string& key : table->RowKeys()) {
    int32_t id = 0;
    // A key that std::stoi can't parse, or that overflows an int, is skipped, so one odd row
    // doesn't end the scan.
    try {
      id = std::stoi(key);
    } catch (...) {
      continue;
    }
    Row r = ReadRow(tables, id);
    if (keep(r)) out.push_back(std::move(r));
  }
  return out;
}

// The first row of each quest of the table (a daily quest, or a growth chain's "min_id"): its kind is
// 10000 x family + type.
std::vector<Row> FirstRows(const CsvFolderTables& tables) {
  // A row counts as first when it names itself as its min_id. Of a chain with ids 11 to 15 and
  // min_id 11, only row 11 passes, which gives each chain a single record per player.
  return RowsWhere(tables, [](const Row& r) {
    return (r.family == quest::kDailyFamily || r.family == quest::kGrowthFamily) && r.minId == r.id;
  });
}

// Family 2 with type 6 gives 20006. This number is stored in a quest record's questType and ties
// the record to its quest; ApplyCounts takes the type back out of it with TypeOfKind.
int32_t KindOf(const Row& r) {
  return 10000 * r.family + r.type;
}

// What growth chains compare with their targets: the account and the promotion grades of the player's generals.
struct GrowthFacts {
  // Borrowed, not owned: the account must outlive the facts. Changes made to it later are seen by
  // GrowthReached, while `grades` stays as it was when loaded.
  Value* account = nullptr;
  std::vector<int32_t> grades;
};

// Adds one grade for each general record, so the size of `grades` is also the number of generals
// owned. It reads all the generals, which is why RollOver and ApplyCounts call it only when the
// first growth chain needs it and then reuse the result.
core::Result<GrowthFacts> LoadGrowthFacts(CommandContext& c, Value& account) {
  GrowthFacts facts;
  facts.account = &account;
  auto generals = c.world.Records(c.playerId, kind::Partner);
  if (!generals) return core::Fail(generals.error());
  for (const Value& g : generals.value())
    if (g.IsMap()) facts.grades.push_back(IntOf(g, game::rules::general::shengPin));
  return facts;
}

// Whether a growth row's target is reached: the level (types 3 and 10), the generals owned (4), "Quest_Numlv"
// generals promoted to "Quest_Num" (6), or the type's quest counter.
bool GrowthReached(const Row& r, const GrowthFacts& f) {
  if (!f.account || !f.account->IsMap()) return false;
  switch (r.type) {
    case quest::kGrowthLevel:
    case 10:
      return IntOf(*f.account, acc::LV) >= r.target;
    // Compares with the running total that CountOnAccount raises on kBuyStamina events, not with a
    // quest counter.
    case quest::kGrowthType5:
      return IntOf(*f.account, quest::type5Value) >= r.target;
    case quest::kGrowthGenerals:
      return static_cast<int32_t>(f.grades.size()) >= r.target;
    case quest::kGrowthGeneralGrade: {
      // Two numbers matter here: `target` is the grade, `secondTarget` how many generals need it.
      // With target 3, secondTarget 4 and grades 3, 4, 1, 5, three generals qualify and the row
      // isn't reached.
      const auto promoted = std::count_if(f.grades.begin(), f.grades.end(), [&](int32_t g) { return g >= r.target; });
      return static_cast<int32_t>(promoted) >= r.secondTarget;
    }
    default: {
      // Counter 0 means that the type has no counter. Such a row is never reached, even with a
      // target of 0.
      const int32_t counter = quest::GrowthCounter(r.type);
      return counter != 0 && NestedInt(*f.account, quest::counters, std::to_string(counter)) >= r.target;
    }
  }
}

// The row a growth chain works on: the first from `from` whose target is not reached, else max_id.
int32_t GrowthStep(const CsvFolderTables& tables, const Row& first, int32_t from, const GrowthFacts& facts) {
  // Walks consecutive ids, so a chain's rows must be numbered without gaps. In a chain 11 to 15
  // with 11 and 12 reached, the answer is 13. The last row is returned without being tested, so a
  // result of max_id doesn't say whether that row is reached.
  for (int32_t id = std::max(from, first.minId); id < first.maxId; ++id)
    if (!GrowthReached(ReadRow(tables, id), facts)) return id;
  return first.maxId;
}

// Refusals use the same shape as a success, with both reward lists empty.
void Answer(CommandContext& c, int32_t subFunc, int32_t result, const std::vector<int32_t>& ids = {},
            const std::vector<int32_t>& counts = {}) {
  c.Reply(Table({{"func", Value(kQuestFamily)},
                 {"subFunc", Value(subFunc)},
                 {"result", Value(result)},
                 {"reward_items", IntList(ids)},
                 {"reward_nums", IntList(counts)}}));
}

core::Result<std::vector<Value>> QuestRecords(CommandContext& c) {
  auto records = c.world.Records(c.playerId, kind::QuestReward);
  if (!records) return core::Fail(records.error());
  std::vector<Value> out;
  // Deep copies, so callers can edit them freely; what counts is the list they later hand to
  // SaveQuestRecords. Records without a questType are left out, since they can't be matched to a
  // quest.
  for (const Value& r : records.value())
    if (r.IsMap() && r.AsMap().Get(quest::questType)) out.push_back(r.CloneDeep());
  return out;
}

}  // namespace

// Writes the records and sends them to the client as one group update. An empty list does neither,
// so callers may pass whatever they collected without checking it.
core::Status SaveQuestRecords(CommandContext& c, std::vector<core::Value>& records) {
  if (records.empty()) return {};
  for (core::Value& record : records) {
    // A record with an RPCNetID is already in the world and is saved in place; one without it is
    // new and has to be added.
    if (record.AsMap().Get("RPCNetID")) {
      if (auto saved = c.world.SaveRecord(c.playerId, kind::QuestReward, record); !saved) return saved;
    } else {
      auto added = c.world.AddRecord(c.playerId, kind::QuestReward, record);
      if (!added) return core::Fail(added.error());
      // The added record replaces the local one, so the update below sends the client the record
      // as the world returned it.
      record = added.value();
    }
  }
  c.UpdateGroup(kind::QuestReward, records);
  return {};
}

// The tables may be null. RollOver and ApplyCounts then do nothing, and the claims that need a
// quest row are refused; the activity chests don't read the tables and still work.
Quests::Quests(std::shared_ptr<const CsvFolderTables> tables) : tables_(std::move(tables)) {}

// Runs ahead of a command's handler. It creates the records of quests the player doesn't have yet,
// starts the daily quests again on a new day, and completes what the account's counters already
// reach. Handlers can therefore rely on finding today's state.
core::Status Quests::RollOver(CommandContext& c) {
  if (!tables_) return {};
  auto records = QuestRecords(c);
  if (!records) return core::Fail(records.error());
  auto read = c.world.Record(c.playerId, kind::Account);
  if (!read) return core::Fail(read.error());
  if (!read.value().IsMap()) return {};
  const int64_t today = Today();
  const Value* day = read.value().AsMap().Get(kQuestDayMember);
  // A missing or unreadable day also counts as new. The later tests of `day` keep the two cases
  // apart: with no day stored, the account is only stamped and nothing is reset.
  const bool newDay = !day || day->ToInt64().value_or(-1) != today;
  std::vector<Value> changed;
  // Filled by the first missing growth chain and shared by the later ones, so a player who has all
  // the records doesn't pay for reading the generals.
  std::optional<GrowthFacts> facts;
  for (const Row& first : FirstRows(*tables_)) {
    const int32_t kindId = KindOf(first);
    auto it = std::find_if(records.value().begin(), records.value().end(),
                           [&](const Value& r) { return IntOf(r, quest::questType) == kindId; });
    if (it == records.value().end()) {
      // A new growth record shows the first goal still open, so a player far ahead doesn't begin
      // at row one. Its progress stays 0, meaning nothing is claimed, so Claim still hands out the
      // chain's earlier rows one by one.
      int32_t step = first.id;
      if (first.family == quest::kGrowthFamily) {
        if (!facts) {
          auto loaded = LoadGrowthFacts(c, read.value());
          if (!loaded) return core::Fail(loaded.error());
          facts = std::move(loaded.value());
        }
        step = GrowthStep(*tables_, first, first.minId, *facts);
      }
      changed.push_back(Table(
          {{quest::questType, Value(kindId)}, {quest::questRewardId, Value(step)}, {quest::questProgress, Value(0)}}));
    } else if (newDay && first.family == quest::kDailyFamily && day) {
      // Setting progress to 0 also removes the -1 that marks a quest claimed yesterday. Growth
      // records aren't touched by the change of day.
      Value& r = *it;
      r.AsMap().Set(quest::questRewardId, Value(first.id));
      r.AsMap().Set(quest::questProgress, Value(0));
      changed.push_back(r);
    }
  }
  if (auto saved = SaveQuestRecords(c, changed); !saved) return saved;
  Value account = read.value().CloneDeep();
  // What the counters already reach completes its quests at the login too, not only after a command counting more.
  const bool completed = CountOnAccount(c, account);
  if (newDay) {
    account.AsMap().Set(kQuestDayMember, Value(today));
    // Counters without their day (a world made before the day was kept) are taken as today's.
    if (day) {
      // The chest bits and the activity points have to be cleared together: with the bits alone
      // cleared, yesterday's points would open the chests a second time. The marks of both shares
      // restart with them.
      Nested(account, quest::counters).Set(quest::chestBitsEntry, Value(0));
      Nested(account, quest::counters).Set(quest::activityPointsEntry, Value(0));
      for (int32_t shareId : {1, 2})
        Nested(account, acc::dailyCounters).Set(std::to_string(quest::ShareDayCounter(shareId)), Value(0));
    }
  }
  // On most commands nothing has moved and the account isn't written at all. When the only change
  // is the first day stamp, the record is saved directly, with no change to announce.
  if (!completed && !newDay) return {};
  if (!completed && !day) return c.world.SaveRecord(c.playerId, kind::Account, account);
  return SaveAccount(c, account, completed ? Changes({kChangeCoins}) : "");
}

// The account's side of the counts: the lifetime quest counters, the counter quests they complete and the bit
// quests the world completes. Whether anything moved.
bool Quests::CountOnAccount(CommandContext& c, Value& account) const {
  // Changes only the account passed in and leaves saving to the caller, who uses the result to
  // decide whether a save is needed. It dereferences the tables, so callers must have checked them
  // first, as RollOver and ApplyCounts do.
  if (!account.IsMap()) return false;
  bool moved = false;
  for (const auto& [event, amount] : c.questCounts) {
    // Zero and negative amounts are dropped, so the lifetime counters never go down.
    if (amount <= 0) continue;
    if (event == quest::kBuyStamina) {
      SetInt(account, quest::type5Value, int64_t{IntOf(account, quest::type5Value)} + amount);
      moved = true;
    }
    // The loop doesn't stop at a match: one event may feed several counters, and kBuyStamina may
    // feed a counter besides the total above.
    for (const quest::CounterFeed& feed : quest::kCounterFeeds) {
      if (feed.event != event) continue;
      const std::string key = std::to_string(feed.counter);
      const int32_t was = NestedInt(account, quest::counters, key);
      // The sum is made in 64 bits and then narrowed, so a counter at its maximum stays there
      // instead of wrapping to a negative number.
      Nested(account, quest::counters).Set(key, Value(Narrow(int64_t{was} + amount)));
      moved = true;
    }
  }
  for (const Row& r : RowsWhere(*tables_, [](const Row& row) { return row.family == quest::kCounterFamily; })) {
    const std::string key = std::to_string(r.id);
    const int32_t counter = quest::ClaimRowCounter(r.type);
    // Only a quest in progress can move to claimable. Claimable and claimed ones are passed over,
    // so a counter that keeps rising doesn't reopen a quest already paid.
    if (counter == 0 || NestedInt(account, quest::states, key) != quest::kStateInProgress) continue;
    // A target of 0 or less is taken as 1, so a quest with no count at all doesn't complete
    // itself.
    if (NestedInt(account, quest::counters, std::to_string(counter)) < std::max(1, r.target)) continue;
    Nested(account, quest::states).Set(key, Value(quest::kStateClaimable));
    moved = true;
  }
  // Entry 0 of BitQuestCounters names the word of completed bits; entry 1, used in ClaimBitQuest,
  // names the word of claimed ones.
  const std::string firsts = std::to_string(quest::BitQuestCounters(quest::kFirstsFamily)[0]);
  const int32_t done = NestedInt(account, quest::counters, firsts), topBit = 1 << quest::kTowerTopBit;
  // The bit is tested first so that a player who has finished the tower isn't reported as moved,
  // and saved again, on each command.
  if ((done & topBit) == 0 &&
      NestedInt(account, acc::values, game::rules::tower::highestEntry) >= game::rules::tower::kTopFloor) {
    Nested(account, quest::counters).Set(firsts, Value(done | topBit));
    moved = true;
  }
  return moved;
}

// Runs after the handler and turns the events it counted into quest progress. The account is read
// afresh here, so that changes the handler saved are included and not overwritten.
core::Status Quests::ApplyCounts(CommandContext& c) {
  if (!tables_) return {};
  auto records = QuestRecords(c);
  if (!records) return core::Fail(records.error());
  auto read = c.world.Record(c.playerId, kind::Account);
  if (!read) return core::Fail(read.error());
  Value account = read.value().CloneDeep();
  // The account's counters come first because the growth chains below are judged by this same
  // copy: a count made by this command can already move a chain's step.
  if (CountOnAccount(c, account))
    if (auto saved = SaveAccount(c, account, Changes({kChangeCoins})); !saved) return saved;
  std::optional<GrowthFacts> facts;
  std::vector<Value> changed;
  for (Value& r : records.value()) {
    const int32_t kindId = IntOf(r, quest::questType);
    const Row row = ReadRow(*tables_, IntOf(r, quest::questRewardId));
    bool moved = false;
    if (row.family == quest::kDailyFamily) {
      const int32_t progress = IntOf(r, quest::questProgress);
      if (progress < 0) continue;  // claimed today
      int64_t total = progress;
      for (const auto& [type, amount] : c.questCounts)
        if (type == quest::TypeOfKind(kindId)) total += std::max(0, amount);
      // Progress stops at the target: 2 of 3 plus 5 more gives 3. A target below 1 counts as 1,
      // the same floor that Claim uses, so a quest that is full here is accepted there.
      const int32_t next = Narrow(std::min<int64_t>(total, std::max(1, row.target)));
      if (next != progress) r.AsMap().Set(quest::questProgress, Value(next)), moved = true;
    } else if (row.family == quest::kGrowthFamily && account.IsMap()) {
      if (!facts) {
        auto loaded = LoadGrowthFacts(c, account);
        if (!loaded) return core::Fail(loaded.error());
        facts = std::move(loaded.value());
      }
      const Row first = ReadRow(*tables_, row.minId);
      // The search starts at the step already shown, so the step never moves back, even if the
      // player now has fewer generals than before.
      const int32_t step = GrowthStep(*tables_, first, IntOf(r, quest::questRewardId), *facts);
      if (step != IntOf(r, quest::questRewardId)) r.AsMap().Set(quest::questRewardId, Value(step)), moved = true;
    }
    if (moved) changed.push_back(r);
  }
  return SaveQuestRecords(c, changed);
}

// Pays one daily quest or the next row of a growth chain. What the request supplies is only the
// quest's kind; progress, target and rewards come from the stored record and the table.
core::Status Quests::Claim(CommandContext& c) {
  const int32_t kindId = c.Int("questReward_type");
  if (!c.Misfit().empty()) return {};
  auto records = QuestRecords(c);
  if (!records) return core::Fail(records.error());
  auto it = std::find_if(records.value().begin(), records.value().end(),
                         [&](const Value& r) { return IntOf(r, quest::questType) == kindId; });
  // The comma sends the answer and then returns an empty status: a refusal is a normal reply to
  // the player, not a failed command. The other refusals here follow the same pattern.
  if (!tables_ || it == records.value().end()) return Answer(c, kQuestClaimReply, kQuestUnknown), core::Status{};
  Value& record = *it;
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  // Progress means different things by family. For a daily quest it is the count so far, or -1
  // once claimed; for a growth chain it is the id of the last row claimed, or 0 for none.
  const int32_t step = IntOf(record, quest::questRewardId), progress = IntOf(record, quest::questProgress);
  const Row row = ReadRow(*tables_, step);
  Row granted;
  if (row.family == quest::kDailyFamily) {
    if (progress < 0) return Answer(c, kQuestClaimReply, kQuestClaimed), core::Status{};
    if (progress < std::max(1, row.target)) return Answer(c, kQuestClaimReply, kQuestNotDone), core::Status{};
    granted = row;
    record.AsMap().Set(quest::questProgress, Value(-1));
  } else if (row.family == quest::kGrowthFamily) {
    // The next unclaimed row of the chain, claimed once its target is reached.
    const int32_t next = progress > 0 ? progress + 1 : row.minId;
    if (progress >= row.maxId || next > row.maxId) return Answer(c, kQuestClaimReply, kQuestClaimed), core::Status{};
    // Pays the next unclaimed row, not `row`: the record's step may already be further on, because
    // it follows what is reached and not what is claimed.
    granted = ReadRow(*tables_, next);
    auto facts = LoadGrowthFacts(c, account.value());
    if (!facts) return core::Fail(facts.error());
    if (!GrowthReached(granted, facts.value())) return Answer(c, kQuestClaimReply, kQuestNotDone), core::Status{};
    record.AsMap().Set(quest::questProgress, Value(next));
    const Row first = ReadRow(*tables_, row.minId);
    // The shown step is searched from the row after the claimed one, capped at the last: after
    // claiming 13 of 11 to 15 the search starts at 14, after claiming 15 it stays at 15.
    record.AsMap().Set(quest::questRewardId,
                       Value(GrowthStep(*tables_, first, std::min(next + 1, row.maxId), facts.value())));
  } else {
    return Answer(c, kQuestClaimReply, kQuestUnknown), core::Status{};
  }
  if (granted.activity > 0) {
    // The points go on the account in memory, which GrantRewards receives below. No separate save
    // follows here, so they have to be added before that call.
    const int32_t points = NestedInt(account.value(), quest::counters, quest::activityPointsEntry);
    Nested(account.value(), quest::counters)
        .Set(quest::activityPointsEntry, Value(Narrow(int64_t{points} + granted.activity)));
  }
  std::vector<Value> changed{record};
  if (auto saved = SaveQuestRecords(c, changed); !saved) return saved;
  if (auto given = GrantRewards(c, account.value(), granted.awards, granted.values); !given) return given;
  Answer(c, kQuestClaimReply, 0, granted.awards, granted.values);
  return {};
}

// Opens all the chests that are reached and still closed in one request. The tab is only checked
// to be 1 or 2; both lead to the same chests.
core::Status Quests::ClaimChests(CommandContext& c) {
  const int32_t tab = c.Int("questReward_type");
  if (!c.Misfit().empty()) return {};
  if (tab != 1 && tab != 2) return Answer(c, kChestClaimReply, kQuestUnknown), core::Status{};
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  const int32_t points = NestedInt(account.value(), quest::counters, quest::activityPointsEntry);
  int32_t bits = NestedInt(account.value(), quest::counters, quest::chestBitsEntry);
  std::vector<int32_t> ids, counts;
  for (int32_t chest = 1; chest <= static_cast<int32_t>(quest::kChestPoints.size()); ++chest) {
    // If the points reach chests 1 to 3 and chest 1 is already marked, this pays chests 2 and 3.
    // The lists then hold two separate coin entries, and kChestItem with counts 2 and 3, as the
    // item's count is the chest's number.
    if (points < quest::kChestPoints[static_cast<size_t>(chest - 1)] || (bits & quest::ChestBit(chest)) != 0) continue;
    bits |= quest::ChestBit(chest);
    ids.insert(ids.end(), {rules::kRewardCoins, quest::kChestItem});
    counts.insert(counts.end(), {quest::ChestCoins(chest), chest});
  }
  if (ids.empty()) return Answer(c, kChestClaimReply, kQuestNoChest), core::Status{};
  Nested(account.value(), quest::counters).Set(quest::chestBitsEntry, Value(bits));
  if (auto granted = GrantRewards(c, account.value(), ids, counts); !granted) return granted;
  Answer(c, kChestClaimReply, 0, ids, counts);
  return {};
}

// Pays a share once a day for each share id. Both ids pay the same reward, that of the first daily
// row of type kOneOffType.
core::Status Quests::Share(CommandContext& c) {
  const int32_t shareId = c.Int("shareId");
  if (!c.Misfit().empty()) return {};
  const int32_t dayCounter = quest::ShareDayCounter(shareId);
  const auto rows =
      tables_ ? RowsWhere(*tables_,
                          [](const Row& r) { return r.family == quest::kDailyFamily && r.type == quest::kOneOffType; })
              : std::vector<Row>{};
  if (dayCounter == 0 || rows.empty()) return c.Error(kRetShareUnknown), core::Status{};
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  const std::string dayKey = std::to_string(dayCounter);
  // This mark is cleared by RollOver when the game day changes, so the handler needs no day check
  // of its own.
  if (NestedInt(account.value(), acc::dailyCounters, dayKey) > 0) return c.Error(kRetShareDone), core::Status{};
  const Row& row = rows.front();
  Nested(account.value(), acc::dailyCounters).Set(dayKey, Value(1));
  // Only share 1 sets this entry as well; it is separate from the day's mark and isn't among the
  // entries RollOver resets.
  if (shareId == 1) Nested(account.value(), quest::counters).Set(quest::kShareDoneEntry, Value(1));
  if (auto granted = GrantRewards(c, account.value(), row.awards, row.values); !granted) return granted;
  c.Reply(Table({{"func", Value(rules::ReplyFunc::kCB_GeneralSystem)},
                 {"subFunc", Value(rules::SubFunc::kCB_ShareReward)},
                 {"result", Value(0)},
                 {"reward_items", IntList(row.awards)},
                 {"reward_nums", IntList(row.values)}}));
  return {};
}

// The last step of a counter quest's states: CountOnAccount moves it from in progress to
// claimable, and this moves it on to claimed. The counter itself isn't compared again here.
core::Status Quests::ClaimCounterQuest(CommandContext& c) {
  const int32_t id = c.Int("questReward_type");
  if (!c.Misfit().empty()) return {};
  const Row row = tables_ ? ReadRow(*tables_, id) : Row{};
  if (row.family != quest::kCounterFamily) return c.Error(kRetBadCommand), core::Status{};
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  const std::string key = std::to_string(id);
  const int32_t state = NestedInt(account.value(), quest::states, key);
  if (state == quest::kStateInProgress) return c.Error(kRetCounterQuestNotDone), core::Status{};
  // Any other state, not just kStateClaimed, is refused as claimed, so an unexpected value pays
  // nothing.
  if (state != quest::kStateClaimable) return c.Error(kRetCounterQuestClaimed), core::Status{};
  // The alliance experience the row names (ids 5 and 6) is not the stack's to give: the notice lists what is given.
  std::vector<int32_t> ids, counts;
  // Award and amount are copied together, so the filtered lists stay aligned: from coins, 5 and an
  // item, the first and third pairs remain with their own amounts.
  for (size_t i = 0; i < row.awards.size(); ++i)
    if (row.awards[i] == rules::kRewardCoins || row.awards[i] >= rules::kFirstItemRewardId)
      ids.push_back(row.awards[i]), counts.push_back(row.values[i]);
  Nested(account.value(), quest::states).Set(key, Value(quest::kStateClaimed));
  if (auto granted = GrantRewards(c, account.value(), ids, counts); !granted) return granted;
  RewardNotice(c, ids, counts);
  return {};
}

core::Status Quests::ClaimBitQuest(CommandContext& c) {
  const int32_t id = c.Int("id");
  const int32_t family = c.Int("questType");
  if (!c.Misfit().empty()) return {};
  const auto words = quest::BitQuestCounters(family);
  const Row row = tables_ ? ReadRow(*tables_, id) : Row{};
  // Refusals of bit quests go out as an on-screen message whose key ends in the result code, not
  // as a reply of the quest family.
  auto refuse = [&](int32_t result) {
    c.Reply(Table({{"func", Value(rules::ReplyFunc::kCB_ShowMsg)},
                   {"msg", Value("MSG_QUEST_REWARD_TYPE_FAILD_" + std::to_string(result))},
                   {"msgType", Value(0)},
                   {"hideWaitting", Value(1)}}));
    return core::Status{};
  };
  // The row must be of the family the request names; its bit is "Quest_Type02".
  if (words[0] == 0 || row.family != family || row.type < 0 || row.type > 30) return refuse(kQuestUnknown);
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  // The check above keeps the type within 0 to 30, so the shift stays a positive int32: bit 30 is
  // 1073741824, and bit 31 would be the sign. For type 3 the bit is 8; with done 12 and claimed 4
  // the quest is payable, and claimed becomes 12.
  const int32_t bit = 1 << row.type;
  const int32_t done = NestedInt(account.value(), quest::counters, std::to_string(words[0]));
  const int32_t claimed = NestedInt(account.value(), quest::counters, std::to_string(words[1]));
  if ((claimed & bit) != 0) return refuse(kQuestClaimed);
  if ((done & bit) == 0) return refuse(kQuestNotDone);
  Nested(account.value(), quest::counters).Set(std::to_string(words[1]), Value(claimed | bit));
  if (auto granted = GrantRewards(c, account.value(), row.awards, row.values); !granted) return granted;
  RewardNotice(c, row.awards, row.values);
  return {};
}

// ---- the underground tower ----

namespace {

namespace tower = game::rules::tower;
constexpr int32_t kTowerFamily = rules::ReplyFunc::kCB_DiXiaQuanGuan;
constexpr int32_t kResetReply = 3302, kSweepReply = 3304, kScoreReply = 3306, kRecommendReply = 3308;
constexpr std::string_view kScoreTable = "ST_DiXiaQuanGuanReward";

// Sends the tower's reply with the extra members merged in. A nonzero result also sends a message
// whose key ends in that code, so callers refuse with this one call.
void TowerReply(CommandContext& c, int32_t subFunc, int32_t result, Value members = Value()) {
  Value reply = Table({{"func", Value(kTowerFamily)}, {"subFunc", Value(subFunc)}, {"result", Value(result)}});
  if (members.IsMap())
    for (const auto& [key, value] : members.AsMap()) reply.AsMap().Set(key, value);
  c.Reply(reply);
  if (result == 0) return;
  c.Reply(Table({{"func", Value(rules::ReplyFunc::kCB_ShowMsg)},
                 {"msg", Value("MSG_UNDERGROUND_FAILD_" + std::to_string(result))},
                 {"msgType", Value(0)},
                 {"hideWaitting", Value(1)}}));
}

// The floor the player stands on, held between 1 and the top. Winning the top floor stores one
// more than kTopFloor, which this brings back to the top; a missing or zero entry reads as 1.
int32_t Floor(Value& account) {
  const int32_t floor = NestedInt(account, acc::values, tower::floorEntry);
  return std::clamp(floor < 1 ? 1 : floor, 1, tower::kTopFloor);
}

}  // namespace

// Only ScoreReward reads the tables; the reset, the sweep and the recommendation work when they
// are null.
Tower::Tower(std::shared_ptr<const CsvFolderTables> tables) : tables_(std::move(tables)) {}

// Sends the player back to floor 1 for diamonds. The highest floor reached is kept, and that is
// what makes a sweep possible afterwards.
core::Status Tower::Reset(CommandContext& c) {
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  Value& a = account.value();
  const int32_t used = std::max(0, NestedInt(a, acc::buyToday, tower::resetsEntry));
  if (NestedInt(a, acc::values, tower::sweepStartEntry) > 0)
    return TowerReply(c, kResetReply, kTowerSweepRunning), core::Status{};
  if (used >= tower::ResetLimit(IntOf(a, acc::vip)))
    return TowerReply(c, kResetReply, kTowerResetLimit), core::Status{};
  // Payment is the last check, so a refusal for another reason costs nothing. The price depends on
  // the resets used before this one, so the count goes up only after the price is taken.
  if (!TakeDiamonds(a, tower::ResetPrice(used))) return TowerReply(c, kResetReply, kTowerNoGold), core::Status{};
  Nested(a, acc::buyToday).Set(tower::resetsEntry, Value(used + 1));
  a.AsMap().Set(kBuyDayMember, Value(Today()));
  Nested(a, acc::values).Set(tower::floorEntry, Value(1));
  Nested(a, acc::values).Set(tower::sweepStartEntry, Value(0));
  if (auto saved = SaveAccount(c, a, Changes({kChangeDiamonds})); !saved) return saved;
  TowerReply(c, kResetReply, 0, Table({{"saodang", Value(0)}}));
  return {};
}

// A sweep takes two requests: finished 0 stores the start time, and finished 1 pays once enough
// time has passed by the server's clock. A start time above 0 is the sign that a sweep is running,
// and it also blocks Reset.
core::Status Tower::Sweep(CommandContext& c) {
  const int32_t finished = c.Int("finished");
  if (!c.Misfit().empty()) return {};
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  Value& a = account.value();
  const int64_t now = core::WallClock::Default().NowUnixSeconds();
  const int32_t start = NestedInt(a, acc::values, tower::sweepStartEntry);
  const int32_t highest = std::clamp(NestedInt(a, acc::values, tower::highestEntry), 0, tower::kTopFloor);
  const int32_t floor = Floor(a);
  if (finished == 0) {
    if (start > 0) return TowerReply(c, kSweepReply, kTowerSweepRunning), core::Status{};
    // Starting needs at least one reset today, a highest floor of kSweepFromFloor or more, and a
    // current floor still below that highest one.
    if (NestedInt(a, acc::buyToday, tower::resetsEntry) < 1 || highest < tower::kSweepFromFloor || floor >= highest)
      return TowerReply(c, kSweepReply, kTowerNoSweep), core::Status{};
    Nested(a, acc::values).Set(tower::sweepStartEntry, Value(Narrow(now)));
    if (auto saved = SaveAccount(c, a, ""); !saved) return saved;
    TowerReply(c, kSweepReply, 0, Table({{"finished", Value(0)}, {"saodang", Value(Narrow(now))}}));
    return {};
  }
  if (finished != 1) return TowerReply(c, kSweepReply, kTowerUnknown), core::Status{};
  // The wait is counted from the highest floor, not from the floors left to sweep: with highest 20
  // it is 20 times kSweepSecondsPerFloor, whichever floor the sweep starts on.
  if (start < 1 || now < int64_t{start} + tower::kSweepSecondsPerFloor * highest)
    return TowerReply(c, kSweepReply, kTowerSweepNotDone), core::Status{};
  // Each swept floor once: its score and coins, and one of the tower's token a floor.
  int64_t score = 0, money = 0;
  // Both ends are included. From floor 3 to a highest of 5 the score is 10 x (3 + 4 + 5) = 120,
  // the coins are 200 x 12 = 2400, and three tokens are given.
  for (int32_t f = floor; f <= highest; ++f) score += 10 * f, money += 200 * f;
  const std::vector<int32_t> ids = {rules::kRewardCoins, 2201};
  const std::vector<int32_t> counts = {Narrow(money), highest - floor + 1};
  a.AsMap().Set(tower::points, Value(Narrow(int64_t{IntOf(a, tower::points)} + score)));
  Nested(a, acc::values).Set(tower::floorEntry, Value(highest));
  Nested(a, acc::values).Set(tower::sweepStartEntry, Value(0));
  if (auto granted = GrantRewards(c, a, ids, counts); !granted) return granted;
  TowerReply(c, kSweepReply, 0,
             Table({{"finished", Value(1)},
                    {"saodang", Value(0)},
                    {"money", Value(Narrow(money))},
                    {"score", Value(Narrow(score))},
                    {"itemIds", IntList(ids)},
                    {"itemCounts", IntList(counts)}}));
  return {};
}

// Pays the reward of one score threshold, once. The request's score only selects the row; whether
// it is reached is decided by the account's own points.
core::Status Tower::ScoreReward(CommandContext& c) {
  const int32_t score = c.Int("score");
  if (!c.Misfit().empty()) return {};
  const net::CsvTable* table = tables_ ? tables_->Table(kScoreTable) : nullptr;
  const std::string key = std::to_string(score);
  if (!table || !table->HasRow(key)) return TowerReply(c, kScoreReply, kTowerUnknown), core::Status{};
  const auto& keys = table->RowKeys();
  // The claimed bit follows the row's position in the table, not its score. Inserting or
  // reordering rows would therefore attach players' existing marks to other rewards; new rows
  // belong at the end.
  const int32_t row = static_cast<int32_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
  // Rows from kScoreRewardRows on are refused as unknown, before a mask word and bit are worked
  // out for them.
  if (row >= tower::kScoreRewardRows) return TowerReply(c, kScoreReply, kTowerUnknown), core::Status{};
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  Value& a = account.value();
  const auto [word, bit] = tower::ScoreRewardBit(row);
  const std::string mask = std::string(acc::Mask) + std::to_string(word);
  // The mask is read as 64 bits and a missing one as 0, so a player's first claim needs no entry
  // prepared.
  const int64_t bits = a.AsMap().Get(mask) ? a.AsMap().Get(mask)->ToInt64().value_or(0) : 0;
  if ((bits >> bit) & 1) return TowerReply(c, kScoreReply, kTowerRewardClaimed), core::Status{};
  if (IntOf(a, tower::points) < score) return TowerReply(c, kScoreReply, kTowerScoreNotReached), core::Status{};
  std::vector<int32_t> ids, counts;
  for (int64_t v : tables_->GetIntList(kScoreTable, key, "itemIds")) ids.push_back(Narrow(v));
  for (int64_t v : tables_->GetIntList(kScoreTable, key, "itemCounts")) counts.push_back(Narrow(v));
  ids.resize(std::min(ids.size(), counts.size()));
  counts.resize(ids.size());
  const int32_t money = std::max(0, Narrow(tables_->GetInt(kScoreTable, key, "money")));
  const int32_t gmoney = std::max(0, Narrow(tables_->GetInt(kScoreTable, key, "gmoney")));
  // Coins are added after the two lists have been cut to equal length, so the pairs stay matched.
  // The table's gmoney isn't listed as an item: it goes straight onto the account's gmoneyFree.
  if (money > 0) ids.push_back(rules::kRewardCoins), counts.push_back(money);
  a.AsMap().Set(acc::gmoneyFree, Value(Narrow(int64_t{IntOf(a, acc::gmoneyFree)} + gmoney)));
  // Mark and diamonds are set before GrantRewards, which is handed this same account; the one is a
  // 64-bit value so that bits above 31 can be set too.
  a.AsMap().Set(mask, Value(bits | (int64_t{1} << bit)));
  if (auto granted = GrantRewards(c, a, ids, counts, Changes({kChangeCoins, kChangeDiamonds})); !granted)
    return granted;
  TowerReply(c, kScoreReply, 0, Table({{"itemIds", IntList(ids)}, {"itemCounts", IntList(counts)}}));
  return {};
}

// The line-up of the player who climbed highest, at least to the floor asked; none when nobody did.
core::Status Tower::Recommend(CommandContext& c) {
  const int32_t floor = c.Int("iFloor");
  if (!c.Misfit().empty()) return {};
  // Having nobody to recommend isn't a refusal: the reply still has result 0 and just lacks the
  // "recommend" member.
  Value members = Value::MakeMap();
  if (auto best = TowerRecommendation(c.world, c.playerId, std::clamp(floor, 1, tower::kTopFloor)))
    if (auto card = PlayerCardRecord(c.world, *best)) members.AsMap().Set("recommend", *card);
  TowerReply(c, kRecommendReply, 0, members);
  return {};
}

// ---- the treasure seize ----

core::Status StoneBattleBuy(CommandContext& c) {
  namespace stone = game::rules::stone;
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  Value& a = account.value();
  // The resets count today's: a day of its own starts them again.
  const int64_t today = Today();
  const Value* day = a.AsMap().Get(kStoneDayMember);
  // A count from another day is treated as 0 for both limit and price: after 3 resets yesterday,
  // today's first costs ResetPrice(0) and stores 1. With no day stored, the count is kept as it
  // stands.
  int32_t used = std::max(0, NestedInt(a, acc::values, stone::resetsEntry));
  if (day && day->ToInt64().value_or(-1) != today) used = 0;
  // The account is captured by reference, so the gmoney sent is the balance at the time of
  // answering: unchanged after a refusal, reduced after a paid reset.
  auto answer = [&](int32_t result) {
    c.Reply(Table({{"func", Value(rules::ReplyFunc::kCB_StoneSystem)},
                   {"subFunc", Value(rules::SubFunc::kCB_StoneBattleBuy)},
                   {"result", Value(result)},
                   {"gmoney", Value(IntOf(a, acc::gmoney))}}));
    if (result != 0)
      c.Reply(Table({{"func", Value(rules::ReplyFunc::kCB_ShowMsg)},
                     {"msg", Value("MSG_STONE_RESET_FAILD_" + std::to_string(result))},
                     {"msgType", Value(0)},
                     {"hideWaitting", Value(1)}}));
    return core::Status{};
  };
  if (used >= stone::ResetsForVip(IntOf(a, acc::vip))) return answer(kStoneNoResetLeft);
  if (!TakeDiamonds(a, stone::ResetPrice(used))) return answer(kStoneNoGold);
  Nested(a, acc::values).Set(stone::resetsEntry, Value(used + 1));
  // Count and day are written together; a new count under an old day would be taken as stale and
  // start again at 0 on the next request.
  a.AsMap().Set(kStoneDayMember, Value(today));
  if (auto saved = SaveAccount(c, a, Changes({kChangeDiamonds})); !saved) return saved;
  return answer(0);
}

// Without a tower, its four commands are simply not registered. The quests have no such test and
// must not be null, as the hooks below call them. The handlers hold shared pointers, which keep
// both objects alive as long as the table.
void RegisterCampaignModes(CommandTable& table, std::shared_ptr<Quests> quests, std::shared_ptr<Tower> tower) {
  table.Register(rules::Func::kSendStoneBattleBuy, StoneBattleBuy);
  if (tower) {
    table.Register(rules::Func::kRequestUndergroundArenaReset, [tower](CommandContext& c) { return tower->Reset(c); });
    table.Register(rules::Func::kSendUndergroundArenaFinish, [tower](CommandContext& c) { return tower->Sweep(c); });
    table.Register(rules::Func::kSendUndergroundArenaScoreReward,
                   [tower](CommandContext& c) { return tower->ScoreReward(c); });
    table.Register(rules::Func::kSendUndergroundArenaRecommend,
                   [tower](CommandContext& c) { return tower->Recommend(c); });
  }
  // The order matters: RollOver goes first so that a claim on a new day meets restarted quests,
  // and ApplyCounts goes last so that it sees the events the handler has counted.
  table.AddBefore([quests](CommandContext& c) { return quests->RollOver(c); });
  table.AddAfter([quests](CommandContext& c) { return quests->ApplyCounts(c); });
  table.Register(rules::Func::kRequestQuestReward, [quests](CommandContext& c) { return quests->Claim(c); });
  table.Register(rules::Func::kRequestActivityChest, [quests](CommandContext& c) { return quests->ClaimChests(c); });
  table.Register(rules::Func::kSendQuestClaim, [quests](CommandContext& c) { return quests->ClaimBitQuest(c); });
  table.Register(rules::Func::kSendShareReward, [quests](CommandContext& c) { return quests->Share(c); });
}

}  // namespace devstack
