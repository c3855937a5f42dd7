// The country war's field headless on its templates: the rows, dots and bases of the entry's list, the mirrored view
// of a west player, marches planned from where a row stands, the line choice's single request, the revive countdown,
// the chat badge, the team grid's six slots, and a field that stands still after the war's end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "fixtures/TestFiles.h"
#include "game/alliance/AlliancePanels.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/pvp/PvpPanels.h"
#include "game/social/SocialKeys.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;
constexpr std::string_view kField = "PanelCountryWarField";
constexpr int64_t kMe = 7, kFoe = 8;

std::string Read(const std::string& path) {
  return testfiles::ReadFile(testfiles::SourcePath("content/packages/Interface/") / path);
}

class CountryWarFieldTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::pvp::RegisterCountryWarPanels();
    game::home::RegisterHomePanels();
    game::alliance::RegisterAllianceBattlefieldPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    for (const char* name : {"PanelCountryWarField", "OneCountryWarActor", "PanelCountryWarMenu"})
      AddTemplate(name, Read(std::string("pvp/") + name + ".prefab.json"));
    AddTemplate("OneStateDot", Read("home/OneStateDot.prefab.json"));
    AddTemplate("OneConditionRow", Read("home/OneConditionRow.prefab.json"));
    AddTemplate("OneAllyWarTeamIcon", Read("alliance/OneAllyWarTeamIcon.prefab.json"));
    auto& services = game::home::HomeServices::Instance();
    saved = services.callNetwork;
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      std::string line(op);
      for (const Value& a : args) line += " " + a.DebugString();
      requests.push_back(line);
    };
    tables.files["ST_Localization"] =
        "MSG_KEY,MSG_CONTENT\nMSG_COUNTRYWAR_EAST_BASE,East {0}\nMSG_COUNTRYWAR_WEST_BASE,West {0}\n"
        "MSG_COUNTRYWAR_LINE_COUNTDOWN,Line in {0}\nMSG_COUNTRYWAR_REVIVE_COUNTDOWN,Back in {0}\n"
        "MSG_COUNTRYWAR_MENU_ENDS,Ends in {0}\nMSG_COUNTRYWAR_MENU_NOT_SET,Not set\n"
        "MSG_COUNTRYWAR_MENU_OWN_EAST,Wei\nMSG_COUNTRYWAR_MENU_OWN_WEST,Shu\nMSG_COUNTRYWAR_MENU_STARTS,Starts in "
        "{0}\n";
    ui::GlobalStore().LoadLocalization("ST_Localization");
    root = engine::GameObject::Create("Root");
    // A west player: the field is mirrored for it.
    SetAccount(R"({"playerId":7,"campSide":1,"LV":30})");
    Value generals = Value::MakeMap();
    for (int64_t id : {1001, 1002, 1003, 1004, 1005, 1006})
      generals.AsMap().Set(id, Value(Record(R"({"partnerId":)" + std::to_string(id) + "}")));
    ui::GlobalStore().SetObject(game::protocol::store::PartnerMap, generals);
  }
  void TearDown() override {
    ui::QoScirptBehaviour::CloseHotUpdatePanel(kField, true);
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelCountryWarMenu", true);
    game::home::HomeServices::Instance().callNetwork = saved;
  }
  static core::Ref<net::DynNetObject> Record(const std::string& json) {
    return core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json));
  }
  void SetAccount(const std::string& json) {
    ui::GlobalStore().SetObject(game::protocol::store::AccountRecord, Value(Record(json)));
  }
  static std::string Actor(int64_t uid, int camp, int state, double x, const std::string& extra = "") {
    return R"({"RPCNetID":"cw)" + std::to_string(uid) + R"(","uid":)" + std::to_string(uid) + R"(,"actorUid":)" +
           std::to_string(uid) + R"(,"campSide":)" + std::to_string(camp) + R"(,"warSide":)" + std::to_string(camp) +
           R"(,"actorState":)" + std::to_string(state) + R"(,"warLine":2,"posX":)" + std::to_string(x) +
           R"(,"posY":20,"caption":"P)" + std::to_string(uid) + R"(","PRCMask":"4,5,6")" + extra + "}";
  }
  static std::string Base(int64_t uid, int camp, int value) {
    return R"({"RPCNetID":"cw)" + std::to_string(uid) + R"(","uid":)" + std::to_string(uid) + R"(,"actorUid":)" +
           std::to_string(uid) + R"(,"campSide":)" + std::to_string(camp) + R"(,"warSide":)" + std::to_string(camp) +
           R"(,"actorState":0,"posX":0,"posY":20,"baseValue":)" + std::to_string(value) +
           R"(,"baseValueUnit":1,"baseValueMax":1000,"baseCaptionValue":)" + std::to_string(value) +
           R"(,"baseCaptionUnit":1,"PRCMask":"4,5"})";
  }
  // An update as the stack pushes it: merged into the registry's record, then given to the field.
  void Merge(const std::string& json) {
    auto g = core::MakeRef<net::DynNetGroup>();
    g->mDatas.push_back(net::DynNetObject::MergeOrCreate(net::JsonCodec::Decode(json)));
    field->MemberCall("MergeActors", std::vector<Value>{Value(g)});
  }
  ui::QoScirptBehaviour* Open(const std::vector<std::string>& records) {
    field = ui::QoScirptBehaviour::ShowHotUpdatePanel(kField, root, engine::Vector3{0, 0, -500});
    EXPECT_NE(field, nullptr);
    auto group = core::MakeRef<net::DynNetGroup>();
    for (const auto& r : records) group->mDatas.push_back(net::DynNetObject::MergeOrCreate(net::JsonCodec::Decode(r)));
    field->MemberCall("SetData", std::vector<Value>{Value(group)});
    Frame();
    return field;
  }
  Value Get(std::string_view member, ui::QoScirptBehaviour* on = nullptr) {
    Value out;
    (on ? on : field)->InvokeMember(member, {}, out);
    return out;
  }
  ui::QoScirptBehaviour* Row(int64_t uid) {
    auto* o = field->gameObject()->FindChild("Map/Actors/OneCountryWarActor" + std::to_string(uid));
    return o ? o->GetComponent<ui::QoScirptBehaviour>() : nullptr;
  }
  bool Shown(std::string_view path) {
    auto* o = field->gameObject()->FindChild(path);
    return o && o->activeInHierarchy();
  }
  std::string LabelText(std::string_view path) {
    auto* o = field->gameObject()->FindChild(path);
    auto* l = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
    return l ? l->text() : "";
  }
  int Count(std::string_view prefix) {
    int n = 0;
    for (const auto& r : requests) n += r.rfind(prefix, 0) == 0;
    return n;
  }
  std::vector<std::string> Standard(const std::string& own) {
    return {Base(100000001, 0, 800), Base(100000002, 1, 500), own, Actor(kFoe, 0, 3, -300)};
  }

  engine::GameObject* root = nullptr;
  ui::QoScirptBehaviour* field = nullptr;
  std::vector<std::string> requests;
  std::function<void(std::string_view, std::vector<Value>)> saved;
};

