// The real-time helpers keep moving at time scale 0 on the manual clock; particle scaling, the shader inputs,
// the parabola, the effect descriptor, the redrawn texture and the click effect.
#include "ScreenFixture.h"

#include "engine/Application.h"
#include "engine/ui/ClipAnimation.h"
#include "ui/PanelInstance.h"
#include "ui/RealTimeAnimation.h"

namespace ui::test {
namespace {

struct RealTimeFixture : ScreenFixture {
  // A sprite on the login atlas cycling through "number0" … "number9".
  UISpriteAnimationIgnoreTime* FlipBook(bool loop = true) {
    auto* object = engine::GameObject::Create("FlipBook", root);
    auto* sprite = object->AddComponent<engine::ui::UISprite>();
    sprite->SetAtlas(engine::ui::AtlasLibrary::Instance().Find("Login"));
    sprite->SetSpriteName("number0");
    auto* book = object->AddComponent<UISpriteAnimationIgnoreTime>();
    book->mPrefix = "number";
    book->mLoop = loop;
    return book;
  }
  // Frames of `step` seconds; how many times the shown sprite changed.
  int Changes(UISpriteAnimationIgnoreTime* book, int frames, double step) {
    int changes = 0;
    for (int i = 0; i < frames; ++i) {
      const std::string before = book->mSprite.Get()->spriteName();
      Frame(step);
      changes += book->mSprite.Get()->spriteName() != before;
    }
    return changes;
  }
};

TEST_F(RealTimeFixture, FlipBookRunsOnRealTimeOneFrameAnUpdateAtMost) {
  ASSERT_TRUE(engine::Application::isPlaying());
  engine->SetTimeScale(0);
  auto* book = FlipBook();
  Frame(0.05);
  ASSERT_EQ(book->frames(), 10);
  EXPECT_EQ(book->mSpriteNames.front(), "number0");
  EXPECT_EQ(book->mSpriteNames.back(), "number9");
  // About one frame per 50 ms although the game time stands still.
  const int steady = Changes(book, 8, 0.05);
  EXPECT_GE(steady, 7);
  EXPECT_LE(steady, 8);
  // A 300 ms hitch advances one frame; the rest carries, so the next short updates each advance one.
  EXPECT_EQ(Changes(book, 1, 0.3), 1);
  EXPECT_EQ(Changes(book, 5, 0.01), 5);
  // A 5 s gap counts as at most 1 s: with what was left over and the 0.12 s after it, some 22 frames at 20 per
  // second, not 100.
  Changes(book, 1, 5.0);
  const int afterGap = Changes(book, 120, 0.001);
  EXPECT_GE(afterGap, 18);
  EXPECT_LE(afterGap, 25);
  // Time spent inactive is not counted.
  book->gameObject()->SetActive(false);
  Frame(3);
  book->gameObject()->SetActive(true);
  EXPECT_EQ(Changes(book, 1, 0.01), 0);
}

TEST_F(RealTimeFixture, FlipBookWithoutLoopStopsOnItsLastFrameUntilReset) {
  auto* book = FlipBook(false);
  Frame(0.05);
  Changes(book, 30, 0.06);
  EXPECT_FALSE(book->isPlaying());
  EXPECT_EQ(book->mSprite.Get()->spriteName(), "number9");
  book->Reset();
  EXPECT_TRUE(book->isPlaying());
  EXPECT_EQ(book->mSprite.Get()->spriteName(), "number0");
  EXPECT_EQ(Changes(book, 3, 0.06), 3);
}

TEST_F(RealTimeFixture, ClipPlaysInRealTimeStoppingOrStartingOver) {
  for (auto wrap : {engine::ui::WrapMode::Once, engine::ui::WrapMode::Loop}) {
    auto* object = engine::GameObject::Create("Effect", root);
    auto* clips = object->AddComponent<engine::ui::Animation>();
    clips->playAutomatically = false;
    auto clip = std::make_shared<engine::ui::AnimationClip>();
    clip->name = "Move";
    clip->length = 1;
    clip->wrapMode = wrap;
    clip->curves.push_back({"", engine::ui::AnimationCurve::Property::PositionX, {{0, 0}, {1, 100}}});
    clips->AddClip(clip);
    auto* player = object->AddComponent<AnimationIgronTime>();
    engine->SetTimeScale(0);
    Seconds(0.5);
    EXPECT_EQ(player->clipName, "Move");
    EXPECT_NEAR(object->localPosition().x, 50, 10.5);
    Seconds(0.75);
    if (wrap == engine::ui::WrapMode::Once) {
      EXPECT_FLOAT_EQ(object->localPosition().x, 100);
      Seconds(1);
      EXPECT_FLOAT_EQ(object->localPosition().x, 100);
      EXPECT_EQ(player->RunningRoutineCount(), 0u);
    } else {
      EXPECT_LT(object->localPosition().x, 40);  // started over once the length was passed
      EXPECT_EQ(player->RunningRoutineCount(), 1u);
    }
    engine::DestroyImmediate(object);
    engine->SetTimeScale(1);
  }
  core::LogSink::Capture log;
  engine::GameObject::Create("Bare", root)->AddComponent<AnimationIgronTime>();
  Frame();
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "Bare not has Animation"));
}

