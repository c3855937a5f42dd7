// One-time reward claims: every check before any change, the rewards and the claim's mark saved together.
#include "devstack/RewardClaims.h"

#include <string>

#include "devstack/CommandHelpers.h"
#include "devstack/ItemUseCommands.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/ItemRules.h"

namespace devstack {
namespace {

using core::Value;
namespace acc = game::rules::account;
constexpr int32_t kCoins = game::rules::kRewardCoins;
// The account's map of claims made ("quest1", "firstCharge2" -> 1).
constexpr std::string_view kClaimed = "claimedRewards";
constexpr int32_t kQuestChests = 3;

// A claim: its key on the account, its rewards, whether the player may claim it now, and the reply it sends.
struct Claim {
  std::string key;
  ClaimRewards rewards;
  bool open = true;
  int32_t subFunc = 0;  // 0: the reward notice alone
};

core::Status Grant(CommandContext& c, const Claim& claim) {
  if (claim.rewards.ids.empty()) return c.Error(kRetBadCommand), core::Status{};
  auto account = LoadAccount(c);
  if (!account) return core::Fail(account.error());
  if (NestedInt(account.value(), kClaimed, claim.key) != 0) return c.Error(kRetRewardClaimed), core::Status{};
  if (!claim.open) return c.Error(kRetRewardNotOpen), core::Status{};
  Nested(account.value(), kClaimed).Set(claim.key, Value(1));
  if (auto granted = GrantRewards(c, account.value(), claim.rewards.ids, claim.rewards.counts); !granted)
    return granted;
  if (claim.subFunc == 0) {
    RewardNotice(c, claim.rewards.ids, claim.rewards.counts);
    return {};
  }
  c.Reply(Table({{"func", Value(game::rules::ReplyFunc::kCB_ChargeSystem)},
                 {"subFunc", Value(claim.subFunc)},
                 {"result", Value(0)},
                 {"reward_items", IntList(claim.rewards.ids)},
                 {"reward_nums", IntList(claim.rewards.counts)}}));
  return {};
}

}  // namespace

ClaimRewards QuestChestRewards(int32_t chest) {
  if (chest < 1 || chest > kQuestChests) return {};
  return {{kCoins, 3801}, {5000 * chest, 2 * chest}};
}

void RegisterRewardClaims(CommandTable& table, CommandHandler counterQuests) {
  table.Register(1411, [counterQuests](CommandContext& c) {
    const int32_t chest = c.Int("questReward_type");
    if (counterQuests && (chest < 1 || chest > kQuestChests)) return counterQuests(c);
    return Grant(c, {"quest" + std::to_string(chest), QuestChestRewards(chest), true, 0});
  });
}

}  // namespace devstack
