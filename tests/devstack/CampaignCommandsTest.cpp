// The stack's campaign on the world's chapter records and the content's tables: sweeps, resets, chests, star gifts,
// the guided fight and a won fight's progress; every refusal answers a non-zero result and changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/Clock.h"
#include "devstack/CampaignCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/AccountKeys.h"
#include "game/rules/StageRules.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using core::Value;

class CampaignCommandsTest : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(tables) << tables.error();
    uint64_t seed = 7;
    campaign = std::make_shared<devstack::Campaign>(tables.value(), [seed] { return seed; });
    devstack::RegisterCampaignCommands(table, campaign, [this](devstack::CommandContext& c) -> core::Status {
      fightsBegun.push_back(c.Int("battleId"));
      return {};
    });
  }
  Value ChapterRecord(int chapterId) {
    const auto records = world->Records(player, devstack::kind::Chapter).value();
    for (const Value& r : records)
      if (Int(r, "chapterId") == chapterId) return r;
    return Value();
  }
  // Sets members of a chapter's record, made when missing; its day maps count today.
  void SetChapter(int chapterId, std::string_view json) {
    Value record = ChapterRecord(chapterId);
    if (!record.IsMap())
      record =
          world->AddRecord(player, devstack::kind::Chapter, devstack::Table({{"chapterId", Value(chapterId)}})).value();
    Value members = net::JsonCodec::Decode(json);
    for (const auto& [key, value] : members.AsMap()) record.AsMap().Set(key, value);
    record.AsMap().Set("dayNumber", Value(game::rules::GameDay(clock.NowUnixSeconds())));
    ASSERT_TRUE(world->SaveRecord(player, devstack::kind::Chapter, record));
  }
  int Entry(int chapterId, std::string_view map, std::string_view entry) {
    Value c = ChapterRecord(chapterId);
    const Value* m = c.IsMap() ? c.AsMap().Get(map) : nullptr;
    return m && m->IsMap() && m->AsMap().Get(entry) ? Int(*m, entry) : 0;
  }
  int Held(int itemId) {
    int total = 0;
    const auto records = world->Records(player, devstack::kind::Item).value();
    for (const Value& r : records)
      if (Int(r, "itemId") == itemId) total += Int(r, "count");
    return total;
  }
  int Result(const std::vector<Value>& replies, int subFunc) { return Int(Find(replies, 1200, subFunc), "result"); }
  // A refused command: the result given, a message with it, and nothing stored changed.
  void ExpectRefused(std::string_view command, int subFunc, int result) {
    const std::string before = Snapshot();
    auto replies = Run(command);
    EXPECT_EQ(Result(replies, subFunc), result) << command;
    const Value message = Find(replies, 3);
    EXPECT_TRUE(message.IsMap() && message.AsMap().Get("msg") &&
                message.AsMap().Get("msg")->AsString() == "MSG_STAGE_FAILD_" + std::to_string(result))
        << command;
    EXPECT_EQ(Snapshot(), before) << command;
  }

  std::shared_ptr<devstack::Campaign> campaign;
  std::vector<int> fightsBegun;
  core::ManualWallClock clock{core::Ticks::FromUnixSeconds(1'800'000'000)};
  core::WallClock::ScopedDefault useClock{clock};
};

TEST_F(CampaignCommandsTest, SweepsNeedThreeStarsALevelAttacksAndStamina) {
  Account(R"({"LV":20,"values":{"12":100}})");
  SetChapter(
      1000,
      R"({"normalStage":10004,"eliteStage":20003,"stageStars":{"20001":3,"20002":2,"10001":3},"stageAttacks":{"20001":1}})");
  struct Case {
    const char* command;
    int result;
  } refusals[] = {
      {R"({"func":1201,"battleId":20001,"atkCount":7})", devstack::kStageBadCount},
      {R"({"func":1201,"battleId":20001,"atkCount":-1})", devstack::kStageBadCount},
      {R"({"func":1201,"battleId":20001,"atkCount":11})", devstack::kStageBadCount},
      {R"({"func":1201,"battleId":99999,"atkCount":1})", devstack::kStageUnknown},
      {R"({"func":1201,"battleId":101,"atkCount":1})", devstack::kStageUnknown},  // no campaign stage
      {R"({"func":1201,"battleId":20003,"atkCount":1})", devstack::kStageNotCleared},
      {R"({"func":1201,"battleId":20002,"atkCount":1})", devstack::kStageNotThreeStars},
      {R"({"func":1201,"battleId":20001,"atkCount":3})", devstack::kStageNoAttacksLeft},  // 1 used of 3
  };
  for (const auto& c : refusals) ExpectRefused(c.command, 1202, c.result);
  Account(R"({"values":{"12":59}})");  // ten sweeps of a 6-stamina stage need 60
  ExpectRefused(R"({"func":1201,"battleId":10001,"atkCount":10})", 1202, devstack::kStageNoStamina);
  Account(R"({"LV":9,"values":{"12":100}})");
  ExpectRefused(R"({"func":1201,"battleId":10001,"atkCount":1})", 1202, devstack::kStageLevelTooLow);

  Account(R"({"LV":20,"values":{"12":100},"money":0,"exp":0})");
  auto replies = Run(R"({"func":1201,"battleId":10001,"atkCount":10})");
  Value reply = Find(replies, 1200, 1202);
  ASSERT_EQ(Int(reply, "result"), 0);
  EXPECT_EQ(Int(reply, "atkCount"), 10);
  const auto& group = reply.AsMap().Get("NetGroup")->AsList();
  ASSERT_EQ(group.size(), 10u);
  // The totals are the rounds' sum: teams 1001 and 1002's 220 coins and 45 experience a battle, drops by chance.
  const auto ids = Ints(reply, "rewardItems"), nums = Ints(reply, "rewardNums");
  ASSERT_EQ(ids.size(), nums.size());
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(nums[0], 2200);
  EXPECT_EQ(ids[1], 4);
  EXPECT_EQ(nums[1], 450);
  int drops3001 = 0;
  for (const Value& battle : group)
    for (int id : Ints(battle, "rewardItems")) drops3001 += id == 3001;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == 3001) {
      EXPECT_EQ(nums[i], drops3001);
    }
  }
  EXPECT_EQ(Nested("values", "12"), 40);
  EXPECT_EQ(Int(Stored(), "money"), 2200);
  EXPECT_EQ(Int(Stored(), "exp"), 450);
  EXPECT_EQ(Held(3001), 10 + drops3001);
  // Normal stages have no daily limit; elite stages count each sweep.
  EXPECT_EQ(Entry(1000, "stageAttacks", "10001"), 0);
  EXPECT_EQ(Result(Run(R"({"func":1201,"battleId":20001,"atkCount":1})"), 1202), 0);
  EXPECT_EQ(Entry(1000, "stageAttacks", "20001"), 2);
}

