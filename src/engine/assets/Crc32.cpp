// CRC-32 through zlib, fed in chunks so sizes above 4 GiB are handled.
#include "engine/assets/Crc32.h"

#include <zlib.h>

#include <algorithm>

namespace engine::assets {

uint32_t Crc32(std::string_view bytes, uint32_t running) {
  uLong crc = running;
  const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
  size_t left = bytes.size();
  while (left > 0) {
    auto chunk = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
    crc = crc32(crc, data, chunk);
    data += chunk;
    left -= chunk;
  }
  return static_cast<uint32_t>(crc);
}

}  // namespace engine::assets
