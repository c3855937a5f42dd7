// Package cache timing: a package and its signature travel together, so a download is usable in the update that
// sees its last part arrive, and the checks still run in order (size and CRC first, then the signature).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/Crc32.h"
#include "core/Log.h"
#include "engine/assets/PackageCache.h"
#include "engine/assets/PackageWriter.h"
#include "engine/crypto/Ed25519.h"

namespace engine::assets {
namespace {
namespace fs = std::filesystem;

// Serves url -> bytes; each url's transfer is done `frames[url]` frames (default 1) after it started, however
// often it is asked in between.
class TimedFetcher final : public Fetcher {
 public:
  // Looked up once per Start. A url that is absent here answers with a 404 error, which is how a
  // test takes a signature away.
  std::map<std::string, std::string> files;
  std::map<std::string, int> frames;
  // The shared clock of all jobs. The test moves it by hand, so a transfer's length depends on
  // neither real time nor the number of polls.
  int frame = 0;

  // The answer is settled here, at the start: changing `files` later does not affect a transfer
  // already under way. The resume offset is ignored, so each transfer carries the whole file.
  std::unique_ptr<FetchJob> Start(const std::string& url, uint64_t) override {
    FetchResult result;
    if (auto it = files.find(url); it != files.end()) {
      result.bytes = it->second;
    } else {
      result.error = "404 not found";
    }
    auto f = frames.find(url);
    // The due frame is relative to the current one, since the clock keeps running across the cases
    // of a test. Started at frame 5 with `frames[url]` at 3, a job is done at frame 8.
    return std::make_unique<Job>(std::move(result), frame, frame + (f == frames.end() ? 1 : f->second));
  }

 private:
  class Job final : public FetchJob {
   public:
    Job(FetchResult result, const int& frame, int doneAt)
        : result_(std::move(result)), frame_(frame), doneAt_(doneAt) {}
    // A plain comparison without side effects, so asking several times in one update does not
    // bring the end nearer.
    bool IsDone() const override { return frame_ >= doneAt_; }
    uint64_t ReceivedBytes() const override { return 0; }
    FetchResult TakeResult() override { return std::move(result_); }

   private:
    FetchResult result_;
    // Must stay a reference to the fetcher's counter. A copy would freeze the clock at the start
    // frame and the job would never finish. The fetcher therefore has to outlive its jobs.
    const int& frame_;
    int doneAt_;
  };
};

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class PackageCachePipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test name, wiped first, so packages left by another test or an earlier run
    // cannot count as cached.
    folder_ = fs::path(QO_BINARY_DIR) / "test-output" /
              ("package-pipeline-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    for (size_t i = 0; i < seed_.size(); ++i) seed_[i] = static_cast<uint8_t>(i * 7 + 3);
    fetcher_ = std::make_shared<TimedFetcher>();
    PackageCacheOptions options;
    options.folder = folder_;
    options.fetcher = fetcher_;
    // The check gets the public half of the same seed Publish signs with, so an unchanged
    // signature passes.
    options.verify = Ed25519SignatureCheck(crypto::Ed25519PublicKeyFromSeed(seed_));
    cache_ = std::make_unique<PackageCache>(std::move(options));
  }
  std::string Publish(const std::string& url) {
    PackageWriter writer(ContentPackageKind::Csv, 1, 1);
    EXPECT_TRUE(writer.Add("ST_Item", AssetType::Text, "rows"));
    std::string bytes = writer.Finish();
    // The signature covers kind, name and version 1 as well as the bytes, so these must agree with
    // the claim later passed to Fetch.
    auto signature = crypto::Ed25519Sign(
        seed_, AsBytes(PackageSigningMessage(ContentPackageKind::Csv, PackageNameOfUrl(url), 1, bytes)));
    fetcher_->files[url] = bytes;
    fetcher_->files[url + ".sig"] = std::string(signature.begin(), signature.end());
    return bytes;
  }
  // One update a frame until the request is done; the number of frames it took.
  int UpdatesUntilDone(const std::shared_ptr<PackageRequest>& request) {
    int updates = 0;
    // The limit of 20 turns a request that never ends into a wrong count instead of a hang.
    while (!request->IsDone() && updates < 20) {
      // The clock moves before Update, so a one-frame transfer is already done in the first
      // update.
      ++fetcher_->frame;
      cache_->Update();
      ++updates;
    }
    return updates;
  }

