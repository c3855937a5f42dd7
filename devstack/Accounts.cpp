// The stack's SDK accounts, login tokens and payment orders in SQLite.
#include "devstack/Accounts.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <span>

#include "core/Clock.h"
#include "core/Logger.h"
#include "devstack/SqlStatement.h"
#include "engine/crypto/Digest.h"

namespace devstack {
namespace {

// Hex doubles the length, so a token or device credential is handed out as 64 characters, well
// within the 256 accepted when it comes back.
constexpr size_t kTokenBytes = 32;
constexpr size_t kSaltBytes = 16;
constexpr size_t kPasswordDigestBytes = 32;
constexpr int64_t kFirstUid = 100001;
constexpr size_t kMaxPasswordBytes = 256;

// This runs at every Open, and IF NOT EXISTS leaves present tables as they are, so editing a
// column here does not change an existing database file. The key on login_name allows one live
// token per login name, and rounds is kept per account so that old digests can still be recomputed
// after the option changes.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS sdk_accounts (uid INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE,"
    " salt BLOB NOT NULL, digest BLOB NOT NULL, rounds INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS sdk_tokens (login_name TEXT PRIMARY KEY, digest BLOB NOT NULL,"
    " expires INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS sdk_orders (seq INTEGER PRIMARY KEY, order_id TEXT NOT NULL UNIQUE,"
    " login_name TEXT NOT NULL, product_id TEXT NOT NULL, product_name TEXT NOT NULL, price INTEGER NOT NULL,"
    " server_id INTEGER NOT NULL, player_uid INTEGER NOT NULL, charge_id INTEGER NOT NULL,"
    " delivered INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS sdk_devices (digest BLOB PRIMARY KEY, uid INTEGER NOT NULL, issued INTEGER NOT NULL,"
    " revoked INTEGER NOT NULL DEFAULT 0);";

// Failure is returned as an error, so callers have to test the result before using the bytes as a
// salt or a token.
core::Result<std::vector<uint8_t>> RandomBytes(size_t count) {
  std::vector<uint8_t> bytes(count);
  if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) return core::Fail("no secure random bytes");
  return bytes;
}

// PBKDF2 with HMAC-SHA-256. The same password, salt and rounds give the same 32 bytes, which is
// how Login checks a password without storing it.
std::vector<uint8_t> PasswordDigest(std::string_view password, std::span<const uint8_t> salt, int rounds) {
  std::vector<uint8_t> digest(kPasswordDigestBytes);
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                    rounds, EVP_sha256(), static_cast<int>(digest.size()), digest.data());
  return digest;
}

// There is no salt, so equal tokens give equal digests; LoginDevice depends on this to find a row
// by digest.
std::vector<uint8_t> TokenDigest(std::string_view token) {
  const auto digest = engine::crypto::Sha256(token);
  return {digest.begin(), digest.end()};
}

}  // namespace

// The ranges are spelled out so that the result does not depend on the locale. Channels pass
// through here too, which bounds the login names built from them: 64 characters, an underscore and
// a uid of up to 19 digits make 84, below the 160 that CheckLogin accepts.
bool Accounts::IsValidName(std::string_view name) {
  return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-' || c == '@';
  });
}

core::Result<std::unique_ptr<Accounts>> Accounts::Open(const std::string& databaseFile, AccountsOptions options) {
  sqlite3* db = nullptr;
  // With no file name the database lives in memory and is gone when the connection closes.
  const std::string path = databaseFile.empty() ? ":memory:" : databaseFile;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    std::string message = "accounts: cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    // SQLite usually hands back a handle even when opening fails, and it must still be closed;
    // closing a null one does nothing.
    sqlite3_close(db);
    return core::Fail(message);
  }
  char* error = nullptr;
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
    // The text is copied into the message first because the next line frees SQLite's buffer.
    std::string message = "accounts: " + path + ": " + (error ? error : "schema failed");
    sqlite3_free(error);
    sqlite3_close(db);
    return core::Fail(message);
  }
  // A statement that meets another connection's lock waits up to two seconds before it fails as
  // busy.
  sqlite3_busy_timeout(db, 2000);
  // From here the object owns the handle, and its destructor closes it.
  return std::unique_ptr<Accounts>(new Accounts(db, std::move(options)));
}

Accounts::Accounts(sqlite3* db, AccountsOptions options) : db_(db), options_(std::move(options)) {}

