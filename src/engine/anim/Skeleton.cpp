// Skeleton instance: setup pose, world transforms, skins and attachments.
#include "engine/anim/Skeleton.h"

#include <cmath>
#include <numbers>

namespace engine::anim {
namespace {
// Builds a posable skeleton from shared, read-only data and turns its local bone poses into world
// transforms. Callers change local values or slots first and then run UpdateWorldTransform, since
// the world matrices stay as they were until that call. Attachment changes made through the
// skeleton all end in SetSlotAttachment, which resolves a name against the current skin and then
// the default one. Bones and slots point at each other's storage and into the data, which the
// skeleton keeps alive.
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;
}

// Resets only the local pose; the world matrix is untouched.
void Bone::SetToSetupPose() {
  x = data->x;
  y = data->y;
  rotation = data->rotation;
  scaleX = data->scaleX;
  scaleY = data->scaleY;
}

// (a, c) is where the bone's local x axis points in skeleton space, so a = 0, c = 1 reads as 90
// degrees. The result lies between -180 and 180.
float Bone::WorldRotation() const {
  return std::atan2(c, a) / kDegreesToRadians;
}
// The length of the transformed x axis, so never negative: a scale of -1 reads as 1.
float Bone::WorldScaleX() const {
  return std::sqrt(a * a + c * c);
}
float Bone::WorldScaleY() const {
  return std::sqrt(b * b + d * d);
}

void Bone::LocalToWorld(float localX, float localY, float* outX, float* outY) const {
  *outX = a * localX + b * localY + worldX;
  *outY = c * localX + d * localY + worldY;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  // Sized once, before any pointer is taken: parent and slot bone pointers refer to these
  // elements, so the vector must not be resized afterwards.
  bones_.resize(data_->bones.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    bones_[i].data = &data_->bones[i];
    const int parent = data_->bones[i].parent;
    bones_[i].parent = parent >= 0 ? &bones_[static_cast<size_t>(parent)] : nullptr;
  }
  slots_.resize(data_->slots.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].data = &data_->slots[i];
    slots_[i].bone = &bones_[static_cast<size_t>(data_->slots[i].bone)];
  }
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  const int index = data_->FindBone(name);
  return index < 0 ? nullptr : &bones_[static_cast<size_t>(index)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const int index = data_->FindSlot(name);
  return index < 0 ? nullptr : &slots_[static_cast<size_t>(index)];
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (auto& bone : bones_) bone.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  for (auto& slot : slots_) {
    slot.color = slot.data->color;
    SetSlotAttachment(slot, slot.data->attachment);
  }
}

// One pass is enough because each parent's matrix is already final when its children read it.
void Skeleton::UpdateWorldTransform() {
  for (auto& bone : bones_) {
    const float radians = bone.rotation * kDegreesToRadians;
    const float cosine = std::cos(radians), sine = std::sin(radians);
    // The local matrix is rotation times scale: 90 degrees with scaleX 2 gives la = 0 and lc = 2,
    // up to rounding.
    const float la = cosine * bone.scaleX, lb = -sine * bone.scaleY;
    const float lc = sine * bone.scaleX, ld = cosine * bone.scaleY;
    if (bone.parent) {
      const Bone& p = *bone.parent;
      bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
      bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
      bone.a = p.a * la + p.b * lc;
      bone.b = p.a * lb + p.b * ld;
      bone.c = p.c * la + p.d * lc;
      bone.d = p.c * lb + p.d * ld;
    } else {
      // The root carries the skeleton's position and flips.
      const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
      // The position is added after the flip, so the skeleton mirrors about its own position.
      // Children inherit the flip through the parent matrix.
      bone.worldX = fx * bone.x + x;
      bone.worldY = fy * bone.y + y;
      bone.a = fx * la;
      bone.b = fx * lb;
      bone.c = fy * lc;
      bone.d = fy * ld;
    }
  }
}

bool Skeleton::SetSkin(std::string_view name) {
  const Skin* skin = data_->FindSkin(name);
  if (!skin) return false;
  const bool hadSkin = skin_ != nullptr;
  skin_ = skin;
  for (auto& slot : slots_) {
    // A first skin brings the setup attachments that only it holds; later switches keep each slot's choice.
    std::string attachment = slot.attachmentName_.empty() && !hadSkin ? slot.data->attachment : slot.attachmentName_;
    // A name found in neither the new skin nor the default one leaves the slot empty and is
    // forgotten, so switching back does not restore it.
    SetSlotAttachment(slot, attachment);
  }
  return true;
}

const Attachment* Skeleton::GetAttachment(int slot, std::string_view name) const {
  if (name.empty()) return nullptr;
  if (skin_) {
    if (const auto* attachment = skin_->Get(slot, name)) return attachment;
  }
  return data_->defaultSkin ? data_->defaultSkin->Get(slot, name) : nullptr;
}

// Pointer and name change together: the name is empty whenever nothing was found.
void Skeleton::SetSlotAttachment(Slot& slot, std::string_view name) {
  slot.attachment_ = GetAttachment(slot.data->index, name);
  slot.attachmentName_ = slot.attachment_ ? std::string(name) : std::string();
}

void Skeleton::SetSlotsColor(const Color& color) {
  for (auto& slot : slots_) slot.color = color;
}

void Skeleton::SetSlotsAlpha(float alpha) {
  for (auto& slot : slots_) slot.color.a = alpha;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view name) {
  Slot* slot = FindSlot(slotName);
  if (!slot) return false;
  // Checked before anything is changed; an empty name skips the lookup because it means clearing
  // the slot.
  if (!name.empty() && !GetAttachment(slot->data->index, name)) return false;
  SetSlotAttachment(*slot, name);
  return true;
}

}  // namespace engine::anim
