// Animation state: poses after a time, cross-fades, events and callbacks, queueing, slot timelines, curves.
#include <gtest/gtest.h>

#include <cmath>

#include "AnimTestSupport.h"
#include "core/Log.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonInstance.h"

namespace engine::anim {
namespace {

constexpr float kTolerance = 1e-3f;

class AnimationStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto data = testing::HeroData();
    ASSERT_TRUE(data);
    stateData_ = std::make_shared<AnimationStateData>(data);
    stateData_->SetMix("relex", "move", 0.4f);
    stateData_->SetMix("relex", "wave", 0.4f);
    instance_ = std::make_unique<SkeletonInstance>(stateData_);
  }
  Bone& BoneNamed(const char* name) { return *instance_->GetSkeleton().FindBone(name); }
  Slot& SlotNamed(const char* name) { return *instance_->GetSkeleton().FindSlot(name); }

  std::shared_ptr<AnimationStateData> stateData_;
  std::unique_ptr<SkeletonInstance> instance_;
};

TEST_F(AnimationStateTest, PoseAfterTimeMatchesHandComputedValues) {
  ASSERT_TRUE(instance_->State().SetAnimation(0, "relex", true));
  instance_->Update(0.5f);
  // relex turns the arm 0 -> 90 over one second: 45 locally, 135 in the world on top of body's 90.
  EXPECT_NEAR(BoneNamed("arm").rotation, 45, kTolerance);
  EXPECT_NEAR(BoneNamed("arm").WorldRotation(), 135, kTolerance);
  float tipX, tipY;
  BoneNamed("arm").LocalToWorld(10, 0, &tipX, &tipY);
  EXPECT_NEAR(tipX, -10 * std::sqrt(0.5f), kTolerance);
  EXPECT_NEAR(tipY, 30 + 10 * std::sqrt(0.5f), kTolerance);
  // Looping: 1.25 s is 0.25 into the second loop.
  instance_->Update(0.75f);
  EXPECT_NEAR(BoneNamed("arm").rotation, 22.5f, kTolerance);
  EXPECT_EQ(instance_->State().GetCurrent(0)->Name(), "relex");
}

