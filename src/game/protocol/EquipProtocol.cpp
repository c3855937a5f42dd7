// The equipment commands: five senders with the waiting panel, the 1600 family's replies and the line-up request.
#include "game/protocol/EquipProtocol.h"

#include <string>
#include <utility>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "game/protocol/HomeReplies.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ReplyFields.h"
#include "game/rules/CommandIds.h"
#include "net/DynNetObject.h"

namespace game::protocol {

using core::Value;
namespace ep = equippanel;

// The map iterates in key order, and both lists are filled in the same pass, so position n of one
// belongs to position n of the other. Choosing 2 of item 30 and 5 of item 10 gives "10,30" and
// "5,2".
std::pair<std::string, std::string> MaterialLists(const std::map<int32_t, int32_t>& chosen) {
  std::vector<int32_t> ids, counts;
  for (const auto& [id, count] : chosen) {
    ids.push_back(id);
    counts.push_back(count);
  }
  return {app::Global::JoinComma(ids), app::Global::JoinComma(counts)};
}

namespace {

constexpr std::string_view kItemLists = "item ids or counts";  // what the senders' list arguments hold

// A reply that is no map reads as 0, so the handlers can pass members on without testing the reply
// first.
int32_t Int(const Value& reply, std::string_view name) {
  return reply.IsMap() ? ProcessNetwork::IntMember(reply, name) : 0;
}
// An integer list member; empty when absent or not a list of integers (logged).
Value IntList(const Value& reply, std::string_view name) {
  // The result is a list on every path, which is why ResetEquipment can call AsList on it without
  // a check.
  const Value* v = reply.IsMap() ? reply.AsMap().Get(name) : nullptr;
  if (!v || v->IsNull()) return Value::MakeList();
  bool ints = v->IsList();
  // One entry that is no integer rejects the whole list. Dropping just that entry would shift the
  // rest and break the pairing of ids with counts.
  if (ints)
    for (const Value& item : v->AsList()) ints = ints && net::DynNetObject::ToInt(item).has_value();
  if (!ints) {
    core::Logger::LogError("CB_EquipSystem: member " + std::string(name) + " is not a list of integers; ignored");
    return Value::MakeList();
  }
  return *v;
}
// Holds what the senders and reply handlers share. The registered lambdas capture the shared
// pointer, so the object lives as long as they do; it keeps the network by reference, and that
// must outlive it.
class EquipProtocol {
 public:
  EquipProtocol(ProcessNetwork& pn, std::shared_ptr<HomeReplyHost> ui) : pn_(pn), ui_(std::move(ui)) {}

  void Register(const std::shared_ptr<EquipProtocol>& self);

 private:
  ProtocolHost& host() { return pn_.host(); }
  // The way out for all six senders: the payload is wrapped with its command number and sent.
  void Send(int32_t func, ProcessNetwork::Payload payload) { pn_.SendCommand(pn_.MakeFuncJson(func, payload)); }
  bool Shown(std::string_view panel) { return host().IsPanelShown(panel); }
  void CallPanel(std::string_view panel, std::string_view member, std::vector<Value> args = {}) {
    host().CallPanel(panel, member, args);
  }
  // Returns whether the panel could be shown. The handlers fill a popup only on true, so no call
  // goes to a panel that did not open.
  bool Popup(std::string_view panel, PanelPosition at) { return host().ShowPanel(panel, PanelLayer::Popup, at); }

  // Both lists go out as comma-joined texts, paired by position.
  void LevelUp(int32_t general, int32_t slot, int32_t oneClick, const Value& ids, const Value& counts) {
    std::vector<int32_t> itemIds = ArgInts(ids, "SendEquipLevelUp", kItemLists),
                         itemCounts = ArgInts(counts, "SendEquipLevelUp", kItemLists);
    // With unequal lengths the pairing is unknown, so both lists are emptied. The request is still
    // sent, with its general, slot and oneClick unchanged.
    if (itemIds.size() != itemCounts.size()) {
      core::Logger::LogError("SendEquipLevelUp: " + std::to_string(itemIds.size()) + " ids but " +
                             std::to_string(itemCounts.size()) + " counts; sent without materials");
      itemIds.clear();
      itemCounts.clear();
    }
    Send(rules::Func::kSendEquipLevelUp, {{"partnerId", Value(general)},
                                          {"equipIndex", Value(slot)},
                                          {"oneClick", Value(oneClick)},
                                          {"ids", Value(app::Global::JoinComma(itemIds))},
                                          {"nums", Value(app::Global::JoinComma(itemCounts))}});
  }

