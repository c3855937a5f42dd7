// The treasure bout headless on its template: the player's side shows the hand picked on the panel whatever hand the
// reply carries (the reply decides only the outcome), and no pick leaves the side as it stood; a hand game is
// challenged only with a hand picked.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "fixtures/TestFiles.h"
#include "game/home/HomePanels.h"
#include "game/minigames/LotteryPanels.h"
#include "game/protocol/MainSceneEntry.h"
#include "game/rules/StoneChapterRules.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/QoScirptBehaviour.h"

namespace {

using core::Value;
namespace sc = game::rules::stonechapter;

class TreasureBoutPanelTest : public ui::test::UiFixture {
 protected:
  void SetUp() override {
    game::minigames::RegisterLotteryPanels();
    game::protocol::LoadInterfaceAtlases(std::string(QO_SOURCE_DIR) + "/content/builtin");
    AddTemplate("PanelYongDuoQiBao", testfiles::InterfaceTemplate("minigames", "PanelYongDuoQiBao"));
    root = engine::GameObject::Create("Root");
    auto& services = game::home::HomeServices::Instance();
    savedNetwork = services.callNetwork, savedTips = services.tips;
    services.callNetwork = [this](std::string_view op, std::vector<Value> args) {
      sent.push_back(std::string(op) + (args.size() > 2 ? " " + std::to_string(args[2].ToInt32().value_or(-1)) : ""));
    };
    services.tips = [this](std::string_view text) { tips.emplace_back(text); };
    bout = ui::QoScirptBehaviour::NewInstance("PanelYongDuoQiBao", root, engine::Vector3{0, 0, 0});
    ASSERT_NE(bout, nullptr);
    Frame();
  }
  void Call(const std::string& member, std::vector<Value> args) { bout->MemberCall(member, args); }
  void Open() { Call("SetData", {Value(sc::kRockPaperScissors), Value(1006), Value(301000), Value(1)}); }
  void Answer(int32_t replyHand) {
    Call("ShowRoundResult", {Value(sc::kLost), Value::MakeList(), Value::MakeList(), Value(replyHand), Value(2)});
  }
  std::string MineShown() {
    auto* mine = bout->gameObject()->FindChild("Hands")->FindChild("Answer")->FindChild("Mine");
    auto* sprite = mine ? mine->GetComponent<engine::ui::UISprite>() : nullptr;
    return sprite ? sprite->spriteName() : "<none>";
  }

  void TearDown() override {
    auto& services = game::home::HomeServices::Instance();
    services.callNetwork = savedNetwork;
    services.tips = savedTips;
  }

  engine::GameObject* root = nullptr;
  ui::QoScirptBehaviour* bout = nullptr;
  std::vector<std::string> sent, tips;
  // The services as the rest of the program left them, put back after the test.
  decltype(game::home::HomeServices::callNetwork) savedNetwork;
  decltype(game::home::HomeServices::tips) savedTips;
};

TEST_F(TreasureBoutPanelTest, ThePlayersSideShowsThePickedHandNotTheReplys) {
  const struct {
    const char* pick;  // nullptr: the panel is opened again and nothing is picked
    int32_t replyHand;
    const char* shown;
  } cases[] = {
      {"PickCloth", sc::kStone, "cloth"}, {"PickShear", 0, "shear"},      {"PickStone", sc::kCloth, "stone"},
      {"PickCloth", sc::kCloth, "cloth"}, {nullptr, sc::kShear, "cloth"},  // no hand on the new opening: the side is
                                                                           // left as it stood
  };
  Open();
  for (const auto& c : cases) {
    if (c.pick) {
      Call(c.pick, {Value(true)});
    } else {
      Open();
    }
    Answer(c.replyHand);
    EXPECT_EQ(MineShown(), c.shown) << (c.pick ? c.pick : "none") << " / reply " << c.replyHand;
  }
  // A toggle switched off picks nothing.
  Call("PickShear", {Value(false)});
  Answer(sc::kShear);
  EXPECT_EQ(MineShown(), "cloth");
}

TEST_F(TreasureBoutPanelTest, AHandGameIsChallengedOnlyWithAHandPicked) {
  Open();
  Call("Challenge", {});
  EXPECT_TRUE(sent.empty());
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0], ui::GlobalStore().GetMsg("MSG_TREASURE_PICK_HAND"));
  Call("PickShear", {Value(true)});
  Call("Challenge", {});  // the free try: no flags in the account yet
  EXPECT_EQ(sent, std::vector<std::string>{"SendStoneRockPaperScissors " + std::to_string(sc::kShear)});
}

}  // namespace
