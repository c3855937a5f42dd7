// The marquees in a running engine on a manual clock, from their shipped templates: the clip sequence driven by
// the clips' end events, texts joining a run, the gateway filler, the world marquee's timer.
#include <gtest/gtest.h>

#include "app/QoMain.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/Label.h"
#include "game/home/HomePanels.h"
#include "game/home/Marquees.h"
#include "game/protocol/MainSceneEntry.h"
#include "tests/engine/ui/UiFixture.h"

namespace game::home {
namespace {

class MarqueeTest : public engine::ui::testing::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    RegisterMarqueeClasses();
    protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    PanelKTHorseLight::ResetClassState();
    app::QoMain::gGlobal().gServerHorseLights.clear();
    root = MakeRoot();
  }
  void TearDown() override {
    PanelKTHorseLight::ResetClassState();
    app::QoMain::gGlobal().gServerHorseLights.clear();
    UiFixture::TearDown();
  }
  engine::GameObject* Load(std::string_view name) {
    auto loaded = engine::ui::UiTemplate::LoadFile(std::string(QO_SOURCE_DIR) + "/content/packages/Interface/home/" +
                                                   std::string(name) + ".prefab.json");
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    if (!loaded) return nullptr;
    EXPECT_EQ(loaded.value()->errorCount(), 0);
    return loaded.value()->Instantiate(root);
  }
  // Steps of at most a tenth of a second for `seconds` of game time.
  void Run(double seconds) {
    for (; seconds > 1e-9; seconds -= 0.1) Step(std::min(seconds, 0.1));
  }
  static std::string Clip(engine::GameObject* object) {
    auto* animation = object->GetComponent<engine::ui::Animation>();
    return animation && animation->isPlaying() && animation->currentClip() ? animation->currentClip()->name : "";
  }
  static std::string Text(engine::GameObject* object, std::string_view path) {
    auto* child = object->FindChild(path);
    auto* label = child ? child->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? label->text() : "<none>";
  }
  engine::GameObject* root = nullptr;
};

TEST(MarqueeClipTest, ALongerQueuePlaysFaster) {
  const std::pair<size_t, std::string_view> cases[] = {{0, "HorseLightShowOneMsgX1"},  {14, "HorseLightShowOneMsgX1"},
                                                       {15, "HorseLightShowOneMsgX2"}, {24, "HorseLightShowOneMsgX2"},
                                                       {25, "HorseLightShowOneMsgX3"}, {34, "HorseLightShowOneMsgX3"},
                                                       {35, "HorseLightShowOneMsgX4"}, {400, "HorseLightShowOneMsgX4"}};
  for (const auto& [queued, clip] : cases) EXPECT_EQ(PanelKTHorseLight::MessageClip(queued), clip) << queued;
}

TEST_F(MarqueeTest, TextsPlayThroughTheClipsAndJoinARunningOne) {
  // Texts queued before any marquee exists wait for one.
  PanelKTHorseLight::AddHorseLight(std::vector<std::string>{"[ff0000]first[-]", "second"});
  engine::GameObject* marquee = Load(kHorseLightTemplate);
  ASSERT_NE(marquee, nullptr);
  Step();
  auto* horse = marquee->GetComponent<PanelKTHorseLight>();
  ASSERT_NE(horse, nullptr);
  EXPECT_EQ(PanelKTHorseLight::mInstance.Get(), horse);
  EXPECT_FALSE(horse->mPlaying);
  EXPECT_EQ(PanelKTHorseLight::mHorseLight.size(), 2u);

  PanelKTHorseLight::AddHorseLight("third");
  EXPECT_TRUE(horse->mPlaying);
  EXPECT_EQ(Clip(marquee), "HorseLightShowBG");
  EXPECT_EQ(horse->info, "[ff0000]first[-]");
  // A player's colour tags are shown as they are, not as colours.
  EXPECT_EQ(Text(marquee, "Body/Msg"), engine::render::EscapeMarkup("[ff0000]first[-]"));
  Run(0.35);
  EXPECT_EQ(Clip(marquee), "HorseLightShowOneMsgX1");
  Run(9.05);
  EXPECT_EQ(horse->info, "[ff0000]first[-]");  // the info keeps the run's first text; the label moves on
  EXPECT_EQ(Text(marquee, "Body/Msg"), "second");
  Run(9.05);
  EXPECT_EQ(Text(marquee, "Body/Msg"), "third");
  Run(9.05);
  EXPECT_EQ(Clip(marquee), "HorseLightHide");
  // A text added while the background goes out starts a new run as soon as it is out.
  PanelKTHorseLight::AddHorseLight("late");
  EXPECT_EQ(Clip(marquee), "HorseLightHide");
  Run(0.45);
  EXPECT_TRUE(horse->mPlaying);
  EXPECT_EQ(Clip(marquee), "HorseLightShowBG");
  EXPECT_EQ(horse->info, "late");
  Run(0.35 + 9.05 + 0.45);
  EXPECT_FALSE(horse->mPlaying);

  horse->ClearHorseLight();
  EXPECT_FALSE(marquee->FindChild("Body")->activeSelf());
}

