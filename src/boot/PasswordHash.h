// The credential digest the panels' scripts compute: SHA-1 and MD5 in Base64, and the salted combination.
// The digest stands for the password: it is never stored or logged.
#pragma once

#include <string>
#include <string_view>

namespace boot {

class PasswordHash {
 public:
  // The salt of the combination: kept for compatibility with the servers that check it, so it is a setting
  // (this is its default), not a secret.
  static constexpr std::string_view kDefaultSalt = "Wrendolix";

  static std::string Sha1Base64(std::string_view text);
  static std::string Md5Base64(std::string_view text);
  // Sha1Base64(len(password) + Sha1Base64(password) + salt + Md5Base64(loginName) + len(loginName)), lengths in
  // UTF-16 code units as decimal text.
  static std::string HashCredentials(std::string_view loginName, std::string_view password);

  static void SetSalt(std::string_view salt);
  static const std::string& Salt();
  // Scripts get the digests only: the salt is a setting of the client, not a script's to change.
  static void RegisterClass();
};

}  // namespace boot
