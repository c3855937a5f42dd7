// One prepared SQLite statement of the stack's stores: values reach SQLite only through bound parameters, and a
// statement that failed to prepare binds and reads nothing and steps to SQLITE_ERROR.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"

namespace devstack {

class SqlStatement {
 public:
  SqlStatement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) statement_ = nullptr;
  }
  ~SqlStatement() { sqlite3_finalize(statement_); }
  SqlStatement(const SqlStatement&) = delete;
  SqlStatement& operator=(const SqlStatement&) = delete;

  bool ok() const { return statement_ != nullptr; }
  SqlStatement& Bind(int index, std::string_view text) {
    // An empty view may carry no pointer, which SQLite would bind as NULL rather than as the empty text.
    if (statement_)
      sqlite3_bind_text(statement_, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                        SQLITE_TRANSIENT);
    return *this;
  }
  SqlStatement& Bind(int index, int64_t number) {
    if (statement_) sqlite3_bind_int64(statement_, index, number);
    return *this;
  }
  SqlStatement& BindBlob(int index, std::span<const uint8_t> bytes) {
    if (statement_)
      sqlite3_bind_blob(statement_, index, bytes.empty() ? "" : static_cast<const void*>(bytes.data()),
                        static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return statement_ ? sqlite3_step(statement_) : SQLITE_ERROR; }
  // One step of a statement that returns no rows to read: a failure names `owner` and SQLite's message.
  core::Status Done(std::string_view owner) {
    const int code = Step();
    if (code == SQLITE_DONE || code == SQLITE_ROW) return {};
    return core::Fail(std::string(owner) + ": " + sqlite3_errmsg(db_));
  }
  int64_t Int(int column) const { return statement_ ? sqlite3_column_int64(statement_, column) : 0; }
  // The whole text, NUL bytes included.
  std::string Text(int column) const {
    const unsigned char* text = statement_ ? sqlite3_column_text(statement_, column) : nullptr;
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement_, column))
                : std::string();
  }
  std::vector<uint8_t> Blob(int column) const {
    const auto* bytes = statement_ ? static_cast<const uint8_t*>(sqlite3_column_blob(statement_, column)) : nullptr;
    return bytes ? std::vector<uint8_t>(bytes, bytes + sqlite3_column_bytes(statement_, column))
                 : std::vector<uint8_t>{};
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace devstack
