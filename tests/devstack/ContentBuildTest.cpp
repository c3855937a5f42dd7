// The run's content step: what it signs is accepted by the client's package cache (served by the content server)
// and by its boot-picture reader under the run's public key, and refused under any other key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/BootPicture.h"
#include "app/QoMain.h"
#include "devstack/ContentServer.h"
#include "engine/assets/FileIo.h"
#include "engine/assets/HttpFetcher.h"
#include "engine/assets/PackageCache.h"
#include "engine/crypto/Digest.h"
#include "engine/render/Image.h"
#include "tools/pack/ContentBuild.h"

namespace pack {
namespace {

namespace fs = std::filesystem;

// The parts of a served descriptor that a cache fetch needs. The defaults stand for a text that
// could not be split.
struct Descriptor {
  std::string url;
  int32_t version = 0;
  uint32_t crc = 0;
  uint64_t size = 0;
};

// "url|version|bin|crc|size[|scrambled]"
Descriptor Parse(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  // Each pass cuts the text up to the next bar and moves start past it. The rest after the last
  // bar has no bar to end it, so it is added once the loop is done: "a|b" gives "a" in the loop
  // and "b" after it.
  for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1) {
    fields.push_back(text.substr(start, bar - start));
  }
  fields.push_back(text.substr(start));
  EXPECT_GE(fields.size(), 5u) << text;
  // EXPECT_GE only records the failure and goes on, so this return keeps the indexing below within
  // the list.
  if (fields.size() < 5) return {};
  return {fields[0], std::stoi(fields[1]), static_cast<uint32_t>(std::stoul(fields[3])), std::stoull(fields[4])};
}

class ContentBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run side by side out of each other's
    // folders. The removal below clears what an earlier process with the same id may have left.
    root_ = fs::temp_directory_path() / ("qo-content-build-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    // Both seeds are new for each test. Nothing is signed with other_: it only supplies a public
    // key that must not fit.
    key_ = engine::crypto::Ed25519GenerateSeed().value();
    other_ = engine::crypto::Ed25519GenerateSeed().value();
    options_.packages = fs::path(QO_SOURCE_DIR) / "content/packages";
    options_.bootScript = fs::path(QO_SOURCE_DIR) / "content/boot/TestBgMap.qs";
    // Inputs are read from the source tree, while both outputs go below root_, so TearDown removes
    // them with the one folder.
    options_.packagesOut = root_ / "packages";
    options_.assetsOut = root_ / "assets";
    options_.key = key_;
  }
  void TearDown() override { fs::remove_all(root_); }

  // Fetches every served package into a fresh cache that trusts `publicKey`; the error of each, empty when accepted.
  std::vector<std::string> FetchAll(const engine::crypto::Ed25519PublicKey& publicKey, const std::string& cacheName) {
    auto server = devstack::ContentServer::Open(options_.packagesOut);
    EXPECT_TRUE(server) << server.error();
    if (!server) return {};
    // Port 0 lets the system pick a free port. The descriptors are read after this, once the
    // address they carry is known.
    auto port = (*server)->Start(0);
    EXPECT_TRUE(port) << port.error();
    std::vector<std::string> errors;
    {
      // The client goes before the server stops, so no kept-alive connection holds the stop up.
      engine::http::HttpClient http;
      engine::assets::PackageCacheOptions cacheOptions;
      // Each call names its own cache folder. With a shared one, the packages stored under the
      // right key would already be on disk when the wrong key is tried.
      cacheOptions.folder = root_ / cacheName;
      cacheOptions.fetcher = std::make_shared<engine::assets::HttpFetcher>(http);
      cacheOptions.verify = engine::assets::Ed25519SignatureCheck(publicKey);
      engine::assets::PackageCache cache(cacheOptions);
      std::vector<std::shared_ptr<engine::assets::PackageRequest>> requests;
      // One request per descriptor, in the server's order. The returned errors keep that order and
      // number, so callers can compare the count with what was packed.
      for (const auto& descriptor : (*server)->Descriptors()) {
        const Descriptor d = Parse(descriptor.text);
        requests.push_back(cache.Fetch(d.url, descriptor.kind, d.version, d.crc, d.size));
      }
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      auto allDone = [&] {
        for (const auto& request : requests)
          if (!request->IsDone()) return false;
        return true;
      };
      // The test drives the cache itself by calling Update. The deadline ends the loop if a
      // request hangs, and that request is then reported as "not done".
      while (!allDone() && std::chrono::steady_clock::now() < deadline) {
        cache.Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      for (const auto& request : requests) {
        // The order matters: the error and the package are looked at only for a finished request,
        // and a request that ends with neither is still reported. Only a delivered package gives
        // the empty string.
        errors.push_back(!request->IsDone()          ? "not done"
                         : !request->Error().empty() ? request->Error()
                         : request->GetPackage()     ? ""
                                                     : "no package");
      }
    }
    (*server)->Stop();
    return errors;
  }

  fs::path root_;
  engine::crypto::Ed25519Seed key_{}, other_{};
  ContentBuildOptions options_;
};

TEST_F(ContentBuildTest, PackagesAreAcceptedUnderTheRunsKeyOnlyAndArriveWhole) {
  auto packed = BuildContent(options_);
  ASSERT_TRUE(packed) << packed.error();
  ASSERT_FALSE(packed->empty());

  const auto accepted = FetchAll(engine::crypto::Ed25519PublicKeyFromSeed(key_), "cache");
  // The count is checked first because FetchAll returns an empty list when the server does not
  // open, and the loop below would then pass without testing anything.
  ASSERT_EQ(accepted.size(), packed->size());
  for (const auto& error : accepted) EXPECT_EQ(error, "");

  // The same served files under the other key. The error has to speak of the signature, so a
  // failed download does not count as a refusal.
  const auto refused = FetchAll(engine::crypto::Ed25519PublicKeyFromSeed(other_), "other-cache");
  ASSERT_EQ(refused.size(), packed->size());
  for (const auto& error : refused) EXPECT_NE(error.find("signature"), std::string::npos) << error;
}

TEST_F(ContentBuildTest, TheBootPictureIsARealPictureWhoseScriptVerifiesUnderTheRunsKeyOnly) {
  ASSERT_TRUE(WriteBootPicture(options_.bootScript, options_.assetsOut, key_));
  const auto picture = engine::assets::ReadWholeFile(options_.assetsOut / std::string(kBootPictureAsset));
  ASSERT_TRUE(picture) << picture.error();

  // The picture bytes still decode as the background they carry the script behind.
  auto image = engine::render::DecodeImage(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(picture->data()), picture->size()));
  ASSERT_TRUE(image) << image.error();
  EXPECT_EQ(image->width, 960);
  EXPECT_EQ(image->height, 640);

