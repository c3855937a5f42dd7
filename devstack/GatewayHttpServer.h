// An HTTP server bound to 127.0.0.1 on its own thread: the common start and stop of the gateway and content server.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "core/Result.h"

namespace devstack {

class DeadlineHttpServer;

// Each connection carries one request, which must arrive whole within the request deadline however the peer
// spaces its bytes, and whose answer the peer must read at a minimum rate: slow peers cannot hold the workers.
class LoopbackHttpServer {
 public:
  static constexpr std::chrono::milliseconds kRequestDeadline{10000};
  static constexpr size_t kMinimumSendRate = 16 * 1024;  // bytes a second, on average after the grace
  static constexpr std::chrono::milliseconds kSendRateGrace{10000};

  LoopbackHttpServer();
  ~LoopbackHttpServer();  // stops and joins
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  // Routes are added to this before Start.
  httplib::Server& server();
  // Before Start.
  void SetRequestDeadline(std::chrono::milliseconds deadline);
  void SetMinimumSendRate(size_t bytesPerSecond, std::chrono::milliseconds grace);

  // Binds 127.0.0.1:`port` (0 picks a free port), starts serving on a thread and gives the bound port.
  core::Result<int> Start(int port, const std::string& what);
  void Stop();
  int port() const { return port_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Whether a Host header names this machine by its loopback address or "localhost" (any port).
  static bool IsLoopbackHost(std::string_view host);

 private:
  std::unique_ptr<DeadlineHttpServer> server_;
  std::thread thread_;
  std::atomic<bool> finished_{false};
  int port_ = 0;
};

}  // namespace devstack
