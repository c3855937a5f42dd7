// Quest requests and their claim replies.
#include "game/protocol/QuestCommands.h"

#include <string>
#include <vector>

#include "app/Global.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/ReplyFields.h"
#include "game/rules/CommandIds.h"
#include "game/rules/MailRules.h"

namespace game::protocol {

using core::Value;

namespace {

// One payload key serves three requests: two put a kind in it, the chest request puts a tab.
constexpr std::string_view kQuestRewardType = "questReward_type";
constexpr int32_t kGrowthQuestReward = 1407;
constexpr int32_t kIdList = 4006;
// Sub-function numbers of the claim replies, each one above its request: 1401, 1403 and 1405.
constexpr int32_t kQuestClaim = 1402, kQuestGift = 1404, kActivityChest = 1406;

}  // namespace

void RegisterQuestCommands(ProcessNetwork& pn) {
  // The lambdas below copy this pointer and run long after this function has returned, so the
  // object must outlive its registered operations.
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
  // The daily-login and retention claims: int payloads in this order (the draw's sender is the lottery's).
  struct Sender {
    const char* name;
    int32_t func;
    // Payload keys in argument order; their number is also the number of ints the operation takes.
    std::vector<const char*> members;
    bool waiting;
  };
  // Only the first entry goes out without the waiting panel. An empty key list, as for 2503, makes
  // an operation without arguments.
  const Sender senders[] = {{"RequestQuestGift", 1403, {"gift_pos"}, false},
                            {"RequestDayLoginReward", 2501, {"DayLogin"}, true},
                            {"SendDayLogin2503", 2503, {}, true},
                            {"RequestRetentionLoginDay", 2801, {"SevenDay"}, true},
                            {"RequestRetentionTimedReward", 2803, {"pos"}, true},
                            {"RequestRetentionMealReward", 2805, {"pos"}, true},
                            {"RequestRetentionGoalReward", 2807, {"pos"}, true},
                            {"RequestRetentionType5Reward", 2809, {"pos"}, true},
                            {"RequestRetentionTypeReward", 2811, {"liuCunType"}, true}};
  for (const Sender& sender : senders) {
    // The sender is captured by value because the table is local and gone by the time the
    // operation is called. Reading a[i] relies on the argument count registered here matching the
    // key list.
    pn.RegisterUniformOperation<int32_t>(sender.name, sender.members.size(), [network, sender](std::vector<int32_t> a) {
      ProcessNetwork::Payload payload;
      for (size_t i = 0; i < sender.members.size(); ++i) payload.emplace_back(sender.members[i], Value(a[i]));
      // A request without keys takes the separate empty builder; 2503 is the one that gets there.
      const std::string json =
          payload.empty() ? network->MakeFuncJsonEmpty(sender.func) : network->MakeFuncJson(sender.func, payload);
      if (sender.waiting)
        network->SendCommand(json);
      else
        network->SendWithoutWaiting(json);
    });
  }
  // Id lists go as one text of decimal ids joined by ",".
  pn.RegisterOperation("RequestIdList", [network](std::vector<int64_t> ids, int32_t isPopMsg) {
    network->SendWithoutWaiting(
        network->MakeFuncJson(kIdList, {{"ids", Value(rules::mail::JoinIds(ids))}, {"isPopMsg", Value(isPopMsg)}}));
  });
  // Joins the ids like the request above, but sends with the waiting panel.
  pn.RegisterOperation("RequestMailRead", [network](std::vector<int64_t> ids, int32_t mailType) {
    network->SendCommand(network->MakeFuncJson(
        rules::mail::kReadRequest, {{std::string(rules::mail::request::mailIdLst), Value(rules::mail::JoinIds(ids))},
                                    {std::string(rules::mail::request::mailType), Value(mailType)}}));
  });
  // Builds one reply handler per claim, so the three share their logic and differ only in the name
  // given to ReplyInt. That name is kept as a string_view, so it must refer to text that lasts, as
  // the literals below do.
  const auto claimed = [network](std::string_view handler) {
    return [network, handler](const Value& r) {
      // Closed before the result is read, so that a refused claim or a reply without a result
      // can't leave the panel open.
      network->host().CloseWaiting(true);
      auto result = ReplyInt(r, member::result, handler);
      // Without a readable result the handler stops here: no tip and no reward.
      if (!result) return;
      if (*result != 0) {
        // The refusal code becomes part of the message key: result 3 looks up the prefix followed
        // by "3".
        network->host().ShowTips(
            network->global().GetMsg(std::string(quests::kClaimFailPrefix) + std::to_string(*result)));
        return;
      }
      // Reached only with result 0. The whole reply is handed on, so the reward display reads its
      // fields from the same record.
      network->Call("CB_ShowReward", {r});
    };
  };
  // The three claim replies arrive under one family number and are told apart by the sub-function
  // number.
  constexpr int32_t kFamily = rules::ReplyFunc::kCB_QuestRewardSystem;
  pn.RegisterSubFunc(kFamily, kQuestClaim, "CB_QuestRewardClaim", claimed("CB_QuestRewardClaim"));
  pn.RegisterSubFunc(kFamily, kQuestGift, "CB_QuestGiftClaim", claimed("CB_QuestGiftClaim"));
  pn.RegisterSubFunc(kFamily, kActivityChest, "CB_ActivityChestClaim", claimed("CB_ActivityChestClaim"));
  // Reward relays that no dispatcher routes to: reached by name only.
  pn.RegisterOperation("CB_RewardRelay", [network](const Value& r) { network->Call("CB_ShowReward", {r}); });
  // Unlike the claim handlers, a non-zero result ends quietly here, without a tip; the waiting
  // panel is closed in either case.
  pn.RegisterOperation("CB_RewardIfSuccess", [network](const Value& r) {
    network->host().CloseWaiting(true);
    auto result = ReplyInt(r, member::result, "CB_RewardIfSuccess");
    if (result && *result == 0) network->Call("CB_ShowReward", {r});
  });
}

}  // namespace game::protocol
