// Skeleton JSON reader: setup pose and attachment geometry, replacements, and refusal of malformed files.
#include <gtest/gtest.h>

#include <thread>

#include "AnimTestSupport.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonJson.h"

namespace engine::anim {
namespace {

// Drives skeleton JSON through SkeletonJson into SkeletonData and then into a posed Skeleton, and
// compares the outcome with values worked out by hand. Most tests start from a shared hero fixture
// and vary what goes into the reader: a scale, a ReplaceMap, or several threads on one atlas.
// Attachments stored in the data are looked up by skin, slot and name, while a slot's current
// attachment and colour are read from the Skeleton. The last test feeds broken JSON and matches a
// fragment of each error text.
constexpr float kTolerance = 1e-4f;

// FindSlot turns the slot name into the key that the skin stores its attachments under, and the
// cast then picks the wanted kind. An unknown skin, a missing attachment and an attachment of
// another type all give null, so callers that assert on the result cover the three at once. The
// pointer owns nothing, so the SkeletonData has to outlive its use.
template <typename T>
const T* AttachmentOf(const SkeletonData& data, const char* skin, const char* slot, const char* name) {
  const Skin* s = data.FindSkin(skin);
  return s ? dynamic_cast<const T*>(s->Get(data.FindSlot(slot), name)) : nullptr;
}

TEST(SkeletonJsonTest, SetupPoseWorldTransformsAndAttachments) {
  auto data = testing::HeroData();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->name, "hero");
  Skeleton skeleton(data);
  skeleton.UpdateWorldTransform();
  // body: at (0, 10) turned 90 degrees; arm 20 along body's x, so straight above it.
  const Bone* arm = skeleton.FindBone("arm");
  ASSERT_TRUE(arm);
  EXPECT_NEAR(arm->worldX, 0, kTolerance);
  EXPECT_NEAR(arm->worldY, 30, kTolerance);
  EXPECT_NEAR(arm->WorldRotation(), 90, kTolerance);

  // The arm quad: 8 x 16 centred 5 along the arm, so in skeleton space x in [-8, 8], y in [31, 39].
  const Slot* slot = skeleton.FindSlot("arm");
  ASSERT_TRUE(slot && slot->GetAttachment());
  // A colour byte maps to byte / 255, so 128 becomes about 0.502 and not exactly one half.
  EXPECT_FLOAT_EQ(slot->color.a, 128.0f / 255.0f);
  const auto& quad = *dynamic_cast<const RegionAttachment*>(slot->GetAttachment());
  const auto world = quad.WorldVertices(*arm);
  // Corners run from the quad's own lower left to upper left, upper right and lower right. A
  // quarter turn maps (x, y) to (-y, x), and the arm's position adds (0, 30): the local corner (1,
  // -8) becomes (8, 1) and then (8, 31).
  const float expected[8] = {8, 31, -8, 31, -8, 39, 8, 39};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(world[i], expected[i], kTolerance) << i;

  // A trimmed region keeps its place inside the untrimmed size.
  const auto* spear = AttachmentOf<RegionAttachment>(*data, "default", "arm", "spear");
  ASSERT_TRUE(spear);
  // Offsets 0 and 1 are the first corner, 4 and 5 the opposite one. They span 16 by 16, smaller
  // than the attachment's 20 by 24 that follows from the "own path kept" case further down (40 / 2
  // and 24 / 1). Stretching the trimmed picture over the full size would fail here.
  EXPECT_NEAR(spear->offset[0], -4, kTolerance);
  EXPECT_NEAR(spear->offset[1], -8, kTolerance);
  EXPECT_NEAR(spear->offset[4], 12, kTolerance);
  EXPECT_NEAR(spear->offset[5], 8, kTolerance);

