// NetTcpConnection: set-up on its own thread, the receive loop, the per-frame send pass and the send queues.
#include "net/NetTcpConnection.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>

#include "net/FrameReader.h"
#include "net/NetLog.h"
#include "net/NetSignals.h"

namespace net {
namespace {

// Runs one TCP connection to the server: its own thread resolves, connects, writes the greeting
// and passes received frames to the dispatcher, while SendToService filters and writes the queued
// packets. The send queues belong to the whole process, so unsent packets can outlive a broken
// connection and go out on the next one after ReSendOldQueue. Close only sets flags and shuts the
// socket down; Join closes the connected descriptor once the thread has ended. An object serves
// for one connection, and Reconnect makes its successor.
constexpr std::string_view kName = "NetTcpConnection";

// m_SendQueue holds what the next pass sends, m_OldSendQueue what was kept back from a broken
// connection. One lock guards both, so AnyQueued cannot miss a packet while it moves from one to
// the other.
struct SendQueues {
  std::mutex lock;
  std::deque<PacketPtr> m_SendQueue;
  std::deque<PacketPtr> m_OldSendQueue;
};

SendQueues& Queues() {
  static SendQueues queues;
  return queues;
}

std::string ErrnoText() {
  return std::strerror(errno);
}

}  // namespace

NetSignals& NetSignals::Instance() {
  static NetSignals signals;
  return signals;
}

std::string_view NetSignals::ReachabilityName(int state) {
  switch (state) {
    case 0:
      return "NotReachable";
    case 1:
      return "ReachableViaCarrierDataNetwork";
    case 2:
      return "ReachableViaLocalAreaNetwork";
    default:
      return "Unknown";
  }
}

NetTcpConnection::NetTcpConnection(std::string host, uint16_t port, NetPacketDispatcher* dispatcher,
                                   std::shared_ptr<const ProtocolConstants> constants)
    : m_host(std::move(host)), m_port(port), m_dispatcher(dispatcher), m_constants(std::move(constants)) {
  // Builds the static queues before this constructor finishes, so a connection that is itself
  // static is destroyed before the queues it uses.
  Queues();
}

NetTcpConnection::~NetTcpConnection() {
  // After Reconnect the old object is already joined, so destroying it skips Close and does not
  // clear gPlayerConnected for its successor.
  if (m_socketReady.load() || acceptMsgThread.joinable()) Close();
  Join();
}

void NetTcpConnection::Join() {
  if (acceptMsgThread.joinable() && acceptMsgThread.get_id() != std::this_thread::get_id()) acceptMsgThread.join();
  std::lock_guard lock(m_fdLock);
  // A thread that is still joinable here means Join was called on the receive thread itself. The
  // descriptor then stays open, because that thread may still use it.
  if (m_fd >= 0 && !acceptMsgThread.joinable()) {
    if (m_link) m_link->DetachSocket();
    ::close(m_fd);
    m_fd = -1;
  }
}

int NetTcpConnection::Fd() {
  std::lock_guard lock(m_fdLock);
  return m_fd;
}

bool NetTcpConnection::aesReady() const {
  // The connection thread stores m_link while others read it, so they take their own counted copy
  // atomically.
  auto link = std::atomic_load(&m_link);
  return link && link->aesReady.load();
}

void NetTcpConnection::Connect() {
  // Close leaves m_stop set, so a closed object cannot be connected again.
  if (acceptMsgThread.joinable() || m_stop.load()) return;
  acceptMsgThread = std::thread([this] { ConnectAndReceive(); });
}

void NetTcpConnection::Close() {
  NetSignals::Instance().gPlayerConnected = false;
  internetReachability = 0;
  LogInfo(std::string(kName) + "......");
  // m_stop ends a connect in progress. m_socketReady ends the send and receive loops and tells
  // ReceiveLoop that the coming socket error is intended.
  m_stop = true;
  m_socketReady = false;
  auto link = std::atomic_load(&m_link);
  if (link) {
    link->aesReady = false;
    // Frees a receive thread that is waiting in AddNetworkPacketBuff for the queue to shrink.
    link->closed = true;
  }
  std::lock_guard lock(m_fdLock);
  // Shutting down wakes a blocked recv or send but keeps the descriptor number reserved. Closing
  // it here could let another socket get that number while the receive thread still uses it.
  if (m_fd >= 0) {
    ::shutdown(m_fd, SHUT_RDWR);
    LogInfo("tcpClient close");
  }
}

std::unique_ptr<NetTcpConnection> NetTcpConnection::Reconnect() {
  LogInfo(std::string(kName) + ":Reconnect");
  Close();
  // The old thread must be gone before the successor starts, or its late error path could clear or
  // raise the shared signals under the new connection.
  Join();
  auto next = std::make_unique<NetTcpConnection>(m_host, m_port, m_dispatcher, m_constants);
  next->Connect();
  return next;
}

std::unique_ptr<NetTcpConnection> NetTcpConnection::ShowReconnectMSGBox() {
  LogInfo("ShowReconnectMSGBox");
  return Reconnect();
}

bool NetTcpConnection::SetupSocket(std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  int rc = ::getaddrinfo(m_host.c_str(), std::to_string(m_port).c_str(), &hints, &found);
  if (rc != 0) {
    error = std::string("host not found: ") + ::gai_strerror(rc);
    return false;
  }
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
  // Each failed attempt overwrites this text, so the caller sees the error of the last address
  // tried.
  error = "no address";
  for (addrinfo* address = found; address && !m_stop.load(); address = address->ai_next) {
    int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
    if (fd < 0) {
      error = ErrnoText();
      continue;
    }
    {
      std::lock_guard lock(m_fdLock);
      m_fd = fd;
    }
    // Connect without blocking so that a Close during the connect ends it; the wait is bounded only by Close.
    int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    bool connected = ::connect(fd, address->ai_addr, address->ai_addrlen) == 0;
    if (!connected && errno == EINPROGRESS) {
      while (!m_stop.load()) {
        pollfd waiting{fd, POLLOUT, 0};
        // The 50 ms limit is there to look at m_stop again, not to give up on the connect.
        int ready = ::poll(&waiting, 1, 50);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
          // A writable socket only shows that the attempt has ended; SO_ERROR tells how. A failure
          // is copied to errno for ErrnoText below.
          int socketError = 0;
          socklen_t length = sizeof(socketError);
          ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &socketError, &length);
          connected = socketError == 0;
          if (!connected) errno = socketError;
          break;
        }
      }
    }
    if (connected && !m_stop.load()) {
      ::fcntl(fd, F_SETFL, flags);
      // The socket is blocking again, so this limit is what ends a stalled send; WriteAll sees it
      // as EAGAIN. The division keeps whole seconds only.
      timeval timeout{kSendTimeoutMs / 1000, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
      // Turns off Nagle's algorithm, so a small packet does not wait for earlier data to be
      // acknowledged.
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
      return true;
    }
    // The text is taken before the close below, which may change errno.
    error = m_stop.load() ? std::string("closed while connecting") : ErrnoText();
    std::lock_guard lock(m_fdLock);
    ::close(fd);
    m_fd = -1;
  }
  return false;
}

