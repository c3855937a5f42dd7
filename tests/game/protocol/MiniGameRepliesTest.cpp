// The whack-a-mole and protection fee replies: the run's turns numbered and handed to a shown panel, the result to
// the shown panel later and the score panel always, the chapter records refreshing the panels and remembering the
// chapter's time, and replies without their record changing nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Global.h"
#include "engine/PreferenceStore.h"
#include "game/protocol/MiniGames.h"
#include "game/protocol/ProcessNetwork.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;

// Registers both reply groups, so each test can feed raw JSON replies and read the recorded host
// calls afterwards.
class MiniGameRepliesTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterWhackAMoleReplies(pn);
    game::protocol::RegisterProtectionFeeReplies(pn);
  }
};

TEST_F(MiniGameRepliesTest, TheRunsTurnsAreNumberedAndItsResultAlwaysShowsTheScore) {
  // The turns carry no number of their own. The reply numbers them from 1 in list order, so t,2
  // gets turn 2.
  Reply(R"({"func":4100,"subFunc":4102,"charId":5,"key":9,"timeout":100,"turnInfo":[)"
        R"({"RPCNetID":"t,1","hole":3,"kind":1},{"RPCNetID":"t,2","hole":4,"kind":2}]})");
  EXPECT_TRUE(host.Called("CloseWaiting player"));
  EXPECT_FALSE(host.Called("PanelWhackAMole.StartRun/4"));  // only numbered while the panel is not shown
  // The turn is looked up by its RPCNetID, which shows that the number was written to the
  // registered record even though no panel was there to receive it.
  auto second = net::DynNetObject::FindRegistered("t,2");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->GetInt("turn", 0), 2);
  host.shown.insert("PanelWhackAMole");
  Reply(R"({"func":4100,"subFunc":4102,"charId":5,"key":9,"timeout":100,"turnInfo":[]})");
  EXPECT_TRUE(host.Called("PanelWhackAMole.StartRun/4"));
  Reply(R"({"func":4100,"subFunc":4104,"sumScore":40,"countBaoXiang":1,"money":1000,"RankGroup":[]})");
  // The shown panel gets its result after 0.30, while the score panel is requested in the same
  // reply.
  EXPECT_TRUE(host.Called("PanelWhackAMole.ShowRunResult/1 after 0.30"));
  EXPECT_TRUE(host.Called("Show PanelScoreGradeResult z=-400"));
  host.shown.clear();
  // The earlier calls have the same text, so without clearing them the checks below would find the
  // old entries.
  host.calls.clear();
  // Zero totals and a missing RankGroup still bring up the score panel; with no run panel shown,
  // the delayed result is left out.
  Reply(R"({"func":4100,"subFunc":4104,"sumScore":0,"countBaoXiang":0,"money":0})");
  EXPECT_TRUE(host.Called("Show PanelScoreGradeResult z=-400"));
  EXPECT_FALSE(host.Called("PanelWhackAMole.ShowRunResult/1 after 0.30"));
  Reply(R"({"func":4100,"subFunc":4108,"result":0})");
  EXPECT_EQ(host.calls.back(), "CloseWaiting player");
}

TEST_F(MiniGameRepliesTest, AChapterRecordRefreshesTheMapAndRemembersItsTime) {
  engine::Prefs::Close();  // an in-memory store
  Reply(R"({"func":4110,"subFunc":4114})");
  EXPECT_EQ(host.calls, std::vector<std::string>{"CloseWaiting player"});
  Reply(R"({"func":4110,"subFunc":4116,"isDouble":1})");
  // Without its record the collect reply adds exactly one call, although isDouble is present.
  EXPECT_EQ(host.calls.size(), 2u);
  host.shown.insert("PanelProtectionFeeList");
  Reply(R"({"func":4110,"subFunc":4114,"baoHuFei":{"RPCNetID":"f,3","chapter":3,"guards":[12,40],"start":777}})");
  // Only the list panel is marked as shown. The main panel is refreshed all the same, whereas the
  // chapter panel, not shown either, is left alone.
  EXPECT_TRUE(host.Called("PanelProtectionFee.Refresh/1"));
  EXPECT_TRUE(host.Called("PanelProtectionFeeList.Refresh/1"));
  EXPECT_FALSE(host.Called("PanelProtectionFeeChapter.Refresh/0"));
  // The chapter number ends the preference key, so each chapter keeps its own time. The default of
  // -1 tells a missing entry from a stored one.
  EXPECT_EQ(engine::Prefs::GetInt("BaoHuFeiRefreshTime3", -1), 777);
  Reply(R"({"func":4110,"subFunc":4116,"isDouble":1,"itemIds":[1],"itemCounts":[10],)"
        R"("baoHuFei":{"RPCNetID":"f,3","chapter":3,"guards":[],"start":0}})");
  EXPECT_TRUE(host.Called("PanelProtectionFee.ShowCollectResult/4"));
  // A start of 0 is stored like any other value and replaces the 777 from before.
  EXPECT_EQ(engine::Prefs::GetInt("BaoHuFeiRefreshTime3", -1), 0);
}

}  // namespace
