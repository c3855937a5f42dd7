// The week's tournament record on the stack: the entrants of qualifying, the sixteen seeded participants, the
// fought matches, the odds and the bets; what advances it with the clock and the fights it plans.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/Result.h"
#include "core/Value.h"
#include "devstack/GameCommands.h"
#include "devstack/ServerFight.h"

namespace devstack::tourney {

// Members of the record and of its entries.
inline constexpr std::string_view kWeekField = "week", kEntrants = "entrants", kParticipantsField = "participants",
                                  kMatches = "matches", kBets = "bets", kMoneyOddsField = "moneyOdds",
                                  kVoucherOddsField = "voucherOdds", kSettledRound = "settledRound",
                                  kWinners = "winners";
// The past winners' figure slots: 100 the champion, 101 the runner-up (facing it), 102 the third place.
inline constexpr int32_t kPodiumSlot = 100;
inline constexpr std::string_view kUid = "uid", kName = "nickName", kLevel = "level", kVip = "vipLevel",
                                  kAlliance = "allianceName", kHead = "headCode", kPower = "power",
                                  kAppearance = "appearance", kFigureSlot = "figureSlot", kGenerals = "generals",
                                  kLevels = "levels", kGroupPoints = "groupPoints", kStatValue = "statValue",
                                  kGroup = "group", kFights = "fights", kParticipantId = "participantId",
                                  kSlot = "bracketSlot", kFinalCode = "finalCode", kDetail = "playerDetail1",
                                  kTeam = "team1";
// A bet: the bettor, its group, the plain target uid, type, stake, the odds it was taken at, and whether settled.
inline constexpr std::string_view kBettor = "bettor", kBetGroup = "betGroup", kTarget = "target", kType = "type",
                                  kStake = "stake", kOdds = "odds", kSettled = "settled";
// A fought match: its group, sides, winner and the seed that plays it again.
inline constexpr std::string_view kWest = "west", kEast = "east", kWinner = "winner", kSeed = "seed";

// A list member of a record (made when missing or no list; the const form reads an empty one).
core::ValueList& ListOf(core::Value& record, std::string_view name);
const core::ValueList& ListOf(const core::Value& record, std::string_view name);
// "round" + r + "Result".
std::string RoundResultField(int32_t round);

class Bracket : public std::enable_shared_from_this<Bracket> {
 public:
  Bracket(std::function<int64_t()> now, std::weak_ptr<ServerFights> fights);

  int64_t Now() const { return now_(); }
  // The week's record; a new week's has the computer entrants and nothing else but last week's first three.
  core::Result<core::Value> Load(GameWorld& world) const;
  core::Status Save(GameWorld& world, const core::Value& record) const;
  // Brings the record to the phase of now, once: seeding at qualifying's end, each round fought at its fighting
  // phase, the bets of a stage paid when its results count.
  core::Status Advance(CommandContext& c) const;

  // The qualifying fight (battle type 7): the player's line-up against the entrant above it in its group.
  FightMode QualifyingMode() const;
  // A fought match played again for a watcher: live while its round fights, as a replay afterwards.
  core::Result<FightPlan> MatchPlan(const core::Value& record, int32_t group) const;

  static core::Value* Entrant(core::Value& record, int64_t uid);
  static core::Value* Participant(core::Value& record, int64_t uid);
  static const core::Value* Match(const core::Value& record, int32_t group);
  // The two participants of a bet group (west first) once the rounds before have been fought; empty otherwise.
  static std::optional<std::pair<core::Value*, core::Value*>> Sides(core::Value& record, int32_t group);
  // The entrants of a qualifying group, best first.
  static std::vector<const core::Value*> GroupRanking(const core::Value& record, int32_t group);

 private:
  core::Status Seed(core::Value& record) const;
  core::Status FightRound(core::Value& record, int32_t round) const;
  core::Status PayBets(CommandContext& c, core::Value& record, int32_t phase) const;
  void SetOdds(core::Value& record, int32_t stage) const;
  core::Result<FightPlan> PlanBetween(const core::Value& west, const core::Value& east, int64_t battleId) const;

  std::function<int64_t()> now_;
  std::weak_ptr<ServerFights> fights_;
};

// 5203 (a bet), 5205 (a match watched) and 5207 (the qualifying group).
void RegisterTourneyBets(CommandTable& table, std::shared_ptr<Bracket> bracket, std::weak_ptr<ServerFights> fights);

}  // namespace devstack::tourney