void NetTcpConnection::Initialization() {
  auto link = m_dispatcher->NewLink(m_constants);  // fresh coders, a new generation
  link->AttachSocket(Fd());
  // Stored last, so a thread that sees the link finds its socket already attached.
  std::atomic_store(&m_link, link);
}

void NetTcpConnection::ConnectAndReceive() {
  try {
    LogInfo("Start setupSocket");
    std::string error;
    if (!SetupSocket(error)) {
      // After a Close, failure is the expected end of a cancelled connect and raises no disconnect
      // flag.
      if (!m_stop.load()) {
        LogError(std::string(kName) + ":Socket error:" + error);
        Close();
        NetSignals::Instance().isDisconnected = true;
      }
      return;
    }
    Initialization();
    // m_socketReady is still false, so SendToService returns early and no queued packet can get
    // onto the wire ahead of the greeting.
    if (!WriteAll(kGreeting, sizeof(kGreeting), error)) {
      if (!m_stop.load()) {
        LogError(std::string(kName) + ":Socket error:" + error);
        Close();
        NetSignals::Instance().isDisconnected = true;
      }
      return;
    }
    if (m_stop.load()) return;
    m_socketReady = true;
    LogInfo(std::string(kName) + ":Finish setupSocket");
    ReceiveLoop();
  } catch (const std::exception& error) {
    LogError(std::string(kName) + ":Error:other error:" + error.what());
    Close();
    NetSignals::Instance().isDisconnected = true;
  } catch (...) {
    LogError(std::string(kName) + ":init error:unknown");
    Close();
    NetSignals::Instance().isDisconnected = true;
  }
}

