// One displayed skeleton without any drawing: its pose, its animation state and the per-frame step.
#pragma once

#include <memory>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"

namespace engine::anim {

class SkeletonInstance {
 public:
  explicit SkeletonInstance(std::shared_ptr<const AnimationStateData> stateData)
      : skeleton_(stateData->SkeletonDataPointer()), state_(stateData) {}

  Skeleton& GetSkeleton() { return skeleton_; }
  AnimationState& State() { return state_; }
  // Advances the state, poses the bones from the setup pose, and computes world transforms.
  void Update(float delta) {
    state_.Update(delta);
    skeleton_.SetBonesToSetupPose();
    state_.Apply(skeleton_);
    skeleton_.UpdateWorldTransform();
  }

 private:
  Skeleton skeleton_;
  AnimationState state_;
};

}  // namespace engine::anim
