// The preference store: typed values, keys stored as given, survival of a killed writer, bad files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/Log.h"
#include "engine/PreferenceStore.h"
#include "fixtures/TestFiles.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Runs the SQLite-backed preference store against real files, healthy, damaged, foreign or out of
// reach. Most tests bring the file at `path` into some state, start a log capture, open the store,
// and then check whether the old file was set aside, whether the store is on disk or in memory,
// and which values survived. The capture has to begin before the open or write whose message is
// checked. Several tests use a second, raw SQLite connection to build or damage the file, and
// close it before the store is expected to deal with the result.
struct PrefsFixture : ::testing::Test {
  fs::path folder;
  std::string path;
  PrefsFixture() {
    // Process id and test name together keep tests that run at the same time out of each other's
    // files.
    folder = fs::temp_directory_path() / ("qo-prefs-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left behind by a killed run could otherwise be taken for
    // this test's own.
    fs::remove_all(folder);
    // Neither the folder nor "sub" exists yet, so opening the store has to create them. Tests that
    // write the file by hand must create the parent directories first.
    path = (folder / "sub" / "prefs.sqlite").string();
  }
  ~PrefsFixture() override { fs::remove_all(folder); }
};

TEST_F(PrefsFixture, TypedValuesRoundTripAndKeysAreStoredAsGiven) {
  core::LogSink::Capture capture;
  {
    // The inner block closes this store before the next one opens, so the values checked
    // afterwards come from the file and not from memory.
    auto store = PreferenceStore::Open(path);
    EXPECT_TRUE(capture.Contains(core::LogLevel::Info, "created"));
    EXPECT_FALSE(store->inMemory());
    EXPECT_EQ(store->GetInt("ktLastLoginServerId", 7), 7);
    EXPECT_EQ(store->GetString("ktLastLoginServer", "none"), "none");
    ASSERT_TRUE(store->SetInt("ktLastLoginServerId", -42).ok());
    ASSERT_TRUE(store->SetString("ktLastLoginServer", "三国 server").ok());
    ASSERT_TRUE(store->SetFloat("volume", 0.25f).ok());
    // The quote and the SQL inside this key would break or alter a statement built by pasting text
    // together; it must come back as plain data.
    ASSERT_TRUE(store->SetString("x'); DROP TABLE prefs; --", "it's \"quoted\"").ok());
    ASSERT_TRUE(store->SetString("empty", "").ok());
    ASSERT_TRUE(store->Save().ok());
  }
  auto store = PreferenceStore::Open(path);
  struct Case {
    // Each key is read through all three getters, and only the one matching the stored type gives
    // the value. For "volume" that means 1 from GetInt, 0.25 from GetFloat and "d" from GetString.
    // An empty string is a stored value, so "empty" reads as "" and not as the default. Both
    // floats are exact in binary, so comparing with == is sound.
    const char* key;
    int32_t asInt;
    float asFloat;
    std::string asString;
  };
  // Defaults are 1, 9.5 and "d": a key stored with another type reads as the default.
  const std::vector<Case> cases = {
      {"ktLastLoginServerId", -42, 9.5f, "d"},
      {"ktLastLoginServer", 1, 9.5f, "三国 server"},
      {"volume", 1, 0.25f, "d"},
      {"x'); DROP TABLE prefs; --", 1, 9.5f, "it's \"quoted\""},
      {"empty", 1, 9.5f, ""},
      {"missing", 1, 9.5f, "d"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store->GetInt(c.key, 1), c.asInt) << c.key;
    EXPECT_EQ(store->GetFloat(c.key, 9.5f), c.asFloat) << c.key;
    EXPECT_EQ(store->GetString(c.key, "d"), c.asString) << c.key;
  }
  EXPECT_TRUE(store->HasKey("empty"));
  ASSERT_TRUE(store->SetInt("empty", 3).ok());  // a key changes type when set again
  EXPECT_EQ(store->GetInt("empty"), 3);
  ASSERT_TRUE(store->DeleteKey("empty").ok());
  EXPECT_FALSE(store->HasKey("empty"));
  EXPECT_FALSE(store->HasKey("missing"));
}

// A child writes, reports each write that returned, and is killed without closing or saving.
TEST_F(PrefsFixture, WritesSurviveAKilledProcess) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must never leave this loop into the rest of the test. It ends by the signal or by
  // _exit, which skips exit handlers and does not flush output buffers inherited from the parent.
  if (child == 0) {
    ::close(pipeFds[0]);
    auto store = PreferenceStore::Open(path);
    for (int i = 0;; ++i) {
      if (!store->SetInt("counter", i).ok() || !store->SetString("key" + std::to_string(i), "v").ok()) ::_exit(2);
      // The number is sent only after both writes have returned, so a number the parent receives
      // stands for a counter value and a key that must be in the file.
      if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(3);
      if (i == 40) ::kill(::getpid(), SIGKILL);  // no close, no save
    }
  }
  ::close(pipeFds[1]);
  int last = -1;
  // The loop stops at end of file, which arrives only because the parent closed its own write end
  // above and the child's was closed by its death. With that end left open, read would block
  // forever.
  for (int value; ::read(pipeFds[0], &value, sizeof value) == sizeof value;) last = value;
  ::close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Exit codes 2 and 3 mark a failed store write and a failed pipe write; either would be a normal
  // exit and fail here.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(last, 40);

