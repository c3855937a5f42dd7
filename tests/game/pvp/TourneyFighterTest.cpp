// The tournament's figure slot headless on its template: name, camp sprite by slot, the model's decoded look and
// facing, and taps that ask only for real players' details.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "fixtures/TestFiles.h"
#include "game/home/HomePanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/pvp/ArenaLooks.h"
#include "game/pvp/PvpPanels.h"
#include "net/DynNetObject.h"
#include "net/JsonCodec.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;
using game::pvp::ArenaAppearance;

// Each row pins one edge of the packed code. 11001200 splits by digits into 1100, 12 and 00: 1100
// gives general 1000 with awakening 1, while 1099 gives general 1099 with none. 10000 passes
// through as a plain id, but 10001 is already packed and yields general 1001.
TEST(TourneyFighterLooks, CodesDecodeWithoutNegativeAwakeningAndSlotsFace) {
  struct Case {
    int32_t code;
    ArenaAppearance look;
  };
  const Case cases[] = {
      {312230513, {1023, 2, 5, 3, 3}},   // the second leader with title 3
      {10000, {10000, 0, 0, 0, 0}},      // the last plain general id
      {10001, {1001, 0, 0, 0, 0}},       // packed: below the first awakening, none (never -10)
      {10991200, {1099, 0, 12, 0, 0}},   // G 1099: still no awakening
      {11001200, {1000, 1, 12, 0, 0}},   // G 1100: the first
      {210031017, {1003, 0, 10, 0, 0}},  // the first leader's skins are 0 to 9 only
  };
  for (const Case& c : cases) EXPECT_EQ(game::pvp::DecodeTourneyFighterAppearance(c.code), c.look) << c.code;
  for (int32_t slot : {101, 4, 8, 12}) EXPECT_TRUE(game::pvp::TourneyFighterMirrored(slot)) << slot;
  // Slots 0 and 100 divide by four and 102 lies above 101, yet none of them mirrors, so neither a
  // bare modulo test nor a lower bound would pass both lists.
  for (int32_t slot : {100, 0, 3, 13, 102}) EXPECT_FALSE(game::pvp::TourneyFighterMirrored(slot)) << slot;
}

class TourneyFighterTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::pvp::RegisterTourneyGroupPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    AddTemplate("OneTourneyFighter", testfiles::InterfaceTemplate("pvp", "OneTourneyFighter"));
    auto& services = game::home::HomeServices::Instance();
    // HomeServices is one shared instance, so the handler found here is kept for TearDown to put
    // back; otherwise the lambda below would outlive the fixture whose this it captures.
    saved = services.callNetwork;
    // Flattens a request into its operation and the DebugString of each argument. The expected
    // lines are built with DebugString too, so no test depends on how a Value prints.
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      std::string line(op);
      for (size_t i = 0; i < args.size(); ++i)
        if (i > 0 || op != "SpawnPartnerModel") line += " " + args[i].DebugString();  // not the anchor
      requests.push_back(line);
    };
    root = engine::GameObject::Create("Root");
  }
  void TearDown() override { game::home::HomeServices::Instance().callNetwork = saved; }
  // Builds a figure from the template and feeds it the decoded JSON. It uses EXPECT and a null
  // return because gtest's ASSERT macros need a void function; callers assert on the result
  // themselves.
  ui::QoScirptBehaviour* Fighter(const std::string& json) {
    auto* f = ui::QoScirptBehaviour::NewInstance("OneTourneyFighter", root, engine::Vector3{0, 0, 0});
    EXPECT_NE(f, nullptr);
    if (!f) return nullptr;
    f->MemberCall("SetData", std::vector<Value>{Value(core::MakeRef<net::DynNetObject>(net::JsonCodec::Decode(json)))});
    return f;
  }
  static engine::GameObject* Child(ui::QoScirptBehaviour* f, const char* path) {
    return f->gameObject()->FindChild(path);
  }

  engine::GameObject* root = nullptr;
  // Grows with every request until a test clears it, so the place of the clear decides which
  // requests are counted.
  std::vector<std::string> requests;
  std::function<void(std::string_view, std::vector<Value>)> saved;
};

TEST_F(TourneyFighterTest, SlotsShowNameCampAndTheDecodedModelFacingTheirSide) {
  // Slots 1 and 8 show the camp, 100 and 101 hide it, though its sprite is still set and checked.
  // campSide 1 means west and 0 east, and only slots 8 and 101 flip to -1.
  struct Case {
    int32_t slot, camp;
    bool campShown;
    const char* campSprite;
    float scaleX;
  } cases[] = {
      {1, 1, true, "west", 1}, {8, 0, true, "east", -1}, {100, 1, false, "west", 1}, {101, 0, false, "east", -1}};
  for (const Case& c : cases) {
    // Cleared before the figure is built, because the model request under test is sent while it
    // takes its data.
    requests.clear();
    auto* f = Fighter(R"({"nickName":"Zhao[b]","uid":12,"appearance":312230513,"campSide":)" + std::to_string(c.camp) +
                      R"(,"figureSlot":)" + std::to_string(c.slot) + "}");
    ASSERT_NE(f, nullptr);
    // Looks only for the part before the bracket, leaving open how the tag in the name is escaped.
    EXPECT_NE(Child(f, "Name")->GetComponent<engine::ui::UILabel>()->text().find("Zhao"), std::string::npos);
    EXPECT_EQ(Child(f, "Camp")->activeSelf(), c.campShown) << c.slot;
    EXPECT_EQ(Child(f, "Camp")->GetComponent<engine::ui::UISprite>()->spriteName(), c.campSprite) << c.slot;
    ASSERT_EQ(requests.size(), 1u) << c.slot;
    // The request swaps two fields of the decoded look: {1023, 2, 5, 3, 3} goes out as 1023, 5, 2,
    // 3, 3. Then come 0, 0, -5 and the scale, whose first number carries the mirroring.
    const std::string want = "SpawnPartnerModel " + Value(1023).DebugString() + " " + Value(5).DebugString() + " " +
                             Value(2).DebugString() + " " + Value(3).DebugString() + " " + Value(3).DebugString() +
                             " " + Value(0.0f).DebugString() + " " + Value(0.0f).DebugString() + " " +
                             Value(-5.0f).DebugString() + " " + Value(c.scaleX).DebugString() + " " +
                             Value(1.0f).DebugString() + " " + Value(1.0f).DebugString();
    EXPECT_EQ(requests[0], want) << c.slot;
  }
}

TEST_F(TourneyFighterTest, TapsAskForRealPlayersOnly) {
  // The border is exact: 99999999 still asks, 100000000 no longer does.
  struct Case {
    int32_t uid;
    bool asks;
  } cases[] = {{12, true}, {99999999, true}, {100000000, false}, {1000000012, false}};
  for (const Case& c : cases) {
    auto* f = Fighter(R"({"nickName":"A","figureSlot":1,"appearance":1001,"uid":)" + std::to_string(c.uid) + "}");
    ASSERT_NE(f, nullptr);
    // Drops what building the figure requested, so that what remains comes from the tap alone.
    requests.clear();
    f->MemberCall("OnPanelClick");
    if (c.asks) {
      ASSERT_EQ(requests.size(), 1u) << c.uid;
      EXPECT_EQ(requests[0], "RequestPlayerDetail " + Value(c.uid).DebugString());
    } else {
      EXPECT_TRUE(requests.empty()) << c.uid;
    }
  }
}

}  // namespace
