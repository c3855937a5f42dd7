// The game server's general development: promotion, experience items, stars, skills, followers, recruiting,
// reset and the formation's line-up (1501..1517 but 1513 and 1515, 1529, answered in the 1500 family; the
// experience items' purchase 1513 and the universal shards 1515 are the item commands'),
// and the small requests beside them: ranking lists (2901, 2903), growth info (4018).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/Value.h"
#include "devstack/GameCommands.h"

namespace devstack {

// Refusals (negative "ret").
inline constexpr int32_t kRetGeneralNotOwned = -40;
inline constexpr int32_t kRetNotEnoughCoins = -41;
inline constexpr int32_t kRetNotEnoughItems = -42;
inline constexpr int32_t kRetGeneralAtCap = -43;
inline constexpr int32_t kRetNoSkillPoint = -44;
inline constexpr int32_t kRetFollowerRefused = -45;
inline constexpr int32_t kRetAlreadyOwned = -46;
inline constexpr int32_t kRetNotYet = -47;
inline constexpr int32_t kRetLineupRefused = -56;  // a general not held, twice, the leader left out, a mutex pair

class CsvFolderTables;
// `tables` (the client's tables) name a general's skills by kind; without them a skill is raised by kind order only.
// `now` is the server's clock (Unix seconds; the wall clock when empty) that refills skill points.
void RegisterGeneralCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables = nullptr,
                             std::function<int64_t()> now = {});

}  // namespace devstack
