// The versioned package cache: fetch by (url, version, CRC) with progress, verify, store atomically, evict.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Fetcher.h"
#include "engine/assets/Package.h"

namespace engine::assets {

inline constexpr double kPackageCacheExpirySeconds = 5184000;  // sixty days unused
inline constexpr std::string_view kCacheIndexFile = "index.json";

// True only when `signature` is a valid signature of `message`.
using SignatureCheck = std::function<bool(std::string_view message, std::string_view signature)>;

// What a package's signature covers: the kind, name and version the descriptor gives it and a digest of its
// bytes, so that a package signed once cannot pass for another package or for another version of itself.
std::string PackageSigningMessage(ContentPackageKind kind, std::string_view name, int32_t version,
                                  std::string_view bytes);
// The package name in a descriptor's url: its last path segment less the ".pkg" extension.
std::string PackageNameOfUrl(std::string_view url);
// Packages come over https, or over plain http from this machine's loopback address only.
bool PackageUrlAllowed(std::string_view url);
// The Ed25519 check under one public key (32 raw bytes); a key of another size accepts nothing.
SignatureCheck Ed25519SignatureCheck(std::span<const uint8_t> publicKey);

// One cached package as the index names it; `file` is the cache's own (derived from url, version and CRC).
struct PackageCacheEntry {
  std::string url;
  ContentPackageKind kind = ContentPackageKind::Cs;
  std::string name;
  int32_t version = 0;
  uint32_t crc = 0;
  uint64_t size = 0;
  int64_t lastUsed = 0;
  std::string file;
};

// The cache folder's index file: its entries, and the highest version accepted per kind and name.
struct PackageCacheIndex {
  std::vector<PackageCacheEntry> entries;
  std::map<std::string, int32_t, std::less<>> accepted;
};
// Entries missing a field or with one out of range are dropped, as are accepted versions keyed by address (an
// older cache's); text that is no JSON object is an error.
core::Result<PackageCacheIndex> ParsePackageCacheIndex(std::string_view text);
std::string PackageCacheIndexText(const PackageCacheIndex& index);

struct PackageCacheOptions {
  std::filesystem::path folder;
  double expirySeconds = kPackageCacheExpirySeconds;
  uint64_t maxBytes = 0;  // 0: no limit
  std::shared_ptr<Fetcher> fetcher;
  SignatureCheck verify;                // required: without it every package is refused
  std::function<int64_t()> nowSeconds;  // Unix seconds; the system clock when empty
};

// One caller's wait for a package; shared by every request for the same (url, version, CRC) in flight.
class PackageRequest {
 public:
  bool IsDone() const { return done_; }
  // 0..1: the package file's share of the expected size, 1 when done.
  float Progress() const;
  // Empty on success.
  const std::string& Error() const { return error_; }
  const std::shared_ptr<Package>& GetPackage() const { return package_; }
  const std::string& Url() const { return url_; }
  int32_t Version() const { return version_; }

 private:
  friend class PackageCache;
  std::string url_;
  int32_t version_ = 0;
  uint64_t expectedSize_ = 0;
  uint64_t received_ = 0;
  bool done_ = false;
  std::string error_;
  std::shared_ptr<Package> package_;
};

class PackageCache {
 public:
  explicit PackageCache(PackageCacheOptions options);
  ~PackageCache();
  PackageCache(const PackageCache&) = delete;
  PackageCache& operator=(const PackageCache&) = delete;

  // The folder exists and its index was read (a damaged index is logged and started afresh).
  bool Ready() const { return ready_; }
  bool IsVersionCached(std::string_view url, int32_t version) const;
  // The highest version accepted so far of the package of this kind and name, from whatever address; older
  // versions are refused from then on.
  std::optional<int32_t> AcceptedVersion(ContentPackageKind kind, std::string_view name) const;

  // Fetches the package a descriptor lists under `kind`: its name is the url's (PackageNameOfUrl). The signature
  // must cover that kind, name and version, and the package's header must say the same kind and version. A
  // cached copy whose size, CRC and signature check out is served at once (the request is done on return);
  // otherwise the download runs through Update(). `expectedSize` 0 means unknown.
  std::shared_ptr<PackageRequest> Fetch(const std::string& url, ContentPackageKind kind, int32_t version, uint32_t crc,
                                        uint64_t expectedSize = 0);
  // Pumps transfers; call once a frame on the main thread.
  void Update();
  bool Busy() const { return !transfers_.empty(); }

  void SetMaxBytes(uint64_t maxBytes);
  void SetExpirySeconds(double seconds);
  uint64_t UsedBytes() const;
  // Drops entries unused for longer than the expiry, then least recently used ones above the size limit.
  void Evict();
  void Clear();

 private:
  using Entry = PackageCacheEntry;
  struct Transfer;

  int64_t Now() const;
  std::string FileStem(std::string_view url, int32_t version, uint32_t crc) const;
  Entry* FindEntry(std::string_view url, int32_t version);
  const Entry* FindEntry(std::string_view url, int32_t version) const;
  void LoadIndex();
  void SaveIndex();
  void RemoveEntry(size_t index);
  std::shared_ptr<Package> OpenCached(Entry& entry, uint32_t crc, uint64_t expectedSize);
  void Step(Transfer& transfer);
  void Finish(Transfer& transfer, std::string error, std::shared_ptr<Package> package);
  void Accept(Transfer& transfer, std::string bytes, std::string signature);
  // The package in `bytes` when its signature covers what it is claimed to be and its header agrees; else why not.
  core::Result<std::shared_ptr<Package>> Verified(std::string bytes, std::string_view signature,
                                                  ContentPackageKind kind, const std::string& name, int32_t version,
                                                  const std::string& label) const;
  static std::string GuardKey(ContentPackageKind kind, std::string_view name);

  PackageCacheOptions options_;
  bool ready_ = false;
  std::vector<Entry> entries_;
  std::map<std::string, int32_t, std::less<>> accepted_;  // GuardKey -> highest version accepted
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine::assets
