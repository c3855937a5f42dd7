// The alliance war's map and battlefield headless on their own templates: the phase from the server record's start,
// the notice lines of the held areas, the area selection that enters a fought area of the player's alliance or shows
// the info; the field's troops, dots, marches, countdowns, end and ranking.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/QoMain.h"
#include "boot/QoResourceManager.h"
#include "core/Clock.h"
#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Widget.h"
#include "fixtures/TestFiles.h"
#include "game/alliance/AlliancePanels.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "net/CsvTable.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;

using testfiles::ReadFile;
Value Record(std::string_view json) {
  return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
}
std::string Area(int id, int state, int owner, int attacker, const char* ownerName = "") {
  return R"({"RPCNetID":"1,)" + std::to_string(900 + id) + R"(","areaId":)" + std::to_string(id) + R"(,"areaState":)" +
         std::to_string(state) + R"(,"ownerAllyId":)" + std::to_string(owner) + R"(,"ownerAllyName":")" + ownerName +
         R"(","ownerFlagId":2,"attackerAllyId":)" + std::to_string(attacker) + "}";
}

struct AllianceWarPanelsTest : ui::test::UiFixture {
  AllianceWarPanelsTest() {
    game::alliance::RegisterAlliancePanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string content = std::string(QO_SOURCE_DIR) + "/content/packages/Interface/alliance/";
    for (const char* name :
         {"PanelAllyWarHome", "OneAllyWarArea", "PopupAllyWarAreaInfo", "PopupAllyWarInfo", "OneAllyWarShopItem",
          "PanelAllyWarBattlefield", "OneAllyWarActor", "OneAllyWarTeamIcon", "OneFieldPlayerPlate", "PanelJingBiao",
          "PanelJingBiaoLots", "OneJingBiaoLot", "OneJingBiaoBidder"})
      AddTemplate(name, ReadFile(content + name + ".prefab.json"));
    // The minimap's dots and the ranking record what the field hands them.
    for (const char* name :
         {"OneStateDot", "PanelRanking", "PopupBidConfirm", "OneShowItemCell", "OneChatMessage", "OneTimedNotice"}) {
      ui::test::RegisterRecordingPanel(name);
      AddTemplate(name, PanelJson(name, name));
    }
    if (auto* ranking = engine::ClassRegistry::Instance().FindMutable("PanelRanking"))
      ranking->AddMember<ui::test::RecordingPanel>(
          "PanelRanking.FillRanking", [](ui::test::RecordingPanel&, std::span<const core::Value> args) {
            ui::test::RecordingPanel::Calls().push_back(
                {"PanelRanking.FillRanking", std::vector<core::Value>(args.begin(), args.end()), 0, true});
            return core::Value();
          });
    ui::test::RecordingPanel::Calls().clear();
    auto localisation = net::CsvTable::FromText(
        "ST_Localization", ReadFile(std::string(QO_SOURCE_DIR) + "/content/packages/Csv/tables/ST_Localization.csv"),
        "MSG_KEY");
    if (localisation) app::QoMain::gGlobal().gLocalization = std::make_shared<net::CsvTable>(localisation.value());
    std::string areas = "id,name,size,discount,lv\n";
    for (int n = 1; n <= 12; ++n) areas += std::to_string(n) + ",City" + std::to_string(n) + ",S,75,2\n";
    tables.files["ST_AllyWar"] = areas;
    app::QoMain::gGlobal().loadCsv("ST_AllyWar", "id");
    tables.files["ST_Item"] = "id,name,quality,icon\n2201,Pill,3,item2201.png\n3002,Tally,4,item3002.png\n";
    app::QoMain::gGlobal().loadCsv("ST_Item", "id");
    layer = engine::GameObject::Create(std::string(app::SceneName::kMainMenuRoot));
    auto& services = game::home::HomeServices::Instance();
    saved = services;
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      if (op == "AttachPartnerBoneEffects" || op == "LoadPartnerImage" || op == "SetQualityFrame") return;
      std::string line(op);
      for (const Value& a : args)
        if (auto n = a.ToInt64()) line += " " + std::to_string(*n);
      sent.push_back(line);
    };
    services.tips = [](std::string_view) {};
    services.askNetwork = [](std::string_view, std::vector<Value>) { return Value(false); };
    auto& global = app::QoMain::gGlobal();
    global.SetObject("AccountRecord", Record(R"({"playerId":7,"allyId":5})"));
  }
  ~AllianceWarPanelsTest() override {
    // The map asks for the alliance when it hides: it goes while this fixture's services still answer.
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelAllyWarHome", true);
    for (const char* panel : {"PanelAllyWarBattlefield", "PanelJingBiao", "PanelJingBiaoLots"})
      ui::QoScirptBehaviour::CloseHotUpdatePanel(panel, true);
    Frame();
    game::home::HomeServices::Instance() = saved;
    for (const char* key : {"AccountRecord", "GlobalRecord", "AllyWarAreas", "AllyRecord", "PartnerMap", "MailMap"})
      app::QoMain::gGlobal().SetObject(key, Value());
  }
  static void Areas(const std::vector<std::string>& records) {
    std::string list;
    for (const auto& r : records) list += (list.empty() ? "" : ",") + r;
    app::QoMain::gGlobal().SetObject(
        "AllyWarAreas", Value(net::DynNetGroup::FromReply(net::JsonCodec::Decode(R"({"g":[)" + list + "]}"), "g")));
  }
  static void StartIn(int64_t seconds) {
    const int64_t now = core::WallClock::Default().NowUnixSeconds();
    app::QoMain::gGlobal().SetObject("GlobalRecord",
                                     Record(R"({"AllyWarStartTime":)" + std::to_string(now + seconds) + "}"));
  }
  ui::QoScirptBehaviour* Open() {
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelAllyWarHome", layer);
    Seconds(0.2);
    return panel;
  }
  static Value Ask(ui::QoScirptBehaviour* panel, const char* member) {
    Value out;
    panel->InvokeMember(member, {}, out);
    return out;
  }
  static void Call(ui::QoScirptBehaviour* panel, const char* member, int n) {
    Value v(n);
    panel->MemberCall(member, std::span<const Value>(&v, 1));
  }

  // A troop of area 4, its masks and state, at (x, 20).
  static std::string Troop(int64_t player, int ally, int state, double x, int line = 2, const char* mask = "4,5",
                           int area = 4, int score = 0, int serial = 0) {
    return R"({"RPCNetID":"2,)" + std::to_string(player) + R"(","playerId":)" + std::to_string(player) +
           R"(,"areaId":)" + std::to_string(area) + R"(,"allyId":)" + std::to_string(ally) + R"(,"name":"P)" +
           std::to_string(player) + R"(","appearance":1003,"team":[1001,1002],"actorState":)" + std::to_string(state) +
           R"(,"line":)" + std::to_string(line) + R"(,"posX":)" + std::to_string(x) + R"(,"posY":20,"PRCMask":")" +
           mask + R"(","score":)" + std::to_string(score) + R"(,"joinSerial":)" + std::to_string(serial) +
           R"(,"troopStrength":[50,0],"troopMaxStrength":[100,100],"troopMorale":[80,80]})";
  }
  static Value Group(const std::vector<std::string>& records) {
    std::string list;
    for (const auto& r : records) list += (list.empty() ? "" : ",") + r;
    return Value(net::DynNetGroup::FromReply(net::JsonCodec::Decode(R"({"g":[)" + list + "]}"), "g"));
  }
  // The field of area 4, attacked by the player's alliance 5 and held by 9, with the two bases, the player and a foe.
  ui::QoScirptBehaviour* OpenField(std::vector<std::string> more = {}) {
    auto& global = app::QoMain::gGlobal();
    global.SetObject("AllyRecord", Record(R"({"Name":"Ours"})"));
    Value generals = Value::MakeMap();
    generals.AsMap().Set(int64_t{1001}, Record(R"({"partnerId":1001,"starValue":35000,"shengPin":3})"));
    global.SetObject("PartnerMap", generals);
    auto* field = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelAllyWarBattlefield", layer);
    if (!field) return nullptr;
    Frame();
    std::vector<std::string> troops = {Troop(100000001, 5, 0, 645, 2, "4"), Troop(100000002, 9, 0, -645, 2, "4"),
                                       Troop(7, 5, 0, 700, 2, "4,5"), Troop(8, 9, 0, -700, 2, "4,5")};
    troops.insert(troops.end(), more.begin(), more.end());
    Value args[] = {Record(R"({"RPCNetID":"1,904","areaId":4,"areaState":1,"ownerAllyId":9,"ownerAllyName":"Cranes",)"
                           R"("attackerAllyId":5,"attackerAllyName":"Ours","attackerStrength":50,)"
                           R"("attackerStrengthMax":100,"defenderStrength":100,"defenderStrengthMax":100})"),
                    Group(troops)};
    field->MemberCall("SetData", args);
    Frame();
    return field;
  }
  static ui::QoScirptBehaviour* TroopRow(ui::QoScirptBehaviour* field, int64_t player) {
    auto* o = field->gameObject()->FindChild("Field/Troops/OneAllyWarActor" + std::to_string(player));
    return o ? o->GetComponent<ui::QoScirptBehaviour>() : nullptr;
  }
  static std::string LabelText(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* o = panel->gameObject()->FindChild(path);
    auto* l = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
    return l ? l->text() : std::string("<none>");
  }
  static bool Active(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* o = panel->gameObject()->FindChild(path);
    return o && o->activeInHierarchy();
  }
  std::vector<std::string> SentLines(std::string_view op) const {
    std::vector<std::string> out;
    for (const auto& s : sent)
      if (s.rfind(op, 0) == 0) out.push_back(s);
    return out;
  }

  engine::GameObject* layer = nullptr;
  game::home::HomeServices saved;
  std::vector<std::string> sent;
};

