// Another player's general: the packed ids, the coloured names, the power grid, the model files and the stepping,
// and the panel headless on its template with a small character table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "fixtures/TestFiles.h"
#include "game/generals/GeneralPanels.h"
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

// Covers the pure rules without a panel. A packed id gives up its last four digits, then the next
// four are the table id: 210040003 / 10000 is 21004, which leaves 1004. A short id such as 1003 is
// returned unchanged, as the same division would leave 0.
TEST(OtherPartnerRules, PackedIdsNamesAndPowerGrid) {
  EXPECT_EQ(social::OtherPartnerTableId(1003), 1003);
  EXPECT_EQ(social::OtherPartnerTableId(210040003), 1004) << "the ten-thousands group";
  EXPECT_EQ(social::OtherPartnerTableId(10050000), 1005);
  // The plus counts steps above the start of a colour band. Quality 14 lies four above 10 and
  // gives "+ 4", 25 lies ten above 15 and gives "+ 10"; the first quality of a band, such as 1 or
  // 15, has no number. Quality 26 is past the last band and falls back to the colour of 0.
  struct Case {
    int quality;
    const char* code;
    const char* suffix;
  } cases[] = {{0, "[E6FFFF]", "[-]"},     {1, "[19FF00]", "[-]"},       {2, "[19FF00]", "+ 1 [-]"},
               {5, "[00A6FF]", "+ 2 [-]"}, {9, "[FF00FF]", "+ 3 [-]"},   {14, "[E6B400]", "+ 4 [-]"},
               {15, "[DC3232]", "[-]"},    {25, "[DC3232]", "+ 10 [-]"}, {26, "[E6FFFF]", "[-]"}};
  for (const Case& c : cases) {
    const auto colour = social::OtherPartnerNameColour(c.quality);
    EXPECT_EQ(colour.code, c.code) << c.quality;
    EXPECT_EQ(colour.suffix, c.suffix) << c.quality;
  }
  // The argument is the number of digits, not the power itself.
  EXPECT_FLOAT_EQ(social::OtherPartnerPowerX(5), 68) << "a power of 12345";
  const std::vector<int64_t> ids{1001, 1002, 1004};
  EXPECT_EQ(social::StepGeneral(ids, 1001, false), 1004) << "back from the first: the last";
  EXPECT_EQ(social::StepGeneral(ids, 1004, true), 1001);
  EXPECT_EQ(social::StepGeneral(ids, 1002, true), 1004);
  // An id that isn't in the list steps to an end: back gives the last, forward the first.
  EXPECT_EQ(social::StepGeneral(ids, 9999, false), 1004);
  EXPECT_EQ(social::StepGeneral(ids, 9999, true), 1001);
}