Accounts::~Accounts() {
  sqlite3_close(db_);
}

// A clock given in the options takes the place of the system's, which lets a caller control
// expiry. Both count in seconds.
int64_t Accounts::Now() const {
  if (options_.now) return options_.now();
  return core::WallClock::Default().NowUnixSeconds();
}

// The name is looked up, the password checked, and a token issued for the channel. A wrong
// password and an unknown name give the same message, so the answer does not tell which names
// exist. With registerOnFirstLogin an unknown name becomes a new account with the given password.
core::Result<IssuedLogin> Accounts::Login(std::string_view accountName, std::string_view password,
                                          std::string_view channel) {
  if (!IsValidName(accountName)) return core::Fail("invalid account name");
  if (!IsValidName(channel)) return core::Fail("invalid channel");
  if (password.empty() || password.size() > kMaxPasswordBytes) return core::Fail("invalid password");
  // The lock is held from the lookup to the insert, so two first logins with one name through this
  // object cannot both find it missing.
  std::lock_guard lock(mutex_);
  int64_t uid = 0;
  {
    SqlStatement find(db_, "SELECT uid, salt, digest, rounds FROM sdk_accounts WHERE name = ?");
    find.Bind(1, accountName);
    if (find.Step() == SQLITE_ROW) {
      const auto expected = find.Blob(2);
      // The rounds come from the row, not from the options, because the stored digest was made
      // with them.
      const auto actual = PasswordDigest(password, find.Blob(1), static_cast<int>(find.Int(3)));
      if (!engine::crypto::ConstantTimeEqual(expected, actual)) return core::Fail("unknown account or wrong password");
      uid = find.Int(0);
    }
  }
  // Zero means that no row was found; it cannot be a created account, since those start at
  // kFirstUid.
  if (uid == 0) {
    if (!options_.registerOnFirstLogin) return core::Fail("unknown account or wrong password");
    auto created = CreateAccountLocked(accountName, password);
    if (!created) return core::Fail(created.error());
    uid = *created;
  }
  return IssueTokenLocked(uid, channel);
}

// The caller must hold mutex_: the next uid is read in one statement and used in another, and a
// second caller in between would get the same number.
core::Result<int64_t> Accounts::CreateAccountLocked(std::string_view accountName, std::string_view password) {
  auto salt = RandomBytes(kSaltBytes);
  if (!salt) return core::Fail(salt.error());
  // On an empty table MAX is NULL and so is NULL + 1, which makes COALESCE return 100001.
  SqlStatement next(db_, "SELECT COALESCE(MAX(uid) + 1, ?) FROM sdk_accounts");
  next.Bind(1, kFirstUid);
  if (next.Step() != SQLITE_ROW) return core::Fail("accounts: " + std::string(sqlite3_errmsg(db_)));
  // This also covers a table that holds only lower uids: a highest uid of 50 gives 51, which is
  // raised to 100001.
  const int64_t uid = std::max(next.Int(0), kFirstUid);
  SqlStatement insert(db_, "INSERT INTO sdk_accounts (uid, name, salt, digest, rounds) VALUES (?, ?, ?, ?, ?)");
  insert.Bind(1, uid).Bind(2, accountName).BindBlob(3, *salt);
  insert.BindBlob(4, PasswordDigest(password, *salt, options_.passwordRounds)).Bind(5, options_.passwordRounds);
  if (insert.Step() != SQLITE_DONE) return core::Fail("accounts: " + std::string(sqlite3_errmsg(db_)));
  core::Logger::LogInfo("accounts: registered uid " + std::to_string(uid));
  return uid;
}

// The caller must hold mutex_. The login name joins channel and uid, for example "web_100001", so
// a new login replaces the token of that channel alone. The plain token exists only in the
// returned value; the table gets its digest.
core::Result<IssuedLogin> Accounts::IssueTokenLocked(int64_t uid, std::string_view channel) {
  auto tokenBytes = RandomBytes(kTokenBytes);
  if (!tokenBytes) return core::Fail(tokenBytes.error());
  IssuedLogin issued{std::to_string(uid), engine::crypto::ToHex(*tokenBytes)};
  const std::string loginName = std::string(channel) + "_" + issued.uid;
  if (auto stored = StoreTokenLocked(loginName, issued.token); !stored) return core::Fail(stored.error());
  return issued;
}

