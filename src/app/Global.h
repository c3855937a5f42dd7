// Global: the one object with the client's process-wide state: typed stores, the thread store, the key maps,
// the static tables and localisation, the server fields and endpoints, the per-RPC numbers, and the shared
// time, number, bit and formula helpers.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Result.h"
#include "core/Text.h"
#include "core/Value.h"
#include "engine/Math.h"
#include "net/CsvTable.h"
#include "net/MessageService_Client.h"
#include "net/RpcTypes.h"

namespace engine {
class GameObject;
}
namespace engine::assets {
class Package;
}

namespace app {

class AppConnection;

struct Vector2f {
  float x = 0;
  float y = 0;
  friend bool operator==(const Vector2f&, const Vector2f&) = default;
};
struct Rectf {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  friend bool operator==(const Rectf&, const Rectf&) = default;
};
struct Colorf {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
};

// The eight key maps, by the kind of key they resolve.
enum class KeyMapKind : int { Msg, Int, Object, String, Bool, Float, MapInt, MapTime, Count };

class Global {
 public:
  static constexpr int DesignWidth = 960;
  static constexpr int DesignHeight = 640;
  static constexpr int kDefaultServerPort = 10000;

  Global();
  ~Global();
  Global(const Global&) = delete;
  Global& operator=(const Global&) = delete;

  // Connection and remote services. The connection is made by the application's connection factory.
  std::shared_ptr<AppConnection> gConnection;
  // The call context written into every packet header: all zero, never changed.
  net::RPCContext gContext;
  core::Value gPlayer;
  // The login, time and chat service client; the application that makes it installs it here.
  core::Ref<net::MessageService_Client> gMessageService;

  // Tables.
  std::shared_ptr<net::CsvTable> gLocalization;
  std::shared_ptr<net::CsvTable> gConstValue;
  std::map<std::string, std::shared_ptr<net::CsvTable>, std::less<>> gCsvs;

  // Login and server fields.
  int32_t gAccountType = 0;
  int32_t gServerId = 0;
  std::vector<std::string> horseLightMsgList;
  std::vector<std::string> horseLightMsgListLoop;
  std::map<int32_t, core::Value> gServerList;
  std::string gServerHost;
  int32_t gServerPort = kDefaultServerPort;
  std::vector<std::string> gServerHorseLights;
  std::string serverURL;
  std::string loginURL;
  std::string serverStateURL;
  // Filled once at the first start, before any connection exists; only read afterwards (any thread).
  std::map<uint16_t, uint32_t> gSecretMap;

  // Typed stores: names go through the store's key map.
  std::string GetString(std::string_view name, std::string_view fallback) const;
  void SetString(std::string_view name, std::string_view value);
  int32_t GetInt(std::string_view name, int32_t fallback) const;
  void SetInt(std::string_view name, int32_t value);
  float GetFloat(std::string_view name, float fallback) const;
  void SetFloat(std::string_view name, float value);
  core::Value GetObject(std::string_view name, const core::Value& fallback) const;
  void SetObject(std::string_view name, core::Value value);
  // Empties the four typed stores; everything else stays.
  void ResetGlobals();

  // The thread store: names as given, every access under its own lock. Safe from any thread.
  core::Value GetThreadObject(std::string_view name) const;
  void SetThreadObject(std::string_view name, core::Value value);

  // Key maps (class-wide): the stored key for a key as the calling code spells it, or the key itself.
  static std::string MapKey(KeyMapKind kind, std::string_view key);
  static std::string MapMsgKey(std::string_view key) { return MapKey(KeyMapKind::Msg, key); }
  static std::string MapIntKey(std::string_view key) { return MapKey(KeyMapKind::Int, key); }
  static std::string MapObjectKey(std::string_view key) { return MapKey(KeyMapKind::Object, key); }
  static std::string MapStringKey(std::string_view key) { return MapKey(KeyMapKind::String, key); }
  static std::string MapBoolKey(std::string_view key) { return MapKey(KeyMapKind::Bool, key); }
  static std::string MapFloatKey(std::string_view key) { return MapKey(KeyMapKind::Float, key); }
  static std::string MapMapIntKey(std::string_view key) { return MapKey(KeyMapKind::MapInt, key); }
  static std::string MapMapTimeKey(std::string_view key) { return MapKey(KeyMapKind::MapTime, key); }
  // Adds an entry unless the key is there (the first wins); empties every map.
  static void AddKeyMapEntry(KeyMapKind kind, std::string key, std::string storedKey);
  static void ClearKeyMaps();
  static size_t KeyMapSize(KeyMapKind kind);