TEST_F(AnimationStateTest, MixingBlendsFromTheOldAnimation) {
  struct Case {
    const char* to;
    float armRotation;  // after 0.5 s of relex and 0.2 s of a 0.4 s mix
    float bodyX;
  } cases[] = {
      // move keys only the body: the arm keeps relex's 63; body.x goes half-way to move's 2.
      {"move", 63, 1},
      // wave keys the arm too: half-way between 63 and -18.
      {"wave", 22.5f, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    instance_->State().SetAnimation(0, "relex", true);
    instance_->Update(0.5f);
    auto entry = instance_->State().SetAnimation(0, c.to, true);
    ASSERT_TRUE(entry);
    EXPECT_FLOAT_EQ(entry->mixDuration, 0.4f);
    instance_->Update(0.2f);
    EXPECT_NEAR(BoneNamed("arm").rotation, c.armRotation, kTolerance) << c.to;
    EXPECT_NEAR(BoneNamed("body").x, c.bodyX, kTolerance) << c.to;
    instance_->Update(0.3f);  // mix over: only the new animation poses
    EXPECT_EQ(instance_->State().GetCurrent(0)->previous, nullptr) << c.to;
    const float expectedArm = std::string(c.to) == "wave" ? -45 : 0;
    EXPECT_NEAR(BoneNamed("arm").rotation, expectedArm, kTolerance) << c.to;
  }
  // Without a pair entry the default mix applies; zero means a cut.
  SetUp();
  instance_->State().SetAnimation(0, "move", false);
  auto cut = instance_->State().SetAnimation(0, "relex", false);
  EXPECT_EQ(cut->previous, nullptr);
  stateData_->defaultMix = 0.25f;
  EXPECT_FLOAT_EQ(instance_->State().SetAnimation(0, "attack", false)->mixDuration, 0.25f);
  EXPECT_FALSE(stateData_->SetMix("relex", "nothing", 1));
}

TEST_F(AnimationStateTest, EventsAndCallbacksFireAtTheirTimes) {
  std::vector<std::string> log;
  auto& state = instance_->State();
  state.listeners.start = [&](TrackEntry& e) { log.push_back("start " + e.Name()); };
  state.listeners.end = [&](TrackEntry& e) { log.push_back("end " + e.Name()); };
  state.listeners.complete = [&](TrackEntry& e) { log.push_back("complete " + e.Name()); };
  state.listeners.event = [&](TrackEntry&, const Event& event) {
    log.push_back("event " + event.data->name + " " + std::to_string(event.intValue) + " " + event.stringValue);
  };
  state.SetAnimation(0, "attack", true);
  for (int frame = 0; frame < 13; ++frame) {
    instance_->Update(0.1f);
    log.push_back("frame " + std::to_string(frame + 1));
  }
  state.SetAnimation(0, "relex", false);
  const std::vector<std::string> expected = {
      "start attack", "frame 1",  "frame 2",           "event hit 1 thud", "frame 3",    "frame 4",         "frame 5",
      "frame 6",      "frame 7",  "event hit 7 clang", "frame 8",          "frame 9",    "complete attack", "frame 10",
      "frame 11",     "frame 12", "event hit 1 thud",  "frame 13",         "end attack", "start relex"};
  EXPECT_EQ(log, expected);
}

TEST_F(AnimationStateTest, QueuedEntriesAndListenersThatChangeTheState) {
  auto& state = instance_->State();
  std::vector<std::string> started;
  state.listeners.start = [&](TrackEntry& e) { started.push_back(e.Name()); };
  state.SetAnimation(0, "move", false);
  auto queued = state.AddAnimation(0, "relex", true, 0);  // after move's one second (no mix for the pair)
  ASSERT_TRUE(queued);
  EXPECT_FLOAT_EQ(queued->delay, 1);
  instance_->Update(0.9f);
  EXPECT_EQ(state.GetCurrent(0)->Name(), "move");
  instance_->Update(0.2f);
  EXPECT_EQ(state.GetCurrent(0)->Name(), "relex");
  EXPECT_NEAR(state.GetCurrent(0)->time, 0.1f, kTolerance);
  EXPECT_EQ(started, (std::vector<std::string>{"move", "relex"}));

  // A complete callback that switches animation: the change happens after the step, safely.
  auto attack = state.SetAnimation(0, "attack", false);
  attack->listeners.complete = [&](TrackEntry&) { state.SetAnimation(0, "wave", true); };
  instance_->Update(1.0f);
  EXPECT_EQ(state.GetCurrent(0)->Name(), "wave");
  state.ClearTrack(0);
  EXPECT_EQ(state.GetCurrent(0), nullptr);

  core::LogSink::Capture capture;
  EXPECT_EQ(state.SetAnimation(0, "nothing", true), nullptr);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Warning, "animation nothing not found in skeleton hero"));
}

TEST_F(AnimationStateTest, SlotTimelinesAndCurves) {
  instance_->State().SetAnimation(0, "attack", false);
  struct Step {
    float delta;
    const char* attachment;  // arm slot's attachment name, "" for none
    float red, blue;         // body slot colour
    float armRotation;       // stepped: 0 until the key at 0.5
    float armScaleX;         // bezier ease from 1 to 3
  } steps[] = {
      {0.25f, "arm2", 0.75f, 0.25f, 0, 1 + 2 * 0.182356f},
      {0.25f, "arm", 0.5f, 0.5f, 60, 2},
      {0.45f, "", 0.05f, 0.95f, 60, -1},
  };
  for (const auto& step : steps) {
    instance_->Update(step.delta);
    EXPECT_EQ(SlotNamed("arm").AttachmentName(), step.attachment) << step.delta;
    EXPECT_NEAR(SlotNamed("body").color.r, step.red, kTolerance);
    EXPECT_NEAR(SlotNamed("body").color.b, step.blue, kTolerance);
    EXPECT_NEAR(BoneNamed("arm").rotation, step.armRotation, kTolerance);
    if (step.armScaleX > 0) {
      EXPECT_NEAR(BoneNamed("arm").scaleX, step.armScaleX, 2e-3f);
    }
  }
  // The bezier (0.25, 0, 0.75, 1) is symmetric: at a quarter it eases in below the linear value.
  Curve curve{Curve::Kind::Bezier, 0.25f, 0, 0.75f, 1};
  EXPECT_NEAR(curve.Apply(0.5f), 0.5f, 1e-4f);
  EXPECT_LT(curve.Apply(0.25f), 0.25f);
  EXPECT_NEAR(curve.Apply(0.25f) + curve.Apply(0.75f), 1, 1e-4f);
}

}  // namespace
}  // namespace engine::anim
