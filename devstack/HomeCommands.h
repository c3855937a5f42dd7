// The game server's side of the main screen: purchases of coins and stamina (1901), role creation (4003),
// renaming (4005), head icons (4010), settings (4032) and the server-opening event (4047).
#pragma once

#include <cstdint>
#include <string_view>

#include "devstack/GameCommands.h"

namespace devstack {

// Refusals of these commands (negative "ret").
inline constexpr int32_t kRetNameInvalid = -10;
inline constexpr int32_t kRetNotEnoughDiamonds = -11;
inline constexpr int32_t kRetHeadNotOwned = -12;
inline constexpr int32_t kRetRoleExists = -13;

// The account's change numbers these commands report.
inline constexpr int32_t kChangeDiamonds = 21;
inline constexpr int32_t kChangeName = 4;
inline constexpr int32_t kChangeHead = 5;
// Stamina is one of the currencies the client's resource bar redraws on (its changes 8, 16, 17 and 23).
inline constexpr int32_t kChangeStamina = 17;
inline constexpr int32_t kChangeSettings = 7;

// Bit of the account's first flag word ("Mask1") set once the role is created.
inline constexpr int64_t kRoleCreatedBit = 1;

// Names: 1 to 12 characters, none of them a control character.
inline constexpr size_t kMaxNameCharacters = 12;

// The game day of the account's "buyToday" counts (a member of the stack's own).
inline constexpr std::string_view kBuyDayMember = "buyDay";

// Starts the day's purchase counts again once the game day (00:00 UTC+8 on the world clock) has turned since they
// were counted: the account saved and its update sent. Ahead of every command (`CommandTable::AddBefore`).
core::Status RollOverPurchases(CommandContext& c);

void RegisterHomeCommands(CommandTable& table);

}  // namespace devstack
