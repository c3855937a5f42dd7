// The desktop host stand-in: plug-in calls by name, gateway calls on the HTTP worker, answers queued as messages.
#include "engine/sdk/DesktopHost.h"

#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "core/Json.h"
#include "core/Logger.h"
#include "engine/assets/FileIo.h"

namespace engine::sdk {
namespace {

// The gateway's SDK paths and the JSON fields of its answers.
constexpr std::string_view kLoginPath = "/sdk/login";
constexpr std::string_view kPayPath = "/sdk/pay";
constexpr std::string_view kSignUpPath = "/sdk/signup";
constexpr std::string_view kDeviceLoginPath = "/sdk/device";
// The credential file: {"kind": kCredentialKind, "uid": "...", "device": "..."}.
constexpr std::string_view kCredentialKind = "qo-device-credential";
// Read and write for the owner, nothing for group and others.
constexpr unsigned kCredentialMode = 0600;
// Checked against the file's size before reading, so a wrong path to a huge file is not loaded
// into memory.
constexpr size_t kMaxCredentialFileBytes = 4096;

// Guards the clipboard text kept in this process, which stands in while SDL's video part is not
// running.
std::mutex gClipboardLock;
std::string gClipboard;
// Guards only the stored opener; OpenUrl calls a copy of it after releasing the lock.
std::mutex gOpenerLock;
UrlOpener gOpener;

core::Status SdlOpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) return core::Fail(std::string("the desktop did not open it: ") + SDL_GetError());
  return {};
}

// An http(s) address with a host and no control characters or spaces.
bool IsWebAddress(std::string_view url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  // `start` is where the host begins, 8 or 7, and 0 means that neither scheme matched.
  size_t start = lower.starts_with("https://") ? 8 : lower.starts_with("http://") ? 7 : 0;
  if (start == 0 || url.size() <= start || url.size() > 2048) return false;
  // The cast matters where char is signed: bytes of non-ASCII characters would be negative and
  // count as control characters.
  if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }))
    return false;
  const char first = url[start];
  return first != '/' && first != '?' && first != '#' && first != '@';
}

// The login result joins its fields with kResultSeparator, so a field containing that character
// would shift the ones after it when the result is split.
bool PlainField(const std::string& text) {
  return !text.empty() && text.size() <= 256 && std::none_of(text.begin(), text.end(), [](char c) {
    return c == kResultSeparator || static_cast<unsigned char>(c) < 0x20;
  });
}

std::string StringField(const core::Value& json, std::string_view key) {
  // Anything but a text under that key gives an empty string, so callers need one test for
  // missing, mistyped and empty fields.
  if (!json.IsMap()) return {};
  const core::Value* value = json.AsMap().Get(key);
  return value && value->IsString() ? value->AsString() : std::string();
}

// A device credential as the gateway issues it: hex digits.
bool PlainCredential(const std::string& text) {
  // From 32 to 128 characters, lower-case hex only; upper-case digits are refused.
  return text.size() >= 32 && text.size() <= 128 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Moves a credential file the gateway or this host cannot use out of the way, so that it is never tried again
// yet still there to look at.
void SetAside(const std::string& file) {
  std::error_code error;
  // If the rename fails the file is deleted instead, since leaving it in place would have the next
  // login read it again. Errors go into `error`, so this does not throw.
  std::filesystem::rename(file, file + ".refused", error);
  if (error) std::filesystem::remove(file, error);
}

// Why a gateway call failed, for the log: the transport error or the gateway's own "error" text.
std::string FailureOf(const http::WebRequest& request, std::string_view missing) {
  // `missing` names what the caller looked for, and is used only when the request itself went
  // through but its answer was not usable.
  std::string why = request.failed() ? request.error() : "the answer lacks " + std::string(missing);
  // The body is parsed for failed requests too, because a refusal may carry its reason there.
  // Reasons of 200 characters or more are left out of the log.
  auto json = core::ParseJson(request.text());
  if (json) {
    const std::string error = StringField(*json, "error");
    if (!error.empty() && error.size() < 200) why += ": " + error;
  }
  return why;
}

}  // namespace

