// The stack's content server: an index of the packed files, served over HTTP with byte ranges.
#include "devstack/ContentServer.h"

#include <algorithm>
#include <fstream>

#include "core/Crc32.h"
#include "core/Json.h"
#include "core/Logger.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/FileIo.h"
#include "game/rules/ContentKeys.h"

namespace devstack {
namespace {

namespace fs = std::filesystem;
using engine::assets::ContentPackageKind;

// The packer's alphabet for package names; anything else never becomes part of a path.
bool SafePackageName(std::string_view name) {
  // A slash is outside the alphabet and a leading dot is refused, so an accepted name is a single
  // path part and can be neither "." nor "..". Dots further in are allowed, as in "a.b".
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

// The bounds are checked in 64 bits before the value is narrowed: a crc of 4294967296 is refused
// instead of wrapping to 0. The target is written only on success.
template <typename T>
bool ReadInt(const core::ValueMap& map, std::string_view key, int64_t low, int64_t high, T* out) {
  const core::Value* value = map.Get(key);
  if (!value) return false;
  auto number = value->ToInt64();
  if (!number || *number < low || *number > high) return false;
  *out = static_cast<T>(*number);
  return true;
}

// Turns one index entry into a package, or says why it cannot. Kind, name, version, crc and size
// are required.
core::Result<ServedPackage> ReadEntry(const core::Value& item) {
  if (!item.IsMap()) return core::Fail("an entry is not an object");
  const auto& map = item.AsMap();
  const core::Value* kindName = map.Get("kind");
  const core::Value* name = map.Get("name");
  if (!kindName || !kindName->IsString() || !name || !name->IsString())
    return core::Fail("an entry lacks kind or name");
  auto kind = engine::assets::ContentPackageKindFromName(kindName->AsString());
  // The kind's text becomes a folder of the request path, so a kind that is not known is refused
  // before the path is built.
  if (!kind) return core::Fail("unknown kind " + kindName->AsString());
  if (!SafePackageName(name->AsString())) return core::Fail("unsafe package name " + name->AsString());
  ServedPackage package;
  package.kind = *kind;
  package.name = name->AsString();
  package.path = "/" + kindName->AsString() + "/" + package.name + ".pkg";
  // Both flags are optional: a missing one, or one that is no boolean, reads as false.
  const core::Value* bin = map.Get("bin");
  const core::Value* scrambled = map.Get("scrambled");
  package.bin = bin && bin->IsBool() && bin->AsBool();
  package.scrambled = scrambled && scrambled->IsBool() && scrambled->AsBool();
  if (!ReadInt(map, "version", INT32_MIN, INT32_MAX, &package.version) ||
      !ReadInt(map, "crc", 0, UINT32_MAX, &package.crc) || !ReadInt(map, "size", 0, INT64_MAX, &package.size)) {
    return core::Fail(package.name + ": version, crc or size missing or out of range");
  }
  return package;
}

}  // namespace

// Version 3, bin set, crc 17 and size 2048 give the url followed by |3|1|17|2048. The sixth part
// is added for a scrambled package and left out otherwise.
std::string ServedPackage::Descriptor(const std::string& baseUrl) const {
  std::string text = baseUrl + path + "|" + std::to_string(version) + "|" + (bin ? "1" : "0") + "|" +
                     std::to_string(crc) + "|" + std::to_string(size);
  if (scrambled) text += "|1";
  return text;
}

// An unreadable index fails the whole call, while a bad entry is logged and passed over so that
// the other packages are still served.
core::Result<std::unique_ptr<ContentServer>> ContentServer::Open(const fs::path& folder) {
  const fs::path indexFile = folder / std::string(engine::assets::kDescriptorsJsonFile);
  auto text = engine::assets::ReadWholeFile(indexFile);
  if (!text) return core::Fail("content: " + text.error());
  auto root = core::ParseJson(*text);
  if (!root) return core::Fail("content: " + indexFile.string() + ": " + root.error());
  const core::Value* list = root->IsMap() ? root->AsMap().Get("packages") : nullptr;
  if (!list || !list->IsList()) return core::Fail("content: " + indexFile.string() + ": no package list");

  // The constructor is private, which keeps std::make_unique from reaching it.
  std::unique_ptr<ContentServer> server(new ContentServer());
  for (const core::Value& item : list->AsList()) {
    // An entry that cannot be read enters neither list, since there is no descriptor to form from
    // it.
    auto package = ReadEntry(item);
    if (!package) {
      core::Logger::LogError("content: " + indexFile.string() + ": " + package.error() + "; skipped");
      continue;
    }
    // The leading slash has to go: joining an absolute path would replace the folder instead of
    // extending it.
    const fs::path file = folder / package->path.substr(1);
    fs::path signature = file;
    signature += std::string(engine::assets::kSignatureSuffix);
    std::error_code error;
    // With an error code these calls report a missing file as false and do not throw.
    if (!fs::is_regular_file(file, error) || !fs::is_regular_file(signature, error)) {
      core::Logger::LogError("content: " + package->path + ": package or signature file missing; skipped");
      server->listed_.push_back(std::move(*package));
      continue;
    }
    auto bytes = engine::assets::ReadWholeFile(file);
    // The cheap size comparison comes first, so the CRC is computed only for a file of the right
    // length.
    if (!bytes || bytes->size() != package->size || core::Crc32(*bytes) != package->crc) {
      core::Logger::LogError("content: " + package->path + ": file differs from its descriptor (pack again); skipped");
      server->listed_.push_back(std::move(*package));
      continue;
    }
    if (server->files_.count(package->path)) {
      core::Logger::LogError("content: " + package->path + ": listed twice; the first is kept");
      continue;
    }
    // Package and signature enter the index together, so a client never finds one without the
    // other.
    server->files_[package->path] = file;
    server->files_[package->path + std::string(engine::assets::kSignatureSuffix)] = signature;
    // Copied first and moved second; the other way round would list an emptied package.
    server->listed_.push_back(*package);
    server->packages_.push_back(std::move(*package));
  }
  server->IndexImages(folder / std::string(game::rules::kImagesFolder));
  // The pattern matches any path and leaves the decision to Serve. The raw pointer holds because
  // http_ is a member of the same object, whose address stays put when the unique_ptr is moved.
  server->http_.server().Get(".*", [raw = server.get()](const httplib::Request& request, httplib::Response& response) {
    raw->Serve(request, response);
  });
  return server;
}

// A missing folder is no error: the count stays 0 and ImageBaseUrl gives an empty text.
void ContentServer::IndexImages(const fs::path& images) {
  std::error_code error;
  if (!fs::is_directory(images, error)) return;
  // A failure while walking ends the loop without throwing, and the pictures found up to then stay
  // indexed.
  for (auto it = fs::recursive_directory_iterator(images, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const auto relative = fs::relative(it->path(), images, error);
    if (error) break;
    // The comparison is case-sensitive, so "a.PNG" is not taken as a picture.
    const std::string extension = it->path().extension().string();
    const bool picture = extension == ".jpg" || extension == ".jpeg" || extension == ".png";
    // The folders below images/ are checked along with the file name, so a picture under ".cache"
    // is left out.
    const bool safe = std::all_of(relative.begin(), relative.end(),
                                  [](const fs::path& part) { return SafePackageName(part.string()); });
    if (!picture || !safe) {
      core::Logger::LogError("content: images/" + relative.generic_string() +
                             ": not a picture with a safe name; skipped");
      continue;
    }
    // generic_string writes forward slashes on every platform, which a request path needs in order
    // to match.
    files_["/" + std::string(game::rules::kImagesFolder) + "/" + relative.generic_string()] = it->path();
    ++imageCount_;
  }
}

std::string ContentServer::ImageBaseUrl() const {
  return imageCount_ ? BaseUrl() + "/" + std::string(game::rules::kImagesFolder) + "/" : std::string();
}

core::Result<int> ContentServer::Start(int port) {
  return http_.Start(port, "content");
}

void ContentServer::Stop() {
  http_.Stop();
}

// The addresses are built at each call, because the base address depends on the port bound by
// Start.
std::vector<PackageDescriptor> ContentServer::Descriptors() const {
  std::vector<PackageDescriptor> descriptors;
  for (const auto& package : listed_) descriptors.push_back({package.kind, package.Descriptor(BaseUrl())});
  return descriptors;
}

// An exact lookup decides what is served. The index does not change after Open, so requests can
// read it at the same time without a lock.
void ContentServer::Serve(const httplib::Request& request, httplib::Response& response) const {
  auto it = files_.find(request.path);
  if (it == files_.end()) {
    response.status = 404;
    response.set_content("not found", "text/plain");
    return;
  }
  std::error_code error;
  const auto size = fs::file_size(it->second, error);
  // Shared with the provider below, which httplib calls after this method has returned. Each
  // request has its own stream, so read positions do not mix.
  auto stream = std::make_shared<std::ifstream>(it->second, std::ios::binary);
  if (error || !*stream) {
    core::Logger::LogError("content: " + request.path + ": cannot read its file");
    response.status = 500;
    return;
  }
  // httplib takes a provider of length 0 for one of unknown length that never ends: an empty file is answered
  // as empty content.
  if (size == 0) {
    response.set_content(std::string(), "application/octet-stream");
    return;
  }
  // httplib cuts satisfiable ranges itself but answers others with a wrong 206: refuse those here.
  if (!request.ranges.empty()) {
    // A missing end is -1 here. For a file of 100 bytes, "100-" starts past the end and "-0" asks
    // for nothing, so both get 416; "0-499" passes and is cut by httplib. More than one range is
    // refused too.
    const auto [first, last] = request.ranges.front();
    const bool unsatisfiable = request.ranges.size() != 1 || (first < 0 && last < 0) ||
                               (first >= 0 && static_cast<uint64_t>(first) >= size) ||
                               (first >= 0 && last >= 0 && last < first) || (first < 0 && last == 0);
    if (unsatisfiable) {
      response.status = 416;
      // The star form tells the client the real size, from which it can ask again.
      response.set_header("Content-Range", "bytes */" + std::to_string(size));
      return;
    }
  }
  // The server cuts the requested range out of what the provider gives for its offset.
  response.set_content_provider(static_cast<size_t>(size), "application/octet-stream",
                                [stream](size_t offset, size_t length, httplib::DataSink& sink) {
                                  char buffer[64 * 1024];
                                  // An earlier read may have left the end-of-file and fail bits
                                  // set, and seekg does nothing while the stream is failed.
                                  stream->clear();
                                  stream->seekg(static_cast<std::streamoff>(offset));
                                  while (length > 0) {
                                    // A length of 150000 goes out as 65536, 65536 and 18928 bytes,
                                    // so memory use does not grow with the file.
                                    const size_t chunk = std::min(length, sizeof(buffer));
                                    stream->read(buffer, static_cast<std::streamsize>(chunk));
                                    const auto got = static_cast<size_t>(stream->gcount());
                                    // No bytes means that the file ended early or cannot be read;
                                    // a refused write means that the connection is gone. False
                                    // breaks off the response in both cases.
                                    if (got == 0 || !sink.write(buffer, got)) return false;
                                    // Counts what was really read, so a short read is made up by
                                    // the next round.
                                    length -= got;
                                  }
                                  return true;
                                });
}

}  // namespace devstack
