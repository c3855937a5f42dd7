// An HTTP server bound to 127.0.0.1 on its own thread.
#include "devstack/GatewayHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "core/Logger.h"

namespace devstack {
namespace {

using Clock = std::chrono::steady_clock;

struct SendRate {
  size_t bytesPerSecond = 0;
  std::chrono::milliseconds grace{0};
};

// A socket stream whose reads all end by one deadline; each write waits at most the write time-out, and once past
// the grace the answer must have gone out at the minimum rate on average.
class DeadlineStream final : public httplib::Stream {
 public:
  DeadlineStream(int socket, Clock::time_point readDeadline, std::chrono::milliseconds writeTimeout, SendRate rate)
      : socket_(socket), readDeadline_(readDeadline), writeTimeout_(writeTimeout), rate_(rate) {}

  bool is_readable() const override { return Wait(POLLIN, ReadWait()); }
  bool is_writable() const override {
    if (!firstWrite_ || rate_.bytesPerSecond == 0) return Wait(POLLOUT, writeTimeout_);
    // What was sent so far is due by this time at the minimum rate.
    const auto due =
        *firstWrite_ + std::max(rate_.grace, std::chrono::milliseconds(sent_ * 1000 / rate_.bytesPerSecond));
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
    if (left.count() > 0 && Wait(POLLOUT, std::min(writeTimeout_, left))) return true;
    if (left < writeTimeout_) {
      core::Logger::LogWarning("http: a peer reads slower than " + std::to_string(rate_.bytesPerSecond) +
                               " bytes a second; connection closed");
    }
    return false;
  }
  ssize_t read(char* ptr, size_t size) override {
    if (!is_readable()) return -1;
    ssize_t n;
    do n = ::recv(socket_, ptr, size, 0);
    while (n < 0 && errno == EINTR);
    return n;
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!firstWrite_) firstWrite_ = Clock::now();
    if (!is_writable()) return -1;
    ssize_t n;
    do n = ::send(socket_, ptr, size, MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n > 0) sent_ += static_cast<size_t>(n);
    return n;
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
  socket_t socket() const override { return socket_; }

 private:
  std::chrono::milliseconds ReadWait() const {
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(readDeadline_ - Clock::now()),
                    std::chrono::milliseconds(0));
  }
  bool Wait(short events, std::chrono::milliseconds wait) const {
    pollfd ready{socket_, events, 0};
    int polled;
    do polled = ::poll(&ready, 1, static_cast<int>(wait.count()));
    while (polled < 0 && errno == EINTR);
    return polled > 0 && (ready.revents & (events | POLLHUP | POLLERR));
  }
  void Address(bool local, std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    auto* raw = reinterpret_cast<sockaddr*>(&address);
    if ((local ? ::getsockname(socket_, raw, &length) : ::getpeername(socket_, raw, &length)) != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
      const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
      ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof(text));
      port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
      const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
      ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof(text));
      port = ntohs(v6->sin6_port);
    }
    ip = text;
  }

  int socket_;
  Clock::time_point readDeadline_;
  std::chrono::milliseconds writeTimeout_;
  SendRate rate_;
  std::optional<Clock::time_point> firstWrite_;
  size_t sent_ = 0;
};

}  // namespace

// httplib's own connection loop restarts its read time-out with every byte and keeps connections alive; this one
// serves a single request per connection under the request deadline.
class DeadlineHttpServer final : public httplib::Server {
 public:
  std::chrono::milliseconds requestDeadline = LoopbackHttpServer::kRequestDeadline;
  std::chrono::milliseconds writeTimeout{30000};
  SendRate rate{LoopbackHttpServer::kMinimumSendRate, LoopbackHttpServer::kSendRateGrace};

 private:
  bool process_and_close_socket(socket_t socket) override {
    DeadlineStream stream(socket, Clock::now() + requestDeadline, writeTimeout, rate);
    bool closed = false;
    const bool served = process_request(stream, true, closed, nullptr);
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    return served;
  }
};

httplib::Server& LoopbackHttpServer::server() {
  return *server_;
}

void LoopbackHttpServer::SetRequestDeadline(std::chrono::milliseconds deadline) {
  server_->requestDeadline = deadline;
}

void LoopbackHttpServer::SetMinimumSendRate(size_t bytesPerSecond, std::chrono::milliseconds grace) {
  server_->rate = {bytesPerSecond, grace};
}

LoopbackHttpServer::LoopbackHttpServer() : server_(std::make_unique<DeadlineHttpServer>()) {
  // The stack's answers are small or streamed; bound what a request may send.
  server_->set_payload_max_length(64 * 1024);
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

LoopbackHttpServer::~LoopbackHttpServer() {
  Stop();
}

core::Result<int> LoopbackHttpServer::Start(int port, const std::string& what) {
  if (thread_.joinable()) return core::Fail(what + ": already started");
  if (port < 0 || port > 65535) return core::Fail(what + ": invalid port " + std::to_string(port));
  const int bound =
      port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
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
