// JSON skeleton reader: builds skeleton data, checking every name, index and count before it is used.
#include "engine/anim/SkeletonJson.h"

#include <cmath>
#include <limits>

#include "core/Json.h"
#include "engine/anim/Animation.h"

namespace engine::anim {
namespace {

using core::Value;
using core::ValueMap;

// This bound also protects the later casts: event integers pass through float to int, and 1e9 is
// below 2147483647, the largest 32-bit int.
constexpr double kMaxMagnitude = 1e9;  // coordinates, angles and times beyond this are faults, not poses
// With at most 65535 vertices the highest triangle index is 65534, so each accepted index fits the
// uint16_t it is stored in.
constexpr size_t kMaxVertices = 65535;

// Holds the state of one read: the data being built and the text of the fault that stopped it.
// Each step returns false, or a null attachment, right after recording a fault, and its callers
// pass that straight up to Read, so the message describes the place where reading stopped. Steps
// look names up in data_ as filled by earlier steps, so a reader serves a single document.
class Reader {
 public:
  // The atlas may be null: attachments then get no region and region names go unchecked. The
  // replacements are only borrowed and must outlive the reader.
  Reader(std::shared_ptr<const Atlas> atlas, float scale, const ReplaceMap* replaces)
      : atlasOwner_(std::move(atlas)), atlas_(atlasOwner_.get()), scale_(scale), replaces_(replaces) {}

  // Parses the text, then fills data_ section by section. A partly filled skeleton is never
  // returned: on a fault the caller gets only the message, such as "skeleton JSON: bones[3]: empty
  // bone name".
  core::Result<std::shared_ptr<SkeletonData>> Read(std::string_view json) {
    auto parsed = core::ParseJson(json);
    if (!parsed) return core::Fail("skeleton JSON: " + parsed.error());
    if (!parsed->IsMap()) return core::Fail("skeleton JSON: the document is not an object");
    data_ = std::make_shared<SkeletonData>();
    // Regions found later are raw pointers into this atlas, so the data must share ownership of it
    // before any attachment refers to it.
    data_->atlas = atlasOwner_;
    // The readers below work on references and pointers into the parsed document, which stays
    // alive in this function until they are done.
    const ValueMap& root = parsed->AsMap();
    // The order matters: slots look up bones, skins look up slots and count bones for weighted
    // meshes, and animations look up bones, slots and events. The && chain stops at the first
    // section that fails, which leaves its message in error_.
    if (ReadHeader(root) && ReadBones(root) && ReadSlots(root) && ReadSkins(root) && ReadEvents(root) &&
        ReadAnimations(root)) {
      return data_;
    }
    return core::Fail("skeleton JSON: " + error_);
  }

 private:
  // Always returns false, so a check can record its message and fail in one return statement.
  bool Fault(const std::string& where, const std::string& what) {
    error_ = where + ": " + what;
    return false;
  }

  // Optional members: absent gives the default; present with the wrong type is a fault.
  const Value* Member(const ValueMap& map, const char* key) { return map.Get(std::string(key)); }

  // A JSON null counts as absent. The output is written in both successful cases, so callers may
  // pass an uninitialised float.
  bool Number(const ValueMap& map, const char* key, float fallback, float* out, const std::string& where) {
    const Value* value = Member(map, key);
    if (!value || value->IsNull()) {
      *out = fallback;
      return true;
    }
    return AsNumber(*value, out, where + "." + key);
  }

  bool AsNumber(const Value& value, float* out, const std::string& where) {
    if (!value.IsNumber()) return Fault(where, "expected a number");
    auto number = value.ToDouble();
    // The finiteness test is needed besides the range test, because a NaN compares false with any
    // limit and would slip through. Checking the double before narrowing means the float can't
    // overflow either.
    if (!number || !std::isfinite(*number) || std::fabs(*number) > kMaxMagnitude) {
      return Fault(where, "number out of range");
    }
    *out = static_cast<float>(*number);
    return true;
  }

