// Tweens and clip animation under a manual clock.
#include "engine/ui/ClipAnimation.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Tween.h"
#include "tests/engine/ui/Recorder.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

// Gives every tween and clip test one object under a UIRoot. A frame has already run when the test
// body starts, so the steps in a test count from a running engine. Clips below builds on the same
// setup.
class Tweens : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    ui->drawEnabled = false;
    object = GameObject::Create("Tweened", MakeRoot());
    Step();
  }
  GameObject* object = nullptr;
};

TEST_F(Tweens, PositionAfterDelayWithEasingAndFinishedCallbacksOnce) {
  auto* tween = TweenPosition::Begin(object, 1.0f, {100, 0, 0});
  tween->delay = 0.5f;
  int finished = 0;
  tween->AddOnFinished([&](UITweener& t) {
    ++finished;
    // The tween is already disabled when its listeners run, so a listener sees its final state.
    EXPECT_FALSE(t.enabled());
  });
  auto* target = object->AddComponent<Recorder>();
  // The second kind of listener is a component and a method name; it is called with the tween as
  // its argument, which the last recorded argument confirms.
  tween->AddOnFinished(Handle<Component>(target), "OnTweenEnd");

  Step(0.25);
  Step(0.25);
  EXPECT_FLOAT_EQ(object->localPosition().x, 0) << "still in the delay";
  Step(0.5);
  EXPECT_NEAR(object->localPosition().x, 50, 0.5);
  EXPECT_TRUE(tween->enabled());
  Step(0.6);
  EXPECT_FLOAT_EQ(object->localPosition().x, 100);
  EXPECT_FALSE(tween->enabled()) << "a finished once-tween disables itself";
  // Another half second after the end would show a listener being called twice.
  Step(0.5);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(target->Count("OnTweenEnd"), 1u);
  EXPECT_EQ(target->arguments.back().PeekObject(), tween);

  // Begin finds the same tween and restarts it from the current position.
  EXPECT_EQ(TweenPosition::Begin(object, 1.0f, {0, 0, 0}), tween);
  // Begin reuses the component on the object, so repeated calls do not pile up tweens that fight
  // over one position.
  EXPECT_EQ(object->GetComponents<TweenPosition>().size(), 1u);
  EXPECT_EQ(tween->from, (Vector3{100, 0, 0}));
  tween->method = UITweener::Method::EaseIn;
  // Halfway from 100 to 0 a linear tween would stand at 50. Easing in has covered less ground by
  // then, so x must still be above 50.
  Step(0.5);
  EXPECT_GT(object->localPosition().x, 50) << "ease-in moves slowly at first";
}

TEST_F(Tweens, TimeScaleZeroFreezesScaledTweensButNotRealTimeOnes) {
  GameObject* other = GameObject::Create("RealTime", object->parent());
  auto* scaled = TweenScale::Begin(object, 1.0f, {2, 2, 2});
  auto* real = TweenScale::Begin(other, 1.0f, {2, 2, 2});
  // Both tweens run to 1.5 in the first half second. With the time scale at 0 the scaled one holds
  // there while the other uses the next 0.5 s to reach 2. Once the scale is back at 1, the scaled
  // tween needs its own remaining half second.
  real->ignoreTimeScale = true;
  Step(0.5);
  engine->SetTimeScale(0);
  Step(0.25);
  Step(0.25);
  EXPECT_NEAR(object->localScale().x, 1.5, 0.01);
  EXPECT_NEAR(other->localScale().x, 2.0, 0.01);
  engine->SetTimeScale(1);
  Step(0.5);
  EXPECT_NEAR(object->localScale().x, 2.0, 0.01);
  EXPECT_FALSE(scaled->enabled());
}

