// The real-time helpers keep moving at time scale 0 on the manual clock; particle scaling, the shader inputs,
// the parabola, the effect descriptor, the redrawn texture and the click effect.
#include "ScreenFixture.h"
#include "engine/Application.h"
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/RenderTexture.h"
#include "ui/PanelInstance.h"
#include "ui/RealTimeAnimation.h"

namespace ui::test {
namespace {

// Drives time-dependent UI helpers on a clock the tests move by hand, then checks what they leave
// on sprites, transforms, emitters and shader parameters. A typical test builds objects under the
// shared login root, sets the component's fields, and then runs Frame or Seconds before reading
// the result. Several tests set the engine's time scale to 0, so that progress can come from real
// time alone. Where an object is expected to disappear, the test holds a Handle, which turns null,
// instead of a raw pointer that would dangle. The click test uses a derived fixture that puts back
// the screen size and static state it changes.
struct RealTimeFixture : ScreenFixture {
  // A sprite on the login atlas cycling through "number0" … "number9".
  UISpriteAnimationIgnoreTime* FlipBook(bool loop = true) {
    auto* object = engine::GameObject::Create("FlipBook", root);
    auto* sprite = object->AddComponent<engine::ui::UISprite>();
    sprite->SetAtlas(engine::ui::AtlasLibrary::Instance().Find("Login"));
    sprite->SetSpriteName("number0");
    auto* book = object->AddComponent<UISpriteAnimationIgnoreTime>();
    // Prefix and loop flag are set before any frame runs; the tests run one Frame before they look
    // at the list of sprite names.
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
      // Adds at most 1 per update, by comparing names before and after. Two steps in one update
      // would still count as 1, and a jump through all ten names would count as 0.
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
  // With 50 ms per flip-book frame, the 300 ms hitch pays for one change and leaves about 250 ms,
  // enough for five more changes although the updates that follow last only 10 ms each.
  EXPECT_LE(steady, 8);
  // A 300 ms hitch advances one frame; the rest carries, so the next short updates each advance one.
  EXPECT_EQ(Changes(book, 1, 0.3), 1);
  EXPECT_EQ(Changes(book, 5, 0.01), 5);
  // A 5 s gap counts as at most 1 s: with what was left over and the 0.12 s after it, some 22 frames at 20 per
  // second, not 100.
  Changes(book, 1, 5.0);
  // The updates are short and numerous on purpose: at one frame per update, 120 updates leave room
  // for even an uncapped backlog of 100 frames to show, so the upper bound of 25 really tests the
  // cap.
  const int afterGap = Changes(book, 120, 0.001);
  EXPECT_GE(afterGap, 18);
  EXPECT_LE(afterGap, 25);
  // Time spent inactive is not counted.
  book->gameObject()->SetActive(false);
  // If these 3 s were counted, the first update after reactivation would change the sprite at
  // once; 10 ms alone is less than one flip-book frame.
  Frame(3);
  book->gameObject()->SetActive(true);
  EXPECT_EQ(Changes(book, 1, 0.01), 0);
}

TEST_F(RealTimeFixture, FlipBookWithoutLoopStopsOnItsLastFrameUntilReset) {
  auto* book = FlipBook(false);
  Frame(0.05);
  // 30 updates of 60 ms make 1.8 s, well beyond the 0.5 s that ten sprites take, so a looping book
  // would still be running here.
  Changes(book, 30, 0.06);
  EXPECT_FALSE(book->isPlaying());
  EXPECT_EQ(book->mSprite.Get()->spriteName(), "number9");
  book->Reset();
  EXPECT_TRUE(book->isPlaying());
  EXPECT_EQ(book->mSprite.Get()->spriteName(), "number0");
  // Each 60 ms step exceeds the 50 ms a sprite lasts, so three updates give three changes and show
  // that Reset restarts playback, not just the picture.
  EXPECT_EQ(Changes(book, 3, 0.06), 3);
}

TEST_F(RealTimeFixture, ClipPlaysInRealTimeStoppingOrStartingOver) {
  for (auto wrap : {engine::ui::WrapMode::Once, engine::ui::WrapMode::Loop}) {
    auto* object = engine::GameObject::Create("Effect", root);
    auto* clips = object->AddComponent<engine::ui::Animation>();
    // Keeps the Animation from starting by itself, so the movement seen below comes from the
    // real-time player.
    clips->playAutomatically = false;
    auto clip = std::make_shared<engine::ui::AnimationClip>();
    clip->name = "Move";
    clip->length = 1;
    clip->wrapMode = wrap;
    // The curve moves x from 0 to 100 in one second, so x reads directly as the percentage of the
    // clip that has been played.
    clip->curves.push_back({"", engine::ui::AnimationCurve::Property::PositionX, {{0, 0}, {1, 100}}});
    clips->AddClip(clip);
    auto* player = object->AddComponent<AnimationIgronTime>();
    engine->SetTimeScale(0);
    Seconds(0.5);
    // The test never sets clipName; the player has taken it from the clip added to the Animation
    // beside it.
    EXPECT_EQ(player->clipName, "Move");
    EXPECT_NEAR(object->localPosition().x, 50, 10.5);
    // This brings the total to 1.25 s. A clip played once is held at its end value of 100, while a
    // looping one is about 0.25 s into its second pass, near x = 25 and so under the limit of 40.
    Seconds(0.75);
    if (wrap == engine::ui::WrapMode::Once) {
      EXPECT_FLOAT_EQ(object->localPosition().x, 100);
      Seconds(1);
      EXPECT_FLOAT_EQ(object->localPosition().x, 100);
      // The routine that advances the clip ends with a clip played once, but has to stay alive for
      // a looping one.
      EXPECT_EQ(player->RunningRoutineCount(), 0u);
    } else {
      EXPECT_LT(object->localPosition().x, 40);  // started over once the length was passed
      EXPECT_EQ(player->RunningRoutineCount(), 1u);
    }
    engine::DestroyImmediate(object);
    engine->SetTimeScale(1);
  }
  // The capture has to exist before the component is added, or a warning logged during creation
  // would be missed.
  core::LogSink::Capture log;
  engine::GameObject::Create("Bare", root)->AddComponent<AnimationIgronTime>();
  Frame();
  EXPECT_TRUE(log.Contains(core::LogLevel::Warning, "Bare not has Animation"));
}

TEST_F(RealTimeFixture, ParticlesFollowRealTimeAtEveryTimeScale) {
  // Long-lived particles: the count tells how much time an emitter saw.
  auto emitterOn = [](engine::GameObject* object) {
    auto* emitter = object->AddComponent<engine::ui::ParticleEmitter>();
    emitter->rate = 20;
    // A lifetime of 100 s and the high particle limit mean that nothing expires or is refused
    // during the test, so the count is simply 20 times the seconds the emitter has seen.
    emitter->lifetime = 100;
    emitter->maxParticles = 10000;
    return emitter;
  };
  auto count = [](const engine::ui::ParticleEmitter* emitter) { return static_cast<double>(emitter->particleCount()); };
  for (double timeScale : {0.0, 1.0, 2.0}) {
    engine->SetTimeScale(timeScale);
    auto* plain = emitterOn(engine::GameObject::Create("Plain", root));
    auto* live = engine::GameObject::Create("Live", root);
    auto* own = emitterOn(live);
    auto* child = emitterOn(engine::GameObject::Create("Sparks", live));
    auto* helper = live->AddComponent<ParticleSystemIgnoreTime>();
    Seconds(1);
    EXPECT_NEAR(count(plain), 20 * timeScale, 1) << timeScale;
    EXPECT_NEAR(count(own), 20, 1) << timeScale;
    // The child has no helper of its own; matching its parent's count shows that one helper drives
    // the emitters below it too.
    EXPECT_EQ(child->particleCount(), own->particleCount()) << timeScale;

    // A long inactive spell is caught up at once when the object comes back.
    live->SetActive(false);
    Seconds(2);
    live->SetActive(true);
    Frame(0.1);
    // The emitter has now seen 1 s active, 2 s inactive and the 0.1 s frame: 3.1 s at 20 per
    // second gives 62 particles.
    EXPECT_NEAR(count(own), 62, 1) << timeScale;

    // Without the helper the emitters go back to the frame's scaled time.
    engine::DestroyImmediate(helper);
    // Serves as the starting count for the child as well, which is valid because both emitters
    // have run in step so far.
    const double before = count(own);
    Seconds(1);
    EXPECT_NEAR(count(own) - before, 20 * timeScale, 1) << timeScale;
    EXPECT_NEAR(count(child) - before, 20 * timeScale, 1) << timeScale;
    engine::DestroyImmediate(live);
    engine::DestroyImmediate(plain->gameObject());
  }
  // An object without a particle system is left alone, children included.
  engine->SetTimeScale(0);
  auto* bare = engine::GameObject::Create("Bare", root);
  auto* below = emitterOn(engine::GameObject::Create("Below", bare));
  bare->AddComponent<ParticleSystemIgnoreTime>();
  Seconds(1);
  // At time scale 0 an emitter on game time makes nothing, so any particle here would mean that
  // the helper had taken over a child although its own object has no emitter.
  EXPECT_EQ(below->particleCount(), 0u);
  EXPECT_FALSE(below->externalClock);
}

TEST_F(RealTimeFixture, ParticleScaleFollowsTheObject) {
  struct Case {
    float scaleSize, scaleSpeed;
    bool includeInactive;
    float size, speed, inactiveSize;
  };
  // A negative factor means that the object's own scale, here 2, is used. Unscaled size is 16, as
  // the skipped inactive emitter in the last case shows, so the sizes are 16 * 2 = 32 and 16 * 3 =
  // 48. The speeds fit a base of 50: 50 * 2 = 100 and 50 * 0.5 = 25.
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
  using Vector4 = engine::ui::MaterialParameters::Vector4;
  // The shader gets the position of the topmost object, not of the effect, which is why the
  // effect's own offset of (5, 5, 0) appears in none of the expected values.
  const engine::Vector3 top = root->root()->position();
  // Drawn on the screen, whose camera space is world space.
  auto* effect = engine::GameObject::Create("Effect", root);
  effect->SetLocalPosition({5, 5, 0});
  effect->SetLocalScale({2, 3, 1});
  auto* particles = effect->AddComponent<engine::ui::ParticleEmitter>();
  effect->AddComponent<ParticleScaler>();
  // Nothing is written when the component is added; the parameters first appear once a frame has
  // been drawn.
  EXPECT_EQ(particles->material().GetVector(ParticleScaler::kPosition), nullptr);
  Frame();
  ASSERT_NE(particles->material().GetVector("_Position"), nullptr);
  EXPECT_EQ(*particles->material().GetVector("_Position"), (Vector4{top.x, top.y, top.z, 0}));
  EXPECT_EQ(*particles->material().GetVector("_Scale"), (Vector4{2, 3, 1, 0}));

  // Drawn by a render-texture camera: the root as that camera sees it.
  auto* rig = engine::GameObject::Create("Rig", root);
  rig->SetLocalPosition({2000, 100, 0});
  rig->AddComponent<engine::ui::RenderTextureCamera>()->SetTargetSize(64, 64);
  effect->SetParent(rig);
  Frame();
  EXPECT_EQ(*particles->material().GetVector("_Position"), (Vector4{top.x - 2000, top.y - 100, top.z, 0}));
  // Out of view nothing is computed.
  effect->SetActive(false);
  // Back under the root, a fresh computation would give plain top.x again, so the unchanged value
  // proves that the inactive effect was skipped.
  effect->SetParent(root);
  Frame();
  EXPECT_EQ(*particles->material().GetVector("_Position"), (Vector4{top.x - 2000, top.y - 100, top.z, 0}));

  // The transform the camera passes is applied to the root; without a renderer there is nowhere to write.
  auto* bare = engine::GameObject::Create("Bare", root)->AddComponent<ParticleScaler>();
  // This object has no emitter, and the call has no expectation of its own: it simply has to
  // return.
  bare->OnWillRenderObject(engine::Affine::Compose({-10, 0, 5}, {0, 0, 0}, {1, 1, 1}));
  effect->SetActive(true);
  // No frame runs after the effect is reactivated, so the value checked next can only come from
  // this direct call.
  effect->GetComponent<ParticleScaler>()->OnWillRenderObject(
      engine::Affine::Compose({-10, 0, 5}, {0, 0, 0}, {1, 1, 1}));
  EXPECT_EQ(*particles->material().GetVector("_Position"), (Vector4{top.x - 10, top.y, top.z + 5, 0}));
}

TEST_F(RealTimeFixture, ParabolaRestsAtItsEndPoint) {
  struct Case {
    float duration;
    double peak;
    double rest;
  };
  // The numbers fit a height of 100t - 49t². It tops out at t = 100/98, about 1.02 s, with
  // 51.0204. A duration of 1 stops before that, so peak and rest are both 100 - 49 = 51; a
  // duration of 2 passes the top and rests at 200 - 196 = 4.
  for (const Case& c : {Case{1, 51, 51}, Case{2, 51.0204, 4}}) {
    auto* object = engine::GameObject::Create("Thrown", root);
    object->SetLocalPosition({5, 10, 0});
    object->AddComponent<ParabolaScript>()->duration = c.duration;
    double peak = -1e9;
    // 300 steps of 10 ms make 3 s, longer than both durations, so the last position read is the
    // resting one.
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
      {"type": "AnimationPerfabScript", "deadTime": 0.5, "offset": [1, 2, 3], "flyAngle": false}]}})",
                                            "Blast", ".");
  ASSERT_TRUE(made.ok()) << made.error();
  ASSERT_EQ((*made)->errorCount(), 0);
  engine::Handle<engine::GameObject> timed((*made)->Instantiate(root));
  auto* descriptor = timed.Get()->GetComponent<AnimationPerfabScript>();
  EXPECT_EQ(descriptor->offset, (engine::Vector3{1, 2, 3}));
  EXPECT_FALSE(descriptor->flyAngle);
  Seconds(0.4);
  EXPECT_NE(timed.Get(), nullptr);
  // The total is now 0.7 s, past the deadTime of 0.5; the check at 0.4 s made sure that the effect
  // did not go early.
  Seconds(0.3);
  EXPECT_EQ(timed.Get(), nullptr);

  // A value of the wrong kind is the template's error and leaves the field as it was.
  auto wrong = engine::ui::UiTemplate::Parse(R"({"root": {"name": "Bad", "components": [
      {"type": "AnimationPerfabScript", "deadTime": "soon", "flyAngle": 1}]}})",
                                             "Bad", ".");
  ASSERT_TRUE(wrong.ok()) << wrong.error();
  EXPECT_EQ((*wrong)->errorCount(), 2);
  auto* bad = (*wrong)->Instantiate(root)->GetComponent<AnimationPerfabScript>();
  // Both fields keep their defaults, 0 and true. The number 1 is not accepted as a boolean, and
  // each bad field counts as its own error.
  EXPECT_EQ(bad->deadTime, 0.0f);
  EXPECT_TRUE(bad->flyAngle);

  // A finished clip ends the effect; one without clips stays until forced.
  auto* clipped = engine::GameObject::Create("Clipped", root);
  // An Animation without any clip has nothing playing, and the descriptor treats that as finished.
  clipped->AddComponent<engine::ui::Animation>();
  clipped->AddComponent<AnimationPerfabScript>();
  engine::Handle<engine::GameObject> clippedHandle(clipped);
  auto* plain = engine::GameObject::Create("Plain", root);
  auto* plainDescriptor = plain->AddComponent<AnimationPerfabScript>();
  engine::Handle<engine::GameObject> plainHandle(plain);
  Seconds(0.3);
  EXPECT_EQ(clippedHandle.Get(), nullptr);
  // The deadTime here is still the default 0, so 0 means no time limit and not immediate removal.
  EXPECT_NE(plainHandle.Get(), nullptr);
  plainDescriptor->ForceEnd();
  Frame();
  EXPECT_EQ(plainHandle.Get(), nullptr);
}

