// The bone follower: a bone's pose in the renderer's space, carried into the follower's parent.
#include "boot/BoneFollower.h"

#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/anim/Skeleton.h"

namespace boot {

// The result of this first Follow is ignored: if the skeleton is not ready yet, a later LateUpdate
// places the object.
void BoneFollower::Bind(SkeletonRenderer* renderer, std::string bone, bool followRotation) {
  renderer_ = engine::Handle<SkeletonRenderer>(renderer);
  boneName_ = std::move(bone);
  followRotation_ = followRotation;
  Follow();
}

bool BoneFollower::Follow() {
  auto* renderer = renderer_.Get();
  auto* object = gameObject();
  if (!renderer || !object || !renderer->valid()) return false;
  auto* animation = renderer->skeletonAnimation();
  if (!animation || !animation->valid()) return false;
  // Looked up by name on each call and not kept, so no bone pointer is left over when the
  // renderer's skeleton is replaced.
  const engine::anim::Bone* bone = animation->skeleton().FindBone(boneName_);
  if (!bone) return false;
  // Skeleton space is the renderer object's local space; the follower sits under its own parent.
  engine::GameObject* skeletonObject = renderer->gameObject();
  const engine::Vector3 world = skeletonObject->TransformPoint({bone->worldX, bone->worldY, 0});
  // With no rotation or scale, a bone at (10, 20) under a renderer at (100, 50) lies at (110, 70)
  // in the world; for a parent at (100, 0) that is (10, 70).
  engine::Vector3 local = object->parent() ? object->parent()->InverseTransformPoint(world) : world;
  // The object keeps its own depth, as the bone supplies only x and y.
  local.z = object->localPosition().z;
  object->SetLocalPosition(local);
  if (followRotation_) {
    engine::Vector3 euler = object->localEulerAngles();
    euler.z = bone->WorldRotation();
    object->SetLocalEulerAngles(euler);
  }
  return true;
}

void RegisterBoneFollower() {
  if (engine::ClassRegistry::Instance().Find(BoneFollower::kClassName)) return;
  engine::binding::Register<BoneFollower>()
      .Method("Bind", &BoneFollower::Bind)
      .Property("boneName", &BoneFollower::boneName)
      .Property("followBoneRotation", &BoneFollower::followBoneRotation)
      .Method("Follow", &BoneFollower::Follow);
}

}  // namespace boot
