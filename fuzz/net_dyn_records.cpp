// Fuzz target: synchronised records and groups from an arbitrary reply, merged into the registry and read by
// every typed getter; a group holds only registered records, and the registry never outgrows what arrived.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

void ReadEverything(const net::DynNetObject& record) {
  if (!record.mData.IsMap()) std::abort();  // a record's table is always a map
  for (const auto& [key, value] : record.mData.AsMap()) {
    if (!key.IsString()) continue;
    const std::string& name = key.AsString();
    (void)record.GetInt(name, 0);
    (void)record.GetFloat(name, 0);
    (void)record.GetString(name, "");
    (void)record.GetTimeLeft(name, 0);
    (void)record.GetDateTime(name);
    (void)record.GetFlag64(name, 3, false);
    (void)record.GetFlag32(name, 31, false);
    (void)record.GetFlagInWords(name, 70, false);
    (void)record.GetMapInt(name, "1", 0);
    (void)record.GetMapString(name, "a", "");
    (void)record.GetMapTimeLeft(name, "1", 0);
    (void)net::DynNetObject::ToUInt64(value);
  }
  (void)record.GetMaskList();
  (void)record.HasMask(8);
  (void)record.DumpText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static core::LogSink::Capture quiet;  // a getter logs every value it cannot convert
  static bool clock = [] {
    net::DynNetObject::SetNowProvider([] { return int64_t{1767000000}; });
    return true;
  }();
  (void)clock;
  quiet.Clear();
  const core::Value reply = net::JsonCodec::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
  if (reply.IsMap()) {
    size_t arrived = 0;
    for (const auto& [key, value] : reply.AsMap()) {
      if (!key.IsString()) continue;
      if (value.IsList()) arrived += value.AsList().size();
      net::DynNetGroup group(reply, key.AsString());
      if (static_cast<size_t>(group.Count()) > (value.IsList() ? value.AsList().size() : 0)) std::abort();
      for (int i = 0; i < group.Count(); ++i) {
        auto record = group.GetChild(i);
        if (!record) std::abort();
        ReadEverything(*record);
      }
      (void)group.GetChild(-1);
      (void)group.GetChild(group.Count());
      auto copy = group.Clone();
      if (copy->Count() != group.Count()) std::abort();
      (void)group.DumpText();
    }
    if (net::DynNetObject::RegistryCount() > arrived) std::abort();
    auto single = net::DynNetObject::MergeOrCreate(reply);
    if (single) ReadEverything(*single);
  }
  net::DynNetObject::ClearAll();
  if (net::DynNetObject::RegistryCount() != 0) std::abort();
  return 0;
}
