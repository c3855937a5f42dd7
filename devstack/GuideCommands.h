// The game server's guide reports: the new-player guide's line (4014), the level guides' mark (4020) and the branch
// guides' bits (4021), kept on the account and answered only by its update; and the growth quests' claim (1407).
#pragma once

#include <memory>

#include "devstack/GameCommands.h"

namespace devstack {

inline constexpr int32_t kRetBadGuideLine = -120;        // a negative line or a level guide outside 50 to 61
inline constexpr int32_t kRetBadGuideBit = -121;         // a branch bit other than the branch guides'
inline constexpr int32_t kRetGrowthQuestUnknown = -122;  // not a growth quest of ST_QuestReward
inline constexpr int32_t kRetGrowthQuestClaimed = -123;
inline constexpr int32_t kRetGrowthQuestNotDone = -124;

class CsvFolderTables;
// `tables` (the client's tables) give ST_QuestReward; without them every growth quest claim is refused.
void RegisterGuideCommands(CommandTable& table, std::shared_ptr<const CsvFolderTables> tables = nullptr);

}  // namespace devstack