  // Weighted mesh: third vertex is half body (0,10) and half arm (0,10).
  EXPECT_EQ(skeleton.FindSlot("cape")->GetAttachment(), nullptr);
  ASSERT_TRUE(skeleton.SetAttachment("cape", "cape"));
  const Slot* cape = skeleton.FindSlot("cape");
  const auto& mesh = *dynamic_cast<const MeshAttachment*>(cape->GetAttachment());
  const auto vertices = mesh.WorldVertices(skeleton, *cape);
  // The third vertex blends two bones: local (0, 10) lands at (-10, 10) through the body and at
  // (-10, 30) through the arm, and half of each gives (-10, 20).
  const float meshExpected[6] = {0, 10, 0, 20, -10, 20};
  ASSERT_EQ(vertices.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(vertices[i], meshExpected[i], kTolerance) << i;
  // An unknown name is reported by the return value and must leave the current attachment in
  // place, which the pointer comparison on the next line confirms.
  EXPECT_FALSE(skeleton.SetAttachment("cape", "nothing"));
  EXPECT_EQ(skeleton.FindSlot("cape")->GetAttachment(), &mesh);

  // Skins: "gold" has its own arm, the rest comes from the default skin.
  ASSERT_TRUE(skeleton.SetSkin("gold"));
  EXPECT_EQ(skeleton.FindSlot("arm")->GetAttachment()->path, "arm2");
  EXPECT_EQ(skeleton.FindSlot("body")->GetAttachment()->path, "body");
  EXPECT_FALSE(skeleton.SetSkin("silver"));
}

TEST(SkeletonJsonTest, ReadersOnSeveralThreadsShareOneAtlas) {
  // Loader threads read looks of one skeleton at once; the atlas is only read and outlives the reader.
  auto atlas = testing::HeroAtlas();
  const std::string json = testing::ReadFixture("hero.json");
  // Sized before the threads start, so the vector never reallocates and each thread writes its own
  // element without a lock.
  std::vector<std::shared_ptr<SkeletonData>> results(6);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < results.size(); ++i) {
    // The index is captured by value because the loop changes it while the threads run. The shared
    // JSON text and atlas are only read.
    threads.emplace_back([&, i] {
      // Each thread asks for a different width factor, 1 to 6, so data mixed up between readers
      // would show as a wrong width: thread 0 expects 8, thread 5 expects 48.
      ReplaceMap map{{"arm", ReplaceInfo("weapon", static_cast<float>(i + 1), 1, 0, 0)}};
      auto data = SkeletonJson(atlas, 1).ReadSkeletonData(json, &map);
      // A failed read leaves a null entry, which the assertion after the join reports together
      // with its index.
      if (data) results[i] = *data;
    });
  }
  // Joining comes before both the reset and the checks, since the threads use the atlas and the
  // results by reference.
  for (auto& thread : threads) thread.join();
  atlas.reset();  // the data keeps what its attachments point at
  for (size_t i = 0; i < results.size(); ++i) {
    ASSERT_TRUE(results[i]) << i;
    const auto* arm = AttachmentOf<RegionAttachment>(*results[i], "default", "arm", "arm");
    EXPECT_FLOAT_EQ(arm->width, 8.0f * static_cast<float>(i + 1));
    EXPECT_EQ(arm->region->name, "weapon");
  }
}

TEST(SkeletonJsonTest, WholeSkeletonColourAndAlpha) {
  Skeleton skeleton(testing::HeroData());
  skeleton.FindSlot("body")->color = {0.2f, 0.4f, 0.6f, 1};
  // Alpha is replaced, not multiplied. The arm shows the difference: it starts at 128 / 255, so a
  // product would give about 0.25 where 0.5 is expected. Red, green and blue stay as they were.
  skeleton.SetSlotsAlpha(0.5f);
  EXPECT_EQ(skeleton.FindSlot("body")->color, (Color{0.2f, 0.4f, 0.6f, 0.5f}));
  EXPECT_EQ(skeleton.FindSlot("arm")->color, (Color{1, 1, 1, 0.5f}));
  skeleton.SetSlotsColor({1, 0, 0, 1});
  for (const auto& slot : skeleton.Slots()) EXPECT_EQ(slot.color, (Color{1, 0, 0, 1}));
  // Brings back the colours stored in the skeleton data, so the arm regains its own alpha after
  // both whole-skeleton changes.
  skeleton.SetSlotsToSetupPose();
  EXPECT_FLOAT_EQ(skeleton.FindSlot("arm")->color.a, 128.0f / 255.0f);
}

TEST(SkeletonJsonTest, ScaleMultipliesPositionsAndSizes) {
  auto data = testing::HeroData(nullptr, 2);
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  // Both the body's 10 and the arm's 20 are doubled, giving 60 in place of 30. No
  // UpdateWorldTransform call precedes this, so world positions must already be valid after
  // construction.
  EXPECT_NEAR(skeleton.FindBone("arm")->worldY, 60, kTolerance);
  const auto* arm = AttachmentOf<RegionAttachment>(*data, "default", "arm", "arm");
  EXPECT_FLOAT_EQ(arm->x, 10);
  EXPECT_FLOAT_EQ(arm->width, 16);
}

// The numbers in ReplaceInfo are the factors for x and y, then the shifts for x and y. Position is
// scaled first and shifted afterwards: the arm at x 5 with factor 2 and shift 10 lands at 5 * 2 +
// 10 = 20, where shifting first would give 30. The map is keyed by attachment name. An attachment
// with a path of its own keeps that region, yet its geometry still changes: the spear goes from x
// 4 to 18.
TEST(SkeletonJsonTest, ReplacementsSwapRegionsScaleAndShift) {
  struct Case {
    const char* name;
    ReplaceMap map;
    const char* attachment;
    const char* path;
    float x, width, height;
  };
  const Case cases[] = {
      {"same place and size", {{"arm", ReplaceInfo("arm2", 1, 1, 0, 0)}}, "arm", "arm2", 5, 8, 16},
      {"doubled and moved", {{"arm", ReplaceInfo("weapon", 2, 1, 10, 0)}}, "arm", "weapon", 20, 16, 16},
      {"own path kept", {{"spear", ReplaceInfo("arm", 2, 1, 10, 0)}}, "spear", "weapon", 18, 40, 24},
      {"other names untouched", {{"nothing", ReplaceInfo("arm", 2, 2, 1, 1)}}, "arm", "arm", 5, 8, 16},
  };
  for (const auto& c : cases) {
    auto data = testing::HeroData(&c.map);
    ASSERT_TRUE(data) << c.name;
    const auto* region = AttachmentOf<RegionAttachment>(*data, "default", "arm", c.attachment);
    ASSERT_TRUE(region) << c.name;
    EXPECT_EQ(region->path, c.path) << c.name;
    EXPECT_FLOAT_EQ(region->x, c.x) << c.name;
    EXPECT_FLOAT_EQ(region->width, c.width) << c.name;
    EXPECT_FLOAT_EQ(region->height, c.height) << c.name;
    ASSERT_TRUE(region->region) << c.name;
    EXPECT_EQ(region->region->name, c.path) << c.name;
  }
  // Meshes: vertices by scaleX on both axes, width and height by their own factor; skinned meshes keep geometry.
  ReplaceMap meshes{{"capeMesh", ReplaceInfo("arm", 2, 3, 7, 7)}, {"cape", ReplaceInfo("arm", 2, 2, 5, 5)}};
  auto data = testing::HeroData(&meshes);
  ASSERT_TRUE(data);
  const auto* mesh = AttachmentOf<MeshAttachment>(*data, "default", "cape", "capeMesh");
  // The far coordinates were 4 and are doubled on both axes. Using the y factor 3 would put 12 in
  // the last place, and the shift of 7 must not appear at all.
  EXPECT_EQ(mesh->vertices, (std::vector<float>{0, 0, 8, 0, 0, 8}));
  EXPECT_FLOAT_EQ(mesh->width, 8);
  // Here the y factor does count: 4 * 3 = 12, while the width is 4 * 2 = 8.
  EXPECT_FLOAT_EQ(mesh->height, 12);
  EXPECT_EQ(mesh->path, "body");
  const auto* skinned = AttachmentOf<MeshAttachment>(*data, "default", "cape", "cape");
  EXPECT_EQ(skinned->path, "body");
  // Stays 10 despite the factor of 2, because skinned vertices are stored relative to their bones
  // and are left alone.
  EXPECT_FLOAT_EQ(skinned->weights[3], 10);
  // A replacement naming a region the atlas lacks is a fault like any missing region.
  ReplaceMap missing{{"arm", ReplaceInfo("ghost", 1, 1, 0, 0)}};
  // Calls the reader directly because the check below needs its error text.
  auto refused = SkeletonJson(testing::HeroAtlas()).ReadSkeletonData(testing::ReadFixture("hero.json"), &missing);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("region ghost is not in the atlas"), std::string::npos) << refused.error();
}

