// The development, roster, formation, showcase, growth and arena panels' rules as tables.
#include <gtest/gtest.h>

#include "game/generals/DevelopRules.h"

namespace {

using namespace game::generals;

// Both sums start at k = 1. Grade 2 with base 20 gives (3 + 4) x 20 = 140, awakening 1 gives 3 x 2
// x 20 = 120 and level 5 gives 100, together 360. A special slot is base / 100, plus 0.1 for each
// level above the first, 1 a grade and 3 an awakening: 1 + 12.9 + 24 + 15 = 52.9 in its last row.
TEST(DevelopRulesTest, AttributeValuesOfBothSlotKindsBelowAndAtTheCap) {
  struct Normal {
    int32_t grade, awakening, level, base;
    bool next;
    int64_t value;
  };
  // Promotion adds sum(k + 2) x v, awakening 3 x sum(k + 1) x v, each level v.
  const Normal normal[] = {
      {0, 0, 0, 30, false, 30},
      {0, 0, 1, 30, false, 30},  // level 0 reads as level 1
      {0, 0, 1, 30, true, 60},
      {0, 0, 10, 30, false, 300},
      {1, 0, 10, 30, false, 300 + 90},
      {2, 1, 5, 20, false, 20 * 7 + 3 * 20 * 2 + 20 * 4 + 20},
      {0, 5, 1, 10, false, 3 * 10 * 20 + 10},
  };
  for (const Normal& c : normal)
    EXPECT_EQ(NormalSlotValue(c.grade, c.awakening, c.level, c.base, c.next), c.value)
        << c.grade << " " << c.awakening << " " << c.level;
  struct Special {
    int32_t grade, awakening, level, base;
    // Chooses what the next value previews: below the cap one more level (1.5 to 1.6), at the cap
    // one more grade (2.4 to 3.4).
    bool atCap;
    const char* now;
    const char* next;
  };
  const Special special[] = {
      {0, 0, 1, 150, false, "1.5", "1.6"},     {0, 0, 0, 150, false, "1.5", "1.6"},
      {0, 1, 4, 12, false, "3.42", "3.52"},  // 0.1 x 3 + 12 / 100 + 3
      {0, 0, 10, 150, true, "2.4", "3.4"},   // at the cap the next value is the next grade's
      {24, 5, 130, 100, true, "52.9", "53.9"},
  };
  for (const Special& c : special) {
    EXPECT_EQ(FloatText(SpecialSlotValue(c.grade, c.awakening, c.level, c.base)), c.now) << c.level;
    EXPECT_EQ(FloatText(SpecialSlotNextValue(c.grade, c.awakening, c.level, c.base, c.atCap)), c.next) << c.level;
  }
  // Single precision: 0.1 x 3 + 12 / 100 prints as 0.42 (shortest round-trip would print 0.42000002).
  EXPECT_EQ(FloatText(0.1f * 3 + 12.0f / 100.0f), "0.42");
  EXPECT_EQ(FloatText(5.0f), "5");
  struct Shown {
    int32_t type, base;
    bool shown;
  };
  for (const Shown& c : {Shown{1, 1, true}, Shown{4, 50, false}, Shown{8, 50, false}, Shown{10, 1, true},
                         Shown{11, 50, false}, Shown{0, 50, false}, Shown{2, 0, false}})
    EXPECT_EQ(ShownAttribute(c.type, c.base), c.shown) << c.type;
}

TEST(DevelopRulesTest, PicturesBadgesAndModelNames) {
  struct Picture {
    const char* icon;
    int32_t item, slot, grade;
    const char* strengthen;
    const char* awaken;
  };
  // The look number rises in uneven steps: grade 2 gives _1, 3 gives _2, 9 gives _3, and 12 and 25
  // both give _6. StrengthenPicture decides by the slot and AwakenPicture by the item id, so item
  // 1102 in slot 1 gets a different picture from each.
  const Picture pictures[] = {
      {"item1101.png", 1101, 0, 0, "item1101.png", "item1101.png"},
      {"item1101.png", 1101, 0, 2, "item1101_1.png", "item1101_1.png"},
      {"item1101.png", 1101, 0, 3, "item1101_2.png", "item1101_2.png"},
      {"item1101.png", 1101, 0, 9, "item1101_3.png", "item1101_3.png"},
      {"item1101.png", 1101, 0, 10, "item1101_4.png", "item1101_4.png"},
      {"item1101.png", 1101, 0, 11, "item1101_5.png", "item1101_5.png"},  // grades 10 and 11 have looks of their own
      {"item1101.png", 1101, 0, 25, "item1101_6.png", "item1101_6.png"},
      {"item1102.png", 1102, 1, 12, "item1102.png", "item1102_6.png"},  // only slot 0's picture follows the grade
      {"item1201.png", 1201, 1, 5, "item1201.png", "item1201.png"},     // past 1199 no look
  };
  for (const Picture& c : pictures) {
    EXPECT_EQ(StrengthenPicture(c.icon, c.slot, c.grade), c.strengthen) << c.icon << " " << c.grade;
    EXPECT_EQ(AwakenPicture(c.icon, c.item, c.grade), c.awaken) << c.icon << " " << c.grade;
  }
  EXPECT_EQ(RelicBadge(3), "yellow");
  EXPECT_EQ(RelicBadge(4), "green");
  EXPECT_EQ(RelicBadge(7), "green");
  EXPECT_EQ(RelicBadge(8), "red");
  struct Weapon {
    int32_t type, grade;
    const char* name;
  };
  // The type picks the word and the grade the number after it: 0 gives 1, 11 gives 6, 13 gives 7
  // and 25 gives 8. Types 0 and 9 give an empty name.
  for (const Weapon& c :
       {Weapon{1, 0, "wuqi-dao1-n.P"}, Weapon{8, 11, "wuqi-shanzi6-n.P"}, Weapon{3, 13, "wuqi-gun7-n.P"},
        Weapon{5, 25, "wuqi-sq8-n.P"}, Weapon{0, 3, ""}, Weapon{9, 3, ""}})
    EXPECT_EQ(WeaponEffectName(c.type, c.grade), c.name) << c.type;
  struct Preview {
    bool second;
    int32_t n, grade, skin;
    const char* name;
  };
  // A skin other than 0 replaces the grade's number, so grade 3 with skin 1 ends in _sq. An n of 0
  // reads as 1.
  for (const Preview& c :
       {Preview{false, 2, 0, 0, "mob_003_2_1.P_relex"}, Preview{true, 1, 6, 0, "mob_023_1_4.P_relex"},
        Preview{false, 6, 3, 1, "mob_003_6_sq.P_relex"}, Preview{false, 3, 3, 6, "mob_003_3_sq2.P_relex"},
        Preview{true, 0, 0, 11, "mob_023_1_sq5.P_relex"}})
    EXPECT_EQ(LeaderPreviewModel(c.second, c.n, c.grade, c.skin), c.name);
}

TEST(DevelopRulesTest, SortKeysCardNamesAndSlotHitTests) {
  // Lower keys sort first. The flag is worth 1000000000, so a flagged entry with 0 still precedes
  // an unflagged one with 1000000; within a group the larger number comes first.
  EXPECT_EQ(OwnedKey(true, 500), 100000000 - 500);
  EXPECT_EQ(OwnedKey(false, 500), 1100000000 - 500);
  EXPECT_LT(OwnedKey(true, 0), OwnedKey(false, 1000000));
  // More complete fragment sets first; a recruit count of 0 sorts after every other without dividing.
  EXPECT_LT(NotOwnedKey(1005, 30, 30), NotOwnedKey(1004, 10, 30));
  EXPECT_EQ(NotOwnedKey(1004, 0, 30), 1004 + 1000000);
  // Neither the 30 fragments held nor the lower id may lift an entry with a recruit count of 0
  // above one that has a count.
  EXPECT_GT(NotOwnedKey(1001, 30, 0), NotOwnedKey(1999, 0, 30));
  std::map<int32_t, int> taken = {{5, 0}, {6, 0}};
  // A map holds one entry per key, so an entry whose key is used must move on: 5 and 6 are taken,
  // 7 is free.
  EXPECT_EQ(FreeKey(taken, 5), 7);
  EXPECT_EQ(TenDigits(42), "0000000042");
  EXPECT_EQ(FormatCardName(1003, true), "OneFormatPartner1003");
  // A false flag adds 10000 to the id in the name, so a lookup by name has to try both numbers.
  EXPECT_EQ(FormatCardName(1001, false), "OneFormatPartner11001");
  // Two columns of three: slots 0..2 left, 3..5 right; rows 150..50, 50..-50, -50..-150.
  const std::map<int32_t, std::vector<int32_t>> rects = {{0, {-200, -50, 150, 50}},   {1, {-200, -50, 80, -50}},
                                                         {2, {-200, -50, -50, -150}}, {3, {50, 200, 150, 50}},
                                                         {4, {50, 200, 50, -50}},     {5, {50, 200, -50, -150}}};
  struct Hit {
    float x, y;
    int32_t slot;
  };
  // A result of 255 means no slot: the gap between the columns, above the top row or below the
  // bottom one. At y = 60 the rectangles of slots 0 and 1 overlap, since slot 1 reaches up to 80,
  // and the upper row wins.
  for (const Hit& c :
       {Hit{-100, 100, 0}, Hit{100, 100, 3}, Hit{-100, 0, 1}, Hit{100, -100, 5}, Hit{0, 0, 255}, Hit{-100, 200, 255},
        Hit{-100, -200, 255}, Hit{-100, 60, 0},  // between row 0's and row 1's lower bound: row 0
        Hit{-100, 49, 1}})                       // below row 0's lower bound: row 1, whatever its own upper bound
    EXPECT_EQ(SlotAt(rects, c.x, c.y), c.slot) << c.x << "," << c.y;
  EXPECT_EQ(SlotAt({}, 0, 0), 255);
  // A press arms a still drag 1.2 s after it starts.
  EXPECT_FLOAT_EQ(kPressArmedAbove - kPressTimerStart, 1.2f);
}

TEST(DevelopRulesTest, RelationBandsGrowthCountsAndTheArenasPricesLimitsAndFloors) {
  struct Band {
    int32_t grade, band, plus;
  };
  // Bands start at grades 0, 2, 5, 9 and 14, and plus is the distance from that start: grade 13 is
  // 13 - 9 = 4 in band 4. Band 5 ends at 23.
  for (const Band& c : {Band{0, 1, 0}, Band{1, 1, 1}, Band{2, 2, 0}, Band{3, 2, 1}, Band{4, 2, 2}, Band{5, 3, 0},
                        Band{8, 3, 3}, Band{9, 4, 0}, Band{13, 4, 4}, Band{14, 5, 0}, Band{23, 5, 9}}) {
    const RelationBand band = RelationBandOf(c.grade);
    EXPECT_TRUE(band.matched) << c.grade;
    EXPECT_EQ(band.band, c.band) << c.grade;
    EXPECT_EQ(band.plus, c.plus) << c.grade;
  }
  EXPECT_FALSE(RelationBandOf(24).matched);
  // The leading digit of a five-digit id chooses the group, 4 for group 1 and 5 for group 2. A
  // quest with any count but 0 adds one, so 40005 with 3 counts once, and the short id 4000
  // belongs to neither.
  const std::map<int32_t, int32_t> quests = {{40001, 1}, {40002, 0}, {40005, 3}, {50001, 1}, {4000, 1}};
  EXPECT_EQ(GrowthDoneCount(quests, 1), 2);
  EXPECT_EQ(GrowthDoneCount(quests, 2), 1);
  EXPECT_EQ(GrowthDoneCount(quests, 3), 0);
  struct Price {
    int32_t used, price;
  };
  // The argument is the number of resets already used: the first is free, the next two cost 216,
  // the fourth 432, the fifth and the tenth 864.
  for (const Price& c : {Price{0, 0}, Price{1, 216}, Price{2, 216}, Price{3, 432}, Price{4, 864}, Price{9, 864}})
    EXPECT_EQ(ArenaResetPrice(c.used), c.price) << c.used;
  struct Limit {
    int32_t vip, limit;
  };
  for (const Limit& c : {Limit{0, 1}, Limit{2, 1}, Limit{3, 2}, Limit{5, 2}, Limit{6, 3}, Limit{11, 3}, Limit{12, 4},
                         Limit{14, 4}, Limit{15, 5}, Limit{20, 5}})
    EXPECT_EQ(ArenaResetLimit(c.vip), c.limit) << c.vip;
  EXPECT_EQ(ArenaFloorsShown(1), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(ArenaFloorsShown(99), (std::vector<int32_t>{99, 100}));
  EXPECT_EQ(ArenaFloorsShown(100), (std::vector<int32_t>{100}));
  EXPECT_EQ(ArenaFloorsShown(140), (std::vector<int32_t>{100}));
}

}  // namespace

namespace {

// Each relation owns two neighbouring entries, from index 2 x relation. The text is (value +
// (level - 1) x up) / 100 with two decimals: relation 1 at level 12 gives (400 + 11 x 80) / 100 =
// 12.80.
TEST(DevelopRulesTest, RelationBonusesByLevelWithAnOptionalSecondAndOtherPlayersIds) {
  // Relation 0 has two bonuses, relation 1 one (its second type is 0); level 0 counts as 1.
  const std::vector<int32_t> types = {1, 2, 3, 0}, values = {500, 300, 400, 0}, ups = {100, 60, 80, 0};
  struct Case {
    int32_t relation, level;
    std::vector<std::pair<int32_t, std::string>> want;
  };
  const Case cases[] = {
      {0, 0, {{1, "5.00"}, {2, "3.00"}}},
      {0, 1, {{1, "5.00"}, {2, "3.00"}}},
      {0, 3, {{1, "7.00"}, {2, "4.20"}}},
      {1, 1, {{3, "4.00"}}},
      {1, 12, {{3, "12.80"}}},
      {2, 1, {}},   // past the lists
      {-1, 1, {}},  // no relation
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int32_t, std::string>> got;
    for (const RelationBonus& b : RelationBonuses(types, values, ups, c.relation, c.level))
      got.emplace_back(b.type, b.value);
    EXPECT_EQ(got, c.want) << c.relation << " at " << c.level;
  }
  // A short up list adds nothing per level.
  EXPECT_EQ(RelationBonuses({4, 0}, {250, 0}, {}, 0, 5).front().value, "2.50");
  struct Id {
    int32_t value, id;
  };
  // Values up to 9999 are ids already. Longer ones carry the id in the four digits above the
  // lowest four: 510230000 / 10000 = 51023, whose last four digits are 1023.
  for (const Id& c : {Id{1003, 1003}, Id{9999, 9999}, Id{10030000, 1003}, Id{510230000, 1023}, Id{2110010001, 1001}})
    EXPECT_EQ(OtherPlayerGeneralId(c.value), c.id) << c.value;
}

}  // namespace
