// A loopback game server for tests: greeting in, key packet out, echo of filtered packets, and fault modes.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/FrameReader.h"
#include "net/MiddleFilter.h"
#include "net/PacketBuff.h"

namespace nettest {

// Client -> server command and its echo, as the player object uses them.
constexpr uint16_t kCommand = 35595;
constexpr uint16_t kReply = 39461;
constexpr uint16_t kServiceTime = 2306;

// One background thread accepts clients and serves them one after another, while the test thread
// calls the public methods. Sends and changes of client_ happen under writeMutex_; the log has its
// own mutex_, so reading it does not wait for a send.
class TestServer {
 public:
  // LateKey acts before the key is sent. The other faults replace or follow the reply to a
  // connection's first packet, and only if that packet is a command.
  enum class Fault { None, CloseMidPacket, CorruptCrc, OversizeFrame, ZeroSizeFrame, LateKey, SecondKey };

  struct Received {
    uint16_t rpc;
    std::string text;
  };

  TestServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so servers in parallel tests do not collide;
    // getsockname below reads back the one chosen.
    address.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::listen(listener_, 4);
    socklen_t length = sizeof(address);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, when the socket is already listening and port_ is set, so a client may connect
    // as soon as the constructor returns.
    thread_ = std::thread([this] { Serve(); });
  }

  ~TestServer() {
    // The order matters: stop_ ends the loops, the two shutdowns wake a thread blocked in accept
    // or recv, and the listener is closed only after the join, when the thread can no longer use
    // it.
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    DropClient();
    thread_.join();
    ::close(listener_);
  }

  uint16_t Port() const { return port_; }
  void SetFault(Fault fault) { fault_ = fault; }
  // keyDelay_ is a plain field that the server thread reads, so set it before a client connects.
  void SetKeyDelay(std::chrono::milliseconds delay) { keyDelay_ = delay; }
  int Connections() const { return connections_.load(); }
  bool GreetingOk() const { return greetingOk_.load(); }
  int KeysSent() const { return keysSent_.load(); }

  // Returns a copy made under the lock, so the caller can walk it while the server goes on adding
  // entries.
  std::vector<Received> Log() {
    std::lock_guard lock(mutex_);
    return received_;
  }

  // Sends a message-service packet with one u32 argument to the current client.
  void SendServiceTime(uint32_t seconds) {
    net::PacketPtr p = net::PacketBuff::CreateInstance();
    p->WritePackHeader(kServiceTime);
    p->Write(seconds);
    // The size goes in last, once the argument has been written.
    p->WritePackSize();
    std::lock_guard lock(writeMutex_);
    SendFiltered(*p);
  }

  void DropClient() {
    std::lock_guard lock(writeMutex_);
    // Only shuts the socket down. That makes the server thread's recv return, and Serve then
    // closes the descriptor it owns.
    if (client_ >= 0) ::shutdown(client_, SHUT_RDWR);
  }

