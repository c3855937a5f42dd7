// Texture atlas: pages and named regions, read from the atlas text format of SkeletonFormat.md.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Result.h"

namespace engine::anim {

struct AtlasPage {
  std::string file;  // texture file name, relative to the atlas
  int width = 0;
  int height = 0;
};

struct AtlasRegion {
  std::string name;
  int page = 0;               // index into Atlas::Pages()
  int x = 0, y = 0;           // top-left corner in the page, in pixels
  int width = 0, height = 0;  // size of the picture as drawn (before any packing rotation)
  bool rotated = false;       // stored turned 90 degrees clockwise: it occupies height x width in the page
  // Transparent margins trimmed by the packer: the picture sits at (offsetX, offsetY) inside originalWidth x
  // originalHeight, measured from the bottom-left.
  int offsetX = 0, offsetY = 0;
  int originalWidth = 0, originalHeight = 0;
  float u = 0, v = 0, u2 = 0, v2 = 0;  // texture coordinates of the occupied rectangle
};

// Immutable once read; safe to share with loader threads.
class Atlas {
 public:
  static core::Result<std::shared_ptr<const Atlas>> Parse(std::string_view text);

  const std::vector<AtlasPage>& Pages() const { return pages_; }
  const std::vector<AtlasRegion>& Regions() const { return regions_; }
  const AtlasRegion* FindRegion(std::string_view name) const;

 private:
  std::vector<AtlasPage> pages_;
  std::vector<AtlasRegion> regions_;
  std::unordered_map<std::string, size_t> byName_;
};

}  // namespace engine::anim
