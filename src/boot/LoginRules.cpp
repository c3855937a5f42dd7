// The login screen's decisions.
#include "boot/LoginRules.h"

#include "boot/LoginKeys.h"
#include "core/Utf.h"
#include "net/MessageService_Client.h"

namespace boot {

namespace {
constexpr size_t kMinInput = 6;
constexpr size_t kMaxInput = 16;
// Counts UTF-16 units and not bytes. Two Chinese characters take 6 bytes in UTF-8 but are 2 units,
// and so are too short; 6 and 16 themselves are accepted.
bool LengthOk(std::string_view text) {
  size_t length = core::Utf16Length(text);
  return length >= kMinInput && length <= kMaxInput;
}
}  // namespace

EnterDecision DecideEnter(int32_t needUpdate, int32_t needRemindDownloadSizeMiB, const PackageTable& table) {
  EnterDecision decision;
  // An installer update goes before everything else: the package table is not examined, and both
  // download fields keep their 0.
  if (needUpdate >= 1) {
    decision.kind = EnterDecision::Kind::InstallerUpdate;
    return decision;
  }
  const int64_t total = UncachedDownloadSize(table);
  decision.downloadBytes = total;
  // The shift rounds down to whole MiB. With a threshold of 10, a total of 10485759 bytes counts
  // as 9 and goes straight to the login, while 10485760 counts as 10 and is confirmed first.
  const int64_t wholeMiB = total >> 20;
  // The test for an empty download is needed on its own: with a threshold of 0, a total of 0 would
  // otherwise ask the player to confirm a download of nothing.
  if (total < 1 || wholeMiB < needRemindDownloadSizeMiB) {
    decision.kind = EnterDecision::Kind::Login;
    return decision;
  }
  decision.kind = EnterDecision::Kind::ConfirmDownload;
  // Keeps the fraction that the comparison dropped, for use in the question: 1572864 bytes become
  // 1.5.
  decision.downloadMiB = static_cast<float>(static_cast<double>(total) / 1048576.0);
  return decision;
}

// The order of the tests decides which message the player sees when several inputs are wrong. The
// repeated password needs no length test, because it must equal one that has passed.
std::optional<std::string_view> CheckRegisterInputs(std::string_view account, std::string_view password1,
                                                    std::string_view password2) {
  if (!LengthOk(account)) return LoginMsg::kAccountLength;
  if (!LengthOk(password1)) return LoginMsg::kPasswordLength;
  if (password1 != password2) return LoginMsg::kPasswordNotMatch;
  return std::nullopt;
}

std::optional<std::string_view> CheckPasswordChangeInputs(std::string_view account, std::string_view oldPassword,
                                                          std::string_view newPassword1,
                                                          std::string_view newPassword2) {
  // The account just has to be present here, whereas registration also demands 6 to 16 units; an
  // existing name of another length can still be used.
  if (account.empty()) return LoginMsg::kAccountEmpty;
  if (!LengthOk(oldPassword) || !LengthOk(newPassword1)) return LoginMsg::kPasswordLength;
  if (newPassword1 != newPassword2) return LoginMsg::kPasswordNotMatch;
  return std::nullopt;
}

std::optional<std::string_view> CheckOpenPasswordPage(std::string_view account, std::string_view guestMark) {
  if (account.empty()) return LoginMsg::kAccountEmpty;
  // The guest mark is searched for anywhere in the name. An empty mark has to be excluded, since
  // an empty string is found in any text and would refuse every account.
  if (!guestMark.empty() && account.find(guestMark) != std::string_view::npos) {
    return LoginMsg::kPasswordAccountAuto;
  }
  return std::nullopt;
}

// The sign of the strip position gives the side the page lies on: register and bind share 500 and
// differ by their title sprite, change-password lies at -500, and login rests at 0 without a back
// button.
AccountPageLook AccountPageFor(AccountPage page) {
  switch (page) {
    case AccountPage::Login:
      return {0, "load", false};
    case AccountPage::Register:
      return {500, "zhuce", true};
    case AccountPage::Bind:
      return {500, "bangding", true};
    case AccountPage::ChangePassword:
      return {-500, "changeword", true};
  }
  // Reached for a value outside the enumeration; gives position 0, no title and no back button.
  return {};
}

// The first call with the flag set returns true and clears it; calls after that return false until
// someone sets the flag again.
bool ToggleNotice(bool& isInit) {
  if (isInit) {
    isInit = false;
    return true;
  }
  return false;
}

// Sorts the codes into three outcomes. The listed ones have their own reaction. A code that has a
// name but no case, such as LOGIN_VERSION_WRONG, restores the login screen without a message. A
// code with no name is reported as a failed login.
LoginResultReaction ReactToLoginResult(uint16_t code) {
  using Kind = LoginResultReaction::Kind;
  switch (code) {
    case net::LOGIN_SUCCESSED:
      return {Kind::Success, {}};
    case net::LOGIN_OLD_SESSION:
      return {Kind::Reconnect, {}};
    case net::LOGIN_SUCCESSED_NEED_KICK:
      return {Kind::BoxBackToLogin, LoginMsg::kCharLoginKick};
    case net::LOGIN_FAILED_WRONG_PASSWORD:
    case net::LOGIN_FAILED_ACC_NOT_EXISTS:
      return {Kind::BoxBackToLogin, LoginMsg::kCharLoginFail};
    case net::LOGIN_FAILED_BANNED:
      return {Kind::BoxBackToLogin, LoginMsg::kAccountBanned};
    default:
      break;
  }
  // A code outside the table is a failed login the player is told of, not a silent return to the login screen.
  if (LoginResultName(code).empty()) return {Kind::BoxBackToLogin, LoginMsg::kCharLoginFail};
  return {Kind::RestoreLoginScreen, {}};
}

std::string_view LoginResultName(uint16_t code) {
  // The position in the table is the code, so the order must agree with the net constants. The 16
  // names cover codes 0 to 15, and 16 or more gives an empty name, which ReactToLoginResult uses
  // to recognise unknown codes.
  static constexpr std::string_view kNames[] = {"LOGIN_SUCCESSED",
                                                "LOGIN_SUCCESSED_NEED_KICK",
                                                "LOGIN_FAILED_WRONG_PASSWORD",
                                                "LOGIN_FAILED_ACC_NOT_EXISTS",
                                                "LOGIN_FAILED_ANTIHACK_TIMEOUT",
                                                "LOGIN_WAITING_CHANGESTATE",
                                                "LOGIN_VERSION_WRONG",
                                                "LOGIN_ANTIHACKING",
                                                "LOGIN_FAILED_KICKED",
                                                "LOGIN_REACTIVATE_ACCOUNT",
                                                "LOGIN_REACTIVATE_SUCCESSED",
                                                "LOGIN_REACTIVATE_FAILED",
                                                "LOGIN_SESSION_INVALID",
                                                "LOGIN_OFFLINE_CACHE_MISSING",
                                                "LOGIN_OLD_SESSION",
                                                "LOGIN_FAILED_BANNED"};
  return code < std::size(kNames) ? kNames[code] : std::string_view();
}

bool IsOpenableInstallerUrl(std::string_view url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      char c = url[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != prefix[i]) return false;
    }
    return true;
  };
  auto hostOk = [&](size_t from) {
    std::string_view rest = url.substr(from);
    size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    return true;
  };
  if (startsWith("https://")) return hostOk(8);
  if (startsWith("http://")) {
    std::string_view rest = url.substr(7);
    for (std::string_view host : {"127.0.0.1", "localhost", "[::1]"}) {
      // The host has to end right after the name, at the end of the address, at a port or at a
      // path. Without this test localhost.example would pass as localhost. Unlike the scheme, the
      // host is compared with case.
      if (rest.substr(0, host.size()) == host &&
          (rest.size() == host.size() || rest[host.size()] == ':' || rest[host.size()] == '/')) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace boot
