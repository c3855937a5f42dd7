// Package cache: download, verify, store, serve, refuse, resume, expire and evict, against a scripted fetcher.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/Crc32.h"
#include "core/Log.h"
#include "engine/assets/FileIo.h"
#include "engine/assets/PackageCache.h"
#include "engine/assets/PackageWriter.h"
#include "engine/crypto/Ed25519.h"

namespace engine::assets {
namespace {
namespace fs = std::filesystem;

// Serves url -> bytes; a transfer takes `polls` Update calls; `cutAfter` makes the next transfer of a url stop
// with an error after that many bytes.
class ScriptedFetcher final : public Fetcher {
 public:
  std::map<std::string, std::string> files;
  // One-shot per url: the entry is erased when it is used, so the next attempt gets through.
  std::map<std::string, size_t> cutAfter;
  int polls = 1;
  // Every Start in order, signatures and 404 answers included. Tests count these to prove what did
  // or did not go over the network.
  std::vector<std::pair<std::string, uint64_t>> starts;
  // Plays a server without range support: it answers with the whole file from offset 0, whatever
  // offset was asked for.
  bool ignoreRange = false;

  std::unique_ptr<FetchJob> Start(const std::string& url, uint64_t from) override {
    starts.emplace_back(url, from);
    FetchResult result;
    auto it = files.find(url);
    if (it == files.end()) {
      result.error = "404 not found";
    } else {
      // An offset past the end falls back to 0, since substr would throw there. An offset equal to
      // the size is allowed and gives an empty answer.
      const uint64_t start = ignoreRange || from > it->second.size() ? 0 : from;
      // Tells the receiver where the bytes belong in the file. It can differ from the offset asked
      // for, and the resume test depends on that.
      result.offset = start;
      result.bytes = it->second.substr(start);
      if (auto cut = cutAfter.find(url); cut != cutAfter.end()) {
        // The cut counts from the start of this transfer, not of the file. The bytes before it are
        // still delivered along with the error, so the receiver has something to resume from.
        result.bytes.resize(std::min(result.bytes.size(), cut->second));
        result.error = "connection reset";
        cutAfter.erase(cut);
      }
    }
    return std::make_unique<Job>(std::move(result), polls);
  }

 private:
  class Job final : public FetchJob {
   public:
    Job(FetchResult result, int polls) : result_(std::move(result)), left_(polls) {}
    // Asking is what moves the job forward, hence the mutable counter in a const method. With
    // `polls` at 3 the answers are false, false, true; an extra call in an update would shorten
    // the transfer.
    bool IsDone() const override { return --left_ <= 0; }
    // Half of the answer for as long as the job runs, which gives the progress test a value
    // strictly between 0 and 1.
    uint64_t ReceivedBytes() const override { return result_.bytes.size() / 2; }
    // Moves the result out, so it can be taken once.
    FetchResult TakeResult() override { return std::move(result_); }

   private:
    FetchResult result_;
    mutable int left_;
  };
};

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class PackageCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(QO_BINARY_DIR) / "test-output" /
              ("package-cache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    // A fixed pattern keeps keys and signatures the same on every run. The cast keeps the low 8
    // bits: the last index, 31, gives 404, stored as 148.
    for (size_t i = 0; i < seed_.size(); ++i) seed_[i] = static_cast<uint8_t>(i * 13 + 1);
    publicKey_ = crypto::Ed25519PublicKeyFromSeed(seed_);
    fetcher_ = std::make_shared<ScriptedFetcher>();
  }

  // Each call opens another cache over the same folder, which is how tests play a restart. Fetcher
  // and clock are shared with the caches opened before it.
  std::unique_ptr<PackageCache> MakeCache(uint64_t maxBytes = 0) {
    PackageCacheOptions options;
    options.folder = folder_;
    options.maxBytes = maxBytes;
    options.fetcher = fetcher_;
    options.verify = Ed25519SignatureCheck(publicKey_);
    // Reads `now_` at the time of the call, so a test can move time for a cache that is already
    // open. It captures the fixture, which must outlive the cache.
    options.nowSeconds = [this] { return now_; };
    return std::make_unique<PackageCache>(std::move(options));
  }

