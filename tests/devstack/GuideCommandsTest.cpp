// The stack's guide reports against its world: the line, the level guides' mark and the branch bits kept on the
// account, answered by no reply of their own; the growth quests marked when reached and claimed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/GuideCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/GuideRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"

namespace {

using core::Value;
using devstack::CommandContext;

class GuideCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = devstack::GameWorld::Open("").value();
    player = world->PlayerFor("guide").value();
    const auto folder = std::filesystem::temp_directory_path() / ("qo-guide-tables-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "ST_QuestReward.csv")
        << "id,Quest_Type01,Quest_Type02,Quest_Num,Quest_Numlv,Quest_Awards,Quest_Values\n"
           "40001,1,1,10,0,1|2201,500|2\n40002,1,2,3,2,1,100\n";
    tables = devstack::CsvFolderTables::Open(folder).value();
    std::filesystem::remove_all(folder);
    devstack::RegisterGuideCommands(table, tables);
  }
  // Runs one command; the refusal's ret (0 when none) and the count of replies other than the account's update.
  int Run(const std::string& json, size_t* replies = nullptr) {
    Value request = net::JsonCodec::Decode(json);
    CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler =
        table.Find(static_cast<int32_t>(net::DynNetObject::ToInt(*request.AsMap().Get("func")).value()));
    EXPECT_NE(handler, nullptr) << json;
    if (!handler) return -999;
    EXPECT_TRUE((*handler)(c));
    if (replies) *replies = 0;
    for (const auto& text : c.replies) {
      Value reply = net::JsonCodec::Decode(text);
      // The account's update (func 2) is the only answer a report gets.
      if (!reply.IsMap()) continue;
      const Value* func = reply.AsMap().Get("func");
      if (replies && (!func || net::DynNetObject::ToInt(*func).value_or(0) != 2)) ++*replies;
      if (const Value* ret = reply.AsMap().Get("ret"))
        return static_cast<int>(net::DynNetObject::ToInt(*ret).value_or(0));
    }
    return 0;
  }
  // Runs one command with the table's hooks around it, as the game server does; the replies' texts.
  std::vector<std::string> RunWithHooks(const std::string& json) {
    Value request = net::JsonCodec::Decode(json);
    CommandContext c{*world, player, request, json, {}, {}};
    const auto* handler =
        table.Find(static_cast<int32_t>(net::DynNetObject::ToInt(*request.AsMap().Get("func")).value()));
    EXPECT_NE(handler, nullptr) << json;
    if (handler) {
      EXPECT_TRUE(table.Run(*handler, c));
    }
    return c.replies;
  }
  // A growth quest's state in the world ("questDone"), -1 without its record.
  int QuestState(int questId) {
    const std::vector<Value> quests = world->Records(player, devstack::kind::QuestReward).value();
    for (const Value& q : quests)
      if (q.AsMap().Get("questRewardId") &&
          net::DynNetObject::ToInt(*q.AsMap().Get("questRewardId")).value_or(0) == questId)
        return static_cast<int>(net::DynNetObject::ToInt(*q.AsMap().Get("questDone")).value_or(-1));
    return -1;
  }
  Value Account() { return world->Record(player, devstack::kind::Account).value(); }
  int Field(std::string_view name) {
    const Value account = Account();
    const Value* v = account.AsMap().Get(name);
    return v ? static_cast<int>(net::DynNetObject::ToInt(*v).value_or(-1)) : -1;
  }
  int Counter(std::string_view entry) {
    const Value account = Account();
    const Value* values = account.AsMap().Get("values");
    const Value* v = values && values->IsMap() ? values->AsMap().Get(entry) : nullptr;
    return v ? static_cast<int>(net::DynNetObject::ToInt(*v).value_or(-1)) : 0;
  }
  std::shared_ptr<devstack::CsvFolderTables> tables;
  std::unique_ptr<devstack::GameWorld> world;
  int64_t player = 0;
  devstack::CommandTable table;
};

TEST_F(GuideCommandsTest, TheGuideLineIsKeptOnTheAccountWithoutAReply) {
  size_t replies = 9;
  EXPECT_EQ(Run(R"({"func":4014,"Step":12})", &replies), 0);
  EXPECT_EQ(replies, 0u);
  EXPECT_EQ(Field("guideStep"), 12);
  EXPECT_LT(Run(R"({"func":4014,"Step":-3})"), 0);
  EXPECT_EQ(Field("guideStep"), 12);
}

// The mark the stack keeps for a finished level guide is the one the client's guide writes.
TEST_F(GuideCommandsTest, AFinishedLevelGuideMovesTheMarkToTheNextOne) {
  for (int32_t line = game::rules::guide::kFirstLevelGuide; line <= game::rules::guide::kLastLevelGuide; ++line) {
    EXPECT_EQ(Run(R"({"func":4020,"dengJiZhiYinStep":)" + std::to_string(line) + "}"), 0);
    EXPECT_EQ(Counter("37"), game::rules::guide::NextLevelGuideMark(line).value()) << line;
  }
  EXPECT_EQ(Counter("37"), 70);
  EXPECT_LT(Run(R"({"func":4020,"dengJiZhiYinStep":12})"), 0);
  EXPECT_EQ(Counter("37"), 70);
}

