// The activity senders and replies: each reply goes to its panel only while that panel is shown.
#include "game/protocol/Activities.h"

#include <string>
#include <vector>

#include "app/QoMain.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ReplyFields.h"
#include "game/rules/ActivityRules.h"

namespace game::protocol {

using core::Value;
namespace command = rules::activity::command;
namespace member = rules::activity::member;

namespace {

constexpr std::string_view kActivitiesPanel = "PanelHuoDongSystem";

}  // namespace

void RegisterActivityCommands(ProcessNetwork& pn) {
  ProcessNetwork* network = &pn;
  pn.RegisterOperation("SendActivityRewardClaim", [network](int32_t id, int32_t position) {
    network->SendCommand(network->MakeFuncJson(command::kClaim, {{std::string(member::HuoDongId), Value(id)},
                                                                 {std::string(member::HuoDongPos), Value(position)}}));
  });
  pn.RegisterOperation("SendActivityRequest3403",
                       [network] { network->SendCommand(network->MakeFuncJsonEmpty(command::kRequest3403)); });
  pn.RegisterOperation("RequestDailyDiscountCounts",
                       [network] { network->SendCommand(network->MakeFuncJsonEmpty(command::kDiscountCounts)); });
  pn.RegisterOperation("SendActivityClaimAll", [network](int32_t kind) {
    network->SendCommand(network->MakeFuncJson(command::kClaimAll, {{std::string(member::HuoDongType), Value(kind)}}));
  });
  // Only shows the reward pop-up for the reply it is given; no reply is routed here.
  pn.RegisterOperation("CB_ActivityRewardPopup",
                       [network](const Value& reply) { network->Call("CB_ShowReward", {reply}); });

  pn.RegisterSubFunc(
      command::kFamily, command::kDiscountCountsReply, "CB_DailyDiscountCounts", [network](const Value& r) {
        network->host().CloseWaiting(true);
        Value counts = ReplyIntList(r, member::MeiRiZheKouNums, "CB_DailyDiscountCounts");
        // A missing flag reads as 0; a flag of another type is logged.
        const int32_t newOpen = r.IsMap() && r.AsMap().Get(member::isNewOpen)
                                    ? ReplyInt(r, member::isNewOpen, "CB_DailyDiscountCounts").value_or(0)
                                    : 0;
        if (!network->host().IsPanelShown(kActivitiesPanel)) return;
        const std::vector<Value> args{counts, Value(newOpen)};
        network->host().CallPanel(kActivitiesPanel, "ShowDailyDiscountCounts", args);
      });
  pn.RegisterSubFunc(command::kFamily, command::kClaimAllReply, "CB_ActivityKindAck", [network](const Value& r) {
    if (network->host().IsPanelShown(kActivitiesPanel)) network->host().CallPanel(kActivitiesPanel, "HideClaimAll", {});
    network->Call("CB_ShowReward", {r});
  });
  pn.RegisterSubFunc(command::kFamily, command::kHuntActionReply, "CB_HuntActionAck",
                     [](const Value&) { app::QoMain::CloseMessageBox(); });
}

}  // namespace game::protocol
