// Sprite widget geometry.
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ui/ClassBindings.h"
#include "engine/ui/Template.h"

namespace engine::ui {

// Draws one named atlas picture into the draw context in the shape its type asks for. Fill looks
// the picture up through sprite() each time it runs, insets its texture edges by half a texel,
// then takes one of three ways out: nine pieces for a bordered sliced sprite, a triangle fan
// through FillRadial for a partial radial fill, or a single rectangle, cut short first for a
// partial straight fill. The setters store state that Fill reads later. BindSpriteClass exposes
// the same setters by name, so templates and scripts go through the same clamping and change
// checks as C++ callers.
void UISprite::SetSpriteName(std::string name) {
  if (spriteName_ == name) return;
  spriteName_ = std::move(name);
  MarkAsChanged();
}

// Null when there is no atlas or the atlas lacks the name. Callers may take a non-null result as
// proof that atlas_ is set.
const render::SpriteData* UISprite::sprite() const {
  return atlas_ ? atlas_->Find(spriteName_) : nullptr;
}

void UISprite::SetFillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

// Does nothing until the sprite can be found, so the atlas and the name must be set first. A
// sliced sprite keeps its size, since it is meant to stretch.
void UISprite::MakePixelPerfect() {
  if (const render::SpriteData* data = sprite()) {
    if (type_ != Type::Sliced) SetDimensions(data->rect.width, data->rect.height);
  }
}

namespace {

// A nine-slice's edges in screen pixels, rounded to whole ones, when the widget is drawn unrotated. A renderer that
// rounds a rectangle's position and size apart drops a column between two pieces whose shared edge falls between
// pixels (a scaled frame's seam); pieces on whole pixels meet exactly.
bool SliceEdgesOnPixels(const DrawContext& context, const float (&xs)[4], const float (&ys)[4], float (&screenX)[4],
                        float (&screenY)[4]) {
  // A unit step along x that changes the screen y, or one along y that changes the screen x, means
  // the axes are turned. The output arrays are then left unwritten, so the caller may read them
  // only after a true result.
  const Vec2 origin = context.ToScreen(0, 0), alongX = context.ToScreen(1, 0), alongY = context.ToScreen(0, 1);
  if (alongX.y != origin.y || alongY.x != origin.x) return false;
  for (int i = 0; i < 4; ++i) {
    screenX[i] = std::round(context.ToScreen(xs[i], 0).x);
    screenY[i] = std::round(context.ToScreen(0, ys[i]).y);
  }
  return true;
}

}  // namespace

void UISprite::Fill(DrawContext& context) {
  const render::SpriteData* data = sprite();
  if (data == nullptr) {
    // Only the last missing name is remembered, which keeps a sprite that is filled again and
    // again from logging the same warning each time. An empty name or a missing atlas is silent.
    if (atlas_ && !spriteName_.empty() && reportedMissing_ != spriteName_) {
      reportedMissing_ = spriteName_;
      core::Logger::LogWarning("UISprite " + gameObject()->GetPath() + ": atlas " + atlas_->Name() +
                               " has no sprite \"" + spriteName_ + "\"");
    }
    return;
  }
  // atlas_ needs no null check here, because sprite() found the picture in it.
  render::TextureId texture = GreyTinted() ? atlas_->GreyTexture(context.backend) : atlas_->Texture(context.backend);
  const float atlasWidth = static_cast<float>(atlas_->Pixels().width);
  const float atlasHeight = static_cast<float>(atlas_->Pixels().height);
  const render::Color32 color = PictureColor(context);
  LocalRect rect = localRect();
  // uv edges of the sprite, in atlas fractions (y down), half a texel inside so filtering never reads the
  // neighbouring sprite.
  const float halfU = 0.5f / atlasWidth, halfV = 0.5f / atlasHeight;
  // In an atlas 256 wide, a picture at x 64 with width 32 gets u0 = 64.5/256 and u1 = 95.5/256,
  // the centres of its first and last texel columns.
  float u0 = data->rect.x / atlasWidth + halfU, u1 = (data->rect.x + data->rect.width) / atlasWidth - halfU;
  float v0 = data->rect.y / atlasHeight + halfV, v1 = (data->rect.y + data->rect.height) / atlasHeight - halfV;

  if (type_ == Type::Sliced && data->HasBorder()) {
    // Borders keep their pixel size (shrunk proportionally when the widget is smaller than both borders).
    float bl = static_cast<float>(data->borderLeft), br = static_cast<float>(data->borderRight);
    float bt = static_cast<float>(data->borderTop), bb = static_cast<float>(data->borderBottom);
    // The inner max avoids a division by zero when both borders are 0. With borders of 20 and 20
    // in a width of 30, sx is 0.75: each border shrinks to 15 and the middle column has no width
    // left.
    float sx = std::min(1.0f, rect.Width() / std::max(1.0f, bl + br));
    float sy = std::min(1.0f, rect.Height() / std::max(1.0f, bt + bb));
    float xs[4] = {rect.left, rect.left + bl * sx, rect.right - br * sx, rect.right};
    float ys[4] = {rect.top, rect.top - bt * sy, rect.bottom + bb * sy, rect.bottom};
    // Taking halfU off again gives the picture's exact edge, so the inner cuts fall right on the
    // border line and only the outer edges keep the inset.
    float us[4] = {u0, u0 - halfU + bl / atlasWidth, u1 + halfU - br / atlasWidth, u1};
    float vs[4] = {v0, v0 - halfV + bt / atlasHeight, v1 + halfV - bb / atlasHeight, v1};
    float screenX[4], screenY[4];
    const bool onPixels = SliceEdgesOnPixels(context, xs, ys, screenX, screenY);
    const render::Color32 colors[4] = {color, color, color, color};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        // Local y grows upwards, so ys runs from high to low and a row is empty when its top is
        // not above its bottom. This drops the middle pieces that shrunken borders leave without
        // size, and the pieces of a border of 0.
        if (xs[column + 1] <= xs[column] || ys[row] <= ys[row + 1]) continue;
        const render::RectF uv{us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]};
        if (!onPixels) {
          AddRect(context, texture, {xs[column], ys[row + 1], xs[column + 1], ys[row]}, uv, color, color);
          continue;
        }
        // Rounding can bring two edges closer than a pixel onto the same one; that piece has no
        // area left to draw.
        if (screenX[column + 1] == screenX[column] || screenY[row + 1] == screenY[row]) continue;
        // Already in screen space, so these go to the list directly instead of through AddRect,
        // which is given local coordinates above.
        const Vec2 corners[4] = {{screenX[column], screenY[row]},
                                 {screenX[column + 1], screenY[row]},
                                 {screenX[column + 1], screenY[row + 1]},
                                 {screenX[column], screenY[row + 1]}};
        context.list.AddQuad(texture, corners, uv, colors);
      }
    }
    return;
  }
  // A sliced sprite without borders also passes this point and is drawn as one stretched
  // rectangle.
  if (type_ == Type::Filled) {
    if (fillAmount_ <= 0.001f) return;
    const bool radial = fillDirection_ == FillDirection::Radial90 || fillDirection_ == FillDirection::Radial180 ||
                        fillDirection_ == FillDirection::Radial360;
    // From 0.999 up a radial fill counts as full and uses the plain rectangle, so FillRadial only
    // sees amounts between the two limits.
    if (radial && fillAmount_ < 0.999f) {
      FillRadial(context, texture, rect, {u0, v0, u1 - u0, v1 - v0}, color);
      return;
    }
    if (radial) {
      // Full: the plain picture.
    } else if (fillDirection_ == FillDirection::Horizontal) {
      // Rectangle and texture are cut by the same fraction, so the picture is cropped and not
      // squeezed. A width of 200 at 0.25 keeps the left 50, or the right 50 when inverted.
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
      // Local y grows upwards while v grows downwards, so keeping the bottom part means moving the
      // top edge and v0 together.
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

void UISprite::FillRadial(DrawContext& context, render::TextureId texture, const LocalRect& rect,
                          const render::RectF& uv, render::Color32 color) const {
  // The filled wedge as a fan from its centre: the start ray's end on the rectangle, the corners inside the
  // wedge in sweep order, the end ray's end. Angles are degrees clockwise from straight up.
  Vec2 centre{(rect.left + rect.right) / 2, (rect.bottom + rect.top) / 2};
  float first = 0, range = 360;
  if (fillDirection_ == FillDirection::Radial90) {
    centre = {rect.left, rect.bottom};
    range = 90;
  } else if (fillDirection_ == FillDirection::Radial180) {
    centre = {centre.x, rect.bottom};
    // 270 degrees points left; the half turn then passes straight up at 360 and ends pointing
    // right at 450.
    first = 270;
    range = 180;
  }
  const float sweep = range * fillAmount_;
  // Inverting moves the wedge to the end of the range. Radial180 at 0.25 sweeps 45 degrees, from
  // 270 normally and from 405 to 450 when inverted.
  const float start = first + (invert_ ? range - sweep : 0);
  constexpr float kDegrees = 3.14159265358979f / 180;
  // Finds where a ray from the centre leaves the rectangle: the nearest of the edges it heads for.
  // The 1e-6 limits matter on straight rays, because the cosine of 90 degrees may come out as a
  // tiny nonzero number; with the centre on the bottom edge that would give t = 0 and pull the
  // point back onto the centre.
  auto along = [&](float angle) {
    const float dx = std::sin(angle * kDegrees), dy = std::cos(angle * kDegrees);
    float t = std::numeric_limits<float>::max();
    if (dx > 1e-6f) t = std::min(t, (rect.right - centre.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (rect.left - centre.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (rect.top - centre.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (rect.bottom - centre.y) / dy);
    return Vec2{centre.x + dx * t, centre.y + dy * t};
  };
  // Seven is the most there can be: the centre, two ray ends and four corners.
  std::array<Vec2, 7> points;
  size_t count = 0;
  points[count++] = centre;
  points[count++] = along(start);
  std::array<std::pair<float, Vec2>, 4> corners;
  size_t inside = 0;
  for (Vec2 corner : {Vec2{rect.left, rect.top}, Vec2{rect.right, rect.top}, Vec2{rect.right, rect.bottom},
                      Vec2{rect.left, rect.bottom}}) {
    const float dx = corner.x - centre.x, dy = corner.y - centre.y;
    // Radial90 has its centre on a corner, which has no direction of its own.
    if (std::abs(dx) < 1e-4f && std::abs(dy) < 1e-4f) continue;
    // With dx as the first argument the angle is measured clockwise from straight up, as in
    // along().
    const float angle = std::atan2(dx, dy) / kDegrees;
    // The 720 keeps the value positive before fmod, as start can reach 450 and angle can be as low
    // as -180. A corner at -45 with start 270 gives 405, so an offset of 45.
    const float offset = std::fmod(angle - start + 720.0f, 360.0f);
    // Corners lying on either end ray are left out, since along() already supplies those points.
    if (offset > 1e-3f && offset < sweep - 1e-3f) corners[inside++] = {offset, corner};
  }
  // The loop begins at the top left, but a full-circle sweep meets the top right first. Unsorted
  // corners would make the fan's triangles overlap.
  std::sort(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(inside),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i < inside; ++i) points[count++] = corners[i].second;
  points[count++] = along(start + sweep);

  std::array<render::Vertex, 7> vertices;
  const float width = std::max(1e-6f, rect.Width()), height = std::max(1e-6f, rect.Height());
  for (size_t i = 0; i < count; ++i) {
    // Texture coordinates follow each point's place in the whole rectangle, so the picture stays
    // still while the wedge grows.
    const float u = uv.x + (points[i].x - rect.left) / width * uv.width;
    const float v = uv.y + (rect.top - points[i].y) / height * uv.height;
    vertices[i] = {context.ToScreen(points[i].x, points[i].y), color, {u, v}};
  }
  std::array<int, 15> indices;
  size_t used = 0;
  // Each triangle joins the centre to two neighbouring rim points: count - 2 triangles, at most 5,
  // which fills the 15 indices.
  for (size_t i = 1; i + 1 < count; ++i) {
    indices[used++] = 0;
    indices[used++] = static_cast<int>(i);
    indices[used++] = static_cast<int>(i + 1);
  }
  context.list.AddTriangles(texture, std::span<const render::Vertex>(vertices.data(), count),
                            std::span<const int>(indices.data(), used));
}

// The class binding: the members scripts and calls by name reach.
void BindSpriteClass() {
  using binding::Register;
  Register<UISprite>("Widget")
      .Property("spriteName", &UISprite::spriteName, &UISprite::SetSpriteName)
      .Also("sprite")
      .Property("fillAmount", &UISprite::fillAmount, &UISprite::SetFillAmount)
      // The atlas by its name in the atlas library.
      .Property(
          "atlas", [](UISprite& s) { return s.atlas() ? s.atlas()->Name() : std::string(); },
          [](UISprite& s, std::string name) -> core::Status {
            // An unknown name fails before SetAtlas, so the sprite keeps the atlas it had.
            auto atlas = AtlasLibrary::Instance().Find(name);
            if (!atlas) return core::Fail("no atlas \"" + name + "\"");
            s.SetAtlas(std::move(atlas));
            return {};
          })
      .Property("spriteType", &UISprite::type, &UISprite::SetType)
      .Property("fillDirection", &UISprite::fillDirection, &UISprite::SetFillDirection)
      .Property("invert", &UISprite::invert, &UISprite::SetInvert)
      // Sizes the sprite to its picture when set (a template's request, not a state).
      .Setter("pixelPerfect",
              [](UISprite& s, bool pixelPerfect) {
                // False changes nothing; it does not restore an earlier size.
                if (pixelPerfect) s.MakePixelPerfect();
              })
      .Hidden();
}

}  // namespace engine::ui
