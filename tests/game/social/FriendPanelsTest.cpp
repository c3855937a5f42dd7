// The friends window headless on its templates: the count and its cap, the page fill behind a load-more row, the
// row capacity, apply-all within the pending limit, and the badges.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixtures/TestFiles.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/pvp/PvpPanels.h"
#include "net/CsvTable.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;

// Runs the panel without a network: what it asks for is recorded as text, and what it shows comes
// from a FriendMap that each test fills through Store. The tests then drive it by calling its
// members by name, as a button or a reply would.
class FriendPanelsTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::pvp::RegisterPvpPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string folder = std::string(QO_SOURCE_DIR) + "/content/packages/Interface/pvp/";
    for (const char* name : {"PanelFriends", "PanelFriendRow", "OneFriendDuelRow"})
      AddTemplate(name, testfiles::ReadFile(folder + name + ".prefab.json"));
    auto& services = game::home::HomeServices::Instance();
    // HomeServices is a singleton that outlives the fixture, and the recorders below capture this.
    // Both callbacks are therefore kept here and put back in TearDown; otherwise a later test
    // would call into a destroyed fixture.
    saved = services.callNetwork;
    savedTips = services.tips;
    // A call becomes its name followed by each argument's debug text, separated by spaces. A call
    // without arguments is the bare name, which is what the test of the recommendation request
    // compares with.
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      std::string text(op);
      for (const auto& a : args) text += " " + a.DebugString();
      (op == "LoadPartnerImage" ? images : requests).push_back(text);
    };
    services.tips = [this](std::string_view text) { tips.emplace_back(text); };
    root = engine::GameObject::Create("PopRoot");
  }
  void TearDown() override {
    game::home::HomeServices::Instance().callNetwork = saved;
    game::home::HomeServices::Instance().tips = savedTips;
  }
  // `friends` friends and `applications` applications in the store.
  void Store(int friends, int applications) {
    Value map = Value::MakeMap();
    // Ids run from 1000 upwards, friends first: Store(65, 0) gives 1000 to 1064, all in state 2.
    // The applications that follow get state 1.
    for (int i = 0; i < friends + applications; ++i) {
      const int id = 1000 + i;
      Value r = net::JsonCodec::Decode(R"({"ClassID":6,"friendSortFlag":1,"LV":10,"nickName":"n"})");
      r.AsMap().Set("RPCNetID", Value("f" + std::to_string(id)));
      r.AsMap().Set("playerId", Value(id));
      r.AsMap().Set("friendState", Value(i < friends ? 2 : 1));
      r.AsMap().Set("headIcon", Value(HeadOf(id)));
      map.AsMap().Set(id, Value(core::MakeRef<net::DynNetObject>(r)));
    }
    // The whole map is replaced, so Store(0, 3) after Store(250, 0) leaves three applications and
    // no friend. Tests that do this on an open panel then call the member that reads the store
    // again.
    app::QoMain::gGlobal().SetObject(game::protocol::store::FriendMap, map);
  }
  // Neighbouring ids get different pictures, so the rows' requests can be told apart: 1000 % 7 is
  // 6 and gives 10060000, 1001 gives 10000000, 1002 gives 10010000. The values repeat every seven
  // ids.
  static int64_t HeadOf(int id) { return int64_t{1000 + id % 7} * 10000; }
  // Counts the picture requests that begin with the given text; the default matches every one.
  size_t Images(const std::string& start = "") const {
    size_t n = 0;
    for (const auto& r : images) n += r.rfind(start, 0) == 0 ? 1 : 0;
    return n;
  }
  ui::QoScirptBehaviour* Open() {
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelFriends", root);
    Frame();
    Frame();
    return panel;
  }
  // Counts either the friend rows or the load-more rows, told apart by whether the LoadMore child
  // is active. Destroyed rows can still be among the children and are skipped first. The grid must
  // exist and every live row must have a LoadMore child.
  size_t Rows(ui::QoScirptBehaviour* panel, const char* grid, bool loadMore = false) {
    size_t n = 0;
    for (auto* row : panel->gameObject()->FindChild(grid)->children())
      if (!engine::IsDestroyed(row)) n += row->FindChild("LoadMore")->activeSelf() == loadMore ? 1 : 0;
    return n;
  }
  // Returns -1 when the call fails or gives no integer, which keeps a failure distinct from the
  // valid capacity 0 of an empty list.
  int64_t Capacity(ui::QoScirptBehaviour* panel) {
    auto value = panel->instanceHelper()->instance()->Call("RowCapacity", {}, ui::ArgKind::Object);
    return value ? net::DynNetObject::ToInt(value.value()).value_or(-1) : -1;
  }
  std::string Text(ui::QoScirptBehaviour* panel, const char* path) {
    auto* o = panel->gameObject()->FindChild(path);
    auto* l = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
    return l ? l->text() : "<none>";
  }

  engine::GameObject* root = nullptr;
  std::vector<std::string> requests, images, tips;  // the head pictures asked for apart from the requests
  std::function<void(std::string_view, std::vector<Value>)> saved;
  std::function<void(std::string_view)> savedTips;
};

