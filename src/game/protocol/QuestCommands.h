// The quest requests (1401, 1405, 1407, 4042) and the 1400 family's claim replies (1402, 1404, 1406).
#pragma once

#include <string_view>

namespace game::protocol {

class ProcessNetwork;

namespace quests {
// The tip of a refused claim: this prefix and the reply's result.
inline constexpr std::string_view kClaimFailPrefix = "MSG_QUEST_REWARD_TYPE_FAILD_";
}  // namespace quests

// Registers RequestQuestReward (1401), RequestActivityChest (1405), RequestGrowthQuestReward (1407),
// SendQuestClaim (4042) and the handlers CB_QuestRewardClaim (1402), CB_QuestGiftClaim (1404) and
// CB_ActivityChestClaim (1406): a non-zero result shows its tip, a granted claim the rewards pop-up.
void RegisterQuestCommands(ProcessNetwork& processNetwork);

}  // namespace game::protocol
