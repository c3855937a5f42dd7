// The SQLite preference store: parameterised statements only, one committed transaction per write.
#include "engine/PreferenceStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/ClassBindings.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// sqlite3_errmsg describes the latest call on the connection, so the text has to be fetched before
// another call is made on it.
std::string SqliteError(sqlite3* db, int code) {
  return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(code));
}

// Moves `path` (and its write-ahead log, which belongs to it) to the first free ".corrupt[-N]" name.
std::string MoveAside(const std::string& path) {
  std::error_code error;
  std::string target = path + ".corrupt";
  for (int n = 2; fs::exists(target, error) && n < 1000; ++n) target = path + ".corrupt-" + std::to_string(n);
  fs::rename(path, target, error);
  // A file that cannot be renamed is deleted, because the new store needs its path. The empty
  // target then tells Replace that nothing was kept.
  if (error) {
    core::Logger::LogError("PreferenceStore: cannot move " + path + " aside: " + error.message());
    fs::remove(path, error);
    target.clear();
  }
  // SQLite pairs a log with its database by name, so the log must take the new name too; left
  // behind, it would lie next to the new store's file.
  if (fs::exists(path + "-wal", error)) {
    if (!target.empty()) fs::rename(path + "-wal", target + "-wal", error);
    fs::remove(path + "-wal", error);
  }
  fs::remove(path + "-shm", error);
  return target;
}

// One row carried from the damaged file to its successor. `value` is an owned raw pointer that
// Replace has to release with sqlite3_value_free, as the struct has no destructor.
struct SalvagedRow {
  std::string key;
  int kind = 0;
  sqlite3_value* value = nullptr;
};

// The rows still readable from a damaged store, read through its table alone (not its indexes), so that setting
// the file aside loses only what is really gone. Each row's value is a copy the caller frees.
std::vector<SalvagedRow> Salvage(const std::string& path) {
  std::vector<SalvagedRow> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    const std::string sql = "SELECT key, kind, value FROM " + std::string(kPreferenceTable) + " NOT INDEXED";
    // A damaged schema entry (an index) must not hide the table: with writable_schema the schema's errors are
    // passed over and the table read on its own.
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr) == SQLITE_OK) {
      // The loop ends at the first result that is not a row, so damage halfway still leaves the
      // rows read before it.
      while (sqlite3_step(select) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        if (!key) continue;
        // The column value belongs to the statement and lasts until the next step; the duplicate
        // outlives statement and connection and keeps the storage type.
        rows.push_back({key, sqlite3_column_int(select, 1), sqlite3_value_dup(sqlite3_column_value(select, 2))});
      }
    }
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return rows;
}

// How a file of another program is refused (and known again when it is set aside).
constexpr std::string_view kForeignFile = "not a preference store";

// The primary key gives the upsert its conflict target. `value` has no declared type, so SQLite
// stores integers, floats and text as they are bound, and `kind` tells them apart.
const std::string kCreate = "CREATE TABLE IF NOT EXISTS " + std::string(kPreferenceTable) +
                            " (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";
const std::string kSelect = "SELECT kind, value FROM " + std::string(kPreferenceTable) + " WHERE key = ?1";
const std::string kUpsert = "INSERT INTO " + std::string(kPreferenceTable) +
                            " (key, kind, value) VALUES (?1, ?2, ?3)"
                            " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
const std::string kDelete = "DELETE FROM " + std::string(kPreferenceTable) + " WHERE key = ?1";
const std::string kDeleteAll = "DELETE FROM " + std::string(kPreferenceTable);
}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  core::Status status = store->Initialise(":memory:");
  if (!status.ok()) core::Logger::LogError("PreferenceStore: in-memory store failed: " + status.error());
  return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path) {
  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  std::error_code error;
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, error);
  // Asked before Initialise, which creates a missing file and would make the answer true.
  const bool existed = fs::exists(path, error);

  core::Status status = store->Initialise(path);
  if (status.ok()) {
    store->path_ = path;
    if (!existed) core::Logger::LogInfo("PreferenceStore: created " + path);
    return store;
  }
  store->Close();
  if (existed) {
    store->path_ = path;
    status = store->Replace(status.error());
    if (status.ok()) return store;
    store->path_.clear();
    store->Close();
  }
  core::Logger::LogError("PreferenceStore: cannot create " + path + " (" + status.error() +
                         "); preferences are kept in memory for this run");
  std::string aside = store->setAside_;
  store = OpenInMemory();
  store->setAside_ = aside;
  return store;
}

