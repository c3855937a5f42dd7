// The stack's stone chapter commands against its world: a chapter chest once its five positions are done, the
// rock-paper-scissors and dice bouts (a free try, paid tries at the table's prices, a won position closed) under a
// fixed draw, the rank reply, and every refusal leaving the world as it was.
#include <gtest/gtest.h>

#include <deque>

#include "devstack/StageFights.h"
#include "devstack/StoneChapterCommands.h"
#include "game/rules/StoneChapterRules.h"
#include "tests/devstack/CommandFixture.h"

namespace {

using devstacktest::Value;
namespace sc = game::rules::stonechapter;

class StoneChapterCommandsTest : public devstacktest::CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(tables) << tables.error();
    devstack::RegisterStoneChapterCommands(table, tables.value(), [this] {
      if (draws.empty()) return uint64_t{0};
      const uint64_t next = draws.front();
      draws.pop_front();
      return next;
    });
    // Ten stages cleared: chapters 301000 and 302000 are reached, 303000 is the current one.
    Account(R"({"money":1000,"gmoney":0,"gmoneyFree":30,"values":{"114":10}})");
  }
  void Values(std::string_view entries) { Account(std::string(R"({"values":)") + std::string(entries) + "}"); }
  Value Reply(const std::vector<Value>& replies, int subFunc) { return Find(replies, 5300, subFunc); }
  int Ret(const std::vector<Value>& replies) {
    for (const auto& r : replies)
      if (r.AsMap().Get("ret") && Int(r, "ret") < 0) return Int(r, "ret");
    return 0;
  }
  static std::string Bout(int func, int chapter, int pos, int hand = -1) {
    std::string json = R"({"func":)" + std::to_string(func) + R"(,"chapterId":)" + std::to_string(chapter) +
                       R"(,"pos":)" + std::to_string(pos);
    if (hand >= 0) json += R"(,"caiQuan":)" + std::to_string(hand);
    return json + "}";
  }

  // Draws modulo 3 give the house's hand - 1, modulo 6 a die's face - 1.
  std::deque<uint64_t> draws;
};

TEST_F(StoneChapterCommandsTest, AChestOpensOnceWhenTheFivePositionsAreDone) {
  // Chapter 1's flags at entry 115: positions 0..3 done, the fifth not yet.
  Values(R"({"114":10,"115":30720})");
  const std::string before = Snapshot();
  EXPECT_EQ(Ret(Run(R"({"func":5309,"chapterId":301000})")), devstack::kRetStoneChestNotReady);
  EXPECT_EQ(Snapshot(), before);
  Values(R"({"114":10,"115":63488})");  // bits 11..15
  auto replies = Run(R"({"func":5309,"chapterId":301000})");
  Value chest = Reply(replies, 5310);
  ASSERT_TRUE(chest.IsMap());
  EXPECT_EQ(Int(chest, "chapterId"), 301000);
  EXPECT_EQ(Ints(chest, "rewardItems"), (std::vector<int>{1, 4202, 3802}));
  EXPECT_EQ(Ints(chest, "rewardNums"), (std::vector<int>{10000, 2, 2}));
  EXPECT_EQ(Int(Stored(), "money"), 11000);
  EXPECT_EQ(Nested("values", "115"), 63488 | (1 << 21));
  // Taken: the page's button (5310) and the list's (5309) are refused alike.
  const std::string taken = Snapshot();
  EXPECT_EQ(Ret(Run(R"({"func":5310,"chapterId":301000})")), devstack::kRetStoneChestTaken);
  EXPECT_EQ(Ret(Run(R"({"func":5309,"chapterId":301000})")), devstack::kRetStoneChestTaken);
  EXPECT_EQ(Snapshot(), taken);
  // The page's button answers 5311.
  Values(R"({"114":10,"116":63488})");
  EXPECT_TRUE(Reply(Run(R"({"func":5310,"chapterId":302000})"), 5311).IsMap());
}

