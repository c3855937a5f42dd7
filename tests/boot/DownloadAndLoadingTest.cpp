// The download and loading screen: stage sequence, download label, load-pass shares, failure budgets and the
// hand-over to the main scene whichever order the sync and the routine's end come in.
#include <gtest/gtest.h>

#include <cmath>

#include "boot/LoadingOverlays.h"
#include "boot/PanelDownloadAndLoading.h"
#include "core/Log.h"

namespace boot {
namespace {

using State = PanelDownloadAndLoading::State;

// Stands in for the network, the tables and the main scene. A test scripts the answers through the
// public fields and then checks events, which lists the calls in the order the screen made them.
// Process-network calls, finished logins and queue clearings are kept in their own fields, so they
// do not disturb comparisons of the whole event list.
class FakeEnv final : public LoadingEnvironment {
 public:
  std::vector<std::string> events;
  std::map<std::string, std::string> fetchErrors;
  int fetchPolls = 0;  // polls until a fetch completes
  int pollsLeft = 0;
  float progress = 0;
  std::string fetching;
  // A value that stays non-zero keeps the screen waiting for the scripts until its 120 s budget
  // runs out.
  int32_t hold = 0;
  bool connected = true;
  bool sceneLoaded = false;
  // Empty until StartMainSceneLoad sets it to 0; a test moves it on by hand.
  std::optional<float> sceneProgress;
  // While this is 0 the screen stays in Done; 1 lets it go on to AllDone.
  int32_t kaiFu = 0;
  bool account = true;
  bool cityMap = true;
  std::vector<std::pair<std::string, float>> pnCalls;
  int finishLogin = 0;
  int clearQueue = 0;
  std::string backBox;
  std::string Last() const { return events.empty() ? std::string() : events.back(); }

  void StartFetch(ContentPackageKind, const AssetContent& content) override {
    fetching = content.url;
    pollsLeft = fetchPolls;
    events.push_back("fetch " + content.url);
  }
  std::optional<std::string> PollFetch() override {
    // The test looks at the count before lowering it: fetchPolls 5 gives five unfinished polls and
    // the sixth completes, while 0 completes on the first. StartFetch sets the count anew for each
    // package.
    if (pollsLeft-- > 0) return std::nullopt;
    auto it = fetchErrors.find(fetching);
    // Three answers are told apart: no value while the fetch runs, an empty string for success,
    // and the error text registered for this url.
    return it == fetchErrors.end() ? std::string() : it->second;
  }
  float FetchProgress() override { return progress; }
  std::string RegisterFetched(ContentPackageKind, const AssetContent& content) override {
    events.push_back("register " + content.url);
    return {};
  }
  // The answer is fixed, so in these tests it is the isCached flag of the table's entries that
  // decides whether a package goes through the download pass.
  bool IsCached(std::string_view, int32_t) override { return true; }
  void LoadStartTables() override { events.push_back("start tables"); }
  int32_t LoadingHold() override { return hold; }
  void LoadAllTables() override { events.push_back("tables"); }
  void Connect() override { events.push_back("connect"); }
  bool ConnectedWithCipher() override { return connected; }
  void ClearSendQueue() override { ++clearQueue; }
  void StartLogin() override { events.push_back("login"); }
  void StartMainSceneLoad() override {
    events.push_back("scene load");
    sceneProgress = 0;
  }
  std::optional<float> MainSceneProgress() override { return sceneProgress; }
  bool MainSceneLoaded() override { return sceneLoaded; }
  int32_t KaiFuDataInitFinish() override { return kaiFu; }
  bool HasAccount() override { return account; }
  bool CityMapShown() override { return cityMap; }
  void CallProcessNetwork(std::string_view member, float delay) override {
    pnCalls.emplace_back(std::string(member), delay);
  }
  void FinishLogin() override { ++finishLogin; }
  void StopTime() override { events.push_back("stop time"); }
  void ShowBackToLogin(std::string_view text) override { backBox = text; }
  void PlayNormalMusic() override { events.push_back("normal music"); }
  std::vector<int32_t> draws;  // RandomRange's answers in turn (then `from`)
  // Scripted draws are used up from the front and clamped into the asked range: a 5 for the range
  // 0 to 2 exclusive becomes 1. With none left, the lowest value is returned.
  int32_t RandomRange(int32_t from, int32_t toExclusive) override {
    if (draws.empty()) return from;
    int32_t next = draws.front();
    draws.erase(draws.begin());
    return std::clamp(next, from, toExclusive - 1);
  }
};

// Fields not set here keep their defaults, which is why the failure test expects version 0 in its
// log text.
AssetContent Package(std::string url, int64_t size, bool cached) {
  AssetContent content;
  content.url = std::move(url);
  content.size = size;
  content.isCached = cached;
  return content;
}

// The screen holds on to env_ and to the address of table_, so both are declared before screen_
// and outlive it. Since the table is shared by address, a test can fill it after SetUp or replace
// it in the middle of a run.
class LoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flag is static and a previous test may have cleared it. True means that the first player
    // sync has not come yet.
    PanelDownloadAndLoading::waittingDataSynFromServer = true;
    screen_.table = &table_;
  }
  // Steps frames of 1/30 s until the predicate holds; false after `seconds`.
  template <typename Pred>
  bool RunUntil(Pred pred, float seconds) {
    // The predicate is checked only after an Update, so at least one frame runs even if it already
    // holds. 5 seconds give up to 150 frames.
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
      screen_.Update(1.0f / 30);
      RecordState();
      if (pred()) return true;
    }
    return false;
  }
  void RecordState() {
    // Only changes are recorded, so a state lasting many frames appears once. A state entered and
    // left within a single Update would not appear.
    if (states_.empty() || states_.back() != screen_.state) states_.push_back(screen_.state);
  }
  core::LogSink::Capture capture_;
  FakeEnv env_;
  PackageTable table_;
  PanelDownloadAndLoading screen_{env_};
  std::vector<State> states_;
};

