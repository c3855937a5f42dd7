// Skeleton widget: frame update on scaled or real time, quads per region attachment in draw order.
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <limits>

#include "engine/Time.h"

namespace engine::anim {

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Widget(other),
      timeScale(other.timeScale),
      ignoreTimeScale(other.ignoreTimeScale),
      stateData_(other.stateData_),
      instance_(other.stateData_ ? std::make_shared<SkeletonInstance>(other.stateData_) : nullptr),
      pages_(other.pages_) {}

void SkeletonAnimation::SetSkeleton(std::shared_ptr<const AnimationStateData> stateData,
                                    std::vector<std::shared_ptr<ui::SharedTexture>> pages) {
  stateData_ = std::move(stateData);
  pages_ = std::move(pages);
  instance_ = stateData_ ? std::make_shared<SkeletonInstance>(stateData_) : nullptr;
  MarkAsChanged();
}

void SkeletonAnimation::ClearSkeleton() { SetSkeleton(nullptr, {}); }

void SkeletonAnimation::Advance(float seconds) {
  if (instance_) instance_->Update(seconds * timeScale);
}

void SkeletonAnimation::Update() {
  Advance(static_cast<float>(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()));
}

ui::LocalRect SkeletonAnimation::localRect() const {
  if (!instance_) return {};
  float left = std::numeric_limits<float>::max(), bottom = left;
  float right = std::numeric_limits<float>::lowest(), top = right;
  for (const auto& slot : instance_->GetSkeleton().Slots()) {
    const Attachment* attachment = slot.GetAttachment();
    if (!attachment || attachment->type != AttachmentType::Region) continue;
    const auto corners = static_cast<const RegionAttachment*>(attachment)->WorldVertices(*slot.bone);
    for (int i = 0; i < 4; ++i) {
      left = std::min(left, corners[2 * i]);
      right = std::max(right, corners[2 * i]);
      bottom = std::min(bottom, corners[2 * i + 1]);
      top = std::max(top, corners[2 * i + 1]);
    }
  }
  if (left > right) return {};
  return {left, bottom, right, top};
}

void SkeletonAnimation::Fill(ui::DrawContext& context) {
  if (!instance_) return;
  const Skeleton& skeleton = instance_->GetSkeleton();
  const render::Color tint = color().WithAlpha(color().a * context.alpha) *
                             render::Color{skeleton.color.r, skeleton.color.g, skeleton.color.b, skeleton.color.a};
  for (const auto& slot : skeleton.Slots()) {
    const Attachment* attachment = slot.GetAttachment();
    if (!attachment || attachment->type != AttachmentType::Region) continue;
    const auto& region = *static_cast<const RegionAttachment*>(attachment);
    render::TextureId texture = render::kNoTexture;
    render::RectF uv{0, 0, 1, 1};
    if (region.region && static_cast<size_t>(region.region->page) < pages_.size() && pages_[region.region->page]) {
      texture = pages_[region.region->page]->Texture(context.backend);
      uv = {region.region->u, region.region->v, region.region->u2 - region.region->u,
            region.region->v2 - region.region->v};
    }
    const render::Color color = tint * render::Color{slot.color.r, slot.color.g, slot.color.b, slot.color.a} *
                                render::Color{attachment->color.r, attachment->color.g, attachment->color.b,
                                              attachment->color.a};
    if (color.a <= 0) continue;
    // Corners come bottom-left, top-left, top-right, bottom-right; the list wants the picture's top-left first.
    // A region stored turned clockwise has the picture's bottom-left at the page's top-left.
    const auto world = region.WorldVertices(*slot.bone);
    const int order[4] = {1, 2, 3, 0};
    const int rotatedOrder[4] = {0, 1, 2, 3};
    const int* pick = region.region && region.region->rotated ? rotatedOrder : order;
    render::Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = context.ToScreen(world[2 * pick[i]], world[2 * pick[i] + 1]);
    const render::Color32 bytes = color.ToBytes();
    const render::Color32 colors[4] = {bytes, bytes, bytes, bytes};
    context.list.AddQuad(texture, corners, uv, colors);
  }
}

}  // namespace engine::anim
