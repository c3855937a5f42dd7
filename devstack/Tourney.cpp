// The tournament's weekly phases, the server record's phase fields kept in step, and the state, winners and leave
// commands.
#include "devstack/Tourney.h"

#include <string>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/PvpCommands.h"
#include "devstack/TourneyBracket.h"
#include "game/rules/CommandIds.h"
#include "game/rules/TourneyRules.h"

namespace devstack {

using core::Value;
namespace Func = game::rules::Func;
namespace SubFunc = game::rules::SubFunc;
namespace rules = game::rules::tourney;

namespace tourney {

namespace {
constexpr int64_t kZoneOffset = 8 * 3600;  // the game's day and week run on UTC+8
constexpr int64_t kWeek = 7 * 86400;
// 1970-01-01 was a Thursday, three days into its week.
constexpr int64_t kThursdayIntoWeek = 3 * 86400;

// The start of each phase in seconds into the week, in order.
struct PhaseStart {
  int32_t phase;
  int64_t at;
};
std::vector<PhaseStart> Starts() {
  std::vector<PhaseStart> starts{{kQualifying, 0}};
  for (int32_t round = 1; round <= 4; ++round)
    for (int32_t step = 0; step < 5; ++step)
      starts.push_back({5 * round - 3 + step, kRoundsStart + (round - 1) * kRoundSeconds + kStepStarts[step]});
  starts.push_back({kOver, kOverStart});
  starts.push_back({kClosed, kClosedStart});
  return starts;
}
}  // namespace

int64_t WeekStart(int64_t unixSeconds) {
  const int64_t local = unixSeconds + kZoneOffset + kThursdayIntoWeek;
  const int64_t into = ((local % kWeek) + kWeek) % kWeek;
  return unixSeconds - into;
}

int32_t PhaseAt(int64_t unixSeconds) {
  const int64_t into = unixSeconds - WeekStart(unixSeconds);
  int32_t phase = kQualifying;
  for (const PhaseStart& start : Starts())
    if (into >= start.at) phase = start.phase;
  return phase;
}

Value PhaseTimes(int64_t unixSeconds) {
  const int64_t week = WeekStart(unixSeconds);
  const auto starts = Starts();
  Value times = Value::MakeMap();
  for (size_t i = 0; i < starts.size(); ++i) {
    const int64_t end = i + 1 < starts.size() ? starts[i + 1].at : kWeek;
    times.AsMap().Set(std::to_string(starts[i].phase), Value(week + end));
  }
  // A round's fighting phase counts down to the end of its results.
  for (int32_t round = 1; round <= 4; ++round)
    times.AsMap().Set(std::to_string(5 * round), *times.AsMap().Get(std::to_string(5 * round + 1)));
  return times;
}

}  // namespace tourney

namespace {

constexpr int32_t kFamily = game::rules::ReplyFunc::kCB_WanZheDaHuiSystem;
constexpr std::string_view kBetWeekField = "tourneyWeek";  // the server record: the week the bet lists are of
constexpr int64_t kZoneSeconds = 8 * 3600;
constexpr int32_t kQuestRewardFamily = game::rules::ReplyFunc::kCB_QuestRewardSystem;

Value FamilyReply(int32_t subFunc) {
  return Table({{"func", Value(kFamily)}, {"subFunc", Value(subFunc)}});
}

// A participant as the client's record (the line-up it fights with stays on the stack), its detail and team.
Value WireParticipant(const Value& p) {
  Value out = p.CloneDeep();
  for (std::string_view internal : {tourney::kGenerals, tourney::kLevels, tourney::kDetail, tourney::kTeam})
    out.AsMap().Erase(internal);
  out.AsMap().Set("RPCNetID", Value("20," + std::to_string(IntOf(p, tourney::kParticipantId))));
  return out;
}

// The player's server record in step with the week: the phase, its countdown ends, and at a new week's first
// command the account's bet lists emptied; the close of a tournament tells an open entry to go.
core::Status KeepPhase(CommandContext& c, int64_t t) {
  auto global = c.world.Record(c.playerId, kind::Global);
  if (!global || !global.value().IsMap()) return {};
  const int32_t phase = tourney::PhaseAt(t);
  const Value times = tourney::PhaseTimes(t);
  const Value* stored = global.value().AsMap().Get(tourney::kPhaseTimesField);
  const int32_t was = IntOf(global.value(), tourney::kStateField);
  const int64_t week = tourney::WeekStart(t);
  const Value* betWeek = global.value().AsMap().Get(kBetWeekField);
  const bool newWeek = !betWeek || betWeek->ToInt64().value_or(0) != week;
  // The tournament's day for its go-to: midnight UTC+8 of today while one is open.
  const int64_t day = phase == tourney::kClosed ? 0 : t - ((t + kZoneSeconds) % 86400 + 86400) % 86400;
  const Value* start = global.value().AsMap().Get(rules::startTimeMember);
  const bool newDay = !start || start->ToInt64().value_or(-1) != day;
  if (was == phase && stored && stored->IsMap() && IntOf(*stored, "1") == IntOf(times, "1") && !newWeek && !newDay)
    return {};
  Value record = global.value().CloneDeep();
  record.AsMap().Set(rules::startTimeMember, Value(day));
  record.AsMap().Set(tourney::kStateField, Value(phase));
  record.AsMap().Set(tourney::kPhaseTimesField, times);
  record.AsMap().Set(kBetWeekField, Value(week));
  if (auto saved = c.world.SaveRecord(c.playerId, kind::Global, record); !saved) return saved;
  if (newWeek) {
    auto account = LoadAccount(c);
    if (!account) return core::Fail(account.error());
    for (std::string_view list : {rules::betTargets, rules::betValues, rules::betTypes})
      account.value().AsMap().Set(list, IntList(std::vector<int32_t>(rules::kBetGroups, 0)));
    if (auto saved = SaveAccount(c, account.value(), {}); !saved) return saved;
  }
  c.UpdateRecord(kind::Global, record);
  if (phase == tourney::kClosed && was != tourney::kClosed && was != 0) {
    c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_WorldBossSystem)},
                   {"subFunc", Value(SubFunc::kCB_TourneyClosed)},
                   {"CloseWanZheDaHui", Value(tourney::kClosed)}}));
  }
  return {};
}

