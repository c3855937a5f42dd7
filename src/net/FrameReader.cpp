// FrameReader: gathering frames into pooled buffers, with every size field checked before it is trusted.
#include "net/FrameReader.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace net {

core::Status FrameReader::Feed(std::span<const uint8_t> bytes, const std::function<void(PacketPtr)>& onFrame) {
  size_t at = 0;
  while (at < bytes.size()) {
    if (!m_current) {
      m_current = PacketBuff::CreateInstance();
      m_held = 0;
    }
    uint8_t* data = m_current->GetData();
    if (m_held < 2) {
      size_t take = std::min<size_t>(2 - m_held, bytes.size() - at);
      std::memcpy(data + m_held, bytes.data() + at, take);
      m_held += take;
      at += take;
      if (m_held < 2) break;
    }
    const size_t size = PacketBuff::Load<uint16_t>(data);
    if (size < kMinFrame || size > kMaxFrame) {
      m_current.reset();
      m_held = 0;
      return core::Fail("frame size " + std::to_string(size) + " is outside 8.." + std::to_string(kMaxFrame));
    }
    size_t take = std::min(size - m_held, bytes.size() - at);
    std::memcpy(data + m_held, bytes.data() + at, take);
    m_held += take;
    at += take;
    if (m_held == size) {
      PacketPtr frame = std::move(m_current);
      m_held = 0;
      frame->SetSize(size);
      frame->SetCursor(2);
      onFrame(std::move(frame));
    }
  }
  return {};
}

}  // namespace net