TEST_F(AllianceWarPanelsTest, PhaseAndNoticeLinesFollowTheStartAndTheHolders) {
  Areas({Area(1, 2, 9, 0, "Cranes"), Area(2, 1, 5, 9), Area(3, 2, 0, 0)});
  const std::pair<int64_t, int> phases[] = {{3600, 0}, {3000, 1}, {-100, 2}};
  for (const auto& [seconds, phase] : phases) {
    StartIn(seconds);
    auto* home = Open();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Ask(home, "phase").ToInt64().value_or(-1), phase) << seconds;
    const Value lines = Ask(home, "noticeLines");
    ASSERT_TRUE(lines.IsList());
    // While the war runs: one line a held area (area 3 has no holder), then the closing line.
    EXPECT_EQ(lines.AsList().size(), phase == 2 ? 2u : 1u) << seconds;
    if (phase == 2) {
      // The first line slides in from the right; at the centre the next takes its place and leaves to the left.
      auto* notice = home->gameObject()->FindChild("Notice");
      ASSERT_NE(notice, nullptr);
      const std::string first = LabelText(home, "Notice");
      EXPECT_GT(notice->localPosition().x, 100);
      Seconds(1.0);
      EXPECT_FLOAT_EQ(notice->localPosition().x, 0);
      EXPECT_NE(LabelText(home, "Notice"), first);
      Seconds(3.0);
      EXPECT_EQ(LabelText(home, "Notice"), first);  // two lines: the rotation is back at the first
    }
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelAllyWarHome", true);
    Frame();
  }
}

