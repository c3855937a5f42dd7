// The gem commands: every sender's exact body, and what each 5300 reply writes into the gem store and whom it calls.
#include <gtest/gtest.h>

#include "app/Global.h"
#include "core/Log.h"
#include "game/protocol/GearGems.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;

using prototest::Json;

// Starts each test with two gems of the same item: 77 is loose (partnerId 0) and 78 is worn by
// general 1002. The tests tell the wearer rules apart by these two uids.
class GearGemsTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterGearGems(pn);
    Value stones = Value::MakeMap();
    for (int uid : {77, 78}) {
      // A new record for each uid, because the gems must be able to change their wearer
      // independently.
      auto record = core::MakeRef<net::DynNetObject>();
      record->SetInt("instanceId", uid);
      record->SetInt("itemId", 4252);
      record->SetInt("partnerId", uid == 78 ? 1002 : 0);
      stones.AsMap().Set(uid, Value(record));
    }
    global.SetObject(game::protocol::store::StoneMap, stones);
  }
  void Reply(int32_t subFunc, const std::string& members) { ProtocolFixture::Reply(5300, subFunc, members); }
  // Looks the gem up afresh on every call and gives null once it has left the store. The pointer
  // is borrowed from the stored record, so it should not be kept across a reply that may remove
  // the gem.
  net::DynNetObject* Stone(int uid) {
    Value map = pn.StoredMap(game::protocol::store::StoneMap);
    const Value* v = map.AsMap().Get(uid);
    return v ? v->ObjectAs<net::DynNetObject>() : nullptr;
  }
};

TEST_F(GearGemsTest, SendersWriteTheirBodiesExactly) {
  auto list = [](std::vector<int32_t> v) {
    Value l = Value::MakeList();
    for (int32_t n : v) l.AsList().push_back(Value(n));
    return l;
  };
  // SendInlayGem takes position 3 before gem 77 but writes stoneId before pos. SendComposeGems
  // likewise takes the quality before the list and writes it last; an empty list still yields
  // "ids":"". Senders without arguments expect an empty body.
  const SentBody cases[] = {
      // The body's order is not the arguments'.
      {"SendInlayGem",
       {Value(1), Value(1001), Value(3), Value(77)},
       R"("modeType":1,"partnerId":1001,"stoneId":77,"pos":3)"},
      {"SendRefineGem", {Value(77)}, R"("stoneId":77)"},
      {"SendApplyRefine", {Value(1)}, R"("modeType":1)"},
      {"SendComposeGems", {Value(0), Value(3), list({4, 9, 12, 30})}, R"("modeType":0,"ids":"4,9,12,30","quality":3)"},
      {"SendComposeGems", {Value(1), Value(3), list({})}, R"("modeType":1,"ids":"","quality":3)"},
      {"SendDecomposeGems", {list({77})}, R"("ids":"77")"},
      {"SendStoneChapterListChest", {Value(2)}, R"("chapterId":2)"},
      {"SendStoneChapterChest", {Value(2)}, R"("chapterId":2)"},
      {"SendStoneRockPaperScissors", {Value(2), Value(3), Value(1)}, R"("chapterId":2,"pos":3,"caiQuan":1)"},
      {"SendStoneDice", {Value(2), Value(4)}, R"("chapterId":2,"pos":4)"},
      {"SendStoneBattleBuy", {}, ""},
      {"SendStoneRankRequest", {}, ""},
  };
  ExpectBodies(cases);
}

TEST_F(GearGemsTest, TheInlayReplyWritesOnlyAWearerThatFitsAndAlwaysReachesThePanel) {
  struct Case {
    const char* what;
    int mode, uid, wearerAfter;
  };
  // Putting on (mode 1) writes the wearer only if the gem is loose: 77 goes from 0 to 1001, while
  // 78 keeps 1002. Taking off (mode 0) ends at 0 for both, even though the reply names 1001 and 78
  // was worn by 1002.
  const Case cases[] = {
      {"a loose gem put on", 1, 77, 1001},
      {"a gem of another general put on", 1, 78, 1002},
      {"a worn gem taken off", 0, 78, 0},
      {"a loose gem taken off stays loose", 0, 77, 0},
  };
  for (const Case& c : cases) {
    // Run again by hand to restore both gems. Otherwise the first row would leave 77 on general
    // 1001, and the last row would no longer begin with a loose gem.
    SetUp();
    Reply(5302, R"("modeType":)" + std::to_string(c.mode) + R"(,"pos":2,"partnerId":1001,"stoneId":)" +
                    std::to_string(c.uid) + R"(,"oldPower":100,"newPower":160)");
    // The default of -1 keeps a missing partnerId distinct from 0, which means loose.
    EXPECT_EQ(Stone(c.uid)->GetInt("partnerId", -1), c.wearerAfter) << c.what;
    EXPECT_TRUE(host.Called("CloseWaiting player")) << c.what;
    EXPECT_TRUE(host.Called("PopupPowerChange.SetData/3")) << c.what;
    EXPECT_TRUE(host.Called("PanelHeroGems.OnInlayResult/4")) << c.what;
  }
  // A uid the store lacks changes nothing and still shows the popup and calls the panel.
  Reply(5302, R"("modeType":1,"pos":2,"partnerId":1001,"stoneId":999,"oldPower":1,"newPower":2)");
  EXPECT_TRUE(host.Called("PanelHeroGems.OnInlayResult/4"));
}

