// PacketBuff: bounded little-endian encodings, UTF-16LE strings, and the LIFO pool of 61440-byte buffers.
#include "net/PacketBuff.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "core/Utf.h"
#include "net/NetLog.h"

namespace net {

namespace {

// The application's call context, written into every packet header.
std::atomic<const RPCContext*> clientContext{nullptr};

std::mutex& PoolLock() {
  static std::mutex lock;
  return lock;
}

std::vector<PacketPtr>& Pool() {
  static std::vector<PacketPtr> pool;
  return pool;
}

}  // namespace

void LogRepeatedKey(uint32_t key) {
  LogInfo("Key Repeat.Key=" + std::to_string(key));
}

PacketBuff::PacketBuff(size_t capacity) : m_Buffer(capacity, 0) {}

PacketPtr PacketBuff::CreateInstance() {
  {
    std::lock_guard lock(PoolLock());
    auto& pool = Pool();
    if (!pool.empty()) {
      PacketPtr packet = std::move(pool.back());
      pool.pop_back();
      packet->Reset();
      return packet;
    }
  }
  return std::make_unique<PacketBuff>(BufferDefaultSize);
}

void PacketBuff::ReleaseInstance(PacketPtr packet) {
  if (!packet) return;
  std::lock_guard lock(PoolLock());
  auto& pool = Pool();
  // Taken back while the pool holds 10 or fewer, so it can reach 11; grown or odd-sized storage is dropped.
  if (pool.size() > PoolMaxCount || packet->m_Buffer.size() != BufferDefaultSize) return;
  pool.push_back(std::move(packet));
}

void PacketBuff::ClearPool() {
  std::lock_guard lock(PoolLock());
  Pool().clear();
}

size_t PacketBuff::PoolCount() {
  std::lock_guard lock(PoolLock());
  return Pool().size();
}

void PacketBuff::Reset() {
  m_Size = 0;
  m_Cursor = 0;
  bNeedCompressAndEncrypt = true;
  header = RPCHeader{};
  context = RPCContext{};
  m_Error.clear();
}

void PacketBuff::Fail(std::string message) {
  if (m_Error.empty()) m_Error = std::move(message);
}

void PacketBuff::SetSize(size_t size) {
  m_Size = std::min(size, m_Buffer.size());
}
void PacketBuff::SetCursor(size_t cursor) {
  m_Cursor = std::min(cursor, m_Buffer.size());
}

void PacketBuff::ShiftCursor(size_t offset) {
  if (!IsOutOfRange(offset)) return;
  m_Size += offset;
  m_Cursor += offset;
}

bool PacketBuff::IsOutOfRange(size_t n) {
  if (Failed()) return false;
  if (m_Size + n > m_Buffer.size() || m_Cursor + n > m_Buffer.size()) {
    Fail("Warning W0004:Out Of Range.RPCID:" + std::to_string(header.RPCID));
    return false;
  }
  return true;
}

bool PacketBuff::CanRead(size_t n) {
  if (Failed()) return false;
  if (m_Cursor > m_Size || n > m_Size - m_Cursor) {
    Fail("Read past the end of the packet.RPCID:" + std::to_string(header.RPCID) + " at " + std::to_string(m_Cursor) +
         " wanting " + std::to_string(n) + " of " + std::to_string(m_Size));
    return false;
  }
  return true;
}

bool PacketBuff::CountFits(uint64_t count, size_t elementSize) {
  if (Failed()) return false;
  if (count * elementSize > Remaining()) {
    Fail("Count " + std::to_string(count) + " runs past the packet.RPCID:" + std::to_string(header.RPCID));
    return false;
  }
  return true;
}

void PacketBuff::WritePackHeader(uint16_t rpcId) {
  m_Error.clear();
  m_Size = BUFFER_HEADER_SIZE;
  m_Cursor = BUFFER_HEADER_SIZE;
  header.uCRC = 0;
  header.RPCID = rpcId;
  header.Write(*this);
  const RPCContext* installed = clientContext.load();
  (installed ? *installed : RPCContext{}).Write(*this);
}

void PacketBuff::SetClientContext(const RPCContext* context) {
  clientContext = context;
}

void PacketBuff::WritePackSize() {
  if (m_Buffer.size() < 2) return;
  Store(m_Buffer.data(), static_cast<uint16_t>(m_Size));
}

bool PacketBuff::WriteUtf16(std::u16string_view units) {
  if (units.size() > 0xFFFF) {
    Fail("String of " + std::to_string(units.size()) + " units is too long.RPCID:" + std::to_string(header.RPCID));
    return false;
  }
  if (!IsOutOfRange(2 + 2 * units.size())) return false;
  Write(static_cast<uint16_t>(units.size()));
  uint8_t* at = m_Buffer.data() + m_Cursor;
  for (char16_t unit : units) {
    *at++ = static_cast<uint8_t>(unit & 0xFF);
    *at++ = static_cast<uint8_t>(unit >> 8);
  }
  m_Size += 2 * units.size();
  m_Cursor += 2 * units.size();
  return true;
}

bool PacketBuff::Write(std::string_view utf8) {
  const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    if (utf8.size() > 0xFFFF) return WriteUtf16(std::u16string(utf8.size(), u' '));  // reports the length
    if (!IsOutOfRange(2 + 2 * utf8.size())) return false;
    Write(static_cast<uint16_t>(utf8.size()));
    uint8_t* at = m_Buffer.data() + m_Cursor;
    for (char c : utf8) {
      *at++ = static_cast<uint8_t>(c);
      *at++ = 0;
    }
    m_Size += 2 * utf8.size();
    m_Cursor += 2 * utf8.size();
    return true;
  }
  return WriteUtf16(core::Utf8ToUtf16Lossy(utf8));
}

