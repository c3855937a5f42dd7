// The content's generals: each general's own item and its general card name the same general as its character row.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/TestFiles.h"
#include "net/CsvTable.h"

namespace {

constexpr int32_t kGeneralItemType = 3, kGeneralCardType = 7, kCardOffset = 10000;
constexpr int32_t kFirstGeneral = 1001, kLastGeneral = 1999;  // the generals a player owns; mobs and camps follow

TEST(GeneralContentTest, EveryGeneralsItemRowsNameItsCharacter) {
  const net::CsvTable chars = testfiles::ContentTable("ST_Char");
  const net::CsvTable items = testfiles::ContentTable("ST_Item");
  int generals = 0;
  for (const std::string& key : chars.RowKeys()) {
    const int32_t id = net::CsvTable::ParseInt(key).value_or(0);
    if (id < kFirstGeneral || id > kLastGeneral) continue;
    ++generals;
    const std::string name = chars.GetString(key, "name");
    ASSERT_FALSE(name.empty()) << key;
    ASSERT_TRUE(items.HasRow(key)) << key << " " << name << " has no item row";
    EXPECT_EQ(items.GetString(key, "name"), name) << key;
    EXPECT_EQ(items.GetInt(key, "Type").value_or(0), kGeneralItemType) << key;
    const std::string card = std::to_string(id + kCardOffset);
    if (!items.HasRow(card)) continue;  // not every general is sold as a card
    EXPECT_EQ(items.GetInt(card, "Type").value_or(0), kGeneralCardType) << card;
    EXPECT_EQ(items.GetString(card, "name"), name + "武将卡") << card;
    EXPECT_EQ(items.GetString(card, "desc1"), "获得武将" + name) << card;
  }
  EXPECT_GT(generals, 0);
  // And the other way: every general's item and card belongs to a character row.
  for (const std::string& key : items.RowKeys()) {
    const int32_t type = items.GetInt(key, "Type").value_or(0);
    const int32_t id = net::CsvTable::ParseInt(key).value_or(0);
    if (type == kGeneralItemType) {
      EXPECT_TRUE(chars.HasRow(key)) << key;
    } else if (type == kGeneralCardType) {
      EXPECT_TRUE(chars.HasRow(std::to_string(id - kCardOffset))) << key;
    }
  }
}

}  // namespace
