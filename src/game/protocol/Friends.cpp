// The friends' client protocol: senders of family 2700 (id lists joined by commas, applications to non-players
// dropped) and the reply handlers, which keep the friend store's flags and tell the shown panels.
#include "game/protocol/Friends.h"

#include <string>
#include <vector>

#include "app/Global.h"
#include "core/Logger.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/FriendRules.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"

namespace game::protocol {

using core::Value;
namespace fr = rules::friends;

namespace {

constexpr std::string_view kPanelFriends = "PanelFriends", kPlayerDetail = "PanelPlayerDetail",
                           kPlayerInfo = "PanelPlayerInfo", kInfoCard = "PopupInfoCard";
constexpr std::string_view kApplyTip = "MSG_FRIEND_APPLY_TIP", kAcceptTip = "MSG_FRIEND_ACCEPT_TIP";

// Ids from a list of numbers (or one number); entries that are no number are dropped.
std::vector<int64_t> IdsOf(const Value& value) {
  // A value that is neither a list nor a number yields an empty result. Order and duplicates are
  // kept.
  std::vector<int64_t> ids;
  if (value.IsList()) {
    for (const Value& entry : value.AsList())
      if (auto id = net::DynNetObject::ToInt(entry)) ids.push_back(*id);
  } else if (auto id = net::DynNetObject::ToInt(value)) {
    ids.push_back(*id);
  }
  return ids;
}
// Absent members and values that are no number both read as 0.
int64_t IntOf(const Value& reply, std::string_view name) {
  const Value* v = reply.IsMap() ? reply.AsMap().Get(name) : nullptr;
  return v ? net::DynNetObject::ToInt(*v).value_or(0) : 0;
}
// Because IntOf gives 0 for an absent member, a reply without a result counts as a success; a
// nonzero number is a refusal.
bool Failed(const Value& reply) {
  return IntOf(reply, fr::reply::result) != 0;
}
// The friend records of the store named by the reply's "uids".
std::vector<net::DynNetObject*> ListedFriends(ProcessNetwork& pn, const Value& reply) {
  // The pointers are borrowed from the stored friend map, not owned. Callers use them at once and
  // must not keep them.
  std::vector<net::DynNetObject*> out;
  const Value* uids = reply.IsMap() ? reply.AsMap().Get(fr::reply::uids) : nullptr;
  const Value map = pn.global().GetObject(store::FriendMap, Value());
  if (!uids || !map.IsMap()) return out;
  // Ids are narrowed to 32 bits to match the map's keys. An id with no friend in the store, or
  // whose entry is no record, is skipped, so the result may be shorter than uids.
  for (int64_t id : IdsOf(*uids))
    if (const Value* record = map.AsMap().Get(static_cast<int32_t>(id)))
      if (auto* r = net::AsRecord(*record)) out.push_back(r);
  return out;
}

// The common path of the senders that take an id list: the ids travel as one joined text under the
// given member name. An empty list is not held back; the command is sent all the same.
void SendIds(ProcessNetwork& pn, int32_t func, std::string_view member, const Value& ids) {
  pn.SendCommand(pn.MakeFuncJson(func, {{std::string(member), Value(fr::JoinIds(IdsOf(ids)))}}));
}

// Shared by the search and recommendation replies, which differ in the flag alone: 1 for search
// results, 0 for recommendations.
void ShowPlayers(ProcessNetwork& pn, const Value& reply, int32_t flag) {
  pn.host().CloseWaiting(true);
  if (Failed(reply)) return;
  // The group is built before the panel check, so the reply's records are read even if the friends
  // panel has been closed meanwhile.
  auto group = net::DynNetGroup::FromReply(reply, fr::reply::NetGroup);
  if (!pn.host().IsPanelShown(kPanelFriends)) return;
  const Value args[] = {Value(group), Value(flag)};
  pn.host().CallPanel(kPanelFriends, "PanelFriends.ShowPlayers", args);
}

}  // namespace

void RegisterFriendsProtocol(ProcessNetwork& pn) {
  // The lambdas keep this plain pointer, so the network must outlive everything registered here.
  ProcessNetwork* self = &pn;
  // The number is accepted and dropped, but callers must still pass it ahead of the name.
  pn.RegisterOperation("RequestFriendSearch", [self](int32_t ignored, std::string name) {
    (void)ignored;
    self->SendCommand(self->MakeFuncJson(fr::kSearch, {{std::string(fr::request::target_name), Value(name)}}));
  });
  pn.RegisterOperation("RequestFriendRecommend",
                       [self] { self->SendCommand(self->MakeFuncJsonEmpty(fr::kRecommend)); });
  pn.RegisterOperation("RequestFriendApply", [self](Value ids) {
    // The whole list is checked before anything goes out. A single id at or above the limit
    // cancels the request, including the valid ids beside it.
    for (int64_t id : IdsOf(ids))
      if (id >= fr::kFirstNonPlayerId) return;  // not a player: nothing is sent
    SendIds(*self, fr::kApply, fr::request::target_ids, ids);
  });
  pn.RegisterOperation("RequestFriendAccept",
                       [self](Value ids) { SendIds(*self, fr::kAccept, fr::request::target_ids, ids); });
  pn.RegisterOperation("RequestFriendDelete",
                       [self](Value ids) { SendIds(*self, fr::kDelete, fr::request::target_ids, ids); });
  // Sends a single number under target_id, unlike the neighbours that send a joined list under
  // target_ids.
  pn.RegisterOperation("RequestFriendTarget", [self](int32_t id) {
    self->SendCommand(self->MakeFuncJson(fr::kTarget, {{std::string(fr::request::target_id), Value(id)}}));
  });
  pn.RegisterOperation("RequestFriendGiftCollect",
                       [self](Value ids) { SendIds(*self, fr::kGiftCollect, fr::request::uids, ids); });
  pn.RegisterOperation("RequestFriendGiftSend", [self](int32_t uid, int32_t modeType) {
    self->SendCommand(self->MakeFuncJson(fr::kGiftSend, {{std::string(fr::request::uid), Value(uid)},
                                                         {std::string(fr::request::modeType), Value(modeType)}}));
  });

  // Files a handler under the friends family. It captures the network by reference and is used
  // within this function alone.
  auto on = [&pn](int32_t subFunc, const char* name, std::function<void(const Value&)> handler) {
    pn.RegisterSubFunc(fr::kFamily, subFunc, name, std::move(handler));
  };
  // Throughout this block a reply's number is its request's number plus one, so the request
  // constants serve for both.
  on(fr::kSearch + 1, "CB_FriendSearch", [self](const Value& r) { ShowPlayers(*self, r, 1); });
  on(fr::kRecommend + 1, "CB_FriendRecommend", [self](const Value& r) { ShowPlayers(*self, r, 0); });
  on(fr::kApply + 1, "CB_FriendApply", [self](const Value& r) {
    self->host().CloseWaiting(true);
    if (Failed(r)) return;
    // The tip is tied to the info card, while the loop below refreshes the add button on whichever
    // of the three panels are shown, possibly several at once.
    if (self->host().IsPanelShown(kInfoCard)) self->host().ShowTips(self->global().GetMsg(kApplyTip));
    for (std::string_view panel : {kPlayerDetail, kPlayerInfo, kInfoCard})
      if (self->host().IsPanelShown(panel)) self->host().CallPanel(panel, "RefreshAddFriendButton", {});
  });
  // The result is read first: a refused acceptance closes nothing.
  on(fr::kAccept + 1, "CB_FriendAccept", [self](const Value& r) {
    self->host().CloseWaiting(true);
    // With the player info panel no longer shown there is neither a panel to close nor a tip.
    if (Failed(r) || !self->host().IsPanelShown(kPlayerInfo)) return;
    self->host().ClosePanel(kPlayerInfo, false);
    self->host().ShowTips(self->global().GetMsg(kAcceptTip));
  });
  on(fr::kDelete + 1, "CB_FriendDelete", [self](const Value& r) {
    self->host().CloseWaiting(true);
    if (Failed(r)) return;
    const Value* uids = r.IsMap() ? r.AsMap().Get(fr::reply::uids) : nullptr;
    if (!uids) return;
    // The friends leave the stored map before the panel is told, so the store is already up to
    // date when the rows are removed. If no map is stored, the panel is still told.
    Value map = self->global().GetObject(store::FriendMap, Value());
    if (map.IsMap())
      for (int64_t id : IdsOf(*uids)) map.AsMap().Erase(static_cast<int32_t>(id));
    if (self->host().IsPanelShown(kPanelFriends)) {
      // The panel gets uids just as the reply carried it, including entries that IdsOf would drop.
      const Value args[] = {*uids};
      self->host().CallPanel(kPanelFriends, "PanelFriends.RemoveDeletedRows", args);
    }
  });
  // The acknowledgement's content is ignored; it just ends the wait.
  on(fr::kTarget + 1, "CB_FriendTargetAck", [self](const Value&) { self->host().CloseWaiting(true); });
  // The result is read first: a refused collection marks nothing collected.
  on(fr::kGiftCollect + 1, "CB_FriendGiftCollect", [self](const Value& r) {
    self->host().CloseWaiting(true);
    if (Failed(r)) return;
    // The state is written into the stored records themselves and no panel is called from here.
    for (auto* record : ListedFriends(*self, r)) record->SetInt(fr::field::giftState, fr::kGiftCollected);
  });
  on(fr::kGiftSend + 1, "CB_FriendGiftSend", [self](const Value& r) {
    self->host().CloseWaiting(true);
    if (Failed(r)) return;
    // Marks the friends the reply names, not the one the request was sent for, so a reply without
    // uids changes nothing.
    for (auto* record : ListedFriends(*self, r)) record->SetInt(fr::field::giftSent, 1);
  });
}

}  // namespace game::protocol