  // Clock fields (class-wide): local ticks of the login, and the measured offset in ticks.
  static int64_t gLoginClientTime;
  static int64_t gClockOffsetTicks;
  // One CJK unified ideograph, U+4E00 to U+9FA5 (what DisplayWidth counts double).
  static const std::wregex re;

  // Tables and localisation.
  void loadCsv(std::string_view fileName, std::string_view keyName, std::string_view keyName2 = {});
  void Initialize();
  void LoadConstTable(std::string_view fileName);
  void LoadLocalization(std::string_view fileName);
  // The step mask that deciphers the name-map sections (a setting; shared with the script package's build).
  static void SetNameMapStepMask(uint32_t mask);
  static uint32_t NameMapStepMask();

  std::shared_ptr<net::CsvTable> GetCsvTable(std::string_view fileName) const;
  std::string GetCsvString(std::string_view fileName, std::string_view rowKey, std::string_view column) const;
  core::Result<int32_t> GetCsvInt(std::string_view fileName, std::string_view rowKey, std::string_view column) const;
  core::Result<bool> GetCsvBool(std::string_view fileName, std::string_view rowKey, std::string_view column) const;
  core::Result<float> GetCsvFloat(std::string_view fileName, std::string_view rowKey, std::string_view column) const;
  core::Result<Rectf> GetCsvRect(std::string_view fileName, std::string_view rowKey, std::string_view column) const;
  core::Result<std::vector<Vector2f>> GetCsvVector2List(std::string_view fileName, std::string_view rowKey,
                                                        std::string_view column) const;
  core::Result<std::vector<engine::Vector3>> GetCsvVector3List(std::string_view fileName, std::string_view rowKey,
                                                               std::string_view column) const;
  core::Result<std::vector<int32_t>> GetCsvIntList(std::string_view fileName, std::string_view rowKey,
                                                   std::string_view column) const;
  core::Result<std::vector<float>> GetCsvFloatList(std::string_view fileName, std::string_view rowKey,
                                                   std::string_view column) const;
  std::vector<std::string> GetCsvStringList(std::string_view fileName, std::string_view rowKey,
                                            std::string_view column) const;
  core::Result<std::vector<int32_t>> GetCsvKeys(std::string_view fileName) const;
  core::Result<std::map<int32_t, int32_t>> GetCsvIntMap(std::string_view fileName) const;
  std::string GetConstString(std::string_view key) const;
  core::Result<int32_t> GetConstInt(std::string_view key) const;

  // The localised text of a message key (the mapped key itself when it has none).
  std::string GetMsg(std::string_view key);
  // The same as a view, made without allocating: valid until the localisation or the key maps load again (a key
  // with no text gives its stored key, or `key` itself, which must then outlive the view).
  std::string_view GetMsgView(std::string_view key);
  void LocalizeLabels(engine::GameObject* root, bool includeInactive);
  // The packet filter's number for an RPC id; 0 when none is registered. Safe from any thread once filled.
  uint32_t GetRpcSecret(uint16_t rpcId) const;

  // Time (server stamps are Unix seconds shown in the fixed UTC+8 display zone; date-times are local ticks).
  static constexpr int64_t kDisplayZoneSeconds = 28800;
  // The offset turns the server's display frame into the client's: client = display + offset. So
  // ServerTimeToDate adds it, GetNow is the client's own clock (the frame ServerTimeToDate results live in, so the
  // two can be compared directly), and GetDisplayNow subtracts it (the server's UTC+8 clock now).
  static core::Result<int64_t> ServerTimeToDate(uint32_t t);
  static int64_t GetNow();
  static int64_t GetDisplayNow();
  // The offset measured from the server's time reply: the login's client clock minus the server time's date.
  static void MeasureClockOffset(uint32_t serverTime);
  static core::Result<int32_t> SecondsBetween(uint32_t t, int64_t dt);
  static core::Result<int32_t> SecondsBetween(int64_t dt, uint32_t t);
  static int32_t SecondsBetweenDates(int64_t dt1, int64_t dt2);
  static core::Result<int32_t> GetMonthIndex(int32_t t);
  static core::Result<int32_t> DaysInMonth(int32_t t);
  static core::Result<int32_t> GetYear(int32_t t);
  static core::Result<int32_t> GetDayOfMonth(int32_t t);

