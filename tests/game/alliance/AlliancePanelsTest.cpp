// The alliance's activity panels headless, on their own templates and small tables: the skill panel's training
// buttons by coins and contribution items, its bonus texts and its guard on a broken skill list; the boss panel's
// rows by the chain's state and the row it selects.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/QoMain.h"
#include "core/Log.h"
#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Widget.h"
#include "fixtures/TestFiles.h"
#include "game/alliance/AlliancePanels.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "net/DynNetGroup.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;

using testfiles::ReadFile;
// Wraps decoded JSON in a DynNetObject, the form in which the tests put the account, alliance and
// member records into the global objects.
Value Record(std::string_view json) {
  return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
}

// The constructor prepares what does not change between cases: templates, tables, the parent layer
// and silent services. A test then calls Hold to set the player's records, Open to show a panel on
// them, and the path helpers to read labels, buttons and visibility. Records go in before Open,
// because the panel is checked on what it shows after opening.
struct AlliancePanelsTest : ui::test::UiFixture {
  AlliancePanelsTest() {
    game::alliance::RegisterAlliancePanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    // The prefabs are read from the content folder, so the paths the tests look up are those of
    // the real templates.
    const std::string content = std::string(QO_SOURCE_DIR) + "/content/packages/";
    for (const char* name : {"PanelAllySkill", "PanelAllyBoss", "OneAllyBossCheckbox"})
      AddTemplate(name, ReadFile(content + "Interface/alliance/" + name + ".prefab.json"));
    AddTemplate("OneSkillIcon", ReadFile(content + "Interface/generals/OneSkillIcon.prefab.json"));
    tables.files["ST_Skill"] = "id,name,icon,addTypes\n801,Wall,skill801.png,1\n802,Edge,skill802.png,2\n";
    // The isChar column holds the skill's id here: level 4 of skill 801 needs 100 experience,
    // which the bonus test reads back as "0/100".
    tables.files["ST_Exp"] = "lv,isChar,exp\n0,801,20\n4,801,100\n";
    tables.files["ST_Item"] = "id,icon\n4105,item4105.png\n";
    // The four bosses are linked through three tables: boss 1 names battle 61001, whose Boss_id
    // 4001 is the row of ST_Char with its name. A new boss needs a row in each.
    tables.files["ST_AllyBoss"] =
        "id,battleId,rewardIds,rewardCounts\n1,61001,1,100\n2,61002,1,200\n3,61003,1,300\n"
        "4,61004,1,400\n";
    tables.files["ST_Battle"] =
        "id,Boss_id,map\n61001,4001,m.png\n61002,4002,m.png\n61003,4003,m.png\n61004,4004,m.png\n";
    tables.files["ST_Char"] =
        "id,name,desc,dingwei,headicon,CharHead,Type\n4001,A,,,,,1\n4002,B,,,,,1\n4003,C,,,,,1\n"
        "4004,D,,,,,1\n";
    tables.files["ST_AllyBossDamageReward"] = "damage\n1000\n";
    auto& global = app::QoMain::gGlobal();
    global.loadCsv("ST_Skill", "id");
    // Two key columns, because the level alone does not name a row: the experience needed depends
    // on the level and the skill together.
    global.loadCsv("ST_Exp", "lv", "isChar");
    global.loadCsv("ST_Item", "id");
    for (const char* table : {"ST_AllyBoss", "ST_Battle", "ST_Char"}) global.loadCsv(table, "id");
    global.loadCsv("ST_AllyBossDamageReward", "damage");
    layer = engine::GameObject::Create(std::string(app::SceneName::kMainMenuRoot));
    auto& services = game::home::HomeServices::Instance();
    // The services are one shared instance, so they are copied before the lines below replace
    // them, and the destructor puts the copy back.
    saved = services;
    // No request leaves the test: calls and tips are dropped, and a question to the network is
    // answered with false.
    services.callNetwork = [](std::string_view, std::vector<Value>) {};
    services.tips = [](std::string_view) {};
    services.askNetwork = [](std::string_view, std::vector<Value>) { return Value(false); };
  }
  // The services and the global objects outlive the fixture, so what Hold and the tests put there
  // is emptied for the next test.
  ~AlliancePanelsTest() override {
    game::home::HomeServices::Instance() = saved;
    for (const char* key : {"AccountRecord", "AllyRecord", "AllyMemberRecord", "ItemMap"})
      app::QoMain::gGlobal().SetObject(key, Value());
  }
  // Sets the player's records as the panels read them. The skills are one flat list of id, level
  // and experience: with the defaults it starts 801,4,10,802,0,0. The bonus is the alliance's
  // extra percentage, written into its own record.
  static void Hold(int64_t money, int items, int level = 4, int exp = 10, int bonus = 0) {
    auto& global = app::QoMain::gGlobal();
    // Player 7 is also the memberPlayerId of the member record below, so both describe the same
    // person.
    global.SetObject("AccountRecord", Record(R"({"playerId":7,"LV":60,"money":)" + std::to_string(money) + "}"));
    global.SetObject("AllyRecord", Record(R"({"LV":9,"skillBonusPercent":)" + std::to_string(bonus) + "}"));
    std::string skills = "[801," + std::to_string(level) + "," + std::to_string(exp);
    // Fills the list up to eight skills, 24 numbers. The test of the broken list replaces it with
    // a single triple.
    for (int id = 802; id <= 808; ++id) skills += "," + std::to_string(id) + ",0,0";
    global.SetObject("AllyMemberRecord", Record(R"({"memberPlayerId":7,"allySkills":)" + skills + "]}"));
    Value held = Value::MakeMap();
    // Item 4105 is the contribution item of the training. With items at 0 it is still in the map
    // with a count of 0, so those cases cover a used up item rather than an absent one.
    held.AsMap().Set(int64_t{4105}, Record(R"({"count":)" + std::to_string(items) + "}"));
    global.SetObject("ItemMap", held);
  }
  // Runs half a second so that the panel has finished showing before it is read. The result may be
  // null, which is why the callers assert on it first.
  ui::QoScirptBehaviour* Open(const char* name) {
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel(name, layer);
    Seconds(0.5);
    return panel;
  }
  static std::string LabelOf(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* o = panel ? panel->gameObject()->FindChild(path) : nullptr;
    auto* label = o ? o->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? label->text() : "<none>";
  }
  // A button counts as clickable when its box collider is there and enabled; whether the node is
  // visible is not looked at. A path that is not found reads as false.
  static bool Clickable(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* o = panel ? panel->gameObject()->FindChild(path) : nullptr;
    auto* collider = o ? o->GetComponent<engine::ui::BoxCollider>() : nullptr;
    return collider && collider->enabled();
  }
  // Looks at the whole chain of parents, so a node inside a hidden page counts as inactive even
  // when its own switch is on.
  static bool Active(ui::QoScirptBehaviour* panel, std::string_view path) {
    auto* o = panel ? panel->gameObject()->FindChild(path) : nullptr;
    return o && o->activeInHierarchy();
  }

