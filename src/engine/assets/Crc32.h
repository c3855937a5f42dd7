// CRC-32 (zlib's polynomial) over bytes, in one call or incrementally.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine::assets {

uint32_t Crc32(std::string_view bytes, uint32_t running = 0);

}  // namespace engine::assets
