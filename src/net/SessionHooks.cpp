// The application's hooks for the session services.
#include "net/SessionHooks.h"

#include "net/NetLog.h"
#include "net/ProtocolConstants.h"

namespace net {

// Holds the one process-wide set of hooks, hands packets to the send hook, and fills step maps
// from the protocol constants.
SessionHooks& SessionHooks::Instance() {
  static SessionHooks hooks;
  return hooks;
}

void SessionHooks::Send(PacketPtr packet) {
  if (!packet) return;
  if (!send) {
    LogError("SendToService:no connection.RPCID:" + std::to_string(packet->header.RPCID));
    PacketBuff::ReleaseInstance(std::move(packet));
    return;
  }
  send(std::move(packet));
}

void RegisterRpcSteps(std::map<uint16_t, uint32_t>& secretMap, std::initializer_list<uint16_t> ids) {
  // One snapshot serves the whole list, so a concurrent Install cannot mix two sets.
  auto constants = ProtocolConstants::Current();
  for (uint16_t id : ids) secretMap[id] = constants->GetRpcSecret(id);
}

}  // namespace net