PreferenceStore::~PreferenceStore() {
  Close();
}

// Statements go first, since sqlite3_close fails while one is left. The nulls make a second call
// harmless and let Get and Put notice a closed store; path_ stays, as Replace needs it afterwards.
void PreferenceStore::Close() {
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  sqlite3_finalize(remove_);
  select_ = upsert_ = remove_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// Works in a fixed order: close, read the rows, move the file, create the new one, write the rows
// back. It takes no lock: Open calls it before the store is handed out, and Put while holding
// mutex_, which is not recursive.
core::Status PreferenceStore::Replace(const std::string& why) {
  Close();
  // Another program's file is kept whole and nothing of it is taken over.
  std::vector<SalvagedRow> rows;
  // The prefix is how CheckOwnership's refusal is told from damage, so its messages must go on
  // starting with kForeignFile.
  if (!why.starts_with(kForeignFile)) rows = Salvage(path_);
  setAside_ = MoveAside(path_);
  core::Logger::LogError("PreferenceStore: " + path_ + " is unreadable (" + why + "); kept as " +
                         (setAside_.empty() ? std::string("nothing") : setAside_) + ", a new store keeps the " +
                         std::to_string(rows.size()) + " entries still readable");
  core::Status status = Initialise(path_);
  // The loop goes on after a failure because each value still has to be freed; a failed write just
  // stops further writes.
  for (auto& row : rows) {
    if (status.ok()) {
      sqlite3_reset(upsert_);
      sqlite3_bind_text(upsert_, 1, row.key.c_str(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(upsert_, 2, row.kind);
      sqlite3_bind_value(upsert_, 3, row.value);
      if (sqlite3_step(upsert_) != SQLITE_DONE) status = core::Fail(SqliteError(db_, sqlite3_errcode(db_)));
      sqlite3_reset(upsert_);
      sqlite3_clear_bindings(upsert_);
    }
    sqlite3_value_free(row.value);
  }
  return status;
}

// Runs from opening to prepared statements and returns at the first failure, leaving what is
// already open in the members for Close or the destructor. The checks come before the store's own
// changes to the file.
core::Status PreferenceStore::Initialise(const std::string& file) {
  int code =
      sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (code != SQLITE_OK) return core::Fail(SqliteError(db_, code));
  sqlite3_busy_timeout(db_, 2000);
  auto exec = [this](const std::string& sql) -> core::Status {
    char* message = nullptr;
    int result = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    std::string text = message ? message : sqlite3_errstr(result);
    sqlite3_free(message);
    if (result != SQLITE_OK) return core::Fail(text);
    return core::OkStatus();
  };
  // The full integrity check reads every page and compares each index with its table (a quick check does not),
  // so a damaged file is found now and not at some later read; the store is small, so this is cheap.
  sqlite3_stmt* check = nullptr;
  code = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &check, nullptr);
  // Opening does not yet read the file, so one that is no database at all first shows here.
  if (code != SQLITE_OK) return core::Fail(SqliteError(db_, code));
  code = sqlite3_step(check);
  // A sound file yields one row, "ok"; otherwise the row names the first problem found, or a
  // failed step supplies SQLite's error text.
  std::string verdict = code == SQLITE_ROW && sqlite3_column_text(check, 0)
                            ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0))
                            : SqliteError(db_, code);
  sqlite3_finalize(check);
  if (verdict != "ok") return core::Fail("integrity check: " + verdict);
  if (file != ":memory:") {
    // Ownership is settled before the journal mode, because switching to WAL writes to the file. A
    // memory database has no file to own or sync, so it skips these steps.
    if (auto status = CheckOwnership(); !status.ok()) return status;
    if (auto status = exec("PRAGMA journal_mode=WAL"); !status.ok()) return status;
    if (auto status = exec("PRAGMA synchronous=FULL"); !status.ok()) return status;
  }
  if (auto status = exec(kCreate); !status.ok()) return status;
  for (auto [sql, statement] :
       {std::pair{&kSelect, &select_}, std::pair{&kUpsert, &upsert_}, std::pair{&kDelete, &remove_}}) {
    code = sqlite3_prepare_v2(db_, sql->c_str(), -1, statement, nullptr);
    if (code != SQLITE_OK) return core::Fail(SqliteError(db_, code));
  }
  return core::OkStatus();
}

