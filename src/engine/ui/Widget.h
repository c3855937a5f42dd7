// The widget base (size, pivot, depth, colour), panels with depth, alpha and clipping, the UI root, box colliders.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/Types.h"

namespace engine::ui {

using render::Color;
using render::Vec2;

// A rectangle in a widget's local space, y up.
struct LocalRect {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;
  float Width() const { return right - left; }
  float Height() const { return top - bottom; }
  bool Contains(float x, float y) const { return x >= left && x <= right && y >= bottom && y <= top; }
  bool Overlaps(const LocalRect& o) const {
    return left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top;
  }
};

enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };
// Pivot as a fraction of the size: x from the left, y from the bottom.
Vec2 PivotFraction(Pivot pivot);

// What a widget draws with during one frame.
struct DrawContext {
  render::DrawList& list;
  render::RenderBackend& backend;
  render::GlyphCache& glyphs;
  Affine world;       // the widget's object, in design units
  float pixelScale;   // pixels per design unit
  Vec2 screenCenter;  // pixel position of the design origin
  float alpha;        // the panels' alpha multiplied together

  // A point of the widget's local space in screen pixels (y down).
  Vec2 ToScreen(float x, float y) const {
    Vector3 p = world.Apply({x, y, 0});
    return {screenCenter.x + p.x * pixelScale, screenCenter.y - p.y * pixelScale};
  }
};

// A renderer's shader inputs by name ("_Position", "_Scale"): what effect shaders read. The offscreen rasteriser
// does not use them. Setting a name already present does not allocate.
class MaterialParameters {
 public:
  using Vector4 = std::array<float, 4>;
  void SetVector(std::string_view name, const Vector4& value);
  // Null when the name was never set.
  const Vector4* GetVector(std::string_view name) const;
  size_t vectorCount() const { return vectors_.size(); }

 private:
  std::vector<std::pair<std::string, Vector4>> vectors_;
};

// What a component implements to hear, for each camera about to draw its object, that camera's world-to-camera
// transform. Called only for objects that are drawn: active, with a widget that the frame neither clips away nor
// finds transparent; before the frame sorts and fills its widgets, so changes to them show in the same frame.
// The hook must not create, destroy or move objects in the hierarchy (use Destroy, which waits for the frame end).
class RenderObjectHandler {
 public:
  virtual ~RenderObjectHandler() = default;
  virtual void OnWillRenderObject(const Affine& worldToCamera) = 0;
};

// Any component that draws. Geometry is rebuilt from the current values every frame it is visible.
class Widget : public Component {
 public:
  static constexpr std::string_view kClassName = "Widget";

 public:
  MaterialParameters& material() { return material_; }
  const MaterialParameters& material() const { return material_; }

  int width() const { return width_; }
  int height() const { return height_; }
  virtual void SetWidth(int width);
  virtual void SetHeight(int height);
  void SetDimensions(int width, int height) {
    SetWidth(width);
    SetHeight(height);
  }
  Pivot pivot() const { return pivot_; }
  void SetPivot(Pivot pivot) { pivot_ = pivot; }
  int depth() const { return depth_; }
  void SetDepth(int depth) { depth_ = depth; }
  const Color& color() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  float alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }

  // The rectangle the widget covers in its object's local space (labels lay out first when they size to text).
  virtual LocalRect localRect() const;
  // Tells the widget its content changed so cached layout is rebuilt before the next draw.
  virtual void MarkAsChanged() { changed_ = true; }
  // Whether the last drawn frame drew it (active, enabled, not transparent, not clipped away).
  bool isVisible() const { return drawnInFrame_ != 0 && drawnInFrame_ == lastDrawFrame_; }
  // Called by the renderer.
  void MarkDrawn() { drawnInFrame_ = currentDrawFrame_; }
  static void BeginDrawFrame() { ++currentDrawFrame_; }
  static void EndDrawFrame() { lastDrawFrame_ = currentDrawFrame_; }
  // Resizes to the natural size of its content (sprite pixels, texture size, printed text).
  virtual void MakePixelPerfect() {}

  // Widgets of equal depth in a panel are drawn grouped by this key (their texture), so they batch.
  virtual const void* batchKey() const { return nullptr; }
  // Adds the widget's quads; `context.world` is its object's transform.
  virtual void Fill(DrawContext& context) = 0;

 protected:
  Widget() = default;
  Widget(const Widget& other) = default;
  // Two triangles covering `rect` with texture coordinates `uv` (y down, 0..1).
  void AddRect(DrawContext& context, render::TextureId texture, const LocalRect& rect, const render::RectF& uv,
               render::Color32 top, render::Color32 bottom) const;
  render::Color32 DrawColor(const DrawContext& context) const;
  // The greyed look the game gives what cannot be used yet: a picture tinted opaque black draws in grey, untinted.
  bool GreyTinted() const { return color_.r <= 0 && color_.g <= 0 && color_.b <= 0 && color_.a >= 1; }
  // DrawColor for pictures: white (the context's alpha kept) when grey tinted.
  render::Color32 PictureColor(const DrawContext& context) const;

  int width_ = 100;
  int height_ = 100;
  Pivot pivot_ = Pivot::Center;
  int depth_ = 0;
  Color color_ = Color::White();
  bool changed_ = true;

 private:
  MaterialParameters material_;
  uint64_t drawnInFrame_ = 0;
  static inline uint64_t currentDrawFrame_ = 0;
  static inline uint64_t lastDrawFrame_ = 0;
};