  // Signs the claim it is given without comparing it to the header inside `bytes`. That lets tests
  // make a valid signature over a package whose header says something else.
  std::string Sign(ContentPackageKind kind, const std::string& url, int32_t version, std::string_view bytes) {
    auto signature =
        crypto::Ed25519Sign(seed_, AsBytes(PackageSigningMessage(kind, PackageNameOfUrl(url), version, bytes)));
    return std::string(signature.begin(), signature.end());
  }

  // Publishes a signed table package at url; returns its bytes.
  std::string Publish(const std::string& url, uint32_t version, std::string payload = "x") {
    PackageWriter writer(ContentPackageKind::Csv, version, 1);
    EXPECT_TRUE(writer.Add("ST_Item", AssetType::Text, payload));
    std::string bytes = writer.Finish();
    auto signature = Sign(ContentPackageKind::Csv, url, version, bytes);
    // Publishing again at the same url replaces both served files, so a test can offer a new
    // version or undo earlier damage.
    fetcher_->files[url] = bytes;
    fetcher_->files[url + ".sig"] = signature;
    return bytes;
  }

  // Runs Update until the request ends, well or badly; callers check the error themselves. `bytes`
  // is the published content that gives the CRC, and a `size` of 0 means its length.
  std::shared_ptr<PackageRequest> FetchAndWait(PackageCache& cache, const std::string& url, int32_t version,
                                               const std::string& bytes, uint64_t size = 0) {
    auto request = cache.Fetch(url, ContentPackageKind::Csv, version, core::Crc32(bytes), size ? size : bytes.size());
    // At most 20 updates, so a stuck request fails the expectation below instead of hanging the
    // test.
    for (int i = 0; i < 20 && !request->IsDone(); ++i) cache.Update();
    EXPECT_TRUE(request->IsDone());
    return request;
  }

