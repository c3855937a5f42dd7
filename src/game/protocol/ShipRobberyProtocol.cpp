// The ship voyage's and the robbery's requests and replies.
#include "game/protocol/ShipRobberyProtocol.h"

#include <memory>
#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/rules/CommandIds.h"
#include "game/rules/ShipRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"

namespace game::protocol {

using core::Value;
namespace Func = rules::Func;
namespace SubFunc = rules::SubFunc;

namespace {

constexpr std::string_view kMainCity = "MainCityPanel", kGetItems = "PanelGetItems";

int32_t Int(const Value& reply, std::string_view member) {
  return ProcessNetwork::IntMember(reply, member);
}
// The item panel takes lists of ids and counts, so a single value is wrapped: 7 becomes a list
// holding 7.
Value OneIntList(int32_t v) {
  Value list = Value::MakeList();
  list.AsList().push_back(Value(v));
  return list;
}

// The reply handlers close the waiting panel before anything else, so an early return cannot leave
// it up. Nothing is remembered in the object itself; what must last between replies goes into the
// global store.
class ShipRobberyProtocol {
 public:
  explicit ShipRobberyProtocol(ProcessNetwork& pn) : pn_(pn) {}

  // ---- requests: each shows the waiting panel ----
  void RequestShipStage(int32_t stage) {
    pn_.SendCommand(pn_.MakeFuncJson(Func::kRequestShipStage, {{"guanKa", Value(stage)}}));
  }
  // Serves the requests that carry nothing but their function number.
  void RequestEmpty(int32_t func) { pn_.SendCommand(pn_.MakeFuncJsonEmpty(func)); }
  void RequestRobberyTargets(int32_t refresh, int32_t item) {
    pn_.SendCommand(
        pn_.MakeFuncJson(Func::kRequestRobberyTargets, {{"refresh", Value(refresh)}, {"targetItemId", Value(item)}}));
  }

  // ---- ship replies ----
  void CB_ShipStage(const Value& r) {
    pn_.host().CloseWaiting(true);
    const int32_t stage = Int(r, "guanKa");
    // Twelve slots in order; a missing player is an empty (beaten) slot.
    Value slots = Value::MakeList();
    // Members are numbered from 1 and the list from 0, so player3 lands at index 2. A missing
    // player still adds an empty value, otherwise the later players would move into wrong slots.
    for (int32_t i = 1; i <= rules::ship::kSlots; ++i) {
      const Value* table = r.IsMap() ? r.AsMap().Get("player" + std::to_string(i)) : nullptr;
      auto record = table && table->IsMap() ? net::DynNetObject::MergeOrCreate(*table) : core::Ref<net::DynNetObject>();
      slots.AsList().push_back(record ? Value(record) : Value());
    }
    const std::vector<Value> args{slots, Value(stage)};
    // A panel already shown is only given new data: it is not placed again and the city panel is
    // not told again.
    if (pn_.host().IsPanelShown(ship::PanelShipVoyage)) {
      pn_.host().CallPanel(ship::PanelShipVoyage, "SetData", args);
      return;
    }
    // The panel is shown before SetData so that the call finds it, and the city panel hears of it
    // last.
    pn_.host().ShowPanel(ship::PanelShipVoyage, PanelLayer::Main, PanelPosition{0, 0, -200});
    pn_.host().CallPanel(ship::PanelShipVoyage, "SetData", args);
    TellMainCity(ship::PanelShipVoyage);
  }
  void CB_ShipReward(const Value& r) {
    pn_.host().CloseWaiting(true);
    pn_.host().ShowPanel(kGetItems, PanelLayer::Main, PanelPosition{0, 0, -800});
    const std::vector<Value> args{OneIntList(Int(r, "itemId")), OneIntList(Int(r, "itemCount"))};
    pn_.host().CallPanel(kGetItems, "SetData", args);
    // The reward popup may be gone by the time the reply comes. If it still exists it is told half
    // a second later, after the item panel has been filled.
    if (pn_.host().HasPanel(ship::PopupShipReward))
      pn_.host().CallPanelDelayed(ship::PopupShipReward, "OnRewardTaken", ship::kRewardTakenDelay, {});
  }
  void CB_ShipReset(const Value&) {
    pn_.host().CloseWaiting(true);
    // The reply's own content is not used. The stage is asked for again, and CB_ShipStage redraws
    // the slots from that answer.
    RequestShipStage(0);
  }
  void CB_ShipStageStep(const Value&) {
    pn_.host().CloseWaiting(true);
    // The slots are refreshed half a second later, and only if the voyage panel is shown when the
    // reply comes.
    if (pn_.host().IsPanelShown(ship::PanelShipVoyage))
      pn_.host().CallPanelDelayed(ship::PanelShipVoyage, "RefreshSlots", ship::kRefreshSlotsDelay, {});
  }