TEST_F(AllianceWarPanelsTest, SelectingEntersOurFightOrShowsTheInfo) {
  // The map's two effects, served as the packages serve them.
  namespace fs = std::filesystem;
  const fs::path builtin = fs::temp_directory_path() / ("qo-allywar-map-" + std::to_string(::getpid()));
  fs::create_directories(builtin / "Effect");
  for (const char* name : {"UI_AllyWarHeld_eff", "UI_AllyWarAttack_eff"})
    fs::copy_file(fs::path(QO_SOURCE_DIR) / "content/packages/Effect/effects" / (std::string(name) + ".prefab.json"),
                  builtin / "Effect" / (std::string(name) + ".prefab.json"), fs::copy_options::overwrite_existing);
  boot::QoResourceManager::SetBuiltinFolder(builtin.string());
  struct Restore {
    fs::path folder;
    ~Restore() {
      boot::QoResourceManager::SetBuiltinFolder("");
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
  } restore{builtin};
  StartIn(-100);
  Areas({Area(1, 2, 9, 0, "Cranes"), Area(2, 1, 5, 9), Area(3, 1, 8, 9)});
  auto* home = Open();
  ASSERT_NE(home, nullptr);
  Call(home, "PanelAllyWarHome.SelectArea", 2);
  EXPECT_EQ(sent, (std::vector<std::string>{"RequestAllyWarEnterArea 2"}));
  // A held area, and one fought by two other alliances: the info popup, nothing sent.
  for (int area : {1, 3}) {
    sent.clear();
    Call(home, "PanelAllyWarHome.SelectArea", area);
    EXPECT_TRUE(sent.empty()) << area;
    EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PopupAllyWarAreaInfo")) << area;
  }
  auto* node = home->gameObject()->FindChild("Map/Areas/Area3");
  ASSERT_NE(node, nullptr);
  // The held area glows; only our own fight pulses.
  const std::tuple<int, bool, bool> effects[] = {{1, true, false}, {2, false, true}, {3, false, false}};
  for (const auto& [area, held, attack] : effects) {
    auto* row = home->gameObject()->FindChild("Map/Areas/Area" + std::to_string(area));
    auto* behaviour = row ? row->GetComponent<ui::QoScirptBehaviour>() : nullptr;
    ASSERT_NE(behaviour, nullptr) << area;
    EXPECT_EQ(Ask(behaviour, "heldEffect").ToBool().value_or(false), held) << area;
    EXPECT_EQ(Ask(behaviour, "attackEffect").ToBool().value_or(false), attack) << area;
  }
  Call(home, "PanelAllyWarHome.SelectArea", 0);
  EXPECT_TRUE(sent.empty());
  Frame();
  // The map with its nodes, looked at in the screenshot of the road.
  EXPECT_NE(home->gameObject()->FindChild("Map/Areas/Area12"), nullptr);
}

// The plates of the areas our alliance holds or attacks pulse; closing plays the entrance backwards, hides the nodes
// one by one, selects nothing any more, and removes the map once the entrance is back at its start.
TEST_F(AllianceWarPanelsTest, OurAreasPulseAndTheMapClosesItsNodesBeforeItGoes) {
  StartIn(-100);
  // Held by us, attacked by us, fought by two others, held by another.
  Areas({Area(1, 2, 5, 0, "Ours"), Area(2, 1, 9, 5), Area(3, 1, 8, 9), Area(4, 2, 9, 0, "Cranes")});
  auto* home = Open();
  ASSERT_NE(home, nullptr);
  auto node = [&](int area) {
    auto* row = home->gameObject()->FindChild("Map/Areas/Area" + std::to_string(area));
    return row ? row->GetComponent<ui::QoScirptBehaviour>() : nullptr;
  };
  const std::pair<int, bool> pulses[] = {{1, true}, {2, true}, {3, false}, {4, false}};
  for (const auto& [area, pulsing] : pulses) {
    ASSERT_NE(node(area), nullptr) << area;
    EXPECT_EQ(Ask(node(area), "pulsing").ToBool().value_or(!pulsing), pulsing) << area;
  }
  // The area changes hands: its plate stops pulsing and keeps the plate's own colour.
  Areas({Area(1, 2, 9, 0, "Cranes")});
  node(1)->MemberCall("Refresh");
  EXPECT_FALSE(Ask(node(1), "pulsing").ToBool().value_or(true));
  auto* plate = node(1)->gameObject()->FindChild("Visual/Base")->GetComponent<engine::ui::Widget>();
  EXPECT_NEAR(plate->color().r, 0.69f, 1e-3);
  EXPECT_NEAR(plate->color().b, 0.353f, 1e-3);
  Seconds(0.3);  // every node has come in
  for (int area = 1; area <= 12; ++area)
    EXPECT_TRUE(node(area)->gameObject()->FindChild("Visual")->activeSelf()) << area;
  // Opened, the entrance is re-timed for the way out and the ticker's slide joins it.
  const std::pair<const char*, float> exits[] = {{"Map", 0.75f}, {"TitlePlate", 0.65f}, {"AreaTabs", 0.2f}};
  for (const auto& [path, duration] : exits) {
    auto* tween = home->gameObject()->FindChild(path)->GetComponent<engine::ui::UITweener>();
    ASSERT_NE(tween, nullptr) << path;
    EXPECT_EQ(tween->tweenGroup, 1) << path;
    EXPECT_NEAR(tween->duration, duration, 1e-4) << path;
    EXPECT_EQ(tween->method, engine::ui::UITweener::Method::EaseIn) << path;
  }
  EXPECT_EQ(home->gameObject()->FindChild("Notice")->GetComponent<engine::ui::TweenPosition>()->tweenGroup, 1);

  home->MemberCall("Close");
  EXPECT_FALSE(Ask(home, "initialised").ToBool().value_or(true));
  sent.clear();
  Call(home, "PanelAllyWarHome.SelectArea", 2);
  EXPECT_TRUE(sent.empty());
  // The checkboxes leave first; their tween's end sends the nodes away, then the land shrinks and the map goes.
  Seconds(0.45, 0.01);
  ASSERT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelAllyWarHome"));
  EXPECT_NE(home->gameObject()->FindChild("Map")->localScale().x, 1.0f);
  for (int area = 1; area <= 12; ++area)
    EXPECT_FALSE(node(area)->gameObject()->FindChild("Visual")->activeSelf()) << area;
  Seconds(0.4);
  EXPECT_FALSE(ui::QoScirptBehaviour::HasHotUpdatePanel("PanelAllyWarHome"));
}

TEST_F(AllianceWarPanelsTest, TheAreaCheckboxesSelectTheirAreaAndColourTheirLabels) {
  StartIn(-100);
  Areas({Area(1, 2, 9, 0, "Cranes"), Area(2, 1, 5, 9)});
  auto* home = Open();
  ASSERT_NE(home, nullptr);
  auto toggle = [&](int n) {
    auto* o = home->gameObject()->FindChild("AreaTabs/Tab" + std::to_string(n));
    return o ? o->GetComponent<engine::ui::UIToggle>() : nullptr;
  };
  auto colour = [&](int n) {
    auto* o = home->gameObject()->FindChild("AreaTabs/Tab" + std::to_string(n) + "/Label");
    auto* l = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
    return l ? l->color().g : -1.0f;  // the green tells the two apart: 1 ticked, the sand's 0.694 not
  };
  const float white = 1, sand = 0.69411767f;
  // The nodes fade in after the map opens, each within a fifth of a second, fully in half a second later.
  Seconds(0.8);
  for (int n = 1; n <= 12; ++n) {
    auto* base = home->gameObject()->FindChild("Map/Areas/Area" + std::to_string(n) + "/Visual/Base");
    ASSERT_TRUE(base && base->activeInHierarchy()) << n;
    EXPECT_FLOAT_EQ(base->GetComponent<engine::ui::Widget>()->alpha(), 1) << n;
  }
  for (int n = 1; n <= 12; ++n) {
    ASSERT_NE(toggle(n), nullptr) << n;
    EXPECT_EQ(LabelText(home, "AreaTabs/Tab" + std::to_string(n) + "/Label"), "City" + std::to_string(n));
    EXPECT_FLOAT_EQ(colour(n), sand) << n;
  }
  // Our fight's checkbox enters it; a held area's shows its info; each ticked label turns white, the others back.
  toggle(2)->Set(true);
  EXPECT_EQ(sent, (std::vector<std::string>{"RequestAllyWarEnterArea 2"}));
  EXPECT_FLOAT_EQ(colour(2), white);
  sent.clear();
  toggle(1)->Set(true);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PopupAllyWarAreaInfo"));
  EXPECT_FLOAT_EQ(colour(1), white);
  EXPECT_FLOAT_EQ(colour(2), sand);
  // The area's result clears the marks: every checkbox unticked, the popup gone.
  home->MemberCall("PanelAllyWarHome.ClearAreaSelection");
  EXPECT_FALSE(toggle(1)->value());
  EXPECT_FLOAT_EQ(colour(1), sand);
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PopupAllyWarAreaInfo"));
  // The twelve handlers by name select their area as the nodes do.
  home->MemberCall("PanelAllyWarHome.SelectArea2");
  EXPECT_EQ(sent, (std::vector<std::string>{"RequestAllyWarEnterArea 2"}));
}

TEST_F(AllianceWarPanelsTest, ShopRowsPriceTheirGoodsAtTheAreasDiscount) {
  auto& global = app::QoMain::gGlobal();
  global.SetObject("allyWarShopItemIds", net::JsonCodec::Decode("[2201,3002,2201,3002]"));
  global.SetObject("allyWarShopItemPrices", net::JsonCodec::Decode("[10,300,10,300]"));
  struct Case {
    int area, k;
    bool enabled;
    const char* first;
    const char* second;
  };
  // 75 of 10 is 7 in whole numbers; an area of 0 is no held area.
  const Case cases[] = {{3, 0, true, "7", "225"}, {0, 1, false, "", ""}};
  for (const Case& c : cases) {
    auto* row = ui::QoScirptBehaviour::NewInstance("OneAllyWarShopItem", layer);
    ASSERT_NE(row, nullptr);
    Value args[] = {Value(c.area), Value(c.k)};
    row->MemberCall("SetData", args);
    auto text = [&](std::string_view path) {
      auto* o = row->gameObject()->FindChild(path);
      auto* l = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
      return l ? l->text() : std::string("<none>");
    };
    auto active = [&](std::string_view path) {
      auto* o = row->gameObject()->FindChild(path);
      return o && o->activeSelf();
    };
    EXPECT_EQ(active("NotAvailable"), !c.enabled) << c.area;
    EXPECT_EQ(active("Goods1/Button"), c.enabled) << c.area;
    if (c.enabled) {
      EXPECT_EQ(text("Goods1/Price/Value"), c.first);
      EXPECT_EQ(text("Goods2/Price/Value"), c.second);
      EXPECT_EQ(text("Goods2/Name"), "Tally");
    }
    Frame();
  }
}

TEST_F(AllianceWarPanelsTest, BattlefieldPlacesItsTroopsAndStopsAtAForeignOne) {
  auto* field = OpenField();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(Ask(field, "troopCount").ToInt64().value_or(0), 4);
  // The bases have no dot; the player's dot is green, the foe's red.
  std::vector<bool> dots;
  for (const auto& call : ui::test::RecordingPanel::Calls())
    if (call.name == "SetData" && !call.args.empty()) dots.push_back(call.args[0].AsBool());
  EXPECT_EQ(dots, (std::vector<bool>{false, true}));
  EXPECT_EQ(LabelText(field, "Hud/AttackerName"), "Ours");
  EXPECT_EQ(LabelText(field, "Hud/DefenderName"), "Cranes");
  // The player's troop waits: the join bar; one team icon, the second general not being the player's.
  EXPECT_TRUE(Active(field, "Command/Join"));
  auto* grid = field->gameObject()->FindChild("Hud/Team");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->children().size(), 1u);
  // The overview: a plate a player's troop at 0.4 of its place.
  field->MemberCall("PanelAllyWarBattlefield.OpenOverview");
  auto* plates = field->gameObject()->FindChild("Overview/Plates");
  ASSERT_NE(plates, nullptr);
  ASSERT_EQ(plates->children().size(), 2u);
  EXPECT_NEAR(plates->children()[0]->localPosition().x, 0.4 * 700, 0.01);
  // Opened again, it keeps one plate a troop.
  field->MemberCall("PanelAllyWarBattlefield.OpenOverview");
  Frame();
  EXPECT_EQ(plates->children().size(), 2u);
  field->MemberCall("PanelAllyWarBattlefield.CloseOverview");
  // An update whose second record is of another area adds its first only.
  Value group = Group({Troop(11, 5, 0, 700), Troop(12, 5, 0, 700, 2, "4,5", 3), Troop(13, 5, 0, 700)});
  field->MemberCall("PanelAllyWarBattlefield.AddActors", std::span<const Value>(&group, 1));
  EXPECT_EQ(Ask(field, "troopCount").ToInt64().value_or(0), 5);
  EXPECT_NE(TroopRow(field, 11), nullptr);
  EXPECT_EQ(TroopRow(field, 13), nullptr);
}

