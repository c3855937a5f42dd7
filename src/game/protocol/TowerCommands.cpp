// The underground tower's requests and replies: the hall reads the account's counters, which the stack's record
// updates keep; these replies open and close the tower's pop-ups and refresh the hall.
#include "game/protocol/TowerCommands.h"

#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/ReplyFields.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/CommandIds.h"
#include "game/rules/TowerRules.h"
#include "net/DynNetObject.h"

namespace game::protocol {

using core::Value;
namespace tp = towerpanels;

namespace {

// Registers the tower's four requests and the four replies of its family. Three of the replies
// first pass through Refused, which ends the wait and sorts out failures; the recommendation reply
// judges itself by its own data. Accepted replies write what they bring to the account's counters
// or a global first, then show pop-ups, and leave the hall to refresh a little later. The
// functions keep no state of their own: everything shared sits in the account record, the globals
// and the panels.
constexpr int32_t kReset = 3302, kFloorResult = 3304, kReward = 3306, kRecommend = 3308;
constexpr float kRewardsZ = -150, kRefreshDelay = 0.5f;

// A refusal's tip; true when the reply was refused (or has no result).
bool Refused(ProcessNetwork& pn, const Value& r, std::string_view handler) {
  // The wait ends before the result is looked at, so a refused or malformed reply cannot leave the
  // player waiting. Result 0 passes. Result 3 shows the text keyed "MSG_UNDERGROUND_FAILD_3", and
  // a missing result counts as refused without a tip.
  pn.host().CloseWaiting(true);
  auto result = ReplyInt(r, member::result, handler);
  if (!result) return true;
  if (*result == 0) return false;
  pn.host().ShowTips(pn.global().GetMsg(std::string(tp::kFailPrefix) + std::to_string(*result)));
  return true;
}

// The reply's sweep start (and, for a reset, floor 1) into the account's counters before the pop-ups read them.
void StoreSweepStart(ProcessNetwork& pn, const Value& r, bool reset) {
  auto* account = net::AsRecord(pn.global().GetObject(store::AccountRecord, Value()));
  const Value* start = r.IsMap() ? r.AsMap().Get("saodang") : nullptr;
  // Without an account or a "saodang" member nothing changes, not even the floor of a reset. A
  // start that is present but not a number is stored as 0.
  if (!account || !start) return;
  account->SetMap(rules::account::values, rules::tower::sweepStartEntry, Value(start->ToInt64().value_or(0)));
  if (reset) account->SetMap(rules::account::values, rules::tower::floorEntry, Value(1));
}

void RefreshHallLater(ProcessNetwork& pn, std::string_view member) {
  // Whether the hall is shown is checked now, not when the delayed call is due.
  if (pn.host().IsPanelShown(tp::Hall)) pn.host().CallPanelDelayed(tp::Hall, member, kRefreshDelay, {});
}

}  // namespace

void RegisterTowerCommands(ProcessNetwork& pn) {
  // The registered lambdas copy this pointer and run long after this function returns, so the
  // network must live as long as they can be called.
  ProcessNetwork* network = &pn;
  pn.RegisterOperation("RequestUndergroundArenaReset", [network] {
    network->SendCommand(network->MakeFuncJsonEmpty(rules::Func::kRequestUndergroundArenaReset));
  });
  pn.RegisterOperation("SendUndergroundArenaFinish", [network](int32_t finished) {
    network->SendCommand(
        network->MakeFuncJson(rules::Func::kSendUndergroundArenaFinish, {{"finished", Value(finished)}}));
  });
  pn.RegisterOperation("SendUndergroundArenaScoreReward", [network](int32_t score) {
    network->SendCommand(
        network->MakeFuncJson(rules::Func::kSendUndergroundArenaScoreReward, {{"score", Value(score)}}));
  });
  pn.RegisterOperation("SendUndergroundArenaRecommend", [network](int32_t floor) {
    network->SendCommand(
        network->MakeFuncJson(rules::Func::kSendUndergroundArenaRecommend, {{"iFloor", Value(floor)}}));
  });
  constexpr int32_t kFamily = rules::ReplyFunc::kCB_DiXiaQuanGuan;
  pn.RegisterSubFunc(kFamily, kReset, "CB_UndergroundArenaSweep", [network](const Value& r) {
    if (Refused(*network, r, "CB_UndergroundArenaSweep")) return;
    StoreSweepStart(*network, r, true);
    RefreshHallLater(*network, "Refresh");
  });
  pn.RegisterSubFunc(kFamily, kFloorResult, "CB_UndergroundArenaFloorResult", [network](const Value& r) {
    constexpr std::string_view handler = "CB_UndergroundArenaFloorResult";
    if (Refused(*network, r, handler)) {
      // The timer may ask for the end once more (the stack's clock decides when the sweep is done).
      if (network->host().IsPanelShown(tp::SweepTimer)) network->host().CallPanel(tp::SweepTimer, "FinishAnswered", {});
      return;
    }
    auto finished = ReplyInt(r, "finished", handler);
    // Without "finished" the reply cannot be placed, so it ends here, before the sweep start is
    // written.
    if (!finished) return;
    StoreSweepStart(*network, r, false);
    auto& host = network->host();
    if (*finished == 0) {
      // The sweep runs: its timer over the hall.
      if (!host.IsPanelShown(tp::SweepTimer) && host.HasPanel(tp::Hall)) {
        // The timer is placed 150 below the hall's depth: a hall at -200 puts it at -350, and an
        // unknown depth counts as 0 and gives -150. A timer already shown is left as it is.
        const float z = host.PanelDepth(tp::Hall).value_or(0) - 150;
        host.ShowPanel(tp::SweepTimer, PanelLayer::Popup, PanelPosition{0, 0, z});
      }
      RefreshHallLater(*network, "RefreshView");
      return;
    }
    auto score = ReplyInt(r, "score", handler);
    // Set before the rewards pop-up opens, because that pop-up shows this global as an extra cell.
    // A missing score writes 0, so the score of an earlier sweep does not linger.
    network->global().SetInt(tp::pendingRewardScore, score.value_or(0));
    auto rewards = ReplyRewardLists(r, "itemIds", "itemCounts", handler);
    if (!rewards) return;  // no items: the score is kept, nothing shown
    if (host.HasPanel(tp::SweepTimer)) host.ClosePanel(tp::SweepTimer, false);
    // The lists are handed over only if the pop-up could be shown. The hall is refreshed below in
    // either case.
    if (host.ShowPanel(tp::Rewards, PanelLayer::Popup, PanelPosition{0, 0, kRewardsZ})) {
      std::vector<Value> args{rewards->IdsValue(), rewards->CountsValue()};
      host.CallPanel(tp::Rewards, "SetData", args);
    }
    RefreshHallLater(*network, "Refresh");
  });
  pn.RegisterSubFunc(kFamily, kReward, "CB_UndergroundArenaReward", [network](const Value& r) {
    constexpr std::string_view handler = "CB_UndergroundArenaReward";
    if (Refused(*network, r, handler)) return;
    auto rewards = ReplyRewardLists(r, "itemIds", "itemCounts", handler);
    if (!rewards) return;
    auto& host = network->host();
    if (host.ShowPanel(tp::Rewards, PanelLayer::Popup, PanelPosition{0, 0, kRewardsZ})) {
      std::vector<Value> args{rewards->IdsValue(), rewards->CountsValue()};
      host.CallPanel(tp::Rewards, "SetData", args);
    }
    // The list of score rewards is refreshed with the same delay as the hall, and only if that
    // panel exists when the reply arrives.
    if (host.HasPanel(tp::ScoreRewards)) host.CallPanelDelayed(tp::ScoreRewards, "Refresh", kRefreshDelay, {});
  });
  pn.RegisterSubFunc(kFamily, kRecommend, "CB_UndergroundArenaRecommend", [network](const Value& r) {
    network->host().CloseWaiting(true);
    const Value* recommend = r.IsMap() ? r.AsMap().Get("recommend") : nullptr;
    // No result code is read here: a reply without a "recommend" map is itself the answer that
    // there is none, and it gets a tip.
    if (!recommend || !recommend->IsMap()) {
      network->host().ShowTips(network->global().GetMsg("MSG_UNDERGROUND_NO_RECOMMEND"));
      return;
    }
    if (network->host().HasPanel(tp::PlayerCard)) {
      const Value record = *recommend;
      network->host().CallPanel(tp::PlayerCard, "SetData", std::span<const Value>(&record, 1));
    }
  });
}

}  // namespace game::protocol
