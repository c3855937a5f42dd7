// FrameReader: cuts a received byte stream into packets by their little-endian u16 size field.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "core/Result.h"
#include "net/PacketBuff.h"

namespace net {

class FrameReader {
 public:
  static constexpr size_t kMinFrame = 8;  // size, CRC and RPC id
  static constexpr size_t kMaxFrame = PacketBuff::BufferDefaultSize;

  // Appends bytes; each complete frame goes to onFrame with its size set and the cursor behind the size field.
  // Several frames in one call, a frame spread over many calls and a size field split between calls all work.
  // A size outside [8, 61440] fails: the stream can no longer be framed.
  core::Status Feed(std::span<const uint8_t> bytes, const std::function<void(PacketPtr)>& onFrame);
  size_t Held() const { return m_held; }

 private:
  PacketPtr m_current;
  size_t m_held = 0;
};

}  // namespace net
