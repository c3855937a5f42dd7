// An HTTP server bound to 127.0.0.1 on its own thread.
#include "devstack/GatewayHttpServer.h"

#include "core/Logger.h"

namespace devstack {

LoopbackHttpServer::LoopbackHttpServer() : server_(std::make_unique<httplib::Server>()) {
  // The stack's answers are small or streamed; bound what a request may send.
  server_->set_payload_max_length(64 * 1024);
  server_->set_read_timeout(10, 0);
  server_->set_write_timeout(30, 0);
  // An idle kept-alive connection holds a worker, and stopping waits for it: keep them briefly (loopback
  // connections are cheap to make again).
  server_->set_keep_alive_timeout(1);
  // Replies are written in several sends; without this, small ones wait on the peer's delayed acknowledgement.
  server_->set_tcp_nodelay(true);
  // Binding to loopback keeps other machines out; checking the Host header also keeps out web pages that a
  // local browser was tricked into sending here under another name.
  server_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    if (IsLoopbackHost(request.get_header_value("Host"))) return httplib::Server::HandlerResponse::Unhandled;
    response.status = 403;
    response.set_content("forbidden", "text/plain");
    return httplib::Server::HandlerResponse::Handled;
  });
}

bool LoopbackHttpServer::IsLoopbackHost(std::string_view host) {
  std::string_view name = host;
  if (name.starts_with("[")) {
    const size_t close = name.find(']');
    if (close == std::string_view::npos) return false;
    const std::string_view rest = name.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(":")) return false;
    name = name.substr(0, close + 1);
  } else if (const size_t colon = name.find(':'); colon != std::string_view::npos) {
    name = name.substr(0, colon);
  }
  return name == "127.0.0.1" || name == "localhost" || name == "[::1]";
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
