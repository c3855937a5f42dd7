// The hooks effects need from the frame: components hearing each camera about to draw their object, renderer
// shader inputs, and particle emitters driven by their owner instead of scaled time.
#include <functional>
#include <vector>

#include "engine/ui/ClipAnimation.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

// Records the transforms it is given and paints its sprite red, as an effect would set its shader inputs.
class Watcher final : public Component, public RenderObjectHandler {
  QO_COMPONENT(Watcher)

 public:
  std::vector<Affine> seen;
  void OnWillRenderObject(const Affine& worldToCamera) override {
    seen.push_back(worldToCamera);
    // The colour is set inside the hook, so a red pixel in the same frame proves the hook ran
    // before the draw. The sprite may be absent, as in the case that destroys it.
    if (auto* sprite = gameObject()->GetComponent<UISprite>()) sprite->SetColor({1, 0, 0, 1});
  }
};

// Shared helpers build a watched sprite and read back screen pixels, so a test can compare what
// the hook was told with what was drawn.
class RenderHooks : public UiFixture {
 protected:
  // A white 20 x 20 sprite at `position` under `parent`, watched.
  Watcher* Watched(GameObject* parent, Vector3 position) {
    GameObject* object = GameObject::Create("Effect", parent);
    object->SetLocalPosition(position);
    auto* sprite = object->AddComponent<UISprite>();
    auto atlas = AtlasLibrary::Instance().Load(TestContent() + "/ui-test.atlas.json");
    EXPECT_TRUE(atlas.ok()) << atlas.error();
    // A failed load is reported above and the object is still built, so the caller always gets a
    // Watcher.
    if (atlas) sprite->SetAtlas(atlas.value());
    sprite->SetSpriteName("white");
    sprite->SetDimensions(20, 20);
    return object->AddComponent<Watcher>();
  }
  // Takes a point in UI units; Pixel converts it to screenshot coordinates, which are then
  // truncated to whole pixels.
  render::Color32 ScreenAt(float x, float y) {
    const Vec2 pixel = Pixel(x, y);
    return screen->Screenshot().value().At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
  }
};

TEST_F(RenderHooks, EachCameraCallsTheHookBeforeDrawingTheObject) {
  GameObject* root = MakeRoot();
  // The offset separates world from local space: the sprite at local x 30 sits at world x 37,
  // where the pixel is read. A transform relative to the root would move the test point by 7.
  root->SetLocalPosition({7, 0, 0});
  Watcher* onScreen = Watched(root, {30, 40, 0});
  Step();
  ASSERT_EQ(onScreen->seen.size(), 1u);
  // The screen draws world space as it is; what the hook changed shows in the same frame.
  EXPECT_TRUE(NearlyEqual(onScreen->seen[0].Apply({1, 2, 3}), {1, 2, 3}));
  EXPECT_EQ(ScreenAt(37, 40), (render::Color32{255, 0, 0, 255}));
  Step();
  EXPECT_EQ(onScreen->seen.size(), 2u) << "once a frame";

  // A render-texture camera draws its subtree in its own space; the screen does not draw that subtree.
  GameObject* rig = GameObject::Create("Rig", root);
  rig->SetLocalPosition({2000, 100, 0});
  // Offset and scale both have to be undone by the camera's transform: the sprite at local (5, -3)
  // lies at world (2017, 94) and must come back as (5, -3), while the rig's own position maps to
  // the origin.
  rig->SetLocalScale({2, 2, 1});
  rig->AddComponent<RenderTextureCamera>()->SetTarget(std::make_shared<RenderTexture>(64, 64));
  Watcher* inRig = Watched(rig, {5, -3, 0});
  Step();
  // A second entry would mean that the screen had drawn the subtree too.
  ASSERT_EQ(inRig->seen.size(), 1u);
  EXPECT_TRUE(NearlyEqual(inRig->seen[0].Apply(inRig->gameObject()->position()), {5, -3, 0}));
  EXPECT_TRUE(NearlyEqual(inRig->seen[0].Apply(rig->position()), {0, 0, 0}));
}