bool PacketBuff::WriteLittleUniNull(std::string_view utf8) {
  std::u16string units = core::Utf8ToUtf16Lossy(utf8);
  if (!IsOutOfRange(2 * units.size())) return false;
  uint8_t* at = m_Buffer.data() + m_Cursor;
  for (char16_t unit : units) {
    *at++ = static_cast<uint8_t>(unit & 0xFF);
    *at++ = static_cast<uint8_t>(unit >> 8);
  }
  m_Size += 2 * units.size();
  m_Cursor += 2 * units.size();
  return true;
}

bool PacketBuff::WriteBytes(std::span<const uint8_t> bytes) {
  LogInfo("Hello ar!!!!!the lenght of the buffer writing is" + std::to_string(bytes.size()));
  if (bytes.size() > 0xFFFFFFFFu || !IsOutOfRange(4 + bytes.size())) return false;
  Write(static_cast<uint32_t>(bytes.size()));
  if (!bytes.empty()) std::memcpy(m_Buffer.data() + m_Cursor, bytes.data(), bytes.size());
  m_Size += bytes.size();
  m_Cursor += bytes.size();
  return true;
}

bool PacketBuff::Write(std::span<const uint8_t> bytes, size_t offset) {
  if (offset > m_Buffer.size() || bytes.size() > m_Buffer.size() - offset) {
    Fail("Warning W0004:Out Of Range.RPCID:" + std::to_string(header.RPCID));
    return false;
  }
  if (!bytes.empty()) std::memcpy(m_Buffer.data() + offset, bytes.data(), bytes.size());
  return true;
}

bool PacketBuff::ReadUtf16(std::u16string& units) {
  units.clear();
  uint16_t count = 0;
  const size_t start = m_Cursor;
  if (!Read(count)) return false;
  if (!CanRead(2 * size_t{count})) {
    m_Cursor = start;
    return false;
  }
  units.resize(count);
  const uint8_t* at = m_Buffer.data() + m_Cursor;
  for (size_t i = 0; i < count; ++i) units[i] = static_cast<char16_t>(at[2 * i] | (at[2 * i + 1] << 8));
  m_Cursor += 2 * size_t{count};
  return true;
}

