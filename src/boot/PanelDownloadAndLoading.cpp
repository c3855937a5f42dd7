// The download and loading screen's stage routine, progress smoothing and hand-over.
#include "boot/PanelDownloadAndLoading.h"

#include <algorithm>
#include <cstdio>

#include "boot/LoadingOverlays.h"
#include "boot/LoginKeys.h"
#include "core/Logger.h"

namespace boot {

using core::Logger;

bool PanelDownloadAndLoading::waittingDataSynFromServer = true;

namespace {
float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}
// The clamped weight keeps the result between a and b, so a long frame cannot push the bar past
// its target.
float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
// NextPackage walks the kinds by their integer value, so MAX has to stay above every real kind.
constexpr int kKindCount = static_cast<int>(ContentPackageKind::MAX);
}  // namespace

std::string_view PanelDownloadAndLoading::StateName(State state) {
  // Indexed by the value of State, so both lists must keep the same order and length.
  static constexpr std::string_view kNames[] = {"Start",      "Download",        "Loading", "LoadingCS",
                                                "Connecting", "loadingMainMenu", "Done",    "AllDone"};
  return kNames[static_cast<int>(state)];
}

// Takes a fraction, not a percentage: 0.256 gives "25.6%".
std::string PanelDownloadAndLoading::PercentLabel(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(value) * 100.0);
  return text;
}

// Converts bytes to units of 1048576 and cuts the percentage down to a whole number: 1572864 of
// 3145728 bytes gives "1.50MB/3.00MB" and "50%". A total of zero gives the fraction 0 instead of a
// division by zero. `fraction` may be null.
std::string PanelDownloadAndLoading::DownloadLabel(double downloadedBytes, double totalBytes, float* fraction) {
  double downloaded = downloadedBytes / 1048576.0;
  double total = totalBytes / 1048576.0;
  float f = total > 0 ? Clamp01(static_cast<float>(downloaded / total)) : 0.0f;
  if (fraction) *fraction = f;
  char text[96];
  std::snprintf(text, sizeof text, "%.2fMB/%.2fMB\n%d%%", downloaded, total, static_cast<int>(f * 100.0f));
  return text;
}

void PanelDownloadAndLoading::SetState(State next) {
  state = next;
  Logger::LogWarning("state=" + std::string(StateName(next)));
}

void PanelDownloadAndLoading::setLoadingStepIn(float value) {
  loadingStepLimit = std::min(loadingStepLimit + value, 1.0f);
}

// Rewinds only the routine and its flags. The state, the byte counts and bInitMain keep their
// values until Reset, which has to come before this call: Reset parks the routine in Idle and
// would stop a run just started.
void PanelDownloadAndLoading::OnEnable() {
  step_ = Step::Begin;
  wait_ = 0;
  failed_ = false;
  handedOver_ = false;
  // Up to 100 draws for an index other than the one stored.
  int32_t index = PanelKTLoading::lastRandomIndex;
  // The upper bound is exclusive, so a draw is 0 or 1. The cap on draws ends the loop even when
  // RandomRange keeps returning the stored index, as the default environment can.
  for (int draw = 0; draw < 100 && index == PanelKTLoading::lastRandomIndex; ++draw) index = env_.RandomRange(0, 2);
  PanelKTLoading::lastRandomIndex = index;
}

void PanelDownloadAndLoading::OnDisable() {
  env_.PlayNormalMusic();
}

// Zeroes what a run adds up. The total matters most, because Step::Sizes adds to it instead of
// assigning it. failed_ is left for OnEnable to clear.
void PanelDownloadAndLoading::Reset() {
  SetState(State::Start);
  sceneLoadStarted_ = false;
  bInitMain = false;
  loadingStepLimit = 0;
  mTotalDownloadSize = 0;
  mDownloadedSize = 0;
  mChangeTipsTime = 0;
  loadingStep = 0;
  currentAC.reset();
  step_ = Step::Idle;
  wait_ = 0;
  handedOver_ = false;
}

