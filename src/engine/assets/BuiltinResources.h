// Resources built into the application: files under one folder, found by path without extension.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/ContentPackageKind.h"

namespace engine::assets {

// Paths look like "Effect/UI-eff/glow" or "audio/click": '/'-separated, no extension, compared ignoring ASCII
// case as the names in tables and templates are. The folder is indexed once, so a path can only ever reach a file
// inside it; a path with "..", a backslash or an absolute prefix is refused with a logged error.
class BuiltinResources {
 public:
  explicit BuiltinResources(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }
  bool Exists(std::string_view path, std::optional<AssetType> type = std::nullopt) const;
  // The file's bytes; none (and no log line) when there is no such resource.
  std::optional<std::string> Load(std::string_view path, std::optional<AssetType> type = std::nullopt) const;
  std::optional<std::filesystem::path> FileOf(std::string_view path,
                                              std::optional<AssetType> type = std::nullopt) const;
  // Every resource of a type under a folder ("Actor"), with its path, in path order.
  std::vector<std::string> List(std::string_view folder, AssetType type) const;

  // The type a file's name says: ".prefab.json" template, images texture, sounds audio, text formats text.
  static AssetType TypeOfFileName(std::string_view fileName);
  // The file name less its type extension ("hero.prefab.json" -> "hero").
  static std::string StemOfFileName(std::string_view fileName);

 private:
  struct Item {
    std::string path;  // as found, without extension
    AssetType type;
    std::filesystem::path file;
  };
  const Item* Find(std::string_view path, std::optional<AssetType> type) const;

  std::filesystem::path root_;
  std::vector<Item> items_;
  std::unordered_multimap<std::string, size_t> byPath_;  // lower-case path -> items
};

}  // namespace engine::assets