void SetClipboardText(const std::string& text) {
  // The desktop clipboard belongs to SDL's video part. Without it the text goes to the process's
  // own variable, which GetClipboardText reads under the same condition.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    if (SDL_SetClipboardText(text.c_str()) == 0) return;
    core::Logger::LogWarning(std::string("sdk host: clipboard not set: ") + SDL_GetError());
  }
  std::lock_guard lock(gClipboardLock);
  gClipboard = text;
}

core::Status OpenUrl(std::string_view url) {
  if (!IsWebAddress(url)) {
    core::Logger::LogWarning("sdk host: not opening an address that is not a web address");
    return core::Fail("not an http(s) address");
  }
  UrlOpener opener;
  {
    // The opener is copied under the lock and called outside it, so one that is slow or calls
    // SetUrlOpener itself cannot block on this mutex.
    std::lock_guard lock(gOpenerLock);
    opener = gOpener;
  }
  auto opened = opener ? opener(std::string(url)) : SdlOpenUrl(std::string(url));
  if (!opened) core::Logger::LogError("sdk host: address not opened: " + opened.error());
  return opened;
}

// Replaces the opener for the whole process. An empty one makes OpenUrl go through SDL again.
void SetUrlOpener(UrlOpener opener) {
  std::lock_guard lock(gOpenerLock);
  gOpener = std::move(opener);
}

std::string GetClipboardText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    char* text = SDL_GetClipboardText();
    // SDL hands over an allocated text that the caller must free, so it is copied first.
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
  }
  std::lock_guard lock(gClipboardLock);
  return gClipboard;
}

DesktopHost::DesktopHost(DesktopHostOptions options) : options_(std::move(options)) {
  http::HttpClient::Options httpOptions;
  // Connecting gets at most 30 seconds, even if the whole request may take longer: a timeout of
  // 120 gives 30, a timeout of 10 stays 10.
  httpOptions.connectTimeoutSeconds = std::min(options_.requestTimeoutSeconds, 30L);
  httpOptions.timeoutSeconds = options_.requestTimeoutSeconds;
  httpOptions.maxResponseBytes = 64 * 1024;
  httpOptions.userAgent = "qo-desktop-host";
  http_ = std::make_unique<http::HttpClient>(httpOptions);
}

DesktopHost::~DesktopHost() {
  // Requests still running are cancelled without being finished, so they leave no message.
  for (auto& pending : pending_) pending.request->Cancel();
}

// Only queues the message; it reaches the client with the next TakeMessages. Neither this list nor
// `pending_` has a lock, so Call and TakeMessages must not run at the same time.
void DesktopHost::Post(std::string_view callbackName, std::string argument) {
  messages_.push_back({std::string(callbackName), std::move(argument)});
}

// Dispatches a plug-in call by name. Queries return their value at once, while login, logout,
// payment, sharing and quitting return an empty value and answer later through a queued message.
// The name is recorded before dispatch, so unknown methods appear in `calls_` as well.
core::Value DesktopHost::Call(std::string_view name, std::span<const core::Value> args) {
  calls_.emplace_back(name);
  using namespace method;
  if (name == kInit) {
    Post(callback::kOnInitOK);
  } else if (name == kLoginReady || name == kOnInitGame || name == kHideNavigation) {
    // Nothing to prepare on a desktop.
  } else if (name == kLogin) {
    StartLogin();
  } else if (name == kLogout || name == kSwitch) {
    // One account per desktop: switching is logging out; the next Login signs in again.
    loginName_.clear();
    // Without a login name StartPay refuses to contact the gateway, so no payment can start for
    // the old account.
    token_.clear();
    // A login still running would otherwise hold the account again after this.
    std::erase_if(pending_, [](const Pending& p) {
      // Erasing the entry is what keeps FinishLogin from running for it; cancelling stops the
      // transfer. Payments under way are left alone and still answer.
      if (IsLogin(p.kind)) p.request->Cancel();
      return IsLogin(p.kind);
    });
    Post(callback::kBack2Login);
  } else if (name == kGetQuitGame) {
    return false;  // the client asks the player itself
  } else if (name == kQuitGame) {
    Post(callback::kOnQuitGame);
  } else if (name == kGetPackageName) {
    return options_.packageName;
  } else if (name == kGetVersionName) {
    return options_.versionName;
  } else if (name == kGetChannelInfo) {
    return options_.channelInfo;
  } else if (name == kGetLanguage) {
    return options_.language;
  } else if (name == kPay) {
    StartPay(args);
  } else if (name == kLogAccount || name == kLogEvent || name == kSavePhoto || name == kInvite || name == kPushTopic) {
    // Analytics, photos, invitations and push topics have no desktop service: only that they happened is logged.
    core::Logger::LogInfo("sdk host: " + std::string(name) + " (" + std::to_string(args.size()) + " arguments)");
  } else if (name == kShare) {
    core::Logger::LogInfo("sdk host: Share (" + std::to_string(args.size()) + " arguments)");
    // Sharing is reported as successful at once, so a client waiting for the answer can go on.
    Post(callback::kOnShareSuccess);
  } else if (name == kCopyTextToClipboard) {
    if (args.size() != 1 || !args[0].IsString()) {
      core::Logger::LogError("sdk host: CopyTextToClipboard takes one text");
    } else {
      SetClipboardText(args[0].AsString());
    }
  } else if (name == kGetTextFromClipboard) {
    return GetClipboardText();
  } else if (name == kIsLiuHai) {
    return false;
  } else if (name == kPushDeviceToken) {
    return std::string();
  } else {
    // The name is cut to 64 characters to keep the log line short.
    core::Logger::LogWarning("sdk host: unknown method " + std::string(name.substr(0, 64)));
  }
  return {};
}

