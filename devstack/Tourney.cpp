// The tournament's weekly phases, the server record's phase fields kept in step, and the state, winners and leave
// commands.
#include "devstack/Tourney.h"

#include <string>

#include "core/Logger.h"
#include "devstack/CommandHelpers.h"
#include "devstack/PvpCommands.h"
#include "game/rules/CommandIds.h"

namespace devstack {

using core::Value;
namespace Func = game::rules::Func;
namespace SubFunc = game::rules::SubFunc;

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

constexpr std::string_view kTourneyKind = "Tourney", kWeekField = "week", kParticipants = "participants",
                           kWinners = "winners";
constexpr int32_t kFamily = game::rules::ReplyFunc::kCB_WanZheDaHuiSystem;

Value FamilyReply(int32_t subFunc) {
  return Table({{"func", Value(kFamily)}, {"subFunc", Value(subFunc)}});
}

// The world's tournament of the week; a new week's tournament starts with no participants.
core::Result<Value> Tournament(GameWorld& world, int64_t now) {
  auto stored = world.Record(kWorldOwner, kTourneyKind);
  if (!stored) return core::Fail(stored.error());
  const int64_t week = tourney::WeekStart(now);
  if (stored.value().IsMap() && IntOf(stored.value(), kWeekField) == week) return stored.value().CloneDeep();
  Value record = stored.value().IsMap() ? stored.value().CloneDeep() : Value::MakeMap();
  record.AsMap().Set(kWeekField, Value(week));
  record.AsMap().Set(kParticipants, Value::MakeList());
  if (!record.AsMap().Get(kWinners)) record.AsMap().Set(kWinners, Value::MakeList());
  if (stored.value().IsMap()) {
    if (auto saved = world.SaveRecord(kWorldOwner, kTourneyKind, record); !saved) return core::Fail(saved.error());
    return record;
  }
  auto added = world.AddRecord(kWorldOwner, kTourneyKind, record);
  if (!added) return core::Fail(added.error());
  return added.value().CloneDeep();
}

}  // namespace

void RegisterTourney(CommandTable& table, std::function<int64_t()> now) {
  // The phase of the player's server record follows the week's table: the login and the first command after a
  // change write it; a command sends the record, which the client's phase watch reads.
  table.AddBefore([now](CommandContext& c) -> core::Status {
    auto global = c.world.Record(c.playerId, kind::Global);
    if (!global || !global.value().IsMap()) return {};
    const int64_t t = now();
    const int32_t phase = tourney::PhaseAt(t);
    const Value times = tourney::PhaseTimes(t);
    const Value* stored = global.value().AsMap().Get(tourney::kPhaseTimesField);
    if (IntOf(global.value(), tourney::kStateField) == phase && stored && stored->IsMap() &&
        IntOf(*stored, "1") == IntOf(times, "1"))
      return {};
    Value record = global.value().CloneDeep();
    record.AsMap().Set(tourney::kStateField, Value(phase));
    record.AsMap().Set(tourney::kPhaseTimesField, times);
    if (auto saved = c.world.SaveRecord(c.playerId, kind::Global, record); !saved) return saved;
    c.UpdateRecord(kind::Global, record);
    return {};
  });
  // The state: one reply a participant, then the closing one (opening the entry when asked with 255).
  table.Register(Func::kRequestTourneyState, [now](CommandContext& c) -> core::Status {
    const int32_t asked = c.Int("wanZheDaHuiState");
    const int64_t t = now();
    auto tournament = Tournament(c.world, t);
    if (!tournament) return core::Fail(tournament.error());
    const Value* list = tournament.value().AsMap().Get(kParticipants);
    int32_t id = 0;
    for (const Value& participant : list && list->IsList() ? list->AsList() : core::ValueList()) {
      Value reply = FamilyReply(SubFunc::kCB_TourneyStateUpdate);
      reply.AsMap().Set("next", Value(1));
      reply.AsMap().Set("PlayerDetailTeamsCount", Value(0));
      Value record = participant.CloneDeep();
      record.AsMap().Set("RPCNetID", Value("20," + std::to_string(++id)));
      Value group = Value::MakeList();
      group.AsList().push_back(record);
      reply.AsMap().Set("WanZheDaHui", group);
      c.Reply(reply);
    }
    const bool opening = asked == tourney::kClosed;
    // Opening the entry: the last tournament's first three too (empty places until one has ended).
    if (opening) {
      const Value* winners = tournament.value().AsMap().Get(kWinners);
      Value reply = FamilyReply(SubFunc::kCB_TourneyPastWinners);
      for (size_t n = 1; n <= 3; ++n) {
        const bool has = winners && winners->IsList() && n <= winners->AsList().size();
        reply.AsMap().Set("winplayer" + std::to_string(n),
                          has ? winners->AsList()[n - 1].CloneDeep() : Value::MakeMap());
        reply.AsMap().Set("winteams" + std::to_string(n), Value::MakeList());
      }
      c.Reply(reply);
    }
    Value closing = FamilyReply(opening ? SubFunc::kCB_TourneyStateOpen : SubFunc::kCB_TourneyStateUpdate);
    closing.AsMap().Set("next", Value(0));
    closing.AsMap().Set("HideWait", Value(opening ? 1 : 0));
    closing.AsMap().Set("WanZheDaHuiState", Value(tourney::PhaseAt(t)));
    closing.AsMap().Set("WanZheDaHui", Value::MakeList());
    c.Reply(closing);
    return {};
  });
  // Leaving the entry: the stack sends nothing further on its own, so nothing to stop; no reply.
  table.Register(Func::kRequestTourneyLeave, [](CommandContext&) -> core::Status { return {}; });
}

}  // namespace devstack
