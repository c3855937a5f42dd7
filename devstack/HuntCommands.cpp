// The all-server hunt on the stack. Each player's hunt map (the activity record) holds the current beast, the
// claimed tier word, the attacks used, bought and granted, and beside them the beast's health and the player's
// evidence; hunt_scores keeps every hunter's evidence with the alliance it counted for, from which the ranks and
// the alliances' evidence are summed. Every check reads the stack's records, never the request.
#include "devstack/HuntCommands.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/GameWorld.h"
#include "devstack/Holdings.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/ServerFight.h"
#include "devstack/SqlStatement.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/ActivityRules.h"
#include "game/rules/AllianceRules.h"
#include "game/rules/HuntRules.h"

namespace devstack {

using core::Value;
namespace hr = game::rules::hunt;
namespace acc = game::rules::account;

// Runs the hunt: ranking page, tier claims and extra attacks are commands, while the fight itself
// plugs into ServerFights as a mode with a plan before it and a settlement after it. Each path
// loads a copy of the player's activity record, primes it on first use and saves it if it changed
// something. Only the settlement uses up an attack, wears down the beast and adds evidence. It
// writes the player's row in hunt_scores before the standings are summed from that table, so the
// pushed ranks include the fight just ended.
int32_t HuntBeastHealth(int32_t beast) {
  // The first tier has 30000 health and each later one 15000 more, so the third has 60000. Numbers
  // outside the chain are held to its first or last tier.
  return 30000 + 15000 * std::clamp(beast - hr::kFirstTier, 0, hr::kTiers - 1);
}
int32_t HuntEvidenceFor(int64_t damage) {
  // A fight without damage still earns 10, and 2500 damage earns 10 + 25 = 35. The cap on the
  // damage keeps the result at 1000010 or less, well within 32 bits.
  return static_cast<int32_t>(10 + std::clamp<int64_t>(damage, 0, 100000000) / 100);
}

namespace {

// Safe to run again before each use of the table. The primary key gives every player a single row,
// which carries the alliance it counts for.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS hunt_scores(player_id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
    "ally_id INTEGER NOT NULL, ally_name TEXT NOT NULL, ally_flag INTEGER NOT NULL, evidence INTEGER NOT NULL);";
constexpr int32_t kFamily = game::rules::activity::command::kFamily;
constexpr int32_t kClaimReply = 3413, kPageReply = 3415, kResultPush = 3416, kActionReply = 3418;
constexpr int32_t kRankRows = hr::kPageSize;
// The fight result's value its pop-up shows: the damage the fight dealt.
constexpr std::string_view kResultValue = "resultValue";

// Ranks start at 1, and 0 means not ranked. The top list holds the leading alliances whatever page
// is asked for, while the other two lists follow the page.
struct Standing {
  int32_t myRank = 0, allyRank = 0, ranked = 0, rankedAllies = 0, evidence = 0, allyEvidence = 0;
  Value players = Value::MakeList(), allies = Value::MakeList(), top = Value::MakeList();
};

class Hunt {
 public:
  explicit Hunt(std::shared_ptr<const CsvFolderTables> tables) : tables_(std::move(tables)) {}

