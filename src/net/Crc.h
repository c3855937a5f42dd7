// CRC-32 of the packet filter: the standard reflected CRC-32 (polynomial 0xEDB88320).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace net {

class CRC {
 public:
  // The 256-entry table of the reflected polynomial.
  static const std::array<uint32_t, 256>& CRC32Table();

  // CRC-32 over bytes [start, end) of data; 0 when start is not below end. Bounds are clamped to the data.
  static uint32_t CRC32(std::span<const uint8_t> data, size_t start, size_t end);
  static uint32_t CRC32(std::span<const uint8_t> data) { return CRC32(data, 0, data.size()); }

  // One table step on a running (pre-complemented) crc.
  static void GetCRC32(uint8_t byte, uint32_t& crc) { crc = CRC32Table()[(crc ^ byte) & 0xFF] ^ (crc >> 8); }

  // Our own table-driven CRC (slicing by 8); CRC32 uses it for short input.
  static uint32_t TableCRC32(std::span<const uint8_t> data);
};

}  // namespace net
