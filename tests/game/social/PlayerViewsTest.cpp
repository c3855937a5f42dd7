// Other players' popups and the rankings headless on their templates: the leaders' checks, VIP digits, the friend
// and chat buttons of robots and friends, and the ranking list's rows, load-more row, tabs and own row.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "fixtures/TestFiles.h"
#include "game/alliance/AlliancePanels.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/social/SocialPanels.h"
#include "game/social/SocialRules.h"
#include "net/CsvTable.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;
namespace social = game::social;

using testfiles::ReadFile;

// Positions count down from 0, the highest, so a smaller number outranks a larger one. Position 1
// is refused for code 0 and against a position-0 target, while positions 2 and 99 get the no-right
// key. A target that already holds the position gets an "already" key: position 3 under code 3,
// position 9 under code 6, and position 1 under code 1 with a key of its own. An empty key lets
// the change go ahead.
TEST(SocialRules, LeadersManageByTheirPositionAndTheTargets) {
  struct Case {
    int own, target, code;
    const char* key;
  } cases[] = {
      {2, 5, 3, "MSG_ALLY_NO_RIGHT"},       {1, 5, 0, "MSG_ALLY_NOT_ALLOWED"}, {0, 5, 0, ""},
      {0, 1, 1, "MSG_ALLY_ALREADY_SECOND"}, {1, 0, 1, "MSG_ALLY_NOT_ALLOWED"}, {0, 5, 1, ""},
      {1, 0, 3, "MSG_ALLY_NOT_ALLOWED"},    {0, 3, 3, "MSG_ALLY_ALREADY"},     {0, 4, 3, ""},
      {0, 0, 6, "MSG_ALLY_NOT_ALLOWED"},    {0, 9, 6, "MSG_ALLY_ALREADY"},     {1, 5, 6, ""},
      {99, 5, 2, "MSG_ALLY_NO_RIGHT"},
  };
  for (const Case& c : cases) {
    const auto check = social::ManageRefusal(c.own, c.target, c.code);
    EXPECT_EQ(check.key, c.key) << c.own << " " << c.target << " " << c.code;
    // The comparison goes through a string_view so that it compares text and not pointers. The
    // flag is expected for MSG_ALLY_ALREADY alone; MSG_ALLY_ALREADY_SECOND and the empty key leave
    // it false.
    EXPECT_EQ(check.namesPosition, std::string_view(c.key) == "MSG_ALLY_ALREADY");
  }
}

// The right to kick ends between positions 3 and 4: 3 may kick 4, while 4 is refused even against
// 9, so that refusal goes before the comparison of ranks. The target must stand strictly lower, so
// 3 against 3 is refused, and 0 against 0 has the self key.
TEST(SocialRules, KicksGoDownwardsOnly) {
  struct Case {
    int own, target;
    const char* key;
  } cases[] = {{4, 9, "MSG_ALLY_KICK_NO_RIGHT"},
               {0, 0, "MSG_ALLY_KICK_SELF"},
               {0, 1, ""},
               {3, 4, ""},
               {3, 3, "MSG_ALLY_KICK_HIGHER"},
               {3, 2, "MSG_ALLY_KICK_HIGHER"},
               {1, 0, "MSG_ALLY_KICK_HIGHER"},
               {99, 5, "MSG_ALLY_KICK_NO_RIGHT"}};
  for (const Case& c : cases) EXPECT_EQ(social::KickRefusal(c.own, c.target), c.key) << c.own << " " << c.target;
}

