// The new-server events on the stack: the server-opening event (task and level-gift claims 4025, the diamond
// rebate 4026, its ranks 4028, the board-game entry 4037), the seven-day tasks (4025 too), the daily login (2501),
// the retention rewards (2801 to 2811) and the target race (ranking 3408, tiers 3410). The world clock opens and
// ends them; every claim is judged from the stack's own records and counters, once per entry.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "devstack/GameCommands.h"

namespace devstack {

class CsvFolderTables;
class Chat;

// Refusals: each leaves the world as it was.
inline constexpr int32_t kRetEventNotOffered = -570;  // the entry is not on offer (or its event has ended)
inline constexpr int32_t kRetEventClaimed = -571;     // claimed before
inline constexpr int32_t kRetEventNotReached = -572;  // its target is not reached
inline constexpr int32_t kRetEventVipTooLow = -573;   // below the VIP level it needs
inline constexpr int32_t kRetEventDiamonds = -574;    // not enough diamonds for the rebate tier
inline constexpr int32_t kRetEventNotBought = -575;   // a gift that is not bought
inline constexpr int32_t kRetEventBadEntry = -576;    // no such entry, type, position or tier
inline constexpr int32_t kRetEventTooEarly = -577;    // a meal before its window, a login day ahead, a locked day
inline constexpr int32_t kRetEventAllClaimed = -578;  // every rebate tier used

// How long the server-opening sub-events run from the server's opening.
inline constexpr int64_t kOpeningDays = 7;
inline constexpr int64_t kSevenDaySeconds = 7 * 86400;

struct EventSettings {
  // The rebate's amount within a tier's range [low, high]; the default draws uniformly.
  std::function<int32_t(int32_t low, int32_t high)> rebateDraw;
};

// Brings the player's event records up to the clock: the opening lists and ends, the level groups, the race and
// its reached tiers, the retention counters (login days, the day's meals, online time by session) and the daily
// login's day flag. Ahead of every command and of the login's sync (which starts a session).
// A pack of the events that the pay check credits: the day's opening gift (marked bought for the game day, its
// items paid) or a level gift (its group's bought bit). Any other charge row changes nothing. The account is saved
// by the caller.
core::Status CreditEventPack(CommandContext& c, core::Value& account, int32_t chargeId, const CsvFolderTables& tables);

void RegisterEventCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                           std::function<int64_t()> now, std::shared_ptr<Chat> chat, EventSettings settings = {});

}  // namespace devstack