// Chooses how to sign in. A configured credential file comes first, with a device login if it
// holds a usable credential and a sign-up if not; the account and password are used only when no
// file is configured. Each path ends in one kOnLoginResult message, unless a logout drops the
// request first.
void DesktopHost::StartLogin() {
  // The second call gets no message of its own; the client hears the result of the login already
  // running.
  if (std::any_of(pending_.begin(), pending_.end(), [](const Pending& p) { return IsLogin(p.kind); })) {
    core::Logger::LogWarning("sdk host: Login while a login is running; ignored");
    return;
  }
  // Answers as if the player had cancelled, before any file is read or request sent.
  if (options_.cancelLogin) {
    Post(callback::kOnLoginResult, std::string(kLoginCancel));
    return;
  }
  // What follows sends a password or a device credential, which must not cross a network
  // unencrypted.
  if (!http::IsSecureOrLoopback(options_.gatewayUrl)) {
    core::Logger::LogError("sdk host: the gateway address must be https or this machine; login refused");
    Post(callback::kOnLoginResult, std::string(kLoginFailed));
    return;
  }
  if (!options_.credentialFile.empty()) {
    std::string device;
    // The stored credential is not even read here. It stays in the file until the sign-up succeeds
    // and writes the new one over it.
    if (options_.newAccount) {
      core::Logger::LogInfo("sdk host: a new account was asked for; signing up");
    } else {
      device = ReadCredential();
    }
    // Empty covers three cases: a new account was asked for, there is no file yet, or the file was
    // damaged and has been set aside.
    if (device.empty()) return StartSignUp();
    pending_.push_back({PendingKind::DeviceLogin, http_->Post(options_.gatewayUrl + std::string(kDeviceLoginPath),
                                                              http::Form{{"device", device}})});
    return;
  }
  if (options_.accountName.empty() || options_.password.empty()) {
    core::Logger::LogError("sdk host: no desktop SDK account is configured; login refused");
    Post(callback::kOnLoginResult, std::string(kLoginFailed));
    return;
  }
  http::Form form{{"account", options_.accountName}, {"password", options_.password}};
  pending_.push_back({PendingKind::Login, http_->Post(options_.gatewayUrl + std::string(kLoginPath), form)});
}

// Sends no fields, since the gateway makes up the account. Both callers get here only with a
// credential file configured, and FinishLogin relies on that when it writes the new credential.
void DesktopHost::StartSignUp() {
  pending_.push_back({PendingKind::SignUp, http_->Post(options_.gatewayUrl + std::string(kSignUpPath), http::Form{})});
}