  // 3414 {"startPage"}: the page of five ranks from startPage x 5, the standings and the beast's health.
  core::Status RankPage(CommandContext& c) {
    // The clamp keeps the offset from being negative and the multiplication by the page size from
    // overflowing. A page past the end simply has empty lists.
    const int32_t page = std::clamp(c.Int(hr::member::startPage), 0, 100000);
    // Checked after the members are read, because reading one of the wrong type is what marks the
    // command as not fitting. The comma form sends the refusal and returns success.
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    auto activity = LoadActivity(c);
    if (!activity) return core::Fail(activity.error());
    Value& a = activity.value();
    Prime(a);
    // Saved even on a mere look, so that a first visit keeps the beast Prime has just set up.
    if (auto s = Save(c, a); !s) return s;
    auto standing = Stand(c, page * kRankRows);
    if (!standing) return core::Fail(standing.error());
    const Standing& s = standing.value();
    ReplyWith(c, kFamily, kPageReply,
              {{"startPos", Value(page * kRankRows)},
               {"sumRank", Value(s.ranked)},
               {"myRank", Value(s.myRank)},
               {"myZhengJuCount", Value(s.evidence)},
               {"HP", Value(Entry(a, hr::entry::health))},
               {"MaxHP", Value(Entry(a, hr::entry::maxHealth))},
               {"sumAllyRank", Value(s.rankedAllies)},
               {"myAllyRank", Value(s.allyRank)},
               {"allyZhengJuCount", Value(s.allyEvidence)},
               {"MyNetGroup", s.players},
               {"AllyNetGroup", s.allies},
               {"AllyTop3Rank", s.top}});
    return {};
  }

  // 3412 {"battleId"}: a tier reached by the alliance's evidence, once.
  core::Status Claim(CommandContext& c) {
    const int32_t tier = c.Int(hr::member::battleId);
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    const std::string row = std::to_string(tier);
    // A tier counts only if it lies in range and its table row has an evidence threshold. Missing
    // tables lead to the same refusal.
    if (tier < hr::kFirstTier || tier > hr::kLastTier || !tables_ || !tables_->Table(hr::ST_QuanMingJiXionReward) ||
        tables_->GetText(hr::ST_QuanMingJiXionReward, row, hr::column::zhengju).empty())
      return c.Error(kRetHuntNoTier), core::Status{};
    auto activity = LoadActivity(c);
    if (!activity) return core::Fail(activity.error());
    Value& a = activity.value();
    Prime(a);
    const int32_t word = Entry(a, hr::entry::claimed);
    if (hr::TierClaimed(word, tier)) return c.Error(kRetHuntTierClaimed), core::Status{};
    auto standing = Stand(c, 0);
    if (!standing) return core::Fail(standing.error());
    // The threshold is compared with the alliance's total, which Stand replaces by the player's
    // own evidence when there is no alliance. Claiming does not use the evidence up.
    if (standing.value().allyEvidence < tables_->GetInt(hr::ST_QuanMingJiXionReward, row, hr::column::zhengju))
      return c.Error(kRetHuntTierUnreached), core::Status{};
    std::vector<int32_t> ids, counts;
    for (int64_t v : tables_->GetIntList(hr::ST_QuanMingJiXionReward, row, hr::column::rewardIds))
      ids.push_back(static_cast<int32_t>(v));
    for (int64_t v : tables_->GetIntList(hr::ST_QuanMingJiXionReward, row, hr::column::rewardNums))
      counts.push_back(static_cast<int32_t>(v));
    // Ids and counts are paired by position, so three ids with two counts give two rewards.
    const size_t common = std::min(ids.size(), counts.size());
    ids.resize(common), counts.resize(common);
    Holdings h(c);
    if (auto s = h.Load(); !s) return s;
    for (size_t k = 0; k < common; ++k) h.GiveReward(ids[k], counts[k]);
    SetEntry(a, hr::entry::claimed, hr::WithTierClaimed(word, tier));
    // The claim is stored before the rewards are committed, so a failure in between cannot leave a
    // tier that pays twice.
    if (auto s = Save(c, a); !s) return s;
    // Marks the account as changed even when the rewards are only items, so Commit always saves
    // and sends it here.
    h.AccountChanged(kChangeCounters);
    if (auto s = h.Commit(); !s) return s;
    ReplyWith(c, kFamily, kClaimReply, {{"itemIds", IntList(ids)}, {"itemCounts", IntList(counts)}});
    return {};
  }

