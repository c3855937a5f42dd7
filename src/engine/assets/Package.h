// A content package opened from its file bytes: the index, asset bytes by name and type, and decoded objects.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/Result.h"
#include "engine/assets/ContentPackageKind.h"

namespace engine::assets {

// Layout constants of PackageFormat.md.
inline constexpr std::string_view kPackageMagic = "QOPK";
inline constexpr uint16_t kPackageFormatVersion = 1;
inline constexpr size_t kPackageHeaderSize = 32;
inline constexpr size_t kPackageMaxNameLength = 1024;
inline constexpr uint32_t kPackageNoMainAsset = 0xFFFFFFFFu;
inline constexpr uint16_t kPackageNoKind = 255;

struct PackageEntry {
  std::string name;
  AssetType type = AssetType::Binary;
  uint64_t offset = 0;  // from the start of the data area
  uint64_t size = 0;
  uint32_t crc = 0;
};

// Main thread only, like every user of packages; the process-wide list behind ReleaseUnusedAssets is locked.
class Package {
 public:
  // Checks every field of the header and index against the bytes; the package keeps the bytes.
  static core::Result<std::shared_ptr<Package>> Open(std::string bytes, std::string label);
  ~Package();
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  // A name for log lines: the file or url the bytes came from.
  const std::string& Label() const { return label_; }
  std::optional<ContentPackageKind> Kind() const;
  uint32_t Version() const { return version_; }
  uint32_t Build() const { return build_; }
  size_t ByteSize() const { return bytes_.size(); }

  bool IsLoaded() const { return loaded_; }
  bool IsPersistent() const { return persistent_; }
  // Marks a package that survives scene loads; only the owner's unload releases it.
  void SetPersistent(bool persistent) { persistent_ = persistent; }

  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  bool Contains(std::string_view name, AssetType type) const { return Find(name, type) != nullptr; }
  // The entry of that name (ASCII case ignored) and type; with no type, the first entry of that name.
  const PackageEntry* Find(std::string_view name, std::optional<AssetType> type = std::nullopt) const;
  const PackageEntry* MainEntry() const;
  const std::vector<PackageEntry>& Entries() const { return entries_; }
  std::vector<const PackageEntry*> EntriesOfType(AssetType type) const;

  // The asset's bytes, their CRC checked on first read. None when absent, unloaded or corrupt (logged).
  std::optional<std::string_view> Read(std::string_view name, std::optional<AssetType> type = std::nullopt) const;
  std::optional<std::string_view> Read(const PackageEntry& entry) const;
  std::optional<std::string_view> ReadMainAsset() const;

  // A decoded object (texture, clip, template) made once from an asset and shared by later loads of it.
  // `decode` returns null for bytes it cannot use; nothing is kept then.
  template <typename T>
  std::shared_ptr<T> LoadObject(std::string_view name, AssetType type,
                                const std::function<std::shared_ptr<T>(std::string_view bytes)>& decode) {
    auto erased = LoadErased(name, type, std::type_index(typeid(T)),
                             [&](std::string_view bytes) -> std::shared_ptr<void> { return decode(bytes); });
    return std::static_pointer_cast<T>(erased);
  }
  size_t LoadedObjectCount() const { return objects_.size(); }

  // Frees the bytes. With unloadAllLoadedObjects the kept objects are dropped at once; without it they stay alive
  // until ReleaseUnusedAssets finds nobody holding them.
  void Unload(bool unloadAllLoadedObjects);
  // Drops kept objects that nobody outside the package holds; the number dropped.
  size_t ReleaseUnused();

 private:
  Package() = default;
  std::shared_ptr<void> LoadErased(std::string_view name, AssetType type, std::type_index objectType,
                                   const std::function<std::shared_ptr<void>(std::string_view)>& decode);
  static std::string LowerKey(std::string_view name, AssetType type);

  std::string label_;
  std::string bytes_;
  size_t dataStart_ = 0;
  uint16_t kind_ = kPackageNoKind;
  uint32_t version_ = 0;
  uint32_t build_ = 0;
  uint32_t mainIndex_ = kPackageNoMainAsset;
  bool loaded_ = true;
  bool persistent_ = false;
  std::vector<PackageEntry> entries_;
  std::unordered_map<std::string, size_t> byKey_;   // lower-case name + type -> entry
  std::unordered_map<std::string, size_t> byName_;  // lower-case name -> first entry of that name
  mutable std::vector<uint8_t> crcState_;           // 0 unchecked, 1 good, 2 bad
  struct ObjectKey {
    std::string key;
    std::type_index type;
    bool operator==(const ObjectKey& other) const { return key == other.key && type == other.type; }
  };
  struct ObjectKeyHash {
    size_t operator()(const ObjectKey& k) const { return std::hash<std::string>()(k.key) ^ k.type.hash_code(); }
  };
  std::unordered_map<ObjectKey, std::shared_ptr<void>, ObjectKeyHash> objects_;
};

// Releases decoded objects nobody holds, in every live package and among those left by Unload(false).
size_t ReleaseUnusedAssets();

}  // namespace engine::assets
