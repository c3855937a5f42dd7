// The stack's gem commands against its world: inlay and take-off with the general's totals and set bonuses,
// refine and keeping the roll, compose by hand and by batch, decompose into dust; every refusal leaves the world
// as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "devstack/GameCommands.h"
#include "devstack/GameWorld.h"
#include "devstack/GearCommands.h"
#include "devstack/GeneralCommands.h"
#include "devstack/StageFights.h"
#include "game/rules/GemRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/devstack/GearWorldFixture.h"

namespace {

using core::Value;
using devstack::CommandContext;
namespace gem = game::rules::gem;

// Adds the gem commands to the shared gear world. Tests name gems by their uid in a new player's
// starting set: 1 to 6 are of one kind, 7 has quality 2 and metal, 9 has quality 3, and 10 has
// quality 4 and fire. A change to that set breaks the numbers used here.
class GearCommandsTest : public devstacktest::GearWorldFixture {
 protected:
  void SetUp() override {
    Open("gems", 5300);
    auto tables = devstack::CsvFolderTables::Open(devstack::DefaultTablesFolder());
    ASSERT_TRUE(tables) << tables.error();
    devstack::RegisterGearCommands(table, tables.value());
    // Entry 90 is the dust. Later sums start from these amounts: 100000 - 10000 coins after
    // composing, 1000 + 2000 dust after decomposing.
    SetAccount(R"({"money":100000,"values":{"90":1000}})");
  }
  // Mode 1 puts the gem on and mode 0 takes it off. The uid isn't checked here, so the refusal
  // cases can pass one that doesn't exist.
  std::string Inlay(int mode, int uid, int pos, int general = 1003) {
    return R"({"func":5301,"modeType":)" + std::to_string(mode) + R"(,"partnerId":)" + std::to_string(general) +
           R"(,"stoneId":)" + std::to_string(uid) + R"(,"pos":)" + std::to_string(pos) + "}";
  }
};

TEST_F(GearCommandsTest, ANewPlayerStartsWithLooseGemsOfTheFirstKinds) {
  const std::vector<Value> stones = Stones();
  // Without this check an empty list would pass, since the loop would test nothing.
  ASSERT_FALSE(stones.empty());
  for (const Value& s : stones) {
    EXPECT_EQ(Int(s, "partnerId"), 0);
    EXPECT_TRUE(gem::IsKind(Int(s, "itemId")));
  }
}

TEST_F(GearCommandsTest, InlayWritesWearerSlotTotalsAndBonusesAndTakeOffEmptiesTheGemsOwnSlot) {
  // Kept for both halves of the test: putting the gem on adds to this power, and taking it off has
  // to lead back to exactly this value.
  const int powerBefore = Int(General(), "power");
  std::vector<Value> sent;
  // Gem 7 is a quality-2 gem with metal 2: the metal total 2 reaches the first metal bonus (dot 2).
  Value reply = Run(Inlay(1, 7, 3), nullptr, &sent);
  EXPECT_EQ(Int(reply, "subFunc"), 5302);
  EXPECT_EQ(Int(reply, "pos"), 3);
  EXPECT_EQ(Int(reply, "stoneId"), 7);
  EXPECT_EQ(Int(reply, "oldPower"), powerBefore);
  EXPECT_EQ(Int(reply, "newPower"), powerBefore + 2 * gem::kPowerPerElementPoint);
  EXPECT_EQ(Int(Stone(7), "partnerId"), 1003);
  EXPECT_EQ(Int(Stone(7), "pos"), 3);
  // Entry 23 is the general's metal total, here 2 from the one gem. Entry 28 holds the bonus
  // reached by it, 6010, and entry 29 stays 0.
  EXPECT_EQ(Entry(General(), gem::kGeneralEntries, 23), 2);
  EXPECT_EQ(Entry(General(), gem::kGeneralEntries, 28), 6010);
  EXPECT_EQ(Entry(General(), gem::kGeneralEntries, 29), 0);
  int updates = 0;
  for (const Value& r : sent) updates += Int(r, "func") == 2 ? 1 : 0;
  EXPECT_EQ(updates, 2);  // the gem, the general

  // The panel sends its chosen slot with a take-off; the gem's own slot is the one emptied.
  reply = Run(Inlay(0, 7, 5));
  // The request said slot 5, but the gem sits in slot 3, and the reply has to name the slot that
  // was really emptied.
  EXPECT_EQ(Int(reply, "pos"), 3);
  EXPECT_EQ(Int(Stone(7), "partnerId"), 0);
  EXPECT_EQ(Int(Stone(7), "pos"), 0);
  EXPECT_EQ(Entry(General(), gem::kGeneralEntries, 23), 0);
  EXPECT_EQ(Entry(General(), gem::kGeneralEntries, 28), 0);
  EXPECT_EQ(Int(General(), "power"), powerBefore);
}

TEST_F(GearCommandsTest, RefusalsLeaveTheWorldAsItWas) {
  // Gem 1 stays in slot 1 of general 1003 for the whole test. The cases for a worn gem and for a
  // full slot depend on it.
  Run(Inlay(1, 1, 1));
  struct Case {
    const char* what;
    std::string json;
    int ret;
  };
  // Each request breaks one rule and has to give that rule's own code. The ids 1,2,3,4 are four of
  // one kind, so only the worn gem 1 is wrong; 2,3,4,7 fail because gem 7 is of another kind;
  // 2,3,4,4 are four entries but three gems.
  const Case cases[] = {
      {"a gem of no one's", Inlay(1, 999, 2), devstack::kRetGemNotOwned},
      {"a worn gem put on again", Inlay(1, 1, 2), devstack::kRetGemWorn},
      {"a full slot", Inlay(1, 2, 1), devstack::kRetGemSlotTaken},
      {"slot 0", Inlay(1, 2, 0), devstack::kRetGemSlotTaken},
      {"slot 7", Inlay(1, 2, 7), devstack::kRetGemSlotTaken},
      {"a loose gem taken off", Inlay(0, 2, 1), devstack::kRetGemWorn},
      {"a general not owned", Inlay(1, 2, 2, 1001), devstack::kRetGeneralNotOwned},
      {"a loose gem refined", R"({"func":5303,"stoneId":2})", devstack::kRetGemWorn},
      {"a roll kept with none pending", R"({"func":5305,"modeType":1})", devstack::kRetGemNoRoll},
      {"three gems composed", R"({"func":5307,"modeType":0,"ids":"2,3,4","quality":2})", devstack::kRetGemCompose},
      {"a worn gem composed", R"({"func":5307,"modeType":0,"ids":"1,2,3,4","quality":2})", devstack::kRetGemWorn},
      {"kinds mixed", R"({"func":5307,"modeType":0,"ids":"2,3,4,7","quality":2})", devstack::kRetGemCompose},
      {"one gem twice", R"({"func":5307,"modeType":0,"ids":"2,3,4,4","quality":2})", devstack::kRetGemCompose},
      {"past the top kind", R"({"func":5307,"modeType":1,"ids":"","quality":11})", devstack::kRetGemCompose},
      {"a batch with no four", R"({"func":5307,"modeType":1,"ids":"","quality":4})", devstack::kRetGemCompose},
      {"a worn gem decomposed", R"({"func":5320,"ids":"1"})", devstack::kRetGemWorn},
      {"a gem decomposed twice", R"({"func":5320,"ids":"2,2"})", devstack::kRetGemNotOwned},
      {"an unknown gem decomposed", R"({"func":5320,"ids":"2,999"})", devstack::kRetGemNotOwned},
      {"uids that are no numbers", R"({"func":5320,"ids":"2;DROP"})", devstack::kRetBadCommand},
  };
  for (const Case& c : cases) {
    const std::string before = Snapshot();
    int ret = 0;
    Run(c.json, &ret);
    EXPECT_EQ(ret, c.ret) << c.what;
    // Comparing after every case also means that the next one starts from the same world.
    EXPECT_EQ(Snapshot(), before) << c.what;
  }
  // Unpaid costs.
  SetAccount(R"({"money":5000,"values":{"90":100}})");
  // These requests are valid except for the price. Gem 1 is worn, so its refinement gets as far as
  // the dust. Four gems cost 10000 coins against the 5000 held, and the batch finds its four among
  // the loose gems 2 to 6.
  const std::pair<std::string, int> unpaid[] = {
      {R"({"func":5303,"stoneId":1})", devstack::kRetGemNoDust},
      {R"({"func":5307,"modeType":0,"ids":"2,3,4,5","quality":2})", devstack::kRetNotEnoughCoins},
      {R"({"func":5307,"modeType":1,"ids":"","quality":2})", devstack::kRetNotEnoughCoins}};
  for (const auto& [json, code] : unpaid) {
    const std::string before = Snapshot();
    int ret = 0;
    Run(json, &ret);
    EXPECT_EQ(ret, code) << json;
    EXPECT_EQ(Snapshot(), before) << json;
  }
}

TEST_F(GearCommandsTest, RefineCostsDustAndKeepsOneRollUntilItIsKept) {
  SetAccount(R"({"values":{"90":5000}})");
  // A loose gem can't be refined, so it has to be worn first.
  Run(Inlay(1, 10, 1));  // quality 4, fire 3
  Value reply = Run(R"({"func":5303,"stoneId":10})");
  EXPECT_EQ(Int(reply, "subFunc"), 5304);
  EXPECT_EQ(Entry(Account(), gem::kAccountEntries, 90), 5000 - gem::RefineDust(4));
  const std::vector<int> fires = Ints(reply, "fires");
  // Each element list holds two values: the current amount, then the rolled one. The roll is
  // random, so it is checked only against its range, from 1 to the maximum for quality 4.
  ASSERT_EQ(fires.size(), 2u);
  EXPECT_EQ(fires[0], 3);
  EXPECT_GE(fires[1], 1);
  EXPECT_LE(fires[1], gem::MaxAmount(4));
  EXPECT_EQ(Ints(reply, "metals"), (std::vector<int>{0, 0}));  // an element the gem lacks stays out
  EXPECT_EQ(Int(Stone(10), "fire"), 3);                        // nothing changes before it is kept

  reply = Run(R"({"func":5305,"modeType":1})");
  EXPECT_EQ(Int(reply, "subFunc"), 5306);
  EXPECT_EQ(Int(Stone(10), "fire"), fires[1]);
  // Entry 26 is the fire total. Gem 10 is the only one worn, so the total equals its new amount.
  EXPECT_EQ(Entry(General(), gem::kGeneralEntries, 26), fires[1]);
  int ret = 0;
  Run(R"({"func":5305,"modeType":1})", &ret);
  // Keeping a roll uses it up, so the same command is refused the second time.
  EXPECT_EQ(ret, devstack::kRetGemNoRoll);
}

TEST_F(GearCommandsTest, ComposeTurnsFourGemsIntoOneOfTheNextKindForCoins) {
  const size_t before = Stones().size();
  Value reply = Run(R"({"func":5307,"modeType":0,"ids":"2,3,4,5","quality":2})");
  EXPECT_EQ(Int(reply, "subFunc"), 5308);
  EXPECT_EQ(Ints(reply, "removeIds"), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(Ints(reply, "getItemIds"), (std::vector<int>{4251}));
  EXPECT_EQ(Int(reply, "needSumMoney"), 10000);
  EXPECT_EQ(Int(Account(), "money"), 90000);
  // Four gems go and one comes, so the count falls by 3.
  EXPECT_EQ(Stones().size(), before - 3);
  for (int uid : {2, 3, 4, 5}) EXPECT_TRUE(Stone(uid).IsNull()) << uid;
  const Value made = Stones().back();
  EXPECT_EQ(Int(made, "itemId"), 4251);
  EXPECT_EQ(Int(made, "partnerId"), 0);
  // The new gem needs a uid of its own, above the starting gems used here, the highest of which is
  // 10.
  EXPECT_GT(Int(made, "instanceId"), 10);

  // The batch takes every four of the material kind: 4250 has two left (1 and 6), so no four.
  int ret = 0;
  Run(R"({"func":5307,"modeType":1,"ids":"","quality":2})", &ret);
  EXPECT_EQ(ret, devstack::kRetGemCompose);
}

TEST_F(GearCommandsTest, DecomposeGivesDustByQualityAndRemovesTheGems) {
  std::vector<Value> sent;
  Value reply = Run(R"({"func":5320,"ids":"7,9"})", nullptr, &sent);
  EXPECT_EQ(Int(reply, "subFunc"), 5321);
  // Quality 2 gives 800 dust and quality 3 gives 1200, so the reply says 2000 and the stored dust
  // goes from 1000 to 3000.
  EXPECT_EQ(Int(reply, "getStoneScore"), gem::DecomposeDust(2) + gem::DecomposeDust(3));
  EXPECT_EQ(Ints(reply, "stoneIds"), (std::vector<int>{7, 9}));
  EXPECT_EQ(Entry(Account(), gem::kAccountEntries, 90), 1000 + 800 + 1200);
  EXPECT_TRUE(Stone(7).IsNull());
  // The removal travels as an update with "removed" set.
  bool removedSent = false;
  for (const Value& r : sent)
    if (r.DebugString().find("\"removed\"") != std::string::npos) removedSent = true;
  EXPECT_TRUE(removedSent);
  // Nothing to decompose is no refusal and gives nothing.
  reply = Run(R"({"func":5320,"ids":""})");
  EXPECT_EQ(Int(reply, "getStoneScore"), 0);
}

}  // namespace
