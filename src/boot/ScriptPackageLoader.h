// The login screen's script package loader (StartCorLoadCS / CorLoadCS): fetches the script package a gateway
// reply names, registers it, and restarts the first-script panel on it; `LoadingHold` tells the loading screen
// when the scripts are not ready. Retries and the wait for the panel are bounded.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "boot/ServerList.h"

namespace boot {

class ScriptLoaderEnvironment {
 public:
  virtual ~ScriptLoaderEnvironment() = default;
  virtual void StartFetch(const AssetContent& content) { (void)content; }
  // Nothing while running; then the error text ("" on success).
  virtual std::optional<std::string> PollFetch() { return std::string(); }
  virtual void CancelFetch() {}
  // Registers the fetched package as the script package (unwrapping and descrambling a `bin` package).
  virtual std::string RegisterScripts(const AssetContent& content) {
    (void)content;
    return {};
  }
  virtual bool HasFirstScriptPanel() { return true; }
  // Hides and shows the first-script panel so its scripts start anew.
  virtual void RestartFirstScriptPanel() {}
  // A newer package replaces an older one: the script loader is reset, the panel closed, the first script loaded.
  virtual void ResetScripts() {}
  virtual void SetLoadingHold(int32_t value) { (void)value; }
  virtual void ReportGaveUp() {}
};

class ScriptPackageLoader {
 public:
  static constexpr float kRetryFirstDelay = 3.0f;
  static constexpr float kRetryMaxDelay = 30.0f;
  static constexpr int kMaxAttempts = 6;
  static constexpr float kPanelPoll = 0.2f;
  static constexpr float kPanelWaitLimit = 30.0f;

  // The key of the last package taken up by the first-script panel in this process.
  static std::string mStrLastCsFileNameAndCRC;
  static std::string KeyOf(const AssetContent& content);

  explicit ScriptPackageLoader(ScriptLoaderEnvironment& env) : env_(env) {}

  // The key this login screen is loading or has loaded.
  std::string strLoadingCS;

  void StartCorLoadCS(const AssetContent& content);
  void Update(float dt);
  bool running() const { return step_ != Step::Idle; }
  int attempts() const { return attempts_; }

 private:
  enum class Step { Idle, Begin, Fetching, RetryWait, FindPanel, AfterRestart };
  ScriptLoaderEnvironment& env_;
  AssetContent content_;
  Step step_ = Step::Idle;
  float wait_ = 0;
  float panelWaited_ = 0;
  int attempts_ = 0;
  bool alreadyLoaded_ = false;
};

}  // namespace boot
