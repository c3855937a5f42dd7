// Skeleton data shared by every instance of a skeleton: bones, slots, skins with attachments, events, animations.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/Atlas.h"

namespace engine::anim {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

struct BoneData {
  int index = 0;
  std::string name;
  int parent = -1;  // index of the parent bone, always lower than this bone's
  float length = 0;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local setup pose; rotation in degrees
};

struct SlotData {
  int index = 0;
  std::string name;
  int bone = 0;
  Color color;
  std::string attachment;  // setup attachment name, empty for none
};

enum class AttachmentType { Region, Mesh, SkinnedMesh, BoundingBox };

class Skeleton;
class Slot;
struct Bone;

struct Attachment {
  virtual ~Attachment() = default;
  AttachmentType type = AttachmentType::Region;
  std::string name;
  std::string path;                     // atlas region looked up (region and meshes)
  const AtlasRegion* region = nullptr;  // none without an atlas
  Color color;
};

struct RegionAttachment final : Attachment {
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  // Corners of the quad in the bone's space: bottom-left, top-left, top-right, bottom-right (x, y pairs).
  std::array<float, 8> offset{};
  std::array<float, 8> uvs{};
  void UpdateOffset();
  // The quad in skeleton space under the bone's world transform.
  std::array<float, 8> WorldVertices(const Bone& bone) const;
};

struct MeshAttachment final : Attachment {
  // Unweighted: x, y per vertex in the bone's space. Weighted (SkinnedMesh): per vertex its bone count, then
  // (bone index, x, y, weight) per bone, flattened in `weights` and `bones`.
  std::vector<float> vertices;
  std::vector<int> bones;
  std::vector<float> weights;
  std::vector<float> regionUvs;  // u, v per vertex within the region, 0..1
  std::vector<float> uvs;        // mapped onto the page
  std::vector<uint16_t> triangles;
  int hullLength = 0;
  float width = 0, height = 0;
  size_t VertexCount() const { return regionUvs.size() / 2; }
  void UpdateUvs();
  std::vector<float> WorldVertices(const Skeleton& skeleton, const Slot& slot) const;
  // The same into `out` (VertexCount() * 2 floats), for callers reusing a buffer every frame.
  void ComputeWorldVertices(const Skeleton& skeleton, const Slot& slot, float* out) const;
};

struct BoundingBoxAttachment final : Attachment {
  std::vector<float> vertices;  // x, y pairs in the bone's space
  std::vector<float> WorldVertices(const Bone& bone) const;
};

// Attachments by slot index and attachment name.
class Skin {
 public:
  explicit Skin(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  void Add(int slot, const std::string& name, std::unique_ptr<Attachment> attachment);
  const Attachment* Get(int slot, std::string_view name) const;
  const std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>, std::less<>>& All() const {
    return attachments_;
  }

 private:
  std::string name_;
  std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>, std::less<>> attachments_;
};

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct Event {
  const EventData* data = nullptr;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

class Animation;

class SkeletonData {
 public:
  SkeletonData();
  ~SkeletonData();
  std::string name;
  // Attachments point at its regions: the data keeps its atlas alive.
  std::shared_ptr<const Atlas> atlas;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<std::unique_ptr<Skin>> skins;
  const Skin* defaultSkin = nullptr;
  std::vector<EventData> events;
  std::vector<std::unique_ptr<Animation>> animations;

  int FindBone(std::string_view name) const;
  int FindSlot(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  const EventData* FindEvent(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;

  // Adds to the lists above and to the name indexes that keep lookups constant-time on large skeletons.
  void AddBone(BoneData bone);
  void AddSlot(SlotData slot);
  void AddSkin(std::unique_ptr<Skin> skin);
  void AddEvent(EventData event);
  void AddAnimation(std::unique_ptr<Animation> animation);

 private:
  std::unordered_map<std::string, size_t> boneIndex_, slotIndex_, skinIndex_, eventIndex_, animationIndex_;
};

}  // namespace engine::anim