TEST_F(CountryWarFieldTest, TheEntryListBuildsRowsDotsAndBasesMirroredForAWestPlayer) {
  Open(Standard(Actor(kMe, 1, 0, 765.5)));
  EXPECT_EQ(Get("rowCount").ToInt64().value_or(0), 4);
  EXPECT_EQ(Get("dotCount").ToInt64().value_or(0), 2);  // the player's and the foe's; the bases have none
  auto* own = Row(kMe);
  auto* foe = Row(kFoe);
  ASSERT_TRUE(own && foe);
  // The west camp stands on the left for a west player; the east foe at -300 shows at 300, facing left.
  EXPECT_FLOAT_EQ(own->gameObject()->localPosition().x, -765.5f);
  EXPECT_FLOAT_EQ(foe->gameObject()->localPosition().x, 300);
  EXPECT_GT(own->gameObject()->FindChild("Figure")->localScale().x, 0);
  EXPECT_LT(foe->gameObject()->FindChild("Figure")->localScale().x, 0);
  EXPECT_TRUE(Get("isOwn", own).AsBool());
  EXPECT_TRUE(foe->gameObject()->FindChild("Halted")->activeSelf());  // state 3: mark 1
  // The own base is the west one: its caption and bar on the left.
  EXPECT_EQ(LabelText("Hud/OwnCaption"), "West 500");
  EXPECT_EQ(LabelText("Hud/OtherCaption"), "East 800");
  // The player's actor in the camp: the join area.
  EXPECT_TRUE(Shown("Action/Join"));
  EXPECT_FALSE(Shown("Action/Lines"));
  // A west viewer's map follows its actor at the field's edge, clamped.
  const Value offset = Get("mapOffset");
  EXPECT_FLOAT_EQ(static_cast<float>(offset.AsList()[0].ToDouble().value_or(0)), 625.5f);
  EXPECT_FLOAT_EQ(static_cast<float>(offset.AsList()[1].ToDouble().value_or(0)), -20);
}

