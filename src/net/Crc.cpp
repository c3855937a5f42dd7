// CRC-32: a slicing table for packet-sized input, zlib's implementation for long input.
#include "net/Crc.h"

#include <zlib.h>

#include <climits>

namespace net {
namespace {

using Tables = std::array<std::array<uint32_t, 256>, 8>;

Tables MakeTables() {
  Tables t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[0][i] = c;
  }
  for (uint32_t i = 0; i < 256; ++i) {
    for (int s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  }
  return t;
}

const Tables& AllTables() {
  static const Tables tables = MakeTables();
  return tables;
}

}  // namespace

const std::array<uint32_t, 256>& CRC::CRC32Table() { return AllTables()[0]; }

uint32_t CRC::CRC32(std::span<const uint8_t> data, size_t start, size_t end) {
  if (end > data.size()) end = data.size();
  if (start >= end) return 0;
  // Measured: our slicing table is faster on packet-sized input, zlib's on long input.
  if (end - start < kZlibThreshold) return TableCRC32(data.subspan(start, end - start));
  uLong crc = crc32(0L, Z_NULL, 0);
  const uint8_t* p = data.data() + start;
  size_t n = end - start;
  while (n > 0) {  // zlib takes a uInt length
    uInt chunk = n > UINT_MAX ? UINT_MAX : static_cast<uInt>(n);
    crc = crc32(crc, p, chunk);
    p += chunk;
    n -= chunk;
  }
  return static_cast<uint32_t>(crc);
}

uint32_t CRC::TableCRC32(std::span<const uint8_t> data) {
  const Tables& t = AllTables();
  uint32_t crc = 0xFFFFFFFFu;
  const uint8_t* p = data.data();
  size_t n = data.size();
  while (n >= 8) {
    uint32_t lo = crc ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    uint32_t hi = uint32_t(p[4]) | uint32_t(p[5]) << 8 | uint32_t(p[6]) << 16 | uint32_t(p[7]) << 24;
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    p += 8;
    n -= 8;
  }
  while (n-- > 0) GetCRC32(*p++, crc);
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace net
