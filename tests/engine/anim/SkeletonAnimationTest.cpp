// The skeleton widget in a running engine: frame updates on scaled and real time, and an offscreen picture.
#include <gtest/gtest.h>

#include <filesystem>

#include "AnimTestSupport.h"
#include "engine/Time.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/Image.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::anim {
namespace {

// The test atlas page: body red, arm green, arm2 blue, weapon yellow.
std::shared_ptr<ui::SharedTexture> HeroPage() {
  render::Image page(64, 64);
  auto fill = [&](int x, int y, int w, int h, render::Color32 color) {
    for (int py = y; py < y + h; ++py) {
      for (int px = x; px < x + w; ++px) page.Set(px, py, color);
    }
  };
  fill(0, 0, 16, 32, {255, 0, 0, 255});
  fill(16, 0, 8, 16, {0, 255, 0, 255});
  // arm2 is stored turned clockwise: its top half in the page is the left half of the picture.
  fill(24, 0, 8, 8, {0, 0, 255, 255});
  fill(24, 8, 8, 8, {0, 255, 255, 255});
  fill(48, 0, 16, 16, {255, 255, 0, 255});
  return std::make_shared<ui::SharedTexture>(std::move(page));
}

class SkeletonAnimationTest : public ui::testing::UiFixture {
 protected:
  SkeletonAnimation* AddHero(GameObject* parent, float scale) {
    GameObject* object = GameObject::Create("Hero", parent);
    object->SetLocalScale({scale, scale, 1});
    auto* hero = object->AddComponent<SkeletonAnimation>();
    auto stateData = std::make_shared<AnimationStateData>(testing::HeroData());
    hero->SetSkeleton(stateData, {HeroPage()});
    return hero;
  }
};

TEST_F(SkeletonAnimationTest, AdvancesOnScaledOrRealTime) {
  GameObject* root = MakeRoot();
  SkeletonAnimation* scaled = AddHero(root, 1);
  SkeletonAnimation* real = AddHero(root, 1);
  real->ignoreTimeScale = true;
  real->timeScale = 2;
  scaled->state().SetAnimation(0, "relex", true);
  real->state().SetAnimation(0, "relex", true);
  Step(0.1);
  Step(0.1);
  Time::SetTimeScale(0);
  Step(0.1);
  Time::SetTimeScale(1);
  EXPECT_NEAR(scaled->state().GetCurrent(0)->time, 0.2f, 1e-4f);
  EXPECT_NEAR(real->state().GetCurrent(0)->time, 0.6f, 1e-4f);
  EXPECT_NEAR(scaled->skeleton().FindBone("arm")->rotation, 18, 1e-3f);
}

TEST_F(SkeletonAnimationTest, CopiesPlayOnTheirOwn) {
  GameObject* root = MakeRoot();
  SkeletonAnimation* original = AddHero(root, 1);
  original->state().SetAnimation(0, "relex", true);
  Step(0.25);
  GameObject* copy = GameObject::Instantiate(*original->gameObject(), root);
  auto* twin = copy->GetComponent<SkeletonAnimation>();
  ASSERT_TRUE(twin && twin->valid());
  EXPECT_NE(&twin->skeleton(), &original->skeleton());
  EXPECT_EQ(twin->state().GetCurrent(0), nullptr);
  EXPECT_NEAR(original->state().GetCurrent(0)->time, 0.25f, 1e-4f);
}

TEST_F(SkeletonAnimationTest, DrawsTheActorMidAnimation) {
  GameObject* root = MakeRoot();
  SkeletonAnimation* hero = AddHero(root, 5);
  hero->state().SetAnimation(0, "relex", true);
  for (int i = 0; i < 15; ++i) Step(1.0 / 30);  // half a second: the arm is turned 45 degrees
  auto picture = screen->Screenshot();
  ASSERT_TRUE(picture) << picture.error();
  const auto folder = std::filesystem::path(QO_BINARY_DIR) / "test-output";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(render::SavePng(*picture, (folder / "skeleton-mid-animation.png").string()));
  auto at = [&](int x, int y) { return picture->At(x, y); };
  // Body: design x -80..80, y 60..140 -> pixels 400..560, 180..260.
  EXPECT_EQ(at(480, 220), (render::Color32{255, 0, 0, 255}));
  EXPECT_EQ(at(390, 220).r, 0);
  // Arm: half-transparent green, centred 5 units along the arm at 135 degrees from (0, 30).
  const auto arm = at(462, 152);
  EXPECT_EQ(arm.r, 0);
  EXPECT_NEAR(arm.g, 128, 2);
  // Where the unturned arm would be (straight up) there is nothing.
  EXPECT_EQ(at(515, 160), (render::Color32{0, 0, 0, 255}));

  // The rotated region: blue next to the bone, cyan away from it (1 and 9 units along the arm).
  ASSERT_TRUE(hero->skeleton().SetAttachment("arm", "arm2"));
  Step(0);
  auto turned = screen->Screenshot();
  ASSERT_TRUE(turned);
  ASSERT_TRUE(render::SavePng(*turned, (folder / "skeleton-rotated-region.png").string()));
  const auto near = turned->At(476, 166), far = turned->At(448, 138);
  EXPECT_NEAR(near.b, 128, 2);
  EXPECT_EQ(near.g, 0);
  EXPECT_NEAR(far.g, 128, 2);
  EXPECT_NEAR(far.b, 128, 2);
}

// A flag: a four-corner mesh whose left corners follow the root and right corners the "tip" bone, over a page
// that is red on the left and green on the right; "move" lifts the tip.
constexpr const char* kFlagAtlas = "page flag.png 32 16\nregion flag 0 0 32 16\n";
constexpr const char* kFlagJson = R"({
  "skeleton": { "name": "flag" },
  "bones": [ { "name": "root" }, { "name": "tip", "parent": "root" } ],
  "slots": [ { "name": "cloth", "bone": "root", "attachment": "flag" } ],
  "skins": { "default": { "cloth": {
    "flag": { "type": "skinnedmesh", "path": "flag", "uvs": [0, 1, 1, 1, 1, 0, 0, 0],
              "vertices": [1, 0, -20, -10, 1,  1, 1, 20, -10, 1,  1, 1, 20, 10, 1,  1, 0, -20, 10, 1],
              "triangles": [0, 1, 2, 0, 2, 3] },
    "half": { "type": "mesh", "path": "flag", "uvs": [0, 1, 1, 1, 0, 0],
              "vertices": [-20, -10, 20, -10, -20, 10], "triangles": [0, 1, 2], "width": 40, "height": 20 }
  } } },
  "animations": { "move": { "bones": { "tip": { "translate": [ { "time": 0, "x": 0, "y": 0 },
                                                               { "time": 1, "x": 0, "y": 20 } ] } } } }
})";