void NetTcpConnection::ReceiveLoop() {
  std::vector<uint8_t> receive(kReceiveArraySize);
  FrameReader frames;
  // One read is enough: Join closes the descriptor only after this thread has ended.
  const int fd = Fd();
  auto link = std::atomic_load(&m_link);
  auto broken = [&](const std::string& text) {
    // A connection closed on purpose (Close from anywhere) ends quietly; a break raises the disconnect flag.
    if (!m_socketReady.load()) return;
    LogError(std::string(kName) + ":Error:IOException:" + text);
    Close();
    NetSignals::Instance().isDisconnected = true;
    CacheSendQueue();
  };
  while (m_socketReady.load()) {
    ssize_t n = ::recv(fd, receive.data(), receive.size(), 0);
    // Zero bytes means the peer has ended its side of the stream.
    if (n == 0) {
      broken("networkStream.Read()zero size:");
      break;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      broken(ErrnoText());
      break;
    }
    // TCP keeps no packet borders, so a chunk may hold several frames or end inside one; that is
    // why the reader lives outside the loop. The callback can block on back-pressure, which pauses
    // reading.
    core::Status framed = frames.Feed({receive.data(), static_cast<size_t>(n)}, [&](PacketPtr frame) {
      m_dispatcher->AddNetworkPacketBuff(std::move(frame), link);
    });
    if (!framed) {
      broken(framed.error());
      break;
    }
  }
}

void NetTcpConnection::Send(PacketPtr packet, bool) {
  if (!packet) return;
  if (packet->Failed()) {
    LogError(std::string(kName) + ":Send:packet not sent:" + packet->Error());
    PacketBuff::ReleaseInstance(std::move(packet));
    return;
  }
  SendQueues& q = Queues();
  std::lock_guard lock(q.lock);
  // Nothing is written here. The packet waits for the next SendToService pass and is accepted even
  // while no connection is up.
  q.m_SendQueue.push_back(std::move(packet));
}

