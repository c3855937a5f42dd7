// Screen and container anchors, and widgets stretched between their container's sides.
#include "engine/ui/Anchor.h"

#include <cmath>

#include "engine/Application.h"
#include "engine/Binding.h"
#include "engine/ui/ClassBindings.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

namespace {

// The container's rectangle in world (design) units, or the whole screen around the origin.
LocalRect ContainerArea(Widget* widget) {
  if (widget != nullptr) {
    LocalRect rect = widget->localRect();
    Affine world = widget->gameObject()->localToWorld();
    Vector3 a = world.Apply({rect.left, rect.bottom, 0}), b = world.Apply({rect.right, rect.top, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  render::SizeI screen{Screen::width(), Screen::height()};
  if (EventSystem* events = EventSystem::Current()) screen = events->screenSize();
  if (screen.width <= 0 || screen.height <= 0) screen = {UIRoot::kDesignWidth, UIRoot::kDesignHeight};
  float halfWidth = screen.width / UIRoot::PixelScale(screen) / 2, halfHeight = UIRoot::kDesignHeight / 2.0f;
  return {-halfWidth, -halfHeight, halfWidth, halfHeight};
}

}  // namespace

void UIAnchor::Update() {
  if (runOnlyOnce && applied_) return;
  Apply();
}

void UIAnchor::Apply() {
  applied_ = true;
  const LocalRect area = ContainerArea(container_.Get());
  const float left = area.left, bottom = area.bottom, right = area.right, top = area.top;
  float x = (left + right) / 2, y = (bottom + top) / 2;
  switch (side) {
    case Side::BottomLeft:
      x = left, y = bottom;
      break;
    case Side::Left:
      x = left;
      break;
    case Side::TopLeft:
      x = left, y = top;
      break;
    case Side::Top:
      y = top;
      break;
    case Side::TopRight:
      x = right, y = top;
      break;
    case Side::Right:
      x = right;
      break;
    case Side::BottomRight:
      x = right, y = bottom;
      break;
    case Side::Bottom:
      y = bottom;
      break;
    case Side::Center:
      break;
  }
  x += relativeOffset.x * (right - left) + pixelOffset.x;
  y += relativeOffset.y * (top - bottom) + pixelOffset.y;
  GameObject& self = *gameObject();
  Vector3 position = self.position();
  if (position.x != x || position.y != y) self.SetPosition({x, y, position.z});
}

void UIStretch::Update() {
  if (runOnlyOnce && applied_) return;
  Apply();
}

void UIStretch::Apply() {
  applied_ = true;
  GameObject& self = *gameObject();
  Widget* widget = self.GetComponent<Widget>();
  if (widget == nullptr || widget == container_.Get()) return;
  const LocalRect area = ContainerArea(container_.Get());
  // The widget's current sides in world units (its object's scale counts; rotation is not supported).
  const Vector3 scale = self.lossyScale();
  const float sx = std::abs(scale.x) > 1e-6f ? std::abs(scale.x) : 1,
              sy = std::abs(scale.y) > 1e-6f ? std::abs(scale.y) : 1;
  const Vector3 position = self.position();
  const LocalRect rect = widget->localRect();
  float l = position.x + rect.left * sx, r = position.x + rect.right * sx;
  float b = position.y + rect.bottom * sy, t = position.y + rect.top * sy;
  auto at = [](const Side& side, float low, float high) { return low + side.relative * (high - low) + side.absolute; };
  // Both sides of an axis stretch it; one side moves the widget along it at its size.
  auto axis = [&](const Side& low, const Side& high, float areaLow, float areaHigh, float& from, float& to) {
    const float size = to - from;
    if (low.enabled) from = at(low, areaLow, areaHigh);
    if (high.enabled) to = at(high, areaLow, areaHigh);
    if (low.enabled && !high.enabled) to = from + size;
    if (high.enabled && !low.enabled) from = to - size;
  };
  axis(left, right, area.left, area.right, l, r);
  axis(bottom, top, area.bottom, area.top, b, t);
  const int width = std::max(0, static_cast<int>(std::lround((r - l) / sx)));
  const int height = std::max(0, static_cast<int>(std::lround((t - b) / sy)));
  if (width != widget->width() || height != widget->height()) {
    widget->SetDimensions(width, height);
    widget->MarkAsChanged();
  }
  // Place the pivot so the sides land where asked (centred on the asked span when rounding changed the size).
  const Vec2 fraction = PivotFraction(widget->pivot());
  const float x = (l + r) / 2 + (fraction.x - 0.5f) * width * sx;
  const float y = (b + t) / 2 + (fraction.y - 0.5f) * height * sy;
  if (position.x != x || position.y != y) self.SetPosition({x, y, position.z});
}

// The class binding: the members scripts and calls by name reach.
void BindAnchorClasses() {
  using binding::Register;
  // Offsets as [x, y]; a stretched side as [relative, absolute] of the container (a side not set stays off).
  auto planar = [](Vec2 UIAnchor::*offset) {
    return std::pair{[offset](UIAnchor& a) {
                       return Vector3{(a.*offset).x, (a.*offset).y, 0};
                     },
                     [offset](UIAnchor& a, Vector3 v) {
                       a.*offset = {v.x, v.y};
                     }};
  };
  auto [relativeGet, relativeSet] = planar(&UIAnchor::relativeOffset);
  auto [pixelGet, pixelSet] = planar(&UIAnchor::pixelOffset);
  Register<UIAnchor>()
      .Property("side", &UIAnchor::side)
      .Property("relativeOffset", relativeGet, relativeSet)
      .Property("pixelOffset", pixelGet, pixelSet)
      .Property("runOnlyOnce", &UIAnchor::runOnlyOnce)
      .Setter("container", &UIAnchor::SetContainer);
  auto side = [](UIStretch::Side UIStretch::*member) {
    return [member](UIStretch& s, Vector3 v) { s.*member = {true, v.x, v.y}; };
  };
  Register<UIStretch>()
      .Setter("left", side(&UIStretch::left))
      .Setter("right", side(&UIStretch::right))
      .Setter("bottom", side(&UIStretch::bottom))
      .Setter("top", side(&UIStretch::top))
      .Property("runOnlyOnce", &UIStretch::runOnlyOnce)
      .Setter("container", &UIStretch::SetContainer);
}

}  // namespace engine::ui