TEST_F(RealTimeFixture, ParticlesFollowRealTimeAndScaleWithTheirObject) {
  engine->SetTimeScale(0);
  auto* frozen = engine::GameObject::Create("Frozen", root)->AddComponent<engine::ui::ParticleEmitter>();
  auto* live = engine::GameObject::Create("Live", root);
  auto* emitter = live->AddComponent<engine::ui::ParticleEmitter>();
  auto* child = engine::GameObject::Create("Sparks", live)->AddComponent<engine::ui::ParticleEmitter>();
  live->AddComponent<ParticleSystemIgnoreTime>();
  Seconds(0.5);
  EXPECT_EQ(frozen->particleCount(), 0u);
  EXPECT_GE(emitter->particleCount(), 4u);
  EXPECT_EQ(child->particleCount(), emitter->particleCount());

  struct Case {
    float scaleSize, scaleSpeed;
    bool includeInactive;
    float size, speed, inactiveSize;
  };
  const Case cases[] = {{-1, -1, true, 32, 100, 32}, {3, -1, true, 48, 100, 48}, {-1, 0.5f, false, 32, 25, 16}};
  for (const Case& c : cases) {
    auto* object = engine::GameObject::Create("Scaled", root);
    object->SetLocalScale({2, 2, 2});
    auto* own = object->AddComponent<engine::ui::ParticleEmitter>();
    auto* hidden = engine::GameObject::Create("Hidden", object);
    hidden->SetActive(false);
    auto* inactive = hidden->AddComponent<engine::ui::ParticleEmitter>();
    auto* scaler = object->AddComponent<ParticleSystemScale>();
    scaler->scaleSize = c.scaleSize;
    scaler->scaleSpeed = c.scaleSpeed;
    scaler->includeInactive = c.includeInactive;
    Frame();
    EXPECT_FLOAT_EQ(own->startSize, c.size);
    EXPECT_FLOAT_EQ(own->startSpeed, c.speed);
    EXPECT_FLOAT_EQ(inactive->startSize, c.inactiveSize);
    engine::DestroyImmediate(object);
  }
}

TEST_F(RealTimeFixture, ScalerGivesTheShaderTheRootInCameraSpaceAndTheWorldScale) {
  auto* top = engine::GameObject::Create("Top");
  top->SetLocalPosition({10, 20, 0});
  auto* effect = engine::GameObject::Create("Effect", top);
  effect->SetLocalPosition({5, 5, 0});
  effect->SetLocalScale({2, 3, 1});
  auto* scaler = effect->AddComponent<ParticleScaler>();
  scaler->OnWillRenderObject(engine::Affine::Compose({-10, 0, 5}, {0, 0, 0}, {1, 1, 1}));
  EXPECT_EQ(scaler->materialVectors.at("_Position"), (ParticleScaler::Vector4{0, 20, 5, 0}));
  EXPECT_EQ(scaler->materialVectors.at("_Scale"), (ParticleScaler::Vector4{2, 3, 1, 0}));
}

TEST_F(RealTimeFixture, ParabolaRestsAtItsEndPoint) {
  struct Case {
    float duration;
    double peak;
    double rest;
  };
  for (const Case& c : {Case{1, 51, 51}, Case{2, 51.0204, 4}}) {
    auto* object = engine::GameObject::Create("Thrown", root);
    object->SetLocalPosition({5, 10, 0});
    object->AddComponent<ParabolaScript>()->duration = c.duration;
    double peak = -1e9;
    for (int i = 0; i < 300; ++i) {
      Frame(0.01);
      peak = std::max(peak, static_cast<double>(object->localPosition().y) - 10);
    }
    EXPECT_NEAR(peak, c.peak, 0.01) << c.duration;
    EXPECT_NEAR(object->localPosition().y - 10, c.rest, 0.01) << c.duration;
    EXPECT_FLOAT_EQ(object->localPosition().x, 5);
  }
}