TEST_F(Tweens, LoopPingPongReverseAndGroups) {
  auto* alpha = object->AddComponent<UISprite>();
  auto* fade = TweenAlpha::Begin(object, 1.0f, 0.0f);
  fade->style = UITweener::Style::PingPong;
  // The fade runs from alpha 1 to 0 in one second. At 1.25 s the ping-pong folds the factor back
  // to 0.75, so alpha is 1 - 0.75 = 0.25.
  Step(0.25);
  Step(1.0);  // 1.25 s: back from 0 towards 1
  EXPECT_NEAR(alpha->alpha(), 0.25, 0.02);
  // The fade is left running and keeps writing alpha, so the colour checks below read the green
  // channel alone: white has 1 there and the red end colour 0.
  fade->style = UITweener::Style::Loop;

  auto* colour = object->AddComponent<TweenColor>();
  colour->from = Color::White();
  colour->to = Color{1, 0, 0, 1};
  colour->tweenGroup = 20;
  // Switched off by hand first, so PlayReverse has to switch it on again for the steps below to
  // move it.
  colour->SetEnabled(false);
  // Played backwards from the end to the start.
  colour->PlayReverse();
  colour->ResetToBeginning();
  EXPECT_EQ(alpha->color().g, 0.0f) << "reset samples the start of the reverse direction (the end colour)";
  // Together 1.1 s, enough to run past the start colour and stop there with green back at 1.
  Step(0.5);
  Step(0.6);
  EXPECT_FLOAT_EQ(alpha->color().g, 1.0f);
  EXPECT_FALSE(colour->enabled());

  std::vector<int> groups;
  // Asking for the base class finds tweens of both kinds, in the order they were added: the fade
  // with the default group 0, then the colour with 20.
  for (UITweener* tween : object->GetComponents<UITweener>()) groups.push_back(tween->tweenGroup);
  EXPECT_EQ(groups, (std::vector<int>{0, 20}));
}

// A parent with no widget of its own fades its widgets through their own objects' tweens, a panel object by its
// panel; each ends where the fade goes.
TEST_F(Tweens, FadingTheWidgetsUnderAnObject) {
  GameObject* hand = GameObject::Create("Hand", object);
  // The picture sits two levels down, so the fade has to search the whole subtree and not just the
  // direct children.
  auto* picture = GameObject::Create("Picture", GameObject::Create("Look", hand))->AddComponent<UISprite>();
  auto* shadow = GameObject::Create("Shadow", hand)->AddComponent<UISprite>();
  GameObject* layer = GameObject::Create("Layer", hand);
  auto* panel = layer->AddComponent<Panel>();
  auto* onLayer = layer->AddComponent<UISprite>();
  // A hidden widget still gets its tween, but that tween does not advance until the object is
  // shown.
  shadow->gameObject()->SetActive(false);
  // Three tweens: picture, shadow and the layer's panel. The sprite on the layer gets none, as its
  // panel already fades it and a second fade would darken it twice.
  EXPECT_EQ(FadeWidgetsUnder(hand, 1.0f, 0, 1).size(), 3u);
  // The start value is written at once, before any frame, so nothing flashes at full alpha first.
  EXPECT_FLOAT_EQ(picture->alpha(), 0);
  EXPECT_FLOAT_EQ(panel->alpha(), 0);
  Step(0.5);
  EXPECT_NEAR(picture->alpha(), 0.5, 0.02);
  shadow->gameObject()->SetActive(true);
  // The shadow's tween starts running only now, so this step alone must exceed the full second:
  // 1.2 s does, while the picture was already halfway.
  Step(1.2);
  for (const Widget* widget : {static_cast<Widget*>(picture), static_cast<Widget*>(shadow)})
    EXPECT_FLOAT_EQ(widget->alpha(), 1) << widget->gameObject()->name();
  EXPECT_FLOAT_EQ(panel->alpha(), 1);
  EXPECT_FLOAT_EQ(onLayer->alpha(), 1) << "the panel's own widget keeps its alpha";
  // A null object is accepted and yields an empty list.
  EXPECT_TRUE(FadeWidgetsUnder(nullptr, 1, 0, 1).empty());
}

TEST_F(Tweens, AnExtraUpdateAdvancesOneMoreFrame) {
  auto* tween = TweenPosition::Begin(object, 1.0f, {100, 0, 0});
  Step(0.1);
  EXPECT_NEAR(object->localPosition().x, 10, 0.01);
  // Update called by hand uses the delta of the last frame again: 0.1 s of a one-second move over
  // 100 units adds 10, taking x from 10 to 20.
  tween->Update();  // the manual advance of every position tween under an object
  EXPECT_NEAR(object->localPosition().x, 20, 0.01);
  Step(0.1);
  EXPECT_NEAR(object->localPosition().x, 30, 0.01);
}