  fs::path folder_;
  crypto::Ed25519Seed seed_{};
  crypto::Ed25519PublicKey publicKey_{};
  std::shared_ptr<ScriptedFetcher> fetcher_;
  // Clock in seconds that moves only when a test adds to it, so ages in the expiry test are exact.
  int64_t now_ = 1'700'000'000;
  core::LogSink::Capture quiet_;  // expected errors stay out of the test output
};

TEST_F(PackageCacheTest, DownloadsWithProgressThenServesFromCache) {
  const std::string url = "http://127.0.0.1/Csv/tables.pkg";
  const std::string bytes = Publish(url, 3, std::string(4000, 't'));
  // Three polls leave updates in which the transfer is still running, so partial progress can be
  // observed.
  fetcher_->polls = 3;
  auto cache = MakeCache();
  ASSERT_TRUE(cache->Ready());
  EXPECT_FALSE(cache->IsVersionCached(url, 3));

  auto request = cache->Fetch(url, ContentPackageKind::Csv, 3, core::Crc32(bytes), bytes.size());
  // The first reading is taken before any Update and must be 0.
  std::vector<float> progress{request->Progress()};
  while (!request->IsDone()) {
    cache->Update();
    progress.push_back(request->Progress());
  }
  ASSERT_EQ(request->Error(), "");
  ASSERT_TRUE(request->GetPackage());
  EXPECT_EQ(request->GetPackage()->Read("ST_Item"), std::string(4000, 't'));
  EXPECT_EQ(progress.front(), 0.0f);
  EXPECT_EQ(progress.back(), 1.0f);
  // Progress may stand still but must not go back, for instance when the transfer ends and the
  // checks begin.
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_GT(std::count_if(progress.begin(), progress.end(), [](float p) { return p > 0 && p < 1; }), 0);
  EXPECT_TRUE(cache->IsVersionCached(url, 3));

  // A new cache over the same folder serves it without the network, at once.
  fetcher_->starts.clear();
  // The first cache is still open here, so the index must already be on disk once a request is
  // done, not just when the cache is destroyed.
  auto again = MakeCache();
  EXPECT_TRUE(again->IsVersionCached(url, 3));
  auto cached = again->Fetch(url, ContentPackageKind::Csv, 3, core::Crc32(bytes), bytes.size());
  // No Update runs in between: a cached package is complete when Fetch returns.
  EXPECT_TRUE(cached->IsDone());
  EXPECT_EQ(cached->Error(), "");
  EXPECT_TRUE(fetcher_->starts.empty());
}

TEST_F(PackageCacheTest, RefusesBadDownloadsAndKeepsNothingOfThem) {
  const std::string url = "http://127.0.0.1/Cs/scripts.pkg";
  struct Case {
    const char* name;
    // The CRC basis starts as the published bytes. Changing it stands for a gateway that announces
    // another checksum, while the announced size stays that of the published package.
    std::function<void(ScriptedFetcher&, std::string&)> setup;  // may change what is served and the CRC basis
    const char* expected;
  };
  // Each case passes the checks before the one it aims at, so the error text shows which check
  // refused it. The truncated file, for example, is one byte shorter than announced and fails on
  // its size.
  const Case cases[] = {
      {"wrong CRC", [](ScriptedFetcher&, std::string& crcBasis) { crcBasis += "!"; }, "checksum mismatch"},
      {"tampered package",
       [&](ScriptedFetcher& f, std::string& crcBasis) {
         f.files[url].back() ^= 1;  // a gateway CRC matching the tampered file does not help it
         crcBasis = f.files[url];
       },
       "bad signature"},
      {"missing signature", [&](ScriptedFetcher& f, std::string&) { f.files.erase(url + ".sig"); }, "no signature"},
      {"truncated download", [&](ScriptedFetcher& f, std::string&) { f.files[url].pop_back(); }, "truncated"},
      {"not a package",
       [&](ScriptedFetcher& f, std::string& crcBasis) {
         // Same length as the real package, with matching CRC and a valid signature, so size,
         // checksum and signature all pass and the refusal has to come from opening the package.
         f.files[url] = std::string(crcBasis.size(), 'z');
         f.files[url + ".sig"] = Sign(ContentPackageKind::Csv, url, 5, f.files[url]);
         crcBasis = f.files[url];
       },
       "bad magic"},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder_);
    // Publishes anew for each case, since the previous one may have damaged or erased the served
    // files.
    const std::string bytes = Publish(url, 5);
    std::string crcBasis = bytes;
    c.setup(*fetcher_, crcBasis);
    auto cache = MakeCache();
    // A new capture per case, so the error logged by an earlier case cannot satisfy this one's
    // check.
    core::LogSink::Capture capture;
    auto request = cache->Fetch(url, ContentPackageKind::Csv, 5, core::Crc32(crcBasis), bytes.size());
    for (int i = 0; i < 10 && !request->IsDone(); ++i) cache->Update();
    ASSERT_TRUE(request->IsDone()) << c.name;
    EXPECT_EQ(request->GetPackage(), nullptr) << c.name;
    EXPECT_NE(request->Error().find(c.expected), std::string::npos) << c.name << ": " << request->Error();
    EXPECT_TRUE(capture.Contains(core::LogLevel::Error, c.expected)) << c.name;
    EXPECT_FALSE(cache->IsVersionCached(url, 5)) << c.name;
    // A refused download must not set the accepted version either, or a bad file could block the
    // good one that follows.
    EXPECT_EQ(cache->AcceptedVersion(ContentPackageKind::Csv, PackageNameOfUrl(url)), std::nullopt) << c.name;
  }
}

