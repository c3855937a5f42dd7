// Stage requests and their replies.
#include "game/protocol/StageCommands.h"

#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/ReplyFields.h"
#include "game/rules/CommandIds.h"
#include "net/DynNetGroup.h"

namespace game::protocol {

using core::Value;

namespace {

namespace Func = rules::Func;

std::string Name(std::string_view member) {
  return std::string(member);
}

class StageCommands {
 public:
  explicit StageCommands(ProcessNetwork& pn) : pn_(pn) {}

  // Fight and sweep share this request and its reply; CB_StageSweep tells them apart by the attack
  // count that comes back.
  void SendStageBattle(int32_t battleId, int32_t count) {
    // The send below does not bring up the waiting panel, so it is shown here first; CB_StageSweep
    // closes it.
    pn_.host().ShowWaiting(ProcessNetwork::kWaitSeconds, true);
    // The depth is saved only when the chapter panel is shown and its depth is known; otherwise
    // the store keeps its earlier value.
    if (pn_.host().IsPanelShown(stages::PanelCampaignChapters)) {
      if (auto depth = pn_.host().PanelDepth(stages::PanelCampaignChapters)) {
        pn_.global().SetFloat(stages::battleOriginDepth, *depth);
      }
    }
    pn_.SendWithoutWaiting(pn_.MakeFuncJson(
        Func::kSendStageBattle, {{Name(member::battleId), Value(battleId)}, {Name(member::atkCount), Value(count)}}));
  }

  void CB_StageSweep(const Value& r) {
    // Closed before the checks, so a refused or incomplete reply does not leave the player
    // waiting.
    pn_.host().CloseWaiting(true);
    auto result = ReplyInt(r, member::result, "CB_StageSweep");
    // A missing result is treated like a refusal: only a result of 0 goes on.
    if (!result || *result != 0) return;
    auto battleId = ReplyInt(r, member::battleId, "CB_StageSweep");
    auto count = ReplyInt(r, member::atkCount, "CB_StageSweep");
    if (!battleId || !count) return;
    if (*count == 0) {
      // A fight: the stage panels go; the fight itself comes with the enter-battle reply.
      for (std::string_view panel : {stages::PanelStageDetail, stages::PanelChapterStages}) {
        // Only panels that exist are closed and reported, so the city panel gets one OnPanelClosed
        // for each panel really closed, the detail before the chapter's stages.
        if (!pn_.host().HasPanel(panel)) continue;
        pn_.host().ClosePanel(panel, true);
        pn_.host().CallPanel(stages::MainCityPanel, "OnPanelClosed", std::vector<Value>{Value(panel)});
      }
      return;
    }
    // From here on the count is not 0 and the reply is a sweep. Without readable reward lists
    // nothing is shown.
    auto rewards = ReplyRewardLists(r, member::rewardItems, member::rewardNums, "CB_StageSweep");
    if (!rewards) return;
    // The raw member is tested before the group is built, so a reply without its battle list is
    // logged and not shown as a sweep with no battles.
    const Value* battles = r.IsMap() ? r.AsMap().Get(member::NetGroup) : nullptr;
    if (!battles || !battles->IsList()) {
      core::Logger::LogError("CB_StageSweep: a sweep without its battles (\"NetGroup\"); nothing shown");
      return;
    }
    auto group = net::DynNetGroup::FromReply(r, member::NetGroup);
    // SetData is called only after the panel was really shown; a failure is logged and ends the
    // handling.
    if (!pn_.host().ShowPanel(stages::PanelStageSweep, PanelLayer::Popup, PanelPosition{0, 0, stages::kSweepPanelZ})) {
      core::Logger::LogError("CB_StageSweep: the sweep result could not be shown");
      return;
    }
    // The order is what the panel's SetData receives: stage, count, battles, then reward ids and
    // reward counts, the last two as separate lists.
    std::vector<Value> args{Value(*battleId), Value(*count), Value(group), rewards->IdsValue(), rewards->CountsValue()};
    pn_.host().CallPanel(stages::PanelStageSweep, "SetData", args);
  }