  // Replies: each hides the waiting panel first; none writes a record (the player-state update does).
  void EquipLevelUp(const Value& r) {
    host().CloseWaiting(true);
    // The popup and the development panel are handled independently: if the popup does not open,
    // the panel below is still brought up to date.
    if (Popup(ep::PopupPowerChange, PanelPosition{0, 0, -300}))
      CallPanel(ep::PopupPowerChange, "SetData", {Value(Int(r, "oldPower")), Value(Int(r, "Power")), Value(true)});
    if (!Shown(ep::PanelPartnerDevelop)) return;
    // The panel gets the old and new level first and redraws its stats in a second call.
    CallPanel(ep::PanelPartnerDevelop, "OnEquipLevelResult", {Value(Int(r, "oldLV")), Value(Int(r, "LV"))});
    CallPanel(ep::PanelPartnerDevelop, "RefreshEquipStats");
  }
  // The popup receives power and grade as pairs of old and new value, after the general and slot
  // they belong to. The positions are fixed by the panel's Show, so keep the order.
  void EquipPromote(const Value& r) {
    host().CloseWaiting(true);
    if (Popup(ep::PopupEquipPromote, PanelPosition{0, 0, -250}))
      CallPanel(ep::PopupEquipPromote, "Show",
                {Value(Int(r, "partnerId")), Value(Int(r, "equipIndex")), Value(Int(r, "oldPower")),
                 Value(Int(r, "Power")), Value(Int(r, "oldShengPin")), Value(Int(r, "ShengPin"))});
    // The refresh is put off by 0.1 seconds and is requested whether or not the popup opened.
    if (Shown(ep::PanelPartnerDevelop)) host().CallPanelDelayed(ep::PanelPartnerDevelop, "Refresh", 0.1f, {});
  }
  // Built like the promotion reply, with awakening stages in place of grades, but it asks no other
  // panel to refresh.
  void EquipAwaken(const Value& r) {
    host().CloseWaiting(true);
    if (Popup(ep::PopupEquipAwaken, PanelPosition{0, 0, 0}))
      CallPanel(ep::PopupEquipAwaken, "Show",
                {Value(Int(r, "partnerId")), Value(Int(r, "equipIndex")), Value(Int(r, "oldPower")),
                 Value(Int(r, "Power")), Value(Int(r, "oldJueXing")), Value(Int(r, "JueXing"))});
  }
  // Nothing in the reply is used; it just ends the wait.
  void ResetEquipAwaken(const Value&) { host().CloseWaiting(true); }
  void ResetEquipment(const Value& r) {
    host().CloseWaiting(true);
    (void)Int(r, "partnerId");
    (void)Int(r, "costGMoney");
    // The confirmation panel is closed before the item list is looked at, so it goes away even
    // when the reset gave nothing back.
    if (Shown(ep::PanelResetConfirm)) ui_->ClosePanel(ep::PanelResetConfirm);
    const Value ids = IntList(r, "itemIds");
    // An absent, null or malformed itemIds also arrives here as an empty list, and no reward popup
    // is shown for it.
    if (ids.AsList().size() == 0) return;
    if (Popup(ep::PanelGetRewardsShow, PanelPosition{0, 0, -100}))
      CallPanel(ep::PanelGetRewardsShow, "SetData", {ids, IntList(r, "itemCounts")});
  }
  void FormationLineup(const Value& r) {
    host().CloseWaiting(true);
    // The panel is told even when the reply carries no usable line-up; it then receives an empty
    // list.
    if (Shown(ep::PanelFormation)) CallPanel(ep::PanelFormation, "OnLineupSaved", {IntList(r, "lineup")});
  }

