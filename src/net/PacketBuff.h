// PacketBuff: one protocol packet with typed little-endian reads and writes, and the pool that recycles them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "net/RpcTypes.h"

namespace net {

class PacketBuff;
void LogRepeatedKey(uint32_t key);
using PacketPtr = std::unique_ptr<PacketBuff>;

// Reads and writes never run past the packet: a failed one sets a sticky error (the first is kept), leaves the
// cursor where it was, and yields zero values. Handlers check Failed() once after reading their arguments.
class PacketBuff {
 public:
  static constexpr uint16_t BUFFER_HEADER_SIZE = 2;
  static constexpr size_t PoolMaxCount = 10;
  static constexpr size_t BufferDefaultSize = 61440;
  // Size, CRC and RPC id, then the 14 context bytes: the smallest plain packet.
  static constexpr size_t kPlainHeaderSize = 8 + RPCContext::kWireSize;

  explicit PacketBuff(size_t capacity = BufferDefaultSize);

  // Pool (thread-safe). A pooled buffer comes back with size and cursor 0 and the filter flag set.
  static PacketPtr CreateInstance();
  static void ReleaseInstance(PacketPtr packet);
  static void ClearPool();
  static size_t PoolCount();

  RPCHeader header;
  RPCContext context;
  bool bNeedCompressAndEncrypt = true;

  size_t GetSize() const { return m_Size; }
  size_t GetCursor() const { return m_Cursor; }
  size_t GetCapacity() const { return m_Buffer.size(); }
  uint8_t* GetData() { return m_Buffer.data(); }
  const uint8_t* GetData() const { return m_Buffer.data(); }
  std::span<const uint8_t> Bytes() const { return {m_Buffer.data(), m_Size}; }
  void SetSize(size_t size);
  void SetCursor(size_t cursor);
  // Adds the offset to both size and cursor (reserves or skips bytes).
  void ShiftCursor(size_t offset);
  size_t Remaining() const { return m_Cursor < m_Size ? m_Size - m_Cursor : 0; }

  bool Failed() const { return !m_Error.empty(); }
  const std::string& Error() const { return m_Error; }
  void ClearError() { m_Error.clear(); }
  void Fail(std::string message);

  // Building a packet: header (size 2, CRC 0, id) and the client's call context (all zero unless the application
  // installed its own); the cursor ends at 22.
  void WritePackHeader(uint16_t rpcId);
  // The call context every packet header carries; the application installs the one it holds (null: all zero).
  static void SetClientContext(const RPCContext* context);
  void WritePackSize();  // stores the size at offsets 0-1; the cursor does not move

  // Fixed-width values, bool and float/double included, little-endian.
  template <typename T>
  requires(std::is_arithmetic_v<T>) bool Write(T value) {
    if (!IsOutOfRange(sizeof(T))) return false;
    Store(m_Buffer.data() + m_Cursor, value);
    m_Size += sizeof(T);
    m_Cursor += sizeof(T);
    return true;
  }
  bool Write(bool value) { return Write(static_cast<uint8_t>(value ? 1 : 0)); }
  // A string: u16 count of UTF-16 units, then the units as UTF-16LE.
  bool Write(std::string_view utf8);
  bool Write(const char* utf8) { return Write(std::string_view(utf8)); }
  bool Write(const std::string& utf8) { return Write(std::string_view(utf8)); }
  bool WriteUtf16(std::u16string_view units);
  // The units without a count.
  bool WriteLittleUniNull(std::string_view utf8);
  // A byte array: u32 length, then the bytes.
  bool WriteBytes(std::span<const uint8_t> bytes);
  bool Write(const IPacketBuff& object) {
    object.Write(*this);
    return !Failed();
  }
  template <typename T>
  bool WriteList(const std::vector<T>& items) {
    if (!Write(static_cast<uint32_t>(items.size()))) return false;
    for (const auto& item : items) {
      if (!WriteElement(item)) return false;
    }
    return true;
  }
  // Copies bytes to an absolute offset without changing size or cursor; fails past the capacity.
  bool Write(std::span<const uint8_t> bytes, size_t offset);