  // When the member is absent the output keeps its former content, and callers rely on that by
  // storing the default there first, such as "region" for an attachment type. A required member
  // must be present and not null, but may still be an empty string, so names that must not be
  // empty are checked separately.
  bool Text(const ValueMap& map, const char* key, std::string* out, const std::string& where, bool required = false) {
    const Value* value = Member(map, key);
    if (!value || value->IsNull()) {
      if (required) return Fault(where, std::string("missing \"") + key + "\"");
      return true;
    }
    if (!value->IsString()) return Fault(where + "." + key, "expected a string");
    *out = value->AsString();
    return true;
  }

  bool ColorText(const ValueMap& map, const char* key, Color* out, const std::string& where) {
    std::string text;
    if (!Text(map, key, &text, where)) return false;
    // Absent and empty text both leave the colour as the caller set it, which is opaque white for
    // a fresh Color.
    if (text.empty()) return true;
    return ParseColor(text, out, where + "." + key);
  }

  // Turns each pair of hex digits, in either case, into a channel from 0 to 1. "ff8000" gives 255,
  // 128 and 0, so r = 1, g = 0.502 and b = 0.
  bool ParseColor(const std::string& text, Color* out, const std::string& where) {
    if (text.size() != 6 && text.size() != 8) return Fault(where, "colour must be rrggbb or rrggbbaa");
    // Alpha starts at 1 and keeps that value for six-digit text, since the loop then fills three
    // channels only.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
      int value = 0;
      for (size_t k = 0; k < 2; ++k) {
        const char c = text[2 * i + k];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return Fault(where, "colour is not hexadecimal");
        // The first digit of the pair ends up as the high one: "80" goes from 8 to 8 * 16 + 0 =
        // 128.
        value = value * 16 + digit;
      }
      channels[i] = static_cast<float>(value) / 255.0f;
    }
    *out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }

  // A null result has two meanings, told apart by ok: true for an absent list, which callers treat
  // as empty, and false for a member of the wrong type. Callers must therefore test ok before the
  // pointer.
  const core::ValueList* List(const ValueMap& map, const char* key, const std::string& where, bool* ok) {
    const Value* value = Member(map, key);
    *ok = true;
    if (!value || value->IsNull()) return nullptr;
    if (!value->IsList()) {
      *ok = Fault(where + "." + key, "expected a list");
      return nullptr;
    }
    return &value->AsList();
  }

  // Same contract as List, for objects: null with ok true means absent, null with ok false means a
  // fault was recorded.
  const ValueMap* Map(const ValueMap& map, const char* key, const std::string& where, bool* ok) {
    const Value* value = Member(map, key);
    *ok = true;
    if (!value || value->IsNull()) return nullptr;
    if (!value->IsMap()) {
      *ok = Fault(where + "." + key, "expected an object");
      return nullptr;
    }
    return &value->AsMap();
  }

  // Appends to the output, so callers pass an empty vector. An absent list succeeds and leaves it
  // empty; whether empty is acceptable is for the caller to check.
  bool Numbers(const ValueMap& map, const char* key, std::vector<float>* out, const std::string& where) {
    bool ok;
    const auto* list = List(map, key, where, &ok);
    if (!ok) return false;
    if (!list) return true;
    // Limits the length to 524280 numbers before memory is reserved for them.
    if (list->size() > kMaxVertices * 8) return Fault(where + "." + key, "too many numbers");
    out->reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
      float number;
      if (!AsNumber((*list)[i], &number, where + "." + key + "[" + std::to_string(i) + "]")) return false;
      out->push_back(number);
    }
    return true;
  }

  // The header is optional, and the name is the only member taken from it.
  bool ReadHeader(const ValueMap& root) {
    bool ok;
    const auto* header = Map(root, "skeleton", "skeleton", &ok);
    if (!ok) return false;
    if (header) return Text(*header, "name", &data_->name, "skeleton");
    return true;
  }