TEST(SkeletonJsonTest, RefusesMalformedSkeletons) {
  const std::string bones = R"("bones": [{"name": "root"}, {"name": "b", "parent": "root"}])";
  const std::string slots = R"("slots": [{"name": "s", "bone": "b"}])";
  // Supplies a valid base of two bones, root and b, and one slot s on b, so the part passed in is
  // the sole source of the fault.
  auto with = [&](const std::string& rest) { return "{" + bones + "," + slots + "," + rest + "}"; };
  // Some cases need a closer look. 1e300 fits a double but not a float. Skinned vertices are a
  // bone count followed by bone, x, y and weight per bone: [1, 5, 0, 0, 1] names bone 5 where just
  // 0 and 1 exist, [3, 0, 0] ends before its three bones, and in [1, 0, 0, 0, 1, 9] the 9 is left
  // over after the one vertex that a single uv pair calls for. Key times may not go below zero
  // even for the first key.
  struct Case {
    std::string json;
    const char* expected;
  } cases[] = {
      {"[1, 2]", "not an object"},
      {"{\"bones\": [", "skeleton JSON: "},
      {R"({"bones": {"name": "root"}})", "bones: expected a list"},
      {R"({"bones": [{"name": "a", "parent": "b"}]})", "parent bone b is not listed before it"},
      {R"({"bones": [{"name": "a"}, {"name": "a", "parent": "a"}]})", "bone a appears twice"},
      {R"({"bones": [{"name": "a"}, {"name": "b"}]})", "only the first bone"},
      {R"({"bones": [{"name": "a", "x": "far"}]})", "bones[0].x: expected a number"},
      {R"({"bones": [{"name": "a", "x": 1e300}]})", "number out of range"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})", "unknown bone z"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "fffff"}]})", "colour must be"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "gg0000"}]})", "not hexadecimal"},
      {with(R"("skins": {"default": {"t": {"x": {}}}})"), "skins.default: unknown slot t"},
      {with(R"("skins": {"default": {"s": {"x": {"type": "cloud"}}}})"), "unknown attachment type cloud"},
      {with(R"("skins": {"default": {"s": {"x": {"path": "nowhere"}}}})"), "region nowhere is not in the atlas"},
      {with(
           R"("skins": {"default": {"s": {"m": {"type": "mesh", "path": "body", "uvs": [0, 0, 1], "triangles": [0, 0, 0]}}}})"),
       "uvs must be u, v pairs"},
      {with(
           R"("skins": {"default": {"s": {"m": {"type": "mesh", "path": "body", "uvs": [0, 0, 1, 1], "vertices": [0, 0, 1, 1], "triangles": [0, 1, 2]}}}})"),
       "triangle index out of range"},
      {with(
           R"("skins": {"default": {"s": {"m": {"type": "mesh", "path": "body", "uvs": [0, 0, 1, 1], "vertices": [0, 0], "triangles": [0, 1, 1]}}}})"),
       "vertices and uvs differ"},
      {with(
           R"("skins": {"default": {"s": {"m": {"type": "skinnedmesh", "path": "body", "uvs": [0, 0], "vertices": [1, 5, 0, 0, 1], "triangles": [0, 0, 0]}}}})"),
       "bone index out of range"},
      {with(
           R"("skins": {"default": {"s": {"m": {"type": "skinnedmesh", "path": "body", "uvs": [0, 0], "vertices": [3, 0, 0], "triangles": [0, 0, 0]}}}})"),
       "bad bone count"},
      {with(
           R"("skins": {"default": {"s": {"m": {"type": "skinnedmesh", "path": "body", "uvs": [0, 0], "vertices": [1, 0, 0, 0, 1, 9], "triangles": [0, 0, 0]}}}})"),
       "differ in count"},
      {with(R"("skins": {"default": {"s": {"m": {"type": "boundingbox", "vertices": [0, 0, 1, 1]}}}})"),
       "three points"},
      {with(R"("animations": {"a": {"bones": {"q": {"rotate": []}}}})"), "animations.a.bones.q: unknown bone"},
      {with(R"("animations": {"a": {"bones": {"b": {"spin": []}}}})"), "unknown bone timeline spin"},
      {with(R"("animations": {"a": {"bones": {"b": {"rotate": [{"time": 1}, {"time": 0.5}]}}}})"),
       "key times must not decrease"},
      {with(R"("animations": {"a": {"bones": {"b": {"rotate": [{"time": -1}]}}}})"), "key times must not decrease"},
      {with(R"("animations": {"a": {"bones": {"b": {"rotate": [{"time": 0, "curve": "wobbly"}]}}}})"),
       "unknown curve wobbly"},
      {with(R"("animations": {"a": {"bones": {"b": {"rotate": [{"time": 0, "curve": [2, 0, 1, 1]}]}}}})"),
       "curve x values"},
      {with(R"("animations": {"a": {"bones": {"b": {"rotate": [{"time": 0, "curve": [0, 0]}]}}}})"), "curve must be"},
      {with(R"("animations": {"a": {"slots": {"s": {"color": [{"time": 0}]}}}})"), "missing \"color\""},
      {with(R"("animations": {"a": {"slots": {"s": {"attachment": [{"time": 0, "name": 3}]}}}})"),
       "expected a string or null"},
      {with(R"("animations": {"a": {"events": [{"time": 0, "name": "boom"}]}})"), "unknown event boom"},
  };
  // One reader serves all the cases, so a refused file must not leave anything behind that changes
  // the next result.
  SkeletonJson reader(testing::HeroAtlas());
  for (const auto& c : cases) {
    auto data = reader.ReadSkeletonData(c.json);
    ASSERT_FALSE(data) << c.json;
    // Matches a fragment because the message may also carry the place of the fault, as in
    // bones[0].x.
    EXPECT_NE(data.error().find(c.expected), std::string::npos) << c.json << "\n -> " << data.error();
  }
}

}  // namespace
}  // namespace engine::anim
