// Built-in resources: an index of the folder, so lookups never build a path from a name.
#include "engine/assets/BuiltinResources.h"

#include <algorithm>

#include "core/Logger.h"
#include "engine/assets/FileIo.h"

namespace engine::assets {
namespace fs = std::filesystem;
namespace {

// Folds only A to Z, so every other byte, including those of multi-byte UTF-8 characters, passes
// unchanged. The index keys and the looked-up paths both go through here and must keep folding
// alike, or lookups miss.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Only the text is lowered, so the suffix must be given in lower case. The size test comes first
// because the subtraction would wrap for a text shorter than the suffix.
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && Lower(text.substr(text.size() - suffix.size())) == suffix;
}

constexpr std::string_view kTemplateSuffix = ".prefab.json";

}  // namespace

// The template suffix is tested before the last extension: "hero.prefab.json" would otherwise be
// taken as ".json" and become Text. A name without a dot, or with an unlisted extension, is
// Binary.
AssetType BuiltinResources::TypeOfFileName(std::string_view fileName) {
  if (EndsWith(fileName, kTemplateSuffix)) return AssetType::Template;
  auto dot = fileName.rfind('.');
  const std::string extension = dot == std::string_view::npos ? "" : Lower(fileName.substr(dot));
  if (extension == ".png" || extension == ".jpg" || extension == ".jpeg") return AssetType::Texture;
  if (extension == ".wav" || extension == ".ogg" || extension == ".mp3") return AssetType::Audio;
  if (extension == ".txt" || extension == ".json" || extension == ".csv" || extension == ".atlas" ||
      extension == ".xml" || extension == ".bytes" || extension == ".qs" || extension == ".skel") {
    return AssetType::Text;
  }
  return AssetType::Binary;
}

// Apart from the template suffix only the last extension goes: "a.b.png" gives "a.b". A name whose
// only dot is its first character is kept whole.
std::string BuiltinResources::StemOfFileName(std::string_view fileName) {
  if (EndsWith(fileName, kTemplateSuffix))
    return std::string(fileName.substr(0, fileName.size() - kTemplateSuffix.size()));
  auto dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::string(fileName);
  return std::string(fileName.substr(0, dot));
}

BuiltinResources::BuiltinResources(fs::path root) : root_(std::move(root)) {
  std::error_code error;
  if (!fs::is_directory(root_, error)) {
    core::Logger::LogWarning("built-in resource folder " + root_.string() + " is missing");
    return;
  }
  // The walk reports through the error code instead of throwing; an error that ends it keeps the
  // items found so far.
  for (auto it = fs::recursive_directory_iterator(root_, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    auto relative = fs::relative(it->path(), root_, error).generic_string();
    if (error) break;
    const auto fileName = it->path().filename().string();
    auto slash = relative.rfind('/');
    // For "Effect/glow.png" the part up to and including the slash, "Effect/", is joined to the
    // stem "glow".
    std::string path = (slash == std::string::npos ? "" : relative.substr(0, slash + 1)) + StemOfFileName(fileName);
    items_.push_back({path, TypeOfFileName(fileName), it->path()});
  }
  // Sorting must come before the index is filled, because the index stores positions in this
  // vector. List also relies on this order.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.path < b.path; });
  for (size_t i = 0; i < items_.size(); ++i) byPath_.emplace(Lower(items_[i].path), i);
}

// The result points into items_, so it stays valid only while that vector is unchanged. Without a
// type, any type matches. Files such as "hero.png" and "hero.txt" share one key, so the range may
// hold several candidates.
const BuiltinResources::Item* BuiltinResources::Find(std::string_view path, std::optional<AssetType> type) const {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find("..") != std::string_view::npos || path.find(':') != std::string_view::npos) {
    core::Logger::LogError("built-in resource path refused: " + std::string(path));
    return nullptr;
  }
  auto [begin, end] = byPath_.equal_range(Lower(path));
  const Item* best = nullptr;
  for (auto it = begin; it != end; ++it) {
    const Item& item = items_[it->second];
    if (type && item.type != *type) continue;
    // An exact-case match wins over one that differs in case only.
    if (!best || (item.path == path && best->path != path)) best = &item;
  }
  return best;
}

bool BuiltinResources::Exists(std::string_view path, std::optional<AssetType> type) const {
  return Find(path, type) != nullptr;
}

std::optional<fs::path> BuiltinResources::FileOf(std::string_view path, std::optional<AssetType> type) const {
  const auto* item = Find(path, type);
  if (!item) return std::nullopt;
  return item->file;
}

// An unknown path and an unreadable file both give no value, but a failed read is logged too.
std::optional<std::string> BuiltinResources::Load(std::string_view path, std::optional<AssetType> type) const {
  const auto* item = Find(path, type);
  if (!item) return std::nullopt;
  auto bytes = ReadWholeFile(item->file);
  if (!bytes) {
    core::Logger::LogError("built-in resource " + std::string(path) + ": " + bytes.error());
    return std::nullopt;
  }
  return std::move(*bytes);
}

// The added slash keeps "Actor" from also matching "Actors/x". An empty folder gives an empty
// prefix, which matches every path.
std::vector<std::string> BuiltinResources::List(std::string_view folder, AssetType type) const {
  std::string prefix = Lower(folder);
  if (!prefix.empty() && prefix.back() != '/') prefix.push_back('/');
  std::vector<std::string> out;
  for (const auto& item : items_) {
    if (item.type == type && Lower(item.path).compare(0, prefix.size(), prefix) == 0) out.push_back(item.path);
  }
  return out;
}

}  // namespace engine::assets
