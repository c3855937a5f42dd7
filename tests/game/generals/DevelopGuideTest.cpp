// The generals panels' guide actions, each by the guide's line whatever its step: the development panel's promoting
// moves line 15 on and awakening line 57 (which then tells the server the level guide is done); the menu's sub-menu
// moves line 103 on and its skill button line 10; the new weapon's showcase moves line 3 on (its promotion step)
// and starts no line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ClassRegistry.h"
#include "engine/Time.h"
#include "fixtures/TestFiles.h"
#include "game/generals/DevelopPanels.h"
#include "game/generals/GeneralPanels.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;

using testfiles::ReadFile;

struct DevelopGuideTest : ui::test::UiFixture {
  DevelopGuideTest() {
    ui::test::RegisterRecordingPanel("DevelopGuideStandIn", {"NextTutorial", "StartLine"});
    game::generals::RegisterDevelopPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    AddTemplate(
        "PanelPartnerDevelop",
        ReadFile(std::string(QO_SOURCE_DIR) + "/content/packages/Interface/generals/PanelPartnerDevelop.prefab.json"));
    AddTemplate("TutorialGuide", PanelJson("TutorialGuide", "DevelopGuideStandIn"));
    layer = engine::GameObject::Create("MainMenuRoot");
    // The result can be null when the panel does not open, and Nexts uses it unchecked, so a test
    // asserts it first.
    develop = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelPartnerDevelop", layer);
    ui::QoScirptBehaviour::ShowHotUpdatePanel("TutorialGuide", layer);
  }
  // Puts the guide at the given line and step, runs one action of the development panel by name
  // and counts the NextTutorial calls it led to. StartLine calls are recorded too but do not enter
  // this count.
  size_t Nexts(std::string_view action, int32_t line, int32_t step) {
    auto& global = ui::GlobalStore();
    global.SetInt("guideActive", 1);
    global.SetInt("tutorialLine", line);
    global.SetInt("guideStep", step);
    // The record is shared by all recording panels and lasts from one case to the next. Clearing
    // it just before the action leaves only that action's calls to count.
    ui::test::RecordingPanel::Calls().clear();
    develop->MemberCall(action);
    size_t nexts = 0;
    for (const auto& call : ui::test::RecordingPanel::Calls()) nexts += call.name == "NextTutorial";
    return nexts;
  }

  engine::GameObject* layer = nullptr;
  ui::QoScirptBehaviour* develop = nullptr;
};

TEST_F(DevelopGuideTest, PromotingAndAwakeningMoveTheirGuideLinesOn) {
  ASSERT_NE(develop, nullptr);
  ui::GlobalStore().SetInt("highestEliteStage", 20001);
  struct Case {
    std::string_view action;
    int32_t line, step;
    size_t nexts;
  };
  for (const Case& c : {Case{"OnAwakenClick", 57, 263, 1}, Case{"OnAwakenClick", 30, 57, 0},
                        Case{"OnPromoteClick", 15, 142, 1}, Case{"OnPromoteClick", 2, 15, 0}})
    EXPECT_EQ(Nexts(c.action, c.line, c.step), c.nexts) << c.action << " at line " << c.line << ", step " << c.step;
}

// The same arrangement for the menu, the weapon showcase and the attribute comparison. The tests
// open the panels themselves, so the fixture only registers classes and templates and shows the
// recording guide.
struct MenuGuideTest : ui::test::UiFixture {
  MenuGuideTest() {
    ui::test::RegisterRecordingPanel("MenuGuideStandIn", {"NextTutorial", "StartLine"});
    game::generals::RegisterGeneralPanels();
    game::generals::RegisterWeaponShowcase();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string folder = std::string(QO_SOURCE_DIR) + "/content/packages/Interface/generals/";
    AddTemplate("PanelPartnerMenu", ReadFile(folder + "PanelPartnerMenu.prefab.json"));
    AddTemplate("OnePartnerGetNewWeapon", ReadFile(folder + "OnePartnerGetNewWeapon.prefab.json"));
    AddTemplate("PopupAttributeCompare", ReadFile(folder + "PopupAttributeCompare.prefab.json"));
    AddTemplate("TutorialGuide", PanelJson("TutorialGuide", "MenuGuideStandIn"));
    layer = engine::GameObject::Create("MainMenuRoot");
    ui::QoScirptBehaviour::ShowHotUpdatePanel("TutorialGuide", layer);
  }
  // The guide calls an action makes at a line and step.
  std::vector<std::string> GuideCalls(ui::QoScirptBehaviour* panel, std::string_view action, int32_t line, int32_t step,
                                      std::vector<Value> args = {}) {
    // The guide state is written before the action runs, since the action decides by it. The panel
    // is a parameter here because one test drives several panels.
    auto& global = ui::GlobalStore();
    global.SetInt("guideActive", 1);
    global.SetInt("tutorialLine", line);
    global.SetInt("guideStep", step);
    ui::test::RecordingPanel::Calls().clear();
    panel->MemberCall(action, args);
    std::vector<std::string> calls;
    // Both names are kept, in call order, so a comparison with a list holding just NextTutorial
    // also fails if the action starts a line or moves on twice.
    for (const auto& call : ui::test::RecordingPanel::Calls())
      if (call.name == "NextTutorial" || call.name == "StartLine") calls.push_back(call.name);
    return calls;
  }

  engine::GameObject* layer = nullptr;
};