TEST_F(FriendPanelsTest, SixtyFiveFriendsFillInPagesOfThirtyBehindALoadMoreRow) {
  Store(65, 0);
  auto* panel = Open();
  ASSERT_NE(panel, nullptr);
  // The rows are counted only after time has passed, since the page fills over frames and not
  // within the call.
  Seconds(10);
  EXPECT_EQ(Rows(panel, "FriendRows/Grid"), 30u);
  EXPECT_EQ(Rows(panel, "FriendRows/Grid", true), 1u);
  EXPECT_EQ(Capacity(panel), 30);
  panel->MemberCall("PanelFriends.OnLoadMore");
  Seconds(10);
  EXPECT_EQ(Rows(panel, "FriendRows/Grid"), 60u);
  EXPECT_EQ(Rows(panel, "FriendRows/Grid", true), 1u);
  panel->MemberCall("PanelFriends.OnLoadMore");
  Seconds(10);
  EXPECT_EQ(Rows(panel, "FriendRows/Grid"), 65u);
  EXPECT_EQ(Rows(panel, "FriendRows/Grid", true), 0u);
  // The capacity grows by whole pages: 30 at first, 90 after two presses, although only 65 rows
  // exist to fill it.
  EXPECT_EQ(Capacity(panel), 90);
  EXPECT_EQ(Text(panel, "FriendGroup/FriendCount"), "65/200");
}

// Each row asks for its player's head picture into its head frame, and only again when that head changes.
TEST_F(FriendPanelsTest, RowsLoadTheirPlayersHeadsOnce) {
  Store(3, 0);
  auto* panel = Open();
  Seconds(2);
  ASSERT_EQ(Rows(panel, "FriendRows/Grid"), 3u);
  EXPECT_EQ(Images(), 3u);
  // The space after the number ends it, so a head can't match a longer number that starts with the
  // same digits.
  for (int id : {1000, 1001, 1002}) EXPECT_EQ(Images("LoadPartnerImage " + std::to_string(HeadOf(id)) + " "), 1u) << id;
  Value ids = Value::MakeList();
  for (int id : {1000, 1001, 1002}) ids.AsList().push_back(Value(id));
  // The same ids with unchanged heads: the rows refresh, yet the picture requests stay at three.
  panel->MemberCall("PanelFriends.RefreshRows", std::vector<Value>{ids});
  Seconds(1);
  EXPECT_EQ(Images(), 3u);
  for (auto* row : panel->gameObject()->FindChild("FriendRows/Grid")->children())
    EXPECT_NE(row->FindChild("Body/Head"), nullptr);
}

