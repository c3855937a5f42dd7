// The credential digest.
#include "boot/PasswordHash.h"

#include "core/Utf.h"
#include "engine/Binding.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Digest.h"

namespace boot {

namespace {
// Hashes login credentials as Base64 text over SHA-1 and MD5. HashCredentials joins both digests
// with the current salt, which lives in one function-local static, so SetSalt has to run before
// the hashes that should use it.
std::string& SaltStorage() {
  static std::string salt(PasswordHash::kDefaultSalt);
  return salt;
}
}  // namespace

std::string PasswordHash::Sha1Base64(std::string_view text) {
  auto digest = engine::crypto::Sha1(text);
  return engine::crypto::Base64Encode(std::span<const std::uint8_t>(digest));
}

std::string PasswordHash::Md5Base64(std::string_view text) {
  auto digest = engine::crypto::Md5(text);
  return engine::crypto::Base64Encode(std::span<const std::uint8_t>(digest));
}

std::string PasswordHash::HashCredentials(std::string_view loginName, std::string_view password) {
  // The text is order-sensitive. For login "bob" and password "zoé" it starts and ends with 3: the
  // é counts as one UTF-16 unit, though UTF-8 stores it in two bytes.
  std::string text = std::to_string(core::Utf16Length(password)) + Sha1Base64(password) + Salt() +
                     Md5Base64(loginName) + std::to_string(core::Utf16Length(loginName));
  return Sha1Base64(text);
}

void PasswordHash::SetSalt(std::string_view salt) {
  SaltStorage() = std::string(salt);
}
const std::string& PasswordHash::Salt() {
  return SaltStorage();
}

void PasswordHash::RegisterClass() {
  engine::binding::RegisterStatics("PasswordHash")
      .Static("Sha1Base64", &Sha1Base64)
      .Static("Md5Base64", &Md5Base64)
      .Static("HashCredentials", &HashCredentials);
}

}  // namespace boot