TEST_F(AllianceWarPanelsTest, TroopsMarchAlongTheirLinesAtTheirSpeed) {
  auto* field = OpenField();
  ASSERT_NE(field, nullptr);
  struct Case {
    int64_t player;
    int ally, line;
    double x;
    std::vector<std::pair<double, double>> path;
  };
  const Case cases[] = {
      {21, 5, 1, -700, {{-580, 20}, {-505.5, 370}, {505.5, 370}, {580, 20}, {645, 20}}},
      {22, 9, 3, 520, {{505.5, -400}, {-505.5, -400}, {-580, 20}, {-645, 20}}},
      {23, 5, 2, 100, {{645, 20}}},
      {24, 5, 2, 645, {}},
  };
  for (const Case& c : cases) {
    Value group = Group({Troop(c.player, c.ally, 2, c.x, c.line)});
    field->MemberCall("PanelAllyWarBattlefield.AddActors", std::span<const Value>(&group, 1));
    auto* row = TroopRow(field, c.player);
    ASSERT_NE(row, nullptr) << c.player;
    // The first leg is under way: the rest of the path is left.
    const size_t left = c.path.empty() ? 0 : c.path.size() - 1;
    EXPECT_EQ(Ask(row, "pathLength").ToInt64().value_or(-1), static_cast<int64_t>(left)) << c.player;
    for (size_t i = 1; i < c.path.size(); ++i) {
      Value at;
      Value n(static_cast<int32_t>(i - 1));
      row->InvokeMember("waypoint", std::span<const Value>(&n, 1), at);
      ASSERT_TRUE(at.IsList()) << c.player;
      EXPECT_NEAR(at.AsList()[0].ToDouble().value_or(0), c.path[i].first, 0.01) << c.player << " " << i;
      EXPECT_NEAR(at.AsList()[1].ToDouble().value_or(0), c.path[i].second, 0.01) << c.player << " " << i;
    }
    EXPECT_EQ(Ask(row, "animation").AsString(), c.path.empty() ? "relex" : "move") << c.player;
  }
  // 120 units a second: the line-1 attacker reaches (-580, 20) after 1 s and walks on to the bend.
  Seconds(1.05, 0.05);
  auto* first = TroopRow(field, 21);
  EXPECT_NEAR(first->gameObject()->localPosition().x, -580, 8);
  EXPECT_EQ(Ask(first, "pathLength").ToInt64().value_or(-1), 3);
}