TEST_F(PackageCacheTest, BrokenDownloadResumesWhereItStopped) {
  const std::string url = "http://127.0.0.1/Image/big.pkg";
  const std::string bytes = Publish(url, 2, std::string(3000, 'i'));
  // The first transfer delivers bytes 0 to 999 and then fails; the package is larger than its
  // 3000-byte payload.
  fetcher_->cutAfter[url] = 1000;
  auto cache = MakeCache();
  // The request itself ends with the error and is not retried. What arrived stays in the folder
  // for the next Fetch to continue.
  auto first = FetchAndWait(*cache, url, 2, bytes);
  EXPECT_NE(first->Error().find("connection reset"), std::string::npos) << first->Error();
  auto second = FetchAndWait(*cache, url, 2, bytes);
  EXPECT_EQ(second->Error(), "");
  // The file's transfers (each signature travels beside its file): the second asks for the rest only.
  std::vector<std::pair<std::string, uint64_t>> fileStarts;
  for (const auto& start : fetcher_->starts)
    if (start.first == url) fileStarts.push_back(start);
  ASSERT_EQ(fileStarts.size(), 2u);
  EXPECT_EQ(fileStarts[0], std::make_pair(url, uint64_t{0}));
  // Offset 1000 is exactly the number of bytes kept: a smaller one would fetch some twice, a
  // larger one would leave a gap.
  EXPECT_EQ(fileStarts[1], std::make_pair(url, uint64_t{1000}));
  EXPECT_EQ(second->GetPackage()->Read("ST_Item"), std::string(3000, 'i'));

  // A server that ignores the range answers from byte 0: the staging file starts over and still checks out.
  fs::remove_all(folder_);
  fetcher_->cutAfter[url] = 500;
  // The second transfer asks from byte 500 but is answered from 0. Appending that answer would
  // leave 500 bytes too many, so the cache must go by the offset in the result.
  fetcher_->ignoreRange = true;
  auto cache2 = MakeCache();
  FetchAndWait(*cache2, url, 2, bytes);
  EXPECT_EQ(FetchAndWait(*cache2, url, 2, bytes)->Error(), "");
}

TEST_F(PackageCacheTest, DamagedCachedCopyIsFetchedAgain) {
  const std::string url = "http://127.0.0.1/Sound/sfx.pkg";
  const std::string bytes = Publish(url, 4);
  auto cache = MakeCache();
  ASSERT_EQ(FetchAndWait(*cache, url, 4, bytes)->Error(), "");
  for (const auto& item : fs::directory_iterator(folder_)) {
    if (item.path().extension() == ".pkg") {
      auto damaged = *ReadWholeFile(item.path());
      // Flips a byte without changing the size, so looking at the file's length is not enough to
      // notice it.
      damaged[40] ^= 0xFF;
      ASSERT_TRUE(WriteFileAtomic(item.path(), damaged));
    }
  }
  // Forgets the first download, so the count at the end covers the repeat alone.
  fetcher_->starts.clear();
  core::LogSink::Capture capture;
  // The same cache still lists version 4, so Fetch has to check the stored file rather than rely
  // on its index.
  auto request = FetchAndWait(*cache, url, 4, bytes);
  // A cached file that vanished does not count as cached after a restart.
  for (const auto& item : fs::directory_iterator(folder_)) {
    if (item.path().extension() == ".pkg") fs::remove(item.path());
  }
  // The index on disk still names the package; opening the cache has to compare its entries with
  // the files present.
  EXPECT_FALSE(MakeCache()->IsVersionCached(url, 4));
  EXPECT_EQ(request->Error(), "");
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "is damaged (checksum mismatch); fetching it again"));
  EXPECT_EQ(fetcher_->starts.size(), 2u);  // package and signature again
}

