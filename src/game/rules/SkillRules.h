// The costs of a general's star skills: the general screens check them and the game server charges them. The
// client's "ST_SkillMoney" table carries the same values (row L "_9": the coin base, row L "_91": the shards).
#pragma once

#include <cstdint>

namespace game::rules {

inline constexpr int32_t kMaxStarSkillLevel = 60;
// Star skills are the last entries of a general's skill levels.
inline constexpr int32_t kStarSkills = 3;

// "money" of ST_SkillMoney row L "_9" and row L "_91", for levels 1 to kMaxStarSkillLevel; 0 outside them.
int32_t StarSkillCoinBase(int32_t level);
int32_t StarSkillShards(int32_t level);
// Coins to raise a star skill from level L: (L x 0.1 + 1) x the base, in single precision, cut toward zero.
int32_t StarSkillCoins(int32_t level);

}  // namespace game::rules