  core::LogSink::Capture capture;
  auto store = PreferenceStore::Open(path);
  EXPECT_EQ(capture.Count(core::LogLevel::Error), 0u);
  EXPECT_EQ(store->GetInt("counter", -1), last);
  for (int i = 0; i <= last; ++i) EXPECT_TRUE(store->HasKey("key" + std::to_string(i))) << i;
}

TEST_F(PrefsFixture, ACorruptFileIsKeptAsideAndReplacedByAnEmptyStore) {
  // The first content has no SQLite header at all. The second starts with the correct 16 header
  // bytes and continues with nonsense, so looking at the header alone would accept it. The zero
  // byte is added separately because a string built from a literal stops at the first one.
  const std::vector<std::string> contents = {
      std::string("this is not a database at all, just some bytes\n"),
      std::string("SQLite format 3") + std::string(1, '\0') + std::string(4096, '\x7f'),
  };
  for (const auto& bytes : contents) {
    // Without a fresh folder the first round's ".corrupt" file would still be there, and the
    // second round's file would be set aside under another name.
    fs::remove_all(folder);
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    core::LogSink::Capture capture;
    auto store = PreferenceStore::Open(path);
    EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "unreadable"));
    ASSERT_FALSE(store->setAside().empty());
    EXPECT_EQ(store->setAside(), path + ".corrupt");
    const std::string kept = testfiles::ReadFile(store->setAside());
    EXPECT_EQ(kept, bytes) << "the old file is kept untouched";
    EXPECT_FALSE(store->inMemory());
    EXPECT_EQ(store->GetInt("anything", 5), 5);
    ASSERT_TRUE(store->SetInt("anything", 6).ok());
    EXPECT_EQ(store->GetInt("anything"), 6);
  }
}

