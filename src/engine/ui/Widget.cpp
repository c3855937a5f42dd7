// Widget base, panel, UI root and collider.
#include "engine/ui/Widget.h"

#include "engine/Binding.h"
#include "engine/ui/BindingRules.h"
#include "engine/ui/ClassBindings.h"

namespace engine::ui {

// Turns the settings of widgets, panels and the UI root into the geometry and colours that drawing
// uses, and binds their members for access by name. A widget's pivot and size give its local
// rectangle, whose corners AddRect maps to the screen through the draw context. Local and design
// space have y up and screen pixels have y down, so the conversions flip the sign.
Vec2 PivotFraction(Pivot pivot) {
  switch (pivot) {
    case Pivot::TopLeft:
      return {0, 1};
    case Pivot::Top:
      return {0.5f, 1};
    case Pivot::TopRight:
      return {1, 1};
    case Pivot::Left:
      return {0, 0.5f};
    case Pivot::Center:
      return {0.5f, 0.5f};
    case Pivot::Right:
      return {1, 0.5f};
    case Pivot::BottomLeft:
      return {0, 0};
    case Pivot::Bottom:
      return {0.5f, 0};
    case Pivot::BottomRight:
      return {1, 0};
  }
  return {0.5f, 0.5f};
}

void MaterialParameters::SetVector(std::string_view name, const Vector4& value) {
  for (auto& [key, vector] : vectors_) {
    if (key == name) {
      vector = value;
      return;
    }
  }
  vectors_.emplace_back(std::string(name), value);
}

// The pointer leads into the vector's storage, so adding a new name with SetVector may invalidate
// it.
const MaterialParameters::Vector4* MaterialParameters::GetVector(std::string_view name) const {
  for (const auto& [key, vector] : vectors_)
    if (key == name) return &vector;
  return nullptr;
}

void Widget::SetWidth(int width) {
  // An unchanged size returns early and so keeps the cached layout; negative sizes are stored as
  // 0.
  if (width_ == width) return;
  width_ = std::max(0, width);
  MarkAsChanged();
}

void Widget::SetHeight(int height) {
  if (height_ == height) return;
  height_ = std::max(0, height);
  MarkAsChanged();
}

LocalRect Widget::localRect() const {
  Vec2 fraction = PivotFraction(pivot_);
  // The pivot sits at the local origin: a 100 by 40 widget with pivot TopLeft spans x 0 to 100 and
  // y -40 to 0.
  float left = -fraction.x * width_, bottom = -fraction.y * height_;
  return {left, bottom, left + width_, bottom + height_};
}

render::Color32 Widget::DrawColor(const DrawContext& context) const {
  return color_.WithAlpha(color_.a * context.alpha).ToBytes();
}

render::Color32 Widget::PictureColor(const DrawContext& context) const {
  // The grey tint requires the widget's own alpha to be at least 1, so only the context's alpha is
  // left to apply.
  return GreyTinted() ? Color::White().WithAlpha(context.alpha).ToBytes() : DrawColor(context);
}

void Widget::AddRect(DrawContext& context, render::TextureId texture, const LocalRect& rect, const render::RectF& uv,
                     render::Color32 top, render::Color32 bottom) const {
  // Corners run top left, top right, bottom right, bottom left; the colours below follow the same
  // order, which makes a vertical gradient.
  Vec2 corners[4] = {context.ToScreen(rect.left, rect.top), context.ToScreen(rect.right, rect.top),
                     context.ToScreen(rect.right, rect.bottom), context.ToScreen(rect.left, rect.bottom)};
  render::Color32 colors[4] = {top, top, bottom, bottom};
  context.list.AddQuad(texture, corners, uv, colors);
}

LocalRect Panel::clipRect() const {
  // The range is stored by its centre: centre (10, 0), size 200 by 100 and offset (0, -20) give x
  // -90 to 110 and y -70 to 30.
  float cx = clipRange_.x + clipOffset_.x, cy = clipRange_.y + clipOffset_.y;
  return {cx - clipRange_.width / 2, cy - clipRange_.height / 2, cx + clipRange_.width / 2, cy + clipRange_.height / 2};
}

Vec2 UIRoot::ScreenToDesign(render::SizeI screen, Vec2 pixel) {
  float scale = PixelScale(screen);
  // A screen without height has scale 0, which would divide by zero below; the origin is returned
  // instead.
  if (scale <= 0) return {};
  return {(pixel.x - screen.width / 2.0f) / scale, -(pixel.y - screen.height / 2.0f) / scale};
}

Vec2 UIRoot::DesignToScreen(render::SizeI screen, Vec2 design) {
  float scale = PixelScale(screen);
  // On a 1920 by 1280 screen the scale is 2, so design point (100, 50) lands on pixel (1160, 540).
  return {screen.width / 2.0f + design.x * scale, screen.height / 2.0f - design.y * scale};
}

// The class binding: the members scripts and calls by name reach.
void BindWidgetClasses() {
  using binding::Register;
  using binding::RegisterBase;
  // Writes go through the setters, so a size set by name is clamped and marks the widget as
  // changed.
  RegisterBase<Widget>()
      .Property("width", &Widget::width, &Widget::SetWidth)
      .Property("height", &Widget::height, &Widget::SetHeight)
      .Property("depth", &Widget::depth, &Widget::SetDepth)
      .Property("color", &Widget::color, &Widget::SetColor)
      .Property("alpha", &Widget::alpha, &Widget::SetAlpha)
      .Property("pivot", &Widget::pivot, &Widget::SetPivot)
      .Method("MakePixelPerfect", &Widget::MakePixelPerfect);
  Register<Panel>()
      .Property("alpha", &Panel::alpha, &Panel::SetAlpha)
      .Property("depth", &Panel::depth, &Panel::SetDepth)
      .Property("overlay", &Panel::overlay, &Panel::SetOverlay)
      .Property("clipping", &Panel::clipping, &Panel::SetClipping)
      // The clip region as a rectangle.
      .Property(
          "clipRange",
          [](Panel& p) {
            // x and y carry the centre of the region, not a corner as in other rectangles, and the
            // clip offset is not included.
            const Panel::ClipRange& r = p.baseClipRegion();
            return render::RectF{r.x, r.y, r.width, r.height};
          },
          [](Panel& p, render::RectF r) {
            p.SetBaseClipRegion({r.x, r.y, r.width, r.height});
          });
  ClassRegistry::Instance().DeclareCallback({"ChangeCallback", "Panel", {}});
  Register<UIRoot>();
}

}  // namespace engine::ui