TEST_F(MenuGuideTest, TheMenusGuideActionsGoByTheGuideLine) {
  // All three panels are opened before the table is built, because its cases hold their pointers,
  // and each is asserted first because GuideCalls uses it unchecked.
  auto* menu = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelPartnerMenu", layer);
  auto* weapon = ui::QoScirptBehaviour::ShowHotUpdatePanel("OnePartnerGetNewWeapon", layer);
  auto* compare = ui::QoScirptBehaviour::ShowHotUpdatePanel("PopupAttributeCompare", layer);
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(weapon, nullptr);
  ASSERT_NE(compare, nullptr);
  using Calls = std::vector<std::string>;
  struct Case {
    ui::QoScirptBehaviour* panel;
    std::string_view action;
    int32_t line, step;
    Calls calls;
  };
  const Calls next{"NextTutorial"}, none{};
  for (const Case& c : {Case{menu, "OpenSubMenuMode1", 103, 371, next}, Case{menu, "OpenSubMenuMode1", 2, 103, none},
                        Case{menu, "OnSkillUpClick", 10, 102, next}, Case{menu, "OnSkillUpClick", 3, 10, none},
                        Case{weapon, "OnSkillEnd", 3, 26, none}, Case{compare, "Close", 3, 26, next},
                        Case{compare, "Close", 4, 3, none}})
    EXPECT_EQ(GuideCalls(c.panel, c.action, c.line, c.step), c.calls)
        << c.action << " at line " << c.line << ", step " << c.step;
  // A tab chosen moves on the line it belongs to (tab 2 the star page of line 9, tab 4 line 54), whatever the step.
  ui::GlobalStore().SetInt("highestNormalStage", 10010);
  for (const Case& c : {Case{menu, "OnTab2", 9, 93, next}, Case{menu, "OnTab4", 54, 311, next},
                        Case{menu, "OnTab2", 3, 9, none}, Case{menu, "OnTab4", 2, 54, none}}) {
    // Each case starts from tab 0, so the tab under test is newly chosen and not left over from
    // the case before. Guide calls made by this change do not count, because GuideCalls clears the
    // record afterwards.
    menu->MemberCall("OnTab0", std::vector<Value>{Value(true)});
    EXPECT_EQ(GuideCalls(c.panel, c.action, c.line, c.step, {Value(true)}), c.calls)
        << c.action << " at line " << c.line << ", step " << c.step;
  }
}

TEST_F(MenuGuideTest, AutoLevelMovesTheLevelPagesLineOnWithOrWithoutItems) {
  auto* menu = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelPartnerMenu", layer);
  ASSERT_NE(menu, nullptr);
  Value generals = Value::MakeMap();
  // The map is keyed by a 64-bit partner id equal to the record's own partnerId, and the selected
  // id set below must match that key for the action to find its general.
  generals.AsMap().Set(int64_t{1001},
                       Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"partnerId":1001,"LV":5})"))));
  ui::GlobalStore().SetObject(game::protocol::store::PartnerMap, generals);
  ui::GlobalStore().SetInt(game::protocol::generalstore::selectedGeneralId, 1001);
  // This test gives the account no items, so the guide moving on here does not hang on a level
  // really being gained.
  EXPECT_EQ(GuideCalls(menu, "OnAutoLevelClick", 12, 114), std::vector<std::string>{"NextTutorial"});
  EXPECT_TRUE(GuideCalls(menu, "OnAutoLevelClick", 3, 12).empty());
  ui::GlobalStore().SetInt(game::protocol::generalstore::selectedGeneralId, 0);
  EXPECT_TRUE(GuideCalls(menu, "OnAutoLevelClick", 12, 114).empty()) << "no general chosen: nothing to level";
}

TEST_F(MenuGuideTest, AFollowerChosenIsTheStepTheFollowerGuideWaitsOn) {
  // Only this test shows the follower row, so its template is added here, before the row is opened
  // from it.
  AddTemplate(
      "OneMainPartnerFollower",
      ReadFile(std::string(QO_SOURCE_DIR) + "/content/packages/Interface/generals/OneMainPartnerFollower.prefab.json"));
  auto record = [](const char* json) { return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json))); };
  Value generals = Value::MakeMap();
  // General 1001 starts with three zero follower ids, and slot 0 is the one being filled.
  generals.AsMap().Set(int64_t{1001}, record(R"({"partnerId":1001,"followerIds":[0,0,0]})"));
  const Value candidate = record(R"({"partnerId":1002})");
  // The candidate is also listed among the generals, so the record handed to the row and the one
  // in the store both stand for 1002.
  generals.AsMap().Set(int64_t{1002}, candidate);
  ui::GlobalStore().SetObject(game::protocol::store::PartnerMap, generals);
  ui::GlobalStore().SetInt(game::protocol::generalstore::selectedGeneralId, 1001);
  ui::GlobalStore().SetInt(game::protocol::generalstore::followerSlot, 0);
  auto* row = ui::QoScirptBehaviour::ShowHotUpdatePanel("OneMainPartnerFollower", layer);
  ASSERT_NE(row, nullptr);
  // The row gets its general before the click, since the click chooses whichever general the row
  // shows.
  row->MemberCall("SetDataByRecord", std::vector<Value>{candidate});
  EXPECT_EQ(GuideCalls(row, "OnPanelClick", 3, 23), std::vector<std::string>{"NextTutorial"});
  EXPECT_TRUE(GuideCalls(row, "OnPanelClick", 3, 22).empty());
}

}  // namespace