TEST_F(CampaignCommandsTest, AStageOfSeveralTeamsPaysEveryTeamsCoinsAndExperience) {
  // Stage 10002 fights teams 1001 (100 coins, 20 experience) and 1002 (120, 25).
  Account(R"({"LV":20,"values":{"12":100},"money":0,"exp":0})");
  SetChapter(1000, R"({"normalStage":10004,"stageStars":{"10001":3,"10002":3}})");
  Value reply = Find(Run(R"({"func":1201,"battleId":10002,"atkCount":1})"), 1200, 1202);
  ASSERT_EQ(Int(reply, "result"), 0);
  const auto ids = Ints(reply, "rewardItems"), nums = Ints(reply, "rewardNums");
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(nums[0], 220);
  EXPECT_EQ(ids[1], 4);
  EXPECT_EQ(nums[1], 45);
  EXPECT_EQ(Int(Stored(), "money"), 220);
}

TEST_F(CampaignCommandsTest, ASweepsExperienceRaisesTheLevelAsAFightsDoes) {
  // Level 20 needs 40,000 to the next: 450 short of it, ten sweeps of 45 reach it exactly.
  Account(R"({"LV":20,"exp":39550,"values":{"12":100}})");
  SetChapter(1000, R"({"normalStage":10002,"stageStars":{"10001":3}})");
  auto replies = Run(R"({"func":1201,"battleId":10001,"atkCount":10})");
  ASSERT_EQ(Result(replies, 1202), 0);
  EXPECT_EQ(Int(Stored(), "LV"), 21);
  EXPECT_EQ(Int(Stored(), "exp"), 0);
  // The stamina of ten sweeps taken, and the new level's own given.
  EXPECT_EQ(Nested("values", "12"), 100 - 60 + game::rules::account::kStaminaPerLevel);
  // The account's update names the level's change, so the client's level-up check runs.
  std::string mask;
  for (const Value& r : replies)
    if (Int(r, "func") == 2 && r.AsMap().Get("subFunc")->AsString() == "Account")
      mask = r.AsMap().Get("NetObject")->AsMap().Get("PRCMask")->AsString();
  EXPECT_NE(("," + mask + ",").find(",9,"), std::string::npos) << mask;
}