  template <typename T>
  requires(std::is_arithmetic_v<T>) bool Read(T& value) {
    if (!CanRead(sizeof(T))) {
      value = T{};
      return false;
    }
    value = Load<T>(m_Buffer.data() + m_Cursor);
    m_Cursor += sizeof(T);
    return true;
  }
  // Only the byte 1 reads as true.
  bool Read(bool& value) {
    uint8_t byte = 0;
    bool ok = Read(byte);
    value = byte == 1;
    return ok;
  }
  bool Read(std::string& utf8);
  bool ReadUtf16(std::u16string& units);
  bool ReadBytes(std::vector<uint8_t>& bytes);
  bool Read(IPacketBuff& object) {
    object.Read(*this);
    return !Failed();
  }
  // Lists: the count is checked against the bytes left before anything is allocated.
  template <typename T>
  bool ReadList(std::vector<T>& items) {
    items.clear();
    uint32_t count = 0;
    if (!Read(count) || !CountFits(count, MinimumWireSize<T>())) return false;
    items.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      T item{};
      if (!ReadElement(item)) return false;
      items.push_back(std::move(item));
    }
    return true;
  }
  // A map from u32 to X, entries in wire order; a repeated key keeps the first value.
  template <typename T>
  bool ReadMap(std::vector<std::pair<uint32_t, T>>& entries);
  template <typename T>
  bool WriteMap(const std::vector<std::pair<uint32_t, T>>& entries) {
    if (!Write(static_cast<uint32_t>(entries.size()))) return false;
    for (const auto& [key, value] : entries) {
      if (!Write(key) || !WriteElement(value)) return false;
    }
    return true;
  }

  // Replaces the first newSize bytes (growing the storage to newCapacity when it is too short); the cursor stays.
  void SetData(const uint8_t* bytes, size_t newSize, size_t newCapacity);
  // Grows the storage to at least capacity bytes, keeping its contents (a grown packet is not pooled again).
  void Reserve(size_t capacity);
  // The first bytes as a fresh packet (size set, cursor 0, header and context cleared, no error).
  void Assign(std::span<const uint8_t> bytes);
  // Back to an empty packet with the filter flag set, keeping the storage.
  void Reset();

  template <typename T>
  static void Store(uint8_t* at, T value) {
    if constexpr (std::is_same_v<T, bool>) {
      *at = value ? 1 : 0;
    } else {
      static_assert(std::endian::native == std::endian::little, "the wire is little-endian");
      std::memcpy(at, &value, sizeof(T));
    }
  }
  template <typename T>
  static T Load(const uint8_t* at) {
    T value;
    std::memcpy(&value, at, sizeof(T));
    return value;
  }

 private:
  // True when n more bytes fit the capacity; otherwise sets the out-of-range error.
  bool IsOutOfRange(size_t n);
  bool CanRead(size_t n);
  bool CountFits(uint64_t count, size_t elementSize);

  template <typename T>
  static constexpr size_t MinimumWireSize() {
    if constexpr (std::is_arithmetic_v<T>) {
      return sizeof(T);
    } else if constexpr (std::is_same_v<T, std::string>) {
      return 2;
    } else if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
      return 4;
    } else {
      return 1;
    }
  }
  template <typename T>
  bool WriteElement(const T& item) {
    if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
      return WriteBytes(item);
    } else if constexpr (std::is_base_of_v<IPacketBuff, T>) {
      return Write(static_cast<const IPacketBuff&>(item));
    } else {
      return Write(item);
    }
  }
  template <typename T>
  bool ReadElement(T& item) {
    if constexpr (std::is_same_v<T, std::vector<uint8_t>>) {
      return ReadBytes(item);
    } else if constexpr (std::is_base_of_v<IPacketBuff, T>) {
      return Read(static_cast<IPacketBuff&>(item));
    } else {
      return Read(item);
    }
  }

  size_t m_Size = 0;
  size_t m_Cursor = 0;
  std::vector<uint8_t> m_Buffer;
  std::string m_Error;
};

template <typename T>
bool PacketBuff::ReadMap(std::vector<std::pair<uint32_t, T>>& entries) {
  entries.clear();
  uint32_t count = 0;
  if (!Read(count) || !CountFits(count, 4 + MinimumWireSize<T>())) return false;
  std::unordered_set<uint32_t> seen;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t key = 0;
    T value{};
    if (!Read(key) || !ReadElement(value)) return false;
    if (!seen.insert(key).second) {
      LogRepeatedKey(key);
      continue;
    }
    entries.emplace_back(key, std::move(value));
  }
  return true;
}

}  // namespace net