TEST_F(MarqueeTest, GatewayTextsFillIdleMinutes) {
  engine::GameObject* marquee = Load(kHorseLightTemplate);
  ASSERT_NE(marquee, nullptr);
  Step();
  auto* horse = marquee->GetComponent<PanelKTHorseLight>();
  // With an empty gateway list the minute passes without a text.
  Run(61);
  EXPECT_FALSE(horse->mPlaying);

  app::QoMain::gGlobal().gServerHorseLights = {"gateway notice"};
  horse->Test();
  Run(59.5);
  EXPECT_FALSE(horse->mPlaying);
  Run(0.6);
  EXPECT_TRUE(horse->mPlaying);
  EXPECT_EQ(horse->info, "gateway notice");
  // After the run the filler starts again: the next text a minute after the run ended.
  Run(0.35 + 9.05 + 0.45);
  EXPECT_FALSE(horse->mPlaying);
  Run(59.5);
  EXPECT_FALSE(horse->mPlaying);
  Run(0.6);
  EXPECT_TRUE(horse->mPlaying);
}

TEST_F(MarqueeTest, WorldMarqueeShowsEachTextForItsTime) {
  engine::GameObject* marquee = Load(kWorldHorseLightTemplate);
  ASSERT_NE(marquee, nullptr);
  Step();
  auto* world = marquee->GetComponent<PanelKTWorldHorseLight>();
  ASSERT_NE(world, nullptr);
  world->AddWorldHorseLight("one");
  EXPECT_TRUE(world->mPlaying);
  EXPECT_FLOAT_EQ(world->mTime, 10);
  EXPECT_EQ(Text(marquee, "Bg/Msg"), "one");
  EXPECT_TRUE(marquee->FindChild("Bg")->activeSelf());
  world->Step(9.9f);
  EXPECT_TRUE(world->mPlaying);
  world->Step(0.2f);  // past 10 s: nothing left, out it goes
  EXPECT_FALSE(world->mPlaying);
  EXPECT_FALSE(marquee->FindChild("Bg")->activeSelf());

  // The time follows the queue after each add: one waiting text keeps 10 s, two waiting make it 5 s.
  world->AddWorldHorseLight("two");
  world->AddWorldHorseLight("three");
  EXPECT_FLOAT_EQ(world->mTime, 10);
  world->AddWorldHorseLight("four");
  EXPECT_FLOAT_EQ(world->mTime, 5);
  world->Step(5.1f);
  EXPECT_EQ(Text(marquee, "Bg/Msg"), "three");
  world->Step(5.1f);
  EXPECT_EQ(Text(marquee, "Bg/Msg"), "four");
  world->Step(5.1f);
  EXPECT_FALSE(world->mPlaying);
}

}  // namespace
}  // namespace game::home
