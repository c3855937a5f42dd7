// Global: construction, typed stores, thread store, key maps, tables, constants, localisation and name maps.
#include "app/Global.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <shared_mutex>

#include "app/AppHost.h"
#include "app/AppKeys.h"
#include "app/KeyAliases.h"
#include "core/Clock.h"
#include "core/Logger.h"
#include "core/Text.h"
#include "engine/GameObject.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "net/DynObject.h"
#include "net/PacketBuff.h"
#include "net/PacketCipher.h"

namespace app {
namespace {

struct KeyMaps {
  std::shared_mutex lock;  // filled on the main thread; record key lookups may come from the decode thread
  using Map = std::unordered_map<std::string, std::string, core::StringHash, std::equal_to<>>;
  std::array<Map, static_cast<size_t>(KeyMapKind::Count)> maps;
  std::array<Map, static_cast<size_t>(KeyMapKind::Count)> aliases;
};

KeyMaps& Maps() {
  static KeyMaps maps;
  return maps;
}

// The store's entry for `name` as the calling code spells it, found through the key map without making a key
// string (the key map's lock is held for the lookup only).
template <typename Map>
auto FindStored(Map& map, KeyMapKind kind, std::string_view name) {
  auto& maps = Maps();
  std::shared_lock lock(maps.lock);
  const auto& keys = maps.maps[static_cast<size_t>(kind)];
  if (const auto mapped = keys.find(name); mapped != keys.end()) return map.find(std::string_view(mapped->second));
  const auto& aliases = maps.aliases[static_cast<size_t>(kind)];
  const auto alias = aliases.find(name);
  return map.find(alias == aliases.end() ? name : std::string_view(alias->second));
}

// Writes in place when the entry is there; only a new entry makes its key.
template <typename Map, typename V>
void StoreAt(Map& map, KeyMapKind kind, std::string_view name, V&& value) {
  if (auto it = FindStored(map, kind, name); it != map.end()) {
    it->second = std::forward<V>(value);
    return;
  }
  map.emplace(Global::MapKey(kind, name), std::forward<V>(value));
}

// The default name-map step mask of this project's script package build.
std::atomic<uint32_t> gNameMapStepMask{0x5A3C96E1u};

using core::Split;

core::Result<float> ParseFloat(std::string_view text) {
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return core::Fail("not a number: \"" + std::string(text) + "\"");
  return value;
}

core::Result<std::vector<float>> ParseCoordinates(std::string_view item, size_t needed) {
  auto parts = Split(item, ':');
  if (parts.size() < needed) return core::Fail("point \"" + std::string(item) + "\" has too few coordinates");
  std::vector<float> out;
  for (size_t i = 0; i < needed; ++i) {
    auto value = ParseFloat(parts[i]);
    if (!value) return core::Fail(value.error());
    out.push_back(*value);
  }
  return out;
}

}  // namespace

int64_t Global::gLoginClientTime = core::WallClock::Default().NowLocalTicks();
int64_t Global::gClockOffsetTicks = 0;
const std::wregex Global::re(L"[\u4E00-\u9FA5]");

Global::Global() {
  gConnection = AppHost::Current().NewConnection(*this);
  net::PacketBuff::SetClientContext(&gContext);
  gServerHost = "127.0.0.1";
  // Value bags resolve their keys through the same maps as the stores.
  using Kind = net::DynObject::KeyKind;
  net::DynObject::SetKeyMapper(Kind::Int, [](std::string_view key) { return MapIntKey(key); });
  net::DynObject::SetKeyMapper(Kind::Float, [](std::string_view key) { return MapFloatKey(key); });
  net::DynObject::SetKeyMapper(Kind::String, [](std::string_view key) { return MapStringKey(key); });
  net::DynObject::SetKeyMapper(Kind::Object, [](std::string_view key) { return MapObjectKey(key); });
}

Global::~Global() {
  net::PacketBuff::SetClientContext(nullptr);
}

std::string Global::GetString(std::string_view name, std::string_view fallback) const {
  auto it = FindStored(gString, KeyMapKind::String, name);
  return it == gString.end() ? std::string(fallback) : it->second;
}
void Global::SetString(std::string_view name, std::string_view value) {
  StoreAt(gString, KeyMapKind::String, name, value);
}

int32_t Global::GetInt(std::string_view name, int32_t fallback) const {
  auto it = FindStored(gInt, KeyMapKind::Int, name);
  return it == gInt.end() ? fallback : it->second;
}
void Global::SetInt(std::string_view name, int32_t value) {
  StoreAt(gInt, KeyMapKind::Int, name, value);
}

float Global::GetFloat(std::string_view name, float fallback) const {
  auto it = FindStored(gFloat, KeyMapKind::Float, name);
  return it == gFloat.end() ? fallback : it->second;
}
void Global::SetFloat(std::string_view name, float value) {
  StoreAt(gFloat, KeyMapKind::Float, name, value);
}

core::Value Global::GetObject(std::string_view name, const core::Value& fallback) const {
  auto it = FindStored(gObject, KeyMapKind::Object, name);
  return it == gObject.end() ? fallback : it->second;
}
void Global::SetObject(std::string_view name, core::Value value) {
  StoreAt(gObject, KeyMapKind::Object, name, std::move(value));
}

void Global::ResetGlobals() {
  gString.clear();
  gInt.clear();
  gFloat.clear();
  gObject.clear();
}

core::Value Global::GetThreadObject(std::string_view name) const {
  std::lock_guard lock(mTheadLock);
  auto it = gTheadObject.find(std::string(name));
  return it == gTheadObject.end() ? core::Value() : it->second;
}

void Global::SetThreadObject(std::string_view name, core::Value value) {
  std::lock_guard lock(mTheadLock);
  gTheadObject[std::string(name)] = std::move(value);
}

std::string Global::MapKey(KeyMapKind kind, std::string_view key) {
  auto& maps = Maps();
  std::shared_lock lock(maps.lock);
  const auto& map = maps.maps[static_cast<size_t>(kind)];
  if (auto it = map.find(key); it != map.end()) return it->second;
  const auto& aliases = maps.aliases[static_cast<size_t>(kind)];
  auto it = aliases.find(key);
  return it == aliases.end() ? std::string(key) : it->second;
}

void Global::AddKeyMapEntry(KeyMapKind kind, std::string key, std::string storedKey) {
  auto& maps = Maps();
  std::unique_lock lock(maps.lock);
  maps.maps[static_cast<size_t>(kind)].emplace(std::move(key), std::move(storedKey));
}

void AddKeyAlias(KeyMapKind kind, std::string alias, std::string storedKey) {
  auto& maps = Maps();
  std::unique_lock lock(maps.lock);
  maps.aliases[static_cast<size_t>(kind)].insert_or_assign(std::move(alias), std::move(storedKey));
}

void Global::ClearKeyMaps() {
  auto& maps = Maps();
  std::unique_lock lock(maps.lock);
  for (auto& map : maps.maps) map.clear();
}

size_t Global::KeyMapSize(KeyMapKind kind) {
  auto& maps = Maps();
  std::shared_lock lock(maps.lock);
  return maps.maps[static_cast<size_t>(kind)].size();
}

void Global::SetNameMapStepMask(uint32_t mask) {
  gNameMapStepMask = mask;
}
uint32_t Global::NameMapStepMask() {
  return gNameMapStepMask;
}

std::shared_ptr<net::CsvTable> Global::LoadTable(std::string_view fileName, std::string_view keyName,
                                                 std::string_view keyName2) const {
  auto table = net::CsvTable::Load(fileName, keyName, keyName2);
  if (!table) {
    core::Logger::LogError("table " + std::string(fileName) + " not loaded: " + table.error());
    return std::make_shared<net::CsvTable>();
  }
  return std::make_shared<net::CsvTable>(std::move(*table));
}

void Global::loadCsv(std::string_view fileName, std::string_view keyName, std::string_view keyName2) {
  auto table = LoadTable(fileName, keyName, keyName2);
  if (auto it = gCsvs.find(fileName); it != gCsvs.end()) gCsvs.erase(it);
  gCsvs.emplace(std::string(fileName), std::move(table));
}

void Global::Initialize() {
  gLocalization = LoadTable(Table::kLocalization, Table::kLocalizationKey, {});
  gConstValue = LoadTable(Table::kValueConst, Table::kValueConstKey, {});
}

void Global::LoadConstTable(std::string_view fileName) {
  gConstValue = LoadTable(fileName, Table::kValueConstKey, {});
}

void Global::LoadLocalization(std::string_view fileName) {
  gLocalization = LoadTable(fileName, Table::kLocalizationKey, {});
  ClearKeyMaps();
  auto asset = AppHost::Current().LoadScriptPackageText(kNameMapAsset);
  if (!asset) return;
  if (auto status = ApplyNameMapAsset(*asset, NameMapStepMask()); !status)
    core::Logger::LogError(std::string(kNameMapAsset) + ": " + status.error());
}

core::Status ApplyNameMapAsset(std::string_view asset, uint32_t stepMask) {
  constexpr size_t kSections = static_cast<size_t>(KeyMapKind::Count);
  constexpr size_t kHeader = kSections * 4;
  if (asset.size() < kHeader) return {};
  std::array<int32_t, kSections> lengths{};
  for (size_t i = 0; i < kSections; ++i) {
    uint32_t word = 0;
    for (int b = 3; b >= 0; --b) word = (word << 8) | static_cast<uint8_t>(asset[i * 4 + static_cast<size_t>(b)]);
    lengths[i] = static_cast<int32_t>(word);
  }
  size_t position = kHeader;
  for (size_t i = 0; i < kSections; ++i) {
    if (lengths[i] <= 0) continue;
    const auto length = static_cast<size_t>(lengths[i]);
    if (length > asset.size() - position)
      return core::Fail("section " + std::to_string(i + 1) + " of " + std::to_string(length) +
                        " bytes runs past the end of the asset");
    auto bytes = std::span(reinterpret_cast<const uint8_t*>(asset.data()) + position, length);
    auto plain = net::DataCipher::Decrypt(bytes, static_cast<int64_t>(length), stepMask);
    std::string_view text(reinterpret_cast<const char*>(plain.data()), plain.size());
    for (auto line : Split(text, '\n')) {
      auto parts = Split(line, '=');
      if (parts.size() != 2) continue;
      Global::AddKeyMapEntry(static_cast<KeyMapKind>(i), std::string(parts[1]), std::string(parts[0]));
    }
    position += length;
  }
  return {};
}

std::string BuildNameMapAsset(const std::vector<std::string>& sections, uint32_t stepMask) {
  constexpr size_t kSections = static_cast<size_t>(KeyMapKind::Count);
  std::string header(kSections * 4, '\0');
  std::string body;
  for (size_t i = 0; i < kSections; ++i) {
    std::string section = i < sections.size() ? sections[i] : std::string();
    auto cipher = net::DataCipher::Encrypt(std::span(reinterpret_cast<const uint8_t*>(section.data()), section.size()),
                                           static_cast<int64_t>(section.size()), stepMask);
    const auto length = static_cast<uint32_t>(cipher.size());
    for (int b = 0; b < 4; ++b) header[i * 4 + static_cast<size_t>(b)] = static_cast<char>((length >> (8 * b)) & 0xFF);
    body.append(reinterpret_cast<const char*>(cipher.data()), cipher.size());
  }
  return header + body;
}

const net::CsvTable* Global::Table(std::string_view fileName) const {
  auto it = gCsvs.find(fileName);
  return it == gCsvs.end() ? nullptr : it->second.get();
}

std::shared_ptr<net::CsvTable> Global::GetCsvTable(std::string_view fileName) const {
  auto it = gCsvs.find(fileName);
  return it == gCsvs.end() ? nullptr : it->second;
}

std::string Global::GetCsvString(std::string_view fileName, std::string_view rowKey, std::string_view column) const {
  const auto* table = Table(fileName);
  return table ? table->GetString(rowKey, column) : std::string();
}

core::Result<int32_t> Global::GetCsvInt(std::string_view fileName, std::string_view rowKey,
                                        std::string_view column) const {
  const auto* table = Table(fileName);
  if (!table) return 0;
  return table->GetInt(rowKey, column);
}

core::Result<bool> Global::GetCsvBool(std::string_view fileName, std::string_view rowKey,
                                      std::string_view column) const {
  const auto* table = Table(fileName);
  if (!table) return false;
  auto text = table->GetString(rowKey, column);
  if (text.empty()) return false;
  auto value = net::CsvTable::ParseInt(text);
  if (!value) return core::Fail(value.error());
  return *value > 0;
}

core::Result<float> Global::GetCsvFloat(std::string_view fileName, std::string_view rowKey,
                                        std::string_view column) const {
  auto text = GetCsvString(fileName, rowKey, column);
  if (text.empty()) return 0.0f;
  return ParseFloat(text);
}

core::Result<Rectf> Global::GetCsvRect(std::string_view fileName, std::string_view rowKey,
                                       std::string_view column) const {
  const Rectf unit{0, 0, 1, 1};
  auto text = GetCsvString(fileName, rowKey, column);
  if (text.empty()) return unit;
  auto items = Split(text, '|');
  if (items.size() != 4) return unit;
  std::array<float, 4> v{};
  for (size_t i = 0; i < 4; ++i) {
    auto value = ParseFloat(items[i]);
    if (!value) return core::Fail(value.error());
    v[i] = *value;
  }
  return Rectf{v[0], v[1], v[2], v[3]};
}

core::Result<std::vector<Vector2f>> Global::GetCsvVector2List(std::string_view fileName, std::string_view rowKey,
                                                              std::string_view column) const {
  std::vector<Vector2f> points;
  auto text = GetCsvString(fileName, rowKey, column);
  if (text.empty()) return points;
  for (auto item : Split(text, '|')) {
    auto c = ParseCoordinates(item, 2);
    if (!c) return core::Fail(c.error());
    points.push_back({(*c)[0], (*c)[1]});
  }
  return points;
}

core::Result<std::vector<engine::Vector3>> Global::GetCsvVector3List(std::string_view fileName, std::string_view rowKey,
                                                                     std::string_view column) const {
  std::vector<engine::Vector3> points;
  auto text = GetCsvString(fileName, rowKey, column);
  if (text.empty()) return points;
  for (auto item : Split(text, '|')) {
    auto c = ParseCoordinates(item, 3);
    if (!c) return core::Fail(c.error());
    points.push_back({(*c)[0], (*c)[1], (*c)[2]});
  }
  return points;
}

core::Result<std::vector<int32_t>> Global::GetCsvIntList(std::string_view fileName, std::string_view rowKey,
                                                         std::string_view column) const {
  std::vector<int32_t> out;
  auto text = GetCsvString(fileName, rowKey, column);
  if (text.empty()) return out;
  for (auto item : Split(text, '|')) {
    auto value = net::CsvTable::ParseInt(item);
    if (!value) return core::Fail(value.error());
    out.push_back(*value);
  }
  return out;
}

core::Result<std::vector<float>> Global::GetCsvFloatList(std::string_view fileName, std::string_view rowKey,
                                                         std::string_view column) const {
  std::vector<float> out;
  auto text = GetCsvString(fileName, rowKey, column);
  if (text.empty()) return out;
  for (auto item : Split(text, '|')) {
    auto value = ParseFloat(item);
    if (!value) return core::Fail(value.error());
    out.push_back(*value);
  }
  return out;
}

std::vector<std::string> Global::GetCsvStringList(std::string_view fileName, std::string_view rowKey,
                                                  std::string_view column) const {
  std::vector<std::string> out;
  auto text = GetCsvString(fileName, rowKey, column);
  if (text.empty()) return out;
  for (auto item : Split(text, '|')) out.emplace_back(item);
  return out;
}

core::Result<std::vector<int32_t>> Global::GetCsvKeys(std::string_view fileName) const {
  const auto* table = Table(fileName);
  if (!table) return std::vector<int32_t>();
  return table->GetKeysAsInts();
}

core::Result<std::map<int32_t, int32_t>> Global::GetCsvIntMap(std::string_view fileName) const {
  const auto* table = Table(fileName);
  if (!table) return std::map<int32_t, int32_t>();
  return table->GetKeyPairMap();
}

std::string Global::GetConstString(std::string_view key) const {
  return gConstValue ? gConstValue->GetString(key, Table::kValueConstValue) : std::string();
}

core::Result<int32_t> Global::GetConstInt(std::string_view key) const {
  if (!gConstValue) return 0;
  return gConstValue->GetInt(key, Table::kValueConstValue);
}

std::string Global::GetMsg(std::string_view key) {
  return std::string(GetMsgView(key));
}

std::string_view Global::GetMsgView(std::string_view key) {
  std::string_view mapped = key;
  {
    auto& maps = Maps();
    std::shared_lock lock(maps.lock);
    const auto& keys = maps.maps[static_cast<size_t>(KeyMapKind::Msg)];
    if (auto it = keys.find(key); it != keys.end()) mapped = it->second;  // map nodes stay until the maps reload
  }
  if (!gLocalization) Initialize();
  const std::string_view text = gLocalization->GetView(mapped, Table::kLocalizationContent);
  return text.empty() ? mapped : text;
}

void Global::LocalizeLabels(engine::GameObject* root, bool includeInactive) {
  if (root == nullptr) return;
  for (auto* label : root->GetComponentsInChildren<engine::ui::UILabel>(includeInactive)) {
    const std::string& name = label->gameObject()->name();
    if (name.find(MsgKey::kKeyMark) != std::string::npos) {
      label->SetText(GetMsg(name));
    } else if (label->text().find(MsgKey::kKeyMark) != std::string::npos) {
      label->SetText(GetMsg(label->text()));
    }
  }
  // An input's hint is shown in its label whenever the input is empty, so it is a text of its own.
  for (auto* input : root->GetComponentsInChildren<engine::ui::UIInput>(includeInactive))
    if (input->defaultText().find(MsgKey::kKeyMark) != std::string::npos)
      input->SetDefaultText(GetMsg(input->defaultText()));
}

uint32_t Global::GetRpcSecret(uint16_t rpcId) const {
  auto it = gSecretMap.find(rpcId);
  return it == gSecretMap.end() ? 0 : it->second;
}

}  // namespace app
