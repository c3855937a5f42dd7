// The general cell of the development lists headless, called by name: a fresh cell by id or record ticks the
// selected general, its toggle passes a choice once to the shown panel, the dot reaches the general list only when
// it changes, the development dot reads the network's equipment, tally and relic flags, the marks, frame and arrow,
// and a plain-values icon; beside it the equipment row, the combined-skill model holder and the alliance skill icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "core/Logger.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"
#include "fixtures/TestFiles.h"
#include "game/gear/GearKeys.h"
#include "game/generals/DevelopPanels.h"
#include "game/generals/GeneralPanels.h"
#include "game/home/HomePanels.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/RedDotPass.h"
#include "net/DynNetObject.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;

using testfiles::ReadFile;

// Stands for the panels the cell calls: each call heard as "member(arg,arg)".
struct CellListener : ui::PanelBase {
  // One list is shared by all instances, because the panels are created from templates and the
  // test holds no listener of its own. Calls to different panels thus also keep their order. It
  // outlives a single test, so the fixture empties it.
  static std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
  }
};

// Booleans are tested first so that they read as words. What cannot be turned into a number reads
// -1.
std::string Text(const Value& v) {
  if (v.IsBool()) return v.AsBool() ? "true" : "false";
  return std::to_string(net::DynNetObject::ToInt(v).value_or(-1));
}

// Wraps the fields in a DynNetObject, so the panels under test get a record object of the network
// layer rather than a bare map.
Value Record(std::initializer_list<std::pair<const char*, Value>> fields) {
  Value map = Value::MakeMap();
  for (const auto& [name, value] : fields) map.AsMap().Set(std::string(name), value);
  return Value(core::MakeRef<net::DynNetObject>(map));
}

