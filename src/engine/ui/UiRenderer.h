// Draws the UI trees of the running scene through a backend: panels by depth, widgets by depth within a panel,
// clipped and culled, render-texture rigs first.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/ui/SceneWalk.h"

namespace engine::ui {

class UiRenderer {
 public:
  explicit UiRenderer(render::RenderBackend& backend);

  // Clears the screen, draws every UI root among `roots` and presents.
  void RenderFrame(const std::vector<GameObject*>& roots, render::Color32 clear = {0, 0, 0, 255});
  // Draws without clearing or presenting (for callers composing a frame).
  void Draw(const std::vector<GameObject*>& roots);

  render::RenderBackend& backend() { return backend_; }
  render::GlyphCache& glyphs() { return glyphs_; }
  const SceneWalk& lastWalk() const { return walk_; }

  struct Stats {
    int widgetsDrawn = 0;
    int widgetsCulled = 0;
    size_t subtreesSkipped = 0;
    size_t quads = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  void DrawWalk(SceneWalk& walk);
  void DrawCameras(const std::vector<GameObject*>& cameras, int depthLimit);

  render::RenderBackend& backend_;
  render::GlyphCache glyphs_;
  render::DrawList list_;
  SceneWalk walk_;
  SceneWalk cameraWalk_;
  std::vector<int> panelRank_;
  std::vector<int> panelOrder_;
  struct DrawKey {
    int64_t panelAndDepth;
    uintptr_t batch;
    int order;
    int index;  // into the walk's widgets
  };
  std::vector<DrawKey> drawOrder_;
  Stats stats_;
};

}  // namespace engine::ui
