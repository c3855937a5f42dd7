// Sprite atlas loading.
#include "engine/render/Atlas.h"

#include <fstream>
#include <sstream>

#include "core/Json.h"
#include "core/Logger.h"
#include "engine/render/Image.h"

namespace engine::render {
namespace {

// Turns a JSON description and its image into an atlas of named pixel rectangles, then answers
// lookups by name and supplies textures. LoadFile reads the text and works out the folder, Parse
// checks each entry against the decoded image, and FromImage builds the tables. The sprite list,
// the name list and the index are filled together there, so a position stored in the index matches
// its sprite. The pixels stay in memory because both texture methods upload from them later.
bool ReadInt(const core::ValueMap& map, const char* key, int& out) {
  const core::Value* value = map.Get(key);
  if (value == nullptr) return false;
  auto number = value->ToInt32();
  if (!number) return false;
  out = number.value();
  return true;
}

}  // namespace

// The first sprite of a given name wins; later duplicates are dropped from all three tables
// without a message. The name is copied into the index and name list before the sprite is moved,
// since the move may empty it.
std::shared_ptr<Atlas> Atlas::FromImage(std::string name, Image image, std::vector<SpriteData> sprites) {
  auto atlas = std::make_shared<Atlas>();
  atlas->name_ = std::move(name);
  atlas->image_ = std::move(image);
  for (SpriteData& sprite : sprites) {
    if (atlas->index_.count(sprite.name) != 0) continue;
    atlas->index_[sprite.name] = atlas->sprites_.size();
    atlas->names_.push_back(sprite.name);
    atlas->sprites_.push_back(std::move(sprite));
  }
  return atlas;
}

core::Result<std::shared_ptr<Atlas>> Atlas::LoadFile(const std::string& descriptionPath) {
  std::ifstream file(descriptionPath, std::ios::binary);
  if (!file) return core::Fail("atlas " + descriptionPath + ": cannot open");
  std::stringstream text;
  text << file.rdbuf();
  // Keeps the trailing slash, so "ui/main.json" gives "ui/". With no slash, find_last_of returns
  // npos, and adding 1 wraps to 0, which gives an empty directory.
  std::string directory = descriptionPath.substr(0, descriptionPath.find_last_of('/') + 1);
  return Parse(text.str(), directory);
}

core::Result<std::shared_ptr<Atlas>> Atlas::Parse(std::string_view description, const std::string& imageDirectory) {
  auto parsed = core::ParseJson(description);
  if (!parsed) return core::Fail("atlas: " + parsed.error());
  if (!parsed.value().IsMap()) return core::Fail("atlas: the description is not an object");
  const core::ValueMap& root = parsed.value().AsMap();
  const core::Value* imageName = root.Get("image");
  if (imageName == nullptr || !imageName->IsString()) return core::Fail("atlas: no \"image\"");
  const std::string& file = imageName->AsString();
  // Rejects any name containing two dots in a row, even inside a file name such as "a..b.png", as
  // well as absolute paths.
  if (file.find("..") != std::string::npos || file.starts_with("/")) {
    return core::Fail("atlas: image name must stay in the atlas folder: " + file);
  }
  // Decoded before the sprites are read, because their bounds are checked against the real image
  // size.
  auto image = LoadImageFile(imageDirectory + file);
  if (!image) return core::Fail("atlas: " + image.error());
  std::string name = file.substr(0, file.find_last_of('.'));
  if (const core::Value* given = root.Get("name"); given != nullptr && given->IsString()) name = given->AsString();

  std::vector<SpriteData> sprites;
  const core::Value* list = root.Get("sprites");
  if (list != nullptr && list->IsList()) {
    size_t index = 0;
    for (const core::Value& entry : list->AsList()) {
      // Counted before any check, so the logged entry number starts at 1 and includes skipped
      // entries.
      ++index;
      SpriteData sprite;
      bool ok = entry.IsMap();
      if (ok) {
        const core::ValueMap& map = entry.AsMap();
        const core::Value* spriteName = map.Get("name");
        ok = spriteName != nullptr && spriteName->IsString() && ReadInt(map, "x", sprite.rect.x) &&
             ReadInt(map, "y", sprite.rect.y) && ReadInt(map, "w", sprite.rect.width) &&
             ReadInt(map, "h", sprite.rect.height);
        if (ok) sprite.name = spriteName->AsString();
        // Touching the far edge is allowed: in an image 128 wide, x 64 with w 64 passes, while x
        // 65 with w 64 is skipped.
        ok = ok && sprite.rect.x >= 0 && sprite.rect.y >= 0 && sprite.rect.width > 0 && sprite.rect.height > 0 &&
             sprite.rect.x + sprite.rect.width <= image.value().width &&
             sprite.rect.y + sprite.rect.height <= image.value().height;
        // A missing border leaves all four at 0, but a malformed one drops the whole sprite.
        if (const core::Value* border = map.Get("border"); ok && border != nullptr) {
          int values[4] = {0, 0, 0, 0};
          ok = border->IsList() && border->AsList().size() == 4;
          for (size_t k = 0; ok && k < 4; ++k) {
            auto number = border->AsList()[k].ToInt32();
            ok = number.ok() && number.value() >= 0;
            if (ok) values[k] = number.value();
          }
          sprite.borderLeft = values[0], sprite.borderRight = values[1];
          sprite.borderTop = values[2], sprite.borderBottom = values[3];
        }
      }
      if (!ok) {
        core::Logger::LogError("atlas " + name + ": sprite entry " + std::to_string(index) +
                               " is malformed or outside the image; skipped");
        continue;
      }
      sprites.push_back(std::move(sprite));
    }
  }
  return FromImage(std::move(name), std::move(image.value()), std::move(sprites));
}

// The pointer refers into the atlas's own storage, so the caller must keep the atlas alive while
// using it; an unknown name gives null.
const SpriteData* Atlas::Find(std::string_view spriteName) const {
  auto it = index_.find(std::string(spriteName));
  return it == index_.end() ? nullptr : &sprites_[it->second];
}

TextureId Atlas::Texture(RenderBackend& backend) {
  return texture_->On(backend, [this](RenderBackend& target) { return target.CreateTexture(image_); });
}

TextureId Atlas::GreyTexture(RenderBackend& backend) {
  // The grey copy is made inside the callback, so no conversion is done until a texture has to be
  // created.
  return greyTexture_->On(backend,
                          [this](RenderBackend& target) { return target.CreateTexture(MakeGreyscale(image_)); });
}

}  // namespace engine::render