TEST(SocialRules, RankColumnsByType) {
  // The values all differ, so a column taken from the wrong member shows. The long number carries
  // two figures: 730012345 / 100000 gives the 7300 of type 3, and the remainder 12345 / 100 gives
  // the 123% of type 9.
  const social::RankEntry e{12, 3456, 730012345, 88, "Name", "Ally"};
  struct Case {
    int type;
    const char* third;
    const char* fourth;
  } cases[] = {{1, "12", "3456"},   {2, "12", "3456"}, {3, "7300", "3456"}, {7, "12", "730012345"},
               {5, "Name", "3456"}, {6, "Ally", "88"}, {22, "Lv.12", "0"},  {12, "Name", "730012345"}};
  for (const Case& c : cases) {
    const auto columns = social::RankColumnsFor(c.type, e);
    EXPECT_EQ(columns.third, c.third) << c.type;
    EXPECT_EQ(columns.fourth, c.fourth) << c.type;
  }
  EXPECT_EQ(social::RankColumnsFor(9, e).fourth, "123%");
  // The country war's share of a side's base: (value / base) x factor x 10, truncated; 0 without a base.
  struct Share {
    // Dividing as integers first would lose the fraction: 250 / 1000 would be 0, where 0.25 x 1 x
    // 10 = 2.5 gives 2. Likewise 333 of 1000 with factor 3 is 9.99 and gives 9, not 10.
    int64_t value, base, factor, share;
  } shares[] = {{250, 1000, 1, 2}, {333, 1000, 3, 9}, {1000, 1000, 1, 10}, {500, 0, 1, 0}, {0, 1000, 5, 0}};
  for (const Share& c : shares)
    EXPECT_EQ(social::CountryWarShare(c.value, c.base, c.factor), c.share)
        << c.value << "/" << c.base << "x" << c.factor;
  social::RankEntry war = e;
  war.rankValue = 250;
  war.sideBase = 1000;
  war.sideFactor = 1;
  EXPECT_EQ(social::RankColumnsFor(15, war).fourth, "2");
  EXPECT_EQ(social::RankColumnsFor(16, war).third, "Name");
  // One more digit moves the row's start left by half a digit's width, 16 / 2 = 8, from 18 to 10.
  // With digits 16 apart, two of them stand at 10 and 26, whose middle is again 18.
  EXPECT_FLOAT_EQ(social::VipRowX(16, 1), 18);
  EXPECT_FLOAT_EQ(social::VipRowX(16, 2), 10);
}