TEST_F(GearGemsTest, RefineApplyComposeDecomposeAndTheChestAnswers) {
  Reply(5304, R"("stoneId":77,"metals":[2,4],"woods":[0,0],"waters":[1,3],"fires":[0,0],"earths":[0,0],)"
              R"("oldBuffIds":[],"newBuffIds":[6010])");
  EXPECT_TRUE(host.Called("PanelGemRefine.ShowRefineResult/3"));

  // The summary is refreshed later only while the gem panel is shown.
  Reply(5306, R"("modeType":1,"stoneId":77,"stoneScore":5,"oldPower":1,"newPower":2)");
  EXPECT_TRUE(host.Called("PanelGemRefine.CloseRefineResult/0"));
  EXPECT_FALSE(host.Called("PanelHeroGems.RefreshSummary/0 after 1.00"));
  host.shown.insert("PanelHeroGems");
  // The same body as before, so the refresh expected now can only be due to the gem panel having
  // been added to the shown set.
  Reply(5306, R"("modeType":1,"stoneId":77,"stoneScore":5,"oldPower":1,"newPower":2)");
  EXPECT_TRUE(host.Called("PanelHeroGems.RefreshSummary/0 after 1.00"));

  // Compose: the used gems leave the store, the rewards come 2 s later, the panel only when shown.
  Reply(5308, R"("modeType":0,"quality":3,"needSumMoney":20000,"removeIds":[77,5],"getItemIds":[4253],)"
              R"("getItemNums":[1])");
  // Uid 5 in removeIds is not in the store. It is passed over and does not stop 77 from being
  // removed.
  EXPECT_EQ(Stone(77), nullptr);
  EXPECT_NE(Stone(78), nullptr);
  EXPECT_TRUE(host.Called("PN.ShowRewardItems/2 after 2.0"));
  EXPECT_FALSE(host.Called("PanelGemCompose.OnComposed/1"));

  // Decompose: the gem panel first, then the decompose panel with the dust.
  host.shown.insert("PanelGemDecompose");
  // PanelHeroGems is still shown from the refine step above, which is why it is called here ahead
  // of the decompose panel.
  Reply(5321, R"("getStoneScore":1200,"stoneIds":[78])");
  EXPECT_EQ(Stone(78), nullptr);
  const std::vector<std::string> expected = {"CloseWaiting player", "PanelHeroGems.OnGemsRemoved/1",
                                             "PanelGemDecompose.OnDecomposed/2"};
  EXPECT_EQ(host.calls, expected);

  // The list's chest answer (5310) ends the wait and shows its rewards like the chapter's (5311).
  for (int subFunc : {5310, 5311}) {
    Reply(subFunc, R"("chapterId":1,"rewardItems":[919,4250,901],"rewardNums":[100,1,500])");
    EXPECT_TRUE(host.Called("CloseWaiting player")) << subFunc;
    EXPECT_TRUE(host.Called("Show PanelGetRewardsShow z=-150")) << subFunc;
  }
  // With empty reward lists the same answer opens no reward panel.
  Reply(5311, R"("chapterId":1,"rewardItems":[],"rewardNums":[])");
  EXPECT_FALSE(host.Called("Show PanelGetRewardsShow z=-150"));
}

TEST_F(GearGemsTest, BadListsAreLoggedAndChangeNothing) {
  core::LogSink::Capture log;
  // removeIds is text here instead of a list, so gem 77 must stay although the text names it.
  Reply(5308, R"("removeIds":"77","getItemIds":[4253],"getItemNums":[1])");
  EXPECT_NE(Stone(77), nullptr);
  // One bad element rejects the whole list: 78 is a valid uid standing before "x" and is still not
  // removed.
  Reply(5321, R"("getStoneScore":1,"stoneIds":[78,"x"])");
  EXPECT_NE(Stone(78), nullptr);
  // A broken or absent metal list does not hold back the result; the refine panel is called all
  // the same.
  Reply(5304, R"("metals":7)");
  EXPECT_TRUE(host.Called("PanelGemRefine.ShowRefineResult/3"));
  // The capture spans the three replies above. The bound is a minimum because the last one lacks
  // its other lists besides having a wrong "metals", so it may log more than once.
  EXPECT_GE(log.Count(core::LogLevel::Error), 3u);
  // The house's last hand goes to the treasure panel.
  host.shown.insert("PanelYongDuoQiBao");
  Reply(5313, R"("caiQuan":1,"NpcCaiQuanLst":[2,3,1],"rewardItems":[],"rewardNums":[],"caiQuanResult":1)");
  EXPECT_TRUE(host.Called("PanelYongDuoQiBao.ShowRoundResult/5"));
}

}  // namespace
