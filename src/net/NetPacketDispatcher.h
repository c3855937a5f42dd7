// NetPacketDispatcher: received -> decoded -> executed packets through double-buffered queues and a decode thread.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "net/MiddleFilter.h"
#include "net/PacketBuff.h"

namespace net {

// What one connection shares with the dispatcher: its filter (fresh coders), its key state and a way to end
// its socket. Packets carry their link, so each is decoded by the connection it came from.
class NetLink {
 public:
  NetLink(uint64_t generation, std::shared_ptr<const ProtocolConstants> constants)
      : generation(generation), filter(std::move(constants)) {}

  const uint64_t generation;
  MiddleFilter filter;
  std::atomic<bool> aesReady{false};
  std::atomic<bool> closed{false};

  void AttachSocket(int fd);
  // Ends the socket's traffic so that its reader wakes up and runs its error path; the fd stays open.
  void Shutdown();
  void DetachSocket();

 private:
  std::mutex m_lock;
  int m_fd = -1;
};

class NetPacketDispatcher {
 public:
  static constexpr size_t kBackPressureLimit = 100;
  static constexpr uint16_t kKeyRpcId = MiddleFilter::kKeyRpcId;
  using MessageService = std::function<void(uint16_t rpcId, PacketBuff& packet)>;

  // The process-wide dispatcher, created on first use.
  static NetPacketDispatcher& GetInstance();

  NetPacketDispatcher();  // starts the decode thread
  ~NetPacketDispatcher();
  NetPacketDispatcher(const NetPacketDispatcher&) = delete;
  NetPacketDispatcher& operator=(const NetPacketDispatcher&) = delete;

  // A link for a new connection. Packets of every older link still queued are dropped from now on.
  std::shared_ptr<NetLink> NewLink(std::shared_ptr<const ProtocolConstants> constants);
  uint64_t CurrentGeneration() const { return m_generation.load(); }

  // Connection thread: queues a received frame; waits in 50 ms steps while more than 100 are waiting.
  void AddNetworkPacketBuff(PacketPtr packet, std::shared_ptr<NetLink> link);
  // Main thread, once per frame: executes the decoded packets, one whole batch at a time.
  void ProcessDecodedPackets();
  // Routes one packet: 2001-2998 to the message service (true), 35000-39999 to the registered object.
  bool DoProcess(uint16_t rpcID, PacketBuff& packet);
  void ObjectProcess(uint16_t rpcID, PacketBuff& packet);
  void SetMessageService(MessageService service) { m_messageService = std::move(service); }

  bool IsNetWorkPacketEmpty();
  bool IsDecodedPacketEmpty();
  // Nothing received waits to be decoded, is being decoded or waits to be executed. Both queues read empty while
  // the decode thread holds a batch, so only this tells that every packet queued so far has been dealt with.
  bool Idle();
  // Stops the decode thread (application quit, host shut down); queued packets are dropped, and frames that
  // arrive while stopped are dropped too.
  void Stop();
  // Starts the decode thread again after a Stop, with empty queues; nothing when it runs.
  void Start();
  bool Running() const { return m_running.load(); }
  const std::array<uint8_t, 256>& KeyData() const { return keyData; }
  // Holds the decode thread before its next swap, so tests can fill the received queue.
  void PauseDecodingForTest(bool paused) { m_paused = paused; }

 private:
  struct Entry {
    PacketPtr packet;
    std::shared_ptr<NetLink> link;
  };
  void DecodeLoop();
  void DropQueued();
  // Decodes one packet or applies the key; true when the packet is to be executed.
  bool OnProcess(Entry& entry);

  std::array<uint8_t, 256> keyData{};
  std::mutex m_receivedLock;
  std::deque<Entry> m_PacketBuffQueue;
  std::deque<Entry> m_ProcessQueue;
  std::atomic<size_t> m_receivedCount{0};
  std::mutex m_decodedLock;
  std::deque<Entry> m_DecodedQueue;
  std::deque<Entry> m_ExecuteQueue;
  std::atomic<bool> Decoding{false};
  std::atomic<bool> m_running{true};
  std::atomic<bool> m_paused{false};
  std::atomic<uint64_t> m_generation{0};
  std::mutex m_controlLock;  // Start and Stop
  std::mutex m_sleepLock;
  std::condition_variable m_wake;
  MessageService m_messageService;
  std::thread decodeThread;
};

}  // namespace net