// Damage a quick check does not see: one byte of a key inside the primary-key index's page.
TEST_F(PrefsFixture, ADamagedIndexIsFoundOnOpenAndTheReadableEntriesAreKept) {
  {
    auto store = PreferenceStore::Open(path);
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(store->SetString("account" + std::to_string(i), "name").ok());
    ASSERT_TRUE(store->Save().ok());
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Leaving any write-ahead mode puts all content into the main file, which is the only one the
  // byte edit below reads and rewrites.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  // The index belongs to the text primary key; SQLite creates it by itself, so its page is looked
  // up rather than assumed.
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &query, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(query), SQLITE_ROW);
  const int indexPage = sqlite3_column_int(query, 0);
  sqlite3_finalize(query);
  int pageSize = 0;
  sqlite3_exec(
      db, "PRAGMA page_size",
      [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = std::stoi(values[0]);
        return 0;
      },
      &pageSize, nullptr);
  sqlite3_close(db);
  std::string bytes = testfiles::ReadFile(path);
  // SQLite numbers pages from 1: with 4096-byte pages, page 3 starts at byte 2 x 4096 = 8192.
  const size_t pageStart = static_cast<size_t>(indexPage - 1) * static_cast<size_t>(pageSize);
  // The table's own page holds the same key text, so the search starts at the index page, and the
  // assertion below rejects a match beyond it.
  const size_t at = bytes.find("account17", pageStart);
  ASSERT_TRUE(at != std::string::npos && at < pageStart + pageSize);
  bytes[at + 7] = '9';  // the index now names "account97", which the table does not hold
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  {
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* verdict = nullptr;
    // The row values live only during the callback, so the verdict is copied with sqlite3_mprintf
    // and released with sqlite3_free.
    sqlite3_exec(
        db, "PRAGMA quick_check",
        [](void* out, int, char** values, char**) {
          *static_cast<char**>(out) = sqlite3_mprintf("%s", values[0]);
          return 0;
        },
        &verdict, nullptr);
    sqlite3_close(db);
    ASSERT_NE(verdict, nullptr);
    EXPECT_STREQ(verdict, "ok") << "the damage must be of the kind a quick check passes";
    sqlite3_free(verdict);
  }

  core::LogSink::Capture capture;
  auto store = PreferenceStore::Open(path);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "40 entries still readable"));
  EXPECT_EQ(store->setAside(), path + ".corrupt");
  EXPECT_FALSE(store->inMemory());
  // All 40 must read back, account17 included: its table row is intact, and only the index entry
  // was changed.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(store->GetString("account" + std::to_string(i)), "name") << i;
  ASSERT_TRUE(store->SetInt("later", 1).ok());
  EXPECT_EQ(store->GetInt("later"), 1);
}

// Another writer breaks the file while the store is open: the next write sets it aside and still lands.
TEST_F(PrefsFixture, AStoreDamagedWhileOpenIsSetAsideByTheNextWrite) {
  auto store = PreferenceStore::Open(path);
  ASSERT_TRUE(store->SetString("kept", "yes").ok());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  int version = 0;
  // The current version is needed because only a different number tells another connection that
  // its cached schema is stale. The callback returns 0, as any other result would abort
  // sqlite3_exec.
  sqlite3_exec(
      db, "PRAGMA schema_version",
      [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = std::stoi(values[0]);
        return 0;
      },
      &version, nullptr);
  // The index's root now points past the end of the file; the new schema version makes the open store reload it.
  const std::string damage =
      "PRAGMA writable_schema=ON;"
      "UPDATE sqlite_master SET rootpage = 9999 WHERE type = 'index';"
      "PRAGMA schema_version = " +
      std::to_string(version + 1) + ";";
  ASSERT_EQ(sqlite3_exec(db, damage.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  core::LogSink::Capture capture;
  // The write that runs into the damage must itself succeed. Its value and the earlier "kept"
  // entry are both expected in the replacement store, so the caller need not retry.
  EXPECT_TRUE(store->SetInt("after", 2).ok());
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "still readable"));
  EXPECT_EQ(store->setAside(), path + ".corrupt");
  EXPECT_EQ(store->GetInt("after"), 2);
  EXPECT_EQ(store->GetString("kept"), "yes");
  EXPECT_TRUE(fs::exists(path + ".corrupt"));
}

TEST_F(PrefsFixture, AForeignDatabaseIsSetAsideWithoutOverwritingAnOlderOne) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path + ".corrupt") << "an older set-aside file";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // This is a valid database whose table has the expected name but other columns, so the name
  // alone must not be enough to adopt it.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (a, b); INSERT INTO prefs VALUES (1, 2);", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  core::LogSink::Capture capture;
  auto store = PreferenceStore::Open(path);
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "unreadable"));
  EXPECT_EQ(store->setAside(), path + ".corrupt-2");
  // Reading the older file back shows that it was neither replaced nor appended to when the second
  // one took the "-2" name.
  std::ifstream older(path + ".corrupt");
  std::string text;
  std::getline(older, text);
  EXPECT_EQ(text, "an older set-aside file");
  ASSERT_TRUE(store->SetInt("k", 1).ok());
}