  // Bones are added in list order, and a parent is searched only among those already added. This
  // gives each child a higher index than its parent, and rules out cycles: a bone naming itself or
  // a later bone is refused.
  bool ReadBones(const ValueMap& root) {
    bool ok;
    const auto* bones = List(root, "bones", "bones", &ok);
    if (!ok) return false;
    if (!bones) return true;
    for (size_t i = 0; i < bones->size(); ++i) {
      const std::string where = "bones[" + std::to_string(i) + "]";
      if (!(*bones)[i].IsMap()) return Fault(where, "expected an object");
      const auto& map = (*bones)[i].AsMap();
      BoneData bone;
      // The list position becomes the bone's index, the number that slots, timelines and weighted
      // vertices refer to. No entry is ever skipped, so it matches the position in data_->bones.
      bone.index = static_cast<int>(i);
      std::string parent;
      if (!Text(map, "name", &bone.name, where, true) || !Text(map, "parent", &parent, where)) return false;
      if (bone.name.empty()) return Fault(where, "empty bone name");
      if (data_->FindBone(bone.name) >= 0) return Fault(where, "bone " + bone.name + " appears twice");
      if (!parent.empty()) {
        bone.parent = data_->FindBone(parent);
        if (bone.parent < 0) return Fault(where, "parent bone " + parent + " is not listed before it");
      } else if (i > 0) {
        // This leaves exactly one root, at index 0, in any skeleton that has bones.
        return Fault(where, "only the first bone may be without a parent");
      }
      if (!Number(map, "length", 0, &bone.length, where) || !Number(map, "x", 0, &bone.x, where) ||
          !Number(map, "y", 0, &bone.y, where) || !Number(map, "rotation", 0, &bone.rotation, where) ||
          !Number(map, "scaleX", 1, &bone.scaleX, where) || !Number(map, "scaleY", 1, &bone.scaleY, where)) {
        return false;
      }
      // Only lengths and positions take the import scale. Rotation and the bone's own scale
      // factors are independent of the unit, and scaling them as well would distort the pose.
      bone.length *= scale_;
      bone.x *= scale_;
      bone.y *= scale_;
      data_->AddBone(std::move(bone));
    }
    return true;
  }

  // Replaces each slot's bone name with its index, so bones must have been read. As with bones,
  // the list position is the slot's index, which keys the attachments in every skin.
  bool ReadSlots(const ValueMap& root) {
    bool ok;
    const auto* slots = List(root, "slots", "slots", &ok);
    if (!ok) return false;
    if (!slots) return true;
    for (size_t i = 0; i < slots->size(); ++i) {
      const std::string where = "slots[" + std::to_string(i) + "]";
      if (!(*slots)[i].IsMap()) return Fault(where, "expected an object");
      const auto& map = (*slots)[i].AsMap();
      SlotData slot;
      slot.index = static_cast<int>(i);
      std::string bone;
      if (!Text(map, "name", &slot.name, where, true) || !Text(map, "bone", &bone, where, true) ||
          !ColorText(map, "color", &slot.color, where) || !Text(map, "attachment", &slot.attachment, where)) {
        return false;
      }
      if (slot.name.empty()) return Fault(where, "empty slot name");
      if (data_->FindSlot(slot.name) >= 0) return Fault(where, "slot " + slot.name + " appears twice");
      slot.bone = data_->FindBone(bone);
      if (slot.bone < 0) return Fault(where, "unknown bone " + bone);
      data_->AddSlot(std::move(slot));
    }
    return true;
  }

  // Skins map slot names to attachments by name. The slot name is resolved to its index once, and
  // all attachments beneath it are stored under that index.
  bool ReadSkins(const ValueMap& root) {
    bool ok;
    const auto* skins = Map(root, "skins", "skins", &ok);
    if (!ok) return false;
    if (!skins) return true;
    for (const auto& [skinKey, skinValue] : *skins) {
      const std::string skinName = skinKey.ToString();
      const std::string where = "skins." + skinName;
      if (!skinValue.IsMap()) return Fault(where, "expected an object");
      auto skin = std::make_unique<Skin>(skinName);
      for (const auto& [slotKey, slotValue] : skinValue.AsMap()) {
        const std::string slotName = slotKey.ToString();
        const int slot = data_->FindSlot(slotName);
        if (slot < 0) return Fault(where, "unknown slot " + slotName);
        if (!slotValue.IsMap()) return Fault(where + "." + slotName, "expected an object");
        for (const auto& [attachmentKey, attachmentValue] : slotValue.AsMap()) {
          const std::string name = attachmentKey.ToString();
          const std::string at = where + "." + slotName + "." + name;
          if (!attachmentValue.IsMap()) return Fault(at, "expected an object");
          auto attachment = ReadAttachment(attachmentValue.AsMap(), name, at);
          // The fault is already recorded by ReadAttachment, and adding a message here would
          // overwrite the more precise one.
          if (!attachment) return false;
          skin->Add(slot, name, std::move(attachment));
        }
      }
      if (data_->FindSkin(skinName)) return Fault(where, "skin appears twice");
      // The raw pointer stays valid after the move on the next line, because moving a unique_ptr
      // hands over the object without relocating it.
      if (skinName == "default") data_->defaultSkin = skin.get();
      data_->AddSkin(std::move(skin));
    }
    return true;
  }

