// A world in memory with one player, and a command table to run commands against it as the game server would.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace devstacktest {

using core::Value;
using devstack::CommandContext;

class CommandFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("home").value();
  }
  // Sets account members from a JSON object.
  void Account(std::string_view json) { Merge(devstack::kind::Account, json); }
  // Sets members of the player's first record of a kind from a JSON object.
  void Merge(std::string_view kind, std::string_view json) {
    Value record = world->Record(player, kind).value();
    Value members = net::JsonCodec::Decode(json);
    for (const auto& [key, value] : members.AsMap()) record.AsMap().Set(key, value);
    ASSERT_TRUE(world->SaveRecord(player, kind, record));
  }
  Value Stored() { return world->Record(player, devstack::kind::Account).value(); }
  int Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  int Nested(std::string_view map, std::string_view entry) {
    Value account = Stored();
    const Value* m = account.AsMap().Get(map);
    return m && m->IsMap() ? Int(*m, entry) : -999;
  }
  // The player's account, chapters, items and generals (and the records of `more` kinds) as text: what a refused
  // command must leave alone.
  std::string Snapshot(std::initializer_list<std::string_view> more = {}) {
    std::string text;
    for (std::string_view kind :
         {devstack::kind::Account, devstack::kind::Chapter, devstack::kind::Item, devstack::kind::Partner}) {
      const auto records = world->Records(player, kind).value();
      for (const Value& r : records) text += r.DebugString();
    }
    for (std::string_view kind : more) {
      const auto records = world->Records(player, kind).value();
      for (const Value& r : records) text += r.DebugString();
    }
    return text;
  }
  // A reply member's list of ints (-1 for an entry that is not a number).
  static std::vector<int> Ints(const Value& reply, std::string_view name) {
    std::vector<int> out;
    const Value* list = reply.AsMap().Get(name);
    if (list && list->IsList())
      for (const Value& v : list->AsList()) out.push_back(net::DynNetObject::ToInt(v).value_or(-1));
    return out;
  }
  // Runs one command and returns its decoded replies.
  std::vector<Value> Run(std::string_view json) {
    Value request = net::JsonCodec::Decode(json);
    CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler = table.Find(Int(request, "func"));
    EXPECT_NE(handler, nullptr);
    auto status = table.Run(*handler, c);
    EXPECT_TRUE(status) << status.error();
    std::vector<Value> out;
    for (const auto& text : c.replies) out.push_back(net::JsonCodec::Decode(text));
    return out;
  }
  // Runs one command as the game server carries it out (one unit of the world: a failure stores nothing and
  // answers the server-error refusal) and returns its decoded replies.
  std::vector<Value> RunAsServer(std::string_view json) {
    Value request = net::JsonCodec::Decode(json);
    CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler = table.Find(Int(request, "func"));
    EXPECT_NE(handler, nullptr);
    if (handler) (void)devstack::RunAsOne(table, *handler, c);
    std::vector<Value> out;
    for (const auto& text : c.replies) out.push_back(net::JsonCodec::Decode(text));
    return out;
  }
  // Makes the world's saves of the player's `kind` records fail, as a full disk would, where `when` (SQL over
  // the row's OLD and NEW) holds; MendSaves() lifts it.
  void BreakSaves(std::string_view kind, std::string_view when) {
    const std::string sql = "CREATE TEMP TRIGGER broken_save BEFORE UPDATE ON records WHEN NEW.kind = '" +
                            std::string(kind) + "' AND NEW.player_id = " + std::to_string(player) + " AND (" +
                            std::string(when) + ") BEGIN SELECT RAISE(ABORT, 'the disk is full'); END";
    ASSERT_EQ(sqlite3_exec(world->Database(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  void MendSaves() {
    ASSERT_EQ(sqlite3_exec(world->Database(), "DROP TRIGGER broken_save", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  // One command's reply in family `func` (null when none), and in `ret` the refusal's code (0 when none).
  Value RunFor(std::string_view json, int func, int* ret = nullptr) {
    const std::vector<Value> replies = Run(json);
    if (ret) *ret = 0;
    for (const Value& r : replies)
      if (ret && Int(r, "ret") < 0) *ret = Int(r, "ret");
    return Find(replies, func);
  }
  // The held count of an item, over all its records.
  int Held(int item) {
    int n = 0;
    const auto items = world->Records(player, devstack::kind::Item).value();
    for (const Value& i : items)
      if (Int(i, "itemId") == item) n += Int(i, "count");
    return n;
  }
  // The player's record of a kind whose `field` is `id` (null when none).
  Value RecordWith(std::string_view kind, std::string_view field, int id) {
    const auto records = world->Records(player, kind).value();
    for (const Value& r : records)
      if (Int(r, field) == id) return r;
    return Value();
  }
  // An entry of a record's numbered map, 0 when missing.
  int EntryOf(const Value& record, std::string_view map, std::string_view entry) {
    const Value* m = record.IsMap() ? record.AsMap().Get(map) : nullptr;
    const Value* v = m && m->IsMap() ? m->AsMap().Get(entry) : nullptr;
    return v ? static_cast<int>(net::DynNetObject::ToInt(*v).value_or(-999)) : 0;
  }
  // The reply of the given func/subFunc, or null.
  Value Find(const std::vector<Value>& replies, int func, int subFunc = 0) {
    for (const auto& r : replies) {
      if (Int(r, "func") == func && (subFunc == 0 || Int(r, "subFunc") == subFunc)) return r;
    }
    return Value();
  }

  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0;
  devstack::CommandTable table;
};

}  // namespace devstacktest
