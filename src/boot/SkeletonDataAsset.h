// SkeletonDataAsset: one skeleton's atlas, JSON and mix settings, with the skeleton data cached per replacement
// string; SkeletonLoadThread reads one look on a loader thread.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Atlas.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/ui/Texture.h"

namespace boot {

// An atlas with its page textures (the atlas object may be absent when its text did not read).
struct AtlasAsset {
  std::string name;
  std::shared_ptr<const engine::anim::Atlas> atlas;
  std::vector<std::shared_ptr<engine::ui::SharedTexture>> pages;
  const std::shared_ptr<const engine::anim::Atlas>& GetAtlas() const { return atlas; }
};

struct SkeletonDataAssetInfo {
  std::shared_ptr<const engine::anim::SkeletonData> skeletonData;
  std::shared_ptr<const engine::anim::AnimationStateData> stateData;
};

// Replacement string -> data read with it. Shared with loader threads, so it outlives an asset dropped meanwhile.
using SkeletonDataCache = std::map<std::string, std::shared_ptr<SkeletonDataAssetInfo>, std::less<>>;

// Parses "attachment,region,scaleX,scaleY,offsetX,offsetY[,...]". None when the field count is not a non-zero
// multiple of six. A number that does not read or a repeated attachment stops the parse: the entries before it
// stay and `fault` says what went wrong. Numbers use "." as the decimal point whatever the locale.
std::optional<engine::anim::ReplaceMap> ParseReplaceString(std::string_view text, std::string* fault);

class SkeletonDataAsset {
 public:
  class SkeletonLoadThread;

  std::string name;
  std::shared_ptr<AtlasAsset> atlasAsset;
  std::shared_ptr<const std::string> skeletonJSON;
  float scale = 1;
  std::vector<std::string> fromAnimation;
  std::vector<std::string> toAnimation;
  std::vector<float> duration;
  float defaultMix = 0;

  SkeletonDataAsset() : data_(std::make_shared<SkeletonDataCache>()) {}

  // The cached or freshly read skeleton data for the key; none (logged unless quiet) when it cannot be read.
  std::shared_ptr<const engine::anim::SkeletonData> GetSkeletonData(bool quiet, std::string_view key);
  std::shared_ptr<const engine::anim::AnimationStateData> GetAnimationStateData(std::string_view key);
  // Atlas, JSON and atlas object all there and the key not cached.
  bool IsNeedSyncLoad(std::string_view key);
  // Fills a loader for a background read of the key.
  void PreLoad(SkeletonLoadThread& thread, std::string_view key);
  // An empty key clears the whole cache; else that key's entry.
  void Reset(std::string_view key);
  bool IsCached(std::string_view key) const;
  size_t CacheSize() const;

  // The one lock of every loader thread and the main thread around cache maps and done flags.
  static std::mutex guard;

  class SkeletonLoadThread {
   public:
    std::vector<std::string> fromAnimation;
    std::vector<std::string> toAnimation;
    std::vector<float> duration;
    float defaultMix = 0;
    std::string strReplaces;

    // The thread body: reads, builds the mix data, caches it unless another read got there first.
    void run();
    bool isDone() const;
    bool prepared() const { return mJson != nullptr; }

   private:
    friend class SkeletonDataAsset;
    std::shared_ptr<const std::string> mReader;
    std::shared_ptr<SkeletonDataCache> data;
    std::unique_ptr<engine::anim::SkeletonJson> mJson;
    std::shared_ptr<SkeletonDataAssetInfo> mSkeletonDataAssetInfo;
    std::optional<engine::anim::ReplaceMap> mReplaceMaps;
    bool mIsDone = false;
  };

  // Assets by name, read once from the Actor packages or the built-in "Actor/" folder: "<name>" (the skeleton
  // JSON), "<name>.atlas" (the atlas text) and a texture per atlas page named by the page file's stem.
  static std::shared_ptr<SkeletonDataAsset> LoadFromResources(std::string_view name);
  static void ClearLoaded();

 private:
  static std::shared_ptr<engine::anim::AnimationStateData> BuildStateData(
      std::shared_ptr<const engine::anim::SkeletonData> data, const std::vector<std::string>& from,
      const std::vector<std::string>& to, const std::vector<float>& durations, float defaultMix);

  std::shared_ptr<SkeletonDataCache> data_;
};

}  // namespace boot
