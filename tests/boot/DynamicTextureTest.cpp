// Dynamic textures, the common background holder, the render-texture rig pool and the effect holder, built from
// the shipped built-in templates.
#include <gtest/gtest.h>

#include "boot/BootTestSupport.h"
#include "boot/OneDynamicTexture.h"
#include "boot/RenderTextureRoot.h"

namespace boot::test {
namespace {

using core::LogLevel;
using engine::GameObject;

// Runs the display components through real frames against the shipped templates and checks what
// they leave in the scene: scale, fade, number in the pool and destruction. The rig pool is
// static, so the fixture empties it before and after each test; otherwise numbers handed out in
// one test would shift those expected in the next. Tests of a failing load point the built-in
// folder at the fixture's own directory instead, which holds only what the test puts there.
// Destruction is queued, so most checks for a vanished object first run a few frames.
struct DisplayTest : BootFixture {
  DisplayTest() {
    RegisterResourceClasses();
    QoResourceManager::SetBuiltinFolder(std::string(QO_SOURCE_DIR) + "/content/builtin");
    RenderTextureRoot::Reset();
  }
  ~DisplayTest() override { RenderTextureRoot::Reset(); }
};

TEST_F(DisplayTest, DynamicTextureSizesToItsPictureAndFadesIn) {
  core::LogSink::Capture log;
  auto* parent = GameObject::Create("holder");
  auto* dynamic = OneDynamicTexture::NewInstance(parent, "Loading", "bg.jpg");
  ASSERT_NE(dynamic, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "the shipped template reads cleanly";
  EXPECT_EQ(dynamic->gameObject()->parent(), parent);
  EXPECT_EQ(dynamic->info.duration, 0.5f);
  auto* widget = dynamic->tex.Get();
  ASSERT_NE(widget, nullptr);
  EXPECT_FALSE(widget->gameObject()->activeSelf());
  // The caller puts the picture on before the first frame is over.
  widget->SetImage(engine::render::Image(40, 20));
  // The widget starts inactive and turns active within these two frames, taking its scale from the
  // picture: 40 x 20 becomes {40, 20, 1}.
  Frame();
  Frame();
  EXPECT_TRUE(widget->gameObject()->activeSelf());
  EXPECT_EQ(widget->gameObject()->localScale(), (engine::Vector3{40, 20, 1}));
  EXPECT_TRUE(dynamic->isTaEnable());
  // No duration was passed, so the default of 0.5 applies, and twenty frames are enough to bring
  // alpha to 1.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FLOAT_EQ(widget->alpha(), 1);

  // Fading out ends in its own destruction.
  engine::Handle<GameObject> object(dynamic->gameObject());
  // The handle reads null once its object is destroyed, so it can still be asked when the raw
  // pointers no longer may be used.
  dynamic->Hide(0, 0.2f);
  for (int i = 0; i < 12; ++i) Frame();
  EXPECT_EQ(object.Get(), nullptr);
}

TEST_F(DisplayTest, DynamicTextureOptions) {
  auto* parent = GameObject::Create("holder");
  // The explicit size {8, 6} wins over the 40 x 20 picture. The first flag is the black tint, the
  // rectangle goes to the widget's uvRect, and the second flag switches the fade off.
  auto* dynamic = OneDynamicTexture::NewInstance(parent, "Char", "x.png", {8, 6}, true, {0, 0, 0.5f, 1}, false, 0.1f);
  ASSERT_NE(dynamic, nullptr);
  auto* widget = dynamic->tex.Get();
  widget->SetImage(engine::render::Image(40, 20));
  Frames(2);
  EXPECT_EQ(widget->gameObject()->localScale(), (engine::Vector3{8, 6, 1}));
  EXPECT_EQ(widget->color().r, 0.0f) << "heibai tints black";
  EXPECT_EQ(widget->uvRect().width, 0.5f);
  // Without the fade there is no tween to run backwards: Hide does nothing, the picture stays.
  EXPECT_FALSE(dynamic->isTaEnable());
  engine::Handle<GameObject> object(dynamic->gameObject());
  dynamic->Hide();
  Frames(10);
  EXPECT_NE(object.Get(), nullptr);
}

TEST_F(DisplayTest, MissingTemplateGivesNone) {
  // Two ways to fail: first the folder has no template at all, then it has one whose object lacks
  // the component. In the second case an object has already been made, so it must be destroyed
  // again and not left in the scene.
  QoResourceManager::SetBuiltinFolder(builtin.string());
  core::LogSink::Capture log;
  EXPECT_EQ(OneDynamicTexture::NewInstance(nullptr, "a", "b"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "OneDynamicTexture:NewInstance faild"));
  Builtin("Prefab/UI/OneDynamicTexture.prefab.json", TemplateJson("NoComponent"));
  EXPECT_EQ(OneDynamicTexture::NewInstance(nullptr, "a", "b"), nullptr);
  // The destruction is only queued by NewInstance, so a frame has to pass before Find can miss the
  // object.
  Frame();
  EXPECT_EQ(GameObject::Find("NoComponent"), nullptr) << "queued for destruction";
}

TEST_F(DisplayTest, CommonBackgroundShowsOneInstance) {
  auto* holder = GameObject::Create("bg")->AddComponent<OneCommonBG>();
  EXPECT_EQ(holder->pathName, "KT/BattleMap/");
  EXPECT_EQ(holder->fileName, "commonBg.jpg");
  holder->SetShow(true);
  auto* first = holder->tex.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->info.duration, 0.3f);
  // Showing twice must not stack a second picture: the pointer stays the same and the holder still
  // has one child.
  holder->SetShow(true);
  EXPECT_EQ(holder->tex.Get(), first);
  EXPECT_EQ(holder->gameObject()->childCount(), 1u);
  first->tex.Get()->SetImage(engine::render::Image(4, 4));
  // These frames give the 0.3 fade time to run in, and the fifteen after SetShow(false) let it run
  // out and destroy the instance. The holder's handle then reads null, and the next SetShow(true)
  // makes a new instance.
  Frames(12);
  holder->SetShow(false);
  Frames(15);
  EXPECT_EQ(holder->tex.Get(), nullptr) << "the faded-out instance destroyed itself";
  holder->SetShow(true);
  EXPECT_NE(holder->tex.Get(), nullptr);
}

TEST_F(DisplayTest, RigPoolHandsOutTheLowestFreeNumber) {
  core::LogSink::Capture log;
  std::vector<GameObject*> displays;
  for (int i = 1; i <= RenderTextureRoot::maxCount; ++i) {
    auto* display = GameObject::Create("display" + std::to_string(i));
    auto* model = GameObject::Create("model" + std::to_string(i));
    displays.push_back(display);
    // Numbers start at 1 and also fix the place of the rig: number 7 stands at x = 7 * 10 + 50 =
    // 120, ten units from its neighbours. The model hangs two levels below its rig, hence
    // parent()->parent().
    ASSERT_EQ(RenderTextureRoot::NewInstance(display, model), i);
    auto* rig = model->parent()->parent();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->name(), "RenderTextureRoot" + std::to_string(i));
    EXPECT_EQ(rig->localPosition(), (engine::Vector3{i * 10.0f + 50, 10, 0}));
    EXPECT_EQ(rig->localScale().x, 0.003125f);
    EXPECT_EQ(model->localPosition(), (engine::Vector3{0, 0, 0}));
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  // With every number taken the answer is 0, which can't be mistaken for a rig because the numbers
  // start at 1.
  EXPECT_EQ(RenderTextureRoot::NewInstance(GameObject::Create("d25"), GameObject::Create("m25")), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "RenderTextureRoot:is max"));

