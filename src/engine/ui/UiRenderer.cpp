// UI drawing.
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <climits>

#include "engine/ui/RenderTexture.h"

namespace engine::ui {

namespace {

// Draw walks the roots, renders any render-texture cameras into their own targets, then puts the
// main walk on the screen. DrawWalk runs the render hooks, ranks the panels, sorts the widgets by
// packed keys and fills one shared draw list, with SkipOf deciding both which hooks run and which
// widgets draw. The walks, order arrays and list are members reused between calls, so a camera
// walk holds only until the next one is built.
enum class Skip { None, Transparent, Clipped };

// Why the frame does not draw a widget of the walk, if it does not. Inlined: the draw loop asks it for every widget.
[[gnu::always_inline]] inline Skip SkipOf(const SceneWalk& walk, const SceneWalk::WidgetEntry& entry) {
  const SceneWalk::PanelEntry& panel = walk.panels()[entry.panel];
  const Widget& widget = *entry.widget;
  // Transparency is tested first, so a widget both transparent and outside the clip is not counted
  // as culled. The alphas multiply: 0.02 on the widget and 0.04 on the panel give 0.0008, which is
  // skipped.
  if (widget.alpha() * panel.alpha <= 0.001f) return Skip::Transparent;
  if (panel.clipScreen) {
    render::RectF bounds = walk.ScreenBounds(entry.world, widget.localRect());
    const render::RectI& clip = *panel.clipScreen;
    // Touching edges do not overlap: with a clip from 0 to 100, a widget starting at x = 100 is
    // clipped.
    if (clip.Empty() || bounds.x >= clip.x + clip.width || bounds.x + bounds.width <= clip.x ||
        bounds.y >= clip.y + clip.height || bounds.y + bounds.height <= clip.y) {
      return Skip::Clipped;
    }
  }
  return Skip::None;
}

}  // namespace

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
    // The cameras may have left a texture as the target, so the screen is selected again for the
    // main walk.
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
    // kNoTexture selects the screen, so going on would clear the screen instead of a texture.
    if (texture == render::kNoTexture) continue;
    float scale = camera->orthographicScale() > 0 ? 1.0f / camera->orthographicScale() : 1.0f;
    cameraWalk_.BuildSubtree(*object, Affine(), {target.width() / 2.0f, target.height() / 2.0f}, scale,
                             {target.width(), target.height()});
    // Nested cameras draw first so that their pictures are current when this one draws. The
    // recursion overwrites cameraWalk_, hence the rebuild. The depth starts at 0, so cameras are
    // drawn at levels 0, 1 and 2.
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
  const auto& widgets = walk.widgets();
  for (const SceneWalk::RenderHookEntry& hook : walk.renderHooks()) {
    bool drawn = false;
    for (int i = hook.firstWidget; i < hook.firstWidget + hook.widgetCount && !drawn; ++i)
      drawn = SkipOf(walk, widgets[i]) == Skip::None;
    if (drawn) hook.handler->OnWillRenderObject(walk.worldToCamera());
  }

  const auto& panels = walk.panels();
  panelOrder_.resize(panels.size());
  panelRank_.resize(panels.size());
  for (size_t i = 0; i < panels.size(); ++i) panelOrder_[i] = static_cast<int>(i);
  std::sort(panelOrder_.begin(), panelOrder_.end(),
            [&](int a, int b) { return SceneWalk::DrawsBefore(panels[a], panels[b]); });
  for (size_t rank = 0; rank < panelOrder_.size(); ++rank) panelRank_[panelOrder_[rank]] = static_cast<int>(rank);

  // Drawing order: panel, widget depth, batch (so that widgets sharing a texture merge), tree order. The keys are
  // taken once per widget so that the sort compares plain numbers.
  drawOrder_.resize(widgets.size());
  for (size_t i = 0; i < widgets.size(); ++i) {
    const SceneWalk::WidgetEntry& entry = widgets[i];
    // Panel rank takes the high 32 bits and depth the low ones. Subtracting INT32_MIN shifts
    // signed depths into unsigned order: -1 becomes 2147483647 and 0 becomes 2147483648, so
    // negative depths still sort first.
    drawOrder_[i] = {static_cast<int64_t>(panelRank_[entry.panel]) << 32 |
                         static_cast<uint32_t>(static_cast<int64_t>(entry.widget->depth()) - INT32_MIN),
                     reinterpret_cast<uintptr_t>(entry.widget->batchKey()), entry.order, static_cast<int>(i)};
  }
  std::sort(drawOrder_.begin(), drawOrder_.end(), [](const DrawKey& a, const DrawKey& b) {
    if (a.panelAndDepth != b.panelAndDepth) return a.panelAndDepth < b.panelAndDepth;
    if (a.batch != b.batch) return a.batch < b.batch;
    return a.order < b.order;
  });

  for (const DrawKey& key : drawOrder_) {
    const SceneWalk::WidgetEntry& entry = widgets[key.index];
    const SceneWalk::PanelEntry& panel = panels[entry.panel];
    Widget& widget = *entry.widget;
    // Asked anew, since a hook may have changed a widget's alpha after the first check.
    if (const Skip skip = SkipOf(walk, entry); skip != Skip::None) {
      stats_.widgetsCulled += skip == Skip::Clipped;
      continue;
    }
    list_.SetClip(panel.clipScreen);
    DrawContext context{list_, backend_, glyphs_, entry.world, walk.pixelScale(), walk.screenCenter(), panel.alpha};
    widget.Fill(context);
    widget.MarkDrawn();
    ++stats_.widgetsDrawn;
  }
  // Main and camera walks share this list, so each flushes its quads while its own target is still
  // set.
  stats_.quads += list_.QuadCount();
  list_.Flush(backend_);
}

}  // namespace engine::ui
