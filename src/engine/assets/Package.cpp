// Package reader: every count, length and offset is checked against the bytes before it is used.
#include "engine/assets/Package.h"

#include <mutex>

#include "core/Crc32.h"
#include "core/Logger.h"

namespace engine::assets {
namespace {

uint16_t ReadU16(const std::string& bytes, size_t at) {
  // Low byte first: 34 12 (hex) gives 0x1234. The uint8_t casts stop a negative char from
  // spreading its sign over the high bits. The caller must have checked that both bytes exist.
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}
uint32_t ReadU32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  // Goes from the highest byte down, so 78 56 34 12 (hex) becomes 0x12345678 whatever the byte
  // order of the machine.
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}
uint64_t ReadU64(const std::string& bytes, size_t at) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

char LowerAscii(char c) {
  // Only A to Z change, so the bytes of non-ASCII names stay as they are and lookups do not depend
  // on the locale.
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) c = LowerAscii(c);
  return out;
}

// Packages whose objects outlive an Unload(false), and every live package, for ReleaseUnusedAssets.
struct Registry {
  std::mutex mutex;
  // Not owned: Open adds a package once it is fully checked, and the destructor takes it out.
  std::vector<Package*> live;
  // A shared_ptr<void> still runs the deleter of the type it was made from, so objects of
  // different types can share this list.
  std::vector<std::shared_ptr<void>> orphans;
};
// Never destroyed: packages held by other statics (resource lists, caches) die at exit in no fixed order and must
// still find the registry to leave it.
Registry& TheRegistry() {
  static Registry& registry = *new Registry;
  return registry;
}

}  // namespace

std::string Package::LowerKey(std::string_view name, AssetType type) {
  std::string key = Lower(name);
  // Open refuses names with a NUL, so this byte separates name from type without doubt: "Tree"
  // with type 2 becomes "tree", NUL, "2".
  key.push_back('\0');
  key.push_back(static_cast<char>('0' + static_cast<uint8_t>(type)));
  return key;
}

core::Result<std::shared_ptr<Package>> Package::Open(std::string bytes, std::string label) {
  auto fail = [&](const std::string& why) { return core::Fail("package " + label + ": " + why); };
  if (bytes.size() < kPackageHeaderSize) return fail("shorter than its header");
  if (std::string_view(bytes).substr(0, 4) != kPackageMagic) return fail("not a package (bad magic)");
  if (ReadU16(bytes, 4) != kPackageFormatVersion) {
    return fail("format version " + std::to_string(ReadU16(bytes, 4)) + " is not supported");
  }
  std::shared_ptr<Package> package(new Package());
  package->kind_ = ReadU16(bytes, 6);
  package->version_ = ReadU32(bytes, 8);
  package->build_ = ReadU32(bytes, 12);
  const uint32_t count = ReadU32(bytes, 16);
  const uint32_t indexSize = ReadU32(bytes, 20);
  const uint32_t indexCrc = ReadU32(bytes, 24);
  package->mainIndex_ = ReadU32(bytes, 28);
  // The no-kind marker is the one value beyond the enum that passes; Kind() turns it into nullopt.
  if (package->kind_ >= static_cast<uint16_t>(ContentPackageKind::MAX) && package->kind_ != kPackageNoKind) {
    return fail("unknown package kind " + std::to_string(package->kind_));
  }
  // Cannot wrap, because the file was found above to be at least as long as the header.
  if (indexSize > bytes.size() - kPackageHeaderSize) return fail("index runs past the end of the file");
  constexpr size_t kEntryFixed = 1 + 1 + 2 + 8 + 8 + 4;
  // An entry takes 24 fixed bytes and at least one name byte, so a 100-byte index holds at most 4
  // entries. This bounds the reserve below before the file's count decides how much memory is
  // taken.
  if (count > indexSize / (kEntryFixed + 1)) return fail("entry count does not fit the index");
  const std::string_view index = std::string_view(bytes).substr(kPackageHeaderSize, indexSize);
  // Covers the index only; the bytes of an asset have their own CRC in the entry, checked in Read.
  if (core::Crc32(index) != indexCrc) return fail("index checksum mismatch");
  package->dataStart_ = kPackageHeaderSize + indexSize;
  const uint64_t dataSize = bytes.size() - package->dataStart_;

  size_t at = kPackageHeaderSize;
  const size_t indexEnd = package->dataStart_;
  package->entries_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (indexEnd - at < kEntryFixed) return fail("entry " + std::to_string(i) + " runs past the index");
    PackageEntry entry;
    const uint8_t type = static_cast<uint8_t>(bytes[at]);
    if (type >= kAssetTypeCount) return fail("entry " + std::to_string(i) + " has unknown type");
    entry.type = static_cast<AssetType>(type);
    const uint16_t nameLength = ReadU16(bytes, at + 2);
    at += 4;
    if (nameLength == 0 || nameLength > kPackageMaxNameLength) {
      return fail("entry " + std::to_string(i) + " has a bad name length");
    }
    // 20 of the 24 fixed bytes follow the name, so a 5-byte name needs 25 more bytes here.
    if (indexEnd - at < nameLength + kEntryFixed - 4) {
      return fail("entry " + std::to_string(i) + " runs past the index");
    }
    entry.name = bytes.substr(at, nameLength);
    at += nameLength;
    if (entry.name.find_first_of(std::string_view("\0/\\", 3)) != std::string::npos) {
      return fail("entry " + std::to_string(i) + " has a name with NUL or a path separator");
    }
    entry.offset = ReadU64(bytes, at);
    entry.size = ReadU64(bytes, at + 8);
    entry.crc = ReadU32(bytes, at + 16);
    at += 20;
    // Subtracts rather than adds, since offset + size could wrap: with 100 data bytes and offset
    // 90, size 11 fails because only 10 are left.
    if (entry.offset > dataSize || entry.size > dataSize - entry.offset) {
      return fail("asset " + entry.name + " lies outside the data area");
    }
    auto key = LowerKey(entry.name, entry.type);
    // "Tree" and "tree" of one type clash, while one name under two types is fine. The emplace
    // into byName_ below ignores later entries of a name, so the first one stays.
    if (!package->byKey_.emplace(key, package->entries_.size()).second) {
      return fail("asset " + entry.name + " appears twice");
    }
    package->byName_.emplace(Lower(entry.name), package->entries_.size());
    package->entries_.push_back(std::move(entry));
  }
  if (at != indexEnd) return fail("bytes left in the index after the last entry");
  if (package->mainIndex_ != kPackageNoMainAsset && package->mainIndex_ >= count) {
    return fail("main asset number is out of range");
  }
  package->crcState_.assign(count, 0);
  package->bytes_ = std::move(bytes);
  package->label_ = std::move(label);
  {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Comes after all checks, so a package that failed never appears in the list.
    registry.live.push_back(package.get());
  }
  return package;
}

