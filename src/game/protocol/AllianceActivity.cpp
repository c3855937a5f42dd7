// The alliance activity family of ProcessNetwork: the patrol's requests, and the replies that hand the patrol, its
// quiz and the dice their figures by name. Two pairs of parallel lists (drops and sayings) become id -> value maps.
#include "game/protocol/AllianceActivity.h"

#include <string>
#include <vector>

#include "app/Global.h"
#include "game/alliance/AllianceKeys.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/rules/AllianceWarRules.h"
#include "game/rules/CommandIds.h"
#include "net/DynNetGroup.h"

namespace game::protocol {

using core::Value;
namespace war = rules::allywar;
namespace code = rules::allywar::cmd;
namespace ak = game::alliance;
namespace wk = game::alliance::war;

namespace {

// Reads a member of the reply as a list of integers. A reply that is no map, a missing member or
// one that is no list gives an empty vector, so callers need no checks of their own.
std::vector<int64_t> IntList(const Value& r, std::string_view name) {
  std::vector<int64_t> out;
  const Value* list = r.IsMap() ? r.AsMap().Get(name) : nullptr;
  if (!list || !list->IsList()) return out;
  // An entry that doesn't convert becomes 0 instead of being skipped, so later entries keep their
  // positions. Paired depends on this: with one dropped, each following id would meet its
  // neighbour's value.
  for (const Value& v : list->AsList()) out.push_back(net::DynNetObject::ToInt64(v).value_or(0));
  return out;
}
// Rebuilds the list from the converted integers, so the panel gets integer entries only, and an
// empty list rather than null when the member is missing.
Value ListOf(const Value& r, std::string_view name) {
  Value list = Value::MakeList();
  for (int64_t v : IntList(r, name)) list.AsList().push_back(Value(v));
  return list;
}
// The pairs of two parallel lists as an id -> value map, in list order.
Value Paired(const Value& r, std::string_view ids, std::string_view values) {
  Value map = Value::MakeMap();
  // For example, ids 11, 12 and values 3, 5 become 11 -> 3 and 12 -> 5.
  for (const auto& [id, value] : war::PairLists(IntList(r, ids), IntList(r, values))) map.AsMap().Set(id, Value(value));
  return map;
}
Value Int(const Value& r, std::string_view name) {
  return Value(ProcessNetwork::Int64Member(r, name));
}

class ActivityProtocol {
 public:
  // The object keeps a reference, so the ProcessNetwork must outlive the handlers registered on
  // it.
  explicit ActivityProtocol(ProcessNetwork& pn) : pn_(pn) {}

  bool Shown(std::string_view panel) { return pn_.host().IsPanelShown(panel); }
  void Call(std::string_view panel, std::string_view member, std::vector<Value> args = {}) {
    pn_.host().CallPanel(panel, member, args);
  }

  // Opens the patrol panel from the full state. The member group goes into the store before the
  // panel is shown, so code run by the opening already finds the current members there.
  void CB_AllyPatrolInfo(const Value& r) {
    pn_.host().CloseWaiting(true);
    auto members = net::DynNetGroup::FromReply(r, "NetGroup");
    pn_.global().SetObject(wk::AllyEventMembers, Value(members));
    const Value drops = Paired(r, "dropItemIds", "dropItemNums"), sayings = Paired(r, "SayIds", "SayTypes");
    // The route choice gives way to the running patrol. MainCityPanel is told to forget the closed
    // panel by name as well, since ClosePanel is a call to the host alone.
    if (Shown(wk::PanelAllyPatrolRoutes)) {
      pn_.host().ClosePanel(wk::PanelAllyPatrolRoutes, false);
      Call(ak::panel::MainCityPanel, "ForgetPanel", {Value(std::string(wk::PanelAllyPatrolRoutes))});
    }
    pn_.host().ShowPanel(wk::PanelAllyPatrol, PanelLayer::Main, PanelPosition{0, 0, -900});
    // The arguments are matched by position, so their order here must follow the panel member's
    // parameters.
    Call(wk::PanelAllyPatrol, "PanelAllyPatrol.SetData",
         {Int(r, "XunLuoId"), Int(r, "AllyHuoDongState"), Int(r, "GuWu"), Int(r, "StartTime"), ListOf(r, "AnswerTimes"),
          ListOf(r, "AllyAnswerIds"), drops, sayings, ListOf(r, "OfflineIds")});
    Call(wk::PanelAllyPatrol, "PanelAllyPatrol.SetCurrentPatrol", {Int(r, "sumAnswer"), Int(r, "IsShowSaiZi")});
    // An id of 0 or below means there is no earlier answer to show, so the saying is forwarded for
    // positive ids only.
    if (ProcessNetwork::Int64Member(r, "lastAnswerId") > 0)
      Call(wk::PanelAllyPatrol, "PanelAllyPatrol.ForwardSaying", {Int(r, "lastAnswerId"), Int(r, "lastAnswer")});
    if (Shown(ak::panel::PanelAllyMain)) Call(ak::panel::PanelAllyMain, "PanelAllyMain.RefreshActivities");
  }

  // Refreshes a patrol panel that is already on screen and doesn't open one. Unlike the info reply
  // it closes no waiting display, and it passes the new group straight to the panel without
  // replacing the stored members.
  void CB_AllyPatrolUpdate(const Value& r) {
    const Value drops = Paired(r, "dropItemIds", "dropItemNums"), sayings = Paired(r, "SayIds", "SayTypes");
    auto group = net::DynNetGroup::FromReply(r, "NewNetGroup");
    if (!Shown(wk::PanelAllyPatrol)) return;
    Call(wk::PanelAllyPatrol, "PanelAllyPatrol.RefreshPatrolState",
         {Int(r, "AllyHuoDongState"), drops, sayings, Value(group), ListOf(r, "OfflineIds")});
    Call(wk::PanelAllyPatrol, "PanelAllyPatrol.SetCurrentPatrol", {Int(r, "sumAnswer"), Int(r, "IsShowSaiZi")});
  }

