// The shipped content through the resource chain: packages built from content/packages, registered by kind, and
// the general actor loaded, read in the background, played and drawn offscreen mid-animation.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "boot/BootTestSupport.h"
#include "boot/ResourceHost.h"
#include "boot/SkeletonRenderer.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/FileIo.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

namespace boot::test {
namespace {

using core::LogLevel;

// Packs the source tree's content into the test's scratch folder, then reads each package file
// back and registers it under its kind, so the tests go through the same files on disk that the
// packer wrote. Tests that load scrambled content must also put the key number into QoMain.
struct ContentTest : BootFixture {
  // One number for both sides: PackAndRegister gives it to the packer, and the tests store it as
  // "Num" in QoMain. If the two differed, the scrambled pictures could not be read back.
  static constexpr int32_t kKeyNumber = 4242;

  // An ASSERT that fails in here leaves only this helper; the calling test carries on with the
  // packages registered up to then.
  void PackAndRegister() {
    engine::assets::PackOptions options;
    options.content = fs::path(QO_SOURCE_DIR) / "content/packages";
    options.out = root / "packed";
    options.baseUrl = "http://127.0.0.1:1/";
    options.scrambleKeyNumber = kKeyNumber;
    options.signingKey.fill(7);
    auto packed = engine::assets::PackContent(options);
    ASSERT_TRUE(packed) << packed.error();
    for (const auto& package : *packed) {
      const std::string kind(engine::assets::ContentPackageKindName(package.kind));
      // The packer's output is laid out as out, kind name, then package name with ".pkg". The
      // bytes come from there; the package's url is passed to Open only as its label.
      auto bytes = engine::assets::ReadWholeFile(options.out / kind / (package.name + ".pkg"));
      ASSERT_TRUE(bytes) << bytes.error();
      auto opened = engine::assets::Package::Open(std::move(*bytes), package.url);
      ASSERT_TRUE(opened) << opened.error();
      QoResourceManager::RegisterPackage(*opened, package.kind);
    }
  }
};

TEST_F(ContentTest, PackedContentLoadsByName) {
  app::QoMain::gGlobal().SetInt("Num", kKeyNumber);
  core::LogSink::Capture log;
  PackAndRegister();
  EXPECT_FALSE(QoResourceManager::abActors.empty());
  EXPECT_FALSE(QoResourceManager::abImages.empty());

  // The full picture is packed scrambled; the head icon plain.
  auto* widget = NewWidget();
  QoResourceManager::LoadImage("Char", "char1001.png", widget);
  ASSERT_NE(widget->mainTexture(), nullptr);
  // A width of 48 shows that the scrambled picture was decoded, not merely found.
  EXPECT_EQ(widget->textureSize().width, 48);
  auto* head = NewWidget("head");
  QoResourceManager::LoadImage("CharHead", "head1001.png", head);
  EXPECT_EQ(head->textureSize().width, 96);
  // The alliance banners 1 to 12, as the alliance flag loader names them.
  for (int32_t n = 1; n <= 12; ++n) {
    auto* flag = NewWidget("flag" + std::to_string(n));
    QoResourceManager::LoadImage("Ally", "AllyFlagFrame" + std::to_string(n) + ".png", flag);
    EXPECT_EQ(flag->textureSize().width, 96) << n;
  }

  EXPECT_NE(QoResourceManager::LoadEffect("hitSpark", nullptr), nullptr);
  EXPECT_NE(QoResourceManager::LoadFuBen("stage1", nullptr), nullptr);
  EXPECT_NE(QoResourceManager::LoadActor("general"), nullptr);
  // The message is built only when the check fails, so front() is not called on an empty log.
  EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Texts().front();
}

TEST_F(ContentTest, HostHooksReachTheManager) {
  ResourceHost resources;
  // This takes the place of the fixture's ManualHost for the length of the test.
  app::AppHost::Install(&resources);
  resources.InitResources();
  EXPECT_NE(QoResourceManager::mInstance.Get(), nullptr);
  auto scripts = MakePackage(ContentPackageKind::Cs, {{"TestBgMap", AssetType::Text, "class TestBgMap {}"}});
  auto tables = MakePackage(ContentPackageKind::Csv, {{"ST_Demo", AssetType::Text, "id,value\n1,seven\n"}});
  QoResourceManager::RegisterPackage(scripts, ContentPackageKind::Cs);
  QoResourceManager::RegisterPackage(tables, ContentPackageKind::Csv);
  EXPECT_EQ(resources.LoadScriptPackageText("TestBgMap"), "class TestBgMap {}");
  EXPECT_FALSE(resources.LoadScriptPackageText("Missing"));
  // tableFiles is empty in this test, so the row has to come from the Csv package registered
  // above. "id" names the key column, hence the lookup of "1" below.
  app::QoMain::gGlobal().loadCsv("ST_Demo", "id");
  EXPECT_EQ(app::QoMain::gGlobal().GetCsvString("ST_Demo", "1", "value"), "seven");
  EXPECT_EQ(resources.Descramble("plain"), "plain");
  EXPECT_EQ(resources.LoadSound("nothing"), nullptr);
  // resources is a local and dies before the fixture's destructor runs, so the fixture's host is
  // put back first; otherwise the installed pointer would dangle during teardown.
  app::AppHost::Install(&host);
}

// The login screen's opening sound plays before any package is downloaded: a built-in copy of the generator's
// clip, byte for byte.
TEST_F(ContentTest, TheLoginOpeningSoundIsBuiltIn) {
  // Replaces the fixture's scratch folder with the one in the source tree. The fixture's
  // destructor resets the manager, so later tests do not see it.
  QoResourceManager::SetBuiltinFolder(std::string(QO_SOURCE_DIR) + "/content/builtin");
  core::LogSink::Capture log;
  EXPECT_NE(QoResourceManager::LoadSound("St_kaiju"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
  auto builtin = engine::assets::ReadWholeFile(fs::path(QO_SOURCE_DIR) / "content/builtin/Sound/St_kaiju.wav");
  auto generated =
      engine::assets::ReadWholeFile(fs::path(QO_BINARY_DIR) / "content/packages/Sound/generated_sounds/St_kaiju.wav");
  ASSERT_TRUE(builtin) << builtin.error();
  ASSERT_TRUE(generated) << generated.error();
  // The committed clip and the one made at build time must stay equal, so a change to the
  // generator's output for this clip means renewing the committed copy too.
  EXPECT_EQ(*builtin, *generated);
}

// Pictures are found by their file name alone, so a name drawn by two writers (the committed pictures and the
// ones made at build time) shows one panel the other's picture.
TEST_F(ContentTest, EveryPictureNameHasOneWriter) {
  const fs::path committed = fs::path(QO_SOURCE_DIR) / "content/packages/Image";
  const fs::path generated = fs::path(QO_BINARY_DIR) / "content/packages/Image/generated_images";
  ASSERT_TRUE(fs::is_directory(generated)) << "build the generated content first";
  // Keyed by file name with its extension but without the folder. Both trees are walked
  // recursively, so two files of the same name in different subfolders of one tree also give a
  // list of two paths and fail.
  std::map<std::string, std::vector<std::string>> writers;
  for (const fs::path& dir : {committed, generated})
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_regular_file()) writers[entry.path().filename().string()].push_back(entry.path().string());
  for (const auto& [name, paths] : writers) {
    std::string where;
    for (const std::string& p : paths) where += "\n  " + p;
    EXPECT_EQ(paths.size(), 1u) << name << " is written by more than one writer:" << where;
  }
}

TEST_F(ContentTest, GeneralPlaysAndDrawsMidAnimation) {
  auto backend = engine::render::OffscreenBackend::Create(480, 320);
  ASSERT_TRUE(backend) << backend.error();
  auto screen = std::move(backend).value();
  engine::ui::UiSystem ui(*engine, *screen);
  app::QoMain::gGlobal().SetInt("Num", kKeyNumber);
  PackAndRegister();

  auto* uiRoot = engine::GameObject::Create("UIRoot");
  uiRoot->AddComponent<engine::ui::UIRoot>();
  auto prefab = QoResourceManager::LoadActor("general");
  ASSERT_NE(prefab, nullptr);
  auto* actor = prefab->Instantiate(uiRoot);
  ASSERT_NE(actor, nullptr);
  actor->SetLocalScale({6, 6, 1});
  actor->SetLocalPosition({0, -150, 0});
  auto* renderer = actor->GetComponent<SkeletonRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_TRUE(renderer->mIsNeedSyncLoad) << "a new look is read on a loader thread";
  // The loader thread works in real time while the engine's clock moves only through Frame. The
  // wait is therefore measured with the steady clock, sleeps a millisecond to let the thread work,
  // and runs a frame each time round so the engine can pick up the result. It gives up after 2 s.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!renderer->valid() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frame();
  }
  ASSERT_TRUE(renderer->valid());
  auto* animation = renderer->skeletonAnimation();
  EXPECT_EQ(animation->state().GetCurrent(0)->Name(), "relex");
  animation->state().SetAnimation(0, "attack", true);
  for (int i = 0; i < 6; ++i) Frame(1.0 / 30);  // 0.2 s: the arm is raised 60 degrees
  // The bone rests at -20 degrees and the attack has added 60 by now, so about 40 is expected,
  // within half a degree.
  EXPECT_NEAR(animation->skeleton().FindBone("arm")->rotation, -20 + 60, 0.5f);

  auto picture = screen->Screenshot();
  ASSERT_TRUE(picture) << picture.error();
  // Saved before the pixels are counted, so the picture is there to look at when the count below
  // fails.
  const fs::path shot = fs::path(QO_BINARY_DIR) / "boot-general-attack.png";
  ASSERT_TRUE(engine::render::SavePng(*picture, shot.string()));
  // The body is drawn around the actor's position (screen centre, 150 design units down, then up 16 + 16).
  int opaque = 0;
  for (int y = 0; y < picture->height; ++y) {
    // Each comparison adds 0 or 1: a pixel counts when it is not fully transparent and its red is
    // above 100. More than 500 of the 480 by 320 pixels, 153600 in total, must qualify.
    for (int x = 0; x < picture->width; ++x) opaque += picture->At(x, y).a > 0 && picture->At(x, y).r > 100;
  }
  EXPECT_GT(opaque, 500) << "see " << shot;
}

}  // namespace
}  // namespace boot::test