  engine::Handle<GameObject> rigSeven(GameObject::Find("RenderTextureRoot7"));
  // Index 6 is the display of rig 7. Only the display is destroyed; the rig follows it within the
  // next frames and gives its number back. All other numbers are still in use, so the next request
  // must get 7.
  engine::DestroyImmediate(displays[6]);
  Frame();
  Frame();
  EXPECT_EQ(rigSeven.Get(), nullptr);
  EXPECT_EQ(RenderTextureRoot::alls.count(7), 0u);
  EXPECT_EQ(RenderTextureRoot::NewInstance(GameObject::Create("again"), GameObject::Create("m")), 7);

  RenderTextureRoot::Reset();
  EXPECT_TRUE(RenderTextureRoot::alls.empty());
  EXPECT_EQ(RenderTextureRoot::GetFreeIndex(), 1);
}

TEST_F(DisplayTest, OneParticleRigAtATime) {
  core::LogSink::Capture log;
  auto* display = GameObject::Create("display");
  auto* effect = GameObject::Create("fx");
  // The particle rig has one slot of its own, guarded by showingParticle, and stands at x = -10,
  // away from the numbered rigs that begin at x = 60. A second request is refused with 0 until the
  // first display is gone.
  ASSERT_EQ(RenderTextureRoot::NewInstanceParticle(display, effect), 1);
  auto* rig = effect->parent()->parent();
  EXPECT_EQ(rig->localPosition(), (engine::Vector3{-10, 10, 0}));
  EXPECT_EQ(RenderTextureRoot::NewInstanceParticle(GameObject::Create("d2"), GameObject::Create("fx2")), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "RenderTextureRoot:only show 1"));
  engine::DestroyImmediate(display);
  Frames(2);
  EXPECT_FALSE(RenderTextureRoot::showingParticle);
  EXPECT_EQ(RenderTextureRoot::NewInstanceParticle(GameObject::Create("d3"), GameObject::Create("fx3")), 1);
}