TEST(OtherPartnerRules, ModelFileByWeaponTypeQualityLookAndKind) {
  // With weapon type 0 the model name is used as it is, unless a test model replaces it. With type
  // 1 a suffix goes in before the extension, even after an existing "_1", hence "guanyu_1_1.P".
  // Quality picks the number, but a weapon look or kind takes its place at quality 3. Kind 5 adds
  // nothing.
  struct Case {
    // The variant matters for general 1003 alone among these rows: variant 2 turns "zhujue_1.P"
    // into "zhujue_3.P", and kind 1 adds "_a". The same inputs for 1001 leave its file unchanged.
    int id, quality, weapon, variant, kind, weaponType;
    const char* test;
    const char* model;
    const char* name;
  } cases[] = {
      {1001, 3, 0, 0, 0, 0, "", "guanyu_1.P", "guanyu_1.P"},
      {1001, 3, 0, 0, 0, 0, "test_x.P", "guanyu_1.P", "test_x.P"},
      {1001, 0, 0, 0, 0, 1, "", "guanyu_1.P", "guanyu_1_1.P"},
      {1001, 12, 0, 0, 0, 1, "", "guanyu.P", "guanyu_7.P"},
      {1001, 20, 0, 0, 0, 1, "", "guanyu.P", "guanyu_8.P"},
      {1001, 3, 1, 0, 0, 1, "", "guanyu.P", "guanyu_sq.P"},
      {1001, 3, 6, 0, 0, 1, "", "guanyu.P", "guanyu_sq2.P"},
      {1001, 3, 12, 0, 0, 1, "", "guanyu.P", "guanyu_sq5.P"},
      {1001, 3, 0, 0, 2, 1, "", "guanyu.P", "guanyu_b.P"},
      {1001, 3, 0, 0, 5, 1, "", "guanyu.P", "guanyu.P"},
      {1003, 3, 0, 2, 0, 0, "", "zhujue_1.P", "zhujue_3.P"},
      {1003, 3, 0, 2, 1, 0, "", "zhujue_1.P", "zhujue_3_a.P"},
      {1001, 3, 0, 2, 1, 0, "", "guanyu_1.P", "guanyu_1.P"},
  };
  for (const Case& c : cases) {
    // A fresh input for every row, so no field carries over from the case before.
    social::ModelInputs in;
    in.id = c.id;
    in.quality = c.quality;
    in.weaponLook = c.weapon;
    in.variant = c.variant;
    in.kind = c.kind;
    in.weaponType = c.weaponType;
    in.testModel = c.test;
    in.model = c.model;
    EXPECT_EQ(social::OtherPartnerModelName(in), c.name) << c.id << " " << c.quality << " " << c.kind;
  }
}

using testfiles::ReadFile;