 private:
  ProcessNetwork& pn_;
};

}  // namespace

void RegisterStageCommands(ProcessNetwork& pn) {
  // Shared by the battle request and the sweep reply, so it lives as long as either is registered.
  // The other operations need no object and use the plain network pointer.
  auto self = std::make_shared<StageCommands>(pn);
  ProcessNetwork* network = &pn;
  pn.RegisterOperation("SendStageBattle",
                       [self](int32_t battleId, int32_t count) { self->SendStageBattle(battleId, count); });
  // Sent without a waiting panel, so the player can go on while the reply is under way.
  pn.RegisterOperation("SendResetStage", [network](int32_t battleId) {
    network->SendWithoutWaiting(
        network->MakeFuncJson(Func::kSendResetStage, {{Name(member::battleId), Value(battleId)}}));
  });
  pn.RegisterOperation("SendStageRequest", [network](int32_t battleId) {
    network->SendWithoutWaiting(
        network->MakeFuncJson(Func::kSendStageRequest, {{Name(member::battleId), Value(battleId)}}));
  });
  // The guided fight of the map's current normal stage.
  pn.RegisterOperation("SendStageMapBattle", [network](int32_t battleId) {
    // The same pair of steps as in SendStageBattle, but the chapter panel's depth is not saved.
    network->host().ShowWaiting(ProcessNetwork::kWaitSeconds, true);
    network->SendWithoutWaiting(
        network->MakeFuncJson(Func::kSendStageMapBattle, {{Name(member::battleId), Value(battleId)}}));
  });
  // The gift is named by three numbers together: the chapter, its type and the position of the
  // gift within it.
  pn.RegisterOperation("SendChapterGiftClaim", [network](int32_t chapter, int32_t type, int32_t position) {
    network->SendWithoutWaiting(
        network->MakeFuncJson(Func::kSendChapterGiftClaim, {{Name(member::chapter_id), Value(chapter)},
                                                            {Name(member::chapter_type), Value(type)},
                                                            {Name(member::gift_pos), Value(position)}}));
  });
  pn.RegisterOperation("SendChapterChestClaim", [network](int32_t chapter, int32_t type) {
    // Goes through SendCommand, unlike the gift claim above, so the waiting panel comes with the
    // send and CB_ChapterChest closes it.
    network->SendCommand(
        network->MakeFuncJson(Func::kSendChapterChestClaim,
                              {{Name(member::chapter_id), Value(chapter)}, {Name(member::chapter_type), Value(type)}}));
  });
  constexpr int32_t kStage = rules::ReplyFunc::kCB_StageSystem;
  pn.RegisterSubFunc(kStage, rules::SubFunc::kCB_StageSweep, "CB_StageSweep",
                     [self](const Value& r) { self->CB_StageSweep(r); });
  pn.RegisterSubFunc(kStage, rules::SubFunc::kCB_ResetStage, "CB_ResetStage", [network](const Value& r) {
    // Closing the waiting panel is the only change made here; the result is read but its value
    // decides nothing.
    network->host().CloseWaiting(true);
    (void)ReplyInt(r, member::result, "CB_ResetStage");
  });
  // The reply's content is not looked at; it only ends the waiting.
  pn.RegisterSubFunc(kStage, rules::SubFunc::kCB_ChapterChest, "CB_ChapterChest",
                     [network](const Value&) { network->host().CloseWaiting(true); });
  // A refused stage chest or star gift: the stack's message tells the player; nothing changes here.
  pn.RegisterSubFunc(kStage, rules::SubFunc::kCB_StageChestRefused, "CB_StageChestRefused", [network](const Value& r) {
    network->host().CloseWaiting(true);
    (void)ReplyInt(r, member::result, "CB_StageChestRefused");
  });
  pn.RegisterSubFunc(kStage, rules::SubFunc::kCB_StarGiftRefused, "CB_StarGiftRefused", [network](const Value& r) {
    network->host().CloseWaiting(true);
    (void)ReplyInt(r, member::result, "CB_StarGiftRefused");
  });
}

}  // namespace game::protocol
