// 50 skeleton actors (50 bones each) advanced and drawn per frame offscreen, against an empty frame on the same
// backend and against the update alone.
#include <benchmark/benchmark.h>

#include "bench/EngineBenchSkeleton.h"
#include "engine/anim/Atlas.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/ui/UiRenderer.h"

namespace engine::anim {
namespace {

constexpr int kBones = 50;

// The pointers in roots and actors do not own anything: root holds the tree they point into, so a
// Stage has to outlive every frame run on it.
struct Stage {
  core::Ref<GameObject> root;
  std::vector<GameObject*> roots;
  std::vector<SkeletonAnimation*> actors;
};

Stage MakeStage(int actors) {
  auto atlas = Atlas::Parse(bench::BenchAtlasText(kBones)).value();
  auto data = SkeletonJson(atlas).ReadSkeletonData(bench::BenchSkeletonJson(kBones)).value();
  auto stateData = std::make_shared<AnimationStateData>(data);
  stateData->defaultMix = 0.2f;
  render::Image pageImage(256, 256);
  for (int y = 0; y < 256; ++y) {
    // Both coordinates stop at 255, so the casts to uint8_t lose nothing; a page larger than 256
    // would wrap its gradient.
    for (int x = 0; x < 256; ++x) pageImage.Set(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 128, 255});
  }
  // One texture serves every actor, so the page is built once per stage. The image is moved into
  // it and must not be used afterwards.
  auto page = std::make_shared<ui::SharedTexture>(std::move(pageImage));
  Stage stage;
  stage.root = GameObject::CreateDetached("Root");
  stage.root->AddComponent<ui::UIRoot>();
  stage.root->AddComponent<ui::Panel>();
  for (int i = 0; i < actors; ++i) {
    auto object = GameObject::CreateDetached("Actor" + std::to_string(i));
    object->SetParent(stage.root.get());
    // Ten actors to a row: actor 23 lands in column 3 of row 2, at x = -400 + 270 = -130 and y =
    // -200 + 200 = 0.
    object->SetLocalPosition({-400.0f + (i % 10) * 90.0f, -200.0f + (i / 10) * 100.0f, 0});
    auto* actor = object->AddComponent<SkeletonAnimation>();
    actor->SetSkeleton(stateData, {page});
    actor->state().SetAnimation(0, i % 2 ? "relex" : "move", true);
    // Starts each actor at a different time, so neighbours do not share one pose: actor 10 begins
    // 0.17 s in.
    actor->Advance(i * 0.017f);
    stage.actors.push_back(actor);
  }
  stage.roots.push_back(stage.root.get());
  return stage;
}

void FiftyActorsUpdateAndDraw(benchmark::State& state) {
  auto screen = render::OffscreenBackend::Create(960, 640).value();
  ui::UiRenderer renderer(*screen);
  Stage stage = MakeStage(static_cast<int>(state.range(0)));
  // Untimed frames first, so that work done only on first use stays out of the measured loop.
  for (int i = 0; i < 3; ++i) renderer.RenderFrame(stage.roots);
  for (auto _ : state) {
    // A fixed step of 1/30 s, not the time elapsed, keeps the animated work independent of the
    // machine's speed.
    for (SkeletonAnimation* actor : stage.actors) actor->Advance(1.0f / 30);
    renderer.RenderFrame(stage.roots);
  }
  // Read after the loop, so both counters describe the last frame, not a sum over the run.
  state.counters["draw_calls"] = screen->drawCallsLastFrame;
  state.counters["quads"] = static_cast<double>(renderer.stats().quads);
}
BENCHMARK(FiftyActorsUpdateAndDraw)->Arg(50)->Unit(benchmark::kMillisecond);

// The animation update alone (apply timelines, world transforms) for the same actors.
void FiftyActorsUpdateOnly(benchmark::State& state) {
  // No backend or renderer is created here; the gap to the benchmark above is the cost of drawing.
  Stage stage = MakeStage(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (SkeletonAnimation* actor : stage.actors) actor->Advance(1.0f / 30);
  }
}
BENCHMARK(FiftyActorsUpdateOnly)->Arg(50)->Unit(benchmark::kMillisecond);

// Reference: an empty frame (clear and present) on the same backend.
void EmptyFrame(benchmark::State& state) {
  auto screen = render::OffscreenBackend::Create(960, 640).value();
  ui::UiRenderer renderer(*screen);
  std::vector<GameObject*> none;
  for (auto _ : state) renderer.RenderFrame(none);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine::anim