TEST_F(RealTimeFixture, RedrawnTextureNeedsItsWidget) {
  core::LogSink::Capture log;
  auto* bare = engine::GameObject::Create("Bare", root)->AddComponent<UITextureEnableUV>();
  // No frame has run yet, so the widget is looked up while the component is being added. That is
  // why the UITexture below has to be added before UITextureEnableUV.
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
    // Screen size and click-effect state are static and outlive the fixture, so they are put back
    // for tests that run later.
    engine::Screen::SetSize(960, 640);
    ShowClickEffect::ResetClassState();
  }
};

TEST_F(ClickFixture, ClickEffectLandsUnderTheTouchAndAdvancesTheTutorial) {
  ShowClickEffect::ResetClassState();
  auto& type = RegisterNativePanel<RecordingPanel>("ClickNetwork");
  // Stands in for the panel's method and just records the call, so the test can see that a click
  // notifies the tutorial.
  type.AddMember<RecordingPanel>("ShowClickEffectOnClick", [](RecordingPanel&, std::span<const core::Value>) {
    RecordingPanel::Calls().push_back({"ShowClickEffectOnClick", {}, 0, false});
    return core::Value();
  });
  AddTemplate("ClickNetwork", PanelJson("ClickNetwork", "ClickNetwork"));
  // The click reaches the panel through this static handle, so it has to be set before the first
  // OnClick.
  QoScirptBehaviour::mDsbProcessNetwork =
      engine::Handle<QoScirptBehaviour>(QoScirptBehaviour::NewInstance("ClickNetwork", root));
  auto* clicker = engine::GameObject::Create("Clicker", root)->AddComponent<ShowClickEffect>();
  struct Case {
    engine::ui::Vec2 pixel;
    engine::Vector3 sprite;
  };
  // Pixels count from the top left, sprite positions from the centre with y upwards. The height of
  // 1080 maps to 640 design units, a scale of 1.6875. The top right corner is therefore at 1920 /
  // 1.6875 / 2 = 568.889 and 640 / 2 = 320.
  const Case cases[] = {{{960, 540}, {0, 0, 0}}, {{1920, 0}, {568.889f, 320, 0}}};
  for (const Case& c : cases) {
    RecordingPanel::Calls().clear();
    // OnClick takes no position, so the pointer has to be moved first.
    system->events().PointerMove(c.pixel);
    clicker->OnClick();
    EXPECT_FLOAT_EQ(ShowClickEffect::scale, 1.6875f);
    // At this scale the screen is 1137.778 units wide, 177.778 more than the 960 of the design;
    // half of that lies on each side.
    EXPECT_NEAR(ShowClickEffect::offsetX, 88.889f, 1e-3);
    engine::Handle<engine::GameObject> effect(engine::GameObject::Find("ClickEffect"));
    ASSERT_NE(effect.Get(), nullptr);
    EXPECT_EQ(effect.Get()->parent(), nullptr);
    EXPECT_EQ(effect.Get()->localPosition(), (engine::Vector3{0, 0, -10}));
    // The effect has no parent to scale it, so it carries the factor itself: 2 / 640 = 0.003125.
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