  // 3417: an extra attack once the attacks are used, for entry 4 x 10 + 30 diamonds.
  core::Status BuyAttack(CommandContext& c) {
    if (!c.Misfit().empty()) return c.Error(kRetBadCommand), core::Status{};
    auto activity = LoadActivity(c);
    if (!activity) return core::Fail(activity.error());
    Value& a = activity.value();
    Prime(a);
    // Settle moves the beast one past the last tier when the last one falls, and that number marks
    // the end of the hunt.
    if (Entry(a, hr::entry::beast) > hr::kLastTier) return c.Error(kRetHuntOver), core::Status{};
    // Extra attacks cannot be stocked up: each has to be used before the next can be bought.
    if (hr::AttacksLeft(Entry(a, hr::entry::used), Entry(a, hr::entry::granted)) > 0)
      return c.Error(kRetHuntAttacksLeft), core::Status{};
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    const int32_t bought = Entry(a, hr::entry::bought);
    // The price depends on the attacks bought so far: 30 diamonds for the first, 40 for the
    // second, 50 for the third.
    if (!TakeDiamonds(account.value(), hr::ExtraAttackPrice(bought)))
      return c.Error(kRetHuntNoDiamonds), core::Status{};
    SetEntry(a, hr::entry::bought, bought + 1);
    // Two counters go up together: bought sets the next price, granted is what AttacksLeft weighs
    // against the attacks used.
    SetEntry(a, hr::entry::granted, Entry(a, hr::entry::granted) + 1);
    // The payment is stored first, so a failed save never leaves an attack that was not paid for.
    if (auto s = SaveAccount(c, account.value(), ""); !s) return s;
    if (auto s = Save(c, a); !s) return s;
    ReplyWith(c, kFamily, kActionReply, {});
    return {};
  }

  // Builds the two callbacks of the hunt's fights. Both hold a plain pointer to this object, so it
  // must outlive the registered mode; the command handlers share its ownership.
  FightMode Mode(const std::shared_ptr<ServerFights>& fights) {
    FightMode mode;
    // The mode is handed to the ServerFights it refers to, and a shared pointer in the callback
    // would make the two keep each other alive.
    std::weak_ptr<ServerFights> weak = fights;
    mode.plan = [this, weak](CommandContext& c, const std::vector<int32_t>& lineup, const std::vector<int32_t>& rest,
                             int32_t* refusal) -> core::Result<FightPlan> {
      auto fightsNow = weak.lock();
      if (!fightsNow || !tables_) return core::Fail("no fights");
      auto activity = LoadActivity(c);
      if (!activity) return core::Fail(activity.error());
      Value& a = activity.value();
      Prime(a);
      const int32_t beast = Entry(a, hr::entry::beast);
      // Refusals the player can cause set the code before failing; a failed read leaves it alone.
      if (beast > hr::kLastTier) return *refusal = kRetHuntOver, core::Fail("the hunt is over");
      if (hr::AttacksLeft(Entry(a, hr::entry::used), Entry(a, hr::entry::granted)) < 1)
        return *refusal = kRetHuntNoAttacks, core::Fail("no attacks left");
      // The beast named in the request is only compared with the stored one. A player whose client
      // still shows a fallen beast is refused here.
      if (rest.empty() || rest[0] != beast) return *refusal = kRetHuntNotBeast, core::Fail("not the current beast");
      auto side = fightsNow->OwnSide(c, lineup, 1, refusal);
      if (!side) return core::Fail(side.error());
      FightPlan plan;
      plan.battleId = beast;
      plan.own = std::move(side.value());
      if (auto filled = FillStageOpponent(*tables_, beast, plan); !filled) {
        *refusal = kRetFightNoTarget;
        return core::Fail(filled.error());
      }
      // Carries the beast over to the settlement, which checks that it is still the current one.
      plan.context = Table({{"beast", Value(beast)}});
      return plan;
    };
    mode.settle = [this](CommandContext& c, const FightPlan& plan, const FightEnd& end, Value& info) -> core::Status {
      return Settle(c, IntOf(plan.context, "beast"), end.damage, info);
    };
    return mode;
  }

