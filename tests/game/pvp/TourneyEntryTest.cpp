// The tournament entry headless on its template: the champion's VIP digits by their count, the champion card only
// once a champion was shown, and the tournament shop behind its level.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/Sprite.h"
#include "fixtures/TestFiles.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/pvp/PvpPanels.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;

// The tests set winner and then call the panel's members. Every GetTourneyObject question is
// answered with whatever winner holds at that moment, and an empty Value stands for no champion.
class TourneyEntryTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::pvp::RegisterTourneyPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    for (const char* name : {"PanelKingTournamentEntry", "PanelKingTournamentStatus"}) {
      AddTemplate(name, testfiles::InterfaceTemplate("pvp", name));
    }
    // What the entry opens, as panels that only record.
    for (const char* name : {"PopupInfoCard", "PanelRefreshShop"}) {
      ui::test::RegisterRecordingPanel(name);
      AddTemplate(name, PanelJson(name, name));
    }
    auto& services = game::home::HomeServices::Instance();
    // The copy is taken before the callbacks are replaced, because they capture this test and the
    // shared services outlive it.
    saved_ = services;
    services.callNetwork = [](std::string_view, std::vector<Value>) {};
    services.tips = [this](std::string_view text) { tips.emplace_back(text); };
    services.askNetwork = [this](std::string_view op, std::vector<Value>) {
      return op == "GetTourneyObject" ? winner : Value();
    };
    root = engine::GameObject::Create("Root");
  }
  void TearDown() override { game::home::HomeServices::Instance() = saved_; }
  // ASSERT can't be used in a function that returns a value, so each caller asserts the pointer
  // again before using it.
  ui::QoScirptBehaviour* Entry() {
    auto* entry = ui::QoScirptBehaviour::NewInstance("PanelKingTournamentEntry", root, engine::Vector3{0, 0, 0});
    EXPECT_NE(entry, nullptr);
    Frame();
    return entry;
  }
  static Value Record(const std::string& json) {
    return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
  }
  static engine::GameObject* Child(ui::QoScirptBehaviour* b, const char* path) {
    return b->gameObject()->FindChild(path);
  }

  engine::GameObject* root = nullptr;
  Value winner;
  std::vector<std::string> tips;
  game::home::HomeServices saved_;
};

TEST_F(TourneyEntryTest, TheChampionsVipShowsOneDigitOrTwoAtTheirPlaces) {
  struct Case {
    int32_t vip;
    bool tens;
    // A single digit stands at 56. With two, the tens go to 40 and the units to 72, which keeps
    // the pair centred on 56.
    float unitsX;
  } cases[] = {{7, false, 56}, {12, true, 72}, {0, false, 56}};
  for (const Case& c : cases) {
    winner = Record(R"({"uid":9,"nickName":"Champ","level":60,"vipLevel":)" + std::to_string(c.vip) + "}");
    auto* entry = Entry();
    ASSERT_NE(entry, nullptr);
    entry->MemberCall("ShowLastWinner");
    auto* tens = Child(entry, "Champion/Vip/Tens");
    auto* units = Child(entry, "Champion/Vip/Units");
    ASSERT_TRUE(tens && units);
    EXPECT_EQ(tens->activeSelf(), c.tens) << c.vip;
    // The place of the tens digit matters only while it is shown.
    if (c.tens) {
      EXPECT_FLOAT_EQ(tens->localPosition().x, 40) << c.vip;
    }
    EXPECT_FLOAT_EQ(units->localPosition().x, c.unitsX) << c.vip;
    // The sprite is named by the digit alone: 12 gives "2", and 0 still gives "0".
    EXPECT_EQ(units->GetComponent<engine::ui::UISprite>()->spriteName(), std::to_string(c.vip % 10)) << c.vip;
    // Removed at once, so that the next case starts from a new entry with no places or digits left
    // over from this one.
    engine::DestroyImmediate(entry->gameObject());
  }
}

TEST_F(TourneyEntryTest, TheChampionCardOpensOnlyOnceAChampionWasShownAndTheShopWaitsForLevel13) {
  auto* entry = Entry();
  ASSERT_NE(entry, nullptr);
  // Called before any ShowLastWinner, so there is no champion whose card could open.
  entry->MemberCall("OpenWinnerCard");
  EXPECT_FALSE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PopupInfoCard")) << "no champion shown yet";
  winner = Record(R"({"uid":9,"nickName":"Champ","level":60,"vipLevel":3})");
  entry->MemberCall("ShowLastWinner");
  entry->MemberCall("OpenWinnerCard");
  EXPECT_TRUE(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PopupInfoCard"));

  // The order matters: nothing closes the shop between the rounds, so the level that must not open
  // it has to come first.
  for (int32_t level : {12, 13}) {
    tips.clear();
    // Set back to 0 so that a refused opening can be seen to leave it alone, while level 13 must
    // write 8.
    ui::GlobalStore().SetInt("refreshShopId", 0);
    ui::GlobalStore().SetObject(game::protocol::store::AccountRecord,
                                Record(R"({"LV":)" + std::to_string(level) + "}"));
    entry->MemberCall("OpenShop");
    const bool opens = level >= 13;
    EXPECT_EQ(ui::QoScirptBehaviour::IsHotUpdatePanelShown("PanelRefreshShop"), opens) << level;
    EXPECT_EQ(ui::GlobalStore().GetInt("refreshShopId", 0), opens ? 8 : 0) << level;
    // The refusal at level 12 gives exactly one tip; an opening gives none.
    EXPECT_EQ(tips.size(), opens ? 0u : 1u) << level;
  }
}

}  // namespace
