// The all-server hunt: ten beasts fought in turn, evidence earned per fight, ten tiers unlocked by the alliance's
// evidence. The tier walk, the progress bar, the attack counts and the extra attack's price are shared by the panel
// and the stack.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace game::rules::hunt {

// Tiers (and beasts) by id: "zhengju" the alliance evidence that unlocks it, its rewards.
inline constexpr std::string_view ST_QuanMingJiXionReward = "ST_QuanMingJiXionReward";
namespace column {
inline constexpr std::string_view zhengju = "zhengju", rewardIds = "rewardIds", rewardNums = "rewardNums";
}
inline constexpr int32_t kFirstTier = 110001, kLastTier = 110010, kTiers = 10;
inline constexpr int32_t kFreeAttacks = 3;
// The battle kind of a hunt fight.
inline constexpr int32_t kBattleKind = 6;

// The hunt map of the activity record and its entries: the current beast, the claimed tier word, attacks used,
// extra attacks bought, extra attacks granted. The stack keeps the beast's health, its maximum and the player's
// evidence beside them.
inline constexpr std::string_view huntMap = "huntMap";
namespace entry {
inline constexpr std::string_view beast = "1", claimed = "2", used = "3", bought = "4", granted = "5", health = "6",
                                  maxHealth = "7", evidence = "8";
}

// The requests' payload members and the fight value after the line-up (the beast fought).
namespace member {
inline constexpr std::string_view startPage = "startPage", battleId = "battleId";
}

// What the hunt replies leave in ProcessNetwork's stores: the beast's health and maximum, and the three rankings
// as rank -> record maps (the players', the alliances', the first three alliances). An alliance record carries
// its flag and its name.
namespace store {
inline constexpr std::string_view HP = "huntHP", MaxHP = "huntMaxHP", playerRanks = "huntPlayerRanks",
                                  allyRanks = "huntAllyRanks", topAllies = "huntTopAllies", rank = "rank";
}
// A hunt fight's result record names its kind (the battle kind) and carries the beast's health under the store's
// keys with a flag saying it does, which the fight's reply copies for the panel.
inline constexpr std::string_view resultKind = "resultKind", resultHealthKept = "huntHealthKept";
namespace rankfield {
inline constexpr std::string_view name = "name", evidence = "evidence", flag = "flagId", allyName = "Name";
}
inline constexpr int32_t kPageSize = 5;

// Attacks left: three plus the granted ones, less the used ones; never below 0.
inline int32_t AttacksLeft(int32_t used, int32_t granted) {
  const int64_t left = int64_t{granted} + kFreeAttacks - used;
  return left > 0 ? static_cast<int32_t>(left) : 0;
}
// The diamonds of the next extra attack after `bought` of them.
inline int32_t ExtraAttackPrice(int32_t bought) {
  return (bought > 0 ? bought : 0) * 10 + 30;
}
// Tier t is claimed when bit t - 110000 of the word is set.
inline bool TierClaimed(int32_t word, int32_t tier) {
  const int32_t bit = tier - (kFirstTier - 1);
  return bit >= 0 && bit < 32 && ((static_cast<uint32_t>(word) >> bit) & 1u) != 0;
}
inline int32_t WithTierClaimed(int32_t word, int32_t tier) {
  const int32_t bit = tier - (kFirstTier - 1);
  return bit >= 0 && bit < 32 ? static_cast<int32_t>(static_cast<uint32_t>(word) | (1u << bit)) : word;
}

// `requirements` holds "zhengju" of tiers 110001.. in order.
// The tier after the highest one met by `n` (at most the last); the first when none is met.
inline int32_t NextTier(const std::vector<int32_t>& requirements, int32_t n) {
  for (int32_t k = static_cast<int32_t>(requirements.size()) - 1; k >= 0; --k)
    if (requirements[static_cast<size_t>(k)] <= n) {
      const int32_t next = kFirstTier + k + 1;
      return next < kLastTier ? next : kLastTier;
    }
  return kFirstTier;
}
// The progress bar: a tenth of the bar per tier, above 1 past the last; a zero step between two tiers reads 0.
inline double BarValue(const std::vector<int32_t>& requirements, int32_t n) {
  const int32_t k = NextTier(requirements, n);
  const auto req = [&](int32_t tier) {
    const int32_t i = tier - kFirstTier;
    return i >= 0 && i < static_cast<int32_t>(requirements.size())
               ? static_cast<double>(requirements[static_cast<size_t>(i)])
               : 0.0;
  };
  if (k == kFirstTier) {
    const double first = req(kFirstTier);
    return first > 0 ? n / first * 0.1 : 0.0;
  }
  const double step = req(k) - req(k - 1);
  return (k - kFirstTier) * 0.1 + (step > 0 ? (n - req(k - 1)) / step * 0.1 : 0.0);
}

}  // namespace game::rules::hunt
