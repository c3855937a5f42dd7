// A hostile-peer helper for stack tests: a raw loopback socket speaking the game protocol by hand, so a test can
// stop reading, trickle bytes, or send what the real client never would.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/FrameReader.h"
#include "net/MessageService_Client.h"
#include "net/MiddleFilter.h"
#include "net/PacketBuff.h"
#include "net/Player_Client.h"

namespace stacktest {

class WirePeer {
 public:
  // A `receiveBuffer` in bytes makes the socket's receive window small, so a peer that stops reading stalls its
  // sender soon.
  explicit WirePeer(int port, int receiveBuffer = 0) : WirePeer(Unconnected{}) {
    if (fd_ < 0) return;
    if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    Connect(port);
  }
  // A socket made now and connected later, so a test can take every free descriptor in between.
  struct Unconnected {};
  explicit WirePeer(Unconnected) { fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
  bool Connect(int port) {
    if (fd_ < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) Close();
    return fd_ >= 0;
  }
  ~WirePeer() { Close(); }
  WirePeer(const WirePeer&) = delete;
  WirePeer& operator=(const WirePeer&) = delete;

  bool Connected() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  bool SendRaw(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
      ssize_t n = ::send(fd_, bytes, size, MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  // The greeting, then the server's key packet.
  bool Handshake(std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    if (!SendRaw(net::kGreeting, sizeof(net::kGreeting))) return false;
    auto key = NextFrame(wait);
    if (!key || (*key)->GetSize() != net::MiddleFilter::kKeyPacketSize) return false;
    const uint8_t* data = (*key)->GetData() + net::MiddleFilter::BUFFER_OVERHEAD_SIZE;
    filter_.cipher.KeyExpansion(std::vector<uint8_t>(data, data + net::MiddleFilter::kKeySize));
    return true;
  }

  bool Send(net::PacketPtr packet) {
    if (packet->Failed() || !filter_.FilterOutgoing(*packet)) return false;
    return SendRaw(packet->GetData(), packet->GetSize());
  }
  bool Login(std::string_view name, std::string_view token) {
    if (!Send(net::MessageService_Client::BuildStartLogin(0, name, token, false, 0, 1, 0))) return false;
    auto result = NextPacket(net::RPC_MessageService_CB_LoginResult);
    uint16_t code = 0xFFFF;
    return result && (*result)->Read(code) && code == net::LOGIN_SUCCESSED;
  }
  bool Command(const net::RPCNetID& target, std::string_view json) {
    return Send(net::Player_Client::BuildCommand(target, json));
  }
  // The text of the next reply to a command.
  std::optional<std::string> NextReply(std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    auto packet = NextPacket(net::RPC_Player_CB_SendComman, wait);
    if (!packet) return std::nullopt;
    net::RPCNetID id;
    std::string text;
    (*packet)->Read(id);
    (*packet)->Read(text);
    if ((*packet)->Failed()) return std::nullopt;
    return text;
  }

  // The next decoded packet, whatever its id.
  std::optional<net::PacketPtr> NextAnyPacket(std::chrono::milliseconds wait) {
    auto frame = NextFrame(wait);
    if (!frame || filter_.FilterIncoming(**frame) != net::MiddleFilter::Incoming::Ok) return std::nullopt;
    return frame;
  }
  // The next decoded packet with this id (others are skipped).
  std::optional<net::PacketPtr> NextPacket(uint16_t rpcId, std::chrono::milliseconds wait = std::chrono::seconds(5)) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (true) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      auto frame = NextFrame(left);
      if (!frame) return std::nullopt;
      if (filter_.FilterIncoming(**frame) != net::MiddleFilter::Incoming::Ok) return std::nullopt;
      if ((*frame)->header.RPCID == rpcId) return frame;
    }
  }

  // Whether the server ends the connection within `wait` (what arrives before is read and dropped).
  bool ClosedByServer(std::chrono::milliseconds wait) { return ReadUntilClosed(wait).has_value(); }
  // Everything the server sends until it ends the connection; nothing when it has not ended it within `wait`.
  std::optional<std::string> ReadUntilClosed(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    std::string received;
    char buffer[65536];
    while (true) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
      if (n <= 0) return received;
      received.append(buffer, static_cast<size_t>(n));
    }
  }

 private:
  std::optional<net::PacketPtr> NextFrame(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    while (frames_.empty()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      uint8_t buffer[65536];
      ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
      if (n <= 0) return std::nullopt;
      if (!reader_.Feed({buffer, static_cast<size_t>(n)}, [&](net::PacketPtr p) { frames_.push_back(std::move(p)); }))
        return std::nullopt;
    }
    net::PacketPtr frame = std::move(frames_.front());
    frames_.pop_front();
    return frame;
  }

  int fd_ = -1;
  net::MiddleFilter filter_;
  net::FrameReader reader_;
  std::deque<net::PacketPtr> frames_;
};

}  // namespace stacktest
