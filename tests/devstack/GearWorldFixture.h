// The equipment and gem commands' fixture: a world in memory with one player, a command table, record setters and
// readers, and one command run in its transaction as the game server runs it, returning the reply of one family.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Value.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/GeneralCommands.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace devstacktest {

class GearWorldFixture : public ::testing::Test {
 protected:
  using Value = core::Value;

  // A player of this login name; replies of `family` (a func) are the ones Run returns.
  void Open(std::string_view login, int family) {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor(login).value();
    family_ = family;
  }
  void SetAccount(std::string_view json) { Merge(devstack::kind::Account, Account(), json); }
  // Sets members of the first general, its figures recomputed as the stack keeps them.
  void SetGeneral(std::string_view json) {
    Value record = General();
    const Value members = net::JsonCodec::Decode(json);
    for (const auto& [key, value] : members.AsMap()) record.AsMap().Set(key, value);
    devstack::RefreshGeneralStats(record);
    ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Partner, record));
  }
  void Give(int32_t itemId, int32_t count) {
    ASSERT_TRUE(world->AddRecord(player, devstack::kind::Item,
                                 devstack::Table({{"itemId", Value(itemId)}, {"count", Value(count)}})));
  }

  Value General() { return world->Records(player, devstack::kind::Partner).value().front(); }
  Value Account() { return world->Record(player, devstack::kind::Account).value(); }
  int Held(int32_t itemId) {
    int held = 0;
    const std::vector<Value> items = world->Records(player, devstack::kind::Item).value();
    for (const Value& i : items)
      if (Int(i, "itemId") == itemId) held += Int(i, "count");
    return held;
  }
  std::vector<Value> Stones() { return world->Records(player, devstack::kind::Stone).value(); }
  Value Stone(int uid) {
    const std::vector<Value> stones = Stones();
    for (const Value& s : stones)
      if (Int(s, "instanceId") == uid) return s;
    return Value();
  }
  static int Int(const Value& table, std::string_view name) {
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : -999;
  }
  static std::vector<int32_t> Ints(const Value& table, std::string_view name) {
    std::vector<int32_t> out;
    const Value* v = table.IsMap() ? table.AsMap().Get(name) : nullptr;
    if (v && v->IsList())
      for (const Value& e : v->AsList()) out.push_back(net::DynNetObject::ToInt(e).value_or(-999));
    return out;
  }
  // Entry `entry` of a record's numbered map (0 when absent).
  static int Entry(const Value& record, std::string_view map, int entry) {
    const Value* m = record.AsMap().Get(map);
    const Value* v = m && m->IsMap() ? m->AsMap().Get(std::to_string(entry)) : nullptr;
    return v ? net::DynNetObject::ToInt(*v).value_or(-999) : 0;
  }
  // The player's account, items, generals and gems as text: what a refused command must leave alone.
  std::string Snapshot() {
    std::string text;
    for (std::string_view kind :
         {devstack::kind::Account, devstack::kind::Item, devstack::kind::Partner, devstack::kind::Stone}) {
      const std::vector<Value> records = world->Records(player, kind).value();
      for (const Value& r : records) text += r.DebugString();
    }
    return text;
  }
  // One command in its transaction; the reply of the family (a refusal's ret in `ret`) and every text sent.
  Value Run(const std::string& json, int* ret = nullptr, std::vector<Value>* all = nullptr) {
    Value request = net::JsonCodec::Decode(json);
    devstack::CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler = table.Find(Int(request, "func"));
    EXPECT_NE(handler, nullptr) << json;
    if (!handler) return Value();
    Value result;
    auto status = world->Transaction([&] { return (*handler)(c); });
    EXPECT_TRUE(status) << status.error();
    if (ret) *ret = 0;
    for (const auto& text : c.replies) {
      Value reply = net::JsonCodec::Decode(text);
      if (all) all->push_back(reply);
      if (Int(reply, "ret") < 0 && ret) *ret = Int(reply, "ret");
      if (Int(reply, "func") == family_) result = reply;
    }
    return result;
  }

  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0;
  devstack::CommandTable table;

 private:
  void Merge(std::string_view kind, Value record, std::string_view json) {
    const Value members = net::JsonCodec::Decode(json);
    for (const auto& [key, value] : members.AsMap()) record.AsMap().Set(key, value);
    ASSERT_TRUE(world->SaveRecord(player, kind, record));
  }
  int family_ = 0;
};

}  // namespace devstacktest