  // A fight's end: an attack used, the damage off the beast (the next one at full health once it falls), the
  // evidence for the player and the alliance, and the result pushed as 3416. The fight's result record carries
  // the hunt's kind and the beast's health as it stands now.
  core::Status Settle(CommandContext& c, int32_t beast, int64_t damage, Value& info) {
    auto activity = LoadActivity(c);
    if (!activity) return core::Fail(activity.error());
    Value& a = activity.value();
    Prime(a);
    // Possible when another fight felled the beast after this one was planned. No attack is used
    // and no evidence is earned.
    if (Entry(a, hr::entry::beast) != beast) {
      core::Logger::LogWarning("hunt: a fight's beast is no longer the current one; nothing settled");
      return {};
    }
    // The attack is counted when the fight ends, not when it is planned.
    SetEntry(a, hr::entry::used, Entry(a, hr::entry::used) + 1);
    // Damage beyond the remaining health is not carried over: 32000 against 30000 leaves 0, and
    // the next beast starts at its full 45000.
    const int32_t health = static_cast<int32_t>(std::max<int64_t>(0, Entry(a, hr::entry::health) - damage));
    int32_t next = beast;
    if (health <= 0) {
      next = beast + 1;
      SetEntry(a, hr::entry::beast, next);
      // Past the last tier there is no beast to fight, so both health values become 0.
      SetEntry(a, hr::entry::health, next <= hr::kLastTier ? HuntBeastHealth(next) : 0);
      SetEntry(a, hr::entry::maxHealth, next <= hr::kLastTier ? HuntBeastHealth(next) : 0);
    } else {
      SetEntry(a, hr::entry::health, health);
    }
    // Filled in after the update above, so when the beast has fallen the result shows the next
    // one's health.
    if (info.IsMap()) {
      info.AsMap().Set(hr::resultKind, Value(hr::kBattleKind));
      info.AsMap().Set(hr::store::HP, Value(Entry(a, hr::entry::health)));
      info.AsMap().Set(hr::store::MaxHP, Value(Entry(a, hr::entry::maxHealth)));
      info.AsMap().Set(hr::resultHealthKept, Value(1));
      info.AsMap().Set(kResultValue, Value(static_cast<int32_t>(std::min<int64_t>(damage, INT32_MAX))));
    }
    // Evidence comes from the whole damage, including the part beyond the beast's health: 32000
    // gives 330.
    const int32_t gained = HuntEvidenceFor(damage);
    SetEntry(a, hr::entry::evidence, Entry(a, hr::entry::evidence) + gained);
    if (auto s = Save(c, a); !s) return s;
    // The row is replaced as a whole, so it gets the new total rather than the gain, and it must
    // be written before Stand reads the table.
    if (auto s = Score(c, Entry(a, hr::entry::evidence)); !s) return s;
    auto standing = Stand(c, 0);
    if (!standing) return core::Fail(standing.error());
    const Standing& s = standing.value();
    ReplyWith(c, kFamily, kResultPush,
              {{"sumRank", Value(s.ranked)},
               {"myRank", Value(s.myRank)},
               {"myZhengJuCount", Value(s.evidence)},
               {"oldQuanMingJiXionId", Value(beast)},
               {"newQuanMingJiXionId", Value(next)},
               {"sumAllyRank", Value(s.rankedAllies)},
               {"myAllyRank", Value(s.allyRank)},
               {"allyZhengJuCount", Value(s.allyEvidence)},
               {"addZhengJuCount", Value(gained)},
               {"HP", Value(Entry(a, hr::entry::health))},
               {"MaxHP", Value(Entry(a, hr::entry::maxHealth))},
               {"MyNetGroup", s.players},
               {"AllyNetGroup", s.allies},
               {"AllyTop3Rank", s.top}});
    return {};
  }

 private:
  static constexpr int32_t kChangeCounters = 33;

