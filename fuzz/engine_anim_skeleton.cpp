// Fuzz target: the skeleton JSON reader, then posing and animating whatever it accepts.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/anim/AnimationState.h"
#include "engine/anim/SkeletonInstance.h"
#include "engine/anim/SkeletonJson.h"

// Reads the input as a skeleton, then applies every skin and attachment, plays every animation and
// computes the vertices of what the slots end up holding. Results are dropped, so a run fails only
// by crashing or by a sanitizer's report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine::anim;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // Without an atlas no region is required, so the reader gets further into what it is given.
  auto read = SkeletonJson(nullptr, 1.5f).ReadSkeletonData(text);
  if (!read) return 0;
  std::shared_ptr<const SkeletonData> skeletonData = *read;
  auto stateData = std::make_shared<AnimationStateData>(skeletonData);
  stateData->defaultMix = 0.1f;
  SkeletonInstance instance(stateData);
  for (const auto& skin : skeletonData->skins) {
    instance.GetSkeleton().SetSkin(skin->Name());
    for (const auto& [key, attachment] : skin->All()) {
      // The slot index is used unchecked, so a reader that let a bad one through can show up here.
      instance.GetSkeleton().SetAttachment(skeletonData->slots[static_cast<size_t>(key.first)].name, key.second);
    }
  }
  for (const auto& animation : skeletonData->animations) {
    instance.State().SetAnimation(0, animation.get(), true);
    // Four steps make 0.28, past the default mix of 0.1, so frames fall both within and after the
    // mix.
    for (int frame = 0; frame < 4; ++frame) instance.Update(0.07f);
  }
  auto& skeleton = instance.GetSkeleton();
  for (auto& slot : skeleton.Slots()) {
    const Attachment* attachment = slot.GetAttachment();
    if (!attachment) continue;
    // Whatever is neither a region nor a bounding box is cast to a mesh, so a new attachment type
    // needs its own branch.
    if (attachment->type == AttachmentType::Region) {
      (void)static_cast<const RegionAttachment*>(attachment)->WorldVertices(*slot.bone);
    } else if (attachment->type == AttachmentType::BoundingBox) {
      (void)static_cast<const BoundingBoxAttachment*>(attachment)->WorldVertices(*slot.bone);
    } else {
      (void)static_cast<const MeshAttachment*>(attachment)->WorldVertices(skeleton, slot);
    }
  }
  return 0;
}
