// Screen and container anchors.
#include "engine/ui/Anchor.h"

#include "engine/Application.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

void UIAnchor::Update() {
  if (runOnlyOnce && applied_) return;
  Apply();
}

void UIAnchor::Apply() {
  applied_ = true;
  // The area in world (design) units: the container's rectangle, or the whole screen around the origin.
  float left, bottom, right, top;
  if (Widget* widget = container_.Get()) {
    LocalRect rect = widget->localRect();
    Affine world = widget->gameObject()->localToWorld();
    Vector3 a = world.Apply({rect.left, rect.bottom, 0}), b = world.Apply({rect.right, rect.top, 0});
    left = std::min(a.x, b.x), right = std::max(a.x, b.x), bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
  } else {
    render::SizeI screen{Screen::width(), Screen::height()};
    if (EventSystem* events = EventSystem::Current()) screen = events->screenSize();
    if (screen.width <= 0 || screen.height <= 0) screen = {UIRoot::kDesignWidth, UIRoot::kDesignHeight};
    float halfWidth = screen.width / UIRoot::PixelScale(screen) / 2, halfHeight = UIRoot::kDesignHeight / 2.0f;
    left = -halfWidth, right = halfWidth, bottom = -halfHeight, top = halfHeight;
  }
  float x = (left + right) / 2, y = (bottom + top) / 2;
  switch (side) {
    case Side::BottomLeft: x = left, y = bottom; break;
    case Side::Left: x = left; break;
    case Side::TopLeft: x = left, y = top; break;
    case Side::Top: y = top; break;
    case Side::TopRight: x = right, y = top; break;
    case Side::Right: x = right; break;
    case Side::BottomRight: x = right, y = bottom; break;
    case Side::Bottom: y = bottom; break;
    case Side::Center: break;
  }
  x += relativeOffset.x * (right - left) + pixelOffset.x;
  y += relativeOffset.y * (top - bottom) + pixelOffset.y;
  GameObject& self = *gameObject();
  Vector3 position = self.position();
  if (position.x != x || position.y != y) self.SetPosition({x, y, position.z});
}

}  // namespace engine::ui