  // Null with ok true means that there is no atlas to search. With an atlas, an unknown region is
  // a fault, so callers must test ok and not the pointer.
  const AtlasRegion* Region(const std::string& path, const std::string& where, bool* ok) {
    *ok = true;
    if (!atlas_) return nullptr;
    const auto* region = atlas_->FindRegion(path);
    if (!region) *ok = Fault(where, "region " + path + " is not in the atlas");
    return region;
  }

  // Builds one attachment of the type named, a region when none is given. Null always means a
  // fault was recorded. The replacement is looked up by the attachment's name, not its path, so
  // one with its own path keeps that picture yet still takes the replacement's scaling.
  std::unique_ptr<Attachment> ReadAttachment(const ValueMap& map, const std::string& name, const std::string& where) {
    std::string type = "region";
    if (!Text(map, "type", &type, where)) return nullptr;
    const ReplaceInfo* replace = nullptr;
    if (replaces_) {
      if (auto it = replaces_->find(name); it != replaces_->end()) replace = &it->second;
    }
    // The region shown: the attachment's own path, else the replacement's region, else its name.
    std::string path;
    if (!Text(map, "path", &path, where)) return nullptr;
    if (path.empty()) path = replace ? replace->name : name;
    Color color;
    if (!ColorText(map, "color", &color, where)) return nullptr;
    bool ok;
    if (type == "region") {
      auto region = std::make_unique<RegionAttachment>();
      region->type = AttachmentType::Region;
      if (!Number(map, "x", 0, &region->x, where) || !Number(map, "y", 0, &region->y, where) ||
          !Number(map, "rotation", 0, &region->rotation, where) || !Number(map, "scaleX", 1, &region->scaleX, where) ||
          !Number(map, "scaleY", 1, &region->scaleY, where) || !Number(map, "width", -1, &region->width, where) ||
          !Number(map, "height", -1, &region->height, where)) {
        return nullptr;
      }
      region->region = Region(path, where, &ok);
      if (!ok) return nullptr;
      // Without a size of its own the attachment is as large as its untrimmed picture.
      if (region->width < 0) region->width = region->region ? static_cast<float>(region->region->originalWidth) : 0;
      if (region->height < 0) region->height = region->region ? static_cast<float>(region->region->originalHeight) : 0;
      region->x *= scale_;
      region->y *= scale_;
      region->width *= scale_;
      region->height *= scale_;
      if (replace) {
        // The offset is added last, so neither the import scale nor the replacement's scale
        // multiplies it. With an import scale of 0.5, x = 10, scaleX = 2 and offsetX = 3, x
        // becomes 5 and then 5 * 2 + 3 = 13.
        region->x = region->x * replace->scaleX + replace->offsetX;
        region->y = region->y * replace->scaleY + replace->offsetY;
        region->width *= replace->scaleX;
        region->height *= replace->scaleY;
      }
      // The corners depend on position, size and rotation, so they are computed once all of these
      // have their final values.
      region->UpdateOffset();
      return Finish(std::move(region), name, path, color);
    }
    if (type == "mesh" || type == "skinnedmesh") {
      auto mesh = std::make_unique<MeshAttachment>();
      const bool skinned = type == "skinnedmesh";
      mesh->type = skinned ? AttachmentType::SkinnedMesh : AttachmentType::Mesh;
      std::vector<float> vertices, triangles;
      float hull = 0;
      if (!Numbers(map, "vertices", &vertices, where) || !Numbers(map, "uvs", &mesh->regionUvs, where) ||
          !Numbers(map, "triangles", &triangles, where) || !Number(map, "hull", 0, &hull, where) ||
          !Number(map, "width", 0, &mesh->width, where) || !Number(map, "height", 0, &mesh->height, where)) {
        return nullptr;
      }
      // The uvs fix the vertex count, as every vertex has exactly one u, v pair. The triangles,
      // hull and vertices read next are all checked against that count.
      if (mesh->regionUvs.size() % 2 != 0 || mesh->regionUvs.empty()) return Null(where, "uvs must be u, v pairs");
      const size_t count = mesh->VertexCount();
      if (count > kMaxVertices) return Null(where, "too many vertices");
      if (triangles.size() % 3 != 0 || triangles.empty()) return Null(where, "triangles must be index triples");
      for (float index : triangles) {
        // Indices arrive as floats, so fractions are refused along with values outside 0 to count
        // - 1. After this check the cast to uint16_t is exact.
        if (index < 0 || index >= static_cast<float>(count) || index != std::floor(index)) {
          return Null(where, "triangle index out of range");
        }
        mesh->triangles.push_back(static_cast<uint16_t>(index));
      }
      if (hull < 0 || hull > static_cast<float>(count)) return Null(where, "hull out of range");
      mesh->hullLength = static_cast<int>(hull);
      // Meshes replaced are scaled by scaleX on both axes, as their picture is.
      const float factor = scale_ * (replace && !skinned ? replace->scaleX : 1.0f);
      if (!skinned) {
        // An unweighted mesh has two coordinates per vertex: 4 vertices need 8 numbers here and 8
        // in the uvs.
        if (vertices.size() != count * 2) return Null(where, "vertices and uvs differ in count");
        for (auto& v : vertices) v *= factor;
        mesh->vertices = std::move(vertices);
      } else if (!ReadWeights(vertices, count, mesh.get(), where)) {
        return nullptr;
      }
      if (replace && !skinned) {
        mesh->width *= replace->scaleX;
        mesh->height *= replace->scaleY;
      }
      mesh->region = Region(path, where, &ok);
      if (!ok) return nullptr;
      // The page coordinates are derived from the region's place in the atlas, so the region must
      // be set first.
      mesh->UpdateUvs();
      return Finish(std::move(mesh), name, path, color);
    }
    if (type == "boundingbox") {
      auto box = std::make_unique<BoundingBoxAttachment>();
      box->type = AttachmentType::BoundingBox;
      if (!Numbers(map, "vertices", &box->vertices, where)) return nullptr;
      // Six numbers are three x, y points, the fewest that enclose an area.
      if (box->vertices.size() % 2 != 0 || box->vertices.size() < 6)
        return Null(where, "a box needs three points or more");
      for (auto& v : box->vertices) v *= scale_;
      return Finish(std::move(box), name, "", color);
    }
    return Null(where, "unknown attachment type " + type);
  }