struct GeneralCellTest : ui::test::UiFixture {
  GeneralCellTest() {
    // The constructor runs for every test, but the type needs its members added just once per
    // process. The static makes the lambda run the first time only.
    static const bool registered = [] {
      auto& type = ui::RegisterNativePanel<CellListener>("CellListener");
      for (const char* name : {"SelectGeneral", "SelectPartner", "SetPartnerDot", "SelectSkill", "FaceBySide",
                               "SetFlipped", "FlipNameLabel", "SetCurAniType"})
        type.AddMember<CellListener>(name, [name](CellListener&, std::span<const Value> args) {
          std::string text = std::string(name) + "(";
          // The comma goes before every argument but the first, so 1002 and false are heard as
          // "SelectPartner(1002,false)".
          for (size_t i = 0; i < args.size(); ++i) text += (i ? "," : "") + Text(args[i]);
          CellListener::Heard().push_back(text + ")");
          return Value();
        });
      return true;
    }();
    (void)registered;
    // Calls heard in an earlier test would otherwise show up in this one's comparison.
    CellListener::Heard().clear();
    game::home::RegisterHomePanels();
    game::generals::RegisterGeneralPanels();
    game::generals::RegisterDevelopPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string content = std::string(QO_SOURCE_DIR) + "/content/packages/";
    AddTemplate(std::string(game::gear::key::OnePartnerCell),
                ReadFile(content + "Interface/generals/OnePartnerRow.prefab.json"));
    AddTemplate("OnePartnerEquip", ReadFile(content + "Interface/generals/OnePartnerEquip.prefab.json"));
    for (const char* name : {"GeneralModelView", "OneSkillIcon"})
      AddTemplate(name, ReadFile(content + "Interface/generals/" + name + ".prefab.json"));
    AddTemplate("PanelAllySkill", PanelJson("PanelAllySkill", "CellListener"));
    AddTemplate("Fighter", PanelJson("Fighter", "CellListener"));
    for (const char* panel : {"PanelHeroGems", "PanelPartnerDevelop", "PanelPartnerList", "PanelHeroWuHun"})
      AddTemplate(panel, PanelJson(panel, "CellListener"));
    layer = engine::GameObject::Create(std::string(app::SceneName::kMainMenuRoot));
    grid = engine::GameObject::Create("Grid");
    grid->SetParent(layer);
    auto& services = game::home::HomeServices::Instance();
    // The originals are kept because the functions set below capture this fixture and must not
    // stay in the shared services after it is destroyed.
    savedAsk = services.askNetwork;
    savedCall = services.callNetwork;
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      // Only calls for a quality frame or border with all five arguments are noted; other network
      // calls are dropped. Grade 12 with a list of five diamonds and a row becomes "12 diamonds 5
      // row given".
      if ((op == "SetQualityFrame" || op == "SetQualityBorder") && args.size() == 5)
        frames.push_back(Text(args[0]) + " diamonds " + std::to_string(args[3].IsList() ? args[3].AsList().size() : 0) +
                         " row " + (args[4].IsNull() ? "none" : "given"));
    };
    services.askNetwork = [this](std::string_view op, std::vector<Value> args) {
      // A flag is on exactly when its key is in the test's set. Any other question is answered
      // with false, so a test switches hints on by filling the set.
      const bool set = op == "GetBool" && !args.empty() && args[0].IsString() && flags.count(args[0].AsString());
      return Value(set);
    };
    // Every test starts with an account record that has an empty line-up, and puts generals in
    // where it needs them.
    Lineup({});
  }
  // The services go back first, then the store entries that the fixture and several tests fill are
  // cleared. Entries beyond these three have to be cleared by the test that sets them.
  ~GeneralCellTest() override {
    game::home::HomeServices::Instance().askNetwork = savedAsk;
    game::home::HomeServices::Instance().callNetwork = savedCall;
    app::QoMain::gGlobal().SetObject(game::protocol::store::PartnerMap, Value());
    app::QoMain::gGlobal().SetObject(game::protocol::store::AccountRecord, Value());
    app::QoMain::gGlobal().SetInt(game::protocol::generalstore::selectedGeneralId, 0);
  }
  // Replaces the whole account record with one that holds only the line-up, so fields set there
  // earlier are lost.
  void Lineup(std::vector<int> ids) {
    Value lineup = Value::MakeList();
    for (int id : ids) lineup.AsList().push_back(Value(id));
    app::QoMain::gGlobal().SetObject(game::protocol::store::AccountRecord, Record({{"lineup", lineup}}));
  }
  // Makes a new cell for each call, so nothing drawn for one general can carry over to the next.
  ui::QoScirptBehaviour* Cell(std::string_view member, Value argument) {
    auto* cell = ui::QoScirptBehaviour::NewInstance(game::gear::key::OnePartnerCell, grid);
    cell->MemberCall(member, std::span<const Value>(&argument, 1));
    return cell;
  }
  static engine::ui::UIToggle* Toggle(ui::QoScirptBehaviour* cell) {
    return cell->gameObject()->GetComponent<engine::ui::UIToggle>();
  }
  // A missing mark and a hidden mark both read as no dot.
  static bool Dot(ui::QoScirptBehaviour* cell) {
    auto* dot = cell->gameObject()->FindChild("Hint");
    return dot && dot->activeSelf();
  }
  void Show(const char* panel) { ui::QoScirptBehaviour::ShowHotUpdatePanel(panel, layer); }

  engine::GameObject* layer = nullptr;
  engine::GameObject* grid = nullptr;
  // The transparent std::less<> allows a key to be looked up by another string type without
  // building a std::string.
  std::set<std::string, std::less<>> flags;
  decltype(game::home::HomeServices::askNetwork) savedAsk;
  decltype(game::home::HomeServices::callNetwork) savedCall;
  std::vector<std::string> frames;  // the quality frames asked for: "grade diamonds n row given|none"
};

// Looks at the object's own switch and not at its parents. An object under a hidden parent still
// counts as shown here, so callers who care must ask for the parent too.
engine::GameObject* Shown(ui::QoScirptBehaviour* cell, const char* path) {
  auto* o = cell->gameObject()->FindChild(path);
  return o && o->activeSelf() ? o : nullptr;
}
// Gives the word "hidden" when there is no object or no sprite, so that one expected string can
// cover both a sprite's name and its absence.
std::string SpriteOf(engine::GameObject* o) {
  auto* sprite = o ? o->GetComponent<engine::ui::UISprite>() : nullptr;
  return sprite ? sprite->spriteName() : std::string("hidden");
}

