// Skeleton assets: replacement strings, the per-look cache and the loader thread's body.
#include "boot/SkeletonDataAsset.h"

#include <charconv>
#include <cmath>

#include "boot/QoResourceManager.h"
#include "core/Logger.h"
#include "core/Text.h"

namespace boot {

// This mutex is not recursive, so a method that holds it must not call another one that takes it.
// Parsing runs outside it, so a long read on a loader thread does not hold up cache lookups
// elsewhere.
std::mutex SkeletonDataAsset::guard;

namespace {

// Strips blanks and tabs but not line breaks. The result is a view into the caller's text, which
// has to outlive it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The whole field has to be one finite number: "1.5" and " +2 " read, while "1.5x", "inf" and an
// empty field give nothing.
std::optional<float> ReadFloat(std::string_view text) {
  text = Trim(text);
  // std::from_chars refuses a leading plus sign, so it is dropped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

// An empty string, or a field count such as five or seven, gives none without setting `fault`, so
// the caller logs nothing and reads the skeleton with no replacements.
std::optional<engine::anim::ReplaceMap> ParseReplaceString(std::string_view text, std::string* fault) {
  if (text.empty()) return std::nullopt;
  const auto fields = core::Split(text, ',');
  if (fields.size() % 6 != 0) return std::nullopt;
  engine::anim::ReplaceMap map;
  for (size_t i = 0; i < fields.size(); i += 6) {
    const std::string attachment(Trim(fields[i]));
    float numbers[4];
    for (int k = 0; k < 4; ++k) {
      auto value = ReadFloat(fields[i + 2 + k]);
      if (!value) {
        // Groups count from 1: with i at 6 the message says group 2. The loader thread's parse
        // passes no `fault`, hence the null check.
        if (fault)
          *fault =
              "\"" + std::string(fields[i + 2 + k]) + "\" is not a number (group " + std::to_string(i / 6 + 1) + ")";
        return map;
      }
      numbers[k] = *value;
    }
    // Tested before the emplace, which would keep the first entry without a word and hide the
    // repeat.
    if (map.count(attachment)) {
      if (fault) *fault = "attachment \"" + attachment + "\" is replaced twice";
      return map;
    }
    map.emplace(attachment, engine::anim::ReplaceInfo(std::string(Trim(fields[i + 1])), numbers[0], numbers[1],
                                                      numbers[2], numbers[3]));
  }
  return map;
}

// The three lists pair up by index and the shortest one sets the limit: three names on both sides
// with two durations give two mixes. A pair with an empty name is skipped.
std::shared_ptr<engine::anim::AnimationStateData> SkeletonDataAsset::BuildStateData(
    std::shared_ptr<const engine::anim::SkeletonData> data, const std::vector<std::string>& from,
    const std::vector<std::string>& to, const std::vector<float>& durations, float defaultMix) {
  auto state = std::make_shared<engine::anim::AnimationStateData>(std::move(data));
  state->defaultMix = defaultMix;
  for (size_t i = 0; i < from.size() && i < to.size() && i < durations.size(); ++i) {
    if (from[i].empty() || to[i].empty()) continue;
    state->SetMix(from[i], to[i], durations[i]);
  }
  return state;
}

// Reads on the calling thread when the cache has no data for the key. `quiet` silences the log
// only; the results are the same. When the atlas or JSON is missing the key is reset too, and an
// empty key then drops all the looks of this asset.
std::shared_ptr<const engine::anim::SkeletonData> SkeletonDataAsset::GetSkeletonData(bool quiet, std::string_view key) {
  if (!atlasAsset) {
    if (!quiet) core::Logger::LogError("Atlas not set for SkeletonData asset: " + name);
    Reset(key);
    return nullptr;
  }
  if (!skeletonJSON) {
    if (!quiet) core::Logger::LogError("Skeleton JSON file not set for SkeletonData asset: " + name);
    Reset(key);
    return nullptr;
  }
  // LoadFromResources logs an atlas that does not parse, so this path stays silent.
  if (!atlasAsset->GetAtlas()) {
    Reset(key);
    return nullptr;
  }
  {
    std::lock_guard lock(guard);
    // An entry without skeleton data counts as a miss. The lock ends with this block, before the
    // slow read.
    if (auto it = data_->find(key); it != data_->end() && it->second->skeletonData) return it->second->skeletonData;
  }
  std::string fault;
  auto replaces = ParseReplaceString(key, &fault);
  if (!fault.empty() && !quiet) {
    core::Logger::LogError("Error reading strReplaces: (" + std::string(key) + ") for SkeletonData asset: " + name +
                           "\n" + fault);
  }
  engine::anim::SkeletonJson reader(atlasAsset->GetAtlas(), scale);
  // A fault in the replacement string does not stop the read: the groups before it still apply.
  auto read = reader.ReadSkeletonData(*skeletonJSON, replaces ? &*replaces : nullptr);
  if (!read) {
    if (!quiet) {
      core::Logger::LogError("Error reading skeleton JSON file for SkeletonData asset: " + name + "\n" + read.error());
    }
    return nullptr;
  }
  auto info = std::make_shared<SkeletonDataAssetInfo>();
  info->skeletonData = *read;
  info->stateData = BuildStateData(info->skeletonData, fromAnimation, toAnimation, duration, defaultMix);
  // The lock was free during the read, so a loader may have stored this key meanwhile. Its entry
  // is overwritten, and holders of the older data keep it alive through their shared_ptr.
  std::lock_guard lock(guard);
  (*data_)[std::string(key)] = info;
  return info->skeletonData;
}

std::shared_ptr<const engine::anim::AnimationStateData> SkeletonDataAsset::GetAnimationStateData(std::string_view key) {
  {
    std::lock_guard lock(guard);
    if (auto it = data_->find(key); it != data_->end() && it->second->stateData) return it->second->stateData;
  }
  // The lock has to be released before this call, which takes it again. The mix data is built
  // together with the skeleton data, so one read supplies both.
  if (!GetSkeletonData(false, key)) return nullptr;
  std::lock_guard lock(guard);
  // Looked up afresh, as another thread can change the cache between the two locks.
  auto it = data_->find(key);
  return it != data_->end() ? it->second->stateData : nullptr;
}

// False means either that the key is cached or that an input is missing. In the second case the
// renderer goes on to GetSkeletonData, which reports a missing atlas asset or JSON.
bool SkeletonDataAsset::IsNeedSyncLoad(std::string_view key) {
  if (!atlasAsset || !skeletonJSON || !atlasAsset->GetAtlas()) {
    core::Logger::LogWarning(
        "IsNeedSyncLoad:atlasAsset == null || skeletonJSON == null || atlasAsset.GetAtlas() == null");
    return false;
  }
  return !IsCached(key);
}

// Copies the settings on the calling thread, so run() does not touch the asset, which may change
// or go away meanwhile. With an input missing the loader stays unfilled and prepared() is false.
void SkeletonDataAsset::PreLoad(SkeletonLoadThread& thread, std::string_view key) {
  if (!atlasAsset || !atlasAsset->GetAtlas() || !skeletonJSON) {
    Reset(key);
    return;
  }
  thread.fromAnimation = fromAnimation;
  thread.toAnimation = toAnimation;
  thread.duration = duration;
  thread.defaultMix = defaultMix;
  thread.strReplaces = std::string(key);
  thread.data = data_;
  thread.mJson = std::make_unique<engine::anim::SkeletonJson>(atlasAsset->GetAtlas(), scale);
  thread.mReader = skeletonJSON;
  thread.mSkeletonDataAssetInfo = std::make_shared<SkeletonDataAssetInfo>();
  thread.mReplaceMaps = ParseReplaceString(key, nullptr);
}

void SkeletonDataAsset::Reset(std::string_view key) {
  std::lock_guard lock(guard);
  if (key.empty()) {
    data_->clear();
  } else if (auto it = data_->find(key); it != data_->end()) {
    data_->erase(it);
  }
}

bool SkeletonDataAsset::IsCached(std::string_view key) const {
  std::lock_guard lock(guard);
  return data_->find(key) != data_->end();
}

size_t SkeletonDataAsset::CacheSize() const {
  std::lock_guard lock(guard);
  return data_->size();
}

void SkeletonDataAsset::SkeletonLoadThread::run() {
  // A loader that PreLoad could not fill still finishes, so that its waiters move on.
  if (mJson && mReader && data) {
    // No lock is needed here: the info record belongs to this loader until it enters the cache
    // below.
    auto read = mJson->ReadSkeletonData(*mReader, mReplaceMaps ? &*mReplaceMaps : nullptr);
    if (read) {
      mSkeletonDataAssetInfo->skeletonData = *read;
      mSkeletonDataAssetInfo->stateData =
          BuildStateData(mSkeletonDataAssetInfo->skeletonData, fromAnimation, toAnimation, duration, defaultMix);
    }
  }
  std::lock_guard lock(guard);
  // A failed read caches nothing: the renderer's synchronous read then reports the fault.
  if (data && mSkeletonDataAssetInfo && mSkeletonDataAssetInfo->skeletonData && !data->count(strReplaces)) {
    data->emplace(strReplaces, mSkeletonDataAssetInfo);
  }
  // Set under the same lock as the cache insert, so a waiter that sees isDone() true also sees the
  // insert done.
  mIsDone = true;
}

bool SkeletonDataAsset::SkeletonLoadThread::isDone() const {
  std::lock_guard lock(guard);
  return mIsDone;
}

// --- assets by name ----------------------------------------------------------------------------------------------

namespace {
// Created on first use. `guard` does not cover this map, so loading and clearing by name have to
// stay on one thread.
std::map<std::string, std::shared_ptr<SkeletonDataAsset>, std::less<>>& Loaded() {
  static std::map<std::string, std::shared_ptr<SkeletonDataAsset>, std::less<>> loaded;
  return loaded;
}

// "actor/hero.v2.png" gives "hero.v2": the folder and the last extension go. A name whose only dot
// comes first, such as ".png", stays whole.
std::string PageStem(std::string_view file) {
  auto slash = file.rfind('/');
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  auto dot = file.rfind('.');
  return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}
}  // namespace

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::LoadFromResources(std::string_view name) {
  if (auto it = Loaded().find(name); it != Loaded().end()) return it->second;
  auto json = QoResourceManager::Load(name, ContentPackageKind::Actor, AssetType::Text).bytes;
  auto atlasText =
      QoResourceManager::Load(std::string(name) + ".atlas", ContentPackageKind::Actor, AssetType::Text).bytes;
  // Nothing is stored on this path, so a later call for the same name tries the load again.
  if (!json || !atlasText) {
    core::Logger::LogError("skeleton " + std::string(name) + ": " + (json ? "atlas" : "skeleton JSON") + " not found");
    return nullptr;
  }
  auto asset = std::make_shared<SkeletonDataAsset>();
  asset->name = std::string(name);
  asset->skeletonJSON = json;
  asset->atlasAsset = std::make_shared<AtlasAsset>();
  asset->atlasAsset->name = std::string(name) + ".atlas";
  auto atlas = engine::anim::Atlas::Parse(*atlasText);
  // The asset is kept even when its atlas does not parse. Later calls then return it without an
  // atlas object, and GetSkeletonData gives nothing for it.
  if (!atlas) {
    core::Logger::LogError("skeleton " + std::string(name) + ": atlas: " + atlas.error());
  } else {
    asset->atlasAsset->atlas = *atlas;
    for (const auto& page : (*atlas)->Pages()) {
      auto texture =
          QoResourceManager::Load(PageStem(page.file), ContentPackageKind::Actor, AssetType::Texture).texture;
      if (!texture)
        core::Logger::LogError("skeleton " + std::string(name) + ": atlas page " + page.file + " not found");
      // A missing texture is pushed as null, so that pages keep the same index as in the atlas.
      asset->atlasAsset->pages.push_back(std::move(texture));
    }
  }
  Loaded().emplace(std::string(name), asset);
  return asset;
}

// Assets still held elsewhere live on, but the next load by name creates a separate object with
// its own empty cache.
void SkeletonDataAsset::ClearLoaded() {
  Loaded().clear();
}

}  // namespace boot