// Each call creates a new account, even for the same device. The credential is returned this once
// and only its digest is kept, so it cannot be read back later.
core::Result<DeviceSignUp> Accounts::SignUpDevice(std::string_view channel) {
  if (!IsValidName(channel)) return core::Fail("invalid channel");
  // The account's name and password are random and never handed out: only the device credential signs it in.
  auto nameBytes = RandomBytes(8);
  auto passwordBytes = RandomBytes(kTokenBytes);
  auto deviceBytes = RandomBytes(kTokenBytes);
  if (!nameBytes || !passwordBytes || !deviceBytes) return core::Fail("no secure random bytes");
  const std::string device = engine::crypto::ToHex(*deviceBytes);
  std::lock_guard lock(mutex_);
  auto uid = CreateAccountLocked("device-" + engine::crypto::ToHex(*nameBytes), engine::crypto::ToHex(*passwordBytes));
  if (!uid) return core::Fail(uid.error());
  SqlStatement insert(db_, "INSERT INTO sdk_devices (digest, uid, issued) VALUES (?, ?, ?)");
  insert.BindBlob(1, TokenDigest(device)).Bind(2, *uid).Bind(3, Now());
  if (insert.Step() != SQLITE_DONE) return core::Fail("accounts: " + std::string(sqlite3_errmsg(db_)));
  auto login = IssueTokenLocked(*uid, channel);
  if (!login) return core::Fail(login.error());
  return DeviceSignUp{std::move(*login), device};
}

core::Result<IssuedLogin> Accounts::LoginDevice(std::string_view device, std::string_view channel) {
  if (!IsValidName(channel)) return core::Fail("invalid channel");
  // The length is limited before hashing, and the message is the same as for a credential that is
  // not found.
  if (device.empty() || device.size() > 256) return core::Fail("unknown or revoked device credential");
  std::lock_guard lock(mutex_);
  // Looked up by its digest: the credential itself is never stored.
  SqlStatement find(db_, "SELECT uid FROM sdk_devices WHERE digest = ? AND revoked = 0");
  find.BindBlob(1, TokenDigest(device));
  if (find.Step() != SQLITE_ROW) return core::Fail("unknown or revoked device credential");
  return IssueTokenLocked(find.Int(0), channel);
}

// Only rows not yet revoked are changed, so the result counts the newly revoked ones and a second
// call returns 0. Login tokens are in another table and run on to their own expiry.
int Accounts::RevokeDevices(int64_t uid) {
  std::lock_guard lock(mutex_);
  SqlStatement update(db_, "UPDATE sdk_devices SET revoked = 1 WHERE uid = ? AND revoked = 0");
  update.Bind(1, uid);
  // sqlite3_changes speaks of the connection's latest change, so it has to be read before the lock
  // is released.
  return update.Step() == SQLITE_DONE ? sqlite3_changes(db_) : 0;
}

// The caller must hold mutex_. A login name has one row, so storing a new token ends the old one
// at once and starts a new lifetime: at time 1000 with 3600 seconds, expires is 4600.
core::Status Accounts::StoreTokenLocked(std::string_view loginName, std::string_view token) {
  SqlStatement upsert(db_,
                      "INSERT INTO sdk_tokens (login_name, digest, expires) VALUES (?, ?, ?)"
                      " ON CONFLICT(login_name) DO UPDATE SET digest = excluded.digest, expires = excluded.expires");
  upsert.Bind(1, loginName).BindBlob(2, TokenDigest(token)).Bind(3, Now() + options_.tokenLifetimeSeconds);
  if (upsert.Step() != SQLITE_DONE) return core::Fail("accounts: " + std::string(sqlite3_errmsg(db_)));
  return {};
}

bool Accounts::CheckLogin(std::string_view loginName, std::string_view token) const {
  if (loginName.empty() || loginName.size() > 160 || token.empty() || token.size() > 256) return false;
  // Hashing needs no shared state, so it is done before the lock is taken.
  const auto actual = TokenDigest(token);
  std::lock_guard lock(mutex_);
  SqlStatement find(db_, "SELECT digest, expires FROM sdk_tokens WHERE login_name = ?");
  find.Bind(1, loginName);
  if (find.Step() != SQLITE_ROW) return false;
  const auto expected = find.Blob(0);
  const bool same = engine::crypto::ConstantTimeEqual(expected, actual);
  // The comparison is strict: a token that expires at 4600 still passes at 4599 and fails at 4600.
  return same && find.Int(1) > Now();
}