// Can come while the routine is still running; PerFrame then blends the scene's progress into the
// bar until WaitSync moves the state on to Done.
void PanelDownloadAndLoading::LoadMainMenu() {
  // A sync that comes after the routine has finished keeps the screen in Done, so the hand-over still happens.
  if (step_ != Step::Finished) SetState(State::loadingMainMenu);
  sceneLoadStarted_ = true;
  env_.StartMainSceneLoad();
}

void PanelDownloadAndLoading::Show(float value) {
  lastBar = value;
  env_.SetBar(value);
  lastLabel = PercentLabel(value);
  env_.SetProgressLabel(lastLabel);
}

// Draws a number from 0 to 18 and appends it to the key prefix; the same tip may come twice in a
// row.
void PanelDownloadAndLoading::ShowTip() {
  int32_t k = env_.RandomRange(0, kTipCount);
  env_.SetTip(env_.GetMsg(std::string(LoginMsg::kLoadingTipPrefix) + std::to_string(k)));
}

// Ends the routine by moving it to Finished. `state` is left alone, so PerFrame goes on with the
// branch in which the failure happened. Callers that have already logged the cause pass an empty
// one.
void PanelDownloadAndLoading::Fail(std::string_view cause, bool clearQueue) {
  if (!cause.empty()) Logger::LogWarning(cause);
  failed_ = true;
  step_ = Step::Finished;
  env_.StopTime();
  if (clearQueue) env_.ClearSendQueue();
  env_.ShowBackToLogin(env_.GetMsg(LoginMsg::kBack2Login));
}

// Finds the next package from kind_ and index_ on, leaves a copy in currentAC and its kind in
// fetchKind_. The download pass takes uncached packages, the load pass cached ones: with only the
// second of three cached, the first yields packages 1 and 3, the second package 2. Whoever starts
// a pass must rewind kind_ and index_. Without a table there is nothing to do.
bool PanelDownloadAndLoading::NextPackage(bool downloadPass) {
  if (!table) return false;
  for (int k = static_cast<int>(kind_); k < kKindCount; ++k, index_ = 0) {
    auto kind = static_cast<ContentPackageKind>(k);
    if (kind == ContentPackageKind::Cs) continue;
    auto it = table->find(kind);
    if (it == table->end()) continue;
    for (; index_ < it->second.size(); ++index_) {
      const auto& content = it->second[index_];
      // Equal flags mean the package belongs to the other pass.
      if (content.isCached == downloadPass) continue;
      kind_ = kind;
      fetchKind_ = kind;
      currentAC = content;
      // Steps past the package before returning, so that the next call does not yield it again.
      ++index_;
      return true;
    }
  }
  // Keeps further calls returning false until a new pass rewinds the position.
  kind_ = ContentPackageKind::MAX;
  return false;
}

