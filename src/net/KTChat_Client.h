// KTChat_Client / KTChat: a chat message object (class 40900) whose one attribute is its JSON text.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/Value.h"
#include "net/NetObject.h"

namespace net {

enum RPC_KTChat_Enum : uint16_t {
  KTChat_CLASSID = 40900,
  RPC_KTChat_ENUM_ST = 40900,
  RPC_KTChat_UP_STATE = 40953,
  RPC_KTChat_REQ_STATE = 40959,
  RPC_KTChat_ENUM_ED = 40999,
};

class KTChat_Client : public NetObject {
 public:
  enum UpdateMask : uint16_t { jsonMask = 2 };

  KTChat_Client() : NetObject(KTChat_CLASSID) {}
  std::string_view TypeName() const override { return "KTChat"; }

  static int RegisterRpcSecrets(std::map<uint16_t, uint32_t>& secretMap);

  const std::string& json() const { return m_json; }
  void set_json(std::string text) { m_json = std::move(text); }

  // With bit 2 of the mask set: reads the text and calls OnUpdateJson.
  void UpdateAttribute(PacketBuff& packet) override;
  // 40953: mask, then the attributes (not routed by the dispatcher; here for completeness of the object).
  void Process(uint16_t rpcID, PacketBuff& packet) override;
  virtual void OnUpdateJson(const std::string&) {}

  // The wire form of one chat object inside a group (class id, id, mask, text), for the server side and tests.
  static void WriteChild(PacketBuff& packet, const RPCNetID& netId, const std::string& json);

 private:
  std::string m_json;
};

class KTChat final : public KTChat_Client {};

// Hands each chat object of the group, in order, to `receiver` as its decoded table ("CB_SendChat"); a child
// that is not a chat object or whose text is not a JSON object is skipped. Each is logged by its place and size, never
// its text.
void DeliverChatGroup(const NetGroup& group, const std::function<void(const core::Value& chat)>& receiver);

}  // namespace net
