// MiddleFilter: a packet's wire form (CRC stamp, adaptive Huffman body, scrambled) and back, per connection.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Result.h"
#include "net/AHuffman.h"
#include "net/PacketBuff.h"
#include "net/PacketCipher.h"
#include "net/ProtocolConstants.h"

namespace net {

// One filter per connection, on either side: the encoder belongs to the sending thread, the decoder to the
// receiving one, and the round key serves both directions. A fresh filter starts both coders from the empty
// tree, as the peer does on every new connection.
class MiddleFilter {
 public:
  static constexpr size_t BUFFER_OVERHEAD_SIZE = 8;
  static constexpr size_t kMaxFrame = PacketBuff::BufferDefaultSize;
  static constexpr uint16_t kKeyRpcId = 0xFFFF;
  static constexpr size_t kKeySize = 256;
  static constexpr size_t kKeyPacketSize = BUFFER_OVERHEAD_SIZE + kKeySize;

  explicit MiddleFilter(std::shared_ptr<const ProtocolConstants> constants = ProtocolConstants::Current());

  AHuffman compressHuffman;
  AHuffman decompressHuffman;
  PacketCipher cipher;

  const ProtocolConstants& Constants() const { return *m_constants; }
  uint32_t StepOf(uint16_t rpcId) const { return m_constants->GetRpcSecret(rpcId); }

  // CRC-32 of bytes [6, size) into the header and bytes 2-5.
  static void UpdateCRC(PacketBuff& packet);
  static bool IsValidCRC(const PacketBuff& packet);
  // Replaces the plain packet by "size | CRC | id | P | code"; fails when the encoder fails or the result would
  // not fit a frame the peer accepts (the encoder is then out of step: the connection must end).
  core::Status Compress(PacketBuff& packet);
  void Scramble(PacketBuff& packet, uint32_t step) const;
  void Unscramble(PacketBuff& packet, uint32_t step) const;
  // Rebuilds the plain packet; fails unless 22 <= P <= 61440 and the code decodes to exactly P - 8 bytes.
  core::Status Decompress(PacketBuff& packet);

  // The send side in order: stamp, compress, scramble with the RPC's step.
  core::Status FilterOutgoing(PacketBuff& packet);

  enum class Incoming { Ok, CrcFailed, Dropped, Broken };
  // The receive side, after the size was taken (cursor 2): header, unscramble, decompress, CRC, context.
  // Dropped: a frame too short to hold a body. Broken: a body that did not decode, after which the decoder is
  // out of step with the peer's encoder for the rest of the connection.
  Incoming FilterIncoming(PacketBuff& packet, std::string* error = nullptr);

  // The unfiltered key packet the server sends first: size 264, CRC 0, id 65535, the key bytes.
  static PacketPtr MakeKeyPacket(std::span<const uint8_t> key);

 private:
  std::shared_ptr<const ProtocolConstants> m_constants;
  std::vector<uint8_t> m_encodeOut;
};

// The greeting the client writes first: it reads like a packet of size 10 with CRC 0 and id 0.
inline constexpr uint8_t kGreeting[10] = {0x0A, 0, 0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace net
