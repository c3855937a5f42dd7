// Quest requests and their claim replies.
#include "game/protocol/QuestCommands.h"

#include <string>

#include "app/Global.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/ReplyFields.h"
#include "game/rules/CommandIds.h"

namespace game::protocol {

using core::Value;

namespace {

constexpr std::string_view kQuestRewardType = "questReward_type";
constexpr int32_t kGrowthQuestReward = 1407;
constexpr int32_t kQuestClaim = 1402, kQuestGift = 1404, kActivityChest = 1406;

}  // namespace

void RegisterQuestCommands(ProcessNetwork& pn) {
  ProcessNetwork* network = &pn;
  // 1401 and 1405 go without the waiting panel (the quest panel shows its own); 1407 and 4042 with it.
  pn.RegisterOperation("RequestQuestReward", [network](int32_t kind) {
    network->SendWithoutWaiting(
        network->MakeFuncJson(rules::Func::kRequestQuestReward, {{std::string(kQuestRewardType), Value(kind)}}));
  });
  pn.RegisterOperation("RequestActivityChest", [network](int32_t tab) {
    network->SendWithoutWaiting(
        network->MakeFuncJson(rules::Func::kRequestActivityChest, {{std::string(kQuestRewardType), Value(tab)}}));
  });
  pn.RegisterOperation("RequestGrowthQuestReward", [network](int32_t kind) {
    network->SendCommand(network->MakeFuncJson(kGrowthQuestReward, {{std::string(kQuestRewardType), Value(kind)}}));
  });
  pn.RegisterOperation("SendQuestClaim", [network](int32_t id, int32_t questType) {
    network->SendCommand(network->MakeFuncJson(
        rules::Func::kSendQuestClaim, {{std::string(member::id), Value(id)}, {"questType", Value(questType)}}));
  });
  const auto claimed = [network](std::string_view handler) {
    return [network, handler](const Value& r) {
      network->host().CloseWaiting(true);
      auto result = ReplyInt(r, member::result, handler);
      if (!result) return;
      if (*result != 0) {
        network->host().ShowTips(
            network->global().GetMsg(std::string(quests::kClaimFailPrefix) + std::to_string(*result)));
        return;
      }
      network->Call("CB_ShowReward", {r});
    };
  };
  constexpr int32_t kFamily = rules::ReplyFunc::kCB_QuestRewardSystem;
  pn.RegisterSubFunc(kFamily, kQuestClaim, "CB_QuestRewardClaim", claimed("CB_QuestRewardClaim"));
  pn.RegisterSubFunc(kFamily, kQuestGift, "CB_QuestGiftClaim", claimed("CB_QuestGiftClaim"));
  pn.RegisterSubFunc(kFamily, kActivityChest, "CB_ActivityChestClaim", claimed("CB_ActivityChestClaim"));
}

}  // namespace game::protocol
