// The alliance tests' fixture: the stack's tables and alliance commands on a world clock the test moves, commands
// run as any player with their replies and pushes, the rows of the stack's own tables as text, and raised accounts.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "devstack/AllianceCommands.h"
#include "devstack/StageFights.h"
#include "tests/devstack/CommandFixture.h"

namespace devstacktest {

// 1,800,000,000 is 16:00 of a game day (UTC+8).
inline constexpr int64_t kAllianceMorning = 1'800'000'000;

class AllianceFixture : public CommandFixture {
 protected:
  explicit AllianceFixture(int64_t startUnix = kAllianceMorning) : clock(core::Ticks::FromUnixSeconds(startUnix)) {}

  void SetUp() override {
    CommandFixture::SetUp();
    auto opened = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(opened) << opened.error();
    tables = opened.value();
    alliances =
        std::make_shared<devstack::Alliances>(tables, devstack::Alliances::Settings{}, [](int64_t) { return false; });
    devstack::RegisterAllianceCommands(table, alliances, nullptr);
  }
  void SetClock(int64_t unix) { clock.SetUtcTicks(core::Ticks::FromUnixSeconds(unix)); }
  // Runs a command as `who`: its replies; `ret` the last refusal among them (0 when none).
  std::vector<Value> As(int64_t who, std::string_view json, int* ret = nullptr) {
    Value request = net::JsonCodec::Decode(json);
    CommandContext c{*world, who, request, json, {}, {}};
    const auto* handler = table.Find(Int(request, "func"));
    EXPECT_NE(handler, nullptr) << json;
    if (!handler) return {};
    auto status = table.Run(*handler, c);
    EXPECT_TRUE(status) << status.error();
    pushes = c.pushes;
    std::vector<Value> out;
    if (ret) *ret = 0;
    for (const auto& text : c.replies) {
      out.push_back(net::JsonCodec::Decode(text));
      if (ret && Int(out.back(), "ret") < 0) *ret = Int(out.back(), "ret");
    }
    return out;
  }
  // The pushes of the last command to `who`, decoded.
  std::vector<Value> PushesTo(int64_t who) {
    std::vector<Value> out;
    for (const auto& [to, text] : pushes)
      if (to == who) out.push_back(net::JsonCodec::Decode(text));
    return out;
  }
  // The rows of the queries, each column followed by "|", each query by a new line.
  std::string Rows(std::initializer_list<const char*> sqls) {
    std::string text;
    for (const char* sql : sqls) {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(world->Database(), sql, -1, &s, nullptr);
      while (s && sqlite3_step(s) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
          const unsigned char* t = sqlite3_column_text(s, i);
          text += t ? reinterpret_cast<const char*>(t) : "-";
          text += "|";
        }
      sqlite3_finalize(s);
      text += "\n";
    }
    return text;
  }
  // The records of the kinds of each player, as text.
  std::string Records(std::initializer_list<int64_t> players, std::initializer_list<std::string_view> kinds) {
    std::string text;
    for (int64_t id : players)
      for (std::string_view kind : kinds) {
        const auto records = world->Records(id, kind).value();
        for (const Value& r : records) text += r.DebugString();
      }
    return text;
  }
  // The first column of the first row of a query with one bound number; -999 when there is no row.
  int64_t Cell(const std::string& sql, int64_t key) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(world->Database(), sql.c_str(), -1, &s, nullptr);
    sqlite3_bind_int64(s, 1, key);
    int64_t v = -999;
    if (s && sqlite3_step(s) == SQLITE_ROW) v = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return v;
  }
  void Sql(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(world->Database(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  // Sets account members of a player from pairs.
  void Raise(int64_t id, std::initializer_list<std::pair<const char*, int64_t>> members) {
    Value account = world->Record(id, devstack::kind::Account).value();
    for (const auto& [name, value] : members) account.AsMap().Set(name, Value(value));
    ASSERT_TRUE(world->SaveRecord(id, devstack::kind::Account, account));
  }

  core::ManualWallClock clock;
  core::WallClock::ScopedDefault useClock{clock};
  std::shared_ptr<devstack::CsvFolderTables> tables;
  std::shared_ptr<devstack::Alliances> alliances;
  std::vector<std::pair<int64_t, std::string>> pushes;
};

}  // namespace devstacktest
