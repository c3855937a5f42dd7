// The game server's one-time reward claims: the quest chests (1411, answered by the reward notice), each kept on
// the account once claimed; the 1411 of a counter quest goes to the quests. The first charge's tiers are the pay
// commands'.
#pragma once

#include <cstdint>
#include <vector>

#include "devstack/GameCommands.h"

namespace devstack {

// A claim made before, or one that is not open yet.
inline constexpr int32_t kRetRewardClaimed = -70;
inline constexpr int32_t kRetRewardNotOpen = -71;

// The rewards of a claim: reward ids (1 coins, items by their id) and counts; empty for an unknown claim.
struct ClaimRewards {
  std::vector<int32_t> ids, counts;
};
ClaimRewards QuestChestRewards(int32_t chest);

// 1411 names a quest chest (1 to 3) or, handled by `counterQuests` when given, a counter quest's row.
void RegisterRewardClaims(CommandTable& table, CommandHandler counterQuests = {});

}  // namespace devstack
