// The resource manager: package registry and lookup order, template instantiation, the image chain, the local
// image cache's confinement, and descrambling.
#include <gtest/gtest.h>

#include "boot/BootTestSupport.h"
#include "engine/ClassRegistry.h"
#include "engine/assets/Scramble.h"
#include "engine/audio/Wav.h"
#include "engine/crypto/Digest.h"
#include "fixtures/TestFiles.h"

namespace boot::test {
namespace {

using core::LogLevel;
using engine::render::Color32;

// Opaque colours that tell sources apart. A test paints each copy of a picture differently and
// then reads from the widget which copy was used.
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

using ResourceManagerTest = BootFixture;

TEST_F(ResourceManagerTest, InitMakesOnePersistentManager) {
  core::LogSink::Capture log;
  // The picture is put in place before Init, which fills the default mask checked below.
  Builtin("effect/ui_battle/whiteCircle.png", Png(kWhite));
  QoResourceManager::Init();
  auto* object = engine::GameObject::Find("QoResourceManager");
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->survivesSceneChange());
  ASSERT_NE(QoResourceManager::maskTexDefault, nullptr);
  EXPECT_EQ(QoResourceManager::mfileHead, "Quorwen");
  EXPECT_EQ(QoResourceManager::mfileHead2, "Tolvane");
  QoResourceManager::Init();
  // A second Init is answered with a warning while the first manager is still there.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "QoResourceManager is exist"));
}

TEST_F(ResourceManagerTest, LookupsWalkPackagesInOrderThenBuiltIns) {
  Builtin("Effect/glow.prefab.json", TemplateJson("builtinGlow"));
  Builtin("Effect/spark.prefab.json", TemplateJson("builtinSpark"));
  // Both packages hold both names, but the first one's "spark" is broken JSON. "glow" therefore
  // tests the order of registration and "spark" the step on to the next package.
  auto first = MakePackage(ContentPackageKind::Effect, {{"glow", AssetType::Template, TemplateJson("firstGlow")},
                                                        {"spark", AssetType::Template, "{ not json"}});
  auto second = MakePackage(ContentPackageKind::Effect, {{"glow", AssetType::Template, TemplateJson("secondGlow")},
                                                         {"spark", AssetType::Template, TemplateJson("secondSpark")}});
  QoResourceManager::RegisterPackage(first, ContentPackageKind::Effect);
  QoResourceManager::RegisterPackage(second, ContentPackageKind::Effect);
  core::LogSink::Capture log;
  // The earlier registered package wins; one that holds the name but yields nothing does not stop the walk.
  EXPECT_EQ(QoResourceManager::Load("glow", ContentPackageKind::Effect).prefab->prototype().name(), "firstGlow");
  EXPECT_EQ(QoResourceManager::Load("spark", ContentPackageKind::Effect).prefab->prototype().name(), "secondSpark");
  // Names nobody packs fall back to the kind's built-in folder.
  QoResourceManager::UnloadPackages(true);
  // With the packages unloaded, the same name now gives the built-in template that they had
  // covered.
  EXPECT_EQ(QoResourceManager::Load("glow", ContentPackageKind::Effect).prefab->prototype().name(), "builtinGlow");
  EXPECT_TRUE(QoResourceManager::Load("nothing", ContentPackageKind::Effect).empty());
}

TEST_F(ResourceManagerTest, OnlyFiveKindsAreLookedUp) {
  // Content exists for these kinds both built in and packed, so an empty result below comes from
  // the kind and not from a missing file.
  Builtin("Image/hero.png", Png(kRed));
  Builtin("Csv/table.txt", "a,b\n");
  for (auto kind : {ContentPackageKind::Image, ContentPackageKind::Cs, ContentPackageKind::Csv}) {
    auto package = MakePackage(kind, {{"hero", AssetType::Texture, Png(kRed)}, {"table", AssetType::Text, "a,b\n"}});
    QoResourceManager::RegisterPackage(package, kind);
    EXPECT_TRUE(QoResourceManager::Load("hero", kind).empty()) << static_cast<int>(kind);
    EXPECT_TRUE(QoResourceManager::Load("table", kind).empty()) << static_cast<int>(kind);
  }
}

TEST_F(ResourceManagerTest, ScriptPackageIsReplacedAndSurvivesUnload) {
  auto scripts1 = MakePackage(ContentPackageKind::Cs, {{"A", AssetType::Text, "1"}});
  auto scripts2 = MakePackage(ContentPackageKind::Cs, {{"A", AssetType::Text, "2"}});
  auto tables = MakePackage(ContentPackageKind::Csv, {{"ST_X", AssetType::Text, "k\n"}});
  auto images = MakePackage(ContentPackageKind::Image, {{"x", AssetType::Texture, Png(kRed)}});
  QoResourceManager::RegisterPackage(scripts1, ContentPackageKind::Cs);
  QoResourceManager::RegisterPackage(scripts2, ContentPackageKind::Cs);
  // Registering a second script package unloads the first, as there is one place for scripts.
  EXPECT_FALSE(scripts1->IsLoaded());
  EXPECT_EQ(QoResourceManager::GetPackage(ContentPackageKind::Cs), scripts2);
  QoResourceManager::RegisterPackage(tables, ContentPackageKind::Csv);
  QoResourceManager::RegisterPackage(images, ContentPackageKind::Image);
  QoResourceManager::RegisterPackage(nullptr, ContentPackageKind::Image);
  QoResourceManager::RegisterPackage(images, ContentPackageKind::MAX);
  // A null package and the kind MAX are both ignored, so the list still holds the one valid image
  // package.
  EXPECT_EQ(QoResourceManager::abImages.size(), 1u);
  EXPECT_EQ(QoResourceManager::GetPackage(ContentPackageKind::Csv), tables);
  // Null although an image package is registered: image packages are reached through abImages, not
  // through this call.
  EXPECT_EQ(QoResourceManager::GetPackage(ContentPackageKind::Image), nullptr);
  // The persistent mark goes with surviving the unload below, where the table package is closed
  // and the script package stays loaded.
  EXPECT_TRUE(scripts2->IsPersistent());

  QoResourceManager::UnloadPackages(true);
  EXPECT_TRUE(QoResourceManager::abImages.empty());
  EXPECT_EQ(QoResourceManager::GetPackage(ContentPackageKind::Csv), nullptr);
  EXPECT_FALSE(tables->IsLoaded());
  EXPECT_EQ(QoResourceManager::GetPackage(ContentPackageKind::Cs), scripts2);
  EXPECT_TRUE(scripts2->IsLoaded());
}

// A component standing in for the motion component whose offset replaces the position argument.
class AnimationPerfabScript final : public engine::Component {
  QO_COMPONENT(AnimationPerfabScript)
 public:
  bool InvokeMember(std::string_view name, std::span<const core::Value>, core::Value& result) override {
    // Any other member name is reported as not handled, and result is left untouched.
    if (name != "get_offset") return false;
    auto list = core::Value::MakeList();
    // Three numbers in x, y, z order, chosen to differ from the position the test passes in, so
    // the replacement shows.
    for (float v : {7.0f, 8.0f, 9.0f}) list.AsList().push_back(v);
    result = list;
    return true;
  }
};

TEST_F(ResourceManagerTest, InstantiatingTemplatesFollowsEachKindsFolders) {
  // Templates name their components by text, so the class must be registered before "blade" is
  // instantiated. It is unregistered at the end of the test, since the registry is shared by the
  // whole process.
  engine::ClassRegistry::Instance().RegisterComponent<AnimationPerfabScript>();
  Builtin("Effect/UI-eff/ring.prefab.json", TemplateJson("ring"));
  Builtin("Effect/wuqi-eff/blade.prefab.json", TemplateJson("blade", "{\"type\": \"AnimationPerfabScript\"}"));
  Builtin("Buff/burn.prefab.json", TemplateJson("burn"));
  Builtin("Interface/Atlas/FuBenPrefabs/stage1.prefab.json", TemplateJson("stageBuiltin"));
  QoResourceManager::RegisterPackage(
      MakePackage(ContentPackageKind::Interface, {{"stage2", AssetType::Template, TemplateJson("stagePacked")}}),
      ContentPackageKind::Interface);
  auto* parent = engine::GameObject::Create("parent");

  // The scale of 2 and the final true give (-2, 2, 1): x is mirrored and z is left at 1. A destroy
  // time of 0 leaves the instance alive.
  auto* ring = QoResourceManager::LoadEffect("ring", parent, {1, 2, 3}, 2, 0, true);
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->parent(), parent);
  EXPECT_EQ(ring->localScale(), (engine::Vector3{-2, 2, 1}));
  EXPECT_EQ(ring->localPosition(), (engine::Vector3{1, 2, 3}));
  auto* blade = QoResourceManager::LoadEffect("blade", parent, {1, 2, 3});
  ASSERT_NE(blade, nullptr);
  // The component's offset takes the place of the {1, 2, 3} that was passed.
  EXPECT_EQ(blade->localPosition(), (engine::Vector3{7, 8, 9}));
  EXPECT_EQ(blade->localScale(), (engine::Vector3{1, 1, 1}));
  EXPECT_NE(QoResourceManager::LoadBuff("burn", parent), nullptr);
  // stage1 exists only as a built-in file and stage2 only in the package, so the two calls cover
  // both ways to a template.
  EXPECT_EQ(QoResourceManager::LoadFuBen("stage1", parent)->name(), "stageBuiltin");
  EXPECT_EQ(QoResourceManager::LoadFuBen("stage2", parent)->name(), "stagePacked");

