// The info cards headless on their templates: the ranked title rule, the line-up kept from the detail's generals,
// the friend button and other-player marker of robots, the alliance line, VIP digits, the alliance view and the
// tower's player card with its floor.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "fixtures/TestFiles.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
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

TEST(InfoCardRules, RankedScoresGiveTitleAndGrade) {
  // The pairs sit on the steps of the rule: 9 is still title 1 at grade 3, while 10 starts title 2
  // at grade 1 again, and 86 to 87 crosses from title 7 to 8. A negative score counts like 0.
  struct Case {
    int score, title, grade;
  } cases[] = {{86, 7, 1}, {87, 8, 1}, {9, 1, 3}, {10, 2, 1}, {0, 1, 1}, {5, 1, 2}, {-3, 1, 1}, {46, 5, 4}};
  for (const Case& c : cases) {
    const auto t = social::RankedCardTitle(c.score);
    EXPECT_EQ(t.title, c.title) << c.score;
    EXPECT_EQ(t.grade, c.grade) << c.score;
  }
}

// Opens the cards under a bare root, hands them records built from JSON and reads back their
// labels, sprites and active flags. Network calls are recorded as text instead of being sent, and
// the account and friend map live in the global store, which TearDown clears.
class InfoCardsTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::home::RegisterHomePanels();
    social::RegisterSocialPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string folder = std::string(QO_SOURCE_DIR) + "/content/packages/Interface/";
    for (const char* name : {"PopupInfoCard", "PopupPlayerCard"})
      AddTemplate(name, ReadFile(folder + "social/" + name + ".prefab.json"));
    AddTemplate("MainShortcutButton", ReadFile(folder + "home/MainShortcutButton.prefab.json"));
    app::QoMain::gGlobal().gLocalization =
        std::make_shared<net::CsvTable>(testfiles::ContentTable("ST_Localization", "MSG_KEY"));
    auto& services = game::home::HomeServices::Instance();
    // Kept for TearDown, because the recorder captures this and the services object outlives the
    // fixture.
    savedNetwork = services.callNetwork;
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      std::string text(op);
      for (const auto& a : args) text += " " + a.DebugString();
      requests.push_back(text);
    };
    root = engine::GameObject::Create("PopRoot");
    // The viewer is UID 7, so a card for uid 7 is the viewer's own and other uids are somebody
    // else's.
    Store("AccountRecord", R"({"UID":7,"nickName":"Me","LV":10})");
  }
  void TearDown() override {
    app::QoMain::gGlobal().gLocalization.reset();
    // The global store is shared by all tests in the process; a friend map left behind would
    // change the friend button in the next one.
    for (const char* key : {"AccountRecord", "FriendMap"}) app::QoMain::gGlobal().SetObject(key, Value());
    game::home::HomeServices::Instance().callNetwork = savedNetwork;
  }
  static Value Record(const std::string& json) {
    return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
  }
  static void Store(const char* key, const std::string& json) { app::QoMain::gGlobal().SetObject(key, Record(json)); }
  // FromReply looks a group up by its key in a reply, so the bare array is first put under a key
  // of its own.
  static Value Group(const std::string& json) {
    Value reply = Value::MakeMap();
    reply.AsMap().Set("g", net::JsonCodec::Decode(json));
    return Value(net::DynNetGroup::FromReply(reply, "g"));
  }
  // A missing path counts as inactive. The check covers the parents too, so a child left on inside
  // a hidden view also reads as inactive.
  static bool Active(ui::QoScirptBehaviour* p, const char* path) {
    auto* o = p->gameObject()->FindChild(path);
    return o && o->activeInHierarchy();
  }
  static std::string Text(ui::QoScirptBehaviour* p, const char* path) {
    auto* c = p->gameObject()->FindChild(path);
    auto* l = c ? c->GetComponent<engine::ui::UILabel>() : nullptr;
    return l ? l->text() : "<none>";
  }
  static std::string Sprite(ui::QoScirptBehaviour* p, const char* path) {
    auto* o = p->gameObject()->FindChild(path);
    auto* s = o ? o->GetComponent<engine::ui::UISprite>() : nullptr;
    return s ? s->spriteName() : "<none>";
  }
  // Destroyed cells can still be listed as children, so only the live ones count. The path must
  // exist.
  static size_t Cells(ui::QoScirptBehaviour* p, const char* path) {
    size_t n = 0;
    for (auto* c : p->gameObject()->FindChild(path)->children()) n += engine::IsDestroyed(c) ? 0 : 1;
    return n;
  }
  // The detail reply's player on the card, as the reply's handler hands it while the ranking is shown.
  ui::QoScirptBehaviour* Card(const std::string& player, const std::string& generals = "[]") {
    auto* card = ui::QoScirptBehaviour::ShowHotUpdatePanel("PopupInfoCard", root);
    // The second argument is the player's generals; by default the group is empty, for the tests
    // that look only at the player's own lines.
    card->MemberCall("SetData", std::vector<Value>{Record(player), Group(generals)});
    Frame();
    return card;
  }

  engine::GameObject* root = nullptr;
  std::vector<std::string> requests;
  std::function<void(std::string_view, std::vector<Value>)> savedNetwork;
};