TEST_F(AllianceWarPanelsTest, TheLineCountdownSendsOneLineUnlessAButtonWasPressed) {
  for (bool press : {false, true}) {
    auto* field = OpenField();
    ASSERT_NE(field, nullptr);
    sent.clear();
    field->MemberCall("PanelAllyWarBattlefield.OnJoined");
    EXPECT_EQ(Ask(field, "lineCountdown").ToDouble().value_or(0), 30);
    if (press) field->MemberCall("PanelAllyWarBattlefield.ChooseLine2");
    Seconds(32, 0.25);
    const auto lines = SentLines("RequestAllyWarLine");
    ASSERT_EQ(lines.size(), 1u) << press;
    if (press) {
      EXPECT_EQ(lines[0], "RequestAllyWarLine 4 2");
    } else {
      const int line = lines[0].back() - '0';
      EXPECT_TRUE(line >= 1 && line <= 3) << lines[0];
      EXPECT_EQ(LabelText(field, "Command/Lines/Countdown").find('0') != std::string::npos, true);
    }
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelAllyWarBattlefield", true);
    Frame();
  }
}

TEST_F(AllianceWarPanelsTest, TheReviveCountdownEndsTenSecondsBeforeTheState) {
  const int64_t now = core::WallClock::Default().NowUnixSeconds();
  std::string fallen = Troop(7, 5, 10, 700);
  fallen.insert(fallen.size() - 1, R"(,"State":)" + std::to_string(now + 22));
  auto* field = OpenField();
  ASSERT_NE(field, nullptr);
  Value group = Group({fallen});
  field->MemberCall("PanelAllyWarBattlefield.AddActors", std::span<const Value>(&group, 1));
  // 12 s left, one step of a second at once: 11 s shown, 11 / 5 to the nearest whole number plus 1.
  EXPECT_TRUE(Active(field, "Command/Fallen"));
  EXPECT_NE(LabelText(field, "Command/Fallen/ReviveCountdown/Seconds").find("11"), std::string::npos)
      << LabelText(field, "Command/Fallen/ReviveCountdown/Seconds");
  EXPECT_EQ(LabelText(field, "Command/Fallen/ReviveCountdown/Figure"), "3");
  EXPECT_FALSE(Active(field, "Command/Fallen/ReviveButton"));
  Seconds(12, 0.25);
  EXPECT_TRUE(Active(field, "Command/Fallen/ReviveButton"));
  field->MemberCall("PanelAllyWarBattlefield.Revive");
  EXPECT_EQ(SentLines("RequestAllyWarReborn"), (std::vector<std::string>{"RequestAllyWarReborn 4"}));
}

