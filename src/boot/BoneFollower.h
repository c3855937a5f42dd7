// BoneFollower: keeps its object on one bone of a skeleton renderer's pose (and, when asked, turned with it), so an
// effect attached to a general's model follows its weapon or hand.
#pragma once

#include <string>

#include "boot/SkeletonRenderer.h"
#include "engine/Component.h"

namespace boot {

class BoneFollower final : public engine::Component {
  QO_COMPONENT(BoneFollower)

 public:
  // Binds to a renderer and one of its bones; the pose is read every late update.
  void Bind(SkeletonRenderer* renderer, std::string bone, bool followRotation);
  SkeletonRenderer* renderer() const { return renderer_.Get(); }
  const std::string& boneName() const { return boneName_; }
  bool followBoneRotation() const { return followRotation_; }

  // Places the object now; false when the renderer, its skeleton or the bone is missing (the object stays).
  bool Follow();
  void LateUpdate() override { Follow(); }

 private:
  engine::Handle<SkeletonRenderer> renderer_;
  std::string boneName_;
  bool followRotation_ = false;
};

void RegisterBoneFollower();

}  // namespace boot