  engine::GameObject* layer = nullptr;
  // The services as they were before the constructor replaced them.
  game::home::HomeServices saved;
};

// The rows bracket the prices: 9999 coins pay for nothing, 50000 for one training but not ten, and
// 100000 for ten. The maximum is open as soon as either coins or items allow anything, while the
// contribution button looks at the items alone.
TEST_F(AlliancePanelsTest, TheTrainingButtonsFollowTheCoinsAndTheContributionHeld) {
  struct Case {
    int64_t money;
    int items;
    bool contribution, once, ten, max;
  } cases[] = {
      {9999, 0, false, false, false, false},  // nothing to train with
      {9999, 3, true, false, false, true},    // items only: the maximum spends them
      {50000, 0, false, true, false, true},   // coins for one, not ten
      {100000, 0, false, true, true, true},   // coins for ten
      {100000, 2, true, true, true, true},
  };
  for (const Case& c : cases) {
    // The holdings are set before the panel opens, so the buttons are read as the panel first
    // shows them.
    Hold(c.money, c.items);
    auto* skill = Open("PanelAllySkill");
    ASSERT_NE(skill, nullptr);
    const std::string at = std::to_string(c.money) + " coins, " + std::to_string(c.items) + " items";
    EXPECT_EQ(Clickable(skill, "TrainContribution"), c.contribution) << at;
    EXPECT_EQ(Clickable(skill, "TrainOnce"), c.once) << at;
    EXPECT_EQ(Clickable(skill, "TrainTen"), c.ten) << at;
    EXPECT_EQ(Clickable(skill, "TrainMax"), c.max) << at;
    // The panel is closed and a frame is run before the next row, which then opens it again on its
    // own holdings.
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelAllySkill", true);
    Frame();
  }
}