TEST_F(AllianceWarPanelsTest, TheEndPansFreezesAndRanksThePlayersByScoreThenJoining) {
  auto* field = OpenField({Troop(31, 5, 0, 700, 2, "4,5", 4, 50, 10003), Troop(32, 9, 0, 700, 2, "4,5", 4, 50, 10001),
                           Troop(33, 5, 0, 700, 2, "4,5", 4, 80, 2)});
  ASSERT_NE(field, nullptr);
  ui::test::RecordingPanel::Calls().clear();
  Value args[] = {Value(true), Value(2)};
  field->MemberCall("PanelAllyWarBattlefield.OnBattleEnd", args);
  EXPECT_FALSE(Ask(field, "live").AsBool());
  EXPECT_TRUE(Active(field, "Panning"));
  EXPECT_FALSE(Active(field, "Hud"));
  // A won fight shows the right end of the field.
  const Value offset = Ask(field, "cameraOffset");
  EXPECT_LT(offset.AsList()[0].ToDouble().value_or(0), 0);
  Seconds(6);
  std::vector<std::string> ranked;
  for (const auto& call : ui::test::RecordingPanel::Calls())
    if (call.name == "PanelRanking.FillRanking" && call.args.size() == 8)
      if (auto* rows = net::AsGroup(call.args[4]))
        for (const auto& r : rows->mDatas)
          ranked.push_back(r->GetString("name", "") + ":" + r->GetString("allyName", ""));
  EXPECT_EQ(ranked, (std::vector<std::string>{"P33:Ours", "P32:Cranes", "P31:Ours", "P7:Ours", "P8:Cranes"}));
  EXPECT_FALSE(Active(field, "Panning"));
}