TEST_F(RealTimeFixture, EffectDescriptorRemovesItsEffect) {
  auto made = engine::ui::UiTemplate::Parse(R"({"root": {"name": "Blast", "components": [
      {"type": "AnimationPerfabScript", "deadTime": 0.5, "offset": [1, 2, 3], "flyAngle": false}]}})", "Blast", ".");
  ASSERT_TRUE(made.ok()) << made.error();
  ASSERT_EQ((*made)->errorCount(), 0);
  engine::Handle<engine::GameObject> timed((*made)->Instantiate(root));
  auto* descriptor = timed.Get()->GetComponent<AnimationPerfabScript>();
  EXPECT_EQ(descriptor->offset, (engine::Vector3{1, 2, 3}));
  EXPECT_FALSE(descriptor->flyAngle);
  Seconds(0.4);
  EXPECT_NE(timed.Get(), nullptr);
  Seconds(0.3);
  EXPECT_EQ(timed.Get(), nullptr);

  // A finished clip ends the effect; one without clips stays until forced.
  auto* clipped = engine::GameObject::Create("Clipped", root);
  clipped->AddComponent<engine::ui::Animation>();
  clipped->AddComponent<AnimationPerfabScript>();
  engine::Handle<engine::GameObject> clippedHandle(clipped);
  auto* plain = engine::GameObject::Create("Plain", root);
  auto* plainDescriptor = plain->AddComponent<AnimationPerfabScript>();
  engine::Handle<engine::GameObject> plainHandle(plain);
  Seconds(0.3);
  EXPECT_EQ(clippedHandle.Get(), nullptr);
  EXPECT_NE(plainHandle.Get(), nullptr);
  plainDescriptor->ForceEnd();
  Frame();
  EXPECT_EQ(plainHandle.Get(), nullptr);
}

TEST_F(RealTimeFixture, RedrawnTextureNeedsItsWidget) {
  core::LogSink::Capture log;
  auto* bare = engine::GameObject::Create("Bare", root)->AddComponent<UITextureEnableUV>();
  EXPECT_TRUE(log.Contains(core::LogLevel::Error, "UITextureEnableUV needs a texture widget"));
  EXPECT_FALSE(bare->enabled());
  auto* object = engine::GameObject::Create("Tex", root);
  object->AddComponent<engine::ui::UITexture>();
  auto* redraw = object->AddComponent<UITextureEnableUV>();
  EXPECT_TRUE(redraw->enabled());
  EXPECT_NE(redraw->mTex.Get(), nullptr);
  Frame();
}

struct ClickFixture : RealTimeFixture {
  ClickFixture() { engine::Screen::SetSize(1920, 1080); }
  ~ClickFixture() override {
    engine::Screen::SetSize(960, 640);
    ShowClickEffect::ResetClassState();
  }
};

TEST_F(ClickFixture, ClickEffectLandsUnderTheTouchAndAdvancesTheTutorial) {
  ShowClickEffect::ResetClassState();
  auto& type = RegisterNativePanel<RecordingPanel>("ClickNetwork");
  type.AddMember<RecordingPanel>("ShowClickEffectOnClick", [](RecordingPanel&, std::span<const core::Value>) {
    RecordingPanel::Calls().push_back({"ShowClickEffectOnClick", {}, 0, false});
    return core::Value();
  });
  AddTemplate("ClickNetwork", PanelJson("ClickNetwork", "ClickNetwork"));
  QoScirptBehaviour::mDsbProcessNetwork = engine::Handle<QoScirptBehaviour>(QoScirptBehaviour::NewInstance("ClickNetwork", root));
  auto* clicker = engine::GameObject::Create("Clicker", root)->AddComponent<ShowClickEffect>();
  struct Case {
    engine::ui::Vec2 pixel;
    engine::Vector3 sprite;
  };
  const Case cases[] = {{{960, 540}, {0, 0, 0}}, {{1920, 0}, {568.889f, 320, 0}}};
  for (const Case& c : cases) {
    RecordingPanel::Calls().clear();
    system->events().PointerMove(c.pixel);
    clicker->OnClick();
    EXPECT_FLOAT_EQ(ShowClickEffect::scale, 1.6875f);
    EXPECT_NEAR(ShowClickEffect::offsetX, 88.889f, 1e-3);
    engine::Handle<engine::GameObject> effect(engine::GameObject::Find("ClickEffect"));
    ASSERT_NE(effect.Get(), nullptr);
    EXPECT_EQ(effect.Get()->parent(), nullptr);
    EXPECT_EQ(effect.Get()->localPosition(), (engine::Vector3{0, 0, -10}));
    EXPECT_EQ(effect.Get()->localScale(), (engine::Vector3{0.003125f, 0.003125f, 1}));
    EXPECT_TRUE(engine::NearlyEqual(effect.Get()->FindChild("Ring")->localPosition(), c.sprite, 1e-3f));
    EXPECT_EQ(RecordingPanel::Names(), (std::vector<std::string>{"ShowClickEffectOnClick"}));
    Seconds(0.4);
    EXPECT_NE(effect.Get(), nullptr);
    Seconds(0.2);
    EXPECT_EQ(effect.Get(), nullptr);
  }
}

}  // namespace
}  // namespace ui::test