  // Weighted vertices: per vertex a bone count, then (bone index, x, y, weight) per bone.
  bool ReadWeights(const std::vector<float>& flat, size_t count, MeshAttachment* mesh, const std::string& where) {
    size_t at = 0;
    for (size_t v = 0; v < count; ++v) {
      if (at >= flat.size()) return Fault(where, "weighted vertices end early");
      const float bones = flat[at++];
      // The count must be whole and at least 1, and can't exceed the number of bones in the
      // skeleton. Without bones every count is refused.
      if (bones < 1 || bones > static_cast<float>(data_->bones.size()) || bones != std::floor(bones)) {
        return Fault(where, "bad bone count in weighted vertex " + std::to_string(v));
      }
      mesh->bones.push_back(static_cast<int>(bones));
      for (int k = 0; k < static_cast<int>(bones); ++k) {
        // The subtraction can't wrap around, since at never passes the end: it moves by one only
        // after the test above and by four only after this one.
        if (flat.size() - at < 4) return Fault(where, "weighted vertices end early");
        const float bone = flat[at];
        if (bone < 0 || bone >= static_cast<float>(data_->bones.size()) || bone != std::floor(bone)) {
          return Fault(where, "bone index out of range in weighted vertex " + std::to_string(v));
        }
        mesh->bones.push_back(static_cast<int>(bone));
        // x and y are lengths in the bone's space and take the import scale; the weight is a ratio
        // and doesn't.
        mesh->weights.push_back(flat[at + 1] * scale_);
        mesh->weights.push_back(flat[at + 2] * scale_);
        mesh->weights.push_back(flat[at + 3]);
        at += 4;
      }
    }
    // Numbers left over mean that the list holds more vertices than the uvs describe.
    if (at != flat.size()) return Fault(where, "weighted vertices and uvs differ in count");
    return true;
  }