TEST_F(PackageCacheTest, OlderVersionIsRefusedAndNewerReplacesOlder) {
  const std::string url = "http://127.0.0.1/Interface/ui.pkg";
  auto cache = MakeCache();
  const std::string v9 = Publish(url, 9);
  ASSERT_EQ(FetchAndWait(*cache, url, 9, v9)->Error(), "");
  const std::string v10 = Publish(url, 10);
  ASSERT_EQ(FetchAndWait(*cache, url, 10, v10)->Error(), "");
  // Same kind and name, so version 10 takes the place of 9 and the two are not kept side by side.
  EXPECT_FALSE(cache->IsVersionCached(url, 9));
  EXPECT_TRUE(cache->IsVersionCached(url, 10));

  // A staging file left by a broken download of version 11 goes once version 12 is accepted.
  const std::string v11 = Publish(url, 11, std::string(2000, 'e'));
  fetcher_->cutAfter[url] = 100;
  // The result is ignored because this fetch is meant to break after 100 bytes. Version 11 is not
  // accepted, but its staging file remains.
  FetchAndWait(*cache, url, 11, v11);
  auto parts = [&] {
    size_t count = 0;
    // The comparison adds 0 or 1 for each file, which makes this a count of staging files.
    for (const auto& item : fs::directory_iterator(folder_)) count += item.path().extension() == ".part";
    return count;
  };
  EXPECT_EQ(parts(), 1u);
  const std::string v12 = Publish(url, 12);
  ASSERT_EQ(FetchAndWait(*cache, url, 12, v12)->Error(), "");
  EXPECT_EQ(parts(), 0u);

  const std::string v8 = Publish(url, 8);
  // Version 8 is correctly signed and its CRC matches, so the version alone refuses it. The
  // request is done at once, without an Update.
  auto old = cache->Fetch(url, ContentPackageKind::Csv, 8, core::Crc32(v8), v8.size());
  EXPECT_TRUE(old->IsDone());
  EXPECT_NE(old->Error().find("version 12 was already accepted"), std::string::npos) << old->Error();
  // The rule survives a restart.
  EXPECT_EQ(MakeCache()->AcceptedVersion(ContentPackageKind::Csv, PackageNameOfUrl(url)), 12);
}

TEST_F(PackageCacheTest, ASignedPackageCannotBeReplayedAsAnotherPackageOrVersion) {
  // An old table package, signed once, is offered as other things; each claim is refused.
  const std::string tablesUrl = "https://h/Csv/tables.pkg";
  const std::string tables = Publish(tablesUrl, 1);
  // Copied before the loop, which overwrites the served signature at this same url.
  const std::string tablesSignature = fetcher_->files[tablesUrl + ".sig"];
  // The first four cases change kind, name or version under the old signature and fail there,
  // because the signed message contains all three. The last two carry a signature made for the
  // false claim, so that check passes and the comparison with the package header must refuse them.
  struct Case {
    const char* name;
    std::string url;
    ContentPackageKind kind;
    int32_t version;
    std::string signature;  // served beside the table package's bytes
    const char* expected;
  };
  // A signature that does cover the claim, over bytes whose header says otherwise (a packer's mistake).
  const Case cases[] = {
      {"as the script package", "https://h/Cs/scripts.pkg", ContentPackageKind::Cs, 9, tablesSignature,
       "bad signature"},
      {"under another name", "https://h/Csv/other.pkg", ContentPackageKind::Csv, 1, tablesSignature, "bad signature"},
      {"as a later version", "https://h/Csv/tables.pkg", ContentPackageKind::Csv, 9, tablesSignature, "bad signature"},
      {"as another kind", "https://h/Csv/tables.pkg", ContentPackageKind::Cs, 1, tablesSignature, "bad signature"},
      {"header of another kind", "https://h/Cs/tables.pkg", ContentPackageKind::Cs, 1,
       Sign(ContentPackageKind::Cs, tablesUrl, 1, tables), "header says Csv version 1"},
      {"header of another version", "https://h/Csv/tables.pkg", ContentPackageKind::Csv, 9,
       Sign(ContentPackageKind::Csv, tablesUrl, 9, tables), "header says Csv version 1"},
  };
  for (const auto& c : cases) {
    fs::remove_all(folder_);
    fetcher_->files[c.url] = tables;
    fetcher_->files[c.url + ".sig"] = c.signature;
    auto cache = MakeCache();
    // CRC and size are those of the bytes served, so these first checks pass and the refusal comes
    // from the signature or the header.
    auto request = cache->Fetch(c.url, c.kind, c.version, core::Crc32(tables), tables.size());
    for (int i = 0; i < 10 && !request->IsDone(); ++i) cache->Update();
    ASSERT_TRUE(request->IsDone()) << c.name;
    EXPECT_EQ(request->GetPackage(), nullptr) << c.name;
    EXPECT_NE(request->Error().find(c.expected), std::string::npos) << c.name << ": " << request->Error();
    EXPECT_FALSE(cache->IsVersionCached(c.url, c.version)) << c.name;
  }
}