TEST_F(SkeletonAnimationTest, DrawsWeightedAndPlainMeshes) {
  auto atlas = Atlas::Parse(kFlagAtlas);
  ASSERT_TRUE(atlas) << atlas.error();
  auto data = SkeletonJson(*atlas).ReadSkeletonData(kFlagJson);
  ASSERT_TRUE(data) << data.error();
  render::Image page(32, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x)
      page.Set(x, y, x < 16 ? render::Color32{255, 0, 0, 255} : render::Color32{0, 255, 0, 255});
  }
  GameObject* object = GameObject::Create("Flag", MakeRoot());
  object->SetLocalScale({5, 5, 1});
  auto* flag = object->AddComponent<SkeletonAnimation>();
  flag->SetSkeleton(std::make_shared<AnimationStateData>(*data),
                    {std::make_shared<ui::SharedTexture>(std::move(page))});
  // Setup pose: design x -100..100, y -50..50 -> pixels 380..580, 270..370.
  Step(0);
  auto setup = screen->Screenshot();
  ASSERT_TRUE(setup) << setup.error();
  EXPECT_EQ(setup->At(390, 320), (render::Color32{255, 0, 0, 255}));
  EXPECT_EQ(setup->At(570, 360), (render::Color32{0, 255, 0, 255}));
  EXPECT_EQ(setup->At(570, 200), (render::Color32{0, 0, 0, 255}));
  const ui::LocalRect bounds = flag->localRect();
  EXPECT_NEAR(bounds.left, -20, 1e-4f);
  EXPECT_NEAR(bounds.top, 10, 1e-4f);

  // After "move" the right corners are 100 units higher; the left ones stay.
  flag->state().SetAnimation(0, "move", false);
  for (int i = 0; i < 30; ++i) Step(1.0 / 30);
  auto moved = screen->Screenshot();
  ASSERT_TRUE(moved);
  const auto folder = std::filesystem::path(QO_BINARY_DIR) / "test-output";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(render::SavePng(*moved, (folder / "skeleton-mesh.png").string()));
  EXPECT_EQ(moved->At(390, 320), (render::Color32{255, 0, 0, 255}));
  EXPECT_EQ(moved->At(570, 200), (render::Color32{0, 255, 0, 255}));
  EXPECT_EQ(moved->At(570, 360), (render::Color32{0, 0, 0, 255}));
  EXPECT_NEAR(flag->localRect().top, 30, 1e-3f);

  // The plain mesh covers only the triangle below the diagonal from top-left to bottom-right.
  flag->state().ClearTracks();
  flag->skeleton().SetToSetupPose();
  ASSERT_TRUE(flag->skeleton().SetAttachment("cloth", "half"));
  Step(0);
  auto half = screen->Screenshot();
  ASSERT_TRUE(half);
  EXPECT_EQ(half->At(400, 360), (render::Color32{255, 0, 0, 255}));
  EXPECT_EQ(half->At(560, 280), (render::Color32{0, 0, 0, 255}));
}

}  // namespace
}  // namespace engine::anim
