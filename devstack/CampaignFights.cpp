// The challenge levels' and the underground tower's server-run fights: who may fight what, and what a win writes.
#include "devstack/CampaignFights.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/StageFights.h"
#include "game/battle/BattleKeys.h"
#include "game/rules/ItemRules.h"
#include "game/rules/QuestRules.h"
#include "game/rules/TowerRules.h"

namespace devstack {

using core::Value;
namespace acc = game::rules::account;
namespace tower = game::rules::tower;

namespace {

constexpr std::string_view kFloorTable = "ST_DiXiaQuanGuan";
constexpr size_t kLineupSlots = 6;

// The enemy side of a stage battle: its first wave, the later ones, and the heads of the first for the result.
core::Status FillStageSide(const CsvFolderTables& tables, int64_t battleId, FightPlan& plan, int32_t* refusal) {
  auto filled = FillStageOpponent(tables, battleId, plan);
  if (!filled) *refusal = kRetFightNoTarget;
  return filled;
}

// An entry of one of the account's nested counter maps (0 when absent).
int32_t EntryOf(const Value& account, std::string_view map, std::string_view entry) {
  const Value* nested = account.IsMap() ? account.AsMap().Get(map) : nullptr;
  return nested && nested->IsMap() ? IntOf(*nested, entry) : 0;
}
int32_t EntryOf(const Value& account, std::string_view map, int32_t entry) {
  return EntryOf(account, map, std::to_string(entry));
}

// The challenge level's "value": the level id, the six line-up slots, then 1 for a sweep (0 for a fight).
FightMode ChallengeMode(ServerFights& fights, std::function<int64_t()> now) {
  FightMode mode;
  mode.lineupFirst = false;
  // The mode lives in `fights`, which owns the tables: plain pointers stay valid as long as the mode.
  ServerFights* owner = &fights;
  const CsvFolderTables* tables = &fights.tables();
  mode.plan = [owner, tables, now](CommandContext& c, const std::vector<int32_t>&, const std::vector<int32_t>& rest,
                                   int32_t* refusal) -> core::Result<FightPlan> {
    if (rest.size() != 2 + kLineupSlots || (rest.back() != 0 && rest.back() != 1)) {
      *refusal = kRetFightBadValue;
      return core::Fail("a challenge value is the level, six slots and the sweep flag");
    }
    const int32_t levelId = rest[0];
    const int32_t tier = challenge::TierOf(levelId);
    const std::string row = std::to_string(levelId);
    const net::CsvTable* table = tables->Table(challenge::kTable);
    if (tier == 0 || !table || !table->HasRow(row)) {
      *refusal = kRetFightNoTarget;
      return core::Fail("no challenge level " + row);
    }
    auto account = c.world.Record(c.playerId, kind::Account);
    if (!account) return core::Fail(account.error());
    const Value& a = account.value();
    const int32_t difficulty = levelId % 10;
    const int32_t digit = challenge::ProgressDigit(EntryOf(a, acc::values, challenge::kProgressEntry), tier);
    const bool sweep = rest.back() == 1;
    if (IntOf(a, acc::LV) < tables->GetInt(challenge::kTable, row, "lv") || difficulty > digit ||
        (sweep && difficulty == digit)) {
      *refusal = kRetChallengeLocked;
      return core::Fail("challenge level " + row + (sweep ? " not cleared" : " not reached"));
    }
    if (EntryOf(a, acc::buyToday, tier + 12) >= challenge::kTriesADay) {
      *refusal = kRetChallengeNoTries;
      return core::Fail("no tries left in tier " + std::to_string(tier));
    }
    if (EntryOf(a, acc::times, tier + 6) - now() >= 1) {
      *refusal = kRetChallengeCooling;
      return core::Fail("tier " + std::to_string(tier) + " cools down");
    }
    FightPlan plan;
    plan.sweep = sweep;
    plan.context = Table({{"levelId", Value(levelId)}});
    if (!sweep) {
      auto side = owner->OwnSide(c, std::vector<int32_t>(rest.begin() + 1, rest.end() - 1), 1, refusal);
      if (!side) return core::Fail(side.error());
      plan.own = std::move(side.value());
    }
    // A sweep fights nothing, but its result is scored against the same enemy as the fight.
    if (auto filled = FillStageSide(*tables, tables->GetInt(challenge::kTable, row, "battleId"), plan, refusal);
        !filled)
      return core::Fail(filled.error());
    return plan;
  };
  mode.settle = [tables, now](CommandContext& c, const FightPlan& plan, const FightEnd& end,
                              Value& info) -> core::Status {
    const int32_t levelId = IntOf(plan.context, "levelId");
    info.AsMap().Set("levelId", Value(levelId));
    c.CountQuest(game::rules::quest::kChallenge, 1);
    // The result's score: the health the enemy lost, of all its waves' health.
    int64_t full = 0;
    auto addWave = [&full](const Value& actors) {
      if (!actors.IsList()) return;
      for (const Value& actor : actors.AsList())
        if (const Value* hp = actor.IsMap() ? actor.AsMap().Get(game::battle::keys::kMaxHp) : nullptr)
          full += std::max<int64_t>(0, hp->ToInt64().value_or(0));
    };
    addWave(plan.opponent.actors);
    for (const Value& wave : plan.laterWaves) addWave(wave);
    // A sweep repeats a clear already won: the whole enemy's health.
    info.AsMap().Set("score", Value(plan.sweep ? full : std::clamp<int64_t>(end.damage, 0, full)));
    info.AsMap().Set("fullScore", Value(full));
    if (!end.won) return {};
    const int32_t tier = challenge::TierOf(levelId), difficulty = levelId % 10;
    const std::string row = std::to_string(levelId);
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    Value& a = account.value();
    // A win or a sweep takes a try and starts the tier's cool-down; the next difficulty's win moves the digit on.
    Nested(a, acc::buyToday).Set(std::to_string(tier + 12), Value(EntryOf(a, acc::buyToday, tier + 12) + 1));
    Nested(a, acc::times)
        .Set(std::to_string(tier + 6), Value(static_cast<int32_t>(now() + challenge::kCooldownSeconds)));
    const int32_t packed = EntryOf(a, acc::values, challenge::kProgressEntry);
    if (difficulty == challenge::ProgressDigit(packed, tier))
      Nested(a, acc::values)
          .Set(challenge::kProgressEntry, Value(challenge::WithProgressDigit(packed, tier, difficulty + 1)));
    // The drops: what the tier's preview row (tier x 10 + 5) lists, coins as the level's "dropValue", every other
    // item one a difficulty.
    std::vector<int32_t> ids, counts;
    for (int64_t id : tables->GetIntList(challenge::kTable, std::to_string(tier * 10 + 5), "dropItemIds")) {
      if (id <= 0) continue;
      ids.push_back(static_cast<int32_t>(id));
      counts.push_back(id == game::rules::kRewardCoins
                           ? static_cast<int32_t>(tables->GetInt(challenge::kTable, row, "dropValue"))
                           : difficulty + 1);
    }
    if (auto granted = GrantRewards(c, a, ids, counts); !granted) return granted;
    info.AsMap().Set("itemIds", IntList(ids));
    info.AsMap().Set("itemCounts", IntList(counts));
    return {};
  };
  return mode;
}

// The tower floor's "value": the six line-up slots, then the floor, which must be the current one.
FightMode TowerMode(ServerFights& fights) {
  FightMode mode;
  ServerFights* owner = &fights;
  const CsvFolderTables* tables = &fights.tables();
  mode.plan = [owner, tables](CommandContext& c, const std::vector<int32_t>& lineup, const std::vector<int32_t>& rest,
                              int32_t* refusal) -> core::Result<FightPlan> {
    auto account = c.world.Record(c.playerId, kind::Account);
    if (!account) return core::Fail(account.error());
    const int32_t floor = std::max(1, EntryOf(account.value(), acc::values, tower::floorEntry));
    if (rest.size() != 1 || rest[0] != floor || floor > tower::kTopFloor) {
      *refusal = kRetTowerNotThisFloor;
      return core::Fail("the tower's current floor is " + std::to_string(floor));
    }
    const std::string row = std::to_string(floor);
    const net::CsvTable* table = tables->Table(kFloorTable);
    if (!table || !table->HasRow(row)) {
      *refusal = kRetFightNoTarget;
      return core::Fail("no tower floor " + row);
    }
    auto side = owner->OwnSide(c, lineup, 1, refusal);
    if (!side) return core::Fail(side.error());
    FightPlan plan;
    plan.own = std::move(side.value());
    plan.context = Table({{"floor", Value(floor)}});
    if (auto filled = FillStageSide(*tables, tables->GetInt(kFloorTable, row, "battleId"), plan, refusal); !filled)
      return core::Fail(filled.error());
    return plan;
  };
  mode.settle = [tables](CommandContext& c, const FightPlan& plan, const FightEnd& end, Value& info) -> core::Status {
    const int32_t floor = IntOf(plan.context, "floor");
    info.AsMap().Set("floor", Value(floor));
    if (!end.won) return {};
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    Value& a = account.value();
    // The next floor, the highest floor reached and the floor's score.
    Nested(a, acc::values).Set(tower::floorEntry, Value(floor + 1));
    const int32_t highest = EntryOf(a, acc::values, tower::highestEntry);
    Nested(a, acc::values).Set(tower::highestEntry, Value(std::max(highest, floor)));
    const int32_t score = static_cast<int32_t>(tables->GetInt(kFloorTable, std::to_string(floor), "score"));
    SetInt(a, tower::points, int64_t{IntOf(a, tower::points)} + std::max(0, score));
    info.AsMap().Set("score", Value(score));
    return SaveAccount(c, a, {});
  };
  return mode;
}

}  // namespace

void RegisterCampaignFightModes(ServerFights& fights, std::function<int64_t()> now) {
  fights.RegisterMode(kChallengeBattleType, ChallengeMode(fights, now));
  fights.RegisterMode(kTowerBattleType, TowerMode(fights));
}

}  // namespace devstack
