// MiddleFilter: CRC stamp and check, compression into the "P + code" body, scrambling from offset 8.
#include "net/MiddleFilter.h"

#include <cstring>
#include <string>

#include "net/Crc.h"
#include "net/NetLog.h"

namespace net {

// Converts plain packets to wire frames and back. FilterOutgoing stamps the CRC, compresses the
// body and scrambles it; FilterIncoming undoes these steps in reverse and checks the CRC last,
// because it covers the plain packet. The first eight bytes stay readable, since the receiver
// needs the RPC id to find the scrambling step. Compress works in a buffer kept by the filter, so
// calls on one instance must not overlap. The constructor needs non-null constants, and cipher
// must be declared before m_constants, or it would read the pointer after the move.
MiddleFilter::MiddleFilter(std::shared_ptr<const ProtocolConstants> constants)
    : cipher(constants->DefaultRoundKey()), m_constants(std::move(constants)) {}

// Starts at offset 6, the RPC id, and so leaves out the CRC itself and the size field, which
// Compress rewrites later. The result goes into both the header struct and bytes 2 to 5.
void MiddleFilter::UpdateCRC(PacketBuff& packet) {
  uint32_t crc = CRC::CRC32(packet.Bytes(), 6, packet.GetSize());
  packet.header.uCRC = crc;
  if (packet.GetCapacity() >= 6) PacketBuff::Store(packet.GetData() + 2, crc);
}

// Compares with the CRC in the header struct, so the header must have been read and the body
// restored first.
bool MiddleFilter::IsValidCRC(const PacketBuff& packet) {
  return CRC::CRC32(packet.Bytes(), 6, packet.GetSize()) == packet.header.uCRC;
}

// Replaces the body with a u16 plain size at offset 8 and the code from offset 10. A plain packet
// of 100 bytes has a 92-byte body; if that encodes to 50 bytes, the frame is 60 bytes and offset 8
// holds 100. Packets without a body are left alone.
core::Status MiddleFilter::Compress(PacketBuff& packet) {
  const size_t plainSize = packet.GetSize();
  if (plainSize < 9) return {};
  if (plainSize > kMaxFrame) return core::Fail("Compress: plain packet of " + std::to_string(plainSize) + " bytes");
  size_t space = plainSize + 514;
  // The first call grows the buffer to the largest size that can be asked for, so later calls need
  // no resize.
  if (m_encodeOut.size() < space) m_encodeOut.resize(std::max(space, kMaxFrame + 514));
  // Passes the room available in space and gets back the length of the code.
  if (!compressHuffman.Encode(packet.GetData() + 8, plainSize - 8, m_encodeOut.data(), space)) {
    return core::Fail("Compress: encode failed.RPCID=" + std::to_string(packet.header.RPCID));
  }
  const size_t wireSize = 10 + space;
  // Code can be longer than its input, so a plain packet within the limit may still not fit a
  // frame.
  if (wireSize > kMaxFrame) {
    return core::Fail("Compress: " + std::to_string(wireSize) +
                      " bytes do not fit a frame.RPCID=" + std::to_string(packet.header.RPCID));
  }
  packet.Reserve(wireSize);
  uint8_t* data = packet.GetData();
  // Overwrites the start of the old body, which is possible only because the code was built in a
  // separate buffer.
  PacketBuff::Store(data + 8, static_cast<uint16_t>(plainSize));
  std::memcpy(data + 10, m_encodeOut.data(), space);
  PacketBuff::Store(data, static_cast<uint16_t>(wireSize));
  packet.SetSize(wireSize);
  return {};
}

// Step 0 leaves the packet unscrambled. The range starts at offset 8 and so includes the plain
// size, which is why Unscramble must run before Decompress.
void MiddleFilter::Scramble(PacketBuff& packet, uint32_t step) const {
  if (step == 0 || packet.GetSize() < 9) return;
  cipher.Encrypt(packet.GetData() + 8, packet.GetSize() - 8, step);
}

void MiddleFilter::Unscramble(PacketBuff& packet, uint32_t step) const {
  if (step == 0 || packet.GetSize() < 9) return;
  cipher.Decrypt(packet.GetData() + 8, packet.GetSize() - 8, step);
}

core::Status MiddleFilter::Decompress(PacketBuff& packet) {
  const size_t wireSize = packet.GetSize();
  const std::string id = std::to_string(packet.header.RPCID);
  if (wireSize < 9) return {};
  if (wireSize < 10) return core::Fail("Warning R0004:Decode failed,RPCID=" + id + " (no room for the plain size)");
  const size_t plainSize = PacketBuff::Load<uint16_t>(packet.GetData() + 8);
  // The plain size comes from the received frame, so it is bounded before it sets the length of
  // the decode and the copy.
  if (plainSize < PacketBuff::kPlainHeaderSize || plainSize > kMaxFrame) {
    return core::Fail("Warning R0004:Decode failed,RPCID=" + id + " (plain size " + std::to_string(plainSize) + ")");
  }
  // Decoding goes to a scratch buffer because the code still occupies the packet; offset 8 there
  // matches the body's place in the plain packet.
  uint8_t* scratch = decompressHuffman.DefaultDestData();
  size_t produced = plainSize - 8;
  bool ok = decompressHuffman.Decode(packet.GetData() + 10, wireSize - 10, scratch + 8, produced);
  // The decoder must yield exactly the announced length; a shorter body fails as well.
  if (!ok || produced + 8 != plainSize) {
    return core::Fail("Warning R0004:Decode failed,RPCID=" + id);
  }
  packet.Reserve(plainSize);
  std::memcpy(packet.GetData() + 8, scratch + 8, plainSize - 8);
  packet.SetSize(plainSize);
  return {};
}

core::Status MiddleFilter::FilterOutgoing(PacketBuff& packet) {
  if (packet.GetSize() < PacketBuff::kPlainHeaderSize) {
    return core::Fail("Filter: packet of " + std::to_string(packet.GetSize()) + " bytes has no header");
  }
  // Compress and StepOf use the id in the header struct, so it is refreshed from the bytes first.
  packet.header.RPCID = PacketBuff::Load<uint16_t>(packet.GetData() + 6);
  UpdateCRC(packet);
  if (auto status = Compress(packet); !status) return status;
  Scramble(packet, StepOf(packet.header.RPCID));
  return {};
}

MiddleFilter::Incoming MiddleFilter::FilterIncoming(PacketBuff& packet, std::string* error) {
  auto fail = [&](Incoming kind, std::string message) {
    if (error) *error = std::move(message);
    return kind;
  };
  // Skips the size field, so that the header read starts at the CRC.
  packet.SetCursor(2);
  packet.Read(packet.header);
  if (packet.Failed() || packet.GetSize() < 10) {
    // Nothing was coded into so short a frame, so the decoder is still in step: only this packet is lost.
    return fail(Incoming::Dropped, "Warning R0004:Decode failed,RPCID=" + std::to_string(packet.header.RPCID) +
                                       " (frame of " + std::to_string(packet.GetSize()) + " bytes)");
  }
  Unscramble(packet, StepOf(packet.header.RPCID));
  if (auto status = Decompress(packet); !status) return fail(Incoming::Broken, status.error());
  if (packet.GetSize() < PacketBuff::kPlainHeaderSize) {
    return fail(Incoming::Broken, "packet of " + std::to_string(packet.GetSize()) +
                                      " bytes.RPCID=" + std::to_string(packet.header.RPCID));
  }
  if (!IsValidCRC(packet)) return fail(Incoming::CrcFailed, "Valid CRC failed");
  // The cursor is set back to the body, since the bytes from offset 8 on were replaced after the
  // header was read.
  packet.SetCursor(8);
  packet.Read(packet.context);
  return Incoming::Ok;
}

// Writes the frame by hand with a zero CRC. A key shorter than kKeySize is padded with zeros and a
// longer one is cut, so the packet has a fixed length.
PacketPtr MiddleFilter::MakeKeyPacket(std::span<const uint8_t> key) {
  PacketPtr packet = PacketBuff::CreateInstance();
  packet->SetSize(0);
  packet->SetCursor(0);
  packet->Write(static_cast<uint16_t>(kKeyPacketSize));
  packet->Write(uint32_t{0});
  packet->Write(kKeyRpcId);
  for (size_t i = 0; i < kKeySize; ++i) packet->Write(static_cast<uint8_t>(i < key.size() ? key[i] : 0));
  packet->bNeedCompressAndEncrypt = false;
  return packet;
}

}  // namespace net
