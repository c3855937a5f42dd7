// The alliance rules the panels and the stack share: name lengths in characters, the rights table, sort keys and
// orders, skill training and its prices, the boss list's reads and the quest refresh's price.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/AllianceRules.h"

namespace {

namespace ally = game::rules::ally;

// The limits are 2 to 12 characters. The twelve-character Chinese name takes 36 bytes in UTF-8, so
// a byte count would refuse it, and would also accept a single Chinese character as three.
TEST(AllianceRules, NamesCountCharactersNotBytes) {
  const std::pair<const char*, bool> cases[] = {{"A", false},
                                                {"AB", true},
                                                {"ABCDEFGHIJKL", true},
                                                {"ABCDEFGHIJKLM", false},
                                                {"蜀汉", true},
                                                {"十二个字的联盟名字十二个", true},
                                                {"十三个字的联盟名字十三个字", false}};
  for (const auto& [name, fits] : cases) EXPECT_EQ(ally::NameLengthFits(name), fits) << name;
}

TEST(AllianceRules, RightsTable) {
  // Kicks: from position 3 or lower of a higher number; the leader is never kicked.
  const std::tuple<int, int, bool> kicks[] = {{0, 1, true}, {0, 5, true},  {1, 1, false}, {1, 2, true},
                                              {3, 4, true}, {4, 5, false}, {2, 0, false}, {1, 0, false}};
  for (const auto& [actor, target, may] : kicks) EXPECT_EQ(ally::MayKick(actor, target), may) << actor << target;
  // Of positions 0 to 5, only 0 and 1 may manage.
  for (int p = 0; p <= 5; ++p) EXPECT_EQ(ally::MayManage(p), p <= 1) << p;
  // Positions: actor, target, target's office, code -> refusal.
  struct Case {
    // The code is the position asked for, except that 6 is checked against the target's office:
    // office 2 makes it a repeat. Code 0 is granted to actor 0 but refused to actor 1, and an
    // actor at position 2 is turned away with its own message.
    int actor, target, office, code;
    const char* refusal;
  };
  const Case cases[] = {
      {2, 5, 0, 3, "MSG_ALLY_NO_RIGHT"},
      {1, 5, 0, 0, "MSG_ALLY_NOT_ALLOWED"},
      {0, 5, 0, 0, nullptr},
      {0, 1, 0, 1, "MSG_ALLY_ALREADY_SECOND"},
      {1, 0, 0, 1, "MSG_ALLY_NOT_ALLOWED"},
      {0, 3, 0, 1, nullptr},
      {1, 0, 0, 3, "MSG_ALLY_NOT_ALLOWED"},
      {0, 3, 0, 3, "MSG_ALLY_ALREADY"},
      {0, 3, 0, 4, nullptr},
      {0, 3, 2, 6, "MSG_ALLY_ALREADY"},
      {0, 3, 0, 6, nullptr},
      {0, 0, 0, 6, "MSG_ALLY_NOT_ALLOWED"},
  };
  for (const auto& c : cases) {
    auto refusal = ally::PositionRefusal(c.actor, c.target, c.office, c.code);
    // Refusal is an optional and the expected value may be null. Both become strings here, so
    // "allowed" compares equal and the text is compared instead of the pointers.
    EXPECT_EQ(refusal ? std::string(*refusal) : std::string(), c.refusal ? c.refusal : "")
        << c.actor << " " << c.target << " " << c.code;
  }
}

TEST(AllianceRules, SortKeysAndOrders) {
  std::string key;
  // Keys are fixed-width digits, so comparing them as text orders them as numbers. Here position 3
  // gives 03, followed by id 12 in nine digits, which settles equal positions.
  ally::SortName(0, {12, 3, 40, 0, 0, 0, 1, 0}, key);
  EXPECT_EQ(key, "03000000012");
  ally::SortName(3, {12, 3, 40, 0, 0, 0, 1, 0}, key);
  EXPECT_EQ(key, "040000000012");
  // Three parts: ten digits that are zero while the member is online and the last time otherwise,
  // then 255 minus the level (255 - 40 = 215), then the time again. Subtracting puts higher levels
  // first in an ascending sort.
  ally::SortName(10, {12, 3, 40, 0, 0, 0, 1, 1700000000}, key);
  EXPECT_EQ(key, "00000000002151700000000");
  ally::SortName(11, {12, 3, 40, 0, 0, 0, 0, 1700000000}, key);
  EXPECT_EQ(key, "17000000002151700000000");
  // Header 1 twice from the default order: level descending, then ascending.
  EXPECT_EQ(ally::NextSortMode(1, ally::kDefaultSort), 3);
  EXPECT_EQ(ally::NextSortMode(1, 3), 2);
  // Each header flips between its own two modes, here 0 and 1. Coming from another header's mode,
  // as in the next check, it starts at its first mode and ignores the old direction.
  EXPECT_EQ(ally::NextSortMode(2, 0), 1);
  EXPECT_EQ(ally::NextSortMode(2, 5), 0);
  EXPECT_EQ(ally::NextSortMode(6, 10), 11);
  EXPECT_EQ(ally::NextSortMode(6, 2), 10);
  // Default order: own first, online by position, then offline by position; equal positions by id.
  const std::vector<ally::SortFields> members = {{5, 2, 10, 0, 0, 0, 0, 9}, {7, 5, 10, 0, 0, 0, 1, 0},
                                                 {3, 2, 10, 0, 0, 0, 1, 0}, {9, 1, 10, 0, 0, 0, 0, 9},
                                                 {4, 2, 10, 0, 0, 0, 1, 0}, {6, 0, 10, 0, 0, 0, 0, 9}};
  // The result holds indexes into members, not ids. Id 7 leads as the player's own despite
  // position 5. Ids 3 and 4 follow, online at position 2, then the offline members at positions 0,
  // 1 and 2.
  EXPECT_EQ(ally::SortOrder(ally::kDefaultSort, members, 7), (std::vector<size_t>{1, 2, 4, 5, 3, 0}));
  // Online (mode 10): online members share the leading zeros, so the higher level comes first among them.
  const std::vector<ally::SortFields> online = {
      {1, 0, 20, 0, 0, 0, 1, 5}, {2, 0, 30, 0, 0, 0, 1, 5}, {3, 0, 90, 0, 0, 0, 0, 100}};
  EXPECT_EQ(ally::SortOrder(10, online, 0), (std::vector<size_t>{1, 0, 2}));
  // Mode 11 is the exact reverse of mode 10, so the offline member leads and, among those online,
  // level 20 comes before 30.
  EXPECT_EQ(ally::SortOrder(11, online, 0), (std::vector<size_t>{2, 0, 1}));
}

TEST(AllianceRules, SkillTrainingAtOneRate) {
  // Fields are player level, alliance level, coins and contribution items. The poor holding is one
  // coin short of the 10000 that a single training costs, which tests the price boundary.
  const ally::Holdings rich{40, 6, 1'000'000, 0}, poor{40, 6, 9'999, 0}, items{40, 6, 0, 3};
  // Level 5: player level 35 and alliance level 6 are needed.
  EXPECT_TRUE(ally::SkillTrainable({5, 0, 20}, rich));
  EXPECT_FALSE(ally::SkillTrainable({5, 0, 20}, {34, 6, 1'000'000, 0}));
  EXPECT_FALSE(ally::SkillTrainable({5, 0, 20}, {35, 5, 1'000'000, 0}));
  EXPECT_FALSE(ally::SkillTrainable({5, 0, 20}, poor));
  // Three items give 15 experience: enough for 15 missing, not for 16.
  EXPECT_TRUE(ally::SkillTrainable({0, 5, 20}, items));
  EXPECT_FALSE(ally::SkillTrainable({0, 4, 20}, items));
  struct Case {
    ally::SkillState skill;
    ally::Holdings held;
    // Codes 1 and 10 buy that many trainings with coins, 0 spends items, 255 spends items first
    // and then coins, and another code such as 7 costs and gives nothing.
    int code;
    int64_t contribution, coins, experience;
  };
  // Cost stops at the experience still missing: at 15 of 20, ten trainings shrink to five, 50000
  // coins. An item is worth 5, but at 18 of 20 it adds only 2. With code 255, three items give 15,
  // then 25000 coins pay for two more trainings: 17 experience for 20000 coins.
  const Case cases[] = {
      {{0, 0, 20}, rich, 1, 0, 10000, 1},
      {{0, 0, 20}, rich, 10, 0, 100000, 10},
      {{0, 15, 20}, rich, 10, 0, 50000, 5},
      {{0, 0, 20}, poor, 1, 0, 0, 0},
      {{0, 0, 20}, items, 0, 3, 0, 15},
      {{0, 18, 20}, items, 0, 1, 0, 2},
      {{0, 0, 20}, {40, 6, 25'000, 3}, 255, 3, 20000, 17},
      {{0, 0, 20}, rich, 7, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto cost = ally::TrainingCost(c.skill, c.held, c.code);
    EXPECT_EQ(cost.contribution, c.contribution) << c.code;
    EXPECT_EQ(cost.coins, c.coins) << c.code;
    EXPECT_EQ(cost.experience, c.experience) << c.code;
  }
}

TEST(AllianceRules, BossListReadsToItsLastWholeTriple) {
  // Triples of boss id, health and maximum. The trailing 4 and 7 don't make a whole triple, so
  // boss 4 is treated as absent and nothing is read past the end.
  const std::vector<int64_t> bosses = {1, 0, 100, 2, 40, 100, 3, 100, 100, 4, 7};
  EXPECT_EQ(ally::BossHp(bosses, 0), 0);
  EXPECT_EQ(ally::BossHp(bosses, 2), 40);
  EXPECT_EQ(ally::BossHp(bosses, 4), std::nullopt);
  EXPECT_DOUBLE_EQ(ally::BossHpFraction(bosses, 2), 0.4);
  EXPECT_DOUBLE_EQ(ally::BossHpFraction({1, 5, 0}, 1), 0) << "a maximum of 0 is a fraction of 0";
  EXPECT_TRUE(ally::BossOpen(bosses, 2));
  EXPECT_FALSE(ally::BossOpen(bosses, 1));
  // Boss 3 has full health but stays closed while boss 2 is alive. Boss 1 is closed because it is
  // dead, so only the first living boss is open.
  EXPECT_FALSE(ally::BossOpen(bosses, 3));
  EXPECT_EQ(ally::CurrentBoss(bosses), 2);
  EXPECT_EQ(ally::CurrentBoss({1, 0, 100, 2, 0, 100}), 2) << "every boss dead: the last";
}

TEST(AllianceRules, QuestRefreshPriceGrowsWithTheSquareOfTheRefreshes) {
  // The price is 1000 + 500 * n * n: 3 refreshes give 1000 + 4500 = 5500. A negative count is
  // treated as 0. Squaring it unclamped would give 1500 for -1.
  const std::pair<int, int64_t> cases[] = {{0, 1000}, {1, 1500}, {2, 3000}, {3, 5500}, {-1, 1000}};
  for (const auto& [n, price] : cases) EXPECT_EQ(ally::QuestRefreshPrice(n), price) << n;
}

}  // namespace
