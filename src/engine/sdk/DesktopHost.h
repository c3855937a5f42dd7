// The phone's host application on the desktop: SDK login and payment through the local stack's gateway,
// sharing, push and account logs as logged no-ops, the clipboard through SDL, web addresses opened by the desktop.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "core/Result.h"
#include "engine/http/HttpClient.h"
#include "engine/sdk/HostPlugin.h"

namespace engine::sdk {

struct DesktopHostOptions {
  // The gateway's base address ("http://127.0.0.1:PORT"); https, or http to this machine only, since the
  // account password and the token travel to it.
  std::string gatewayUrl;
  // Where this desktop keeps its device credential (a file of the data folder, readable by the user only). Set:
  // the first login signs up a new account and keeps the credential the gateway issues; later logins sign in
  // with it. A missing, damaged or refused credential means a new account, said in the log.
  std::string credentialFile;
  // Signs up a new account at the next login even when the file holds a credential.
  bool newAccount = false;
  // Without a credential file: the SDK account this desktop logs in as.
  std::string accountName;
  std::string password;
  int accountType = 0;
  std::string versionName = "1.0.0";
  std::string packageName = "com.qo.desktop";
  std::string channelInfo = "desktop";
  std::string language = "zh";
  // Answers "Login" with a cancel, as when the player closes the host's login page.
  bool cancelLogin = false;
  // Empty: payments go through the gateway. Otherwise "Pay" is answered with this text.
  std::string payResult;
  // Seconds a gateway call may take.
  long requestTimeoutSeconds = 15;
};

// Clipboard: SDL's when its video subsystem runs, else one kept in the process (headless runs).
void SetClipboardText(const std::string& text);
std::string GetClipboardText();

// Opens a web address in the desktop's browser (an update's installer page). Only http(s) addresses with a host
// reach the desktop; anything else (file:, a script scheme, a bare path) is logged and refused.
core::Status OpenUrl(std::string_view url);
// What opens an accepted address; empty restores SDL's (tests record instead of starting a browser).
using UrlOpener = std::function<core::Status(const std::string& url)>;
void SetUrlOpener(UrlOpener opener);

class DesktopHost final : public IHostPlugin {
 public:
  explicit DesktopHost(DesktopHostOptions options);
  ~DesktopHost() override;  // cancels gateway calls still running

  core::Value Call(std::string_view methodName, std::span<const core::Value> args) override;
  std::vector<HostMessage> TakeMessages() override;

  // Method names called so far, in order (never their arguments).
  const std::vector<std::string>& calls() const { return calls_; }
  // Whether a gateway call is still running.
  bool busy() const { return !pending_.empty(); }
  // Whether an SDK account is held (after a login, until Logout or Switch).
  bool loggedIn() const { return !loginName_.empty(); }

 private:
  enum class PendingKind { Login, DeviceLogin, SignUp, Pay };
  struct Pending {
    PendingKind kind;
    core::Ref<http::WebRequest> request;
  };

  void StartLogin();
  void StartSignUp();
  // The credential of the file; empty (and the reason logged) when it is missing or damaged.
  std::string ReadCredential();
  static bool IsLogin(PendingKind kind) { return kind != PendingKind::Pay; }
  void StartPay(std::span<const core::Value> args);
  void Finish(const Pending& pending);
  void FinishLogin(const Pending& pending);
  void Post(std::string_view callbackName, std::string argument = {});

  DesktopHostOptions options_;
  std::unique_ptr<http::HttpClient> http_;
  std::vector<Pending> pending_;
  std::deque<HostMessage> messages_;
  std::vector<std::string> calls_;
  std::string loginName_;  // channel + "_" + uid of the held account
  std::string token_;      // its token; only ever sent to the gateway
};

}  // namespace engine::sdk