// A lot of slot and kind `slot`, its three bid amounts above a top of 300.
std::string Lot(int slot) {
  const int64_t now = core::WallClock::Default().NowUnixSeconds();
  return R"({"RPCNetID":"5250,)" + std::to_string(slot) + R"(","slot":)" + std::to_string(slot) + R"(,"lotType":)" +
         std::to_string(slot) + R"(,"itemId":2201,"itemCount":1,"basePrice":200,"buyerId":8,"name":"Rival",)" +
         R"("buyerAlly":"Cranes","buyerPrice":300,"bidPrices":[310,350,400],"sTime":)" + std::to_string(now - 60) +
         R"(,"eTime":)" + std::to_string(now + 3600) + R"(,"buyerTime":)" + std::to_string(now + 3600) + "}";
}

TEST_F(AllianceWarPanelsTest, TheLotsPageCountsDownThenOffersTheStepsOfAnOpenLot) {
  const int64_t now = core::WallClock::Default().NowUnixSeconds();
  auto* page = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelJingBiaoLots", layer);
  ASSERT_NE(page, nullptr);
  Frame();
  Value lots = Group({Lot(1), Lot(2), Lot(3)});
  Value bidders = Group({R"({"RPCNetID":"5251,1","rank":1,"playerId":8,"name":"Rival","price":300})"});
  auto refresh = [&](int pos, int state, int64_t next) {
    Value args[] = {Value(pos), lots, bidders, Value(0), Value(300), Value(state), Value(next)};
    page->MemberCall("PanelJingBiaoLots.Refresh", args);
  };
  auto canBid = [&] { return Ask(page, "PanelJingBiaoLots.CanBid").AsBool(); };
  auto collidersOn = [&] {
    auto* area = page->gameObject()->FindChild("BidArea");
    for (auto* c : area->GetComponentsInChildren<engine::ui::BoxCollider>(true))
      if (!c->enabled()) return false;
    return true;
  };
  // Slot 2 sold (bit 8): closed, the bid area off.
  refresh(2, 2 | 8, now - 10);
  EXPECT_FALSE(canBid());
  EXPECT_FALSE(collidersOn());
  // Before the opening the buttons count down; a press is refused with a tip.
  refresh(1, 2, now + 75);
  EXPECT_EQ(LabelText(page, "BidArea/Bid1/Text"), "01:15");
  EXPECT_FALSE(canBid());
  ui::test::RecordingPanel::Calls().clear();
  page->MemberCall("PanelJingBiaoLots.BidWithPrice1");
  EXPECT_TRUE(ui::test::RecordingPanel::Calls().empty());
  // Open: the three amounts, once; the second button asks to bid 350 (the top and a raise of 50) on slot 1.
  refresh(1, 2, now - 1);
  EXPECT_EQ(LabelText(page, "BidArea/Bid2/Text"), "350");
  EXPECT_TRUE(collidersOn());
  EXPECT_TRUE(canBid());
  EXPECT_EQ(LabelText(page, "TopPrice"), "300");
  page->MemberCall("PanelJingBiaoLots.BidWithPrice2");
  std::vector<int64_t> asked;
  for (const auto& call : ui::test::RecordingPanel::Calls())
    if (call.name == "SetData" && call.args.size() == 4)
      for (size_t i = 1; i < 4; ++i) asked.push_back(call.args[i].ToInt64().value_or(-1));
  EXPECT_EQ(asked, (std::vector<int64_t>{300, 50, 1}));
  // Bidding state 1 (not running) with the bit clear: the amounts show, a bid is still refused.
  refresh(1, 1, now - 1);
  EXPECT_FALSE(canBid());
}