  core::LogSink::Capture log;
  EXPECT_EQ(QoResourceManager::LoadEffect("", parent), nullptr);
  EXPECT_EQ(QoResourceManager::LoadEffect("missing", parent), nullptr);
  // "ring" exists as an effect but not as a buff, so a name found under one kind does not count
  // for another.
  EXPECT_EQ(QoResourceManager::LoadBuff("ring", parent), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "LoadEffect:fileName is null"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "LoadEffect:loadmissingfaild"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "LoadBuff:loadringfaild"));
  engine::ClassRegistry::Instance().Unregister("AnimationPerfabScript");
}

TEST_F(ResourceManagerTest, DestroyTimeQueuesTheInstance) {
  Builtin("Effect/flash.prefab.json", TemplateJson("flash"));
  auto* flash = QoResourceManager::LoadEffect("flash", nullptr, {}, 1, 0.5f);
  // A handle instead of the raw pointer: it reads as null after the object is destroyed, where the
  // pointer would dangle.
  engine::Handle<engine::GameObject> handle(flash);
  Frame(0.3);
  EXPECT_NE(handle.Get(), nullptr);
  // 0.3 + 0.3 passes the destroy time of 0.5 s. The short frame after it lets the queued
  // destruction take effect before the check.
  Frame(0.3);
  Frame(0.01);
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(ResourceManagerTest, ActorsSoundsAndActorTexts) {
  // The tone lasts 0.05 s, and the length check below asks for more than 0.04, which leaves room
  // for rounding to whole samples.
  const auto wav = engine::audio::ToneWav(0.05, 440);
  Builtin("Sound/click.wav", std::string(wav.begin(), wav.end()));
  Builtin("Actor/hero.prefab.json", TemplateJson("hero"));
  Builtin("Actor/heroText.txt", "builtin text");
  core::LogSink::Capture log;
  auto clip = QoResourceManager::LoadSound("click");
  ASSERT_NE(clip, nullptr);
  EXPECT_GT(clip->length(), 0.04);
  EXPECT_EQ(QoResourceManager::LoadSound(""), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "LoadSound:fileName is null"));

  ASSERT_NE(QoResourceManager::LoadActor("hero"), nullptr);
  EXPECT_EQ(QoResourceManager::LoadActor("ghost"), nullptr);
  // An actor that cannot be found is logged as an error, while an empty name, like a missing
  // effect, is a warning.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "can't LoadActorghost"));
  EXPECT_EQ(QoResourceManager::LoadActor(""), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "LoadActor:fileName is null"));

  // No actor package is registered yet, so the texts come from the built-in folder.
  auto builtinTexts = QoResourceManager::LoadActorTexts();
  ASSERT_EQ(builtinTexts.size(), 1u);
  EXPECT_EQ(builtinTexts[0].text, "builtin text");
  QoResourceManager::RegisterPackage(
      MakePackage(ContentPackageKind::Actor, {{"a", AssetType::Text, "one"},
                                              {"b", AssetType::Text, "two"},
                                              {"hero", AssetType::Template, TemplateJson("packedHero")}}),
      ContentPackageKind::Actor);
  auto texts = QoResourceManager::LoadActorTexts();
  // Once a package is registered its texts replace the built-in one instead of joining it, and its
  // template entry is not counted as a text.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text + texts[1].text, "onetwo");
  EXPECT_EQ(QoResourceManager::LoadActor("hero")->prototype().name(), "packedHero");
}