// Decides by the mark first: ours passes, another non-zero one is refused. Zero leads to the table
// count: an empty file counts 0 and is marked, one with a table "users" counts 1 and is refused.
core::Status PreferenceStore::CheckOwnership() {
  auto integer = [this](const char* sql) -> std::optional<int64_t> {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) return std::nullopt;
    std::optional<int64_t> value;
    if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return value;
  };
  const auto id = integer("PRAGMA application_id");
  if (!id) return core::Fail(SqliteError(db_, SQLITE_ERROR));
  if (*id == kPreferenceApplicationId) return core::OkStatus();
  if (*id != 0) return core::Fail(std::string(kForeignFile) + ": another application's file");
  // Unmarked: an empty file, or a store of ours made before stores were marked (its one table), is taken and
  // marked; any other table means another program's database, which is never written into.
  const std::string others =
      "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%'"
      " ESCAPE '\\' AND name != '" +
      std::string(kPreferenceTable) + "'";
  // The escaped underscore is literal, so SQLite's own tables such as sqlite_stat1 are left out of
  // the count, while a name like "sqlitex" is counted.
  const auto foreign = integer(others.c_str());
  if (!foreign) return core::Fail(SqliteError(db_, SQLITE_ERROR));
  if (*foreign > 0) return core::Fail(std::string(kForeignFile) + ": it holds another program's tables");
  const std::string mark = "PRAGMA application_id = " + std::to_string(kPreferenceApplicationId);
  char* message = nullptr;
  const int result = sqlite3_exec(db_, mark.c_str(), nullptr, nullptr, &message);
  std::string text = message ? message : sqlite3_errstr(result);
  sqlite3_free(message);
  if (result != SQLITE_OK) return core::Fail(text);
  return core::OkStatus();
}

// Calls `read` once, with the lock held. The callback must therefore not call back into the store,
// which would deadlock, and has to copy what it needs, since the columns are gone after the reset.
void PreferenceStore::Get(std::string_view key, const std::function<void(sqlite3_stmt*)>& read) const {
  std::lock_guard lock(mutex_);
  if (!select_) return read(nullptr);
  sqlite3_reset(select_);
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int code = sqlite3_step(select_);
  if (code == SQLITE_ROW) {
    read(select_);
  } else {
    if (code != SQLITE_DONE) core::Logger::LogError("PreferenceStore: read failed: " + SqliteError(db_, code));
    read(nullptr);
  }
  // Ends the read at once; a SELECT left on its row would hold its snapshot and keep later
  // checkpoints from completing.
  sqlite3_reset(select_);
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t fallback) const {
  int32_t result = fallback;
  Get(key, [&](sqlite3_stmt* row) {
    if (row && sqlite3_column_int(row, 0) == static_cast<int>(Kind::Int))
      result = static_cast<int32_t>(sqlite3_column_int64(row, 1));
  });
  return result;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  float result = fallback;
  Get(key, [&](sqlite3_stmt* row) {
    if (row && sqlite3_column_int(row, 0) == static_cast<int>(Kind::Float))
      result = static_cast<float>(sqlite3_column_double(row, 1));
  });
  return result;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  std::string result(fallback);
  Get(key, [&](sqlite3_stmt* row) {
    if (row && sqlite3_column_int(row, 0) == static_cast<int>(Kind::String)) {
      // Text first, then the byte count: sqlite3_column_text may convert the value, and the count
      // must be that of the text it returned. A NULL value gives no text and 0 bytes.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
      result.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 1)));
    }
  });
  return result;
}

bool PreferenceStore::HasKey(std::string_view key) const {
  bool found = false;
  // Looks at the row alone, not its kind: a key stored as a string is present here although GetInt
  // returns its fallback for it.
  Get(key, [&](sqlite3_stmt* row) { found = row != nullptr; });
  return found;
}

