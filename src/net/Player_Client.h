// Player_Client / Player: the player object (class 35000) that carries JSON commands, replies and heartbeats.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"
#include "net/NetObject.h"

namespace net {

enum RPC_Player_Enum : uint16_t {
  Player_CLASSID = 35000,
  RPC_Player_ENUM_ST = 35000,
  RPC_Player_UP_STATE = 39867,
  RPC_Player_REQ_STATE = 39256,
  RPC_Player_SendComman = 35595,
  RPC_Player_CB_SendComman = 39461,
  RPC_Player_Heartbeat = 35037,
  RPC_Player_CB_Heartbeat = 38995,
  RPC_Player_ENUM_ED = 39999,
};

// The message key of a command error tip; a negative ret appends |ret| in decimal.
inline constexpr std::string_view kMsgSendCommanError = "MSG_CB_SENDCOMMAN_ERROR";

class Player_Client : public NetObject {
 public:
  Player_Client() : NetObject(Player_CLASSID) {}
  static constexpr std::string_view kClassName = "Player";
  std::string_view TypeName() const override { return kClassName; }

  static int RegisterRpcSecrets(std::map<uint16_t, uint32_t>& secretMap);

  // Queues RPC 35595 with the JSON text; remembers the text when the waiting panel is shown, else forgets.
  // The text is never logged (it may carry a typed code or token).
  void SendComman(std::string_view strJson);
  void ResendLastCommand();
  static void Clear() { mLastJson.reset(); }
  static const std::optional<std::string>& LastJson() { return mLastJson; }
  void Heartbeat();
  // 38995 and 39461; every other id (39867 included) is ignored.
  void Process(uint16_t rpcID, PacketBuff& packet) override;
  void UpdateAttribute(PacketBuff&) override {}

  virtual void CB_SendComman(const std::string& strJson) = 0;
  virtual void CB_Heartbeat() = 0;

  // The packets, for the server side and tests.
  static PacketPtr BuildCommand(const RPCNetID& netId, std::string_view strJson);
  static PacketPtr BuildReply(const RPCNetID& netId, std::string_view strJson);

 private:
  static inline std::optional<std::string> mLastJson;
};

class Player final : public Player_Client {
 public:
  // Parses the reply: ret >= 0 goes to the reply dispatch; a negative ret shows the error tip and closes the
  // waiting panel; text that is not a JSON object is logged and shows the bare error tip.
  void CB_SendComman(const std::string& strJson) override;
  void CB_Heartbeat() override;
  // ret of a decoded reply: the member converted to int (missing, or not convertible, gives 0).
  static int32_t ReplyRet(const core::Value& reply);
};

// Registers the session's classes with the class-id factory: 35000 Player, 40900 KTChat; clearing the send
// queues then also clears the player's remembered command.
void RegisterSessionClasses();

}  // namespace net