  // The progress needs the panel on screen, but the tip is shown either way. Msg is a message key,
  // and a reply without a string there shows no tip.
  void CB_AllyPatrolCheer(const Value& r) {
    pn_.host().CloseWaiting(true);
    if (Shown(wk::PanelAllyPatrol)) Call(wk::PanelAllyPatrol, "PanelAllyPatrol.SetPatrolProgress", {Int(r, "GuWu")});
    const Value* msg = r.AsMap().Get("Msg");
    if (msg && msg->IsString()) pn_.host().ShowTips(pn_.global().GetMsg(msg->AsString()));
  }

  // The matching request goes out through SendWithoutWaiting, so there is no waiting display to
  // close here.
  void CB_AllyPatrolPopup(const Value&) { pn_.host().ShowPanel(wk::OneDiceRoll, PanelLayer::Popup, PanelPosition{}); }

  void CB_AllyQuizAnswer(const Value& r) {
    pn_.host().CloseWaiting(true);
    if (Shown(wk::PanelAllyPatrol))
      Call(wk::PanelAllyPatrol, "PanelAllyPatrol.ForwardAnswerResult",
           {Int(r, "OK"), Int(r, "AnswerId"), Int(r, "Answer"), Int(r, "sumAnswer")});
  }

  // The dice panel is opened first if it isn't shown, because StartRoll has to reach an existing
  // panel. One that is already open is kept and rolls again.
  void CB_AllyPatrolDice(const Value& r) {
    pn_.host().CloseWaiting(true);
    if (!Shown(wk::OneDiceRoll)) pn_.host().ShowPanel(wk::OneDiceRoll, PanelLayer::Popup, PanelPosition{});
    Call(wk::OneDiceRoll, "OneDiceRoll.StartRoll",
         {Int(r, "saizi"), Int(r, "sumAnswer"), ListOf(r, "reward_items"), ListOf(r, "reward_nums")});
  }

  ProcessNetwork& pn_;
};

}  // namespace

// Connects both directions by name: operations that other code calls to send requests, and reply
// handlers that share one ActivityProtocol.
void RegisterAllianceActivityProtocol(ProcessNetwork& pn) {
  // The handler lambdas hold copies of this shared pointer, so the object lives as long as any of
  // them stays registered.
  auto self = std::make_shared<ActivityProtocol>(pn);
  using P = ActivityProtocol;
  // Requests without arguments use the empty form of the message, so callers pass {} instead of
  // choosing the builder themselves.
  auto send = [&pn](int32_t func, ProcessNetwork::Payload payload) {
    pn.SendCommand(payload.empty() ? pn.MakeFuncJsonEmpty(func) : pn.MakeFuncJson(func, payload));
  };
  pn.RegisterOperation("SendAllyPatrolInfoRequest", [send] { send(code::kSendAllyPatrolInfoRequest, {}); });
  pn.RegisterOperation("SendAllyQuizAnswer", [send](int64_t id, int64_t answer) {
    send(code::kSendAllyQuizAnswer, {{"id", Value(id)}, {"answer", Value(answer)}});
  });
  pn.RegisterOperation("SendAllyPatrolCheer", [send] { send(code::kSendAllyPatrolCheer, {}); });
  pn.RegisterOperation("SendAllyPatrolPopupRequest",
                       [&pn] { pn.SendWithoutWaiting(pn.MakeFuncJsonEmpty(code::kSendAllyPatrolPopupRequest)); });
  pn.RegisterOperation("SendAllyPatrolSelect", [send](int32_t route, int64_t selectTime) {
    send(code::kSendAllyPatrolSelect, {{"XunLuoId", Value(route)}, {"SelectTime", Value(selectTime)}});
  });
  pn.RegisterOperation("SendAllyPatrolDice", [send] { send(code::kSendAllyPatrolDice, {}); });

  constexpr int32_t kFamily = rules::ReplyFunc::kCB_AllyPatrolSystem;
  // Turns a member function pointer into the callback RegisterSubFunc takes, so a new reply needs
  // one more line below and a handler of the same signature.
  auto on = [&pn, self](int32_t subFunc, const char* name, void (P::*handler)(const Value&)) {
    pn.RegisterSubFunc(kFamily, subFunc, name, [self, handler](const Value& r) { ((*self).*handler)(r); });
  };
  on(code::kCB_AllyPatrolInfo, "CB_AllyPatrolInfo", &P::CB_AllyPatrolInfo);
  on(code::kCB_AllyPatrolUpdate, "CB_AllyPatrolUpdate", &P::CB_AllyPatrolUpdate);
  on(code::kCB_AllyPatrolCheer, "CB_AllyPatrolCheer", &P::CB_AllyPatrolCheer);
  on(code::kCB_AllyPatrolPopup, "CB_AllyPatrolPopup", &P::CB_AllyPatrolPopup);
  on(code::kCB_AllyQuizAnswer, "CB_AllyQuizAnswer", &P::CB_AllyQuizAnswer);
  on(code::kCB_AllyPatrolDice, "CB_AllyPatrolDice", &P::CB_AllyPatrolDice);
}

}  // namespace game::protocol
