// The tournament's bets (5203), watched matches (5205) and the player's qualifying group (5207) on the stack: every
// check before anything changes, the bettor always the session's player.
#include <algorithm>
#include <string>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/Tourney.h"
#include "devstack/TourneyBracket.h"
#include "game/rules/CommandIds.h"
#include "game/rules/QuestRules.h"
#include "game/rules/TourneyRules.h"

namespace devstack::tourney {

using core::Value;
namespace acc = game::rules::account;
namespace rules = game::rules::tourney;
namespace Func = game::rules::Func;
namespace SubFunc = game::rules::SubFunc;

namespace {

constexpr int32_t kFamily = game::rules::ReplyFunc::kCB_WanZheDaHuiSystem;

Value FamilyReply(int32_t subFunc) {
  return Table({{"func", Value(kFamily)}, {"subFunc", Value(subFunc)}});
}

// A refusal changes nothing: the command's transaction is kept with the world as it was.
core::Status Refuse(CommandContext& c, int32_t ret, const std::string& why) {
  // The reason goes to the log, while the client is told nothing but the negative ret. The empty
  // status counts as success, so a refusal is an answered command and not a failed one.
  core::Logger::LogWarning("game server: tournament request of player " + std::to_string(c.playerId) +
                           " refused: " + why);
  c.Error(ret);
  return {};
}

// The account's three bet lists, each of one entry a group.
std::vector<int32_t> BetList(const Value& account, std::string_view name) {
  // The list is brought to kBetGroups entries, missing ones as 0, so that Bet can read and write
  // at group - 1 even for an account that has never bet.
  auto list = IntsOf(account, name);
  list.resize(rules::kBetGroups, 0);
  return list;
}

core::Status Bet(CommandContext& c, const Bracket& bracket) {
  const int32_t group = c.Int("touzhuGroup"), target = c.Int("targetId"), type = c.Int("touzhuType"),
                value = c.Int("touzhuValue");
  if (!c.Misfit().empty()) return {};
  const int32_t stage = rules::StageOfGroup(group);
  if (stage == 0) return Refuse(c, kRetTourneyBadGroup, "group " + std::to_string(group));
  // The phase is read once and used again in the reply, so both speak of the same moment even if
  // the clock passes a phase boundary in between.
  const int32_t phase = PhaseAt(bracket.Now());
  if (phase != rules::BetPhase(stage))
    return Refuse(c, kRetTourneyBetsClosed, "group " + std::to_string(group) + " in phase " + std::to_string(phase));
  auto loaded = bracket.Load(c.world);
  if (!loaded) return core::Fail(loaded.error());
  Value& record = loaded.value();
  // Both sides point into the loaded record, not into copies. There are none until the earlier
  // round has decided who meets, and the bet is then refused like one on a stranger to the match.
  auto sides = Bracket::Sides(record, group);
  if (!sides || (IntOf(*sides->first, kUid) != target && IntOf(*sides->second, kUid) != target))
    return Refuse(c, kRetTourneyNotInMatch, std::to_string(target) + " is not in match " + std::to_string(group));
  if (!rules::StakeInRange(type, value))
    return Refuse(c, kRetTourneyBadStake, "stake " + std::to_string(value) + " of type " + std::to_string(type));
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  auto values = BetList(account.value(), rules::betValues);
  // A second bet is looked for in two places: the week's record by bettor and group, and the
  // account's list, where a value of 1 or more marks the group as taken. KeepPhase empties the
  // account's lists at a new week before this command runs.
  for (const Value& bet : ListOf(record, kBets))
    if (IntOf(bet, kBettor) == c.playerId && IntOf(bet, kBetGroup) == group)
      return Refuse(c, kRetTourneyAlreadyBet, "a second bet on group " + std::to_string(group));
  if (values[static_cast<size_t>(group - 1)] >= 1)
    return Refuse(c, kRetTourneyAlreadyBet, "a second bet on group " + std::to_string(group));
  // Items are loaded for a coin bet too, because the common path below saves them whatever the
  // stake's type.
  auto items = HeldItems::Load(c);
  if (!items) return core::Fail(items.error());
  // A stake equal to the holding passes: 500 coins cover a stake of 500 and leave 0.
  if (type == rules::kMoneyBet && IntOf(account.value(), acc::money) < value)
    return Refuse(c, kRetTourneyNoMoney, "stake " + std::to_string(value) + " over the coins held");
  if (type == rules::kVoucherBet && items.value().Count(rules::kVoucherItem) < value)
    return Refuse(c, kRetTourneyNoVouchers, "stake " + std::to_string(value) + " over the vouchers held");

  // The stake taken, the bet kept twice: in the week's record (what is paid) and the account's lists (what shows).
  const Value& chosen = IntOf(*sides->first, kUid) == target ? *sides->first : *sides->second;
  // The odds are looked up by stage, slot and final code, and fixed at this moment: the bet
  // carries its own copy, which PayBets uses later instead of the record's list. An index outside
  // the list gives odds of 0.
  const int32_t oddsIndex = rules::OddsIndex(stage, IntOf(chosen, kSlot), IntOf(chosen, kFinalCode));
  const auto odds = IntsOf(record, type == rules::kMoneyBet ? kMoneyOddsField : kVoucherOddsField);
  const int32_t taken =
      oddsIndex >= 0 && static_cast<size_t>(oddsIndex) < odds.size() ? odds[static_cast<size_t>(oddsIndex)] : 0;
  if (type == rules::kMoneyBet)
    SetInt(account.value(), acc::money, int64_t{IntOf(account.value(), acc::money)} - value);
  else
    items.value().Add(rules::kVoucherItem, -int64_t{value});
  // The target kept here is the plain uid, because PayBets compares it with the match's winner. A
  // settled mark of 0 means open; PayBets turns it into 1 for won or 2 for lost.
  ListOf(record, kBets)
      .push_back(Table({{kBettor, Value(c.playerId)},
                        {kBetGroup, Value(group)},
                        {kTarget, Value(target)},
                        {kType, Value(type)},
                        {kStake, Value(value)},
                        {kOdds, Value(taken)},
                        {kSettled, Value(0)}}));
  // A bet on the third-place match is shown with an offset on its target, in the account's list
  // and in the reply alike. The week's record does not get the offset.
  const int32_t stored = group == rules::kThirdPlaceGroup ? target + rules::kThirdPlaceTargetOffset : target;
  auto targets = BetList(account.value(), rules::betTargets), types = BetList(account.value(), rules::betTypes);
  const size_t i = static_cast<size_t>(group - 1);
  targets[i] = stored;
  values[i] = value;
  types[i] = type;
  account.value().AsMap().Set(rules::betTargets, IntList(targets));
  account.value().AsMap().Set(rules::betValues, IntList(values));
  account.value().AsMap().Set(rules::betTypes, IntList(types));
  // Up to here only loaded copies were changed. The record, the items and the account must all be
  // saved, or the stake and the bet would no longer match; the reply and the quest count wait
  // until all three have succeeded.
  if (auto saved = bracket.Save(c.world, record); !saved) return saved;
  if (auto saved = items.value().Save(c); !saved) return saved;
  if (auto saved = SaveAccount(c, account.value(), Changes({kChangeCoins})); !saved) return saved;
  Value reply = FamilyReply(SubFunc::kCB_TourneyBetPlaced);
  reply.AsMap().Set("touzhuGroup", Value(group));
  reply.AsMap().Set("touzhuId", Value(stored));
  reply.AsMap().Set("touzhuValue", Value(value));
  reply.AsMap().Set("touzhuType", Value(type));
  reply.AsMap().Set("wanZheDaHuiState", Value(phase));
  c.Reply(reply);
  c.CountQuest(game::rules::quest::kTourney, 1);
  return {};
}

// Shows a match already decided by FightRound. The plan is rebuilt from the stored sides and the
// stored seed, so watching changes neither the result nor the tournament's record.
core::Status Watch(CommandContext& c, const Bracket& bracket, const std::shared_ptr<ServerFights>& fights) {
  const int32_t group = c.Int("battleGroup");
  if (!c.Misfit().empty()) return {};
  const int32_t stage = rules::StageOfGroup(group);
  if (stage == 0) return Refuse(c, kRetTourneyBadGroup, "match " + std::to_string(group));
  auto loaded = bracket.Load(c.world);
  if (!loaded) return core::Fail(loaded.error());
  // A match has a row only after its round was fought. With the fight service gone the answer is
  // the same refusal, as there is nothing to run the scene.
  if (!fights || !Bracket::Match(loaded.value(), group))
    return Refuse(c, kRetTourneyNoMatch, "match " + std::to_string(group) + " not fought");
  auto plan = bracket.MatchPlan(loaded.value(), group);
  if (!plan) return core::Fail(plan.error());
  // Live while its round fights; after that a replay that the scene plays on its own.
  plan.value().watched = true;
  // With phase 5 as the first round's fighting phase, a match of that round is live in phase 5 and
  // a replay from phase 6 on.
  plan.value().replay = PhaseAt(bracket.Now()) != rules::FightingPhase(rules::RoundOfStage(stage));
  c.Reply(FamilyReply(SubFunc::kCB_TourneyAck));
  return fights->Run(c, kTourneyMatchBattleType, plan.value(), {}, {});
}

Value GroupRow(const Value& entrant) {
  // The id is a fixed prefix and the uid, so it differs between the rows of one group. An entrant
  // without a name is sent with an empty text.
  return Table({{"RPCNetID", Value("23," + std::to_string(IntOf(entrant, kUid)))},
                {kUid, Value(IntOf(entrant, kUid))},
                {kName, Value(entrant.AsMap().Get(kName) ? entrant.AsMap().Get(kName)->CloneDeep() : Value(""))},
                {kLevel, Value(IntOf(entrant, kLevel))},
                {kGroupPoints, Value(IntOf(entrant, kGroupPoints))},
                {kStatValue, Value(IntOf(entrant, kStatValue))}});
}

core::Status MyGroup(CommandContext& c, const Bracket& bracket) {
  auto loaded = bracket.Load(c.world);
  if (!loaded) return core::Fail(loaded.error());
  Value& record = loaded.value();
  const Value* me = Bracket::Entrant(record, c.playerId);
  // A player who has not fought yet sees the first group.
  const int32_t group = me ? IntOf(*me, kGroup) : 1;
  Value mine = Value::MakeList(), listed = Value::MakeList();
  // Ranks count from 1; 0 stays for a player who is not an entrant yet, whose own list is then
  // empty too.
  int32_t rank = 0;
  const auto ranking = Bracket::GroupRanking(record, group);
  for (size_t i = 0; i < ranking.size(); ++i) {
    listed.AsList().push_back(GroupRow(*ranking[i]));
    // Comparing addresses works because the ranking and the player's entry both point into the
    // same loaded record. A copy of either would never match.
    if (ranking[i] == me) rank = static_cast<int32_t>(i) + 1;
  }
  if (me) mine.AsList().push_back(GroupRow(*me));
  Value reply = FamilyReply(SubFunc::kCB_TourneyMyGroup);
  reply.AsMap().Set("myRank", Value(rank));
  reply.AsMap().Set("MyGroup", mine);
  reply.AsMap().Set("NetGroup", listed);
  c.Reply(reply);
  return {};
}

}  // namespace

// The handlers share ownership of the bracket but hold the fights weakly, so they do not keep the
// service alive; Watch locks it anew for each request.
void RegisterTourneyBets(CommandTable& table, std::shared_ptr<Bracket> bracket, std::weak_ptr<ServerFights> fights) {
  table.Register(Func::kRequestTourneyBet, [bracket](CommandContext& c) { return Bet(c, *bracket); });
  table.Register(Func::kRequestTourneyGroupBattle,
                 [bracket, fights](CommandContext& c) { return Watch(c, *bracket, fights.lock()); });
  table.Register(Func::kRequestTourneyMyGroup, [bracket](CommandContext& c) { return MyGroup(c, *bracket); });
}

}  // namespace devstack::tourney
