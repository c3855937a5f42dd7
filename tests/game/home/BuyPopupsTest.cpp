// The buy-coins and buy-stamina pop-ups headless: their templates instantiated, labels read from the account,
// buttons wired to their members, refusals and requests, result rows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "game/home/HomePanels.h"
#include "game/protocol/ProtocolKeys.h"
#include "net/CsvTable.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "ui/QoScirptBehaviour.h"
// The panel framework's fixture is compiled into this program too.
#include "tests/ui/UiTestSupport.cpp"

namespace {

using core::Value;

// A file that cannot be opened gives an empty string and no error here. Binary mode keeps the
// UTF-8 bytes and line ends as they are.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The pop-ups reach the network and the tips through HomeServices. The fixture swaps both for
// recorders, so a test reads what a press caused from requests and tips.
class BuyPopupsTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::home::RegisterHomePanels();
    const std::string folder = std::string(QO_SOURCE_DIR) + "/content/packages/Interface/home/";
    for (const char* name : {"PopupBuyCoins", "OneBuyCoinsResultRow", "PopupBuyStamina"}) {
      AddTemplate(name, ReadFile(folder + name + ".prefab.json"));
    }
    auto localisation = net::CsvTable::FromText(
        "ST_Localization", ReadFile(std::string(QO_SOURCE_DIR) + "/content/packages/Csv/tables/ST_Localization.csv"),
        "MSG_KEY");
    ASSERT_TRUE(localisation) << localisation.error();
    app::QoMain::gGlobal().gLocalization = std::make_shared<net::CsvTable>(localisation.value());
    auto& services = game::home::HomeServices::Instance();
    // HomeServices is one shared instance, so its own handlers are kept for TearDown to put back.
    savedNetwork = services.callNetwork;
    savedTips = services.tips;
    // A request is recorded as one string, the operation and then each argument after a space, for
    // example "RequestBuyCurrency 2 10".
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      std::string text(op);
      for (const auto& a : args) text += " " + a.DebugString();
      requests.push_back(text);
    };
    services.tips = [this](std::string_view text) { tips.push_back(std::string(text)); };
    root = engine::GameObject::Create("PopRoot");
  }
  // The recorders capture this fixture, which is destroyed after the test. Left in place, they
  // would write into dead vectors on the next call.
  void TearDown() override {
    game::home::HomeServices::Instance().callNetwork = savedNetwork;
    game::home::HomeServices::Instance().tips = savedTips;
  }
  // Replaces the whole account record, so a member missing from the new JSON is gone and not kept
  // from the previous one.
  void Account(std::string_view json) {
    app::QoMain::gGlobal().SetObject(game::protocol::store::AccountRecord,
                                     Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json))));
  }
  // Two frames run before the panel is handed back, so the tests read its labels only after it has
  // been updated. The result can be null, which the tests assert against.
  ui::QoScirptBehaviour* Open(const char* name) {
    auto* panel = ui::QoScirptBehaviour::ShowHotUpdatePanel(name, root);
    Frame();
    Frame();
    return panel;
  }
  std::string Text(ui::QoScirptBehaviour* panel, const char* child) {
    auto* object = panel->gameObject()->FindChild(child);
    auto* label = object ? object->GetComponent<engine::ui::UILabel>() : nullptr;
    return label ? label->text() : "<none>";
  }
  // Calls the button's handler directly, without a raycast, so this proves the wiring and not that
  // the button can be reached. A failed ASSERT leaves only this helper, and the test goes on.
  void Click(ui::QoScirptBehaviour* panel, const char* button) {
    auto* object = panel->gameObject()->FindChild(button);
    ASSERT_NE(object, nullptr) << button;
    auto* message = object->GetComponent<engine::ui::UIButtonMessage>();
    ASSERT_NE(message, nullptr) << button;
    message->OnClick();
    Frame();
  }

  engine::GameObject* root = nullptr;
  std::vector<std::string> requests;
  std::vector<std::string> tips;
  std::function<void(std::string_view, std::vector<Value>)> savedNetwork;
  std::function<void(std::string_view)> savedTips;
};

