// The stack's content server: the packages and signatures that tools/pack wrote, over HTTP with ranges.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Result.h"
#include "devstack/GatewayHttpServer.h"
#include "engine/assets/ContentPackageKind.h"

namespace devstack {

// One package as the gateway lists it.
struct ServedPackage {
  engine::assets::ContentPackageKind kind = engine::assets::ContentPackageKind::Cs;
  std::string name;
  std::string path;  // request path of the package, "/<Kind>/<name>.pkg"; the signature is path + ".sig"
  int32_t version = 1;
  bool bin = false;
  bool scrambled = false;
  uint32_t crc = 0;
  uint64_t size = 0;

  // "url|version|bin|crc|size[|scrambled]" with url = `baseUrl` + path.
  std::string Descriptor(const std::string& baseUrl) const;
};

// A package descriptor for the gateway's replies.
struct PackageDescriptor {
  engine::assets::ContentPackageKind kind = engine::assets::ContentPackageKind::Cs;
  std::string text;
};

class ContentServer {
 public:
  // Indexes `folder` (the pack output: descriptors.json and the files it names, and the pictures under
  // images/). Only the files of that index are ever served: a request path is looked up in it and never joined
  // onto the folder. A package whose file is missing, or whose size or CRC differs from its descriptor, is left
  // out with a logged error, yet still listed by Descriptors(): a client that needs it fails its loading with the
  // server's 404 in its log rather than entering a world without it. So is a picture whose path has a name outside the
  // packer's alphabet.
  static core::Result<std::unique_ptr<ContentServer>> Open(const std::filesystem::path& folder);

  // Serves on 127.0.0.1:`port` (0 picks one); gives the bound port.
  core::Result<int> Start(int port);
  void Stop();
  std::string BaseUrl() const { return http_.BaseUrl(); }

  const std::vector<ServedPackage>& packages() const { return packages_; }
  // The image server's address (the pictures of the folder's "images" sub-folder, at /images/), for the
  // gateway's ImagePath; empty when the folder has none.
  std::string ImageBaseUrl() const;
  size_t imageCount() const { return imageCount_; }
  // The descriptors addressed at this server (after Start), in pack order: the served packages and those left
  // out.
  std::vector<PackageDescriptor> Descriptors() const;

 private:
  ContentServer() = default;
  void Serve(const httplib::Request& request, httplib::Response& response) const;
  void IndexImages(const std::filesystem::path& images);

  std::vector<ServedPackage> packages_;
  std::vector<ServedPackage> listed_;                   // packages_ and the ones left out for a missing or stale file
  std::map<std::string, std::filesystem::path> files_;  // request path -> file
  size_t imageCount_ = 0;
  LoopbackHttpServer http_;
};

}  // namespace devstack
