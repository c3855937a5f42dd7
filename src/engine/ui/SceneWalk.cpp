// The per-frame walk over UI trees.
#include "engine/ui/SceneWalk.h"

#include <climits>
#include <cmath>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Binding.h"
#include "engine/ui/ClassBindings.h"
#include "engine/ui/Grid.h"
#include "engine/ui/RenderTexture.h"

namespace engine::ui {

// Walks active UI trees depth first and collects flat lists of panels, widgets, colliders, render
// hooks and render-texture cameras. Build and BuildSubtree clear the previous lists, then let
// Visit recurse, handing down the parent's world transform and the index of the enclosing panel.
// Entries name their panel by index into panels_, where slot 0 is the implicit panel without a
// clip. One counter, order_, numbers panels, widgets and colliders in tree order. The lists hold
// raw pointers, so they are good only while the walked objects live and until the next walk.
void SceneWalk::Reset(Vec2 screenCenter, float pixelScale, render::SizeI screen) {
  panels_.clear();
  widgets_.clear();
  colliders_.clear();
  cameras_.clear();
  hooks_.clear();
  screenCenter_ = screenCenter;
  pixelScale_ = pixelScale;
  screen_ = screen;
  order_ = 0;
  skipped_ = 0;
  PanelEntry implicit;
  panels_.push_back(implicit);
}

// A root must be active and carry a UIRoot; null entries are passed over. It starts from the
// identity, so its own transform is the first factor in the world transforms below it.
void SceneWalk::Build(const std::vector<GameObject*>& roots, render::SizeI screen) {
  Reset({screen.width / 2.0f, screen.height / 2.0f}, UIRoot::PixelScale(screen), screen);
  worldToCamera_ = Affine();
  for (GameObject* root : roots) {
    if (root == nullptr || !root->activeSelf() || root->GetComponent<UIRoot>() == nullptr) continue;
    Visit(*root, Affine(), 0, false);
  }
}

// Starts at the children, so the root's own components are not collected and its camera is not
// tested. That lets it walk the content under a render-texture camera, which Visit leaves out of
// the enclosing walk.
void SceneWalk::BuildSubtree(const GameObject& root, const Affine& rootWorld, Vec2 screenCenter, float pixelScale,
                             render::SizeI screen) {
  Reset(screenCenter, pixelScale, screen);
  // The children are placed relative to `rootWorld` instead of their root's world transform.
  worldToCamera_ = rootWorld * root.worldToLocal();
  for (size_t i = 0; i < root.childCount(); ++i) Visit(*root.GetChild(i), rootWorld, 0, false);
}

// Takes all four corners, since under rotation any of them can be the extreme one. Screen y grows
// downward, hence the minus: with centre (400, 300) and pixelScale_ 2, the world point (10, 20)
// lands on (420, 260).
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

// An index out of range counts as unclipped. The parents need no visit, because their clips are
// already intersected into clipScreen. The right and bottom edges are outside: x 10 with width 5
// accepts 10 up to, but not including, 15.
bool SceneWalk::InsideClip(int index, Vec2 pixel) const {
  if (index < 0 || index >= static_cast<int>(panels_.size())) return true;
  const PanelEntry& entry = panels_[index];
  if (!entry.clipScreen) return true;
  const render::RectI& clip = *entry.clipScreen;
  return pixel.x >= clip.x && pixel.x < clip.x + clip.width && pixel.y >= clip.y && pixel.y < clip.y + clip.height;
}

namespace {

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool Overlaps(const render::RectF& a, const render::RectI& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

namespace {

// What a component is to the walk. Found with dynamic_cast once per dynamic type, then looked up by the address of
// its type_info (distinct types never share one): the walk visits every component of every frame. A component
// has at most one of the roles and may in addition be a render hook.
enum ComponentKind : uint8_t {
  kOther = 0,
  kWidget = 1,
  kCollider = 2,
  kCamera = 4,
  kPanel = 8,
  kGrid = 16,
  kTable = 32,
  kRenderHook = 64,
};

// The component must not be null, as typeid reads its dynamic type. The list is per thread, so it
// needs no lock, and grows only with the number of distinct component types met.
uint8_t KindOf(Component* component) {
  thread_local std::vector<std::pair<const std::type_info*, uint8_t>> known;
  const std::type_info* type = &typeid(*component);
  for (const auto& [seen, kind] : known) {
    if (seen == type) return kind;
  }
  uint8_t kind = dynamic_cast<Widget*>(component)                ? kWidget
                 : dynamic_cast<BoxCollider*>(component)         ? kCollider
                 : dynamic_cast<RenderTextureCamera*>(component) ? kCamera
                 : dynamic_cast<Panel*>(component)               ? kPanel
                 : dynamic_cast<UIGrid*>(component)              ? kGrid
                 : dynamic_cast<UITable*>(component)             ? kTable
                                                                 : kOther;
  if (dynamic_cast<RenderObjectHandler*>(component) != nullptr) kind |= kRenderHook;
  known.emplace_back(type, kind);
  return kind;
}

// The first live component of each kind on an object, as GetComponent would find them.
struct Parts {
  RenderTextureCamera* camera = nullptr;
  Panel* panel = nullptr;
  UIGrid* grid = nullptr;
  UITable* table = nullptr;
  uint8_t kinds = 0;  // kinds present
};

Parts FindParts(const GameObject& object) {
  Parts parts;
  for (const auto& component : object.components()) {
    Component* raw = component.get();
    const uint8_t kinds = KindOf(raw);
    parts.kinds |= kinds;
    const uint8_t kind = kinds & ~kRenderHook;
    // Widgets and colliders are left to Visit, which goes through them itself. A disabled
    // component still takes its slot here; Visit tests enabled() afterwards.
    if (kind == kOther || kind == kWidget || kind == kCollider || raw->IsDestroyed()) continue;
    if (kind == kCamera && parts.camera == nullptr) parts.camera = static_cast<RenderTextureCamera*>(raw);
    if (kind == kPanel && parts.panel == nullptr) parts.panel = static_cast<Panel*>(raw);
    if (kind == kGrid && parts.grid == nullptr) parts.grid = static_cast<UIGrid*>(raw);
    if (kind == kTable && parts.table == nullptr) parts.table = static_cast<UITable*>(raw);
  }
  return parts;
}

}  // namespace

void SceneWalk::Visit(const GameObject& object, const Affine& parentWorld, int panel, bool isRoot) {
  if (!object.activeSelf()) return;
  const Parts parts = FindParts(object);
  if (!isRoot) {
    // An enabled render-texture camera ends the descent: its object is listed, and nothing at or
    // below it enters this walk.
    if (auto* camera = parts.camera; camera != nullptr && camera->enabled()) {
      cameras_.push_back(const_cast<GameObject*>(&object));
      return;
    }
  }
  Affine world = parentWorld * Affine::Compose(object.localPosition(), object.localEulerAngles(), object.localScale());
  int current = panel;
  if (Panel* p = parts.panel; p != nullptr && p->enabled()) {
    PanelEntry entry;
    // A reference into panels_, so it must not be used after the push_back below, which may move
    // the storage.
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
      // The intersection keeps a nested clip from reaching outside its ancestors' clips; the
      // outermost clipping panel has nothing to intersect with and takes its own.
      entry.clipScreen = entry.clipScreen ? entry.clipScreen->Intersect(clip) : clip;
      entry.clips = true;
    }
    current = static_cast<int>(panels_.size());
    panels_.push_back(entry);
  }

  int widgetDepth = INT_MIN;
  BoxCollider* collider = nullptr;
  // Marks where this object's widgets begin. They stay contiguous because children are visited
  // later, which lets a hook entry name them by start and count.
  const size_t firstWidget = widgets_.size();
  if (parts.kinds & (kWidget | kCollider)) {
    for (const auto& component : object.components()) {
      Component* raw = component.get();
      const uint8_t kind = KindOf(raw) & ~kRenderHook;
      if (kind == kWidget) {
        auto* widget = static_cast<Widget*>(raw);
        if (!widget->enabled() || IsDestroyed(widget)) continue;
        widgets_.push_back({widget, world, current, order_++});
        widgetDepth = std::max(widgetDepth, widget->depth());
      } else if (kind == kCollider) {
        auto* box = static_cast<BoxCollider*>(raw);
        if (box->enabled() && !IsDestroyed(box) && collider == nullptr) collider = box;
      }
    }
  }
  if (collider != nullptr) {
    // The collider takes the object's highest widget depth: widgets at 3 and 7 give 7, no widget
    // gives 0.
    colliders_.push_back({collider, world, current, widgetDepth == INT_MIN ? 0 : widgetDepth, order_++});
  }
  // Only objects that draw have their hooks called.
  if ((parts.kinds & kRenderHook) && widgets_.size() > firstWidget) {
    for (const auto& component : object.components()) {
      Component* raw = component.get();
      if (!(KindOf(raw) & kRenderHook) || !raw->enabled() || raw->IsDestroyed()) continue;
      hooks_.push_back({dynamic_cast<RenderObjectHandler*>(raw), static_cast<int>(firstWidget),
                        static_cast<int>(widgets_.size() - firstWidget)});
    }
  }

  // Read only before the loop. Visiting a child can add panels and move the storage, so the loop
  // indexes panels_ again.
  const PanelEntry& here = panels_[current];
  UIGrid* grid = here.clips ? parts.grid : nullptr;
  const bool cull = grid != nullptr && grid->enabled() && here.clipScreen.has_value();
  UITable* table = here.clips && !cull ? parts.table : nullptr;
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
      // Negative scale can swap the edges, hence min, max and abs. A child at x 100 with extent
      // -20 to 20 and scale 1 has w 40 and is tested as 40 to 160.
      LocalRect cell{std::min(l, r) - w, std::min(b, t) - h, std::max(l, r) + w, std::max(b, t) + h};
      if (!Overlaps(ScreenBounds(world, cell), *panels_[current].clipScreen)) {
        // Counts one per child, however much lies below it.
        ++skipped_;
        continue;
      }
    } else if (cull) {
      // A cell is in view when the cell-sized box around the child's position (one cell of margin) meets the clip.
      Vector3 p = child.localPosition();
      float w = grid->cellWidth(), h = grid->cellHeight();
      // With cellWidth 50, a child at x 200 is tested as 150 to 250.
      LocalRect cell{p.x - w, p.y - h, p.x + w, p.y + h};
      if (!Overlaps(ScreenBounds(world, cell), *panels_[current].clipScreen)) {
        ++skipped_;
        continue;
      }
    }
    Visit(child, world, current, false);
  }
}

// The class binding: the members scripts and calls by name reach.
void BindColliderClass() {
  using binding::Register;
  Register<BoxCollider>()
      .Property("center", &BoxCollider::center, &BoxCollider::SetCenter)
      .Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

}  // namespace engine::ui
