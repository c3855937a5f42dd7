// DynNetObject: the client's copy of one server record (a JSON object), and the registry that merges updates.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "core/Value.h"

namespace net {

// Members the key-name maps never translate.
inline constexpr std::string_view kRecordNetId = "RPCNetID";
inline constexpr std::string_view kRecordClassId = "ClassID";
inline constexpr std::string_view kRecordChangeMask = "PRCMask";
inline constexpr std::string_view kRecordSortName = "SortName";

// Records are shared: the registry, stores, groups and panels hold the same object. Main thread only.
// A value that a getter cannot convert (or a member of the wrong type) is a logged error and gives the default;
// the record is never changed by a getter.
class DynNetObject : public core::Object {
 public:
  enum class KeyKind { Object, Int, Float, String, MapInt, MapTime };
  using KeyMapper = std::function<std::string(std::string_view key)>;
  // The application's key-name maps (identity until set).
  static void SetKeyMapper(KeyKind kind, KeyMapper mapper);
  // Server "now" in Unix seconds for the time-left getters (the application installs its offset clock).
  static void SetNowProvider(std::function<int64_t()> now);
  static int64_t Now();

  // A local record: ClassID 0, RPCNetID "0,0", an empty table; never registered.
  DynNetObject();
  // Shares the table (not a copy). "RPCNetID" must be text or null; another type is logged and reads as "".
  explicit DynNetObject(const core::Value& table);
  static constexpr std::string_view kClassName = "DynNetObject";
  std::string_view TypeName() const override { return kClassName; }

  int32_t ClassID = 0;
  std::string RPCNetID = "0,0";
  core::Value mData;  // always a map

  bool Has(std::string_view key) const;
  const core::Value* Find(std::string_view key) const;

  core::Value GetObject(std::string_view key, const core::Value& fallback) const;
  void SetObject(std::string_view key, core::Value value);
  int32_t GetInt(std::string_view key, int32_t fallback) const;
  // An int that may pass 32 bits (record uids).
  int64_t GetInt64(std::string_view key, int64_t fallback) const;
  void SetInt(std::string_view key, int32_t value);
  float GetFloat(std::string_view key, float fallback) const;
  void SetFloat(std::string_view key, float value);
  // Null reads as "".
  std::string GetString(std::string_view key, std::string_view fallback) const;
  void SetString(std::string_view key, std::string_view value);

  // Seconds from now until the server time (Unix seconds) stored under the raw key; negative once past.
  int32_t GetTimeLeft(std::string_view key, int32_t fallback) const;
  // The stored server time in Unix seconds, or now when absent.
  int64_t GetDateTime(std::string_view key) const;

  bool GetFlag64(std::string_view key, int bit, bool fallback) const;
  void SetFlag64(std::string_view key, int bit, bool on);
  bool GetFlag32(std::string_view key, int bit, bool fallback) const;
  void SetFlag32(std::string_view key, int bit, bool on);
  // Words key1, key2, ... of 63 flags each (bit 63 of a word is never used).
  bool GetFlagInWords(std::string_view key, int bit, bool fallback) const;
  void SetFlagInWords(std::string_view key, int bit, bool on);

  core::Value GetMap(std::string_view key, std::string_view key2, const core::Value& fallback) const;
  void SetMap(std::string_view key, std::string_view key2, core::Value value);
  int32_t GetMapInt(std::string_view key, std::string_view key2, int32_t fallback) const;
  void SetMapInt(std::string_view key, std::string_view key2, int32_t value);
  // A nested int that may pass 32 bits (record uids).
  int64_t GetMapInt64(std::string_view key, std::string_view key2, int64_t fallback) const;
  std::string GetMapString(std::string_view key, std::string_view key2, std::string_view fallback) const;
  void SetMapString(std::string_view key, std::string_view key2, std::string_view value);
  int32_t GetMapTimeLeft(std::string_view key, std::string_view key2, int32_t fallback) const;

  // "PRCMask" ("3,8,24") as numbers in order; a part that is not a decimal integer is logged and skipped.
  // A record without the member gives an empty list.
  std::vector<int32_t> GetMaskList() const;
  bool HasMask(int32_t n) const;

  void SetDataCopy(const core::Value& table);
  // Stores every entry of the table, replacing; other members stay.
  void Merge(const core::Value& table);
  // Unregistered, identity "clone", shallow copy of the table.
  core::Ref<DynNetObject> Clone() const;
  std::string DumpText() const;
  void Dump() const;

  // Registry.
  static core::Ref<DynNetObject> MergeOrCreate(const core::Value& table);
  static void ClearAll();
  static void Delete(const DynNetObject* record);
  static core::Ref<DynNetObject> FindRegistered(std::string_view netId);
  static size_t RegistryCount();

  static int CompareByNameAsc(const DynNetObject& a, const DynNetObject& b);
  static int CompareByNameDesc(const DynNetObject& a, const DynNetObject& b) { return CompareByNameAsc(b, a); }
  static void SortListByNameASC(std::vector<core::Ref<DynNetObject>>& list);
  static void SortListByNameDESC(std::vector<core::Ref<DynNetObject>>& list);

  // The conversions of the typed getters; nullopt (with the reason in *error) when the value does not convert.
  static std::optional<int32_t> ToInt(const core::Value& value, std::string* error = nullptr);
  static std::optional<uint32_t> ToUInt32(const core::Value& value, std::string* error = nullptr);
  static std::optional<int64_t> ToInt64(const core::Value& value, std::string* error = nullptr);
  static std::optional<uint64_t> ToUInt64(const core::Value& value, std::string* error = nullptr);
  static std::optional<float> ToFloat(const core::Value& value, std::string* error = nullptr);
  // Round to nearest, a half to the even neighbour.
  static double RoundHalfEven(double x);

 private:
  static std::string Map(KeyKind kind, std::string_view key);
  // The member name `key` maps to, without a copy when no mapper is installed (`storage` holds a mapped one).
  static std::string_view Mapped(KeyKind kind, std::string_view key, std::string& storage);
  core::ValueMap& Data();
  const core::ValueMap& Data() const;
  // `value` as an int, else `fallback` with the bad member logged (as key.key2 for a map entry; the name is put
  // together only to log it).
  int32_t IntOf(std::string_view key, std::string_view key2, const core::Value& value, int32_t fallback) const;
  void LogBad(std::string_view getter, std::string_view key, std::string_view why) const;
};

// Reads a record held in a Value (a store entry, a group element); null when it is something else.
inline DynNetObject* AsRecord(const core::Value& value) {
  return value.ObjectAs<DynNetObject>();
}
// The entries of a list as ToInt reads them, 0 where one does not convert; empty for anything but a list.
std::vector<int32_t> IntList(const core::Value& list);

}  // namespace net
