// The gateway's records: one game server (`ServerList`), one content package descriptor (`AssetContent`), and the
// parsing of the server-info and server-state replies, the server table's order and the initial selection.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "core/Result.h"
#include "engine/assets/ContentPackageKind.h"

namespace boot {

using engine::assets::ContentPackageKind;

// One downloadable content package.
struct AssetContent {
  int32_t ver = 0;
  uint32_t crc = 0;
  bool bin = false;
  int64_t size = 0;  // bytes; 64 bits, as packages and their sums pass 2 GiB
  std::string url;
  std::string fileName;
  bool isCached = false;
  bool isEncrypt = false;

  std::string summary() const;
  bool operator==(const AssetContent&) const = default;
};

// Whether the package cache holds (url, version).
using CacheQuery = std::function<bool(std::string_view url, int32_t version)>;

// Where descriptors may point at the client's own built-in packages.
inline constexpr std::string_view kStreamingAssetsMark = "StreamingAssetsPath/";

// Parses "address|version|bin|checksum|size[|encrypted]". Fewer than five fields, or a numeric field that is
// not a decimal integer, gives nothing and a warning. A descriptor naming the built-in packages is cached.
std::optional<AssetContent> CreateAssetContent(std::string_view descriptor, const CacheQuery& cached,
                                               std::string_view streamingAssetsPath);

// One game server.
class ServerList final : public core::Object {
 public:
  static constexpr std::string_view kClassName = "ServerList";
  std::string_view TypeName() const override { return kClassName; }
  // Scripts read a server's record.
  static void RegisterClass();

  std::vector<int32_t> Port;
  std::string Host = "127.0.0.1";
  std::string HostName = "testServer";
  int32_t Id = 0;
  int32_t state = 0;

  std::string summary() const;
};
using ServerPtr = core::Ref<ServerList>;

// The package table: only kinds Csv..Effect with at least one package.
using PackageTable = std::map<ContentPackageKind, std::vector<AssetContent>>;

// What a server-info reply carries, element by element; absent elements stay empty.
struct ServerInfoReply {
  std::optional<std::string> maintain;
  std::optional<int32_t> noticeVersion;
  std::optional<std::string> notice;
  std::vector<std::string> horseLights;
  std::optional<std::string> version;
  std::optional<int32_t> showLoginName;
  std::optional<int32_t> needUpdate;
  std::optional<int32_t> needRemindDownloadSize;
  std::optional<int32_t> num;
  std::optional<int32_t> num2;
  std::optional<std::string> latestInstaller;
  std::optional<std::string> imagePath;
  // In document order; a later server of the same id replaces an earlier one when merged.
  std::vector<ServerPtr> servers;
  // Per Cs element, the first child descriptor that parses; whether any Cs element came at all.
  std::vector<AssetContent> scripts;
  bool hasScriptElement = false;
};

// Fails on text that is not an XML document. Numeric elements whose text is not a decimal integer are skipped
// with an error log; so is a server whose id is not one.
core::Result<ServerInfoReply> ParseServerInfo(std::string_view text, const CacheQuery& cached,
                                              std::string_view streamingAssetsPath);

struct ServerStateReply {
  // The reply was the text "faild": the server takes no logins now.
  bool failed = false;
  // Every script package descriptor, in order (each goes to the script package loader).
  std::vector<AssetContent> scripts;
  PackageTable packages;
};
core::Result<ServerStateReply> ParseServerState(std::string_view text, const CacheQuery& cached,
                                                std::string_view streamingAssetsPath);

// Merges servers into the table (same id replaces) and returns them ordered by id, largest first.
std::vector<ServerPtr> MergeServers(std::map<int32_t, ServerPtr>& table, const std::vector<ServerPtr>& incoming);
// The server to select from the ordered list: the one remembered by name, else the first (largest id).
ServerPtr ChooseServer(const std::vector<ServerPtr>& ordered, std::string_view rememberedName);

// Sum of the sizes of the packages not cached, as the 32-bit total the confirmation uses.
int64_t UncachedDownloadSize(const PackageTable& table);

// A whole decimal integer (optional sign, surrounding blanks allowed); nothing otherwise.
std::optional<int64_t> ParseDecimal(std::string_view text);

}  // namespace boot