// --- images ---------------------------------------------------------------------------------------------------

struct ImageChainTest : BootFixture {
  // Nothing is really fetched from this address. The host double notes the requests, and a test
  // answers them with Serve or Fail.
  std::string serverUrl = "http://127.0.0.1:9/img/";
  // The address is static and one test changes it. gtest builds a new fixture for each test, so it
  // is set right again every time.
  ImageChainTest() { QoResourceManager::url = serverUrl; }
  std::string StreamingUrl(const std::string& relative) {
    return engine::DiversePlatformPath::GetStreamingAssetsPath() + relative;
  }
  void Streaming(const std::string& relative, const std::string& bytes) {
    // The relative name may hold folders, and an output stream does not create them itself.
    fs::create_directories((streaming / relative).parent_path());
    std::ofstream(streaming / relative, std::ios::binary) << bytes;
  }
};

TEST_F(ImageChainTest, EachSourceInOrder) {
  // Every source holds the image in a colour of its own; removing the first one in the chain reveals the next.
  auto package = MakePackage(ContentPackageKind::Image, {{"hero", AssetType::Texture, Png(kRed)}});
  QoResourceManager::RegisterPackage(package, ContentPackageKind::Image);
  Builtin("Image/Char/hero.png", Png(kGreen));
  // The cache file's name is asked from the manager rather than spelled out, because folder and
  // name do not map to a plain path. The result is optional and must be checked before it is used.
  auto cacheFile = QoResourceManager::LocalImageFile("Char", "hero.png");
  ASSERT_TRUE(cacheFile);
  fs::create_directories(cacheFile->parent_path());
  std::ofstream(*cacheFile, std::ios::binary) << Png(kBlue);
  Streaming("Char/hero.png", Png(kWhite));

  auto* widget = NewWidget();
  QoResourceManager::LoadImage("Char", "hero.png", widget);
  EXPECT_EQ(Shown(widget), kRed);
  // The object's name is made of folder, picture name without extension, and the grey flag. A
  // later load compares it to see whether the picture is already shown.
  EXPECT_EQ(widget->gameObject()->name(), "CharheroFalse");

  QoResourceManager::UnloadPackages(true);
  // Without a different name the next load would take the picture as already shown and skip the
  // chain.
  widget->gameObject()->SetName("other");
  QoResourceManager::LoadImage("Char", "hero.png", widget);
  EXPECT_EQ(Shown(widget), kGreen);

  fs::remove(builtin / "Image/Char/hero.png");
  QoResourceManager::SetBuiltinFolder(builtin.string());
  widget->gameObject()->SetName("other");
  QoResourceManager::LoadImage("Char", "hero.png", widget);
  EXPECT_EQ(Shown(widget), kBlue);

  fs::remove(*cacheFile);
  widget->gameObject()->SetName("other");
  QoResourceManager::LoadImage("Char", "hero.png", widget);
  EXPECT_EQ(Shown(widget), kBlue) << "kept until the routine shows the next one";
  // The package, the built-in folder and the cache show their picture within the call. Streaming
  // assets are read by a routine, which needs frames to run.
  Frames(4);
  EXPECT_EQ(Shown(widget), kWhite);
  // One request in total proves that the three earlier sources were read without asking the host.
  EXPECT_TRUE(host.requested.size() == 1 && host.requested[0] == StreamingUrl("Char/hero.png"));

  // Last: the image server, whose bytes are kept in the local cache as fetched.
  fs::remove(streaming / "Char/hero.png");
  widget->gameObject()->SetName("other");
  QoResourceManager::LoadImage("Char", "hero.png", widget);
  Frames(4);
  // The server's bytes are scrambled with the key in use. The widget must show the descrambled
  // picture, while the cache keeps the scrambled bytes.
  const std::string served = engine::assets::ScrambleFile(Png(kRed), QoResourceManager::KeyText(), "Quorwen", 3);
  ASSERT_TRUE(host.Serve(serverUrl + "Char/hero.png", served));
  Frames(2);
  EXPECT_EQ(Shown(widget), kRed);
  ASSERT_TRUE(fs::exists(*cacheFile));
  EXPECT_EQ(testfiles::ReadFile(*cacheFile), served);
}

