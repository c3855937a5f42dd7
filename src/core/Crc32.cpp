// CRC-32: a slicing table for short input, zlib's implementation for long input.
#include "core/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace core {
namespace {

using Tables = std::array<std::array<uint32_t, 256>, 8>;

// After the second pass, t[s][i] is the CRC register, started from 0, after byte i and then s zero
// bytes. One lookup can therefore account for a byte's place within a block of eight.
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

const std::array<uint32_t, 256>& Crc32ByteTable() {
  return AllTables()[0];
}

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t running) {
  // Both routes use the same convention for running, so pieces of one input may take different
  // routes.
  if (bytes.size() < kCrc32ZlibThreshold) return TableCrc32(bytes, running);
  uLong crc = running;
  const uint8_t* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {  // zlib takes a uInt length
    const auto chunk = static_cast<uInt>(std::min<size_t>(left, UINT_MAX));
    crc = crc32(crc, p, chunk);
    p += chunk;
    left -= chunk;
  }
  return static_cast<uint32_t>(crc);
}

uint32_t TableCrc32(std::span<const uint8_t> bytes, uint32_t running) {
  const Tables& t = AllTables();
  // Undoes the closing inversion of the previous call, so a running value of 0 starts from all
  // ones.
  uint32_t crc = running ^ 0xFFFFFFFFu;
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  while (n >= 8) {
    // The register overlaps just the first four bytes. Assembling them with shifts gives the same
    // value on hosts of either byte order.
    uint32_t lo = crc ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    uint32_t hi = uint32_t(p[4]) | uint32_t(p[5]) << 8 | uint32_t(p[6]) << 16 | uint32_t(p[7]) << 24;
    // The first byte has seven more after it and takes t[7]; the last has none and takes t[0].
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][hi & 0xFF] ^
          t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    p += 8;
    n -= 8;
  }
  while (n-- > 0) crc = t[0][(crc ^ *p++) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace core
