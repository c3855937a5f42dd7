// The alliance war's map headless on its own templates: the phase from the server record's start, the notice lines
// of the held areas, and the area selection that enters a fought area of the player's alliance or shows the info.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/QoMain.h"
#include "core/Clock.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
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
         {"PanelAllyWarHome", "OneAllyWarArea", "PopupAllyWarAreaInfo", "PopupAllyWarInfo", "OneAllyWarShopItem"})
      AddTemplate(name, ReadFile(content + name + ".prefab.json"));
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
      sent.push_back(std::string(op) + (args.empty() ? "" : " " + std::to_string(args[0].ToInt64().value_or(0))));
    };
    services.tips = [](std::string_view) {};
    services.askNetwork = [](std::string_view, std::vector<Value>) { return Value(false); };
    auto& global = app::QoMain::gGlobal();
    global.SetObject("AccountRecord", Record(R"({"playerId":7,"allyId":5})"));
  }
  ~AllianceWarPanelsTest() override {
    // The map asks for the alliance when it hides: it goes while this fixture's services still answer.
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelAllyWarHome", true);
    Frame();
    game::home::HomeServices::Instance() = saved;
    for (const char* key : {"AccountRecord", "GlobalRecord", "AllyWarAreas"})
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
    ui::QoScirptBehaviour::CloseHotUpdatePanel("PanelAllyWarHome", true);
    Frame();
  }
}

TEST_F(AllianceWarPanelsTest, SelectingEntersOurFightOrShowsTheInfo) {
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
  Call(home, "PanelAllyWarHome.SelectArea", 0);
  EXPECT_TRUE(sent.empty());
  Frame();
  // The map with its nodes, looked at in the screenshot of the road.
  EXPECT_NE(home->gameObject()->FindChild("Map/Areas/Area12"), nullptr);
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

}  // namespace