// Another program's SQLite file (its own tables, or another application's mark) is never adopted and written
// into: it is set aside whole. A store of ours, also one made before stores were marked, is kept with its values.
TEST_F(PrefsFixture, AnotherProgramsDatabaseIsSetAsideAndOurOwnOlderStoreIsKept) {
  // The cases differ in what gives them away: no table of ours, our exact table under a foreign
  // application id, and our exact table with a stranger next to it.
  const std::pair<const char*, const char*> foreign[] = {
      {"other tables", "CREATE TABLE users (name, mail); INSERT INTO users VALUES ('a', 'b');"},
      {"another application's mark",
       "PRAGMA application_id = 1234; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
       "value);"},
      {"our table beside others",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value); CREATE TABLE orders (x);"},
  };
  for (const auto& [what, sql] : foreign) {
    fs::remove_all(folder);
    fs::create_directories(fs::path(path).parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << what;
    sqlite3_close(db);
    core::LogSink::Capture capture;
    auto store = PreferenceStore::Open(path);
    EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "not a preference store")) << what;
    EXPECT_EQ(store->setAside(), path + ".corrupt") << what;
    // The foreign file is kept as it was: no preference table was added to it.
    ASSERT_EQ(sqlite3_open(store->setAside().c_str(), &db), SQLITE_OK);
    int tables = 0;
    sqlite3_exec(
        db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'",
        [](void* out, int, char** values, char**) { return *static_cast<int*>(out) = std::atoi(values[0]), 0; },
        &tables, nullptr);
    sqlite3_close(db);
    // Only the third case had two tables to begin with. In the first, a preference table added
    // before the file was moved would raise the count from 1 to 2.
    EXPECT_EQ(tables, std::string(what) == "our table beside others" ? 2 : 1) << what;
    ASSERT_TRUE(store->SetInt("k", 1).ok());
  }

  // A store written before stores were marked: our one table, no mark. Adopted with its values.
  fs::remove_all(folder);
  fs::create_directories(fs::path(path).parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Same table as in the second foreign case, but with no application id set, and that difference
  // decides between adopting and setting aside.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                         "INSERT INTO prefs VALUES ('kept', 0, 42);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  {
    core::LogSink::Capture capture;
    auto store = PreferenceStore::Open(path);
    EXPECT_TRUE(store->setAside().empty());
    EXPECT_EQ(store->GetInt("kept"), 42);
    EXPECT_FALSE(capture.Contains(core::LogLevel::Error, "PreferenceStore"));
  }
  // The second open checks that whatever the first one did to the file leaves it recognizable as a
  // preference store.
  auto again = PreferenceStore::Open(path);
  EXPECT_TRUE(again->setAside().empty());
  EXPECT_EQ(again->GetInt("kept"), 42);
}

TEST_F(PrefsFixture, AnUnusableLocationFallsBackToMemory) {
  fs::create_directories(folder);
  // "file" is a regular file, so no directory or database can be created beneath it, whatever the
  // user's permissions.
  std::ofstream(folder / "file") << "x";
  core::LogSink::Capture capture;
  auto store = PreferenceStore::Open((folder / "file" / "prefs.sqlite").string());
  EXPECT_TRUE(store->inMemory());
  EXPECT_TRUE(capture.Contains(core::LogLevel::Error, "in memory"));
  ASSERT_TRUE(store->SetString("k", "v").ok());
  EXPECT_EQ(store->GetString("k"), "v");
}

TEST_F(PrefsFixture, TheProcessStoreOpensInAFolder) {
  core::LogSink::Capture capture;
  Prefs::Open(folder.string());
  Prefs::SetInt("selectedLanguage", 2);
  Prefs::Save();
  EXPECT_TRUE(fs::exists(folder / kPreferenceFileName));
  Prefs::Close();
  // Reading after Close still works but sees none of the saved values, so the default 0 comes back
  // until Open is called again.
  EXPECT_EQ(Prefs::GetInt("selectedLanguage", 0), 0) << "closed: a fresh in-memory store";
  // The trailing slash must lead to the same file as the first open, shown by the saved 2 being
  // found.
  Prefs::Open(folder.string() + "/");
  EXPECT_EQ(Prefs::GetInt("selectedLanguage", 0), 2);
  // The store is shared by the whole process, so it is closed before the fixture deletes the
  // folder it lives in.
  Prefs::Close();
}

}  // namespace
}  // namespace engine