TEST_F(Tweens, SpringPositionSettlesOnItsTargetAndReportsIt) {
  auto* spring = SpringPosition::Begin(object, {-2514, 0, 0}, 13);
  int done = 0;
  spring->AddOnFinished([&](SpringPosition&) { ++done; });
  Step(0.1);
  EXPECT_LT(object->localPosition().x, -1000) << "fast at first";
  // Sixty frames of 1/30 s make two seconds. The comparison after them is a float-exact one, so
  // the spring must land on its target and not merely come close.
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_FLOAT_EQ(object->localPosition().x, -2514);
  EXPECT_FALSE(spring->enabled());
  EXPECT_EQ(done, 1);
}

TEST_F(Tweens, FillAndSampling) {
  auto* sprite = GameObject::Create("Bar", object)->AddComponent<UISprite>();
  sprite->SetType(UISprite::Type::Filled);
  auto* fill = sprite->gameObject()->AddComponent<TweenFill>();
  fill->from = 0.2f;
  fill->to = 0.8f;
  // Sample writes the value for a factor straight away, with no frame needed: 0.2 + (0.8 - 0.2) *
  // 0.5 = 0.5.
  fill->Sample(0.5f, false);
  EXPECT_NEAR(sprite->fillAmount(), 0.5f, 1e-5);
}

class Clips : public Tweens {};

// Builds a one-second clip with three curves and one event, timed so that a test can stop between
// them: alpha is full at 0.5 s, the event comes at 0.75 s and the child is off from 0.9 s.
std::shared_ptr<AnimationClip> MakeClip(WrapMode mode) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "Show";
  clip->length = 1;
  clip->wrapMode = mode;
  // With no path set, this curve moves the object that carries the Animation; the other two name a
  // child.
  AnimationCurve x;
  x.property = AnimationCurve::Property::PositionX;
  x.keys = {{0, 0}, {1, 100}};
  AnimationCurve alpha;
  alpha.path = "Child";
  alpha.property = AnimationCurve::Property::Alpha;
  // The last key is at 0.5 s, and its value holds for the rest of the clip.
  alpha.keys = {{0, 0}, {0.5f, 1}};
  AnimationCurve active;
  active.path = "Child";
  active.property = AnimationCurve::Property::Active;
  active.keys = {{0, 1}, {0.9f, 0}};
  clip->curves = {x, alpha, active};
  clip->events = {{0.75f, "OnAniEnd", core::Value("done")}};
  return clip;
}

TEST_F(Clips, PlaysKeyframesFiresEventsAndStops) {
  GameObject* child = GameObject::Create("Child", object);
  auto* sprite = child->AddComponent<UISprite>();
  auto* recorder = object->AddComponent<Recorder>();
  auto* animation = object->AddComponent<Animation>();
  // Otherwise the clip could start by itself, and the times below would not count from Play.
  animation->playAutomatically = false;
  animation->AddClip(MakeClip(WrapMode::Once));
  EXPECT_TRUE(animation->HasClip("Show"));
  EXPECT_FALSE(animation->Play("Missing"));
  ASSERT_TRUE(animation->Play("Show"));
  Step(0.5);
  EXPECT_NEAR(object->localPosition().x, 50, 0.01);
  EXPECT_NEAR(sprite->alpha(), 1, 0.01);
  EXPECT_NEAR(animation->normalizedTime(), 0.5, 0.01);
  EXPECT_EQ(recorder->Count("OnAniEnd"), 0u);
  // Now at 0.8 s: past the event at 0.75, but before the child is switched off at 0.9.
  Step(0.3);
  EXPECT_EQ(recorder->Count("OnAniEnd"), 1u);
  EXPECT_EQ(recorder->arguments.back(), core::Value("done"));
  EXPECT_TRUE(child->activeSelf());
  // At 1.1 s the clip is over. The last values stay applied, the child's switch included, and the
  // event does not fire again.
  Step(0.3);
  EXPECT_FALSE(child->activeSelf());
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_FLOAT_EQ(object->localPosition().x, 100);
  EXPECT_EQ(recorder->Count("OnAniEnd"), 1u);

  // Sampling a chosen point without playing.
  animation->SetNormalizedTime(0.25f);
  // Setting the time does not move anything by itself in this test's order; Sample then applies
  // the curves, and a quarter of 0 to 100 is 25.
  animation->Sample();
  EXPECT_NEAR(object->localPosition().x, 25, 0.01);
}

