// What the session services (message service, player, chat) need from the application, installed at start.
#pragma once

#include <functional>
#include <map>
#include <string_view>

#include "core/Value.h"
#include "net/PacketBuff.h"

namespace net {

// The network layer cannot see the application; the application (and tests) fill these in. Main thread only.
// An empty hook does nothing, except `send`, whose absence is a logged error (the packet is dropped).
struct SessionHooks {
  static SessionHooks& Instance();

  // Queues a finished packet on the current connection (NetTcpConnection::Send).
  std::function<void(PacketPtr)> send;
  // Whether the waiting panel is up (QoMain.goWaitting exists).
  std::function<bool()> isWaitingShown;
  // QoMain.netClock = 0: any player packet sent or received.
  std::function<void()> resetNetClock;
  // A successful command reply, to the ProcessNetwork panel's OnServerReply.
  std::function<void(const core::Value& reply)> onServerReply;
  // A refused command reply (negative "ret"), after its message: the request's owner ends what waited on it.
  std::function<void(const core::Value& reply)> onRefusedReply;
  // QoMain.ShowTips with a message key.
  std::function<void(std::string_view key)> showTips;
  // QoMain.CloseWaiting(true).
  std::function<void()> closeWaitingForPlayer;
  // Stops every running heartbeat time-out (QoMain.NetTimeoutTimer).
  std::function<void()> stopHeartbeatTimeouts;

  void Send(PacketPtr packet);
  void Reset() { *this = SessionHooks(); }
};

// Enters the step numbers of the given RPC ids from the protocol constants into an id -> step map.
void RegisterRpcSteps(std::map<uint16_t, uint32_t>& secretMap, std::initializer_list<uint16_t> ids);

}  // namespace net
