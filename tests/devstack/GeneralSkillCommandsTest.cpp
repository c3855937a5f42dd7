// The stack's skill levels and star skill rises against its world.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "devstack/GeneralSkillCommands.h"
#include "devstack/StageFights.h"
#include "fixtures/TestFiles.h"
#include "game/rules/GeneralRules.h"
#include "game/rules/SkillRules.h"
#include "net/CsvTable.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using core::Value;

// Runs the general skill commands against a world built by the shared fixture, then checks both
// the replies and the stored records. Tests put coins, shards and skill levels into the world
// first, send a JSON command and look up its answer by its function numbers. A refusal must leave
// the whole world as it was, which is checked by comparing snapshots. The tests outside the
// fixture call the index lookup and the rise planner directly with plain values, so the limits are
// covered without a world.
class GeneralSkillCommandsTest : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    devstack::RegisterGeneralSkillCommands(table,
                                           devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder()).value());
  }
  // Item 1003 is what star skill rises spend as shards. The assertion sits in a helper, so a
  // failure ends the helper but not the test that called it.
  void Shards(int count) {
    ASSERT_TRUE(world->AddRecord(player, devstack::kind::Item,
                                 devstack::Table({{"itemId", Value(1003)}, {"count", Value(count)}})));
  }
};

TEST_F(GeneralSkillCommandsTest, TheSkillTableCarriesTheCostsTheStackCharges) {
  // The two key columns join into one row key, so level 1 is read as "1_9" for coins and "1_91"
  // for shards.
  auto csv = net::CsvTable::FromText(
      "ST_SkillMoney", testfiles::ReadFile(testfiles::SourcePath("content/packages/Csv/tables/ST_SkillMoney.csv")),
      "lv", "Type");
  ASSERT_TRUE(csv) << csv.error();
  // Every level up to the top is compared, because the rules compute costs in code and would
  // otherwise drift unnoticed from the table.
  for (int level = 1; level <= game::rules::kMaxStarSkillLevel; ++level) {
    EXPECT_EQ(csv.value().GetInt(std::to_string(level) + "_9", "money").value(), game::rules::StarSkillCoinBase(level));
    EXPECT_EQ(csv.value().GetInt(std::to_string(level) + "_91", "money").value(), game::rules::StarSkillShards(level));
  }
}

TEST_F(GeneralSkillCommandsTest, SkillLevelsOfAnOwnedGeneral) {
  Value reply = Find(Run(R"({"func":1519,"partnerId":1003})"), 1500, 1520);
  ASSERT_TRUE(reply.IsMap());
  const auto& start = game::rules::general::kStartSkillLevels;
  EXPECT_EQ(Ints(reply, "skillLvs"), std::vector<int>(start.begin(), start.end()));
  // General 1099 is not owned, so the answer is a message (func 3) instead of a list of levels.
  EXPECT_TRUE(Find(Run(R"({"func":1519,"partnerId":1099})"), 3).IsMap());
}

TEST_F(GeneralSkillCommandsTest, StarSkillsRiseAsFarAsCoinsAndShardsPay) {
  // Level 1 costs 6 shards and 1650 coins (1.1 x 1500), level 2 7 shards and 2400 (1.2 x 2000).
  // The general's skills are 9001, 9202 and 9103, its star skills the last three of its seven levels: the first
  // (9001, level index 4) learnt, the other two not yet.
  Merge(devstack::kind::Partner, R"({"skillLevels":[1,0,1,1,1,0,0]})");
  // Both levels together cost 1650 + 2400 = 4050 coins, so 4049 is one short, while 13 shards pay
  // for both (6 + 7). Coins alone therefore decide how far the rise goes.
  Account(R"({"money":4049})");
  Shards(13);
  struct Refusal {
    const char* command;
    const char* message;
  } refusals[] = {
      {R"({"func":1521,"partnerId":1099,"skillId":9001,"modeType":0})", devstack::kMsgStarSkillNotOwned},
      {R"({"func":1521,"partnerId":1003,"skillId":3,"modeType":0})", devstack::kMsgStarSkillBadSkill},
      {R"({"func":1521,"partnerId":1003,"skillId":9202,"modeType":0})", devstack::kMsgStarSkillBadSkill},
      {R"({"func":1521,"partnerId":1003,"skillId":9103,"modeType":0})", devstack::kMsgStarSkillBadSkill},
      {R"({"func":1521,"partnerId":1003,"skillId":9101,"modeType":0})", devstack::kMsgStarSkillBadSkill},
  };
  // Taken once before the loop, so a change left by any refused command also fails the comparisons
  // after it.
  const std::string before = Snapshot();
  for (const auto& r : refusals) {
    Value msg = Find(Run(r.command), 3);
    ASSERT_TRUE(msg.IsMap()) << r.command;
    EXPECT_EQ(msg.AsMap().Get("msg")->AsString(), r.message) << r.command;
    EXPECT_EQ(Snapshot(), before) << r.command;
  }
  // An unknown mode is refused by a ret code in the first reply, not by a message as the refusals
  // above are.
  EXPECT_EQ(Int(Run(R"({"func":1521,"partnerId":1003,"skillId":9001,"modeType":2})")[0], "ret"),
            devstack::kRetBadCommand);
  // As many as paid for: two levels take 13 shards and 4050 coins, one coin more than held: one level.
  Value reply = Find(Run(R"({"func":1521,"partnerId":1003,"skillId":9001,"modeType":1})"), 1500, 1522);
  ASSERT_TRUE(reply.IsMap());
  // Only level index 4, that of skill 9001, moves from 1 to 2.
  EXPECT_EQ(Ints(reply, "skillLvs"), (std::vector<int>{1, 0, 1, 1, 2, 0, 0}));
  EXPECT_EQ(Int(reply, "needSumMoney"), 1650);
  EXPECT_EQ(Int(reply, "needSuiPianCount"), 6);
  EXPECT_EQ(Int(reply, "newPower") - Int(reply, "oldPower"), devstack::kPowerPerStarSkillLevel);
  // 4049 - 1650 = 2399, so the level that could not be paid for took nothing.
  EXPECT_EQ(Int(Stored(), "money"), 2399);
  // Now 2399 coins for the 2400 of level 2: refused, nothing changes.
  const std::string after = Snapshot();
  // Seven shards are left, exactly the price of level 2, so the missing coin is the only reason to
  // refuse.
  EXPECT_EQ(
      Find(Run(R"({"func":1521,"partnerId":1003,"skillId":9001,"modeType":0})"), 3).AsMap().Get("msg")->AsString(),
      devstack::kMsgStarSkillNoCoins);
  EXPECT_EQ(Snapshot(), after);
}