TEST_F(CountryWarFieldTest, MarchesArePlannedFromWhereTheRowStands) {
  Open(Standard(Actor(kMe, 1, 0, 765.5)));
  auto* own = Row(kMe);
  ASSERT_TRUE(own);
  // The middle line: straight to the far end at the row's height, one leg.
  Merge(Actor(kMe, 1, 2, 765.5));
  EXPECT_EQ(Get("pathLength", own).ToInt64().value_or(-1), 0);  // the march runs its only leg
  EXPECT_EQ(Get("animation", own).AsString(), "move");
  Seconds(0.5);
  EXPECT_GT(own->gameObject()->localPosition().x, -765.5f + 50);
  // An update with a position while marching does not move the row; a halt holds it where it is.
  Merge(Actor(kMe, 1, 2, -700));
  EXPECT_LT(own->gameObject()->localPosition().x, 0);
  Merge(Actor(kMe, 1, 3, 765.5, R"(,"PRCMask":"5")"));
  EXPECT_EQ(Get("animation", own).AsString(), "relex");
  EXPECT_GT(own->gameObject()->localPosition().x, -765.5f + 50);
  // Out of the war: the figure and the overlay hide; back in: both show again.
  Merge(Actor(kMe, 1, 10, 765.5));
  EXPECT_FALSE(own->gameObject()->FindChild("Figure")->activeSelf());
  EXPECT_FALSE(own->gameObject()->FindChild("Overlay")->activeSelf());
  EXPECT_TRUE(Shown("Action/Revive"));
  Merge(Actor(kMe, 1, 0, 765.5));
  EXPECT_TRUE(own->gameObject()->FindChild("Figure")->activeSelf());
  EXPECT_TRUE(own->gameObject()->FindChild("Overlay")->activeSelf());
}