TEST_F(GeneralCellTest, AFreshCellTicksTheSelectedGeneralAndItsToggleChoosesOnce) {
  // The selection is stored before the cells are made, since a fresh cell takes its tick from it.
  app::QoMain::gGlobal().SetInt(game::protocol::generalstore::selectedGeneralId, 1002);
  auto* byId = Cell("SetPartnerId", Value(1001));
  // The two members are two ways to fill a cell, by bare id and by record, and both must apply the
  // same rule for the tick.
  auto* byRecord = Cell("SetPartnerRecord", Record({{"partnerId", Value(1002)}, {"level", Value(7)}}));
  EXPECT_FALSE(Toggle(byId)->value());
  EXPECT_TRUE(Toggle(byRecord)->value());
  EXPECT_TRUE(CellListener::Heard().empty());  // ticking the remembered general raises no choice

  Show("PanelHeroGems");
  // A click reaches the toggle and the cell: the choice goes out once, and the other cell is unticked.
  Toggle(byId)->OnClick();
  byId->OnClick();
  EXPECT_EQ(CellListener::Heard(), std::vector<std::string>{"SelectGeneral(1001)"});
  EXPECT_FALSE(Toggle(byRecord)->value());

  // The same member by its other name; turning off passes nothing on.
  CellListener::Heard().clear();
  const Value off(false), on(true);
  // Only switching on is a choice. A cell that is switched off because another was chosen must
  // stay silent.
  byRecord->MemberCall("OnToggle", std::span<const Value>(&off, 1));
  EXPECT_TRUE(CellListener::Heard().empty());
  // The gem panel is closed first so that the development panel is the one to receive the choice.
  // It is called by a different member and with a second argument.
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelHeroGems", true);
  Show("PanelPartnerDevelop");
  byRecord->MemberCall("OnCheck", std::span<const Value>(&on, 1));
  EXPECT_EQ(CellListener::Heard(), std::vector<std::string>{"SelectPartner(1002,false)"});
}

TEST_F(GeneralCellTest, TheDotReachesTheGeneralListOnlyWhenItChanges) {
  Show("PanelPartnerList");
  auto* cell = Cell("SetPartnerId", Value(1001));  // no record: no development hint
  const Value args[] = {Value(), Value(0)};
  // The two calls are the same on purpose. The first is passed on even though the answer is false,
  // because the list has not been told anything yet; the second changes nothing and stays unheard.
  cell->MemberCall("CheckDevelopHints", args);
  cell->MemberCall("CheckDevelopHints", args);
  EXPECT_EQ(CellListener::Heard(), std::vector<std::string>{"SetPartnerDot(1001,false)"});
  EXPECT_FALSE(Dot(cell));
}

TEST_F(GeneralCellTest, TheDevelopmentDotReadsTheEquipmentTallyAndRelicFlagsOfALineupGeneral) {
  Show("PanelPartnerDevelop");
  struct Case {
    std::string flag;
    bool inLineup, dot;
  };
  // The first four flags each light the dot on their own, with equipment keys taken from slot 5
  // and slot 0. The last two must not: one general is outside the line-up, and the other flag
  // belongs to general 1002.
  const Case cases[] = {{game::protocol::EquipHintKey("equipHint", 1001, 5), true, true},
                        {game::protocol::EquipHintKey("awakenHint", 1001, 0), true, true},
                        {"tallyHint1001", true, true},
                        {"relicHint1001", true, true},
                        {"relicHint1001", false, false},
                        {"relicHint1002", true, false}};
  for (const Case& c : cases) {
    // The set is replaced, not added to, so each case sees just its own flag.
    flags = {c.flag};
    Lineup(c.inLineup ? std::vector<int>{1001} : std::vector<int>{});
    // A new cell for each case keeps a dot lit by the case before from passing for this one's.
    auto* cell = Cell("SetPartnerId", Value(1001));
    cell->MemberCall("ShowDevelopDot");
    EXPECT_EQ(Dot(cell), c.dot) << c.flag << " in lineup " << c.inLineup;
  }
}

TEST_F(GeneralCellTest, AnIconFromPlainValuesCannotBeChosen) {
  auto* cell = ui::QoScirptBehaviour::NewInstance(game::gear::key::OnePartnerCell, grid);
  const Value args[] = {Value(1001), Value(42), Value(5), Value(3)};
  cell->MemberCall("ShowPartnerIcon", args);
  // With the toggle disabled the icon can be shown in other places without a click choosing the
  // general.
  EXPECT_FALSE(Toggle(cell)->enabled());
  EXPECT_FALSE(cell->gameObject()->FindChild("Name")->activeSelf());
  // The last argument, 3, is the number of stars: S0 to S2 are on, S3 to S6 off.
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(cell->gameObject()->FindChild("Stars/S" + std::to_string(k))->activeSelf(), k < 3);
  auto* digits = cell->gameObject()->FindChild("Level");
  EXPECT_FLOAT_EQ(digits->localPosition().x, 22);  // two digits: (3 - 2) x 5 + 17
}