TEST_F(ImageChainTest, BrokenPackedPictureFallsThroughToTheNextSource) {
  core::LogSink::Capture log;
  // Both packages hold "hero", but the first holds no picture, so the walk has to go on to the
  // second. The same rule holds for templates that cannot be read.
  QoResourceManager::RegisterPackage(
      MakePackage(ContentPackageKind::Image, {{"hero", AssetType::Texture, "not a picture"}}),
      ContentPackageKind::Image);
  QoResourceManager::RegisterPackage(MakePackage(ContentPackageKind::Image, {{"hero", AssetType::Texture, Png(kBlue)}}),
                                     ContentPackageKind::Image);
  auto* widget = NewWidget();
  QoResourceManager::LoadImage("Char", "hero.png", widget);
  EXPECT_EQ(Shown(widget), kBlue);
  // A truncated package file is refused whole when it is opened: nothing of it can be registered.
  engine::assets::PackageWriter writer(ContentPackageKind::Image, 1, 1);
  ASSERT_TRUE(writer.Add("hero", AssetType::Texture, Png(kRed)));
  const std::string bytes = writer.Finish();
  EXPECT_FALSE(engine::assets::Package::Open(bytes.substr(0, bytes.size() / 2), "cut.pkg"));
}

TEST_F(ImageChainTest, AlreadyShownImageIsNotLoadedAgainUnlessGreyChanges) {
  auto package = MakePackage(ContentPackageKind::Image, {{"icon", AssetType::Texture, Png(kRed)}});
  QoResourceManager::RegisterPackage(package, ContentPackageKind::Image);
  auto* widget = NewWidget();
  QoResourceManager::LoadImage("Item", "icon.png", widget);
  auto first = widget->mainTexture();
  // The object is hidden and its texture removed, but its name stays "ItemiconFalse". The next
  // load trusts the name: it turns the object on again and leaves the texture null.
  widget->gameObject()->SetActive(false);
  widget->SetMainTexture(nullptr);
  QoResourceManager::LoadImage("Item", "icon.png", widget);
  EXPECT_EQ(widget->mainTexture(), nullptr) << "skipped: the widget's name says it shows the image";
  EXPECT_TRUE(widget->gameObject()->activeSelf());
  ImageOptions grey;
  // With grey the wanted name is "ItemiconTrue", which does not match, so the picture is loaded
  // again.
  grey.grey = true;
  QoResourceManager::LoadImage("Item", "icon.png", widget, grey);
  // The texture is the very same object; the grey look comes from the shader, not from a second
  // picture.
  EXPECT_EQ(widget->mainTexture(), first);
  EXPECT_EQ(widget->shaderName(), "Unlit/Heibai Colored");
  EXPECT_EQ(widget->gameObject()->name(), "ItemiconTrue");
}

