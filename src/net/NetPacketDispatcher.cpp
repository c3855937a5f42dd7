// NetPacketDispatcher: back-pressure, the 16 ms decode loop, key packets, and routing by RPC id range.
#include "net/NetPacketDispatcher.h"

#include <sys/socket.h>

#include <chrono>
#include <exception>
#include <string>

#include "core/Log.h"
#include "net/NetLog.h"
#include "net/NetObject.h"
#include "net/NetSignals.h"

namespace net {

// Carries received frames from the connection threads through a decode thread to the main thread,
// then routes each one by its RPC id. A frame enters the received queue, is taken over in bulk by
// the decode thread, filtered with the coders of its own link, and handed on in a batch that
// ProcessDecodedPackets executes. Each link has a generation number, and a packet whose link is
// not the newest is discarded at decoding and again at execution. Start and Stop exclude each
// other through a control lock, and both empty the queues.
void NetLink::AttachSocket(int fd) {
  std::lock_guard lock(m_lock);
  m_fd = fd;
}

void NetLink::Shutdown() {
  closed = true;
  std::lock_guard lock(m_lock);
  // The lock keeps the descriptor from being detached, closed and its number reused between the
  // test and the call.
  if (m_fd >= 0) ::shutdown(m_fd, SHUT_RDWR);
}

void NetLink::DetachSocket() {
  std::lock_guard lock(m_lock);
  m_fd = -1;
}

NetPacketDispatcher& NetPacketDispatcher::GetInstance() {
  static NetPacketDispatcher instance;
  return instance;
}

NetPacketDispatcher::NetPacketDispatcher() {
  // Statics the decode thread uses are made first, so they outlive a process-wide dispatcher.
  PacketBuff::PoolCount();
  core::LogSink::Instance();
  NetSignals::Instance();
  decodeThread = std::thread([this] { DecodeLoop(); });
}

NetPacketDispatcher::~NetPacketDispatcher() {
  Stop();
}

void NetPacketDispatcher::Stop() {
  std::lock_guard control(m_controlLock);
  {
    // Changing the flag under the sleep lock keeps the decode thread from testing it, missing the
    // notification and then sleeping out its whole wait.
    std::lock_guard lock(m_sleepLock);
    m_running = false;
  }
  m_wake.notify_all();
  // A thread cannot join itself. A Stop called on the decode thread only clears the flag, and the
  // loop ends after its current pass.
  if (decodeThread.joinable() && decodeThread.get_id() != std::this_thread::get_id()) decodeThread.join();
  DropQueued();
}

void NetPacketDispatcher::Start() {
  std::lock_guard control(m_controlLock);
  if (m_running.load()) return;
  if (decodeThread.joinable()) {
    if (decodeThread.get_id() == std::this_thread::get_id()) return;  // a stop from the decode thread: still ending
    decodeThread.join();
  }
  DropQueued();
  {
    std::lock_guard lock(m_sleepLock);
    m_running = true;
  }
  decodeThread = std::thread([this] { DecodeLoop(); });
}

void NetPacketDispatcher::DropQueued() {
  std::deque<Entry> dropped;
  {
    std::lock_guard lock(m_receivedLock);
    for (auto* queue : {&m_PacketBuffQueue, &m_ProcessQueue})
      for (Entry& entry : *queue) dropped.push_back(std::move(entry));
    m_PacketBuffQueue.clear();
    m_ProcessQueue.clear();
    m_receivedCount = 0;
  }
  {
    std::lock_guard lock(m_decodedLock);
    for (Entry& entry : m_DecodedQueue) dropped.push_back(std::move(entry));
    m_DecodedQueue.clear();
  }
  // The packets are given back with neither queue lock held, so this work does not hold up the
  // other threads.
  for (Entry& entry : dropped)
    if (entry.packet) PacketBuff::ReleaseInstance(std::move(entry.packet));
}

std::shared_ptr<NetLink> NetPacketDispatcher::NewLink(std::shared_ptr<const ProtocolConstants> constants) {
  // With the counter going from 3 to 4, packets whose link says 3 fail the comparison in OnProcess
  // and ProcessDecodedPackets from here on.
  uint64_t generation = ++m_generation;
  return std::make_shared<NetLink>(generation, std::move(constants));
}

void NetPacketDispatcher::AddNetworkPacketBuff(PacketPtr packet, std::shared_ptr<NetLink> link) {
  // At a count of 100 the frame goes in, at 101 it waits. Waiting stops the connection thread from
  // reading its socket, so TCP itself slows the peer down. Stop or a closed link ends the wait,
  // since the queue might not shrink again.
  while (m_receivedCount.load() > kBackPressureLimit && m_running.load() && !(link && link->closed.load())) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // DropQueued takes this same lock after Stop has cleared the flag, so a frame is either queued
  // early enough to be dropped there or turned away here.
  std::unique_lock lock(m_receivedLock);
  if (!m_running.load()) {  // stopped: nothing would decode it, and a later start begins empty
    lock.unlock();
    if (packet) PacketBuff::ReleaseInstance(std::move(packet));
    return;
  }
  m_PacketBuffQueue.push_back(Entry{std::move(packet), std::move(link)});
  m_receivedCount = m_PacketBuffQueue.size();
}

bool NetPacketDispatcher::IsNetWorkPacketEmpty() {
  std::lock_guard lock(m_receivedLock);
  return m_PacketBuffQueue.empty();
}

bool NetPacketDispatcher::IsDecodedPacketEmpty() {
  std::lock_guard lock(m_decodedLock);
  return m_DecodedQueue.empty();
}

bool NetPacketDispatcher::Idle() {
  // The decode thread raises its flag under the received queue's lock and lowers it under the decoded queue's.
  std::scoped_lock lock(m_receivedLock, m_decodedLock);
  return m_PacketBuffQueue.empty() && !Decoding.load() && m_DecodedQueue.empty();
}

void NetPacketDispatcher::DecodeLoop() {
  while (m_running.load()) {
    try {
      if (!m_paused.load() && !IsNetWorkPacketEmpty()) {
        {
          std::lock_guard lock(m_receivedLock);
          Decoding = true;
          // The loop below drains m_ProcessQueue, so the swap leaves the received queue empty and
          // holds the lock only briefly, however many frames wait.
          std::swap(m_PacketBuffQueue, m_ProcessQueue);
          m_receivedCount = 0;
        }
        std::deque<Entry> batch;  // handed over whole, so the main thread never executes half a batch
        while (!m_ProcessQueue.empty()) {
          Entry entry = std::move(m_ProcessQueue.front());
          m_ProcessQueue.pop_front();
          bool execute = false;
          try {
            // If this throws, execute stays false: the packet is released and the loop goes on
            // with the next one.
            execute = OnProcess(entry);
          } catch (const std::exception& error) {
            LogError(std::string("NetPacketDispatcher:decode error:") + error.what());
          } catch (...) {
            LogError("NetPacketDispatcher:decode error:unknown");
          }
          if (execute) {
            batch.push_back(std::move(entry));
          } else {
            PacketBuff::ReleaseInstance(std::move(entry.packet));
          }
        }
        {
          std::lock_guard lock(m_decodedLock);
          for (Entry& decoded : batch) m_DecodedQueue.push_back(std::move(decoded));
          Decoding = false;
        }
      }
    } catch (...) {
      Decoding = false;
      LogError("NetPacketDispatcher:decode loop error");
    }
    std::unique_lock lock(m_sleepLock);
    // Only Stop cuts the wait short. New frames do not notify, so they are picked up on the next
    // pass, after roughly 16 ms.
    m_wake.wait_for(lock, std::chrono::milliseconds(16), [this] { return !m_running.load(); });
  }
}

bool NetPacketDispatcher::OnProcess(Entry& entry) {
  PacketBuff& packet = *entry.packet;
  NetLink* link = entry.link.get();
  if (!link || link->generation != m_generation.load()) return false;  // a packet of a replaced connection
  packet.SetCursor(2);
  packet.Read(packet.header);
  if (packet.header.RPCID == kKeyRpcId) {
    // The header takes 8 bytes and the key 256, so anything under 264 bytes is refused and the
    // present key stays in use.
    if (packet.GetSize() < MiddleFilter::kKeyPacketSize) {
      LogError("NetPacketDispatcher:key packet of " + std::to_string(packet.GetSize()) + " bytes");
      return false;
    }
    for (size_t i = 0; i < keyData.size(); ++i) packet.Read(keyData[i]);
    link->filter.cipher.KeyExpansion(keyData);
    // Raised after KeyExpansion, because a thread that sees the flag through aesReady takes the
    // key to be in place.
    link->aesReady = true;
    NetSignals::Instance().gPlayerConnected = true;
    return false;
  }
  std::string error;
  switch (link->filter.FilterIncoming(packet, &error)) {
    case MiddleFilter::Incoming::Ok:
      return true;
    case MiddleFilter::Incoming::CrcFailed:
      LogInfo("Valid CRC failed");
      return false;
    case MiddleFilter::Incoming::Dropped:
      LogError("NetPacketDispatcher:" + error);
      return false;
    case MiddleFilter::Incoming::Broken:
      // The decoder has fallen out of step with the server's encoder: every later packet would be garbage.
      LogError("NetPacketDispatcher:" + error + ", closing the connection");
      link->Shutdown();
      return false;
  }
  return false;
}

void NetPacketDispatcher::ProcessDecodedPackets() {
  // While a batch is being decoded nothing is executed, even if an earlier batch is ready; it
  // waits for a later call.
  if (Decoding.load() || IsDecodedPacketEmpty()) return;
  {
    std::lock_guard lock(m_decodedLock);
    // Handlers then run without the lock, and the decode thread can hand over its next batch
    // meanwhile.
    std::swap(m_DecodedQueue, m_ExecuteQueue);
  }
  while (!m_ExecuteQueue.empty()) {
    Entry entry = std::move(m_ExecuteQueue.front());
    m_ExecuteQueue.pop_front();
    PacketBuff& packet = *entry.packet;
    // Tested for each packet, because a new link may have been made while earlier packets of the
    // batch were executing.
    if (entry.link && entry.link->generation == m_generation.load()) {
      try {
        DoProcess(packet.header.RPCID, packet);
        if (packet.Failed()) LogError("RPC " + std::to_string(packet.header.RPCID) + ":" + packet.Error());
      } catch (const std::exception& error) {
        LogError("RPC " + std::to_string(packet.header.RPCID) + ":" + error.what());
      } catch (...) {
        LogError("RPC " + std::to_string(packet.header.RPCID) + ":unknown error");
      }
    }
    PacketBuff::ReleaseInstance(std::move(entry.packet));
  }
}

bool NetPacketDispatcher::DoProcess(uint16_t rpcID, PacketBuff& packet) {
  if (rpcID >= 2001 && rpcID <= 2998) {
    if (m_messageService) m_messageService(rpcID, packet);
    return true;
  }
  if (rpcID >= 35000 && rpcID <= 39999) {
    ObjectProcess(rpcID, packet);
    // False says that the message service was not involved; it does not tell whether an object was
    // found.
    return false;
  }
  LogInfo("DoProcess Error");
  return false;
}

void NetPacketDispatcher::ObjectProcess(uint16_t rpcID, PacketBuff& packet) {
  RPCNetID id;
  // The body starts with the target's network id, so the object's Process gets the packet with the
  // cursor just behind it.
  if (!packet.Read(id)) return;
  core::Ref<NetObject> object = NetObject::FindNetObject(id);
  if (!object) {
    LogError("Warning:not find obj in the m_netIdMap,rpcID=" + std::to_string(rpcID));
    return;
  }
  object->Process(rpcID, packet);
}

}  // namespace net