// Gives the stored credential, or an empty string when there is none to use, which StartLogin
// takes as the signal to sign up.
std::string DesktopHost::ReadCredential() {
  const std::string& file = options_.credentialFile;
  std::error_code error;
  if (!std::filesystem::exists(file, error)) {
    core::Logger::LogInfo("sdk host: no device credential yet in " + file + "; signing up a new account");
    return {};
  }
  // Shared ending for the unusable cases: log the reason, move the file away, return empty. Moving
  // it also frees the name for the credential that the sign-up will write.
  auto damaged = [&](const std::string& why) {
    core::Logger::LogWarning("sdk host: the device credential file " + file + " is damaged (" + why +
                             "); signing up a new account, the file is kept as " + file + ".refused");
    SetAside(file);
    return std::string();
  };
  const auto size = std::filesystem::file_size(file, error);
  if (error || size > kMaxCredentialFileBytes) return damaged(error ? error.message() : "too large");
  auto text = assets::ReadWholeFile(file);
  if (!text) return damaged(text.error());
  auto json = core::ParseJson(*text);
  if (!json) return damaged("not JSON");
  // Another program's JSON may have a "device" field too; the kind has to match before its value
  // is sent anywhere.
  if (StringField(*json, "kind") != kCredentialKind) return damaged("not a device credential");
  const std::string device = StringField(*json, "device");
  if (!PlainCredential(device)) return damaged("no credential in it");
  // Others must not read it: a file made looser by hand is made private again.
  struct stat info {};
  // 077 selects the group and other bits: 0644 leaves 044 and is tightened, 0600 leaves 0 and is
  // not touched.
  if (::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
    core::Logger::LogWarning("sdk host: " + file + " was readable by others; made private");
    ::chmod(file.c_str(), kCredentialMode);
  }
  return device;
}

// Checks the arguments, then answers from the configured result or sends the order to the gateway.
// Each refusal posts kPayFailed, so the client is not left waiting.
void DesktopHost::StartPay(std::span<const core::Value> args) {
  // productId, productName, price, serverId, player uid, charge id.
  const bool wellFormed =
      args.size() == 6 && args[0].IsString() && args[1].IsString() &&
      std::all_of(args.begin() + 2, args.end(), [](const core::Value& v) { return v.IsIntegral(); });
  // The count is tested first in the condition above, so the range starting at the third argument
  // exists when its values are checked.
  if (!wellFormed) {
    core::Logger::LogError("sdk host: Pay takes product id, name, price, server id, uid and charge id");
    Post(callback::kOnPayResult, std::string(kPayFailed));
    return;
  }
  // A configured result answers before the login check, so it works without an account or a
  // gateway.
  if (!options_.payResult.empty()) {
    Post(callback::kOnPayResult, options_.payResult);
    return;
  }
  if (loginName_.empty() || !http::IsSecureOrLoopback(options_.gatewayUrl)) {
    core::Logger::LogError("sdk host: Pay without a logged-in account");
    Post(callback::kOnPayResult, std::string(kPayFailed));
    return;
  }
  auto number = [&](size_t i) { return std::to_string(args[i].ToInt64().value_or(0)); };
  // The login name and token are the ones FinishLogin stored, so the order belongs to the account
  // of the latest login.
  http::Form form{{"loginName", loginName_},
                  {"token", token_},
                  {"productId", args[0].AsString()},
                  {"productName", args[1].AsString()},
                  {"price", number(2)},
                  {"serverId", number(3)},
                  {"playerUid", number(4)},
                  {"chargeId", number(5)}};
  pending_.push_back({PendingKind::Pay, http_->Post(options_.gatewayUrl + std::string(kPayPath), form)});
}

// Handles one completed request, already taken off `pending_` by TakeMessages, and turns it into
// the client's message. Login kinds go to FinishLogin; what remains is a payment.
void DesktopHost::Finish(const Pending& pending) {
  const http::WebRequest& request = *pending.request;
  auto json = request.failed() ? core::Result<core::Value>(core::Fail("failed")) : core::ParseJson(request.text());
  if (IsLogin(pending.kind)) return FinishLogin(pending);
  const std::string orderId = json ? StringField(*json, "orderId") : "";
  // `json` is dereferenced only if an order id was found, which implies that parsing succeeded;
  // swapping the two tests would break that. An order in any state but "paid" counts as failed.
  if (orderId.empty() || StringField(*json, "state") != "paid") {
    core::Logger::LogError("sdk host: payment failed: " + FailureOf(request, "a paid order"));
    Post(callback::kOnPayResult, std::string(kPayFailed));
    return;
  }
  core::Logger::LogInfo("sdk host: order " + orderId.substr(0, 64) + " paid");
  Post(callback::kOnPayResult, std::string(kPaySuccess));
}

