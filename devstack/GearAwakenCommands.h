// The game server's awakening box (1609 open one or ten, answered with 1610) and the claim of an awakening quest's
// reward (1413, answered with 1414).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "devstack/GameCommands.h"

namespace devstack {

class CsvFolderTables;

// Refusals (negative "ret").
inline constexpr int32_t kRetBoxBadCount = -219;     // an opening of other than 1 or 10 boxes, or an unknown useType
inline constexpr int32_t kRetBoxNoKeys = -220;       // paying with keys without as many box keys (4104) held
inline constexpr int32_t kRetBoxNoGold = -221;       // the gold price not at hand (and no free opening left)
inline constexpr int32_t kRetBoxNoDrops = -222;      // no drop tier of the box below the player level
inline constexpr int32_t kRetQuestNotAwaken = -223;  // no awakening quest of that id
inline constexpr int32_t kRetQuestNotReady = -224;   // the quest is not claimable (open, or claimed before)

// Shards every opened box gives.
inline constexpr int32_t kShardsPerBox = 10;

// `tables` (may be null: every command is refused) gives ST_JueXingBox and ST_QuestReward; `draw` picks each
// opening's drop tier and item (a uniform 64-bit draw; null: a random device).
void RegisterGearAwakenCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables,
                                std::function<uint64_t()> draw = {});

}  // namespace devstack
