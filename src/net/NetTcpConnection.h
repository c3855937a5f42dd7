// NetTcpConnection: the client's TCP connection to the game server: connection thread, greeting, framing, send pass.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "net/NetPacketDispatcher.h"
#include "net/PacketBuff.h"
#include "net/ProtocolConstants.h"

namespace net {

// A closed connection is never reused: every reconnect makes a new object. The two send queues are class-wide,
// so packets queued before a break go out through the next connection; they hold plain packets, which are
// filtered only at the moment they are written, by the connection that writes them.
class NetTcpConnection {
 public:
  static constexpr int kSendTimeoutMs = 10000;
  static constexpr size_t kReceiveArraySize = PacketBuff::BufferDefaultSize;
  using Writer = std::function<bool(const uint8_t* data, size_t size, std::string& error)>;

  NetTcpConnection(std::string host, uint16_t port,
                   NetPacketDispatcher* dispatcher = &NetPacketDispatcher::GetInstance(),
                   std::shared_ptr<const ProtocolConstants> constants = ProtocolConstants::Current());
  ~NetTcpConnection();  // closes and joins the connection thread
  NetTcpConnection(const NetTcpConnection&) = delete;
  NetTcpConnection& operator=(const NetTcpConnection&) = delete;

  // Starts the connection thread (once).
  void Connect();
  // Main thread: queues a finished packet; a packet whose building failed is refused with a logged error.
  void Send(PacketPtr packet, bool isSecret = true);
  // Main thread, once per frame: reachability checks, then filter and write every queued packet.
  void SendToService();
  // Any thread: clears the flags and ends the socket's traffic; the connection thread then ends.
  void Close();
  // Closes this connection, waits for its thread, and returns a new one to the same server, connecting.
  std::unique_ptr<NetTcpConnection> Reconnect();
  // Logs "ShowReconnectMSGBox" and reconnects (it shows no box).
  std::unique_ptr<NetTcpConnection> ShowReconnectMSGBox();
  // Waits for the connection thread (never from the thread itself).
  void Join();

  static void CacheSendQueue();
  static void ReSendOldQueue();
  static void ClearSendQueue();
  // Whether a packet waiting in either queue matches; lets a resend skip a command that is still queued.
  static bool AnyQueued(const std::function<bool(const PacketBuff&)>& match);
  static size_t SendQueueCount();
  static size_t OldSendQueueCount();

  bool socketReady() const { return m_socketReady.load(); }
  bool aesReady() const;
  const std::string& Host() const { return m_host; }
  uint16_t Port() const { return m_port; }
  // Replaces the send pass's socket write, for tests of the send failure path.
  void SetWriterForTest(Writer writer) { m_writer = std::move(writer); }

 private:
  void ConnectAndReceive();
  bool SetupSocket(std::string& error);
  void Initialization();
  void ReceiveLoop();
  bool WriteAll(const uint8_t* data, size_t size, std::string& error);
  void FailSend(PacketPtr packet, const std::string& error);
  int Fd();

  std::string m_host;
  uint16_t m_port;
  NetPacketDispatcher* m_dispatcher;
  std::shared_ptr<const ProtocolConstants> m_constants;
  std::shared_ptr<NetLink> m_link;  // set on the connection thread before socketReady
  std::atomic<bool> m_socketReady{false};
  std::atomic<bool> m_stop{false};
  std::atomic<int> internetReachability{0};
  std::mutex m_fdLock;
  int m_fd = -1;
  std::thread acceptMsgThread;
  PacketBuff m_wire;  // the filtered copy of the packet being written
  Writer m_writer;
};

}  // namespace net