TEST_F(CountryWarFieldTest, TheLineChoiceSendsOneLineAndAButtonStopsTheCountdown) {
  Open(Standard(Actor(kMe, 1, 1, 765.5)));
  field->MemberCall("BeginLineChoice");
  EXPECT_TRUE(Shown("Action/Lines"));
  EXPECT_EQ(LabelText("Action/Lines/Countdown"), "Line in 30");
  Seconds(29);
  EXPECT_EQ(Count("RequestCountryWarLine"), 0);
  Seconds(3);
  ASSERT_EQ(Count("RequestCountryWarLine"), 1);
  for (const auto& r : requests)
    if (r.rfind("RequestCountryWarLine", 0) == 0) {
      const int line = std::stoi(r.substr(r.find(' ') + 1));
      EXPECT_TRUE(line >= 1 && line <= 3) << r;
    }
  Seconds(5);
  EXPECT_EQ(Count("RequestCountryWarLine"), 1);
  // A button before the end: its line alone.
  requests.clear();
  field->MemberCall("BeginLineChoice");
  Seconds(2);
  field->MemberCall("ChooseLine3");
  Seconds(40);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], "RequestCountryWarLine 3");
  // Back in the camp after reaching the other base: the choice again, with its own countdown and one request.
  requests.clear();
  Merge(Actor(kMe, 1, 2, 765.5));
  Merge(Actor(kMe, 1, 1, 765.5));
  EXPECT_TRUE(Shown("Action/Lines"));
  EXPECT_EQ(LabelText("Action/Lines/Countdown"), "Line in 30");
  Seconds(31);
  EXPECT_EQ(Count("RequestCountryWarLine"), 1);
  // Beaten before the answer came: the revive area alone.
  Merge(Actor(kMe, 1, 10, 765.5));
  EXPECT_TRUE(Shown("Action/Revive"));
  EXPECT_FALSE(Shown("Action/Lines"));
}

TEST_F(CountryWarFieldTest, TheReviveCountdownTheChatBadgeAndTheTeamsSixSlots) {
  const int64_t now = core::WallClock::Default().NowUnixSeconds();
  Open(Standard(
      Actor(kMe, 1, 10, 765.5,
            R"(,"State":)" + std::to_string(now + 25) + R"(,"teamGenerals":[1001,0,99,1002,1003,1004,1005])")));
  // Ids that the player lacks and empty slots take no cell but count towards the six.
  auto* grid = field->gameObject()->FindChild("Hud/Team");
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->children().size(), 4u);
  // 25 s away less the 10 held back, one second already counted.
  EXPECT_TRUE(Shown("Action/Revive"));
  EXPECT_NEAR(Get("reviveSeconds").ToDouble().value_or(0), 14, 0.2);
  EXPECT_TRUE(Shown("Action/Revive/ReviveCountdown"));
  EXPECT_FALSE(Shown("Action/Revive/ReviveButton"));
  Seconds(15);
  EXPECT_FALSE(Shown("Action/Revive/ReviveCountdown"));
  EXPECT_TRUE(Shown("Action/Revive/ReviveButton"));
  field->MemberCall("RequestRevive");
  EXPECT_EQ(Count("RequestCountryWarReborn"), 1);
  // Unread messages: none hides the badge, ten or more show "N".
  EXPECT_FALSE(Shown("ChatBadge"));
  ui::GlobalStore().SetInt(game::social::kUnreadPrivateCount, 6);
  ui::GlobalStore().SetInt(game::social::kUnreadAllyCount, 4);
  Seconds(1);
  EXPECT_TRUE(Shown("ChatBadge"));
  EXPECT_EQ(LabelText("ChatBadge/Count"), "N");
}

// A second entry opens a fresh field over the same records: the first field's rows, destroyed after it, leave the
// registry's records to the new rows, so the stack's updates still reach them.
TEST_F(CountryWarFieldTest, ANewEntryKeepsTheRecordsItsRowsShareWithTheFieldItReplaced) {
  Open(Standard(Actor(kMe, 1, 0, 765.5)));
  ui::QoScirptBehaviour::CloseHotUpdatePanel(kField, true);
  Open(Standard(Actor(kMe, 1, 0, 765.5)));
  Seconds(0.5);
  ASSERT_TRUE(net::DynNetObject::FindRegistered("cw8"));
  Merge(Actor(kFoe, 0, 3, -100));
  auto* foe = Row(kFoe);
  ASSERT_TRUE(foe);
  EXPECT_FLOAT_EQ(foe->gameObject()->localPosition().x, 100);
  // The field removed for good takes its records out of the registry.
  ui::QoScirptBehaviour::CloseHotUpdatePanel(kField, true);
  Seconds(0.5);
  EXPECT_FALSE(net::DynNetObject::FindRegistered("cw8"));
}

