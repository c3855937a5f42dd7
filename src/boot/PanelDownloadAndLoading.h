// PanelDownloadAndLoading: the screen between the login screen and the main city. Its stage routine downloads
// and loads the content packages, loads the tables, connects, logs in and waits for the first sync; the
// per-frame step smooths the progress bar, changes tips and hands over to the main scene. The screen's
// surroundings (package cache, connection, scene loading, widgets) go through `LoadingEnvironment`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "boot/ServerList.h"

namespace boot {

class LoadingEnvironment {
 public:
  virtual ~LoadingEnvironment() = default;
  // Widgets.
  virtual void SetBar(float size) { (void)size; }
  virtual void SetProgressLabel(std::string_view text) { (void)text; }
  virtual void SetCaption(std::string_view text, bool shown) { (void)text, (void)shown; }
  virtual void SetTip(std::string_view text) { (void)text; }
  virtual void ShowBackground(int32_t number) { (void)number; }
  virtual std::string GetMsg(std::string_view key) { return std::string(key); }
  virtual int32_t RandomRange(int32_t from, int32_t toExclusive) { return toExclusive > from ? from : from; }
  // Packages: one fetch at a time.
  virtual void UnloadPackages() {}
  virtual void ConfigureCache(double expirySeconds, uint64_t maxBytes) { (void)expirySeconds, (void)maxBytes; }
  virtual bool CacheReady() { return true; }
  // The package a descriptor of that kind's list names.
  virtual void StartFetch(ContentPackageKind kind, const AssetContent& content) { (void)kind, (void)content; }
  // Nothing while running; then the error text ("" on success).
  virtual std::optional<std::string> PollFetch() { return std::string(); }
  virtual float FetchProgress() { return 0; }
  // Registers the fetched package under the kind (unwrapping a `bin` package); an error text on failure.
  virtual std::string RegisterFetched(ContentPackageKind kind, const AssetContent& content) {
    (void)kind;
    (void)content;
    return {};
  }
  virtual bool IsCached(std::string_view url, int32_t version) {
    (void)url;
    (void)version;
    return false;
  }
  // Tables and scripts.
  virtual void LoadStartTables() {}
  virtual int32_t LoadingHold() { return 0; }
  virtual void LoadAllTables() {}
  // Connection and login.
  virtual void Connect() {}
  virtual bool ConnectedWithCipher() { return true; }
  virtual void ClearSendQueue() {}
  virtual void StopReconnect() {}
  virtual void StartLogin() {}
  // The main scene.
  virtual void StartMainSceneLoad() {}
  virtual std::optional<float> MainSceneProgress() { return std::nullopt; }  // nothing before the load starts
  virtual bool MainSceneLoaded() { return false; }
  virtual int32_t KaiFuDataInitFinish() { return 0; }
  virtual bool HasAccount() { return false; }
  virtual bool CityMapShown() { return false; }
  virtual void CallProcessNetwork(std::string_view member, float delay) { (void)member, (void)delay; }
  virtual void FinishLogin() {}  // removes the login roots, forgets the login screen, clears "noZhiYin"
  // Failure: the game's clock stops, a box leads back to the login screen.
  virtual void StopTime() {}
  virtual void ShowBackToLogin(std::string_view text) { (void)text; }
  // The normal background music, when the music control exists.
  virtual void PlayNormalMusic() {}
};

class PanelDownloadAndLoading {
 public:
  enum class State : uint8_t { Start, Download, Loading, LoadingCS, Connecting, loadingMainMenu, Done, AllDone };
  static std::string_view StateName(State state);

  static constexpr float CHANGE_TIPS_TIME = 3.0f;
  static constexpr float MIN_LOADING_DELAY_TIME = 0.01f;
  static constexpr float MIN_LOADING_DELAY_TIME2 = 0.02f;
  static constexpr double kCacheExpirySeconds = 5184000;
  static constexpr int32_t kTipCount = 19;
  // Budgets of the waits: scripts 300 units at 0.5 a 0.2 s wait (120 s); connection and first sync 30 s each.
  static constexpr float kScriptsBudget = 300, kScriptsStep = 0.5f, kScriptsWait = 0.2f;
  static constexpr float kNetBudget = 30, kNetStep = 0.1f, kNetWait = 0.1f;

  // True from the class start until the first player sync clears it.
  static bool waittingDataSynFromServer;

  explicit PanelDownloadAndLoading(LoadingEnvironment& env) : env_(env) {}

  // The package table the screen works through (the login screen's).
  PackageTable* table = nullptr;
  int32_t numTwo = 0;  // the gateway's cache limit in MiB

  State state = State::Start;
  // Bytes, in 64 bits: packages near 2 GiB add up beyond 32.
  int64_t mTotalDownloadSize = 0;
  int64_t mDownloadedSize = 0;
  float mChangeTipsTime = 0;
  float loadingStep = 0;
  float loadingStepLimit = 0;
  float mLoadingStep = 0;
  bool bInitMain = false;
  // A copy: the table may be replaced while a fetch runs.
  std::optional<AssetContent> currentAC;

  void setLoadingStepIn(float value);
  // Enabling the screen starts the stage routine from its first step and picks the loading overlay's next
  // picture index (0 or 1, another than the last); disabling it starts the normal music.
  void OnEnable();
  void OnDisable();
  void Reset();
  void LoadMainMenu();
  // One frame: the routine's waits advance by `dt` (game seconds), then the per-frame step.
  void Update(float dt);

  bool routineRunning() const { return step_ != Step::Idle && step_ != Step::Finished; }
  bool failed() const { return failed_; }
  std::string lastLabel;
  float lastBar = 0;

  // "{0:F2}MB/{1:F2}MB\n{2}%" of the download pass.
  static std::string DownloadLabel(double downloadedBytes, double totalBytes, float* fraction);
  static std::string PercentLabel(float value);

 private:
  enum class Step {
    Idle,
    Begin,
    Tip,
    Sizes,
    CacheWait,
    DownloadPass,
    Fetching,
    LoadIntro,
    LoadPass,
    MarkCached,
    Tables,
    Hold,
    AllTables,
    Sync,
    Connect,
    WaitConnect,
    Login,
    WaitSync,
    Finished
  };
  void SetState(State next);
  void RunRoutine(float dt);
  void PerFrame(float dt);
  bool NextPackage(bool downloadPass);
  void Fail(std::string_view cause, bool clearQueue);
  void Show(float value);
  void ShowTip();

  LoadingEnvironment& env_;
  Step step_ = Step::Idle;
  float wait_ = 0;
  float budget_ = 0;
  bool failed_ = false;
  bool downloadPass_ = false;
  bool sceneLoadStarted_ = false;
  bool loopPending_ = false;
  bool handedOver_ = false;
  double cachedTotal_ = 0;
  // Position of the next package in the table walk.
  ContentPackageKind kind_ = ContentPackageKind::Csv;
  size_t index_ = 0;
  ContentPackageKind fetchKind_ = ContentPackageKind::Csv;
};

}  // namespace boot
