// The stack's quests: the day's quest records, progress counted by the commands themselves, quest claims, the
// activity chests, the growth chain, the bit quests, and the game day's midnight; a refusal changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "core/Clock.h"
#include "devstack/CampaignModes.h"
#include "devstack/HomeCommands.h"
#include "devstack/RewardClaims.h"
#include "devstack/StageFights.h"
#include "game/rules/QuestRules.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using core::Value;

// Sends JSON commands through a command table and checks both the replies and the stored records
// behind them. SetUp registers the quest commands around one shared Quests object and adds a
// counting command, so a test can raise an event without playing it. Claims are then tried before
// a quest is reached, when it is reached and again afterwards. The helpers compare a text of the
// world before and after a refused command. Time comes from a hand-moved clock, and the account
// and the quest records carry state from one command to the next within a test.
class QuestsTest : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(tables) << tables.error();
    devstack::RegisterHomeCommands(table);
    // Counting and claiming must work on the same Quests object, so it is passed to the campaign
    // modes and also captured by the claim callback. The capture is by value, which keeps the
    // object alive as long as the table holds the callback.
    auto quests = std::make_shared<devstack::Quests>(tables.value());
    devstack::RegisterCampaignModes(table, quests);
    devstack::RegisterRewardClaims(table,
                                   [quests](devstack::CommandContext& c) { return quests->ClaimCounterQuest(c); });
    // A command that counts what its members say, as the game's commands count what they did.
    table.Register(kCounting, [](devstack::CommandContext& c) {
      // Passes the event and amount straight to CountQuest, unchecked, so a test can also send
      // amounts that play would not produce, such as -5.
      c.CountQuest(c.Int("event"), c.Int("n"));
      return core::Status{};
    });
    // Level 12 places the level chain between its rows for level 10 and level 20, and the tests
    // below rely on that.
    Account(R"({"LV":12,"vip":0,"gmoney":1000,"gmoneyFree":0,"money":0})");
  }
  // Scans the stored records rather than a reply, so it shows what was really saved. A record
  // without a questType is skipped, and an empty Value comes back when no record has the kind.
  Value Quest(int kind) {
    const auto records = world->Records(player, devstack::kind::QuestReward).value();
    for (const Value& r : records)
      if (r.AsMap().Get("questType") && Int(r, "questType") == kind) return r;
    return Value();
  }
  int Counter(std::string_view entry) { return Nested("questCounters", entry); }
  int Result(const std::vector<Value>& replies, int subFunc) { return Int(Find(replies, 1400, subFunc), "result"); }
  // The quest records are appended to the snapshot so that a change in any of them makes two texts
  // differ.
  std::string WorldText() {
    std::string text = Snapshot();
    const auto records = world->Records(player, devstack::kind::QuestReward).value();
    for (const Value& r : records) text += r.DebugString();
    return text;
  }
  // For claims that answer with a result code inside a 1400 reply. The text is taken before the
  // command runs, so a refusal that also writes something fails on the second check.
  void ExpectRefused(std::string_view command, int subFunc, int result) {
    const std::string before = WorldText();
    EXPECT_EQ(Result(Run(command), subFunc), result) << command;
    EXPECT_EQ(WorldText(), before) << command;
  }
  // The purchase is asked for with 1901 and answered under 1900 with subFunc 1903. The tests use
  // it as a real command that counts towards quest 10002 and chain 20005.
  void BuyStamina() { ASSERT_EQ(Int(Find(Run(R"({"func":1901,"buyType":1,"buyCount":1})"), 1900, 1903), "result"), 0); }

  // The ret of a command's refusal (0 when none) with the world unchanged by it.
  int RefusedRet(std::string_view command) {
    const std::string before = WorldText();
    int ret = 0;
    // Some commands refuse with a ret instead of a result code; the share and counter quest claims
    // are checked this way.
    RunFor(command, 0, &ret);
    EXPECT_EQ(WorldText(), before) << command;
    return ret;
  }
  // Builds the counting command's request: event 5 and amount -2 give
  // {"func":9001,"event":5,"n":-2}. The command number is written into the text, so it must change
  // together with kCounting.
  std::string Count(int event, int n) {
    return R"({"func":9001,"event":)" + std::to_string(event) + R"(,"n":)" + std::to_string(n) + "}";
  }
  static constexpr int32_t kCounting = 9001;

  // This moment is 08:00 UTC, so the game day runs eight hours ahead of UTC, and advancing by 8 *
  // 3600 seconds lands exactly on its midnight.
  core::ManualWallClock clock{core::Ticks::FromUnixSeconds(1'800'000'000)};  // 16:00 of a game day
  // Makes the manual clock the default one while the fixture lives. It must be declared after
  // clock, because it refers to it and has to be destroyed first.
  core::WallClock::ScopedDefault useClock{clock};
};

TEST_F(QuestsTest, ACountedQuestIsClaimedOnceWithItsRewardsAndPoints) {
  const auto first = Run(R"({"func":4032,"settingType":12,"settingValue":0})");
  // Every quest of the table is the player's, the growth chain at the first row its level has not reached.
  for (int kind : {10001, 10002, 10004, 10005, 10018, 10019}) EXPECT_EQ(Int(Quest(kind), "questProgress"), 0) << kind;
  // At level 12 the rows for levels 5 and 10 (301 and 302) are reached, so the record points at
  // row 303, which wants level 20.
  EXPECT_EQ(Int(Quest(20003), "questRewardId"), 303);
  EXPECT_TRUE(Find(first, 2).IsMap());  // the records sent

  ExpectRefused(R"({"func":1401,"questReward_type":10002})", 1402, devstack::kQuestNotDone);
  BuyStamina();
  EXPECT_EQ(Int(Quest(10002), "questProgress"), 1);
  BuyStamina();  // counted up to the target only
  EXPECT_EQ(Int(Quest(10002), "questProgress"), 1);
  // Read after the purchases, so the difference below is the claim's reward alone.
  const int money = Int(Stored(), "money");
  auto claimed = Run(R"({"func":1401,"questReward_type":10002})");
  ASSERT_EQ(Result(claimed, 1402), 0);
  EXPECT_EQ(Ints(Find(claimed, 1400, 1402), "reward_items"), (std::vector<int>{1, 2201}));
  EXPECT_EQ(Int(Stored(), "money"), money + 2000);
  // Progress 1 means reached but unclaimed; the claim replaces it with -1, which is how the next
  // claim is told apart as already claimed.
  EXPECT_EQ(Int(Quest(10002), "questProgress"), -1);
  // Entry 24 holds the day's activity points, and this quest adds 10 of them. The activity chests
  // are opened against the same entry.
  EXPECT_EQ(Counter("24"), 10);
  ExpectRefused(R"({"func":1401,"questReward_type":10002})", 1402, devstack::kQuestClaimed);
  ExpectRefused(R"({"func":1401,"questReward_type":12345})", 1402, devstack::kQuestUnknown);
  ExpectRefused(R"({"func":1401,"questReward_type":10004})", 1402, devstack::kQuestNotDone);

  // Midnight of the game day: the daily quests, points and chests start again.
  clock.AdvanceSeconds(8 * 3600);
  // Moving the clock writes nothing by itself. Quest and Counter read stored data, so a command
  // has to run after midnight before the new day shows.
  Run(R"({"func":4032,"settingType":12,"settingValue":0})");
  EXPECT_EQ(Int(Quest(10002), "questProgress"), 0);
  EXPECT_EQ(Counter("24"), 0);
}

TEST_F(QuestsTest, ASharePaysTheShareQuestsRewardsOnceADay) {
  Run(R"({"func":4032,"settingType":12,"settingValue":0})");  // the day's quests made
  EXPECT_EQ(Int(Quest(10027), "questProgress"), 0) << "the one-off share quest is the player's";
  struct Case {
    int shareId;
    std::string dayCounter;
    int questCounter53;
  };
  // The order matters: share 1 sets the quest counter to 1, and share 2 must leave it at 1 while
  // paying from its own daily counter.
  for (const Case& k : {Case{1, "53", 1}, Case{2, "54", 1}}) {
    const int money = Int(Stored(), "money");
    const std::string share = R"({"func":4033,"shareId":)" + std::to_string(k.shareId) + "}";
    auto paid = Run(share);
    const Value reply = Find(paid, 4000, 4034);
    ASSERT_EQ(Int(reply, "result"), 0) << k.shareId;
    EXPECT_EQ(Ints(reply, "reward_items"), (std::vector<int>{1, 2201})) << k.shareId;
    EXPECT_EQ(Int(Stored(), "money"), money + 2000) << k.shareId;
    EXPECT_EQ(Nested("dailyCounters", k.dayCounter), 1) << k.shareId;
    EXPECT_EQ(Counter(game::rules::quest::kShareDoneEntry), k.questCounter53) << "share 1 closes the quest";
    EXPECT_EQ(RefusedRet(share), devstack::kRetShareDone) << k.shareId;
  }
  for (std::string_view unknown :
       {R"({"func":4033,"shareId":3})", R"({"func":4033,"shareId":1001})", R"({"func":4033,"shareId":0})"})
    EXPECT_EQ(RefusedRet(unknown), devstack::kRetShareUnknown) << unknown;

  // Midnight of the game day: the day's shares pay again; the one-off quest stays closed.
  clock.AdvanceSeconds(8 * 3600);
  Run(R"({"func":4032,"settingType":12,"settingValue":0})");
  // The two counters live in different tables of the account: dailyCounters starts again at
  // midnight, while the one-off quest's entry in questCounters is kept.
  EXPECT_EQ(Nested("dailyCounters", "53"), 0);
  EXPECT_EQ(Counter(game::rules::quest::kShareDoneEntry), 1);
  EXPECT_EQ(Int(Find(Run(R"({"func":4033,"shareId":1})"), 4000, 4034), "result"), 0);
}

TEST_F(QuestsTest, ActivityChestsOpenAtTheirPointsOnce) {
  Run(R"({"func":4032,"settingType":12,"settingValue":0})");  // the day's quests made
  Account(R"({"questCounters":{"24":29,"20":0}})");
  // 29 points are too few for any chest of the first claim type, while 60 are enough for both of
  // its chests.
  ExpectRefused(R"({"func":1405,"questReward_type":1})", 1406, devstack::kQuestNoChest);
  ExpectRefused(R"({"func":1405,"questReward_type":3})", 1406, devstack::kQuestUnknown);
  Account(R"({"questCounters":{"24":60,"20":0}})");
  auto opened = Run(R"({"func":1405,"questReward_type":1})");
  ASSERT_EQ(Result(opened, 1406), 0);
  // Entry 20 is a bit mask in which chest n sets bit n: chest 1 gives 2 and chest 2 gives 4, so
  // one claim leaves 6.
  EXPECT_EQ(Counter("20"), 2 | 4);  // chests 1 and 2
  EXPECT_EQ(Ints(Find(opened, 1400, 1406), "reward_nums"), (std::vector<int>{2000, 1, 4000, 2}));
  ExpectRefused(R"({"func":1405,"questReward_type":2})", 1406, devstack::kQuestNoChest);
  // The mask 6 keeps chests 1 and 2 open. At 120 points the second claim type adds chests 3 and 4,
  // so 6 becomes 6 + 8 + 16 = 30.
  Account(R"({"questCounters":{"24":120,"20":6}})");
  ASSERT_EQ(Result(Run(R"({"func":1405,"questReward_type":2})"), 1406), 0);
  EXPECT_EQ(Counter("20"), 2 | 4 | 8 | 16);
}

TEST_F(QuestsTest, TheGrowthChainIsClaimedRowByRowAsTheLevelReachesThem) {
  Run(R"({"func":4032,"settingType":12,"settingValue":0})");
  ASSERT_EQ(Result(Run(R"({"func":1401,"questReward_type":20003})"), 1402), 0);  // level 5
  // A chain stores the last claimed row as its progress, not a count or -1, so rows 301 and 302
  // appear here in turn.
  EXPECT_EQ(Int(Quest(20003), "questProgress"), 301);
  ASSERT_EQ(Result(Run(R"({"func":1401,"questReward_type":20003})"), 1402), 0);  // level 10
  EXPECT_EQ(Int(Quest(20003), "questProgress"), 302);
  ExpectRefused(R"({"func":1401,"questReward_type":20003})", 1402, devstack::kQuestNotDone);  // level 20
  // The level rises: the next command moves the chain's step on.
  Account(R"({"LV":45})");
  Run(R"({"func":4032,"settingType":12,"settingValue":0})");
  EXPECT_EQ(Int(Quest(20003), "questRewardId"), 305);
  // Level 45 reaches several rows at once, yet each claim still pays one row, from 303 up to 305.
  // After that the answer is claimed, whereas after row 302 it was not done because a further row
  // was waiting.
  for (int row = 303; row <= 305; ++row) ASSERT_EQ(Result(Run(R"({"func":1401,"questReward_type":20003})"), 1402), 0);
  ExpectRefused(R"({"func":1401,"questReward_type":20003})", 1402, devstack::kQuestClaimed);
}

TEST_F(QuestsTest, ABitQuestIsClaimedOnceItsCompletedBitIsSet) {
  // Bit quest refusals arrive as a text message under func 3. The lambda returns that text, or an
  // empty string when there is none, and also expects an unchanged world, so it suits refused
  // claims only.
  auto tip = [&](std::string_view command) {
    const std::string before = WorldText();
    const Value message = Find(Run(command), 3);
    EXPECT_EQ(WorldText(), before) << command;
    return message.IsMap() ? message.AsMap().Get("msg")->AsString() : std::string();
  };
  Run(R"({"func":4032,"settingType":12,"settingValue":0})");  // the day's quests made
  EXPECT_EQ(tip(R"({"func":4042,"id":401,"questType":11})"), "MSG_QUEST_REWARD_TYPE_FAILD_2");
  EXPECT_EQ(tip(R"({"func":4042,"id":401,"questType":12})"), "MSG_QUEST_REWARD_TYPE_FAILD_1");  // not its family
  EXPECT_EQ(tip(R"({"func":4042,"id":101,"questType":1})"), "MSG_QUEST_REWARD_TYPE_FAILD_1");
  // Entry 102 holds the completed bits and entry 103 the claimed ones. Quest 401 uses the lowest
  // bit, so setting 102 to 1 completes it and the claim sets 103 to 1.
  Account(R"({"questCounters":{"102":1}})");
  const int money = Int(Stored(), "money");
  auto claimed = Run(R"({"func":4042,"id":401,"questType":11})");
  EXPECT_TRUE(Find(claimed, 6).IsMap());  // the reward notice
  EXPECT_EQ(Int(Stored(), "money"), money + 8000);
  EXPECT_EQ(Counter("103"), 1);
  EXPECT_EQ(tip(R"({"func":4042,"id":401,"questType":11})"), "MSG_QUEST_REWARD_TYPE_FAILD_3");
}

TEST_F(QuestsTest, CountedEventsFillTheLifetimeCountersAndCompleteCounterQuestsClaimedOnce) {
  namespace quest = game::rules::quest;
  // One event feeds two counters, the one for normal stages and the one for all stages. Quest 501
  // stays unclaimable at 19 and turns claimable with the twentieth win.
  Run(Count(quest::kNormalStage, 19));
  EXPECT_EQ(Counter("31"), 19);  // normal stages won
  EXPECT_EQ(Counter("1"), 19);   // every stage won
  EXPECT_EQ(Nested("questStates", "501"), -999);
  EXPECT_EQ(RefusedRet(R"({"func":1411,"questReward_type":501})"), devstack::kRetCounterQuestNotDone);
  Run(Count(quest::kNormalStage, 1));
  EXPECT_EQ(Nested("questStates", "501"), quest::kStateClaimable);
  const int money = Int(Stored(), "money");
  auto claimed = Run(R"({"func":1411,"questReward_type":501})");
  EXPECT_TRUE(Find(claimed, 6).IsMap());  // the reward notice
  EXPECT_EQ(Int(Stored(), "money"), money + 3000);
  EXPECT_EQ(Nested("questStates", "501"), quest::kStateClaimed);
  EXPECT_EQ(RefusedRet(R"({"func":1411,"questReward_type":501})"), devstack::kRetCounterQuestClaimed);
  // A row of another family, a negative amount, a client's word: none completes anything.
  EXPECT_EQ(RefusedRet(R"({"func":1411,"questReward_type":101})"), devstack::kRetBadCommand);
  Run(Count(quest::kHardStage, -5));
  EXPECT_EQ(Counter("51"), -999);
  // Three promotions reach quest 504 but not 505, so a single event can complete one row of a
  // family and leave the next open.
  Run(Count(quest::kPromotions, 3));
  EXPECT_EQ(Nested("questStates", "504"), quest::kStateClaimable);
  EXPECT_EQ(Nested("questStates", "505"), -999);
}

TEST_F(QuestsTest, GrowthChainsFollowTheirCountersAndTheGenerals) {
  Run(R"({"func":4032,"settingType":12,"settingValue":0})");
  EXPECT_EQ(Int(Quest(20005), "questRewardId"), 321);
  ExpectRefused(R"({"func":1401,"questReward_type":20005})", 1402, devstack::kQuestNotDone);
  BuyStamina();  // stamina bought once: the account's type-5 value
  EXPECT_EQ(Int(Stored(), "questType5Value"), 1);
  // The purchase itself moves the chain on: row 321 is reached, the record points at 322, and the
  // claim below still pays 321 first.
  EXPECT_EQ(Int(Quest(20005), "questRewardId"), 322);
  ASSERT_EQ(Result(Run(R"({"func":1401,"questReward_type":20005})"), 1402), 0);
  EXPECT_EQ(Int(Quest(20005), "questProgress"), 321);
  // Three generals, one promoted once: the owned chain's first row and the promoted chain's first row are reached.
  for (int32_t id : {1001, 1002, 1003}) {
    Value general = devstack::NewGeneralRecord(id);
    if (id == 1003) general.AsMap().Set("shengPin", Value(1));
    // The generals are written straight into the world, past any command, so the chains notice
    // them only when the next command runs.
    ASSERT_TRUE(world->AddRecord(player, devstack::kind::Partner, general));
  }
  Run(R"({"func":4032,"settingType":12,"settingValue":0})");
  EXPECT_EQ(Int(Quest(20004), "questRewardId"), 312);
  EXPECT_EQ(Int(Quest(20006), "questRewardId"), 332);
  ASSERT_EQ(Result(Run(R"({"func":1401,"questReward_type":20006})"), 1402), 0);
  ExpectRefused(R"({"func":1401,"questReward_type":20006})", 1402, devstack::kQuestNotDone);  // two at grade 2
}

TEST_F(QuestsTest, TheTowersTopFloorCompletesItsBitQuest) {
  // Value 33 is set by hand on either side of the limit: 99 leaves the completed bit unset, and
  // 100 sets it on the next command.
  Account(R"({"values":{"33":99}})");
  Run(R"({"func":4032,"settingType":12,"settingValue":0})");
  EXPECT_EQ(Counter("102"), -999);
  Account(R"({"values":{"33":100}})");
  Run(R"({"func":4032,"settingType":12,"settingValue":0})");
  EXPECT_EQ(Counter("102"), 1);
  ASSERT_TRUE(Find(Run(R"({"func":4042,"id":401,"questType":11})"), 6).IsMap());
  EXPECT_EQ(Counter("103"), 1);
}

}  // namespace
