// The draw, wheel and vote requests and the vote family's replies: the stack decides every outcome; these send what
// the player chose and pass what came back to the vote panel and the get-items pop-up.
#include "game/protocol/Lottery.h"

#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "game/protocol/ItemCommands.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/ReplyFields.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/LotteryRules.h"
#include "net/DynNetObject.h"
#include "ui/QoUIManager.h"

namespace game::protocol {

using core::Value;
namespace lr = rules::lottery;

namespace {

constexpr int32_t kVoteInfo = 5502, kVote = 5504, kVoteBuy = 5506;
constexpr int32_t kBoughtGeneral = 2, kBoughtPieces = 3, kGeneralCardOffset = 10000;
constexpr float kVotePanelZ = -150, kGetItemsZ = -100, kMarksDelay = 0.5f;

void StoreAccountEntry(ProcessNetwork& pn, int32_t entry, int32_t value) {
  if (auto* account = net::AsRecord(pn.global().GetObject(store::AccountRecord, Value())))
    account->SetMap(rules::account::values, std::to_string(entry), Value(value));
  else
    core::Logger::LogError("lottery: no account record for entry " + std::to_string(entry));
}

}  // namespace

void RegisterLotteryProtocol(ProcessNetwork& pn) {
  ProcessNetwork* network = &pn;
  namespace F = rules::Func;
  pn.RegisterOperation("RequestRecruitDraw", "_z3Pc", [network](int32_t kind, int32_t count) {
    // The draw's callers show the waiting panel themselves, before the request.
    network->SendWithoutWaiting(
        network->MakeFuncJson(F::kRequestRecruitDraw, {{"pmilkType", Value(kind)}, {"pmilkCount", Value(count)}}));
  });
  pn.RegisterOperation("SendLuckyWheel", "_FoGx", [network](int32_t lotteryType) {
    network->SendCommand(network->MakeFuncJson(F::kSendLuckyWheel, {{"lotteryType", Value(lotteryType)}}));
  });
  pn.RegisterOperation("SendFortuneWheelSpin", "_JEai", [network](int32_t modeType) {
    network->SendCommand(network->MakeFuncJson(F::kSendFortuneWheelSpin, {{"modeType", Value(modeType)}}));
  });
  pn.RegisterOperation("SendVoteInfoRequest", "_AkEx",
                       [network] { network->SendCommand(network->MakeFuncJsonEmpty(F::kSendVoteInfoRequest)); });
  pn.RegisterOperation("SendVote", "_Oru0", [network](int32_t row, int32_t generalId) {
    network->SendCommand(
        network->MakeFuncJson(F::kSendVote, {{"touPiaoId", Value(row)}, {"touPiaoItemId", Value(generalId)}}));
  });
  pn.RegisterOperation("SendVoteBuy", "_NgeQ", [network](int32_t buyId, int32_t buyItemId) {
    network->SendCommand(
        network->MakeFuncJson(F::kSendVoteBuy, {{"buyId", Value(buyId)}, {"buyItemId", Value(buyItemId)}}));
  });

  constexpr int32_t kFamily = rules::ReplyFunc::kCB_VoteSystem;
  pn.RegisterSubFunc(kFamily, kVoteInfo, "CB_VoteInfo", [network](const Value& r) {
    constexpr std::string_view handler = "CB_VoteInfo";
    auto& host = network->host();
    host.CloseWaiting(true);
    const int32_t phase = ReplyInt(r, "touPiaoType", handler).value_or(0);
    const Value ids = ReplyIntList(r, "touPiaoIds", handler), counts = ReplyIntList(r, "touPiaoCounts", handler);
    for (int k = 0; k < 4; ++k)
      network->global().SetInt(lotterystore::kVoteLeaders[k],
                               ReplyInt(r, "maxTouPiaoId" + std::to_string(k + 1), handler).value_or(0));
    if (host.IsPanelShown(lotterypanel::PanelHeroVote)) return;
    if (!host.ShowPanel(lotterypanel::PanelHeroVote, PanelLayer::Main, PanelPosition{0, 0, kVotePanelZ})) return;
    std::vector<Value> args{Value(phase), ids, counts};
    host.CallPanel(lotterypanel::PanelHeroVote, "SetVoteData", args);
    const Value name(lotterypanel::PanelHeroVote);
    host.CallPanel("MainCityPanel", "SetData", std::span<const Value>(&name, 1));
    ui::QoUIManager::HideLayer(ui::QoUIManager::PanelType::Main);
  });
  pn.RegisterSubFunc(kFamily, kVote, "CB_Vote", [network](const Value& r) {
    constexpr std::string_view handler = "CB_Vote";
    auto& host = network->host();
    host.CloseWaiting(true);
    StoreAccountEntry(*network, lr::entry::votes, ReplyInt(r, "newTouPiaoFlag", handler).value_or(0));
    if (!host.IsPanelShown(lotterypanel::PanelHeroVote)) return;
    std::vector<Value> args{Value(ReplyInt(r, "touPiaoId", handler).value_or(0)),
                            ReplyIntList(r, "touPiaoIds", handler), ReplyIntList(r, "touPiaoCounts", handler)};
    host.CallPanel(lotterypanel::PanelHeroVote, "UpdateVoteCounts", args);
  });
  pn.RegisterSubFunc(kFamily, kVoteBuy, "CB_VoteBuy", [network](const Value& r) {
    constexpr std::string_view handler = "CB_VoteBuy";
    auto& host = network->host();
    host.CloseWaiting(true);
    StoreAccountEntry(*network, lr::entry::voteBought, ReplyInt(r, "newBuyFlag", handler).value_or(0));
    const int32_t type = ReplyInt(r, "buyType", handler).value_or(0);
    const int32_t item = ReplyInt(r, "buyItemId", handler).value_or(0);
    int32_t shownItem = 0, shownCount = 0;
    if (type == kBoughtPieces) {
      shownItem = item;
      shownCount = ReplyInt(r, "suiPian", handler).value_or(0);
    } else if (type == kBoughtGeneral && item >= 1) {
      shownItem = item + kGeneralCardOffset;
      shownCount = 1;
    } else {
      return;
    }
    if (host.ShowPanel(items::PanelGetRewardsShow, PanelLayer::Popup, PanelPosition{0, 0, kGetItemsZ})) {
      Value idList = Value::MakeList(), countList = Value::MakeList();
      idList.AsList().push_back(Value(shownItem));
      countList.AsList().push_back(Value(shownCount));
      std::vector<Value> args{idList, countList};
      host.CallPanel(items::PanelGetRewardsShow, "SetData", args);
    }
    if (host.IsPanelShown(lotterypanel::PanelHeroVote))
      host.CallPanelDelayed(lotterypanel::PanelHeroVote, "RefreshVoteItemMarks", kMarksDelay, {});
  });
}

}  // namespace game::protocol
