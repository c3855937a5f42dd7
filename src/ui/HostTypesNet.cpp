// The network and synchronised-data table: value bags, server records and groups, the wire dialect's codec, the
// checksum and the data type masks. Connections, ciphers and the dispatcher stay native: scripts reach the
// server only through the session's protocol object.
#include <mutex>

#include "net/Crc.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/DynObject.h"
#include "net/JsonCodec.h"
#include "script/Environment.h"
#include "ui/HostTypes.h"

namespace ui::host {

const NativeType* DynObjectType() {
  static NativeType& t = NewClass("DynObject");
  return &t;
}

namespace {

NativeType& M(const NativeType* type) { return const_cast<NativeType&>(*type); }

struct NetTypes {
  NativeType& dataType = NewClass("DynObjectDataType");
  NativeType& record = NewClass("DynNetObject");
  NativeType& group = NewClass("DynNetGroup");
  NativeType& codec = NewClass("JsonCodec");
  NativeType& crc = NewClass("CRC");
};

NetTypes& Net() {
  static NetTypes t;
  return t;
}

// Get/Set pairs by key of the kinds both bags carry.
template <typename T>
void BagMembers(NativeType& type) {
  const NativeType* s = script::types::String();
  const NativeType* i = script::types::Int();
  const NativeType* f = script::types::Float();
  const NativeType* o = script::types::Object();
  Method<T>(type, "GetInt", i, {P(s), P(i, true, core::Value(0))},
            [](T& bag, Args a) { return core::Value(bag.GetInt(S(a[0]), a.size() > 1 ? I(a[1]) : 0)); });
  Method<T>(type, "SetInt", nullptr, {P(s), P(i)}, [](T& bag, Args a) {
    bag.SetInt(S(a[0]), I(a[1]));
    return core::Value();
  });
  Method<T>(type, "GetFloat", f, {P(s), P(f, true, core::Value(0.0f))},
            [](T& bag, Args a) { return core::Value(bag.GetFloat(S(a[0]), a.size() > 1 ? F(a[1]) : 0)); });
  Method<T>(type, "SetFloat", nullptr, {P(s), P(f)}, [](T& bag, Args a) {
    bag.SetFloat(S(a[0]), F(a[1]));
    return core::Value();
  });
  Method<T>(type, "GetString", s, {P(s), P(s, true, core::Value(""))},
            [](T& bag, Args a) { return core::Value(bag.GetString(S(a[0]), a.size() > 1 ? S(a[1]) : "")); });
  Method<T>(type, "SetString", nullptr, {P(s), P(s)}, [](T& bag, Args a) {
    bag.SetString(S(a[0]), S(a[1]));
    return core::Value();
  });
  Method<T>(type, "GetObject", o, {P(s), P(o, true)},
            [](T& bag, Args a) { return bag.GetObject(S(a[0]), a.size() > 1 ? a[1] : core::Value()); });
  Method<T>(type, "SetObject", nullptr, {P(s), P(o)}, [](T& bag, Args a) {
    bag.SetObject(S(a[0]), a[1]);
    return core::Value();
  });
  Method<T>(type, "DumpText", s, {}, [](T& bag, Args) { return core::Value(bag.DumpText()); });
}

void InstallNetMembers() {
  static std::once_flag once;
  std::call_once(once, [] {
    NetTypes& t = Net();
    const NativeType* s = script::types::String();
    const NativeType* i = script::types::Int();
    const NativeType* b = script::types::Bool();
    const NativeType* u = script::types::UInt();
    const NativeType* o = script::types::Object();
    NativeType& bag = M(DynObjectType());
    Static(bag, ".ctor", DynObjectType(), {P(u, true, core::Value(net::DynObjectDataType::DT_ALL))}, [](Args a) {
      const uint32_t types = a.empty() ? net::DynObjectDataType::DT_ALL
                                       : static_cast<uint32_t>(a[0].ToInt64().value_or(net::DynObjectDataType::DT_ALL));
      return Strong(core::MakeRef<net::DynObject>(types).get());
    });
    BagMembers<net::DynObject>(bag);
    Method<net::DynObject>(bag, "getMask", b, {P(s), P(i)},
                           [](net::DynObject& d, Args a) { return core::Value(d.getMask(S(a[0]), I(a[1]))); });
    for (auto [name, value] : {std::pair{"DT_NONE", net::DynObjectDataType::DT_NONE},
                               {"DT_INT", net::DynObjectDataType::DT_INT},
                               {"DT_STRING", net::DynObjectDataType::DT_STRING},
                               {"DT_OBJECT", net::DynObjectDataType::DT_OBJECT},
                               {"DT_FLOAT", net::DynObjectDataType::DT_FLOAT},
                               {"DT_ALL", net::DynObjectDataType::DT_ALL}})
      Static(t.dataType, std::string("get_") + name, u, {}, [value = value](Args) { return core::Value(value); });

    Static(t.record, ".ctor", &t.record, {}, [](Args) { return Strong(core::MakeRef<net::DynNetObject>().get()); });
    BagMembers<net::DynNetObject>(t.record);
    Method<net::DynNetObject>(t.record, "Has", b, {P(s)},
                              [](net::DynNetObject& d, Args a) { return core::Value(d.Has(S(a[0]))); });
    Method<net::DynNetObject>(t.record, "GetTimeLeft", i, {P(s), P(i, true, core::Value(0))}, [](net::DynNetObject& d, Args a) {
      return core::Value(d.GetTimeLeft(S(a[0]), a.size() > 1 ? I(a[1]) : 0));
    });
    Method<net::DynNetObject>(t.record, "GetMapInt", i, {P(s), P(s), P(i, true, core::Value(0))},
                              [](net::DynNetObject& d, Args a) {
                                return core::Value(d.GetMapInt(S(a[0]), S(a[1]), a.size() > 2 ? I(a[2]) : 0));
                              });
    Method<net::DynNetObject>(t.record, "HasMask", b, {P(i)},
                              [](net::DynNetObject& d, Args a) { return core::Value(d.HasMask(I(a[0]))); });

    Method<net::DynNetGroup>(t.group, "Count", i, {}, [](net::DynNetGroup& g, Args) { return core::Value(g.Count()); });
    Get<net::DynNetGroup>(t.group, "count", i, [](net::DynNetGroup& g) { return g.Count(); });
    Method<net::DynNetGroup>(t.group, "GetChild", &t.record, {P(i)},
                             [](net::DynNetGroup& g, Args a) { return Strong(g.GetChild(I(a[0])).get()); });

    Static(t.codec, "Decode", o, {P(s)}, [](Args a) { return net::JsonCodec::Decode(std::string_view(S(a[0]))); });
    Static(t.crc, "CRC32", u, {P(s)}, [](Args a) {
      const std::string text = S(a[0]);
      return core::Value(net::CRC::CRC32(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
    });
  });
}

}  // namespace

void RegisterNetHostTypes(script::QXqo_Environment& env) {
  InstallNetMembers();
  NetTypes& t = Net();
  RegisterAll(env, {{DynObjectType(), "DynObject"},
                    {&t.dataType, "DynObjectDataType"},
                    {&t.record, "DynNetObject"},
                    {&t.group, "DynNetGroup"},
                    {&t.codec, "JsonCodec"},
                    {&t.crc, "CRC"}});
}

}  // namespace ui::host
