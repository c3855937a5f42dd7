// A posed instance of skeleton data: bones with local and world transforms, slots with colour and attachment.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"

namespace engine::anim {

struct Bone {
  const BoneData* data = nullptr;
  Bone* parent = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local pose
  // World transform: world = [a b; c d] * local + (worldX, worldY), in skeleton space (y up).
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

  void SetToSetupPose();
  float WorldRotation() const;  // degrees
  float WorldScaleX() const;
  float WorldScaleY() const;
  void LocalToWorld(float localX, float localY, float* outX, float* outY) const;
};

class Slot {
 public:
  const SlotData* data = nullptr;
  Bone* bone = nullptr;
  Color color;
  const Attachment* GetAttachment() const { return attachment_; }
  const std::string& AttachmentName() const { return attachmentName_; }

 private:
  friend class Skeleton;
  const Attachment* attachment_ = nullptr;
  std::string attachmentName_;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& Data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& DataPointer() const { return data_; }
  std::vector<Bone>& Bones() { return bones_; }
  const std::vector<Bone>& Bones() const { return bones_; }
  std::vector<Slot>& Slots() { return slots_; }
  const std::vector<Slot>& Slots() const { return slots_; }
  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  // Computes every bone's world transform, parents first (bone order guarantees it).
  void UpdateWorldTransform();

  const Skin* GetSkin() const { return skin_; }
  // Switches skin; each slot keeps its attachment name, looked up again in the new skin. False if unknown.
  bool SetSkin(std::string_view name);
  // The attachment of that name for the slot: the skin's, else the default skin's.
  const Attachment* GetAttachment(int slot, std::string_view name) const;
  // An empty name clears the slot. False (and nothing changed) when the slot or attachment is unknown.
  bool SetAttachment(std::string_view slot, std::string_view name);
  void SetSlotAttachment(Slot& slot, std::string_view name);
  // Every slot's colour at once; the alpha-only form keeps each slot's red, green and blue.
  void SetSlotsColor(const Color& color);
  void SetSlotsAlpha(float alpha);

  Color color;  // whole-skeleton tint
  float x = 0, y = 0;
  bool flipX = false, flipY = false;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  const Skin* skin_ = nullptr;
};

}  // namespace engine::anim
