// The general cell of the development lists headless, called by name: a fresh cell by id or record ticks the
// selected general, its toggle passes a choice once to the shown panel, the dot reaches the general list only when
// it changes, the development dot reads the network's equipment, tally and relic flags, and a plain-values icon.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "engine/Binding.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "game/gear/GearKeys.h"
#include "game/generals/GeneralPanels.h"
#include "game/home/HomePanels.h"
#include "game/protocol/GeneralProtocol.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/DynNetObject.h"
#include "tests/ui/UiTestSupport.h"  // defined once in this binary, by EquipCellsTest
#include "ui/PanelInstance.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Stands for the panels the cell calls: each call heard as "member(arg,arg)".
struct CellListener : ui::PanelBase {
  static std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
  }
};

std::string Text(const Value& v) {
  if (v.IsBool()) return v.AsBool() ? "true" : "false";
  return std::to_string(net::DynNetObject::ToInt(v).value_or(-1));
}

Value Record(std::initializer_list<std::pair<const char*, Value>> fields) {
  Value map = Value::MakeMap();
  for (const auto& [name, value] : fields) map.AsMap().Set(std::string(name), value);
  return Value(core::MakeRef<net::DynNetObject>(map));
}

struct GeneralCellTest : ui::test::UiFixture {
  GeneralCellTest() {
    static const bool registered = [] {
      auto& type = ui::RegisterNativePanel<CellListener>("CellListener");
      for (const char* name : {"SelectGeneral", "SelectPartner", "SetPartnerDot"})
        type.AddMember<CellListener>(name, [name](CellListener&, std::span<const Value> args) {
          std::string text = std::string(name) + "(";
          for (size_t i = 0; i < args.size(); ++i) text += (i ? "," : "") + Text(args[i]);
          CellListener::Heard().push_back(text + ")");
          return Value();
        });
      return true;
    }();
    (void)registered;
    CellListener::Heard().clear();
    game::home::RegisterHomePanels();
    game::generals::RegisterGeneralPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string content = std::string(QO_SOURCE_DIR) + "/content/packages/";
    AddTemplate(std::string(game::gear::key::OnePartnerCell),
                ReadFile(content + "Interface/generals/OnePartnerRow.prefab.json"));
    for (const char* panel : {"PanelHeroGems", "PanelPartnerDevelop", "PanelPartnerList"})
      AddTemplate(panel, PanelJson(panel, "CellListener"));
    layer = engine::GameObject::Create(std::string(app::SceneName::kMainMenuRoot));
    grid = engine::GameObject::Create("Grid");
    grid->SetParent(layer);
    auto& services = game::home::HomeServices::Instance();
    savedAsk = services.askNetwork;
    services.askNetwork = [this](std::string_view op, std::vector<Value> args) {
      const bool set = op == "GetBool" && !args.empty() && args[0].IsString() && flags.count(args[0].AsString());
      return Value(set);
    };
    Lineup({});
  }
  ~GeneralCellTest() override {
    game::home::HomeServices::Instance().askNetwork = savedAsk;
    app::QoMain::gGlobal().SetObject(game::protocol::store::AccountRecord, Value());
    app::QoMain::gGlobal().SetInt(game::protocol::generalstore::selectedGeneralId, 0);
  }
  void Lineup(std::vector<int> ids) {
    Value lineup = Value::MakeList();
    for (int id : ids) lineup.AsList().push_back(Value(id));
    app::QoMain::gGlobal().SetObject(game::protocol::store::AccountRecord, Record({{"lineup", lineup}}));
  }
  ui::QoScirptBehaviour* Cell(std::string_view member, Value argument) {
    auto* cell = ui::QoScirptBehaviour::NewInstance(game::gear::key::OnePartnerCell, grid);
    cell->MemberCall(member, std::span<const Value>(&argument, 1));
    return cell;
  }
  static engine::ui::UIToggle* Toggle(ui::QoScirptBehaviour* cell) {
    return cell->gameObject()->GetComponent<engine::ui::UIToggle>();
  }
  static bool Dot(ui::QoScirptBehaviour* cell) {
    auto* dot = cell->gameObject()->FindChild("Hint");
    return dot && dot->activeSelf();
  }
  void Show(const char* panel) { ui::QoScirptBehaviour::ShowHotUpdatePanel(panel, layer); }

  engine::GameObject* layer = nullptr;
  engine::GameObject* grid = nullptr;
  std::set<std::string, std::less<>> flags;
  decltype(game::home::HomeServices::askNetwork) savedAsk;
};

TEST_F(GeneralCellTest, AFreshCellTicksTheSelectedGeneralAndItsToggleChoosesOnce) {
  app::QoMain::gGlobal().SetInt(game::protocol::generalstore::selectedGeneralId, 1002);
  auto* byId = Cell("SetPartnerId", Value(1001));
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
  byRecord->MemberCall("OnToggle", std::span<const Value>(&off, 1));
  EXPECT_TRUE(CellListener::Heard().empty());
  ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelHeroGems", true);
  Show("PanelPartnerDevelop");
  byRecord->MemberCall("OnCheck", std::span<const Value>(&on, 1));
  EXPECT_EQ(CellListener::Heard(), std::vector<std::string>{"SelectPartner(1002,false)"});
}

TEST_F(GeneralCellTest, TheDotReachesTheGeneralListOnlyWhenItChanges) {
  Show("PanelPartnerList");
  auto* cell = Cell("SetPartnerId", Value(1001));  // no record: no development hint
  const Value args[] = {Value(), Value(0)};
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
  const Case cases[] = {{game::protocol::EquipHintKey("equipHint", 1001, 5), true, true},
                        {game::protocol::EquipHintKey("awakenHint", 1001, 0), true, true},
                        {"tallyHint1001", true, true},
                        {"relicHint1001", true, true},
                        {"relicHint1001", false, false},
                        {"relicHint1002", true, false}};
  for (const Case& c : cases) {
    flags = {c.flag};
    Lineup(c.inLineup ? std::vector<int>{1001} : std::vector<int>{});
    auto* cell = Cell("SetPartnerId", Value(1001));
    cell->MemberCall("ShowDevelopDot");
    EXPECT_EQ(Dot(cell), c.dot) << c.flag << " in lineup " << c.inLineup;
  }
}

TEST_F(GeneralCellTest, AnIconFromPlainValuesCannotBeChosen) {
  auto* cell = ui::QoScirptBehaviour::NewInstance(game::gear::key::OnePartnerCell, grid);
  const Value args[] = {Value(1001), Value(42), Value(5), Value(3)};
  cell->MemberCall("ShowPartnerIcon", args);
  EXPECT_FALSE(Toggle(cell)->enabled());
  EXPECT_FALSE(cell->gameObject()->FindChild("Name")->activeSelf());
  for (int k = 0; k < 7; ++k)
    EXPECT_EQ(cell->gameObject()->FindChild("Stars/S" + std::to_string(k))->activeSelf(), k < 3);
  auto* digits = cell->gameObject()->FindChild("Level");
  EXPECT_FLOAT_EQ(digits->localPosition().x, 22);  // two digits: (3 - 2) x 5 + 17
}

}  // namespace
