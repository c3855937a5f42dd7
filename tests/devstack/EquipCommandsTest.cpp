// The stack's equipment commands against its world: strengthening by coins and by materials, promotion at the
// cap, awakening and its reset, the reset of all six pieces; every refusal leaves the world as it was.
#include <gtest/gtest.h>

#include "devstack/EquipCommands.h"
#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/GeneralCommands.h"
#include "devstack/HomeCommands.h"
#include "game/rules/EquipRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/devstack/GearWorldFixture.h"

namespace {

using core::Value;
using devstack::CommandContext;
namespace eq = game::rules::equip;

// GoogleTest builds a new fixture object for each TEST_F and runs SetUp again, so the balances
// below hold at the start of every test. Inside one test the commands run one after another on the
// same account and general, and later expectations build on what earlier commands left.
class EquipCommandsTest : public devstacktest::GearWorldFixture {
 protected:
  void SetUp() override {
    Open("equipment", 1600);
    // The handlers must be in the table before a test sends the 16xx commands through Run.
    devstack::RegisterEquipCommands(table);
    // Later totals count down from these balances. The 200 diamonds for undoing an awakening use
    // up the 100 free ones and 100 of the 150, leaving 50, and the full reset then takes 2,
    // leaving 48. Changing a number here shifts those expectations.
    SetAccount(R"({"LV":30,"money":100000,"gmoney":150,"gmoneyFree":100,"values":{"20":60,"28":10}})");
    // Level 30 lies well above the grade 0 cap of 10, so the cap is what stops a slot unless a
    // test lowers the general.
    SetGeneral(R"({"level":30})");
  }
};

TEST_F(EquipCommandsTest, StrengtheningByCoinsOneStepOrAsFarAsTheCapAndTheCoinsGo) {
  // Read before the command, because Run changes the stored general and the reply's oldPower has
  // to match the earlier value.
  const int powerBefore = Int(General(), "power");
  std::vector<Value> sent;
  Value reply = Run(R"({"func":1601,"partnerId":1003,"equipIndex":0,"oneClick":0,"ids":"","nums":""})", nullptr, &sent);
  EXPECT_EQ(Int(reply, "subFunc"), 1602);
  EXPECT_EQ(Int(reply, "oldLV"), 1);
  EXPECT_EQ(Int(reply, "LV"), 2);
  EXPECT_EQ(Int(reply, "oldPower"), powerBefore);
  // General() is read again here, so the power in the reply must equal the one saved in the
  // record.
  EXPECT_EQ(Int(reply, "Power"), Int(General(), "power"));
  EXPECT_GT(Int(reply, "Power"), powerBefore);
  // The price is looked up by the level being left, here 1, and by the slot.
  EXPECT_EQ(Int(Account(), "money"), 100000 - eq::SlotLevelMoney(1, 0));
  EXPECT_EQ(Ints(General(), "equipsLvs"), (std::vector<int32_t>{2, 1, 1, 1, 1, 1}));
  // The general, the account: func 2 updates after the reply.
  int updates = 0;
  for (const Value& r : sent) updates += Int(r, "func") == 2 ? 1 : 0;
  EXPECT_EQ(updates, 2);

  // One click on slot 3 climbs to grade 0's cap, 10: the steps of levels 1..9 of column 2.
  reply = Run(R"({"func":1601,"partnerId":1003,"equipIndex":3,"oneClick":1,"ids":"","nums":""})");
  EXPECT_EQ(Int(reply, "LV"), 10);
  int64_t spent = 0;
  // Climbing from 1 to 10 takes nine payments, for levels 1 to 9; level 10 itself is reached, not
  // paid from.
  for (int level = 1; level < 10; ++level) spent += eq::SlotLevelMoney(level, 3);
  EXPECT_EQ(Int(Account(), "money"), 100000 - eq::SlotLevelMoney(1, 0) - spent);

  // Never past the general's own level.
  SetGeneral(R"({"level":4})");
  reply = Run(R"({"func":1601,"partnerId":1003,"equipIndex":1,"oneClick":1,"ids":"","nums":""})");
  // The lower of the two limits wins: the grade would allow 10, the general only 4.
  EXPECT_EQ(Int(reply, "LV"), 4);
}

TEST_F(EquipCommandsTest, TheSpecialSlotsClimbWithTheirOwnMaterialsAndKeepTheRestOfTheExperience) {
  // More is held than the command names, 5 against 3 and 2 against 1, so the leftovers of 2 and 1
  // show that just the listed counts are used up.
  Give(4201, 5);
  Give(4203, 2);
  // 3 x 50 + 600 = 750: levels 1..4 need 100, 150, 200, 250; 50 stays toward level 5's 300.
  Value reply = Run(R"({"func":1601,"partnerId":1003,"equipIndex":4,"oneClick":0,"ids":"4201,4203","nums":"3,1"})");
  EXPECT_EQ(Int(reply, "oldLV"), 1);
  // One command with oneClick 0 climbs four levels here: on this slot the experience handed in
  // decides how far it goes, unlike the single step of a coin slot.
  EXPECT_EQ(Int(reply, "LV"), 5);
  EXPECT_EQ(Ints(General(), "equipsExps")[4], 50);
  EXPECT_EQ(Held(4201), 2);
  EXPECT_EQ(Held(4203), 1);
  EXPECT_EQ(Int(Account(), "money"), 100000);  // experience costs no coins
}

TEST_F(EquipCommandsTest, PromotionAwakeningAndBothResets) {
  // One stone goes into slot 0's promotion and comes back with the reset, so the count runs 3, 2,
  // 3.
  Give(eq::kPromotionStone, 3);
  Give(eq::kAwakenStone, 2);
  // These levels are written straight into the record without paying for them. The refund expected
  // further down therefore has to follow from the stored levels and grades, not from what was
  // spent in this test.
  SetGeneral(R"({"equipsLvs":[10,1,1,1,10,1]})");
  // Slot 0 at grade 0's cap: coins and one stone.
  Value reply = Run(R"({"func":1603,"partnerId":1003,"equipIndex":0})");
  EXPECT_EQ(Int(reply, "subFunc"), 1604);
  EXPECT_EQ(Int(reply, "oldShengPin"), 0);
  EXPECT_EQ(Int(reply, "ShengPin"), 1);
  EXPECT_EQ(Held(eq::kPromotionStone), 2);
  EXPECT_EQ(Int(Account(), "money"), 100000 - eq::shengPingNormMoney[0]);
  // Slot 4: coins and 50 of the 60 points of values "20".
  reply = Run(R"({"func":1603,"partnerId":1003,"equipIndex":4})");
  EXPECT_EQ(Int(reply, "ShengPin"), 1);
  EXPECT_EQ(Int(*Account().AsMap().Get("values"), "20"), 10);
  // Slot 4 is charged from a different price table than slot 0; index 0 in both is the grade being
  // left.
  EXPECT_EQ(Int(Account(), "money"), 100000 - eq::shengPingNormMoney[0] - eq::shengPingSpeicalMoney[0]);
  EXPECT_EQ(Ints(General(), "equipsShengPins"), (std::vector<int32_t>{1, 0, 0, 0, 1, 0}));

  // Awakening from level 25 with its one stone; taking it back costs 200 diamonds (free first) and refunds.
  reply = Run(R"({"func":1605,"partnerId":1003,"equipIndex":2})");
  // Slot 2 is still at level 1 and grade 0, so awakening does not ask for a slot at its cap as
  // promotion does.
  EXPECT_EQ(Int(reply, "JueXing"), 1);
  EXPECT_EQ(Held(eq::kAwakenStone), 1);
  reply = Run(R"({"func":1607,"partnerId":1003,"equipIndex":2})");
  EXPECT_EQ(Int(reply, "subFunc"), 1608);
  EXPECT_EQ(Ints(General(), "equipsJueXings")[2], 0);
  EXPECT_EQ(Held(eq::kAwakenStone), 2);
  EXPECT_EQ(Int(Account(), "gmoneyFree"), 0);
  EXPECT_EQ(Int(Account(), "gmoney"), 50);

  // The reset gives back slot 0's stone, slot 4's experience as materials (9 levels: 100 + ... + 500 = 2700,
  // 2000 + 600 + 2 x 50), the coins of strengthening and promotion (1500 + 100 + ... + 900, 5000) and slot 4's 50
  // points, for 5 / 5 + 1 = 2 gold, and leaves every piece untouched.
  const int powerBefore = Int(General(), "power");
  // Taken after both promotions were paid, so the refund is measured on its own.
  const int coinsBefore = Int(Account(), "money");
  reply = Run(R"({"func":1611,"partnerId":1003})");
  EXPECT_EQ(Int(reply, "subFunc"), 1612);
  // Ids and counts are parallel lists. Coins and points travel as entries too: id 1 carries the
  // 11000 that reach money, and 905 the 50 that bring value "20" from 10 back to 60.
  EXPECT_EQ(Ints(reply, "itemIds"), (std::vector<int32_t>{eq::kPromotionStone, 4204, 4203, 4201, 1, 905}));
  EXPECT_EQ(Ints(reply, "itemCounts"), (std::vector<int32_t>{1, 1, 1, 2, 11000, 50}));
  EXPECT_EQ(Int(reply, "costGMoney"), 2);
  EXPECT_EQ(Int(Account(), "money"), coinsBefore + 11000);
  // The free diamonds are already at 0, so both come out of the 50 left in gmoney.
  EXPECT_EQ(Int(Account(), "gmoney"), 48);
  EXPECT_EQ(Int(*Account().AsMap().Get("values"), "20"), 60);
  EXPECT_EQ(Held(eq::kPromotionStone), 3);
  EXPECT_EQ(Held(4204), 1);
  EXPECT_EQ(Ints(General(), "equipsLvs"), (std::vector<int32_t>{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(Ints(General(), "equipsShengPins"), (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Int(reply, "oldPower"), powerBefore);
  EXPECT_LT(Int(reply, "Power"), powerBefore);
}

TEST_F(EquipCommandsTest, RefusalsChangeNothing) {
  // Two of each let the cases fail for their own reason: 4201 listed twice with 1 each would be
  // covered by the stock, 4211 is held but belongs to another slot, and only the request for 3
  // exceeds what is there.
  Give(4201, 2);
  Give(4211, 2);
  struct Case {
    const char* what;
    const char* general;  // members set on the general first
    const char* command;
    int ret;
  };
  // Both limits on strengthening, the grade's cap and the general's level, answer with the same
  // code. In the last row a coin slot at level 9 and grade 0 still counts as nothing to reset.
  const Case cases[] = {
      {"not owned", "{}", R"({"func":1601,"partnerId":1001,"equipIndex":0,"oneClick":0})",
       devstack::kRetGeneralNotOwned},
      {"no such slot", "{}", R"({"func":1601,"partnerId":1003,"equipIndex":6,"oneClick":0})", devstack::kRetBadCommand},
      {"at the grade's cap", R"({"equipsLvs":[10,1,1,1,1,1]})",
       R"({"func":1601,"partnerId":1003,"equipIndex":0,"oneClick":0})", devstack::kRetEquipAtCap},
      {"at the general's level", R"({"level":1})", R"({"func":1601,"partnerId":1003,"equipIndex":0,"oneClick":0})",
       devstack::kRetEquipAtCap},
      {"materials on a coin slot", "{}",
       R"({"func":1601,"partnerId":1003,"equipIndex":0,"oneClick":0,"ids":"4201","nums":"1"})",
       devstack::kRetBadCommand},
      {"no materials on slot 4", "{}", R"({"func":1601,"partnerId":1003,"equipIndex":4,"oneClick":0})",
       devstack::kRetEquipMaterials},
      {"slot 5's material on slot 4", "{}",
       R"({"func":1601,"partnerId":1003,"equipIndex":4,"oneClick":0,"ids":"4211","nums":"1"})",
       devstack::kRetEquipMaterials},
      {"one material twice", "{}",
       R"({"func":1601,"partnerId":1003,"equipIndex":4,"oneClick":0,"ids":"4201,4201","nums":"1,1"})",
       devstack::kRetEquipMaterials},
      {"more than held", "{}", R"({"func":1601,"partnerId":1003,"equipIndex":4,"oneClick":0,"ids":"4201","nums":"3"})",
       devstack::kRetEquipMaterials},
      {"a count of 0", "{}", R"({"func":1601,"partnerId":1003,"equipIndex":4,"oneClick":0,"ids":"4201","nums":"0"})",
       devstack::kRetEquipMaterials},
      {"lists of different lengths", "{}",
       R"({"func":1601,"partnerId":1003,"equipIndex":4,"oneClick":0,"ids":"4201","nums":"1,1"})",
       devstack::kRetBadCommand},
      {"a list that is no numbers", "{}",
       R"({"func":1601,"partnerId":1003,"equipIndex":4,"oneClick":0,"ids":"42x1","nums":"1"})",
       devstack::kRetBadCommand},
      {"promotion below the cap", "{}", R"({"func":1603,"partnerId":1003,"equipIndex":0})",
       devstack::kRetEquipNotAtCap},
      {"promotion past grade 25", R"({"equipsShengPins":[25,0,0,0,0,0],"equipsLvs":[140,1,1,1,1,1]})",
       R"({"func":1603,"partnerId":1003,"equipIndex":0})", devstack::kRetEquipAtCap},
      {"promotion without stones", R"({"equipsLvs":[10,1,1,1,1,1]})",
       R"({"func":1603,"partnerId":1003,"equipIndex":0})", devstack::kRetNotEnoughItems},
      {"promotion without points", R"({"equipsLvs":[1,1,1,1,1,10]})",
       R"({"func":1603,"partnerId":1003,"equipIndex":5})", devstack::kRetEquipPoints},
      {"awakening at the top", R"({"equipsJueXings":[5,0,0,0,0,0]})",
       R"({"func":1605,"partnerId":1003,"equipIndex":0})", devstack::kRetEquipAtCap},
      {"awakening without stones", "{}", R"({"func":1605,"partnerId":1003,"equipIndex":0})",
       devstack::kRetNotEnoughItems},
      {"nothing awakened", "{}", R"({"func":1607,"partnerId":1003,"equipIndex":0})", devstack::kRetEquipNothing},
      {"nothing to reset", R"({"equipsLvs":[9,1,1,1,1,1]})", R"({"func":1611,"partnerId":1003})",
       devstack::kRetEquipNothing},
  };
  // Each round restores the baseline first and then lays the case's own members over it; without
  // that, a grade or level from one row would leak into the next.
  for (const Case& c : cases) {
    SetGeneral(
        R"({"level":30,"equipsLvs":[1,1,1,1,1,1],"equipsShengPins":[0,0,0,0,0,0],"equipsJueXings":[0,0,0,0,0,0]})");
    SetGeneral(c.general);
    // Taken after the setup, which itself alters the world, so a difference can only come from the
    // command.
    const std::string before = Snapshot();
    int ret = 0;
    Run(c.command, &ret);
    EXPECT_EQ(ret, c.ret) << c.what;
    EXPECT_EQ(Snapshot(), before) << c.what;
  }
  // The player level gates awakening, the diamonds its reset.
  SetAccount(R"({"LV":24})");
  int ret = 0;
  const std::string before = Snapshot();
  Run(R"({"func":1605,"partnerId":1003,"equipIndex":0})", &ret);
  // Level 24 is one short of the 25 needed. No awakening stones are held either, so this code also
  // shows that the level is tested before the stones.
  EXPECT_EQ(ret, devstack::kRetEquipLevelLocked);
  // Something must be awakened, or the command would stop at kRetEquipNothing before reaching the
  // price.
  SetGeneral(R"({"equipsJueXings":[2,0,0,0,0,0]})");
  // Together 199, one less than the 200 the same command cost in the test above.
  SetAccount(R"({"gmoney":100,"gmoneyFree":99})");
  const std::string poor = Snapshot();
  Run(R"({"func":1607,"partnerId":1003,"equipIndex":0})", &ret);
  EXPECT_EQ(ret, devstack::kRetNotEnoughDiamonds);
  // The free diamonds are spent first, so this also catches a refusal that had already taken the
  // 99.
  EXPECT_EQ(Snapshot(), poor);
  (void)before;
}

}  // namespace