TEST_F(LoadingTest, AllCachedRunsToTheMainScene) {
  table_[ContentPackageKind::Csv] = {Package("csv.pack", 100, true)};
  table_[ContentPackageKind::Image] = {Package("img1.pack", 100, true), Package("img2.pack", 300, true)};
  screen_.OnEnable();
  ASSERT_TRUE(RunUntil([&] { return screen_.state == State::LoadingCS; }, 5));
  // The load pass shares 0.4 by size on top of 0.2.
  EXPECT_NEAR(screen_.loadingStepLimit, 0.6f, 1e-5);
  EXPECT_EQ(env_.events[0], "fetch csv.pack");
  ASSERT_TRUE(RunUntil([&] { return env_.Last() == "login"; }, 5));
  // The login result raises the limit; the sync starts the scene load; the initial sync ends the wait.
  screen_.setLoadingStepIn(1.1f);
  // The 1.1 asked for is more than a full bar, so the limit stops at 1.
  EXPECT_FLOAT_EQ(screen_.loadingStepLimit, 1.0f);
  screen_.LoadMainMenu();
  PanelDownloadAndLoading::waittingDataSynFromServer = false;
  ASSERT_TRUE(RunUntil([&] { return screen_.state == State::Done; }, 2));
  env_.sceneLoaded = true;
  env_.sceneProgress = 1;
  ASSERT_TRUE(RunUntil([&] { return !env_.pnCalls.empty(); }, 1));
  EXPECT_EQ(env_.pnCalls[0], (std::pair<std::string, float>{"OnEnterMainSence", 0.01f}));
  env_.kaiFu = 1;  // the main scene's panels report their data
  ASSERT_TRUE(RunUntil([&] { return env_.finishLogin > 0; }, 3));
  // The predicate never holds, so this simply runs 15 more frames. They show that the login is
  // finished once and not again on later frames.
  RunUntil([] { return false; }, 0.5f);
  EXPECT_EQ(env_.finishLogin, 1);
  ASSERT_EQ(env_.pnCalls.size(), 2u);
  EXPECT_EQ(env_.pnCalls[1].first, "OnEnterMainSenceFinal");
  EXPECT_EQ(states_, (std::vector<State>{State::Start, State::Loading, State::LoadingCS, State::Connecting,
                                         State::loadingMainMenu, State::Done, State::AllDone}));
  // Cached packages are fetched as well, one at a time, each registered before the next fetch
  // starts. The start tables come before the full tables, and these before the connection.
  EXPECT_EQ(env_.events, (std::vector<std::string>{"fetch csv.pack", "register csv.pack", "fetch img1.pack",
                                                   "register img1.pack", "fetch img2.pack", "register img2.pack",
                                                   "start tables", "tables", "connect", "login", "scene load"}));
}