TEST_F(CampaignCommandsTest, ResetsArePaidLimitedByVipAndOnlyForUsedUpAttacks) {
  Account(R"({"vip":0,"gmoney":30,"gmoneyFree":0})");
  SetChapter(1000, R"({"eliteStage":20002,"stageStars":{"20001":3},"stageAttacks":{"20001":2}})");
  ExpectRefused(R"({"func":1203,"battleId":10001})", 1204, devstack::kStageUnknown);  // normal: no limit
  ExpectRefused(R"({"func":1203,"battleId":20001})", 1204, devstack::kResetNotNeeded);
  SetChapter(1000, R"({"stageAttacks":{"20001":3}})");
  auto replies = Run(R"({"func":1203,"battleId":20001})");
  EXPECT_EQ(Result(replies, 1204), 0);
  EXPECT_EQ(Int(Stored(), "gmoney"), 10);  // the first reset costs 20
  EXPECT_EQ(Entry(1000, "stageAttacks", "20001"), 0);
  EXPECT_EQ(Entry(1000, "stageResets", "20001"), 1);
  SetChapter(1000, R"({"stageAttacks":{"20001":3}})");
  // VIP 0 allows one reset a day; VIP 1 two, but the second costs 50.
  ExpectRefused(R"({"func":1203,"battleId":20001})", 1204, devstack::kResetLimitReached);
  Account(R"({"vip":1})");
  ExpectRefused(R"({"func":1203,"battleId":20001})", 1204, devstack::kResetNoDiamonds);
}

TEST_F(CampaignCommandsTest, TheDayMapsStartAgainAtMidnightOfTheGameDay) {
  Account(R"({"LV":20,"values":{"12":100}})");
  SetChapter(1000, R"({"eliteStage":20002,"stageStars":{"20001":3}})");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Result(Run(R"({"func":1201,"battleId":20001,"atkCount":1})"), 1202), 0);
  ExpectRefused(R"({"func":1201,"battleId":20001,"atkCount":1})", 1202, devstack::kStageNoAttacksLeft);
  // 1,800,000,000 is 16:00 of the game day (UTC+8); its midnight comes 8 h later.
  clock.AdvanceSeconds(7 * 3600 + 59 * 60);
  ExpectRefused(R"({"func":1201,"battleId":20001,"atkCount":1})", 1202, devstack::kStageNoAttacksLeft);
  clock.AdvanceSeconds(60);
  EXPECT_EQ(Result(Run(R"({"func":1201,"battleId":20001,"atkCount":1})"), 1202), 0);
  EXPECT_EQ(Entry(1000, "stageAttacks", "20001"), 1);
}