TEST_F(Clips, LoopingClipFiresItsEventEveryCycleAndTimeScaleMatters) {
  auto* recorder = object->AddComponent<Recorder>();
  auto* animation = object->AddComponent<Animation>();
  animation->AddClip(MakeClip(WrapMode::Loop));
  ASSERT_TRUE(animation->Play());
  // Three seconds of a one-second clip pass the event at 0.75, 1.75 and 2.75 s. The next would
  // come at 3.75, so rounding in thirty steps of 0.1 cannot change the count. There is no "Child"
  // here, and the clip plays without it.
  for (int i = 0; i < 30; ++i) Step(0.1);
  EXPECT_EQ(recorder->Count("OnAniEnd"), 3u);
  EXPECT_TRUE(animation->isPlaying());
  float x = object->localPosition().x;
  engine->SetTimeScale(0);
  Step(0.4);
  EXPECT_FLOAT_EQ(object->localPosition().x, x);
  animation->ignoreTimeScale = true;
  Step(0.4);
  EXPECT_NE(object->localPosition().x, x);
}

TEST_F(Clips, SpriteFramesCycleInNameOrder) {
  // The frames are listed out of order on purpose, and "idle" does not match the prefix, so the
  // result shows both the sorting and the filter.
  auto atlas = render::Atlas::FromImage(
      "Walk", render::Image(30, 10, {255, 255, 255, 255}),
      {{"walk3", {20, 0, 10, 10}}, {"walk1", {0, 0, 10, 10}}, {"walk2", {10, 0, 10, 10}}, {"idle", {0, 0, 10, 10}}});
  auto* sprite = object->AddComponent<UISprite>();
  sprite->SetAtlas(atlas);
  sprite->SetSpriteName("walk1");
  auto* frames = object->AddComponent<UISpriteAnimation>();
  frames->framesPerSecond = 10;
  frames->namePrefix = "walk";
  frames->loop = false;
  frames->ignoreTimeScale = false;
  Step(0.01);  // Start collects the frames
  std::vector<std::string> shown;
  for (int i = 0; i < 5; ++i) {
    Step(0.1);
    shown.push_back(sprite->spriteName());
  }
  // At ten frames a second each 0.1 s step moves one sprite on from walk1. Without looping the
  // last sprite stays and the animation stops.
  EXPECT_EQ(shown, (std::vector<std::string>{"walk2", "walk3", "walk3", "walk3", "walk3"}));
  EXPECT_FALSE(frames->isPlaying());
  frames->ResetToBeginning();
  EXPECT_EQ(sprite->spriteName(), "walk1");
}

TEST_F(Clips, ParticlesSimulateByTimeStepReproducibly) {
  auto* a = object->AddComponent<ParticleEmitter>();
  a->rate = 20;
  a->lifetime = 1;
  // Twenty particles a second for 0.5 s make 10. After two more seconds, births and deaths balance
  // at 20 * 1 = 20, with one either way for a particle right at the boundary.
  a->Simulate(0.5f, true);
  EXPECT_EQ(a->particleCount(), 10u);
  a->Simulate(2.0f);
  EXPECT_NEAR(static_cast<double>(a->particleCount()), 20, 1) << "steady state: rate times lifetime";
  a->playing = false;
  // With emission off, particles still age, and 1.1 s outlasts the one-second lifetime of the
  // youngest.
  a->Simulate(1.1f);
  EXPECT_EQ(a->particleCount(), 0u);
}

}  // namespace
}  // namespace engine::ui::testing

#include "engine/ui/RealTime.h"

namespace engine::ui::testing {
namespace {

// The step is rounded to the nearest millisecond and the remainder, which may be negative, goes
// into the next call. So the sum does not drift: the 100 ms from 10.0 to 10.1 come out as 33 + 34
// + 33.
TEST(RealTimeStep, WholeMillisecondsWithCarryCappedAtOneSecond) {
  RealTimeDelta delta;
  struct Case {
    double now;
    double expected;
  } cases[] = {
      {10.0, 0},         // the first call
      {10.0334, 0.033},  // 33.4 ms: 33 now, 0.4 carried
      {10.0668, 0.034},  // 33.4 + 0.4 = 33.8 ms: 34, -0.2 carried
      {10.1, 0.033},     // 33.2 - 0.2 = 33.0
      {15.1, 1.0},       // five seconds away count as one
      {15.1, 0},         // no time passed
  };
  // One delta object serves all cases, so their order matters: each expected value depends on the
  // previous time and carry.
  for (const Case& c : cases) EXPECT_NEAR(delta.Next(c.now), c.expected, 1e-9) << c.now;
}

}  // namespace
}  // namespace engine::ui::testing
