// Sprite widget geometry.
#include "engine/ui/Sprite.h"

#include <algorithm>

#include "core/Logger.h"

namespace engine::ui {

void UISprite::SetSpriteName(std::string name) {
  if (spriteName_ == name) return;
  spriteName_ = std::move(name);
  MarkAsChanged();
}

const render::SpriteData* UISprite::sprite() const { return atlas_ ? atlas_->Find(spriteName_) : nullptr; }

void UISprite::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void UISprite::MakePixelPerfect() {
  if (const render::SpriteData* data = sprite()) {
    if (type_ != Type::Sliced) SetDimensions(data->rect.width, data->rect.height);
  }
}

void UISprite::Fill(DrawContext& context) {
  const render::SpriteData* data = sprite();
  if (data == nullptr) {
    if (atlas_ && !spriteName_.empty() && reportedMissing_ != spriteName_) {
      reportedMissing_ = spriteName_;
      core::Logger::LogWarning("UISprite " + gameObject()->GetPath() + ": atlas " + atlas_->Name() +
                               " has no sprite \"" + spriteName_ + "\"");
    }
    return;
  }
  render::TextureId texture = atlas_->Texture(context.backend);
  const float atlasWidth = static_cast<float>(atlas_->Pixels().width);
  const float atlasHeight = static_cast<float>(atlas_->Pixels().height);
  const render::Color32 color = DrawColor(context);
  LocalRect rect = localRect();
  // uv edges of the sprite, in atlas fractions (y down), half a texel inside so filtering never reads the
  // neighbouring sprite.
  const float halfU = 0.5f / atlasWidth, halfV = 0.5f / atlasHeight;
  float u0 = data->rect.x / atlasWidth + halfU, u1 = (data->rect.x + data->rect.width) / atlasWidth - halfU;
  float v0 = data->rect.y / atlasHeight + halfV, v1 = (data->rect.y + data->rect.height) / atlasHeight - halfV;

  if (type_ == Type::Sliced && data->HasBorder()) {
    // Borders keep their pixel size (shrunk proportionally when the widget is smaller than both borders).
    float bl = static_cast<float>(data->borderLeft), br = static_cast<float>(data->borderRight);
    float bt = static_cast<float>(data->borderTop), bb = static_cast<float>(data->borderBottom);
    float sx = std::min(1.0f, rect.Width() / std::max(1.0f, bl + br));
    float sy = std::min(1.0f, rect.Height() / std::max(1.0f, bt + bb));
    float xs[4] = {rect.left, rect.left + bl * sx, rect.right - br * sx, rect.right};
    float ys[4] = {rect.top, rect.top - bt * sy, rect.bottom + bb * sy, rect.bottom};
    float us[4] = {u0, u0 - halfU + bl / atlasWidth, u1 + halfU - br / atlasWidth, u1};
    float vs[4] = {v0, v0 - halfV + bt / atlasHeight, v1 + halfV - bb / atlasHeight, v1};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        if (xs[column + 1] <= xs[column] || ys[row] <= ys[row + 1]) continue;
        AddRect(context, texture, {xs[column], ys[row + 1], xs[column + 1], ys[row]},
                {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]}, color, color);
      }
    }
    return;
  }
  if (type_ == Type::Filled) {
    if (fillAmount_ <= 0.001f) return;
    if (fillDirection_ == FillDirection::Horizontal) {
      float cut = rect.Width() * fillAmount_;
      float ucut = (u1 - u0) * fillAmount_;
      if (!invert_) {
        rect.right = rect.left + cut;
        u1 = u0 + ucut;
      } else {
        rect.left = rect.right - cut;
        u0 = u1 - ucut;
      }
    } else {
      float cut = rect.Height() * fillAmount_;
      float vcut = (v1 - v0) * fillAmount_;
      if (!invert_) {  // fills upwards from the bottom
        rect.top = rect.bottom + cut;
        v0 = v1 - vcut;
      } else {
        rect.bottom = rect.top - cut;
        v1 = v0 + vcut;
      }
    }
  }
  AddRect(context, texture, rect, {u0, v0, u1 - u0, v1 - v0}, color, color);
}

}  // namespace engine::ui
