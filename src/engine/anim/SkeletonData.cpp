// Skeleton data lookups and attachment geometry (quad corners, mesh and box vertices in skeleton space).
#include "engine/anim/SkeletonData.h"

#include <cmath>
#include <numbers>

#include "engine/anim/Animation.h"
#include "engine/anim/Skeleton.h"

namespace engine::anim {

// Stores the shared description of a skeleton, finds its parts by name and computes the geometry
// of attachments. Each Add method records a name's position and then appends the item, and the
// Find methods go back through those positions. Attachment geometry has two stages: UpdateOffset
// and UpdateUvs prepare values that do not depend on the pose, then the world vertex methods apply
// the current bone matrices. Those matrices must be up to date before the second stage, because
// nothing here recomputes them.
SkeletonData::SkeletonData() = default;
// Deleting the owned animations needs the full Animation type, which this file includes.
SkeletonData::~SkeletonData() = default;

namespace {
// Returns a pointer rather than the index so that a missing name differs from position 0.
template <typename Map>
const size_t* Lookup(const Map& map, std::string_view name) {
  auto it = map.find(std::string(name));
  return it == map.end() ? nullptr : &it->second;
}
}  // namespace

// Gives -1 for an unknown name. 0 is a real bone, so callers must test for a negative value.
int SkeletonData::FindBone(std::string_view name) const {
  const size_t* at = Lookup(boneIndex_, name);
  return at ? static_cast<int>(*at) : -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
  const size_t* at = Lookup(slotIndex_, name);
  return at ? static_cast<int>(*at) : -1;
}

// Skins are allocated separately, so the pointer stays good when more skins are added.
const Skin* SkeletonData::FindSkin(std::string_view name) const {
  const size_t* at = Lookup(skinIndex_, name);
  return at ? skins[*at].get() : nullptr;
}

const EventData* SkeletonData::FindEvent(std::string_view name) const {
  const size_t* at = Lookup(eventIndex_, name);
  return at ? &events[*at] : nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  const size_t* at = Lookup(animationIndex_, name);
  return at ? animations[*at].get() : nullptr;
}

// The name and position are recorded before the push_back, which moves the bone away and changes
// the size. If a name comes twice, the first bone keeps it and the second is reachable only by
// index.
void SkeletonData::AddBone(BoneData bone) {
  boneIndex_.emplace(bone.name, bones.size());
  bones.push_back(std::move(bone));
}

void SkeletonData::AddSlot(SlotData slot) {
  slotIndex_.emplace(slot.name, slots.size());
  slots.push_back(std::move(slot));
}

void SkeletonData::AddSkin(std::unique_ptr<Skin> skin) {
  skinIndex_.emplace(skin->Name(), skins.size());
  skins.push_back(std::move(skin));
}

void SkeletonData::AddEvent(EventData event) {
  eventIndex_.emplace(event.name, events.size());
  events.push_back(std::move(event));
}

void SkeletonData::AddAnimation(std::unique_ptr<Animation> animation) {
  animationIndex_.emplace(animation->name, animations.size());
  animations.push_back(std::move(animation));
}

// Adding under a slot and name already present replaces that attachment and destroys it, so
// pointers from an earlier Get become invalid.
void Skin::Add(int slot, const std::string& name, std::unique_ptr<Attachment> attachment) {
  attachments_[{slot, name}] = std::move(attachment);
}

const Attachment* Skin::Get(int slot, std::string_view name) const {
  auto it = attachments_.find(std::make_pair(slot, std::string(name)));
  return it == attachments_.end() ? nullptr : it->second.get();
}

// Precomputes the four corners in the bone's space, in the order bottom-left, top-left, top-right,
// bottom-right. It has to run again after a change to the size, scale, rotation, position or
// region.
void RegionAttachment::UpdateOffset() {
  // A trimmed region keeps its place inside the untrimmed picture that width x height stands for.
  const float originalWidth = region && region->originalWidth > 0 ? static_cast<float>(region->originalWidth) : 1;
  // The fallback of 1 matches the region size of 1 below, so an attachment without a region fills
  // its whole width x height.
  const float originalHeight = region && region->originalHeight > 0 ? static_cast<float>(region->originalHeight) : 1;
  const float regionWidth = region ? static_cast<float>(region->width) : 1;
  const float regionHeight = region ? static_cast<float>(region->height) : 1;
  const float offsetX = region ? static_cast<float>(region->offsetX) : 0;
  const float offsetY = region ? static_cast<float>(region->offsetY) : 0;
  // The scaled size of one original pixel: a width of 200 for a picture 100 pixels wide gives 2.
  const float unitX = width / originalWidth * scaleX;
  const float unitY = height / originalHeight * scaleY;
  // Continuing with an offset of 10 and a region width of 60, left is -100 + 20 = -80 and right is
  // -80 + 120 = 40.
  const float left = -width / 2 * scaleX + offsetX * unitX;
  const float bottom = -height / 2 * scaleY + offsetY * unitY;
  const float right = left + regionWidth * unitX;
  const float top = bottom + regionHeight * unitY;
  const float radians = rotation * std::numbers::pi_v<float> / 180.0f;
  const float cosine = std::cos(radians), sine = std::sin(radians);
  const float corners[8] = {left, bottom, left, top, right, top, right, bottom};
  for (int i = 0; i < 4; ++i) {
    const float cx = corners[2 * i], cy = corners[2 * i + 1];
    // Rotated about the attachment's own centre first, then moved by x and y; the other order
    // would swing it around the bone.
    offset[2 * i] = cx * cosine - cy * sine + x;
    offset[2 * i + 1] = cx * sine + cy * cosine + y;
  }
  if (region) {
    if (region->rotated) {
      uvs = {region->u, region->v2, region->u2, region->v2, region->u2, region->v, region->u, region->v};
    } else {
      // Page v grows downwards, so the bottom corners take v2.
      uvs = {region->u, region->v2, region->u, region->v, region->u2, region->v, region->u2, region->v2};
    }
  } else {
    uvs = {0, 1, 0, 0, 1, 0, 1, 1};
  }
}

// Keeps the corner order of `offset`, which the drawing code relies on when it picks corners by
// index.
std::array<float, 8> RegionAttachment::WorldVertices(const Bone& bone) const {
  std::array<float, 8> out{};
  for (int i = 0; i < 4; ++i) bone.LocalToWorld(offset[2 * i], offset[2 * i + 1], &out[2 * i], &out[2 * i + 1]);
  return out;
}

// Maps coordinates relative to the region onto its place in the page. The source regionUvs stay
// unchanged, so this can be repeated after a region change.
void MeshAttachment::UpdateUvs() {
  uvs.resize(regionUvs.size());
  // Without a region these defaults pass the coordinates through unchanged.
  float u = 0, v = 0, du = 1, dv = 1;
  if (region) {
    u = region->u;
    v = region->v;
    du = region->u2 - region->u;
    dv = region->v2 - region->v;
  }
  for (size_t i = 0; i + 1 < regionUvs.size(); i += 2) {
    if (region && region->rotated) {
      uvs[i] = u + regionUvs[i + 1] * du;
      uvs[i + 1] = v + dv - regionUvs[i] * dv;
    } else {
      // With u = 0.25 and du = 0.125, a coordinate of 0.5 lands at 0.3125.
      uvs[i] = u + regionUvs[i] * du;
      uvs[i + 1] = v + regionUvs[i + 1] * dv;
    }
  }
}

std::vector<float> MeshAttachment::WorldVertices(const Skeleton& skeleton, const Slot& slot) const {
  std::vector<float> out(VertexCount() * 2);
  ComputeWorldVertices(skeleton, slot, out.data());
  return out;
}

// `out` must have room for two floats per vertex. Only the weighted form reads `skeleton`; a plain
// mesh follows the slot's bone alone.
void MeshAttachment::ComputeWorldVertices(const Skeleton& skeleton, const Slot& slot, float* out) const {
  if (type == AttachmentType::Mesh) {
    for (size_t i = 0; i < VertexCount(); ++i) {
      slot.bone->LocalToWorld(vertices[2 * i], vertices[2 * i + 1], &out[2 * i], &out[2 * i + 1]);
    }
    return;
  }
  // Weighted: `bones` holds, per vertex, its bone count then that many bone indices; `weights` holds x, y,
  // weight per influence in the same order (the reader checked every index).
  size_t b = 0, w = 0;
  const auto& all = skeleton.Bones();
  for (size_t i = 0; i < VertexCount(); ++i) {
    // A vertex on bones 0 and 3 is stored as 2, 0, 3 and uses six floats of `weights`. A count of
    // 0 puts the vertex at the origin.
    const int count = bones[b++];
    float wx = 0, wy = 0;
    for (int k = 0; k < count; ++k) {
      const Bone& bone = all[static_cast<size_t>(bones[b++])];
      float px, py;
      bone.LocalToWorld(weights[w], weights[w + 1], &px, &py);
      // Blends the positions each bone would give: 10 at weight 0.75 and 20 at 0.25 make 12.5.
      // Nothing normalises the weights, so a sum other than 1 scales the result.
      wx += px * weights[w + 2];
      wy += py * weights[w + 2];
      w += 3;
    }
    out[2 * i] = wx;
    out[2 * i + 1] = wy;
  }
}

// Points are x, y pairs in the bone's space; an unpaired last number is not transformed and stays
// 0 in the result.
std::vector<float> BoundingBoxAttachment::WorldVertices(const Bone& bone) const {
  std::vector<float> out(vertices.size());
  for (size_t i = 0; i + 1 < vertices.size(); i += 2)
    bone.LocalToWorld(vertices[i], vertices[i + 1], &out[i], &out[i + 1]);
  return out;
}

}  // namespace engine::anim