  // The key depends on the seed alone, so a test can compute what the server sent. Seed 1, used
  // for the first connection, starts with 0 * 31 + 17 + 5 = 22, then 53.
  static std::vector<uint8_t> KeyBytes(int seed) {
    std::vector<uint8_t> key(256);
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i * 31 + seed * 17 + 5);
    return key;
  }

 private:
  void Serve() {
    int seed = 0;
    while (!stop_) {
      int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) return;
      {
        // The socket and its new filter are set under one lock, so a sender on another thread
        // cannot pair the new client with the old coders.
        std::lock_guard lock(writeMutex_);
        client_ = fd;
        filter_ = std::make_unique<net::MiddleFilter>();  // fresh coders per connection, as the client does
      }
      ++connections_;
      ServeClient(fd, ++seed);
      // Closing and clearing client_ under the lock keeps a concurrent send from writing to a
      // closed or reused descriptor.
      std::lock_guard lock(writeMutex_);
      ::close(fd);
      client_ = -1;
    }
  }

  bool ReadExactly(int fd, uint8_t* out, size_t size) {
    size_t got = 0;
    while (got < size) {
      // recv may return fewer bytes than asked for, hence the loop; a close or an error ends it
      // with false.
      ssize_t n = ::recv(fd, out + got, size - got, 0);
      if (n <= 0) return false;
      got += static_cast<size_t>(n);
    }
    return true;
  }

  void SendKey(int seed) {
    std::vector<uint8_t> key = KeyBytes(seed);
    net::PacketPtr packet = net::MiddleFilter::MakeKeyPacket(key);
    // The key packet goes out unfiltered, and only then does the cipher switch to the new key. The
    // lock spans both steps, so no other packet can go out between them.
    std::lock_guard lock(writeMutex_);
    WriteRaw(packet->GetData(), packet->GetSize());
    filter_->cipher.KeyExpansion(key);
    ++keysSent_;
  }

  void ServeClient(int fd, int seed) {
    uint8_t greeting[10];
    if (!ReadExactly(fd, greeting, sizeof(greeting))) return;
    // A wrong greeting is only recorded; the client still gets its key.
    greetingOk_ = std::memcmp(greeting, net::kGreeting, sizeof(greeting)) == 0;
    if (fault_ == Fault::LateKey) std::this_thread::sleep_for(keyDelay_);
    SendKey(seed);
    // Kept for the whole connection, because a frame may be split across several recv calls.
    net::FrameReader frames;
    std::vector<uint8_t> buffer(65536);
    bool first = true;
    while (!stop_) {
      ssize_t n = ::recv(fd, buffer.data(), buffer.size(), 0);
      if (n <= 0) return;
      std::vector<net::PacketPtr> packets;
      auto framed = frames.Feed({buffer.data(), static_cast<size_t>(n)},
                                [&](net::PacketPtr p) { packets.push_back(std::move(p)); });
      // A framing error ends the connection before the loop below, so packets completed by the
      // same read are not handled either.
      if (!framed) return;
      for (auto& packet : packets) {
        if (filter_->FilterIncoming(*packet) != net::MiddleFilter::Incoming::Ok) return;
        net::RPCNetID target;
        std::string text;
        if (packet->header.RPCID == kCommand) {
          packet->Read(target);
          packet->Read(text);
        }
        {
          // Logged before the reply is sent, so a test that has received the reply will find the
          // entry in Log().
          std::lock_guard lock(mutex_);
          received_.push_back({packet->header.RPCID, text});
        }
        if (packet->header.RPCID == kCommand) Reply(target, text, first, seed);
        // Any packet uses up the first turn, even one that is not a command.
        first = false;
        net::PacketBuff::ReleaseInstance(std::move(packet));
      }
    }
  }

  net::PacketPtr MakeReply(const net::RPCNetID& target, const std::string& text) {
    net::PacketPtr p = net::PacketBuff::CreateInstance();
    p->WritePackHeader(kReply);
    p->Write(target);
    p->Write(text);
    p->WritePackSize();
    return p;
  }

  void Reply(const net::RPCNetID& target, const std::string& text, bool first, int seed) {
    std::lock_guard lock(writeMutex_);
    net::PacketPtr p = MakeReply(target, text);
    if (!first || fault_ == Fault::None || fault_ == Fault::LateKey) {
      SendFiltered(*p);
      return;
    }
    switch (fault_) {
      case Fault::CorruptCrc: {
        net::PacketPtr bad = MakeReply(target, "corrupt " + text);
        (void)filter_->FilterOutgoing(*bad);
        // The bit is flipped after filtering, so the checksum was computed over the unchanged
        // bytes.
        bad->GetData()[2] ^= 0x40;
        WriteRaw(bad->GetData(), bad->GetSize());
        SendFiltered(*p);  // the coders are still in step: this one arrives
        break;
      }
      case Fault::CloseMidPacket:
        (void)filter_->FilterOutgoing(*p);
        WriteRaw(p->GetData(), p->GetSize() / 2);
        ::shutdown(client_, SHUT_RDWR);
        break;
      case Fault::OversizeFrame: {
        // Sent raw, so the filter's coders do not advance. The server leaves the connection open,
        // and reacting is up to the client.
        const uint8_t oversize[] = {0x01, 0xF0, 0, 0, 0, 0, 0x25, 0x9A};
        WriteRaw(oversize, sizeof(oversize));
        break;
      }
      case Fault::ZeroSizeFrame: {
        const uint8_t zero[] = {0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0};
        WriteRaw(zero, sizeof(zero));
        break;
      }
      case Fault::SecondKey: {
        SendFiltered(*p);
        // SendKey takes writeMutex_ itself, and a std::mutex cannot be locked twice by one thread.
        // It must be locked again afterwards because the lock_guard above will unlock it.
        writeMutex_.unlock();
        SendKey(seed + 100);
        writeMutex_.lock();
        net::PacketPtr after = MakeReply(target, "after the second key");
        SendFiltered(*after);
        break;
      }
      default:
        break;
    }
  }

  // Callers hold writeMutex_.
  void SendFiltered(net::PacketBuff& p) {
    // Without a client the packet is dropped before it reaches the filter, which is still null
    // until the first connection.
    if (client_ < 0) return;
    (void)filter_->FilterOutgoing(p);
    WriteRaw(p.GetData(), p.GetSize());
  }
  void WriteRaw(const uint8_t* data, size_t size) {
    // MSG_NOSIGNAL turns a send to a closed peer into an error return instead of a SIGPIPE that
    // would end the test process.
    if (client_ >= 0) ::send(client_, data, size, MSG_NOSIGNAL);
  }

  int listener_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<Fault> fault_{Fault::None};
  std::chrono::milliseconds keyDelay_{0};
  std::atomic<int> connections_{0};
  std::atomic<bool> greetingOk_{false};
  std::atomic<int> keysSent_{0};
  std::mutex mutex_;
  std::vector<Received> received_;
  std::mutex writeMutex_;
  int client_ = -1;
  std::unique_ptr<net::MiddleFilter> filter_;
  std::thread thread_;
};

}  // namespace nettest
