// The king's tournament on the stack: its weekly table of phases on the world clock (UTC+8), the phase and its
// countdown ends written into every player's server record as commands come in, and the state request (5201).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/Value.h"
#include "devstack/GameCommands.h"

namespace devstack {

namespace tourney {
inline constexpr std::string_view kStateField = "tourneyState";
inline constexpr std::string_view kPhaseTimesField = "tourneyPhaseTimes";
inline constexpr int32_t kQualifying = 1, kOver = 22, kClosed = 255;
// The week starts Monday 00:00 UTC+8: qualifying until Friday 20:00, then four rounds of an hour each (announced,
// set, waiting, fighting, results at +0, +5, +25, +35 and +45 minutes), over from Saturday, closed on Sunday.
inline constexpr int64_t kRoundsStart = 4 * 86400 + 20 * 3600;  // Friday 20:00, seconds into the week
inline constexpr int64_t kRoundSeconds = 3600;
inline constexpr int64_t kStepStarts[5] = {0, 300, 1500, 2100, 2700};
inline constexpr int64_t kOverStart = 5 * 86400, kClosedStart = 6 * 86400;

// The phase at a Unix second.
int32_t PhaseAt(int64_t unixSeconds);
// The Unix second the week of `unixSeconds` began (Monday 00:00 UTC+8).
int64_t WeekStart(int64_t unixSeconds);
// The countdown ends of the week's phases by phase number as decimal text (a round's fighting phase counts down
// to the end of its results).
core::Value PhaseTimes(int64_t unixSeconds);
}  // namespace tourney

// Registers the phase hook, 5201 (with the past winners when it opens the entry) and 5212; `now` is the world's Unix
// second.
void RegisterTourney(CommandTable& table, std::function<int64_t()> now);

}  // namespace devstack