  // The counterpart of Fault for functions that return an attachment.
  std::unique_ptr<Attachment> Null(const std::string& where, const std::string& what) {
    Fault(where, what);
    return nullptr;
  }

  // Fills the members common to all attachment types. It takes ownership, so callers must not use
  // their own pointer afterwards.
  std::unique_ptr<Attachment> Finish(std::unique_ptr<Attachment> attachment, const std::string& name,
                                     const std::string& path, const Color& color) {
    attachment->name = name;
    attachment->path = path;
    attachment->color = color;
    return attachment;
  }

  // Reads the default values of each event. They must be in place before animations are read,
  // because event keys look up their event by name and inherit what they don't set.
  bool ReadEvents(const ValueMap& root) {
    bool ok;
    const auto* events = Map(root, "events", "events", &ok);
    if (!ok) return false;
    if (!events) return true;
    for (const auto& [key, value] : *events) {
      EventData event;
      event.name = key.ToString();
      const std::string where = "events." + event.name;
      if (!value.IsMap()) return Fault(where, "expected an object");
      float number = 0;
      if (!Number(value.AsMap(), "int", 0, &number, where)) return false;
      event.intValue = static_cast<int>(number);
      if (!Number(value.AsMap(), "float", 0, &event.floatValue, where) ||
          !Text(value.AsMap(), "string", &event.stringValue, where)) {
        return false;
      }
      data_->AddEvent(std::move(event));
    }
    return true;
  }