// A coroutine written out as a state machine: each step does its work, names its successor and may
// set wait_. Steps without a wait follow one another within the same frame, up to 64 a call, so a
// long row of instant fetches is spread over several frames. A `return` inside a step means that
// it is tried again next frame.
void PanelDownloadAndLoading::RunRoutine(float dt) {
  if (wait_ > 0) {
    wait_ -= dt;
    // The tolerance absorbs float remainders that would cost one more frame. Time beyond the wait
    // is dropped: a wait of 0.1 s at 0.04 s a frame ends on the third frame.
    if (wait_ > 1e-6f) return;
    wait_ = 0;
  }
  // Runs steps until one waits or blocks on a condition.
  for (int guard = 0; guard < 64 && step_ != Step::Finished && wait_ <= 0; ++guard) {
    switch (step_) {
      case Step::Idle:
      case Step::Finished:
        return;
      case Step::Begin:
        env_.SetCaption("", false);
        env_.ShowBackground(env_.RandomRange(1, LoadingImage::kBackgroundCount + 1));
        loadingStep = 0;
        env_.SetBar(0);
        loadingStepLimit = 0.2f;
        env_.SetProgressLabel("0 %");
        wait_ = 0.15f;
        step_ = Step::Tip;
        break;
      case Step::Tip:
        Logger::Log("PanelDownloadAndLoading:Start 1");
        mChangeTipsTime = CHANGE_TIPS_TIME;
        ShowTip();
        wait_ = 0.25f;
        step_ = Step::Sizes;
        break;
      case Step::Sizes:
        if (table) mTotalDownloadSize += UncachedDownloadSize(*table);
        env_.UnloadPackages();
        Logger::Log("PanelDownloadAndLoading:Start 2");
        // A negative limit becomes 0 before the unsigned cast, which would otherwise wrap it to a
        // huge number. Widening before the multiplication keeps 4096 MiB, which is 2^32 bytes,
        // from overflowing.
        env_.ConfigureCache(kCacheExpirySeconds, static_cast<uint64_t>(std::max(numTwo, 0)) * 1048576u);
        step_ = Step::CacheWait;
        break;
      case Step::CacheWait:
        // Polled once a frame, with no time limit.
        if (!env_.CacheReady()) return;
        // With nothing to download, the Download state and its pass are skipped.
        if (mTotalDownloadSize >= 1) {
          env_.SetCaption(env_.GetMsg(LoginMsg::kLoadingDownloading), true);
          SetState(State::Download);
          downloadPass_ = true;
          kind_ = ContentPackageKind::Csv;
          index_ = 0;
          step_ = Step::DownloadPass;
        } else {
          step_ = Step::LoadIntro;
        }
        break;
      case Step::DownloadPass:
        if (NextPackage(true)) {
          Logger::Log("start download" + currentAC->url + "ver" + std::to_string(currentAC->ver));
          env_.StartFetch(fetchKind_, *currentAC);
          step_ = Step::Fetching;
        } else {
          // The download pass showed bytes on the bar; loading starts it again from zero.
          loadingStep = 0;
          env_.SetBar(0);
          env_.SetProgressLabel("0 %");
          step_ = Step::LoadIntro;
        }
        break;
      // Serves both passes, one package at a time; downloadPass_ decides which pass to go back to.
      case Step::Fetching: {
        auto result = env_.PollFetch();
        if (!result) return;
        const AssetContent content = *currentAC;
        std::string error = *result;
        // A finished fetch counts only once it is registered; an error from either ends the run in
        // the same way.
        if (error.empty()) error = env_.RegisterFetched(fetchKind_, content);
        if (!error.empty()) {
          return Fail("download" + content.url + "ver" + std::to_string(content.ver) + "error:" + error, true);
        }
        // Only finished packages are added here; PerFrame adds the part of the running one.
        if (downloadPass_) mDownloadedSize += content.size;
        Logger::Log("start download done" + content.url + "ver" + std::to_string(content.ver));
        step_ = downloadPass_ ? Step::DownloadPass : Step::LoadPass;
        break;
      }
      case Step::LoadIntro:
        env_.SetCaption(env_.GetMsg(LoginMsg::kLoadingLoading), true);
        Logger::Log("PanelDownloadAndLoading:Start 2");
        SetState(State::Loading);
        currentAC.reset();
        loadingStepLimit = 0.2f;
        wait_ = 0.3f;
        downloadPass_ = false;
        kind_ = ContentPackageKind::Csv;
        index_ = 0;
        cachedTotal_ = 0;
        if (table) {
          for (const auto& [kind, list] : *table) {
            for (const auto& content : list) {
              // The same choice as NextPackage(false) makes, so that the shares handed out in
              // LoadPass add up to 0.4.
              if (content.isCached && kind != ContentPackageKind::Cs) cachedTotal_ += content.size;
            }
          }
        }
        // With no cached bytes the whole share is granted at once, so the limit is 0.6 after this
        // stage either way.
        if (cachedTotal_ <= 0) loadingStepLimit += 0.4f;
        step_ = Step::LoadPass;
        break;
      case Step::LoadPass:
        if (NextPackage(false)) {
          // Cached packages that all have size 0 have had their share already (no 0/0).
          mLoadingStep = cachedTotal_ > 0 ? static_cast<float>(0.4 * currentAC->size / cachedTotal_) : 0.0f;
          loadingStepLimit += mLoadingStep;
          Logger::Log("start load cache" + currentAC->url + "ver" + std::to_string(currentAC->ver));
          env_.StartFetch(fetchKind_, *currentAC);
          step_ = Step::Fetching;
        } else {
          step_ = Step::MarkCached;
        }
        break;
      case Step::MarkCached:
        if (table) {
          for (auto& [kind, list] : *table) {
            // The flags must stay untouched until both passes are over. Refreshed earlier, they
            // could make the load pass fetch again what the download pass has just registered.
            for (auto& content : list) content.isCached = env_.IsCached(content.url, content.ver);
          }
        }
        currentAC.reset();
        SetState(State::LoadingCS);
        wait_ = 0.2f;
        step_ = Step::Tables;
        break;
      case Step::Tables:
        budget_ = kScriptsBudget;
        env_.LoadStartTables();
        loopPending_ = false;
        step_ = Step::Hold;
        break;
      case Step::Hold:
        // loopPending_ says that a wait has just passed. The budget is charged here, after the
        // wait, so the first check of the condition costs nothing.
        if (loopPending_) {
          loopPending_ = false;
          // The bar creeps on while the scripts get ready: from 0.6 it takes 40 waits to reach the
          // ceiling of 0.8.
          loadingStepLimit = std::min(loadingStepLimit + 0.005f, 0.8f);
          budget_ -= kScriptsStep;
          if (budget_ <= 0) {
            budget_ = kNetBudget;
            Logger::Log("PanelDownloadAndLoading:Start 3");
            Logger::LogError("loading failed: the scripts were not ready within 120 s");
            return Fail("", false);
          }
        }
        if (env_.LoadingHold() != 0) {
          loopPending_ = true;
          wait_ = kScriptsWait;
          break;
        }
        step_ = Step::AllTables;
        break;
      case Step::AllTables:
        Logger::Log("PanelDownloadAndLoading:Start 4");
        env_.LoadAllTables();
        Logger::Log("PanelDownloadAndLoading:Start 5");
        wait_ = 0.5f;
        step_ = Step::Sync;
        break;
      case Step::Sync:
        // Raised before connecting, so that a sync from an earlier login cannot satisfy WaitSync.
        waittingDataSynFromServer = true;
        loadingStepLimit = 0.85f;
        wait_ = 0.1f;
        step_ = Step::Connect;
        break;
      case Step::Connect:
        SetState(State::Connecting);
        env_.Connect();
        loadingStepLimit = 0.9f;
        wait_ = 0.1f;
        budget_ = kNetBudget;
        loopPending_ = false;
        step_ = Step::WaitConnect;
        break;
      case Step::WaitConnect:
        if (loopPending_) {
          loopPending_ = false;
          budget_ -= kNetStep;
          if (budget_ <= 0) {
            Logger::LogError("loading failed: no connection to the game server with its cipher ready within 30 s");
            return Fail("", true);
          }
        }
        if (!env_.ConnectedWithCipher()) {
          Logger::Log("waitting for PlayerStatusEnum and aesReady");
          loopPending_ = true;
          wait_ = kNetWait;
          break;
        }
        step_ = Step::Login;
        break;
      case Step::Login:
        Logger::Log("PanelDownloadAndLoading:Start 6");
        // Empties the queue before StartLogin, so nothing queued earlier goes out ahead of the
        // login.
        env_.ClearSendQueue();
        env_.StopReconnect();
        Logger::Log("PanelDownloadAndLoading: connected, cipher ready");
        env_.StartLogin();
        loadingStepLimit = 0.95f;
        budget_ = kNetBudget;
        loopPending_ = false;
        step_ = Step::WaitSync;
        break;
      case Step::WaitSync:
        if (loopPending_) {
          loopPending_ = false;
          budget_ -= kNetStep;
          if (budget_ <= 0) {
            Logger::LogError("loading failed: no first player sync from the game server within 30 s of the login");
            return Fail("", true);
          }
        }
        if (waittingDataSynFromServer) {
          loopPending_ = true;
          wait_ = kNetWait;
          break;
        }
        // Replaces loadingMainMenu if LoadMainMenu came first; from here on PerFrame alone
        // finishes the screen.
        SetState(State::Done);
        loadingStepLimit = 1;
        step_ = Step::Finished;
        break;
    }
  }
}