TEST_F(CountryWarFieldTest, AfterTheWarsEndUpdatesChangeNothingAndTheOverviewIsClosed) {
  Open(Standard(Actor(kMe, 1, 0, 765.5)));
  field->MemberCall("OpenOverview");
  EXPECT_EQ(Get("markerCount").ToInt64().value_or(0), 2);
  EXPECT_TRUE(Shown("Overview"));
  field->MemberCall("OnWarEnd", std::vector<Value>{Value(true), Value(1)});
  EXPECT_FALSE(Get("following").AsBool());
  EXPECT_FALSE(Shown("Overview"));
  EXPECT_TRUE(Shown("EndOverlay"));
  EXPECT_FALSE(Shown("Action"));
  Merge(Actor(99, 0, 2, 0));
  EXPECT_EQ(Get("rowCount").ToInt64().value_or(0), 4);
  // The map pans to the won end and holds there; the end's steps follow, and the close then asks nothing.
  Seconds(8);
  const Value offset = Get("mapOffset");
  EXPECT_FLOAT_EQ(static_cast<float>(offset.AsList()[0].ToDouble().value_or(0)), -625.5f);
  EXPECT_FALSE(Shown("EndOverlay"));
  EXPECT_EQ(Count("SendRankListRequest 16"), 1);  // a west player's ranking
  EXPECT_EQ(ui::GlobalStore().GetInt("countryWarEndStage", 0), 2);
  field->MemberCall("Close");
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown(kField));
}

}  // namespace

// The war menu by the server record's start and the player's camp; its Enter asks for the field once.
TEST_F(CountryWarFieldTest, WarMenuShowsTheCampAndTheTimeByTheRecordAndEntersOnce) {
  struct Case {
    const char* what;
    const char* account;
    int64_t startFromNow;  // 0: no start in the record
    const char *camp, *status;
    bool eastOwn;
  } cases[] = {
      {"a west player before the start", R"({"playerId":7,"campSide":1})", 3725, "Shu", "Starts in 01:02:05", false},
      {"an east player during the war", R"({"playerId":7,"campSide":0})", -600, "Wei", "Ends in 00:49:59", true},
      {"after the war's hour", R"({"playerId":7,"campSide":0})", -3600, "Wei", "Not set", true},
      {"no start in the record", R"({"playerId":7})", 0, "Wei", "Not set", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetAccount(c.account);
    const int64_t now = net::DynNetObject::Now();
    ui::GlobalStore().SetObject(
        game::protocol::store::GlobalRecord,
        Value(Record(c.startFromNow ? R"({"CountryWarStartTime":)" + std::to_string(now + c.startFromNow) + "}"
                                    : std::string("{}"))));
    auto* menu = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelCountryWarMenu", root, engine::Vector3{0, 0, -400});
    ASSERT_NE(menu, nullptr);
    Frame();
    auto text = [&](std::string_view path) {
      auto* o = menu->gameObject()->FindChild(path);
      auto* l = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
      return l ? l->text() : std::string("(none)");
    };
    EXPECT_EQ(text("Frame/OwnCamp"), c.camp);
    EXPECT_EQ(text("Frame/Status"), c.status);
    EXPECT_EQ(menu->gameObject()->FindChild("Frame/East/Own")->activeSelf(), c.eastOwn);
    EXPECT_EQ(menu->gameObject()->FindChild("Frame/West/Own")->activeSelf(), !c.eastOwn);
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelCountryWarMenu", true);
  }
  auto* menu = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelCountryWarMenu", root, engine::Vector3{0, 0, -400});
  ASSERT_NE(menu, nullptr);
  menu->MemberCall("Enter");
  EXPECT_EQ(Count("RequestCountryWarEnter"), 1);
}
