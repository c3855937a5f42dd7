// QoResourceManager: turns names into resources (templates, textures, sounds, texts) from the registered content
// packages and the built-in resources, shows images on texture widgets through the whole acquisition chain, and
// descrambles content files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/ContentPackageKind.h"
#include "engine/assets/Package.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Types.h"
#include "engine/ui/Template.h"
#include "engine/ui/Texture.h"

namespace boot {

using engine::assets::AssetType;
using engine::assets::ContentPackageKind;
}  // namespace boot
namespace engine::assets {
// Scripts know the package kinds as the resource manager's nested enum.
inline std::string_view BoundEnumName(ContentPackageKind) {
  return "QoResourceManager.ContentPackageKind";
}
}  // namespace engine::assets
namespace boot {
using PackagePtr = std::shared_ptr<engine::assets::Package>;
using TexturePtr = std::shared_ptr<engine::ui::SharedTexture>;
using TemplatePtr = std::shared_ptr<engine::ui::UiTemplate>;

// What a lookup found: one of a template, a texture, a clip or bytes (text and binary assets).
struct ResourceAsset {
  AssetType type = AssetType::Binary;
  TemplatePtr prefab;
  TexturePtr texture;
  core::Ref<engine::audio::AudioClip> clip;
  std::shared_ptr<const std::string> bytes;
  bool empty() const { return !prefab && !texture && !clip && !bytes; }
};

// A text asset by name.
struct TextAsset {
  std::string name;
  std::string text;
};

// The optional arguments of LoadImage; the defaults are those of the short form.
struct ImageOptions {
  engine::render::RectF uvRect{0, 0, 1, 1};
  bool grey = false;
  bool ignoreLocal = false;
  std::string material;
  std::string mask;
  std::optional<engine::render::Vec2> offset;
  std::optional<engine::render::Vec2> scale;
};

class QoResourceManager final : public engine::Component {
  QO_COMPONENT(QoResourceManager)

 public:
  static constexpr std::string_view kObjectName = "QoResourceManager";
  static constexpr std::string_view kDefaultMaskPath = "effect/ui_battle/whiteCircle";
  // Shaders the texture widget knows; "Unlit/" + a material name is looked up here.
  static constexpr std::string_view kKnownShaders[] = {"Unlit/Transparent Colored", "Unlit/Heibai Colored",
                                                       "Unlit/Mask", "Unlit/MaskHeibai"};
  // The image folder of the local image cache, under the local data path.
  static constexpr std::string_view kImageCacheFolder = "ImageCache";

  // Class-wide state (one manager for the process).
  static engine::Handle<QoResourceManager> mInstance;
  // Base address of the image server, joined directly before the image folder. Only http(s) is fetched.
  static std::string url;
  static std::vector<PackagePtr> abActors, abEffects, abBuffs, abSounds, abImages, abInterfaces;
  static PackagePtr abCsv;
  static PackagePtr abCs;
  static std::string mfileHead;
  static std::string mfileHead2;
  static TexturePtr maskTexDefault;
  // The descramble key when the Global has no "Num" (a setting whose default is this value).
  static int32_t defaultKeyNumber;

  // Creates the manager object once (persistent across scene loads), the default mask and the header words.
  static void Init();
  static void RegisterPackage(PackagePtr package, ContentPackageKind kind);
  // The script package for Cs, the table package for Csv, none for the other kinds.
  static PackagePtr GetPackage(ContentPackageKind kind);
  // Every registered package except the script package.
  static void UnloadPackages(bool unloadAllLoadedObjects);

  // From the kind's packages in registration order, else the built-in resource "<Kind>/<name>". Only the
  // Interface, Sound, Buff, Actor and Effect kinds are looked up.
  static ResourceAsset Load(std::string_view name, ContentPackageKind kind,
                            std::optional<AssetType> type = std::nullopt);
  static TemplatePtr LoadInterfacePrefab(std::string_view name);
  static TemplatePtr LoadActor(std::string_view name);
  static std::vector<TextAsset> LoadActorTexts();
  static core::Ref<engine::audio::AudioClip> LoadSound(std::string_view name);

  // Instantiate a template under `parent`; null (logged) when it cannot be found or made.
  static engine::GameObject* LoadFuBen(std::string_view name, engine::GameObject* parent, engine::Vector3 position = {},
                                       float scale = 1, float destroyTime = 0, bool flip = false);
  static engine::GameObject* LoadEffect(std::string_view name, engine::GameObject* parent,
                                        engine::Vector3 position = {}, float scale = 1, float destroyTime = 0,
                                        bool flip = false);
  static engine::GameObject* LoadBuff(std::string_view name, engine::GameObject* parent, engine::Vector3 position = {},
                                      float scale = 1, float destroyTime = 0, bool flip = false);