// Checks the gateway's answer for all three login kinds, stores a new credential after a sign-up
// and keeps the name and token for payments. A refused device login turns into a sign-up here.
void DesktopHost::FinishLogin(const Pending& pending) {
  const http::WebRequest& request = *pending.request;
  // Only the gateway's refusal makes a new account: an unreachable gateway keeps the credential for next time.
  if (pending.kind == PendingKind::DeviceLogin && request.status() == 403) {
    core::Logger::LogWarning("sdk host: the gateway refused the device credential of " + options_.credentialFile +
                             " (" + FailureOf(request, "a login") +
                             "); signing up a new account, the file is kept as " + options_.credentialFile +
                             ".refused");
    SetAside(options_.credentialFile);
    // Nothing is posted yet. The client's Login stays open and is answered when the sign-up
    // finishes.
    return StartSignUp();
  }
  auto json = request.failed() ? core::Result<core::Value>(core::Fail("failed")) : core::ParseJson(request.text());
  const std::string uid = json ? StringField(*json, "uid") : "";
  const std::string token = json ? StringField(*json, "token") : "";
  const std::string channel = json ? StringField(*json, "channel") : "";
  const std::string device = json ? StringField(*json, "device") : "";
  const bool signUp = pending.kind == PendingKind::SignUp;
  // Only a sign-up has to bring a new device credential; the other kinds need just the three
  // fields passed on to the client.
  if (!PlainField(uid) || !PlainField(token) || !PlainField(channel) || (signUp && !PlainCredential(device))) {
    core::Logger::LogError("sdk host: login failed: " +
                           FailureOf(request, signUp ? "a plain uid, token, channel and device credential"
                                                     : "a plain uid, token and channel"));
    Post(callback::kOnLoginResult, std::string(kLoginFailed));
    return;
  }
  if (signUp) {
    // Later logins in this run read the credential written below instead of signing up once more.
    options_.newAccount = false;
    auto record = core::Value::MakeMap();
    record.AsMap().Set("kind", core::Value(kCredentialKind));
    record.AsMap().Set("uid", core::Value(uid));
    record.AsMap().Set("device", core::Value(device));
    const std::filesystem::path file(options_.credentialFile);
    std::error_code error;
    // A bare file name has no folder to create. A failure here is not reported by itself; the
    // write that follows then fails and is logged.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    // A failed write is logged but does not fail the login: the account is valid for this run, and
    // only the next run lacks its credential.
    if (auto written = assets::WriteFileAtomic(file, core::ToJson(record, true), kCredentialMode); !written) {
      core::Logger::LogError("sdk host: the device credential is not kept (" + written.error() +
                             "); the next run signs up a new account");
    }
    core::Logger::LogInfo("sdk host: signed up as uid " + uid + " on channel " + channel);
  }
  // Channel "c" and uid "7" give "c_7", the name StartPay sends with an order.
  loginName_ = channel + "_" + uid;
  token_ = token;
  core::Logger::LogInfo("sdk host: logged in as uid " + uid + " on channel " + channel);
  const std::string sep(1, kResultSeparator);
  // Four fields in fixed order: uid, token, channel, account type. PlainField has kept the
  // separator out of the first three, so a split gives exactly four parts.
  Post(callback::kOnLoginResult, uid + sep + token + sep + channel + sep + std::to_string(options_.accountType));
}

// The client has to call this regularly, as finished requests are handled nowhere else. Only the
// front of the list is looked at, so a payment that is done waits behind a login that is still
// running.
std::vector<HostMessage> DesktopHost::TakeMessages() {
  // Finished calls answer in the order they were made.
  while (!pending_.empty() && pending_.front().request->isDone()) {
    // The entry is moved out and erased before Finish runs, because Finish may start a sign-up and
    // append to `pending_`, which would invalidate a reference into it.
    Pending done = std::move(pending_.front());
    pending_.erase(pending_.begin());
    Finish(done);
  }
  // Taken after the loop, so answers produced just now go out in the same call, behind messages
  // queued earlier.
  std::vector<HostMessage> ready(std::make_move_iterator(messages_.begin()), std::make_move_iterator(messages_.end()));
  messages_.clear();
  return ready;
}

}  // namespace engine::sdk