bool PacketBuff::Read(std::string& utf8) {
  utf8.clear();
  uint16_t count = 0;
  const size_t start = m_Cursor;
  if (!Read(count)) return false;
  if (!CanRead(2 * size_t{count})) {
    m_Cursor = start;
    return false;
  }
  const uint8_t* at = m_Buffer.data() + m_Cursor;
  bool ascii = true;
  for (size_t i = 0; i < count && ascii; ++i) ascii = at[2 * i + 1] == 0 && at[2 * i] < 0x80;
  if (ascii) {
    utf8.resize(count);
    for (size_t i = 0; i < count; ++i) utf8[i] = static_cast<char>(at[2 * i]);
  } else {
    std::u16string units(count, u'\0');
    for (size_t i = 0; i < count; ++i) units[i] = static_cast<char16_t>(at[2 * i] | (at[2 * i + 1] << 8));
    utf8 = core::Utf16ToUtf8(units);
  }
  m_Cursor += 2 * size_t{count};
  return true;
}

bool PacketBuff::ReadBytes(std::vector<uint8_t>& bytes) {
  bytes.clear();
  uint32_t length = 0;
  const size_t start = m_Cursor;
  if (!Read(length)) return false;
  LogInfo("The size of downloaded image is" + std::to_string(length));
  if (!CanRead(length)) {
    m_Cursor = start;
    return false;
  }
  bytes.assign(m_Buffer.data() + m_Cursor, m_Buffer.data() + m_Cursor + length);
  m_Cursor += length;
  return true;
}

void PacketBuff::SetData(const uint8_t* bytes, size_t newSize, size_t newCapacity) {
  if (m_Buffer.size() < newSize) {
    // The source may be this packet's own storage, so it is copied before the old storage goes.
    std::vector<uint8_t> grown(std::max(newCapacity, newSize), 0);
    if (newSize > 0) std::memcpy(grown.data(), bytes, std::min(newSize, grown.size()));
    m_Buffer.swap(grown);
  } else if (newSize > 0 && bytes != m_Buffer.data()) {
    std::memmove(m_Buffer.data(), bytes, newSize);
  }
  m_Size = newSize;
}

void PacketBuff::Reserve(size_t capacity) {
  if (m_Buffer.size() < capacity) m_Buffer.resize(capacity, 0);
}

void PacketBuff::Assign(std::span<const uint8_t> bytes) {
  Reset();
  if (m_Buffer.size() < bytes.size()) m_Buffer.assign(bytes.size(), 0);
  if (!bytes.empty()) std::memcpy(m_Buffer.data(), bytes.data(), bytes.size());
  m_Size = bytes.size();
}

void RPCHeader::Read(PacketBuff& packet) {
  packet.Read(uCRC);
  packet.Read(RPCID);
}
void RPCHeader::Write(PacketBuff& packet) const {
  packet.Write(uCRC);
  packet.Write(RPCID);
}
void SessionID::Read(PacketBuff& packet) {
  packet.Read(serviceId);
  packet.Read(socketId);
  packet.Read(ticketId);
}
void SessionID::Write(PacketBuff& packet) const {
  packet.Write(serviceId);
  packet.Write(socketId);
  packet.Write(ticketId);
}
void ProcedureID::Read(PacketBuff& packet) {
  packet.Read(srvId);
  packet.Read(subId);
}
void ProcedureID::Write(PacketBuff& packet) const {
  packet.Write(srvId);
  packet.Write(subId);
}
void RPCContext::Read(PacketBuff& packet) {
  sessionId.Read(packet);
  pcdId.Read(packet);
}
void RPCContext::Write(PacketBuff& packet) const {
  sessionId.Write(packet);
  pcdId.Write(packet);
}
void RPCNetID::Read(PacketBuff& packet) {
  packet.Read(srvId);
  packet.Read(objId);
}
void RPCNetID::Write(PacketBuff& packet) const {
  packet.Write(srvId);
  packet.Write(objId);
}
void RPCMask::Read(PacketBuff& packet) {
  packet.Read(low);
  packet.Read(high);
}
void RPCMask::Write(PacketBuff& packet) const {
  packet.Write(low);
  packet.Write(high);
}

}  // namespace net
