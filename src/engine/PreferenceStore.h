// The preference store: typed key/value settings in an SQLite file in the persistent data folder. Every write
// commits at once (WAL, full sync), so a process killed between writes keeps each write that returned.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The table and file the store keeps.
inline constexpr std::string_view kPreferenceTable = "prefs";
inline constexpr std::string_view kPreferenceFileName = "prefs.sqlite";
// The SQLite application id that marks a file as our preference store ("QoPr").
inline constexpr int32_t kPreferenceApplicationId = 0x516F5072;

class PreferenceStore {
 public:
  // Opens or creates the store at `path`. A missing file is created (logged); an unreadable or foreign one (another
  // application's mark, or tables besides the store's own) is renamed aside (".corrupt", ".corrupt-2", ...) and
  // replaced by an empty store (logged as an error). When no file can be made at all, the store lives in memory for
  // this run (logged).
  static std::unique_ptr<PreferenceStore> Open(const std::string& path);
  static std::unique_ptr<PreferenceStore> OpenInMemory();
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A key stored with another type reads as the default.
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  core::Status SetInt(std::string_view key, int32_t value);
  core::Status SetFloat(std::string_view key, float value);
  core::Status SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  core::Status DeleteKey(std::string_view key);
  core::Status DeleteAll();
  // Writes are already durable; this folds the write-ahead log into the main file.
  core::Status Save();

  const std::string& path() const { return path_; }  // empty in memory
  bool inMemory() const { return path_.empty(); }
  // The file a damaged store was last moved to (on open, or when a write found it damaged); empty when none.
  const std::string& setAside() const { return setAside_; }

 private:
  enum class Kind : int { Int = 0, Float = 1, String = 2 };
  PreferenceStore() = default;
  core::Status Initialise(const std::string& file);
  // A file of another program is refused; an unmarked empty file or an older store of ours is marked as ours.
  core::Status CheckOwnership();
  // Sets the damaged file at path_ aside and opens a new one there holding the rows still readable.
  core::Status Replace(const std::string& why);
  void Close();
  core::Status Put(std::string_view key, Kind kind, const std::function<void(sqlite3_stmt*)>& bind);
  // Runs the lookup and hands the row (or null) to `read`.
  void Get(std::string_view key, const std::function<void(sqlite3_stmt*)>& read) const;

  std::string path_;
  std::string setAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  mutable std::mutex mutex_;
};

// The process-wide store the client uses. Until Open is called it is an in-memory store.
class Prefs {
 public:
  // Opens the store in `folder` (kPreferenceFileName), replacing the current one.
  static void Open(const std::string& folder);
  static PreferenceStore& Store();
  static void Close();  // back to a fresh in-memory store

  static int32_t GetInt(std::string_view key, int32_t fallback = 0) { return Store().GetInt(key, fallback); }
  static float GetFloat(std::string_view key, float fallback = 0) { return Store().GetFloat(key, fallback); }
  static std::string GetString(std::string_view key, std::string_view fallback = {}) {
    return Store().GetString(key, fallback);
  }
  // Failures are logged by the store.
  static void SetInt(std::string_view key, int32_t value) { (void)Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { (void)Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { (void)Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { (void)Store().DeleteKey(key); }
  static void Save() { (void)Store().Save(); }
};

}  // namespace engine
