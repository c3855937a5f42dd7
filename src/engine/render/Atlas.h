// Sprite atlases: one image plus named rectangles with nine-slice borders, described by a small JSON file.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Result.h"
#include "engine/render/RenderBackend.h"

namespace engine::render {

struct SpriteData {
  std::string name;
  RectI rect;  // pixels in the atlas image
  // Nine-slice borders in pixels; all 0 for sprites that are never sliced.
  int borderLeft = 0;
  int borderRight = 0;
  int borderTop = 0;
  int borderBottom = 0;
  bool HasBorder() const { return borderLeft > 0 || borderRight > 0 || borderTop > 0 || borderBottom > 0; }
};

// Description file:
//   {"name": "UiTest", "image": "ui-test.png",
//    "sprites": [{"name": "button", "x": 0, "y": 0, "w": 64, "h": 32, "border": [12, 12, 12, 12]}, ...]}
// "border" is left, right, top, bottom. Bad sprite entries are logged and skipped; a missing image fails.
class Atlas {
 public:
  static core::Result<std::shared_ptr<Atlas>> LoadFile(const std::string& descriptionPath);
  // `imageDirectory` resolves the description's image name.
  static core::Result<std::shared_ptr<Atlas>> Parse(std::string_view description, const std::string& imageDirectory);
  static std::shared_ptr<Atlas> FromImage(std::string name, Image image, std::vector<SpriteData> sprites);

  const std::string& Name() const { return name_; }
  const Image& Pixels() const { return image_; }
  const SpriteData* Find(std::string_view spriteName) const;
  // Names in description order.
  const std::vector<std::string>& SpriteNames() const { return names_; }

  // The atlas texture on `backend`, uploaded on first use (one texture per atlas, so its sprites batch together).
  TextureId Texture(RenderBackend& backend);
  // The same atlas in greyscale (alpha kept), uploaded on first use: the greyed look of its sprites.
  TextureId GreyTexture(RenderBackend& backend);

 private:
  std::string name_;
  Image image_;
  std::vector<SpriteData> sprites_;
  std::vector<std::string> names_;
  std::unordered_map<std::string, size_t> index_;
  std::shared_ptr<BackendTexture> texture_ = std::make_shared<BackendTexture>();
  std::shared_ptr<BackendTexture> greyTexture_ = std::make_shared<BackendTexture>();
};

}  // namespace engine::render
