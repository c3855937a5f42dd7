// The server-opening pages' rules over tables of their own: the rebate tier on show after n tiers used, and what a
// daily gift's reward items hold (listed items, then their pool's rows, each item once with its first count).
#include <gtest/gtest.h>

#include "app/Global.h"
#include "game/activities/ServerOpenPanels.h"
#include "tests/ui/UiTestSupport.h"

namespace game::activities {
namespace {

struct OpeningPagesTest : ui::test::UiFixture {
  OpeningPagesTest() {
    tables.files["ST_KaiFuReward"] =
        "id,type,subtype,typeIndex,day,mask,finish,rewardItemIds,rewardNums,cehuayongdemiaoshu,vip,prodectId,lv,max_"
        "id\n"
        "401,4,0,0,0,1,100,2,300,,0,0,0,\n"
        "402,4,0,0,0,2,300,2,800,,2,0,0,\n"
        "403,4,0,0,0,3,800,2,2000,,4,0,0,\n"
        "404,4,0,0,0,3,900,2,2500,,5,0,0,\n"
        "411,4,0,0,0,1,50,2,90,,0,0,0,\n";
    tables.files["ST_Item"] =
        "id,name,Type,getItemIds,Getitemrank_ID\n"
        "10,Box,2,21|22|0,0\n"
        "11,Chest,2,22,7\n"
        "12,Plain,2,,0\n"
        "13,Pouch,2,,8\n";
    tables.files["ST_Getitemrank"] =
        "ID,minID,maxID,Getitemrank_ID,Itemlist1,Item_Num_Min1,Itemlist2,Item_Num_Min2\n"
        "1,2,4,0,,0,,0\n"
        "2,,,7,22|23,5,24|23,2\n"
        "3,,,8,25,3,,0\n"
        "4,,,7,26,4,-1,9\n"
        "5,,,7,27,1,,0\n";  // past row 1's range: never read
    for (const char* table : {"ST_KaiFuReward", "ST_Item"}) ui::GlobalStore().loadCsv(table, "id");
    ui::GlobalStore().loadCsv("ST_Getitemrank", "ID");
  }
};

TEST_F(OpeningPagesTest, RebateTierOnShowAfterTiersUsed) {
  struct Case {
    std::vector<int32_t> tiers;
    int32_t used, shown;
  };
  const Case cases[] = {
      {{401, 402, 403}, 0, 401},  // the next tier while it is below the highest
      {{401, 402, 403}, 1, 402},
      {{401, 402, 403}, 2, 403},       // the highest tier's own row
      {{401, 402, 403}, 3, 403},       // all used: still the highest's row
      {{401, 402, 403, 404}, 5, 403},  // the first of equal highest tiers
      {{403, 401}, 1, 0},              // tier 2 no row has
      {{411}, 0, 411},                 // a single tier 1 is the highest
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tiers " << c.tiers.size() << " used " << c.used);
    EXPECT_EQ(RebateTierOnShow(c.tiers, c.used), c.shown);
  }
}

TEST_F(OpeningPagesTest, GiftPackContentsInOrderEachOnce) {
  using Contents = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    std::vector<int32_t> rewards;
    Contents contents;
  };
  const Case cases[] = {
      {{12}, {}},                  // neither contents nor a pool
      {{10}, {{21, 1}, {22, 1}}},  // listed items, the 0 left out
      {{11},
       {{22, 1}, {23, 5}, {24, 2}, {26, 4}}},  // listed, then the pool rows in range: 22 keeps 1, 23 its list-1 count
      {{13, 10}, {{25, 3}, {21, 1}, {22, 1}}},
      {{10, 11}, {{21, 1}, {22, 1}, {23, 5}, {24, 2}, {26, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first reward " << (c.rewards.empty() ? 0 : c.rewards.front()));
    EXPECT_EQ(GiftPackContents(c.rewards), c.contents);
  }
}

}  // namespace
}  // namespace game::activities