// Shows the detail panel for a made-up other player: a player record, three held generals and a
// line-up, all placed in the globals the panel works from. The held generals and the line-up
// differ on purpose, so a test can tell which one a feature uses.
class OtherPartnerDetailTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::home::RegisterHomePanels();
    social::RegisterSocialPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string folder = std::string(QO_SOURCE_DIR) + "/content/packages/Interface/";
    AddTemplate("PanelOtherPartnerDetail", ReadFile(folder + "social/PanelOtherPartnerDetail.prefab.json"));
    AddTemplate("OneSoulSkillCell", ReadFile(folder + "gear/OneSoulSkillCell.prefab.json"));
    // A small table in place of the full one. General 1001 has six relation names and a skill in
    // its fourth slot, 1003 is the leader, and 1004 has only two relation names, too few for the
    // six labels.
    auto chars =
        net::CsvTable::FromText("ST_Char",
                                "id,name,Type,zizhi,speed,shengXing,relationNames,relationPartners,modle,skills\n"
                                "1001,Guan,2,20,110,3,A|B|C|D|E|F,1002|1005|0,guanyu_1.P,0|0|0|5001\n"
                                "1003,Lead,1,18,100,2,A|B|C|D|E|F,1001|0|0,zhujue_1.P,0\n"
                                "1004,Short,3,16,90,1,A|B,0,x_1.P,0\n",
                                "id");
    ASSERT_TRUE(chars) << chars.error();
    app::QoMain::gGlobal().gCsvs["ST_Char"] = std::make_shared<net::CsvTable>(chars.value());
    auto& services = game::home::HomeServices::Instance();
    savedNetwork = services.callNetwork;
    // Requests are dropped, since these tests check what is shown and not what is sent.
    services.callNetwork = [](std::string_view, std::vector<Value>) {};
    root = engine::GameObject::Create("MainRoot");
    auto& g = app::QoMain::gGlobal();
    // The nickname contains a markup tag so that the leader's name can prove it is escaped.
    g.SetObject("OtherPlayerRecord", Record(R"({"uid":8,"nickName":"[b]Other","leaderSex":0})"));
    Value reply = Value::MakeMap();
    reply.AsMap().Set(
        "g",
        net::JsonCodec::Decode(
            R"([{"RPCNetID":"o1","generalTypeId":1001,"partnerId":1001,"skillLevels":[0,0,0,7],"quality":25,"star":50000,"power":12345,"partnerStatRows":[1,2,3,4,5,6,7,8,9,10,11],"relationStates":[1,0,0,0,0,2]},{"RPCNetID":"o2","generalTypeId":1003,"quality":0,"star":20000,"power":7},{"RPCNetID":"o3","generalTypeId":1004,"quality":3}])"));
    // The group is built from a reply map under the key "g", the same key the list was stored with
    // above.
    g.SetObject("OtherPlayerPartners", Value(net::DynNetGroup::FromReply(reply, "g")));
    Value lineup = Value::MakeList();
    // General 1002 is in the line-up but not held, while 1004 is held but not in the line-up.
    for (int id : {1001, 1002, 1003}) lineup.AsList().push_back(Value(id));
    g.SetObject("OtherPlayerLineupIds", lineup);
  }
  // Clears the globals that SetUp filled. Anything a test adds beyond these, such as the skin map
  // or the skill table, that test must remove itself.
  void TearDown() override {
    auto& g = app::QoMain::gGlobal();
    g.gCsvs.erase("ST_Char");
    for (const char* key : {"OtherPlayerRecord", "OtherPlayerPartners", "OtherPlayerLineupIds"})
      g.SetObject(key, Value());
    game::home::HomeServices::Instance().callNetwork = savedNetwork;
  }
  // Wraps decoded JSON as a net object, the form in which the player record is stored.
  static Value Record(const std::string& json) {
    return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
  }
  static std::string Text(ui::QoScirptBehaviour* p, const std::string& path) {
    auto* c = p->gameObject()->FindChild(path);
    auto* l = c ? c->GetComponent<engine::ui::UILabel>() : nullptr;
    return l ? l->text() : "<none>";
  }
  // A threshold on the green channel tells a lit relation from an unlit one without fixing the
  // exact shade.
  static bool Green(ui::QoScirptBehaviour* p, int relation) {
    auto* l = p->gameObject()->FindChild("Relations/R" + std::to_string(relation))->GetComponent<engine::ui::UILabel>();
    return l->color().g > 0.8f;
  }
  // Counts children that are both active and alive, so cells kept hidden for later use are not
  // taken for shown ones.
  static int Shown(ui::QoScirptBehaviour* p, const std::string& path) {
    int n = 0;
    for (auto* c : p->gameObject()->FindChild(path)->children()) n += c->activeSelf() && !engine::IsDestroyed(c);
    return n;
  }
  // The id is set before the panel is shown, because the panel takes its general from this global.
  // Half a second at thirty frames a second then lets it fill.
  ui::QoScirptBehaviour* Open(int id) {
    app::QoMain::gGlobal().SetInt("SelectedOtherPartnerId", id);
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel("PanelOtherPartnerDetail", root);
    Seconds(0.5, 1.0 / 30);
    return panel;
  }

  engine::GameObject* root = nullptr;
  std::function<void(std::string_view, std::vector<Value>)> savedNetwork;
};

