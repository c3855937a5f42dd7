// One UI frame of a 2,000-widget tree drawn offscreen (software rasteriser), redrawn whole, with the toolkit alone,
// and with the toolkit calling render hooks: time and heap allocations per frame once warm, against an empty frame
// (clear and present) as the reference.
#include <benchmark/benchmark.h>

#include "bench/CountingAllocator.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Template.h"
#include "engine/ui/UiRenderer.h"

namespace engine::ui {
namespace {

struct Scene {
  core::Ref<GameObject> root;
  std::vector<GameObject*> roots;
};

// 20 panels of 100 widgets: 50 sprites from one atlas and 50 short labels, spread over the screen.
Scene MakeScene(int widgets) {
  auto atlas = render::Atlas::LoadFile(std::string(QO_SOURCE_DIR) + "/content/builtin/ui-test/ui-test.atlas.json");
  Scene scene;
  scene.root = GameObject::CreateDetached("Root");
  scene.root->AddComponent<UIRoot>();
  int made = 0;
  for (int p = 0; made < widgets; ++p) {
    core::Ref<GameObject> panelRef = GameObject::CreateDetached("Panel" + std::to_string(p));
    panelRef->SetParent(scene.root.get());
    GameObject* panelObject = panelRef.get();
    panelObject->AddComponent<Panel>()->SetDepth(p);
    for (int i = 0; i < 100 && made < widgets; ++i, ++made) {
      auto child = GameObject::CreateDetached("W" + std::to_string(i));
      child->SetParent(panelObject);
      child->SetLocalPosition({-460.0f + (made % 40) * 23.0f, -300.0f + (made / 40) * 12.0f, 0});
      if (i % 2 == 0) {
        auto* sprite = child->AddComponent<UISprite>();
        if (atlas) sprite->SetAtlas(atlas.value());
        sprite->SetSpriteName(i % 4 == 0 ? "star" : "circle");
        sprite->SetDimensions(16, 16);
      } else {
        auto* label = child->AddComponent<UILabel>();
        label->SetFontSize(12);
        label->SetOverflow(render::Overflow::ResizeFreely);
        label->SetText(i % 3 == 0 ? "武将" : "Lv9");
      }
    }
  }
  scene.roots.push_back(scene.root.get());
  return scene;
}

void UiFrame(benchmark::State& state) {
  auto screen = render::OffscreenBackend::Create(960, 640).value();
  UiRenderer renderer(*screen);
  Scene scene = MakeScene(static_cast<int>(state.range(0)));
  for (int i = 0; i < 3; ++i) renderer.RenderFrame(scene.roots);  // warm: glyphs, textures, layouts, storage
  size_t allocations = 0;
  for (auto _ : state) {
    size_t before = gAllocations.load(std::memory_order_relaxed);
    renderer.RenderFrame(scene.roots);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
  state.counters["widgets_drawn"] = renderer.stats().widgetsDrawn;
  state.counters["draw_calls"] = screen->drawCallsLastFrame;
  state.counters["pixels_redrawn"] = static_cast<double>(screen->pixelsRedrawnLastFrame());
}
BENCHMARK(UiFrame)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same frame with nothing to reuse from the frame before (the clear colour alternates), so every pixel is
// cleared and drawn again: the rasteriser's whole cost.
void UiFrameRedrawnWhole(benchmark::State& state) {
  auto screen = render::OffscreenBackend::Create(960, 640).value();
  UiRenderer renderer(*screen);
  Scene scene = MakeScene(static_cast<int>(state.range(0)));
  for (int i = 0; i < 3; ++i) renderer.RenderFrame(scene.roots);
  size_t allocations = 0;
  int frame = 0;
  for (auto _ : state) {
    size_t before = gAllocations.load(std::memory_order_relaxed);
    renderer.RenderFrame(scene.roots, {0, 0, static_cast<uint8_t>(frame++ % 2), 255});
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
  state.counters["pixels_redrawn"] = static_cast<double>(screen->pixelsRedrawnLastFrame());
}
BENCHMARK(UiFrameRedrawnWhole)->Arg(2000)->Unit(benchmark::kMillisecond);

// A backend that takes the draw calls and rasterises nothing: what the toolkit itself costs on the CPU (walk, sort,
// cull, geometry, batching), as it would in front of an accelerated renderer.
class NullBackend final : public render::RenderBackend {
 public:
  render::SizeI OutputSize() const override { return {960, 640}; }
  render::TextureId CreateTexture(const render::Image&) override { return next_++; }
  render::TextureId CreateRenderTarget(int, int) override { return next_++; }
  void UpdateTexture(render::TextureId, const render::RectI&, const render::Image&) override {}
  void DestroyTexture(render::TextureId) override {}
  render::SizeI TextureSize(render::TextureId) const override { return {1024, 1024}; }
  void SetTarget(render::TextureId) override {}
  void Clear(render::Color32) override {}
  void SetClip(const std::optional<render::RectI>&) override {}
  void DrawTriangles(render::TextureId, std::span<const render::Vertex> vertices, std::span<const int>) override {
    ++drawCallsThisFrame;
    benchmark::DoNotOptimize(vertices.data());
  }
  void Present() override {
    drawCallsLastFrame = drawCallsThisFrame;
    drawCallsThisFrame = 0;
  }
  core::Result<render::Image> ReadPixels(const render::RectI&) override { return core::Fail("none"); }

 private:
  render::TextureId next_ = 1;
};

void UiFrameToolkitOnly(benchmark::State& state) {
  NullBackend screen;
  UiRenderer renderer(screen);
  Scene scene = MakeScene(static_cast<int>(state.range(0)));
  for (int i = 0; i < 3; ++i) renderer.RenderFrame(scene.roots);
  size_t allocations = 0;
  for (auto _ : state) {
    size_t before = gAllocations.load(std::memory_order_relaxed);
    renderer.RenderFrame(scene.roots);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
  state.counters["quads"] = static_cast<double>(renderer.stats().quads);
  state.counters["draw_calls"] = screen.drawCallsLastFrame;
}
BENCHMARK(UiFrameToolkitOnly)->Arg(2000)->Unit(benchmark::kMillisecond);

// A component hearing each frame that its object is about to be drawn, writing two shader inputs as effects do.
class ShaderInputs final : public Component, public RenderObjectHandler {
  QO_COMPONENT(ShaderInputs)

 public:
  void OnWillRenderObject(const Affine& worldToCamera) override {
    const Vector3 p = worldToCamera.Apply(gameObject()->position());
    if (auto* widget = gameObject()->GetComponent<Widget>()) {
      widget->material().SetVector("_Position", {p.x, p.y, p.z, 0});
      widget->material().SetVector("_Scale", {1, 1, 1, 0});
    }
  }
};

// The toolkit frame with one widget in ten carrying such a hook: the hooks' own cost and no allocation once warm.
void UiFrameWithRenderHooks(benchmark::State& state) {
  NullBackend screen;
  UiRenderer renderer(screen);
  Scene scene = MakeScene(static_cast<int>(state.range(0)));
  int hooked = 0;
  for (size_t p = 0; p < scene.root->childCount(); ++p) {
    GameObject* panel = scene.root->GetChild(p);
    for (size_t i = 0; i < panel->childCount(); i += 10, ++hooked) panel->GetChild(i)->AddComponent<ShaderInputs>();
  }
  for (int i = 0; i < 3; ++i) renderer.RenderFrame(scene.roots);
  size_t allocations = 0;
  for (auto _ : state) {
    size_t before = gAllocations.load(std::memory_order_relaxed);
    renderer.RenderFrame(scene.roots);
    allocations += gAllocations.load(std::memory_order_relaxed) - before;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
  state.counters["hooks"] = hooked;
  state.counters["hooks_walked"] = static_cast<double>(renderer.lastWalk().renderHooks().size());
}
BENCHMARK(UiFrameWithRenderHooks)->Arg(2000)->Unit(benchmark::kMillisecond);

// Reference: an empty frame (clear and present) on the same backend.
void EmptyFrame(benchmark::State& state) {
  auto screen = render::OffscreenBackend::Create(960, 640).value();
  UiRenderer renderer(*screen);
  std::vector<GameObject*> none;
  for (auto _ : state) renderer.RenderFrame(none);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine::ui
