// Flags the network layer shares with the application across threads, and the platform's reachability state.
#pragma once

#include <atomic>
#include <functional>
#include <string_view>

namespace net {

// The application mirrors its own flags from these (QoMain.gPlayerConnected, QoMain.isDisconnected) and keeps
// reachability and the loading screen's sync flag up to date; every field may be read on any thread.
struct NetSignals {
  static NetSignals& Instance();

  // Set when a key packet has been applied; cleared by every Close.
  std::atomic<bool> gPlayerConnected{false};
  // Raised on every break of the connection; the application's disconnect watch consumes (clears) it.
  std::atomic<bool> isDisconnected{false};
  // While the player sync after a (re)login is awaited, a break drops unsent packets instead of keeping them.
  std::atomic<bool> waittingDataSynFromServer{false};
  // 0 not reachable, 1 through the carrier's data network, 2 through a local-area network.
  std::atomic<int> reachability{2};
  // Main thread: forgets the player's remembered last command (part of clearing the send queues).
  std::function<void()> onClearSendQueue;

  static std::string_view ReachabilityName(int state);
};

}  // namespace net
