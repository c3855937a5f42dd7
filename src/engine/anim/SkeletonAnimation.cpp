// Skeleton widget: frame update on scaled or real time, quads per region and triangles per mesh in draw order.
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <limits>

#include "engine/Time.h"

namespace engine::anim {

// Plays a skeleton instance as a widget and turns its slots into quads and triangles, walking them
// in slot order so that later slots are submitted later. Update picks the clock and hands the time
// to Advance, which moves the instance; localRect, MaterialCount and Fill then read the resulting
// pose. A copy shares the state data and textures but gets an instance of its own, so the two
// never pose each other. Without an instance, advancing and drawing do nothing and the bounds are
// empty. Mesh vertices pass through a scratch buffer that localRect and FillMesh both overwrite.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Widget(other),
      timeScale(other.timeScale),
      ignoreTimeScale(other.ignoreTimeScale),
      stateData_(other.stateData_),
      instance_(other.stateData_ ? std::make_shared<SkeletonInstance>(other.stateData_) : nullptr),
      pages_(other.pages_) {}

// Null state data leaves the widget without an instance, which is how ClearSkeleton works.
void SkeletonAnimation::SetSkeleton(std::shared_ptr<const AnimationStateData> stateData,
                                    std::vector<std::shared_ptr<ui::SharedTexture>> pages) {
  stateData_ = std::move(stateData);
  pages_ = std::move(pages);
  instance_ = stateData_ ? std::make_shared<SkeletonInstance>(stateData_) : nullptr;
  // A waiting alpha is used up by the first skeleton that arrives and then reset, so a later swap
  // does not apply it again. Clearing the skeleton leaves it waiting.
  if (instance_ && pendingAlpha_) {
    SetAlpha(*pendingAlpha_);
    pendingAlpha_.reset();
  }
  MarkAsChanged();
}

void SkeletonAnimation::ClearSkeleton() {
  SetSkeleton(nullptr, {});
}

// Multiplies whatever time it is given, including real time: a timeScale of 0.5 turns 0.02 seconds
// into 0.01, and 0 freezes the pose.
void SkeletonAnimation::Advance(float seconds) {
  if (instance_) instance_->Update(seconds * timeScale);
}

void SkeletonAnimation::Update() {
  Advance(static_cast<float>(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime()));
}

ui::LocalRect SkeletonAnimation::localRect() const {
  if (!instance_) return {};
  // Starts inside out, with left above right, so the first point replaces all four limits.
  float left = std::numeric_limits<float>::max(), bottom = left;
  float right = std::numeric_limits<float>::lowest(), top = right;
  const Skeleton& skeleton = instance_->GetSkeleton();
  auto extend = [&](float x, float y) {
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  };
  for (const auto& slot : skeleton.Slots()) {
    const Attachment* attachment = slot.GetAttachment();
    if (!attachment) continue;
    if (attachment->type == AttachmentType::Region) {
      const auto corners = static_cast<const RegionAttachment*>(attachment)->WorldVertices(*slot.bone);
      for (int i = 0; i < 4; ++i) extend(corners[2 * i], corners[2 * i + 1]);
    } else if (attachment->type == AttachmentType::Mesh || attachment->type == AttachmentType::SkinnedMesh) {
      const auto& mesh = *static_cast<const MeshAttachment*>(attachment);
      // Resized to exactly this mesh, so the loop below never reads points left over from a larger
      // one.
      meshWorld_.resize(mesh.VertexCount() * 2);
      mesh.ComputeWorldVertices(skeleton, slot, meshWorld_.data());
      for (size_t i = 0; i + 1 < meshWorld_.size(); i += 2) extend(meshWorld_[i], meshWorld_[i + 1]);
    }
  }
  // Still inside out means that no slot had anything to measure.
  if (left > right) return {};
  return {left, bottom, right, top};
}

// Counts distinct pages, not switches between them: slots on pages 0, 1, 0 give 2. Slots faded to
// zero alpha still count.
int SkeletonAnimation::MaterialCount() const {
  if (!instance_) return 0;
  std::vector<int> pages;
  for (const auto& slot : instance_->GetSkeleton().Slots()) {
    const Attachment* attachment = slot.GetAttachment();
    if (!attachment || (attachment->type != AttachmentType::Region && attachment->type != AttachmentType::Mesh &&
                        attachment->type != AttachmentType::SkinnedMesh))
      continue;
    // Attachments without a region share the key -1 and so count as one material together.
    const int page = attachment->region ? attachment->region->page : -1;
    if (std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
  }
  return static_cast<int>(pages.size());
}

void SkeletonAnimation::Fill(ui::DrawContext& context) {
  if (!instance_) return;
  const Skeleton& skeleton = instance_->GetSkeleton();
  // Alphas multiply: a widget at 0.5 inside a context at 0.5 draws at 0.25 before the skeleton,
  // slot and attachment colours.
  const render::Color tint = color().WithAlpha(color().a * context.alpha) *
                             render::Color{skeleton.color.r, skeleton.color.g, skeleton.color.b, skeleton.color.a};
  for (const auto& slot : skeleton.Slots()) {
    const Attachment* attachment = slot.GetAttachment();
    if (!attachment) continue;
    if (attachment->type == AttachmentType::Mesh || attachment->type == AttachmentType::SkinnedMesh) {
      FillMesh(context, slot, *static_cast<const MeshAttachment*>(attachment), tint);
      continue;
    }
    // Bounding boxes stop here.
    if (attachment->type != AttachmentType::Region) continue;
    const auto& region = *static_cast<const RegionAttachment*>(attachment);
    render::TextureId texture = render::kNoTexture;
    render::RectF uv{0, 0, 1, 1};
    // The cast turns a negative page into a huge number, so a single comparison rejects both ends.
    // A region whose page has no texture is still drawn, untextured.
    if (region.region && static_cast<size_t>(region.region->page) < pages_.size() && pages_[region.region->page]) {
      texture = pages_[region.region->page]->Texture(context.backend);
      // The rectangle takes a size, not a second corner: u 0.25 and u2 0.375 give a width of
      // 0.125.
      uv = {region.region->u, region.region->v, region.region->u2 - region.region->u,
            region.region->v2 - region.region->v};
    }
    const render::Color color =
        tint * render::Color{slot.color.r, slot.color.g, slot.color.b, slot.color.a} *
        render::Color{attachment->color.r, attachment->color.g, attachment->color.b, attachment->color.a};
    // Skipped before the corners are computed, so invisible slots add nothing to the list.
    if (color.a <= 0) continue;
    // Corners come bottom-left, top-left, top-right, bottom-right; the list wants the picture's top-left first.
    // A region stored turned clockwise has the picture's bottom-left at the page's top-left.
    const auto world = region.WorldVertices(*slot.bone);
    const int order[4] = {1, 2, 3, 0};
    const int rotatedOrder[4] = {0, 1, 2, 3};
    // Unrotated, the first corner is point 1, read from world[2] and world[3]. The uv rectangle is
    // the same in both cases; only the corner that starts the sequence differs.
    const int* pick = region.region && region.region->rotated ? rotatedOrder : order;
    render::Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = context.ToScreen(world[2 * pick[i]], world[2 * pick[i] + 1]);
    const render::Color32 bytes = color.ToBytes();
    const render::Color32 colors[4] = {bytes, bytes, bytes, bytes};
    context.list.AddQuad(texture, corners, uv, colors);
  }
}

void SkeletonAnimation::FillMesh(ui::DrawContext& context, const Slot& slot, const MeshAttachment& mesh,
                                 const render::Color& tint) {
  const size_t count = mesh.VertexCount();
  // Each vertex needs two uv floats, so 4 vertices need at least 8; fewer would make the loop
  // below read past the end.
  if (count == 0 || mesh.triangles.size() < 3 || mesh.uvs.size() < count * 2) return;
  const render::Color color = tint * render::Color{slot.color.r, slot.color.g, slot.color.b, slot.color.a} *
                              render::Color{mesh.color.r, mesh.color.g, mesh.color.b, mesh.color.a};
  if (color.a <= 0) return;
  // No uv rectangle is needed, unlike for quads: the mesh's uvs are passed on as page coordinates.
  render::TextureId texture = render::kNoTexture;
  if (mesh.region && static_cast<size_t>(mesh.region->page) < pages_.size() && pages_[mesh.region->page]) {
    texture = pages_[mesh.region->page]->Texture(context.backend);
  }
  meshWorld_.resize(count * 2);
  mesh.ComputeWorldVertices(instance_->GetSkeleton(), slot, meshWorld_.data());
  const render::Color32 bytes = color.ToBytes();
  meshVertices_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    meshVertices_[i] = {
        context.ToScreen(meshWorld_[2 * i], meshWorld_[2 * i + 1]), bytes, {mesh.uvs[2 * i], mesh.uvs[2 * i + 1]}};
  }
  // Indices count from this mesh's first vertex, matching meshVertices_, which is refilled for
  // each mesh. Assigning reuses the buffer's capacity.
  meshIndices_.assign(mesh.triangles.begin(), mesh.triangles.end());
  context.list.AddTriangles(texture, meshVertices_, meshIndices_);
}

}  // namespace engine::anim
