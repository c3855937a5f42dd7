// The resource manager: package registry, lookups by kind, template instantiation, the image chain and descrambling.
#include "boot/QoResourceManager.h"

#include <algorithm>
#include <system_error>

#include "app/AppHost.h"
#include "app/QoMain.h"
#include "boot/BootCommon.h"
#include "boot/LoginScreens.h"
#include "boot/RenderTextureRoot.h"
#include "boot/SkeletonDataAsset.h"
#include "boot/SkeletonRenderer.h"
#include "core/Logger.h"
#include "engine/Application.h"
#include "engine/Binding.h"
#include "engine/assets/FileIo.h"
#include "engine/assets/Scramble.h"
#include "engine/audio/AudioSystem.h"
#include "engine/crypto/Digest.h"
#include "engine/http/HttpClient.h"
#include "engine/http/WebRequest.h"
#include "engine/render/Image.h"
#include "ui/ForTestScript.h"

namespace boot {
namespace fs = std::filesystem;
using engine::GameObject;
using engine::ui::UITexture;

namespace {

// Finds game assets by name and puts pictures on widgets. A lookup tries the registered packages
// first, in registration order, then the built-in folder, whose decoded objects are kept in one
// shared BuiltinState. Pictures go further: LoadImage and LoadImage2 also try the disk cache, and
// then start CorLoadImage, which can read the streaming-assets copy or download from the image
// server and fill the cache. Package bytes and fetched images are descrambled with a key text
// taken from the global store. Init creates the manager object that runs these routines, and image
// loads call it when it has not run yet.
constexpr std::string_view kStreamingImageTable = "ST_Image";
constexpr std::string_view kStreamingImageColumn = "newName";
constexpr std::string_view kKeyNumberName = "Num";
constexpr std::string_view kAnimationMotionClass = "AnimationPerfabScript";
constexpr std::string_view kAnimationMotionOffset = "get_offset";
// A parking place for a fresh instance until its parent and scale are set; Instantiate overwrites
// it with the final position.
constexpr engine::Vector3 kInstantiatePosition{0, 0, -5};

// Index and decoded objects of one built-in folder. The maps are keyed by lower-cased path and
// hold good only for indexedFolder, so Builtin() empties them when the folder changes.
struct BuiltinState {
  std::string folder;  // set here; empty: the host's
  // The folder that resources was built from. It is compared with the wanted folder on each
  // Builtin() call, since the host's folder can change without SetBuiltinFolder being called.
  std::string indexedFolder;
  std::unique_ptr<engine::assets::BuiltinResources> resources;
  // Shared built-in objects, decoded once per path.
  std::map<std::string, TexturePtr, std::less<>> textures;
  std::map<std::string, TemplatePtr, std::less<>> templates;
  std::map<std::string, core::Ref<engine::audio::AudioClip>, std::less<>> clips;
};

// A function-local static is built on first use, so it is ready even for a caller that runs during
// static initialisation.
BuiltinState& State() {
  static BuiltinState state;
  return state;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // plain char can give for UTF-8 bytes.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// "a//b/" -> "a/b": image folders are written with and without a trailing slash.
std::string JoinPath(std::string_view a, std::string_view b) {
  std::string joined(a);
  if (!joined.empty() && !b.empty()) joined += '/';
  joined += b;
  std::string out;
  for (char c : joined) {
    // Drops a slash at the start or after another slash: "Effect/" and "fire" join to
    // "Effect//fire" and come out as "Effect/fire". The result is therefore relative even when the
    // first part began with a slash.
    if (c == '/' && (out.empty() || out.back() == '/')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == '/') out.pop_back();
  return out;
}

// Null for kinds that are not kept in a list. Cs and Csv have one slot each and land in the
// default branch, so callers must check the result.
std::vector<PackagePtr>* ListOf(ContentPackageKind kind) {
  switch (kind) {
    case ContentPackageKind::Interface:
      return &QoResourceManager::abInterfaces;
    case ContentPackageKind::Image:
      return &QoResourceManager::abImages;
    case ContentPackageKind::Sound:
      return &QoResourceManager::abSounds;
    case ContentPackageKind::Buff:
      return &QoResourceManager::abBuffs;
    case ContentPackageKind::Actor:
      return &QoResourceManager::abActors;
    case ContentPackageKind::Effect:
      return &QoResourceManager::abEffects;
    default:
      return nullptr;
  }
}

// Decodes plain picture bytes and does no descrambling; callers with scrambled input run
// Descramble first. A failure returns null without a log line.
TexturePtr DecodeTexture(std::string_view bytes) {
  auto image = engine::render::DecodeImage(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  if (!image) return nullptr;
  return std::make_shared<engine::ui::SharedTexture>(std::move(*image));
}

TemplatePtr DecodeTemplate(std::string_view bytes, std::string name) {
  // Templates name this layer's components: they must be known before the first one is read.
  RegisterResourceClasses();
  auto parsed = engine::ui::UiTemplate::Parse(bytes, name, std::string());
  if (!parsed) {
    core::Logger::LogError("template " + name + ": " + parsed.error());
    return nullptr;
  }
  return *parsed;
}

core::Ref<engine::audio::AudioClip> DecodeClip(std::string_view bytes, std::string name) {
  auto& audio = engine::audio::AudioSystem::Instance();
  // The audio system is opened on demand, so a sound can be decoded before anything else has used
  // audio.
  audio.EnsureOpen();
  auto clip = audio.LoadClip(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
                             std::move(name));
  if (!clip) {
    core::Logger::LogError("sound " + clip.error());
    return nullptr;
  }
  return *clip;
}

// One asset of a package as the type asked for (or the entry's own type).
ResourceAsset LoadFromPackage(engine::assets::Package& package, std::string_view name, std::optional<AssetType> type) {
  ResourceAsset asset;
  // With no type given, the entry found decides the type, and the switch below follows the entry
  // and not the request.
  const auto* entry = package.Find(name, type);
  if (entry == nullptr) return asset;
  asset.type = entry->type;
  const std::string entryName = entry->name;
  switch (entry->type) {
    case AssetType::Template:
      asset.prefab = package.LoadObject<engine::ui::UiTemplate>(
          entryName, AssetType::Template, [&](std::string_view bytes) { return DecodeTemplate(bytes, entryName); });
      break;
    case AssetType::Texture:
      // Packed pictures may carry the content header: descrambled like every other image file.
      asset.texture = package.LoadObject<engine::ui::SharedTexture>(
          entryName, AssetType::Texture,
          [](std::string_view bytes) { return DecodeTexture(QoResourceManager::Descramble(bytes)); });
      break;
    case AssetType::Audio: {
      using ClipBox = core::Ref<engine::audio::AudioClip>;
      // The decoder has to return a shared pointer, so the clip reference is wrapped in a box. A
      // failed decode returns null instead of a box around an empty clip, which is why only the
      // box is tested afterwards.
      auto box = package.LoadObject<ClipBox>(entryName, AssetType::Audio, [&](std::string_view bytes) {
        auto clip = DecodeClip(bytes, entryName);
        return clip ? std::make_shared<ClipBox>(std::move(clip)) : nullptr;
      });
      if (box) asset.clip = *box;
      break;
    }
    case AssetType::Text:
    case AssetType::Binary:
      // The bytes are copied into a string that the asset owns, so they stay valid after the
      // package is unloaded.
      if (auto bytes = package.Read(*entry)) asset.bytes = std::make_shared<const std::string>(*bytes);
      break;
  }
  return asset;
}

// Serves templates, textures and clips from the shared maps and reads text and binary files afresh
// on each call. A failed load is not stored, so the next call tries again. The type is set even
// when decoding fails, so look at the payload and not at the type to see whether something was
// loaded.
ResourceAsset LoadBuiltin(std::string_view path, std::optional<AssetType> type) {
  ResourceAsset asset;
  // Builtin() comes before any look into the maps because it may empty them; the other order could
  // return an object from the previous folder.
  const auto* builtin = QoResourceManager::Builtin();
  if (builtin == nullptr) return asset;
  auto file = builtin->FileOf(path, type);
  if (!file) return asset;
  auto& state = State();
  const std::string key = Lower(path);
  // A caller that names no type gets the one that the file name stands for.
  const AssetType found = type ? *type : engine::assets::BuiltinResources::TypeOfFileName(file->filename().string());
  asset.type = found;
  switch (found) {
    case AssetType::Template: {
      if (auto it = state.templates.find(key); it != state.templates.end()) {
        asset.prefab = it->second;
        break;
      }
      RegisterResourceClasses();
      auto loaded = engine::ui::UiTemplate::LoadFile(file->string());
      if (!loaded) {
        core::Logger::LogError("built-in template " + std::string(path) + ": " + loaded.error());
        break;
      }
      state.templates.emplace(key, *loaded);
      asset.prefab = *loaded;
      break;
    }
    case AssetType::Texture:
      // Goes through LoadBuiltinTexture so that both ways to a built-in picture share one cached
      // copy.
      asset.texture = QoResourceManager::LoadBuiltinTexture(path);
      break;
    case AssetType::Audio: {
      if (auto it = state.clips.find(key); it != state.clips.end()) {
        asset.clip = it->second;
        break;
      }
      auto bytes = builtin->Load(path, AssetType::Audio);
      if (!bytes) break;
      asset.clip = DecodeClip(*bytes, std::string(path));
      if (asset.clip) state.clips.emplace(key, asset.clip);
      break;
    }
    case AssetType::Text:
    case AssetType::Binary:
      if (auto bytes = builtin->Load(path, found)) asset.bytes = std::make_shared<const std::string>(std::move(*bytes));
      break;
  }
  return asset;
}

// Accepts one path part made of letters, digits, "_", "-", ".", space and bytes from 0x80 up,
// which lets UTF-8 names through. "." and ".." are refused as whole parts, while "a..b" passes. A
// slash, backslash, colon, "?" or "%" fails the test.
bool IsWord(std::string_view part) {
  if (part.empty() || part == "." || part == "..") return false;
  return std::all_of(part.begin(), part.end(), [](unsigned char c) {
    return c >= 0x80 || std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ' ';
  });
}

// The text is part of the widget name that ShowLoaded writes and LoadImage compares, so both must
// take it from here.
std::string GreyText(bool grey) {
  return grey ? "True" : "False";
}

// A widget that has its picture: named after what it shows (so that the same load is not made again) and drawn.
void ShowLoaded(UITexture* widget, std::string_view path, std::string_view name, bool grey) {
  GameObject* object = widget->gameObject();
  // Path "Item/", name "sword" and grey false give "Item/swordFalse". LoadImage builds the same
  // string from the short name to see that the picture is already there, so a change here has to
  // be made there too.
  object->SetName(std::string(path) + std::string(name) + GreyText(grey));
  if (object->activeSelf()) {
    widget->MarkAsChanged();
  } else {
    object->SetActive(true);
  }
}

// Asks the animation component, if there is one, where the instance should sit. found becomes true
// as soon as the member call succeeds, even if its result is unusable; the offset is then zero and
// the caller's position is still not used.
engine::Vector3 MotionOffset(GameObject& instance, bool* found) {
  *found = false;
  engine::Component* motion = instance.GetComponent(kAnimationMotionClass);
  if (motion == nullptr) return {};
  core::Value result;
  if (!motion->InvokeMember(kAnimationMotionOffset, {}, result)) return {};
  *found = true;
  // Needs a list of at least three numbers. Further elements are ignored, and one element that is
  // not a number makes the whole offset zero.
  if (result.IsList() && result.AsList().size() >= 3) {
    auto x = result.AsList()[0].ToFloat(), y = result.AsList()[1].ToFloat(), z = result.AsList()[2].ToFloat();
    if (x && y && z) return {*x, *y, *z};
  }
  return {};
}

}  // namespace

engine::Handle<QoResourceManager> QoResourceManager::mInstance;
// Names no host: the image server is the gateway's "ImagePath"; until it arrives a fetch fails cleanly.
std::string QoResourceManager::url = "https://images.invalid/";
// Searched from front to back, so the package registered first wins when two hold the same name.
std::vector<PackagePtr> QoResourceManager::abActors, QoResourceManager::abEffects, QoResourceManager::abBuffs,
    QoResourceManager::abSounds, QoResourceManager::abImages, QoResourceManager::abInterfaces;
PackagePtr QoResourceManager::abCsv;
PackagePtr QoResourceManager::abCs;
std::string QoResourceManager::mfileHead;
std::string QoResourceManager::mfileHead2;
TexturePtr QoResourceManager::maskTexDefault;
// Used by KeyText while the global store has no value under kKeyNumberName.
int32_t QoResourceManager::defaultKeyNumber = 20151207;

// Goes through QoMain while its instance exists and otherwise straight to the engine, so delayed
// destruction also works without the entry object. Null is ignored.
void DestroyDelayed(GameObject* object, float delay) {
  if (object == nullptr) return;
  if (app::QoMain::instance.Get() != nullptr) {
    app::QoMain::DestoryDelay(object, delay);
  } else {
    engine::Destroy(object, delay);
  }
}

// Cuts the last four characters without checking that they are an extension: "sword.png" gives
// "sword". Names of four characters or fewer stay whole, so the result is empty only for an empty
// name.
std::string ShortImageName(std::string_view name) {
  return std::string(name.size() > 4 ? name.substr(0, name.size() - 4) : name);
}

// A second call while the manager lives only logs a warning. LoadImage and LoadImage2 call this on
// demand, so it must work without earlier setup; if no object can be created, mInstance stays null
// and callers have to check it.
void QoResourceManager::Init() {
  if (mInstance.Get() != nullptr) {
    core::Logger::LogWarning("QoResourceManager is exist");
    return;
  }
  RegisterResourceClasses();
  GameObject* object = GameObject::Create(std::string(kObjectName));
  if (object == nullptr) return;
  mInstance = engine::Handle<QoResourceManager>(object->AddComponent<QoResourceManager>());
  // Keeps the manager across scene loads, so image routines running on it are not cut off by a
  // scene change.
  GameObject::DontDestroyOnLoad(object);
  maskTexDefault = LoadBuiltinTexture(kDefaultMaskPath);
  mfileHead = std::string(engine::assets::kScrambleHeadWord);
  mfileHead2 = std::string(engine::assets::kScrambleHeadWord2);
}

// Takes a share in the package. Cs and Csv replace what their slot held, list kinds append, and a
// kind without a list is ignored, as is a null package.
void QoResourceManager::RegisterPackage(PackagePtr package, ContentPackageKind kind) {
  if (!package) return;
  switch (kind) {
    case ContentPackageKind::Cs:
      // The comparison keeps a repeated registration of the same package from unloading the one
      // that is about to be stored.
      if (abCs && abCs != package) abCs->Unload(true);
      abCs = std::move(package);
      abCs->SetPersistent(true);
      return;
    case ContentPackageKind::Csv:
      abCsv = std::move(package);
      abCsv->SetPersistent(true);
      return;
    default:
      if (auto* list = ListOf(kind)) {
        package->SetPersistent(true);
        list->push_back(std::move(package));
      }
      return;
  }
}

// Answers for the two single-slot kinds only; list kinds return null and are reached through Load
// or the image lookups.
PackagePtr QoResourceManager::GetPackage(ContentPackageKind kind) {
  if (kind == ContentPackageKind::Cs) return abCs;
  if (kind == ContentPackageKind::Csv) return abCsv;
  return nullptr;
}

// Lets go of the content and table packages but keeps abCs, so the script package stays
// registered.
void QoResourceManager::UnloadPackages(bool unloadAllLoadedObjects) {
  for (auto* list : {&abInterfaces, &abActors, &abEffects, &abBuffs, &abSounds, &abImages}) {
    // Unloaded before the list is cleared, since someone else may still hold the object:
    // CorLoadImage walks its own copy of abImages and asks IsLoaded before it uses a package.
    for (auto& package : *list) package->Unload(unloadAllLoadedObjects);
    list->clear();
  }
  if (abCsv) {
    abCsv->Unload(unloadAllLoadedObjects);
    abCsv.reset();
  }
  // Skeleton assets by name were read from those packages: the next log-in's packages read them afresh.
  SkeletonDataAsset::ClearLoaded();
}

// The common lookup for named assets. Packages of the kind come first, then the built-in folder
// named after the kind. Image is refused because pictures have their own chain with a cache and a
// download. Nothing found gives an asset without payload, not an error.
ResourceAsset QoResourceManager::Load(std::string_view name, ContentPackageKind kind, std::optional<AssetType> type) {
  auto* list = ListOf(kind);
  if (list == nullptr || kind == ContentPackageKind::Image || name.empty()) return {};
  for (const auto& package : *list) {
    // Contains is asked without a type, so a package may hold the name as another type.
    // LoadFromPackage then returns nothing and the search moves on to the next package.
    if (!package->IsLoaded() || !package->Contains(name)) continue;
    ResourceAsset asset = LoadFromPackage(*package, name, type);
    if (!asset.empty()) return asset;
  }
  return LoadBuiltin(JoinPath(engine::assets::ContentPackageKindName(kind), name), type);
}

TemplatePtr QoResourceManager::LoadInterfacePrefab(std::string_view name) {
  return Load(name, ContentPackageKind::Interface, AssetType::Template).prefab;
}

TemplatePtr QoResourceManager::LoadActor(std::string_view name) {
  if (name.empty()) {
    core::Logger::LogWarning("LoadActor:fileName is null");
    return nullptr;
  }
  TemplatePtr prefab = Load(name, ContentPackageKind::Actor, AssetType::Template).prefab;
  if (!prefab) core::Logger::LogError("can't LoadActor" + std::string(name));
  return prefab;
}

// Collects the text entries of the actor packages, keeping duplicates in registration order. The
// built-in folder is used only when the packages give no text at all; the two sources are never
// mixed.
std::vector<TextAsset> QoResourceManager::LoadActorTexts() {
  std::vector<TextAsset> texts;
  for (const auto& package : abActors) {
    for (const auto* entry : package->EntriesOfType(AssetType::Text)) {
      if (auto bytes = package->Read(*entry)) texts.push_back({entry->name, std::string(*bytes)});
    }
  }
  if (!texts.empty()) return texts;
  if (const auto* builtin = Builtin()) {
    for (const auto& path : builtin->List("Actor", AssetType::Text)) {
      if (auto bytes = builtin->Load(path, AssetType::Text)) {
        // "Actor/boss.txt" becomes "boss.txt". Without a slash, rfind returns npos, and npos + 1
        // wraps to 0, so the whole path is kept.
        texts.push_back({path.substr(path.rfind('/') + 1), std::move(*bytes)});
      }
    }
  }
  return texts;
}

core::Ref<engine::audio::AudioClip> QoResourceManager::LoadSound(std::string_view name) {
  if (name.empty()) {
    core::Logger::LogWarning("LoadSound:fileName is null");
    return nullptr;
  }
  return Load(name, ContentPackageKind::Sound, AssetType::Audio).clip;
}

// Shared body of LoadFuBen, LoadEffect and LoadBuff: finds the template, creates an instance and
// places it under parent. It returns null with a warning that starts with prefix when the name is
// empty, no template is found or the instance cannot be made.
GameObject* QoResourceManager::Instantiate(std::string_view name, GameObject* parent, engine::Vector3 position,
                                           float scale, float destroyTime, bool flip, ContentPackageKind kind,
                                           std::span<const std::string_view> folders, std::string_view prefix) {
  const std::string head(prefix);
  if (name.empty()) {
    core::Logger::LogWarning(head + "fileName is null");
    return nullptr;
  }
  TemplatePtr prefab = Load(name, kind, AssetType::Template).prefab;
  // Reached only when Load found nothing; the folders are tried in the order given and the first
  // hit ends the loop.
  for (size_t i = 0; !prefab && i < folders.size(); ++i) {
    prefab = LoadBuiltin(JoinPath(folders[i], name), AssetType::Template).prefab;
  }
  if (!prefab) {
    core::Logger::LogWarning(head + "load" + std::string(name) + "faild");
    return nullptr;
  }
  GameObject* instance = prefab->Instantiate(nullptr);
  if (instance == nullptr) {
    core::Logger::LogWarning(head + "Instantiate" + std::string(name) + "faild");
    return nullptr;
  }
  instance->SetLocalPosition(kInstantiatePosition);
  instance->SetLocalEulerAngles({});
  // Local scale and position are relative to the parent, so their final values are written after
  // this call.
  instance->SetParent(parent);
  // flip mirrors along x only: scale 2 with flip gives (-2, 2, 1).
  instance->SetLocalScale({flip ? -scale : scale, scale, 1});
  bool hasMotion = false;
  engine::Vector3 offset = MotionOffset(*instance, &hasMotion);
  // An offset from the animation component wins over the position argument, even when that offset
  // is zero.
  instance->SetLocalPosition(hasMotion ? offset : position);
  // With 0 or a negative time nothing is scheduled, and removing the instance is left to its owner
  // or parent.
  if (destroyTime > 0) DestroyDelayed(instance, destroyTime);
  return instance;
}

GameObject* QoResourceManager::LoadFuBen(std::string_view name, GameObject* parent, engine::Vector3 position,
                                         float scale, float destroyTime, bool flip) {
  static constexpr std::string_view kFolders[] = {"Interface/Atlas/FuBenPrefabs/"};
  return Instantiate(name, parent, position, scale, destroyTime, flip, ContentPackageKind::Interface, kFolders,
                     "LoadFuBen:");
}

GameObject* QoResourceManager::LoadEffect(std::string_view name, GameObject* parent, engine::Vector3 position,
                                          float scale, float destroyTime, bool flip) {
  // Order matters: a name present in both "Effect/" and "Effect/skill-eff/" resolves to the first.
  static constexpr std::string_view kFolders[] = {"Effect/", "Effect/skill-eff/", "Effect/UI-eff/", "Effect/Other-eff/",
                                                  "Effect/wuqi-eff/"};
  return Instantiate(name, parent, position, scale, destroyTime, flip, ContentPackageKind::Effect, kFolders,
                     "LoadEffect:");
}

GameObject* QoResourceManager::LoadBuff(std::string_view name, GameObject* parent, engine::Vector3 position,
                                        float scale, float destroyTime, bool flip) {
  static constexpr std::string_view kFolders[] = {"Buff/"};
  return Instantiate(name, parent, position, scale, destroyTime, flip, ContentPackageKind::Buff, kFolders, "LoadBuff:");
}

// --- images ---------------------------------------------------------------------------------------------------

TexturePtr QoResourceManager::FindPackageImage(std::string_view shortName) {
  // Looks up by short name alone; the image folder plays no part, so a short name should stand for
  // one picture across the image packages. A picture that fails to decode does not stop the
  // search.
  for (const auto& package : abImages) {
    if (!package->IsLoaded() || !package->Contains(shortName, AssetType::Texture)) continue;
    if (auto texture = LoadFromPackage(*package, shortName, AssetType::Texture).texture) return texture;
  }
  return nullptr;
}

// Picks the setter for both load forms. The first form passes offset and scale on. The second form
// leaves them out, and with a path2 it takes the mask from that folder through setImageWithMask.
void QoResourceManager::ShowImage(std::string_view path, std::string_view name, UITexture* widget,
                                  const ImageOptions& options, bool secondForm, std::string_view path2,
                                  TexturePtr texture) {
  if (secondForm && !path2.empty()) {
    setImageWithMask(path, name, widget, options.grey, std::move(texture), options.material, path2, options.mask,
                     options.uvRect);
  } else if (secondForm) {
    setImage(path, name, widget, options.grey, std::move(texture), options.material, options.mask, std::nullopt,
             std::nullopt, options.uvRect);
  } else {
    setImage(path, name, widget, options.grey, std::move(texture), options.material, options.mask, options.offset,
             options.scale, options.uvRect);
  }
}

// Tries the quick sources at once, in the order packages, built-in copy, disk cache, and shows the
// picture before returning when one has it. Otherwise the work moves to CorLoadImage and the
// picture appears some frames later, if at all.
void QoResourceManager::LoadImage(std::string_view path, std::string_view name, UITexture* widget,
                                  const ImageOptions& options) {
  if (name.empty()) {
    core::Logger::LogWarning("LoadImage:fileName is null");
    return;
  }
  if (widget == nullptr || engine::IsDestroyed(widget)) return;
  const std::string shortName = ShortImageName(name);
  GameObject* object = widget->gameObject();
  // Such a widget already shows this picture and is only switched on. Path, name and grey are what
  // the check covers; material, mask and uv rectangle play no part in it.
  if (object->name() == std::string(path) + shortName + GreyText(options.grey)) {
    if (!object->activeSelf()) object->SetActive(true);
    return;
  }
  TexturePtr texture = FindPackageImage(shortName);
  // Packages and the built-in folder use the name without its extension, while the cache and the
  // server below need the full name.
  if (!texture && !options.ignoreLocal) texture = LoadBuiltinTexture(JoinPath(JoinPath("Image", path), shortName));
  if (texture) {
    ShowImage(path, shortName, widget, options, false, {}, std::move(texture));
    return;
  }
  if (auto made = ReadCachedImage(path, name)) {
    ShowImage(path, shortName, widget, options, false, {}, std::move(made));
    return;
  }
  // Init can fail to create the object, so the instance is asked for again before it is used.
  if (mInstance.Get() == nullptr) Init();
  if (auto* manager = mInstance.Get()) {
    // The routine outlives this call, so it gets its own strings in place of the views, and a
    // handle that reads null once the widget is destroyed.
    manager->StartRoutine("CorLoadImage", manager->CorLoadImage(std::string(path), std::string(name),
                                                                engine::Handle<UITexture>(widget), options, false, {}));
  }
}

// Like LoadImage, but with a uv rectangle and an optional mask folder, and without the check for a
// picture already shown, so the widget is set again on each call.
void QoResourceManager::LoadImage2(std::string_view path, std::string_view name, UITexture* widget,
                                   const engine::render::RectF& uvRect, bool grey, bool ignoreLocal,
                                   std::string_view material, std::string_view path2, std::string_view maskName) {
  if (name.empty()) {
    core::Logger::LogWarning("LoadImage:fileName is null");
    return;
  }
  if (widget == nullptr || engine::IsDestroyed(widget)) return;
  ImageOptions options;
  options.uvRect = uvRect;
  options.grey = grey;
  options.ignoreLocal = ignoreLocal;
  options.material = std::string(material);
  options.mask = std::string(maskName);
  const std::string shortName = ShortImageName(name);
  TexturePtr texture = FindPackageImage(shortName);
  if (!texture && !ignoreLocal) texture = LoadBuiltinTexture(JoinPath(JoinPath("Image", path), shortName));
  if (texture) {
    ShowImage(path, shortName, widget, options, true, path2, std::move(texture));
    return;
  }
  if (auto made = ReadCachedImage(path, name)) {
    ShowImage(path, shortName, widget, options, true, path2, std::move(made));
    return;
  }
  if (mInstance.Get() == nullptr) Init();
  if (auto* manager = mInstance.Get()) {
    manager->StartRoutine("CorLoadImage",
                          manager->CorLoadImage(std::string(path), std::string(name), engine::Handle<UITexture>(widget),
                                                std::move(options), true, std::string(path2)));
  }
}

// Repeats the lookups over several frames and then goes to files and the network. The order is
// packages, built-in copy, cache, streaming-assets copy, image server. With ignoreLocal the
// built-in and streaming copies are skipped at first and tried only after the download fails.
// Parameters are taken by value because the coroutine keeps using them after the caller has
// returned.
engine::Routine QoResourceManager::CorLoadImage(std::string path, std::string name, engine::Handle<UITexture> widget,
                                                ImageOptions options, bool secondForm, std::string path2) {
  const std::string shortName = ShortImageName(name);
  auto show = [&](TexturePtr texture) {
    // The handle is read anew for each show, so a widget destroyed in the meantime is skipped.
    if (UITexture* target = widget.Get()) ShowImage(path, shortName, target, options, secondForm, path2, texture);
  };
  // Packages and the built-in copy, each read on a frame of its own.
  for (const auto& package : std::vector<PackagePtr>(abImages)) {
    // The loop runs over a copy of the list, because packages may be registered or unloaded while
    // the routine waits and that would invalidate the iterators.
    if (!package->IsLoaded() || !package->Contains(shortName, AssetType::Texture)) continue;
    co_await engine::NextFrame();
    // The widget may be destroyed during any wait, so this check follows each co_await and ends
    // the routine without further reads.
    if (widget.Get() == nullptr) co_return;
    if (auto texture = LoadFromPackage(*package, shortName, AssetType::Texture).texture) {
      show(std::move(texture));
      co_return;
    }
  }
  const std::string builtinPath = JoinPath(JoinPath("Image", path), shortName);
  if (!options.ignoreLocal) {
    co_await engine::NextFrame();
    if (widget.Get() == nullptr) co_return;
    if (auto texture = LoadBuiltinTexture(builtinPath)) {
      show(std::move(texture));
      co_return;
    }
  }
  // Empty for a refused name, in which case nothing is written to the cache later.
  const auto cacheFile = LocalImageFile(path, name);
  if (auto texture = ReadCachedImage(path, name)) {
    show(std::move(texture));
    co_return;
  }

  // The streaming-assets copy: a local file read through the same request interface.
  auto streamingCopy = [&]() -> core::Ref<engine::http::WebRequest> {
    // Folder and file name are mapped separately, each through the same table.
    const std::string mappedPath = GetStreamingAssetsImagePath(path);
    const std::string mappedName = GetStreamingAssetsImagePath(name);
    const std::string address = engine::DiversePlatformPath::GetStreamingAssetsPath() + mappedPath + "/" + mappedName;
    core::Logger::LogInfo("CorLoadImage start:" + address);
    // The check runs on the mapped values, so a table entry has to pass the same rules as the
    // caller's own name. A refusal returns null, which callers treat as a failed read.
    if (!IsSafeImageFolder(mappedPath) || !IsSafeImageName(mappedName)) {
      core::Logger::LogError("image name " + mappedPath + "/" + mappedName + " refused: it could leave its folder");
      return nullptr;
    }
    return app::AppHost::Current().Get(address);
  };
  auto streamingFailed = [&](const std::string& error) {
    core::Logger::LogInfo("Load" + engine::DiversePlatformPath::GetStreamingAssetsPath() + path + "/" + name +
                          "faild due to" + error);
  };
  auto showBytes = [&](const std::vector<uint8_t>& bytes) -> bool {
    // The return value tells whether the bytes were a picture at all; the download branch relies
    // on it before it writes the cache.
    auto texture = bytesToTexture(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!texture) return false;
    show(std::move(texture));
    return true;
  };

  if (!options.ignoreLocal) {
    auto request = streamingCopy();
    if (request) {
      co_await engine::WaitFor(*request);
      if (widget.Get() == nullptr) co_return;
      // A copy that could be read ends the load here. Only a failed read or a refused name goes on
      // to the image server.
      if (!request->failed()) {
        showBytes(request->bytes());
        co_return;
      }
      streamingFailed(request->error());
    } else {
      streamingFailed("a refused name");
    }
  }

  // The image server, over http(s) only.
  const std::string address = url + path + "/" + name;
  // url is joined without a separator and so needs its own trailing slash: path "Item" and name
  // "sword.png" give url followed by "Item/sword.png".
  core::Logger::LogInfo("CorLoadImage start:" + address);
  core::Ref<engine::http::WebRequest> download;
  if (!IsSafeImageFolder(path) || !IsSafeImageName(name)) {
    // A refusal becomes a request that has already failed, so it runs through the same logging and
    // local fallback as a network error.
    download = engine::http::ManualWebRequest::Finished(address, {}, "a name that could leave its folder", 0);
  } else if (!engine::http::IsAcceptedUrl(address)) {
    download = engine::http::ManualWebRequest::Finished(address, {}, "not an http(s) address", 0);
  } else {
    download = app::AppHost::Current().Get(address);
  }
  co_await engine::WaitFor(*download);
  if (widget.Get() == nullptr) co_return;
  if (download->failed()) {
    core::Logger::LogError("Load" + url + path + "/" + shortName + "faild due to" + download->error());
    // Without ignoreLocal the local copies were tried before the download, so nothing is left.
    // With it, they now serve as the fallback.
    if (!options.ignoreLocal) co_return;
    co_await engine::NextFrame();
    if (widget.Get() == nullptr) co_return;
    if (auto texture = LoadBuiltinTexture(builtinPath)) {
      show(std::move(texture));
      co_return;
    }
    auto request = streamingCopy();
    if (!request) {
      streamingFailed("a refused name");
      co_return;
    }
    co_await engine::WaitFor(*request);
    if (widget.Get() == nullptr) co_return;
    if (request->failed()) {
      streamingFailed(request->error());
    } else {
      showBytes(request->bytes());
    }
    co_return;
  }
  // A reference into the request, which download keeps alive until the file is written.
  const auto& bytes = download->bytes();
  // Kept as fetched (still scrambled when it was), written once and never refreshed here; an answer that is no
  // picture (an error page served with 200) is not kept, so the next load asks the server again.
  if (showBytes(bytes) && cacheFile && !fs::exists(*cacheFile)) {
    std::error_code error;
    fs::create_directories(cacheFile->parent_path(), error);
    // A folder that cannot be created skips the write, and both kinds of failure end in the same
    // log line. The picture is already on screen by then, so a full disk costs only the cached
    // copy.
    auto written = error ? core::Status(core::Fail(error.message()))
                         : engine::assets::WriteFileAtomic(
                               *cacheFile, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!written) core::Logger::LogError("image cache " + cacheFile->string() + ": " + written.error());
  }
}

// Sets shader, mask, texture and uv rectangle, then names and activates the widget. grey selects
// the shader only when no material is given; with a material it affects nothing but the widget's
// name.
void QoResourceManager::setImage(std::string_view path, std::string_view name, UITexture* widget, bool grey,
                                 TexturePtr texture, std::string_view material, std::string_view mask,
                                 std::optional<engine::render::Vec2> offset, std::optional<engine::render::Vec2> scale,
                                 const engine::render::RectF& uvRect) {
  if (widget == nullptr || engine::IsDestroyed(widget)) return;
  // A texture made from bytes belongs to the widget: dropping the reference frees it; shared ones live on.
  widget->SetMainTexture(nullptr);
  if (material.empty()) {
    widget->SetShaderName(grey ? UITexture::kGreyShader : UITexture::kDefaultShader);
    widget->SetAlphaMask(nullptr);
  } else {
    const std::string unlit = "Unlit/" + std::string(material);
    // Material "Foo" becomes "Unlit/Foo" when that shader is in kKnownShaders; otherwise "Foo" is
    // taken as a full shader name.
    const bool known = std::find(std::begin(kKnownShaders), std::end(kKnownShaders), unlit) != std::end(kKnownShaders);
    widget->SetShaderName(known ? unlit : std::string(material));
    TexturePtr maskTexture;
    if (mask.empty()) {
      maskTexture = maskTexDefault;
    } else {
      // A named mask is looked for under "Image/Mask", then as a full built-in path, then in the
      // image packages, and at last the default mask stands in.
      maskTexture = LoadBuiltinTexture(JoinPath("Image/Mask", mask));
      if (!maskTexture) maskTexture = LoadBuiltinTexture(mask);
      if (!maskTexture) maskTexture = FindPackageImage(mask);
      if (!maskTexture) maskTexture = maskTexDefault;
    }
    widget->SetAlphaMask(std::move(maskTexture));
  }
  widget->SetMainTexture(std::move(texture));
  // Scale is applied before offset, so the offset itself is not scaled. The rectangle (0, 0, 1, 1)
  // with scale (0.5, 0.5) and offset (0.25, 0) becomes (0, 0, 0.5, 0.5) and then (0.25, 0, 0.5,
  // 0.5).
  engine::render::RectF rect = uvRect;
  // Material offset and scale fold into the uv rectangle: uv * scale + offset.
  if (scale) rect = {rect.x * scale->x, rect.y * scale->y, rect.width * scale->x, rect.height * scale->y};
  if (offset) rect = {rect.x + offset->x, rect.y + offset->y, rect.width, rect.height};
  widget->SetUvRect(rect);
  ShowLoaded(widget, path, name, grey);
}

// The variant for a mask in an image folder of its own. The mask is sought only at
// "Image/path2/mask" before the default is used, and the material is taken as the part after
// "Unlit/" without a look at kKnownShaders.
void QoResourceManager::setImageWithMask(std::string_view path, std::string_view name, UITexture* widget, bool grey,
                                         TexturePtr texture, std::string_view material, std::string_view path2,
                                         std::string_view mask, const engine::render::RectF& uvRect) {
  if (widget == nullptr || engine::IsDestroyed(widget)) return;
  if (material.empty()) {
    widget->SetShaderName(grey ? UITexture::kGreyShader : UITexture::kDefaultShader);
    widget->SetAlphaMask(nullptr);
  } else {
    widget->SetShaderName("Unlit/" + std::string(material));
    TexturePtr maskTexture = LoadBuiltinTexture(JoinPath(JoinPath("Image", path2), mask));
    widget->SetAlphaMask(maskTexture ? maskTexture : maskTexDefault);
  }
  widget->SetMainTexture(std::move(texture));
  widget->SetUvRect(uvRect);
  ShowLoaded(widget, path, name, grey);
}

// --- bytes -----------------------------------------------------------------------------------------------------

std::string QoResourceManager::KeyText() {
  // Read from the store on each call and not cached, so a number that arrives later applies from
  // the next file on.
  const int32_t number = app::QoMain::gGlobal().GetInt(kKeyNumberName, defaultKeyNumber);
  return engine::assets::ScrambleKeyText(number);
}

std::string QoResourceManager::Descramble(std::string_view bytes) {
  return engine::assets::DescrambleFile(bytes, KeyText());
}

std::string QoResourceManager::DescrambleBundle(std::string_view bytes) {
  return engine::assets::DescrambleBundle(bytes, KeyText());
}

TexturePtr QoResourceManager::bytesToTexture(std::string_view bytes) {
  // Held in a local because the span below points into it and must stay valid until decoding is
  // done.
  const std::string plain = Descramble(bytes);
  auto image = engine::render::DecodeImage(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()));
  if (!image) {
    core::Logger::LogError("image bytes: " + image.error());
    return nullptr;
  }
  return std::make_shared<engine::ui::SharedTexture>(std::move(*image));
}

// Opens the package that is stored as the main entry of another one. On success the wrapper is
// unloaded and the inner package returned; on failure the wrapper stays as it was.
core::Result<PackagePtr> QoResourceManager::UnwrapPackage(const PackagePtr& wrapper, bool scrambled,
                                                          std::string_view name) {
  // The wrapper was verified by the cache; what it holds is read as a package in memory.
  const auto* main = wrapper ? wrapper->MainEntry() : nullptr;
  // A null wrapper, one without a main entry and one whose entry cannot be read lead to the same
  // error.
  auto bytes = main ? wrapper->Read(*main) : std::nullopt;
  if (!bytes) return core::Fail("package " + std::string(name) + " wraps no package");
  // Both branches make a string of their own, so the inner package does not depend on the
  // wrapper's memory and the wrapper can be unloaded below.
  std::string inner = scrambled ? DescrambleBundle(*bytes) : std::string(*bytes);
  auto opened = engine::assets::Package::Open(std::move(inner), wrapper->Label() + "#" + std::string(name));
  if (!opened) return core::Fail("package " + std::string(name) + ": " + opened.error());
  wrapper->Unload(true);
  return opened.value();
}

// Translates a picture name through the table. Without the table, or with an empty result for the
// name, the input comes back unchanged, so callers need no special case.
std::string QoResourceManager::GetStreamingAssetsImagePath(std::string_view name) {
  const auto& global = app::QoMain::gGlobal();
  if (!global.GetCsvTable(kStreamingImageTable)) return std::string(name);
  std::string mapped = global.GetCsvString(kStreamingImageTable, name, kStreamingImageColumn);
  return mapped.empty() ? std::string(name) : mapped;
}

// Accepts a single file name: "sword.png" passes, while "..", "a/b.png" and an empty name do not.
bool QoResourceManager::IsSafeImageName(std::string_view name) {
  return IsWord(name) && name.find('/') == std::string_view::npos;
}

// Accepts a relative folder with "/" between its parts. Empty means the root folder and passes; a
// leading slash, a backslash or a colon is refused, which rules out absolute paths, drive letters
// and URL schemes.
bool QoResourceManager::IsSafeImageFolder(std::string_view path) {
  if (path.empty()) return true;
  if (path.front() == '/' || path.find('\\') != std::string_view::npos || path.find(':') != std::string_view::npos) {
    return false;
  }
  size_t start = 0;
  while (start < path.size()) {
    // "KT//x/" is cut into "KT", an empty part and "x"; start then reaches 6, the length, and the
    // loop ends. "KT/../x" stops at its second part.
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    // Empty parts ("KT//x", a trailing slash) are harmless; dot parts are not.
    if (!part.empty() && !IsWord(part)) return false;
    start = end + 1;
  }
  return true;
}

TexturePtr QoResourceManager::ReadCachedImage(std::string_view path, std::string_view fullName) {
  const auto file = LocalImageFile(path, fullName);
  std::error_code error;
  // A refused name and an absent file are both plain misses. The error_code overload keeps a file
  // system problem from throwing.
  if (!file || !fs::exists(*file, error)) return nullptr;
  auto bytes = engine::assets::ReadWholeFile(*file);
  TexturePtr texture = bytes ? bytesToTexture(*bytes) : nullptr;
  if (!texture) {
    // A damaged copy would hide the image for good: drop it so that a fresh download replaces it.
    core::Logger::LogError("image cache: " + std::string(path) + "/" + std::string(fullName) +
                           " is damaged and was removed");
    fs::remove(*file, error);
  }
  return texture;
}

std::optional<fs::path> QoResourceManager::LocalImageFile(std::string_view path, std::string_view fullName) {
  // Checked before the hash although a hash cannot leave the folder, so a name refused for
  // download gets no cache entry either.
  if (!IsSafeImageFolder(path) || !IsSafeImageName(fullName)) {
    core::Logger::LogError("image cache: refused the name " + std::string(path) + "/" + std::string(fullName));
    return std::nullopt;
  }
  // Hashed: no name from a table or a server becomes a path, and "Char"+"a.png" never meets "Chara"+".png".
  const std::string key = JoinPath(path, "") + "/" + std::string(fullName);
  // The last four characters, lower-cased, are used for the file's ending only; the key above
  // keeps its case, so "A.png" and "a.png" get different files.
  const std::string extension = fullName.size() > 4 ? Lower(fullName.substr(fullName.size() - 4)) : "";
  // Any other ending is left off and the file is named by the hash alone, so text from the name
  // never reaches the path.
  const bool plainExtension = extension == ".png" || extension == ".jpg";
  return fs::path(engine::DiversePlatformPath::GetLocalDataPath()) / kImageCacheFolder /
         (engine::crypto::Sha1Hex(key) + (plainExtension ? extension : std::string()));
}

// --- built-in resources ------------------------------------------------------------------------------------

const engine::assets::BuiltinResources* QoResourceManager::Builtin() {
  auto& state = State();
  const std::string folder = state.folder.empty() ? app::AppHost::Current().builtinFolder() : state.folder;
  if (folder.empty()) return nullptr;
  if (!state.resources || state.indexedFolder != folder) {
    state.resources = std::make_unique<engine::assets::BuiltinResources>(folder);
    state.indexedFolder = folder;
    // Objects decoded from the former folder must not answer for equal paths in the new one.
    // Widgets that still hold such a texture keep it alive through their own reference.
    state.textures.clear();
    state.templates.clear();
    state.clips.clear();
  }
  return state.resources.get();
}

void QoResourceManager::SetBuiltinFolder(std::string folder) {
  State().folder = std::move(folder);
  // Dropping the index is enough: the next Builtin() call sees it gone, builds a new one and
  // empties the maps, even if the folder is the same.
  State().resources.reset();
}

// Decodes a built-in picture once and then hands out the same shared texture. Files are decoded as
// they are, without descrambling. An absent file returns null quietly, because callers probe
// several places; one that cannot be decoded is logged.
TexturePtr QoResourceManager::LoadBuiltinTexture(std::string_view path) {
  const auto* builtin = Builtin();
  if (builtin == nullptr) return nullptr;
  auto& state = State();
  const std::string key = Lower(path);
  if (auto it = state.textures.find(key); it != state.textures.end()) return it->second;
  auto bytes = builtin->Load(path, AssetType::Texture);
  if (!bytes) return nullptr;
  TexturePtr texture = DecodeTexture(*bytes);
  if (!texture) {
    core::Logger::LogError("built-in image " + std::string(path) + " cannot be decoded");
    return nullptr;
  }
  state.textures.emplace(key, texture);
  return texture;
}

TemplatePtr QoResourceManager::LoadBuiltinTemplate(std::string_view path) {
  return LoadBuiltin(path, AssetType::Template).prefab;
}

// Puts the static state back to its start values, including the built-in folder and its maps.
// Packages are only released here, not unloaded as in UnloadPackages, and defaultKeyNumber keeps
// its value.
void QoResourceManager::ResetClassState() {
  // The object goes first, while the handle still leads to it.
  if (auto* manager = mInstance.Get()) engine::DestroyImmediate(manager->gameObject());
  mInstance = {};
  url = "https://images.invalid/";
  for (auto* list : {&abInterfaces, &abActors, &abEffects, &abBuffs, &abSounds, &abImages}) list->clear();
  abCsv.reset();
  abCs.reset();
  mfileHead.clear();
  mfileHead2.clear();
  maskTexDefault.reset();
  SkeletonDataAsset::ClearLoaded();
  auto& state = State();
  state.folder.clear();
  state.indexedFolder.clear();
  state.resources.reset();
  state.textures.clear();
  state.templates.clear();
  state.clips.clear();
}

// --- binding ---------------------------------------------------------------------------------------------------

void RegisterResourceClasses() {
  RegisterSkeletonClasses();
  RegisterDisplayClasses();
  auto& registry = engine::ClassRegistry::Instance();
  // Several paths call this function, among them Init and the template loaders, so a class already
  // in the registry ends it before anything below is registered twice.
  if (registry.Find(QoResourceManager::kClassName)) return;
  using R = QoResourceManager;
  auto kinds = engine::binding::RegisterEnum<ContentPackageKind>();
  // Names are taken by position, so kContentPackageKindNames has to follow the enum's order and
  // have an entry for each value below MAX.
  for (int32_t k = 0; k < static_cast<int32_t>(ContentPackageKind::MAX); ++k)
    kinds.Enumerator(std::string(engine::assets::kContentPackageKindNames[k]), static_cast<ContentPackageKind>(k));
  // The instantiating loads take a name and parent, then the optional position, scale, destroy time and flip.
  const std::vector<core::Value> placement{
      core::Value(core::ValueList{core::Value(0.0f), core::Value(0.0f), core::Value(0.0f)}), core::Value(1.0f),
      core::Value(0.0f), core::Value(false)};
  // Nothing here lets a script choose a file to write or load code: images go to the image cache under hashed
  // names only.
  engine::binding::Register<R>()
      .StaticProperty("url", [] { return R::url; })
      .Static("LoadSound", &R::LoadSound)
      .Static("LoadEffect", &R::LoadEffect)
      .Defaults(placement)
      .Static("LoadFuBen", &R::LoadFuBen)
      .Defaults(placement)
      .Static("LoadBuff", &R::LoadBuff)
      .Defaults(placement)
      .Static("LoadImage",
              [](std::string_view path, std::string_view name, UITexture* widget, bool grey, bool ignoreLocal,
                 std::string material, std::string mask) {
                // Scripts set four of the options; uv rectangle, offset and scale keep the
                // defaults of ImageOptions.
                ImageOptions options;
                options.grey = grey;
                options.ignoreLocal = ignoreLocal;
                options.material = std::move(material);
                options.mask = std::move(mask);
                R::LoadImage(path, name, widget, options);
              })
      .Defaults({core::Value(false), core::Value(false), core::Value(std::string()), core::Value(std::string())})
      .Static("GetStreamingAssetsImagePath", &R::GetStreamingAssetsImagePath)
      .Static("Descramble", &R::Descramble);
  RegisterLoginScreens();
}

}  // namespace boot