TEST_F(LoadingTest, SyncAfterTheRoutineEndsStillHandsOver) {
  screen_.OnEnable();
  ASSERT_TRUE(RunUntil([&] { return env_.Last() == "login"; }, 5));
  // Here the wait ends before LoadMainMenu is called, the reverse of the test above. The late call
  // must still start the scene load without taking the state back from Done.
  PanelDownloadAndLoading::waittingDataSynFromServer = false;
  ASSERT_TRUE(RunUntil([&] { return screen_.state == State::Done; }, 1));
  screen_.setLoadingStepIn(1.1f);
  screen_.LoadMainMenu();  // late
  EXPECT_EQ(screen_.state, State::Done);
  env_.sceneLoaded = true;
  env_.kaiFu = 1;
  EXPECT_TRUE(RunUntil([&] { return env_.finishLogin == 1; }, 3));
}

TEST_F(LoadingTest, NoPackagesJumpsToSixTenths) {
  screen_.OnEnable();
  ASSERT_TRUE(RunUntil([&] { return screen_.state == State::Loading; }, 2));
  // With an empty table there are no sizes to share by, so the whole 0.4 is added to the 0.2 at
  // once.
  EXPECT_NEAR(screen_.loadingStepLimit, 0.6f, 1e-6);
}

TEST_F(LoadingTest, KaiFuZeroKeepsTheScreenInDone) {
  screen_.OnEnable();
  ASSERT_TRUE(RunUntil([&] { return env_.Last() == "login"; }, 5));
  screen_.setLoadingStepIn(1.1f);
  screen_.LoadMainMenu();
  PanelDownloadAndLoading::waittingDataSynFromServer = false;
  env_.sceneLoaded = true;
  env_.sceneProgress = 1;
  // The scene is loaded and the sync has come; only kaiFu is still 0. That alone must hold the
  // screen in Done for the full 5 s, with the bar almost full.
  EXPECT_FALSE(RunUntil([&] { return screen_.state == State::AllDone; }, 5));
  EXPECT_EQ(screen_.state, State::Done);
  EXPECT_GE(screen_.lastBar, 0.98f);
}

TEST_F(LoadingTest, DownloadLabelHalfWay) {
  table_[ContentPackageKind::Interface] = {Package("ui.pack", 10 * 1048576, false)};
  // Far more polls than the test runs, so the fetch stays open and the label can be read in the
  // middle of it.
  env_.fetchPolls = 1000000;
  env_.progress = 0.5f;
  screen_.OnEnable();
  ASSERT_TRUE(RunUntil([&] { return screen_.state == State::Download; }, 2));
  screen_.Update(1.0f / 30);
  // One MB is 1048576 bytes here, so half of the package is 5.00MB. A whole percentage is shown
  // without decimals, while 0.453 below keeps one.
  EXPECT_EQ(screen_.lastLabel, "5.00MB/10.00MB\n50%");
  EXPECT_FLOAT_EQ(screen_.lastBar, 0.5f);
  EXPECT_EQ(screen_.mTotalDownloadSize, 10 * 1048576);
  EXPECT_EQ(PanelDownloadAndLoading::PercentLabel(0.453f), "45.3%");
}

