// The game server's side of payments: the pay check (88888) credits the player's paid, undelivered orders of this
// server that the gateway recorded, each once and only from the stack's own charge table; the VIP gifts (3003).
#pragma once

#include <cstdint>
#include <memory>

#include "devstack/GameCommands.h"

namespace devstack {

class Accounts;
class CsvFolderTables;

// Refusals of the VIP gift (3003).
inline constexpr int32_t kRetVipGiftNotReached = -60;
inline constexpr int32_t kRetVipGiftBought = -61;
// A first-charge tier claimed before, or one whose threshold the charged amount has not reached.
inline constexpr int32_t kRetFirstChargeClaimed = -62;
inline constexpr int32_t kRetFirstChargeNotReached = -63;

// Days a welfare card runs from its purchase (or from its end, when still running).
inline constexpr int64_t kWelfareCardDays = 30;

// `serverId` is the server the orders must have been made for; `now` the game server's clock (Unix seconds).
void RegisterPayCommands(CommandTable& table, std::shared_ptr<Accounts> accounts,
                         std::shared_ptr<const CsvFolderTables> tables, int64_t serverId, std::function<int64_t()> now);

}  // namespace devstack
