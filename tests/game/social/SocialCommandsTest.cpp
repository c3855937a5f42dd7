// The shop, quest, daily-login, retention, id-list and mail senders: each one's exact text and whether it
// waits for its reply.
#include <gtest/gtest.h>

#include <regex>

#include "app/Global.h"
#include "game/protocol/HomeReplies.h"
#include "game/protocol/ItemsShops.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/QuestCommands.h"
#include "net/DynNetObject.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;

class SocialCommandsTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    ProtocolFixture::SetUp();
    // The r member is written as R in the captured text, so the whole text can be compared,
    // members and their order included.
    MaskSentR();
    game::protocol::RegisterHomeReplies(pn);
    game::protocol::RegisterItemsShops(pn);
    game::protocol::RegisterQuestCommands(pn);
  }
};

TEST_F(SocialCommandsTest, EverySenderWritesItsTextAndWaitsOnlyWhereItShould) {
  Value ids = Value::MakeList();
  // The third id is above 2147483647, so an id narrowed to 32 bits would change the joined text.
  // 12 before 7 shows that the given order is kept.
  for (int64_t id : {int64_t{12}, int64_t{7}, int64_t{4000000001}}) ids.AsList().push_back(Value(id));
  struct Case {
    const char* op;
    std::vector<Value> args;
    std::string text;
    bool waits;
  };
  // The five values of the buy request all differ, so two swapped arguments would change the text.
  const Case cases[] = {
      {"RequestShopList", {Value(3)}, R"({"func":1001,"r":R,"shopId":3})", true},
      {"RequestShopRefresh", {Value(3)}, R"({"func":1003,"r":R,"shopId":3})", true},
      {"RequestShopBuy",
       {Value(3), Value(2001), Value(5), Value(1), Value(4)},
       R"({"func":1004,"r":R,"shopId":3,"itemId":2001,"itemCount":5,"itemCostType":1,"itemIndex":4})",
       true},
      {"RequestQuestGift", {Value(2)}, R"({"func":1403,"r":R,"gift_pos":2})", false},
      {"RequestDayLoginReward", {Value(6)}, R"({"func":2501,"r":R,"DayLogin":6})", true},
      {"SendDayLogin2503", {}, R"({"func":2503,"r":R})", true},
      {"RequestRetentionLoginDay", {Value(3)}, R"({"func":2801,"r":R,"SevenDay":3})", true},
      {"RequestRetentionTimedReward", {Value(1)}, R"({"func":2803,"r":R,"pos":1})", true},
      {"RequestRetentionMealReward", {Value(2)}, R"({"func":2805,"r":R,"pos":2})", true},
      {"RequestRetentionGoalReward", {Value(3)}, R"({"func":2807,"r":R,"pos":3})", true},
      {"RequestRetentionType5Reward", {Value(4)}, R"({"func":2809,"r":R,"pos":4})", true},
      {"RequestRetentionTypeReward", {Value(5)}, R"({"func":2811,"r":R,"liuCunType":5})", true},
      {"RequestIdList", {ids, Value(1)}, R"({"func":4006,"r":R,"ids":"12,7,4000000001","isPopMsg":1})", false},
      {"RequestMailRead", {ids, Value(1)}, R"({"func":4008,"r":R,"mailIdLst":"12,7,4000000001","mailType":1})", true},
  };
  for (const Case& c : cases) {
    sent.clear();
    // Both logs are cleared for each case, or the waiting overlay of an earlier sender would count
    // for RequestQuestGift and RequestIdList, which must not wait.
    host.calls.clear();
    pn.Call(c.op, c.args);
    // A fatal check, since the next line reads sent[0].
    ASSERT_EQ(sent.size(), 1u) << c.op;
    EXPECT_EQ(sent[0], c.text) << c.op;
    EXPECT_EQ(host.Called("ShowWaiting 10 content"), c.waits) << c.op;
  }
  // Arguments that do not fit send nothing.
  sent.clear();
  // The first call passes a joined string where the ids must be a list, and the second has one
  // argument of the five. Both have to be dropped before anything is written.
  pn.Call("RequestMailRead", {Value("12,7"), Value(1)});
  pn.Call("RequestShopBuy", {Value(3)});
  EXPECT_TRUE(sent.empty());
}

}  // namespace
