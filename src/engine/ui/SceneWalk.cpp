// The per-frame walk over UI trees.
#include "engine/ui/SceneWalk.h"

#include <climits>
#include <cmath>

#include "engine/ui/Grid.h"
#include "engine/ui/RenderTexture.h"

namespace engine::ui {

void SceneWalk::Reset(Vec2 screenCenter, float pixelScale, render::SizeI screen) {
  panels_.clear();
  widgets_.clear();
  colliders_.clear();
  cameras_.clear();
  screenCenter_ = screenCenter;
  pixelScale_ = pixelScale;
  screen_ = screen;
  order_ = 0;
  skipped_ = 0;
  PanelEntry implicit;
  panels_.push_back(implicit);
}

void SceneWalk::Build(const std::vector<GameObject*>& roots, render::SizeI screen) {
  Reset({screen.width / 2.0f, screen.height / 2.0f}, UIRoot::PixelScale(screen), screen);
  for (GameObject* root : roots) {
    if (root == nullptr || !root->activeSelf() || root->GetComponent<UIRoot>() == nullptr) continue;
    Visit(*root, Affine(), 0, false);
  }
}

void SceneWalk::BuildSubtree(const GameObject& root, const Affine& rootWorld, Vec2 screenCenter, float pixelScale,
                             render::SizeI screen) {
  Reset(screenCenter, pixelScale, screen);
  for (size_t i = 0; i < root.childCount(); ++i) Visit(*root.GetChild(i), rootWorld, 0, false);
}

render::RectF SceneWalk::ScreenBounds(const Affine& world, const LocalRect& rect) const {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool first = true;
  for (float x : {rect.left, rect.right}) {
    for (float y : {rect.bottom, rect.top}) {
      Vector3 p = world.Apply({x, y, 0});
      float sx = screenCenter_.x + p.x * pixelScale_, sy = screenCenter_.y - p.y * pixelScale_;
      if (first) {
        minX = maxX = sx;
        minY = maxY = sy;
        first = false;
      }
      minX = std::min(minX, sx), maxX = std::max(maxX, sx);
      minY = std::min(minY, sy), maxY = std::max(maxY, sy);
    }
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

bool SceneWalk::InsideClip(int index, Vec2 pixel) const {
  if (index < 0 || index >= static_cast<int>(panels_.size())) return true;
  const PanelEntry& entry = panels_[index];
  if (!entry.clipScreen) return true;
  const render::RectI& clip = *entry.clipScreen;
  return pixel.x >= clip.x && pixel.x < clip.x + clip.width && pixel.y >= clip.y && pixel.y < clip.y + clip.height;
}

namespace {

bool Overlaps(const render::RectF& a, const render::RectI& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void SceneWalk::Visit(const GameObject& object, const Affine& parentWorld, int panel, bool isRoot) {
  if (!object.activeSelf()) return;
  if (!isRoot) {
    if (auto* camera = object.GetComponent<RenderTextureCamera>(); camera != nullptr && camera->enabled()) {
      cameras_.push_back(const_cast<GameObject*>(&object));
      return;
    }
  }
  Affine world = parentWorld * Affine::Compose(object.localPosition(), object.localEulerAngles(), object.localScale());
  int current = panel;
  if (Panel* p = object.GetComponent<Panel>(); p != nullptr && p->enabled()) {
    PanelEntry entry;
    const PanelEntry& parent = panels_[panel];
    entry.panel = p;
    entry.world = world;
    entry.parent = panel;
    entry.alpha = parent.alpha * p->alpha();
    entry.depth = p->depth();
    entry.z = world.t.z;
    entry.order = order_++;
    entry.clips = parent.clips;
    entry.clipScreen = parent.clipScreen;
    if (p->clips()) {
      render::RectF bounds = ScreenBounds(world, p->clipRect());
      render::RectI clip{static_cast<int>(std::lround(bounds.x)), static_cast<int>(std::lround(bounds.y)),
                         static_cast<int>(std::lround(bounds.width)), static_cast<int>(std::lround(bounds.height))};
      entry.clipScreen = entry.clipScreen ? entry.clipScreen->Intersect(clip) : clip;
      entry.clips = true;
    }
    current = static_cast<int>(panels_.size());
    panels_.push_back(entry);
  }

  int widgetDepth = INT_MIN;
  BoxCollider* collider = nullptr;
  for (const auto& component : object.components()) {
    Component* raw = component.get();
    if (auto* widget = dynamic_cast<Widget*>(raw)) {
      if (!widget->enabled() || IsDestroyed(widget)) continue;
      widgets_.push_back({widget, world, current, order_++});
      widgetDepth = std::max(widgetDepth, widget->depth());
    } else if (auto* box = dynamic_cast<BoxCollider*>(raw)) {
      if (box->enabled() && !IsDestroyed(box) && collider == nullptr) collider = box;
    }
  }
  if (collider != nullptr) {
    colliders_.push_back({collider, world, current, widgetDepth == INT_MIN ? 0 : widgetDepth, order_++});
  }

  const PanelEntry& here = panels_[current];
  UIGrid* grid = here.clips ? object.GetComponent<UIGrid>() : nullptr;
  const bool cull = grid != nullptr && grid->enabled() && here.clipScreen.has_value();
  UITable* table = here.clips && !cull ? object.GetComponent<UITable>() : nullptr;
  const bool cullTable = table != nullptr && table->enabled() && here.clipScreen.has_value();
  for (size_t i = 0; i < object.childCount(); ++i) {
    const GameObject& child = *object.GetChild(i);
    LocalRect extent;
    if (cullTable && table->ChildExtent(&child, extent)) {
      // As for grid cells: the child's cell where the child is now, with one cell of margin all round.
      const Vector3 p = child.localPosition(), s = child.localScale();
      const float l = p.x + extent.left * s.x, r = p.x + extent.right * s.x;
      const float b = p.y + extent.bottom * s.y, t = p.y + extent.top * s.y;
      const float w = std::abs(r - l), h = std::abs(t - b);
      LocalRect cell{std::min(l, r) - w, std::min(b, t) - h, std::max(l, r) + w, std::max(b, t) + h};
      if (!Overlaps(ScreenBounds(world, cell), *panels_[current].clipScreen)) {
        ++skipped_;
        continue;
      }
    } else if (cull) {
      // A cell is in view when the cell-sized box around the child's position (one cell of margin) meets the clip.
      Vector3 p = child.localPosition();
      float w = grid->cellWidth(), h = grid->cellHeight();
      LocalRect cell{p.x - w, p.y - h, p.x + w, p.y + h};
      if (!Overlaps(ScreenBounds(world, cell), *panels_[current].clipScreen)) {
        ++skipped_;
        continue;
      }
    }
    Visit(child, world, current, false);
  }
}

}  // namespace engine::ui
