// The stack keeps the formation screen's line-up only when it is sound: held generals, one to six, none twice,
// the leader in it, no two of a mutex pair; a refusal leaves the account as it was.
#include <gtest/gtest.h>

#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/GeneralCommands.h"
#include "devstack/StageFights.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;

// Sends line-ups to the handler of command 1529 and reads back what the account keeps. The set-up
// gives the player generals 1001, 1002 and 1004; 1003, the leader, is accepted without being
// added, so a new player already holds him. The single test first stores a sound line-up and then
// uses it as the mark that the refused ones must leave standing.
class LineupCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("lineup").value();
    devstack::RegisterGeneralCommands(table, devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value());
    for (int32_t id : {1001, 1002, 1004})
      ASSERT_TRUE(world->AddRecord(player, devstack::kind::Partner, devstack::NewGeneralRecord(id)));
  }
  // Joins the stored ids in their stored order, so a line-up that was kept but reordered fails the
  // comparison. An entry that is not an integer shows as -1.
  std::string Lineup() {
    const Value account = world->Record(player, devstack::kind::Account).value();
    std::string text;
    for (const Value& v : account.AsMap().Get("lineup")->AsList())
      text += (text.empty() ? "" : ",") + std::to_string(net::DynNetObject::ToInt(v).value_or(-1));
    return text;
  }
  // The reply's ret (0 when kept) and the replies.
  int Run(const std::string& lineup, std::vector<Value>* replies = nullptr) {
    const std::string json = R"({"func":1529,"lineup":")" + lineup + R"("})";
    Value request = net::JsonCodec::Decode(json);
    devstack::CommandContext c{*world, player, request, json, {}, {}};
    // The handler is called directly, without the table's other steps, and inside a transaction
    // because it may write to the world.
    auto status = world->Transaction([&] { return (*table.Find(1529))(c); });
    EXPECT_TRUE(status) << status.error();
    int ret = 0;
    for (const auto& text : c.replies) {
      Value reply = net::JsonCodec::Decode(text);
      if (replies) replies->push_back(reply);
      const Value* r = reply.AsMap().Get("ret");
      // Only a negative ret counts as a refusal; a reply without the field, or with 0 or more,
      // leaves the result at 0.
      if (r && net::DynNetObject::ToInt(*r).value_or(0) < 0) ret = net::DynNetObject::ToInt(*r).value_or(0);
    }
    return ret;
  }
  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0;
  devstack::CommandTable table;
};

TEST_F(LineupCommandTest, ASoundLineupIsKeptAndEveryOtherIsRefused) {
  std::vector<Value> replies;
  EXPECT_EQ(Run("1003,1002,1001", &replies), 0);
  EXPECT_EQ(Lineup(), "1003,1002,1001");
  bool answered = false, updated = false;
  for (const Value& r : replies) {
    const int32_t func = net::DynNetObject::ToInt(*r.AsMap().Get("func")).value_or(0);
    // The answer (1500 with 1530) and the account update (2) are looked for in any order among the
    // replies.
    answered = answered || (func == 1500 && net::DynNetObject::ToInt(*r.AsMap().Get("subFunc")).value_or(0) == 1530);
    updated = updated || func == 2;
  }
  EXPECT_TRUE(answered);
  EXPECT_TRUE(updated);
  struct Case {
    const char* lineup;
    int ret;
  };
  // Two codes are told apart: a text that cannot be a line-up, and a readable one that breaks a
  // rule. The seven-entry case also repeats ids but expects the first code, so the count is judged
  // before duplicates.
  const Case cases[] = {
      {"", devstack::kRetBadCommand},
      {"1003,1001,1002,1004,1003,1001,1002", devstack::kRetBadCommand},  // seven
      {"1003,x", devstack::kRetBadCommand},
      {"1003,1005", devstack::kRetLineupRefused},  // not held
      {"1003,1001,1001", devstack::kRetLineupRefused},
      {"1001,1002", devstack::kRetLineupRefused},  // the leader left out
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.lineup), c.ret) << c.lineup;
    EXPECT_EQ(Lineup(), "1003,1002,1001") << c.lineup;
  }
}

}  // namespace