TEST_F(ImageChainTest, ShortNamesAndIgnoreLocal) {
  Builtin("Image/Item/abcd.png", Png(kGreen));
  Builtin("Image/Item/sword.png", Png(kGreen));
  auto* widget = NewWidget();
  // Four characters: looked up whole.
  QoResourceManager::LoadImage("Item", "abcd", widget);
  EXPECT_EQ(Shown(widget), kGreen);
  // ignoreLocal skips the built-in copy and the streaming assets, going to the image server.
  auto* other = NewWidget("other");
  ImageOptions options;
  options.ignoreLocal = true;
  QoResourceManager::LoadImage("Item", "sword.png", other, options);
  Frames(3);
  EXPECT_EQ(other->mainTexture(), nullptr);
  // A single request shows that the streaming assets were not asked first.
  ASSERT_EQ(host.requested.size(), 1u);
  EXPECT_EQ(host.requested[0], serverUrl + "Item/sword.png");
  // After the server fails, ignoreLocal falls back to the built-in copy after all.
  core::LogSink::Capture log;
  ASSERT_TRUE(host.Fail(serverUrl + "Item/sword.png", "HTTP 404 Not Found"));
  Frames(3);
  EXPECT_EQ(Shown(other), kGreen);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Load" + serverUrl + "Item/swordfaild due toHTTP 404 Not Found"));
}

