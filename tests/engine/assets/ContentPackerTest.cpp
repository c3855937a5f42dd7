// Packer: pack -> fetch -> verify -> cache -> open round trip, wrapped and scrambled packages, refused content.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/Atlas.h"
#include "engine/anim/SkeletonJson.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/FileIo.h"
#include "engine/assets/PackageCache.h"
#include "engine/assets/Scramble.h"
#include "engine/crypto/Digest.h"

namespace engine::assets {
namespace {
namespace fs = std::filesystem;

// Packs small content trees with PackContent and checks what comes out, or the error when the
// content is refused. The fixture gives each test its own folder, a fixed signing key and options
// that the tests adjust. The round trip then serves the output folder to a PackageCache through a
// FolderFetcher, and the opened packages must return the bytes that were put in. The remaining
// tests cover the fixture content with its actor skeleton and the hex form of keys.
class ContentPackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests running side by side do not delete each other's
    // files.
    root_ = fs::path(QO_BINARY_DIR) / "test-output" /
            ("packer-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    // A fixed key of falling bytes, 200, 199 and so on. The public key used for verification is
    // derived from the same bytes.
    for (size_t i = 0; i < options_.signingKey.size(); ++i) options_.signingKey[i] = static_cast<uint8_t>(200 - i);
    options_.content = root_ / "content";
    options_.out = root_ / "out";
    // Serves as the prefix of the package URLs. FolderFetcher is given the same prefix along with
    // the output folder, so no server is needed.
    options_.baseUrl = "http://127.0.0.1:9/";
    options_.build = 42;
    options_.scrambleKeyNumber = 5150;
  }
  // Paths are relative to the content folder and follow kind/package/file. The parent folders are
  // created first because a file cannot be written into a missing one. A failed assertion leaves
  // this helper, not the calling test.
  void Put(const std::string& relative, const std::string& bytes) {
    fs::create_directories((options_.content / relative).parent_path());
    ASSERT_TRUE(WriteFileAtomic(options_.content / relative, bytes));
  }
  fs::path root_;
  PackOptions options_;
};

TEST_F(ContentPackerTest, PackedContentRoundTripsThroughTheCache) {
  Put("Csv/tables/ST_Item.csv", "id,Type\n1,2\n");
  Put("Csv/tables/ST_Char.csv", "id,name\n");
  Put("Csv/tables/package.json", R"({"version": 7})");
  Put("Cs/scripts/TestBgMap.qs", "class TestBgMap {}");
  Put("Cs/scripts/package.json", R"({"version": 3, "scrambled": true})");
  Put("Image/icons/LoadingBg1.jpg", "JPEGDATA");
  Put("Image/icons/sub/commonBg.png", "PNGDATA");
  Put("Image/icons/package.json", R"({"scrambleFiles": ["sub/commonBg.png"], "main": "LoadingBg1"})");
  auto packed = PackContent(options_);
  ASSERT_TRUE(packed) << packed.error();
  ASSERT_EQ(packed->size(), 3u);  // in kind order: Cs, Csv, Image

  const auto& cs = (*packed)[0];
  EXPECT_EQ(cs.url, "http://127.0.0.1:9/Cs/scripts.pkg");
  EXPECT_TRUE(cs.bin);
  // The fields are URL, version, binary flag, CRC and size, joined by bars. The scrambled package
  // carries one more field, a final 1, which the plain Csv package below does not have.
  EXPECT_EQ(cs.Descriptor(), cs.url + "|3|1|" + std::to_string(cs.crc) + "|" + std::to_string(cs.size) + "|1");
  EXPECT_EQ((*packed)[1].Descriptor(), "http://127.0.0.1:9/Csv/tables.pkg|7|0|" + std::to_string((*packed)[1].crc) +
                                           "|" + std::to_string((*packed)[1].size));
  auto text = ReadWholeFile(options_.out / kDescriptorsTextFile);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("Csv\t" + (*packed)[1].Descriptor() + "\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(options_.out / kDescriptorsJsonFile));

  PackageCacheOptions cacheOptions;
  cacheOptions.folder = root_ / "cache";
  cacheOptions.fetcher = std::make_shared<FolderFetcher>(options_.baseUrl, options_.out);
  // The cache receives just the public half, derived from the seed that signed the packages.
  cacheOptions.verify = Ed25519SignatureCheck(crypto::Ed25519PublicKeyFromSeed(options_.signingKey));
  PackageCache cache(cacheOptions);
  // Asks for the package with exactly the values the packer reported, then calls Update until the
  // request is done. An empty error string means success.
  auto fetch = [&](const PackedPackage& p) {
    auto request = cache.Fetch(p.url, p.kind, p.version, p.crc, p.size);
    while (!request->IsDone()) cache.Update();
    EXPECT_EQ(request->Error(), "") << p.url;
    return request->GetPackage();
  };

  // Wrapped and scrambled: the main asset descrambles into the real package.
  auto wrapper = fetch(cs);
  ASSERT_TRUE(wrapper);
  auto inner = wrapper->ReadMainAsset();
  ASSERT_TRUE(inner);
  // The outer package is a wrapper whose main asset is the scrambled inner package. The key text
  // must come from the same number that was set in the pack options, or the bytes would not turn
  // back into a package.
  auto scripts = Package::Open(DescrambleBundle(*inner, ScrambleKeyText(5150)), "inner");
  ASSERT_TRUE(scripts) << scripts.error();
  EXPECT_EQ((*scripts)->Read("TestBgMap", AssetType::Text), "class TestBgMap {}");
  EXPECT_EQ((*scripts)->Build(), 42u);

  auto tables = fetch((*packed)[1]);
  ASSERT_TRUE(tables);
  EXPECT_EQ(tables->Version(), 7u);
  EXPECT_EQ(tables->Read("ST_Item", AssetType::Text), "id,Type\n1,2\n");

  auto images = fetch((*packed)[2]);
  ASSERT_TRUE(images);
  EXPECT_EQ(images->MainEntry()->name, "LoadingBg1");
  // The file lies in sub/, but assets are addressed by bare name without folder or extension. That
  // is why a.png and sub/a.png in one package are refused in the next test.
  auto scrambled = images->Read("commonBg", AssetType::Texture);
  ASSERT_TRUE(scrambled);
  // Scrambling a single file leaves the package readable: this asset comes back altered and needs
  // DescrambleFile, while LoadingBg1 in the same package reads as it was written.
  EXPECT_NE(*scrambled, "PNGDATA");
  EXPECT_EQ(DescrambleFile(*scrambled, ScrambleKeyText(5150)), "PNGDATA");
  EXPECT_EQ(images->Read("LoadingBg1"), "JPEGDATA");

  // Packing again gives the same bytes (nothing depends on time or order of the file system).
  auto again = PackContent(options_);
  ASSERT_TRUE(again);
  for (size_t i = 0; i < packed->size(); ++i) EXPECT_EQ((*again)[i].crc, (*packed)[i].crc);
}

TEST_F(ContentPackerTest, RefusesContentItCannotPackSafely) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;
    bool withNum;
    const char* expected;
  } cases[] = {
      {{{"Csv/bad name/a.csv", "x"}}, true, "package names may hold only"},
      {{{"Cs/s/a.qs", "x"}, {"Cs/s/package.json", R"({"scrambled": true})"}}, false, "needs the key number"},
      {{{"Cs/s/a.qs", "x"}, {"Cs/s/package.json", R"({"versoin": 2})"}}, true, "\"versoin\" is not a manifest field"},
      {{{"Cs/s/a.qs", "x"}, {"Cs/s/package.json", R"({"version": -2})"}}, true, "whole number"},
      {{{"Cs/s/a.qs", "x"}, {"Cs/s/package.json", "{"}}, true, "package.json"},
      {{{"Image/i/a.png", "x"}, {"Image/i/sub/a.png", "y"}}, true, "is already in the package"},
      {{{"Image/i/a.png", "x"}, {"Image/i/package.json", R"({"main": "b"})"}}, true, "main asset b"},
      {{{"Image/i/a.png", "x"}, {"Image/i/package.json", R"({"scrambleFiles": ["c.png"]})"}},
       true,
       "names a missing file c.png"},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty tree. Otherwise the badly named package of the first case
    // would still be there and fail the later ones with the wrong message.
    fs::remove_all(root_);
    for (const auto& [file, bytes] : c.files) Put(file, bytes);
    // Works on a copy so that dropping the key number in one case does not carry over to the next.
    auto options = options_;
    if (!c.withNum) options.scrambleKeyNumber.reset();
    auto packed = PackContent(options);
    ASSERT_FALSE(packed) << c.expected;
    EXPECT_NE(packed.error().find(c.expected), std::string::npos) << c.expected << " -> " << packed.error();
  }
}

