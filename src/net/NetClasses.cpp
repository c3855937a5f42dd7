// The network folder's class bindings: value bags, server records and groups, the synchronised objects, the wire
// dialect's decoder, the checksum and the data type masks. Packets, connections, ciphers, the codec stages and the
// dispatcher are names only: scripts reach the server only through the session's protocol object.
#include "net/NetClasses.h"

#include "engine/Binding.h"
#include "net/Crc.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/DynObject.h"
#include "net/JsonCodec.h"
#include "net/NetObject.h"
#include "net/Player_Client.h"

namespace net {

namespace {

// Get/Set pairs by key of the kinds both bags carry; a fallback left out is 0, "" or null.
template <typename T>
void BagMembers(engine::binding::ClassBinding<T>& bag) {
  bag.Method("GetInt", &T::GetInt)
      .Defaults({core::Value(0)})
      .Method("SetInt", &T::SetInt)
      .Method("GetFloat", &T::GetFloat)
      .Defaults({core::Value(0.0f)})
      .Method("SetFloat", &T::SetFloat)
      .Method("GetString", &T::GetString)
      .Defaults({core::Value("")})
      .Method("SetString", &T::SetString)
      .Method("GetObject", &T::GetObject)
      .Defaults({core::Value()})
      .Method("SetObject", &T::SetObject)
      .Method("DumpText", &T::DumpText);
}

}  // namespace

void RegisterNetClasses() {
  static const bool registered = [] {
    using engine::binding::Register;
    using engine::binding::RegisterStatics;
    auto bag = Register<DynObject>();
    bag.Constructor([](uint32_t types) { return core::MakeRef<DynObject>(types); })
        .Defaults({core::Value(static_cast<uint32_t>(DynObjectDataType::DT_ALL))})
        .Method("getMask", &DynObject::getMask);
    BagMembers(bag);
    auto types = RegisterStatics("DynObjectDataType");
    for (auto [name, value] : {std::pair{"DT_NONE", DynObjectDataType::DT_NONE},
                               {"DT_INT", DynObjectDataType::DT_INT},
                               {"DT_STRING", DynObjectDataType::DT_STRING},
                               {"DT_OBJECT", DynObjectDataType::DT_OBJECT},
                               {"DT_FLOAT", DynObjectDataType::DT_FLOAT},
                               {"DT_ALL", DynObjectDataType::DT_ALL}})
      types.StaticProperty(name, [value = static_cast<uint32_t>(value)] { return value; });

    auto record = Register<DynNetObject>();
    record.Constructor([] { return core::MakeRef<DynNetObject>(); })
        .Method("Has", &DynNetObject::Has)
        .Method("GetTimeLeft", &DynNetObject::GetTimeLeft)
        .Defaults({core::Value(0)})
        .Method("GetMapInt", &DynNetObject::GetMapInt)
        .Defaults({core::Value(0)})
        .Method("HasMask", &DynNetObject::HasMask);
    BagMembers(record);
    Register<DynNetGroup>()
        .Method("Count", &DynNetGroup::Count)
        .Property("count", &DynNetGroup::Count)
        .Method("GetChild", &DynNetGroup::GetChild);
    RegisterStatics("JsonCodec").Static("Decode", [](std::string_view text) { return JsonCodec::Decode(text); });
    // What was read into a synchronised object, never a way to send or register one.
    Register<NetObject>().Property("classId", [](NetObject& object) { return object.classId; });
    Register<NetGroup>()
        .Property("classId", [](NetGroup& group) { return group.classId; })
        .Method("GetCount", &NetGroup::GetCount)
        .Method("GetChild", [](NetGroup& group, int32_t index) { return group.GetChild(index); });
    Register<Player>(std::string(NetObject::kClassName));
    for (const char* name :
         {"PacketBuff", "RPCHeader", "RPCContext", "SessionID", "RPCNetID", "RPCMask", "MiddleFilter", "AHuffman",
          "PacketCipher", "DataCipher", "NetPacketDispatcher", "NetTcpConnection"})
      RegisterStatics(name);
    RegisterStatics("CRC").Static("CRC32", [](std::string_view text) {
      return CRC::CRC32(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    });
    return true;
  }();
  (void)registered;
}

}  // namespace net