  // ---- robbery replies ----
  void CB_RobberyTargets(const Value& r) {
    pn_.host().CloseWaiting(true);
    auto players = net::DynNetGroup::FromReply(r, "players");
    // The records get two extra members for the panel. The index is the place in the reply, so the
    // target at index 0 still finds the team from team1s after the list is sorted. A missing child
    // is skipped without shifting the later indexes.
    for (int i = 0; i < players->Count(); ++i) {
      auto target = players->GetChild(i);
      if (!target) continue;
      target->mData.AsMap().Set(robbery::sortKey, Value(rules::robbery::SortKey(target->GetInt("level", 0))));
      target->mData.AsMap().Set(robbery::listIndex, Value(i));
    }
    // Stored before the branches below, because the counts-only redraw passes no arguments and
    // needs these values in place.
    pn_.global().SetInt(robbery::robbedCount, Int(r, "beRobbedCount"));
    pn_.global().SetInt(robbery::robbedMoney, Int(r, "beRobbedMoney"));
    // Each target keeps its own team: a reply with fewer teams leaves the rest empty.
    Value teams = Value::MakeList();
    // The names are built as team1s, team2s and so on, and team n goes to index n - 1.
    for (int32_t n = 1; n <= rules::robbery::kTargets; ++n)
      teams.AsList().push_back(Value(net::DynNetGroup::FromReply(r, "team" + std::to_string(n) + "s")));
    const bool shown = pn_.host().IsPanelShown(robbery::PanelRobbery);
    // With the flag at 1 and the panel shown, only the counts are redrawn and the listed targets
    // stay. A panel that is not shown gets the full data whatever the flag says. The flag itself
    // is not changed here.
    if (shown && pn_.global().GetInt(robbery::robberyCountsOnly, 0) == 1) {
      pn_.host().CallPanel(robbery::PanelRobbery, "RefreshCounts", {});
      return;
    }
    const std::vector<Value> args{Value(players), teams};
    if (shown) {
      pn_.host().CallPanel(robbery::PanelRobbery, "SetData", args);
      return;
    }
    // First opening: show, fill, then tell the city panel, the same order as for the voyage.
    pn_.host().ShowPanel(robbery::PanelRobbery, PanelLayer::Main, PanelPosition{0, 0, -400});
    pn_.host().CallPanel(robbery::PanelRobbery, "SetData", args);
    TellMainCity(robbery::PanelRobbery);
  }
  void CB_RobberyLogs(const Value& r) {
    pn_.host().CloseWaiting(true);
    // The log panel is shown and filled on each reply, with no test for one already open, and the
    // city panel is not told.
    pn_.host().ShowPanel(robbery::PanelLogList, PanelLayer::Main, PanelPosition{0, 0, -700});
    const std::vector<Value> args{Value(net::DynNetGroup::FromReply(r, "Logs"))};
    pn_.host().CallPanel(robbery::PanelLogList, "SetData", args);
  }
  void CB_RobbedMoney(const Value& r) {
    pn_.host().CloseWaiting(true);
    const int32_t amount = Int(r, "beRobbedMoney");
    // Nothing collected means no item panel, but the refresh below still runs.
    if (amount > 0) {
      pn_.host().ShowPanel(kGetItems, PanelLayer::Popup, PanelPosition{});
      const std::vector<Value> args{OneIntList(rules::robbery::kMoneyItem), OneIntList(amount)};
      pn_.host().CallPanel(kGetItems, "SetData", args);
    }
    // Must be set before the request goes out, so that CB_RobberyTargets finds it and redraws only
    // the counts.
    pn_.global().SetInt(robbery::robberyCountsOnly, 1);
    // Repeats the request for the item last stored as target, or 0 when none was stored.
    RequestRobberyTargets(1, pn_.global().GetInt(robbery::robberyTargetItem, 0));
  }

