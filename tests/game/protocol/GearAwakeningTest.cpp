// The awakening commands: each sender's exact body, what 1610 and 1414 reach; and the box rules: the payment an
// opening chooses (the free opening, keys, gold, gold short) and the result panel's "again".
#include <gtest/gtest.h>

#include "app/Global.h"
#include "game/protocol/GearAwakening.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/rules/AwakenRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;
namespace aw = game::rules::awaken;

class GearAwakeningTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterGearAwakening(pn);
  }
};

TEST_F(GearAwakeningTest, SendersWriteTheirBodiesExactly) {
  const SentBody cases[] = {
      {"SendOpenAwakenBox", {Value(1), Value(1)}, R"("count":1,"useType":1)"},
      {"SendOpenAwakenBox", {Value(10), Value(0)}, R"("count":10,"useType":0)"},
      {"RequestAwakeningQuestReward", {Value(902)}, R"("jueXingQuestId":902)"},
  };
  ExpectBodies(cases);
}

TEST_F(GearAwakeningTest, RepliesReachTheBoxAndTheQuestList) {
  const std::string won = R"("itemIds":[912],"itemCounts":[5],"suiPian":30,"useType":1,"NetGroup":[])";
  // A failed opening only hides the waiting panel.
  host.shown.insert("PanelJueXingBox");
  Reply(1600, 1610, R"("result":3,)" + won);
  EXPECT_TRUE(host.Called("CloseWaiting player"));
  EXPECT_FALSE(host.Called("PanelJueXingBox.ShowOpenResult/4"));
  Reply(1600, 1610, R"("result":0,)" + won);
  EXPECT_TRUE(host.Called("PanelJueXingBox.ShowOpenResult/4"));
  host.shown.clear();
  Reply(1600, 1610, R"("result":0,)" + won);
  EXPECT_FALSE(host.Called("PanelJueXingBox.ShowOpenResult/4"));

  // The claim: the rewards, then the rows and the box's hint redrawn.
  host.shown = {"PanelAwakenQuestList", "PanelJueXingBox"};
  Reply(1400, 1414, R"("jueXingQuestId":901,"itemIds":[1,4104],"itemCounts":[5000,1])");
  EXPECT_TRUE(host.Called("CloseWaiting player"));
  EXPECT_TRUE(host.Called("PanelGetRewardsShow.SetData/2"));
  EXPECT_TRUE(host.Called("PanelAwakenQuestList.Refresh/0"));
  EXPECT_TRUE(host.Called("PanelJueXingBox.Refresh/0"));
}

TEST_F(GearAwakeningTest, EveryFailedOpeningReArmsTheButtons) {
  auto armed = [&] { return global.GetInt("mayOpenOneBox", -1) == 1 && global.GetInt("mayOpenTenBoxes", -1) == 1; };
  // A reply that opened nothing.
  global.SetInt("mayOpenOneBox", 0);
  global.SetInt("mayOpenTenBoxes", 0);
  Reply(1600, 1610, R"("result":2,"itemIds":[],"itemCounts":[])");
  EXPECT_TRUE(armed());
  // A refusal: the stack's negative "ret" for 1609.
  global.SetInt("mayOpenTenBoxes", 0);
  pn.CB_Refused(net::JsonCodec::Decode(R"({"ret":-221,"func":1609})"));
  EXPECT_TRUE(armed());
  // Another command's refusal leaves a guard that is out.
  global.SetInt("mayOpenOneBox", 0);
  pn.CB_Refused(net::JsonCodec::Decode(R"({"ret":-215,"func":1523})"));
  EXPECT_EQ(global.GetInt("mayOpenOneBox", -1), 0);
}

TEST(AwakenRules, TheOpeningsPayment) {
  struct One {
    int32_t freeUsed, keys;
    int64_t gold;
    std::optional<int32_t> useType;
  };
  const One ones[] = {
      {1, 0, 79, std::nullopt},    // free opening used, no key, gold short
      {1, 0, 80, aw::kPayNoKeys},  // gold
      {0, 0, 0, aw::kPayNoKeys},   // the free opening
      {0, 3, 0, aw::kPayNoKeys},   // the free opening before keys
      {1, 1, 0, aw::kPayKeys},     // a key
  };
  for (const One& c : ones)
    EXPECT_EQ(aw::UseTypeForOne(c.freeUsed, c.keys, c.gold), c.useType) << c.freeUsed << "/" << c.keys << "/" << c.gold;
  EXPECT_EQ(aw::UseTypeForTen(9, 680), aw::kPayNoKeys);
  EXPECT_EQ(aw::UseTypeForTen(9, 679), std::nullopt);
  EXPECT_EQ(aw::UseTypeForTen(10, 0), aw::kPayKeys);

  // "Again" never looks at the free opening.
  EXPECT_EQ(aw::UseTypeForAgain(10, false, 10, 0), aw::kPayKeys);
  EXPECT_EQ(aw::UseTypeForAgain(10, false, 9, 679), std::nullopt);
  EXPECT_EQ(aw::UseTypeForAgain(10, false, 9, 680), aw::kPayNoKeys);
  EXPECT_EQ(aw::UseTypeForAgain(1, true, 0, 80), aw::kPayNoKeys);
  EXPECT_EQ(aw::UseTypeForAgain(1, true, 0, 79), std::nullopt);
  EXPECT_EQ(aw::UseTypeForAgain(1, false, 0, 80), aw::kPayNoKeys);
  EXPECT_EQ(aw::GoldPrice(1), 80);
  EXPECT_EQ(aw::GoldPrice(10), 680);
}

}  // namespace