  fs::path folder_;
  crypto::Ed25519Seed seed_{};
  std::shared_ptr<TimedFetcher> fetcher_;
  std::unique_ptr<PackageCache> cache_;
  core::LogSink::Capture quiet_;
};

TEST_F(PackageCachePipelineTest, ADownloadIsUsableInTheUpdateItsLastPartArrives) {
  struct Case {
    const char* name;
    int fileFrames, signatureFrames, updates;
  };
  // The expected count is the longer of the two transfers, because they run side by side. For 2
  // and 5 frames that is 5; asking for the signature after the file would take 7.
  for (const Case& c : {Case{"both at once", 1, 1, 1}, Case{"file last", 3, 1, 3}, Case{"signature last", 1, 4, 4},
                        Case{"file slow, signature slower", 2, 5, 5}}) {
    const std::string url = std::string("http://127.0.0.1/Csv/") + c.name + ".pkg";
    const std::string bytes = Publish(url);
    fetcher_->frames[url] = c.fileFrames;
    fetcher_->frames[url + ".sig"] = c.signatureFrames;
    auto request = cache_->Fetch(url, ContentPackageKind::Csv, 1, core::Crc32(bytes), bytes.size());
    EXPECT_EQ(UpdatesUntilDone(request), c.updates) << c.name;
    EXPECT_EQ(request->Error(), "") << c.name;
    ASSERT_TRUE(request->GetPackage()) << c.name;
    EXPECT_EQ(request->GetPackage()->Read("ST_Item"), "rows") << c.name;
    EXPECT_TRUE(cache_->IsVersionCached(url, 1)) << c.name;
  }
}

TEST_F(PackageCachePipelineTest, AnEarlySignatureIsStillCheckedAndOnlyAfterTheFile) {
  struct Case {
    const char* name;
    bool damageFile, damageSignature, dropSignature;
    const char* error;
  };
  // The last case breaks both parts and expects the checksum error, which shows that the signature
  // is not judged first.
  for (const Case& c : {Case{"bad signature", false, true, false, "bad signature"},
                        Case{"no signature", false, false, true, "no signature"},
                        Case{"bad file and bad signature", true, true, false, "checksum mismatch"}}) {
    const std::string url = std::string("http://127.0.0.1/Csv/") + c.name + ".pkg";
    const std::string bytes = Publish(url);
    // A non-zero XOR changes the byte but not the size, and the request's CRC comes from the
    // intact bytes, so it is the CRC that catches this.
    if (c.damageFile) fetcher_->files[url][20] ^= 0x5A;
    if (c.damageSignature) fetcher_->files[url + ".sig"][5] ^= 0x01;
    if (c.dropSignature) fetcher_->files.erase(url + ".sig");
    fetcher_->frames[url] = 3;  // the signature's answer is there long before the file's
    auto request = cache_->Fetch(url, ContentPackageKind::Csv, 1, core::Crc32(bytes), bytes.size());
    // The signature's answer, even a 404, is due at the first update, yet the refusal has to wait
    // until the file arrives at the third.
    EXPECT_EQ(UpdatesUntilDone(request), 3) << c.name;
    EXPECT_NE(request->Error().find(c.error), std::string::npos) << c.name << ": " << request->Error();
    EXPECT_FALSE(request->GetPackage()) << c.name;
    EXPECT_FALSE(cache_->IsVersionCached(url, 1)) << c.name;
  }
  // Nothing refused was kept: only the index is in the folder.
  size_t files = 0;
  // Each comparison adds 0 or 1, so this counts the files other than the index after all three
  // refusals.
  for (const auto& item : fs::directory_iterator(folder_)) files += item.path().filename() != kCacheIndexFile;
  EXPECT_EQ(files, 0u);
}

}  // namespace
}  // namespace engine::assets