// The mark tells a line-up general ("active") from one that follows a line-up general ("yibeiyong"); the frame is
// the promotion grade's with its diamonds and row.
TEST_F(GeneralCellTest, TheMarkTellsALineupGeneralFromAFollowerAndTheFrameIsTheGrades) {
  Value generals = Value::MakeMap();
  // General 1002 is the one in the line-up, and 1001 appears only among its followers, in the
  // second of three places. The mark for 1001 therefore has to be found through the record of
  // 1002.
  generals.AsMap().Set(
      int64_t{1002},
      Record({{"partnerId", Value(1002)}, {"followerIds", Value(core::ValueList{Value(0), Value(1001), Value(0)})}}));
  app::QoMain::gGlobal().SetObject(game::protocol::store::PartnerMap, generals);
  Lineup({1002});
  struct Case {
    int id;
    // The three cases cover a general in the line-up, one that only follows, and one that is
    // neither and gets no mark.
    const char* mark;
  } cases[] = {{1002, "active"}, {1001, "yibeiyong"}, {1005, "hidden"}};
  for (const Case& c : cases) {
    // Emptied for each cell, so the comparison below also proves that a cell asks for its frame
    // exactly once.
    frames.clear();
    auto* cell =
        Cell("SetPartnerRecord", Record({{"partnerId", Value(c.id)}, {"level", Value(3)}, {"shengPin", Value(12)}}));
    EXPECT_EQ(SpriteOf(Shown(cell, "Lineup")), c.mark) << c.id;
    EXPECT_EQ(frames, std::vector<std::string>{"12 diamonds 5 row given"}) << c.id;
  }
}

// In the martial-soul panel the chosen cell shows the arrow and its highlight stands still; elsewhere the arrow
// hides and the highlight pulses.
TEST_F(GeneralCellTest, TheSoulPanelMarksTheChoiceWithTheArrow) {
  // The highlight pulses while the scale tween on "On" is enabled; a missing tween reads as
  // standing still.
  auto pulse = [](ui::QoScirptBehaviour* cell) {
    auto* tween = cell->gameObject()->FindChild("On")->GetComponent<engine::ui::TweenScale>();
    return tween && tween->enabled();
  };
  // Made before any panel is shown, which gives the ordinary look to compare with.
  auto* elsewhere = Cell("SetPartnerRecord", Record({{"partnerId", Value(1001)}}));
  EXPECT_TRUE(pulse(elsewhere));
  EXPECT_EQ(Shown(elsewhere, "Arrow"), nullptr);

  // The panel must be shown before the cell is made, because the pulse is already expected to be
  // off in the fresh cell, before any choice.
  Show("PanelHeroWuHun");
  auto* cell = Cell("SetPartnerRecord", Record({{"partnerId", Value(1002)}}));
  EXPECT_FALSE(pulse(cell));
  const Value on(true), off(false);
  cell->MemberCall("OnToggle", std::span<const Value>(&on, 1));
  EXPECT_NE(Shown(cell, "Arrow"), nullptr);
  // This panel gets the general's id alone, where the development panel also gets a second
  // argument.
  EXPECT_EQ(CellListener::Heard(), std::vector<std::string>{"SelectPartner(1002)"});
  cell->MemberCall("OnToggle", std::span<const Value>(&off, 1));
  EXPECT_EQ(Shown(cell, "Arrow"), nullptr);
}