  // Formatting.
  static std::string FormatHms(int32_t s);
  static std::string FormatMs(int32_t s);
  static std::string FormatClockHms(int32_t s);
  std::string FormatBigNumber(int64_t n);
  static std::string ColorCode(const Colorf& color);

  // Lists and parsing.
  static std::string JoinComma(const std::vector<int32_t>& list);
  static std::string JoinComma(const std::vector<std::string>& list);
  static core::Result<std::vector<int32_t>> ParseIntList(std::string_view text);
  static core::Result<std::map<int32_t, int32_t>> ParseIntPairs(std::string_view text);
  static int32_t SumList(const std::vector<int32_t>& list);
  static int32_t AverageList(const std::vector<int32_t>& list);

  // Growth formulas of generals.
  static int32_t CalcPromotionValue(int32_t grade, int32_t base);
  static int32_t CalcAwakeningValue(int32_t grade, int32_t base);
  static int32_t CalcLevelValue(int32_t level, int32_t base);

  // Text, display and system.
  static int32_t DisplayWidth(std::string_view text);
  static void ShowDigitSprites(engine::GameObject* root, int32_t value, float oneLength);
  static core::Result<std::string> GetLocalIp();
  static std::string BytesToText(const std::vector<uint8_t>& bytes);
  static core::Result<int32_t> byte2int(const std::vector<uint8_t>& bytes, size_t index);
  // Every text asset of a content package, in the package's order; none when it holds none.
  static std::optional<std::vector<std::string>> LoadBundleTextAssets(const engine::assets::Package* package);
  static std::vector<std::string> NewStringArray(int32_t length);
  static int32_t RandomRange(int32_t from, int32_t to);
  static float RandomRange(float from, float to);

  // Bit operations for scripts.
  static int32_t BitAnd(int32_t a, int32_t b) { return a & b; }
  static uint32_t BitAnd(uint32_t a, uint32_t b) { return a & b; }
  static int32_t BitOr(int32_t a, int32_t b) { return a | b; }
  static uint32_t BitOr(uint32_t a, uint32_t b) { return a | b; }
  static int32_t BitNot(int32_t a) { return ~a; }
  static uint32_t BitNot(uint32_t a) { return ~a; }
  static int32_t ShiftLeft(int32_t a, int32_t n) { return static_cast<int32_t>(static_cast<uint32_t>(a) << (n & 31)); }
  static uint32_t ShiftLeft(uint32_t a, int32_t n) { return a << (n & 31); }
  static int32_t ShiftRight(int32_t a, int32_t n) { return a >> (n & 31); }
  static uint32_t ShiftRight(uint32_t a, int32_t n) { return a >> (n & 31); }

  // Object helpers.
  static void DestroyChildren(engine::GameObject* parent);
  static void DestroyChildrenImmediate(engine::GameObject* parent);

 private:
  std::shared_ptr<net::CsvTable> LoadTable(std::string_view fileName, std::string_view keyName,
                                           std::string_view keyName2) const;
  const net::CsvTable* Table(std::string_view fileName) const;

  mutable std::mutex mTheadLock;
  std::unordered_map<std::string, core::Value> gTheadObject;
  // Found by a view of the stored key: reading a store makes no key string.
  template <typename V>
  using StoreMap = std::unordered_map<std::string, V, core::StringHash, std::equal_to<>>;
  StoreMap<std::string> gString;
  StoreMap<int32_t> gInt;
  StoreMap<float> gFloat;
  StoreMap<core::Value> gObject;
};

// Decodes a name-map asset into the key maps (header of eight little-endian section lengths, then the sections,
// each deciphered with `stepMask`). Fails, keeping the maps filled so far, when a section runs past the end.
core::Status ApplyNameMapAsset(std::string_view asset, uint32_t stepMask);
// The inverse, for the script package's build and for tests: one "A=B" text per map (B is the calling key).
std::string BuildNameMapAsset(const std::vector<std::string>& sections, uint32_t stepMask);

}  // namespace app
