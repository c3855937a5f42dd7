// The battle scene's side plate headless on the battle template's own plate: which record fills it for each battle
// type and side, and what it shows of it (the name, the caption or the level row, the general of the head).
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/protocol/ProtocolKeys.h"
#include "game/protocol/PvpProtocol.h"
#include "game/pvp/PvpPanels.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/game/pvp/NestedTemplate.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;

class TourneyLineupTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::pvp::RegisterTournamentLineup();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    const std::string plate = pvptest::NestedTemplate("battle/PanelBattle.prefab.json", "PanelTournamentLineup");
    ASSERT_FALSE(plate.empty()) << "the battle template has no side plate";
    AddTemplate("PanelTournamentLineup", plate);
    tables.files["ST_Battle"] =
        "id,name,showBossName,Boss_id,NPCpzhi\n"
        "4001,Tiger Pass,,1020,3\n"
        "4008,Red Cliff,Zhou Yu,1030,4\n";
    ui::GlobalStore().loadCsv("ST_Battle", "id");
    auto& services = game::home::HomeServices::Instance();
    saved = services.callNetwork;
    services.callNetwork = [](std::string_view, std::vector<Value>) {};
    auto& g = ui::GlobalStore();
    g.SetObject(game::protocol::store::AccountRecord, Record(R"({"nickName":"Own","LV":33,"appearance":1001})"));
    g.SetObject(game::protocol::pvp::pvpTarget, Record(R"({"nickName":"Target","level":41,"appearance":1002})"));
    g.SetObject("tourneyWatchWest", Record(R"({"nickName":"WestFighter","level":50,"appearance":1003})"));
    g.SetObject("tourneyWatchEast", Record(R"({"nickName":"EastFighter","level":51,"appearance":1004})"));
    root = engine::GameObject::Create("Root");
  }
  void TearDown() override { game::home::HomeServices::Instance().callNetwork = saved; }
  static Value Record(const char* json) {
    return Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)));
  }

  engine::GameObject* root = nullptr;
  std::function<void(std::string_view, std::vector<Value>)> saved;
};

TEST_F(TourneyLineupTest, EachBattleTypeAndSideFillsThePlateFromItsOwnRecord) {
  struct Case {
    int64_t type, battle;
    int32_t watchGroup;
    const char* name;  // the name the caller passes
    bool left;
    const char* shown;
    bool caption;  // the caption shows, else the level row
    int32_t general;
  };
  const Case cases[] = {
      {0, 0, 0, "Given", true, "Own", false, 1001},             // the player's own side: the account
      {8, 0, 2, "Given", true, "WestFighter", false, 1003},     // a watched match: its west fighter on the left
      {8, 0, 0, "Given", true, "Own", false, 1001},             // type 8 unwatched: the account again
      {2, 0, 0, "Given", false, "Target", false, 1002},         // arena, robbery and ship: the stored opponent
      {9, 0, 0, "Given", false, "Target", false, 1002},         //
      {10, 0, 0, "Given", false, "Target", false, 1002},        //
      {1, 4001, 0, "Given", false, "Tiger Pass", true, 4001},   // the tower: the stage itself
      {7, 4001, 0, "Given", false, "Tiger Pass", true, 4000},   // the tournament's line-up fight: the stage before
      {8, 0, 3, "Given", false, "EastFighter", false, 1004},    // a watched match: its east fighter on the right
      {6, 4008, 0, "Given", false, "Zhou Yu", true, 1030},      // a boss: its shown name and general
      {14, 4001, 0, "Given", false, "Tiger Pass", true, 1020},  // no shown boss name: the stage's
      {12, 4008, 0, "", false, "Zhou Yu", true, 1030},          // no right name: the stage's boss columns
      {3, 4001, 0, "", false, "Tiger Pass", true, 1020},        // likewise for the other kinds
      {12, 0, 0, "Foe", false, "Foe", false, 1005},             // the country war: the given name and head code
      {5, 0, 0, "Foe", false, "Foe", false, 1005},              // the alliance war likewise
  };
  for (const Case& c : cases) {
    ui::GlobalStore().SetInt("tourneyWatchGroup", c.watchGroup);
    auto* plate = ui::QoScirptBehaviour::NewInstance("PanelTournamentLineup", root, engine::Vector3{0, 0, 0});
    ASSERT_NE(plate, nullptr);
    plate->MemberCall("SetData", std::vector<Value>{Value(c.type), Value(c.battle), Value(std::string(c.name)),
                                                    Value(int64_t{10050300}), Value(int64_t{27}), Value(c.left)});
    const std::string what = "type " + std::to_string(c.type) + (c.left ? " left" : " right");
    auto* name = plate->gameObject()->FindChild("Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetComponent<engine::ui::UILabel>()->text(), c.shown) << what;
    if (!c.left) {
      auto* caption = plate->gameObject()->FindChild("Caption");
      auto* level = plate->gameObject()->FindChild("Level/Digits");
      ASSERT_TRUE(caption && level);
      EXPECT_EQ(caption->activeSelf(), c.caption) << what;
      EXPECT_EQ(level->activeSelf(), !c.caption) << what;
    }
    Value general;
    plate->InvokeMember("modelId", {}, general);
    EXPECT_EQ(general.ToInt64().value_or(-1), c.general) << what;
    engine::DestroyImmediate(plate->gameObject());
  }
}

}  // namespace