// Each case changes one thing on a fresh object, runs a single frame and counts the calls.
TEST_F(RenderHooks, OnlyObjectsThatAreDrawnHearTheHook) {
  struct Case {
    const char* name;
    std::function<void(Watcher&)> change;
    size_t calls;
  };
  const Case cases[] = {
      {"drawn", [](Watcher&) {}, 1},
      {"object inactive", [](Watcher& w) { w.gameObject()->SetActive(false); }, 0},
      {"hook disabled", [](Watcher& w) { w.SetEnabled(false); }, 0},
      {"widget disabled", [](Watcher& w) { w.gameObject()->GetComponent<UISprite>()->SetEnabled(false); }, 0},
      {"widget transparent", [](Watcher& w) { w.gameObject()->GetComponent<UISprite>()->SetAlpha(0); }, 0},
      {"no widget", [](Watcher& w) { DestroyImmediate(w.gameObject()->GetComponent<UISprite>()); }, 0},
      {"clipped away",
       [](Watcher& w) {
         auto* panel = w.gameObject()->parent()->AddComponent<Panel>();
         panel->SetClipping(Panel::Clipping::SoftClip);
         panel->SetBaseClipRegion({0, 0, 100, 100});
         // At x = 300 the 20-wide sprite lies wholly outside the 100 by 100 clip region.
         w.gameObject()->SetLocalPosition({300, 0, 0});
       },
       0},
      {"one of two widgets in view",
       [](Watcher& w) {
         auto* panel = w.gameObject()->parent()->AddComponent<Panel>();
         panel->SetClipping(Panel::Clipping::SoftClip);
         panel->SetBaseClipRegion({0, 0, 100, 100});
         w.gameObject()->SetLocalPosition({300, 0, 0});
         // The 800-wide texture reaches back into the clip region while the sprite stays outside.
         // One visible widget is enough for the hook, and the call comes once for the object.
         w.gameObject()->AddComponent<UITexture>()->SetDimensions(800, 20);
       },
       1},
      {"frame not drawn", [this](Watcher&) { ui->drawEnabled = false; }, 0},
  };
  for (const Case& c : cases) {
    GameObject* root = MakeRoot();
    GameObject* holder = GameObject::Create("Holder", root);
    Watcher* watcher = Watched(holder, {0, 0, 0});
    c.change(*watcher);
    Step();
    EXPECT_EQ(watcher->seen.size(), c.calls) << c.name;
    // The last case turns drawing off on the fixture's shared ui, so it is restored after every
    // case.
    ui->drawEnabled = true;
    DestroyImmediate(root);
  }
}

TEST_F(RenderHooks, RendererShaderInputsAreNamedVectors) {
  GameObject* object = GameObject::Create("Effect", MakeRoot());
  auto* sprite = object->AddComponent<UISprite>();
  MaterialParameters& material = sprite->material();
  // A name that was never set gives a null pointer, not a zero vector, so look-ups must be checked
  // before use.
  EXPECT_EQ(material.GetVector("_Scale"), nullptr);
  material.SetVector("_Scale", {1, 2, 3, 0});
  material.SetVector("_Position", {4, 5, 6, 0});
  material.SetVector("_Scale", {2, 2, 2, 0});
  EXPECT_EQ(material.vectorCount(), 2u) << "setting a name again replaces its value";
  EXPECT_EQ(*material.GetVector("_Scale"), (MaterialParameters::Vector4{2, 2, 2, 0}));
  EXPECT_EQ(*material.GetVector("_Position"), (MaterialParameters::Vector4{4, 5, 6, 0}));

  // An instantiated copy starts with the original's values and has its own from then on.
  GameObject* copy = GameObject::Instantiate(*object, object->parent());
  auto* copied = copy->GetComponent<UISprite>();
  // Changing the original after the copy was made shows the two are separate: shared storage would
  // make the copy read 9 instead of 2.
  material.SetVector("_Scale", {9, 9, 9, 0});
  EXPECT_EQ(*copied->material().GetVector("_Scale"), (MaterialParameters::Vector4{2, 2, 2, 0}));
}

TEST_F(RenderHooks, AnEmitterOnAnExternalClockMovesOnlyWhenItsOwnerSimulates) {
  // A scale other than 1 tells scaled time from plain time: ten steps of 0.05 s are 0.5 s of frame
  // time but 1 s scaled, which at 20 particles a second gives 20.
  engine->SetTimeScale(2);
  auto* scaled = GameObject::Create("Scaled", MakeRoot())->AddComponent<ParticleEmitter>();
  auto* driven = GameObject::Create("Driven", scaled->gameObject()->parent())->AddComponent<ParticleEmitter>();
  for (ParticleEmitter* emitter : {scaled, driven}) {
    emitter->rate = 20;
    // No particle expires during the test and the limit is never reached, so the particle count
    // equals the number emitted.
    emitter->lifetime = 10;
    emitter->maxParticles = 1000;
  }
  driven->externalClock = true;
  for (int i = 0; i < 10; ++i) Step(0.05);
  EXPECT_EQ(driven->particleCount(), 0u);
  EXPECT_NEAR(static_cast<double>(scaled->particleCount()), 20, 1) << "one second of scaled time";
  // The owner's time is taken as given: 0.5 s at 20 a second adds 10, where applying the time
  // scale would add 20.
  driven->Simulate(0.5f);
  EXPECT_NEAR(static_cast<double>(driven->particleCount()), 10, 1);
  driven->externalClock = false;
  // Five steps of 0.05 s at scale 2 make another 0.5 s, adding 10 to the 10 already there.
  for (int i = 0; i < 5; ++i) Step(0.05);
  EXPECT_NEAR(static_cast<double>(driven->particleCount()), 20, 1) << "back on the frame's scaled time";
}

}  // namespace
}  // namespace engine::ui::testing