// Binds key and kind, lets `bind` set parameter 3, and steps once; that single statement commits
// by itself. `bind` may run a second time after a replacement, so it must be repeatable.
core::Status PreferenceStore::Put(std::string_view key, Kind kind, const std::function<void(sqlite3_stmt*)>& bind) {
  std::lock_guard lock(mutex_);
  if (!upsert_) return core::Fail("the preference store is not open");
  sqlite3_reset(upsert_);
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
  bind(upsert_);
  int code = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  // The low byte is the primary code of an extended one: SQLITE_CORRUPT_INDEX is 779 = 3 * 256 +
  // 11, and masking leaves 11, SQLITE_CORRUPT.
  if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB) {
    // The file went bad during the run: set it aside as on open, keep what is readable and write again, rather
    // than failing every read and write until the next start.
    const std::string why = SqliteError(db_, code);
    // A memory store has no file to replace. After Replace, upsert_ is a new statement on a new
    // connection, so its three parameters are bound again.
    if (!path_.empty() && Replace(why).ok()) {
      sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
      bind(upsert_);
      code = sqlite3_step(upsert_);
      sqlite3_reset(upsert_);
      sqlite3_clear_bindings(upsert_);
    }
  }
  if (code != SQLITE_DONE) {
    std::string message = "PreferenceStore: write of " + std::string(key) + " failed: " + SqliteError(db_, code);
    core::Logger::LogError(message);
    return core::Fail(message);
  }
  return core::OkStatus();
}

core::Status PreferenceStore::SetInt(std::string_view key, int32_t value) {
  return Put(key, Kind::Int, [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); });
}

// A finite float widens to double without loss, so GetFloat narrows it back to the same number.
core::Status PreferenceStore::SetFloat(std::string_view key, float value) {
  return Put(key, Kind::Float, [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
}

core::Status PreferenceStore::SetString(std::string_view key, std::string_view value) {
  // The lambda holds a view, not a copy; that suffices because Put runs it before returning.
  return Put(key, Kind::String, [value](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

core::Status PreferenceStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  if (!remove_) return core::Fail("the preference store is not open");
  sqlite3_reset(remove_);
  sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  const int code = sqlite3_step(remove_);
  sqlite3_reset(remove_);
  if (code != SQLITE_DONE) return core::Fail(SqliteError(db_, code));
  return core::OkStatus();
}

core::Status PreferenceStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (!db_) return core::Fail("the preference store is not open");
  char* message = nullptr;
  const int code = sqlite3_exec(db_, kDeleteAll.c_str(), nullptr, nullptr, &message);
  std::string text = message ? message : "";
  sqlite3_free(message);
  if (code != SQLITE_OK) return core::Fail(text);
  return core::OkStatus();
}

core::Status PreferenceStore::Save() {
  std::lock_guard lock(mutex_);
  if (!db_) return core::Fail("the preference store is not open");
  if (path_.empty()) return core::OkStatus();
  // A passive checkpoint copies what it can without waiting for readers or writers. Frames left
  // over stay valid in the log for a later one.
  const int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (code != SQLITE_OK) {
    core::Logger::LogWarning("PreferenceStore: checkpoint failed: " + SqliteError(db_, code));
    return core::Fail(SqliteError(db_, code));
  }
  return core::OkStatus();
}

namespace {
std::unique_ptr<PreferenceStore>& ProcessStore() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}
}  // namespace

void Prefs::Open(const std::string& folder) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  // The folder "data" gives "data/prefs.sqlite", and an empty one a path relative to the working
  // directory. The new store is opened before the assignment destroys the old one.
  ProcessStore() = PreferenceStore::Open(path + std::string(kPreferenceFileName));
}

// The reference lasts until the next Open or Close destroys the store, so callers should not hold
// on to it.
PreferenceStore& Prefs::Store() {
  auto& store = ProcessStore();
  if (!store) store = PreferenceStore::OpenInMemory();
  return *store;
}

void Prefs::Close() {
  ProcessStore().reset();
}

// The class binding: the members scripts and calls by name reach.
void BindPrefsClass() {
  // Default arguments are not part of a function pointer, so they are given again here and must
  // match those of the class.
  binding::RegisterStatics("Prefs")
      .Static("GetInt", &Prefs::GetInt)
      .Defaults({core::Value(0)})
      .Static("GetFloat", &Prefs::GetFloat)
      .Defaults({core::Value(0.0f)})
      .Static("GetString", &Prefs::GetString)
      .Defaults({core::Value("")})
      .Static("SetInt", &Prefs::SetInt)
      .Static("SetFloat", &Prefs::SetFloat)
      .Static("SetString", &Prefs::SetString)
      .Static("HasKey", &Prefs::HasKey)
      .Static("DeleteKey", &Prefs::DeleteKey)
      .Static("Save", &Prefs::Save);
}

}  // namespace engine