// An equipment row draws its slot's awakening stars, level digits and grade border; its hint follows the
// development panel's tab, for a line-up general only; lists of different lengths are logged and drawn no further.
TEST_F(GeneralCellTest, AnEquipmentRowDrawsItsSlotAndTheHintOfTheDevelopmentTab) {
  // Takes as many numbers as it is given, which the last part of the test uses to build a list
  // that is too short.
  auto six = [](std::vector<int> v) {
    Value list = Value::MakeList();
    for (int e : v) list.AsList().push_back(Value(e));
    return list;
  };
  auto general = [&](Value levels) {
    Value generals = Value::MakeMap();
    // The lists run by equipment slot, and only slot 2 has telling values: level 12, three
    // awakening stars and grade 7. Reading a neighbouring slot would show up at once.
    generals.AsMap().Set(int64_t{1001}, Record({{"partnerId", Value(1001)},
                                                {"equipsLvs", levels},
                                                {"equipsJueXings", six({0, 0, 3, 0, 0, 0})},
                                                {"equipsShengPins", six({0, 0, 7, 0, 0, 0})}}));
    app::QoMain::gGlobal().SetObject(game::protocol::store::PartnerMap, generals);
  };
  general(six({1, 1, 12, 1, 1, 1}));
  Show("PanelPartnerDevelop");
  auto* develop = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelPartnerDevelop");
  auto row = [&] {
    auto* equip = ui::QoScirptBehaviour::NewInstance("OnePartnerEquip", grid);
    // The arguments are the general, the equipment ids by slot, and the slot to draw, here 2
    // counted from 0.
    const Value args[] = {Value(1001), six({101, 102, 103, 104, 105, 106}), Value(2)};
    equip->MemberCall("SetEquip", args);
    return equip;
  };
  Lineup({1001});
  auto* equip = row();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(equip, ("Stars/S" + std::to_string(i)).c_str()) != nullptr, i < 3);
  // Level 12 is drawn digit by digit from the left: D0 shows "1", D1 shows "2", and D2 stays
  // hidden.
  EXPECT_EQ(SpriteOf(Shown(equip, "Level/D0")), "1");
  EXPECT_EQ(SpriteOf(Shown(equip, "Level/D1")), "2");
  EXPECT_EQ(Shown(equip, "Level/D2"), nullptr);
  EXPECT_EQ(Shown(equip, "Name"), nullptr);  // the slot label is for slots 0, 4 and 5
  // Only the last request is compared, so frames asked for before this row do not matter.
  EXPECT_EQ(frames.back(), "7 diamonds 5 row given");

  struct Case {
    int tab;
    const char* flag;
    bool inLineup;
    const char* arrow;
  } cases[] = {{0, "equipHint", true, "arrow3"},
               {1, "equipHint", true, "hidden"},
               {1, "awakenHint", true, "arrow5"},
               {0, "awakenHint", true, "hidden"},
               {0, "equipHint", false, "hidden"}};
  for (const Case& c : cases) {
    // The tab is a variable of the shown panel, and the row reads it anew at each Refresh.
    develop->SetInt("equipTab", c.tab);
    flags = {game::protocol::EquipHintKey(c.flag, 1001, 2)};
    Lineup(c.inLineup ? std::vector<int>{1001} : std::vector<int>{});
    // The same row is used for all cases, so a hint that was shown must also go away again, as
    // between the first case and the second.
    equip->MemberCall("Refresh");
    // The arrow's own switch may still be on under a hidden hint, so the parent is asked first.
    EXPECT_EQ(SpriteOf(Shown(equip, "Hint") ? Shown(equip, "Hint/Arrow") : nullptr), c.arrow)
        << c.flag << " on tab " << c.tab << " in lineup " << c.inLineup;
  }
  // A shown hint leaves the icon visible: the text clears it, the arrow only touches a corner.
  develop->SetInt("equipTab", 0);
  // The last case left the hint hidden, so the state of the first one is set again before the
  // rectangles are measured.
  flags = {game::protocol::EquipHintKey("equipHint", 1001, 2)};
  Lineup({1001});
  equip->MemberCall("Refresh");
  // World rectangles are used because the icon and the hint's parts have different parents, so
  // their local positions cannot be compared directly.
  const auto rect = [&](const char* path) {
    return ui::test::WorldRect(*equip->gameObject()->FindChild(path)->GetComponent<engine::ui::Widget>());
  };
  const auto icon = rect("Icon"), text = rect("Hint/Text"), arrow = rect("Hint/Arrow");
  EXPECT_FALSE(text.Overlaps(icon)) << "the hint text sits over the icon";
  // The shared width is the smaller right edge minus the larger left edge, held at 0 when they do
  // not meet. An arrow from 0 to 20 and an icon from 15 to 60 share 5.
  const float coveredWidth = std::max(0.0f, std::min(arrow.right, icon.right) - std::max(arrow.left, icon.left));
  const float coveredHeight = std::max(0.0f, std::min(arrow.top, icon.top) - std::max(arrow.bottom, icon.bottom));
  EXPECT_LE(coveredWidth * coveredHeight, arrow.Width() * arrow.Height() / 4) << "the arrow is a corner badge";
  // The arrow's middle must lie outside the icon, in addition to the limit of a quarter of its
  // area.
  EXPECT_FALSE(icon.Contains((arrow.left + arrow.right) / 2, (arrow.bottom + arrow.top) / 2));

  // Three levels now stand against six entries in the other lists.
  general(six({1, 1, 12}));
  // The capture starts only now, so the count covers just what the broken row logs.
  core::LogSink::Capture log;
  auto* broken = row();
  int errors = 0;
  for (const auto& line : log.Lines()) errors += line.text.find("OnePartnerEquip Error") != std::string::npos;
  EXPECT_EQ(errors, 1);
  // Slot 2 still has three stars in the record, so the hidden first star shows that drawing
  // stopped before the stars.
  EXPECT_EQ(Shown(broken, "Stars/S0"), nullptr);
}