Package::~Package() {
  auto& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  std::erase(registry.live, this);
}

std::optional<ContentPackageKind> Package::Kind() const {
  // Also catches the no-kind marker, which lies beyond the enum.
  if (kind_ >= static_cast<uint16_t>(ContentPackageKind::MAX)) return std::nullopt;
  return static_cast<ContentPackageKind>(kind_);
}

const PackageEntry* Package::Find(std::string_view name, std::optional<AssetType> type) const {
  if (type) {
    auto it = byKey_.find(LowerKey(name, *type));
    // The pointer stays good for the package's lifetime: entries_ is not changed after Open, not
    // even by Unload.
    return it == byKey_.end() ? nullptr : &entries_[it->second];
  }
  auto it = byName_.find(Lower(name));
  return it == byName_.end() ? nullptr : &entries_[it->second];
}

const PackageEntry* Package::MainEntry() const {
  return mainIndex_ == kPackageNoMainAsset ? nullptr : &entries_[mainIndex_];
}

std::vector<const PackageEntry*> Package::EntriesOfType(AssetType type) const {
  std::vector<const PackageEntry*> out;
  for (const auto& entry : entries_) {
    if (entry.type == type) out.push_back(&entry);
  }
  return out;
}

std::optional<std::string_view> Package::Read(const PackageEntry& entry) const {
  if (!loaded_) return std::nullopt;
  // The entry's number comes from its address, so it must be a reference into this package's
  // entries_ and not a copy.
  const size_t number = static_cast<size_t>(&entry - entries_.data());
  if (number >= entries_.size()) return std::nullopt;
  auto bytes = std::string_view(bytes_).substr(dataStart_ + entry.offset, entry.size);
  // The verdict is kept, so the checksum is computed once per asset and a corrupt one is logged
  // once.
  if (crcState_[number] == 0) {
    crcState_[number] = core::Crc32(bytes) == entry.crc ? 1 : 2;
    if (crcState_[number] == 2) {
      core::Logger::LogError("package " + label_ + ": asset " + entry.name + " is corrupt (checksum mismatch)");
    }
  }
  if (crcState_[number] != 1) return std::nullopt;
  // The view points into bytes_ and must not be used after Unload or after the package is gone.
  return bytes;
}

std::optional<std::string_view> Package::Read(std::string_view name, std::optional<AssetType> type) const {
  const auto* entry = Find(name, type);
  if (!entry) return std::nullopt;
  return Read(*entry);
}

std::optional<std::string_view> Package::ReadMainAsset() const {
  const auto* entry = MainEntry();
  if (!entry) return std::nullopt;
  return Read(*entry);
}

std::shared_ptr<void> Package::LoadErased(std::string_view name, AssetType type, std::type_index objectType,
                                          const std::function<std::shared_ptr<void>(std::string_view)>& decode) {
  const auto* entry = Find(name, type);
  if (!entry) return nullptr;
  // The C++ type is part of the key, so one asset decoded as two types gives two objects, and the
  // static cast in LoadObject gets back the type that was stored.
  ObjectKey key{LowerKey(name, type), objectType};
  if (auto it = objects_.find(key); it != objects_.end()) return it->second;
  auto bytes = Read(*entry);
  if (!bytes) return nullptr;
  auto object = decode(*bytes);
  // A null result is not kept, so the next load of this asset decodes again.
  if (object) objects_.emplace(std::move(key), object);
  return object;
}

void Package::Unload(bool unloadAllLoadedObjects) {
  if (!unloadAllLoadedObjects && !objects_.empty()) {
    auto& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Moved, not copied: the registry becomes the one internal holder, so a use count of 1 again
    // means that nobody else has the object.
    for (auto& [key, object] : objects_) registry.orphans.push_back(std::move(object));
  }
  objects_.clear();
  // Swapping with an empty string gives the memory back; clear() may keep the capacity.
  std::string().swap(bytes_);
  loaded_ = false;
}

size_t Package::ReleaseUnused() {
  // A count of 1 is the map's own reference.
  return std::erase_if(objects_, [](const auto& item) { return item.second.use_count() == 1; });
}

size_t ReleaseUnusedAssets() {
  auto& registry = TheRegistry();
  std::vector<Package*> live;
  size_t released = 0;
  {
    std::lock_guard lock(registry.mutex);
    live = registry.live;
    // Here the one remaining reference is the orphan list's own.
    released += std::erase_if(registry.orphans, [](const auto& object) { return object.use_count() == 1; });
  }
  for (auto* package : live) released += package->ReleaseUnused();
  return released;
}

}  // namespace engine::assets