// The panels reach the network, the tips and their records through process-wide objects that
// outlive a test. The fixture replaces the two service callbacks with recorders and undoes that in
// TearDown. No reply comes by itself: a test hands a panel its data through MemberCall.
class PlayerViewsTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::home::RegisterHomePanels();
    game::alliance::RegisterAlliancePanels();  // the kick's confirmation
    social::RegisterSocialPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string folder = std::string(QO_SOURCE_DIR) + "/content/packages/Interface/";
    for (const char* name : {"PanelPlayerDetail", "PanelPlayerInfo", "OnePlayerHead", "PanelRanking", "OneRankInfo"})
      AddTemplate(name, ReadFile(folder + "social/" + name + ".prefab.json"));
    AddTemplate("PanelAllyConfirm", ReadFile(folder + "alliance/PanelAllyConfirm.prefab.json"));
    app::QoMain::gGlobal().gLocalization =
        std::make_shared<net::CsvTable>(testfiles::ContentTable("ST_Localization", "MSG_KEY"));
    auto& services = game::home::HomeServices::Instance();
    // The old callbacks are saved before they are replaced, as TearDown has nothing else to
    // restore them from. The new ones capture this, so they must not stay installed once the
    // fixture is gone.
    savedNetwork = services.callNetwork;
    savedTips = services.tips;
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      std::string text(op);
      // A request is kept as the operation's name and its arguments split by spaces, so a call
      // with 2 and 1 reads "SendRankListRequest 2 1".
      for (const auto& a : args) text += " " + a.DebugString();
      requests.push_back(text);
    };
    services.tips = [this](std::string_view text) { tips.emplace_back(text); };
    root = engine::GameObject::Create("PopRoot");
    // UID 7 is the player in these tests: the detail of 7 and a ranking entry with player id 7
    // count as their own.
    Store("AccountRecord", R"({"UID":7,"nickName":"Me","LV":10})");
  }
  void TearDown() override {
    app::QoMain::gGlobal().gLocalization.reset();
    // A record left in the store would be seen by the next test. A test that writes a key not
    // listed here, such as PartnerMap, has to clear it itself.
    for (const char* key : {"AccountRecord", "FriendMap", "AllyMemberRecord", "SelectedAllyMember"})
      app::QoMain::gGlobal().SetObject(key, Value());
    game::home::HomeServices::Instance().callNetwork = savedNetwork;
    game::home::HomeServices::Instance().tips = savedTips;
  }
  static Value Record(const std::string& json) {
    return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
  }
  static void Store(const char* key, const std::string& json) { app::QoMain::gGlobal().SetObject(key, Record(json)); }
  static bool Active(ui::QoScirptBehaviour* p, const char* path) {
    // A path that is not found reads as inactive. The flag is the object's own, so an object under
    // an inactive parent can still answer true.
    auto* o = p->gameObject()->FindChild(path);
    return o && o->activeSelf();
  }
  static std::string Sprite(ui::QoScirptBehaviour* p, const char* path) {
    auto* o = p->gameObject()->FindChild(path);
    auto* s = o ? o->GetComponent<engine::ui::UISprite>() : nullptr;
    return s ? s->spriteName() : "<none>";
  }
  static std::string Text(engine::GameObject* o, const char* path) {
    auto* c = o->FindChild(path);
    auto* l = c ? c->GetComponent<engine::ui::UILabel>() : nullptr;
    return l ? l->text() : "<none>";
  }
  ui::QoScirptBehaviour* Detail(const std::string& player) {
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelPlayerDetail", root);
    panel->MemberCall("PanelPlayerDetail.SetData", std::vector<Value>{Record(player), Value()});
    Frame();
    Frame();
    return panel;
  }
  // A ranking page as the reply gives it: `count` entries from `start`.
  static Value Page(int start, int count, int64_t own = 0) {
    Value list = Value::MakeList();
    for (int i = 0; i < count; ++i) {
      const int rank = start + i;
      Value e =
          net::JsonCodec::Decode(R"({"ClassID":99,"level":5,"figure":100,"serverNo":1,"side":1,"rankValue":250})");
      e.AsMap().Set("RPCNetID", Value("rank_t_" + std::to_string(rank)));
      // With a non-zero own, the entry at rank 3 becomes the player's. The others get 1000 + rank,
      // so rank 5 is player 1005 and none of them meets UID 7.
      e.AsMap().Set("playerId", Value(own && rank == 3 ? own : 1000 + rank));
      e.AsMap().Set("playerName", Value("P" + std::to_string(rank)));
      list.AsList().push_back(e);
    }
    Value reply = Value::MakeMap();
    reply.AsMap().Set("g", list);
    return Value(net::DynNetGroup::FromReply(reply, "g"));
  }
  static std::vector<engine::GameObject*> Rows(ui::QoScirptBehaviour* p) {
    std::vector<engine::GameObject*> out;
    // A destroyed row can still hang under the grid, so it is left out. The load-more row is
    // counted, being a row of the same template.
    for (auto* c : p->gameObject()->FindChild("Rows/Grid")->children())
      if (!engine::IsDestroyed(c)) out.push_back(c);
    return out;
  }
  static size_t MoreRows(ui::QoScirptBehaviour* p) {
    size_t n = 0;
    for (auto* r : Rows(p)) n += r->FindChild("LoadMore")->activeSelf() ? 1 : 0;
    return n;
  }
  void Fill(ui::QoScirptBehaviour* p, int isNew, int type, int start, int count, int end, int max, Value own = {}) {
    // The page goes in with its first rank, its last rank and the total count. The own argument is
    // the player's own ranking record, null when they are not ranked.
    p->MemberCall("PanelRanking.FillRanking",
                  std::vector<Value>{Value(isNew), Value(3), Value(type), own, Page(start, count, 7), Value(start),
                                     Value(end), Value(max)});
    // One row is placed a frame, so the wait grows with the page: 50 rows at 30 frames a second
    // need 50 / 30 = 1.67 seconds, and one more second is spare.
    Seconds(count / 30.0 + 1, 1.0 / 30);
  }

  engine::GameObject* root = nullptr;
  std::vector<std::string> requests, tips;
  std::function<void(std::string_view, std::vector<Value>)> savedNetwork;
  std::function<void(std::string_view)> savedTips;
};

// The last two cases differ in friendState alone: 2 is a friend and hides the add button, while 0
// is a record that does not count as one, so the button stays. The player's own id 7 and the
// robot's id 100000000 lose the chat button as well.
TEST_F(PlayerViewsTest, TheDetailShowsFriendAndChatButtonsOnlyForOtherRealPlayers) {
  struct Case {
    int64_t uid;
    const char* friends;  // the friend store
    bool addFriend, chat;
  } cases[] = {{8, "{}", true, true},
               {7, "{}", false, false},
               {100000000, "{}", false, false},
               {8, R"({"8":{"RPCNetID":"f8","friendState":2}})", false, true},
               {8, R"({"8":{"RPCNetID":"f8","friendState":0}})", true, true}};
  for (const Case& c : cases) {
    Value map = Value::MakeMap();
    // JSON keys are strings, but the store's map is keyed by integers, so "8" is turned into 8 and
    // its value into a net record.
    const Value friends = net::JsonCodec::Decode(c.friends);
    for (const auto& [key, value] : friends.AsMap())
      map.AsMap().Set(int64_t{std::stoi(key.AsString())}, Value(core::MakeRef<net::DynNetObject>(value)));
    app::QoMain::gGlobal().SetObject("FriendMap", map);
    auto* panel = Detail(R"({"detailUid":)" + std::to_string(c.uid) + R"(,"detailVip":7,"detailLevel":12})");
    EXPECT_EQ(Active(panel, "AddFriendButton"), c.addFriend) << c.uid << c.friends;
    EXPECT_EQ(Active(panel, "ChatButton"), c.chat) << c.uid;
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelPlayerDetail", true);
    Frame();
  }
}

