// The login screen's decisions, free of widgets: the update and download-size check, the account panel's input
// checks, the game server's login result codes, and which installer addresses may be opened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "boot/ServerList.h"

namespace boot {

// What `CheckEnterGame` does next.
struct EnterDecision {
  enum class Kind { InstallerUpdate, Login, ConfirmDownload };
  Kind kind = Kind::Login;
  float downloadMiB = 0;  // for ConfirmDownload
  int64_t downloadBytes = 0;
};
// needUpdate >= 1 asks for the installer; otherwise a download of at least one byte whose whole MiB reach the
// threshold is confirmed first.
EnterDecision DecideEnter(int32_t needUpdate, int32_t needRemindDownloadSizeMiB, const PackageTable& table);

// The account panel's checks: the message key of the first failing one, or nothing. Lengths in UTF-16 units,
// 6 to 16 inclusive.
std::optional<std::string_view> CheckRegisterInputs(std::string_view account, std::string_view password1,
                                                    std::string_view password2);
std::optional<std::string_view> CheckPasswordChangeInputs(std::string_view account, std::string_view oldPassword,
                                                          std::string_view newPassword1, std::string_view newPassword2);
// Before the change-password page opens; `guestMark` is the localised guest text.
std::optional<std::string_view> CheckOpenPasswordPage(std::string_view account, std::string_view guestMark);

// The account panel's pages: the strip's target x, the title sprite and whether the back button shows.
enum class AccountPage { Login, Register, Bind, ChangePassword };
struct AccountPageLook {
  float stripX = 0;
  std::string_view title;
  bool backShown = false;
};
AccountPageLook AccountPageFor(AccountPage page);
// The login page's notice button: shows the notice board the first time (while isInit), hides it afterwards.
// Returns whether the board is to be shown; clears isInit.
bool ToggleNotice(bool& isInit);

// The client's reaction to a game-server login result code.
struct LoginResultReaction {
  enum class Kind { Success, Reconnect, BoxBackToLogin, RestoreLoginScreen };
  Kind kind = Kind::RestoreLoginScreen;
  std::string_view messageKey;  // for BoxBackToLogin
};
LoginResultReaction ReactToLoginResult(uint16_t code);
// The code's name ("LOGIN_VERSION_WRONG"); empty for a code no server sends.
std::string_view LoginResultName(uint16_t code);

// An installer address from the gateway is opened only over https, or plain http to this machine (the stack).
bool IsOpenableInstallerUrl(std::string_view url);

}  // namespace boot
