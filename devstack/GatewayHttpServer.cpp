// An HTTP server bound to 127.0.0.1 on its own thread.
#include "devstack/GatewayHttpServer.h"

#include "core/Logger.h"

namespace devstack {

LoopbackHttpServer::LoopbackHttpServer() : server_(std::make_unique<httplib::Server>()) {
  // The stack's answers are small or streamed; bound what a request may send.
  server_->set_payload_max_length(64 * 1024);
  server_->set_read_timeout(10, 0);
  server_->set_write_timeout(30, 0);
}

LoopbackHttpServer::~LoopbackHttpServer() { Stop(); }

core::Result<int> LoopbackHttpServer::Start(int port, const std::string& what) {
  if (thread_.joinable()) return core::Fail(what + ": already started");
  if (port < 0 || port > 65535) return core::Fail(what + ": invalid port " + std::to_string(port));
  const int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                              : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) return core::Fail(what + ": cannot listen on 127.0.0.1:" + std::to_string(port));
  port_ = bound;
  finished_ = false;
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    finished_ = true;
  });
  // listen_after_bind sets the running flag from its thread; wait for it so that Stop never races it.
  while (!server_->is_running() && !finished_) std::this_thread::yield();
  core::Logger::LogInfo(what + ": listening on " + BaseUrl());
  return bound;
}

void LoopbackHttpServer::Stop() {
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

}  // namespace devstack