// The views order their digits differently, which matters when one is changed to match another.
// For 12 the info popup puts the tens in D0, giving "1" and "2", while the head puts the units
// there, giving "2" and "1".
TEST_F(PlayerViewsTest, VipDigitsShowOneSpritePerDigitInEachView) {
  auto* detail = Detail(R"({"detailUid":8,"detailVip":7})");
  EXPECT_TRUE(Active(detail, "VipHolder/Vip/D0"));
  EXPECT_FALSE(Active(detail, "VipHolder/Vip/D1"));
  EXPECT_EQ(Sprite(detail, "VipHolder/Vip/D0"), "7");
  auto* info = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelPlayerInfo", root);
  info->MemberCall("PanelPlayerInfo.SetData", std::vector<Value>{Record(R"({"uid":8,"vipLevel":12})"), Value()});
  EXPECT_EQ(Sprite(info, "Vip/D0"), "1");
  EXPECT_EQ(Sprite(info, "Vip/D1"), "2");
  auto* head = ui::QoScirptBehaviour::NewInstance("OnePlayerHead", root);
  head->MemberCall("OnePlayerHead.SetData", std::vector<Value>{Record(R"({"headVip":12})"), Value()});
  EXPECT_EQ(Sprite(head, "Vip/D0"), "2") << "units first";
  EXPECT_EQ(Sprite(head, "Vip/D1"), "1");
}

// The popup stays open through the whole test while the two stored records change under it, so the
// rights have to be worked out from the store at each press and not kept from SetData. The
// selected member is the target, the member record the player.
TEST_F(PlayerViewsTest, TheInfoPopupChecksTheLeadersRightsBeforeTheMenuAndTheKick) {
  auto* info = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelPlayerInfo", root);
  info->MemberCall("PanelPlayerInfo.SetData", std::vector<Value>{Record(R"({"uid":8,"nickName":"Other"})"), Value()});
  Store("SelectedAllyMember", R"({"memberPlayerId":8,"playerName":"Other","position":4})");
  Store("AllyMemberRecord", R"({"memberPlayerId":7,"position":2})");
  info->MemberCall("PanelPlayerInfo.OnManage");
  EXPECT_EQ(tips, std::vector<std::string>{"你的职位没有这个权限"});
  EXPECT_FALSE(Active(info, "Manage"));
  // A position-2 member kicks a position-4 one after the confirmation; a position-2 target is not lower.
  info->MemberCall("PanelPlayerInfo.OnKick");
  Frame();
  auto* box = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelAllyConfirm");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Text(box->gameObject(), "Text"), "确定将精英Other踢出联盟吗？");
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelAllyConfirm", true);
  Store("SelectedAllyMember", R"({"memberPlayerId":8,"playerName":"Other","position":2})");
  // Tips are compared as a whole list, so the earlier refusal has to go before the next press is
  // checked.
  tips.clear();
  info->MemberCall("PanelPlayerInfo.OnKick");
  EXPECT_EQ(tips, std::vector<std::string>{"只能踢出职位比你低的成员"});
  Store("AllyMemberRecord", R"({"memberPlayerId":7,"position":0})");
  info->MemberCall("PanelPlayerInfo.OnManage");
  EXPECT_TRUE(Active(info, "Manage"));
  tips.clear();
  info->MemberCall("PanelPlayerInfo.OnMakeRank2");
  EXPECT_EQ(tips, std::vector<std::string>{"对方已经是长老"});
}