TEST_F(LoadingTest, DownloadSizesBeyondTwoGigabytesAreDownloadedAndShown) {
  // One package is 2097152000 bytes, just within a signed 32-bit number; two make 4194304000,
  // which is not. A total kept in 32 bits would turn negative and no longer look like something to
  // download.
  const int64_t nearTwoGiB = 2000 * int64_t{1048576};
  table_[ContentPackageKind::Image] = {Package("a.pack", nearTwoGiB, false), Package("b.pack", nearTwoGiB, false)};
  env_.fetchPolls = 1000000;
  env_.progress = 0.5f;
  screen_.OnEnable();
  ASSERT_TRUE(RunUntil([&] { return screen_.state == State::Download; }, 2)) << "the download pass was skipped";
  screen_.Update(1.0f / 30);
  EXPECT_EQ(screen_.mTotalDownloadSize, 2 * nearTwoGiB);
  // Half of the first package is 1000 of 4000 MB, hence 25%; the second package has not started.
  EXPECT_EQ(screen_.lastLabel, "1000.00MB/4000.00MB\n25%");
  EXPECT_FLOAT_EQ(screen_.lastBar, 0.25f);
}

TEST_F(LoadingTest, CachedPackagesOfSizeZeroGiveNoEmptyShare) {
  // Sharing by size would divide 0 by 0 here and give NaN. That would spread from the step into
  // the bar, and comparisons with the limit would then be false, so both values are checked, and
  // the limit must still reach 0.6.
  table_[ContentPackageKind::Csv] = {Package("csv.pack", 0, true)};
  table_[ContentPackageKind::Image] = {Package("img.pack", 0, true)};
  screen_.OnEnable();
  ASSERT_TRUE(RunUntil([&] { return screen_.state == State::LoadingCS; }, 5));
  EXPECT_NEAR(screen_.loadingStepLimit, 0.6f, 1e-6);
  EXPECT_FALSE(std::isnan(screen_.mLoadingStep));
  RunUntil([] { return false; }, 1);
  EXPECT_FALSE(std::isnan(screen_.loadingStep));
  EXPECT_GT(screen_.lastBar, 0.0f);
  EXPECT_EQ(env_.events[0], "fetch csv.pack");
}

// Showing the screen picks the loading overlay's next picture, 0 or 1 and another than the last (up to 100
// draws); hiding it starts the normal music.
TEST_F(LoadingTest, ShowingPicksTheOverlaysNextPictureAndHidingPlaysTheNormalMusic) {
  PanelKTLoading::ResetClassState();
  env_.draws = {1};
  screen_.OnEnable();
  EXPECT_EQ(PanelKTLoading::lastRandomIndex, 1);
  // The last picture was 1, so the three repeated draws are rejected and the 0 is taken.
  env_.draws = {1, 1, 1, 0};
  screen_.OnEnable();
  EXPECT_EQ(PanelKTLoading::lastRandomIndex, 0);
  // The last picture is now 0 and the source offers nothing else. The search stops after 100 of
  // the 150 draws, leaving 50, and the picture stays 0.
  env_.draws = std::vector<int32_t>(150, 0);  // a source that keeps repeating: bounded, no hang
  screen_.OnEnable();
  EXPECT_EQ(PanelKTLoading::lastRandomIndex, 0);
  EXPECT_EQ(env_.draws.size(), 50u);
  screen_.OnDisable();
  EXPECT_EQ(env_.Last(), "normal music");
  PanelKTLoading::ResetClassState();
}