TEST_F(PackageCacheTest, TheRollbackGuardFollowsThePackageNotItsAddress) {
  auto cache = MakeCache();
  const std::string v10 = Publish("https://h/Csv/tables.pkg", 10);
  ASSERT_EQ(FetchAndWait(*cache, "https://h/Csv/tables.pkg", 10, v10)->Error(), "");
  // Accepted versions are looked up by kind and name, here Csv and `tables`; the address plays no
  // part.
  EXPECT_EQ(cache->AcceptedVersion(ContentPackageKind::Csv, "tables"), 10);
  // The same package from another address (the stack's port changes every run) at an older version.
  const std::string v9 = Publish("http://127.0.0.1:4321/Csv/tables.pkg", 9);
  // Version 9 is validly signed and comes from a url this cache has not seen. A guard that went by
  // url would let it in.
  auto old =
      cache->Fetch("http://127.0.0.1:4321/Csv/tables.pkg", ContentPackageKind::Csv, 9, core::Crc32(v9), v9.size());
  EXPECT_TRUE(old->IsDone());
  EXPECT_NE(old->Error().find("version 10 was already accepted"), std::string::npos) << old->Error();
  EXPECT_EQ(MakeCache()->AcceptedVersion(ContentPackageKind::Csv, "tables"), 10);
}

TEST_F(PackageCacheTest, PlainHttpOnlyFromThisMachine) {
  const std::pair<const char*, bool> urls[] = {
      {"http://127.0.0.1:8080/Csv/tables.pkg", true},
      {"http://127.1.2.3/Csv/tables.pkg", true},
      {"http://localhost/Csv/tables.pkg", true},
      {"HTTP://LOCALHOST:80/Csv/tables.pkg", true},
      {"http://[::1]:8080/Csv/tables.pkg", true},
      {"https://cdn.example/Csv/tables.pkg", true},
      {"http://cdn.example/Csv/tables.pkg", false},
      {"http://127.0.0.1.example/Csv/tables.pkg", false},
      {"http://127.0.0.1@cdn.example/Csv/tables.pkg", false},
      {"http://128.0.0.1/Csv/tables.pkg", false},
      {"http://[::2]/Csv/tables.pkg", false},
  };
  for (const auto& [url, allowed] : urls) EXPECT_EQ(PackageUrlAllowed(url), allowed) << url;
  auto cache = MakeCache();
  const std::string bytes = Publish("http://cdn.example/Csv/tables.pkg", 1);
  auto request =
      cache->Fetch("http://cdn.example/Csv/tables.pkg", ContentPackageKind::Csv, 1, core::Crc32(bytes), bytes.size());
  EXPECT_TRUE(request->IsDone());
  EXPECT_NE(request->Error().find("plain http"), std::string::npos) << request->Error();
  // The signed package is available from the fetcher, yet not even a first request goes out: the
  // url is judged before a transfer starts.
  EXPECT_TRUE(fetcher_->starts.empty());
}