TEST_F(AlliancePanelsTest, TheBonusCarriesTheAlliancesExtraAndABrokenListLeavesTheDetail) {
  // Level 4 with no experience and an alliance extra of 3, the numbers the texts below are made
  // of.
  Hold(100000, 0, 4, 0, 3);
  auto* skill = Open("PanelAllySkill");
  ASSERT_NE(skill, nullptr);
  // The level gives the 4% and the next level the 5%, while the alliance's 3% stands beside them
  // in both and is not added in. The colour marks are part of the text that the label returns.
  EXPECT_EQ(LabelOf(skill, "Detail/Current"), "4%[00ff00](+3%)[-]");
  EXPECT_EQ(LabelOf(skill, "Detail/Next"), "5%[00ff00](+3%)[-]");
  EXPECT_EQ(LabelOf(skill, "ExpLine/Exp"), "0/100");
  EXPECT_FALSE(Active(skill, "ExpLine/ExpBar")) << "no experience, no bar";
  // A member record of a short skill list: an error, the detail as it was.
  app::QoMain::gGlobal().SetObject("AllyMemberRecord", Record(R"({"memberPlayerId":7,"allySkills":[801,9,9]})"));
  // The capture has to exist before the call, or the error it looks for would be missed.
  core::LogSink::Capture log(false);
  Value index(0);
  // Asks for the first skill again. The broken record gives it level 9 and experience 9, so
  // "0/100" afterwards shows that nothing of it reached the label.
  skill->MemberCall("PanelAllySkill.ShowSkill", std::span<const Value>(&index, 1));
  EXPECT_EQ(LabelOf(skill, "ExpLine/Exp"), "0/100");
  EXPECT_TRUE(log.Contains("AllyMember skill error"));
}

// The bosses are a flat list of id, life left and full life. Bosses 1 and 2 have 0 left and are
// dead, 3 has 500 of 27000 and is the open one, and 4 is still full and waits behind it.
TEST_F(AlliancePanelsTest, TheBossRowsShowTheChainAndTheOpenBossIsSelected) {
  Hold(0, 0);
  // Replaces the alliance record that Hold has just set, and must do so before the panel opens and
  // picks its row.
  app::QoMain::gGlobal().SetObject("AllyRecord",
                                   Record(R"({"LV":1,"bosses":[1,0,3000,2,0,12000,3,500,27000,4,48000,48000]})"));
  auto* boss = Open("PanelAllyBoss");
  ASSERT_NE(boss, nullptr);
  Value selected;
  // Reads the panel's own member by name into the value. If that yields no number, the fallback 0
  // fails against the expected 3.
  boss->InvokeMember("selected", {}, selected);
  EXPECT_EQ(net::DynNetObject::ToInt(selected).value_or(0), 3);
  auto state = [&](int row) { return Active(boss, "List/Rows/OneAllyBossCheckbox0" + std::to_string(row) + "/State"); };
  EXPECT_TRUE(state(1) && state(2)) << "the dead bosses are marked";
  EXPECT_FALSE(state(3)) << "the open boss has no mark";
  EXPECT_TRUE(state(4)) << "the boss after the open one is locked";
  EXPECT_FALSE(Clickable(boss, "List/Rows/OneAllyBossCheckbox04"));
  EXPECT_TRUE(Clickable(boss, "Detail/Challenge"));
  // 500 / 27000 is 0.018518, shown as a percentage with two decimals.
  EXPECT_EQ(LabelOf(boss, "Detail/Hp"), "1.85%");
}

