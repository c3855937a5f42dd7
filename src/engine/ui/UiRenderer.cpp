// UI drawing.
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <functional>

#include "engine/ui/RenderTexture.h"

namespace engine::ui {

UiRenderer::UiRenderer(render::RenderBackend& backend) : backend_(backend), glyphs_(backend) {}

void UiRenderer::RenderFrame(const std::vector<GameObject*>& roots, render::Color32 clear) {
  backend_.SetTarget(render::kNoTexture);
  backend_.Clear(clear);
  Draw(roots);
  backend_.Present();
}

void UiRenderer::Draw(const std::vector<GameObject*>& roots) {
  stats_ = {};
  Widget::BeginDrawFrame();
  walk_.Build(roots, backend_.OutputSize());
  if (!walk_.renderTextureCameras().empty()) {
    DrawCameras(walk_.renderTextureCameras(), 0);
    backend_.SetTarget(render::kNoTexture);
  }
  DrawWalk(walk_);
  stats_.subtreesSkipped += walk_.skippedSubtrees();
  Widget::EndDrawFrame();
}

void UiRenderer::DrawCameras(const std::vector<GameObject*>& cameras, int depthLimit) {
  // Copy: the camera walk below reuses storage.
  for (GameObject* object : std::vector<GameObject*>(cameras)) {
    auto* camera = object->GetComponent<RenderTextureCamera>();
    if (camera == nullptr || !camera->target()) continue;
    RenderTexture& target = *camera->target();
    render::TextureId texture = target.Texture(backend_);
    if (texture == render::kNoTexture) continue;
    float scale = camera->orthographicScale() > 0 ? 1.0f / camera->orthographicScale() : 1.0f;
    cameraWalk_.BuildSubtree(*object, Affine(), {target.width() / 2.0f, target.height() / 2.0f}, scale,
                             {target.width(), target.height()});
    if (depthLimit < 2 && !cameraWalk_.renderTextureCameras().empty()) {
      DrawCameras(cameraWalk_.renderTextureCameras(), depthLimit + 1);
      cameraWalk_.BuildSubtree(*object, Affine(), {target.width() / 2.0f, target.height() / 2.0f}, scale,
                               {target.width(), target.height()});
    }
    backend_.SetTarget(texture);
    backend_.Clear(camera->clearColor().ToBytes());
    DrawWalk(cameraWalk_);
  }
}

void UiRenderer::DrawWalk(SceneWalk& walk) {
  const auto& panels = walk.panels();
  panelOrder_.resize(panels.size());
  panelRank_.resize(panels.size());
  for (size_t i = 0; i < panels.size(); ++i) panelOrder_[i] = static_cast<int>(i);
  std::sort(panelOrder_.begin(), panelOrder_.end(),
            [&](int a, int b) { return SceneWalk::DrawsBefore(panels[a], panels[b]); });
  for (size_t rank = 0; rank < panelOrder_.size(); ++rank) panelRank_[panelOrder_[rank]] = static_cast<int>(rank);

  auto& widgets = walk.mutableWidgets();
  std::sort(widgets.begin(), widgets.end(), [&](const SceneWalk::WidgetEntry& a, const SceneWalk::WidgetEntry& b) {
    if (a.panel != b.panel && panelRank_[a.panel] != panelRank_[b.panel]) {
      return panelRank_[a.panel] < panelRank_[b.panel];
    }
    if (a.widget->depth() != b.widget->depth()) return a.widget->depth() < b.widget->depth();
    if (a.widget->batchKey() != b.widget->batchKey()) {
      return std::less<const void*>()(a.widget->batchKey(), b.widget->batchKey());
    }
    return a.order < b.order;
  });

  for (const SceneWalk::WidgetEntry& entry : widgets) {
    const SceneWalk::PanelEntry& panel = panels[entry.panel];
    Widget& widget = *entry.widget;
    if (widget.alpha() * panel.alpha <= 0.001f) continue;
    if (panel.clipScreen) {
      render::RectF bounds = walk.ScreenBounds(entry.world, widget.localRect());
      const render::RectI& clip = *panel.clipScreen;
      if (clip.Empty() || bounds.x >= clip.x + clip.width || bounds.x + bounds.width <= clip.x ||
          bounds.y >= clip.y + clip.height || bounds.y + bounds.height <= clip.y) {
        ++stats_.widgetsCulled;
        continue;
      }
    }
    list_.SetClip(panel.clipScreen);
    DrawContext context{list_, backend_, glyphs_, entry.world, walk.pixelScale(), walk.screenCenter(), panel.alpha};
    widget.Fill(context);
    widget.MarkDrawn();
    ++stats_.widgetsDrawn;
  }
  stats_.quads += list_.QuadCount();
  list_.Flush(backend_);
}

}  // namespace engine::ui
