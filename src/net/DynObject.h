// DynObject: a local bag of named values, one map per kind (int32, float, text, object) chosen at creation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/Object.h"
#include "core/Value.h"

namespace net {

struct DynObjectDataType {
  static constexpr uint32_t DT_NONE = 0;
  static constexpr uint32_t DT_INT = 1;
  static constexpr uint32_t DT_STRING = 2;
  static constexpr uint32_t DT_OBJECT = 4;
  static constexpr uint32_t DT_FLOAT = 8;
  static constexpr uint32_t DT_ALL = 15;
};

class DynObject : public core::Object {
 public:
  enum class KeyKind { Int, Float, String, Object };
  using KeyMapper = std::function<std::string(std::string_view key)>;
  // The application's key-name maps (identity until set). A mapper must not call back into DynObject.
  static void SetKeyMapper(KeyKind kind, KeyMapper mapper);

  explicit DynObject(uint32_t dataTypes = DynObjectDataType::DT_ALL);
  static core::Ref<DynObject> NewInstance(uint32_t dataTypes) { return core::MakeRef<DynObject>(dataTypes); }
  static constexpr std::string_view kClassName = "DynObject";
  std::string_view TypeName() const override { return kClassName; }

  // A setter of a kind whose map was not chosen logs an error and stores nothing; its getter gives the default.
  void SetInt(std::string_view key, int32_t value);
  int32_t GetInt(std::string_view key, int32_t fallback) const;
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float fallback) const;
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view fallback) const;
  void SetObject(std::string_view key, core::Value value);
  core::Value GetObject(std::string_view key, core::Value fallback) const;
  // True when mask AND the int under the key (0 when absent) is above 0.
  bool getMask(std::string_view key, int32_t mask) const;

  // The same maps with the same entries under the same keys (stored keys are not mapped a second time);
  // objects are shared.
  core::Ref<DynObject> Clone() const;
  // "[key=value]" for each entry, ints, texts, objects, floats; logged once at info level.
  void Dump() const;
  std::string DumpText() const;

  uint32_t DataTypes() const { return m_types; }
  bool Has(uint32_t type) const { return (m_types & type) != 0; }

 private:
  static std::string Map(KeyKind kind, std::string_view key);
  bool Check(uint32_t type, std::string_view what) const;

  uint32_t m_types;
  core::ValueMap mInts;
  core::ValueMap mFloats;
  core::ValueMap mStrings;
  core::ValueMap mObjects;
};

}  // namespace net
