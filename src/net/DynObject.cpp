// DynObject: typed maps behind the key-name maps, clone and dump.
#include "net/DynObject.h"

#include <array>
#include <mutex>

#include "net/ClassBindings.h"
#include "net/NetLog.h"

namespace net {
namespace {

struct Mappers {
  std::mutex lock;
  std::array<DynObject::KeyMapper, 4> mappers;
};

Mappers& TheMappers() {
  static Mappers mappers;
  return mappers;
}

std::string Text(const core::Value& value) {
  auto text = value.ToString();
  return text ? *text : value.DebugString();
}

}  // namespace

void DynObject::SetKeyMapper(KeyKind kind, KeyMapper mapper) {
  Mappers& m = TheMappers();
  std::lock_guard lock(m.lock);
  m.mappers[static_cast<size_t>(kind)] = std::move(mapper);
}

std::string DynObject::Map(KeyKind kind, std::string_view key) {
  KeyMapper mapper;
  {
    Mappers& m = TheMappers();
    std::lock_guard lock(m.lock);
    mapper = m.mappers[static_cast<size_t>(kind)];
  }
  return mapper ? mapper(key) : std::string(key);
}

DynObject::DynObject(uint32_t dataTypes) : m_types(dataTypes & DynObjectDataType::DT_ALL) {}

bool DynObject::Check(uint32_t type, std::string_view what) const {
  if (Has(type)) return true;
  LogError("DynObject:" + std::string(what) + " on a bag made without that kind");
  return false;
}

void DynObject::SetInt(std::string_view key, int32_t value) {
  if (Check(DynObjectDataType::DT_INT, "SetInt")) mInts.Set(Map(KeyKind::Int, key), value);
}

int32_t DynObject::GetInt(std::string_view key, int32_t fallback) const {
  const core::Value* v = mInts.Get(Map(KeyKind::Int, key));
  return v ? v->AsInt32() : fallback;
}

void DynObject::SetFloat(std::string_view key, float value) {
  if (Check(DynObjectDataType::DT_FLOAT, "SetFloat")) mFloats.Set(Map(KeyKind::Float, key), value);
}

float DynObject::GetFloat(std::string_view key, float fallback) const {
  const core::Value* v = mFloats.Get(Map(KeyKind::Float, key));
  return v ? v->AsFloat() : fallback;
}

void DynObject::SetString(std::string_view key, std::string_view value) {
  if (Check(DynObjectDataType::DT_STRING, "SetString")) mStrings.Set(Map(KeyKind::String, key), value);
}

std::string DynObject::GetString(std::string_view key, std::string_view fallback) const {
  const core::Value* v = mStrings.Get(Map(KeyKind::String, key));
  return v ? v->AsString() : std::string(fallback);
}

void DynObject::SetObject(std::string_view key, core::Value value) {
  if (Check(DynObjectDataType::DT_OBJECT, "SetObject")) mObjects.Set(Map(KeyKind::Object, key), std::move(value));
}

core::Value DynObject::GetObject(std::string_view key, core::Value fallback) const {
  const core::Value* v = mObjects.Get(Map(KeyKind::Object, key));
  return v ? *v : fallback;
}

bool DynObject::getMask(std::string_view key, int32_t mask) const {
  return (mask & GetInt(key, 0)) > 0;
}

core::Ref<DynObject> DynObject::Clone() const {
  auto copy = core::MakeRef<DynObject>(m_types);
  copy->mInts = mInts;
  copy->mStrings = mStrings;
  copy->mObjects = mObjects;
  copy->mFloats = mFloats;
  return copy;
}

std::string DynObject::DumpText() const {
  std::string text;
  for (const core::ValueMap* map : {&mInts, &mStrings, &mObjects, &mFloats}) {
    for (const auto& [key, value] : *map) text += "[" + key.ToString() + "=" + Text(value) + "]";
  }
  return text;
}

void DynObject::Dump() const {
  LogInfo(DumpText());
}

// The class binding: the members scripts and calls by name reach.
void BindDynObjectClasses() {
  using engine::binding::RegisterStatics;
  auto bag = engine::binding::Register<DynObject>();
  bag.Constructor([](uint32_t types) { return core::MakeRef<DynObject>(types); })
      .Defaults({core::Value(static_cast<uint32_t>(DynObjectDataType::DT_ALL))})
      .Method("getMask", &DynObject::getMask);
  BindBagMembers(bag);
  auto types = RegisterStatics("DynObjectDataType");
  for (auto [name, value] : {std::pair{"DT_NONE", DynObjectDataType::DT_NONE},
                             {"DT_INT", DynObjectDataType::DT_INT},
                             {"DT_STRING", DynObjectDataType::DT_STRING},
                             {"DT_OBJECT", DynObjectDataType::DT_OBJECT},
                             {"DT_FLOAT", DynObjectDataType::DT_FLOAT},
                             {"DT_ALL", DynObjectDataType::DT_ALL}})
    types.StaticProperty(name, [value = static_cast<uint32_t>(value)] { return value; });
}

}  // namespace net