  auto block = app::ExtractBootBlock(*picture);
  ASSERT_TRUE(block) << block.error();
  const auto publicKey = engine::crypto::Ed25519PublicKeyFromSeed(key_);
  auto script = app::QoMain::VerifyBootScript(*block, publicKey);
  ASSERT_TRUE(script) << script.error();
  // The verified script is compared with the source file byte for byte, so a block that verifies
  // but was cut or altered on packing would show.
  EXPECT_EQ(*script, engine::assets::ReadWholeFile(options_.bootScript).value());

  const auto otherKey = engine::crypto::Ed25519PublicKeyFromSeed(other_);
  EXPECT_FALSE(app::QoMain::VerifyBootScript(*block, otherKey));
  EXPECT_FALSE(app::QoMain::VerifyBootScript(*block, {}));  // the settings default: no key, nothing verifies
}

// Beside the packages: the loading backgrounds for the image server, real pictures, and the tables the client
// reads before any download (localisation, picture names), the table package's own sources.
TEST_F(ContentBuildTest, TheLoadingPicturesAndTheBuiltinLocalisationAreWritten) {
  ASSERT_TRUE(BuildContent(options_));
  // The pictures are numbered from 1 and the last number is included: LoadingBg1.jpg comes first.
  for (int number = 1; number <= kLoadingPictureCount; ++number) {
    const auto file =
        options_.packagesOut / std::string(kImagesFolder) / "Loading" / ("LoadingBg" + std::to_string(number) + ".jpg");
    auto bytes = engine::assets::ReadWholeFile(file);
    ASSERT_TRUE(bytes) << bytes.error();
    auto image = engine::render::DecodeImage(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    ASSERT_TRUE(image) << file;
    EXPECT_EQ(image->width, 960);
  }
  for (const char* table : {"ST_Localization.csv", "ST_Image.csv"}) {
    const auto copied = engine::assets::ReadWholeFile(options_.assetsOut / "CSV" / table);
    ASSERT_TRUE(copied) << copied.error();
    EXPECT_EQ(*copied, engine::assets::ReadWholeFile(options_.packages / "Csv/tables" / table).value());
  }
}

TEST_F(ContentBuildTest, ABadBootScriptOrKeyFileIsAnErrorAndWritesNothing) {
  options_.bootScript = root_ / "missing.qs";
  EXPECT_FALSE(BuildContent(options_));
  EXPECT_FALSE(fs::exists(options_.assetsOut / std::string(kBootPictureAsset)));
  // SetUp only removes root_, and a failed build need not have created it, so it is made here
  // before the key files are written.
  fs::create_directories(root_);
  // Four hex digits are two bytes, far short of the 32 of an Ed25519 seed.
  ASSERT_TRUE(engine::assets::WriteFileAtomic(root_ / "short.key", "abcd\n"));
  EXPECT_FALSE(ReadSigningKey(root_ / "short.key"));
  EXPECT_FALSE(ReadSigningKey(root_ / "absent.key"));
  // The line break after the hex digits belongs to the case: the reader has to accept it and still
  // return the same seed.
  ASSERT_TRUE(engine::assets::WriteFileAtomic(root_ / "good.key", engine::crypto::ToHex(key_) + "\n"));
  auto read = ReadSigningKey(root_ / "good.key");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, key_);
}

}  // namespace
}  // namespace pack