TEST_F(PackageCacheTest, ExpiryAndSizeLimitEvict) {
  auto cache = MakeCache();
  const std::string a = Publish("https://h/a.pkg", 1, std::string(1000, 'a'));
  const std::string b = Publish("https://h/b.pkg", 1, std::string(1000, 'b'));
  const std::string c = Publish("https://h/c.pkg", 1, std::string(1000, 'c'));
  // Counting from the starting time, b is last used at 100, c at 200 and a at 300, since a is
  // fetched a second time below.
  FetchAndWait(*cache, "https://h/a.pkg", 1, a);
  now_ += 100;
  FetchAndWait(*cache, "https://h/b.pkg", 1, b);
  now_ += 100;
  FetchAndWait(*cache, "https://h/c.pkg", 1, c);
  now_ += 100;
  // Served from the cache, and this must still renew the time of last use; otherwise a, not b,
  // would be the oldest.
  FetchAndWait(*cache, "https://h/a.pkg", 1, a);  // a is now the most recently used

  // Limit for two: b, the least recently used, goes.
  cache->SetMaxBytes(a.size() + c.size());
  EXPECT_TRUE(cache->IsVersionCached("https://h/a.pkg", 1));
  EXPECT_FALSE(cache->IsVersionCached("https://h/b.pkg", 1));
  EXPECT_TRUE(cache->IsVersionCached("https://h/c.pkg", 1));

  // c was last used 100 s before a: one second past the expiry of c, only c goes.
  now_ += static_cast<int64_t>(kPackageCacheExpirySeconds) - 100 + 1;
  // Opening a cache already drops what has expired. The size limit is passed again so that it
  // cannot be the cause of c going.
  auto reopened = MakeCache(a.size() + c.size());
  EXPECT_TRUE(reopened->IsVersionCached("https://h/a.pkg", 1));
  EXPECT_FALSE(reopened->IsVersionCached("https://h/c.pkg", 1));
  // Brings a to one second past its expiry as well. Here the cache is open, so Evict has to be
  // called to act on it.
  now_ += 100;
  reopened->Evict();
  EXPECT_FALSE(reopened->IsVersionCached("https://h/a.pkg", 1));
  EXPECT_EQ(reopened->UsedBytes(), 0u);
}

TEST_F(PackageCacheTest, DamagedIndexStartsAfreshAndStrayFilesGo) {
  auto cache = MakeCache();
  const std::string bytes = Publish("https://h/a.pkg", 1);
  FetchAndWait(*cache, "https://h/a.pkg", 1, bytes);
  // Closes the cache before its files are changed, so that it cannot write its own index over the
  // damaged one.
  cache.reset();
  // JSON cut off in the middle, as a broken write would leave it.
  ASSERT_TRUE(WriteFileAtomic(folder_ / kCacheIndexFile, "{\"entries\": [1, 2"));
  ASSERT_TRUE(WriteFileAtomic(folder_ / "left.tmp123-0", "junk"));
  core::LogSink::Capture capture;
  auto fresh = MakeCache();
  EXPECT_TRUE(fresh->Ready());
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "is damaged"));
  EXPECT_FALSE(fresh->IsVersionCached("https://h/a.pkg", 1));
  size_t files = 0;
  // Counts everything except the index. The stored package has to go too: with the index lost,
  // nothing lists it any more.
  for (const auto& item : fs::directory_iterator(folder_)) files += item.path().filename() != kCacheIndexFile;
  EXPECT_EQ(files, 0u);
}

TEST_F(PackageCacheTest, SameRequestInFlightSharesOneTransfer) {
  const std::string bytes = Publish("https://h/a.pkg", 1);
  // Two polls keep the transfer running when the second Fetch comes. No Update lies between the
  // two calls, so the first cannot have finished.
  fetcher_->polls = 2;
  auto cache = MakeCache();
  auto first = cache->Fetch("https://h/a.pkg", ContentPackageKind::Csv, 1, core::Crc32(bytes), bytes.size());
  auto second = cache->Fetch("https://h/a.pkg", ContentPackageKind::Csv, 1, core::Crc32(bytes), bytes.size());
  for (int i = 0; i < 10 && !second->IsDone(); ++i) cache->Update();
  EXPECT_EQ(first->GetPackage(), second->GetPackage());
  // Needed beside the comparison above, which would also hold if both requests had failed and
  // returned null.
  ASSERT_TRUE(first->GetPackage());
  // One start for the package and one for its signature; two separate downloads would make four.
  EXPECT_EQ(fetcher_->starts.size(), 2u);
}

