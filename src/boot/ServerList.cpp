// Gateway records and replies: descriptors, servers, the server table's order and the selection rule.
#include "boot/ServerList.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "boot/LoginKeys.h"
#include "core/Logger.h"
#include "core/Text.h"
#include "engine/Binding.h"
#include "engine/xml/XmlDocument.h"

namespace boot {

using core::Logger;

namespace {

// Turns gateway text into records: servers, package descriptors and the two kinds of reply.
// ParseServerInfo and ParseServerState read the XML and hand package children to
// CreateAssetContent; numbers go through ParseDecimal, with ParseRanged adding the limits of the
// target type. Text that is not XML fails the whole reply, while a bad number or descriptor costs
// at most the item it belongs to and is logged. MergeServers keeps the server table by id, and
// ChooseServer depends on the order of the list it is given.
std::string BoolText(bool value) {
  return value ? "True" : "False";
}

// Limits are compared as int64_t before the cast, so no value wraps: "4294967295" is accepted for
// uint32_t and gives nothing for int32_t.
template <typename T>
std::optional<T> ParseRanged(std::string_view text) {
  auto value = ParseDecimal(text);
  if (!value || *value < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
      *value > static_cast<int64_t>(std::numeric_limits<T>::max())) {
    return std::nullopt;
  }
  return static_cast<T>(*value);
}

std::optional<std::string> FirstText(const engine::xml::XmlDocument& doc, std::string_view name) {
  auto node = doc.FirstElementByTagName(name);
  if (!node) return std::nullopt;
  return node.InnerText();
}

// A numeric element: absent gives nothing; text that is no int is logged and skipped.
std::optional<int32_t> FirstInt(const engine::xml::XmlDocument& doc, std::string_view name) {
  auto text = FirstText(doc, name);
  if (!text) return std::nullopt;
  auto value = ParseRanged<int32_t>(*text);
  if (!value) Logger::LogError("server info: element " + std::string(name) + " is not an integer, ignored");
  return value;
}

// Returns null only for an id that cannot be read, since the server table is keyed by id; a bad
// port or state is logged and the rest of the server is kept.
ServerPtr ParseServer(const engine::xml::XmlNode& element) {
  auto server = core::MakeRef<ServerList>();
  for (const auto& child : element.ChildElements()) {
    std::string text = child.InnerText();
    std::string_view name = child.Name();
    if (name == GatewayXml::kServerIp) {
      server->Host = text;
    } else if (name == GatewayXml::kServerPort) {
      // A repeated port element replaces the earlier list instead of adding to it. From
      // "8001,x,70000" just 8001 remains.
      server->Port.clear();
      for (auto piece : core::Split(text, ',')) {
        auto port = ParseRanged<int32_t>(piece);
        if (port && *port > 0 && *port <= 65535) {
          server->Port.push_back(*port);
        } else {
          Logger::LogError("server info: bad port \"" + std::string(piece) + "\" ignored");
        }
      }
    } else if (name == GatewayXml::kServerName) {
      server->HostName = text;
    } else if (name == GatewayXml::kServerState) {
      auto state = ParseRanged<int32_t>(text);
      if (state) {
        server->state = *state;
      } else {
        Logger::LogError("server info: bad server state \"" + text + "\" ignored");
      }
    } else if (name == GatewayXml::kServerId) {
      auto id = ParseRanged<int32_t>(text);
      if (!id) {
        Logger::LogError("server info: bad server id \"" + text + "\", server skipped");
        return {};
      }
      server->Id = *id;
    }
  }
  return server;
}

}  // namespace

// Accepts the whole text or nothing: " +42 " gives 42, while "12a", a lone "+", blank text and a
// value beyond int64_t give nothing.
std::optional<int64_t> ParseDecimal(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // std::from_chars stops without an error at the first character after the digits, so comparing
  // the end pointer is what catches leftover text.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string AssetContent::summary() const {
  return fileName + "ver" + std::to_string(ver) + "crc" + std::to_string(crc) + "bin" + BoolText(bin) +
         "size=" + std::to_string(size) + "isCached" + BoolText(isCached) + "url=" + url;
}

// Reads url|ver|bin|crc|size with an optional sixth field, encrypt. For "a/b.bin|3|1|77|2048" the
// result has fileName b.bin, ver 3, bin true, crc 77, size 2048 and isEncrypt false; a descriptor
// with a missing or unreadable number is rejected as a whole.
std::optional<AssetContent> CreateAssetContent(std::string_view descriptor, const CacheQuery& cached,
                                               std::string_view streamingAssetsPath) {
  std::string text(descriptor);
  bool builtIn = false;
  // Only the first mark is replaced. The flag is needed because the url no longer carries the mark
  // afterwards, and built-in content counts as cached without a query.
  if (auto at = text.find(kStreamingAssetsMark); at != std::string::npos) {
    text.replace(at, kStreamingAssetsMark.size(), streamingAssetsPath);
    builtIn = true;
  }
  auto fields = core::Split(text, '|');
  if (fields.size() < 5) {
    Logger::LogWarning("format invalid url=" + std::string(descriptor));
    return std::nullopt;
  }
  AssetContent content;
  content.url = std::string(fields[0]);
  auto ver = ParseRanged<int32_t>(fields[1]);
  auto bin = ParseRanged<int32_t>(fields[2]);
  auto crc = ParseRanged<uint32_t>(fields[3]);
  auto size = ParseRanged<int64_t>(fields[4]);
  // Starts at 0 so that five fields are enough, yet a sixth field that is no number still rejects
  // the descriptor.
  std::optional<int32_t> encrypt = 0;
  if (fields.size() > 5) encrypt = ParseRanged<int32_t>(fields[5]);
  if (!ver || !bin || !crc || !size || !encrypt || *size < 0) {
    Logger::LogWarning("format invalid url=" + std::string(descriptor));
    return std::nullopt;
  }
  content.ver = *ver;
  content.bin = *bin > 0;
  content.crc = *crc;
  content.size = *size;
  content.isEncrypt = *encrypt > 0;
  auto slash = content.url.rfind('/');
  content.fileName = slash == std::string::npos ? content.url : content.url.substr(slash + 1);
  content.isCached = builtIn || (cached && cached(content.url, content.ver));
  Logger::Log(content.summary());
  return content;
}

std::string ServerList::summary() const {
  return HostName + "id=" + std::to_string(Id) + "state=" + std::to_string(state) + "IP=" + Host;
}

core::Result<ServerInfoReply> ParseServerInfo(std::string_view text, const CacheQuery& cached,
                                              std::string_view streamingAssetsPath) {
  auto parsed = engine::xml::XmlDocument::Parse(text);
  if (!parsed) return core::Fail("server info is not XML: " + parsed.error());
  const auto& doc = parsed.value();
  ServerInfoReply reply;
  reply.maintain = FirstText(doc, GatewayXml::kMaintain);
  if (reply.maintain) return reply;  // nothing else of a maintenance reply counts
  reply.noticeVersion = FirstInt(doc, GatewayXml::kNoticeVersion);
  reply.notice = FirstText(doc, GatewayXml::kNotice);
  for (const auto& node : doc.ElementsByTagName(GatewayXml::kHorseLight)) reply.horseLights.push_back(node.InnerText());
  reply.version = FirstText(doc, GatewayXml::kVersion);
  reply.showLoginName = FirstInt(doc, GatewayXml::kShowLoginName);
  reply.needUpdate = FirstInt(doc, GatewayXml::kNeedUpdate);
  reply.needRemindDownloadSize = FirstInt(doc, GatewayXml::kNeedRemindDownloadSize);
  reply.num = FirstInt(doc, GatewayXml::kNum);
  reply.num2 = FirstInt(doc, GatewayXml::kNum2);
  reply.latestInstaller = FirstText(doc, GatewayXml::kLatestInstaller);
  reply.imagePath = FirstText(doc, GatewayXml::kImagePath);
  for (const auto& node : doc.ElementsByTagName(GatewayXml::kServer)) {
    if (auto server = ParseServer(node)) reply.servers.push_back(server);
  }
  for (const auto& node : doc.ElementsByTagName(engine::assets::ContentPackageKindName(ContentPackageKind::Cs))) {
    // Set even if no descriptor below parses, so the caller can tell an unusable script element
    // from an absent one.
    reply.hasScriptElement = true;
    for (const auto& child : node.ChildNodes()) {
      if (auto content = CreateAssetContent(child.InnerText(), cached, streamingAssetsPath)) {
        reply.scripts.push_back(*content);
        // One descriptor per element: later children are tried only while the earlier ones fail to
        // parse.
        break;
      }
    }
  }
  return reply;
}

core::Result<ServerStateReply> ParseServerState(std::string_view text, const CacheQuery& cached,
                                                std::string_view streamingAssetsPath) {
  ServerStateReply reply;
  // Compared before parsing and only as an exact match; the result is a successful one with
  // `failed` set, not an error.
  if (text == GatewayXml::kFailedReply) {
    reply.failed = true;
    return reply;
  }
  auto parsed = engine::xml::XmlDocument::Parse(text);
  if (!parsed) return core::Fail("server state is not XML: " + parsed.error());
  const auto& doc = parsed.value();
  for (int32_t k = 0; k < static_cast<int32_t>(ContentPackageKind::MAX); ++k) {
    auto kind = static_cast<ContentPackageKind>(k);
    std::vector<AssetContent> list;
    for (const auto& node : doc.ElementsByTagName(engine::assets::ContentPackageKindName(kind))) {
      for (const auto& child : node.ChildNodes()) {
        auto content = CreateAssetContent(child.InnerText(), cached, streamingAssetsPath);
        // Unlike ParseServerInfo, this takes every readable child of an element, not just the
        // first.
        if (!content) continue;
        if (kind == ContentPackageKind::Cs) {
          reply.scripts.push_back(*content);
        } else {
          list.push_back(*content);
        }
      }
    }
    // A kind without readable content gets no entry, so a present key means a non-empty list.
    if (!list.empty()) reply.packages[kind] = std::move(list);
  }
  return reply;
}

std::vector<ServerPtr> MergeServers(std::map<int32_t, ServerPtr>& table, const std::vector<ServerPtr>& incoming) {
  // The newer record wins for an id already in the table, and servers missing from this reply
  // stay. Entries must not be null.
  for (const auto& server : incoming) table[server->Id] = server;
  std::vector<ServerPtr> ordered;
  ordered.reserve(table.size());
  // The map ascends by id, so walking it backwards puts the highest first: 1, 2, 5 come out as 5,
  // 2, 1.
  for (auto it = table.rbegin(); it != table.rend(); ++it) ordered.push_back(it->second);
  return ordered;
}

ServerPtr ChooseServer(const std::vector<ServerPtr>& ordered, std::string_view rememberedName) {
  // Walks the table as the reorder does: every entry whose name matches the name chosen so far is taken, so with
  // two servers of one name the later (smaller id) one ends selected.
  std::string name(rememberedName);
  ServerPtr selected;
  for (const auto& server : ordered) {
    // Written as name and id: with "B" remembered, the list C9, B7, B4 ends at B4. With nothing
    // remembered, C9 is taken first and fixes the name, so a later C2 would replace it.
    if (name.empty() || name == server->HostName) {
      selected = server;
      name = server->HostName;
    }
  }
  // A remembered name that matches no server falls back to the first entry; an empty list gives
  // null.
  if (!selected && !ordered.empty()) selected = ordered.front();
  return selected;
}

int64_t UncachedDownloadSize(const PackageTable& table) {
  int64_t total = 0;  // each size is at most 2^63 / the list length in practice; sums of packages never wrap
  for (const auto& [kind, list] : table) {
    for (const auto& content : list) {
      if (!content.isCached) total += content.size;
    }
  }
  return total;
}

// The lambdas return copies of the fields; Port is not among the registered names.
void ServerList::RegisterClass() {
  engine::binding::Register<ServerList>()
      .Property("Id", [](ServerList& s) { return s.Id; })
      .Property("HostName", [](ServerList& s) { return s.HostName; })
      .Property("Host", [](ServerList& s) { return s.Host; })
      .Property("state", [](ServerList& s) { return s.state; })
      .Method("summary", &ServerList::summary);
}

}  // namespace boot