TEST_F(CampaignCommandsTest, ChestsAndGiftsAreClaimedOnceWhenReached) {
  Account(R"({"money":0})");
  SetChapter(1000, R"({"normalStage":10005,"stageStars":{"10001":3,"10002":1}})");
  // The chapter chest: every stage of the mode cleared.
  ExpectRefused(R"({"func":1208,"chapter_id":1000,"chapter_type":1})", 1209, devstack::kChestNotReached);
  ExpectRefused(R"({"func":1208,"chapter_id":1007,"chapter_type":1})", 1209, devstack::kStageUnknown);
  ExpectRefused(R"({"func":1208,"chapter_id":1000,"chapter_type":4})", 1209, devstack::kStageUnknown);
  SetChapter(
      1000,
      R"({"stageStars":{"10001":3,"10002":1,"10003":2,"10004":1,"10005":1},"normalStars":8,"normalGift1State":1})");
  auto replies = Run(R"({"func":1208,"chapter_id":1000,"chapter_type":1})");
  EXPECT_EQ(Result(replies, 1209), 0);
  EXPECT_EQ(Ints(Find(replies, 6), "reward_items"), (std::vector<int>{1, 2201}));
  EXPECT_EQ(Int(Stored(), "money"), 2000);
  ExpectRefused(R"({"func":1208,"chapter_id":1000,"chapter_type":1})", 1209, devstack::kChestClaimed);

  // A stage chest: a cleared stage with a reward, once.
  ExpectRefused(R"({"func":1205,"battleId":10002})", 1206, devstack::kStageUnknown);  // no reward on it
  SetChapter(1000, R"({"normalStage":10004,"stageStars":{"10001":3}})");
  ExpectRefused(R"({"func":1205,"battleId":10005})", 1206, devstack::kStageNotCleared);
  replies = Run(R"({"func":1205,"battleId":10001})");
  EXPECT_EQ(Find(replies, 1200).IsNull(), true);  // a granted claim: updates and the notice only
  EXPECT_EQ(Ints(Find(replies, 6), "reward_items"), (std::vector<int>{2201, 1}));
  EXPECT_EQ(Held(2201), 2);  // one from the chapter chest
  EXPECT_EQ(Ints(ChapterRecord(1000), "claimedStageChests"), (std::vector<int>{10001}));
  ExpectRefused(R"({"func":1205,"battleId":10001})", 1206, devstack::kChestClaimed);

  // A star gift: ready (state 1) with the stars, once; chapter 1000 has one gift, the fragments that summon a
  // general.
  ExpectRefused(R"({"func":1207,"chapter_id":1000,"chapter_type":1,"gift_pos":2})", 1208, devstack::kStageUnknown);
  ExpectRefused(R"({"func":1207,"chapter_id":1000,"chapter_type":2,"gift_pos":1})", 1208, devstack::kChestNotReached);
  replies = Run(R"({"func":1207,"chapter_id":1000,"chapter_type":1,"gift_pos":1})");
  EXPECT_EQ(Ints(Find(replies, 6), "reward_items"), (std::vector<int>{1, 1002}));
  EXPECT_EQ(Held(1002), 30);
  EXPECT_EQ(Int(ChapterRecord(1000), "normalGift1State"), 2);
  ExpectRefused(R"({"func":1207,"chapter_id":1000,"chapter_type":1,"gift_pos":1})", 1208, devstack::kChestClaimed);
}

TEST_F(CampaignCommandsTest, AFightNeedsAnOpenStageStaminaAndAttacksLeft) {
  Account(R"({"LV":1,"values":{"12":100}})");
  SetChapter(1000, R"({"normalStage":10002,"eliteStage":20001,"stageAttacks":{"20001":3}})");
  ExpectRefused(R"({"func":1201,"battleId":10003,"atkCount":0})", 1202, devstack::kStageLocked);
  ExpectRefused(R"({"func":1201,"battleId":20001,"atkCount":0})", 1202, devstack::kStageNoAttacksLeft);
  ExpectRefused(R"({"func":1201,"battleId":10006,"atkCount":0})", 1202, devstack::kStageLevelTooLow);  // level 4
  Account(R"({"values":{"12":5}})");
  ExpectRefused(R"({"func":1201,"battleId":10002,"atkCount":0})", 1202, devstack::kStageNoStamina);
  EXPECT_TRUE(fightsBegun.empty());
  Account(R"({"values":{"12":6}})");
  Run(R"({"func":1201,"battleId":10002,"atkCount":0})");
  EXPECT_EQ(fightsBegun, (std::vector<int>{10002}));
}

TEST_F(CampaignCommandsTest, TheGuidedFightStartsOnceOnTheCurrentNormalStage) {
  SetChapter(1000, R"({"normalStage":10002})");
  // While the new-player guide leads the player to its own fights, the map's request goes unanswered.
  Account(R"({"guideStep":2})");
  EXPECT_TRUE(Run(R"({"func":4015,"battleId":10002})").empty());
  EXPECT_TRUE(fightsBegun.empty());
  EXPECT_EQ(Nested("values", "35"), -999);
  Account(R"({"guideStep":9})");
  ExpectRefused(R"({"func":4015,"battleId":10001})", 1202, devstack::kStageLocked);  // not the current one
  Run(R"({"func":4015,"battleId":10002})");
  EXPECT_EQ(fightsBegun, (std::vector<int>{10002}));
  EXPECT_EQ(Nested("values", "35"), 1);
  ExpectRefused(R"({"func":4015,"battleId":10002})", 1202, devstack::kGuidedFightGiven);
}