// The combined-skill holder takes fighters into its slots in turn, each standing at the slot's origin and told how
// to face; a 1-based index outside the held fighters is a warning that does nothing.
TEST_F(GeneralCellTest, TheModelHolderTakesFightersInTurnAndRefusesIndexesOutsideThem) {
  auto* view = ui::QoScirptBehaviour::NewInstance("GeneralModelView", grid);
  ASSERT_NE(view, nullptr);
  std::vector<engine::GameObject*> fighters;
  // The fighters start off the origin and at double size, so the position 0 and scale 1 checked
  // below can only come from AddActor.
  for (float x : {120.0f, -80.0f}) {
    auto* fighter = ui::QoScirptBehaviour::NewInstance("Fighter", grid, {x, 30, 0});
    fighter->gameObject()->SetLocalScale({2, 2, 1});
    fighters.push_back(fighter->gameObject());
  }
  // The fighters are passed as weak values, so the arguments do not own them. The flag decides how
  // each is turned.
  const Value left[] = {Value::Weak(fighters[0]), Value(true)}, right[] = {Value::Weak(fighters[1]), Value(false)};
  view->MemberCall("AddActor", left);
  view->MemberCall("AddActor", right);
  for (size_t i = 0; i < fighters.size(); ++i) {
    // Slots are filled in the order of the calls: the first fighter goes to Holder0, the second to
    // Holder1.
    EXPECT_EQ(fighters[i]->parent(), view->gameObject()->FindChild("Holder" + std::to_string(i))) << i;
    EXPECT_FLOAT_EQ(fighters[i]->localPosition().x, 0) << i;
    EXPECT_FLOAT_EQ(fighters[i]->localScale().x, 1) << i;
  }
  // With true the fighter is told to face by its side; with false its flip is cleared and its name
  // label is turned. Both are then set to animation 1.
  EXPECT_EQ(CellListener::Heard(), (std::vector<std::string>{"FaceBySide()", "SetCurAniType(1)", "SetFlipped(false)",
                                                             "FlipNameLabel()", "SetCurAniType(1)"}));

  CellListener::Heard().clear();
  core::LogSink::Capture log;
  // The indexes come as text and count from 1. With two fighters held, "0" lies below the range,
  // "3" lies beyond it and "2" is the last good one.
  const Value none[] = {Value("0"), Value("effect")}, past[] = {Value("3"), Value("2")},
              second[] = {Value("2"), Value("4")};
  view->MemberCall("LoadEffect", none);
  view->MemberCall("SetCurAniType", past);
  // One warning for each refused call, and both must name the index as the reason.
  EXPECT_EQ(log.Count(core::LogLevel::Warning), 2u);
  for (const auto& line : log.Lines()) EXPECT_NE(line.text.find("index error"), std::string::npos) << line.text;
  view->MemberCall("SetCurAniType", second);
  // Only the second fighter is told, so a single call is heard, and the text "4" arrives as the
  // number 4.
  EXPECT_EQ(CellListener::Heard(), std::vector<std::string>{"SetCurAniType(4)"});
}