TEST_F(ImageChainTest, WidgetGoneDuringFetchIsLeftAlone) {
  auto* widget = NewWidget();
  QoResourceManager::LoadImage("Char", "ghost.png", widget);
  Frames(3);
  // The widget is destroyed while its request is still open, so the routine must notice this when
  // the answer comes and not touch the old pointer.
  engine::DestroyImmediate(widget->gameObject());
  // Serve succeeds just when such a request is waiting, so this also proves that the fetch had
  // begun.
  ASSERT_TRUE(host.Serve(serverUrl + "Char/ghost.png", Png(kRed)));
  Frames(3);
  auto cacheFile = QoResourceManager::LocalImageFile("Char", "ghost.png");
  EXPECT_FALSE(fs::exists(*cacheFile)) << "nothing shown, nothing stored";
}

TEST_F(ImageChainTest, BadBytesAndRefusedAddressesFailCleanly) {
  core::LogSink::Capture log;
  auto* widget = NewWidget();
  QoResourceManager::LoadImage("Char", "broken.png", widget);
  Frames(3);
  ASSERT_TRUE(host.Serve(serverUrl + "Char/broken.png", "not a picture"));
  Frames(2);
  EXPECT_EQ(widget->mainTexture(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "image bytes"));

  auto cacheFile = QoResourceManager::LocalImageFile("Char", "broken.png");
  EXPECT_FALSE(fs::exists(*cacheFile)) << "an answer that is no picture is not cached";

  // A damaged cached copy is dropped, and the image fetched again.
  fs::create_directories(cacheFile->parent_path());
  // Puts a file that cannot be decoded where the cache would look, as an interrupted write could
  // leave it.
  std::ofstream(*cacheFile, std::ios::binary) << "half a picture";
  QoResourceManager::LoadImage("Char", "broken.png", widget);
  // Checked before any frame runs: the damaged file is removed inside the LoadImage call, and the
  // new fetch follows in the frames after it.
  EXPECT_FALSE(fs::exists(*cacheFile));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "image cache: Char/broken.png is damaged and was removed"));
  Frames(3);
  ASSERT_TRUE(host.Serve(serverUrl + "Char/broken.png", Png(kGreen)));
  Frames(2);
  EXPECT_EQ(Shown(widget), kGreen);
  // The good answer is stored again under the name that the damaged copy had.
  EXPECT_TRUE(fs::exists(*cacheFile));

  // The gateway could name any address: only http(s) is fetched.
  QoResourceManager::url = "file:///etc/";
  auto* other = NewWidget("other");
  QoResourceManager::LoadImage("Char", "passwd.png", other);
  Frames(4);
  // The list is searched rather than expected to be empty, because requests to the allowed address
  // and to the streaming assets may be in it.
  for (const auto& request : host.requested) EXPECT_EQ(request.find("file:///etc"), std::string::npos) << request;
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not an http(s) address"));
}