// The index is the number of levels less three, plus the skill's place among the last three. With
// 7 levels, 9202 is at place 1, giving 7 - 3 + 1 = 5. Fewer than three skills or levels give no
// index.
TEST(StarSkillRiseTest, AStarSkillIsNamedByIdAmongTheLastThreeSkillsAndItsLevelIsReadFromTheEnd) {
  struct Case {
    std::vector<int64_t> skills;
    size_t levels;
    int64_t id;
    std::optional<int32_t> index;
  } cases[] = {
      {{9001, 9202, 9103}, 6, 9001, 3},
      {{9001, 9202, 9103}, 6, 9103, 5},
      {{9001, 9202, 9103}, 7, 9202, 5},
      {{9001, 9202, 9103, 9301, 9302, 9303}, 6, 9301, 3},
      {{9001, 9202, 9103, 9301, 9302, 9303}, 6, 9103, std::nullopt},  // not among the last three
      {{9001, 9202, 9103}, 6, 0, std::nullopt},
      {{9001, 0, 9103}, 6, 0, std::nullopt},  // an empty entry names no skill
      {{9001, 9202}, 6, 9001, std::nullopt},
      {{9001, 9202, 9103}, 2, 9001, std::nullopt},
      {{}, 6, 9001, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(devstack::StarSkillIndex(c.skills, c.levels, c.id), c.index) << c.id << " of " << c.skills.size();
}

// Mode 0 plans one level and mode 1 as many as the coins and shards cover. The planner takes a
// level index, not a skill id, and only the last three of the seven indexes are star skills. The
// short cases miss the first level's price by one: 1649 of 1650 coins, 5 of 6 shards. Index -1
// must be refused before it is used to read the list.
TEST(StarSkillRiseTest, PlansOneLevelOrAsManyAsPaidFor) {
  const std::vector<int32_t> levels{1, 0, 1, 1, 1, 5, 60};
  struct Case {
    int skill, mode;
    int64_t coins, shards;
    int raised;
    const char* refusal;
  } cases[] = {
      {4, 0, 100000, 100, 1, nullptr},
      {4, 1, 100000, 100, 9, nullptr},  // shards 6 + 7 + ... + 14 = 90; a tenth would need 105
      {4, 1, 1649, 100, 0, devstack::kMsgStarSkillNoCoins},
      {4, 1, 100000, 5, 0, devstack::kMsgStarSkillNoShards},
      {6, 1, 100000000, 100000, 0, devstack::kMsgStarSkillAtTop},
      {3, 0, 100000, 100, 0, devstack::kMsgStarSkillBadSkill},  // the finisher is not a star skill
      {0, 0, 100000, 100, 0, devstack::kMsgStarSkillBadSkill},
      {-1, 0, 100000, 100, 0, devstack::kMsgStarSkillBadSkill},
  };
  for (const auto& c : cases) {
    auto rise = devstack::PlanStarSkillRise(levels, c.skill, c.mode, c.coins, c.shards);
    EXPECT_EQ(rise.raised, c.raised) << c.skill << " " << c.mode << " " << c.coins;
    // A null refusal means the rise is allowed. Null becomes an empty text on both sides, so the
    // comparison is by text alone.
    EXPECT_STREQ(rise.refusal ? rise.refusal : "", c.refusal ? c.refusal : "") << c.skill;
  }
}

}  // namespace