  ProcessNetwork& pn_;
  std::shared_ptr<HomeReplyHost> ui_;
};

// Called once after construction with the pointer that owns this object. Each lambda takes a copy
// of it, and that keeps the object alive after RegisterEquipProtocol returns.
void EquipProtocol::Register(const std::shared_ptr<EquipProtocol>& self) {
  namespace F = rules::Func;
  // The two defaults belong to the last two parameters, so a caller may leave out ids and counts
  // when it spends no materials.
  pn_.RegisterOperation("SendEquipLevelUp",
                        [self](int32_t general, int32_t slot, int32_t oneClick, Value ids, Value counts) {
                          self->LevelUp(general, slot, oneClick, ids, counts);
                        })
      .defaults = {Value(), Value()};
  pn_.RegisterOperation("SendEquipPromote", [self](int32_t general, int32_t slot) {
    self->Send(F::kSendEquipPromote, {{"partnerId", Value(general)}, {"equipIndex", Value(slot)}});
  });
  pn_.RegisterOperation("SendEquipAwaken", [self](int32_t general, int32_t slot) {
    self->Send(F::kSendEquipAwaken, {{"partnerId", Value(general)}, {"equipIndex", Value(slot)}});
  });
  pn_.RegisterOperation("SendResetEquipAwaken", [self](int32_t general, int32_t slot) {
    self->Send(F::kSendResetEquipAwaken, {{"partnerId", Value(general)}, {"equipIndex", Value(slot)}});
  });
  pn_.RegisterOperation("SendResetEquipment", [self](int32_t general) {
    self->Send(F::kSendResetEquipment, {{"partnerId", Value(general)}});
  });
  pn_.RegisterOperation("SendFormationLineup", [self](Value lineup) {
    self->Send(F::kSendFormationLineup,
               {{"lineup", Value(app::Global::JoinComma(ArgInts(lineup, "SendFormationLineup", "general ids")))}});
  });

  using Method = void (EquipProtocol::*)(const Value&);
  // One row per reply of the equipment family: sub-command, registered name and handler. A new
  // reply of this family needs a row here and a method taking the reply.
  static constexpr std::pair<int32_t, std::pair<const char*, Method>> kReplies[] = {
      {rules::SubFunc::kCB_EquipLevelUp, {"CB_EquipLevelUp", &EquipProtocol::EquipLevelUp}},
      {rules::SubFunc::kCB_EquipPromote, {"CB_EquipPromote", &EquipProtocol::EquipPromote}},
      {rules::SubFunc::kCB_EquipAwaken, {"CB_EquipAwaken", &EquipProtocol::EquipAwaken}},
      {rules::SubFunc::kCB_ResetEquipAwaken, {"CB_ResetEquipAwaken", &EquipProtocol::ResetEquipAwaken}},
      {rules::SubFunc::kCB_ResetEquipment, {"CB_ResetEquipment", &EquipProtocol::ResetEquipment}},
  };
  for (const auto& [subFunc, entry] : kReplies) {
    // The member pointer is copied and captured by value, so the handler does not depend on the
    // loop variable.
    Method method = entry.second;
    pn_.RegisterSubFunc(rules::ReplyFunc::kCB_EquipSystem, subFunc, entry.first,
                        [self, method](const Value& r) { ((*self).*method)(r); });
  }
  // Registered apart from the table because it belongs to the partner family, while the loop files
  // its rows under the equipment family.
  pn_.RegisterSubFunc(rules::ReplyFunc::kCB_PartnerSystem, rules::SubFunc::kCB_FormationLineup, "CB_FormationLineup",
                      [self](const Value& r) { self->FormationLineup(r); });
}

}  // namespace

void RegisterEquipProtocol(ProcessNetwork& pn, std::shared_ptr<HomeReplyHost> ui) {
  // ResetEquipment calls through this pointer without a test, so a null one is replaced by a
  // default host here.
  if (!ui) ui = std::make_shared<HomeReplyHost>();
  auto protocol = std::make_shared<EquipProtocol>(pn, std::move(ui));
  protocol->Register(protocol);
}

}  // namespace game::protocol