TEST_F(ImageChainTest, CacheNamesStayInsideTheCacheFolder) {
  struct Case {
    const char* path;
    const char* name;
    bool accepted;
  };
  // Subfolders, a trailing slash and an empty folder are accepted. Refused are steps to a parent
  // folder, absolute paths, a drive letter, separators inside the name, a backslash in the folder
  // and an empty name.
  const Case cases[] = {
      {"Char", "hero.png", true},   {"KT/BattleMap/", "commonBg.jpg", true},
      {"", "plain.png", true},      {"Char", "../../evil.png", false},
      {"../..", "evil.png", false}, {"/etc", "passwd", false},
      {"Char", "a/b.png", false},   {"Char\\..", "x.png", false},
      {"C:", "x.png", false},       {"Char", "..", false},
      {"Char", "", false},
  };
  const fs::path cacheRoot = fs::path(engine::DiversePlatformPath::GetLocalDataPath()) / "ImageCache";
  for (const auto& c : cases) {
    auto file = QoResourceManager::LocalImageFile(c.path, c.name);
    EXPECT_EQ(file.has_value(), c.accepted) << c.path << " | " << c.name;
    if (file) {
      // Even "KT/BattleMap/" leads to a file directly in the cache folder. The cache is flat, and
      // the folder becomes part of the file's name.
      EXPECT_EQ(file->parent_path(), cacheRoot) << c.path << " | " << c.name;
    }
  }
  // Folder and name are not simply glued together: these two differ.
  EXPECT_NE(*QoResourceManager::LocalImageFile("Char", "a.png"), *QoResourceManager::LocalImageFile("Chara", ".png"));

  // A refused name fetches and writes nothing.
  auto* widget = NewWidget();
  QoResourceManager::LoadImage("Char", "../../escape.png", widget);
  Frames(4);
  EXPECT_TRUE(host.requested.empty());
  // Two steps up from the cache could end in either of these folders, so both are checked.
  EXPECT_FALSE(fs::exists(localData / "escape.png"));
  EXPECT_FALSE(fs::exists(root / "escape.png"));
}

