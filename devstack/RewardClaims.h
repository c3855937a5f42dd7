// The game server's one-time reward claims: the quest chests (1411, answered by the reward notice), the first
// charge's tiers (3001 -> 3002) and the VIP gifts (3003 -> 3004). Each is kept on the account once claimed.
#pragma once

#include <cstdint>
#include <vector>

#include "devstack/GameCommands.h"

namespace devstack {

// A claim made before, or one that is not open yet.
inline constexpr int32_t kRetRewardClaimed = -48;
inline constexpr int32_t kRetRewardNotOpen = -49;

// The rewards of a claim: reward ids (1 coins, items by their id) and counts; empty for an unknown claim.
struct ClaimRewards {
  std::vector<int32_t> ids, counts;
};
ClaimRewards QuestChestRewards(int32_t chest);
ClaimRewards FirstChargeRewards(int32_t tier);
ClaimRewards VipGiftRewards(int32_t vip);

void RegisterRewardClaims(CommandTable& table);

}  // namespace devstack
