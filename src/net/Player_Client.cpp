// The player object's command channel, reply checking and heartbeats.
#include "net/Player_Client.h"

#include <cstdlib>

#include "engine/Binding.h"
#include "net/ClassBindings.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/KTChat_Client.h"
#include "net/NetLog.h"
#include "net/NetSignals.h"
#include "net/NetTcpConnection.h"
#include "net/SessionHooks.h"

namespace net {

// Sends JSON commands and heartbeats for the player object and turns the two answers into hook
// calls. An incoming packet goes through Process, which picks the callback by id; for a command
// reply, CB_SendComman then decodes the text and chooses between the accepted, refused and
// unreadable paths. The last command text is static, so all player objects share it: SendComman
// sets or drops it, ResendLastCommand replays it, and a failed reply clears it.
int Player_Client::RegisterRpcSecrets(std::map<uint16_t, uint32_t>& secretMap) {
  RegisterRpcSteps(secretMap, {RPC_Player_UP_STATE, RPC_Player_REQ_STATE, RPC_Player_SendComman,
                               RPC_Player_CB_SendComman, RPC_Player_Heartbeat, RPC_Player_CB_Heartbeat});
  return 0;
}

// ResendLastCommand reads the net id and then the text back from such a packet, so a change of
// field order here has to be made there too.
PacketPtr Player_Client::BuildCommand(const RPCNetID& netId, std::string_view strJson) {
  PacketPtr p = PacketBuff::CreateInstance();
  p->WritePackHeader(RPC_Player_SendComman);
  p->Write(netId);
  p->Write(strJson);
  p->WritePackSize();
  return p;
}

// Process reads just the text from this packet, so the net id must already be consumed when the
// packet reaches it.
PacketPtr Player_Client::BuildReply(const RPCNetID& netId, std::string_view strJson) {
  PacketPtr p = PacketBuff::CreateInstance();
  p->WritePackHeader(RPC_Player_CB_SendComman);
  p->Write(netId);
  p->Write(strJson);
  p->WritePackSize();
  return p;
}

void Player_Client::SendComman(std::string_view strJson) {
  auto& hooks = SessionHooks::Instance();
  hooks.Send(BuildCommand(m_netId, strJson));
  if (hooks.resetNetClock) hooks.resetNetClock();
  // An absent hook counts as "not shown", so the text is then forgotten and cannot be resent.
  if (hooks.isWaitingShown && hooks.isWaitingShown()) {
    mLastJson = std::string(strJson);
  } else {
    mLastJson.reset();
  }
}

// A command still waiting in the send queues (unsent when the connection broke) goes out with them; sending it
// again here would make the server run it twice.
void Player_Client::ResendLastCommand() {
  if (!mLastJson || mLastJson->empty()) return;
  // The copy keeps the view passed to SendComman independent of mLastJson, which that call
  // replaces or resets.
  std::string text = *mLastJson;
  bool queued = NetTcpConnection::AnyQueued([&](const PacketBuff& packet) {
    if (packet.header.RPCID != RPC_Player_SendComman) return false;
    // Reading moves a packet's cursor, and the queued packet is const, so the fields are parsed
    // from a copy.
    PacketBuff copy(packet.GetSize());
    copy.Assign(packet.Bytes());
    copy.SetCursor(PacketBuff::kPlainHeaderSize);
    RPCNetID id;
    std::string queuedText;
    copy.Read(id);
    copy.Read(queuedText);
    // The id is read only to step over it: the match rests on the text alone, and a packet that
    // fails to parse counts as no match.
    return !copy.Failed() && queuedText == text;
  });
  // Going through SendComman applies the panel test again, so the text stays remembered only if
  // the panel is still shown.
  if (!queued) SendComman(text);
}

void Player_Client::Heartbeat() {
  auto& hooks = SessionHooks::Instance();
  PacketPtr p = PacketBuff::CreateInstance();
  p->WritePackHeader(RPC_Player_Heartbeat);
  p->Write(m_netId);
  p->WritePackSize();
  hooks.Send(std::move(p));
  if (hooks.resetNetClock) hooks.resetNetClock();
}

void Player_Client::Process(uint16_t rpcID, PacketBuff& packet) {
  auto& hooks = SessionHooks::Instance();
  if (rpcID == RPC_Player_CB_Heartbeat) {
    if (hooks.resetNetClock) hooks.resetNetClock();
    CB_Heartbeat();
  } else if (rpcID == RPC_Player_CB_SendComman) {
    if (hooks.resetNetClock) hooks.resetNetClock();
    std::string text;
    // A reply without a body skips the read and is not logged; a failed read is logged and its
    // partial text dropped. Both still reach the callback, with an empty text.
    if (packet.Remaining() > 0 && !packet.Read(text)) {
      LogError("Player.CB_SendComman:" + packet.Error());
      text.clear();
    }
    CB_SendComman(text);
  }
}

int32_t Player::ReplyRet(const core::Value& reply) {
  if (!reply.IsMap()) return 0;
  const core::Value* ret = reply.AsMap().Get("ret");
  // A reply without "ret" therefore counts as accepted in CB_SendComman, just like an explicit 0.
  if (!ret) return 0;
  return DynNetObject::ToInt(*ret).value_or(0);
}

void Player::CB_SendComman(const std::string& strJson) {
  auto& hooks = SessionHooks::Instance();
  core::Value reply = JsonCodec::Decode(std::string_view(strJson));
  if (!reply.IsMap()) {
    LogError("CB_SendComman:unpack json faild");
    if (hooks.showTips) hooks.showTips(kMsgSendCommanError);
    Clear();
    if (hooks.closeWaitingForPlayer) hooks.closeWaitingForPlayer();
    return;
  }
  int32_t ret = ReplyRet(reply);
  if (ret >= 0) {
    if (hooks.onServerReply) hooks.onServerReply(reply);
    return;
  }
  LogWarning("CB_SendComman:ret=" + std::to_string(ret));
  // Widening before the negation matters for -2147483648, whose positive value does not fit in 32
  // bits. A ret of -12 gives "MSG_CB_SENDCOMMAN_ERROR12". The hook gets a view of a temporary
  // string, so it must copy the key to keep it.
  if (hooks.showTips) hooks.showTips(std::string(kMsgSendCommanError) + std::to_string(-static_cast<int64_t>(ret)));
  Clear();
  if (hooks.closeWaitingForPlayer) hooks.closeWaitingForPlayer();
  // Runs last, so the request's owner finds the command forgotten and the panel hook already
  // called.
  if (hooks.onRefusedReply) hooks.onRefusedReply(reply);
}

void Player::CB_Heartbeat() {
  auto& hooks = SessionHooks::Instance();
  if (hooks.stopHeartbeatTimeouts) hooks.stopHeartbeatTimeouts();
}

void RegisterSessionClasses() {
  // Clearing the send queues also forgets the remembered command (unless the application wired its own).
  if (!NetSignals::Instance().onClearSendQueue)
    NetSignals::Instance().onClearSendQueue = [] { Player_Client::Clear(); };
  NetObject::RegisterClass(Player_CLASSID, [] { return core::Ref<NetObject>(core::MakeRef<Player>()); });
  NetObject::RegisterClass(KTChat_CLASSID, [] { return core::Ref<NetObject>(core::MakeRef<KTChat>()); });
}

// The class binding: the members scripts and calls by name reach.
void BindPlayerClass() {
  engine::binding::Register<Player>(std::string(NetObject::kClassName));
}

}  // namespace net
