// The equipment rules the stack applies and the client previews: auto-fill, the simulated level, refunds as
// materials, and the content tables that spell the same numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fixtures/TestFiles.h"
#include "game/rules/EquipRules.h"
#include "net/CsvTable.h"

namespace {

namespace eq = game::rules::equip;

// AutoFill walks the owned kinds in the order given and takes just enough pieces to bring have up
// to need. With 0 of 120 and pieces of 50 it takes 3, because 2 make only 100; with 100 already
// there, one piece covers the missing 20.
TEST(EquipRulesTest, AutoFillTakesWholeKindsOrPiecesUntilTheCapAndNeverMoreThanFourKinds) {
  using Taken = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    const char* what;
    int64_t have, need;
    // Each material is an id, the number owned and the experience of one piece. The order matters:
    // in the 700 case 2 x 50 leaves 600, one 4203 covers it exactly, and 4202 behind it is never
    // started.
    std::vector<eq::Material> owned;
    Taken taken;
  };
  const Case cases[] = {
      {"everything is not enough: all of it", 0, 10000, {{4201, 3, 50}, {4203, 1, 600}}, {{4201, 3}, {4203, 1}}},
      {"pieces stop once the cap is covered", 0, 120, {{4201, 5, 50}, {4203, 1, 600}}, {{4201, 3}}},
      {"the slot's own experience counts", 100, 120, {{4201, 5, 50}}, {{4201, 1}}},
      {"a kind is started only while short",
       0,
       700,
       {{4201, 2, 50}, {4203, 2, 600}, {4202, 4, 200}},
       {{4201, 2}, {4203, 1}}},
      {"a fifth kind is skipped",
       0,
       1000000,
       {{4201, 1, 50}, {4202, 1, 200}, {4203, 1, 600}, {4204, 1, 2000}, {4201, 1, 50}},
       {{4201, 1}, {4202, 1}, {4203, 1}, {4204, 1}}},
      {"nothing needed", 500, 500, {{4201, 5, 50}}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(eq::AutoFill(c.have, c.need, c.owned), c.taken) << c.what;
}

TEST(EquipRulesTest, TheSimulatedLevelStopsAtTheCapAndAtAMissingRow) {
  // Gives the experience that leads from a level to the next, taken from slot 4's prices.
  auto need = [](int32_t level) -> int64_t { return eq::SlotLevelMoney(level, 4); };  // 100, 150, 200 ...
  struct Case {
    int32_t level, cap;
    int64_t exp;
    int32_t reached;
  };
  // A level is reached once its whole price is paid: 99 stays at 1, 100 reaches 2, and 450 = 100 +
  // 150 + 200 reaches 4. Experience beyond the cap is ignored, so 100000 with a cap of 3 stops at
  // 3.
  const Case cases[] = {{1, 10, 0, 1},
                        {1, 10, 99, 1},
                        {1, 10, 100, 2},
                        {1, 10, 450, 4},
                        {1, 3, 100000, 3},
                        {9, 10, 500, 10},
                        {140, 1000000000, 1 << 30, 141}};  // no row 141 in the table
  for (const Case& c : cases)
    EXPECT_EQ(eq::SimulatedLevel(c.level, c.cap, c.exp, need), c.reached) << c.level << " " << c.exp;
  // The price listed at the cap itself is not included: going from 1 to 4 pays for levels 1, 2 and
  // 3.
  EXPECT_EQ(eq::ExpToCap(1, 4, need), 100 + 150 + 200);
  EXPECT_EQ(eq::ExpToCap(10, 10, need), 0);
  // The unreachable grade's cap walks only the table's levels.
  EXPECT_EQ(eq::ExpToCap(140, eq::LevelCap(25) + 1000000000, need), need(140));
}

TEST(EquipRulesTest, CapsPricesAndRefunds) {
  EXPECT_EQ(eq::LevelCap(0), 10);
  EXPECT_EQ(eq::LevelCap(24), 130);
  EXPECT_EQ(eq::LevelCap(25), 140);
  EXPECT_EQ(eq::LevelCap(26), eq::kUnreachable);
  // An index below the table yields the same marker as a grade past its end, so callers can
  // compare the result without a range check of their own.
  EXPECT_EQ(eq::GradeEntry(eq::shengPingNormMoney, -1), eq::kUnreachable);
  // The refund takes the largest material first: 2700 is one of 2000, one of 600 and two of 50.
  // The 200 piece is passed over because only 100 is left. A rest too small for a piece, such as
  // 49, gives nothing.
  EXPECT_EQ(eq::ExpAsMaterials(4, 2700), (std::vector<std::pair<int32_t, int32_t>>{{4204, 1}, {4203, 1}, {4201, 2}}));
  EXPECT_EQ(eq::ExpAsMaterials(5, 49), (std::vector<std::pair<int32_t, int32_t>>{}));
  EXPECT_TRUE(eq::ExpAsMaterials(0, 5000).empty());
}

// Splits a cell such as 1|2|3 into numbers. An empty cell gives an empty list, while an item that
// is not a number makes stoi throw and so fails the test.
std::vector<int32_t> List(const net::CsvTable& table, const std::string& row, const char* column) {
  std::vector<int32_t> out;
  std::stringstream cell(table.GetString(row, column));
  for (std::string item; std::getline(cell, item, '|');) out.push_back(std::stoi(item));
  return out;
}

TEST(EquipRulesTest, TheTablesSpellTheStacksEquipmentRules) {
  const net::CsvTable money = testfiles::ContentTable("ST_EquipMoney", "lv", "Type");
  for (int32_t level : {1, 2, 77, 140})
    for (int32_t slot = 0; slot < eq::kSlots; ++slot)
      EXPECT_EQ(money.GetInt(eq::EquipMoneyKey(level, slot), "money").value(), eq::SlotLevelMoney(level, slot));
  const net::CsvTable items = testfiles::ContentTable("ST_Item");
  for (int32_t piece : eq::kEquipItems) {
    const std::string row = std::to_string(piece);
    const auto ids = List(items, row, "shengPinItemIds"), counts = List(items, row, "shengPinItemCounts");
    // 25 grades of 4 items each. The size is asserted first because the loops below index without
    // a check.
    ASSERT_EQ(ids.size(), 100u);
    ASSERT_EQ(counts.size(), 100u);
    for (int32_t g = 0; g < 25; ++g)
      for (int32_t k = 0; k < 4; ++k) {
        // The lists are flat, grade by grade: item 2 of grade 3 stands at 4 x 3 + 2 = 14.
        EXPECT_EQ(ids[4 * g + k], eq::PromotionItems(g)[k].itemId) << row << " grade " << g;
        EXPECT_EQ(counts[4 * g + k], eq::PromotionItems(g)[k].count) << row << " grade " << g;
      }
    const auto awakenIds = List(items, row, "jueXingItemIds"), awakenCounts = List(items, row, "jueXingItemCounts");
    ASSERT_EQ(awakenIds.size(), 10u);
    for (int32_t a = 0; a < 5; ++a)
      for (int32_t k = 0; k < 2; ++k) {
        EXPECT_EQ(awakenIds[2 * a + k], eq::AwakeningItems(a)[k].itemId) << row;
        EXPECT_EQ(awakenCounts[2 * a + k], eq::AwakeningItems(a)[k].count) << row;
      }
  }
  for (int32_t slot : {4, 5})
    for (int32_t id : slot == 4 ? eq::kSlot4Materials : eq::kSlot5Materials)
      EXPECT_EQ(items.GetInt(std::to_string(id), "useValue").value(), eq::MaterialExp(id));
  const net::CsvTable chars = testfiles::ContentTable("ST_Char");
  for (const std::string& row : chars.RowKeys()) {
    // Comparing with both end iterators also compares the lengths, so a missing, extra or
    // reordered piece fails.
    const auto pieces = List(chars, row, "equipsIds");
    EXPECT_TRUE(std::equal(pieces.begin(), pieces.end(), eq::kEquipItems.begin(), eq::kEquipItems.end())) << row;
  }
}

}  // namespace
