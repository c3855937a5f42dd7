// The script package loader: one fetch per key, a newer package replacing the older, bounded retries.
#include <gtest/gtest.h>

#include "boot/ScriptPackageLoader.h"
#include "core/Log.h"

namespace boot {
namespace {

// Writes every call except the two queries into events, so a test can compare the exact order of
// the loader's actions. Three fields steer it: pending keeps a download unfinished, error is what
// a finished download reports, and panel says whether the first script panel exists. With the
// defaults a fetch ends well at the first poll.
class FakeEnv final : public ScriptLoaderEnvironment {
 public:
  std::vector<std::string> events;
  std::string error;
  bool pending = false;
  bool panel = true;
  void StartFetch(const AssetContent& c) override { events.push_back("fetch " + c.url); }
  std::optional<std::string> PollFetch() override {
    if (pending) return std::nullopt;
    return error;
  }
  void CancelFetch() override { events.push_back("cancel"); }
  std::string RegisterScripts(const AssetContent& c) override {
    events.push_back("register " + c.url);
    return {};
  }
  bool HasFirstScriptPanel() override { return panel; }
  void RestartFirstScriptPanel() override { events.push_back("restart"); }
  void ResetScripts() override { events.push_back("reset"); }
  void SetLoadingHold(int32_t v) override { events.push_back("hold " + std::to_string(v)); }
  void ReportGaveUp() override { events.push_back("gave up"); }
};

// The crc is fixed at 9, so the key the loader stores for "cs/a" version 1 is url, version and crc
// run together: "cs/a19".
AssetContent Cs(std::string url, int32_t ver) {
  AssetContent c;
  c.url = std::move(url);
  c.ver = ver;
  c.crc = 9;
  return c;
}

class ScriptLoaderTest : public ::testing::Test {
 protected:
  // The key is static and outlives each loader. Left uncleared, it would make the next test see a
  // package as already loaded.
  void SetUp() override { ScriptPackageLoader::mStrLastCsFileNameAndCRC.clear(); }
  void TearDown() override { ScriptPackageLoader::mStrLastCsFileNameAndCRC.clear(); }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) loader_.Update(0.05f);
  }
  core::LogSink::Capture capture_;
  FakeEnv env_;
  // Must stay declared after env_: members are built in declaration order and destroyed in
  // reverse, so env_ exists for the loader's whole life.
  ScriptPackageLoader loader_{env_};
};

TEST_F(ScriptLoaderTest, SamePackageFetchedOnceThenNewerReplacesIt) {
  loader_.StartCorLoadCS(Cs("cs/a", 1));
  loader_.StartCorLoadCS(Cs("cs/a", 1));  // the server state names it again
  Run(0.2f);
  // The loading hold opens before the fetch and is released after the panel restart. The repeated
  // descriptor adds no event at all.
  EXPECT_EQ(env_.events, (std::vector<std::string>{"hold -1", "fetch cs/a", "register cs/a", "restart", "hold 1"}));
  EXPECT_EQ(ScriptPackageLoader::mStrLastCsFileNameAndCRC, "cs/a19");
  env_.events.clear();
  loader_.StartCorLoadCS(Cs("cs/b", 2));
  Run(0.2f);
  // Replacing a loaded package resets the scripts before the new fetch starts.
  EXPECT_EQ(env_.events,
            (std::vector<std::string>{"hold -1", "reset", "fetch cs/b", "register cs/b", "restart", "hold 1"}));
}

TEST_F(ScriptLoaderTest, ANewScreenOnlyRestartsThePanelForTheLoadedPackage) {
  ScriptPackageLoader::mStrLastCsFileNameAndCRC = "cs/a19";
  loader_.StartCorLoadCS(Cs("cs/a", 1));
  Run(0.2f);
  EXPECT_EQ(env_.events, (std::vector<std::string>{"restart", "hold 1"}));
}

TEST_F(ScriptLoaderTest, ALaterDescriptorStopsTheRunningDownload) {
  // Keeps the first download open, so the second descriptor has something to cancel. No reset is
  // expected, because cs/b was never registered.
  env_.pending = true;
  loader_.StartCorLoadCS(Cs("cs/b", 1));
  loader_.StartCorLoadCS(Cs("cs/c", 1));
  env_.pending = false;
  Run(0.2f);
  EXPECT_EQ(env_.events, (std::vector<std::string>{"hold -1", "fetch cs/b", "cancel", "hold -1", "fetch cs/c",
                                                   "register cs/c", "restart", "hold 1"}));
}

TEST_F(ScriptLoaderTest, FailedDownloadsBackOffAndGiveUp) {
  env_.error = "404";
  loader_.StartCorLoadCS(Cs("cs/a", 1));
  // The checks sit close around each retry: one attempt at 2.9 s, two at 3.1 s, still two at 8.6 s
  // and three at 9.2 s, which puts the waits at 3 s and then 6 s.
  Run(2.9f);
  EXPECT_EQ(loader_.attempts(), 1);
  Run(0.2f);
  EXPECT_EQ(loader_.attempts(), 2);  // after 3 s
  Run(5.5f);
  EXPECT_EQ(loader_.attempts(), 2);
  Run(0.6f);
  EXPECT_EQ(loader_.attempts(), 3);  // 6 s later
  Run(200);
  EXPECT_EQ(loader_.attempts(), ScriptPackageLoader::kMaxAttempts);
  EXPECT_FALSE(loader_.running());
  EXPECT_EQ(env_.events.back(), "gave up");
  // Adjacent literals join without separators, so the text looked for is
  // "downloadcs/aver1error:404".
  EXPECT_TRUE(
      capture_.Contains("download"
                        "cs/a"
                        "ver1"
                        "error:404"));
}

TEST_F(ScriptLoaderTest, MissingPanelIsAwaitedWithinALimit) {
  env_.panel = false;
  loader_.StartCorLoadCS(Cs("cs/a", 1));
  Run(5);
  EXPECT_TRUE(loader_.running());
  env_.panel = true;
  Run(0.5f);
  EXPECT_EQ(env_.events.back(), "hold 1");
  // A panel that never comes ends the wait.
  ScriptPackageLoader::mStrLastCsFileNameAndCRC.clear();
  FakeEnv env;
  env.panel = false;
  ScriptPackageLoader loader(env);
  loader.StartCorLoadCS(Cs("cs/x", 1));
  // 1000 updates of 0.05 s make about 50 s, while the wait above was still running after 5 s; the
  // limit lies between the two.
  for (int i = 0; i < 1000; ++i) loader.Update(0.05f);
  EXPECT_FALSE(loader.running());
  EXPECT_EQ(env.events.back(), "gave up");
}

}  // namespace
}  // namespace boot