// An alliance skill icon reads its entry of the member record's skills (three numbers each) and, pressed while the
// alliance skill panel is shown, selects its index there.
TEST_F(GeneralCellTest, AnAllianceSkillIconSelectsItsIndexInTheShownSkillPanel) {
  // Two skills of three numbers each. Index 1 counts from 0, so its entry starts at position 1 x 3
  // = 3, with 502.
  Value skills = Value(core::ValueList{Value(501), Value(3), Value(0), Value(502), Value(5), Value(0)});
  app::QoMain::gGlobal().SetObject(game::protocol::store::AllyMemberRecord, Record({{"allySkills", skills}}));
  auto* icon = ui::QoScirptBehaviour::NewInstance("OneSkillIcon", grid);
  ASSERT_NE(icon, nullptr);
  const Value index(1);
  icon->MemberCall("SetData", std::span<const Value>(&index, 1));
  const Value pressed(true);
  icon->MemberCall("OnPanelPress", std::span<const Value>(&pressed, 1));
  // A press with no skill panel open must do nothing, and the same icon must work once the panel
  // is shown.
  EXPECT_TRUE(CellListener::Heard().empty());  // the panel is not shown
  Show("PanelAllySkill");
  icon->MemberCall("OnPanelPress", std::span<const Value>(&pressed, 1));
  EXPECT_EQ(CellListener::Heard(), std::vector<std::string>{"SelectSkill(1)"});
  // The fixture's destructor does not clear this entry, so the test does it before it ends.
  app::QoMain::gGlobal().SetObject(game::protocol::store::AllyMemberRecord, Value());
}

}  // namespace

// A development row's dot reaches the general list's cell of its general: shown when a check finds something,
// hidden again when none does, without the cell drawing itself anew.
TEST_F(GeneralCellTest, ARowsDotLightsTheHintMarkOfItsGeneralsCellInTheGeneralList) {
  const Value record = Record({{"partnerId", Value(1001)}, {"level", Value(3)}});
  Value generals = Value::MakeMap();
  generals.AsMap().Set(int64_t{1001}, record);
  // The list panel is the real one here, so the store must hold what it reads: the general's
  // record, an item map that may be empty, and the list of open generals.
  auto& global = app::QoMain::gGlobal();
  global.SetObject(game::protocol::store::PartnerMap, generals);
  global.SetObject(game::protocol::store::ItemMap, Value::MakeMap());
  global.SetObject(game::protocol::reddot::openPartnerIds, Value(core::ValueList{Value(1001)}));
  Lineup({1001});
  const std::string content = std::string(QO_SOURCE_DIR) + "/content/packages/Interface/generals/";
  for (const char* name : {"PanelPartnerList", "OneMainPartner"})
    AddTemplate(name, ReadFile(content + name + ".prefab.json"));
  // The name so far stood for a listener. Any open instance is closed so that the next Show builds
  // the panel from the real prefab added above.
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelPartnerList", true);  // the fixture's stand-in
  Show("PanelPartnerList");
  // Gives the panel time to build its cells before they are looked up.
  Seconds(0.5);
  auto* owned = ui::QoScirptBehaviour::FindHotUpdatePanel("PanelPartnerList")->gameObject()->FindChild("Scroll/Owned");
  // An assertion that ends the test, because the next line takes the first child without asking
  // again.
  ASSERT_TRUE(owned && owned->childCount() == 1u);
  // The pointer is kept through both changes below. The mark is read on this very cell, so a list
  // that replaced its cells would not satisfy the test.
  auto* listCell = owned->children()[0];
  auto hint = [&] { return listCell->FindChild("Hint")->activeSelf(); };
  EXPECT_FALSE(hint());

  // This is a separate cell outside the list, standing for the development row. It and the list's
  // cell have only the general's id in common.
  auto* row = Cell("SetPartnerRecord", record);
  const Value args[] = {Value(), Value(0)};
  flags = {std::string(game::protocol::reddot::promoteHint)};
  row->MemberCall("CheckDevelopHints", args);
  EXPECT_TRUE(Dot(row));
  EXPECT_TRUE(hint());
  // With no flag left the same call must switch the mark off again, not merely stop lighting it.
  flags.clear();
  row->MemberCall("CheckDevelopHints", args);
  EXPECT_FALSE(hint());
  // The destructor clears the generals and the account but not these two entries, so they are
  // emptied here for the tests that follow.
  global.SetObject(game::protocol::store::ItemMap, Value());
  global.SetObject(game::protocol::reddot::openPartnerIds, Value());
}
