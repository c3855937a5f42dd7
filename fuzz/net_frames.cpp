// Fuzz target: the frame reader and the receive filter over arbitrary streams and damaged valid ones.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/FrameReader.h"
#include "net/MiddleFilter.h"

namespace {

// Cuts the stream into pieces of chunk bytes, so a frame may straddle two Feed calls, and passes
// each finished frame to the receiver. chunk must be at least 1 or the loop never advances; the
// first failed Feed ends the stream.
void Receive(net::MiddleFilter& receiver, const uint8_t* data, size_t size, size_t chunk) {
  net::FrameReader frames;
  for (size_t at = 0; at < size; at += chunk) {
    size_t n = std::min(chunk, size - at);
    auto status = frames.Feed({data + at, n}, [&](net::PacketPtr frame) {
      frame->Read(frame->header);
      // The size is tested before the key is taken from offset 8; a shorter packet with this id
      // goes through the filter instead.
      if (frame->header.RPCID == net::MiddleFilter::kKeyRpcId &&
          frame->GetSize() >= net::MiddleFilter::kKeyPacketSize) {
        receiver.cipher.KeyExpansion({frame->GetData() + 8, net::MiddleFilter::kKeySize});
      } else if (receiver.FilterIncoming(*frame) == net::MiddleFilter::Incoming::Ok) {
        std::string text;
        frame->Read(text);
      }
      net::PacketBuff::ReleaseInstance(std::move(frame));
    });
    if (!status) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto constants = net::ProtocolConstants::Current();
  if (size < 2) return 0;
  const size_t chunk = 1 + data[1] % 64;
  net::MiddleFilter receiver(constants);
  if ((data[0] & 1) == 0) {
    Receive(receiver, data + 2, size - 2, chunk);
    return 0;
  }
  // Build a valid stream from the input's pieces, then damage one byte chosen by the input.
  net::MiddleFilter sender(constants);
  std::vector<uint8_t> stream;
  const uint16_t ids[] = {39461, 2306, 2214, 38995, 2566};
  size_t at = 2;
  while (at < size) {
    // A piece's first byte sets both its length and its id: 7 takes 8 bytes, or what is left,
    // under ids[2], 2214.
    size_t n = std::min<size_t>(1 + data[at] % 200, size - at);
    net::PacketBuff packet;
    packet.WritePackHeader(ids[data[at] % 5]);
    packet.Write(std::string(reinterpret_cast<const char*>(data + at), n));
    packet.WritePackSize();
    if (!sender.FilterOutgoing(packet)) break;
    stream.insert(stream.end(), packet.GetData(), packet.GetData() + packet.GetSize());
    at += n;
  }
  // data[0] is odd on this path, so the mask is never zero and the chosen byte really changes.
  // With data[0] 3, size 10 and a 50-byte stream, byte 403 % 50 = 3 is xored with 3.
  if (!stream.empty() && (data[0] & 2))
    stream[(data[0] * 131u + size) % stream.size()] ^= static_cast<uint8_t>(data[0] | 1);
  Receive(receiver, stream.data(), stream.size(), chunk);
  return 0;
}