TEST_F(GuideCommandsTest, BranchGuidesSetTheirBits) {
  EXPECT_EQ(Run(R"({"func":4021,"dengJiZhiYinZhiXianStep":2})"), 0);
  EXPECT_EQ(Run(R"({"func":4021,"dengJiZhiYinZhiXianStep":8})"), 0);
  EXPECT_EQ(Counter("38"), 10);
  EXPECT_LT(Run(R"({"func":4021,"dengJiZhiYinZhiXianStep":4})"), 0);
  EXPECT_EQ(Counter("38"), 10);
}

// 1407: a reached growth quest gives its rewards once, marks its record claimed and answers 1408.
TEST_F(GuideCommandsTest, AReachedGrowthQuestIsClaimedOnce) {
  Value account = Account();
  account.AsMap().Set("LV", Value(9));
  ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
  const int coins = Field("money");
  EXPECT_EQ(Run(R"({"func":1407,"questReward_type":40001})"), devstack::kRetGrowthQuestNotDone);
  EXPECT_EQ(Field("money"), coins);
  account = Account();
  account.AsMap().Set("LV", Value(10));
  ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
  EXPECT_EQ(Run(R"({"func":1407,"questReward_type":40001})"), 0);
  EXPECT_EQ(Field("money"), coins + 500);
  bool claimed = false;
  const std::vector<Value> quests = world->Records(player, devstack::kind::QuestReward).value();
  for (const Value& q : quests)
    if (q.AsMap().Get("questRewardId") && net::DynNetObject::ToInt(*q.AsMap().Get("questRewardId")).value() == 40001)
      claimed = net::DynNetObject::ToInt(*q.AsMap().Get("questDone")).value() == 2;
  EXPECT_TRUE(claimed);
  EXPECT_EQ(Run(R"({"func":1407,"questReward_type":40001})"), devstack::kRetGrowthQuestClaimed);
  EXPECT_EQ(Field("money"), coins + 500);
  EXPECT_EQ(Run(R"({"func":1407,"questReward_type":40002})"), devstack::kRetGrowthQuestNotDone);  // no grade 3
  EXPECT_EQ(Run(R"({"func":1407,"questReward_type":101})"), devstack::kRetGrowthQuestUnknown);
}

// A growth quest whose target is reached becomes claimable around any command (its row then offers the claim);
// one not reached gets no record, and a claimed one stays claimed.
TEST_F(GuideCommandsTest, AReachedGrowthQuestBecomesClaimableAroundEveryCommand) {
  Value account = Account();
  account.AsMap().Set("LV", Value(10));
  ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
  const std::vector<std::string> replies = RunWithHooks(R"({"func":4014,"Step":12})");
  EXPECT_EQ(QuestState(40001), 1);
  EXPECT_EQ(QuestState(40002), -1);  // two generals at grade 3 are not held
  bool sent = false;
  for (const std::string& text : replies) sent = sent || text.find("40001") != std::string::npos;
  EXPECT_TRUE(sent) << "the claimable record was not sent";
  EXPECT_EQ(Run(R"({"func":1407,"questReward_type":40001})"), 0);
  RunWithHooks(R"({"func":4014,"Step":13})");
  EXPECT_EQ(QuestState(40001), 2);
}

// A command that ends a line of the new-player guide moves the line the next login resumes at, only from that line:
// once done, the recruit draw at line 0, the promotion at 3, the star gift at 5, the summon at 6, the line-up at 7;
// whatever the answer, the experience pills at 12, the strengthening at 13 and the equipment's promotion at 15.
TEST_F(GuideCommandsTest, ACommandEndingAGuideLineMovesTheLineOn) {
  for (int32_t func : {4001, 1501, 1207, 1511, 1529, 1503, 1601, 1603})
    table.Register(func, [](CommandContext& c) {
      c.Reply(devstack::Table({{"func", Value(c.Int("func") + 1)}, {"result", Value(c.Int("refuse"))}}));
      return core::Status{};
    });
  struct Case {
    int32_t line;
    std::string command;
    int32_t after;
  };
  for (const Case& k :
       {Case{0, R"({"func":4001})", 1}, Case{3, R"({"func":1501})", 4}, Case{5, R"({"func":1207})", 6},
        Case{6, R"({"func":1511})", 7}, Case{7, R"({"func":1529})", 8}, Case{0, R"({"func":4001,"refuse":3})", 0},
        Case{2, R"({"func":4001})", 2}, Case{30, R"({"func":1529})", 30}, Case{5, R"({"func":4014,"Step":5})", 5},
        Case{12, R"({"func":1503,"refuse":-43})", 13}, Case{13, R"({"func":1601})", 14},
        Case{15, R"({"func":1603,"refuse":-1})", 16}, Case{14, R"({"func":1603})", 14},
        Case{13, R"({"func":1503})", 13}}) {
    Value account = Account();
    account.AsMap().Set("guideStep", Value(k.line));
    ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Account, account));
    RunWithHooks(k.command);
    EXPECT_EQ(Field("guideStep"), k.after) << k.command << " at line " << k.line;
  }
}

}  // namespace