TEST_F(PlayerViewsTest, RankingsPlaceOneRowAFrameBehindALoadMoreRowUntilTheEnd) {
  auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelRanking", root);
  ASSERT_NE(panel, nullptr);
  Fill(panel, 1, 1, 1, 50, 50, 120);
  // 50 entries and the load-more row, which shows because the last rank 50 is below the count 120.
  EXPECT_EQ(Rows(panel).size(), 51u);
  EXPECT_EQ(MoreRows(panel), 1u);
  EXPECT_EQ(Text(Rows(panel)[4], "Content/RankNumber"), "5");
  EXPECT_FALSE(Rows(panel)[0]->FindChild("Content/RankNumber")->activeSelf()) << "the first three show medals";
  EXPECT_TRUE(Rows(panel)[2]->FindChild("Content/Own")->activeSelf()) << "the player's own entry";
  EXPECT_EQ(Text(panel->gameObject(), "First/Name"), "[1服]P1");
  // The load-more row asks once for the next page.
  for (auto* r : Rows(panel))
    if (r->FindChild("LoadMore")->activeSelf()) {
      // The request's arguments are the ranking's type and whether a new list is wanted: 0 here
      // continues the list, 1 after a tab change replaces it.
      r->GetComponent<ui::QoScirptBehaviour>()->MemberCall("OnPanelClick");
      r->GetComponent<ui::QoScirptBehaviour>()->MemberCall("OnPanelClick");
    }
  EXPECT_EQ(requests.back(), "SendRankListRequest 1 0");
  requests.clear();
  // Ranks 51 to 120 are added to the 50 already placed, 50 + 70 = 120. A list cleared by this
  // reply would show 70.
  Fill(panel, 0, 1, 51, 70, 120, 120);
  EXPECT_EQ(Rows(panel).size(), 120u);
  EXPECT_EQ(MoreRows(panel), 0u) << "the end rank reached the count";
  // The current tab sends nothing; another clears the list with its reply.
  auto* tab = panel->gameObject()->FindChild("Tabs/T1")->GetComponent<engine::ui::UIToggle>();
  tab->Set(true);
  EXPECT_TRUE(requests.empty());
  panel->gameObject()->FindChild("Tabs/T2")->GetComponent<engine::ui::UIToggle>()->Set(true);
  EXPECT_EQ(requests, std::vector<std::string>{"SendRankListRequest 2 1"});
  Fill(panel, 1, 2, 1, 10, 10, 10);
  EXPECT_EQ(Rows(panel).size(), 10u);
  EXPECT_TRUE(panel->gameObject()->FindChild("OwnRow")->children().back()->FindChild("Content")->activeSelf());
  // The reply carried no own record, so the own row reads "not ranked", even though rank 3 of the
  // page is UID 7. The row follows the reply's own record and not the list.
  EXPECT_EQ(Text(panel->gameObject()->FindChild("OwnRow")->children().back(), "Content/Name"), "未上榜");
}

TEST_F(PlayerViewsTest, NoLoadMoreRowPastTwoThousandRows) {
  auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelRanking", root);
  // 2000 of 3000 would otherwise leave a load-more row, so its absence comes from the cap on rows.
  // Placing them takes 2000 / 30 + 1, about 68 simulated seconds.
  Fill(panel, 1, 1, 1, 2000, 2000, 3000);
  EXPECT_EQ(Rows(panel).size(), 2000u);
  EXPECT_EQ(MoreRows(panel), 0u);
}

// The own row is a list row at the list's scale, under the list's clipped area and inside the window.
TEST_F(PlayerViewsTest, TheOwnRowShowsAListRowAtFullSizeBelowTheList) {
  auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelRanking", root);
  Fill(panel, 1, 1, 1, 5, 5, 5);
  auto* own = panel->gameObject()->FindChild("OwnRow")->children().back();
  auto* listed = Rows(panel).at(3);
  const auto ownScale = own->lossyScale(), rowScale = listed->lossyScale();
  EXPECT_FLOAT_EQ(ownScale.x, rowScale.x);
  EXPECT_FLOAT_EQ(ownScale.y, rowScale.y) << "not squashed";
  const auto WidgetRect = [](engine::GameObject* o) {
    return ui::test::WorldRect(*o->GetComponent<engine::ui::Widget>());
  };
  const auto ownRect = WidgetRect(own->FindChild("Bg"));
  auto* list = panel->gameObject()->FindChild("Rows");
  const auto clip = list->GetComponent<engine::ui::Panel>()->clipRect();
  // The clip rectangle is in the list's own space, so its lower edge is taken into world space to
  // compare with the widgets' world rectangles. With y growing upwards, lower means a smaller
  // number.
  const auto clipBottom = list->TransformPoint({0, clip.bottom, 0}).y;
  EXPECT_LE(ownRect.top, clipBottom) << "the list's visible area ends above the own row";
  const auto window = WidgetRect(panel->gameObject()->FindChild("Bg"));
  EXPECT_GE(ownRect.bottom, window.bottom);
  EXPECT_LE(ownRect.right, window.right);
  EXPECT_GE(ownRect.left, window.left);
}

