// The bet pop-up headless on the entry template's own pop-up: the amount's range corrected with a tip and nothing
// sent, money sent in units of 10000 coins once the coins cover the stake, vouchers once the bag holds them, and the
// currency switch resetting the amount.
#include <gtest/gtest.h>

#include "engine/ui/Input.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/pvp/PvpPanels.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/game/pvp/NestedTemplate.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;

class TourneyBetPopupTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::pvp::RegisterTourneyGroupPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string popup = pvptest::NestedTemplate("pvp/PanelKingTournamentEntry.prefab.json", "PopupTournamentBet");
    ASSERT_FALSE(popup.empty()) << "the entry template has no bet pop-up";
    AddTemplate("PopupTournamentBet", popup);
    auto& services = game::home::HomeServices::Instance();
    saved_ = services;
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      std::string line(op);
      for (const Value& a : args) line += " " + a.DebugString();
      sent.push_back(line);
    };
    services.tips = [this](std::string_view text) { tips.emplace_back(text); };
    services.askNetwork = [this](std::string_view op, std::vector<Value>) {
      return op == "GetItemCount" ? Value(vouchers) : Value();
    };
    ui::GlobalStore().SetObject(
        game::protocol::store::AccountRecord,
        Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"LV":40,"money":10000000})"))));
    root = engine::GameObject::Create("Root");
    popup_ = ui::QoScirptBehaviour::NewInstance("PopupTournamentBet", root, engine::Vector3{0, 0, 0});
    ASSERT_NE(popup_, nullptr);
    // The entry keeps its pop-up hidden until a bet button shows it.
    popup_->gameObject()->SetActive(true);
    Frame();
    // Stage 4's second match: the third-place group.
    popup_->MemberCall("SetData", std::vector<Value>{Value(4), Value(2), Value(77), Value(std::string("Zhao"))});
  }
  void TearDown() override { game::home::HomeServices::Instance() = saved_; }
  engine::ui::UIInput* Amount() {
    auto* o = popup_->gameObject()->FindChild("Amount");
    return o ? o->GetComponent<engine::ui::UIInput>() : nullptr;
  }
  // Types an amount and confirms; what was sent (empty for nothing) and the amount field after.
  std::pair<std::string, std::string> Bet(const std::string& amount) {
    sent.clear();
    tips.clear();
    Amount()->SetText(amount);
    popup_->MemberCall("Confirm");
    return {sent.empty() ? std::string() : sent.back(), Amount()->text()};
  }
  static std::string Request(int group, int currency, int stake) {
    return "RequestTourneyBet " + Value(group).DebugString() + " " + Value(77).DebugString() + " " +
           Value(currency).DebugString() + " " + Value(stake).DebugString();
  }

  engine::GameObject* root = nullptr;
  ui::QoScirptBehaviour* popup_ = nullptr;
  std::vector<std::string> sent, tips;
  int64_t vouchers = 0;
  game::home::HomeServices saved_;
};

TEST_F(TourneyBetPopupTest, AmountsOutsideTheirRangeAreCorrectedAndOnlyCoveredStakesAreSent) {
  ASSERT_NE(Amount(), nullptr);
  EXPECT_EQ(Amount()->text(), "1") << "money starts at one unit";
  struct Case {
    bool voucher;
    const char* typed;
    int64_t held;  // vouchers in the bag
    int stake;     // sent, 0 for nothing
    const char* after;
    size_t tips;
  } cases[] = {
      {false, "1000", 0, 10000000, "1000", 0},  // the most money: all the coins the player holds
      {false, "1001", 0, 0, "1000", 1},         // above the range: corrected, not sent
      {false, "0", 0, 0, "1", 1},               // below it
      {false, "abc", 0, 0, "abc", 1},           // digits only
      {true, "9", 20000, 0, "10", 1},           // vouchers below ten
      {true, "10000", 10000, 10000, "10000", 0},
      {true, "10001", 20000, 0, "10000", 1},
      {true, "50", 49, 0, "50", 1},  // more than the bag holds
  };
  for (const Case& c : cases) {
    popup_->MemberCall(c.voucher ? "SelectVoucher" : "SelectMoney");
    vouchers = c.held;
    const auto [request, after] = Bet(c.typed);
    const std::string what = std::string(c.voucher ? "vouchers " : "money ") + c.typed;
    EXPECT_EQ(request, c.stake ? Request(16, c.voucher ? 19 : 1, c.stake) : std::string()) << what;
    EXPECT_EQ(after, c.after) << what;
    EXPECT_EQ(tips.size(), c.tips) << what;
  }
  // The coins cover the stake, not the typed units: 10000000 coins cover 1000 units, not 1000 more coins.
  ui::GlobalStore().SetObject(
      game::protocol::store::AccountRecord,
      Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(R"({"LV":40,"money":9999999})"))));
  popup_->MemberCall("SelectMoney");
  EXPECT_EQ(Bet("1000").first, "");
  EXPECT_EQ(tips.size(), 1u);
  // Back from vouchers, the amount is one unit of money again.
  popup_->MemberCall("SelectVoucher");
  EXPECT_EQ(Amount()->text(), "10");
  popup_->MemberCall("SelectMoney");
  EXPECT_EQ(Amount()->text(), "1");
}

}  // namespace
