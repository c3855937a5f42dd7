// Remote objects: serialised forms, register-on-read, the class-id factory and the network-id registry.
#include "net/NetObject.h"

#include <string>
#include <unordered_map>

#include "engine/Binding.h"
#include "net/ClassBindings.h"
#include "net/NetLog.h"

namespace net {
namespace {

// Turns packet bytes into live remote objects and keeps a process-wide table from network ids to
// those objects. Reading a group takes each child's class id from the packet, has the factory make
// the child, and lets the child's own Read consume its bytes and enter it in the table, where
// later packets find it by id. Both tables are static and have no lock, so callers must stay on
// one thread. A class has to be registered before a packet names it.
std::unordered_map<uint16_t, NetObject::Factory>& Factories() {
  static std::unordered_map<uint16_t, NetObject::Factory> factories;
  return factories;
}

std::unordered_map<RPCNetID, core::Ref<NetObject>>& Registry() {
  static std::unordered_map<RPCNetID, core::Ref<NetObject>> registry;
  return registry;
}

}  // namespace

void NetObject::Read(PacketBuff& packet) {
  if (classId == 0) {
    LogInfo("RPC Warning:NetObject Read:null object,classId=0");
    packet.Fail("NetObject Read:null object,classId=0.RPCID:" + std::to_string(packet.header.RPCID));
    return;
  }
  RPCNetID id;
  if (!packet.Read(id)) return;
  if (id.IsValid()) {
    core::Ref<NetObject> found = FindNetObject(id);
    // An id held by another object is taken over: the old entry goes first, then this object moves
    // in. If the entry is this object already, the table stays as it is.
    if (found.get() != this || found->classId != classId) {
      if (found) UnregisterNetObject(found.get());
      RegisterNetObject(this, id);
    }
  }
  // Also covers an invalid id, which skips the registration that would have set it.
  m_netId = id;
  ReadMask(packet);
  if (!packet.Failed()) UpdateAttribute(packet);
}

void NetObject::Write(PacketBuff& packet) const {
  packet.Write(classId);
  packet.Write(m_netId);
  packet.Write(m_updateMask);
}

void NetObject::Process(uint16_t, PacketBuff&) {}
void NetObject::UpdateAttribute(PacketBuff&) {}
void NetObject::SendRequest(const RPCMask&) {}
void NetObject::WriteMask(PacketBuff&, const RPCMask&) {}
void NetObject::ReadMask(PacketBuff& packet) {
  packet.Read(m_updateMask);
}

void NetObject::RegisterClass(uint16_t id, Factory factory) {
  Factories()[id] = std::move(factory);
}

core::Ref<NetObject> NetObject::CreateObject(uint32_t classID) {
  // Ids above 65535 go straight to the not-found branch; a bare cast would turn 100536 into 35000
  // and build the wrong class.
  auto it = classID <= 0xFFFF ? Factories().find(static_cast<uint16_t>(classID)) : Factories().end();
  if (it == Factories().end() || !it->second) {
    LogWarning("ClassID:" + std::to_string(classID) + "is not define");
    return {};
  }
  return it->second();
}

core::Ref<NetObject> NetObject::FindNetObject(const RPCNetID& netId) {
  auto it = Registry().find(netId);
  return it == Registry().end() ? core::Ref<NetObject>() : it->second;
}

void NetObject::RegisterNetObject(NetObject* object, const RPCNetID& netId) {
  if (!object) return;
  // Looks the object up by its current m_netId, so it must run before that field is overwritten
  // below, or the old entry would remain.
  UnregisterNetObject(object);
  Registry()[netId] = core::Ref<NetObject>(object);
  object->m_netId = netId;
}

void NetObject::UnregisterNetObject(NetObject* object) {
  if (!object) return;
  auto it = Registry().find(object->m_netId);
  // Once another object has taken over the id, unregistering the former holder must not remove the
  // newcomer.
  if (it != Registry().end() && it->second.get() == object) Registry().erase(it);
}

size_t NetObject::RegistryCount() {
  return Registry().size();
}
void NetObject::ClearRegistry() {
  Registry().clear();
}

void NetGroup::Read(PacketBuff& packet) {
  packet.Read(classId);
  packet.Read(m_netId);
  packet.Read(m_updateMask);
  uint16_t count = 0;
  if (!packet.Read(count)) return;
  for (uint16_t i = 0; i < count && !packet.Failed(); ++i) {
    uint16_t childClass = 0;
    if (!packet.Read(childClass)) return;
    core::Ref<NetObject> child = NetObject::CreateObject(childClass);
    if (!child) {
      packet.Fail("ClassID:" + std::to_string(childClass) +
                  "is not define.RPCID:" + std::to_string(packet.header.RPCID));
      // The empty slot stands for the unknown child: GetCount includes it and GetChild returns
      // null for it.
      objList.push_back({});
      return;
    }
    child->Read(packet);
    objList.push_back(std::move(child));
  }
}

// The class binding: the members scripts and calls by name reach.
void BindNetObjectClasses() {
  using engine::binding::Register;
  // What was read into a synchronised object, never a way to send or register one.
  Register<NetObject>().Property("classId", [](NetObject& object) { return object.classId; });
  Register<NetGroup>()
      .Property("classId", [](NetGroup& group) { return group.classId; })
      .Method("GetCount", &NetGroup::GetCount)
      .Method("GetChild", [](NetGroup& group, int32_t index) { return group.GetChild(index); });
}

}  // namespace net