// The alliance guide: the main panel starts it at its line 101 for a member who never ran it, and moves a running
// guide on when it shows, at its activities page and at its quest button; a member who ran it, or one outside an
// alliance, gets nothing.
TEST_F(AlliancePanelsTest, TheMainPanelStartsTheAllianceGuideOrMovesARunningOneOn) {
  ui::test::RegisterRecordingPanel("AllyGuideStandIn", {"NextTutorial", "StartLine"});
  AddTemplate("PanelAllyMain",
              ReadFile(std::string(QO_SOURCE_DIR) + "/content/packages/Interface/alliance/PanelAllyMain.prefab.json"));
  AddTemplate("TutorialGuide", PanelJson("TutorialGuide", "AllyGuideStandIn"));
  auto* panel = Open("PanelAllyMain");
  ASSERT_NE(panel, nullptr);
  // Reduces the recorded calls to the guide's two, in their order. StartLine carries its line
  // number, or 0 when it came without one, so a wrong line shows up in the comparison.
  auto guideCalls = [] {
    std::vector<std::string> names;
    for (const auto& call : ui::test::RecordingPanel::Calls())
      if (call.name == "StartLine")
        names.push_back("StartLine " + std::to_string(call.args.empty() ? 0 : call.args[0].ToInt64().value_or(0)));
      else if (call.name == "NextTutorial")
        names.push_back(call.name);
    return names;
  };
  struct Case {
    int running;
    const char* account;
    std::vector<std::string> calls;
  };
  auto& global = app::QoMain::gGlobal();
  // Value 38 tells whether the member ran the guide: 8 still starts it, 10 does not. In the last
  // row it is 10 as well, and the guide moves on all the same because one is running.
  for (const Case& c : {Case{0, R"({"allyId":5,"values":{"38":8}})", {"StartLine 101"}},
                        Case{0, R"({"allyId":5,"values":{"38":10}})", {}}, Case{0, R"({"allyId":0})", {}},
                        Case{1, R"({"allyId":5,"values":{"38":10}})", {"NextTutorial"}}}) {
    global.SetInt("guideActive", c.running);
    global.SetObject("AccountRecord", Record(c.account));
    // The list of calls is shared, so it is emptied right before the call under test; what opening
    // the panel or an earlier row recorded does not count.
    ui::test::RecordingPanel::Calls().clear();
    panel->MemberCall("OnPanelShow");
    EXPECT_EQ(guideCalls(), c.calls) << c.account << " running " << c.running;
  }
  // The last row left guideActive at 1, and the two calls below depend on that: each of them moves
  // the running guide on once.
  ui::test::RecordingPanel::Calls().clear();
  panel->MemberCall("PageActivities");
  panel->MemberCall("OnClickDailyQuest");
  EXPECT_EQ(guideCalls(), (std::vector<std::string>{"NextTutorial", "NextTutorial"}));
  // The fixture's destructor empties records only, so this number is put back here for the tests
  // that follow.
  global.SetInt("guideActive", 0);
}

}  // namespace

// The main panel's three pages, one shown at a time with its tab's mark; the member posted to a city is found by
// the city's area, and no one for an area nobody holds.
TEST_F(AlliancePanelsTest, TheMainPanelShowsOnePageAtATimeAndFindsTheMemberPostedToACity) {
  const std::string content = std::string(QO_SOURCE_DIR) + "/content/packages/Interface/alliance/";
  for (const char* name : {"PanelAllyMain", "OneAllyMemberRow", "AllyActivityCell"})
    AddTemplate(name, ReadFile(content + name + ".prefab.json"));
  // Supplies the alliance record that is handed to SetData below.
  Hold(0, 0);
  auto* main = Open("PanelAllyMain");
  ASSERT_NE(main, nullptr);
  // Two members, of whom only Guard has a city area other than 0. The group is built from the
  // reply by its list's name, so "AllyMembers" must match in both places.
  Value reply = net::JsonCodec::Decode(R"({"AllyMembers":[)"
                                       R"({"RPCNetID":"9,1","memberPlayerId":7,"name":"Own","cityArea":0},)"
                                       R"({"RPCNetID":"9,2","memberPlayerId":8,"name":"Guard","cityArea":3}]})");
  Value args[] = {app::QoMain::gGlobal().GetObject("AllyRecord", Value()),
                  Value(net::DynNetGroup::FromReply(reply, "AllyMembers"))};
  // The data is handed over after the panel opened, and half a second passes before the pages are
  // pressed.
  main->MemberCall("SetData", args);
  Seconds(0.5);
  struct Case {
    const char* press;
    const char* shown;
  };
  const char* pages[] = {"Members", "Activities", "Events"};
  // In step with the pages above: the same index names a page and its tab's mark, and the loop
  // below relies on it.
  const char* marks[] = {"Tabs/MembersTab/On", "Tabs/ActivitiesTab/On", "Tabs/EventsTab/On"};
  // After each press all three pages and all three marks are checked, so a page left open by the
  // press before would fail too.
  for (const Case& c :
       {Case{"PageEvents", "Events"}, Case{"PageActivities", "Activities"}, Case{"PageMembers", "Members"}}) {
    main->MemberCall(c.press);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Active(main, pages[i]), std::string(pages[i]) == c.shown) << c.press << " " << pages[i];
      EXPECT_EQ(Active(main, marks[i]), std::string(pages[i]) == c.shown) << c.press << " " << marks[i];
    }
  }
  // Area 5 is asked after area 3 on the same panel, so the empty name also shows that an earlier
  // answer does not stay behind.
  for (const auto& [area, name] : {std::pair{3, "Guard"}, std::pair{5, ""}}) {
    Value a(area);
    // The answer is not returned but left in the panel's FoundCityMember, which is read next.
    main->MemberCall("PanelAllyMain.FindCityMember", std::span<const Value>(&a, 1));
    EXPECT_EQ(main->GetString("FoundCityMember"), name) << area;
  }
}
