// CRC-32 of the packet filter, on core's implementation.
#include "net/Crc.h"

#include "core/Crc32.h"
#include "engine/Binding.h"
#include "net/ClassBindings.h"

namespace net {

const std::array<uint32_t, 256>& CRC::CRC32Table() {
  return core::Crc32ByteTable();
}

uint32_t CRC::CRC32(std::span<const uint8_t> data, size_t start, size_t end) {
  if (end > data.size()) end = data.size();
  if (start >= end) return 0;
  return core::Crc32(data.subspan(start, end - start));
}

uint32_t CRC::TableCRC32(std::span<const uint8_t> data) {
  return core::TableCrc32(data);
}

// The class binding: the members scripts and calls by name reach.
void BindCrcClass() {
  engine::binding::RegisterStatics("CRC").Static("CRC32", [](std::string_view text) {
    return CRC::CRC32(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  });
}

}  // namespace net