TEST_F(LoadingTest, FailuresAndTheirBudgets) {
  struct Case {
    const char* name;
    std::function<void(FakeEnv&, PackageTable&)> setup;
    // Bounds on the simulated time from OnEnable to the failure. The lower one shows that the
    // budget was really granted, the upper one that the screen gave up soon after it ran out.
    float minSeconds, maxSeconds;
    // True in each case except the wait for the scripts, which fails before a connection is
    // opened.
    bool clearsQueue;
    const char* cause;  // what the log says of it
  };
  const Case cases[] = {
      {"fetch error in the load pass",
       [](FakeEnv& env, PackageTable& table) {
         table[ContentPackageKind::Csv] = {Package("csv.pack", 5, true)};
         env.fetchErrors["csv.pack"] = "crc mismatch";
       },
       0, 2, true, "downloadcsv.packver0error:crc mismatch"},
      {"scripts never ready", [](FakeEnv& env, PackageTable&) { env.hold = 1; }, 120, 122, false,
       "loading failed: the scripts were not ready within 120 s"},
      {"no connection", [](FakeEnv& env, PackageTable&) { env.connected = false; }, 30, 32, true,
       "loading failed: no connection to the game server with its cipher ready within 30 s"},
      {"no first sync", [](FakeEnv&, PackageTable&) {}, 30, 32.5f, true,
       "loading failed: no first player sync from the game server within 30 s of the login"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own environment, table and screen, so a failed screen does not affect the
    // next case. The waiting flag is static and has to be set again by hand.
    FakeEnv env;
    PackageTable table;
    c.setup(env, table);
    PanelDownloadAndLoading::waittingDataSynFromServer = true;
    PanelDownloadAndLoading screen(env);
    screen.table = &table;
    core::LogSink::Capture capture;
    screen.OnEnable();
    float elapsed = 0;
    // The cap lies beyond the longest expected failure, 122 s, so a screen that never fails ends
    // the loop and is caught by the ASSERT below.
    while (!screen.failed() && elapsed < 200) {
      screen.Update(0.05f);
      elapsed += 0.05f;
    }
    ASSERT_TRUE(screen.failed());
    EXPECT_GE(elapsed, c.minSeconds);
    EXPECT_LE(elapsed, c.maxSeconds);
    EXPECT_EQ(env.backBox, "MSG_BACK2LOGIN");
    EXPECT_TRUE(capture.Contains(c.cause)) << "the log does not say why";
    EXPECT_EQ(env.clearQueue > 0, c.clearsQueue);
    // The stop may come anywhere in the list, since the cases fail at different stages.
    EXPECT_NE(std::find(env.events.begin(), env.events.end(), "stop time"), env.events.end());
  }
}

TEST_F(LoadingTest, TableReplacedDuringAFetch) {
  table_[ContentPackageKind::Interface] = {Package("ui.pack", 100, false), Package("ui2.pack", 100, false)};
  env_.fetchPolls = 5;
  screen_.OnEnable();
  ASSERT_TRUE(RunUntil([&] { return screen_.state == State::Download; }, 2));
  // This destroys the entries while ui.pack is still being fetched, so the screen must not keep
  // references into the table from one frame to the next. The running fetch is still registered
  // and its 100 bytes counted, but ui2.pack is never started.
  table_ = {};  // a new server state reply empties the table mid-download
  ASSERT_TRUE(RunUntil([&] { return screen_.state == State::LoadingCS; }, 5));
  EXPECT_EQ(env_.events, (std::vector<std::string>{"fetch ui.pack", "register ui.pack"}));
  EXPECT_EQ(screen_.mDownloadedSize, 100);
}

TEST_F(LoadingTest, ResetStopsTheRoutine) {
  screen_.OnEnable();
  RunUntil([&] { return screen_.state == State::Loading; }, 2);
  // Reset during the load pass must leave nothing of the run: the state is back at Start, the
  // routine no longer runs and the limit is 0.
  screen_.Reset();
  EXPECT_EQ(screen_.state, State::Start);
  EXPECT_FALSE(screen_.routineRunning());
  EXPECT_EQ(screen_.loadingStepLimit, 0);
}

}  // namespace
}  // namespace boot
