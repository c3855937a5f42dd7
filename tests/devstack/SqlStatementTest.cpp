// The stores' statement wrapper: a statement that failed to prepare is inert, and texts and blobs bind exactly.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "devstack/SqlStatement.h"

namespace devstack {
namespace {

// sqlite3_close refuses to close a connection while a prepared statement on it is unfinalized, so
// declare the Database before the statements that use it: they are then destroyed first.
struct Database {
  Database() {
    sqlite3_open(":memory:", &db);
    // Both columns are NOT NULL, so an empty text or blob that was bound as NULL would make the
    // insert fail.
    sqlite3_exec(db, "CREATE TABLE items (name TEXT NOT NULL, data BLOB NOT NULL)", nullptr, nullptr, nullptr);
  }
  ~Database() { sqlite3_close(db); }
  sqlite3* db = nullptr;
};

TEST(SqlStatement, AStatementThatFailedToPrepareBindsAndReadsNothing) {
  Database database;
  SqlStatement broken(database.db, "SELECT FROM nowhere WHERE");
  EXPECT_FALSE(broken.ok());
  const uint8_t bytes[] = {1, 2};
  broken.Bind(1, std::string_view("text")).Bind(2, int64_t{7}).BindBlob(3, bytes);
  EXPECT_EQ(broken.Step(), SQLITE_ERROR);
  EXPECT_EQ(broken.Int(0), 0);
  EXPECT_EQ(broken.Text(0), "");
  EXPECT_TRUE(broken.Blob(0).empty());
  core::Status done = broken.Done("store");
  ASSERT_FALSE(done);
  // rfind with position 0 can only match at the start, so this checks that the message opens with
  // the context given to Done.
  EXPECT_EQ(done.error().rfind("store: ", 0), 0u) << done.error();
}

TEST(SqlStatement, EmptyAndBinaryValuesBindAsThemselves) {
  Database database;
  struct Case {
    const char* name;
    // The view carries its own length: "a\0b" is passed with 3, because a view built from the bare
    // literal would stop at the NUL and hold only "a".
    std::string_view text;
    std::vector<uint8_t> blob;
  } cases[] = {
      {"empty view without a pointer", std::string_view(), {}},
      {"empty text", "", {0}},
      {"text with a NUL byte", std::string_view("a\0b", 3), {0, 255, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SqlStatement insert(database.db, "INSERT INTO items (name, data) VALUES (?1, ?2)");
    ASSERT_TRUE(insert.Bind(1, c.text).BindBlob(2, c.blob).Done("store")) << sqlite3_errmsg(database.db);
    SqlStatement select(database.db, "SELECT name, data, name IS NULL FROM items WHERE rowid = last_insert_rowid()");
    ASSERT_EQ(select.Step(), SQLITE_ROW);
    EXPECT_EQ(select.Text(0), std::string(c.text));
    EXPECT_EQ(select.Blob(1), c.blob);
    EXPECT_EQ(select.Int(2), 0);
  }
}

}  // namespace
}  // namespace devstack
