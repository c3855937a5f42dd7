// Reads skeleton data from the JSON skeleton format of SkeletonFormat.md, optionally replacing attachments.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/Result.h"
#include "engine/anim/Atlas.h"
#include "engine/anim/SkeletonData.h"

namespace engine::anim {

// One attachment shown as another atlas region, scaled and shifted.
struct ReplaceInfo {
  ReplaceInfo(std::string name, float scaleX, float scaleY, float offsetX, float offsetY)
      : name(std::move(name)), scaleX(scaleX), scaleY(scaleY), offsetX(offsetX), offsetY(offsetY) {}
  std::string name;  // the atlas region (path) to show instead
  float scaleX, scaleY, offsetX, offsetY;
};

// Attachment name -> its replacement.
using ReplaceMap = std::unordered_map<std::string, ReplaceInfo>;

// Touches nothing but its arguments, and reads the atlas only: usable on a loader thread.
class SkeletonJson {
 public:
  // Without an atlas, attachments keep no region (geometry only; for tools and tests).
  explicit SkeletonJson(std::shared_ptr<const Atlas> atlas, float scale = 1)
      : atlas_(std::move(atlas)), scale_(scale) {}

  // Every structural fault (wrong type, unknown bone, slot, skin, event or region, bad counts or indices,
  // unordered keys, non-finite numbers) fails with a message naming where it is.
  core::Result<std::shared_ptr<SkeletonData>> ReadSkeletonData(std::string_view json,
                                                               const ReplaceMap* replaces = nullptr) const;

 private:
  std::shared_ptr<const Atlas> atlas_;
  float scale_;
};

}  // namespace engine::anim
