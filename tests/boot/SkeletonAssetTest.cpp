// Skeleton assets: replacement strings, the per-look cache, reads on loader threads driven by the renderer, mask
// colour and alpha, and the slot colour component.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "boot/BootTestSupport.h"
#include "boot/SkeletonDataAsset.h"
#include "boot/SkeletonRenderer.h"
#include "engine/anim/Skeleton.h"
#include "fixtures/TestFiles.h"
#include "tests/engine/anim/AnimTestSupport.h"
#include "ui/ClientTweens.h"

namespace boot::test {
namespace {

using core::LogLevel;
using engine::anim::RegionAttachment;

// Uses EXPECT because ASSERT needs a function returning void. A missing file is therefore recorded
// as a failure and the read is still tried.
std::string Fixture(const std::string& name) {
  const std::filesystem::path file = testfiles::SourcePath("tests/fixtures/anim") / name;
  EXPECT_TRUE(std::filesystem::exists(file)) << name;
  return testfiles::ReadFile(file);
}

// Builds the asset in memory, with a parsed atlas and one 64 by 64 page, so no resource lookup
// takes part. Each call gives a new asset with a cache of its own, and a test can pass its own
// JSON to make the read fail.
std::shared_ptr<SkeletonDataAsset> HeroAsset(std::string json = Fixture("hero.json")) {
  auto asset = std::make_shared<SkeletonDataAsset>();
  asset->name = "hero";
  asset->atlasAsset = std::make_shared<AtlasAsset>();
  asset->atlasAsset->atlas = engine::anim::Atlas::Parse(Fixture("hero.atlas")).value();
  asset->atlasAsset->pages.push_back(std::make_shared<engine::ui::SharedTexture>(engine::render::Image(64, 64)));
  asset->skeletonJSON = std::make_shared<const std::string>(std::move(json));
  return asset;
}

// The slot and attachment must exist in the default skin, and the attachment must be a region,
// since the cast does not check its type. The result points into data, so the skeleton data has to
// stay alive while it is used.
const RegionAttachment& Region(const engine::anim::SkeletonData& data, const std::string& slot,
                               const std::string& attachment) {
  const auto* found = data.defaultSkin->Get(data.FindSlot(slot), attachment);
  EXPECT_NE(found, nullptr) << slot << "/" << attachment;
  return *static_cast<const RegionAttachment*>(found);
}

// Having a map and having a fault are separate results. A wrong field count gives no map and no
// fault, while a bad value inside complete groups gives a fault plus a map of the groups read
// before it.
TEST(ReplaceStringTest, GroupsOfSix) {
  struct Case {
    std::string text;
    bool hasMap;
    size_t entries;
    bool fault;
  };
  const Case cases[] = {
      {"", false, 0, false},
      {"a,b,1,1,0,0", true, 1, false},
      {"a,b,1,1,0,0,c", false, 0, false},  // seven fields: no map
      {"a,b,1,1,0,0,c,d,0.5,2,-3,4e1", true, 2, false},
      {"a,b,1,x,0,0,c,d,1,1,0,0", true, 0, true},   // stops at the bad number
      {"a,b,1,1,0,0,c,d,1,1,zz,0", true, 1, true},  // the entries before the fault stay
      {"a,b,1,1,0,0,a,c,1,1,0,0", true, 1, true},   // a repeated attachment is a fault
      {"a,b,1,1,0,nan", true, 0, true},
  };
  for (const auto& c : cases) {
    std::string fault;
    auto map = ParseReplaceString(c.text, &fault);
    EXPECT_EQ(map.has_value(), c.hasMap) << c.text;
    // The size is read only when there is a map, as an empty optional must not be dereferenced.
    if (map) {
      EXPECT_EQ(map->size(), c.entries) << c.text;
    }
    EXPECT_EQ(!fault.empty(), c.fault) << c.text << ": " << fault;
  }
  // A group reads attachment, replacement, scaleX, scaleY, offsetX, offsetY. Spaces around a name
  // are trimmed, so " arm2 " is stored as "arm2", and a caller that doesn't want the fault text
  // may pass null.
  auto map = ParseReplaceString("arm, arm2 ,2.5,1,-10,0.25", nullptr);
  ASSERT_TRUE(map);
  const auto& info = map->at("arm");
  EXPECT_EQ(info.name, "arm2");
  EXPECT_EQ(info.scaleX, 2.5f);
  EXPECT_EQ(info.offsetX, -10.0f);
  EXPECT_EQ(info.offsetY, 0.25f);
}

using SkeletonAssetTest = BootFixture;

TEST_F(SkeletonAssetTest, ReplacementSwapsRegionsScalesAndShifts) {
  auto asset = HeroAsset();
  auto plain = asset->GetSkeletonData(false, "");
  ASSERT_TRUE(plain);
  // The unreplaced arm is the baseline: the swapped look must differ from it in region only, not
  // in place or size.
  const auto& arm = Region(*plain, "arm", "arm");
  EXPECT_EQ(arm.region->name, "arm");

  // Same place and size, another region.
  auto swapped = asset->GetSkeletonData(false, "arm,arm2,1,1,0,0");
  ASSERT_TRUE(swapped);
  const auto& armSwapped = Region(*swapped, "arm", "arm");
  EXPECT_EQ(armSwapped.region->name, "arm2");
  EXPECT_EQ(armSwapped.x, arm.x);
  EXPECT_EQ(armSwapped.width, arm.width);

  // Width and x doubled, then x moved by 10 (after the skeleton scale of 2).
  asset->scale = 2;
  // Drops the looks that were read at scale 1, so that what follows is read with the new skeleton
  // scale.
  asset->Reset("");
  auto scaled = asset->GetSkeletonData(false, "arm,arm2,2,1,10,0");
  ASSERT_TRUE(scaled);
  const auto& armScaled = Region(*scaled, "arm", "arm");
  // The arm has x 5 and width 8 at scale 1. Skeleton scale 2 and scaleX 2 give x 5 * 2 * 2 = 20,
  // then the offset makes it 30; the offset itself is not scaled. Width becomes 32, and height,
  // with scaleY 1, only doubles from 16 to 32.
  EXPECT_FLOAT_EQ(armScaled.x, 5 * 2 * 2 + 10);
  EXPECT_FLOAT_EQ(armScaled.width, 8 * 2 * 2);
  EXPECT_FLOAT_EQ(armScaled.height, 16 * 2);

  // An attachment with a path of its own keeps it, but takes the scale and offset.
  auto spear = asset->GetSkeletonData(false, "spear,arm2,1,3,0,7");
  ASSERT_TRUE(spear);
  const auto& spearRegion = Region(*spear, "arm", "spear");
  // The region stays "weapon" although the string names arm2. The height still takes scaleY: 24 *
  // 2 * 3 = 144.
  EXPECT_EQ(spearRegion.region->name, "weapon");
  EXPECT_FLOAT_EQ(spearRegion.height, 24 * 2 * 3);
  EXPECT_FLOAT_EQ(spearRegion.y, 7);
}

TEST_F(SkeletonAssetTest, CachePerReplacementString) {
  auto asset = HeroAsset();
  auto first = asset->GetSkeletonData(false, "");
  // Compares pointers: the second call must hand back the cached object, not an equal one read
  // again.
  EXPECT_EQ(asset->GetSkeletonData(false, ""), first);
  // Seven fields: read unreplaced, cached under that very string.
  auto seven = asset->GetSkeletonData(false, "arm,arm2,1,1,0,0,x");
  ASSERT_TRUE(seven);
  EXPECT_EQ(Region(*seven, "arm", "arm").region->name, "arm");
  EXPECT_TRUE(asset->IsCached("arm,arm2,1,1,0,0,x"));
  // False here means the look is already cached; a string that was never read gives true.
  EXPECT_FALSE(asset->IsNeedSyncLoad(""));
  EXPECT_TRUE(asset->IsNeedSyncLoad("other"));

  // A key drops that one entry, leaving the unreplaced look. Below, "b" brings the cache back to
  // two entries before an empty key clears both.
  asset->Reset("arm,arm2,1,1,0,0,x");
  EXPECT_EQ(asset->CacheSize(), 1u);
  asset->GetSkeletonData(false, "b");
  asset->Reset("");
  EXPECT_EQ(asset->CacheSize(), 0u);

  // A faulty string is reported and the skeleton read with what parsed before the fault.
  core::LogSink::Capture log;
  // Twelve fields make two groups. The first is good and swaps the arm; the second fails at
  // "oops", so the cape stays as it was.
  auto faulty = asset->GetSkeletonData(false, "arm,arm2,1,1,0,0,cape,body,oops,1,0,0");
  ASSERT_TRUE(faulty);
  EXPECT_EQ(Region(*faulty, "arm", "arm").region->name, "arm2");
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Error reading strReplaces: (arm,arm2,1,1,0,0,cape,body,oops,1,0,0) "
                           "for SkeletonData asset: hero"));
  log.Clear();
  // Four fields are no full group, which counts as no map rather than a fault, so the skeleton is
  // still read and no error is logged.
  EXPECT_TRUE(asset->GetSkeletonData(true, "arm,x,1,1"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SkeletonAssetTest, MissingPartsAndBrokenJson) {
  core::LogSink::Capture log;
  auto asset = HeroAsset();
  // Fills two entries first, so the checks below can tell dropping one key from clearing the whole
  // cache.
  asset->GetSkeletonData(false, "a");
  asset->GetSkeletonData(false, "b");
  asset->atlasAsset.reset();
  // The atlas is checked before the cache: even a cached look returns null once the atlas is gone,
  // and its entry is dropped.
  EXPECT_EQ(asset->GetSkeletonData(false, "a"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Atlas not set for SkeletonData asset: hero"));
  EXPECT_EQ(asset->CacheSize(), 1u) << "only that key's entry is dropped";
  // Without an atlas the answer is false although "a" is no longer cached, so false alone does not
  // prove that a look is cached. The warning marks this case.
  EXPECT_FALSE(asset->IsNeedSyncLoad("a"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "IsNeedSyncLoad:atlasAsset == null"));
  EXPECT_EQ(asset->GetSkeletonData(false, ""), nullptr);
  EXPECT_EQ(asset->CacheSize(), 0u) << "an empty key clears everything";

  auto noJson = HeroAsset();
  noJson->skeletonJSON.reset();
  EXPECT_EQ(noJson->GetSkeletonData(false, ""), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Skeleton JSON file not set for SkeletonData asset: hero"));

  // Valid JSON that fails in the skeleton reader, because the root bone names a parent that does
  // not exist. A failed read must leave no entry, and the animation state data, which needs the
  // skeleton, is null too.
  auto broken = HeroAsset("{\"bones\": [{\"name\": \"root\", \"parent\": \"nobody\"}]}");
  EXPECT_EQ(broken->GetSkeletonData(false, ""), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Error reading skeleton JSON file for SkeletonData asset: hero"));
  EXPECT_EQ(broken->CacheSize(), 0u);
  EXPECT_EQ(broken->GetAnimationStateData(""), nullptr);
}

// The three arrays are parallel: index i holds one from name, one to name and one duration. The
// first gives relex to move 0.3 s and the third move to attack 0.1 s; relex to wave is not
// configured and falls back to defaultMix, 0.2 s.
TEST_F(SkeletonAssetTest, MixPairsAndDefault) {
  auto asset = HeroAsset();
  asset->fromAnimation = {"relex", "", "move"};
  asset->toAnimation = {"move", "wave", "attack"};
  asset->duration = {0.3f, 9.0f, 0.1f};
  asset->defaultMix = 0.2f;
  auto state = asset->GetAnimationStateData("");
  ASSERT_TRUE(state);
  const auto& data = *state->SkeletonDataPointer();
  EXPECT_FLOAT_EQ(state->GetMix(data.FindAnimation("relex"), data.FindAnimation("move")), 0.3f);
  EXPECT_FLOAT_EQ(state->GetMix(data.FindAnimation("move"), data.FindAnimation("attack")), 0.1f);
  EXPECT_FLOAT_EQ(state->GetMix(data.FindAnimation("relex"), data.FindAnimation("wave")), 0.2f);
}

TEST_F(SkeletonAssetTest, LoaderThreadFillsTheSharedCache) {
  auto asset = HeroAsset();
  SkeletonDataAsset::SkeletonLoadThread thread;
  // PreLoad runs on the calling thread and prepares the work; run() then does the read on the
  // worker. Joining before the checks means the cache is not read while the worker may still write
  // to it.
  asset->PreLoad(thread, "arm,arm2,1,1,0,0");
  ASSERT_TRUE(thread.prepared());
  std::thread worker([&] { thread.run(); });
  worker.join();
  EXPECT_TRUE(thread.isDone());
  EXPECT_TRUE(asset->IsCached("arm,arm2,1,1,0,0"));
  EXPECT_EQ(Region(*asset->GetSkeletonData(false, "arm,arm2,1,1,0,0"), "arm", "arm").region->name, "arm2");

  // A failed read on the thread still finishes, caching nothing.
  auto broken = HeroAsset("[1, 2]");
  SkeletonDataAsset::SkeletonLoadThread failing;
  broken->PreLoad(failing, "");
  std::thread second([&] { failing.run(); });
  second.join();
  // isDone tells that the read ended, not that it succeeded. Whether it worked shows only in the
  // cache.
  EXPECT_TRUE(failing.isDone());
  EXPECT_EQ(broken->CacheSize(), 0u);
}

// --- the renderer ---------------------------------------------------------------------------------------------

struct RendererTest : BootFixture {
  // The skeleton classes are registered before any test adds a SkeletonRenderer to an object.
  RendererTest() { RegisterSkeletonClasses(); }
  SkeletonRenderer* NewRenderer(const std::shared_ptr<SkeletonDataAsset>& asset, const std::string& name,
                                const std::string& replaces = "") {
    auto* object = engine::GameObject::Create(name);
    // The object stays inactive while the fields are set. Waking it triggers the first rebuild,
    // which reads the asset, replaces and animationName, so they have to be in place by then.
    object->SetActive(false);
    auto* renderer = object->AddComponent<SkeletonRenderer>();
    renderer->skeletonDataAsset = asset;
    renderer->replaces = replaces;
    renderer->animationName = "relex";
    object->SetActive(true);  // wakes: the first rebuild
    return renderer;
  }
  // Frames until the condition holds, letting loader threads run; false after two seconds of real time.
  bool FramesUntil(const std::function<bool()>& condition) {
    // Loader threads run in real time, so the limit uses the steady clock and each round sleeps 1
    // ms before the next frame. A read that never ends makes the test fail instead of hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frame();
    }
    return true;
  }
};

TEST_F(RendererTest, UncachedLookReadsInTheBackgroundThenShows) {
  auto asset = HeroAsset();
  auto* renderer = NewRenderer(asset, "General", "arm,arm2,1,1,0,0");
  // The look was not cached at the first rebuild, so the renderer set this flag and left the read
  // to a background thread; it stays invalid until that is done.
  EXPECT_TRUE(renderer->mIsNeedSyncLoad);
  EXPECT_FALSE(renderer->valid());
  ASSERT_TRUE(FramesUntil([&] { return renderer->valid(); }));
  EXPECT_TRUE(app::QoMain::mCorLoadingSkeletonList.empty());
  EXPECT_EQ(renderer->skeletonAnimation()->state().GetCurrent(0)->Name(), "relex");
  // Once set, the flag stays: another look is read at once.
  renderer->replaces = "";
  // This look is not cached either, yet the renderer is valid straight after Reset, without a
  // frame in between.
  renderer->Reset();
  EXPECT_TRUE(renderer->valid());
}

TEST_F(RendererTest, SameKeyStartsOneReadAndResetsBoth) {
  auto asset = HeroAsset();
  auto* first = NewRenderer(asset, "Twin", "arm,arm2,1,1,0,0");
  auto* second = NewRenderer(asset, "Twin", "arm,arm2,1,1,0,0");
  // Another look, so the twins' read (which may finish at once) cannot have cached it.
  auto* other = NewRenderer(asset, "Other", "cape,body,1,1,0,0");
  // The list holds the object's name followed by its replacement string. The second twin finds
  // that key already present and starts no read of its own.
  EXPECT_EQ(std::count(app::QoMain::mCorLoadingSkeletonList.begin(), app::QoMain::mCorLoadingSkeletonList.end(),
                       "Twinarm,arm2,1,1,0,0"),
            1);
  EXPECT_EQ(app::QoMain::mCorLoadingSkeletonList.size(), 2u);
  // One read serves both twins: its end has to reset the second renderer as well as the one that
  // started it.
  ASSERT_TRUE(FramesUntil([&] { return first->valid() && second->valid() && other->valid(); }));
}

TEST_F(RendererTest, DestroyedDuringTheReadKeepsTheDataCached) {
  auto asset = HeroAsset();
  auto* renderer = NewRenderer(asset, "Gone", "cape,body,1,1,0,0");
  engine::DestroyImmediate(renderer->gameObject());
  // Waits on the loading list, since the renderer pointer is dead after DestroyImmediate. The read
  // runs to its end without its renderer and still fills the asset's cache.
  ASSERT_TRUE(FramesUntil([&] { return app::QoMain::mCorLoadingSkeletonList.empty(); }));
  EXPECT_TRUE(asset->IsCached("cape,body,1,1,0,0"));
  auto* next = NewRenderer(asset, "Next", "cape,body,1,1,0,0");
  // The look is cached by now, so the renderer is valid on waking and the flag is never set.
  EXPECT_FALSE(next->mIsNeedSyncLoad);
  EXPECT_TRUE(next->valid());
}

TEST_F(RendererTest, FailedBackgroundReadIsReportedBySynchronousRead) {
  core::LogSink::Capture log;
  auto* renderer = NewRenderer(HeroAsset("{\"bones\": 5}"), "Broken");
  // An emptied list means only that the background read ended, here without a skeleton. The error
  // checked below is the one the synchronous read logs afterwards.
  ASSERT_TRUE(FramesUntil([&] { return app::QoMain::mCorLoadingSkeletonList.empty(); }));
  Frame();
  EXPECT_FALSE(renderer->valid());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Error reading skeleton JSON file for SkeletonData asset: hero"));

  // A null asset is reported during waking, so no frames are needed here.
  auto* missing = NewRenderer(nullptr, "NoAsset");
  EXPECT_FALSE(missing->valid());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing SkeletonData asset."));
}

// The renderer's alpha is the one drawn and the one a skeleton alpha tween animates: a mask colour, a rebuild and
// the tween all leave one alpha.
TEST_F(RendererTest, AlphaIsTheDrawnOneThroughMaskColoursRebuildsAndTweens) {
  auto asset = HeroAsset();
  // Caches the look first, so the renderer is valid as soon as it wakes.
  asset->GetSkeletonData(false, "");
  auto* renderer = NewRenderer(asset, "Tinted");
  ASSERT_TRUE(renderer->valid());
  auto* widget = renderer->skeletonAnimation();
  using engine::anim::testing::DrawnAlpha;
  renderer->SetAlpha(0.5f);
  // The mask goes into the slot colours with its own alpha of 1, while the renderer's alpha is
  // kept apart from them. That is why 0.5 is still drawn.
  renderer->SetMaskColor({0.2f, 0.4f, 0.6f, 1});
  EXPECT_EQ(renderer->alpha(), 0.5f);
  EXPECT_FLOAT_EQ(DrawnAlpha(*widget), 0.5f) << "a mask colour keeps the alpha";
  for (const auto& slot : widget->skeleton().Slots()) {
    EXPECT_EQ(slot.color, (engine::anim::Color{0.2f, 0.4f, 0.6f, 1})) << slot.data->name;
  }
  renderer->Reset();
  ASSERT_TRUE(renderer->valid());
  EXPECT_FLOAT_EQ(DrawnAlpha(*widget), 0.5f) << "a rebuild keeps the alpha";

  renderer->SetAlpha(0);
  auto* fade = ui::TweenActorAlpha::Begin(renderer->gameObject(), 0.3f, 1);
  ASSERT_NE(fade, nullptr);
  // Begin takes the renderer's current alpha as the start, so the fade runs from 0 to 1 and not
  // from some default.
  EXPECT_FLOAT_EQ(fade->from, 0);
  fade->PlayForward();
  Frames(12);
  EXPECT_FLOAT_EQ(renderer->alpha(), 1);
  EXPECT_FLOAT_EQ(DrawnAlpha(*widget), 1) << "a fade-in from 0 ends drawn";

  // A fade that runs while the look still loads: the skeleton takes the fade's end when it arrives, unless an
  // alpha was set directly since.
  struct Case {
    // A row gives the fade's target, an alpha set directly after the fade, if there is one, and
    // the alpha drawn once the skeleton arrives. In the third, the fade ends at 1 but 0.8 is set
    // later, so 0.8 wins.
    float to;
    std::optional<float> setAfter;
    float arrives;
  } cases[] = {{1, std::nullopt, 1}, {0.3f, std::nullopt, 0.3f}, {1, 0.8f, 0.8f}};
  for (const Case& c : cases) {
    // Takes the skeleton away to put the renderer in the state of a look that is still loading.
    widget->ClearSkeleton();
    renderer->SetAlpha(0);
    ui::TweenActorAlpha::Begin(renderer->gameObject(), 0.3f, c.to)->PlayForward();
    Frames(12);
    EXPECT_FLOAT_EQ(renderer->alpha(), 0) << "nothing to draw yet: not written";
    if (c.setAfter) renderer->SetAlpha(*c.setAfter);
    // The rebuild brings the skeleton back, and the fade's end is applied now: alpha() still read
    // 0 before it, yet the first row draws 1.
    renderer->Reset();
    ASSERT_TRUE(renderer->valid());
    EXPECT_FLOAT_EQ(DrawnAlpha(*widget), c.arrives) << "fade to " << c.to;
  }
}

TEST_F(RendererTest, SlotColoursFromConfiguredArrays) {
  auto asset = HeroAsset();
  asset->GetSkeletonData(false, "");
  auto* renderer = NewRenderer(asset, "Coloured");
  auto* colour = renderer->gameObject()->AddComponent<SkeletonAnimationColor>();
  const engine::anim::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
  colour->allColor = grey;
  colour->slotNames = {"arm", "body", "cape"};
  colour->slotColors = {red, blue};
  colour->Init();  // three names, two colours: the whole skeleton takes allColor
  auto& skeleton = renderer->skeletonAnimation()->skeleton();
  for (const auto& slot : skeleton.Slots()) EXPECT_EQ(slot.color, grey) << slot.data->name;

  colour->slotNames = {"arm", "body"};
  // With as many colours as names, the arrays pair up by index: arm red, body blue. The cape is
  // not named and gets allColor.
  colour->Init();
  EXPECT_EQ(skeleton.FindSlot("arm")->color, red);
  EXPECT_EQ(skeleton.FindSlot("body")->color, blue);
  EXPECT_EQ(skeleton.FindSlot("cape")->color, grey);
  colour->SetColor({0, 1, 0, 1});
  EXPECT_EQ(skeleton.FindSlot("arm")->color, (engine::anim::Color{0, 1, 0, 1}));
  // SetColor is a temporary override. Recovery brings back the configured colours slot by slot,
  // not one colour for the whole skeleton.
  colour->Recovery();
  EXPECT_EQ(skeleton.FindSlot("arm")->color, red);
  EXPECT_EQ(skeleton.FindSlot("cape")->color, grey);
}

TEST_F(RendererTest, RealTimeSkeletonKeepsPlayingWhenTheGameIsPaused) {
  auto asset = HeroAsset();
  asset->GetSkeletonData(false, "");
  auto* scaled = NewRenderer(asset, "Scaled");
  // Built by hand because NewRenderer wakes the object before returning, and here ignoreTimeScale
  // and timeScale are to be set before the first rebuild.
  auto* object = engine::GameObject::Create("Real");
  object->SetActive(false);
  auto* real = object->AddComponent<SkeletonRenderer>();
  real->skeletonDataAsset = asset;
  real->animationName = "relex";
  real->ignoreTimeScale = true;
  real->timeScale = 2;
  object->SetActive(true);
  ASSERT_TRUE(real->valid());
  // Game time stands still for two frames of 0.1 s. The scaled skeleton stays at 0, while the
  // real-time one advances by 2 * 0.1 s times its own timeScale of 2, which is 0.4 s.
  engine->SetTimeScale(0);
  Frame(0.1);
  Frame(0.1);
  engine->SetTimeScale(1);
  EXPECT_NEAR(scaled->skeletonAnimation()->state().GetCurrent(0)->time, 0, 1e-4f);
  EXPECT_NEAR(real->skeletonAnimation()->state().GetCurrent(0)->time, 0.4f, 1e-3f);
}

TEST_F(RendererTest, SkeletonAssetsByNameFromBuiltInActors) {
  // One name leads to three files under Actor/: the skeleton JSON, the atlas text and the page
  // image.
  Builtin("Actor/hero.json", Fixture("hero.json"));
  Builtin("Actor/hero.atlas.txt", Fixture("hero.atlas"));
  Builtin("Actor/hero.png", Png({255, 0, 0, 255}, 64, 64));
  // Loaded assets are remembered by name, as the repeated load below shows by returning the same
  // object. Clearing here and at the end keeps a "hero" from one test out of another.
  SkeletonDataAsset::ClearLoaded();
  auto asset = SkeletonDataAsset::LoadFromResources("hero");
  ASSERT_TRUE(asset);
  ASSERT_TRUE(asset->atlasAsset->GetAtlas());
  ASSERT_EQ(asset->atlasAsset->pages.size(), 1u);
  EXPECT_TRUE(asset->atlasAsset->pages[0]);
  EXPECT_EQ(SkeletonDataAsset::LoadFromResources("hero"), asset);
  core::LogSink::Capture log;
  EXPECT_EQ(SkeletonDataAsset::LoadFromResources("nobody"), nullptr);
  // An unknown name gives null and an error that contains the name.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "skeleton nobody"));
  SkeletonDataAsset::ClearLoaded();
}

}  // namespace
}  // namespace boot::test