  static int32_t Entry(Value& a, std::string_view entry) { return NestedInt(a, hr::huntMap, entry); }
  static void SetEntry(Value& a, std::string_view entry, int32_t value) {
    Nested(a, hr::huntMap).Set(entry, Value(value));
  }
  // The first asking starts the chain at the first beast at full health.
  static void Prime(Value& a) {
    // Leaves a running chain alone, and a finished one too, since its beast number lies above the
    // last tier. A finished hunt therefore does not start over.
    if (Entry(a, hr::entry::beast) >= hr::kFirstTier) return;
    SetEntry(a, hr::entry::beast, hr::kFirstTier);
    SetEntry(a, hr::entry::health, HuntBeastHealth(hr::kFirstTier));
    SetEntry(a, hr::entry::maxHealth, HuntBeastHealth(hr::kFirstTier));
  }
  static core::Result<Value> LoadActivity(CommandContext& c) {
    auto read = c.world.Record(c.playerId, kind::HuoDong);
    if (!read) return core::Fail(read.error());
    // A record that is not a map yet becomes an empty one, which Prime then fills.
    Value a = read.value().IsMap() ? read.value().CloneDeep() : Value::MakeMap();
    return a;
  }
  // Saving also sends the record to the client, so callers need no update of their own.
  static core::Status Save(CommandContext& c, const Value& a) {
    if (auto saved = c.world.SaveRecord(c.playerId, kind::HuoDong, a); !saved) return saved;
    c.UpdateRecord(kind::HuoDong, a);
    return {};
  }
  // The player's evidence, counted for the alliance the player is in now.
  static core::Status Score(CommandContext& c, int32_t evidence) {
    if (auto made = c.world.CreateTables(kSchema); !made) return core::Fail(made.error());
    auto account = c.world.Record(c.playerId, kind::Account);
    auto ally = c.world.Record(c.playerId, kind::Ally);
    const Value none;
    // A failed read of the account or alliance does not stop the score: the row is stored with an
    // empty name, or with alliance 0, which the alliance ranking leaves out.
    const Value& acct = account ? account.value() : none;
    const Value& al = ally ? ally.value() : none;
    const Value* name = acct.IsMap() ? acct.AsMap().Get(acc::nickName) : nullptr;
    const Value* allyName = al.IsMap() ? al.AsMap().Get(game::rules::ally::field::Name) : nullptr;
    // Replacing the row moves the player's whole evidence to the current alliance. This happens at
    // a settled fight, so after a change of alliance the old one keeps it until then.
    SqlStatement s(c.world.Database(),
                   "INSERT OR REPLACE INTO hunt_scores(player_id, name, ally_id, ally_name, ally_flag, evidence) "
                   "VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    s.Bind(1, c.playerId).Bind(2, name && name->IsString() ? std::string_view(name->AsString()) : "");
    s.Bind(3, int64_t{al.IsMap() ? IntOf(al, game::rules::ally::field::allyUID) : 0});
    s.Bind(4, allyName && allyName->IsString() ? std::string_view(allyName->AsString()) : "");
    s.Bind(5, int64_t{al.IsMap() ? IntOf(al, game::rules::ally::field::flagId) : 0});
    s.Bind(6, int64_t{evidence});
    return s.Done("hunt scores");
  }
  // The standings: the player's and the alliance's ranks and evidence, five player rows and five alliance rows
  // from `from`, and the first three alliances.
  static core::Result<Standing> Stand(CommandContext& c, int32_t from) {
    if (auto made = c.world.CreateTables(kSchema); !made) return core::Fail(made.error());
    Standing out;
    auto ally = c.world.Record(c.playerId, kind::Ally);
    // This is the alliance the player is in now, while the rows below are grouped by the one
    // stored with each score. Someone who has just joined sees the new alliance's total without
    // their own share.
    const int64_t allyId = ally && ally.value().IsMap() ? IntOf(ally.value(), game::rules::ally::field::allyUID) : 0;
    {
      SqlStatement s(c.world.Database(), "SELECT evidence FROM hunt_scores WHERE player_id = ?1");
      s.Bind(1, c.playerId);
      if (s.Step() == SQLITE_ROW) out.evidence = static_cast<int32_t>(s.Int(0));
    }
    {
      SqlStatement s(c.world.Database(), "SELECT COUNT(*) FROM hunt_scores WHERE evidence > 0");
      if (s.Step() == SQLITE_ROW) out.ranked = static_cast<int32_t>(s.Int(0));
    }
    // The rank is one more than the number of hunters with more evidence, so equals share it: 50,
    // 40, 40 and 10 rank 1, 2, 2 and 4. Without evidence it stays 0.
    if (out.evidence > 0) {
      SqlStatement s(c.world.Database(), "SELECT COUNT(*) FROM hunt_scores WHERE evidence > ?1");
      s.Bind(1, int64_t{out.evidence});
      if (s.Step() == SQLITE_ROW) out.myRank = static_cast<int32_t>(s.Int(0)) + 1;
    }
    {
      // The player id settles ties, so rows keep a fixed order from page to page.
      SqlStatement s(c.world.Database(),
                     "SELECT name, evidence FROM hunt_scores WHERE evidence > 0 ORDER BY evidence DESC, player_id "
                     "LIMIT ?1 OFFSET ?2");
      s.Bind(1, int64_t{kRankRows}).Bind(2, int64_t{from});
      while (s.Step() == SQLITE_ROW)
        out.players.AsList().push_back(Table({{hr::rankfield::name, Value(s.Text(0))},
                                              {hr::rankfield::evidence, Value(static_cast<int32_t>(s.Int(1)))}}));
    }
    // Members' rows may hold different names or flags, depending on when each was last scored, so
    // MAX picks one value for the group.
    const char* allies =
        "SELECT ally_id, MAX(ally_name), MAX(ally_flag), SUM(evidence) AS total FROM hunt_scores WHERE ally_id > 0 "
        "GROUP BY ally_id HAVING total > 0 ORDER BY total DESC, ally_id";
    int32_t rank = 0;
    SqlStatement s(c.world.Database(), allies);
    // Goes through all ranked alliances, not just the page, because the player's own may stand
    // anywhere and the last rank is also their number. Alliances with equal totals get successive
    // ranks.
    while (s.Step() == SQLITE_ROW) {
      ++rank;
      const int32_t total = static_cast<int32_t>(std::min<int64_t>(s.Int(3), INT32_MAX));
      Value row = Table({{hr::rankfield::flag, Value(static_cast<int32_t>(s.Int(2)))},
                         {hr::rankfield::allyName, Value(s.Text(1))},
                         {hr::rankfield::evidence, Value(total)}});
      // Cloned because the same row may also go into the page's list below.
      if (rank <= 3) out.top.AsList().push_back(row.CloneDeep());
      // With five rows to a page, an offset of 5 takes ranks 6 to 10.
      if (rank > from && rank <= from + kRankRows) out.allies.AsList().push_back(row);
      if (allyId > 0 && s.Int(0) == allyId) out.allyRank = rank, out.allyEvidence = total;
    }
    out.rankedAllies = rank;
    // Without an alliance the player's own evidence opens the tiers.
    if (allyId <= 0) out.allyEvidence = out.evidence;
    return out;
  }

  // May be null: claims then find no tier and fights cannot be planned, while the ranking page
  // still works.
  std::shared_ptr<const CsvFolderTables> tables_;
};

}  // namespace

void RegisterHuntCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                          const std::shared_ptr<ServerFights>& fights) {
  // One object serves all three handlers and the fight mode. It keeps no player's state between
  // calls; that lives in the records and the score table.
  auto hunt = std::make_shared<Hunt>(std::move(tables));
  table.Register(3414, [hunt](CommandContext& c) { return hunt->RankPage(c); });
  table.Register(3412, [hunt](CommandContext& c) { return hunt->Claim(c); });
  table.Register(3417, [hunt](CommandContext& c) { return hunt->BuyAttack(c); });
  // Without fights the three commands still work, but no hunt fight can be started or settled.
  if (fights) fights->RegisterMode(hr::kBattleKind, hunt->Mode(fights));
}

}  // namespace devstack
