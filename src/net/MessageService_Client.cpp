// Message service requests and callback decoding.
#include "net/MessageService_Client.h"

#include "net/NetLog.h"
#include "net/SessionHooks.h"

namespace net {

// Builds the request packets of the login service and decodes the service's callbacks. A request
// is written as header, arguments and finally size, and is then handed to SessionHooks. Process
// goes the other way: it reads the arguments for one RPC id and passes them to the matching CB_
// method, which a subclass implements. Arguments carry no names or tags here, so the order of the
// Write and Read calls is the wire format.
int MessageService_Client::RegisterRpcSecrets(std::map<uint16_t, uint32_t>& secretMap) {
  RegisterRpcSteps(
      secretMap, {RPC_MessageService_RegisterProxy, RPC_MessageService_UnregisterProxy,
                  RPC_MessageService_ReleaseSession, RPC_MessageService_ClientDisconnect, RPC_MessageService_StartLogin,
                  RPC_MessageService_Reconnect, RPC_MessageService_CB_LoginResult, RPC_MessageService_CB_SynPlayer,
                  RPC_MessageService_CB_ReciveMessage, RPC_MessageService_CB_Logout, RPC_MessageService_GetServiceTime,
                  RPC_MessageService_CB_GetServiceTime, RPC_MessageService_CB_SendChatMessage});
  return 0;
}

PacketPtr MessageService_Client::BuildStartLogin(uint32_t ip, std::string_view loginName, std::string_view password,
                                                 bool bReconnect, int32_t acctType, int32_t serverID, int32_t dump) {
  PacketPtr p = PacketBuff::CreateInstance();
  p->WritePackHeader(RPC_MessageService_StartLogin);
  p->Write(ip);
  p->Write(loginName);
  p->Write(password);
  p->Write(bReconnect);
  p->Write(acctType);
  p->Write(serverID);
  p->Write(dump);
  // Comes last because the size is known only once every argument is written.
  p->WritePackSize();
  return p;
}

void MessageService_Client::StartLogin(uint32_t ip, std::string_view loginName, std::string_view password,
                                       bool bReconnect, int32_t acctType, int32_t serverID, int32_t dump) {
  SessionHooks::Instance().Send(BuildStartLogin(ip, loginName, password, bReconnect, acctType, serverID, dump));
}

// Carries the arguments of StartLogin without ip and bReconnect, in the same relative order.
void MessageService_Client::Reconnect(std::string_view loginName, std::string_view password, int32_t acctType,
                                      int32_t serverID, int32_t dump) {
  PacketPtr p = PacketBuff::CreateInstance();
  p->WritePackHeader(RPC_MessageService_Reconnect);
  p->Write(loginName);
  p->Write(password);
  p->Write(acctType);
  p->Write(serverID);
  p->Write(dump);
  p->WritePackSize();
  SessionHooks::Instance().Send(std::move(p));
}

// A request without arguments: the packet is just its header and size.
void MessageService_Client::GetServiceTime() {
  PacketPtr p = PacketBuff::CreateInstance();
  p->WritePackHeader(RPC_MessageService_GetServiceTime);
  p->WritePackSize();
  SessionHooks::Instance().Send(std::move(p));
}

// Each case reads all its arguments before it calls out, so a callback never sees a partly decoded
// packet. One failure test after several reads is enough only as long as Failed() stays set after
// the first read that fails.
void MessageService_Client::Process(uint16_t rpcID, PacketBuff& packet) {
  // Logs the packet's error and returns true when a read has failed, so each case can simply
  // return.
  auto failed = [&] {
    if (!packet.Failed()) return false;
    LogError("MessageService_Client.Process:" + packet.Error());
    return true;
  };
  switch (rpcID) {
    case RPC_MessageService_CB_SendChatMessage: {
      auto group = core::MakeRef<NetGroup>();
      packet.Read(*group);
      if (failed()) return;
      CB_SendChatMessage(group);
      return;
    }
    case RPC_MessageService_CB_GetServiceTime: {
      uint32_t time = 0;
      packet.Read(time);
      if (failed()) return;
      CB_GetServiceTime(time);
      return;
    }
    case RPC_MessageService_CB_ReciveMessage: {
      std::vector<std::string> texts;
      std::vector<uint16_t> types;
      // The two lists are read one after the other and passed on as they came. Their lengths are
      // not compared, so an implementation should not assume that each text has a type.
      packet.ReadList(texts);
      packet.ReadList(types);
      if (failed()) return;
      CB_ReciveMessage(texts, types);
      return;
    }
    case RPC_MessageService_CB_LoginResult: {
      uint16_t code = 0;
      packet.Read(code);
      if (failed()) return;
      CB_LoginResult(code);
      return;
    }
    case RPC_MessageService_CB_SynPlayer: {
      uint16_t classId = 0;
      packet.Read(classId);
      // Tested early because the class id decides which object is created to read the rest.
      if (failed()) return;
      core::Ref<NetObject> player = NetObject::CreateObject(classId);
      if (!player) return;  // the factory logged the unknown class; nothing after it can be read
      // The time follows directly, so the object has to consume exactly its own bytes or the time
      // is read from the wrong place.
      packet.Read(*player);
      uint32_t time = 0;
      packet.Read(time);
      if (failed()) return;
      CB_SynPlayer(player, time);
      return;
    }
    case RPC_MessageService_CB_Logout: {
      bool logout = false;
      packet.Read(logout);
      if (failed()) return;
      CB_Logout(logout);
      return;
    }
    default:
      return;
  }
}

}  // namespace net
