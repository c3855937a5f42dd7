// One pass over the UI trees collecting panels, widgets and colliders with their world transforms, skipping what
// clipped grids and tables keep out of view.
#pragma once

#include <optional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class BoxCollider;

class SceneWalk {
 public:
  struct PanelEntry {
    Panel* panel = nullptr;  // null for the implicit panel of widgets outside any panel
    Affine world;
    int parent = -1;
    bool clips = false;
    std::optional<render::RectI> clipScreen;  // intersected with the parents' clips
    float alpha = 1;
    int depth = 0;
    float z = 0;  // world z: among panels of equal depth the nearer one (smaller z) is in front
    int order = 0;
  };
  // Drawing order of panels: depth, then distance (farther first), then tree order.
  static bool DrawsBefore(const PanelEntry& a, const PanelEntry& b) {
    if (a.depth != b.depth) return a.depth < b.depth;
    if (a.z != b.z) return a.z > b.z;
    return a.order < b.order;
  }
  struct WidgetEntry {
    Widget* widget;
    Affine world;
    int panel;
    int order;
  };
  // A component that hears when its object is about to be drawn, and the range of that object's widgets in
  // widgets(): it is called when one of them is drawn.
  struct RenderHookEntry {
    RenderObjectHandler* handler;
    int firstWidget;
    int widgetCount;
  };
  struct ColliderEntry {
    BoxCollider* collider;
    Affine world;
    int panel;
    int depth;  // the highest widget depth on the collider's object
    int order;
  };

  // Walks `roots` (active ones) for a screen of `screen` pixels. With `design` set, coordinates map to that screen
  // through the UI root's scaling; a render-texture camera passes its own mapping.
  void Build(const std::vector<GameObject*>& roots, render::SizeI screen);
  void BuildSubtree(const GameObject& root, const Affine& rootWorld, Vec2 screenCenter, float pixelScale,
                    render::SizeI screen);

  const std::vector<PanelEntry>& panels() const { return panels_; }
  const std::vector<WidgetEntry>& widgets() const { return widgets_; }
  const std::vector<ColliderEntry>& colliders() const { return colliders_; }
  const std::vector<GameObject*>& renderTextureCameras() const { return cameras_; }
  const std::vector<RenderHookEntry>& renderHooks() const { return hooks_; }
  // From world space to the space this walk draws in: the identity for the screen, the camera object's local
  // space (then `rootWorld`) for a subtree.
  const Affine& worldToCamera() const { return worldToCamera_; }
  Vec2 screenCenter() const { return screenCenter_; }
  float pixelScale() const { return pixelScale_; }
  // Objects whose subtree was skipped because a clipped grid or table kept them out of view.
  size_t skippedSubtrees() const { return skipped_; }

  // Screen bounding box of a local rectangle under `world`.
  render::RectF ScreenBounds(const Affine& world, const LocalRect& rect) const;
  // Whether the screen point lies inside the clip of panel `index` and all its parents.
  bool InsideClip(int index, Vec2 pixel) const;

 private:
  void Visit(const GameObject& object, const Affine& parentWorld, int panel, bool isRoot);
  void Reset(Vec2 screenCenter, float pixelScale, render::SizeI screen);

  std::vector<PanelEntry> panels_;
  std::vector<WidgetEntry> widgets_;
  std::vector<ColliderEntry> colliders_;
  std::vector<GameObject*> cameras_;
  std::vector<RenderHookEntry> hooks_;
  std::vector<Widget*> scratch_;
  Affine worldToCamera_;
  Vec2 screenCenter_;
  float pixelScale_ = 1;
  render::SizeI screen_;
  int order_ = 0;
  size_t skipped_ = 0;
};

}  // namespace engine::ui
