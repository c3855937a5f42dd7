// CRC-32, the standard reflected polynomial 0xEDB88320 (the one zlib, packages and the packet filter use).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace core {

// `running` is the CRC of the bytes before these (0 to start), so a long input can be fed in pieces.
uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t running = 0);
inline uint32_t Crc32(std::string_view bytes, uint32_t running = 0) {
  return Crc32(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), running);
}

// Our slicing-by-8 table CRC; Crc32 uses it below kCrc32ZlibThreshold bytes, where it measured faster than zlib.
uint32_t TableCrc32(std::span<const uint8_t> bytes, uint32_t running = 0);
inline constexpr size_t kCrc32ZlibThreshold = 1024;

// The 256-entry byte table of the polynomial.
const std::array<uint32_t, 256>& Crc32ByteTable();

}  // namespace core