TEST_F(ImageChainTest, MaterialsAndMasks) {
  Builtin("effect/ui_battle/whiteCircle.png", Png(kWhite));
  Builtin("Image/Mask/HeadIconMask.png", Png(kBlue));
  Builtin("Image/Char/hero.png", Png(kRed));
  Builtin("Image/Masks2/m2.png", Png(kGreen));
  Builtin("special/plainMask.png", Png(kGreen));
  QoResourceManager::Init();
  auto* widget = NewWidget();
  ImageOptions options;
  options.material = "Mask";
  options.mask = "HeadIconMask";
  options.offset = engine::render::Vec2{0.5f, 0};
  options.scale = engine::render::Vec2{0.5f, 1};
  QoResourceManager::LoadImage("Char", "hero.png", widget, options);
  EXPECT_EQ(widget->shaderName(), "Unlit/Mask");
  // Offset and scale become the texture rectangle: starting at 0.5 with a width of 0.5 shows the
  // right half of the picture.
  EXPECT_EQ(widget->uvRect().x, 0.5f);
  EXPECT_EQ(widget->uvRect().width, 0.5f);

  // A material that names no known shader is used by its own name; grey does not choose the shader then.
  options = {};
  options.material = "Custom/Thing";
  options.grey = true;
  // The grey flag differs from the one in the widget's name, so this load is not skipped.
  QoResourceManager::LoadImage("Char", "hero.png", widget, options);
  EXPECT_EQ(widget->shaderName(), "Custom/Thing");

  QoResourceManager::LoadImage2("Char", "hero.png", widget, {0, 0, 1, 1}, false, false, "Mask", "Masks2", "m2");
  // LoadImage2 takes the mask's folder and name as separate arguments and ends with the same
  // shader as the "Mask" material above.
  EXPECT_EQ(widget->shaderName(), "Unlit/Mask");
  EXPECT_EQ(widget->gameObject()->name(), "CharheroFalse");
}

// --- descrambling ---------------------------------------------------------------------------------------------

TEST_F(ResourceManagerTest, DescrambleUsesTheGatewayKeyOrTheDefault) {
  // The key is used as decimal text, so the default number is converted before it scrambles
  // anything.
  const std::string defaultKey = std::to_string(QoResourceManager::defaultKeyNumber);
  EXPECT_EQ(QoResourceManager::KeyText(), defaultKey);
  const std::string plain = "hello picture bytes";
  // This file starts with the second known header, and the one further down with the first; both
  // are recognised. Bundles go through a function of their own.
  EXPECT_EQ(QoResourceManager::Descramble(engine::assets::ScrambleFile(plain, defaultKey, "Tolvane", 9)), plain);
  EXPECT_EQ(QoResourceManager::DescrambleBundle(engine::assets::ScrambleBundle(plain, defaultKey)), plain);

  app::QoMain::gGlobal().SetInt("Num", 4242);
  // The gateway's number takes effect at once, so the key is not fixed by the earlier KeyText
  // call.
  EXPECT_EQ(QoResourceManager::KeyText(), "4242");
  // The seed is stored as one byte after the header. 200 lies above 127, so it would come out
  // wrong if it were read as a signed char.
  EXPECT_EQ(QoResourceManager::Descramble(engine::assets::ScrambleFile(plain, "4242", "Quorwen", 200)), plain);

  struct Case {
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"Quorwen", "Quorwen"},        // not longer than the header: unchanged
      {"Quorwen\x05", ""},           // header and seed only: empty
      {"plain file", "plain file"},  // no header: unchanged
      {"", ""},
  };
  // Input without a header comes back as it was, which lets plain files pass through the same
  // call.
  for (const auto& c : cases) EXPECT_EQ(QoResourceManager::Descramble(c.input), c.expected) << c.input;
}

TEST_F(ResourceManagerTest, StreamingNamesMapThroughTheImageTable) {
  // Before the table is loaded a name maps to itself.
  EXPECT_EQ(QoResourceManager::GetStreamingAssetsImagePath("a.png"), "a.png");
  // The second row leaves newName empty, and such a row keeps the original name: c.png stays
  // c.png, while a.png becomes b.png.
  tableFiles["ST_Image"] = "orgName,newName\na.png,b.png\nc.png,\n";
  // Giving the file its text is not enough; the table has to be loaded, with orgName as the column
  // that names are looked up in.
  app::QoMain::gGlobal().loadCsv("ST_Image", "orgName");
  EXPECT_EQ(QoResourceManager::GetStreamingAssetsImagePath("a.png"), "b.png");
  EXPECT_EQ(QoResourceManager::GetStreamingAssetsImagePath("c.png"), "c.png");
  EXPECT_EQ(QoResourceManager::GetStreamingAssetsImagePath("zzz.png"), "zzz.png");
}

}  // namespace
}  // namespace boot::test