// Of four generals two get a cell: 1001 matches lineupIds directly, and type id 210040003 counts
// as 1004. 1002 is outside the line-up, and the entry with type id 0 adds nothing.
TEST_F(InfoCardsTest, TheLineupKeepsTheLineupsGeneralsPackedOrNot) {
  auto* card = Card(
      R"({"uid":8,"cardTitleName":"Other","cardServerId":3,"lineupIds":[1001,1004],"cardVip":9})",
      R"([{"RPCNetID":"g1","generalTypeId":1001,"head":1001,"level":5},{"RPCNetID":"g2","generalTypeId":1002,"head":1002,"level":5},{"RPCNetID":"g3","generalTypeId":210040003,"head":1004,"level":5},{"RPCNetID":"g4","generalTypeId":0}])");
  EXPECT_TRUE(Active(card, "LineupView"));
  EXPECT_FALSE(Active(card, "PlayerView"));
  EXPECT_EQ(Cells(card, "LineupView/LineupBar/Lineup"), 2u) << "1001 and the packed 1004";
  EXPECT_EQ(Text(card, "Name"), "[3服]Other");
  // The record has no cardAllyName, which gives the same line as the name "0" in the robot case of
  // the next test.
  EXPECT_EQ(Text(card, "LineupView/Alliance"), "联盟：无联盟");
  EXPECT_TRUE(Active(card, "LineupView/Vip/D0"));
  EXPECT_FALSE(Active(card, "LineupView/Vip/D1")) << "VIP 9: one digit";
  EXPECT_TRUE(Active(card, "LineupView/AddFriendButton"));
  EXPECT_TRUE(Active(card, "LineupView/Other"));
  card->MemberCall("PopupInfoCard.AddFriend");
  EXPECT_EQ(requests.back(), "RequestFriendApply [8]");
}

