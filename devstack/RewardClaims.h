// The game server's one-time reward claims: the quest chests (1411, answered by the reward notice), each kept on
// the account once claimed. The first charge's tiers are the pay commands'.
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

void RegisterRewardClaims(CommandTable& table);

}  // namespace devstack
