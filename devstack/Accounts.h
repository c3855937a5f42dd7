// The stack's SDK accounts, login tokens and payment orders: issued by the gateway, checked by the game server.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

struct sqlite3;

namespace devstack {

struct AccountsOptions {
  // Seconds a login token stays valid after it was issued (reconnects reuse it).
  int64_t tokenLifetimeSeconds = 7 * 24 * 3600;
  // PBKDF2-HMAC-SHA256 rounds for the SDK account passwords.
  int passwordRounds = 20000;
  // Creates an account on the first login of an unknown name (the desktop stand-in has no sign-up page).
  bool registerOnFirstLogin = true;
  // Unix seconds now; the system clock when empty (tests step their own).
  std::function<int64_t()> now;
};

// What an SDK login hands to the host: the platform user id and a fresh token (the game password).
struct IssuedLogin {
  std::string uid;
  std::string token;
};

// What a device sign-up hands to the desktop host: a login as above and the device credential that signs the
// account in again on later runs.
struct DeviceSignUp {
  IssuedLogin login;
  std::string device;
};

struct PaymentOrder {
  std::string orderId;
  std::string loginName;  // the SDK account that paid (channel + "_" + uid)
  std::string productId;
  std::string productName;
  int64_t price = 0;
  int64_t serverId = 0;
  int64_t playerUid = 0;
  int64_t chargeId = 0;
  bool delivered = false;
};

struct OrderRequest {
  std::string productId;
  std::string productName;
  int64_t price = 0;
  int64_t serverId = 0;
  int64_t playerUid = 0;
  int64_t chargeId = 0;
};

// Thread-safe. Tokens are random, stored only as SHA-256 digests and compared in constant time; passwords are
// stored as salted PBKDF2 digests. Neither ever reaches the log.
class Accounts {
 public:
  // `databaseFile` empty: kept in memory for the life of the object.
  static core::Result<std::unique_ptr<Accounts>> Open(const std::string& databaseFile, AccountsOptions options = {});
  ~Accounts();
  Accounts(const Accounts&) = delete;
  Accounts& operator=(const Accounts&) = delete;

  // Checks the account's password (registering the name when allowed) and issues a new token for `channel`,
  // which replaces the account's previous token on that channel.
  core::Result<IssuedLogin> Login(std::string_view accountName, std::string_view password, std::string_view channel);

  // Makes a new account bound to a new device credential and issues a token for `channel`. The credential is
  // random and stored only as its SHA-256 digest.
  core::Result<DeviceSignUp> SignUpDevice(std::string_view channel);
  // Issues a new token for the account a live device credential is bound to; a revoked or unknown one fails.
  core::Result<IssuedLogin> LoginDevice(std::string_view device, std::string_view channel);
  // Revokes every device credential of account `uid`; gives how many were live.
  int RevokeDevices(int64_t uid);

  // The game server's check of a login: `loginName` is channel + "_" + uid as the client sends it.
  bool CheckLogin(std::string_view loginName, std::string_view token) const;

  // Admits `loginName` with `token` without a gateway login (tools and tests).
  core::Status Admit(std::string_view loginName, std::string_view token);

  // A payment of the desktop store: the order is recorded as paid for the SDK account `loginName`.
  core::Result<PaymentOrder> RecordPaidOrder(std::string_view loginName, const OrderRequest& request);
  // Paid orders of a player on a server that the game has not delivered yet, oldest first.
  std::vector<PaymentOrder> UndeliveredOrders(int64_t serverId, int64_t playerUid) const;
  // Marks an order delivered; false when it is unknown or was delivered before (each order credits once).
  bool MarkDelivered(std::string_view orderId);

  // Valid account names and channels: 1..64 of letters, digits and "._-@".
  static bool IsValidName(std::string_view name);

 private:
  Accounts(sqlite3* db, AccountsOptions options);
  int64_t Now() const;
  core::Status StoreTokenLocked(std::string_view loginName, std::string_view tokenDigest);
  core::Result<IssuedLogin> IssueTokenLocked(int64_t uid, std::string_view channel);
  core::Result<int64_t> CreateAccountLocked(std::string_view accountName, std::string_view password);

  sqlite3* db_;
  AccountsOptions options_;
  mutable std::mutex mutex_;
};

}  // namespace devstack