bool NetTcpConnection::WriteAll(const uint8_t* data, size_t size, std::string& error) {
  const int fd = Fd();
  size_t written = 0;
  while (written < size) {
    // send may take fewer bytes than offered, so the loop goes on from written. MSG_NOSIGNAL turns
    // a closed peer into an error return instead of a SIGPIPE, which by default ends the process.
    ssize_t n = ::send(fd, data + written, size - written, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = (errno == EAGAIN || errno == EWOULDBLOCK) ? std::string("send timed out") : ErrnoText();
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

void NetTcpConnection::SendToService() {
  if (!m_socketReady.load()) return;
  NetSignals& signals = NetSignals::Instance();
  const int now = signals.reachability.load();
  if (now == 0) {
    CacheSendQueue();
    LogError("SendToService:NotReachable");
    Close();
    signals.isDisconnected = true;
    return;
  }
  const int before = internetReachability.load();
  // A stored 0, as Close leaves it, gives nothing to compare with. If an earlier pass stored 2 and
  // the state now reads 1, the network has changed and the connection is given up.
  if (before != 0 && before != now) {
    CacheSendQueue();
    LogError("SendToService:old internetReachability=" + std::string(NetSignals::ReachabilityName(before)) +
             ",but nowInternetReachability=" + std::string(NetSignals::ReachabilityName(now)));
    Close();
    signals.isDisconnected = true;
    return;
  }
  internetReachability = now;
  // Initialization stores the link before m_socketReady is raised, so it is set by the time this
  // line runs.
  auto link = std::atomic_load(&m_link);
  SendQueues& q = Queues();
  while (m_socketReady.load()) {
    PacketPtr packet;
    {
      // Held just long enough to take one packet, so a slow write does not block Send on other
      // threads.
      std::lock_guard lock(q.lock);
      if (q.m_SendQueue.empty()) break;
      packet = std::move(q.m_SendQueue.front());
      q.m_SendQueue.pop_front();
    }
    try {
      const PacketBuff* out = packet.get();
      if (packet->bNeedCompressAndEncrypt) {
        // The filter works on m_wire and leaves the queued packet as it was, ready for another
        // attempt.
        m_wire.Assign(packet->Bytes());
        if (auto status = link->filter.FilterOutgoing(m_wire); !status) {
          FailSend(std::move(packet), "other error:" + status.error());
          return;
        }
        out = &m_wire;
      }
      std::string error;
      bool written =
          m_writer ? m_writer(out->GetData(), out->GetSize(), error) : WriteAll(out->GetData(), out->GetSize(), error);
      if (!written) {
        FailSend(std::move(packet), "IOException:" + error);
        return;
      }
      PacketBuff::ReleaseInstance(std::move(packet));
    } catch (const std::exception& error) {
      FailSend(std::move(packet), std::string("other error:") + error.what());
      return;
    } catch (...) {
      FailSend(std::move(packet), "unknown");
      return;
    }
  }
}

void NetTcpConnection::FailSend(PacketPtr packet, const std::string& error) {
  LogError("SendToService:" + error);
  Close();
  NetSignals::Instance().isDisconnected = true;
  if (!NetSignals::Instance().waittingDataSynFromServer.load() && packet) {
    SendQueues& q = Queues();
    std::lock_guard lock(q.lock);
    q.m_OldSendQueue.push_back(std::move(packet));  // still plain: the next connection filters it afresh
  }
  // Runs after the failed packet was put back, which keeps the sending order: if A fails with B
  // and C still waiting, the old queue gains A, B, C.
  CacheSendQueue();
}

void NetTcpConnection::CacheSendQueue() {
  SendQueues& q = Queues();
  std::lock_guard lock(q.lock);
  if (NetSignals::Instance().waittingDataSynFromServer.load()) {
    // Only the pending queue is emptied; packets already kept back in m_OldSendQueue stay there.
    q.m_SendQueue.clear();
    return;
  }
  while (!q.m_SendQueue.empty()) {
    q.m_OldSendQueue.push_back(std::move(q.m_SendQueue.front()));
    q.m_SendQueue.pop_front();
  }
}

void NetTcpConnection::ReSendOldQueue() {
  SendQueues& q = Queues();
  std::lock_guard lock(q.lock);
  while (!q.m_OldSendQueue.empty()) {
    // Old packets go behind those already waiting: with X pending and A, B kept back, the order
    // becomes X, A, B. Call this before queuing new packets if the old ones must go first.
    q.m_SendQueue.push_back(std::move(q.m_OldSendQueue.front()));
    q.m_OldSendQueue.pop_front();
  }
}

void NetTcpConnection::ClearSendQueue() {
  {
    SendQueues& q = Queues();
    std::lock_guard lock(q.lock);
    q.m_SendQueue.clear();
    q.m_OldSendQueue.clear();
  }
  // Called after the lock is released, so the callback may use the queue functions itself.
  if (NetSignals::Instance().onClearSendQueue) NetSignals::Instance().onClearSendQueue();
}

bool NetTcpConnection::AnyQueued(const std::function<bool(const PacketBuff&)>& match) {
  SendQueues& q = Queues();
  std::lock_guard lock(q.lock);
  for (const auto* queue : {&q.m_SendQueue, &q.m_OldSendQueue}) {
    for (const PacketPtr& packet : *queue) {
      // match runs with the queue lock held, and std::mutex is not recursive, so it must not call
      // Send or another function that takes this lock.
      if (packet && match(*packet)) return true;
    }
  }
  return false;
}

size_t NetTcpConnection::SendQueueCount() {
  SendQueues& q = Queues();
  std::lock_guard lock(q.lock);
  return q.m_SendQueue.size();
}

size_t NetTcpConnection::OldSendQueueCount() {
  SendQueues& q = Queues();
  std::lock_guard lock(q.lock);
  return q.m_OldSendQueue.size();
}

}  // namespace net