TEST_F(PlayerViewsTest, TheCountryWarRankingsShareBaseOfTheOpenFieldBySide) {
  auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelRanking", root);
  ASSERT_NE(panel, nullptr);
  Fill(panel, 1, 15, 1, 3, 3, 3);
  EXPECT_EQ(Text(Rows(panel)[0], "Content/Col4"), "0") << "no field open";
  AddTemplate("PanelCountryWarField", R"({"root":{"name":"PanelCountryWarField","components":[)"
                                      R"({"type":"QoScirptBehaviour","scriptFileName":"PanelCountryWarField"}]}})");
  auto* field = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelCountryWarField", root);
  ASSERT_NE(field, nullptr);
  // The two bases differ so that the wrong side would show: 250 of the west's 1000 gives 2, but
  // against the east's 10 it would give 250.
  field->SetObject("westBaseRecord", Record(R"({"baseValueMax":1000,"baseValueUnit":1})"));
  field->SetObject("eastBaseRecord", Record(R"({"baseValueMax":10,"baseValueUnit":1})"));
  Fill(panel, 1, 16, 1, 3, 3, 3);
  ASSERT_EQ(Rows(panel).size(), 3u);
  EXPECT_EQ(Text(Rows(panel)[1], "Content/Col4"), "2") << "the entries are west: 250 of 1000";
  EXPECT_EQ(Text(Rows(panel)[1], "Content/Col3"), "P2");
  EXPECT_EQ(Text(Rows(panel)[1], "Content/Name"), "[1服]无联盟") << "the alliance's line, none here";
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelCountryWarField", true);
}

TEST_F(PlayerViewsTest, TheLineupScanSumsSpeedAndKeepsTheStrongestGeneral) {
  auto chars = net::CsvTable::FromText("ST_Char", "id,speed\n1001,110\n1002,95\n1003,80\n", "id");
  ASSERT_TRUE(chars) << chars.error();
  auto& g = app::QoMain::gGlobal();
  g.gCsvs["ST_Char"] = std::make_shared<net::CsvTable>(chars.value());
  Store("AccountRecord", R"({"UID":7,"lineup":[1001,1002,1003]})");
  Value generals = Value::MakeMap();
  generals.AsMap().Set(int64_t{1001}, Record(R"({"power":20000,"level":9})"));
  // 54321 beats 20000, so 1002 supplies the best figures. Its starValue 40000 has to come out as 4
  // stars, that is 40000 / 10000.
  generals.AsMap().Set(int64_t{1002}, Record(R"({"power":54321,"level":30,"starValue":40000,"shengPin":6})"));
  g.SetObject("PartnerMap", generals);
  auto* row = ui::QoScirptBehaviour::NewInstance("OneRankInfo", root);
  ASSERT_NE(row, nullptr);
  row->MemberCall("ScanLineupGenerals");
  // Reads a value of the row's script by its name. A failed call or a value that is no number
  // gives -1, which none of the expectations uses.
  auto get = [&](const char* name) {
    auto value = row->instanceHelper()->instance()->Call(name, {}, ui::ArgKind::Object);
    return value ? net::DynNetObject::ToInt(value.value()).value_or(-1) : -1;
  };
  EXPECT_EQ(get("lineupSpeed"), 285) << "1003 has no record but its speed counts";
  EXPECT_EQ(get("bestGeneral"), 1002);
  EXPECT_EQ(get("bestLevel"), 30);
  EXPECT_EQ(get("bestStar"), 4);
  EXPECT_EQ(get("bestGrade"), 6);
  EXPECT_EQ(get("bestQuality"), 5);
  g.gCsvs.erase("ST_Char");
  g.SetObject("PartnerMap", Value());
}

}  // namespace
