// The small identity types carried in packets: header, context, network id and attribute mask.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace net {

// Declares the small values that packets carry, each reading and writing itself through the
// IPacketBuff interface, so a composite such as RPCContext can be built from smaller ones. The
// packet class is only named here, which is enough for reference parameters.
class PacketBuff;

// Something with its own wire form inside a packet.
class IPacketBuff {
 public:
  virtual ~IPacketBuff() = default;
  virtual void Read(PacketBuff& packet) = 0;
  virtual void Write(PacketBuff& packet) const = 0;
};

struct RPCHeader final : IPacketBuff {
  // Four bytes of uCRC plus two of RPCID. sizeof would be larger because of the virtual table
  // pointer and padding, so it cannot stand in for the wire size.
  static constexpr size_t kWireSize = 6;
  uint32_t uCRC = 0;
  uint16_t RPCID = 0;
  void Read(PacketBuff& packet) override;
  void Write(PacketBuff& packet) const override;
};

struct SessionID final : IPacketBuff {
  uint8_t serviceId = 0;
  uint32_t socketId = 0;
  uint32_t ticketId = 0;
  void Read(PacketBuff& packet) override;
  void Write(PacketBuff& packet) const override;
};

struct ProcedureID final : IPacketBuff {
  uint8_t srvId = 0;
  uint32_t subId = 0;
  void Read(PacketBuff& packet) override;
  void Write(PacketBuff& packet) const override;
};

struct RPCContext final : IPacketBuff {
  // SessionID takes 1+4+4 bytes and ProcedureID 1+4, together 14.
  static constexpr size_t kWireSize = 14;
  SessionID sessionId;
  ProcedureID pcdId;
  void Read(PacketBuff& packet) override;
  void Write(PacketBuff& packet) const override;
};

struct RPCNetID final : IPacketBuff {
  static constexpr size_t kWireSize = 5;
  uint8_t srvId = 0;
  uint32_t objId = 0;

  RPCNetID() = default;
  RPCNetID(uint8_t server, uint32_t object) : srvId(server), objId(object) {}
  // Both parts must be non-zero, so a default-constructed id is invalid.
  bool IsValid() const { return srvId != 0 && objId != 0; }
  // Different ids may collide: server 1 with object 2 and server 2 with object 1 both give 3.
  // Equality still tells them apart.
  size_t GetHashCode() const { return objId ^ srvId; }
  friend bool operator==(const RPCNetID& a, const RPCNetID& b) { return a.srvId == b.srvId && a.objId == b.objId; }
  void Read(PacketBuff& packet) override;
  void Write(PacketBuff& packet) const override;
};

// 128-bit attribute-update mask.
struct RPCMask final : IPacketBuff {
  static constexpr size_t kWireSize = 16;
  uint64_t low = 0;
  uint64_t high = 0;

  RPCMask() = default;
  RPCMask(uint64_t lowBits, uint64_t highBits) : low(lowBits), high(highBits) {}
  // Bits 0-63 test low, 64-127 high; 256 always answers true, any other bit false.
  bool IsUpdated(uint16_t bit) const {
    if (bit < 64) return (low >> bit) & 1u;
    // Bit 70 tests bit 6 of high. Subtracting 64 keeps the shift below the 64-bit width, beyond
    // which it would be undefined.
    if (bit < 128) return (high >> (bit - 64)) & 1u;
    return bit == 256;
  }
  void Read(PacketBuff& packet) override;
  void Write(PacketBuff& packet) const override;
};

}  // namespace net

// Lets RPCNetID serve as a key in unordered containers; equal ids hash equally, as those require.
template <>
struct std::hash<net::RPCNetID> {
  size_t operator()(const net::RPCNetID& id) const { return id.GetHashCode(); }
};