// Moves loadingStep towards the limit the routine has set and draws it. It goes on after the
// routine has finished, because Done and AllDone are handled here, and stops for good at the
// hand-over.
void PanelDownloadAndLoading::PerFrame(float dt) {
  if (handedOver_) return;
  mChangeTipsTime -= dt;
  if (mChangeTipsTime < 0) {
    mChangeTipsTime = CHANGE_TIPS_TIME;
    ShowTip();
  }
  auto sceneProgress = env_.MainSceneProgress();
  switch (state) {
    case State::Start:
    case State::Connecting:
      if (loadingStep <= loadingStepLimit) {
        if (loadingStep < loadingStepLimit) {
          // A frame of 0.01 s or more closes 1% of the gap, whatever its length: with a limit of
          // 0.6, 0.2 becomes 0.204. Shorter frames close far less.
          float t = dt < MIN_LOADING_DELAY_TIME ? dt * 0.01f / 3 : 0.01f;
          loadingStep = Lerp(loadingStep, loadingStepLimit, t);
        }
        // The factor 0.9 keeps the last tenth of the bar for the main scene's progress.
        Show(Clamp01(loadingStep * 0.9f));
      }
      break;
    case State::Download:
      // Between two fetches the bar and label keep their last values.
      if (step_ == Step::Fetching && downloadPass_ && currentAC) {
        float fraction = 0;
        double downloaded = static_cast<double>(env_.FetchProgress()) * static_cast<double>(currentAC->size) +
                            static_cast<double>(mDownloadedSize);
        lastLabel = DownloadLabel(downloaded, static_cast<double>(mTotalDownloadSize), &fraction);
        lastBar = fraction;
        env_.SetBar(fraction);
        env_.SetProgressLabel(lastLabel);
      }
      break;
    case State::Loading:
    case State::LoadingCS:
      if (loadingStep < loadingStepLimit) {
        float t = dt < 0.01f / 3 ? dt * 0.01f / 6 : 0.01f / 3;
        loadingStep = Lerp(loadingStep, loadingStepLimit, t);
        Show(Clamp01(loadingStep * 0.9f));
      }
      break;
    case State::loadingMainMenu:
      if (loadingStep <= loadingStepLimit) {
        float t = dt < MIN_LOADING_DELAY_TIME2 ? dt * 0.02f : 0.02f;
        loadingStep = Lerp(loadingStep, loadingStepLimit, t);
        if (sceneProgress) Show(loadingStep * 0.9f + *sceneProgress * 0.1f);
      }
      // bInitMain makes this call happen once, whether it is reached here or in Done.
      if (env_.MainSceneLoaded() && !bInitMain && env_.KaiFuDataInitFinish() >= 1) {
        bInitMain = true;
        env_.CallProcessNetwork("OnEnterMainSence", 0);
      }
      break;
    case State::Done:
      if (loadingStep <= loadingStepLimit) {
        const float fast = 0.02f * 10;
        // Much quicker than the earlier stages: frames of 0.02 s or more close a fifth of the gap,
        // so 0.95 passes 0.985 on the sixth frame.
        float t = dt < 0.02f ? dt * fast : fast;
        loadingStep = Lerp(loadingStep, loadingStepLimit, t);
        // Without a scene progress the last tenth counts as full.
        Show(Clamp01(loadingStep * 0.9f + (sceneProgress ? *sceneProgress * 0.1f : 0.1f)));
      }
      // Easing closes only part of the gap each time and may never reach 1 exactly, hence the
      // lower threshold. The hand-over itself follows on the next frame.
      if (loadingStep >= 0.985f && env_.HasAccount() && env_.CityMapShown() && env_.KaiFuDataInitFinish() >= 1) {
        Logger::LogWarning("loading alldone");
        SetState(State::AllDone);
      }
      if (env_.MainSceneLoaded() && !bInitMain) {
        bInitMain = true;
        env_.CallProcessNetwork("OnEnterMainSence", 0.01f);
      }
      break;
    case State::AllDone:
      // Set before the calls, so the hand-over is done only once.
      handedOver_ = true;
      env_.FinishLogin();
      env_.CallProcessNetwork("OnEnterMainSenceFinal", 0);
      break;
  }
}

void PanelDownloadAndLoading::Update(float dt) {
  // The routine goes first, so PerFrame already works with the state and limit set in this frame.
  if (routineRunning()) RunRoutine(dt);
  PerFrame(dt);
}

}  // namespace boot
