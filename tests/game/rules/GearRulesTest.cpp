// The gear rules both sides compute with: the six pieces' reset refund and its price, the gem lists' sort keys and
// row names, the set bonuses of the element totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "game/rules/EquipRules.h"
#include "game/rules/GemRules.h"
#include "game/rules/StoneChapterRules.h"

namespace {

namespace eq = game::rules::equip;
namespace gem = game::rules::gem;
using Items = std::vector<std::pair<int32_t, int32_t>>;

TEST(GearRules, ResetRefundOfTheSixPieces) {
  struct Case {
    const char* what;
    std::vector<int32_t> levels, exps, grades;
    Items items;
    int32_t total;
  };
  const Case cases[] = {
      {"nothing done", {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {}, 0},
      // At level 1 the stored experience is not refunded.
      {"slot 5 at level 1 with experience", {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 300}, {0, 0, 0, 0, 0, 0}, {}, 0},
      // Level 2 of slot 4: 100 for the level and 235 stored = 335: one 200, two 50 and one more 50 for the 35 left.
      {"slot 4 rounds its last unit up",
       {1, 1, 1, 1, 2, 1},
       {0, 0, 0, 0, 235, 0},
       {0, 0, 0, 0, 0, 0},
       {{4202, 1}, {4201, 3}},
       4},
      // Slot 2 at grade 3, level 20: the stones of grades 0..2, the coins of promotion and of 19 levels (column 2).
      {"a promoted slot",
       {1, 1, 20, 1, 1, 1},
       {0, 0, 0, 0, 0, 0},
       {0, 0, 3, 0, 0, 0},
       {{eq::kPromotionStone, 6},
        {eq::kPromotionRareStone, 1},
        {eq::kRefundCoinsItem, 1500 + 3000 + 5000 + 60 * (19 * 20 / 2)}},
       7},
      // 14 levels of slot 5 (5950: two 2000, three 600, three 50) and its promotion: coins and its own points.
      {"slot 5 promoted once",
       {1, 1, 1, 1, 1, 15},
       {0, 0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0, 1},
       {{4214, 2}, {4213, 3}, {4211, 3}, {eq::kRefundCoinsItem, 5000}, {eq::PointsItem(5), 50}},
       8},
  };
  for (const Case& c : cases) {
    const eq::EquipmentRefund refund = eq::ResetRefund(c.levels, c.exps, c.grades);
    EXPECT_EQ(refund.items, c.items) << c.what;
    EXPECT_EQ(refund.total, c.total) << c.what;
  }
  EXPECT_FALSE(eq::HasResetRefund({1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(eq::HasResetRefund({1, 1, 1, 1, 2, 1}, {0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(eq::HasResetRefund({5, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}));  // coins alone are no reason
  // Price: total / 5 + 1.
  for (const auto& [total, gold] : {std::pair{0, 1}, {9, 2}, {10, 3}}) EXPECT_EQ(eq::ResetGold(total), gold);
}

TEST(GearRules, PickerCellsOneAUnitTickedByTheChoiceItOpenedWith) {
  using Cells = std::vector<std::pair<int32_t, bool>>;
  auto cells = [](const std::map<int32_t, int32_t>& owned, const std::map<int32_t, int32_t>& chosen) {
    Cells out;
    for (const auto& c : eq::PickerCells(owned, chosen)) out.emplace_back(c.itemId, c.chosen);
    return out;
  };
  // 60 held units give 50 cells, all of the smallest id.
  const Cells sixty = cells({{4201, 60}, {4202, 3}}, {});
  ASSERT_EQ(sixty.size(), eq::kPickerCells);
  EXPECT_TRUE(std::all_of(sixty.begin(), sixty.end(), [](auto c) { return c == std::pair{4201, false}; }));
  // Two of five chosen: the first two cells of the item are ticked; ascending ids.
  EXPECT_EQ(cells({{4203, 1}, {4202, 5}}, {{4202, 2}}),
            (Cells{{4202, true}, {4202, true}, {4202, false}, {4202, false}, {4202, false}, {4203, false}}));
  // A choice larger than what is held ticks every held unit, and no cell of an item not held.
  EXPECT_EQ(cells({{4211, 2}}, {{4211, 7}, {4212, 1}}), (Cells{{4211, true}, {4211, true}}));
  EXPECT_TRUE(cells({}, {{4201, 1}}).empty());
}

TEST(GearRules, PickedTotalsSkipEmptyEntriesAndValuesOfNothing) {
  auto useValue = [](int32_t id) { return id == 4299 ? 0 : eq::MaterialExp(id); };
  const auto totals = eq::PickedTotalsOf({{4201, 2}, {4203, 1}, {4204, 0}, {4299, 3}}, useValue);
  EXPECT_EQ(totals.units, 6);
  EXPECT_EQ(totals.exp, 2 * 50 + 600);
  EXPECT_EQ(eq::PickedTotalsOf({}, useValue).units, 0);
}

TEST(GearRules, StoneChapterGamesTriesAndPrices) {
  namespace sc = game::rules::stonechapter;
  const std::vector<int32_t> battles = {12, 1, 15, 2};
  EXPECT_EQ(sc::GamesUpTo(battles, 1), 1);
  EXPECT_EQ(sc::GamesUpTo(battles, 3), 2);
  EXPECT_EQ(sc::GameOrdinal(battles, 3), 2);
  EXPECT_EQ(sc::GameOrdinal(battles, 2), 0);
  EXPECT_EQ(sc::GameOrdinal(battles, 4), 0);
  EXPECT_EQ(sc::PaidTries(0x030201, 2), 2);
  EXPECT_EQ(sc::PaidTries(0x030201, 4), 0);
  EXPECT_EQ(sc::WithPaidTries(0x030201, 2, 9), 0x030901);
  const std::pair<int32_t, int32_t> prices[] = {{0, 5}, {1, 10}, {2, 20}, {19, 190}, {20, 200}, {25, 200}};
  for (auto [tries, price] : prices) EXPECT_EQ(sc::RetryPrice(tries), price) << tries;
  EXPECT_EQ(sc::FreeTryBit(0), 1 << 1);
  EXPECT_EQ(sc::WonBit(0), 1 << 11);
  EXPECT_TRUE(sc::ChestReady(0x1F << 11));
  EXPECT_FALSE(sc::ChestReady(0x0F << 11));
  EXPECT_FALSE(sc::ChestReady((0x1F << 11) | (1 << 21)));
  EXPECT_TRUE(sc::Beats(sc::kStone, sc::kShear) && sc::Beats(sc::kShear, sc::kCloth) &&
              sc::Beats(sc::kCloth, sc::kStone));
  EXPECT_FALSE(sc::Beats(sc::kStone, sc::kCloth) || sc::Beats(sc::kStone, sc::kStone));
  EXPECT_EQ(sc::CurrentChapter(0), 301000);
  EXPECT_EQ(sc::CurrentChapter(14), 303000);
  EXPECT_EQ(sc::CurrentChapter(50), 310000);
}

TEST(GearRules, GemSortKeysAndRowNames) {
  // Ascending: quality 3, metal 2 under 203 among the metals and 3 among all; descending: 1000 - q - 100v.
  EXPECT_EQ(gem::ElementKey(3, 2, true), 203);
  EXPECT_EQ(gem::AllKey(3, true), 3);
  EXPECT_EQ(gem::ElementKey(5, 3, false), 695);
  EXPECT_EQ(gem::AllKey(5, false), 995);
  EXPECT_LE(gem::ElementKey(10, 10, false), 0);  // left out of that element's list
  // Fixed-width names keep the key order whatever the key's length; the chosen name sorts before all.
  std::vector<int32_t> keys = {890, 90, 5, 1000, 203};
  std::vector<std::string> names;
  for (int32_t k : keys) names.push_back(gem::RowName(k));
  names.push_back(std::string(gem::kChosenRowName));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names.front(), gem::kChosenRowName);
  EXPECT_EQ(names[1], gem::RowName(5));
  EXPECT_EQ(names[2], gem::RowName(90));
  EXPECT_EQ(names[3], gem::RowName(203));
  EXPECT_EQ(names[4], gem::RowName(890));
  EXPECT_EQ(names[5], gem::RowName(1000));
  EXPECT_TRUE(gem::RowName(995).ends_with("995"));
  // The fill names: at least five digits.
  EXPECT_EQ(gem::FillName(10000 - 4253), "OneBaoShiHeChengBag05747");
  EXPECT_EQ(gem::FillName(4253 + 10000), "OneBaoShiHeChengBag14253");
}

TEST(GearRules, GemPricesAndSetBonuses) {
  EXPECT_EQ(gem::RefineDust(6), 2400);
  EXPECT_EQ(gem::DecomposeDust(4), 1600);
  EXPECT_EQ(gem::ComposeCoins(3), 20000);
  EXPECT_EQ(gem::KindQuality(4250), 1);
  EXPECT_EQ(gem::KindQuality(4259), 10);
  EXPECT_EQ(gem::KindQuality(4260), 0);
  // Rows 100k + i need dot 2 (i + 1) and give buff 1000k + i; missing rows give nothing.
  auto dot = [](int32_t row) { return row % 100 < 7 ? 2 * (row % 100 + 1) : 0; };
  auto buff = [](int32_t row) { return row / 100 == 3 ? 0 : 1000 * (row / 100) + row % 100; };
  EXPECT_EQ(gem::SetBonuses({2, 0, 0, 0, 0}, dot, buff), (std::vector<int32_t>{1000}));
  EXPECT_EQ(gem::SetBonuses({5, 14, 9, 1, 0}, dot, buff), (std::vector<int32_t>{1001, 2006}));
  EXPECT_TRUE(gem::SetBonuses({0, 0, 0, 0, 0}, dot, buff).empty());
  // Compose: per element the highest of the four, within the new quality's cap.
  EXPECT_EQ(gem::ComposedAmounts({{1, 0, 0, 0, 0}, {0, 2, 0, 0, 0}, {3, 0, 0, 0, 0}, {0, 0, 0, 0, 9}}, 2),
            (std::array<int32_t, 5>{2, 2, 0, 0, 2}));
}

}  // namespace