TEST_F(BuyPopupsTest, BuyCoinsShowsTheAccountAndSendsThroughItsButtons) {
  Account(R"({"LV":20,"vip":2,"gmoney":100,"gmoneyFree":0,"buyToday":{"2":12}})");
  auto* panel = Open("PopupBuyCoins");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Text(panel, "Title"), "购买铜钱");
  EXPECT_EQ(Text(panel, "Price"), "20");
  EXPECT_EQ(Text(panel, "CoinsPerBuy"), "30800");
  // The account has bought 12 times today under key "2", so 30 - 12 = 18 are left.
  EXPECT_EQ(Text(panel, "Times"), "今日可购买18/30次（VIP2）");
  EXPECT_EQ(Text(panel, "VipValue"), "每日次数+14");

  Click(panel, "BuyOnceButton");
  Click(panel, "BuyTenButton");
  // The first argument, 2, is the same number that keys the coin purchases in buyToday; the second
  // is how many to buy.
  EXPECT_EQ(requests, (std::vector<std::string>{"RequestBuyCurrency 2 1", "RequestBuyCurrency 2 10"}));

  // Level 9: only the level tip.
  Account(R"({"LV":9,"vip":2,"gmoney":100})");
  requests.clear();
  // The panel was not refreshed after the account changed, so the refusal has to come from the
  // level at the moment of the press.
  Click(panel, "BuyOnceButton");
  EXPECT_TRUE(requests.empty());
  // tips was never cleared, so a single entry also shows that the two purchases above raised none.
  EXPECT_EQ(tips, (std::vector<std::string>{"10级开放购买铜钱"}));

  // Results: two rows, the second a crit of 2.
  Account(R"({"LV":20,"vip":2,"gmoney":100})");
  panel->MemberCall("Refresh");
  // Three parallel lists: entry i of ns, costs and gains together makes result row i.
  Value ns = Value::MakeList(), costs = Value::MakeList(), gains = Value::MakeList();
  // The numbers count from zero, so 3 reads as the fourth purchase in the row's label.
  for (int i : {3, 4}) ns.AsList().push_back(Value(i));
  for (int c : {10, 10}) costs.AsList().push_back(Value(c));
  // 61600 is twice the 30800 the pop-up quotes per purchase, and that row is the one expected to
  // show a crit of 2.
  for (int g : {30800, 61600}) gains.AsList().push_back(Value(g));
  Value args[] = {ns, costs, gains};
  panel->MemberCall("ShowPurchaseResults", args);
  Frame();
  auto* grid = panel->gameObject()->FindChild("ResultList/Results");
  ASSERT_NE(grid, nullptr);
  auto rows = grid->children();
  ASSERT_EQ(rows.size(), 2u);
  auto rowText = [](engine::GameObject* row, const char* child) {
    auto* object = row->FindChild(child);
    return object ? object->GetComponent<engine::ui::UILabel>()->text() : std::string("<none>");
  };
  EXPECT_EQ(rowText(rows[0], "Nth"), "第4次");
  EXPECT_FALSE(rows[0]->FindChild("Crit")->activeSelf());
  EXPECT_EQ(rowText(rows[1], "Crit"), "暴击×2");
  EXPECT_TRUE(rows[1]->FindChild("Crit")->activeSelf());

  // Broken lists: nothing shown, nothing crashes.
  Value broken[] = {ns, Value::MakeList(), gains};
  panel->MemberCall("ShowPurchaseResults", broken);
  Frame();
  // The grid held two rows before this call, so zero means the old results were removed as well.
  EXPECT_EQ(grid->childCount(), 0u);

  Click(panel, "CloseButton");
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PopupBuyCoins"));
}

TEST_F(BuyPopupsTest, BuyStaminaShowsCapTimerAndRefusesWithoutTimes) {
  // A clock standing at 5000 lets the countdown text be compared exactly, whatever the real time.
  net::DynNetObject::SetNowProvider([] { return int64_t{5000}; });
  Account(R"({"LV":31,"vip":15,"gmoney":1000,"values":{"12":119},"times":{"13":8725},"buyToday":{"1":19}})");
  auto* panel = Open("PopupBuyStamina");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Text(panel, "Stamina"), "119/120");
  EXPECT_EQ(Text(panel, "Fixed"), "120");
  EXPECT_EQ(Text(panel, "Price"), "250");
  // The timer label is asked for by calling the tick directly, so the test does not wait for real
  // time to pass.
  panel->MemberCall("OnPanelTick");
  EXPECT_EQ(Text(panel, "Timer"), "下一点体力：02:05");
  Click(panel, "BuyButton");  // VIP 15 with none left: a tip, no request
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(tips, (std::vector<std::string>{"今日购买次数已用完"}));

  // Stamina 120 is at the cap, and with no buyToday there are purchases left. Full stamina stops
  // the countdown text but not the purchase, so the request below still goes out.
  Account(R"({"LV":31,"vip":1,"gmoney":1000,"values":{"12":120}})");
  panel->MemberCall("Refresh");
  panel->MemberCall("OnPanelTick");
  EXPECT_EQ(Text(panel, "Timer"), "体力已满");
  Click(panel, "BuyButton");
  EXPECT_EQ(requests, (std::vector<std::string>{"RequestBuyCurrency 1 1"}));
  // The provider is shared by the whole program. Resetting it keeps later tests from seeing the
  // time stuck at 5000.
  net::DynNetObject::SetNowProvider(nullptr);
}

}  // namespace