core::Status State(CommandContext& c, const tourney::Bracket& bracket) {
  const int32_t asked = c.Int("wanZheDaHuiState");
  if (!c.Misfit().empty()) return {};
  auto loaded = bracket.Load(c.world);
  if (!loaded) return core::Fail(loaded.error());
  const Value& record = loaded.value();
  const auto& participants = tourney::ListOf(record, tourney::kParticipantsField);
  for (const Value& participant : participants) {
    Value reply = FamilyReply(SubFunc::kCB_TourneyStateUpdate);
    reply.AsMap().Set("next", Value(1));
    reply.AsMap().Set("PlayerDetailTeamsCount", Value(1));
    Value group = Value::MakeList();
    group.AsList().push_back(WireParticipant(participant));
    reply.AsMap().Set("WanZheDaHui", group);
    const int64_t uid = participant.AsMap().Get(tourney::kUid)->ToInt64().value_or(0);
    const Value* detail = participant.AsMap().Get(tourney::kDetail);
    Value details = Value::MakeList();
    if (detail && detail->IsMap()) {
      Value d = detail->CloneDeep();
      d.AsMap().Set("RPCNetID", Value("21," + std::to_string(uid)));
      details.AsList().push_back(d);
    }
    Value team = Value::MakeList();
    const auto& members = tourney::ListOf(participant, tourney::kTeam);
    for (size_t i = 0; i < members.size(); ++i) {
      Value member = members[i].CloneDeep();
      member.AsMap().Set("RPCNetID", Value("22," + std::to_string(uid * 10 + static_cast<int64_t>(i))));
      team.AsList().push_back(member);
    }
    reply.AsMap().Set("playerDeatil1s", details);
    reply.AsMap().Set("team1s", team);
    c.Reply(reply);
  }
  if (!participants.empty()) {
    Value odds = FamilyReply(SubFunc::kCB_TourneyOdds);
    odds.AsMap().Set("TouZhuMoneyPeiLvs", IntList(IntsOf(record, tourney::kMoneyOddsField)));
    odds.AsMap().Set("TouZhuGMoneyPeiLvs", IntList(IntsOf(record, tourney::kVoucherOddsField)));
    c.Reply(odds);
  }
  const bool opening = asked == tourney::kClosed;
  // Opening the entry: the last tournament's first three too (empty places until one has ended).
  if (opening) {
    const auto& winners = tourney::ListOf(record, tourney::kWinners);
    Value reply = FamilyReply(SubFunc::kCB_TourneyPastWinners);
    for (size_t n = 1; n <= 3; ++n) {
      reply.AsMap().Set("winplayer" + std::to_string(n),
                        n <= winners.size() ? winners[n - 1].CloneDeep() : Value::MakeMap());
      reply.AsMap().Set("winteams" + std::to_string(n), Value::MakeList());
    }
    c.Reply(reply);
  }
  Value closing = FamilyReply(opening ? SubFunc::kCB_TourneyStateOpen : SubFunc::kCB_TourneyStateUpdate);
  closing.AsMap().Set("next", Value(0));
  closing.AsMap().Set("HideWait", Value(opening ? 1 : 0));
  closing.AsMap().Set("WanZheDaHuiState", Value(tourney::PhaseAt(bracket.Now())));
  closing.AsMap().Set("WanZheDaHuiSession", Value(record.AsMap().Get(tourney::kWeekField)->CloneDeep()));
  closing.AsMap().Set("WanZheDaHui", Value::MakeList());
  c.Reply(closing);
  return {};
}

}  // namespace

void RegisterTourney(CommandTable& table, std::function<int64_t()> now, std::shared_ptr<ServerFights> fights) {
  auto bracket = std::make_shared<tourney::Bracket>(now, fights);
  // Ahead of every command: the week's rounds fought and bets paid as their phases came, then the player's server
  // record told the phase (the client's phase watch reads it).
  table.AddBefore([bracket](CommandContext& c) -> core::Status {
    if (auto advanced = bracket->Advance(c); !advanced) return advanced;
    return KeepPhase(c, bracket->Now());
  });
  table.Register(Func::kRequestTourneyState, [bracket](CommandContext& c) { return State(c, *bracket); });
  tourney::RegisterTourneyBets(table, bracket, fights);
  if (fights) fights->RegisterMode(kTourneyQualifyingBattleType, bracket->QualifyingMode());
  // Leaving the entry: the stack sends nothing further on its own, so nothing to stop; no reply.
  table.Register(Func::kRequestTourneyLeave, [](CommandContext&) -> core::Status { return {}; });
  // The quest-reward family's 1412 carries nothing to do: its reply only closes what waits for it.
  table.Register(Func::kRequestQuestReward1412, [](CommandContext& c) -> core::Status {
    c.Reply(Table({{"func", Value(kQuestRewardFamily)}, {"subFunc", Value(Func::kRequestQuestReward1412 + 1)}}));
    return {};
  });
}

}  // namespace devstack
