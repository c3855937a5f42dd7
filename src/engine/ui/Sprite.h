// Sprite widget: a named picture of an atlas, drawn simple, nine-sliced or partly filled.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "engine/render/Atlas.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class UISprite final : public Widget {
  QO_COMPONENT(UISprite)

 public:
  enum class Type { Simple, Sliced, Filled };
  // Radial fills sweep clockwise: Radial90 about the bottom-left corner from the left edge to the bottom edge,
  // Radial180 about the bottom middle from left to right over the top, Radial360 about the centre from straight
  // up. Inverted, the filled part is the end of the sweep instead of its start.
  enum class FillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  const std::shared_ptr<render::Atlas>& atlas() const { return atlas_; }
  void SetAtlas(std::shared_ptr<render::Atlas> atlas) { atlas_ = std::move(atlas); }
  const std::string& spriteName() const { return spriteName_; }
  // A name the atlas lacks draws nothing (and is logged once per name).
  void SetSpriteName(std::string name);
  const render::SpriteData* sprite() const;

  Type type() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillDirection fillDirection() const { return fillDirection_; }
  void SetFillDirection(FillDirection direction) { fillDirection_ = direction; }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool invert() const { return invert_; }
  void SetInvert(bool invert) { invert_ = invert; }

  // The sprite's pixel size.
  const void* batchKey() const override { return atlas_.get(); }
  void MakePixelPerfect() override;
  void Fill(DrawContext& context) override;

 private:
  void FillRadial(DrawContext& context, render::TextureId texture, const LocalRect& rect, const render::RectF& uv,
                  render::Color32 color) const;

  std::shared_ptr<render::Atlas> atlas_;
  std::string spriteName_;
  std::string reportedMissing_;
  Type type_ = Type::Simple;
  FillDirection fillDirection_ = FillDirection::Horizontal;
  float fillAmount_ = 1;
  bool invert_ = false;
};

// The names templates and calls by name give these values by.
inline std::span<const std::pair<std::string_view, UISprite::Type>> BoundEnumNames(UISprite::Type) {
  static constexpr std::pair<std::string_view, UISprite::Type> kNames[] = {
      {"Simple", UISprite::Type::Simple}, {"Sliced", UISprite::Type::Sliced}, {"Filled", UISprite::Type::Filled}};
  return kNames;
}
inline std::span<const std::pair<std::string_view, UISprite::FillDirection>> BoundEnumNames(UISprite::FillDirection) {
  static constexpr std::pair<std::string_view, UISprite::FillDirection> kNames[] = {
      {"Horizontal", UISprite::FillDirection::Horizontal},
      {"Vertical", UISprite::FillDirection::Vertical},
      {"Radial90", UISprite::FillDirection::Radial90},
      {"Radial180", UISprite::FillDirection::Radial180},
      {"Radial360", UISprite::FillDirection::Radial360}};
  return kNames;
}

}  // namespace engine::ui
