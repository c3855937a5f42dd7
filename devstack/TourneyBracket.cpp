// The tournament's week: computer entrants, the qualifying fight, seeding, the rounds fought on the schedule, the
// odds from power and the bets paid once.
#include "devstack/TourneyBracket.h"

#include <algorithm>
#include <string>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/PvpCommands.h"
#include "devstack/Tourney.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/QuestRules.h"
#include "game/rules/TourneyRules.h"

namespace devstack::tourney {

using core::Value;
namespace acc = game::rules::account;
namespace rules = game::rules::tourney;

namespace {

// Eight names serve 24 entrants, so Bot adds the entrant's number: indexes 0 and 8 share a name
// but end in 1 and 9.
const char* const kBotNames[] = {"赤兔", "的卢", "绝影", "爪黄", "乌骓", "白鹄", "大宛", "紫骍"};
constexpr int32_t kBotGenerals[] = {1001, 1002, 1004, 1005, 1006};

// Everything comes from the index, so the same computer entrants return each week. Index 5, for
// example, gets level 20 + 35 % 26 = 29, five generals, 25 % 11 + 2 = 5 group points, a statistic
// of 0 and group 2.
Value Bot(int32_t i) {
  const int32_t level = 20 + (i * 7) % 26;
  std::vector<int32_t> generals, levels;
  const int32_t size = 3 + i % 3;
  for (int32_t k = 0; k < size; ++k) {
    // The start moves with the index and wraps around the five generals. As a team has three to
    // five members, no general appears in it twice.
    generals.push_back(kBotGenerals[(i + k) % 5]);
    levels.push_back(level);
  }
  return Table({{kUid, Value(kBotUidBase + i)},
                {kName, Value(std::string(kBotNames[i % 8]) + std::to_string(i + 1))},
                {kLevel, Value(level)},
                {kVip, Value(i % 8)},
                {kAlliance, Value("")},
                {kHead, Value(generals[0])},
                {kPower, Value(GeneralPower(level, 10000, 0) * size)},
                {kGenerals, IntList(generals)},
                {kLevels, IntList(levels)},
                {kGroupPoints, Value((i * 5) % 11 + 2)},
                {kStatValue, Value((i * 3) % 5)},
                {kGroup, Value(i % kQualifyingGroups + 1)},
                {kFights, Value(0)}});
}

// Best first: group points, then the statistic, the power and the older uid.
bool Ahead(const Value* a, const Value* b) {
  // This order serves both the group ranking and the seeding. The uid comes last so that two
  // different entrants never tie, and the result does not hang on the order in which they joined.
  if (IntOf(*a, kGroupPoints) != IntOf(*b, kGroupPoints)) return IntOf(*a, kGroupPoints) > IntOf(*b, kGroupPoints);
  if (IntOf(*a, kStatValue) != IntOf(*b, kStatValue)) return IntOf(*a, kStatValue) > IntOf(*b, kStatValue);
  if (IntOf(*a, kPower) != IntOf(*b, kPower)) return IntOf(*a, kPower) > IntOf(*b, kPower);
  return Int64Of(*a, kUid) < Int64Of(*b, kUid);
}

// A participant's player detail as the client's record shape.
Value Detail(const Value& entrant) {
  // This snapshot travels with the participant: PlanBetween takes head and level from it, and the
  // podium's winners are cloned from it.
  return Table({{kUid, Value(Int64Of(entrant, kUid))},
                {kName, Value(TextOf(entrant, kName))},
                {kLevel, Value(IntOf(entrant, kLevel))},
                {kVip, Value(IntOf(entrant, kVip))},
                {kAlliance, Value(TextOf(entrant, kAlliance))},
                {kHead, Value(IntOf(entrant, kHead))},
                {kPower, Value(IntOf(entrant, kPower))}});
}

uint64_t MatchSeed(int64_t week, int32_t group) {
  // The seed depends on nothing but the week and the match, so a round that failed and is fought
  // again at a later command starts from the same seed.
  return static_cast<uint64_t>(week) * 1000003u + static_cast<uint64_t>(group) * 7919u + 17u;
}

}  // namespace

// The writable form puts an empty list in place of a missing or wrongly typed field, so callers
// can append at once. The reference reaches into the record and must not outlive it or a
// replacement of that field.
core::ValueList& ListOf(Value& record, std::string_view name) {
  const Value* v = record.AsMap().Get(name);
  if (!v || !v->IsList()) record.AsMap().Set(name, Value::MakeList());
  return record.AsMap().Get(name)->AsList();
}
const core::ValueList& ListOf(const Value& record, std::string_view name) {
  // The read-only form cannot create the field, so it hands out one shared empty list. That makes
  // loops over an absent field simply do nothing.
  static const core::ValueList kEmpty;
  const Value* v = record.IsMap() ? record.AsMap().Get(name) : nullptr;
  return v && v->IsList() ? v->AsList() : kEmpty;
}

std::string RoundResultField(int32_t round) {
  return "round" + std::to_string(round) + "Result";
}

int32_t SlotOfSeed(int32_t seed) {
  // Neighbouring slots meet first, and their seeds add up to 17: 1 with 16, 8 with 9. Seed 1
  // stands in slot 0 and seed 2 in slot 14, in opposite halves. A seed outside 1-16 gives -1.
  static constexpr int32_t kSeedOfSlot[rules::kParticipants] = {1, 16, 8, 9, 5, 12, 4, 13, 3, 14, 6, 11, 7, 10, 2, 15};
  for (int32_t slot = 0; slot < rules::kParticipants; ++slot)
    if (kSeedOfSlot[slot] == seed) return slot;
  return -1;
}

Bracket::Bracket(std::function<int64_t()> now, std::weak_ptr<ServerFights> fights)
    : now_(std::move(now)), fights_(std::move(fights)) {}

// Gives the caller a copy of the week's record, so changes count only after Save. The first load
// in a new week also builds and stores the new record, which makes even a reading request able to
// write.
core::Result<Value> Bracket::Load(GameWorld& world) const {
  auto stored = world.Record(kWorldOwner, kTourneyKind);
  if (!stored) return core::Fail(stored.error());
  const int64_t week = WeekStart(Now());
  // The week's start is the record's key: while it matches, the stored state is used as it is.
  // Otherwise entrants, participants, matches, bets and odds all start afresh below.
  if (stored.value().IsMap() && Int64Of(stored.value(), kWeekField) == week) return stored.value().CloneDeep();
  Value record = Value::MakeMap();
  // A new week keeps the record's identity.
  if (const Value* id = stored.value().IsMap() ? stored.value().AsMap().Get("RPCNetID") : nullptr)
    record.AsMap().Set("RPCNetID", id->CloneDeep());
  record.AsMap().Set(kWeekField, Value(week));
  Value bots = Value::MakeList();
  // The 24 computer entrants spread evenly, six to a group. This is what guarantees Seed its four
  // qualifiers from each group even when no player takes part.
  for (int32_t i = 0; i < kBots; ++i) bots.AsList().push_back(Bot(i));
  record.AsMap().Set(kEntrants, bots);
  for (std::string_view list : {kParticipantsField, kMatches, kBets}) record.AsMap().Set(list, Value::MakeList());
  record.AsMap().Set(kMoneyOddsField, IntList(std::vector<int32_t>(rules::kOddsEntries, 0)));
  record.AsMap().Set(kVoucherOddsField, IntList(std::vector<int32_t>(rules::kOddsEntries, 0)));
  record.AsMap().Set(kSettledRound, Value(0));
  // The last tournament's winners outlive the change of week, since State shows them until the
  // next final replaces them. Without earlier winners the list is empty.
  const Value* winners = stored.value().IsMap() ? stored.value().AsMap().Get(kWinners) : nullptr;
  record.AsMap().Set(kWinners, winners && winners->IsList() ? winners->CloneDeep() : Value::MakeList());
  // An existing record is overwritten in place; one is added only where none was stored, so the
  // world keeps a single tournament record.
  if (stored.value().IsMap()) {
    if (auto saved = world.SaveRecord(kWorldOwner, kTourneyKind, record); !saved) return core::Fail(saved.error());
    return record;
  }
  auto added = world.AddRecord(kWorldOwner, kTourneyKind, record);
  if (!added) return core::Fail(added.error());
  return added.value().CloneDeep();
}

core::Status Bracket::Save(GameWorld& world, const Value& record) const {
  return world.SaveRecord(kWorldOwner, kTourneyKind, record);
}

// The result points into the record's list, so edits through it change the record. Fetch it again
// after adding an entrant, as settling a qualifying fight does.
Value* Bracket::Entrant(Value& record, int64_t uid) {
  for (Value& entrant : ListOf(record, kEntrants))
    if (Int64Of(entrant, kUid) == uid) return &entrant;
  return nullptr;
}
Value* Bracket::Participant(Value& record, int64_t uid) {
  // An unset uid reads as 0, and refusing it here keeps a match row without a side from finding
  // some participant that also lacks one.
  if (uid < 1) return nullptr;
  for (Value& participant : ListOf(record, kParticipantsField))
    if (Int64Of(participant, kUid) == uid) return &participant;
  return nullptr;
}
const Value* Bracket::Match(const Value& record, int32_t group) {
  for (const Value& match : ListOf(record, kMatches))
    if (IntOf(match, kBetGroup) == group) return &match;
  return nullptr;
}

std::vector<const Value*> Bracket::GroupRanking(const Value& record, int32_t group) {
  // The ranking holds pointers, not copies, so it is valid only while the record's entrants stay
  // where they are. A group without entrants gives an empty ranking.
  std::vector<const Value*> out;
  for (const Value& entrant : ListOf(record, kEntrants))
    if (IntOf(entrant, kGroup) == group) out.push_back(&entrant);
  std::stable_sort(out.begin(), out.end(), Ahead);
  return out;
}

// Works out who meets in a match from slots and earlier results; no pairing is stored beforehand.
// The rounds must therefore be fought in order.
std::optional<std::pair<Value*, Value*>> Bracket::Sides(Value& record, int32_t group) {
  const int32_t stage = rules::StageOfGroup(group);
  if (stage == 0) return std::nullopt;
  const int32_t round = rules::RoundOfStage(stage);
  const int32_t first = rules::FirstSlotOfGroup(group), span = rules::SlotsOfGroup(group);
  std::vector<Value*> sides;
  for (Value& p : ListOf(record, kParticipantsField)) {
    const int32_t slot = IntOf(p, kSlot);
    if (slot < first || slot >= first + span) continue;
    // In round 1 everyone in the slot range is in; later only winners of the round before. For the
    // third-place match that test is replaced: its sides won round 2 and lost round 3.
    bool in = round == 1 || IntOf(p, RoundResultField(round - 1)) == rules::kWon;
    if (stage == 5) in = IntOf(p, RoundResultField(2)) == rules::kWon && IntOf(p, RoundResultField(3)) == rules::kLost;
    if (in) sides.push_back(&p);
  }
  // While an earlier match is undecided its players count as neither winner nor loser, so fewer
  // than two sides turn up and the match is reported as not set.
  if (sides.size() != 2) return std::nullopt;
  // The lower slot comes first. FightRound makes that side west, which wins a tie on power, so
  // this order is part of the result.
  std::sort(sides.begin(), sides.end(), [](Value* a, Value* b) { return IntOf(*a, kSlot) < IntOf(*b, kSlot); });
  return std::make_pair(sides[0], sides[1]);
}

// Turns the qualifying table into the bracket. Team, detail and power are copied into the
// participants, so the rounds read nothing from the entrants afterwards.
core::Status Bracket::Seed(Value& record) const {
  // The best four of each group go on, seeded across the groups by the same order.
  std::vector<const Value*> qualified;
  for (int32_t group = 1; group <= kQualifyingGroups; ++group) {
    auto ranking = GroupRanking(record, group);
    for (size_t i = 0; i < ranking.size() && i < static_cast<size_t>(kQualifiersPerGroup); ++i)
      qualified.push_back(ranking[i]);
  }
  // Four from each of four groups must fill all 16 slots. Anything else fails before the record is
  // touched, as a gap would leave a match without two sides.
  if (qualified.size() != static_cast<size_t>(rules::kParticipants))
    return core::Fail("tournament: " + std::to_string(qualified.size()) + " qualifiers, not 16");
  // The second sort ignores the groups, so the runner-up of a strong group can be seeded above the
  // winner of a weak one.
  std::stable_sort(qualified.begin(), qualified.end(), Ahead);
  Value participants = Value::MakeList();
  for (size_t i = 0; i < qualified.size(); ++i) {
    const Value& entrant = *qualified[i];
    // Position 0 is seed 1, which gets slot 0 and participant id 1; position 1 is seed 2, which
    // gets slot 14 and id 15.
    const int32_t slot = SlotOfSeed(static_cast<int32_t>(i) + 1);
    Value team = Value::MakeList();
    const auto generals = IntsOf(entrant, kGenerals), levels = IntsOf(entrant, kLevels);
    // A general without a matching level is entered at level 1, so a short level list does not
    // shorten the team.
    for (size_t k = 0; k < generals.size(); ++k)
      team.AsList().push_back(
          Table({{"partnerId", Value(generals[k])}, {kLevel, Value(k < levels.size() ? levels[k] : 1)}}));
    Value p = Table({{kParticipantId, Value(slot + 1)},
                     {kUid, Value(Int64Of(entrant, kUid))},
                     {kName, Value(TextOf(entrant, kName))},
                     {kSlot, Value(slot)},
                     {kFinalCode, Value(0)},
                     {kPower, Value(IntOf(entrant, kPower))},
                     {kDetail, Detail(entrant)},
                     {kTeam, team},
                     {kGenerals, IntList(generals)},
                     {kLevels, IntList(levels)}});
    for (int32_t round = 1; round <= 4; ++round) p.AsMap().Set(RoundResultField(round), Value(0));
    participants.AsList().push_back(p);
  }
  // The participants were appended by seed; sorting by slot makes State send them in bracket
  // order.
  std::sort(participants.AsList().begin(), participants.AsList().end(),
            [](const Value& a, const Value& b) { return IntOf(a, kSlot) < IntOf(b, kSlot); });
  record.AsMap().Set(kParticipantsField, participants);
  SetOdds(record, 1);
  core::Logger::LogInfo("game server: tournament seeded, 16 participants");
  return {};
}

// Starts from the stored list and rewrites only the entries of this stage, so the odds of earlier
// stages remain. The pairings must be known by then, hence the calls after seeding and after each
// round's results.
void Bracket::SetOdds(Value& record, int32_t stage) const {
  auto money = IntsOf(record, kMoneyOddsField);
  money.resize(rules::kOddsEntries, 0);
  // Stage 4 is the final and stage 5 the match for third place. Both belong to the last round, so
  // each is handled as a single group with its own first number.
  const int32_t first = stage == 5 ? rules::kThirdPlaceGroup : rules::FirstGroupOfRound(rules::RoundOfStage(stage));
  const int32_t groups = stage >= 4 ? 1 : rules::GroupsOfRound(stage);
  for (int32_t group = first; group < first + groups; ++group) {
    auto sides = Sides(record, group);
    if (!sides) continue;
    Value* both[] = {sides->first, sides->second};
    for (int32_t i = 0; i < 2; ++i) {
      const int32_t index = rules::OddsIndex(stage, IntOf(*both[i], kSlot), IntOf(*both[i], kFinalCode));
      if (index < 0 || index >= rules::kOddsEntries) continue;
      // Each side's odds set its own power against the other's; 1 - i picks the opponent, so the
      // two entries of a match see the same powers in swapped order.
      money[static_cast<size_t>(index)] = rules::OddsFromPower(IntOf(*both[i], kPower), IntOf(*both[1 - i], kPower));
    }
  }
  record.AsMap().Set(kMoneyOddsField, IntList(money));
  // Vouchers are taken at the same odds.
  record.AsMap().Set(kVoucherOddsField, IntList(money));
}

core::Result<FightPlan> Bracket::PlanBetween(const Value& west, const Value& east, int64_t battleId) const {
  auto fights = fights_.lock();
  if (!fights) return core::Fail("no fights");
  auto side = [&](const Value& p, int64_t first) {
    // The refusal code is dropped on purpose of this signature: a side that cannot be built comes
    // back as an error, since no player's request is being refused here.
    int32_t refusal = 0;
    const Value* detail = p.AsMap().Get(kDetail);
    const Value& shown = detail && detail->IsMap() ? *detail : p;
    // The participant's look and level are those of its first team's detail when it has one.
    FightSide listed = ListedRowSide(p);
    listed.headIcon = Int64Of(shown, kHead);
    listed.level = std::max<int64_t>(1, Int64Of(shown, kLevel));
    return fights->ListedSide(std::move(listed), &refusal, first);
  };
  auto own = side(west, 1);
  if (!own) return core::Fail(own.error());
  auto opponent = side(east, 11);
  if (!opponent) return core::Fail(opponent.error());
  FightPlan plan;
  plan.battleId = battleId;
  plan.own = std::move(own.value());
  plan.opponent = std::move(opponent.value());
  return plan;
}

core::Result<FightPlan> Bracket::MatchPlan(const Value& record, int32_t group) const {
  const Value* match = Match(record, group);
  if (!match) return core::Fail("match " + std::to_string(group) + " not fought");
  // Participant needs a writable record, so a copy is searched. Both sides point into that copy,
  // which has to live until PlanBetween has built the plan.
  Value copy = record.CloneDeep();
  const Value* west = Participant(copy, Int64Of(*match, kWest));
  const Value* east = Participant(copy, Int64Of(*match, kEast));
  if (!west || !east) return core::Fail("match " + std::to_string(group) + " lost its sides");
  auto plan = PlanBetween(*west, *east, kTourneyBattleId);
  if (!plan) return plan;
  plan.value().seed = static_cast<uint64_t>(Int64Of(*match, kSeed));
  return plan;
}

// Decides all matches of one round and prepares the next. It works on Advance's copy: if a fight
// fails, that copy is never saved, and the stored record still has the round open.
core::Status Bracket::FightRound(Value& record, int32_t round) const {
  const int32_t first = rules::FirstGroupOfRound(round);
  // The last round has two matches, the final and the one for third place.
  const int32_t groups = round == 4 ? 2 : rules::GroupsOfRound(round);
  auto fights = fights_.lock();
  for (int32_t group = first; group < first + groups; ++group) {
    auto sides = Sides(record, group);
    if (!sides) {
      core::Logger::LogError("game server: tournament match " + std::to_string(group) + " has no two sides");
      continue;
    }
    Value& west = *sides->first;
    Value& east = *sides->second;
    const uint64_t seed = MatchSeed(Int64Of(record, kWeekField), group);
    // Power decides when there is no fight service, and equal power goes to west. With the
    // service, the fought outcome replaces this value; its won flag speaks for the plan's own
    // side, which is west.
    bool westWon = IntOf(west, kPower) >= IntOf(east, kPower);
    if (fights) {
      auto plan = PlanBetween(west, east, kTourneyBattleId);
      if (!plan) return core::Fail(plan.error());
      plan.value().seed = seed;
      auto end = fights->Outcome(plan.value());
      if (!end) return core::Fail(end.error());
      westWon = end.value().won;
    }
    Value& winner = westWon ? west : east;
    Value& loser = westWon ? east : west;
    winner.AsMap().Set(RoundResultField(round), Value(rules::kWon));
    loser.AsMap().Set(RoundResultField(round), Value(rules::kLost));
    if (group == rules::kFinalGroup) {
      winner.AsMap().Set(kFinalCode, Value(1));
      loser.AsMap().Set(kFinalCode, Value(2));
    } else if (group == rules::kThirdPlaceGroup) {
      // The tens tell the result and the last digit keeps the side. If side 3 wins, the codes
      // become 33 and 44; if side 4 wins, 34 and 43.
      winner.AsMap().Set(kFinalCode, Value(30 + IntOf(winner, kFinalCode) % 10));
      loser.AsMap().Set(kFinalCode, Value(40 + IntOf(loser, kFinalCode) % 10));
    }
    // The stored seed and sides are what MatchPlan needs to show the match later. The mask keeps
    // the seed non-negative as a signed number; a week start near 1.7 billion gives about 1.7e15,
    // so no bits are lost.
    ListOf(record, kMatches)
        .push_back(Table({{kBetGroup, Value(group)},
                          {kWest, Value(Int64Of(west, kUid))},
                          {kEast, Value(Int64Of(east, kUid))},
                          {kWinner, Value(Int64Of(winner, kUid))},
                          {kSeed, Value(static_cast<int64_t>(seed & 0x7fffffffffffffffULL))}}));
  }
  if (round == 3) {
    // The two losers of the third round meet for third place: side 3 the lower slot, side 4 the other.
    auto third = Sides(record, rules::kThirdPlaceGroup);
    // These codes must be in place before the third-place odds are set below, because SetOdds
    // passes them on to find the odds entry.
    if (third) {
      third->first->AsMap().Set(kFinalCode, Value(3));
      third->second->AsMap().Set(kFinalCode, Value(4));
    }
  }
  if (round < 4) {
    SetOdds(record, round + 1);
    if (round == 3) SetOdds(record, 5);
  } else {
    // The first three for next week's entry.
    Value winners = Value::MakeList();
    for (int32_t place : {1, 2, 3}) {
      for (const Value& p : ListOf(record, kParticipantsField)) {
        const int32_t code = IntOf(p, kFinalCode);
        // Codes 1 and 2 are the finalists. Third place is any code from 30 to 39, such as 33 or
        // 34, while the loser's 43 or 44 matches no place.
        if (code == place || (place == 3 && code / 10 == 3)) {
          const Value* detail = p.AsMap().Get(kDetail);
          Value winner = detail ? detail->CloneDeep() : Value::MakeMap();
          winner.AsMap().Set("RPCNetID", Value("24," + std::to_string(place)));
          // The entry's podium stands each of the three as a figure: its look is its head, its slot its place.
          winner.AsMap().Set(kAppearance, Value(IntOf(winner, kHead)));
          winner.AsMap().Set(kFigureSlot, Value(kPodiumSlot + place - 1));
          winners.AsList().push_back(winner);
        }
      }
    }
    record.AsMap().Set(kWinners, winners);
  }
  // Written last, as Advance resumes with the round after this number.
  record.AsMap().Set(kSettledRound, Value(round));
  core::Logger::LogInfo("game server: tournament round " + std::to_string(round) + " fought");
  return {};
}

namespace {

// Pays `amount` of a bet's currency to a player: coins to the account, vouchers to the held items; the update
// goes to the player in the command or to its other connections.
core::Status Pay(CommandContext& c, int64_t uid, int32_t type, int64_t amount) {
  // The account and item helpers act on the context's player, so the payout runs in a second
  // context for the bettor with its own empty replies. The bettor may be someone other than the
  // player whose command triggered the payout.
  CommandContext as{c.world, uid, c.request, c.rawText, {}, {}};
  if (type == rules::kMoneyBet) {
    auto account = LoadAccount(as);
    if (!account) return core::Fail(account.error());
    SetInt(account.value(), acc::money, int64_t{IntOf(account.value(), acc::money)} + amount);
    if (auto saved = SaveAccount(as, account.value(), Changes({kChangeCoins})); !saved) return saved;
  } else {
    auto items = HeldItems::Load(as);
    if (!items) return core::Fail(items.error());
    items.value().Add(rules::kVoucherItem, amount);
    if (auto saved = items.value().Save(as); !saved) return saved;
  }
  // The updates gathered there are handed on: to the command's replies if its own player is the
  // bettor, otherwise as pushes addressed to the bettor's uid.
  for (std::string& text : as.replies) {
    if (uid == c.playerId)
      c.replies.push_back(std::move(text));
    else
      c.pushes.emplace_back(uid, std::move(text));
  }
  return {};
}

}  // namespace

core::Status Bracket::PayBets(CommandContext& c, Value& record, int32_t phase) const {
  for (Value& bet : ListOf(record, kBets)) {
    // This mark is what keeps a bet from being paid twice, since the whole list is walked again
    // before every command.
    if (IntOf(bet, kSettled) != 0) continue;
    const int32_t group = IntOf(bet, kBetGroup);
    const int32_t stage = rules::StageOfGroup(group);
    // A bet stays open until its stage's pay phase, even though the match may already have its
    // winner.
    if (stage == 0 || phase < rules::PayPhase(stage)) continue;
    const Value* match = Match(record, group);
    // A bet whose match has no row counts as lost: it is marked 2 and nothing is paid.
    const bool won = match && Int64Of(*match, kWinner) == Int64Of(bet, kTarget);
    bet.AsMap().Set(kSettled, Value(won ? 1 : 2));
    if (!won) continue;
    const int64_t paid = rules::Payout(Int64Of(bet, kStake), IntOf(bet, kOdds));
    if (auto done = Pay(c, Int64Of(bet, kBettor), IntOf(bet, kType), paid); !done) return done;
    core::Logger::LogInfo("game server: tournament bet of player " + std::to_string(Int64Of(bet, kBettor)) +
                          " on group " + std::to_string(group) + " paid " + std::to_string(paid));
  }
  return {};
}

// Brings the tournament up to the clock in fixed order: seed, fight, pay, save. No timer drives
// it; the first command after a boundary does the work, so a first command on Saturday seeds,
// fights all four rounds and pays together.
core::Status Bracket::Advance(CommandContext& c) const {
  auto loaded = Load(c.world);
  if (!loaded) return core::Fail(loaded.error());
  Value& record = loaded.value();
  // The closed days come after the rounds: what was due by then is done.
  const int32_t phase = PhaseAt(Now()) == kClosed ? kOver : PhaseAt(Now());
  const int32_t before = IntOf(record, kSettledRound);
  const size_t seededBefore = ListOf(record, kParticipantsField).size();
  // The marks are compared by position later, which holds because neither fighting nor paying
  // adds, removes or reorders bets.
  std::vector<int32_t> settledBefore;
  for (const Value& bet : ListOf(record, kBets)) settledBefore.push_back(IntOf(bet, kSettled));
  // Seeding happens once: afterwards the participants are no longer empty, and the ranking cannot
  // reshuffle a running bracket.
  if (phase > kQualifying && ListOf(record, kParticipantsField).empty())
    if (auto seeded = Seed(record); !seeded) return seeded;
  // Several rounds can be due at once. With round 1 settled and phase 16, rounds 2 and 3 are
  // fought in turn and round 4 waits for phase 20.
  if (!ListOf(record, kParticipantsField).empty())
    for (int32_t round = IntOf(record, kSettledRound) + 1; round <= 4 && phase >= rules::FightingPhase(round); ++round)
      if (auto fought = FightRound(record, round); !fought) return fought;
  if (auto paid = PayBets(c, record, phase); !paid) return paid;
  bool betsChanged = false;
  const auto& bets = ListOf(record, kBets);
  for (size_t i = 0; i < bets.size(); ++i) betsChanged = betsChanged || IntOf(bets[i], kSettled) != settledBefore[i];
  // This runs before each command, so the record is written only when a round, the seeding or a
  // bet's mark has changed.
  if (IntOf(record, kSettledRound) == before && ListOf(record, kParticipantsField).size() == seededBefore &&
      !betsChanged)
    return {};
  return Save(c.world, record);
}

FightMode Bracket::QualifyingMode() const {
  FightMode mode;
  // Both callbacks share ownership of the bracket and so keep it alive. This requires that the
  // bracket itself was created in a shared pointer, as RegisterTourney does.
  std::shared_ptr<const Bracket> self = shared_from_this();
  mode.plan = [self](CommandContext& c, const std::vector<int32_t>& lineup, const std::vector<int32_t>&,
                     int32_t* refusal) -> core::Result<FightPlan> {
    auto fights = self->fights_.lock();
    if (!fights) return core::Fail("no fights");
    if (PhaseAt(self->Now()) != kQualifying) {
      *refusal = kRetTourneyNotQualifying;
      return core::Fail("not the qualifying phase");
    }
    auto loaded = self->Load(c.world);
    if (!loaded) return core::Fail(loaded.error());
    Value& record = loaded.value();
    const Value* me = Entrant(record, c.playerId);
    // Settled fights are counted, so after ten the eleventh is turned down here.
    if (me && IntOf(*me, kFights) >= kQualifyingFights) {
      *refusal = kRetTourneyNoFightsLeft;
      return core::Fail("the week's qualifying fights are used up");
    }
    auto side = fights->OwnSide(c, lineup, 1, refusal);
    if (!side) return core::Fail(side.error());
    // The entrant's group: a newcomer joins the smallest.
    int32_t group = me ? IntOf(*me, kGroup) : 0;
    // Equal sizes go to the lower number: with six entrants everywhere the first newcomer joins
    // group 1, and the next, finding seven there, group 2.
    if (group == 0) {
      int32_t smallest = 0;
      for (int32_t g = 1; g <= kQualifyingGroups; ++g) {
        const size_t size = GroupRanking(record, g).size();
        if (smallest == 0 || size < GroupRanking(record, smallest).size()) smallest = g;
      }
      group = smallest;
    }
    // The opponent: the entrant just above the player in its group (the best when the player leads it).
    const Value* opponent = nullptr;
    // The last entrant seen before the player is the one just above. A newcomer is not in the
    // ranking, so the loop runs to its end and gives the lowest-ranked entrant.
    for (const Value* entrant : GroupRanking(record, group)) {
      if (Int64Of(*entrant, kUid) == c.playerId) break;
      opponent = entrant;
    }
    // Reached when the player leads the group; the first other entrant is then the second in rank.
    if (!opponent)
      for (const Value* entrant : GroupRanking(record, group))
        if (Int64Of(*entrant, kUid) != c.playerId) {
          opponent = entrant;
          break;
        }
    if (!opponent) {
      *refusal = kRetFightNoTarget;
      return core::Fail("nobody to fight in group " + std::to_string(group));
    }
    auto account = c.world.Record(c.playerId, kind::Account);
    auto partners = c.world.Records(c.playerId, kind::Partner);
    if (!account || !partners) return core::Fail("no account");
    // Only the generals in the line-up count, not all partners held. The sum is kept in 64 bits
    // and capped when stored, and it must be taken before the side is moved into the plan.
    int64_t power = 0;
    for (int32_t id : side.value().generals)
      for (const Value& partner : partners.value())
        if (IntOf(partner, "partnerId") == id) power += IntOf(partner, kPower);
    FightPlan plan;
    plan.battleId = kTourneyBattleId;
    plan.own = std::move(side.value());
    FightSide listedRow = ListedRowSide(*opponent);
    listedRow.level = std::max<int64_t>(1, listedRow.level);
    auto listed = fights->ListedSide(std::move(listedRow), refusal);
    if (!listed) return core::Fail(listed.error());
    plan.opponent = std::move(listed.value());
    // Carries to settle what was found here. The group matters most: it is chosen once, so a
    // newcomer is entered in the group it actually fought in.
    plan.context = Table({{kGroup, Value(group)},
                          {kPower, Value(static_cast<int32_t>(std::min<int64_t>(power, INT32_MAX)))},
                          {kLevel, Value(std::max(1, IntOf(account.value(), acc::LV)))},
                          {kVip, Value(IntOf(account.value(), acc::vip))},
                          {kHead, Value(IntOf(account.value(), acc::headIcon))},
                          {kName, Value(TextOf(account.value(), acc::nickName))}});
    return plan;
  };
  mode.settle = [self](CommandContext& c, const FightPlan& plan, const FightEnd& end, Value& info) -> core::Status {
    // The record is loaded again because planning worked on its own copy and saved nothing.
    auto loaded = self->Load(c.world);
    if (!loaded) return core::Fail(loaded.error());
    Value& record = loaded.value();
    Value* me = Entrant(record, c.playerId);
    // A newcomer becomes an entrant only when its first fight is settled, so a refused request
    // leaves no trace in the groups.
    if (!me) {
      ListOf(record, kEntrants)
          .push_back(Table({{kUid, Value(c.playerId)},
                            {kGroupPoints, Value(0)},
                            {kStatValue, Value(0)},
                            {kFights, Value(0)},
                            {kAlliance, Value("")},
                            {kGroup, Value(IntOf(plan.context, kGroup))}}));
      me = &ListOf(record, kEntrants).back();
    }
    // The entrant follows the line-up it last fought with: that is the team of its rounds.
    auto& m = me->AsMap();
    for (std::string_view field : {kName, kLevel, kVip, kHead, kPower})
      m.Set(field, plan.context.AsMap().Get(field)->CloneDeep());
    m.Set(kGenerals, IntList(plan.own.generals));
    m.Set(kLevels, IntList(plan.own.levels));
    // A loss earns a point as well: six wins in ten fights make 6 * 2 + 4 * 1 = 16 points. The
    // statistic, which breaks ties on points, counts a player's wins and would be 6.
    SetInt(*me, kGroupPoints,
           int64_t{IntOf(*me, kGroupPoints)} + (end.won ? kQualifyingWinPoints : kQualifyingLossPoints));
    if (end.won) SetInt(*me, kStatValue, int64_t{IntOf(*me, kStatValue)} + 1);
    SetInt(*me, kFights, int64_t{IntOf(*me, kFights)} + 1);
    info.AsMap().Set(kGroupPoints, Value(IntOf(*me, kGroupPoints)));
    c.CountQuest(game::rules::quest::kTourney, 1);
    return self->Save(c.world, record);
  };
  return mode;
}

}  // namespace devstack::tourney