 private:
  // Brings up the city panel and passes it the name of the panel just opened as its data.
  void TellMainCity(std::string_view panel) {
    pn_.host().ShowPanel(kMainCity, PanelLayer::Main, PanelPosition{});
    const std::vector<Value> key{Value(std::string(panel))};
    pn_.host().CallPanel(kMainCity, "SetData", key);
  }

  ProcessNetwork& pn_;
};

}  // namespace

void RegisterShipRobberyProtocol(ProcessNetwork& pn) {
  // Each operation and handler below holds a share of this object, which keeps it alive after the
  // function returns.
  auto self = std::make_shared<ShipRobberyProtocol>(pn);
  pn.RegisterOperation("RequestShipStage", [self](int32_t stage) { self->RequestShipStage(stage); });
  pn.RegisterOperation("RequestShipReward", [self] { self->RequestEmpty(Func::kRequestShipReward); });
  pn.RegisterOperation("RequestShipReset", [self] { self->RequestEmpty(Func::kRequestShipReset); });
  pn.RegisterOperation("RequestShipStageStep", [self] { self->RequestEmpty(Func::kRequestShipStageStep); });
  pn.RegisterOperation("RequestRobberyTargets",
                       [self](int32_t refresh, int32_t item) { self->RequestRobberyTargets(refresh, item); });
  pn.RegisterOperation("RequestBuyRobberyCount", [self] { self->RequestEmpty(Func::kRequestBuyRobberyCount); });
  pn.RegisterOperation("RequestRobberyLogs", [self] { self->RequestEmpty(Func::kRequestRobberyLogs); });
  pn.RegisterOperation("RequestCollectRobbedMoney", [self] { self->RequestEmpty(Func::kRequestCollectRobbedMoney); });
  using Handler = void (ShipRobberyProtocol::*)(const Value&);
  struct Row {
    int32_t family, subFunc;
    const char* name;
    Handler handler;
  };
  // Each row ties a family and sub-function to its handler; a new reply needs only a method and a
  // row here.
  const Row rows[] = {
      {rules::ReplyFunc::kCB_Ship, SubFunc::kCB_ShipStage, "CB_ShipStage", &ShipRobberyProtocol::CB_ShipStage},
      {rules::ReplyFunc::kCB_Ship, SubFunc::kCB_ShipReward, "CB_ShipReward", &ShipRobberyProtocol::CB_ShipReward},
      {rules::ReplyFunc::kCB_Ship, SubFunc::kCB_ShipReset, "CB_ShipReset", &ShipRobberyProtocol::CB_ShipReset},
      {rules::ReplyFunc::kCB_Ship, SubFunc::kCB_ShipStageStep, "CB_ShipStageStep",
       &ShipRobberyProtocol::CB_ShipStageStep},
      {rules::ReplyFunc::kCB_Robbed, SubFunc::kCB_RobberyTargets, "CB_RobberyTargets",
       &ShipRobberyProtocol::CB_RobberyTargets},
      {rules::ReplyFunc::kCB_Robbed, SubFunc::kCB_RobberyLogs, "CB_RobberyLogs", &ShipRobberyProtocol::CB_RobberyLogs},
      {rules::ReplyFunc::kCB_Robbed, SubFunc::kCB_RobbedMoney, "CB_RobbedMoney", &ShipRobberyProtocol::CB_RobbedMoney},
  };
  for (const Row& row : rows) {
    // Copied out of the row, since the table is gone by the time a reply arrives.
    const Handler handler = row.handler;
    pn.RegisterSubFunc(row.family, row.subFunc, row.name, [self, handler](const Value& r) { ((*self).*handler)(r); });
  }
}

}  // namespace game::protocol
