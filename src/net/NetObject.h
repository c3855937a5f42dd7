// Remote objects: NetObject, NetGroup, the class-id factory and the registry by network id (main thread only).
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "net/PacketBuff.h"
#include "net/RpcTypes.h"

namespace net {

constexpr uint16_t kClassIdPlayer = 35000;
constexpr uint16_t kClassIdKTChat = 40900;

class NetObject : public core::Object, public IPacketBuff {
 public:
  using Factory = std::function<core::Ref<NetObject>()>;

  NetObject() = default;
  explicit NetObject(uint16_t id) : classId(id) {}
  static constexpr std::string_view kClassName = "NetObject";
  std::string_view TypeName() const override { return kClassName; }

  uint16_t classId = 0;
  RPCNetID m_netId;
  RPCMask m_updateMask;

  // Network id and mask (the class id is read by whoever created the object), registration under a valid id,
  // then the attributes the mask selects. A class id of 0 reads nothing and fails the packet.
  void Read(PacketBuff& packet) override;
  // Class id, network id and mask.
  void Write(PacketBuff& packet) const override;
  virtual void Process(uint16_t rpcID, PacketBuff& packet);
  virtual void UpdateAttribute(PacketBuff& packet);
  virtual void SendRequest(const RPCMask& mask);
  virtual void WriteMask(PacketBuff& packet, const RPCMask& mask);
  virtual void ReadMask(PacketBuff& packet);

  // Class-id factory: the services register their classes (35000 Player, 40900 KTChat) at start.
  static void RegisterClass(uint16_t id, Factory factory);
  // The object of a registered class, or null with the warning "ClassID:<id>is not define".
  static core::Ref<NetObject> CreateObject(uint32_t classID);

  static core::Ref<NetObject> FindNetObject(const RPCNetID& netId);
  // Drops the object's entry under its current id, then registers it under netId.
  static void RegisterNetObject(NetObject* object, const RPCNetID& netId);
  static void UnregisterNetObject(NetObject* object);
  static void DeleteNetObject(NetObject* object) { UnregisterNetObject(object); }
  static size_t RegistryCount();
  static void ClearRegistry();  // for tests and a process shutting down
};

// A list of remote objects sent in one packet; never registered itself, never sent by the client.
class NetGroup : public core::Object, public IPacketBuff {
 public:
  static constexpr std::string_view kClassName = "NetGroup";
  std::string_view TypeName() const override { return kClassName; }

  uint16_t classId = 0;
  RPCNetID m_netId;
  RPCMask m_updateMask;
  std::vector<core::Ref<NetObject>> objList;

  // Class id, id, mask, u16 child count, then each child with its class id. A child of an unknown class ends
  // the packet: objects carry no length, so nothing after it can be read.
  void Read(PacketBuff& packet) override;
  void Write(PacketBuff&) const override {}

  int GetCount() const { return static_cast<int>(objList.size()); }
  core::Ref<NetObject> GetChild(int i) const {
    return i >= 0 && i < GetCount() ? objList[static_cast<size_t>(i)] : core::Ref<NetObject>();
  }
  template <typename T>
  core::Ref<T> GetChild(int i) const {
    return core::RefCast<T>(GetChild(i));
  }
  void Add(core::Ref<NetObject> object) { objList.push_back(std::move(object)); }
  void Clear() { objList.clear(); }
};

}  // namespace net