TEST_F(StoneChapterCommandsTest, ChaptersNotReachedOrUnknownAreRefused) {
  Values(R"({"114":10,"118":63488})");
  const std::string before = Snapshot();
  for (const char* json : {R"({"func":5309,"chapterId":304000})", R"({"func":5309,"chapterId":301500})",
                           R"({"func":5312,"chapterId":309000,"pos":2,"caiQuan":1})"})
    EXPECT_EQ(Ret(Run(json)), devstack::kRetStoneNoChapter) << json;
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(StoneChapterCommandsTest, TheFirstTryIsFreeLaterOnesPaidAndAWonPositionCloses) {
  // Position index 1 is chapter 1's rock-paper-scissors game. Stone (1) against cloth (3): lost, for free.
  draws = {2};
  auto replies = Run(Bout(5312, 301000, 2, sc::kStone));
  Value bout = Reply(replies, 5313);
  ASSERT_TRUE(bout.IsMap());
  EXPECT_EQ(Int(bout, "caiQuanResult"), sc::kLost);
  EXPECT_EQ(Ints(bout, "NpcCaiQuanLst"), (std::vector<int>{3}));
  EXPECT_TRUE(Ints(bout, "rewardItems").empty());
  EXPECT_EQ(Int(Stored(), "gmoneyFree"), 30);
  EXPECT_EQ(Nested("values", "115"), 1 << 2);
  // A tie draws again: stone, then shear: won, for the first paid try's 5 gold, with the first game's rewards.
  draws = {0, 1};
  bout = Reply(Run(Bout(5312, 301000, 2, sc::kStone)), 5313);
  EXPECT_EQ(Int(bout, "caiQuanResult"), sc::kWon);
  EXPECT_EQ(Ints(bout, "NpcCaiQuanLst"), (std::vector<int>{1, 2}));
  EXPECT_EQ(Ints(bout, "rewardItems"), (std::vector<int>{1, 3801}));
  EXPECT_EQ(Ints(bout, "rewardNums"), (std::vector<int>{2000, 1}));
  EXPECT_EQ(Int(Stored(), "gmoneyFree"), 25);
  EXPECT_EQ(Int(Stored(), "money"), 3000);
  EXPECT_EQ(Nested("values", "115"), (1 << 2) | (1 << 12));
  EXPECT_EQ(Nested("values", "126"), 1);
  // Won: closed.
  const std::string won = Snapshot();
  EXPECT_EQ(Ret(Run(Bout(5312, 301000, 2, sc::kCloth))), devstack::kRetStoneWon);
  EXPECT_EQ(Snapshot(), won);
}

TEST_F(StoneChapterCommandsTest, DiceAtTheSecondGameUseItsRewardsAndItsPaidTries) {
  // Position index 3 is the dice game, the chapter's second game: paid tries in the second byte of entry 126.
  Values(R"({"114":10,"115":16,"126":512})");  // its free try used, two paid tries made
  draws = {5, 0};                              // six against one
  auto replies = Run(Bout(5314, 301000, 4));
  Value bout = Reply(replies, 5315);
  ASSERT_TRUE(bout.IsMap());
  EXPECT_EQ(Int(bout, "SaiZi"), 6);
  EXPECT_EQ(Int(bout, "NpcSaiZi"), 1);
  EXPECT_EQ(Int(bout, "result"), sc::kWon);
  EXPECT_EQ(Ints(bout, "rewardItems"), (std::vector<int>{1, 4201}));
  EXPECT_EQ(Int(Stored(), "gmoneyFree"), 10);  // the third try costs 20
  EXPECT_EQ(Nested("values", "126"), 768);
  EXPECT_EQ(Nested("values", "115"), 16 | (1 << 14));
}

TEST_F(StoneChapterCommandsTest, BoutsRefusedLeaveTheWorldAsItWas) {
  Values(R"({"114":10,"115":4,"126":25})");  // rock-paper-scissors: free try used, 25 paid: the next costs 200
  const std::string before = Snapshot();
  struct Case {
    std::string json;
    int ret;
  };
  const Case cases[] = {
      {Bout(5312, 301000, 2, sc::kStone), devstack::kRetStoneNoGold},
      {Bout(5312, 301000, 2, 0), devstack::kRetStoneNoGame},           // no hand chosen
      {Bout(5312, 301000, 2, 4), devstack::kRetStoneNoGame},           // no such hand
      {Bout(5312, 301000, 4, sc::kStone), devstack::kRetStoneNoGame},  // the dice position
      {Bout(5314, 301000, 2), devstack::kRetStoneNoGame},              // the rock-paper-scissors position
      {Bout(5314, 301000, 1), devstack::kRetStoneNoGame},              // a fight
      {Bout(5314, 301000, 6), devstack::kRetStoneNoGame},              // past the chapter
      {Bout(5314, 301000, 0), devstack::kRetStoneNoGame},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ret(Run(c.json)), c.ret) << c.json;
    EXPECT_EQ(Snapshot(), before) << c.json;
  }
}

TEST_F(StoneChapterCommandsTest, TheRankReplyReadsTheAccountsRank) {
  Value rank = Reply(Run(R"({"func":5318})"), 5319);
  ASSERT_TRUE(rank.IsMap());
  EXPECT_EQ(Int(rank, "myRank"), 0);
  EXPECT_EQ(Int(rank, "isOpen"), 1);
  Values(R"({"114":10,"111":7000012})");
  EXPECT_EQ(Int(Reply(Run(R"({"func":5318})"), 5319), "myRank"), 12);
}

}  // namespace
