// The script package loader.
#include "boot/ScriptPackageLoader.h"

#include <algorithm>

#include "core/Logger.h"

namespace boot {

using core::Logger;

// Fetches a script package, registers it and restarts the first-script panel on it, as a state
// machine driven by Update. StartCorLoadCS sets the target and runs the first steps itself; after
// that Update must be called regularly, since both the waits and the polling advance only there.
// The static key outlives the loader object, so a later loader can tell that the package is
// already in use and skip the fetch.
std::string ScriptPackageLoader::mStrLastCsFileNameAndCRC;

std::string ScriptPackageLoader::KeyOf(const AssetContent& content) {
  return content.url + std::to_string(content.ver) + std::to_string(content.crc);
}

void ScriptPackageLoader::StartCorLoadCS(const AssetContent& content) {
  std::string key = KeyOf(content);
  // A repeated reply for the same package must not restart the work in progress.
  if (key == strLoadingCS) return;
  strLoadingCS = key;
  if (step_ == Step::Fetching) env_.CancelFetch();
  content_ = content;
  attempts_ = 0;
  wait_ = 0;
  step_ = Step::Begin;
  Update(0);
}

void ScriptPackageLoader::Update(float dt) {
  if (wait_ > 0) {
    wait_ -= dt;
    if (wait_ > 1e-6f) return;
    wait_ = 0;
  }
  for (int guard = 0; guard < 16 && step_ != Step::Idle && wait_ <= 0; ++guard) {
    switch (step_) {
      case Step::Idle:
        return;
      case Step::Begin: {
        std::string key = KeyOf(content_);
        alreadyLoaded_ = key == mStrLastCsFileNameAndCRC;
        if (alreadyLoaded_) {
          panelWaited_ = 0;
          step_ = Step::FindPanel;
          break;
        }
        env_.SetLoadingHold(-1);
        // Runs once per package, on the first attempt, and only if an earlier package was taken
        // up.
        if (!mStrLastCsFileNameAndCRC.empty() && attempts_ == 0) env_.ResetScripts();
        ++attempts_;
        env_.StartFetch(content_);
        step_ = Step::Fetching;
        break;
      }
      case Step::Fetching: {
        auto result = env_.PollFetch();
        if (!result) return;
        std::string error = *result;
        if (error.empty()) error = env_.RegisterScripts(content_);
        if (!error.empty()) {
          Logger::LogWarning("download" + content_.url + "ver" + std::to_string(content_.ver) + "error:" + error);
          // Failures one to five wait 3, 6, 12, 24 and 30 (48 is capped) before the next attempt;
          // the sixth gives up.
          if (attempts_ >= kMaxAttempts) {
            Logger::LogError("script package " + content_.fileName + " not loaded after " + std::to_string(attempts_) +
                             " attempts");
            env_.ReportGaveUp();
            step_ = Step::Idle;
            return;
          }
          // Further apart each time, so a gateway or content server in trouble is not hammered.
          wait_ = std::min(kRetryMaxDelay, kRetryFirstDelay * static_cast<float>(1 << (attempts_ - 1)));
          step_ = Step::Begin;
          break;
        }
        Logger::Log("start download done" + content_.url + "ver" + std::to_string(content_.ver));
        panelWaited_ = 0;
        step_ = Step::FindPanel;
        break;
      }
      case Step::FindPanel:
        if (!env_.HasFirstScriptPanel()) {
          if (alreadyLoaded_) {
            step_ = Step::Idle;  // nothing to restart
            return;
          }
          if (panelWaited_ >= kPanelWaitLimit) {
            Logger::LogError("the first-script panel never appeared; scripts stay on hold");
            env_.ReportGaveUp();
            step_ = Step::Idle;
            return;
          }
          // Each poll adds 0.2, so the limit of 30 is reached after about 150 polls.
          panelWaited_ += kPanelPoll;
          wait_ = kPanelPoll;
          break;
        }
        env_.RestartFirstScriptPanel();
        wait_ = 0.05f;
        step_ = Step::AfterRestart;
        break;
      case Step::AfterRestart:
        env_.SetLoadingHold(1);
        // Recorded only now, so a package whose panel was not restarted is fetched again by a
        // later loader.
        if (!alreadyLoaded_) mStrLastCsFileNameAndCRC = KeyOf(content_);
        step_ = Step::Idle;
        break;
      case Step::RetryWait:
        step_ = Step::Begin;
        break;
    }
  }
}

}  // namespace boot
