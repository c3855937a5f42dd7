// Chat objects and the delivery of a chat group to its receiver.
#include "net/KTChat_Client.h"

#include "net/JsonCodec.h"
#include "net/NetLog.h"
#include "net/SessionHooks.h"

namespace net {

int KTChat_Client::RegisterRpcSecrets(std::map<uint16_t, uint32_t>& secretMap) {
  RegisterRpcSteps(secretMap, {RPC_KTChat_UP_STATE, RPC_KTChat_REQ_STATE});
  return 0;
}

void KTChat_Client::UpdateAttribute(PacketBuff& packet) {
  if (!m_updateMask.IsUpdated(jsonMask)) return;
  packet.Read(m_json);
  if (!packet.Failed()) OnUpdateJson(m_json);
}

void KTChat_Client::Process(uint16_t rpcID, PacketBuff& packet) {
  if (rpcID != RPC_KTChat_UP_STATE) return;
  ReadMask(packet);
  if (!packet.Failed()) UpdateAttribute(packet);
}

void KTChat_Client::WriteChild(PacketBuff& packet, const RPCNetID& netId, const std::string& json) {
  packet.Write(static_cast<uint16_t>(KTChat_CLASSID));
  packet.Write(netId);
  packet.Write(RPCMask(uint64_t{1} << jsonMask, 0));
  packet.Write(json);
}

void DeliverChatGroup(const NetGroup& group, const std::function<void(const core::Value&)>& receiver) {
  for (size_t index = 0; index < group.objList.size(); ++index) {
    auto* chat = dynamic_cast<KTChat_Client*>(group.objList[index].get());
    if (chat == nullptr) continue;
    // The text is a player's message: its place and size are logged, never its content.
    LogInfo("chat record " + std::to_string(index) + ", " + std::to_string(chat->json().size()) + " bytes");
    core::Value table = JsonCodec::Decode(std::string_view(chat->json()));
    if (table.IsMap() && receiver) receiver(table);
  }
}

}  // namespace net