// The first case is a robot, which gets neither the friend button nor the other-player marker. The
// second is the viewer, uid 7, with the same result for another reason; without a cardVip the card
// draws a single 0. The third is an ordinary stranger, whose alliance name gets its opening
// bracket doubled in the label's text.
TEST_F(InfoCardsTest, RobotsAndFriendsAndAlliancesOnTheCard) {
  struct Case {
    const char* player;
    bool friendButton, other;
    const char* alliance;
    const char* vip;  // the digit sprites shown
  } cases[] = {
      {R"({"uid":100000000,"cardAllyName":"0","cardVip":10})", false, false, "联盟：无联盟", "10"},
      {R"({"uid":7,"cardAllyName":"Tigers","cardServerId":2})", false, false, "联盟：[2服]Tigers", "0"},
      {R"({"uid":9,"cardAllyName":"[ff0000]x","cardServerId":1,"cardVip":12})", true, true, "联盟：[1服][[ff0000]x",
       "12"},
  };
  for (const Case& c : cases) {
    auto* card = Card(c.player);
    EXPECT_EQ(Active(card, "LineupView/AddFriendButton"), c.friendButton) << c.player;
    EXPECT_EQ(Active(card, "LineupView/Other"), c.other) << c.player;
    EXPECT_EQ(Text(card, "LineupView/Alliance"), c.alliance) << c.player;
    std::string digits;
    // Joins the sprite names of the visible digits from left to right, so VIP 12 gives "1" and
    // "2", hence "12". A hidden digit is left out, whatever sprite it holds.
    for (const char* d : {"LineupView/Vip/D0", "LineupView/Vip/D1"})
      if (Active(card, d)) digits += Sprite(card, d);
    EXPECT_EQ(digits, c.vip) << c.player;
    // The panel is opened by the same name for each case, so the old card is closed and given a
    // frame to go before the next one.
    card->MemberCall("Close");
    Frame();
  }
  // A friend already made hides the button; a request waiting (state 0) leaves it, darkened.
  Value map = Value::MakeMap();
  // The friend map is keyed by player id as a 64-bit integer; 9 here is the uid of the card opened
  // below.
  map.AsMap().Set(int64_t{9}, Record(R"({"RPCNetID":"f9","friendState":0})"));
  app::QoMain::gGlobal().SetObject("FriendMap", map);
  auto* card = Card(R"({"uid":9})");
  ASSERT_TRUE(Active(card, "LineupView/AddFriendButton"));
  auto* label =
      card->gameObject()->FindChild("LineupView/AddFriendButton/Label_jiahaoyou")->GetComponent<engine::ui::UILabel>();
  EXPECT_FLOAT_EQ(label->color().r, 1.0f);
  map.AsMap().Set(int64_t{9}, Record(R"({"RPCNetID":"f9b","friendState":2})"));
  app::QoMain::gGlobal().SetObject("FriendMap", map);
  // The card stays open while the stored state goes from 0 to 2, so the button is asked to look at
  // the store again.
  card->MemberCall("RefreshAddFriendButton");
  EXPECT_FALSE(Active(card, "LineupView/AddFriendButton"));
}

TEST_F(InfoCardsTest, TheAllianceViewShowsItsFiguresAndTheDefaultNotice) {
  auto* card = ui::QoScirptBehaviour::ShowHotUpdatePanel("PopupInfoCard", root);
  // The alliance is shown in PlayerView, the view ShowPlayer uses as well: playerName becomes the
  // card's name, cardSecondName the name line and uid the number line. The second argument is the
  // rank, 2 giving "第2名".
  card->MemberCall(
      "PopupInfoCard.ShowAlly",
      std::vector<Value>{
          Record(
              R"({"camp":1,"playerName":"Tigers","cardSecondName":"Boss","power":500,"uid":12,"cardFigureC":9,"allyNotice":"","allyFlagIcon":3})"),
          Value(2)});
  EXPECT_TRUE(Active(card, "PlayerView"));
  EXPECT_FALSE(Active(card, "LineupView"));
  EXPECT_EQ(Text(card, "Name"), "Tigers");
  EXPECT_EQ(Text(card, "PlayerView/NameLine"), "名称：Boss");
  EXPECT_EQ(Text(card, "Rank"), "第2名");
  EXPECT_EQ(Text(card, "PlayerView/FigureA"), "战力：500");
  EXPECT_EQ(Text(card, "PlayerView/FigureB"), "编号：12");
  EXPECT_EQ(Text(card, "PlayerView/Declaration"), "盟主很懒，还没有公告");
  EXPECT_EQ(Sprite(card, "Side"), "west");
  EXPECT_EQ(Text(card, "SideText"), "西营");
  // Only the start of the request is compared, that is the call and the flag's number from
  // allyFlagIcon; the arguments after it are left open.
  EXPECT_EQ(requests.back().rfind("LoadAllianceFlag 3", 0), 0u) << requests.back();
  // Another camp value leaves the side as it was.
  card->MemberCall("PopupInfoCard.ShowPlayer", std::vector<Value>{Record(R"({"camp":5,"nickName":"P"})"), Value(1)});
  EXPECT_EQ(Sprite(card, "Side"), "west");
  // The record brings no declaration, and a player's default text differs from the alliance's, so
  // the view must not keep the line from the ShowAlly call before.
  EXPECT_EQ(Text(card, "PlayerView/Declaration"), "这个人很懒，什么也没留下");
}

