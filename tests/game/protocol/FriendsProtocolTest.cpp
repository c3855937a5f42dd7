// The friends' client protocol: the senders' texts (ids joined, applications to non-players dropped), and the
// replies' handlers keeping the friend store's flags, checking their result and telling the shown panels.
#include <gtest/gtest.h>

#include <regex>

#include "app/Global.h"
#include "game/protocol/Friends.h"
#include "game/protocol/ProcessNetwork.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/rules/FriendRules.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "net/Player_Client.h"
#include "net/SessionHooks.h"
#include "tests/game/protocol/ProtocolTestHost.h"

namespace {

using core::Value;
using game::protocol::ProcessNetwork;

class FriendsProtocolTest : public prototest::ProtocolFixture<> {
 protected:
  void SetUp() override {
    ProtocolFixture::SetUp();
    game::protocol::RegisterFriendsProtocol(pn);
    Value map = Value::MakeMap();
    for (int id : {5, 6}) {
      Value record = net::JsonCodec::Decode(R"({"RPCNetID":"f)" + std::to_string(id) + R"(","ClassID":9,"playerId":)" +
                                            std::to_string(id) + R"(,"friendState":2,"giftState":1,"giftSent":0})");
      map.AsMap().Set(id, Value(core::MakeRef<net::DynNetObject>(record)));
    }
    global.SetObject(game::protocol::store::FriendMap, map);
  }
  std::string Sent(size_t i) const {
    const std::string text = std::regex_replace(sent.at(i), std::regex(R"("r":\d+,)"), "");
    return std::regex_replace(text, std::regex(R"(,"r":\d+)"), "");
  }
  static Value Ids(std::initializer_list<int64_t> ids) {
    Value list = Value::MakeList();
    for (int64_t id : ids) list.AsList().push_back(Value(id));
    return list;
  }
  net::DynNetObject* Friend(int id) {
    Value map = global.GetObject(game::protocol::store::FriendMap, Value());
    const Value* record = map.IsMap() ? map.AsMap().Get(id) : nullptr;
    return record ? net::AsRecord(*record) : nullptr;
  }
};

TEST_F(FriendsProtocolTest, EverySenderWritesItsRequest) {
  pn.Call("RequestFriendSearch", {Value(0), Value("Cao \"the\" \\ great")});
  pn.Call("RequestFriendRecommend");
  pn.Call("RequestFriendApply", {Ids({5, 100000000})});
  pn.Call("RequestFriendApply", {Ids({5, 100000001})});  // not a player: nothing sent
  pn.Call("RequestFriendAccept", {Ids({7})});
  pn.Call("RequestFriendDelete", {Ids({7, 8})});
  pn.Call("RequestFriendTarget", {Value(9)});
  pn.Call("RequestFriendGiftCollect", {Ids({5, 6})});
  pn.Call("RequestFriendGiftSend", {Value(0), Value(1)});
  const std::vector<std::string> expected = {
      R"({"func":2701,"target_name":"Cao \"the\" \\ great"})",
      R"({"func":2703})",
      R"({"func":2705,"target_ids":"5,100000000"})",
      R"({"func":2707,"target_ids":"7"})",
      R"({"func":2709,"target_ids":"7,8"})",
      R"({"func":2711,"target_id":9})",
      R"({"func":2713,"uids":"5,6"})",
      R"({"func":2715,"uid":0,"modeType":1})",
  };
  ASSERT_EQ(sent.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Sent(i), expected[i]);
  EXPECT_TRUE(host.Called("ShowWaiting 10 content"));
}

TEST_F(FriendsProtocolTest, RepliesKeepTheStoresFlagsOnlyWhenTheyWorked) {
  // A refused collection marks nothing; a kept one marks the listed friends it knows.
  Reply(R"({"func":2700,"subFunc":2714,"result":1,"uids":[5],"vp":2})");
  EXPECT_EQ(Friend(5)->GetInt("giftState", 0), 1);
  Reply(R"({"func":2700,"subFunc":2714,"result":0,"uids":[5,77],"vp":2})");
  EXPECT_EQ(Friend(5)->GetInt("giftState", 0), -1);
  EXPECT_EQ(Friend(6)->GetInt("giftState", 0), 1);
  Reply(R"({"func":2700,"subFunc":2716,"result":0,"uids":[6]})");
  EXPECT_EQ(Friend(6)->GetInt("giftSent", 0), 1);
  Reply(R"({"func":2700,"subFunc":2716,"result":0})");  // no "uids": nothing
  // Deleted friends leave the store and the shown panel's rows.
  host.shown.insert("PanelFriends");
  Reply(R"({"func":2700,"subFunc":2710,"result":0,"uids":[6]})");
  EXPECT_EQ(Friend(6), nullptr);
  EXPECT_NE(Friend(5), nullptr);
  EXPECT_TRUE(host.Called("PanelFriends.PanelFriends.RemoveDeletedRows/1"));
  // Found players go to the shown panel with their flag.
  Reply(R"({"func":2700,"subFunc":2702,"result":0,"NetGroup":[{"RPCNetID":"p1","ClassID":9,"playerId":8}]})");
  EXPECT_TRUE(host.Called("PanelFriends.PanelFriends.ShowPlayers/2"));
  // A refused acceptance closes nothing; a kept one closes the info popup with its tip.
  host.shown.insert("PanelPlayerInfo");
  Reply(R"({"func":2700,"subFunc":2708,"result":3})");
  EXPECT_FALSE(host.Called("Close PanelPlayerInfo"));
  Reply(R"({"func":2700,"subFunc":2708,"result":0})");
  EXPECT_TRUE(host.Called("Close PanelPlayerInfo"));
  EXPECT_TRUE(host.Called("CloseWaiting player"));
}

TEST(FriendRules, ListOrderApplyQuotaAndIds) {
  namespace fr = game::rules::friends;
  // Flagged first, then the higher level, then the lower id: the two the one-number key gave one place differ.
  EXPECT_TRUE(fr::ListsBefore({1, 9, 1}, {1000001, 10, 0}));
  EXPECT_TRUE(fr::ListsBefore({1000001, 10, 1}, {1, 9, 1}));
  EXPECT_FALSE(fr::ListsBefore({1, 9, 1}, {1000001, 10, 1}));
  EXPECT_TRUE(fr::ListsBefore({3, 20, 1}, {4, 20, 1}));
  EXPECT_EQ(fr::RowNameKey(42), "0000000042");
  struct Case {
    int32_t applications, quota, candidates, taken;
  } cases[] = {{0, 0, 50, 30},  {25, 0, 10, 5},  {30, 0, 10, 0}, {29, 0, 10, 1},
               {0, 195, 10, 5}, {0, 200, 10, 0}, {0, 0, 3, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(fr::ApplyAllTake(c.applications, c.quota, c.candidates), c.taken)
        << c.applications << " " << c.quota << " " << c.candidates;
  EXPECT_EQ(fr::JoinIds({5, 6, 7}), "5,6,7");
  EXPECT_EQ(fr::ParseIds("5,x,,-3,7"), (std::vector<int64_t>{5, 7}));
  EXPECT_TRUE(fr::ParseIds("").empty());
}

}  // namespace