// Follows general 1001 from its record to the labels, then steps through the held generals in both
// directions. Stars come in ten-thousands, so 50000 shows five, and a power of 12345 fills five
// digit cells.
TEST_F(OtherPartnerDetailTest, TheGeneralsNameStarsPowerAndRelations) {
  auto* panel = Open(1001);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Text(panel, "Name"), "[DC3232]Guan+ 10 [-]");
  EXPECT_EQ(Shown(panel, "Stars"), 5);
  EXPECT_EQ(Shown(panel, "PowerGrid"), 5);
  EXPECT_FLOAT_EQ(panel->gameObject()->FindChild("PowerGrid")->localPosition().x, 68);
  // The last of the eleven stat rows, counted from 0, has the value 11.
  EXPECT_EQ(Text(panel, "Stats/S10/Value"), "11");
  EXPECT_EQ(Text(panel, "Aptitude"), "20");
  EXPECT_EQ(Text(panel, "Relations/R0"), "A");
  // Two sources light the relations. The first two checked compare the partner ids 1002 and 1005
  // with the line-up; from R3 on the record's states decide, and their positions don't run in step
  // with the labels: R3 reads element 0, R5 element 5. Values 1 and 2 both light the text.
  EXPECT_TRUE(Green(panel, 0)) << "1002 is in the line-up";
  EXPECT_FALSE(Green(panel, 1)) << "1005 is not";
  EXPECT_TRUE(Green(panel, 3)) << "element 0 of the states";
  EXPECT_FALSE(Green(panel, 4));
  EXPECT_TRUE(Green(panel, 5)) << "element 5";
  // The leader general is named after the player, its markup shown literally.
  panel->MemberCall("PanelOtherPartnerDetail.ShowNext");
  Seconds(0.3, 1.0 / 30);
  // The next after 1001 is 1003, not 1002: stepping goes through the held generals and not the
  // line-up.
  EXPECT_EQ(app::QoMain::gGlobal().GetInt("SelectedOtherPartnerId", 0), 1003);
  // The doubled bracket escapes the tag in the nickname. Quality 0 adds no number, so the closing
  // tag follows the name directly.
  EXPECT_EQ(Text(panel, "Name"), "[E6FFFF][[b]Other[-]");
  EXPECT_EQ(Shown(panel, "Stars"), 2);
  // Back from the first: the last; a relation-name count that does not fit keeps the old texts.
  panel->MemberCall("PanelOtherPartnerDetail.ShowPrevious");
  // Two steps back from 1003 pass 1001 and wrap round to 1004.
  panel->MemberCall("PanelOtherPartnerDetail.ShowPrevious");
  Seconds(0.3, 1.0 / 30);
  EXPECT_EQ(app::QoMain::gGlobal().GetInt("SelectedOtherPartnerId", 0), 1004);
  EXPECT_EQ(Text(panel, "Relations/R0"), "A");
  // The flag is 1 while the view is open and returns to 0 once it has closed and a frame has
  // passed.
  EXPECT_EQ(app::QoMain::gGlobal().GetInt("OtherPartnerDetailOpen", 0), 1);
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelOtherPartnerDetail", false);
  Frame();
  EXPECT_EQ(app::QoMain::gGlobal().GetInt("OtherPartnerDetailOpen", 0), 0);
}

TEST_F(OtherPartnerDetailTest, TheNamedMembersTheRelationsPopupAndTheLeadersHeadSkin) {
  auto* panel = Open(1001);
  ASSERT_NE(panel, nullptr);
  // Calls a script member and reads its result as an integer. A failed call or a result that isn't
  // a number gives -1, which can't be mistaken for the 0 that means no skin.
  auto call = [&](const char* member, std::vector<Value> args) {
    auto value = panel->instanceHelper()->instance()->Call(member, args, ui::ArgKind::Object);
    return value ? net::DynNetObject::ToInt(value.value()).value_or(-1) : -1;
  };
  // The coloured name into any label.
  auto* label = panel->gameObject()->FindChild("Aptitude")->GetComponent<engine::ui::UILabel>();
  panel->MemberCall("PanelOtherPartnerDetail.SetColouredName",
                    std::vector<Value>{Value(1001), Value(4), Value::Weak(label)});
  // The quality comes from the argument, 4, and not from the general's record, which has 25. One
  // step above the start of its band gives "+ 1".
  EXPECT_EQ(label->text(), "[00A6FF]Guan+ 1 [-]");
  // The leader's head skin: the head code's hundred-millions, for the leader general held in the skin map only.
  auto& g = app::QoMain::gGlobal();
  // 312345678 divided by a hundred million gives skin 3.
  g.SetObject("OtherPlayerRecord", Record(R"({"uid":8,"nickName":"O","leaderSex":1,"headCode":312345678})"));
  EXPECT_EQ(call("PanelOtherPartnerDetail.LeaderHeadSkin", {Value(1023)}), 0) << "no skin map";
  g.SetObject("OtherPlayerSkins", net::JsonCodec::Decode(R"({"1023":1})"));
  // Only 1023 is in the skin map, so it gets the skin. The leader's plain id 1003 gives 0, as does
  // 1001.
  struct Case {
    int id, skin;
  } cases[] = {{1023, 3}, {1003, 0}, {1001, 0}};
  for (const Case& c : cases) EXPECT_EQ(call("PanelOtherPartnerDetail.LeaderHeadSkin", {Value(c.id)}), c.skin) << c.id;
  // TearDown doesn't clear this key, so it is emptied here.
  g.SetObject("OtherPlayerSkins", Value());
  // The martial-soul row: one cell a slot, eight in all.
  EXPECT_EQ(panel->gameObject()->FindChild("Rows")->children().size(), 8u);
  // The relations button opens the general's relations over the pop-up root with its table id; hiding closes it.
  AddTemplate("PanelPartnerRelations", R"({"root":{"name":"PanelPartnerRelations","components":[)"
                                       R"({"type":"QoScirptBehaviour","scriptFileName":"PanelPartnerRelations"}]}})");
  // The template above is a bare object with a script component, enough to check that the pop-up
  // opens and later closes with its owner.
  panel->MemberCall("OpenRelations");
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelPartnerRelations"));
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelOtherPartnerDetail", false);
  Frame();
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelPartnerRelations"));
}

