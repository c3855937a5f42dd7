// Star skill costs by level.
#include "game/rules/SkillRules.h"

namespace game::rules {

int32_t StarSkillCoinBase(int32_t level) {
  if (level < 1 || level > kMaxStarSkillLevel) return 0;
  return 1000 + 500 * level;
}

int32_t StarSkillShards(int32_t level) {
  if (level < 1 || level > kMaxStarSkillLevel) return 0;
  return 5 + level;
}

// No range check is needed here, since the base is 0 outside levels 1 to 60 and so is the product.
// Level 10 gives 2.0 x 6000 = 12000.
int32_t StarSkillCoins(int32_t level) {
  const float factor = static_cast<float>(level) * 0.1f + 1.0f;
  return static_cast<int32_t>(factor * static_cast<float>(StarSkillCoinBase(level)));
}

}  // namespace game::rules
