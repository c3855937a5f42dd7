// MessageService_Client: the client side of the login/session service (RPC ids 2000-2999, no network id).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "net/NetObject.h"
#include "net/PacketBuff.h"

namespace net {

enum RPC_MessageService_Enum : uint16_t {
  RPC_MessageService_ENUM_ST = 2000,
  RPC_MessageService_RegisterProxy = 2902,
  RPC_MessageService_UnregisterProxy = 2991,
  RPC_MessageService_ReleaseSession = 2365,
  RPC_MessageService_ClientDisconnect = 2199,
  RPC_MessageService_StartLogin = 2880,
  RPC_MessageService_Reconnect = 2328,
  RPC_MessageService_CB_LoginResult = 2566,
  RPC_MessageService_CB_SynPlayer = 2571,
  RPC_MessageService_CB_ReciveMessage = 2450,
  RPC_MessageService_CB_Logout = 2862,
  RPC_MessageService_GetServiceTime = 2802,
  RPC_MessageService_CB_GetServiceTime = 2306,
  RPC_MessageService_CB_SendChatMessage = 2214,
  RPC_MessageService_ENUM_ED = 2999,
};

enum LoginResultEnum : uint16_t {
  LOGIN_SUCCESSED = 0,
  LOGIN_SUCCESSED_NEED_KICK = 1,
  LOGIN_FAILED_WRONG_PASSWORD = 2,
  LOGIN_FAILED_ACC_NOT_EXISTS = 3,
  LOGIN_FAILED_ANTIHACK_TIMEOUT = 4,
  LOGIN_WAITING_CHANGESTATE = 5,
  LOGIN_VERSION_WRONG = 6,
  LOGIN_ANTIHACKING = 7,
  LOGIN_FAILED_KICKED = 8,
  LOGIN_REACTIVATE_ACCOUNT = 9,
  LOGIN_REACTIVATE_SUCCESSED = 10,
  LOGIN_REACTIVATE_FAILED = 11,
  LOGIN_SESSION_INVALID = 12,
  LOGIN_OFFLINE_CACHE_MISSING = 13,
  LOGIN_OLD_SESSION = 14,
  LOGIN_FAILED_BANNED = 15,
};

class MessageService_Client : public core::Object {
 public:
  std::string_view TypeName() const override { return "MessageService_Client"; }

  // Enters the step numbers of the service's 13 ids; returns 0.
  static int RegisterRpcSecrets(std::map<uint16_t, uint32_t>& secretMap);

  // Requests, queued through SessionHooks::send. The arguments are never logged.
  static void StartLogin(uint32_t ip, std::string_view loginName, std::string_view password, bool bReconnect,
                         int32_t acctType, int32_t serverID, int32_t dump);
  static void Reconnect(std::string_view loginName, std::string_view password, int32_t acctType, int32_t serverID,
                        int32_t dump);
  static void GetServiceTime();
  // The packets the requests send, for the server side and tests.
  static PacketPtr BuildStartLogin(uint32_t ip, std::string_view loginName, std::string_view password, bool bReconnect,
                                   int32_t acctType, int32_t serverID, int32_t dump);

  // Decodes the callback of the id (cursor at the first argument) and calls its operation; other ids: nothing.
  // A packet shorter than its arguments calls nothing (the packet's error says why).
  void Process(uint16_t rpcID, PacketBuff& packet);

  virtual void CB_LoginResult(uint16_t loginResult) = 0;
  virtual void CB_SynPlayer(core::Ref<NetObject> player, uint32_t iServerTime) = 0;
  virtual void CB_ReciveMessage(const std::vector<std::string>& text, const std::vector<uint16_t>& messageType) = 0;
  virtual void CB_Logout(bool bLogout) = 0;
  virtual void CB_GetServiceTime(uint32_t serviceTime) = 0;
  virtual void CB_SendChatMessage(core::Ref<NetGroup> grp) = 0;
};

}  // namespace net