TEST_F(OtherPartnerDetailTest, TheSkillRowsShowThisPlayersLevelsAndTheHelpButtonExplainsTheView) {
  // Registered in this test alone, along with the skill and pop-up templates, as the other tests
  // don't look at the skill rows.
  game::generals::RegisterGeneralPanels();
  const std::string folder = std::string(QO_SOURCE_DIR) + "/content/packages/Interface/";
  AddTemplate("OneSkillInfo", ReadFile(folder + "generals/OneSkillInfo.prefab.json"));
  AddTemplate("PanelTitleTextPopup", ReadFile(folder + "campaign/PanelTitleTextPopup.prefab.json"));
  // Skill 5001 is the fourth entry of general 1001 in the character table. The fourth of the
  // record's skill levels is 7, so the row must read "Charge" and "Lv.7".
  auto skills = net::CsvTable::FromText("ST_Skill", "id,name,ouYi,icon\n5001,Charge,0,\n", "id");
  ASSERT_TRUE(skills) << skills.error();
  auto& g = app::QoMain::gGlobal();
  g.gCsvs["ST_Skill"] = std::make_shared<net::CsvTable>(skills.value());
  // Gathers the label texts below a node, so the checks don't depend on where in a row or pop-up a
  // text sits.
  auto labels = [](engine::GameObject* under) {
    std::vector<std::string> out;
    for (auto* l : under->GetComponentsInChildren<engine::ui::UILabel>(false)) out.push_back(l->text());
    return out;
  };
  auto* panel = Open(1001);
  ASSERT_NE(panel, nullptr);
  // The finisher row of the shown general carries its owner's level, not the viewer's (who holds no such general).
  const auto rows = labels(panel->gameObject()->FindChild("Skills"));
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Lv.7"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Charge"), rows.end());
  // The help button: the view explained in a titled text over the pop-up root; hiding the view closes it.
  auto* help = panel->gameObject()->FindChild("HelpButton");
  ASSERT_NE(help, nullptr);
  help->GetComponent<engine::ui::UIButtonMessage>()->OnClick();
  Frame();
  auto* popup = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelTitleTextPopup");
  ASSERT_NE(popup, nullptr);
  const auto texts = labels(popup->gameObject());
  // The expected title goes through the same message lookup as the panel's texts, so the check
  // doesn't depend on its wording.
  EXPECT_NE(std::find(texts.begin(), texts.end(), g.GetMsg("MSG_OTHER_GENERAL_HELP_TITLE")), texts.end());
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelOtherPartnerDetail", false);
  Frame();
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelTitleTextPopup"));
  // With -1 as the default, a 0 proves that closing wrote the value and that the key isn't merely
  // missing.
  EXPECT_EQ(g.GetInt("otherPlayerSkillView", -1), 0) << "the viewer's own rows read their own generals again";
  // Added by this test, so it is removed here; TearDown erases just the character table.
  g.gCsvs.erase("ST_Skill");
}

}  // namespace
