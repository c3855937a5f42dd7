// Pack -> serve over HTTP on loopback -> fetch -> verify -> cache -> load, with refusals and a ranged resume.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "core/Crc32.h"
#include "core/Log.h"
#include "engine/assets/ContentPacker.h"
#include "engine/assets/FileIo.h"
#include "engine/assets/HttpFetcher.h"
#include "engine/assets/PackageCache.h"

namespace engine::assets {
namespace {
namespace fs = std::filesystem;

// Fails the first transfer after `cut` bytes, as a dropped connection would; later ones go to the real fetcher.
class CuttingFetcher final : public Fetcher {
 public:
  // A cut of 0 means that no transfer is disturbed at all.
  CuttingFetcher(std::shared_ptr<Fetcher> inner, size_t cut) : inner_(std::move(inner)), cut_(cut) {}
  // The first call blocks until the real transfer has ended, shortens its bytes and adds an error,
  // then hands back a job that is already done. Setting the cut to 0 makes later calls pass
  // straight through.
  std::unique_ptr<FetchJob> Start(const std::string& url, uint64_t from) override {
    if (cut_ == 0) return inner_->Start(url, from);
    auto job = inner_->Start(url, from);
    while (!job->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto result = job->TakeResult();
    // The minimum keeps a transfer shorter than the cut from being padded with zero bytes.
    result.bytes.resize(std::min(result.bytes.size(), cut_));
    result.error = "connection dropped";
    cut_ = 0;
    return std::make_unique<Done>(std::move(result));
  }

 private:
  struct Done final : FetchJob {
    explicit Done(FetchResult r) : result(std::move(r)) {}
    bool IsDone() const override { return true; }
    uint64_t ReceivedBytes() const override { return result.bytes.size(); }
    // Moves the result out, so it can be taken just once.
    FetchResult TakeResult() override { return std::move(result); }
    FetchResult result;
  };
  std::shared_ptr<Fetcher> inner_;
  size_t cut_;
};

class HttpRoundTripTest : public ::testing::Test {
 protected:
  // The order matters. The output folder must exist before it is mounted, and the port must be
  // known before packing because it becomes part of the package URL. Packing can follow the server
  // start, since files are read when they are requested.
  void SetUp() override {
    root_ = fs::path(QO_BINARY_DIR) / "test-output" /
            ("http-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "content/Image/pictures");
    std::string picture;
    // 300000 patterned bytes, well beyond the 100000 at which the resume test cuts the transfer.
    for (int i = 0; i < 300000; ++i) picture.push_back(static_cast<char>(i * 31 % 251));
    ASSERT_TRUE(WriteFileAtomic(root_ / "content/Image/pictures/LoadingBg1.png", picture));
    for (size_t i = 0; i < seed_.size(); ++i) seed_[i] = static_cast<uint8_t>(i + 7);
    fs::create_directories(root_ / "out");
    server_.set_mount_point("/", (root_ / "out").string());
    server_.set_keep_alive_max_count(1);
    // Counts answers that continued at byte 100000 rather than starting over.
    server_.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
      // Status 206 matters as much as the header: a server that ignored the range would answer 200
      // and send the file from its start.
      if (request.get_header_value("Range") == "bytes=100000-" && response.status == 206) ++resumedAt100000_;
    });  // one request per connection: stopping never waits for an idle one
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    // Listening blocks until the server is stopped, so it needs a thread of its own.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    PackOptions options;
    options.content = root_ / "content";
    options.out = root_ / "out";
    options.baseUrl = "http://127.0.0.1:" + std::to_string(port_) + "/";
    options.signingKey = seed_;
    auto packed = PackContent(options);
    ASSERT_TRUE(packed) << packed.error();
    package_ = (*packed)[0];
  }
  // Runs even when SetUp stopped early, hence the test for a thread that was never started.
  // Stopping comes first, as the join would otherwise wait forever; destroying a thread that is
  // still joinable would end the program.
  void TearDown() override {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  // Each call names the same cache folder, so a second cache in one test finds what the first left
  // on disk. The resume test depends on this.
  PackageCacheOptions Options(std::shared_ptr<Fetcher> fetcher) {
    PackageCacheOptions options;
    options.folder = root_ / "cache";
    options.fetcher = std::move(fetcher);
    options.verify = Ed25519SignatureCheck(crypto::Ed25519PublicKeyFromSeed(seed_));
    return options;
  }
  // Calls Update up to 5000 times with 2 ms pauses, about ten seconds at least, so a stuck request
  // fails the test and does not hang it. Progress is sampled after each Update when the caller
  // wants it.
  std::shared_ptr<PackageRequest> Wait(PackageCache& cache, std::shared_ptr<PackageRequest> request,
                                       std::vector<float>* progress = nullptr) {
    for (int i = 0; i < 5000 && !request->IsDone(); ++i) {
      cache.Update();
      if (progress) progress->push_back(request->Progress());
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(request->IsDone());
    return request;
  }

  fs::path root_;
  crypto::Ed25519Seed seed_{};
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  PackedPackage package_;
  // Atomic because the logger runs on the server's threads while the test reads the count.
  std::atomic<int> resumedAt100000_{0};
  http::HttpClient client_;
  core::LogSink::Capture quiet_;  // expected errors stay out of the test output
};

TEST_F(HttpRoundTripTest, FetchesVerifiesCachesAndLoads) {
  PackageCache cache(Options(std::make_shared<HttpFetcher>(client_)));
  std::vector<float> progress;
  auto request =
      Wait(cache, cache.Fetch(package_.url, package_.kind, package_.version, package_.crc, package_.size), &progress);
  ASSERT_EQ(request->Error(), "");
  ASSERT_TRUE(request->GetPackage());
  EXPECT_EQ(request->GetPackage()->Read("LoadingBg1", AssetType::Texture)->size(), 300000u);
  // Progress may pause but must not go back, and it has to end at exactly 1.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(cache.IsVersionCached(package_.url, package_.version));
}

TEST_F(HttpRoundTripTest, RefusesTamperedAndUnsignedPackages) {
  // Tampered on the server, with a gateway CRC that matches the tampered bytes: the signature catches it.
  const fs::path file = root_ / "out/Image/pictures.pkg";
  auto bytes = *ReadWholeFile(file);
  // Flipping some bits of one middle byte always changes it and keeps the length, so the size
  // still matches.
  bytes[bytes.size() / 2] ^= 0x5A;
  ASSERT_TRUE(WriteFileAtomic(file, bytes));
  PackageCache cache(Options(std::make_shared<HttpFetcher>(client_)));
  auto tampered =
      Wait(cache, cache.Fetch(package_.url, package_.kind, package_.version, core::Crc32(bytes), package_.size));
  EXPECT_NE(tampered->Error().find("bad signature"), std::string::npos) << tampered->Error();
  // The gateway's own CRC catches it first.
  auto wrongCrc = Wait(cache, cache.Fetch(package_.url, package_.kind, package_.version, package_.crc, package_.size));
  EXPECT_NE(wrongCrc->Error().find("checksum mismatch"), std::string::npos) << wrongCrc->Error();
  // No signature file on the server.
  fs::remove(root_ / "out/Image/pictures.pkg.sig");
  auto unsigned_ =
      Wait(cache, cache.Fetch(package_.url, package_.kind, package_.version, core::Crc32(bytes), package_.size));
  EXPECT_NE(unsigned_->Error().find("no signature"), std::string::npos) << unsigned_->Error();
  // None of the three refused downloads may count as cached.
  EXPECT_FALSE(cache.IsVersionCached(package_.url, package_.version));
}

TEST_F(HttpRoundTripTest, BrokenDownloadResumesWithARangedRequest) {
  auto http = std::make_shared<HttpFetcher>(client_);
  {
    // This cache lives in its own block and is gone before the next one opens the folder, so the
    // partial download has to survive on disk, not in memory.
    PackageCache cache(Options(std::make_shared<CuttingFetcher>(http, 100000)));
    auto broken = Wait(cache, cache.Fetch(package_.url, package_.kind, package_.version, package_.crc, package_.size));
    EXPECT_NE(broken->Error().find("connection dropped"), std::string::npos) << broken->Error();
  }
  PackageCache cache(Options(http));
  auto resumed = Wait(cache, cache.Fetch(package_.url, package_.kind, package_.version, package_.crc, package_.size));
  ASSERT_EQ(resumed->Error(), "");
  EXPECT_EQ(resumed->GetPackage()->Read("LoadingBg1", AssetType::Texture)->size(), 300000u);
  // Loading the picture would also succeed after a full new download. The count proves that the
  // transfer continued at byte 100000, and did so once.
  EXPECT_EQ(resumedAt100000_.load(), 1);
}

}  // namespace
}  // namespace engine::assets

namespace engine::assets {
namespace {

// The start of the range must equal the requested byte as a whole number. With 100 requested,
// 1000-1999 is refused although its text begins with 100, and so is 10-199. The end and total may
// be missing, as in "bytes 100-", but the unit must be in lower case.
TEST(ContentRangeCheck, OnlyARangeFromTheAskedByteContinues) {
  struct Case {
    std::string_view range;
    uint64_t from;
    bool continues;
  };
  for (const Case& c : std::initializer_list<Case>{{"bytes 100-199/200", 100, true},
                                                   {"bytes 100-", 100, true},
                                                   {"bytes 0-199/200", 100, false},
                                                   {"bytes 1000-1999/2000", 100, false},
                                                   {"bytes 10-199/200", 100, false},
                                                   {"BYTES 100-199/200", 100, false},
                                                   {"", 100, false}}) {
    auto checked = CheckContentRange(c.range, c.from);
    EXPECT_EQ(checked.ok(), c.continues) << c.range;
    if (!checked) {
      EXPECT_NE(checked.error().find("unexpected Content-Range"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace engine::assets
