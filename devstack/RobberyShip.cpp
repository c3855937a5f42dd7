// The ship voyage's stages, steps, resets, rewards and figure fights, and the robbery's targets, attempts, logs,
// collect and fights.
#include "devstack/RobberyShip.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/ItemUseCommands.h"
#include "devstack/PvpCommands.h"
#include "devstack/ServerFight.h"
#include "game/rules/ShipRules.h"

namespace devstack {

using core::Value;
namespace acc = game::rules::account;
namespace rship = game::rules::ship;
namespace rrob = game::rules::robbery;

namespace {

// This family is the "func" of the ship mode's replies and the next one of the robbery's; the
// "subFunc" beside it tells the replies of a family apart.
constexpr int32_t kShipFamily = game::rules::ReplyFunc::kCB_Ship;
constexpr int32_t kRobberyFamily = game::rules::ReplyFunc::kCB_Robbed;
namespace Func = game::rules::Func;
namespace SubFunc = game::rules::SubFunc;
// The record members of the stack's own records.
constexpr std::string_view kStage = "stage", kGeneration = "generation", kCount = "count", kMoney = "money",
                           kLogs = "logs", kOffered = "offered", kItem = "item", kPlayers = "players",
                           kGenerals = "generals", kLevels = "levels";
// These keys are shared by roster entries, computer players and fight contexts, so code such as
// WirePlayer and the robbery's plan can read real and computer players alike.
constexpr std::string_view kUid = "uid", kName = "nickName", kLevel = "level", kPower = "power", kHead = "headCode",
                           kServer = "serverNumber";
// Computer players of both modes: their names and generals.
const char* const kFigureNames[] = {"海鲨", "浪客", "潮生", "帆影", "礁石", "风行", "沧澜", "水寨", "横江", "飞鱼"};
// ComputerPlayer indexes this list modulo a literal 5, so a change in its length needs a change
// there too.
constexpr int32_t kFigureGenerals[] = {1001, 1002, 1004, 1005, 1006};
// The ST_Battle row whose map the figure and robbery fights are fought on.
constexpr int64_t kModeBattleId = kArenaBattleId;

// Only the head of a reply; a handler adds its own members before sending, and a reset, a step or
// a bought attempt sends the head as it is.
Value Reply(int32_t family, int32_t subFunc) {
  return Table({{"func", Value(family)}, {"subFunc", Value(subFunc)}});
}

// Reads a counter from the account's buyToday map. The account is mutable because Nested creates
// the map when it is missing. The fallback stands in for a missing or unconvertible entry, so an
// untouched attempts entry reads as the full kDailyAttempts.
int32_t Daily(Value& account, std::string_view entry, int32_t fallback) {
  const Value* v = Nested(account, acc::buyToday).Get(entry);
  return v ? net::DynNetObject::ToInt(*v).value_or(fallback) : fallback;
}
// The same read on the account's values map, which holds the stage states and the ship steps left.
int32_t Lasting(Value& account, std::string_view entry, int32_t fallback) {
  const Value* v = Nested(account, acc::values).Get(entry);
  return v ? net::DynNetObject::ToInt(*v).value_or(fallback) : fallback;
}

// A computer player with `size` generals of `level`.
Value ComputerPlayer(int64_t uid, const std::string& name, int32_t level, int32_t size, int32_t pick) {
  // Takes consecutive generals from the list, wrapping at its end: pick 7 with size 3 starts at
  // index 2 and gives 1004, 1005, 1006. Up to five generals are distinct. The size must be at
  // least 1, since the first general is also the head icon, and the pick must not be negative.
  std::vector<int32_t> generals, levels;
  for (int32_t k = 0; k < size; ++k) {
    generals.push_back(kFigureGenerals[(pick + k) % 5]);
    levels.push_back(level);
  }
  return Table({{kUid, Value(uid)},
                {kName, Value(name)},
                {kLevel, Value(level)},
                {kPower, Value(GeneralPower(level, 10000, 0) * size)},
                {kHead, Value(generals[0])},
                {kServer, Value(1)},
                {kGenerals, IntList(generals)},
                {kLevels, IntList(levels)}});
}

// A player as the client's record (the line-up stays on the stack).
Value WirePlayer(const Value& player, int32_t classId) {
  // Works on a copy, because the caller's value may be the one kept in a record or still needed
  // for its line-up. The RPCNetID joins the class id and the uid, such as "30,<uid>" for a ship
  // figure and "31,<uid>" for a robbery target.
  Value out = player.CloneDeep();
  out.AsMap().Erase(kGenerals);
  out.AsMap().Erase(kLevels);
  out.AsMap().Set("RPCNetID", Value(std::to_string(classId) + "," + std::to_string(IntOf(player, kUid))));
  return out;
}

// A player's record of a kind, made empty on first use.
core::Result<Value> OwnRecord(GameWorld& world, int64_t owner, std::string_view kind, Value fresh = Value::MakeMap()) {
  // The result is a copy in both cases, so edits to it reach the world only through SaveRecord. A
  // missing record is added to the world at once, before the caller has decided anything.
  auto stored = world.Record(owner, kind);
  if (!stored) return core::Fail(stored.error());
  if (stored.value().IsMap()) return stored.value().CloneDeep();
  auto added = world.AddRecord(owner, kind, std::move(fresh));
  if (!added) return core::Fail(added.error());
  return added.value().CloneDeep();
}

// What every handler of both modes starts from: the account and the player's own record of the mode.
struct Loaded {
  Value account, own;
};
// Fails when either record cannot be loaded. Since OwnRecord adds a missing mode record, even a
// command that is refused afterwards leaves an empty one behind.
core::Result<Loaded> LoadOwn(CommandContext& c, std::string_view kind) {
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  auto own = OwnRecord(c.world, c.playerId, kind);
  if (!own) return core::Fail(own.error());
  return Loaded{std::move(account.value()), std::move(own.value())};
}

// A refusal is an answer and not a failure: the client gets the code, the log gets the reason, and
// the handler returns success. Callers must refuse before they save anything.
core::Status Refuse(CommandContext& c, int32_t ret, std::string_view why) {
  core::Logger::LogWarning("devstack: refused " + std::to_string(c.Int("func")) + ": " + std::string(why));
  c.Error(ret);
  return {};
}

// ---- ship ----

int32_t StageState(Value& account, int32_t stage) {
  // A stage without an entry reads as 0: no slot beaten, not completed, reward not taken.
  return Lasting(account, rship::StageEntry(stage), 0);
}

// Beats a slot of the stage: its bit, and a slot of the last row completes the stage.
void BeatSlot(Value& account, int32_t stage, int32_t slot) {
  // Slot n owns bit n - 1, so slot 3 sets the value 4. The OR keeps the other bits, and beating a
  // slot a second time changes nothing. Slots count from 1; a 0 would make the shift negative.
  int32_t state = StageState(account, stage) | (1 << (slot - 1));
  if (rship::LastRow(slot)) state |= rship::kCompletedBit;
  Nested(account, acc::values).Set(rship::StageEntry(stage), Value(state));
}

// Opens a stage and remembers it in the ship record. The step, reward and fight handlers take no
// stage from the client; they work on the one stored here.
core::Status ShipStage(CommandContext& c) {
  const int32_t stage = c.Int("guanKa");
  if (!c.Misfit().empty()) return {};
  auto loaded = LoadOwn(c, kShipKind);
  if (!loaded) return core::Fail(loaded.error());
  auto& [a, ship] = loaded.value();
  // The range is checked first, so the state of the stage before is read only for a valid number.
  // Stage 0 has no stage before it and passes 0.
  if (stage < 0 || stage >= rship::kStages || !rship::StageReachable(stage, stage > 0 ? StageState(a, stage - 1) : 0))
    return Refuse(c, kRetShipStageLocked, "stage " + std::to_string(stage) + " not reached");
  ship.AsMap().Set(kStage, Value(stage));
  if (auto saved = c.world.SaveRecord(c.playerId, kShipKind, ship); !saved) return saved;
  // The generation is 0 until the first reset. Together with stage and slot it fixes each figure,
  // so opening the same stage again shows the same figures.
  const int32_t state = StageState(a, stage), generation = IntOf(ship, kGeneration);
  Value reply = Reply(kShipFamily, SubFunc::kCB_ShipStage);
  reply.AsMap().Set("UID", Value(c.playerId));
  reply.AsMap().Set("guanKa", Value(stage));
  // A beaten slot's figure is gone: the client draws the missing member as beaten.
  for (int32_t slot = 1; slot <= rship::kSlots; ++slot)
    if (!rship::SlotBeaten(state, slot))
      reply.AsMap().Set("player" + std::to_string(slot), WirePlayer(ship::SlotFigure(stage, slot, generation), 30));
  c.Reply(reply);
  return {};
}

// Pays the shown stage's coins once: the completed bit must be set and the reward-taken bit still
// clear. ShipReset clears both, so a stage can pay again after a reset.
core::Status ShipReward(CommandContext& c) {
  auto loaded = LoadOwn(c, kShipKind);
  if (!loaded) return core::Fail(loaded.error());
  auto& [a, ship] = loaded.value();
  // A missing stage reads as 0, and a stored one out of range is brought back to the nearest valid
  // stage.
  const int32_t stage = std::clamp(IntOf(ship, kStage), 0, rship::kStages - 1);
  const int32_t state = StageState(a, stage);
  if ((state & rship::kCompletedBit) == 0 || (state & rship::kRewardTakenBit) != 0)
    return Refuse(c, kRetShipNoReward, "stage " + std::to_string(stage) + " has no reward to take");
  // The taken mark and the coins are changed in the same account copy and saved by one call, so
  // neither is stored without the other.
  Nested(a, acc::values).Set(rship::StageEntry(stage), Value(state | rship::kRewardTakenBit));
  // The sum is made in 64 bits, so adding to a balance near the int32 limit does not overflow
  // before SetInt gets it.
  SetInt(a, acc::money, int64_t{IntOf(a, acc::money)} + ship::RewardCoins(stage));
  if (auto saved = SaveAccount(c, a, Changes({kChangeCoins})); !saved) return saved;
  Value reply = Reply(kShipFamily, SubFunc::kCB_ShipReward);
  reply.AsMap().Set("itemId", Value(ship::kRewardItem));
  reply.AsMap().Set("itemCount", Value(ship::RewardCoins(stage)));
  c.Reply(reply);
  return {};
}

// Starts the voyage over when the day's count and the VIP level allow another reset. The steps
// left are not refilled here.
core::Status ShipReset(CommandContext& c) {
  auto loaded = LoadOwn(c, kShipKind);
  if (!loaded) return core::Fail(loaded.error());
  auto& [a, ship] = loaded.value();
  const int32_t used = std::max(0, Daily(a, rship::resetsEntry, 0));
  if (!rship::ResetAllowed(used, IntOf(a, acc::vip)))
    return Refuse(c, kRetShipNoReset, std::to_string(used) + " resets used today");
  // The count lives in the daily map while the stage states cleared below live in the lasting one;
  // both are part of the account saved at the end.
  Nested(a, acc::buyToday).Set(rship::resetsEntry, Value(used + 1));
  for (int32_t stage = 0; stage < rship::kStages; ++stage)
    Nested(a, acc::values).Set(rship::StageEntry(stage), Value(0));
  // New figures on every map.
  ship.AsMap().Set(kGeneration, Value(IntOf(ship, kGeneration) + 1));
  // Back on the first stage, so a step, reward or fight acts there until the client opens another
  // one.
  ship.AsMap().Set(kStage, Value(0));
  if (auto saved = c.world.SaveRecord(c.playerId, kShipKind, ship); !saved) return saved;
  if (auto saved = SaveAccount(c, a, ""); !saved) return saved;
  c.Reply(Reply(kShipFamily, SubFunc::kCB_ShipReset));
  return {};
}

// Beats a slot without a fight, for one step. It takes the lowest slot that is open and unbeaten
// on the shown stage and marks it as a won fight would.
core::Status ShipStep(CommandContext& c) {
  auto loaded = LoadOwn(c, kShipKind);
  if (!loaded) return core::Fail(loaded.error());
  auto& [a, ship] = loaded.value();
  const int32_t stage = std::clamp(IntOf(ship, kStage), 0, rship::kStages - 1);
  // An account without a steps entry starts with kDefaultSteps; the first step writes the entry.
  const int32_t state = StageState(a, stage), steps = Lasting(a, rship::stepsEntry, rship::kDefaultSteps);
  if (rship::CheckStep(stage, IntOf(a, acc::LV), IntOf(a, acc::vip), state, steps) != rship::StepGate::Open)
    return Refuse(c, kRetShipNoStep, "no step on stage " + std::to_string(stage));
  // The first open slot not yet beaten.
  int32_t slot = 1;
  while (slot <= rship::kSlots && (rship::SlotBeaten(state, slot) || !rship::SlotOpen(state, slot))) ++slot;
  // The search above ran past the last slot, so there is nothing to beat; refusing here keeps the
  // step from being spent.
  if (slot > rship::kSlots) return Refuse(c, kRetShipNoStep, "no open slot");
  BeatSlot(a, stage, slot);
  // The beaten slot and the spent step go into one save.
  Nested(a, acc::values).Set(rship::stepsEntry, Value(steps - 1));
  if (auto saved = SaveAccount(c, a, ""); !saved) return saved;
  c.Reply(Reply(kShipFamily, SubFunc::kCB_ShipStageStep));
  return {};
}

// The mode is handed to the same ServerFights it calls. It holds a weak pointer, because a shared
// one kept there would make the object own itself and never be freed.
FightMode ShipFightMode(const std::shared_ptr<ServerFights>& fights) {
  FightMode mode;
  std::weak_ptr<ServerFights> weak = fights;
  mode.plan = [weak](CommandContext& c, const std::vector<int32_t>& lineup, const std::vector<int32_t>& rest,
                     int32_t* refusal) -> core::Result<FightPlan> {
    auto fightsNow = weak.lock();
    if (!fightsNow) return core::Fail("the fights are gone");
    auto loaded = LoadOwn(c, kShipKind);
    if (!loaded) return core::Fail(loaded.error());
    auto& [account, ship] = loaded.value();
    // The stage comes from the ship record, so a fight can be planned only against figures of the
    // stage last opened.
    const int32_t stage = std::clamp(IntOf(ship, kStage), 0, rship::kStages - 1);
    const int32_t state = StageState(account, stage), generation = IntOf(ship, kGeneration);
    // The figure the fight names, by its uid, on the shown stage.
    int32_t slot = 0;
    Value figure;
    // The figures are not stored but built again from stage, slot and generation, and the uid
    // picks one out. A uid from before a reset has another generation in it and matches nothing.
    // An empty request skips the loop and leaves slot at 0.
    for (int32_t s = 1; s <= rship::kSlots && !rest.empty(); ++s) {
      Value candidate = ship::SlotFigure(stage, s, generation);
      if (IntOf(candidate, kUid) == rest[0]) slot = s, figure = candidate;
    }
    // Three cases end in one refusal: no figure has that uid, it is beaten already, or its slot is
    // not open yet.
    if (slot == 0 || rship::SlotBeaten(state, slot) || !rship::SlotOpen(state, slot)) {
      *refusal = kRetShipSlotClosed;
      return core::Fail("no open figure " + std::to_string(rest.empty() ? 0 : rest[0]));
    }
    auto plan = fightsNow->PlanAgainstListed(c, kModeBattleId, lineup, ListedRowSide(figure), refusal);
    if (!plan) return core::Fail(plan.error());
    // The settlement marks the stage and slot written here, whatever stage the player has opened
    // by the time the fight ends.
    plan.value().context = Table({{kStage, Value(stage)}, {"slot", Value(slot)}});
    return plan;
  };
  // A lost fight changes nothing. A won one loads the account afresh, so changes made during the
  // fight are kept, and sets the slot's bit just as a step does.
  mode.settle = [](CommandContext& c, const FightPlan& plan, const FightEnd& end, Value&) -> core::Status {
    if (!end.won) return {};
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    BeatSlot(account.value(), IntOf(plan.context, kStage), IntOf(plan.context, "slot"));
    return SaveAccount(c, account.value(), "");
  };
  mode.lineupSize = 6;
  return mode;
}

// ---- robbery ----

// The world's roster: the players who opened the robbery, with their look and line-up as of then.
core::Result<Value> Roster(GameWorld& world) {
  // One record under kWorldOwner serves all players. Its first form already has an empty player
  // list.
  auto roster = OwnRecord(world, kWorldOwner, kRobberyRosterKind, Table({{kPlayers, Value::MakeList()}}));
  if (roster) {
    // Callers take the list without checking it, so a missing or malformed one is replaced here.
    const Value* players = roster.value().AsMap().Get(kPlayers);
    if (!players || !players->IsList()) roster.value().AsMap().Set(kPlayers, Value::MakeList());
  }
  return roster;
}

// Adds up all the player's records of the item. Negative counts add nothing, the total stops at
// INT32_MAX, and records that cannot be read count as holding none.
int32_t HeldOf(GameWorld& world, int64_t player, int32_t itemId) {
  auto records = world.Records(player, kind::Item);
  int64_t total = 0;
  if (records)
    for (const Value& r : records.value())
      if (IntOf(r, "itemId") == itemId) total += std::max(0, IntOf(r, "count"));
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

// The player as a roster entry: name, level, the line-up's power and generals.
core::Result<Value> RosterEntry(CommandContext& c, Value& account) {
  // Follows the line-up's order and skips empty places and ids without a partner record. Power is
  // added in 64 bits and capped to fit an int32.
  auto partners = c.world.Records(c.playerId, kind::Partner);
  if (!partners) return core::Fail(partners.error());
  std::vector<int32_t> generals;
  int64_t power = 0;
  for (int32_t id : IntsOf(account, acc::lineup))
    for (const Value& partner : partners.value())
      if (id > 0 && IntOf(partner, "partnerId") == id) {
        generals.push_back(id);
        power += IntOf(partner, kPower);
      }
  // No level list is stored, unlike for computer players, so RobberyTargets falls back to the
  // player's own level for each general. An entry with no generals is passed over by Targets.
  return Table({{kUid, Value(c.playerId)},
                {kName, Value(TextOf(account, acc::nickName))},
                {kLevel, Value(std::max(1, IntOf(account, acc::LV)))},
                {kPower, Value(static_cast<int32_t>(std::min<int64_t>(power, INT32_MAX)))},
                {kHead, Value(IntOf(account, acc::headIcon))},
                {kServer, Value(1)},
                {kGenerals, IntList(generals)}});
}

// The five targets for the wanted item: players of the roster who hold it, then computer players.
std::vector<Value> Targets(CommandContext& c, const Value& roster, int32_t itemId, int32_t level, int32_t refresh) {
  // Goes through the roster in the order players joined and skips the caller, players without
  // generals and those who hold none of the item right now. The holdings are read live, although
  // the look and line-up are those of the player's last visit.
  std::vector<Value> out;
  if (const Value* players = roster.AsMap().Get(kPlayers); players && players->IsList())
    for (const Value& p : players->AsList())
      if (out.size() < static_cast<size_t>(rrob::kTargets) && IntOf(p, kUid) != c.playerId &&
          !IntsOf(p, kGenerals).empty() && HeldOf(c.world, IntOf(p, kUid), itemId) > 0)
        out.push_back(p.CloneDeep());
  // Fills the places left. With draw 2, k = 1 and item 3801 the pick is 15, the uid offset 500000
  // + 80100 + 15 = 580115, the level one below the player's and the team four generals. Draws lie
  // 7 picks apart and a list uses at most 5, so neighbouring draws share no pick.
  for (int32_t k = 0; out.size() < static_cast<size_t>(rrob::kTargets); ++k) {
    const int32_t pick = refresh * 7 + k;
    out.push_back(ComputerPlayer(rrob::kComputerUids + 500000 + itemId % 1000 * 100 + pick % 100,
                                 std::string(kFigureNames[pick % 10]) + std::to_string(k + 1),
                                 std::max(1, level - 2 + k), 3 + k % 3, pick));
  }
  return out;
}

// Brings the caller up to date in the shared roster, draws the targets, stores them as the offer
// and sends them. The fight's plan accepts only a target from that stored offer, so the offer is
// saved before the reply goes out.
core::Status RobberyTargets(CommandContext& c) {
  const int32_t refresh = c.Int("refresh"), itemId = c.Int("targetItemId");
  if (!c.Misfit().empty()) return {};
  if (itemId <= 0) return Refuse(c, kRetRobberyNoItem, "no wanted item");
  auto loaded = LoadOwn(c, kRobberyKind);
  if (!loaded) return core::Fail(loaded.error());
  auto& [account, own] = loaded.value();
  auto roster = Roster(c.world);
  if (!roster) return core::Fail(roster.error());
  // The player joins the roster (or is brought up to date in it).
  auto entry = RosterEntry(c, account);
  if (!entry) return core::Fail(entry.error());
  // A reference into the loaded roster, so the edits below are part of what is saved. Matching by
  // uid keeps one entry for each player.
  auto& players = roster.value().AsMap().Get(kPlayers)->AsList();
  auto it = std::find_if(players.begin(), players.end(), [&](const Value& p) { return IntOf(p, kUid) == c.playerId; });
  if (it == players.end())
    players.push_back(entry.value());
  else
    *it = entry.value();
  if (auto saved = c.world.SaveRecord(kWorldOwner, kRobberyRosterKind, roster.value()); !saved) return saved;
  // A fresh list on refresh 1 or after a fight (2); the first opening keeps the last one's draw.
  const int32_t draw = IntOf(own, "draw") + (refresh != 0 ? 1 : 0);
  const std::vector<Value> targets = Targets(c, roster.value(), itemId, IntOf(account, acc::LV), draw);
  Value offered = Value::MakeList();
  for (const Value& t : targets) offered.AsList().push_back(t);
  // The full entries are kept, generals and levels included, although the client gets them
  // without. The fight is later built from this snapshot.
  own.AsMap().Set(kOffered, offered);
  own.AsMap().Set(kItem, Value(itemId));
  own.AsMap().Set("draw", Value(draw));
  if (auto saved = c.world.SaveRecord(c.playerId, kRobberyKind, own); !saved) return saved;
  Value reply = Reply(kRobberyFamily, SubFunc::kCB_RobberyTargets);
  reply.AsMap().Set("UID", Value(c.playerId));
  reply.AsMap().Set("targetItemId", Value(itemId));
  reply.AsMap().Set("beRobbedCount", Value(IntOf(own, kCount)));
  reply.AsMap().Set("beRobbedMoney", Value(IntOf(own, kMoney)));
  Value list = Value::MakeList();
  for (size_t i = 0; i < targets.size(); ++i) {
    // The players' list and the numbered teams are matched by position: targets[0] comes first in
    // the list and has "team1s".
    list.AsList().push_back(WirePlayer(targets[i], 31));
    // Each target's team: its generals with their levels, one record a general.
    Value team = Value::MakeList();
    const auto generals = IntsOf(targets[i], kGenerals);
    const auto levels = IntsOf(targets[i], kLevels);
    for (size_t k = 0; k < generals.size(); ++k)
      team.AsList().push_back(
          Table({{"RPCNetID", Value("32," + std::to_string(IntOf(targets[i], kUid)) + "_" + std::to_string(k))},
                 {"partnerId", Value(generals[k])},
                 {"LV", Value(k < levels.size() ? levels[k] : IntOf(targets[i], kLevel))}}));
    reply.AsMap().Set("team" + std::to_string(i + 1) + "s", team);
  }
  reply.AsMap().Set("players", list);
  c.Reply(reply);
  return {};
}

// Sells one more attempt for diamonds, up to kBuysADay a day. Payment and counters are changed on
// the copy and stored by a single save, so a refusal costs nothing.
core::Status BuyAttempt(CommandContext& c) {
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  Value& a = account.value();
  const int32_t bought = std::max(0, Daily(a, rrob::boughtEntry, 0));
  if (bought >= rrob::kBuysADay) return Refuse(c, kRetRobberyNoBuys, "the day's purchases are made");
  if (!TakeDiamonds(a, rrob::kBuyPrice)) return Refuse(c, kRetRobberyNoGold, "not enough gold");
  Nested(a, acc::buyToday).Set(rrob::boughtEntry, Value(bought + 1));
  // Purchases and attempts left are separate counters. With no attempts entry yet, the purchase
  // adds to the full allowance and stores kDailyAttempts + 1.
  Nested(a, acc::buyToday).Set(rrob::attemptsEntry, Value(Daily(a, rrob::attemptsEntry, rrob::kDailyAttempts) + 1));
  if (auto saved = SaveAccount(c, a, Changes({21})); !saved) return saved;
  // The family's answer: the client routes it nowhere and closes its waiting panel.
  c.Reply(Reply(kRobberyFamily, Func::kRequestBuyRobberyCount + 1));
  return {};
}

// Sends the kept logs, newest first as AddLog stores them, or an empty list when there are none.
core::Status RobberyLogs(CommandContext& c) {
  auto own = OwnRecord(c.world, c.playerId, kRobberyKind);
  if (!own) return core::Fail(own.error());
  Value logs = Value::MakeList();
  const Value* kept = own.value().AsMap().Get(kLogs);
  int32_t n = 0;
  if (kept && kept->IsList())
    for (const Value& log : kept->AsList()) {
      Value wire = log.CloneDeep();
      // The id is made at sending, from the log's position: the newest is 0, so a log's number
      // moves up when another is added.
      wire.AsMap().Set("RPCNetID", Value("33," + std::to_string(c.playerId) + "_" + std::to_string(n++)));
      logs.AsList().push_back(wire);
    }
  Value reply = Reply(kRobberyFamily, SubFunc::kCB_RobberyLogs);
  reply.AsMap().Set("Logs", logs);
  c.Reply(reply);
  return {};
}

// Pays out what AddLog gathered for this player's losses. The pot is emptied and saved before the
// coins are added, so the same amount cannot be collected twice.
core::Status CollectRobbedMoney(CommandContext& c) {
  auto loaded = LoadOwn(c, kRobberyKind);
  if (!loaded) return core::Fail(loaded.error());
  auto& [account, own] = loaded.value();
  const int32_t amount = std::max(0, IntOf(own, kMoney));
  own.AsMap().Set(kMoney, Value(0));
  if (auto saved = c.world.SaveRecord(c.playerId, kRobberyKind, own); !saved) return saved;
  // With nothing to collect the account is not saved, but the client still gets its answer with an
  // amount of 0.
  if (amount > 0) {
    SetInt(account, acc::money, int64_t{IntOf(account, acc::money)} + amount);
    if (auto saved = SaveAccount(c, account, Changes({kChangeCoins})); !saved) return saved;
  }
  Value reply = Reply(kRobberyFamily, SubFunc::kCB_RobbedMoney);
  reply.AsMap().Set("beRobbedMoney", Value(amount));
  c.Reply(reply);
  return {};
}

// Adds a log to a player's robbery record, newest first, the oldest dropped past the limit.
core::Status AddLog(CommandContext& c, int64_t owner, Value log, int32_t robbedCountAdd, int32_t moneyAdd) {
  // Loads the owner's record afresh, as the owner may be the robber or the robbed player, and
  // creates it if needed. The counts add to the stored ones, so the money grows until it is
  // collected.
  auto stored = OwnRecord(c.world, owner, kRobberyKind);
  if (!stored) return core::Fail(stored.error());
  Value& record = stored.value();
  Value logs = Value::MakeList();
  // The new log goes in first and the old ones follow while there is room, which drops the oldest.
  logs.AsList().push_back(std::move(log));
  if (const Value* kept = record.AsMap().Get(kLogs); kept && kept->IsList())
    for (const Value& old : kept->AsList())
      if (logs.AsList().size() < robbery::kLogsKept) logs.AsList().push_back(old);
  record.AsMap().Set(kLogs, logs);
  SetInt(record, kCount, int64_t{IntOf(record, kCount)} + robbedCountAdd);
  SetInt(record, kMoney, int64_t{IntOf(record, kMoney)} + moneyAdd);
  return c.world.SaveRecord(owner, kRobberyKind, record);
}

// Takes one piece of the item from a player who is not the command's: its record saved and pushed to it.
core::Status TakeItemFrom(CommandContext& c, int64_t owner, int32_t itemId) {
  auto records = c.world.Records(owner, kind::Item);
  if (!records) return core::Fail(records.error());
  // Takes from the first record that has a piece left and stops there. A record that falls to 0 is
  // saved with that count, not removed.
  for (const Value& r : records.value()) {
    if (IntOf(r, "itemId") != itemId || IntOf(r, "count") < 1) continue;
    Value changed = r.CloneDeep();
    changed.AsMap().Set("count", Value(IntOf(r, "count") - 1));
    if (auto saved = c.world.SaveRecord(owner, kind::Item, changed); !saved) return saved;
    Value group = Value::MakeList();
    group.AsList().push_back(changed);
    // Sends the owner only the changed record, as an update of the item kind.
    c.Push(owner, Table({{"func", Value(game::rules::ReplyFunc::kCB_Update)},
                         {"subFunc", Value(std::string(kind::Item))},
                         {"NetGroup", group}}));
    return {};
  }
  // Holding none is no error; the caller has checked with HeldOf before.
  return {};
}

FightMode RobberyFightMode(const std::shared_ptr<ServerFights>& fights, std::function<int64_t()> now) {
  FightMode mode;
  std::weak_ptr<ServerFights> weak = fights;
  mode.plan = [weak](CommandContext& c, const std::vector<int32_t>& lineup, const std::vector<int32_t>& rest,
                     int32_t* refusal) -> core::Result<FightPlan> {
    auto fightsNow = weak.lock();
    if (!fightsNow) return core::Fail("the fights are gone");
    auto loaded = LoadOwn(c, kRobberyKind);
    if (!loaded) return core::Fail(loaded.error());
    auto& [account, own] = loaded.value();
    // This only checks the attempts; one is spent when the fight is settled.
    if (Daily(account, rrob::attemptsEntry, rrob::kDailyAttempts) < 1) {
      *refusal = kRetRobberyNoAttempts;
      return core::Fail("no attempts left");
    }
    const Value* offered = own.AsMap().Get(kOffered);
    const Value* target = nullptr;
    // The pointer leads into the loaded record, so it is valid only as long as that record lives
    // in this call. An empty request leaves it null and is refused below.
    if (offered && offered->IsList() && !rest.empty())
      for (const Value& t : offered->AsList())
        if (IntOf(t, kUid) == rest[0]) target = &t;
    if (!target) {
      *refusal = kRetRobberyNotTarget;
      return core::Fail("not an offered target");
    }
    auto side = fightsNow->OwnSide(c, lineup, 1, refusal);
    if (!side) return core::Fail(side.error());
    FightPlan plan;
    plan.battleId = kModeBattleId;
    plan.own = std::move(side.value());
    const int64_t uid = IntOf(*target, kUid);
    // A placeholder that one of the two branches replaces.
    core::Result<FightSide> opponent = core::Fail("");
    // Uids from kComputerUids on belong to computer players, whose side is built from the offered
    // entry alone. A real player's side is made from the uid and the offered generals, then given
    // the name, level and head icon the list showed.
    if (uid < rrob::kComputerUids) {
      opponent = fightsNow->SideOf(c, uid, IntsOf(*target, kGenerals), 11, refusal);
      if (opponent) {
        opponent.value().name = TextOf(*target, kName);
        opponent.value().uid = uid;
        opponent.value().level = IntOf(*target, kLevel);
        opponent.value().headIcon = IntOf(*target, kHead);
      }
    } else {
      opponent = fightsNow->ListedSide(ListedRowSide(*target), refusal);
    }
    if (!opponent) return core::Fail(opponent.error());
    plan.opponent = std::move(opponent.value());
    // The settlement reads the target and the wanted item from here, so a new list opened during
    // the fight does not change what is at stake.
    plan.context = Table({{kUid, Value(uid)},
                          {kName, Value(TextOf(*target, kName))},
                          {kLevel, Value(IntOf(*target, kLevel))},
                          {kItem, Value(IntOf(own, kItem))}});
    return plan;
  };
  // Runs for wins and losses alike. The order is: the robber's item, the target's item, the
  // robber's account, then the logs. A failed save ends it there.
  mode.settle = [now](CommandContext& c, const FightPlan& plan, const FightEnd& end, Value&) -> core::Status {
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    Value& a = account.value();
    // The attempt is spent whatever the result, and the count does not fall below 0.
    Nested(a, acc::buyToday)
        .Set(rrob::attemptsEntry, Value(std::max(0, Daily(a, rrob::attemptsEntry, rrob::kDailyAttempts) - 1)));
    const int64_t target = IntOf(plan.context, kUid);
    const int32_t itemId = IntOf(plan.context, kItem);
    // The amount depends on the target's level at the offer. The same figure goes to the robber,
    // into both logs and into the target's pot.
    const int32_t money = robbery::MoneyTaken(IntOf(plan.context, kLevel));
    const bool real = target < rrob::kComputerUids;
    // A won robbery takes one piece of the wanted item (a real player must still hold it) and the money.
    const bool takesItem = end.won && (!real || HeldOf(c.world, target, itemId) > 0);
    // Stays empty after a loss, or when a real target has given away the last piece since the
    // offer; the money is still taken in the latter case.
    std::vector<int32_t> robbed;
    if (end.won) {
      SetInt(a, acc::money, int64_t{IntOf(a, acc::money)} + money);
      if (takesItem) {
        auto items = HeldItems::Load(c);
        if (!items) return core::Fail(items.error());
        items.value().Add(itemId, 1);
        if (auto saved = items.value().Save(c); !saved) return saved;
        robbed.push_back(itemId);
        if (real)
          if (auto taken = TakeItemFrom(c, target, itemId); !taken) return taken;
      }
    }
    if (auto saved = SaveAccount(c, a, Changes({kChangeCoins})); !saved) return saved;
    // Read once, so both players' logs carry the same time.
    const int64_t at = now();
    // Builds the log from its owner's view: a won robbery is logged as not lost for the robber and
    // as lost for the target. Kind 1 marks the robber's log and 0 the robbed player's.
    auto log = [&](bool lost, const std::string& other, int32_t kind, std::vector<int32_t> items) {
      return Table({{"pvpLost", Value(lost ? 1 : 0)},
                    {"rightName", Value(other)},
                    {"createTime", Value(at)},
                    {"logKind", Value(kind)},
                    {"robbedItems", IntList(items)},
                    {"moneyAmount", Value(end.won ? money : 0)}});
    };
    // The robber's record gets the log alone; its count and money are for robberies suffered,
    // hence the two zeros.
    if (auto added = AddLog(c, c.playerId, log(!end.won, TextOf(plan.context, kName), 1, robbed), 0, 0); !added)
      return added;
    // The robbed player's side: its count, and what it may collect for the money taken.
    if (real)
      if (auto added = AddLog(c, target, log(end.won, TextOf(a, acc::nickName), 0, {}), 1, end.won ? money : 0); !added)
        return added;
    return {};
  };
  return mode;
}

}  // namespace

namespace ship {

// The same arguments give the same figure, which lets the stage reply and the fight's plan build
// it separately and agree on its uid.
Value SlotFigure(int32_t stage, int32_t slot, int32_t generation) {
  const int32_t row = (slot - 1) / rship::kSlotsARow;
  // For generation 2, stage 1, slot 5 the pick is 26 + 12 + 5 = 43 and the uid offset 2000 + 100 +
  // 5 = 2105. The name is entry 3 of the list followed by "25", for the second stage and slot 5.
  // Each further row adds three levels and one general.
  const int32_t pick = generation * 13 + stage * 12 + slot;
  const int64_t uid = rrob::kComputerUids + int64_t{generation % 1000} * 1000 + stage * 100 + slot;
  return ComputerPlayer(uid, std::string(kFigureNames[pick % 10]) + std::to_string(stage + 1) + std::to_string(slot),
                        20 + 10 * stage + 3 * row, 2 + row, pick);
}

}  // namespace ship

void RegisterRobberyShip(CommandTable& table, std::shared_ptr<ServerFights> fights, std::function<int64_t()> now) {
  table.Register(Func::kRequestShipStage, ShipStage);
  table.Register(Func::kRequestShipReward, ShipReward);
  table.Register(Func::kRequestShipReset, ShipReset);
  table.Register(Func::kRequestShipStageStep, ShipStep);
  table.Register(Func::kRequestRobberyTargets, RobberyTargets);
  table.Register(Func::kRequestBuyRobberyCount, BuyAttempt);
  table.Register(Func::kRequestRobberyLogs, RobberyLogs);
  table.Register(Func::kRequestCollectRobbedMoney, CollectRobbedMoney);
  // Without a fight service the eight commands above still work, and just the two fight modes are
  // left out.
  if (!fights) return;
  fights->RegisterMode(rship::kBattleType, ShipFightMode(fights));
  fights->RegisterMode(rrob::kBattleType, RobberyFightMode(fights, std::move(now)));
}

}  // namespace devstack