TEST(FolderFetcherTest, ServesOnlyInsideItsFolder) {
  const fs::path root = fs::path(QO_BINARY_DIR) / "test-output" / "folder-fetcher";
  fs::create_directories(root / "Csv");
  // The folder is not wiped between runs; this write replaces a file left by an earlier one.
  ASSERT_TRUE(WriteFileAtomic(root / "Csv" / "t.pkg", "0123456789"));
  FolderFetcher fetcher("http://content/", root);
  struct Case {
    std::string url;
    uint64_t from;
    std::string bytes;
    bool ok;
  } cases[] = {
      {"http://content/Csv/t.pkg", 0, "0123456789", true},
      {"http://content/Csv/t.pkg", 4, "456789", true},
      {"http://content/Csv/../Csv/t.pkg", 0, "", false},
      {"http://content//etc/passwd", 0, "", false},
      {"http://other/Csv/t.pkg", 0, "", false},
      {"http://content/Csv/none.pkg", 0, "", false},
  };
  for (const auto& c : cases) {
    auto job = fetcher.Start(c.url, c.from);
    // The folder fetcher does its reading in Start, so the job is complete at once, for refusals
    // too.
    ASSERT_TRUE(job->IsDone());
    auto result = job->TakeResult();
    EXPECT_EQ(result.error.empty(), c.ok) << c.url << " " << result.error;
    EXPECT_EQ(result.bytes, c.bytes) << c.url;
  }
}

}  // namespace
}  // namespace engine::assets

namespace engine::assets {
namespace {

TEST(PackageCacheIndexText, KeepsWholeEntriesAndDropsBrokenOnes) {
  // One entry is whole. The others lack kind and name, have text as version, a negative CRC or an
  // unknown kind, or are not an object at all. Each is dropped alone, without spoiling the rest.
  // Accepted versions are keyed by kind and name, so the one keyed by a url is dropped as well.
  auto index = ParsePackageCacheIndex(R"({"format": 1, "entries": [
      {"url": "https://c/tables.pkg", "kind": "Csv", "name": "tables", "version": 3, "crc": 4023233417,
       "size": 2048, "lastUsed": 1767000000},
      {"url": "https://c/old.pkg", "version": 1, "crc": 2, "size": 3, "lastUsed": 4},
      {"url": "https://c/bad.pkg", "kind": "Csv", "name": "bad", "version": "x", "crc": 2, "size": 3, "lastUsed": 4},
      {"url": "https://c/neg.pkg", "kind": "Csv", "name": "neg", "version": 1, "crc": -1, "size": 3, "lastUsed": 4},
      {"url": "https://c/what.pkg", "kind": "Nope", "name": "what", "version": 1, "crc": 2, "size": 3, "lastUsed": 4},
      7],
    "accepted": {"Csv/tables": 3, "https://c/tables.pkg": 9}})");
  ASSERT_TRUE(index) << index.error();
  ASSERT_EQ(index->entries.size(), 1u);
  EXPECT_EQ(index->entries[0].name, "tables");
  // Above 2147483647, so it would not survive being read as a signed 32-bit number.
  EXPECT_EQ(index->entries[0].crc, 4023233417u);
  EXPECT_EQ(index->accepted, (std::map<std::string, int32_t, std::less<>>{{"Csv/tables", 3}}));

  // Writes the cleaned index and reads it back: what the writer produces must pass the parser's
  // own checks.
  auto again = ParsePackageCacheIndex(PackageCacheIndexText(*index));
  ASSERT_TRUE(again);
  ASSERT_EQ(again->entries.size(), 1u);
  EXPECT_EQ(again->entries[0].url, "https://c/tables.pkg");
  EXPECT_EQ(again->entries[0].lastUsed, 1767000000);
  EXPECT_EQ(again->accepted, index->accepted);

  // A whole text that is not a JSON object, such as `[1]` or `null`, is an error just like one
  // that is cut off; neither counts as an empty index.
  for (std::string_view damaged : {"", "[1]", "{\"entries\": ", "null"}) {
    EXPECT_FALSE(ParsePackageCacheIndex(damaged)) << damaged;
  }
}

}  // namespace
}  // namespace engine::assets