TEST_F(AllianceWarPanelsTest, TheBiddingPanelFillsTheRowOfEachSlotAndCountsTheMailsToOpen) {
  Value mails = Value::MakeMap();
  for (int i = 0; i < 12; ++i)
    mails.AsMap().Set(int64_t{i + 1}, Record(R"({"RPCNetID":"7,)" + std::to_string(i) + R"(","read":0})"));
  app::QoMain::gGlobal().SetObject("MailMap", mails);
  auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelJingBiao", layer);
  ASSERT_NE(panel, nullptr);
  Frame();
  Value args[] = {Group({Lot(2)}), Group({}), Value(0), Value(300), Value(2), Value(int64_t{0}), Value(1)};
  panel->MemberCall("SetData", args);
  auto lotOf = [&](int n) {
    auto* o = panel->gameObject()->FindChild("Lots/Lot" + std::to_string(n));
    auto* b = o ? o->GetComponent<ui::QoScirptBehaviour>() : nullptr;
    return b ? Ask(b, "lot") : Value();
  };
  EXPECT_TRUE(lotOf(1).IsNull());
  EXPECT_FALSE(lotOf(2).IsNull());
  EXPECT_TRUE(lotOf(3).IsNull());
  EXPECT_EQ(LabelText(panel, "Lots/Lot2/Bidder/Name"), "Rival");
  EXPECT_EQ(LabelText(panel, "MailButton/Badge/Count"), "N");
}

TEST_F(AllianceWarPanelsTest, TheBiddingPanelsNoticeButtonOpensTheCalendarsBiddingNotice) {
  auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelJingBiao", layer);
  ASSERT_NE(panel, nullptr);
  Frame();
  auto* button = panel->gameObject()->FindChild("NoticeButton");
  ASSERT_NE(button, nullptr);
  auto* message = button->GetComponent<engine::ui::UIButtonMessage>();
  ASSERT_NE(message, nullptr);
  message->OnClick();
  Frame();
  ASSERT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("OneTimedNotice"));
  auto* notice = ui::QoScirptBehaviour::FindHotUpdatePanel("OneTimedNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_FLOAT_EQ(notice->gameObject()->localPosition().z, -500);
  EXPECT_EQ(LabelText(panel, "NoticeButton/NoticeButtonText"), "竞拍须知");
  ui::QoScirptBehaviour::CloseHotUpdatePanel("OneTimedNotice", true);
}

}  // namespace