// Groups widgets for drawing order (by depth), shared alpha and clipping.
class Panel final : public Component {
  QO_COMPONENT(Panel)

 public:
  enum class Clipping { None, SoftClip };

  int depth() const { return depth_; }
  // A depth set outright is the panel's own: earlier lifts are forgotten.
  void SetDepth(int depth) {
    depth_ = depth;
    lift_ = 0;
  }
  // How far the panel was raised over its own depth to draw over panels shown before it opened.
  int lift() const { return lift_; }
  int templateDepth() const { return depth_ - lift_; }
  void Raise(int by) {
    depth_ += by;
    lift_ += by;
  }
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = alpha; }
  Clipping clipping() const { return clipping_; }
  void SetClipping(Clipping clipping) { clipping_ = clipping; }
  bool clips() const { return clipping_ != Clipping::None; }

  // The clip region: centre (x, y) and size (z = width, w = height) before the clip offset.
  struct ClipRange {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const ClipRange&, const ClipRange&) = default;
  };
  const ClipRange& baseClipRegion() const { return clipRange_; }
  void SetBaseClipRegion(const ClipRange& range) { clipRange_ = range; }
  Vec2 clipOffset() const { return clipOffset_; }
  void SetClipOffset(Vec2 offset) { clipOffset_ = offset; }
  // The region actually clipped, in the panel object's local space.
  LocalRect clipRect() const;

 private:
  int depth_ = 0;
  int lift_ = 0;
  float alpha_ = 1;
  Clipping clipping_ = Clipping::None;
  ClipRange clipRange_;
  Vec2 clipOffset_;
};

// Marks the top of a UI tree and maps its design space onto the screen: the design height (640) always fills the
// screen height; the origin is the screen centre.
class UIRoot final : public Component {
  QO_COMPONENT(UIRoot)

 public:
  static constexpr int kDesignWidth = 960;
  static constexpr int kDesignHeight = 640;
  static float PixelScale(render::SizeI screen) { return screen.height / static_cast<float>(kDesignHeight); }
  // Screen pixels (y down) to design units (origin at the centre, y up), and back.
  static Vec2 ScreenToDesign(render::SizeI screen, Vec2 pixel);
  static Vec2 DesignToScreen(render::SizeI screen, Vec2 design);
  int manualHeight() const { return kDesignHeight; }
};

// The touch area of an object: events reach the object only through an enabled collider.
class BoxCollider final : public Component {
  QO_COMPONENT(BoxCollider)

 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center) { center_ = center; }
  Vector3 size() const { return size_; }
  void SetSize(Vector3 size) { size_ = size; }
  LocalRect localRect() const {
    return {center_.x - size_.x / 2, center_.y - size_.y / 2, center_.x + size_.x / 2, center_.y + size_.y / 2};
  }

 private:
  Vector3 center_;
  Vector3 size_{100, 100, 0};
};

// The names templates and calls by name give these values by.
inline std::span<const std::pair<std::string_view, Pivot>> BoundEnumNames(Pivot) {
  static constexpr std::pair<std::string_view, Pivot> kNames[] = {
      {"TopLeft", Pivot::TopLeft},        {"Top", Pivot::Top},
      {"TopRight", Pivot::TopRight},      {"Left", Pivot::Left},
      {"Center", Pivot::Center},          {"Right", Pivot::Right},
      {"BottomLeft", Pivot::BottomLeft},  {"Bottom", Pivot::Bottom},
      {"BottomRight", Pivot::BottomRight}};
  return kNames;
}
inline std::span<const std::pair<std::string_view, Panel::Clipping>> BoundEnumNames(Panel::Clipping) {
  static constexpr std::pair<std::string_view, Panel::Clipping> kNames[] = {{"None", Panel::Clipping::None},
                                                                            {"SoftClip", Panel::Clipping::SoftClip}};
  return kNames;
}

}  // namespace engine::ui