// Stores a token that the caller supplies instead of a generated one, after which CheckLogin
// accepts it. sdk_accounts is not consulted, so the login name need not belong to an account here.
core::Status Accounts::Admit(std::string_view loginName, std::string_view token) {
  if (loginName.empty() || loginName.size() > 160) return core::Fail("invalid login name");
  if (token.empty() || token.size() > 256) return core::Fail("invalid token");
  std::lock_guard lock(mutex_);
  return StoreTokenLocked(loginName, token);
}

// An empty product name and a price of zero are accepted; an empty product id and a negative price
// are not.
core::Result<PaymentOrder> Accounts::RecordPaidOrder(std::string_view loginName, const OrderRequest& request) {
  if (request.productId.empty() || request.productId.size() > 128 || request.productName.size() > 256) {
    return core::Fail("invalid product");
  }
  if (request.price < 0) return core::Fail("invalid price");
  std::lock_guard lock(mutex_);
  // The first order gets 1. Reading the number and inserting it happen under one lock, so two
  // orders cannot take the same one.
  SqlStatement next(db_, "SELECT COALESCE(MAX(seq) + 1, 1) FROM sdk_orders");
  if (next.Step() != SQLITE_ROW) return core::Fail("accounts: " + std::string(sqlite3_errmsg(db_)));
  PaymentOrder order;
  // At time 1700000000 the order with number 7 becomes "DS1700000000-7"; the number keeps ids
  // apart within one second.
  order.orderId = "DS" + std::to_string(Now()) + "-" + std::to_string(next.Int(0));
  order.loginName = std::string(loginName);
  order.productId = request.productId;
  order.productName = request.productName;
  order.price = request.price;
  order.serverId = request.serverId;
  order.playerUid = request.playerUid;
  order.chargeId = request.chargeId;
  SqlStatement insert(db_,
                      "INSERT INTO sdk_orders (seq, order_id, login_name, product_id, product_name, price, server_id,"
                      " player_uid, charge_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  // The number is read from next again, so that statement must still stand on its row here. The
  // delivered column is left out and takes its default of 0, which is what makes the order show up
  // in UndeliveredOrders.
  insert.Bind(1, next.Int(0)).Bind(2, order.orderId).Bind(3, order.loginName).Bind(4, order.productId);
  insert.Bind(5, order.productName).Bind(6, order.price).Bind(7, order.serverId).Bind(8, order.playerUid);
  insert.Bind(9, order.chargeId);
  if (insert.Step() != SQLITE_DONE) return core::Fail("accounts: " + std::string(sqlite3_errmsg(db_)));
  return order;
}

// Oldest orders come first. Reading changes nothing, so an order is returned again on each call
// until MarkDelivered is called for it.
std::vector<PaymentOrder> Accounts::UndeliveredOrders(int64_t serverId, int64_t playerUid) const {
  std::lock_guard lock(mutex_);
  SqlStatement find(db_,
                    "SELECT order_id, login_name, product_id, product_name, price, charge_id FROM sdk_orders"
                    " WHERE server_id = ? AND player_uid = ? AND delivered = 0 ORDER BY seq");
  find.Bind(1, serverId).Bind(2, playerUid);
  std::vector<PaymentOrder> orders;
  while (find.Step() == SQLITE_ROW) {
    PaymentOrder& order = orders.emplace_back();
    order.orderId = find.Text(0);
    order.loginName = find.Text(1);
    order.productId = find.Text(2);
    order.productName = find.Text(3);
    order.price = find.Int(4);
    order.chargeId = find.Int(5);
    // These two are not selected because the WHERE clause already fixes them to the arguments.
    order.serverId = serverId;
    order.playerUid = playerUid;
  }
  return orders;
}

// True only for the call that turns the flag from 0 to 1. A repeated call or an unknown id changes
// no row and gives false, so a caller can use the result to hand out goods once.
bool Accounts::MarkDelivered(std::string_view orderId) {
  std::lock_guard lock(mutex_);
  SqlStatement update(db_, "UPDATE sdk_orders SET delivered = 1 WHERE order_id = ? AND delivered = 0");
  update.Bind(1, orderId);
  return update.Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

}  // namespace devstack