  // Shows an image on a widget at once, or over the next frames when it must be read or fetched.
  static void LoadImage(std::string_view path, std::string_view name, engine::ui::UITexture* widget,
                        const ImageOptions& options = {});
  static void LoadImage2(std::string_view path, std::string_view name, engine::ui::UITexture* widget,
                         const engine::render::RectF& uvRect, bool grey, bool ignoreLocal, std::string_view material,
                         std::string_view path2, std::string_view maskName);
  static void setImage(std::string_view path, std::string_view name, engine::ui::UITexture* widget, bool grey,
                       TexturePtr texture, std::string_view material, std::string_view mask,
                       std::optional<engine::render::Vec2> offset, std::optional<engine::render::Vec2> scale,
                       const engine::render::RectF& uvRect);
  static void setImageWithMask(std::string_view path, std::string_view name, engine::ui::UITexture* widget, bool grey,
                               TexturePtr texture, std::string_view material, std::string_view path2,
                               std::string_view mask, const engine::render::RectF& uvRect);

  // Descramble, then decode (PNG or JPEG); null, logged, for bytes that are no image.
  static TexturePtr bytesToTexture(std::string_view bytes);
  static TexturePtr MakeTexture(std::string_view bytes) { return bytesToTexture(bytes); }
  static std::string Descramble(std::string_view bytes);
  static std::string DescrambleBundle(std::string_view bytes);
  // The package a wrapped ("bin") one holds: its main asset's bytes (descrambled when `scrambled`) opened as a
  // package in memory; the wrapper is unloaded. `name` names it in errors.
  static core::Result<PackagePtr> UnwrapPackage(const PackagePtr& wrapper, bool scrambled, std::string_view name);
  // The key text: the decimal text of the Global's "Num", else of defaultKeyNumber.
  static std::string KeyText();
  // The "newName" of the row `name` of "ST_Image"; the name itself when there is none.
  static std::string GetStreamingAssetsImagePath(std::string_view name);

  // The file of the local image cache for an image folder and full file name: a hashed name inside the cache
  // folder. None (logged) for a folder or name that could reach outside it.
  static std::optional<std::filesystem::path> LocalImageFile(std::string_view path, std::string_view fullName);
  // Image folders are '/'-separated words; file names a single word. No "..", no backslash, no absolute prefix.
  static bool IsSafeImageFolder(std::string_view path);
  // The cached copy as a texture; a copy that does not decode is removed (logged) and gives none.
  static TexturePtr ReadCachedImage(std::string_view path, std::string_view fullName);
  static bool IsSafeImageName(std::string_view name);

  // The built-in resources (AppHost's built-in folder unless one is set here).
  static const engine::assets::BuiltinResources* Builtin();
  static void SetBuiltinFolder(std::string folder);
  // A built-in texture by path (shared, decoded once); null when missing.
  static TexturePtr LoadBuiltinTexture(std::string_view path);
  // A built-in template by path (parsed once); null when missing or broken (logged).
  static TemplatePtr LoadBuiltinTemplate(std::string_view path);
  // Back to the state before Init (tests, a new process).
  static void ResetClassState();

 private:
  engine::Routine CorLoadImage(std::string path, std::string name, engine::Handle<engine::ui::UITexture> widget,
                               ImageOptions options, bool secondForm, std::string path2);
  static engine::GameObject* Instantiate(std::string_view name, engine::GameObject* parent, engine::Vector3 position,
                                         float scale, float destroyTime, bool flip, ContentPackageKind kind,
                                         std::span<const std::string_view> folders, std::string_view prefix);
  static void ShowImage(std::string_view path, std::string_view name, engine::ui::UITexture* widget,
                        const ImageOptions& options, bool secondForm, std::string_view path2, TexturePtr texture);
  static TexturePtr FindPackageImage(std::string_view shortName);
};

// Registers QoResourceManager and its members by name (LoadSound, LoadEffect, LoadImage, ...), the skeleton
// classes and the display components with the class registry, so that templates and scripts reach them; idempotent.
void RegisterResourceClasses();

// The name less its four-character extension when it is five or more characters long.
std::string ShortImageName(std::string_view name);

}  // namespace boot