TEST_F(FriendPanelsTest, TheCountStopsAtTheLimitAndTheEmptyHintNeedsNoApplications) {
  Store(250, 0);
  auto* panel = Open();
  EXPECT_EQ(Text(panel, "FriendGroup/FriendCount"), "200/200");
  // No friends but three applications: the hint must stay hidden, so it depends on both numbers
  // being zero.
  Store(0, 3);
  panel->MemberCall("PanelFriends.RefreshCounts");
  EXPECT_FALSE(panel->gameObject()->FindChild("Empty")->activeSelf());
  Store(0, 0);
  panel->MemberCall("PanelFriends.RefreshCounts");
  EXPECT_TRUE(panel->gameObject()->FindChild("Empty")->activeSelf());
  EXPECT_EQ(Capacity(panel), 0);
}

TEST_F(FriendPanelsTest, ApplyAllTakesWhatThePendingLimitLeaves) {
  // The pending limit is 30. With 25 already waiting, five places are left, so only five of the
  // ten found players may be asked.
  Store(0, 25);
  auto* panel = Open();
  auto* giftsCaption = panel->gameObject()->FindChild("FriendGroup/GiftsCaption");
  EXPECT_TRUE(giftsCaption->activeSelf());  // the day's gifts, caption and count, on the friends tab only
  panel->MemberCall("PanelFriends.SelectTab", std::vector<Value>{Value(1)});
  Frame();
  EXPECT_EQ(requests.back(), "RequestFriendRecommend");
  EXPECT_FALSE(giftsCaption->activeSelf());
  EXPECT_FALSE(panel->gameObject()->FindChild("FriendGroup/GiftsToday")->activeSelf());
  // Ten found players, none in the store.
  Value list = Value::MakeList();
  for (int i = 0; i < 10; ++i)
    list.AsList().push_back(net::JsonCodec::Decode(R"({"RPCNetID":"p)" + std::to_string(i) +
                                                   R"(","ClassID":6,"playerSortFlag":1,"playerId":)" +
                                                   std::to_string(5000 + i) + "}"));
  Value reply = Value::MakeMap();
  reply.AsMap().Set("NetGroup", list);
  const Value args[] = {Value(net::DynNetGroup::FromReply(reply, "NetGroup")), Value(0)};
  panel->MemberCall("PanelFriends.ShowPlayers", args);
  EXPECT_EQ(Rows(panel, "PlayerRows/Grid"), 10u);
  // Ten rows still get a full page's capacity.
  EXPECT_EQ(Capacity(panel), 30);
  panel->MemberCall("PanelFriends.OnApplyAll");
  // The two requests are the recommendation and the application; head pictures go to their own
  // list and don't disturb this count.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(std::count(requests.back().begin(), requests.back().end(), ','), 4) << requests.back();  // five ids
  // Now all 30 places are taken, so applying again sends nothing and gives a tip instead.
  Store(0, 30);
  panel->MemberCall("PanelFriends.OnApplyAll");
  EXPECT_EQ(requests.size(), 2u);
  EXPECT_EQ(tips.size(), 1u);
  // A second visit to the tab asks for no second recommendation.
  panel->MemberCall("PanelFriends.SelectTab", std::vector<Value>{Value(0)});
  panel->MemberCall("PanelFriends.SelectTab", std::vector<Value>{Value(1)});
  EXPECT_EQ(requests.size(), 2u);
}

// The badge follows the FriendApplicationCount integer and not the map, which stays empty here.
// Nine is the last count shown as a number; from ten on the label reads N, and at zero the badge
// is hidden.
TEST_F(FriendPanelsTest, BadgesShowTheNumberThenN) {
  Store(0, 0);
  auto* panel = Open();
  for (auto [count, shown, text] : {std::tuple{0, false, ""}, {9, true, "9"}, {10, true, "N"}}) {
    app::QoMain::gGlobal().SetInt("FriendApplicationCount", count);
    panel->MemberCall("PanelFriends.RefreshRequestBadge");
    EXPECT_EQ(panel->gameObject()->FindChild("Tabs/Applications/Badge")->activeSelf(), shown) << count;
    EXPECT_EQ(Text(panel, "Tabs/Applications/Badge/Count"), text) << count;
  }
}

}  // namespace
