// Synchronised records: typed access with the server's conversions, flag words, nested maps and the registry.
#include "net/DynNetObject.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "core/Clock.h"
#include "core/Logger.h"
#include "net/ClassBindings.h"

namespace net {
namespace {

using core::Value;
using Kind = core::Value::Kind;

// Keeps records of named values that are read and written through typed calls, and a registry that
// holds one shared record per net id. Incoming tables enter through MergeOrCreate, which updates
// the registered record or puts a new one in its place. A typed getter finds the value, in many
// cases under a mapped key, and converts it; when the conversion fails, LogBad reports it and the
// caller gets a substitute, usually its own fallback. The mappers, the clock source and the
// registry are shared by the whole process and have no lock, so calls that use them must not
// overlap between threads.
std::array<DynNetObject::KeyMapper, 6>& Mappers() {
  static std::array<DynNetObject::KeyMapper, 6> mappers;
  return mappers;
}

std::function<int64_t()>& NowProvider() {
  static std::function<int64_t()> now;
  return now;
}

std::unordered_map<std::string, core::Ref<DynNetObject>>& Registry() {
  static std::unordered_map<std::string, core::Ref<DynNetObject>> registry;
  return registry;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// A decimal integer text (optional sign, digits only) as a wide integer; nullopt otherwise or on overflow.
std::optional<__int128> ParseDecimal(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // 30 digits stay below 10^30, far under the __int128 limit of about 1.7 x 10^38, so the loop
  // cannot overflow. Leading zeros count towards the 30. A sign with no digits after it is refused
  // as empty.
  if (text.empty() || text.size() > 30) return std::nullopt;
  __int128 result = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    result = result * 10 + (c - '0');
  }
  return negative ? -result : result;
}

// Any value as a wide integer by the getters' rules: null 0, numbers rounded half to even, decimal texts parsed.
std::optional<__int128> ToWide(const Value& value, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<__int128> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  switch (value.kind()) {
    case Kind::Null:
      return 0;
    case Kind::Bool:
      return value.AsBool() ? 1 : 0;
    case Kind::Int32:
      return value.AsInt32();
    case Kind::Int64:
      return value.AsInt64();
    case Kind::UInt32:
      return value.AsUInt32();
    case Kind::UInt64:
      return value.AsUInt64();
    case Kind::Float:
    case Kind::Double:
    case Kind::Decimal: {
      auto d = value.ToDouble();
      if (!d) return fail(d.error());
      double x = d.value();
      // The bound lies just under the largest uint64_t, about 1.845 x 10^19, and keeps the cast to
      // __int128 defined.
      if (!std::isfinite(x) || std::fabs(x) > 1.8e19) return fail("number out of range");
      return static_cast<__int128>(DynNetObject::RoundHalfEven(x));
    }
    case Kind::String: {
      auto parsed = ParseDecimal(value.AsString());
      if (!parsed) return fail("text is not a decimal integer: \"" + value.AsString() + "\"");
      return parsed;
    }
    default:
      return fail(std::string("cannot convert ") + std::string(Value::KindName(value.kind())));
  }
}

template <typename T>
std::optional<T> Narrow(const Value& value, std::string* error) {
  auto wide = ToWide(value, error);
  if (!wide) return std::nullopt;
  // Both limits are widened first, so signed and unsigned targets compare correctly: -1 fails for
  // uint32_t, and 4294967295 passes for uint32_t but fails for int32_t.
  if (*wide < static_cast<__int128>(std::numeric_limits<T>::min()) ||
      *wide > static_cast<__int128>(std::numeric_limits<T>::max())) {
    if (error) *error = "value out of range";
    return std::nullopt;
  }
  return static_cast<T>(*wide);
}

std::string TextForm(const Value& value) {
  if (value.IsString()) return value.AsString();
  if (value.IsNull()) return "";
  auto text = value.ToString();
  return text ? text.value() : value.DebugString();
}

}  // namespace

void DynNetObject::SetKeyMapper(KeyKind kind, KeyMapper mapper) {
  // The kind is the index into a fixed array of six, so a seventh kind needs a larger array. An
  // empty mapper switches mapping off for the kind, and the key is then used as given.
  Mappers()[static_cast<size_t>(kind)] = std::move(mapper);
}

void DynNetObject::SetNowProvider(std::function<int64_t()> now) {
  NowProvider() = std::move(now);
}

int64_t DynNetObject::Now() {
  // SetNowProvider with an empty function brings the wall clock back.
  if (NowProvider()) return NowProvider()();
  return core::WallClock::Default().NowUnixSeconds();
}

std::string DynNetObject::Map(KeyKind kind, std::string_view key) {
  const auto& mapper = Mappers()[static_cast<size_t>(kind)];
  return mapper ? mapper(key) : std::string(key);
}

// Does the work of Map without a copy when no mapper is set. The returned view points into key or
// into storage, so the caller must keep both alive and unchanged while it uses the view.
std::string_view DynNetObject::Mapped(KeyKind kind, std::string_view key, std::string& storage) {
  const auto& mapper = Mappers()[static_cast<size_t>(kind)];
  if (!mapper) return key;
  storage = mapper(key);
  return storage;
}

// A tie goes to the even neighbour: 2.5 has the even floor 2 and gives 2, while 3.5 gives 4. For
// -2.5 the floor is -3, fmod gives -1, and the result is -2.
double DynNetObject::RoundHalfEven(double x) {
  double floor = std::floor(x);
  double diff = x - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1;
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

std::optional<int32_t> DynNetObject::ToInt(const Value& value, std::string* error) {
  return Narrow<int32_t>(value, error);
}
std::optional<uint32_t> DynNetObject::ToUInt32(const Value& value, std::string* error) {
  return Narrow<uint32_t>(value, error);
}
std::optional<int64_t> DynNetObject::ToInt64(const Value& value, std::string* error) {
  return Narrow<int64_t>(value, error);
}
std::optional<uint64_t> DynNetObject::ToUInt64(const Value& value, std::string* error) {
  return Narrow<uint64_t>(value, error);
}

// Null counts as 0 and a bool as 1 or 0. A text must be a number to its last character after
// trimming, so 1.5x, an empty text and the text inf all fail.
std::optional<float> DynNetObject::ToFloat(const Value& value, std::string* error) {
  if (value.IsNull()) return 0.0f;
  if (value.IsBool()) return value.AsBool() ? 1.0f : 0.0f;
  if (value.IsNumber()) {
    auto d = value.ToDouble();
    if (d) return static_cast<float>(d.value());
    if (error) *error = d.error();
    return std::nullopt;
  }
  if (value.IsString()) {
    std::string text(Trim(value.AsString()));
    char* end = nullptr;
    float f = text.empty() ? 0.0f : std::strtof(text.c_str(), &end);
    if (!text.empty() && end == text.c_str() + text.size() && std::isfinite(f)) return f;
    if (error) *error = "text is not a number: \"" + value.AsString() + "\"";
    return std::nullopt;
  }
  if (error) *error = std::string("cannot convert ") + std::string(Value::KindName(value.kind()));
  return std::nullopt;
}

DynNetObject::DynNetObject() : mData(Value::MakeMap()) {}

// A value that is not a map is replaced by an empty one, because Data() calls AsMap without a
// check and so needs mData to hold a map.
DynNetObject::DynNetObject(const Value& table) : mData(table.IsMap() ? table : Value::MakeMap()) {
  const Value* id = Data().Get(kRecordNetId);
  if (id != nullptr && id->IsString()) {
    RPCNetID = id->AsString();
  } else {
    RPCNetID.clear();
    if (id != nullptr && !id->IsNull()) LogBad("DynNetObject", kRecordNetId, "is not a text");
  }
  // RPCNetID is settled before this point, since a bad class id is logged through LogBad, which
  // names the record by RPCNetID.
  const Value* classId = Data().Get(kRecordClassId);
  if (classId != nullptr) ClassID = IntOf(kRecordClassId, {}, *classId, 0);
}

core::ValueMap& DynNetObject::Data() {
  return mData.AsMap();
}
const core::ValueMap& DynNetObject::Data() const {
  return mData.AsMap();
}

void DynNetObject::LogBad(std::string_view getter, std::string_view key, std::string_view why) const {
  core::Logger::LogError(std::string(getter) + ": member " + std::string(key) + " of record " + RPCNetID + " " +
                         std::string(why));
}

// The common last step of GetInt and GetMapInt. key2 only serves the log, where a nested entry
// appears as key.key2. Null converts to 0 here and not to the fallback.
int32_t DynNetObject::IntOf(std::string_view key, std::string_view key2, const Value& value, int32_t fallback) const {
  std::string error;
  auto converted = ToInt(value, &error);
  if (converted) return *converted;
  LogBad("GetInt", key2.empty() ? std::string(key) : std::string(key) + "." + std::string(key2), error);
  return fallback;
}

bool DynNetObject::Has(std::string_view key) const {
  return Data().Contains(key);
}
const Value* DynNetObject::Find(std::string_view key) const {
  return Data().Get(key);
}

Value DynNetObject::GetObject(std::string_view key, const Value& fallback) const {
  std::string storage;
  const Value* value = Find(Mapped(KeyKind::Object, key, storage));
  return value ? *value : fallback;
}
void DynNetObject::SetObject(std::string_view key, Value value) {
  Data().Set(Map(KeyKind::Object, key), std::move(value));
}

int64_t DynNetObject::GetInt64(std::string_view key, int64_t fallback) const {
  std::string storage;
  const std::string_view mapped = Mapped(KeyKind::Int, key, storage);
  const Value* value = Find(mapped);
  if (!value) return fallback;
  std::string error;
  if (auto converted = ToInt64(*value, &error)) return *converted;
  LogBad("GetInt64", mapped, error);
  return fallback;
}

int32_t DynNetObject::GetInt(std::string_view key, int32_t fallback) const {
  std::string storage;
  const std::string_view mapped = Mapped(KeyKind::Int, key, storage);
  const Value* value = Find(mapped);
  return value ? IntOf(mapped, {}, *value, fallback) : fallback;
}
void DynNetObject::SetInt(std::string_view key, int32_t value) {
  Data().Set(Map(KeyKind::Int, key), Value(value));
}

float DynNetObject::GetFloat(std::string_view key, float fallback) const {
  std::string storage;
  const std::string_view mapped = Mapped(KeyKind::Float, key, storage);
  const Value* value = Find(mapped);
  if (!value) return fallback;
  std::string error;
  auto converted = ToFloat(*value, &error);
  if (converted) return *converted;
  LogBad("GetFloat", mapped, error);
  return fallback;
}
void DynNetObject::SetFloat(std::string_view key, float value) {
  Data().Set(Map(KeyKind::Float, key), Value(value));
}

std::string DynNetObject::GetString(std::string_view key, std::string_view fallback) const {
  std::string storage;
  const std::string_view mapped = Mapped(KeyKind::String, key, storage);
  const Value* value = Find(mapped);
  if (!value) return std::string(fallback);
  if (value->IsString()) return value->AsString();
  // Null reads as an empty text, not as the fallback. Other kinds are logged below, whereas
  // GetMapString turns them into text.
  if (value->IsNull()) return "";
  LogBad("GetString", mapped, "is not a text");
  return std::string(fallback);
}
void DynNetObject::SetString(std::string_view key, std::string_view value) {
  Data().Set(Map(KeyKind::String, key), Value(value));
}

// Seconds from now until the stored time, negative once it has passed: a stored 1000 with Now() at
// 940 gives 60. The key is used unmapped. Null converts to 0, a time long past by the wall clock,
// and does not give the fallback.
int32_t DynNetObject::GetTimeLeft(std::string_view key, int32_t fallback) const {
  const Value* value = Find(key);
  if (!value) return fallback;
  std::string error;
  auto t = ToUInt32(*value, &error);
  if (!t) {
    LogBad("GetTimeLeft", key, error);
    return fallback;
  }
  int64_t left = static_cast<int64_t>(*t) - Now();
  return static_cast<int32_t>(
      std::clamp<int64_t>(left, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int64_t DynNetObject::GetDateTime(std::string_view key) const {
  const Value* value = Find(key);
  if (!value) return Now();
  std::string error;
  auto t = ToUInt32(*value, &error);
  if (!t) {
    LogBad("GetDateTime", key, error);
    return Now();
  }
  return *t;
}

// The bit number wraps: 65 reads bit 1. The cast to unsigned comes before the remainder, so a
// negative number also lands in 0 to 63 and the shift stays defined.
bool DynNetObject::GetFlag64(std::string_view key, int bit, bool fallback) const {
  const Value* value = Find(key);
  if (!value) return fallback;
  std::string error;
  auto word = ToUInt64(*value, &error);
  if (!word) {
    LogBad("GetFlag64", key, error);
    return fallback;
  }
  return (*word >> (static_cast<unsigned>(bit) % 64u)) & 1u;
}

void DynNetObject::SetFlag64(std::string_view key, int bit, bool on) {
  uint64_t mask = uint64_t{1} << (static_cast<unsigned>(bit) % 64u);
  const Value* value = Find(key);
  if (!value) {
    // Turning a bit off in a missing member stores nothing, so the member stays missing and
    // GetFlag64 keeps returning its fallback.
    if (on) Data().Set(key, Value(mask));
    return;
  }
  std::string error;
  auto word = ToUInt64(*value, &error);
  if (!word) {
    LogBad("SetFlag64", key, error);
    return;
  }
  Data().Set(key, Value(on ? (*word | mask) : (*word & ~mask)));
}

bool DynNetObject::GetFlag32(std::string_view key, int bit, bool fallback) const {
  const Value* value = Find(key);
  if (!value) return fallback;
  std::string error;
  auto word = ToUInt32(*value, &error);
  if (!word) {
    LogBad("GetFlag32", key, error);
    return fallback;
  }
  return (*word >> (static_cast<unsigned>(bit) % 32u)) & 1u;
}

void DynNetObject::SetFlag32(std::string_view key, int bit, bool on) {
  uint32_t mask = uint32_t{1} << (static_cast<unsigned>(bit) % 32u);
  const Value* value = Find(key);
  if (!value) {
    if (on) Data().Set(key, Value(mask));
    return;
  }
  std::string error;
  auto word = ToUInt32(*value, &error);
  if (!word) {
    LogBad("SetFlag32", key, error);
    return;
  }
  Data().Set(key, Value(on ? (*word | mask) : (*word & ~mask)));
}

// Spreads a long row of flags over members named key1, key2 and so on, 63 flags to each. Flag 62
// is bit 62 of key1, flag 63 is bit 0 of key2, and flag 130 (130 / 63 = 2, remainder 4) is bit 4
// of key3. The top bit of a word is never addressed from here.
bool DynNetObject::GetFlagInWords(std::string_view key, int bit, bool fallback) const {
  if (bit < 0) return fallback;
  return GetFlag64(std::string(key) + std::to_string(bit / 63 + 1), bit % 63, fallback);
}

void DynNetObject::SetFlagInWords(std::string_view key, int bit, bool on) {
  // Let through, -1 would give word -1 / 63 + 1 = 1 and bit -1, which SetFlag64 wraps to bit 63.
  // The split by 63 must match the getter's.
  if (bit < 0) return;
  SetFlag64(std::string(key) + std::to_string(bit / 63 + 1), bit % 63, on);
}

// A missing or null nested table gives the fallback silently; another kind is logged first. A null
// stored under key2 comes back as null, so callers that pass Value() as the fallback treat a null
// entry and a missing one alike.
Value DynNetObject::GetMap(std::string_view key, std::string_view key2, const Value& fallback) const {
  const Value* nested = Find(key);
  if (!nested || nested->IsNull()) return fallback;
  if (!nested->IsMap()) {
    LogBad("GetMap", key, "is not a table");
    return fallback;
  }
  const Value* value = nested->AsMap().Get(key2);
  return value ? *value : fallback;
}

// Creates the nested table when the member is missing or null. A member of another kind is kept,
// and the write is dropped with a log line. The key is used as given; SetMapInt maps it
// beforehand.
void DynNetObject::SetMap(std::string_view key, std::string_view key2, Value value) {
  Value* nested = Data().GetMutable(key);
  if (nested && nested->IsMap()) {
    nested->AsMap().Set(key2, std::move(value));
    return;
  }
  if (nested && !nested->IsNull()) {
    LogBad("SetMap", key, "is not a table");
    return;
  }
  Value table = Value::MakeMap();
  table.AsMap().Set(key2, std::move(value));
  Data().Set(key, std::move(table));
}

// The map getters read on every frame of some panels: the member names are looked up without a copy, and the
// name of a bad entry is put together only to log it.
int32_t DynNetObject::GetMapInt(std::string_view key, std::string_view key2, int32_t fallback) const {
  std::string storage;
  const std::string_view mapped = Mapped(KeyKind::MapInt, key, storage);
  const Value value = GetMap(mapped, key2, Value());
  return value.IsNull() ? fallback : IntOf(mapped, key2, value, fallback);
}
int64_t DynNetObject::GetMapInt64(std::string_view key, std::string_view key2, int64_t fallback) const {
  std::string storage;
  const std::string_view mapped = Mapped(KeyKind::MapInt, key, storage);
  const Value value = GetMap(mapped, key2, Value());
  if (value.IsNull()) return fallback;
  std::string error;
  if (auto converted = ToInt64(value, &error)) return *converted;
  LogBad("GetMapInt64", std::string(mapped) + "." + std::string(key2), error);
  return fallback;
}
void DynNetObject::SetMapInt(std::string_view key, std::string_view key2, int32_t value) {
  SetMap(Map(KeyKind::MapInt, key), key2, Value(value));
}

std::string DynNetObject::GetMapString(std::string_view key, std::string_view key2, std::string_view fallback) const {
  Value value = GetMap(key, key2, Value());
  return value.IsNull() ? std::string(fallback) : TextForm(value);
}
void DynNetObject::SetMapString(std::string_view key, std::string_view key2, std::string_view value) {
  SetMap(key, key2, Value(value));
}

int32_t DynNetObject::GetMapTimeLeft(std::string_view key, std::string_view key2, int32_t fallback) const {
  std::string storage;
  // The name passes through the MapTime mapper and then, inside GetMapInt, through the MapInt one.
  // The 0 given as fallback makes missing, null and unreadable entries all fail the test below.
  int32_t t = GetMapInt(Mapped(KeyKind::MapTime, key, storage), key2, 0);
  if (t < 1) return fallback;
  int64_t left = static_cast<int64_t>(t) - Now();
  return static_cast<int32_t>(
      std::clamp<int64_t>(left, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::vector<int32_t> DynNetObject::GetMaskList() const {
  std::vector<int32_t> list;
  const Value* mask = Find(kRecordChangeMask);
  if (!mask || mask->IsNull()) return list;
  if (!mask->IsString()) {
    LogBad("GetMaskList", kRecordChangeMask, "is not a text");
    return list;
  }
  std::string_view text = mask->AsString();
  // On the last part find gives npos and substr then takes all that is left, so the part is
  // handled before the loop ends. 3,,7 gives 3 and 7 and logs the empty part between them; one bad
  // part does not drop the rest.
  while (true) {
    size_t comma = text.find(',');
    std::string_view part = text.substr(0, comma);
    auto number = ParseDecimal(part);
    if (number && *number >= std::numeric_limits<int32_t>::min() && *number <= std::numeric_limits<int32_t>::max()) {
      list.push_back(static_cast<int32_t>(*number));
    } else {
      LogBad("GetMaskList", kRecordChangeMask,
             "has a part that is not a decimal integer: \"" + std::string(part) + "\"");
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return list;
}

// Compares texts and so builds no list. A part must equal the plain decimal form of n: 1 is not
// found in 12, and a part 07 does not match 7, though GetMaskList reads it as 7. A mask that is
// not a text gives false without a log.
bool DynNetObject::HasMask(int32_t n) const {
  const Value* mask = Find(kRecordChangeMask);
  if (!mask || !mask->IsString()) return false;
  std::string wanted = std::to_string(n);
  std::string_view text = mask->AsString();
  while (true) {
    size_t comma = text.find(',');
    if (text.substr(0, comma) == wanted) return true;
    if (comma == std::string_view::npos) return false;
    text.remove_prefix(comma + 1);
  }
}

void DynNetObject::SetDataCopy(const Value& table) {
  // The entries go into a fresh map, so setting a member of this record later leaves the map of
  // table as it was. Input that is not a map leaves the record empty. RPCNetID and ClassID are not
  // touched.
  Value copy = Value::MakeMap();
  if (table.IsMap()) {
    for (const auto& [key, value] : table.AsMap()) copy.AsMap().Set(key, value);
  }
  mData = std::move(copy);
}

void DynNetObject::Merge(const Value& table) {
  // Merging a record's own map would write to the map being iterated.
  if (!table.IsMap() || table.MapRef().get() == mData.MapRef().get()) return;
  for (const auto& [key, value] : table.AsMap()) Data().Set(key, value);
}

core::Ref<DynNetObject> DynNetObject::Clone() const {
  auto clone = core::MakeRef<DynNetObject>();
  clone->ClassID = ClassID;
  // Only the RPCNetID field changes; the copied data still holds the original's id under
  // kRecordNetId. ClassID is copied by hand because SetDataCopy does not derive it from the data.
  clone->RPCNetID = "clone";
  clone->SetDataCopy(mData);
  return clone;
}

std::string DynNetObject::DumpText() const {
  std::string text;
  for (const auto& [key, value] : Data()) text += "[" + key.ToString() + "=" + TextForm(value) + "]\n";
  return text;
}

void DynNetObject::Dump() const {
  core::Logger::LogInfo(DumpText());
}

// A table with the id and class of a registered record is merged into it, so everyone holding that
// record sees the new values. If the id is registered with class 3 and the table says 4, a new
// record takes its place, and holders of the old one keep it without further updates. A table
// without a class counts as class 0.
core::Ref<DynNetObject> DynNetObject::MergeOrCreate(const Value& table) {
  if (!table.IsMap()) return {};
  const Value* id = table.AsMap().Get(kRecordNetId);
  if (!id || id->IsNull()) return {};
  if (!id->IsString()) {
    core::Logger::LogError("DynNetObject.MergeOrCreate: RPCNetID is not a text");
    return {};
  }
  std::string netId = id->AsString();
  if (netId.empty()) return {};
  int32_t classId = 0;
  if (const Value* cls = table.AsMap().Get(kRecordClassId)) {
    std::string error;
    auto converted = ToInt(*cls, &error);
    if (!converted) {
      core::Logger::LogError("DynNetObject.MergeOrCreate: ClassID of " + netId + " " + error);
      return {};
    }
    classId = *converted;
  }
  auto& registry = Registry();
  auto it = registry.find(netId);
  if (it != registry.end()) {
    if (it->second->ClassID == classId) {
      it->second->Merge(table);
      return it->second;
    }
    // emplace does not overwrite an existing key, so the old entry has to go first.
    registry.erase(it);
  }
  auto record = core::MakeRef<DynNetObject>(table);
  registry.emplace(netId, record);
  return record;
}

void DynNetObject::ClearAll() {
  Registry().clear();
}

void DynNetObject::Delete(const DynNetObject* record) {
  if (record) Registry().erase(record->RPCNetID);
}

core::Ref<DynNetObject> DynNetObject::FindRegistered(std::string_view netId) {
  auto it = Registry().find(std::string(netId));
  return it == Registry().end() ? core::Ref<DynNetObject>() : it->second;
}

size_t DynNetObject::RegistryCount() {
  return Registry().size();
}

// strcoll orders by the current C locale and promises just a sign, which is reduced to -1, 0 or 1.
// It needs terminated strings, hence the std::string copies.
int DynNetObject::CompareByNameAsc(const DynNetObject& a, const DynNetObject& b) {
  std::string left = a.GetString(kRecordSortName, "");
  std::string right = b.GetString(kRecordSortName, "");
  int c = std::strcoll(left.c_str(), right.c_str());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void DynNetObject::SortListByNameASC(std::vector<core::Ref<DynNetObject>>& list) {
  // The list may hold no null, as the entries are dereferenced. std::sort is not stable, so
  // records with equal names may change places.
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return CompareByNameAsc(*a, *b) < 0; });
}

void DynNetObject::SortListByNameDESC(std::vector<core::Ref<DynNetObject>>& list) {
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return CompareByNameDesc(*a, *b) < 0; });
}

// The class binding: the members scripts and calls by name reach.
void BindDynNetObjectClass() {
  auto record = engine::binding::Register<DynNetObject>();
  record.Constructor([] { return core::MakeRef<DynNetObject>(); })
      .Method("Has", &DynNetObject::Has)
      .Method("GetTimeLeft", &DynNetObject::GetTimeLeft)
      .Defaults({core::Value(0)})
      .Method("GetMapInt", &DynNetObject::GetMapInt)
      .Defaults({core::Value(0)})
      .Method("HasMask", &DynNetObject::HasMask);
  BindBagMembers(record);
}

// Converts position by position: an element that does not convert becomes 0 without a log, so the
// list 1, x, null gives 1, 0, 0 and the indexes still match the source. A value that is not a list
// gives an empty result.
std::vector<int32_t> IntList(const core::Value& list) {
  std::vector<int32_t> out;
  if (!list.IsList()) return out;
  out.reserve(list.AsList().size());
  for (const core::Value& v : list.AsList()) out.push_back(DynNetObject::ToInt(v).value_or(0));
  return out;
}

}  // namespace net