TEST_F(DisplayTest, MissingRigTemplateFreesItsNumber) {
  QoResourceManager::SetBuiltinFolder(builtin.string());
  core::LogSink::Capture log;
  EXPECT_EQ(RenderTextureRoot::NewInstance(GameObject::Create("d"), GameObject::Create("m")), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "RenderTextureRoot:Load faild"));
  // A number or flag kept after a failed load would block later requests, so both must be given up
  // on this path.
  EXPECT_TRUE(RenderTextureRoot::alls.empty());
  EXPECT_EQ(RenderTextureRoot::NewInstanceParticle(GameObject::Create("d"), GameObject::Create("m")), 0);
  EXPECT_FALSE(RenderTextureRoot::showingParticle);
}

TEST_F(DisplayTest, EffectHolderKeepsOrReloadsItsEffect) {
  QoResourceManager::SetBuiltinFolder(builtin.string());
  Builtin("Effect/UI-eff/sparkle.prefab.json", TemplateJson("sparkle"));
  struct Case {
    bool destroyAfterDisable;
    bool sameEffectAfterReenable;
  };
  for (const Case c : {Case{false, true}, Case{true, false}}) {
    auto* object = GameObject::Create("holder");
    // The holder is inactive while its fields are set, so that activating it below loads the
    // effect with the finished settings.
    object->SetActive(false);
    auto* holder = object->AddComponent<LoadEffect>();
    holder->effectName = "sparkle";
    holder->effectScale = 2;
    holder->effectPos = {1, 1, 0};
    holder->effectDestroyAfterDisable = c.destroyAfterDisable;
    object->SetActive(true);
    auto* effect = holder->goEffect.Get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->parent(), object);
    // The single effectScale of 2 goes to x and y while z stays 1; ChangeEffectScale further down
    // sets all three axes.
    EXPECT_EQ(effect->localScale(), (engine::Vector3{2, 2, 1}));
    engine::Handle<GameObject> first(effect);
    object->SetActive(false);
    Frame();
    object->SetActive(true);
    // With destroyAfterDisable the first effect is gone after the frame, so its handle is null and
    // the holder has loaded another. The check below is needed too, since two null handles would
    // also compare equal.
    EXPECT_EQ(holder->goEffect.Get() == first.Get(), c.sameEffectAfterReenable);
    EXPECT_NE(holder->goEffect.Get(), nullptr);
    holder->ChangeEffectScale({3, 3, 3});
    EXPECT_EQ(holder->goEffect.Get()->localScale(), (engine::Vector3{3, 3, 3}));
    engine::DestroyImmediate(object);
  }
}

}  // namespace
}  // namespace boot::test
