// The ship voyage and the robbery on the stack. Ship: the shown stage's twelve figures (5131), the completed
// stage's reward (5133), the day's map resets (5135), the step over an open slot (5137) and the figure fights
// (battle type 10) that beat slots, the account's counters holding the progress. Robbery: the targets holding the
// wanted item (5121), bought attempts (5123), the logs (5124), the collect of what robberies left the player (5126)
// and the robbery fights (battle type 9) that move the item and money and log on both sides.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/Value.h"
#include "devstack/GameCommands.h"

namespace devstack {

class ServerFights;

// Refusals (negative "ret"): each leaves the world as it was.
inline constexpr int32_t kRetShipStageLocked = -510;  // a stage outside 0-3 or whose previous one is not completed
inline constexpr int32_t kRetShipNoReward = -511;     // the stage is not completed, or its reward was taken
inline constexpr int32_t kRetShipNoReset = -512;      // the day's resets are used (the second needs VIP 10)
inline constexpr int32_t kRetShipNoStep = -513;       // the stage's requirement, the last row reached, no steps left
inline constexpr int32_t kRetShipSlotClosed = -514;   // a figure fight against a slot not open or already beaten
inline constexpr int32_t kRetRobberyNoAttempts = -520;
inline constexpr int32_t kRetRobberyNoBuys = -521;  // the day's three purchases are made
inline constexpr int32_t kRetRobberyNoGold = -522;
inline constexpr int32_t kRetRobberyNotTarget = -523;  // not one of the targets last offered
inline constexpr int32_t kRetRobberyNoItem = -524;     // no wanted item named

// The player's own records of the two modes (kept on the stack, never synchronised).
inline constexpr std::string_view kShipKind = "ShipVoyage";
inline constexpr std::string_view kRobberyKind = "Robbery";
// The world's roster of players who opened the robbery (the targets real players can be).
inline constexpr std::string_view kRobberyRosterKind = "RobberyRoster";

namespace ship {
// The figure holding a slot (1-12) of a stage after `generation` resets: a computer player's record as the client
// reads it, with its line-up (the stack's members "generals" and "levels").
core::Value SlotFigure(int32_t stage, int32_t slot, int32_t generation);
// The reward of completing a stage: coins.
inline constexpr int32_t kRewardItem = 901;
constexpr int32_t RewardCoins(int32_t stage) {
  return 50000 * (stage + 1);
}
}  // namespace ship

namespace robbery {
// The money a won robbery takes, and what the robbed player can collect for it.
constexpr int32_t MoneyTaken(int32_t targetLevel) {
  return 1000 * (targetLevel < 1 ? 1 : targetLevel);
}
inline constexpr size_t kLogsKept = 30;
}  // namespace robbery

// Registers 5121, 5123, 5124, 5126, 5131, 5133, 5135, 5137 and, with `fights`, the modes of battle types 9 and 10.
void RegisterRobberyShip(CommandTable& table, std::shared_ptr<ServerFights> fights, std::function<int64_t()> now);

}  // namespace devstack