TEST_F(InfoCardsTest, TheRankedViewShowsTheTitleAndAsksForTheLineup) {
  auto* card = ui::QoScirptBehaviour::ShowHotUpdatePanel("PopupInfoCard", root);
  // The ranked score is entry 80 of the record's values. Its 87 is the lowest score tested for
  // title 8 in the rules above, and the card reads the title name from it.
  card->MemberCall(
      "PopupInfoCard.ShowRankedPlayer",
      std::vector<Value>{Record(R"({"uid":8,"serverNumber":4,"nickName":"R","LV":30,"values":{"80":87}})"), Value(3)});
  Frame();
  EXPECT_TRUE(Active(card, "RankedView"));
  EXPECT_TRUE(Active(card, "LineupView"));
  EXPECT_EQ(Text(card, "RankedView/TitleText"), "段位：荣耀王者") << "title 8: the name alone";
  // The title's picture: the ranked package's emblem of title 8, shown in the view's texture.
  auto* title = card->gameObject()->FindChild("RankedView/Title");
  // Asserted, not expected, since the lines below dereference the pointer.
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->activeSelf());
  EXPECT_NE(title->GetComponent<engine::ui::UITexture>(), nullptr);
  EXPECT_EQ(Text(card, "Name"), "R");
  // The server number comes first, then the uid. It is the first request recorded, so the line-up
  // is asked for when the view is shown.
  EXPECT_EQ(requests.front(), "RequestServerPlayerLineup 4 8");
  // Stands in for the reply to that request. This record has no lineupIds to choose by, and both
  // generals get a cell, even the second, which has no head.
  card->MemberCall("ShowLineup", std::vector<Value>{Group(R"([{"RPCNetID":"l1","head":1001},{"RPCNetID":"l2"}])")});
  EXPECT_EQ(Cells(card, "LineupView/LineupBar/Lineup"), 2u);
  // The same card is reused for a plain player, so switching views has to turn the title off
  // again.
  card->MemberCall("PopupInfoCard.ShowPlayer", std::vector<Value>{Record(R"({"nickName":"P"})"), Value(1)});
  EXPECT_FALSE(title->activeSelf()) << "no ranked view, no title";
}

// The floor asked for is entry 26 of the account's values, and the request goes out on opening,
// before any player data arrives. The account from SetUp has no values, so it falls back to floor
// 1; the second opening finds 14.
TEST_F(InfoCardsTest, ThePlayerCardAsksForItsFloorAndDrawsTheGenerals) {
  auto* card = ui::QoScirptBehaviour::ShowHotUpdatePanel("PopupPlayerCard", root);
  EXPECT_EQ(requests, std::vector<std::string>{"SendUndergroundArenaRecommend 1"}) << "no entry 26: floor 1";
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PopupPlayerCard", true);
  Frame();
  // The next check compares the whole list, so the first opening's request has to go; it also
  // proves that opening sends exactly one.
  requests.clear();
  Store("AccountRecord", R"({"UID":7,"values":{"26":14}})");
  card = ui::QoScirptBehaviour::ShowHotUpdatePanel("PopupPlayerCard", root);
  EXPECT_EQ(requests, std::vector<std::string>{"SendUndergroundArenaRecommend 14"});
  card->MemberCall(
      "PopupPlayerCard.SetData",
      std::vector<Value>{Record(
          R"({"nickName":"Top","level":40,"power":1234,"cardVip":12,"cardGeneralIds":[1001,1002,1004],"cardGeneralLevels":[40,39],"cardGeneralStars":[3,2,1],"cardGeneralQualities":[5,4,3]})")});
  // Three ids come with only two levels, and all three generals still get a cell: the ids decide
  // the number, not the shorter list. VIP 12 is split into Tens 1 and Units 2.
  EXPECT_EQ(Text(card, "Name"), "Top");
  EXPECT_EQ(Text(card, "Level"), "LV.40");
  EXPECT_EQ(Cells(card, "Generals"), 3u);
  EXPECT_EQ(Sprite(card, "Vip/Units"), "2");
  EXPECT_EQ(Sprite(card, "Vip/Tens"), "1");
  EXPECT_TRUE(Active(card, "Vip/Tens"));
}

}  // namespace