  // Key times: finite, not negative, never decreasing; one curve per key.
  bool ReadKeys(const core::ValueList& list, KeyTimes* keys, const std::string& where,
                const std::function<bool(const ValueMap&, const std::string&)>& value) {
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string at = where + "[" + std::to_string(i) + "]";
      if (!list[i].IsMap()) return Fault(at, "expected an object");
      const auto& map = list[i].AsMap();
      float time;
      if (!Number(map, "time", 0, &time, at)) return false;
      // Equal times are allowed: 0, 0.5, 0.5 passes, while 0, 0.5, 0.4 fails. An absent time reads
      // as 0, so it is accepted only while no key has a later time.
      if (time < 0 || (!keys->times.empty() && time < keys->times.back()))
        return Fault(at, "key times must not decrease");
      Curve curve;
      if (!ReadCurve(map, &curve, at) || !value(map, at)) return false;
      keys->times.push_back(time);
      keys->curves.push_back(curve);
    }
    return true;
  }

  // An absent curve and "linear" both leave the curve as constructed by the caller.
  bool ReadCurve(const ValueMap& map, Curve* curve, const std::string& where) {
    const Value* value = Member(map, "curve");
    if (!value || value->IsNull()) return true;
    if (value->IsString()) {
      if (value->AsString() == "linear") return true;
      if (value->AsString() == "stepped") {
        curve->kind = Curve::Kind::Stepped;
        return true;
      }
      return Fault(where, "unknown curve " + value->AsString());
    }
    if (!value->IsList() || value->AsList().size() != 4) return Fault(where, "curve must be a name or 4 numbers");
    float c[4];
    for (size_t i = 0; i < 4; ++i) {
      if (!AsNumber(value->AsList()[i], &c[i], where + ".curve")) return false;
    }
    // The numbers are x1, y1, x2, y2 of the two control points. Keeping both x values in 0..1
    // stops the curve from turning back in time; the y values may go beyond, which lets an
    // animation overshoot.
    if (c[0] < 0 || c[0] > 1 || c[2] < 0 || c[2] > 1) return Fault(where, "curve x values must lie in 0..1");
    *curve = {Curve::Kind::Bezier, c[0], c[1], c[2], c[3]};
    return true;
  }

  // Each animation is built completely, given its duration and only then added to the data.
  bool ReadAnimations(const ValueMap& root) {
    bool ok;
    const auto* animations = Map(root, "animations", "animations", &ok);
    if (!ok) return false;
    if (!animations) return true;
    for (const auto& [key, value] : *animations) {
      auto animation = std::make_unique<Animation>();
      animation->name = key.ToString();
      const std::string where = "animations." + animation->name;
      if (!value.IsMap()) return Fault(where, "expected an object");
      if (data_->FindAnimation(animation->name)) return Fault(where, "animation appears twice");
      if (!ReadBoneTimelines(value.AsMap(), animation.get(), where) ||
          !ReadSlotTimelines(value.AsMap(), animation.get(), where) ||
          !ReadEventKeys(value.AsMap(), animation.get(), where)) {
        return false;
      }
      // The duration is that of the longest timeline, or the time of the last event if that is
      // later. Event times never decrease, so the last event in the list is also the latest.
      for (const auto& timeline : animation->timelines)
        animation->duration = std::max(animation->duration, timeline->Duration());
      if (!animation->events.empty())
        animation->duration = std::max(animation->duration, animation->events.back().time);
      data_->AddAnimation(std::move(animation));
    }
    return true;
  }

  // Resolves each bone name to an index and makes one timeline per kind listed. Unknown kinds are
  // faults rather than being ignored.
  bool ReadBoneTimelines(const ValueMap& map, Animation* animation, const std::string& where) {
    bool ok;
    const auto* bones = Map(map, "bones", where, &ok);
    if (!ok) return false;
    if (!bones) return true;
    for (const auto& [boneKey, boneValue] : *bones) {
      const std::string boneName = boneKey.ToString();
      const std::string at = where + ".bones." + boneName;
      const int bone = data_->FindBone(boneName);
      if (bone < 0) return Fault(at, "unknown bone");
      if (!boneValue.IsMap()) return Fault(at, "expected an object");
      for (const auto& [kindKey, kindValue] : boneValue.AsMap()) {
        const std::string kind = kindKey.ToString();
        if (!kindValue.IsList()) return Fault(at + "." + kind, "expected a list");
        if (kind == "rotate") {
          auto timeline = std::make_unique<RotateTimeline>();
          timeline->bone = bone;
          if (!ReadKeys(kindValue.AsList(), &timeline->keys, at + ".rotate",
                        [&](const ValueMap& key, const std::string& k) {
                          float angle;
                          if (!Number(key, "angle", 0, &angle, k)) return false;
                          timeline->angles.push_back(angle);
                          return true;
                        })) {
            return false;
          }
          animation->timelines.push_back(std::move(timeline));
        } else if (kind == "translate" || kind == "scale") {
          auto timeline = std::make_unique<TranslateTimeline>();
          timeline->bone = bone;
          const bool scale = kind == "scale";
          timeline->kind = scale ? TranslateTimeline::Kind::Scale : TranslateTimeline::Kind::Translate;
          // A missing coordinate takes the neutral value of its kind, 1 for scale and 0 for
          // translation. Only translation is a length, so only it is multiplied by the import
          // scale.
          const float fallback = scale ? 1.0f : 0.0f;
          const float factor = scale ? 1.0f : scale_;
          if (!ReadKeys(kindValue.AsList(), &timeline->keys, at + "." + kind,
                        [&](const ValueMap& key, const std::string& k) {
                          float x, y;
                          if (!Number(key, "x", fallback, &x, k) || !Number(key, "y", fallback, &y, k)) return false;
                          timeline->xs.push_back(x * factor);
                          timeline->ys.push_back(y * factor);
                          return true;
                        })) {
            return false;
          }
          animation->timelines.push_back(std::move(timeline));
        } else {
          return Fault(at, "unknown bone timeline " + kind);
        }
      }
    }
    return true;
  }

  bool ReadSlotTimelines(const ValueMap& map, Animation* animation, const std::string& where) {
    bool ok;
    const auto* slots = Map(map, "slots", where, &ok);
    if (!ok) return false;
    if (!slots) return true;
    for (const auto& [slotKey, slotValue] : *slots) {
      const std::string slotName = slotKey.ToString();
      const std::string at = where + ".slots." + slotName;
      const int slot = data_->FindSlot(slotName);
      if (slot < 0) return Fault(at, "unknown slot");
      if (!slotValue.IsMap()) return Fault(at, "expected an object");
      for (const auto& [kindKey, kindValue] : slotValue.AsMap()) {
        const std::string kind = kindKey.ToString();
        if (!kindValue.IsList()) return Fault(at + "." + kind, "expected a list");
        if (kind == "color") {
          auto timeline = std::make_unique<ColorTimeline>();
          timeline->slot = slot;
          if (!ReadKeys(kindValue.AsList(), &timeline->keys, at + ".color",
                        [&](const ValueMap& key, const std::string& k) {
                          Color color;
                          std::string text;
                          // Unlike a slot's optional colour, a key's colour is required, and empty
                          // text fails in ParseColor because of its length.
                          if (!Text(key, "color", &text, k, true) || !ParseColor(text, &color, k + ".color"))
                            return false;
                          timeline->colors.push_back(color);
                          return true;
                        })) {
            return false;
          }
          animation->timelines.push_back(std::move(timeline));
        } else if (kind == "attachment") {
          auto timeline = std::make_unique<AttachmentTimeline>();
          timeline->slot = slot;
          // This timeline stores times but no curves, since a name can't be blended. ReadKeys
          // still checks any curve given, and the curves are then dropped with this local.
          KeyTimes keys;
          if (!ReadKeys(kindValue.AsList(), &keys, at + ".attachment", [&](const ValueMap& key, const std::string& k) {
                const Value* name = key.Get(std::string("name"));
                if (name && !name->IsNull() && !name->IsString())
                  return Fault(k + ".name", "expected a string or null");
                if (name && name->IsString()) {
                  timeline->names.emplace_back(name->AsString());
                } else {
                  // A null or absent name is stored as no value, which keeps it distinct from an
                  // empty string.
                  timeline->names.emplace_back(std::nullopt);
                }
                return true;
              })) {
            return false;
          }
          timeline->times = std::move(keys.times);
          animation->timelines.push_back(std::move(timeline));
        } else {
          return Fault(at, "unknown slot timeline " + kind);
        }
      }
    }
    return true;
  }

  // Event keys are not a timeline: they go into the animation's own list in time order. The local
  // keys exist only so that ReadKeys can check the order; each event stores its own time.
  bool ReadEventKeys(const ValueMap& map, Animation* animation, const std::string& where) {
    bool ok;
    const auto* events = List(map, "events", where, &ok);
    if (!ok) return false;
    if (!events) return true;
    KeyTimes keys;
    return ReadKeys(*events, &keys, where + ".events", [&](const ValueMap& key, const std::string& k) {
      std::string name;
      if (!Text(key, "name", &name, k, true)) return false;
      // The event keeps this pointer instead of a copy of the defaults, so the skeleton's event
      // list must not change once animations refer to it.
      const EventData* data = data_->FindEvent(name);
      if (!data) return Fault(k, "unknown event " + name);
      Event event;
      event.data = data;
      float number = static_cast<float>(data->intValue);
      // The defaults come from the event's data: with an intValue of 5 there, a key without "int"
      // yields 5, and a key with "int" set to 8 yields 8.
      if (!Number(key, "time", 0, &event.time, k) || !Number(key, "int", number, &number, k) ||
          !Number(key, "float", data->floatValue, &event.floatValue, k)) {
        return false;
      }
      event.intValue = static_cast<int>(number);
      // Set before Text is called, which leaves the default in place when the key has no string.
      event.stringValue = data->stringValue;
      if (!Text(key, "string", &event.stringValue, k)) return false;
      animation->events.push_back(std::move(event));
      return true;
    });
  }

  // Must stay declared before atlas_: members are initialised in declaration order, and atlas_ is
  // taken from this pointer.
  std::shared_ptr<const Atlas> atlasOwner_;
  const Atlas* atlas_;
  float scale_;
  const ReplaceMap* replaces_;
  std::shared_ptr<SkeletonData> data_;
  std::string error_;
};

}  // namespace

core::Result<std::shared_ptr<SkeletonData>> SkeletonJson::ReadSkeletonData(std::string_view json,
                                                                           const ReplaceMap* replaces) const {
  // A new reader for each call keeps all reading state out of SkeletonJson, so this method can be
  // const and a failed read leaves nothing behind for the next.
  return Reader(atlas_, scale_, replaces).Read(json);
}

}  // namespace engine::anim