TEST_F(CampaignCommandsTest, AWonFightMovesTheProgressOnAndOpensWhatFollows) {
  Value account = Stored();
  Value request = devstack::Table({});
  devstack::CommandContext c{*world, player, request, "", {}, {}};
  SetChapter(1000, R"({"normalStage":10005,"stageStars":{"10001":3,"10002":1,"10003":1,"10004":1}})");
  ASSERT_TRUE(campaign->RecordVictory(c, 10004, 2, account));
  EXPECT_EQ(Entry(1000, "stageStars", "10004"), 2);
  ASSERT_TRUE(campaign->RecordVictory(c, 10004, 1, account));
  EXPECT_EQ(Entry(1000, "stageStars", "10004"), 2);  // kept at the best
  EXPECT_EQ(Int(ChapterRecord(1000), "normalStage"), 10005);
  // The last stage: the chapter's elite opens and the next chapter's first stage.
  ASSERT_TRUE(campaign->RecordVictory(c, 10005, 3, account));
  const Value ch = ChapterRecord(1000);
  EXPECT_EQ(Int(ch, "eliteStage"), 20001);
  EXPECT_EQ(Int(ch, "normalStars"), 10);
  EXPECT_EQ(Int(ch, "normalGift1State"), 1);  // 10 stars past the threshold 5
  EXPECT_EQ(Int(ChapterRecord(1001), "normalStage"), 10006);
  EXPECT_EQ(Nested("values", "12"), game::rules::account::kStartStamina);  // the account is the caller's to save
  EXPECT_EQ(Int(account.AsMap().Get("values") ? *account.AsMap().Get("values") : Value(), "12"), 60 - 18);
  // An elite win counts the day's attack.
  ASSERT_TRUE(campaign->RecordVictory(c, 20001, 3, account));
  EXPECT_EQ(Entry(1000, "stageAttacks", "20001"), 1);
  EXPECT_EQ(Int(ChapterRecord(1000), "eliteStage"), 20002);
}

// The guide line the next login resumes at follows the guided stages won, and only rises.
TEST_F(CampaignCommandsTest, AWonGuidedStageMovesTheGuideLineOn) {
  Value request = devstack::Table({});
  devstack::CommandContext c{*world, player, request, "", {}, {}};
  SetChapter(1000, R"({"normalStage":10005})");
  struct Case {
    int line, stage, after;
  };
  for (const Case& k :
       {Case{1, 10001, 2}, Case{2, 10002, 3}, Case{4, 10003, 5}, Case{8, 10004, 9}, Case{2, 10005, 2},
        Case{9, 10006, 10}, Case{12, 10004, 12}, Case{30, 10013, 30}, Case{14, 20001, 15}, Case{14, 20002, 14}}) {
    Value account = Stored();
    account.AsMap().Set("guideStep", Value(k.line));
    ASSERT_TRUE(campaign->RecordVictory(c, k.stage, 3, account));
    EXPECT_EQ(Int(account, "guideStep"), k.after) << "line " << k.line << ", stage " << k.stage;
  }
}

}  // namespace

namespace {

// Treasure-seize fights go through the stage road only at the mode's next position; a won one keeps its bit and
// moves the cleared counts on, a position won out of turn keeps its bit only.
TEST_F(CampaignCommandsTest, TreasureSeizeFightsOnlyAtTheNextPosition) {
  Account(R"({"LV":20,"values":{"12":100,"114":5,"91":5}})");
  const struct {
    const char* command;
    int result;
  } hostile[] = {
      {R"({"func":1201,"battleId":301001,"atkCount":0})", devstack::kStageLocked},   // chapter 1 is done
      {R"({"func":1201,"battleId":302003,"atkCount":0})", devstack::kStageLocked},   // before chapter 2's first
      {R"({"func":1201,"battleId":303001,"atkCount":0})", devstack::kStageLocked},   // a chapter not reached
      {R"({"func":1201,"battleId":302002,"atkCount":0})", devstack::kStageUnknown},  // a game position is no fight
  };
  for (const auto& h : hostile) ExpectRefused(h.command, 1202, h.result);
  EXPECT_TRUE(fightsBegun.empty());
  Run(R"({"func":1201,"battleId":302001,"atkCount":0})");  // allowed: the fight begins
  ASSERT_EQ(fightsBegun, std::vector<int>{302001});

  Value account = world->Record(player, devstack::kind::Account).value().CloneDeep();
  devstack::RecordStonePosition(account, 2, 0);  // the next position: its bit and the counts
  devstack::RecordStonePosition(account, 2, 3);  // won out of turn: its bit, no count
  const Value* values = account.AsMap().Get("values");
  ASSERT_TRUE(values && values->IsMap());
  EXPECT_EQ(Int(*values, "116"), (1 << 11) | (1 << 14));
  EXPECT_EQ(Int(*values, "114"), 6);
  EXPECT_EQ(Int(*values, "91"), 6);
}

}  // namespace