TEST_F(ContentPackerTest, FixtureContentPacksAllEightKindsAndTheActorLoads) {
  // Just the input moves to the source tree; the output still goes to the test's own folder.
  options_.content = fs::path(QO_SOURCE_DIR) / "tests/fixtures/packages/content";
  auto packed = PackContent(options_);
  ASSERT_TRUE(packed) << packed.error();
  ASSERT_EQ(packed->size(), 8u);
  for (int32_t k = 0; k < static_cast<int32_t>(ContentPackageKind::MAX); ++k) {
    // Packages come back in the order of the enum, so the index equals the kind.
    EXPECT_EQ((*packed)[static_cast<size_t>(k)].kind, static_cast<ContentPackageKind>(k));
    // Cutting the base URL off leaves the path below the output folder, where the signature lies
    // beside the package under the same name plus .sig.
    EXPECT_TRUE(
        fs::exists(options_.out / ((*packed)[static_cast<size_t>(k)].url.substr(options_.baseUrl.size()) + ".sig")));
  }
  auto text = *ReadWholeFile(options_.out / kDescriptorsTextFile);
  for (auto name : kContentPackageKindNames) EXPECT_NE(text.find(std::string(name) + "\t"), std::string::npos) << name;

  // The actor package holds the skeleton, its atlas text ("hero.atlas.txt" is the asset "hero.atlas") and page.
  auto actors = Package::Open(*ReadWholeFile(options_.out / "Actor/actors.pkg"), "actors");
  ASSERT_TRUE(actors) << actors.error();
  auto atlas = anim::Atlas::Parse(*(*actors)->Read("hero.atlas", AssetType::Text));
  ASSERT_TRUE(atlas) << atlas.error();
  // The atlas must be parsed first, because the reader resolves the skeleton's regions in it.
  auto skeleton = anim::SkeletonJson(*atlas).ReadSkeletonData(*(*actors)->Read("hero", AssetType::Text));
  ASSERT_TRUE(skeleton) << skeleton.error();
  EXPECT_NE((*skeleton)->FindAnimation("relex"), nullptr);
  // The name hero is used by both a text and a texture; the type tells them apart.
  EXPECT_TRUE((*actors)->Contains("hero", AssetType::Texture));
  EXPECT_EQ((*actors)->EntriesOfType(AssetType::Text).size(), 2u);
}

// Output is lower case, while input may mix cases and end with a newline, as a key read from a
// text file would. An odd number of digits and characters that are not hexadecimal are refused.
TEST(HexTest, KeysRoundTripAsText) {
  const std::vector<uint8_t> bytes{0, 1, 0xAB, 0xFF};
  EXPECT_EQ(engine::crypto::ToHex(bytes), "0001abff");
  EXPECT_EQ(*BytesOfHex("0001ABff\n"), bytes);
  EXPECT_FALSE(BytesOfHex("abc"));
  EXPECT_FALSE(BytesOfHex("zz"));
}

}  // namespace
}  // namespace engine::assets
