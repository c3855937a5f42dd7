// The reward-id unit and the shared item rules as tables: kinds, own lord, cards, frames, placement, the hold
// schedule, count bounds, refresh limits, experience items and chests.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "game/items/RewardIds.h"
#include "game/rules/ItemRules.h"
#include "game/rules/Purchases.h"

namespace {

using namespace game::items;
namespace rules = game::rules;

// Pins the reward-id and item rules down as tables of inputs and expected results, with rows
// chosen mostly at the edges where a rule changes. The tests share no state and can run in any
// order. Loops stream the row's input into the failure message, so a failing row can be told from
// its neighbours. Functions that look up constants or texts are given small lambdas, which keeps
// the tests free of loaded content.
TEST(RewardIds, KindsNameTheirDisplayItemFrameAndHeldAmount) {
  struct Row {
    int kind, display, frame;
    HeldSource held;
    int counter;
  };
  // Kind 5 is the one row whose frame item differs from its display item: it shows 908 in the
  // frame of 904.
  const Row rows[] = {{1, 901, 901, HeldSource::Coins, 0},        {2, 900, 900, HeldSource::Diamonds, 0},
                      {3, 904, 904, HeldSource::Experience, 0},   {4, 906, 906, HeldSource::Counter, 12},
                      {5, 908, 904, HeldSource::AllyExp, 0},      {6, 909, 909, HeldSource::MemberField, 0},
                      {7, 905, 905, HeldSource::Counter, 20},     {8, 907, 907, HeldSource::Counter, 28},
                      {9, 910, 910, HeldSource::None, 0},         {10, 912, 912, HeldSource::Counter, 56},
                      {14, 916, 916, HeldSource::Counter, 60},    {15, 917, 917, HeldSource::Counter, 61},
                      {16, 911, 911, HeldSource::MemberField, 0}, {17, 918, 918, HeldSource::MemberField, 0},
                      {18, 919, 919, HeldSource::Counter, 90},    {19, 920, 920, HeldSource::Counter, 96}};
  for (const Row& row : rows) {
    // Asserted, not merely expected, because the lines below dereference the result.
    auto kind = AttachmentKindOf(row.kind);
    ASSERT_TRUE(kind) << row.kind;
    EXPECT_EQ(kind->displayItem, row.display) << row.kind;
    EXPECT_EQ(kind->frameItem, row.frame) << row.kind;
    EXPECT_EQ(kind->held, row.held) << row.kind;
    // The 0 in the other rows is only a filler, so the counter is compared just where the amount
    // comes from one.
    if (row.held == HeldSource::Counter) {
      EXPECT_EQ(kind->counter, row.counter) << row.kind;
    }
  }
  // 0 and 20 sit directly outside the lowest and highest kinds of the table.
  for (int outside : {0, -1, 20, 1000}) EXPECT_FALSE(AttachmentKindOf(outside)) << outside;
}

TEST(RewardIds, OwnLordItemsAndCardsResolveByGender) {
  struct Row {
    int id, gender, resolved;
    bool ownLord;
  };
  // The two placeholder ids pair with gender in opposite ways: 1000 becomes 1003 for gender 0 and
  // 1023 for gender 1, while 11000 becomes 11023 for 0 and 11003 for 1. An unknown gender leaves
  // 1000 as it is but still turns 11000 into 11003.
  const Row rows[] = {
      {1000, 0, 1003, true},    {1000, 1, 1023, true},    {1000, 2, 1000, false},  // other genders stay 1000
      {11000, 0, 11023, false}, {11000, 1, 11003, false}, {11000, 5, 11003, false}, {1003, 0, 1003, true},
      {1003, 1, 1003, false},   {1023, 1, 1023, true},    {2101, 0, 2101, false}};
  for (const Row& row : rows) {
    EXPECT_EQ(ResolveOwnLord(row.id, row.gender), row.resolved) << row.id << " gender " << row.gender;
    // Asked about the resolved id, not the raw one, so 1000 with gender 0 is tested as 1003. The
    // resolved cards 11003 and 11023 do not count as the own lord.
    EXPECT_EQ(IsOwnLord(row.resolved, row.gender), row.ownLord) << row.id << " gender " << row.gender;
  }
  // A general card names its general; the pop-up's pairing of 11000 is 1003 for gender 1 and 1023 for 0.
  EXPECT_EQ(CardGeneral(11001, 0), 1001);
  // Agrees with the rows above: 11000 resolves to 11003 for gender 1, and 10000 less is 1003.
  EXPECT_EQ(CardGeneral(11000, 1), 1003);
  EXPECT_EQ(CardGeneral(11000, 0), 1023);
}

TEST(RewardIds, MailConstantsMapIdsToKindsWithPositionsAsFallback) {
  std::map<std::string, int> constants{{"MAIL_ATTACH_TYPE_MONEY", 11}, {"MAIL_ATTACH_TYPE_GMONEY", 12}};
  // Returns 0 for a constant that is not defined, which is what lets the position fallback apply.
  auto read = [&](std::string_view key) {
    auto it = constants.find(std::string(key));
    return it == constants.end() ? 0 : it->second;
  };
  EXPECT_EQ(MailAttachKind(11, read), 1);
  EXPECT_EQ(MailAttachKind(12, read), 2);
  EXPECT_EQ(MailAttachKind(3, read), 3);  // absent constants count by position
  // The first constant is defined as 11, so position 1 no longer stands in for it and the id stays
  // unmatched.
  EXPECT_EQ(MailAttachKind(1, read), 0);  // 1 is no constant's value here
  EXPECT_EQ(MailAttachKind(9, nullptr), 0);
}

TEST(RewardIds, QualityFramesAndRechargeFrames) {
  // Qualities outside the range take the nearest end: 0 gets the frame of 1, and 9 the frame of 6.
  const std::pair<int, const char*> frames[] = {
      {0, "kuang1"}, {1, "kuang1"}, {4, "kuang4"}, {6, "kuang6"}, {9, "kuang6"}};
  for (auto [q, name] : frames) EXPECT_EQ(QualityFrame(q), name) << q;
  const std::pair<int, const char*> recharge[] = {
      {1, "chongzhi5"}, {2, "chongzhi2"}, {6, "chongzhi6"}, {8, "chongzhi6"}};
  for (auto [q, name] : recharge) EXPECT_EQ(RechargeFrame(q), name) << q;
}

TEST(RewardIds, TipPlacementMovesAwayFromThePointer) {
  struct Row {
    float x, y, tx, ty;
  };
  // Each axis is shifted on its own by its sign: a positive x loses 200 and a negative one gains
  // 180, while y moves by 150 either way. So (10, -1) gives 10 - 200 = -190 and -1 + 150 = 149;
  // the origin stays put.
  const Row rows[] = {{0, 0, 0, 0}, {100, 50, -100, -100}, {-100, -50, 80, 100}, {10, -1, -190, 149}};
  for (const Row& row : rows) {
    const TipPlace place = TipPlacement(row.x, row.y);
    EXPECT_FLOAT_EQ(place.x, row.tx) << row.x;
    EXPECT_FLOAT_EQ(place.y, row.ty) << row.y;
  }
}

TEST(RewardIds, HoldScheduleShrinksThenSteadies) {
  const auto times = HoldSchedule(13);
  ASSERT_EQ(times.size(), 13u);
  // These are running times, not intervals. After the first 1.5 the gaps shrink from 0.45 by 0.05
  // a step down to 0.05 at 3.75, then hold at 0.2.
  const float expected[] = {1.5f, 1.95f, 2.35f, 2.7f, 3.0f, 3.25f, 3.45f, 3.6f, 3.7f, 3.75f, 3.95f, 4.15f, 4.35f};
  // Compared with a tolerance because summed float steps pick up rounding error.
  for (size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 1e-4) << i;
  EXPECT_TRUE(HoldSchedule(0).empty());
  EXPECT_TRUE(HoldSchedule(-3).empty());
}

TEST(RewardIds, RewardCellsAreLaidOutByPageTotal) {
  struct Row {
    int total, shown;
    float x;
  };
  // The first five rows take the last index of pages with one to five cells; the row of 7 checks
  // that a larger total still gets a position.
  const Row rows[] = {{1, 0, 190}, {2, 1, 270}, {3, 2, 330}, {4, 3, 385}, {5, 4, 460}, {7, 0, -60}};
  for (const Row& row : rows) EXPECT_FLOAT_EQ(*RewardCellX(row.total, row.shown), row.x) << row.total;
  EXPECT_FALSE(RewardCellX(0, 0));
}

TEST(RewardIds, CountTextsAndChineseNumerals) {
  // Echoes the key in angle brackets, so the expected strings show which texts were asked for and
  // in what order.
  auto msg = [](std::string_view key) { return "<" + std::string(key) + ">"; };
  EXPECT_EQ(CountText(99999, msg), "99999");
  // The remainder is dropped, not rounded: 123456 / 10000 is 12, and 250000000 / 100000000 is 2.
  EXPECT_EQ(CountText(123456, msg), "12<MSG_CN_NUM10000>");
  EXPECT_EQ(CountText(250000000, msg), "2<MSG_CN_NUM100000000>");
  EXPECT_EQ(ChineseNumeral(7, msg), "<MSG_CN_NUM7>");
  EXPECT_EQ(ChineseNumeral(10, msg), "<MSG_CN_NUM10>");
  // Ten to nineteen start with the ten itself, without a leading one; 25 is spelled two, ten,
  // five, and 30 ends at the ten with no zero after it.
  EXPECT_EQ(ChineseNumeral(12, msg), "<MSG_CN_NUM10><MSG_CN_NUM2>");
  EXPECT_EQ(ChineseNumeral(25, msg), "<MSG_CN_NUM2><MSG_CN_NUM10><MSG_CN_NUM5>");
  EXPECT_EQ(ChineseNumeral(30, msg), "<MSG_CN_NUM3><MSG_CN_NUM10>");
  // Numbers the texts cannot spell (a chapter of a table that numbers otherwise) stay digits.
  EXPECT_EQ(ChineseNumeral(0, msg), "0");
  EXPECT_EQ(ChineseNumeral(-998, msg), "-998");
  EXPECT_EQ(ChineseNumeral(123, msg), "123");
}

TEST(ItemRules, RefreshLimitAndCostByVipAndCount) {
  // The limit does not rise at every level: 1 and 2 share 6, and 13 and 14 share 12. It stays at
  // 23 from level 25, and a negative level counts as 0.
  const std::pair<int, int> limits[] = {{0, 5},   {1, 6},   {2, 6},   {3, 7},   {13, 12}, {14, 12},
                                        {15, 13}, {24, 22}, {25, 23}, {40, 23}, {-1, 5}};
  for (auto [vip, limit] : limits) EXPECT_EQ(rules::ShopRefreshDailyLimit(vip), limit) << vip;
  // The pairs straddle the price steps: 50 up to count 5, 100 from 6 to 10, and 150 from 11 on,
  // with no further rise at 40.
  const std::pair<int, int> costs[] = {{0, 50}, {5, 50}, {6, 100}, {10, 100}, {11, 150}, {40, 150}};
  for (auto [count, cost] : costs) EXPECT_EQ(rules::ShopRefreshPrice(count), cost) << count;
}

TEST(ItemRules, TypedCountsSaturateAndClampIntoRange) {
  EXPECT_EQ(rules::SaturatingCount(""), 0);
  EXPECT_EQ(rules::SaturatingCount("0"), 0);
  EXPECT_EQ(rules::SaturatingCount("0042"), 42);
  EXPECT_EQ(rules::SaturatingCount("99999999999999999999999"), INT32_MAX);
  // Characters that are not digits are skipped and do not end the number, so the 2 after the
  // letter still counts.
  EXPECT_EQ(rules::SaturatingCount("4a2"), 42);
  EXPECT_EQ(rules::ClampCount(0, 1, 9), 1);
  // Widened to 64 bits before multiplying, so the product itself cannot overflow and the clamp
  // sees the true large value.
  EXPECT_EQ(rules::ClampCount(int64_t{INT32_MAX} * 4, 1, 9), 9);
  EXPECT_EQ(rules::ClampCount(5, 1, 0), 1);  // an empty range keeps the lower bound
}

TEST(ItemRules, ExperienceItemsChestsAndKeys) {
  const std::pair<int, int> prices[] = {{3801, 1}, {3802, 2}, {3803, 3}, {3804, 6}, {3805, 20}, {3806, 40}};
  for (auto [id, price] : prices) EXPECT_EQ(rules::ExpItemPrice(id), price) << id;
  // 3800 and 3807 lie just outside the priced ids and must give no price at all, which differs
  // from a price of 0.
  EXPECT_FALSE(rules::ExpItemPrice(3800));
  EXPECT_FALSE(rules::ExpItemPrice(3807));
  // Whole items the first argument can pay for, at most 100: 45 / 40 gives 1, and 1000 / 1 is cut
  // to 100. A price of 0 gives 0 instead of a division by zero.
  EXPECT_EQ(rules::ExpItemMaximum(45, 40), 1);
  EXPECT_EQ(rules::ExpItemMaximum(45, 1), 45);
  EXPECT_EQ(rules::ExpItemMaximum(1000, 1), 100);
  EXPECT_EQ(rules::ExpItemMaximum(39, 40), 0);
  EXPECT_EQ(rules::ExpItemMaximum(100, 0), 0);
  // The lookup works from either id of a pair: 3409 finds the record of chest 3406, and chest 3407
  // below finds its key 3410. An id in neither role, such as 2101, finds nothing.
  auto chest = rules::ChestOf(3409);
  ASSERT_TRUE(chest);
  EXPECT_EQ(chest->chest, 3406);
  EXPECT_EQ(chest->keyPrice, 100);
  EXPECT_EQ(rules::ChestOf(3407)->key, 3410);
  EXPECT_FALSE(rules::ChestOf(2101));
}

}  // namespace
