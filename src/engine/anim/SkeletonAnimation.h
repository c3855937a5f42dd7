// The skeleton as a UI widget: advances its animation each frame and draws its region and mesh attachments.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/SkeletonInstance.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Widget.h"

namespace engine::anim {

// Skeleton space is the object's local space (design units, y up). Regions draw as quads, meshes (weighted or
// not) as their triangles; bounding boxes are posed but never drawn.
class SkeletonAnimation final : public ui::Widget {
  QO_COMPONENT(SkeletonAnimation)

 public:
  SkeletonAnimation() = default;
  // A copy (a template instantiated) poses and plays on its own, from the setup pose.
  SkeletonAnimation(const SkeletonAnimation& other);

  // One texture per atlas page, in page order. Replaces any skeleton shown before; the pose starts at setup.
  void SetSkeleton(std::shared_ptr<const AnimationStateData> stateData,
                   std::vector<std::shared_ptr<ui::SharedTexture>> pages);
  void ClearSkeleton();
  bool valid() const { return instance_ != nullptr; }
  // The alpha to take when the skeleton arrives: a fade that ran while it loaded ends where it was going. An
  // alpha set directly afterwards drops it (ClearPendingAlpha).
  void SetPendingAlpha(float alpha) { pendingAlpha_ = alpha; }
  void ClearPendingAlpha() { pendingAlpha_.reset(); }
  std::optional<float> pendingAlpha() const { return pendingAlpha_; }
  // The materials the skeleton draws with now: one per atlas page that a shown region or mesh takes its picture
  // from (0 without a skeleton). A look whose every attachment sits on one page draws with one.
  int MaterialCount() const;

  // Only valid() skeletons have these.
  Skeleton& skeleton() { return instance_->GetSkeleton(); }
  AnimationState& state() { return instance_->State(); }
  const std::shared_ptr<const AnimationStateData>& stateData() const { return stateData_; }

  float timeScale = 1;
  // Advance by the real frame time, so pausing the game (time scale 0) does not stop this skeleton.
  bool ignoreTimeScale = false;

  // Advances by `seconds` now (the frame update does this with the frame's time).
  void Advance(float seconds);
  void Update() override;

  ui::LocalRect localRect() const override;
  const void* batchKey() const override { return pages_.empty() ? nullptr : pages_.front().get(); }
  void Fill(ui::DrawContext& context) override;

 private:
  void FillMesh(ui::DrawContext& context, const Slot& slot, const MeshAttachment& mesh, const render::Color& tint);

  std::shared_ptr<const AnimationStateData> stateData_;
  std::shared_ptr<SkeletonInstance> instance_;
  std::vector<std::shared_ptr<ui::SharedTexture>> pages_;
  std::optional<float> pendingAlpha_;
  // Per-frame scratch for mesh geometry, kept so steady frames do not allocate.
  mutable std::vector<float> meshWorld_;
  std::vector<render::Vertex> meshVertices_;
  std::vector<int> meshIndices_;
};

// Registers the skeleton widget's binding (its members for scripts and calls by name).
void RegisterAnimClasses();

}  // namespace engine::anim
